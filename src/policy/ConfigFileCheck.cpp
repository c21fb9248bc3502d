#include "policy/ConfigFileCheck.h"

#include "platform/FileSystem.h"
#include "text/TextString.h"

ConfigFileCheck CheckConfigFile(const TextString& name) {
  std::uint64_t size = 0;
  switch (GetFileKind(name.GetText(), size)) {
    case FileKind::Missing: return ConfigFileCheck::kMissing;
    case FileKind::Other: return ConfigFileCheck::kNotRegular;
    case FileKind::Regular: break;
  }
  return size > kMaxConfigFileBytes ? ConfigFileCheck::kTooLarge : ConfigFileCheck::kReadable;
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
