#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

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

// Removes every temporary file that was neither put in place nor discarded, with calls that
// take no memory and that a signal handler may make: for a program that must end at once.
void RemoveTemporaryFilesNow();

// True when name (a name without its folder) has the form of a temporary file of these
// programs: a file that a run killed outright left behind, never a document of the user's.
[[nodiscard]] bool IsTemporaryFileName(std::string_view name);

// True when path names a temporary file this process has made and still holds (a run's own
// log, found by the run's wildcard while it is written): no file a stopped run left behind.
[[nodiscard]] bool IsOwnTemporaryFile(const char* path);

// True when a file may be written as path: path and the name of its temporary file in the
// same folder are shorter than the longest path the system takes (PATH_MAX). A longer one is
// refused before anything is made (ENAMETOOLONG), so that no temporary file is left that
// could not be named to be removed.
[[nodiscard]] bool FitsAsOutputName(const char* path);

// Creates the temporary file for target in target's folder, open for writing. temporary
// receives its name. The folder is opened once (OpenOutputFolder, platform/FileSystem.h) and
// kept with the file's name: the file is made, given its mode and renamed relative to it, so
// that a folder on the way swapped for a link meanwhile sends nothing elsewhere. Null, with
// errno saying why, when the folder does not take a new file.
// The file is created readable and writable by the process's user alone (0600), so that no one
// else reads the new content while it is written; SetFinalMode gives it its permissions once
// it is complete.
[[nodiscard]] std::FILE* CreateTemporaryFileFor(const char* target, std::string& temporary);

// The letters of the temporary name of an attempt (0 first); the source of
// CreateTemporaryFileFor draws them from the system's random source.
using TemporaryNameSource = std::string (*)(int attempt);
// CreateTemporaryFileFor with the letters of each attempt from names: a test knows the exact
// name a file is made under, and can plant a file or a link there first.
[[nodiscard]] std::FILE* CreateTemporaryFileFor(const char* target, std::string& temporary,
                                                TemporaryNameSource names);
// The flags the temporary file is opened with: created new (never an existing file, nor
// through a symbolic link of that name), write-only, closed in a program it starts.
[[nodiscard]] int TemporaryFileOpenFlags();

// Gives the open temporary file the permissions it is to have as target, through its
// descriptor (never by name, so that nothing put under the temporary name meanwhile is
// touched): the read and write permissions of the ordinary file now at target when that file
// has the new file's owner, never its execute, set-user-id, set-group-id or sticky bits;
// those of a new file of the process (0666 less the umask) where target is no ordinary file
// of the same owner (missing, a symbolic link, which is not followed, or a file someone
// else planted in a shared folder). False, with errno saying why, when the system refuses.
[[nodiscard]] bool SetFinalMode(std::FILE* file, const char* target);

// Puts the complete, closed file temporary (its mode given by SetFinalMode) in the place of
// target in one step. A symbolic link of target's name is replaced by the new file, never
// followed. When that fails, temporary is removed and target stays as it was. Either way the
// temporary name leaves the registry. True when target is the new file.
[[nodiscard]] bool ReplaceWithFile(const char* temporary, const char* target);

// Complete temporary files held back to be put in place together: the files of one conversion
// (its document, list, statistics, policy and help files) reach their names in one step at
// its end, so that a run ended half-way leaves the earlier set whole, never a mix of new and
// earlier files. The held files stay in the registry until then: a signal removes them.
class ReplacementBatch {
 public:
  ReplacementBatch() = default;
  // Discards what is still held.
  ~ReplacementBatch();
  // The temporary files are this batch's own: no copies.
  ReplacementBatch(const ReplacementBatch&) = delete;
  ReplacementBatch& operator=(const ReplacementBatch&) = delete;

  // Holds the complete, closed file temporary for target. False, with temporary removed, the
  // batch failed (MarkFailed) and the file held first kept, when target is held already: two
  // files of one conversion under one name would lose one of them.
  [[nodiscard]] bool Hold(const std::string& temporary, const std::string& target);
  // Notes that a file of the batch's conversion could not be written whole: the conversion
  // replaces none of its files then (PutInPlace puts nothing in place).
  void MarkFailed() { failed_ = true; }
  bool HasFailed() const { return failed_; }
  // What one file of the batch came to.
  struct Outcome {
    std::string target;
    int error = 0;  // 0 when target is the new file, else why the rename failed (errno)
    // Where target's earlier file is kept when it could not be given back to target after a
    // later rename of the batch failed (error says why): under its temporary name, never
    // removed. Empty otherwise.
    std::string keptAs;
  };
  // Called after each file of PutInPlace took its name, with the number placed so far: a test
  // acts there as someone who may write the folder could meanwhile.
  using PlacementSeam = void (*)(std::size_t placed);
  // Puts every held file in its place, one after another with the ending signals held back
  // until the last is done. A failed batch, or one of whose targets cannot take a new file (a
  // folder or a device is there now, a name longer than the folder takes, someone else's
  // file in a sticky folder), puts nothing in place; a rename that fails all the same gives
  // the files put in place before it their earlier files back (each earlier file is swapped
  // out, not replaced, until the last rename is done, where the file system can swap). Then
  // every file is removed, and the outcomes name only the files that could not take their
  // names (none for a failed batch, whose failure was reported already), and each earlier
  // file that could not be given back either: that one stays under its temporary name
  // (Outcome::keptAs), so that nothing of the user's is lost. The outcomes in the order the
  // files were held; the batch is empty and no longer failed afterwards.
  std::vector<Outcome> PutInPlace(PlacementSeam seam = nullptr);
  // Removes every held file.
  void Discard();
  bool IsEmpty() const { return held_.empty(); }

 private:
  struct Held {
    std::string temporary;
    std::string target;
  };
  std::vector<Held> held_;
  bool failed_ = false;
};

// Writes bytes as the whole of the file path: under a temporary name, put in place when
// complete (ReplaceWithFile). False, with path as it was, when that fails.
[[nodiscard]] bool WriteWholeFile(const std::string& path, std::string_view bytes);

// Removes the temporary file (closed) and its name from the registry.
void DiscardTemporaryFile(const char* temporary);

// Installs the handler that removes every registered temporary file when a signal that ends
// the program arrives (hang-up, interrupt, quit, termination, a broken pipe, an alarm, the two
// user signals, processor time or file size exceeded), then ends the program by that signal
// as it would have ended without the handler. A signal the program was started with ignored
// stays ignored. Called once by each program at its start.
void RemoveTemporaryFilesOnSignals();
