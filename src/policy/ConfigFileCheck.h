#pragma once

#include <cstdint>

#include "text/TextString.h"

class TextFile;

// The check made before a file of settings is opened: a policy file, a policy file it
// includes or switches to, and the files that policies name (link dictionary, styles,
// definitions, text commands). A device or a pipe may never end (/dev/zero, /dev/urandom) or
// keep the open waiting for ever, a folder holds no lines, and a file far larger than any
// settings is a file named by mistake, whose reading would take long and report every line.
enum class ConfigFileCheck {
  kReadable,    // an ordinary file of a size settings may have
  kMissing,     // nothing of that name can be examined
  kNotRegular,  // a folder, a device, a pipe, a socket
  kTooLarge,    // larger than kMaxConfigFileBytes
  // To be included: a file of the system's own (/proc, /sys), or one the owner of the file
  // that includes it, another user than the one running, could not read.
  kSystemFile,
  kNotReadableByOwner,
};

// Far above any file of settings: the largest link dictionaries hold some thousands of lines.
inline constexpr std::uint64_t kMaxConfigFileBytes = std::uint64_t{16} << 20;

// What the file name denotes, links followed.
[[nodiscard]] ConfigFileCheck CheckConfigFile(const TextString& name);

// Opens name on file for reading as a file of settings: CheckConfigFile, then the file is
// read whole as it is opened, at most kMaxConfigFileBytes and one byte
// (TextFile::SetReadLimit, which stays set for the files it includes), so that a file that
// reports another size than it holds (a file of the system under /proc reports none and may
// never end) is refused all the same, and a file put at the name after the check is judged
// on its descriptor. False when not opened; check then says why when the file was refused
// (kNotRegular, kTooLarge), and stays kReadable or kMissing when it could not be opened.
[[nodiscard]] bool OpenConfigFile(TextFile& file, const TextString& name, ConfigFileCheck& check);
// The same for a file of settings that the file on top of file includes or switches to
// (replaceTop: TextFile::ReopenTop), with the checks of a text's include
// (TextFile::OpenIncludeForRead): no file of the system (kSystemFile), and, when the top
// file belongs to another user than the one running, only a file that user could read
// (kNotReadableByOwner). A switch that fails leaves the top file open.
[[nodiscard]] bool OpenConfigInclude(TextFile& file, const TextString& name, bool replaceTop,
                                     ConfigFileCheck& check);

// The policy file that names the files of settings a policy set reads (link dictionary,
// definitions, text commands, styles, fragments): when it belongs to another user than the one running,
// a file it names is read only when that user could read it, as a text's include is.
struct SettingsNamer {
  bool foreign = false;     // the file belongs to another user than the one running
  std::uint32_t owner = 0;  // that user, when foreign
  TextString file;          // the policy file's name, for the reason of a refusal
};

// The user a file that namer's file names is read for: namer's owner when foreign, else
// the one running.
std::uint32_t ReaderOf(const SettingsNamer& namer);

// OpenConfigFile for a file that a policy of namer's file names: besides, no file of the
// system (kSystemFile), and, when namer is foreign, only a file its owner could read
// (kNotReadableByOwner).
[[nodiscard]] bool OpenNamedConfigFile(TextFile& file, const TextString& name,
                                       const SettingsNamer& namer, ConfigFileCheck& check);

// The file is there but no file of settings: it is reported as such, never opened.
[[nodiscard]] inline bool IsRefused(ConfigFileCheck check) {
  return check != ConfigFileCheck::kReadable && check != ConfigFileCheck::kMissing;
}

// Why a file of the check cannot be read, in words that complete "<file> is ..." or follow
// " - " after its name: "not a regular file", "larger than 16 MB", "not found"; empty for
// kReadable. (kNotReadableByOwner names no file: NotReadableByOwnerOf names the includer.)
[[nodiscard]] const char* ConfigFileProblem(ConfigFileCheck check);

// Appends " - " and ConfigFileProblem to message, after the file's name, for a file the check
// refuses (kNotRegular, kTooLarge); nothing for the others, so that a file that is missing or
// cannot be opened keeps its message as it was.
void AppendConfigFileRefusal(ConfigFileCheck check, TextString& message);
// The same for a file namer's file names: kNotReadableByOwner names namer's file
// (NotReadableByOwnerOf).
void AppendConfigFileRefusal(ConfigFileCheck check, const SettingsNamer& namer,
                             TextString& message);
