#pragma once

#include <cstdio>
#include <string>

// Files written under a temporary name and put in place of their target when complete, so
// that a reader of the target finds the earlier file or the new one, never a part of one.
//
// A temporary file is made anew in its target's folder (a rename there never crosses
// devices) under a short name of its own: a dot, "kelvane-" and eight random letters and
// digits. The name is short whatever the target's, so a target of the longest name the folder
// allows still has a temporary file; it is created exclusively, so that neither an existing
// file nor a symbolic link planted under that name is ever opened, and it is new to every
// file, so that two runs writing the same target do not share it.
//
// Until it is put in place or discarded, its name is kept in a registry of fixed size that the
// handler of a terminating signal reads (RemoveTemporaryFilesOnSignals): a run ended by
// Ctrl-C, a hang-up or a termination request leaves no temporary file behind.

// Creates the temporary file for target in target's folder, open for writing. temporary
// receives its name. Null, with errno saying why, when the folder does not take a new file.
// The file is created with the permissions a new file of the process gets (0666 less the
// umask).
[[nodiscard]] std::FILE* CreateTemporaryFileFor(const char* target, std::string& temporary);

// Puts the complete, closed file temporary in the place of target in one step; the new file
// takes the earlier one's permissions. When that fails, temporary is removed and target stays
// as it was. Either way the temporary name leaves the registry. True when target is the new
// file.
[[nodiscard]] bool ReplaceWithFile(const char* temporary, const char* target);

// Removes the temporary file (closed) and its name from the registry.
void DiscardTemporaryFile(const char* temporary);

// Installs the handler that removes every registered temporary file when a signal that ends
// the program arrives (hang-up, interrupt, quit, termination, a broken pipe, an alarm, the two
// user signals, processor time or file size exceeded), then ends the program by that signal
// as it would have ended without the handler. A signal the program was started with ignored
// stays ignored. Called once by each program at its start.
void RemoveTemporaryFilesOnSignals();
