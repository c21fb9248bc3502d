#include "engine/HeadingList.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "engine/HeadingLinks.h"
#include "engine/HtmlTags.h"
#include "engine/Context.h"
#include "policy/ConversionOptions.h"
#include "policy/ErrorHandler.h"
#include "policy/FileControl.h"
#include "text/StatementTypes.h"

// Characters that never take part in a comparison of heading texts: markup, quotes and the
// emphasis and bracket characters authors put around words.
static constexpr auto kKeyDropped = [] {
  std::array<bool, 256> dropped{};
  for (const unsigned char c : std::string_view("<>&`'\"*_()[]"))
    dropped[c] = true;
  return dropped;
}();

static bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

static char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void MakeHeadingKey(int outputType, const TextString& text, TextString& key) {
  if (text.IsEmpty()) {
    key.SetEmpty();
    return;
  }
  key.Assign(text);
  key.ConvertWindowsPunctuation(outputType == kOutputHtml ? 1 : 0);
  // One walk drops the characters, folds ASCII capitals and keeps the first blank of each run
  // of blanks that the dropping leaves; the trim then takes the blanks at the ends.
  char* buffer = key.GetBuffer();
  int out = 0;
  bool previousBlank = false;
  for (int i = 0; i < key.GetLength(); ++i) {
    const char c = buffer[i];
    if (kKeyDropped[static_cast<unsigned char>(c)])
      continue;
    const bool blank = IsBlankOrTab(c);
    if (!(blank && previousBlank))
      buffer[out++] = AsciiLower(c);
    previousBlank = blank;
  }
  buffer[out] = '\0';
  key.SetLength(out);
  key.Trim();
}

void MakeHeadingKey(Context& ctx, const TextString& text, TextString& key) {
  MakeHeadingKey(ctx.GetOutputType(), text, key);
}

int ContentsTypeToHeadingType(int type) {
  if (IsContentsHeadingType(type))
    return type - (kTypeContentsHeading1 - kTypeHeading1);
  return type;
}

// ---- HeadingEntry ----

// Exact: same length, ASCII case ignored. Loose: same length, blanks and tabs skipped too.
static bool KeysMatch(const StoredText& entryKey, const TextString& key, int loose) {
  return entryKey.GetLength() == key.GetLength() && key.Compare(entryKey.GetText(), 0, loose);
}

int HeadingEntry::MatchText(int looseness, int level, const TextString& /*text*/,
                            const TextString& key) const {
  if (key.IsEmpty())
    return 0;
  const bool useLineKey = lineKeySame == 0;
  const bool usePlainKey = plainKeySame == 0;
  const bool useLinkKey = level == 1 && linkKeySame == 0 && !linkKey.IsEmpty();
  const int passes = looseness == 1 ? 2 : 1;
  for (int loose = 0; loose < passes; ++loose) {
    if (KeysMatch(textKey, key, loose))
      return 1;
    if (useLineKey && KeysMatch(lineKey, key, loose))
      return 1;
    if (usePlainKey && KeysMatch(plainKey, key, loose))
      return 1;
    if (useLinkKey && KeysMatch(linkKey, key, loose))
      return 1;
  }
  return 0;
}

int HeadingEntry::HeldBytes() const {
  int held = static_cast<int>(sizeof(HeadingEntry));
  for (const StoredText* text :
       {&lineText, &headingText, &unnumberedText, &linkName, &lineKey, &textKey, &unnumberedKey,
        &linkKey, &plainKey, &sectionNumber, &secondWord, &filePart, &spareText, &firstExtra,
        &thirdExtra, &secondExtra})
    held += text->HeldBytes();
  return held;
}

// ---- HeadingList ----

// The index form of a key: blanks and tabs removed, ASCII lower case. Two keys that match
// exactly or loosely always share it.
static std::string StrippedKey(std::string_view key) {
  std::string stripped(key.size(), '\0');
  std::size_t out = 0;
  for (const char c : key) {
    if (!IsBlankOrTab(c))
      stripped[out++] = AsciiLower(c);
  }
  stripped.resize(out);
  return stripped;
}

static void CollapseAndTrim(TextString& text) {
  text.CollapseBlanks();
  text.Trim();
}

static int SameKey(const TextString& a, const TextString& b) {
  return a.EqualsText(b, 1, 0) ? 1 : 0;
}

