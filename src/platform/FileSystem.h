#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Outcome of making one folder.
enum class MakeFolderResult {
  Made,         // created now
  Exists,       // a folder of that name is already there
  MissingPath,  // a parent folder does not exist
  Failed,       // any other refusal (permissions, a file of that name, ...)
};

// The error OpenOutputFolder gives (in errno, beyond the system's numbers) for a link on the
// way that it does not follow: one in a sticky folder that others may write, belonging
// neither to the process's user nor to the folder's owner.
inline constexpr int kErrorForeignLink = 4097;

// The errors OpenForReading gives beyond the system's numbers. A name that leads through a
// link (at its last name or on the way) that another user planted in a shared sticky folder,
// as OpenOutputFolder refuses one:
inline constexpr int kErrorForeignLinkOnRead = 4098;
// A file of the system's own (ReadingRules::refuseSystemFiles):
inline constexpr int kErrorSystemFile = 4099;
// A file that the user ReadingRules names could not reach and read:
inline constexpr int kErrorNotReadableByUser = 4100;

// What a walk calls between checking a link on its way and reading where it leads, with the
// link's name in its folder: a test puts there what someone may do meanwhile (swap the name
// for another file or link). Null: nothing.
using LinkSeam = void (*)(const char* name);

// Opens the folder path names as one descriptor (O_PATH, closed in a program it starts),
// making it and the missing folders on its way when make. It is walked one folder at a time
// from the root (or the current folder), each opened without letting the system follow a
// link; a link on the way is opened itself, checked and read through that one descriptor (a
// file or link put at its name after the check is never what is followed) and its target
// walked in turn, unless it lies in a sticky folder that others may write (a shared folder
// such as /tmp) and belongs neither to the process's user nor to that folder's owner: what
// someone else planted there leads nowhere (kErrorForeignLink), as the system itself treats
// such links; seam is called between the check of a link and its reading. Each folder
// reached is checked on its descriptor, and the system's folder of devices is refused (EPERM)
// before anything is made in it. Files are then made, renamed and given their mode relative
// to the descriptor: what was checked is what is written, whatever someone swaps meanwhile.
// The time it takes grows with the depth of the folder, not with its square. -1 with errno
// saying why.
[[nodiscard]] int OpenOutputFolder(const char* path, bool make, LinkSeam seam = nullptr);

// Makes the folder path and every missing folder on its way (OpenOutputFolder). True when it
// is there afterwards.
[[nodiscard]] bool MakeFolderPath(const char* path);

// True when path names a folder (links followed).
[[nodiscard]] bool IsFolder(const char* path);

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
struct FileIdentity;
// GetFileKind, and identity receives the file's identity (unchanged when Missing).
[[nodiscard]] FileKind GetFileKind(const char* path, std::uint64_t& size, FileIdentity& identity);
// Why path, naming something that is there, is no file to convert ("it is a folder, not a
// file", and the same for a pipe, a socket or a device); null when it names an ordinary file
// or nothing.
[[nodiscard]] const char* NotAFileReason(const char* path);

// True when both names exist and denote one file (the same device and inode), whatever their
// spelling: relative and absolute forms, "./" and "sub/../", symbolic and hard links. False
// when either name is null, empty or cannot be examined.
[[nodiscard]] bool IsSameExistingFile(const char* first, const char* second);

// The name a new file written for path takes: path itself, also where it is a symbolic link
// (the link is replaced by the new file, never followed: a link planted at an output's name
// cannot send the output elsewhere). False when path is something other than an ordinary file
// one may write, a symbolic link or nothing (a folder, a device, a read-only file): writing
// path directly would fail there too; errno then says why (EISDIR for a folder).
[[nodiscard]] bool ReplacementTarget(const char* path, std::string& target);

// True when path names a program as this desktop keeps them: an ordinary file (links
// followed) that may be run, whose name has no extension (no "." after its last "/").
[[nodiscard]] bool IsProgramFile(const char* path);

// The folder of the program a viewer command names: the command is the program's path, as the
// viewer settings keep it, or that path in double quotes followed by arguments. "/usr/bin/x"
// gives "/usr/bin", "/x" gives "/"; empty when the program is named without a folder.
std::string CommandFolder(const std::string& command);

