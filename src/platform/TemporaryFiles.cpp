#include "platform/TemporaryFiles.h"

#include "platform/FileSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// One name of the registry. The handler reads a slot only while it is held: its fields are
// complete then and stay unchanged until the slot is freed.
enum SlotState : int { kFree = 0, kFilling = 1, kHeld = 2 };

struct Slot {
  std::atomic<int> state{kFree};
  int folder = -1;       // the folder the file lies in, opened once (OpenOutputFolder)
  int descriptor = -1;   // the file itself while it is open for writing, else -1
  char base[32] = {};    // its name in that folder
  char name[PATH_MAX] = {};  // its name as the caller knows it
};

static_assert(std::atomic<int>::is_always_lock_free,
              "the signal handler reads the registry: its marks must be lock-free");

}  // namespace

// A run holds few files of its own at once (a document, its list and statistics files, a
// policy file, the settings); a file beyond these is still written, by its name, only not
// removed on a signal.
static constexpr int kSlots = 32;
// The registry of temporary files that exist now. Mutable global state, because a signal
// handler can reach nothing else; every field is constant-initialised.
static Slot gTemporaryFiles[kSlots];

static constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,
                                         SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ};

// Registers the file made as base in folder (whose descriptor the slot takes over); false,
// with the folder closed, when no slot is free or the name does not fit.
static bool Register(const std::string& name, int folder, const std::string& base,
                     int descriptor) {
  // A descriptor number a closed file of another slot had is that slot's no longer.
  for (Slot& slot : gTemporaryFiles) {
    if (slot.state.load(std::memory_order_acquire) == kHeld && slot.descriptor == descriptor)
      slot.descriptor = -1;
  }
  if (name.size() < sizeof(Slot::name) && base.size() < sizeof(Slot::base)) {
    for (Slot& slot : gTemporaryFiles) {
      int expected = kFree;
      if (!slot.state.compare_exchange_strong(expected, kFilling))
        continue;
      std::memcpy(slot.name, name.c_str(), name.size() + 1);
      std::memcpy(slot.base, base.c_str(), base.size() + 1);
      slot.folder = folder;
      slot.descriptor = descriptor;
      slot.state.store(kHeld, std::memory_order_release);
      return true;
    }
  }
  (void)close(folder);
  return false;
}

// The slot of the temporary file name; null when it has none.
static Slot* FindSlot(const char* name) {
  for (Slot& slot : gTemporaryFiles) {
    if (slot.state.load(std::memory_order_acquire) == kHeld && std::strcmp(slot.name, name) == 0)
      return &slot;
  }
  return nullptr;
}

// The slot of the temporary file open on descriptor; null when it has none.
static Slot* FindSlotOfDescriptor(int descriptor) {
  for (Slot& slot : gTemporaryFiles) {
    if (slot.state.load(std::memory_order_acquire) == kHeld && slot.descriptor == descriptor)
      return &slot;
  }
  return nullptr;
}

static void Unregister(const char* name) {
  Slot* slot = FindSlot(name);
  if (slot == nullptr)
    return;
  const int folder = slot->folder;
  slot->state.store(kFree, std::memory_order_release);
  (void)close(folder);
}

// The last name of path (all of it when it holds no "/").
static const char* LastName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

void RemoveTemporaryFilesNow() {
  for (Slot& slot : gTemporaryFiles) {
    if (slot.state.load(std::memory_order_acquire) == kHeld)
      (void)unlinkat(slot.folder, slot.base, 0);
  }
}

// Only async-signal-safe calls: unlinkat, sigaction, raise.
static void RemoveTemporaryFilesAndEnd(int signalNumber) {
  RemoveTemporaryFilesNow();
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  (void)sigaction(signalNumber, &byDefault, nullptr);
  // The signal is blocked while its handler runs: it ends the program as soon as the handler
  // returns, as it would have without the handler.
  (void)raise(signalNumber);
}

void RemoveTemporaryFilesOnSignals() {
  struct sigaction action {};
  action.sa_handler = RemoveTemporaryFilesAndEnd;
  sigemptyset(&action.sa_mask);
  for (const int signalNumber : kEndingSignals)
    sigaddset(&action.sa_mask, signalNumber);
  for (const int signalNumber : kEndingSignals) {
    struct sigaction current {};
    // A signal ignored at the start (a run under nohup) stays ignored; a handler that someone
    // installed before is left in place.
    if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
      continue;
    (void)sigaction(signalNumber, &action, nullptr);
  }
}

static constexpr std::string_view kTemporaryPrefix = ".kelvane-";
static constexpr std::size_t kTemporaryLetters = 8;

bool IsTemporaryFileName(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + kTemporaryLetters ||
      name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix)
    return false;
  for (const char c : name.substr(kTemporaryPrefix.size())) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
      return false;
  }
  return true;
}

