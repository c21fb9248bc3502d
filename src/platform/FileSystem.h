#pragma once

#include <cstdint>
#include <string>

// Outcome of making one folder.
enum class MakeFolderResult {
  Made,         // created now
  Exists,       // a folder of that name is already there
  MissingPath,  // a parent folder does not exist
  Failed,       // any other refusal (permissions, a file of that name, ...)
};

// Makes one folder (not its parents). A null or empty name fails.
[[nodiscard]] MakeFolderResult MakeFolder(const char* path);

// What a name denotes, links followed.
enum class FileKind {
  Missing,  // nothing of that name can be examined
  Regular,  // an ordinary file
  Other,    // a folder, a device, a pipe, a socket: nothing a reader should take as text
};

// The kind of the file that path names. A null or empty name is Missing.
[[nodiscard]] FileKind GetFileKind(const char* path);
// GetFileKind, and size receives the file's size in bytes (0 unless Regular).
[[nodiscard]] FileKind GetFileKind(const char* path, std::uint64_t& size);

// True when both names exist and denote one file (the same device and inode), whatever their
// spelling: relative and absolute forms, "./" and "sub/../", symbolic and hard links. False
// when either name is null, empty or cannot be examined.
[[nodiscard]] bool IsSameExistingFile(const char* first, const char* second);

// The file that a new file written for path replaces: path itself, or the file a symbolic
// link of that name leads to (the link stays and leads to the new file). False when that is
// something other than an ordinary file one may write (a folder, a device, a read-only file):
// writing path directly would fail there too; errno then says why (EISDIR for a folder).
[[nodiscard]] bool ReplacementTarget(const char* path, std::string& target);

// True when path names a program as this desktop keeps them: an ordinary file (links
// followed) that may be run, whose name has no extension (no "." after its last "/").
[[nodiscard]] bool IsProgramFile(const char* path);

// The folder of the program a viewer command names: the command is the program's path, as the
// viewer settings keep it, or that path in double quotes followed by arguments. "/usr/bin/x"
// gives "/usr/bin", "/x" gives "/"; empty when the program is named without a folder.
std::string CommandFolder(const std::string& command);

// Removes the file path when there is one; a null or empty name does nothing.
void RemoveFile(const char* path);