// True when path names a device, a pipe or a socket (links followed), or a name that lies,
// or whose symbolic link leads, anywhere inside the folder of devices of the system ("/dev",
// however spelled, its sub-folders too, also a sub-folder that does not exist): nothing
// there is a file a run may write, nor a folder it may make.
[[nodiscard]] bool IsDeviceName(const char* path);
// IsDeviceName with devices standing for the system's folder of devices.
[[nodiscard]] bool IsDeviceName(const char* path, const char* devices);

// The name a new file written as path takes, in one spelling whatever path's: the absolute
// name of its folder (links and "." and ".." resolved, as far as the folders exist) and its
// own last name as given (a link there is replaced by a new file, never followed). Two paths
// that give one key would write one file. Empty for a null or empty path.
[[nodiscard]] std::string OutputNameKey(const char* path);

// What identifies a file whatever its name: its device and inode.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  auto operator<=>(const FileIdentity&) const = default;
};
// The identity of the file path names, links followed or not; false when it cannot be
// examined (null, empty, missing).
[[nodiscard]] bool GetFileIdentity(const char* path, bool followLinks, FileIdentity& identity);

// What tells one state of a file's content from another: its size, the time of its last
// change of content (to the nanosecond), which its writer may set back, and the time of the
// last change of its state, which the system alone sets, and never back. A file truncated,
// grown or written again has another, also when its writer put its time back.
struct FileVersion {
  std::uint64_t size = 0;
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  std::int64_t changeSeconds = 0;
  std::int64_t changeNanoseconds = 0;
  bool operator==(const FileVersion&) const = default;
};

// What a reader learns of the file it opened, on the descriptor itself: what the name
// denoted once the open was made, whatever is put under the name afterwards.
struct OpenedFile {
  FileIdentity identity;
  bool regular = false;  // an ordinary file (not a folder, device, pipe or socket)
  FileVersion version;
  std::uint32_t owner = 0;  // the user the file belongs to
};

// What a reader refuses beyond what every read refuses.
struct ReadingRules {
  // A file of the system's own: anything reached through its folders /proc and /sys, and any
  // file of the kinds mounted there (process and kernel files, control groups, tracing),
  // wherever they are mounted; such a file may report no size and never end, or hold the
  // secrets of the process that reads it (kErrorSystemFile).
  bool refuseSystemFiles = false;
  // Only a file the user named here could reach and read (kErrorNotReadableByUser): a search
  // permission on every folder on the way from the root, a read permission on the file, told
  // from their permission bits for that user, the groups the user belongs to, and others.
  bool onlyWhatUserMayRead = false;
  std::uint32_t user = 0;
};

// The user the process acts as (its effective user).
[[nodiscard]] std::uint32_t RunningUser();

// Opens path for reading, never waiting (a pipe without a writer reads as empty), closed in
// a program it starts; identity receives the opened file's. Null, with errno saying why.
// The name is walked a folder at a time, never letting the system follow a link on its own:
// a link on the way or at the last name is followed as OpenOutputFolder follows one, and one
// that another user planted in a shared sticky folder is refused (kErrorForeignLinkOnRead).
[[nodiscard]] std::FILE* OpenForReading(const char* path, FileIdentity& identity);
// The same; opened receives what the descriptor is. The caller decides what it may read:
// nothing is read here, so a pipe or a device holds nothing up.
[[nodiscard]] std::FILE* OpenForReading(const char* path, OpenedFile& opened);
// The same, refusing besides what rules refuse (an ordinary file too, checked on the
// descriptor opened and on each folder on its way).
[[nodiscard]] std::FILE* OpenForReading(const char* path, OpenedFile& opened,
                                        const ReadingRules& rules);
// The version of the open file now; false when it cannot be examined.
[[nodiscard]] bool GetFileVersion(std::FILE* file, FileVersion& version);

// Opens the existing ordinary file path for appending, never through a symbolic link of that
// name; null, with errno saying why, otherwise.
[[nodiscard]] std::FILE* OpenExistingForAppend(const char* path);

// Opens "/dev/null" on each of the standard input, output and error that is closed, so that
// no file the program opens later takes descriptor 0, 1 or 2 and receives its messages (a
// program started with "2>&-"); where there is no "/dev/null", a descriptor that takes no
// reading or writing holds the place. Called by each program first of all.
void OpenClosedStandardDescriptors();

// Removes the file path when there is one; a null or empty name does nothing.
void RemoveFile(const char* path);
