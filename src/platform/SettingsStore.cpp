#include "platform/SettingsStore.h"

#include "platform/FileSystem.h"
#include "platform/TemporaryFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

static constexpr const char* kHeader = "# Kelvane settings 1";
// The largest settings file read: a few kilobytes are written; anything near this is no
// settings file of the program.
static constexpr long long kMaxSettingsBytes = 1024 * 1024;

std::string NormaliseKeyPath(const std::string& keyPath) {
  std::string key;
  key.reserve(keyPath.size());
  for (char c : keyPath) {
    if (c == '/')
      c = '\\';
    if (c == '\\' && (key.empty() || key.back() == '\\'))
      continue;
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    key.push_back(c);
  }
  if (!key.empty() && key.back() == '\\')
    key.pop_back();
  return key;
}

// A key path is one line of the file: control characters would break it.
static bool IsStorableKey(const std::string& keyPath) {
  if (keyPath.empty())
    return false;
  for (char c : keyPath) {
    if (static_cast<unsigned char>(c) < 0x20)
      return false;
  }
  return true;
}

bool MemorySettingsStore::Read(const std::string& keyPath, std::string& value) const {
  const auto found = values_.find(NormaliseKeyPath(keyPath));
  if (found == values_.end())
    return false;
  value = found->second.value;
  return true;
}

bool MemorySettingsStore::Write(const std::string& keyPath, const std::string& value) {
  if (!IsStorableKey(keyPath) || NormaliseKeyPath(keyPath).empty())
    return false;
  Entry& entry = values_[NormaliseKeyPath(keyPath)];
  if (entry.spelling.empty())
    entry.spelling = keyPath;
  entry.value = value;
  return true;
}

// ---- The file form: a header line, then one "key<TAB>value" line per key; the value's
// backslashes, tabs, line feeds, carriage returns and NUL bytes are escaped. ----

static void AppendEscaped(std::string& out, const std::string& value) {
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      default: out.push_back(c); break;
    }
  }
}

// false for an escape the writer never makes.
static bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out.push_back(text[i]);
      continue;
    }
    if (++i == text.size())
      return false;
    switch (text[i]) {
      case '\\': out.push_back('\\'); break;
      case 't': out.push_back('\t'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case '0': out.push_back('\0'); break;
      default: return false;
    }
  }
  return true;
}

FileSettingsStore::FileSettingsStore(std::string path) : path_(std::move(path)) { Load(); }

std::string FileSettingsStore::DefaultPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  fs::path folder;
  if (config != nullptr && config[0] == '/') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    folder = fs::path(home != nullptr && home[0] != '\0' ? home : ".") / ".config";
  }
  return (folder / "kelvane" / "settings").string();
}

// The names a copy of the settings file at path is kept under, in the order they are tried:
// path + ".damaged", then ".damaged.1", ".damaged.2" ... Every earlier copy keeps its name:
// a copy takes the first name that nothing bears (a link planted there is not followed).
static std::string KeptName(const std::string& path, int attempt) {
  std::string name = path + ".damaged";
  if (attempt > 0)
    name += "." + std::to_string(attempt);
  return name;
}
// Far more copies than any user keeps: past them nothing more is kept.
static constexpr int kMaxKeptCopies = 1000;

// Gives the complete, closed temporary file the first free name of KeptName(path, ...), in
// one step that never replaces a file (a hard link, which fails where a name is taken), then
// removes the temporary name. True, with the name in kept, when the copy has its name.
static bool KeepUnderFreeName(const std::string& temporary, const std::string& path,
                              std::string& kept) {
  bool placed = false;
  for (int attempt = 0; attempt < kMaxKeptCopies && !placed; ++attempt) {
    const std::string name = KeptName(path, attempt);
    if (IsDeviceName(name.c_str()))
      break;
    if (::link(temporary.c_str(), name.c_str()) == 0) {
      kept = name;
      placed = true;
    } else if (errno != EEXIST) {
      break;
    }
  }
  DiscardTemporaryFile(temporary.c_str());
  return placed;
}

// Copies what is left to read of fd (when fd >= 0) or bytes into a new file beside path,
// written whole or not at all, under the first free name of KeptName. True, with the name in
// kept, when the copy has its name.
static bool KeepCopy(int fd, std::string_view bytes, const std::string& path, std::string& kept) {
  const std::string first = KeptName(path, 0);
  if (IsDeviceName(first.c_str()))
    return false;
  std::string temporary;
  std::FILE* out = CreateTemporaryFileFor(first.c_str(), temporary);
  if (out == nullptr)
    return false;
  // fwrite's buffer may not be null, and an empty view's data() may be.
  bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  char buffer[1 << 16];
  while (fd >= 0) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0) {
      written = written && got == 0;
      break;
    }
    written = written && std::fwrite(buffer, 1, static_cast<std::size_t>(got), out) ==
                             static_cast<std::size_t>(got);
  }
  written = written && std::fflush(out) == 0 && SetFinalMode(out, first.c_str());
  if (std::fclose(out) != 0 || !written) {
    DiscardTemporaryFile(temporary.c_str());
    return false;
  }
  return KeepUnderFreeName(temporary, path, kept);
}

