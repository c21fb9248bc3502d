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

bool OpenConfigFile(TextFile& file, const TextString& name, ConfigFileCheck& check) {
  check = CheckConfigFile(name);
  if (check != ConfigFileCheck::kReadable)
    return false;
  file.SetReadLimit(kMaxConfigFileBytes);
  if (file.OpenForRead(name.GetText(), 0))
    return true;
  if (file.GetOpenError() == EFBIG)
    check = ConfigFileCheck::kTooLarge;
  else if (file.GetOpenError() == kRefusedNotRegular)
    check = ConfigFileCheck::kNotRegular;
  return false;
}

const char* ConfigFileProblem(ConfigFileCheck check) {
  switch (check) {
    case ConfigFileCheck::kReadable: return "";
    case ConfigFileCheck::kMissing: return "not found";
    case ConfigFileCheck::kNotRegular: return "not a regular file";
    case ConfigFileCheck::kTooLarge: return "larger than 16 MB";
  }
  return "";
}

void AppendConfigFileRefusal(ConfigFileCheck check, TextString& message) {
  if (!IsRefused(check))
    return;
  message.Append(" - ");
  message.Append(ConfigFileProblem(check));
}