bool IsOwnTemporaryFile(const char* path) {
  struct stat named {};
  if (path == nullptr || lstat(path, &named) != 0)
    return false;
  for (const Slot& slot : gTemporaryFiles) {
    struct stat held {};
    if (slot.state.load(std::memory_order_acquire) == kHeld &&
        fstatat(slot.folder, slot.base, &held, AT_SYMLINK_NOFOLLOW) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
      return true;
  }
  return false;
}

// Eight letters and digits from the system's random source; a mix of the time, the process
// id and the attempt where that source is not available.
static std::string RandomLetters(int attempt) {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::uint64_t bits = 0;
  if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    timespec now {};
    (void)clock_gettime(CLOCK_MONOTONIC, &now);
    bits = static_cast<std::uint64_t>(now.tv_nsec) ^
           (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
           (static_cast<std::uint64_t>(getpid()) << 40) ^
           (static_cast<std::uint64_t>(attempt) * 0x9E3779B97F4A7C15ULL);
    bits ^= bits >> 31;
    bits *= 0xBF58476D1CE4E5B9ULL;
    bits ^= bits >> 27;
  }
  std::string letters(kTemporaryLetters, 'a');
  for (char& letter : letters) {
    letter = kAlphabet[bits % (sizeof kAlphabet - 1)];
    bits /= sizeof kAlphabet - 1;
  }
  return letters;
}

// The blocked set of the signals whose handler removes the registered files: a file is
// created and registered as one step, so that a signal never leaves a file unregistered.
class EndingSignalsBlocked {
 public:
  EndingSignalsBlocked() {
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signalNumber : kEndingSignals)
      sigaddset(&ending, signalNumber);
    (void)pthread_sigmask(SIG_BLOCK, &ending, &saved_);
  }
  ~EndingSignalsBlocked() { (void)pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;  // restores the mask once
  EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

 private:
  sigset_t saved_;
};

bool FitsAsOutputName(const char* path) {
  if (path == nullptr)
    return false;
  const std::string_view name(path);
  const std::size_t slash = name.rfind('/');
  const std::size_t folder = slash == std::string_view::npos ? 0 : slash + 1;
  return name.size() < PATH_MAX &&
         folder + kTemporaryPrefix.size() + kTemporaryLetters < PATH_MAX;
}

int TemporaryFileOpenFlags() { return O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC; }

std::FILE* CreateTemporaryFileFor(const char* target, std::string& temporary) {
  return CreateTemporaryFileFor(target, temporary, RandomLetters);
}

std::FILE* CreateTemporaryFileFor(const char* target, std::string& temporary,
                                  TemporaryNameSource names) {
  temporary.clear();
  if (target == nullptr || target[0] == '\0' || names == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  if (!FitsAsOutputName(target)) {
    errno = ENAMETOOLONG;
    return nullptr;
  }
  const std::string_view path(target);
  const std::size_t slash = path.rfind('/');
  const std::string folderName(slash == std::string_view::npos ? std::string_view()
                                                               : path.substr(0, slash + 1));
  // The folder is opened once and the file made in it through that descriptor: whoever may
  // write a folder on the way cannot send the file elsewhere by swapping a folder for a link
  // meanwhile.
  const int folder = OpenOutputFolder(folderName.empty() ? "." : folderName.c_str(), false);
  if (folder < 0)
    return nullptr;
  // Another file under a name drawn is passed over; so many in a row mean something else is
  // wrong.
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string base = std::string(kTemporaryPrefix) + names(attempt);
    std::string name = folderName + base;
    int descriptor = -1;
    {
      const EndingSignalsBlocked blocked;
      // Only the process's own user may read the new content until it is complete: the
      // permissions it is to have are given on the descriptor when it is (SetFinalMode).
      descriptor = openat(folder, base.c_str(), TemporaryFileOpenFlags(), 0600);
      // The registry keeps a folder descriptor of its own for each file; a file without a
      // slot is handled by its name.
      if (descriptor >= 0) {
        const int kept = fcntl(folder, F_DUPFD_CLOEXEC, 3);
        if (kept >= 0)
          (void)Register(name, kept, base, descriptor);
      }
    }
    if (descriptor < 0) {
      // A symbolic link of that name is a name taken, like a file.
      if (errno == EEXIST || errno == ELOOP)
        continue;
      const int error = errno;
      (void)close(folder);
      errno = error;
      return nullptr;
    }
    (void)close(folder);
    std::FILE* stream = fdopen(descriptor, "w");
    if (stream == nullptr) {
      const int error = errno;
      (void)close(descriptor);
      DiscardTemporaryFile(name.c_str());
      errno = error;
      return nullptr;
    }
    temporary = std::move(name);
    return stream;
  }
  (void)close(folder);
  errno = EEXIST;
  return nullptr;
}

// The permission bits a new file of this process gets: 0666 less the umask. The umask is read
// from the system's record of the process where there is one, so that no other thread ever
// sees it changed; elsewhere it is set and put back at once.
static mode_t NewFileMode() {
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status) != nullptr)
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(status);
    if (found)
      return static_cast<mode_t>(0666 & ~mask);
  }
  const mode_t mask = umask(022);
  (void)umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