// Moves the file at path to the first free name of KeptName, never over a file. True, with
// the name in kept, when it was moved.
static bool MoveAside(const std::string& path, std::string& kept) {
  for (int attempt = 0; attempt < kMaxKeptCopies; ++attempt) {
    const std::string name = KeptName(path, attempt);
    if (IsDeviceName(name.c_str()))
      return false;
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
      kept = name;
      return true;
    }
    if (errno == EEXIST)
      continue;
    // A file system that cannot refuse to replace: a second name, then the first one goes.
    if (errno != EINVAL && errno != ENOSYS)
      return false;
    if (::link(path.c_str(), name.c_str()) == 0) {
      (void)::unlink(path.c_str());
      kept = name;
      return true;
    }
    if (errno != EEXIST)
      return false;
  }
  return false;
}

// What the settings file holds, read whole: only an ordinary file of at most
// kMaxSettingsBytes is read (a pipe or a device would hold up the start for ever). The file
// is opened without waiting (a pipe with no writer) and examined through the descriptor
// that is read, so that nothing put in its place meanwhile is read instead. Returns false
// with why when the file is there and not read; true with no bytes when there is no file.
static bool ReadSettingsFile(const std::string& path, std::string& bytes, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT)
      return true;  // no file: a first start
    const int error = errno;
    why = std::strerror(error);
    // A file the program may not read would be replaced by the next save, its settings
    // lost: it is moved aside whole, as a damaged one is kept.
    std::string kept;
    if ((error == EACCES || error == EPERM) && MoveAside(path, kept))
      why += "; it was kept as " + kept;
    return false;
  }
  struct stat info {};
  bool read = false;
  if (::fstat(fd, &info) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    why = "it is not a regular file";
  } else if (info.st_size > kMaxSettingsBytes) {
    why = "it is larger than " + std::to_string(kMaxSettingsBytes / 1024) + " KB";
    // The next save replaces it: what it holds is kept beside it first.
    std::string kept;
    if (KeepCopy(fd, {}, path, kept))
      why += "; it was kept as " + kept;
  } else {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    read = true;
    while (done < bytes.size()) {
      const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR)
        continue;
      if (got < 0) {
        why = std::strerror(errno);
        read = false;
        break;
      }
      if (got == 0)
        break;  // it shrank meanwhile
      done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
  }
  ::close(fd);
  return read;
}

void FileSettingsStore::Load() {
  std::string bytes;
  std::string why;
  if (!ReadSettingsFile(path_, bytes, why)) {
    // Nothing of it was read: the next save writes a settings file in its place (a file that
    // may not be read, or is too large, was moved or copied aside first).
    loadProblem_ = "The settings file " + path_ + " was skipped (" + why +
                   "): the default settings apply.";
    return;
  }
  std::string problem;
  std::size_t from = 0;
  int lineNumber = 0;
  std::string value;
  while (from < bytes.size() && problem.empty()) {
    std::size_t end = bytes.find('\n', from);
    if (end == std::string::npos)
      end = bytes.size();
    const std::string_view line(bytes.data() + from, end - from);
    from = end + 1;
    ++lineNumber;
    if (lineNumber == 1) {
      if (line != kHeader)
        problem = "line 1 is not the settings header";
      continue;
    }
    if (line.empty())
      continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0 || !Unescape(line.substr(tab + 1), value)) {
      problem = "line " + std::to_string(lineNumber) + " is damaged";
      continue;
    }
    const std::string key(line.substr(0, tab));
    if (!MemorySettingsStore::Write(key, value))
      problem = "line " + std::to_string(lineNumber) + " is damaged";
  }
  if (lineNumber == 0 && !bytes.empty())
    problem = "it is not a settings file";
  if (problem.empty())
    return;
  values_.clear();
  loadProblem_ = "The settings file " + path_ + " could not be read (" + problem +
                 "): the default settings apply.";
  std::string kept;
  if (KeepCopy(-1, bytes, path_, kept))
    loadProblem_ += " The damaged file was kept as " + kept + ".";
}

bool FileSettingsStore::Write(const std::string& keyPath, const std::string& value) {
  if (!MemorySettingsStore::Write(keyPath, value))
    return false;
  dirty_ = true;
  if (batchDepth_ > 0)
    return true;
  return Flush();
}

void FileSettingsStore::EndBatch() {
  if (batchDepth_ > 0 && --batchDepth_ == 0 && dirty_)
    (void)Flush();
}

bool FileSettingsStore::Flush() {
  std::string text(kHeader);
  text.push_back('\n');
  for (const auto& [key, entry] : values_) {
    text += entry.spelling;
    text.push_back('\t');
    AppendEscaped(text, entry.value);
    text.push_back('\n');
  }
  const fs::path target(path_);
  if (target.has_parent_path())
    (void)MakeFolderPath(target.parent_path().c_str());
  if (!WriteWholeFile(path_, text))
    return false;
  dirty_ = false;
  return true;
}