// The heading text as a warning shows it: trimmed, and cut to 17 characters and "..." when
// longer than 20.
static TextString ShortHeadingText(const TextString& text) {
  TextString shown(text);
  shown.Trim();
  if (shown.GetLength() > 20) {
    shown.Truncate(17);
    shown.Append("...");
  }
  return shown;
}

HeadingEntry* HeadingList::GetEntry(int i) {
  if (i < 0 || i >= GetCount())
    return nullptr;
  return entries_[static_cast<std::size_t>(i)].get();
}

const HeadingEntry* HeadingList::GetEntry(int i) const {
  if (i < 0 || i >= GetCount())
    return nullptr;
  return entries_[static_cast<std::size_t>(i)].get();
}

void HeadingList::Clear() {
  std::vector<std::unique_ptr<HeadingEntry>>().swap(entries_);
  capacity_ = 0;
  byStrippedKey_.clear();
  byLine_.clear();
  bySectionNumber_.clear();
  byExactNumber_.clear();
  byExactSecondWord_.clear();
}

// The index form of a kind and section number.
static std::string SectionNumberKey(int kind, std::string_view number) {
  std::string key = std::to_string(kind);
  key.push_back(':');
  for (const char c : number) {
    key.push_back(AsciiLower(c));
  }
  return key;
}

// The index form of a kind and a text kept byte for byte.
static std::string ExactKey(int kind, std::string_view text) {
  std::string key = std::to_string(kind);
  key.push_back(':');
  key.append(text);
  return key;
}

static std::string_view ViewOf(const TextString& text) {
  return {text.GetText(), static_cast<std::size_t>(text.GetLength())};
}

static std::string_view ViewOf(const StoredText& text) {
  return {text.GetText(), static_cast<std::size_t>(text.GetLength())};
}

void HeadingList::MakeRoomFor(int index) {
  if (index < capacity_)
    return;
  capacity_ = ((index + 1) / kGrowthStep + 1) * kGrowthStep;
  entries_.reserve(static_cast<std::size_t>(capacity_));
}

void HeadingList::IndexEntry(int index) {
  const HeadingEntry& entry = *entries_[static_cast<std::size_t>(index)];
  for (const StoredText* key : {&entry.textKey, &entry.lineKey, &entry.plainKey, &entry.linkKey}) {
    if (key->IsEmpty())
      continue;
    std::vector<int>& places = byStrippedKey_[StrippedKey(ViewOf(*key))];
    if (places.empty() || places.back() != index)
      places.push_back(index);
  }
  byLine_[entry.position.GetLine()].push_back(index);
  if (!entry.sectionNumber.IsEmpty())
    bySectionNumber_.try_emplace(SectionNumberKey(entry.kind, ViewOf(entry.sectionNumber)), index);
  byExactNumber_.try_emplace(ExactKey(entry.kind, ViewOf(entry.sectionNumber)), index);
  if (!entry.secondWord.IsEmpty())
    byExactSecondWord_.try_emplace(ExactKey(entry.kind, ViewOf(entry.secondWord)), index);
}

HeadingList::ScanResult HeadingList::Scan(const TextString& key, int looseness, int level,
                                          int usePosition,
                                          const TextPosition& position) const {
  ScanResult result;
  if (key.IsEmpty())
    return result;
  // Only entries that share the stripped key can match: this keeps matching every contents
  // line against every heading from being quadratic, while the candidates are still visited
  // in list order.
  const auto found = byStrippedKey_.find(StrippedKey(ViewOf(key)));
  if (found == byStrippedKey_.end())
    return result;
  const bool filterByColumn = usePosition != 0 && position.GetColumn() > 0;
  for (int index : found->second) {
    const HeadingEntry& entry = *entries_[static_cast<std::size_t>(index)];
    const bool sameLine = entry.position.GetLine() == position.GetLine();
    const int columnDistance = std::abs(entry.position.GetColumn() - position.GetColumn());
    if (filterByColumn && sameLine && columnDistance > 100)
      continue;
    if (entry.MatchText(looseness, level, key, key) == 0)
      continue;
    ++result.count;
    if (usePosition != 0 && sameLine && columnDistance > 6) {
      result.farIndex = index;
      continue;
    }
    if (result.nearIndex < 0)
      result.nearIndex = index;
  }
  return result;
}

