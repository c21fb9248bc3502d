#include "policy/ConfigFileCheck.h"

#include "platform/FileSystem.h"
#include "platform/RunFiles.h"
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
