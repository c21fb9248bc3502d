#include "platform/FileSystem.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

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
  struct stat info {};
  if (path == nullptr || path[0] == '\0' || stat(path, &info) != 0)
    return FileKind::Missing;
  return S_ISREG(info.st_mode) ? FileKind::Regular : FileKind::Other;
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

std::string TemporaryNameFor(const char* path) {
  std::string name(path != nullptr ? path : "");
  name += ".tmp-";
  name += std::to_string(getpid());
  return name;
}

bool ReplaceWithFile(const char* temporary, const char* target) {
  if (temporary == nullptr || target == nullptr || temporary[0] == '\0' || target[0] == '\0')
    return false;
  // The new file keeps who may read and write the one it replaces.
  struct stat earlier {};
  if (stat(target, &earlier) == 0)
    (void)chmod(temporary, earlier.st_mode & 07777);
  if (std::rename(temporary, target) == 0)
    return true;
  RemoveFile(temporary);
  return false;
}

void RemoveFile(const char* path) {
  if (path == nullptr || path[0] == '\0')
    return;
  (void)std::remove(path);
}
