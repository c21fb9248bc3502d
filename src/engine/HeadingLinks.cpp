/*
 * Builds the names used for heading links and split output files, and matches contents lines to
 * the headings already registered in ctx.Headings. A link name is either the heading text itself
 * or "Section_" plus a tidied section number word, depending on the heading type. Split file names
 * come first from a FILENAME or NEWFILE tag close to the current position in ctx.Tags, and
 * otherwise from heading words or section numbers appended to an output stem. GetTaggedFileDetails
 * only works on a contents pass and rewrites ctx->LastFileNameValue on each accepted read, so a
 * repeated tag value is not accepted on the next call. MakeSplitFileName advances
 * ctx.SplitFileCounter for page breaks and text-named headings only.
 */
#include "engine/HeadingLinks.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/LinkText.h"
#include "engine/SectionNumbers.h"
#include "policy/ValueConversions.h"
#include "policy/AnalysisStatistics.h"
#include "engine/Context.h"
#include "engine/HeadingList.h"
#include "policy/ConversionOptions.h"
#include "policy/FileControl.h"
#include "text/PathUtils.h"
#include "text/ProductIdentity.h"
#include "text/StatementTypes.h"

// ---- Section numbers ----

void TidySectionNumber(TextString& text) {
  // Example: "(3.2.0)" loses the "(", is cut at the ")" to give "3.2.0", and then loses its ".0"
  // to become "3.2".
  const char first = text.CharAt(0);
  if (first == '(' || first == '[' || first == '{')
    text.KeepFrom(1);
  for (const char close : {')', ']', '}'}) {
    int at = -1;
    if (text.FindChar(0, close, &at, 1) && at >= 0)
      text.Truncate(at);
  }
  // The '\0' test matters because strchr would otherwise match the string's own terminator when
  // the text is empty.
  const char last = text.CharAt(text.GetLength() - 1);
  if (last != '\0' && std::strchr(").:]}", last) != nullptr)
    text.Truncate(text.GetLength() - 1);
  const int length = text.GetLength();
  const char end = text.CharAt(length - 1);
  // A lone "-" or "." is kept because of the length test, and the early return means that a "3.-"
  // ending loses only its last character.
  if (length >= 2 && (end == '-' || end == '.')) {
    text.Truncate(length - 1);
    return;
  }
  // The test needs more than two characters, so "3.0" becomes "3" but ".0" stays as it is.
  if (length > 2 && text.EndsWith(".0", 1))
    text.Truncate(length - 2);
}

static bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A word with its brackets stripped reads as a section number ("-" separates its levels when
// it holds one, else "."). The parser may mark a level's lowest number as seen; naming a link
// must not change the heading-number state, so that is put back.
static bool IsSectionNumberWord(Context& ctx, FileControl& fc, const TextString& word) {
  TextString stripped(word);
  stripped.Trim(0, "([{<>}])");
  const char separator = stripped.ContainsChar('-') ? '-' : '.';
  std::array<int, kSectionLevels> lowest{};
  for (int i = 0; i < kSectionLevels; ++i)
    lowest[static_cast<std::size_t>(i)] = SectionLevelState(ctx, i).lowestNumber;
  int depth = 0;
  int valid = 0;
  SectionNumberFields numbers{};
  ParseSectionNumber(ctx, fc, stripped, separator, depth, valid, numbers);
  // This restores the saved lowest numbers even when the parse failed, so the check has no lasting
  // effect.
  for (int i = 0; i < kSectionLevels; ++i)
    SectionLevelState(ctx, i).lowestNumber = lowest[static_cast<std::size_t>(i)];
  return valid != 0;
}

// ---- Link names ----

static bool IsTextNamedType(int type) {
  return IsUnderlinedHeadingType(type) || type == kTypeCapitalisedHeading ||
         type == kTypeEmbeddedHeading || IsKeyPhraseHeadingType(type) ||
         type == kTypeMailHeader;
}

static bool IsNumberNamedType(int type) {
  return IsLevelHeadingType(type) || IsContentsHeadingType(type);
}

// Turns entities into 8-bit characters, "#" standing for those without one.
static void DecodeToEightBit(const Context& ctx, TextString& text) {
  // An entity needs both an '&' and a ';', so text lacking either is left untouched.
  if (!text.ContainsChar('&') || !text.ContainsChar(';'))
    return;
  ConversionOptions options;
  options.multiByteOutput = 1;
  options.plainCharacters = 1;
  options.latin1Output = 1;
  options.suppressUnicode = 1;
  options.unicodeReplacement.Assign("#");
  (void)DecodeEntities(ctx.Entities, options, text, text);
}

// The HeadDetails of a numbered (101-106) or contents (151-156) heading's level.
static const HeadDetails* LevelDetails(const FileControl& fc, int type) {
  const int level = HeadingLevelFromType(type);
  // Levels outside 1..kHeadingLevels return null, which keeps the level - 1 index inside both
  // arrays.
  if (level < 1 || level > FileControl::kHeadingLevels)
    return nullptr;
  const FileControl::RecognisedHeadings& headings = fc.GetRecognisedHeadings();
  if (IsLevelHeadingType(type))
    return &headings.headings[level - 1];
  if (IsContentsHeadingType(type))
    return &headings.contents[level - 1];
  return nullptr;
}

static bool HasPrefixWords(const FileControl& fc, int type) {
  const HeadDetails* details = LevelDetails(fc, type);
  return details != nullptr && details->prefixGiven != 0;
}

// The word that carries a numbered heading's section number.
static void NumberWord(const TextString& text, int type, Context& ctx, FileControl& fc,
                       int prefixCheck, TextString& word) {
  text.GetField(1, ' ', word);
  // Only levels whose details give prefix words look past the first field. Fields 2 and 3 are
  // tried, and if neither parses as a section number, field 2 is used anyway.
  if (prefixCheck == 0 || !HasPrefixWords(fc, type))
    return;
  TextString candidate;
  for (const int n : {2, 3}) {
    if (text.GetField(n, ' ', candidate) && IsSectionNumberWord(ctx, fc, candidate)) {
      word = std::move(candidate);
      return;
    }
  }
  text.GetField(2, ' ', word);
}

void GetHeadingLinkName(const TextString& text, int type, FileControl& fc, Context& ctx,
                        int prefixCheck, TextString& linkName) {
  linkName.SetEmpty();
  // End-of-file, form-feed and new-page types get an empty name, as does empty text.
  if (type == kTypeEndOfFile || type == kTypeFormFeed || type == kTagNewPage || text.IsEmpty())
    return;
  TextString prepared(text);
  prepared.CollapseBlanks();
  prepared.Trim(0, " -=*");
  // For a mail header only the part before the first newline names the link.
  if (type == kTypeMailHeader) {
    int newline = -1;
    if (prepared.FindChar(0, '\n', &newline, 1) && newline >= 0)
      prepared.Truncate(newline);
  }
  if (IsTextNamedType(type))
    DecodeToEightBit(ctx, prepared);
  constexpr int kLongestName = 60;
  constexpr int kKeptStart = 30;
  // Example: a 75-character heading keeps its first 30 characters, then "__", then the shortened
  // form of the whole text.
  if (prepared.GetLength() > kLongestName) {
    TextString shortForm(prepared);
    ShortenName(shortForm);
    prepared.Truncate(kKeptStart);
    prepared.Append("__");
    prepared.Append(shortForm);
  }
  if (IsTextNamedType(type)) {
    linkName = std::move(prepared);
    return;
  }
  TextString word;
  if (IsNumberNamedType(type)) {
    NumberWord(prepared, type, ctx, fc, prefixCheck, word);
  } else {
    TextString message("UNSUPPORTED CASE: Unknown heading type GetHeadingLinkName - ");
    message.AppendNumber('1', type, 0);
    fc.ReportMessage(message.GetText(), 10);
    prepared.GetField(1, ' ', word);
  }
  // Example: "(2.1) Scope" has "(2.1)" as its first field, which tidies to "2.1" and gives
  // "Section_2.1".
  TidySectionNumber(word);
  linkName.Assign("Section_");
  linkName.Append(word);
}

void GetHeadingEntryLinkName(const HeadingEntry* entry, FileControl& fc, Context& ctx,
                             int prefixCheck, TextString& linkName) {
  if (entry == nullptr) {
    linkName.SetEmpty();
    return;
  }
  TextString heading;
  entry->headingText.CopyTo(heading);
  GetHeadingLinkName(heading, entry->kind, fc, ctx, prefixCheck, linkName);
}

// ---- Tagged file names ----

namespace {

// The nearest FILENAME or NEWFILE tag to a position, with what the search saw on the way.
struct TagChoice {
  int before = -1;  // the tag at or before the position
  int after = -1;   // the tag at or after it
  // This index is the one the caller reads the file name from, and it is -1 when no tag was found.
  int chosen = -1;
};

}  // namespace

// Tags of one name are few (one per split file), so their list is walked whole.
static void FindAroundPosition(const TagList& tags, const char* name, const TextPosition& at,
                               int& before, int& after) {
  // A tag exactly at the position counts as both before and after. Among tags at equal positions,
  // "before" keeps the later index and "after" keeps the first.
  before = -1;
  after = -1;
  const TextString key(name);
  for (int i = -1; tags.FindNext(key, i, &i);) {
    const TextPosition& position = tags.GetItem(i)->position;
    const int order = position.Compare(at);
    if (order <= 0 && (before < 0 || position.Compare(tags.GetItem(before)->position) >= 0))
      before = i;
    if (order >= 0 && (after < 0 || position.Compare(tags.GetItem(after)->position) < 0))
      after = i;
  }
}

static const TextPosition& TagPosition(const TagList& tags, int index) {
  return tags.GetItem(index)->position;
}

// Of two candidates, the later (laterWins) or the earlier one; preferred on equal lines.
static int PickByLine(const TagList& tags, int preferred, int other, bool laterWins) {
  if (preferred < 0)
    return other;
  if (other < 0)
    return preferred;
  const int order = TagPosition(tags, other).Compare(TagPosition(tags, preferred));
  // Compare results from -1 to 1 are treated as the same line, and in that case the preferred tag
  // wins.
  const bool sameLine = order >= -1 && order <= 1;
  if (sameLine)
    return preferred;
  // Example: when laterWins is set and the other tag comes later (order > 0), the other tag is
  // picked.
  return (order > 0) == laterWins ? other : preferred;
}

// Lines between a tag and the reference; a tag in another block is never near.
static long long LineDistance(const TextPosition& tag, const TextPosition& reference) {
  if (tag.GetLine() != reference.GetLine())
    return -1;
  // A position is (block, line within block). Example: a tag at (4, 120) and a reference at (4,
  // 125) are 5 lines apart.
  return std::llabs(static_cast<long long>(tag.GetColumn()) - reference.GetColumn());
}

static TagChoice ChooseTag(const TagList& tags, const TextPosition& reference) {
  int fileBefore = -1;
  int fileAfter = -1;
  int newBefore = -1;
  int newAfter = -1;
  FindAroundPosition(tags, "FILENAME", reference, fileBefore, fileAfter);
  FindAroundPosition(tags, "NEWFILE", reference, newBefore, newAfter);
  TagChoice choice;
  // "Before" favours FILENAME and takes the later of the two, while "after" favours NEWFILE and
  // takes the earlier.
  choice.before = PickByLine(tags, fileBefore, newBefore, true);
  choice.after = PickByLine(tags, newAfter, fileAfter, false);
  if (choice.before < 0 || choice.after < 0) {
    // With only one side found, that side is chosen, or -1 when neither was found.
    choice.chosen = choice.before >= 0 ? choice.before : choice.after;
    return choice;
  }
  const long long beforeDistance = LineDistance(TagPosition(tags, choice.before), reference);
  const long long afterDistance = LineDistance(TagPosition(tags, choice.after), reference);
  // The after tag wins only when it is in the same block and strictly nearer, so equal distances
  // go to the before tag.
  const bool afterNearer =
      afterDistance >= 0 && (beforeDistance < 0 || afterDistance < beforeDistance);
  choice.chosen = afterNearer ? choice.after : choice.before;
  return choice;
}

// The file name a tag's value holds.
static bool ReadTagFileName(const TagRecord& tag, TextString& fileName) {
  return GetArgumentField(tag.value, 1, fileName);
}

void GetTaggedFileDetails(FileControl& fc, TaggedFileDetails& details) {
  // All six parts are emptied first, so every early return leaves the unused parts empty.
  for (TextString* part : {&details.folder, &details.baseName, &details.extension,
                           &details.secondFolder, &details.secondBaseName, &details.secondExtension})
    part->SetEmpty();
  Context* ctx = fc.pGetContext();
  if (ctx == nullptr)
    return;
  if (ctx->ContentsPass == 0) {
    // This only sets the message text and reports nothing.
    fc.GetMessageText().Assign("PROGRAM ERROR: GetTaggedFileDetails not called on contents pass");
    return;
  }
  const TextPosition& current = ctx->GetPassTracker(ctx->CodeLocation).currentPosition;
  // Negative line or column values are clamped to 0 before the search.
  const TextPosition reference(current.GetLine() < 0 ? 0 : current.GetLine(),
                               current.GetColumn() < 0 ? 0 : current.GetColumn());
  const TagList& tags = ctx->Tags;
  const TagChoice choice = ChooseTag(tags, reference);
  if (choice.chosen < 0)
    return;

  constexpr long long kNearestLines = 9;
  bool accepted = false;
  const long long distance = LineDistance(TagPosition(tags, choice.chosen), reference);
  TextString fileName;
  // Example: with the chosen tag 12 lines away, or in another block, the primary name is skipped
  // and only the message text is set.
  if (distance < 0 || distance > kNearestLines) {
    fc.GetMessageText().Assign("Nearest FILENAME tag too far away");
  } else if (!ReadTagFileName(*tags.GetItem(choice.chosen), fileName)) {
    fc.ReportMessage("TAG ERROR: Pailed to parse FILENAME tag", 10);
  } else {
    // The last value is overwritten even when it is not accepted, so only a change of value yields
    // a primary name.
    accepted = !fileName.EqualsText(ctx->LastFileNameValue, 1, 0);
    ctx->LastFileNameValue = fileName;
  }
  if (accepted) {
    SplitPath(fileName, details.folder, details.baseName, details.extension);
    return;
  }
  // The fallback fills only the second* parts, using the tag before the position.
  if (choice.before < 0) {
    fc.ReportMessage("INFO: Failed to get filename from FILENAME tag", 7);
    return;
  }
  if (ReadTagFileName(*tags.GetItem(choice.before), fileName))
    SplitPath(fileName, details.secondFolder, details.secondBaseName, details.secondExtension);
}

// ---- Split file names ----

static void AppendCounter(TextString& name, const TextString& stem, const char* joint, int counter) {
  // Example: stem "doc", joint "_U" and counter 4 give "doc_U4".
  name.Assign(stem);
  name.Append(joint);
  name.AppendNumber('1', counter, 0);
}

// word 1 and, as "Number of words to include in filename" allows, up to three more, in lower
// case and joined by "_".
static void HeadingWords(const FileControl& fc, const TextString& headingText, TextString& words) {
  TextString text(headingText);
  text.CollapseBlanks();
  text.Trim();
  const int wanted = fc.GetInt(PolicyId::NumberOfWordsToIncludeInFilename);
  text.GetField(1, ' ', words);
  TextString word;
  // The wanted count caps the words at four. Example: "Getting Started With Tools" with a wanted
  // count of 3 gives "getting_started_with".
  for (int k = 1; k <= 3; ++k) {
    if (wanted <= k || !text.GetField(k + 1, ' ', word))
      break;
    words.AppendChar('_');
    words.Append(word);
  }
  words.ToLower();
}

static void ReportDuplicateName(FileControl& fc, const TextString& candidate,
                                const TextString& name, const TextString& extension) {
  TextString message("WARNING: Duplicate filename \"");
  message.Append(candidate);
  message.Append(extension);
  message.Append("\". Using \"");
  message.Append(name);
  message.Append(extension);
  message.Append("\" instead");
  fc.ReportMessage(message.GetText(), 7);
}

// The name of a file that starts at an unnumbered heading.
static void NameFromHeading(const HeadingEntry* entry, FileControl& fc, Context& ctx,
                            const TextString& stem, const TextString& extension,
                            TextString& name) {
  // With the numbered-sequence policy on, every text-named file is simply stem_counter.
  if (fc.GetInt(PolicyId::UseNumberedSequenceInFileNames) != 0) {
    AppendCounter(name, stem, "_", ctx.SplitFileCounter);
    return;
  }
  if (entry == nullptr) {
    AppendCounter(name, stem, "_U", ctx.SplitFileCounter);
    return;
  }
  TextString heading;
  entry->headingText.CopyTo(heading);
  TextString words;
  HeadingWords(fc, heading, words);
  TextString safe;
  MakeSafeSplitName(fc, ctx.Entities, words, safe);
  TextString candidate(stem);
  candidate.AppendChar('_');
  candidate.Append(safe);
  TextString fullName(candidate);
  fullName.Append(extension);
  int held = -1;
  // Only a name whose full file name is already in ctx.SplitFiles counts as a clash. This code
  // does not add the new name to that list.
  if (!ctx.SplitFiles.Find(fullName, &held)) {
    name = std::move(candidate);
    return;
  }
  AppendCounter(name, stem, "_U", ctx.SplitFileCounter);
  // Markup output names its files for links, so a clash matters there; RTF output does not.
  const int outputType = ctx.GetOutputType();
  if (outputType != kOutputRtf && outputType != kOutputTextMarkersDropped)
    ReportDuplicateName(fc, candidate, name, extension);
}

static bool IsSecondWordPrefix(const TextString& word) {
  return word.Compare("CHAPTER", 0, 0) || word.Compare("SECTION", 0, 0) ||
         word.Compare("SUBJECT", 0, 0);
}

// Letters and digits stay, "." and "-" become "_" (except at the end), the rest goes; with a
// split level the number is cut before the separator that would make it deeper than that.
static void CleanSectionWord(const TextString& word, int splitLevel, TextString& cleaned) {
  cleaned.SetEmpty();
  int separators = 0;
  for (int i = 0; i < word.GetLength(); ++i) {
    const char c = word.CharAt(i);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsAsciiDigit(c)) {
      cleaned.AppendChar(c);
      continue;
    }
    if (c != '.' && c != '-')
      continue;
    // Example: "2.3.1" with split level 2 becomes "2_3", because the second "." stops the walk.
    // With split level 0, "2.3.1." becomes "2_3_1", since a separator in the last place adds
    // nothing.
    if (splitLevel > 0 && ++separators >= splitLevel)
      return;
    if (i < word.GetLength() - 1)
      cleaned.AppendChar('_');
  }
}

