#include "platform/FileSystem.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// A file of the same name also gives "exists"; only a folder may count as one.
static bool IsFolder(const char* path) {
  struct stat info {};
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

MakeFolderResult MakeFolder(const char* path) {
  if (path == nullptr || path[0] == '\0')
    return MakeFolderResult::Failed;
  if (mkdir(path, 0777) == 0)
    return MakeFolderResult::Made;
  if (errno == EEXIST)
    return IsFolder(path) ? MakeFolderResult::Exists : MakeFolderResult::Failed;
  if (errno == ENOENT)
    return MakeFolderResult::MissingPath;
  return MakeFolderResult::Failed;
}

FileKind GetFileKind(const char* path) {
  std::uint64_t size = 0;
  return GetFileKind(path, size);
}

FileKind GetFileKind(const char* path, std::uint64_t& size) {
  size = 0;
  struct stat info {};
  if (path == nullptr || path[0] == '\0' || stat(path, &info) != 0)
    return FileKind::Missing;
  if (!S_ISREG(info.st_mode))
    return FileKind::Other;
  size = static_cast<std::uint64_t>(info.st_size);
  return FileKind::Regular;
}

bool IsSameExistingFile(const char* first, const char* second) {
  if (first == nullptr || second == nullptr || first[0] == '\0' || second[0] == '\0')
    return false;
  struct stat a {};
  struct stat b {};
  if (stat(first, &a) != 0 || stat(second, &b) != 0)
    return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool ReplacementTarget(const char* path, std::string& target) {
  target = path != nullptr ? path : "";
  struct stat info {};
  if (target.empty() || lstat(path, &info) != 0)
    return !target.empty();
  if (S_ISLNK(info.st_mode)) {
    char resolved[PATH_MAX];
    // A dangling link is replaced itself.
    if (realpath(path, resolved) == nullptr)
      return true;
    target = resolved;
    if (stat(resolved, &info) != 0)
      return true;
  }
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    errno = EINVAL;
    return false;
  }
  return access(target.c_str(), W_OK) == 0;  // errno says why not
}

void RemoveFile(const char* path) {
  if (path == nullptr || path[0] == '\0')
    return;
  (void)std::remove(path);
}

bool IsProgramFile(const char* path) {
  if (path == nullptr || path[0] == '\0')
    return false;
  const std::string_view name(path);
  const std::size_t slash = name.find_last_of('/');
  if (name.find('.', slash == std::string_view::npos ? 0 : slash + 1) != std::string_view::npos)
    return false;
  struct stat info {};
  return stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, X_OK) == 0;
}

std::string CommandFolder(const std::string& command) {
  std::string program = command;
  if (!program.empty() && program.front() == '"')
    program = program.substr(1, program.find('"', 1) - 1);  // npos - 1: to the end
  const std::size_t slash = program.find_last_of('/');
  if (slash == std::string::npos)
    return {};
  return slash == 0 ? std::string("/") : program.substr(0, slash);
}