bool SetFinalMode(std::FILE* file, const char* target) {
  if (file == nullptr || target == nullptr || target[0] == '\0') {
    errno = EINVAL;
    return false;
  }
  // The new file keeps who may read and write the ordinary file it replaces, when that file
  // is the same user's as the new one: a file someone else planted under the name (in a
  // folder shared with others) gives it nothing. The link of that name, when there is one,
  // is not looked through. Execute, set-id and sticky bits are never carried over: a
  // document never gains powers from the name it takes. The mode is given through the
  // descriptor, never by name: whatever has been put under the temporary name meanwhile (a
  // link to someone's file) is not touched.
  const int descriptor = fileno(file);
  const Slot* slot = FindSlotOfDescriptor(descriptor);
  struct stat earlier {};
  struct stat own {};
  const bool found = slot != nullptr
                         ? fstatat(slot->folder, LastName(target), &earlier, AT_SYMLINK_NOFOLLOW) == 0
                         : lstat(target, &earlier) == 0;
  const bool sameOwner =
      found && S_ISREG(earlier.st_mode) && fstat(descriptor, &own) == 0 && own.st_uid == earlier.st_uid;
  const mode_t mode = sameOwner ? static_cast<mode_t>(earlier.st_mode & 0666) : NewFileMode();
  return fchmod(descriptor, mode) == 0;
}

// Renames temporary (made in the folder of target) to target, through the folder's
// descriptor when the registry has it.
static int RenameToTarget(const char* temporary, const char* target) {
  if (const Slot* slot = FindSlot(temporary))
    return renameat(slot->folder, slot->base, slot->folder, LastName(target));
  return std::rename(temporary, target);
}

bool ReplaceWithFile(const char* temporary, const char* target) {
  if (temporary == nullptr || target == nullptr || temporary[0] == '\0' || target[0] == '\0')
    return false;
  if (RenameToTarget(temporary, target) == 0) {
    Unregister(temporary);
    return true;
  }
  const int error = errno;
  DiscardTemporaryFile(temporary);
  errno = error;
  return false;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  if (IsDeviceName(path.c_str())) {
    errno = EINVAL;
    return false;
  }
  std::string temporary;
  std::FILE* out = CreateTemporaryFileFor(path.c_str(), temporary);
  if (out == nullptr)
    return false;
  // fwrite's buffer may not be null, and an empty view's data() may be.
  const bool written =
      (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size()) &&
      std::fflush(out) == 0 && SetFinalMode(out, path.c_str());
  if (std::fclose(out) != 0 || !written) {
    DiscardTemporaryFile(temporary.c_str());
    return false;
  }
  return ReplaceWithFile(temporary.c_str(), path.c_str());
}

ReplacementBatch::~ReplacementBatch() { Discard(); }

bool ReplacementBatch::Hold(const std::string& temporary, const std::string& target) {
  for (const Held& held : held_) {
    if (held.target != target)
      continue;
    DiscardTemporaryFile(temporary.c_str());
    failed_ = true;
    return false;
  }
  held_.push_back({temporary, target});
  return true;
}

