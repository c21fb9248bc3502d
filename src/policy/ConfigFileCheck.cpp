#include "policy/ConfigFileCheck.h"

#include <cerrno>

#include "platform/FileSystem.h"
#include "platform/RunFiles.h"
#include "text/TextFile.h"
#include "text/TextString.h"

ConfigFileCheck CheckConfigFile(const TextString& name) {
  std::uint64_t size = 0;
  FileIdentity identity;
  switch (GetFileKind(name.GetText(), size, identity)) {
    case FileKind::Missing: return ConfigFileCheck::kMissing;
    case FileKind::Other: return ConfigFileCheck::kNotRegular;
    case FileKind::Regular: break;
  }
  if (size > kMaxConfigFileBytes)
    return ConfigFileCheck::kTooLarge;
  // The file checked is the file the run reads: one put in its place before it is opened
  // is refused by the reader (TextFile::OpenForRead).
  if (RunFiles* run = ActiveRunFiles())
    run->NoteRead(name.GetText(), identity);
  return ConfigFileCheck::kReadable;
}

// What the refusal of an open of a file of settings (an errno or a FileRefusal) tells of it;
// kReadable when the file was no settings' concern (it could not be opened).
static ConfigFileCheck CheckOfOpenError(int error) {
  switch (error) {
    case EFBIG: return ConfigFileCheck::kTooLarge;
    case kRefusedNotRegular: return ConfigFileCheck::kNotRegular;
    case kRefusedSystemFile: return ConfigFileCheck::kSystemFile;
    case kRefusedNotReadableByOwner: return ConfigFileCheck::kNotReadableByOwner;
    default: return ConfigFileCheck::kReadable;
  }
}

// Checks name as a file of settings, then opens it with open (a call of file's, read at most
// as far as a file of settings goes); check says why either refused.
template <class Open>
static bool CheckAndOpen(TextFile& file, const TextString& name, ConfigFileCheck& check,
                         const Open& open) {
  check = CheckConfigFile(name);
  if (check != ConfigFileCheck::kReadable)
    return false;
  file.SetReadLimit(kMaxConfigFileBytes);
  if (open())
    return true;
  check = CheckOfOpenError(file.GetOpenError());
  return false;
}

bool OpenConfigFile(TextFile& file, const TextString& name, ConfigFileCheck& check) {
  return CheckAndOpen(file, name, check, [&] { return file.OpenForRead(name.GetText(), 0); });
}

std::uint32_t ReaderOf(const SettingsNamer& namer) {
  return namer.foreign ? namer.owner : RunningUser();
}

bool OpenNamedConfigFile(TextFile& file, const TextString& name, const SettingsNamer& namer,
                         ConfigFileCheck& check) {
  return CheckAndOpen(file, name, check, [&] {
    return file.OpenNamedForRead(name.GetText(), ReaderOf(namer), kMaxConfigFileBytes);
  });
}

bool OpenConfigInclude(TextFile& file, const TextString& name, bool replaceTop,
                       ConfigFileCheck& check) {
  return CheckAndOpen(file, name, check, [&] {
    return replaceTop ? file.ReopenTop(name.GetText(), kMaxConfigFileBytes)
                      : file.OpenIncludeForRead(name.GetText(), kMaxConfigFileBytes);
  });
}

const char* ConfigFileProblem(ConfigFileCheck check) {
  switch (check) {
    case ConfigFileCheck::kReadable: return "";
    case ConfigFileCheck::kMissing: return "not found";
    case ConfigFileCheck::kNotRegular: return "not a regular file";
    case ConfigFileCheck::kTooLarge: return "larger than 16 MB";
    case ConfigFileCheck::kSystemFile: return "a file of the system (/proc, /sys)";
    case ConfigFileCheck::kNotReadableByOwner:
      return "not readable by the owner of the file that includes it";
  }
  return "";
}

void AppendConfigFileRefusal(ConfigFileCheck check, TextString& message) {
  if (!IsRefused(check))
    return;
  message.Append(" - ");
  message.Append(ConfigFileProblem(check));
}

void AppendConfigFileRefusal(ConfigFileCheck check, const SettingsNamer& namer,
                             TextString& message) {
  if (check != ConfigFileCheck::kNotReadableByOwner || namer.file.IsEmpty()) {
    AppendConfigFileRefusal(check, message);
    return;
  }
  message.Append(" - ");
  message.Append(NotReadableByOwnerOf(namer.file.GetText()).c_str());
}
