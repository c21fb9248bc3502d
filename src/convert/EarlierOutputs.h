#pragma once

#include <string_view>

// Whether a file found on disk is a file these programs wrote, told by its content: a run that
// finds by a wildcard a file of the name one of its conversions writes leaves it out (it is
// an earlier output, not an input) only when the file shows it, so that a user's own file
// that happens to bear such a name is never taken for one and replaced.

// True when the ordinary file name holds what a conversion writes in the role given (a role
// of ConversionOutput: "document", "diagnostics file", "list file", "statistics file",
// "policy file", "help project file", "help contents file", or the run's log): an RTF
// document from its first byte; a list file ending in the list legend; a statistics file
// beginning with its first section; a policy file of every section a created one has, in
// their order; a help project or contents file beginning with the lines written there; a
// log holding the line that opens the messages of a conversion. False for anything else, a
// file that cannot be read, and anything but an ordinary file (nothing is read from a pipe
// or a device).
[[nodiscard]] bool HoldsEarlierOutput(std::string_view role, const char* name);
