#include "platform/FileSystem.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/magic.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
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

// True when a link whose state is link, in the open folder, may be followed: the folder is
// no sticky folder that others may write, or the link is the process's user's or the folder
// owner's.
static bool MayFollowLink(int folder, const struct stat& link) {
  struct stat shared {};
  if (fstat(folder, &shared) != 0)
    return false;
  if ((shared.st_mode & S_ISVTX) == 0 || (shared.st_mode & S_IWOTH) == 0)
    return true;
  return link.st_uid == geteuid() || link.st_uid == shared.st_uid;
}

namespace {

// A name walked a folder at a time, never letting the system follow a link on its own.
struct NameWalk {
  std::vector<std::string> names;  // still to walk, the next one last
  int folder = -1;                 // the folder reached (O_PATH)
  int links = 0;                   // links followed: the system itself gives up after 40
  std::string target = std::string(PATH_MAX, '\0');

  NameWalk() = default;
  // The descriptor belongs to the walk: no copies.
  NameWalk(const NameWalk&) = delete;
  NameWalk& operator=(const NameWalk&) = delete;
  ~NameWalk() {
    if (folder >= 0)
      (void)close(folder);
  }

  // Starts at the root for an absolute path, else at the current folder. False (errno)
  // when that cannot be opened.
  bool Start(std::string_view path) {
    PushNames(path);
    folder = open(!path.empty() && path.front() == '/' ? "/" : ".",
                  O_PATH | O_DIRECTORY | O_CLOEXEC);
    return folder >= 0;
  }

  // The names of text, split at "/", to be walked before those still waiting.
  void PushNames(std::string_view text) {
    std::vector<std::string> ordered;
    for (std::size_t from = 0; from <= text.size();) {
      const std::size_t slash = std::min(text.find('/', from), text.size());
      if (slash > from)
        ordered.emplace_back(text.substr(from, slash - from));
      from = slash + 1;
    }
    names.insert(names.end(), ordered.rbegin(), ordered.rend());
  }

  std::string Next() {
    std::string name = std::move(names.back());
    names.pop_back();
    return name;
  }

  // Steps to the folder next, which replaces the folder reached (also when next is -1, for
  // the walk to end with errno as it stands).
  void MoveTo(int next) {
    const int error = errno;
    (void)close(folder);
    folder = next;
    errno = error;
  }

  // Steps over the link name in the folder reached: the link itself is opened (never what it
  // leads to), checked on that descriptor (MayFollowLink) and read through it, so that a file
  // or link put at the name after the check is never what is followed. Its target's names
  // are walked next, from the root when it is absolute. False, with errno: ENOTDIR for a
  // name that is no link, foreignError for a link that may not be followed, ELOOP past 40.
  bool StepOverLink(const std::string& name, int foreignError, LinkSeam seam) {
    const int link = openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    if (link < 0 || fstat(link, &info) != 0 || !S_ISLNK(info.st_mode)) {
      if (link >= 0)
        (void)close(link);
      errno = ENOTDIR;
      return false;
    }
    if (!MayFollowLink(folder, info)) {
      (void)close(link);
      errno = foreignError;
      return false;
    }
    if (seam != nullptr)
      seam(name.c_str());
    const ssize_t length = readlinkat(link, "", target.data(), target.size());
    (void)close(link);
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size() || ++links > 40) {
      errno = length <= 0 ? ENOTDIR : ELOOP;
      return false;
    }
    const std::string_view leads(target.data(), static_cast<std::size_t>(length));
    PushNames(leads);
    if (leads.front() == '/')
      MoveTo(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    return true;
  }
};

}  // namespace

// One step of a walk into a folder, never following a link.
static constexpr int kFolderStep = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