// The name of a file that starts at a numbered heading (or the first file).
static void NameFromNumber(const HeadingEntry* entry, int type, const FileControl& fc,
                           const TextString& stem, TextString& name) {
  name.Assign(stem);
  TextString word;
  if (entry != nullptr) {
    TextString heading;
    entry->headingText.CopyTo(heading);
    // The second field carries the number when the level has prefix words, or when the policy
    // expects them and the first word is CHAPTER, SECTION or SUBJECT.
    const bool secondWord =
        HasPrefixWords(fc, type) ||
        (fc.GetInt(PolicyId::ExpectSecondWordHeadings) != 0 &&
         heading.GetField(1, ' ', word) && IsSecondWordPrefix(word));
    heading.GetField(secondWord ? 2 : 1, ' ', word);
  }
  const int splitLevel = fc.GetInt(PolicyId::SplitLevel);
  // The stem alone is used unless splitting is by level or at page markers, and when there is no
  // number word.
  if ((splitLevel <= 0 && fc.GetInt(PolicyId::SplitAtPageMarkers) == 0) || word.IsEmpty())
    return;
  TextString cleaned;
  CleanSectionWord(word, splitLevel, cleaned);
  if (cleaned.IsEmpty())
    return;
  name.AppendChar('_');
  name.Append(cleaned);
}

