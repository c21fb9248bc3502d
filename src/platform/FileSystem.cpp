#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

bool IsFolder(const char* path) {
  if (path == nullptr || path[0] == '\0')
    return false;
  struct stat info {};
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

MakeFolderResult MakeFolder(const char* path) {
  // A folder among the devices would be a file of the system's, not of the user's.
  if (path == nullptr || path[0] == '\0' || IsDeviceName(path))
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
  if (target.empty() || lstat(path, &info) != 0 || S_ISLNK(info.st_mode))
    return !target.empty();
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    errno = EINVAL;
    return false;
  }
  return access(path, W_OK) == 0;  // errno says why not
}

bool IsDeviceName(const char* path) { return IsDeviceName(path, "/dev"); }

// Where path leads: the targets of symbolic links at its last name are taken in turn (a
// dangling link too, which a new file would be created through where links are followed),
// then every existing folder on the way is resolved and the rest normalised. Empty when it
// cannot be told.
static std::filesystem::path WhereNameLeads(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path name = fs::absolute(path, error);
  if (error)
    return {};
  // The system itself gives up after 40 links.
  for (int links = 0; links < 40 && fs::is_symlink(fs::symlink_status(name, error)); ++links) {
    const fs::path target = fs::read_symlink(name, error);
    if (error)
      break;
    name = target.is_absolute() ? target : name.parent_path() / target;
  }
  fs::path resolved = fs::weakly_canonical(name, error);
  return error ? fs::path() : resolved;
}

bool IsDeviceName(const char* path, const char* devices) {
  namespace fs = std::filesystem;
  if (path == nullptr || path[0] == '\0' || devices == nullptr || devices[0] == '\0')
    return false;
  struct stat info {};
  if (stat(path, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
    return true;
  std::error_code error;
  const fs::path folder = fs::canonical(devices, error);
  if (error)
    return false;
  const fs::path name = WhereNameLeads(path);
  // The name lies inside the folder when the folder's components begin it.
  auto inName = name.begin();
  for (const fs::path& part : folder) {
    if (inName == name.end() || *inName != part)
      return false;
    ++inName;
  }
  return !name.empty();
}

std::string OutputNameKey(const char* path) {
  namespace fs = std::filesystem;
  if (path == nullptr || path[0] == '\0')
    return {};
  const fs::path name(path);
  std::error_code error;
  const fs::path folder = fs::weakly_canonical(fs::absolute(name, error).parent_path(), error);
  if (error)
    return path;
  return (folder / name.filename()).string();
}

bool GetFileIdentity(const char* path, bool followLinks, FileIdentity& identity) {
  identity = FileIdentity();
  struct stat info {};
  if (path == nullptr || path[0] == '\0')
    return false;
  if ((followLinks ? stat(path, &info) : lstat(path, &info)) != 0)
    return false;
  identity.device = static_cast<std::uint64_t>(info.st_dev);
  identity.inode = static_cast<std::uint64_t>(info.st_ino);
  return true;
}

std::FILE* OpenExistingForAppend(const char* path) {
  if (path == nullptr || path[0] == '\0') {
    errno = ENOENT;
    return nullptr;
  }
  const int descriptor = open(path, O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0)
    return nullptr;
  struct stat info {};
  std::FILE* stream = nullptr;
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
    errno = EINVAL;
  else
    stream = fdopen(descriptor, "a");
  if (stream == nullptr) {
    const int error = errno;
    (void)close(descriptor);
    errno = error;
  }
  return stream;
}

void OpenClosedStandardDescriptors() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
      continue;
    // The lowest free descriptor is the one just found closed.
    const int opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != descriptor)
      (void)close(opened);
  }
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
