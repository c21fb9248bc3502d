#include "platform/RunFiles.h"

// The record of the run under way. The one mutable global of the file layer besides the
// registry of temporary files: the readers that open files know nothing of the run.
static RunFiles* gActive = nullptr;

RunFiles::RunFiles() {
  if (gActive != nullptr)
    return;
  gActive = this;
  active_ = true;
}

RunFiles::~RunFiles() {
  if (active_)
    gActive = nullptr;
}

RunFiles* ActiveRunFiles() { return gActive; }

void RunFiles::NoteRead(const char* name) {
  FileIdentity identity;
  if (GetFileIdentity(name, true, identity))
    NoteRead(name, identity);
}

void RunFiles::NoteRead(const char* name, const FileIdentity& identity) {
  if (name == nullptr || name[0] == '\0')
    return;
  (void)read_.try_emplace(identity, name);
  (void)firstRead_.try_emplace(name, identity);
}

void RunFiles::NoteReadFor(const char* name, const std::string& input) {
  FileIdentity identity;
  if (name == nullptr || !GetFileIdentity(name, true, identity))
    return;
  NoteRead(name, identity);
  (void)readers_.try_emplace(identity, input);
}

bool RunFiles::IsFileFirstRead(const char* name, const FileIdentity& identity) const {
  if (name == nullptr)
    return true;
  const auto first = firstRead_.find(name);
  return first == firstRead_.end() || first->second == identity;
}

RunFiles::ReadCheck RunFiles::CheckRead(const char* name, const FileIdentity& identity,
                                        const FileVersion& version) {
  if (name == nullptr || name[0] == '\0')
    return ReadCheck::kSame;
  if (!IsFileFirstRead(name, identity))
    return ReadCheck::kSwapped;
  NoteRead(name, identity);
  const auto [first, isFirst] = versions_.try_emplace(name, version);
  return isFirst || first->second == version ? ReadCheck::kSame : ReadCheck::kChanged;
}

void RunFiles::NoteWritten(const char* name, const std::string& source) {
  FileIdentity identity;
  if (GetFileIdentity(name, false, identity))
    written_.insert_or_assign(identity, source);
}

// The entry of the file name denotes, itself or through a link of that name when
// followLinks.
static const std::string* Find(const std::map<FileIdentity, std::string>& entries,
                               const char* name, bool followLinks) {
  for (const bool follow : {false, true}) {
    FileIdentity identity;
    if ((follow && !followLinks) || !GetFileIdentity(name, follow, identity))
      continue;
    const auto found = entries.find(identity);
    if (found != entries.end())
      return &found->second;
  }
  return nullptr;
}

const std::string* RunFiles::ReadFileAt(const char* name) const {
  return Find(read_, name, true);
}

const std::string* RunFiles::ReaderAt(const char* name) const {
  return Find(readers_, name, true);
}

// A link of that name to an earlier output is replaced, not followed: only the name itself
// counts.
const std::string* RunFiles::WrittenFileAt(const char* name) const {
  return Find(written_, name, false);
}
