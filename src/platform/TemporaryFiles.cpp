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

// One name of the registry. The handler reads a slot only while it is held: its name is
// complete then and stays unchanged until the slot is freed.
enum SlotState : int { kFree = 0, kFilling = 1, kHeld = 2 };

struct Slot {
  std::atomic<int> state{kFree};
  char name[PATH_MAX] = {};
};

static_assert(std::atomic<int>::is_always_lock_free,
              "the signal handler reads the registry: its marks must be lock-free");

}  // namespace

// A run holds few files of its own at once (a document, its list and statistics files, a
// policy file, the settings); a file beyond these is still written, only not removed on a
// signal.
static constexpr int kSlots = 32;
// The registry of temporary files that exist now. Mutable global state, because a signal
// handler can reach nothing else; every field is constant-initialised.
static Slot gTemporaryFiles[kSlots];

static constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,
                                         SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ};

static void Register(const std::string& name) {
  if (name.size() >= sizeof(Slot::name))
    return;
  for (Slot& slot : gTemporaryFiles) {
    int expected = kFree;
    if (!slot.state.compare_exchange_strong(expected, kFilling))
      continue;
    std::memcpy(slot.name, name.c_str(), name.size() + 1);
    slot.state.store(kHeld, std::memory_order_release);
    return;
  }
}

static void Unregister(const char* name) {
  for (Slot& slot : gTemporaryFiles) {
    if (slot.state.load(std::memory_order_acquire) != kHeld || std::strcmp(slot.name, name) != 0)
      continue;
    slot.state.store(kFree, std::memory_order_release);
    return;
  }
}

// Only async-signal-safe calls: unlink, sigaction, raise.
static void RemoveTemporaryFilesAndEnd(int signalNumber) {
  for (Slot& slot : gTemporaryFiles) {
    if (slot.state.load(std::memory_order_acquire) == kHeld)
      (void)unlink(slot.name);
  }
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
  const std::string_view path(target);
  const std::size_t slash = path.rfind('/');
  const std::string folder(slash == std::string_view::npos ? std::string_view()
                                                           : path.substr(0, slash + 1));
  // Another file under a name drawn is passed over; so many in a row mean something else is
  // wrong.
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string name = folder + std::string(kTemporaryPrefix) + names(attempt);
    int descriptor = -1;
    {
      const EndingSignalsBlocked blocked;
      // Only the process's own user may read the new content until it is complete: the
      // permissions it is to have are given on the descriptor when it is (SetFinalMode).
      descriptor = open(name.c_str(), TemporaryFileOpenFlags(), 0600);
      if (descriptor >= 0)
        Register(name);
    }
    if (descriptor < 0) {
      // A symbolic link of that name is a name taken, like a file.
      if (errno == EEXIST || errno == ELOOP)
        continue;
      return nullptr;
    }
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
  // The new file keeps who may read and write the ordinary file it replaces; the link of that
  // name, when there is one, is not looked through. The set-id and sticky bits are not
  // carried over: a new file never gains powers from the name it takes. The mode is given
  // through the descriptor, never by name: whatever has been put under the temporary name
  // meanwhile (a link to someone's file) is not touched.
  struct stat earlier {};
  const mode_t mode = lstat(target, &earlier) == 0 && S_ISREG(earlier.st_mode)
                          ? static_cast<mode_t>(earlier.st_mode & 0777)
                          : NewFileMode();
  return fchmod(fileno(file), mode) == 0;
}

bool ReplaceWithFile(const char* temporary, const char* target) {
  if (temporary == nullptr || target == nullptr || temporary[0] == '\0' || target[0] == '\0')
    return false;
  if (std::rename(temporary, target) == 0) {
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
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() &&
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

// Why target cannot take a new file by a rename (errno), 0 when it can: a folder or anything
// but an ordinary file or a link stands there.
static int RenameRefusal(const std::string& target) {
  struct stat info {};
  if (lstat(target.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))
    return 0;
  return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
}

std::vector<ReplacementBatch::Outcome> ReplacementBatch::PutInPlace() {
  std::vector<Outcome> outcomes;
  if (failed_) {
    Discard();
    return outcomes;
  }
  // A target that cannot take its file is found before any file is put in place, so that the
  // conversion's set stays the earlier one whole.
  for (const Held& held : held_) {
    if (const int refusal = RenameRefusal(held.target))
      outcomes.push_back({held.target, refusal});
  }
  if (!outcomes.empty()) {
    Discard();
    return outcomes;
  }
  outcomes.reserve(held_.size());
  {
    const EndingSignalsBlocked blocked;
    for (const Held& held : held_) {
      Outcome outcome{held.target, 0};
      if (!ReplaceWithFile(held.temporary.c_str(), held.target.c_str()))
        outcome.error = errno != 0 ? errno : EIO;
      outcomes.push_back(std::move(outcome));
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
  (void)unlink(temporary);
  Unregister(temporary);
}