int OpenOutputFolder(const char* path, bool make, LinkSeam seam) {
  if (path == nullptr || path[0] == '\0') {
    errno = ENOENT;
    return -1;
  }
  struct stat devices {};
  const bool knowDevices = stat("/dev", &devices) == 0;
  NameWalk walk;
  if (!walk.Start(path))
    return -1;
  while (walk.folder >= 0) {
    // Checked on the folder opened, before anything is made in it.
    if (knowDevices && IsFolderOf(walk.folder, devices)) {
      errno = EPERM;
      return -1;
    }
    if (walk.names.empty()) {
      const int folder = walk.folder;
      walk.folder = -1;
      return folder;
    }
    const std::string name = walk.Next();
    if (name == ".")
      continue;
    int next = openat(walk.folder, name.c_str(), kFolderStep);
    if (next < 0 && (errno == ENOTDIR || errno == ELOOP)) {
      if (!walk.StepOverLink(name, kErrorForeignLink, seam))
        return -1;
      continue;
    }
    if (next < 0 && errno == ENOENT && make &&
        (mkdirat(walk.folder, name.c_str(), 0777) == 0 || errno == EEXIST))
      next = openat(walk.folder, name.c_str(), kFolderStep);
    walk.MoveTo(next);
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

const char* NotAFileReason(const char* path) {
  struct stat info {};
  if (path == nullptr || stat(path, &info) != 0 || S_ISREG(info.st_mode))
    return nullptr;
  if (S_ISDIR(info.st_mode))
    return "it is a folder, not a file";
  if (S_ISFIFO(info.st_mode))
    return "it is a pipe, not a file";
  if (S_ISSOCK(info.st_mode))
    return "it is a socket, not a file";
  return "it is a device, not a file";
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
  version.changeSeconds = static_cast<std::int64_t>(info.st_ctim.tv_sec);
  version.changeNanoseconds = static_cast<std::int64_t>(info.st_ctim.tv_nsec);
  return version;
}

std::FILE* OpenForReading(const char* path, FileIdentity& identity) {
  OpenedFile opened;
  std::FILE* stream = OpenForReading(path, opened);
  identity = opened.identity;
  return stream;
}

namespace {

// What one user may do with a file by its permission bits.
struct UserRights {
  uid_t user = 0;
  std::vector<gid_t> groups;  // the user's own group first

  explicit UserRights(uid_t who) : user(who) {
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(who, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
      return;  // a user without a name: the bits for others, or the owner's, alone
    int count = 16;
    groups.resize(static_cast<std::size_t>(count));
    while (getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0)
      groups.resize(static_cast<std::size_t>(count));
    groups.resize(static_cast<std::size_t>(count));
  }

  // True when the bits of what (4 read, 1 search) are granted on the file of info.
  bool May(const struct stat& info, unsigned what) const {
    // The system lets its own user read and search anything.
    if (user == 0)
      return true;
    unsigned bits = info.st_mode & 07;
    if (info.st_uid == user)
      bits = (info.st_mode >> 6) & 07;
    else if (std::find(groups.begin(), groups.end(), info.st_gid) != groups.end())
      bits = (info.st_mode >> 3) & 07;
    return (bits & what) == what;
  }

  bool May(int descriptor, unsigned what) const {
    struct stat info {};
    return fstat(descriptor, &info) == 0 && May(info, what);
  }
};

// The folders of the system's own files, /proc and /sys, as far as they are there.
struct SystemFolders {
  struct stat proc {};
  struct stat sys {};
  bool knowProc = false;
  bool knowSys = false;

  explicit SystemFolders(bool wanted) {
    if (!wanted)
      return;
    knowProc = stat("/proc", &proc) == 0;
    knowSys = stat("/sys", &sys) == 0;
  }

  bool Hold(int folder) const {
    return (knowProc && IsFolderOf(folder, proc)) || (knowSys && IsFolderOf(folder, sys));
  }
};

}  // namespace

// True when the open file lies on a file system of the kinds the system mounts for its own
// files (processes, kernel objects, control groups, tracing, security and firmware values).
static bool IsOnSystemFileSystem(int descriptor) {
  struct statfs info {};
  if (fstatfs(descriptor, &info) != 0)
    return true;  // what cannot be told is refused
  switch (static_cast<unsigned long>(info.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC:
    case PSTOREFS_MAGIC:
      return true;
    default:
      return false;
  }
}

// The open descriptor of path walked as OpenForReading describes; -1 with errno.
static int OpenWalkingForReading(const char* path, const ReadingRules& rules) {
  std::string absolute;
  if (rules.onlyWhatUserMayRead && path[0] != '/') {
    // The folders above the current one are on the user's way as well.
    std::error_code error;
    absolute = (std::filesystem::current_path(error) / path).string();
    if (error) {
      errno = error.value();
      return -1;
    }
    path = absolute.c_str();
  }
  std::optional<UserRights> rights;
  if (rules.onlyWhatUserMayRead)
    rights.emplace(static_cast<uid_t>(rules.user));
  const SystemFolders system(rules.refuseSystemFiles);
  NameWalk walk;
  if (!walk.Start(path))
    return -1;
  while (walk.folder >= 0) {
    if (system.Hold(walk.folder)) {
      errno = kErrorSystemFile;
      return -1;
    }
    // The last name is opened as the file to read, a folder's own "." too.
    const std::string name = walk.names.empty() ? std::string(".") : walk.Next();
    const bool last = walk.names.empty();
    if (name == "." && !last)
      continue;
    if (rights && !rights->May(walk.folder, 01)) {
      errno = kErrorNotReadableByUser;
      return -1;
    }
    if (!last) {
      const int next = openat(walk.folder, name.c_str(), kFolderStep);
      if (next < 0 && (errno == ENOTDIR || errno == ELOOP)) {
        if (!walk.StepOverLink(name, kErrorForeignLinkOnRead, nullptr))
          return -1;
        continue;
      }
      walk.MoveTo(next);
      continue;
    }
    constexpr int kRead = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    const int file = openat(walk.folder, name.c_str(), kRead);
    if (file < 0 && errno == ELOOP) {
      if (!walk.StepOverLink(name, kErrorForeignLinkOnRead, nullptr))
        return -1;
      continue;
    }
    if (file < 0)
      return -1;
    int refusal = 0;
    if (rules.refuseSystemFiles && IsOnSystemFileSystem(file))
      refusal = kErrorSystemFile;
    else if (rights && !rights->May(file, 04))
      refusal = kErrorNotReadableByUser;
    if (refusal == 0)
      return file;
    (void)close(file);
    errno = refusal;
    return -1;
  }
  return -1;
}

std::uint32_t RunningUser() { return static_cast<std::uint32_t>(geteuid()); }

std::FILE* OpenForReading(const char* path, OpenedFile& opened) {
  return OpenForReading(path, opened, ReadingRules());
}

std::FILE* OpenForReading(const char* path, OpenedFile& opened, const ReadingRules& rules) {
  opened = OpenedFile();
  if (path == nullptr || path[0] == '\0') {
    errno = ENOENT;
    return nullptr;
  }
  const int descriptor = OpenWalkingForReading(path, rules);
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
    opened.owner = static_cast<std::uint32_t>(info.st_uid);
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