HeadingEntry* HeadingList::FindBestMatch(Context& ctx, const TextString& text,
                                         const TextString& alternative, int usePosition,
                                         const TextPosition& position, int& index, int& count) {
  index = -1;
  count = 0;
  if (entries_.empty())
    return nullptr;
  TextString key1;
  TextString key2;
  MakeHeadingKey(ctx, text, key1);
  MakeHeadingKey(ctx, alternative, key2);
  // Three words or more may differ in their spacing.
  const int looseness = key1.CountChar(' ') >= 2 ? 1 : 0;
  const ScanResult first =
      Scan(key1, looseness, alternative.IsEmpty() ? 1 : 0, usePosition, position);
  count = first.count;
  ScanResult second;
  if (first.nearIndex < 0 && !key1.Equals(key2)) {
    second = Scan(key2, looseness, 1, usePosition, position);
    count = second.count;
  }
  if (first.nearIndex >= 0)
    index = first.nearIndex;
  else if (second.nearIndex >= 0)
    index = second.nearIndex;
  else if (first.farIndex >= 0)
    index = first.farIndex;
  else
    index = second.farIndex;
  return GetEntry(index);
}

HeadingEntry* HeadingList::FindAtPosition(Context& /*ctx*/, const TextPosition& position,
                                          int& index) {
  index = -1;
  if (position.GetLine() < 0 || position.GetColumn() <= 0)
    return nullptr;
  const auto found = byLine_.find(position.GetLine());
  if (found == byLine_.end())
    return nullptr;
  for (int place : found->second) {
    if (entries_[static_cast<std::size_t>(place)]->position.GetColumn() != position.GetColumn())
      continue;
    index = place;
    return GetEntry(place);
  }
  return nullptr;
}

HeadingEntry* HeadingList::FindLastBefore(const TextPosition& position, int& index) {
  index = -1;
  const auto found = byLine_.find(position.GetLine());
  if (found == byLine_.end())
    return nullptr;
  for (int place : found->second) {
    if (entries_[static_cast<std::size_t>(place)]->position.GetColumn() > position.GetColumn())
      break;
    index = place;
  }
  return GetEntry(index);
}

HeadingEntry* HeadingList::FindBySectionNumber(int kind, const TextString& number, int& index) {
  index = -1;
  if (number.IsEmpty())
    return nullptr;
  const auto found = bySectionNumber_.find(SectionNumberKey(kind, ViewOf(number)));
  if (found == bySectionNumber_.end())
    return nullptr;
  index = found->second;
  return GetEntry(index);
}

int HeadingList::FirstWithSectionNumber(int kind, const TextString& text) const {
  const auto found = byExactNumber_.find(ExactKey(kind, ViewOf(text)));
  return found == byExactNumber_.end() ? -1 : found->second;
}

int HeadingList::FirstWithSecondWord(int kind, const TextString& text) const {
  if (text.IsEmpty())
    return -1;
  const auto found = byExactSecondWord_.find(ExactKey(kind, ViewOf(text)));
  return found == byExactSecondWord_.end() ? -1 : found->second;
}

HeadingEntry* HeadingList::FindByTextKey(int kind, const TextString& key, int& index) {
  index = -1;
  if (key.IsEmpty())
    return nullptr;
  // Equal keys share their stripped form, so the candidates come from that index.
  const auto found = byStrippedKey_.find(StrippedKey(ViewOf(key)));
  if (found == byStrippedKey_.end())
    return nullptr;
  for (const int place : found->second) {
    const HeadingEntry& entry = *entries_[static_cast<std::size_t>(place)];
    if (entry.kind != kind || !KeysMatch(entry.textKey, key, 0))
      continue;
    index = place;
    return GetEntry(place);
  }
  return nullptr;
}