// Why target cannot take the new file temporary by a rename (errno), 0 when it can: a folder
// or anything but an ordinary file or a link stands there, the name is longer than its folder
// takes, or the folder is sticky and the file there is someone else's.
static int RenameRefusal(const std::string& temporary, const std::string& target) {
  const Slot* slot = FindSlot(temporary.c_str());
  const int folder = slot != nullptr ? slot->folder : AT_FDCWD;
  const char* name = slot != nullptr ? LastName(target.c_str()) : target.c_str();
  const long longest = slot != nullptr ? fpathconf(folder, _PC_NAME_MAX) : -1;
  if (std::strlen(LastName(target.c_str())) > static_cast<std::size_t>(longest > 0 ? longest : NAME_MAX))
    return ENAMETOOLONG;
  struct stat info {};
  if (fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
    return 0;
  if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
    return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  struct stat shared {};
  const uid_t user = geteuid();
  if (slot != nullptr && user != 0 && info.st_uid != user && fstat(folder, &shared) == 0 &&
      (shared.st_mode & S_ISVTX) != 0 && shared.st_uid != user)
    return EPERM;
  return 0;
}

namespace {

// How one file of a batch took its name, so that it can be undone.
enum class Placed {
  kExchanged,  // swapped with the earlier file, which is under the temporary name now
  kNew,        // renamed to a name that was free
  kFinal,      // renamed by name (no folder kept): cannot be undone
};

}  // namespace

// Puts temporary in target's place so that it can be undone (UndoPlacement): swapped with an
// earlier file where the system can, else renamed. False, with errno saying why, when the file
// did not take its name.
static bool PlaceFile(const std::string& temporary, const std::string& target, Placed& placed) {
  const Slot* slot = FindSlot(temporary.c_str());
  if (slot == nullptr) {
    placed = Placed::kFinal;
    return std::rename(temporary.c_str(), target.c_str()) == 0;
  }
  const char* name = LastName(target.c_str());
  if (renameat2(slot->folder, slot->base, slot->folder, name, RENAME_EXCHANGE) == 0) {
    placed = Placed::kExchanged;
    return true;
  }
  const int error = errno;
  if (error != ENOENT && error != EINVAL && error != ENOSYS)
    return false;
  // No earlier file: a plain rename, which a rename back undoes. A file system that cannot
  // swap renames over the earlier file, which cannot be undone. A temporary file that is
  // gone (removed by someone who may write the folder) takes no name.
  struct stat info {};
  if (fstatat(slot->folder, slot->base, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    errno = ENOENT;
    return false;
  }
  const bool earlier = fstatat(slot->folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0;
  placed = earlier ? Placed::kFinal : Placed::kNew;
  return renameat(slot->folder, slot->base, slot->folder, name) == 0;
}

// Gives target back what it held before PlaceFile. False, with errno saying why, when the
// earlier file swapped out could not be given back: it is under the temporary name still.
static bool UndoPlacement(const std::string& temporary, const std::string& target, Placed placed) {
  const Slot* slot = FindSlot(temporary.c_str());
  if (slot == nullptr || placed == Placed::kFinal)
    return true;
  const char* name = LastName(target.c_str());
  if (placed == Placed::kExchanged)
    return renameat2(slot->folder, slot->base, slot->folder, name, RENAME_EXCHANGE) == 0;
  (void)renameat(slot->folder, name, slot->folder, slot->base);
  return true;
}

std::vector<ReplacementBatch::Outcome> ReplacementBatch::PutInPlace(PlacementSeam seam) {
  std::vector<Outcome> outcomes;
  if (failed_) {
    Discard();
    return outcomes;
  }
  // A target that cannot take its file is found before any file is put in place, so that the
  // conversion's set stays the earlier one whole.
  for (const Held& held : held_) {
    if (const int refusal = RenameRefusal(held.temporary, held.target))
      outcomes.push_back({held.target, refusal, {}});
  }
  if (!outcomes.empty()) {
    Discard();
    return outcomes;
  }
  outcomes.reserve(held_.size());
  {
    const EndingSignalsBlocked blocked;
    std::vector<Placed> placed(held_.size(), Placed::kFinal);
    for (std::size_t i = 0; i < held_.size(); ++i) {
      if (PlaceFile(held_[i].temporary, held_[i].target, placed[i])) {
        if (seam != nullptr)
          seam(i + 1);
        continue;
      }
      // One that fails after others took their names gives those back their earlier files:
      // the set stays the earlier one whole. An earlier file that cannot be given back stays
      // where it is, under its temporary name, and is named.
      outcomes.push_back({held_[i].target, errno != 0 ? errno : EIO, {}});
      while (i-- > 0) {
        if (UndoPlacement(held_[i].temporary, held_[i].target, placed[i]))
          continue;
        outcomes.push_back({held_[i].target, errno != 0 ? errno : EIO, held_[i].temporary});
        Unregister(held_[i].temporary.c_str());
        held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
      }
      Discard();
      return outcomes;
    }
    // Every file has its name: the earlier files swapped out go.
    for (std::size_t i = 0; i < held_.size(); ++i) {
      if (placed[i] == Placed::kExchanged)
        DiscardTemporaryFile(held_[i].temporary.c_str());
      else
        Unregister(held_[i].temporary.c_str());
      outcomes.push_back({held_[i].target, 0, {}});
    }
  }
  held_.clear();
  return outcomes;
}

void ReplacementBatch::Discard() {
  for (const Held& held : held_)
    DiscardTemporaryFile(held.temporary.c_str());
  held_.clear();
  failed_ = false;
}

void DiscardTemporaryFile(const char* temporary) {
  if (temporary == nullptr || temporary[0] == '\0')
    return;
  if (const Slot* slot = FindSlot(temporary))
    (void)unlinkat(slot->folder, slot->base, 0);
  else
    (void)unlink(temporary);
  Unregister(temporary);
}
