#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

bool IsFolder(const char* path) {
  if (path == nullptr || path[0] == '\0')
    return false;
  struct stat info {};
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// True when the open folder is the one devices describes.
static bool IsFolderOf(int folder, const struct stat& devices) {
  struct stat info {};
  return fstat(folder, &info) == 0 && info.st_dev == devices.st_dev &&
         info.st_ino == devices.st_ino;
}

// True when the link name in the open folder may be followed: the folder is no sticky folder
// that others may write, or the link is the process's user's or the folder owner's. True for
// anything but a link, which the caller finds is no folder.
static bool MayFollowLink(int folder, const char* name) {
  struct stat shared {};
  struct stat link {};
  if (fstat(folder, &shared) != 0 || fstatat(folder, name, &link, AT_SYMLINK_NOFOLLOW) != 0)
    return false;
  if (!S_ISLNK(link.st_mode) || (shared.st_mode & S_ISVTX) == 0 ||
      (shared.st_mode & S_IWOTH) == 0)
    return true;
  return link.st_uid == geteuid() || link.st_uid == shared.st_uid;
}

int OpenOutputFolder(const char* path, bool make) {
  if (path == nullptr || path[0] == '\0') {
    errno = ENOENT;
    return -1;
  }
  struct stat devices {};
  const bool knowDevices = stat("/dev", &devices) == 0;
  // The names still to walk, the next one last.
  std::vector<std::string> names;
  const auto pushNames = [&names](std::string_view text) {
    std::vector<std::string> ordered;
    for (std::size_t from = 0; from <= text.size();) {
      const std::size_t slash = std::min(text.find('/', from), text.size());
      if (slash > from)
        ordered.emplace_back(text.substr(from, slash - from));
      from = slash + 1;
    }
    names.insert(names.end(), ordered.rbegin(), ordered.rend());
  };
  pushNames(path);
  int folder = open(path[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  constexpr int kStep = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  // The system itself gives up after 40 links.
  int links = 0;
  std::string target(PATH_MAX, '\0');
  while (folder >= 0) {
    // Checked on the folder opened, before anything is made in it.
    if (knowDevices && IsFolderOf(folder, devices)) {
      (void)close(folder);
      errno = EPERM;
      return -1;
    }
    if (names.empty())
      return folder;
    const std::string name = std::move(names.back());
    names.pop_back();
    if (name == ".")
      continue;
    int next = openat(folder, name.c_str(), kStep);
    if (next < 0 && (errno == ENOTDIR || errno == ELOOP)) {
      if (!MayFollowLink(folder, name.c_str())) {
        (void)close(folder);
        errno = kErrorForeignLink;
        return -1;
      }
      // A link is followed here, a step at a time, never by the system on its own.
      const ssize_t length = readlinkat(folder, name.c_str(), target.data(), target.size());
      if (length <= 0 || static_cast<std::size_t>(length) >= target.size() || ++links > 40) {
        (void)close(folder);
        errno = length <= 0 ? ENOTDIR : ELOOP;
        return -1;
      }
      const std::string_view leads(target.data(), static_cast<std::size_t>(length));
      pushNames(leads);
      if (leads.front() == '/') {
        (void)close(folder);
        folder = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
      }
      continue;
    }
    if (next < 0 && errno == ENOENT && make &&
        (mkdirat(folder, name.c_str(), 0777) == 0 || errno == EEXIST))
      next = openat(folder, name.c_str(), kStep);
    const int stepError = errno;
    (void)close(folder);
    folder = next;
    errno = stepError;
  }
  return -1;
}

bool MakeFolderPath(const char* path) {
  const int folder = OpenOutputFolder(path, true);
  if (folder < 0)
    return false;
  (void)close(folder);
  return true;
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
  FileIdentity identity;
  return GetFileKind(path, size, identity);
}

FileKind GetFileKind(const char* path, std::uint64_t& size, FileIdentity& identity) {
  size = 0;
  struct stat info {};
  if (path == nullptr || path[0] == '\0' || stat(path, &info) != 0)
    return FileKind::Missing;
  identity.device = static_cast<std::uint64_t>(info.st_dev);
  identity.inode = static_cast<std::uint64_t>(info.st_ino);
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

// True when folder's components begin name (name is folder or lies inside it).
static bool IsInsideFolder(const std::filesystem::path& name, const std::filesystem::path& folder) {
  if (name.empty())
    return false;
  auto inName = name.begin();
  for (const std::filesystem::path& part : folder) {
    if (inName == name.end() || *inName != part)
      return false;
    ++inName;
  }
  return true;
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
  // The name itself, wherever it leads, lies among the devices when its own folder does:
  // "/dev/stderr" is the system's link even while it leads to a regular file.
  return IsInsideFolder(OutputNameKey(path), folder) ||
         IsInsideFolder(WhereNameLeads(path), folder);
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

// The version of the file info describes.
static FileVersion VersionOf(const struct stat& info) {
  FileVersion version;
  version.size = static_cast<std::uint64_t>(info.st_size);
  version.seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
  version.nanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
  return version;
}

std::FILE* OpenForReading(const char* path, FileIdentity& identity) {
  OpenedFile opened;
  std::FILE* stream = OpenForReading(path, opened);
  identity = opened.identity;
  return stream;
}

std::FILE* OpenForReading(const char* path, OpenedFile& opened) {
  opened = OpenedFile();
  if (path == nullptr || path[0] == '\0') {
    errno = ENOENT;
    return nullptr;
  }
  const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0)
    return nullptr;
  struct stat info {};
  std::FILE* stream = nullptr;
  const int flags = fcntl(descriptor, F_GETFL);
  if (fstat(descriptor, &info) == 0 && flags != -1 &&
      fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0) {
    opened.identity.device = static_cast<std::uint64_t>(info.st_dev);
    opened.identity.inode = static_cast<std::uint64_t>(info.st_ino);
    opened.regular = S_ISREG(info.st_mode);
    opened.version = VersionOf(info);
    stream = fdopen(descriptor, "r");
  }
  if (stream == nullptr) {
    const int error = errno;
    (void)close(descriptor);
    errno = error;
  }
  return stream;
}

bool GetFileVersion(std::FILE* file, FileVersion& version) {
  struct stat info {};
  if (file == nullptr || fstat(fileno(file), &info) != 0)
    return false;
  version = VersionOf(info);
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
    // The lowest free descriptor is the one just found closed. Without "/dev/null" (a
    // minimal container) the root folder, opened only as a place, holds it: a message
    // written there goes nowhere, and no file opened later takes the descriptor.
    int opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
    if (opened < 0)
      opened = open("/", O_PATH | O_DIRECTORY);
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