int HeadingList::AddHeading(Context& ctx, FileControl& reporter, int type, const TextString& lineText,
                            const TextString& headingText, const TextString& linkName,
                            const TextPosition& position, const TextString& firstExtra,
                            const TextString& secondExtra, const TextString& thirdExtra) {
  FileControl& control = ctx.GetFileControl();

  // 1. The file part, and the link name that rule sets prefix with it. File name tags are
  // read on the contents pass, where the headings are registered.
  TaggedFileDetails fileDetails;
  if (ctx.ContentsPass != 0)
    GetTaggedFileDetails(control, fileDetails);
  TextString filePart(ctx.InputBaseName);
  if (!fileDetails.baseName.IsEmpty())
    filePart = fileDetails.baseName;
  else if (!fileDetails.secondBaseName.IsEmpty())
    filePart = fileDetails.secondBaseName;
  TextString link;
  if (control.GetRuleSet() == 1 || control.GetRuleSet() == 2) {
    link.Assign(filePart);
    link.AppendChar('_');
  }
  link.Append(linkName);

  // 2. The duplicate check.
  int duplicates = 0;
  if (duplicateCheckOff == 0) {
    int foundIndex = -1;
    const HeadingEntry* found =
        FindBestMatch(ctx, headingText, link, 1, TextPosition(), foundIndex, duplicates);
    if (found != nullptr) {
      const TextPosition& at = found->position;
      if (at.GetLine() == position.GetLine() && at.GetColumn() == position.GetColumn())
        return 0;
      TextString message("WARNING: ");
      message.AppendNumber('1', duplicates, 0);
      message.Append(" duplicate heading(s) \"");
      message.Append(ShortHeadingText(headingText));
      // A position holds (block, line within the block): the user knows the input line.
      message.Append("\" found at lines ");
      message.AppendNumber('1', at.GetColumn(), 0);
      message.Append(" and ");
      message.AppendNumber('1', position.GetColumn(), 0);
      reporter.ReportToHandler(message.GetText(), 5);
    }
  }

  // 3. The texts and keys, worked out in scratch texts and kept at their own size.
  auto entry = std::make_unique<HeadingEntry>();
  entry->kind = type;
  TextString heading;
  heading.Assign(headingText);
  CollapseAndTrim(heading);
  entry->headingText.Assign(heading);
  TextString textKey;
  MakeHeadingKey(ctx, heading, textKey);
  entry->textKey.Assign(textKey);

  TextString text;
  text.Assign(lineText);
  CollapseAndTrim(text);
  entry->lineText.Assign(text);
  TextString key;
  MakeHeadingKey(ctx, text, key);
  entry->lineKey.Assign(key);
  entry->lineKeySame = SameKey(key, textKey);
  // The options depend on nothing of the heading: they are set up once.
  static const ConversionOptions options = [] {
    ConversionOptions headingOptions;
    SetHeadingTagOptions(headingOptions);
    return headingOptions;
  }();
  TextString plainText;
  // The tags taken out here leave a key, not the document: what the cleaning would say of
  // them ("Removing unknown tag get" for a heading about "<get>") is no news to the user.
  ErrorHandler quiet;
  quiet.SetSuppression(0, 0, 0, 0, 0, 0);
  TextString workLine;
  (void)DetectTags(workLine, ctx.TagDetection, ctx.Entities, quiet, options, 0, 1, text,
                   plainText);
  MakeHeadingKey(ctx, plainText, key);
  entry->plainKey.Assign(key);
  entry->plainKeySame = SameKey(key, textKey);

  TextString firstWord;
  heading.GetField(1, ' ', firstWord);
  text.Assign(heading);
  if (IsLevelHeadingType(type) && !firstWord.IsEmpty()) {
    int at = -1;
    if (text.Find(0, firstWord.GetText(), &at, 1, 0))
      text.ReplaceSpan(at, firstWord.GetLength(), "");
    text.Trim();
  }
  entry->unnumberedText.Assign(text);
  MakeHeadingKey(ctx, text, key);
  entry->unnumberedKey.Assign(key);
  entry->unnumberedKeySame = SameKey(key, textKey);

  text.Assign(link);
  CollapseAndTrim(text);
  MakeHeadingKey(ctx, text, key);
  entry->linkKey.Assign(key);
  entry->linkKeySame = SameKey(key, textKey);

  // 4. A duplicate gets a link name of its own.
  if (duplicates > 0) {
    entry->duplicateCount = duplicates;
    text.AppendChar('_');
    text.AppendNumber('1', duplicates, 0);
  }
  entry->linkName.Assign(text);

  TidySectionNumber(firstWord);
  entry->sectionNumber.Assign(firstWord);
  heading.GetField(2, ' ', text);
  TidySectionNumber(text);
  entry->secondWord.Assign(text);

  entry->firstExtra.Assign(firstExtra);
  entry->secondExtra.Assign(secondExtra);
  entry->thirdExtra.Assign(thirdExtra);

  // 5. Place and append.
  entry->filePart.Assign(filePart);
  entry->position = position;
  MakeRoomFor(GetCount() + 1);
  entries_.push_back(std::move(entry));
  entries_.back()->id = GetCount();
  IndexEntry(GetCount() - 1);
  return 1;
}