void MakeSplitFileName(const HeadingEntry* entry, int type, FileControl& fc, Context& ctx,
                       TextString& baseName, TextString& extension) {
  TaggedFileDetails tagged;
  GetTaggedFileDetails(fc, tagged);
  // The tag's extension wins over ctx.OutputExtension, even when the base name is built from the
  // stem.
  extension = tagged.extension.IsEmpty() ? ctx.OutputExtension : tagged.extension;
  // A tag's own base name is used as it stands, without advancing the counter.
  if (!tagged.baseName.IsEmpty()) {
    baseName = tagged.baseName;
    return;
  }
  const TextString& stem = tagged.secondBaseName.IsEmpty() ? ctx.OutputBaseName : tagged.secondBaseName;
  if (type == kTypeFormFeed || type == kTagNewPage) {
    // The counter is incremented before use. Numbered headings never advance it.
    ++ctx.SplitFileCounter;
    AppendCounter(baseName, stem, "_", ctx.SplitFileCounter);
  } else if (IsTextNamedType(type)) {
    ++ctx.SplitFileCounter;
    NameFromHeading(entry, fc, ctx, stem, extension, baseName);
  } else {
    NameFromNumber(entry, type, fc, stem, baseName);
  }
  if (fc.GetInt(PolicyId::UseDOSFilenames) != 0)
    ShortenName(baseName);
}

// ---- Contents matching ----

bool MatchContentsLine(const TextString& text, int type, FileControl& fc, Context& ctx,
                       int usePosition, TextPosition& position, ContentsMatch& match) {
  match.linkName.SetEmpty();
  match.fileName.SetEmpty();
  match.entry = nullptr;
  // Contents types are mapped to the heading type they list, so the level lookups below use
  // heading kinds.
  const int kind = ContentsTypeToHeadingType(type);
  TextString key;
  MakeHeadingKey(ctx, text, key);
  // The current pass position is used only when positions are wanted and none was given.
  if (usePosition != 0 && !position.IsSet())
    position = ctx.GetPassTracker(ctx.CodeLocation).currentPosition;

  HeadingList& headings = ctx.Headings;
  int index = -1;
  int count = 0;
  HeadingEntry* found = headings.FindBestMatch(ctx, key, TextString(), usePosition, position, index, count);
  // When several headings share the key, a second search also passes the raw text as the
  // alternative. The first result is kept if that search finds nothing.
  if (count > 1) {
    if (HeadingEntry* raw = headings.FindBestMatch(ctx, key, text, usePosition, position, index, count);
        raw != nullptr)
      found = raw;
  }
  // Level headings fall back to the tidied first word of the key, taken as a section number of the
  // same kind.
  if (found == nullptr && IsLevelHeadingType(kind)) {
    TextString number;
    key.GetField(1, ' ', number);
    TidySectionNumber(number);
    found = headings.FindBySectionNumber(kind, number, index);
  }
  if (found == nullptr && kind == kTypeUnderlinedHeading1)
    found = headings.FindByTextKey(kind, key, index);
  if (found == nullptr) {
    TextString& message = fc.GetMessageText();
    message.Assign("WARNING: Failed to match heading \"");
    message.Append(text);
    message.AppendChar('"');
    // The warning is left in the message text for the caller, not reported here.
    return false;
  }
  match.entry = found;
  match.linkName.Assign(found->linkName.GetText());
  // The file name is the output file being written now, not one taken from the matched heading.
  match.fileName = ctx.CurrentOutputFileName;
  return true;
}
