#include "analysis/LineClassTests.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "analysis/BulletWords.h"
#include "analysis/DrawingMarks.h"
#include "analysis/EmphasisMarks.h"
#include "analysis/PreHTML.h"
#include "analysis/TextViews.h"
#include "policy/AnalysisStatistics.h"
#include "engine/Context.h"
#include "policy/TextClassification.h"
#include "engine/Tracker.h"
#include "policy/ErrorHandler.h"
#include "policy/FileControl.h"
#include "policy/PolicyCalculation.h"
#include "policy/PolicyTable.h"
#include "text/CharacterUtils.h"
#include "text/Statement.h"
#include "text/StatementTypes.h"
#include "text/TextString.h"

// ---- Text views ----

// The first blank-separated word of a text that starts with no blank.
static std::string_view FirstWord(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end]))
    ++end;
  return text.substr(0, end);
}

// The last blank-separated word of a text that ends with no blank.
static std::string_view LastWord(std::string_view text) {
  std::size_t start = text.size();
  while (start > 0 && !IsBlank(text[start - 1]))
    --start;
  return text.substr(start);
}

static bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

static bool Contains(std::string_view text, char c) {
  return text.find(c) != std::string_view::npos;
}

// part occurs wholly within the first span bytes of text.
static bool ContainsWithin(std::string_view text, std::string_view part, std::size_t span) {
  return Contains(text.substr(0, std::min(span, text.size())), part);
}

static bool IsAnyOfNoCase(std::string_view word, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [word](std::string_view w) { return EqualsNoCase(word, w); });
}

// ---- Run state through the policy set ----

static bool InAnalysisPass(const FileControl& fc) {
  const Context* ctx = fc.pGetContext();
  return ctx != nullptr && ctx->AnalysisPass != 0;
}

int LastIndentPosition(const FileControl& fc) {
  const FileControl::IndentPositions& indent = fc.GetIndentPositions();
  // Looked for from the end: the first entry met is the last one.
  for (int i = std::min(indent.count, FileControl::kMaxPositions) - 1; i >= 0; --i) {
    if (indent.positions[i] >= 0)
      return indent.positions[i];
  }
  return -1;
}

// ---- Type codes ----

bool IsTaggedType(LogErrorHandler* handler, int type) {
  if (type == kTypeContentsList || IsDirectiveTagType(type))
    return true;
  if (type < kFirstTagType)
    return false;
  if (handler != nullptr)
    handler->Report("UNSUPPORTED CASE: Probably tagged type in IsTaggedType", 10);
  return true;
}

// ---- Embedded headings ----

int GetEmbeddedHeadingText(FileControl& fc, PreHTML& line, Statement& out) {
  const std::string_view text = View(line);
  if (InAnalysisPass(fc) && !text.empty() && (text[0] == '"' || text[0] == '\''))
    return 0;
  std::size_t end = 0;
  bool capital = false;
  while (end < text.size() && !IsAsciiLower(text[end]) && text[end] != '<') {
    // 'A' and 'Z' open too many ordinary sentences and list labels to count.
    capital = capital || (text[end] >= 'B' && text[end] <= 'Y');
    ++end;
  }
  const bool beforeTag = end < text.size() && text[end] == '<';
  if (!capital && !beforeTag)
    return 0;
  // The heading ends before the word that the lower-case letter (or tag) belongs to.
  std::size_t cut = end;
  while (cut > 0 && text[cut - 1] != ' ' && text[cut - 1] != '.')
    --cut;
  if (cut == 0)
    return 0;
  const std::size_t length = cut - 1;
  if (length <= 9)
    return 0;
  out.AssignBytes(text.data(), static_cast<int>(length));
  return 1;
}

// ---- Definitions ----

// Whether a definition may follow a line of previousType.
static bool MayFollowAsDefinition(const FileControl& fc, int previousType) {
  const FileControl::DefinitionChars& chars = fc.GetDefinitionChars();
  const bool strong = chars.dashStrong != 0 || chars.colonStrong != 0;
  if (previousType == kTypeBlank || previousType == kTypeDefinition || IsHeadingType(previousType))
    return true;
  if (previousType == kTypeUntyped)
    return strong && fc.GetInt(PolicyId::ExpectBlankLinesBetweenParas) == 0;
  return strong;
}

// The earliest separator within the first 40 bytes: its column and which it is ('-', ':',
// '='), or column -1.
struct DefinitionSeparator {
  int column = -1;
  char kind = 0;
};

static DefinitionSeparator FindDefinitionSeparator(const FileControl& fc, std::string_view text) {
  constexpr std::size_t kSearchSpan = 40;
  const FileControl::DefinitionChars& chars = fc.GetDefinitionChars();
  const std::string_view head = text.substr(0, std::min(kSearchSpan, text.size()));
  DefinitionSeparator found;
  auto consider = [&](std::string_view separator, char kind) {
    const std::size_t at = head.find(separator);
    if (at == std::string_view::npos)
      return;
    if (found.column < 0 || static_cast<int>(at) < found.column)
      found = {static_cast<int>(at), kind};
  };
  if (chars.dashAccepted)
    consider(" - ", '-');
  if (chars.colonAccepted)
    consider(": ", ':');
  consider("= ", '=');
  return found;
}

int TestDefinitionLine(FileControl& fc, PreHTML& line, int previousType) {
  if (line.GetLineType() != kTypeUntyped || fc.GetInt(PolicyId::SearchForDefinitions) == 0)
    return kNotClassified;
  if (!MayFollowAsDefinition(fc, previousType))
    return kNotClassified;
  const std::string_view text = View(line.GetPlain());
  const DefinitionSeparator separator = FindDefinitionSeparator(fc, text);
  if (separator.column < 0)
    return kNotClassified;

  bool candidate = separator.kind == '=';
  if (separator.kind != '=' && !text.empty() && IsAsciiLetterOrDigit(text[0])) {
    const FileControl::DefinitionChars& chars = fc.GetDefinitionChars();
    const bool dash = separator.kind == '-';
    const bool strong = dash ? chars.dashStrong != 0 : chars.colonStrong != 0;
    const int column = separator.column;
    const int width = fc.GetInt(PolicyId::PageWidth);
    candidate = (4 * column < width && column <= 40) || (strong && 2 * column < width && column <= 50);
    Context* ctx = fc.pGetContext();
    if (ctx != nullptr && ctx->AnalysisPass) {
      CalculationStatistics named(ctx->Statistics);
      ++(dash ? named.dashInText : named.colonInText);
      if (candidate)
        ++(dash ? named.dashInDefinitions : named.colonInDefinitions);
    }
  }
  if (!candidate)
    return kNotClassified;
  line.SetFlag(kFlagDefinitionCandidate, true);
  if (line.HasFlag(kFlagUserRegion) && fc.GetInt(PolicyId::AllowDefinitionsInsidePRE) == 0)
    return kNotClassified;
  return kTypeDefinition;
}

// ---- Underlines ----

static bool IsUnderlineChar(char c) {
  return std::string_view("*+-/=_~.").find(c) != std::string_view::npos;
}
// Underline characters that may follow a blank inside an underline.
static bool IsSpacedUnderlineChar(char c) {
  return std::string_view("*-/=_~").find(c) != std::string_view::npos;
}

// The heading level hint of an underline character for the heading-candidate test.
static int UnderlineLevelHint(char c) {
  switch (c) {
    case '*': return 0;
    case '-':
    case '_':
    case '~': return 2;
    case '.': return 3;
    default: return 1;
  }
}

// The headings whose underline is only decoration: the line above keeps its kind.
static bool IsDecoratedHeadingType(int type) {
  return IsLevelHeadingType(type) || type == kTypeCapitalisedHeading ||
         type == kTypeEmbeddedHeading || IsKeyPhraseHeadingType(type) ||
         IsContentsHeadingType(type);
}

// A one-word line: its first word, longer than 2 bytes, spans the line.
static bool IsOneWordLine(const LineContext& current, int firstWordLength) {
  if (firstWordLength <= 2)
    return false;
  return firstWordLength == current.length || firstWordLength == current.length - current.indent ||
         firstWordLength == current.lastNonBlankColumn ||
         firstWordLength == current.lastNonBlankColumn - current.indent;
}

// Whether the underline ends near where the line above ends.
static bool EndsCloseTo(const LineContext& current, const LineContext& previous) {
  const int nearest = std::min({std::min(std::abs(current.length - previous.length), 80),
                                std::abs(current.length - previous.lastNonBlankColumn),
                                std::abs(current.length - previous.tidyLength),
                                std::abs(current.lastNonBlankColumn - previous.lastNonBlankColumn),
                                std::abs(current.lastNonBlankColumn - previous.length)});
  const int tidyGap = std::abs(current.lastNonBlankColumn - previous.tidyLength);
  return previous.lastNonBlankColumn >= 3 && std::min(nearest, tidyGap) <= 4;
}

static void Retype(FileControl& fc, LineContext& record, int type, LineRule rule) {
  if (record.line == nullptr)
    return;
  record.line->SetLineType(type, rule);
  FillLineContext(fc, record, record.line);
}

// An overline (a rule line above the heading) becomes part of the heading.
static void AbsorbOverline(FileControl& fc, LineContext& beforePrevious) {
  if (beforePrevious.line != nullptr && beforePrevious.type == kTypeLine)
    Retype(fc, beforePrevious, kTypeHeaderNull, LineRule::OverlineOfHeading);
}

// The rule over a framed title belongs to it, as an overline does, whatever the rule's own test
// made of it: kept as laid out, it would stand over the heading as a row of its characters.
static void AbsorbFrameTop(FileControl& fc, LineContext& beforePrevious, const PreHTML& heading) {
  PreHTML* rule = beforePrevious.line;
  if (rule == nullptr || rule != heading.GetPrevious() || !rule->HasFlag(kFlagRuleLine))
    return;
  rule->SetRollOut(fc, false, LayoutRule::Heading);
  rule->SetLayoutMark(false, 0, LayoutRule::Heading);
  Retype(fc, beforePrevious, kTypeHeaderNull, LineRule::OverlineOfHeading);
}

// The lines of a title block set directly above an underlined heading line ("What's New in
// IDLE 3.12.0" and "(since 3.11.0)" above "Released on 2023-10-02" over "====="): at most
// kTitleBlockLines short untyped lines with a blank line, or nothing, above them. Returns how
// many there are, 0 when the lines above are no such block.
constexpr int kTitleBlockLines = 2;
constexpr int kTitleBlockWidth = 60;

// An item of a list opened by a number, a letter or a Roman numeral ("a.  Finding an Unlinked
// Open File"). Underlined whole with one character it is the title of a section so numbered,
// not an item: no item of a list is underlined.
static bool IsLabelledItemType(int type) {
  return type >= kTypeNumberedBullet && type <= kTypeUpperRomanBullet;
}

// Whether the line directly above a title ends the text of the section before it: it is set in
// further than the title and ends a sentence (the last line of an answer set in under its
// question, above the next question). A title underlined exactly may follow such a line with
// no blank line between them. A line of a paragraph at the title's own indent may go on into
// it, and a date or a name in a block of lines over a title ends no section.
static bool EndsTextAbove(const PreHTML& above, const PreHTML& title) {
  return above.GetIndent() > title.GetIndent() && EndsSentence(Trimmed(View(above)));
}

// The lines above a heading line that continues a numbered item, up to the item itself, when
// the item opens a block of at most kTitleBlockLines + 1 lines with a blank line, nothing or
// the end of the text before it above it ("8. How do I ask for a box that another reader" over
// "   has taken out?"): a numbered title wrapped onto further lines. 0 when there is no such
// item.
static int ItemBlockAbove(const PreHTML& heading) {
  int count = 0;
  for (const PreHTML* above = AsLine(heading.GetPrevious()); above != nullptr;
       above = AsLine(above->GetPrevious())) {
    ++count;
    if (IsLabelledItemType(above->GetLineType())) {
      const PreHTML* top = AsLine(above->GetPrevious());
      return top == nullptr || HoldsBlanksAlone(View(*top)) || EndsTextAbove(*top, *above) ? count
                                                                                           : 0;
    }
    if (count == kTitleBlockLines || above->GetLineType() != kTypeBulletContinuation)
      return 0;
  }
  return 0;
}

// Whether a rule underlines a numbered title wrapped onto further lines, whole: the heading
// line continues a numbered item (ItemBlockAbove), and the rule starts at the item's column and
// ends exactly where the item's longest line or its last line ends.
static bool UnderlinesItemBlock(const PreHTML& heading, const LineContext& current) {
  const int lines = ItemBlockAbove(heading);
  if (lines == 0 || current.line == nullptr)
    return false;
  const PreHTML* item = &heading;
  int longest = heading.GetLineLength();
  for (int n = 0; n < lines; ++n) {
    item = AsLine(item->GetPrevious());
    longest = std::max(longest, item->GetLineLength());
  }
  return current.indent == item->GetIndent() &&
         (current.length == longest || current.length == heading.GetLineLength());
}

static int TitleBlockAbove(const PreHTML& heading) {
  if (heading.GetLineType() == kTypeBulletContinuation)
    return ItemBlockAbove(heading);
  int count = 0;
  for (const PreHTML* above = AsLine(heading.GetPrevious());; above = AsLine(above->GetPrevious())) {
    if (above == nullptr || HoldsBlanksAlone(View(*above)))
      return count;
    if (count == kTitleBlockLines || !IsUntyped(above->GetLineType()) ||
        above->GetLength() > kTitleBlockWidth)
      return 0;
    ++count;
  }
}

// The underline stands under the first line of a two-line title block rather than under its
// last ("What's New in IDLE 3.9.0 (since 3.8.0)" over "Released on 2020-10-05?").
static bool UnderlinesBlockAbove(const LineContext& current, const LineContext& previous,
                                 const LineContext& beforePrevious) {
  return previous.line != nullptr && IsUntyped(previous.type) && beforePrevious.line != nullptr &&
         beforePrevious.line == previous.line->GetPrevious() && TitleBlockAbove(*previous.line) == 1 &&
         EndsCloseTo(current, beforePrevious);
}

static void PrependJoined(TextString& into, const TextString& text) {
  TextString joined(text);
  joined.Trim();
  joined.AppendChar(' ');
  // The line's own indent stands before its text, not between the words of the title.
  const std::string_view rest = LeftTrimmed(View(into));
  joined.AppendBytes(rest.data(), static_cast<int>(rest.size()));
  into.Assign(joined);
}

// The heading takes in the lines of its title block, in order: one heading paragraph holds the
// whole title, and the lines above it are left empty (their raw copies stay, as for the lines
// a heading takes in below it).
// lines is the block's count of lines above the heading (TitleBlockAbove, or ItemBlockAbove as
// it was before the heading was typed).
static void JoinTitleBlock(PreHTML& heading, int lines) {
  PreHTML* above = &heading;
  for (int n = lines; n > 0; --n) {
    above = AsLine(above->GetPrevious());
    PrependJoined(heading, *above);
    PrependJoined(heading.GetMarkup(), above->GetMarkup());
    PrependJoined(heading.GetTidy(), above->GetTidy());
    PrependJoined(heading.GetPlain(), above->GetPlain());
    PrependJoined(heading.GetRawCopy(), above->GetRawCopy());
    above->SetEmpty();
    above->GetMarkup().SetEmpty();
    above->GetTidy().SetEmpty();
    above->GetPlain().SetEmpty();
    above->SetLineType(kTypeNull, LineRule::TitleBlockJoined);
  }
}

// The pre-formatted score of the next line as the heading test weighs it: a line inside a user
// region does not count against a heading outside one.
static int NextLineScore(FileControl& fc, const LineContext& current, const LineContext& next) {
  if (next.line == nullptr || (next.inUserRegion && !current.inUserRegion))
    return 0;
  return next.line->PreformattedScore(fc, nullptr, 0);
}

// Underlined text that is no heading still ends its paragraph: otherwise it and its underline
// (which is not written) run into the paragraph after them.
static void EndUnderlinedText(LineContext& previous) {
  if (previous.line != nullptr && IsUntyped(previous.line->GetLineType()))
    previous.line->SetFlag(kFlagParagraphEnd, true);
}

// The document's first line of text underlined with '=': its title, a heading even where the
// document sets too few underlined headings for them to be expected ("The .xz File Format"
// over "===================" above a numbered specification). Only blank lines stand above it,
// and it stands within the first lines, which the window holds whole while they are analysed.
static bool IsDoubleUnderlinedTitle(const PreHTML& heading, char mark) {
  constexpr int kTitleLines = 10;
  const TextPosition& position = heading.GetStartPosition();
  if (mark != '=' || !position.IsSet() || position.GetColumn() > kTitleLines)
    return false;
  for (const PreHTML* above = AsLine(heading.GetPrevious()); above != nullptr;
       above = AsLine(above->GetPrevious())) {
    if (!HoldsBlanksAlone(View(*above)))
      return false;
  }
  return true;
}

// A line of several words that ends in a full stop after a small letter: a sentence, which no
// title is.
static bool IsSentence(std::string_view text) {
  constexpr long kSentenceWords = 6;
  if (text.size() < 2 || text.back() != '.' || !IsAsciiLower(text[text.size() - 2]))
    return false;
  return std::count(text.begin(), text.end(), ' ') + 1 >= kSentenceWords;
}

// The fewest numbered headings underlined with one character that make it the document's
// underline of headings.
constexpr int kNumberedUnderlines = 2;

// Notes the character that underlines a numbered heading of the given type.
static void NoteNumberedUnderline(FileControl& fc, int type, char mark) {
  if (!IsLevelHeadingType(type))
    return;
  FileControl::HeadingState& state = fc.GetHeadingState();
  state.numberedUnderlines = state.numberedUnderline == mark ? state.numberedUnderlines + 1 : 1;
  state.numberedUnderline = mark;
  state.numberedUnderlineLevel = type - kTypeHeading1;
}

// The level hint for an underlined line where underlined headings are not expected: a line
// underlined whole with the character that underlines the document's numbered headings is a
// heading at their level ("Exhibit A - Source Code Form License Notice" over dashes, as
// "10. Versions of the License" is); -1 for any other.
static int NumberedUnderlineHint(const FileControl& fc, char mark, bool repeated) {
  const FileControl::HeadingState& state = fc.GetHeadingState();
  if (!repeated || mark != state.numberedUnderline ||
      state.numberedUnderlines < kNumberedUnderlines)
    return -1;
  return state.numberedUnderlineLevel;
}

// Whether a line is blank or missing: what stands around a title set apart.
static bool IsBlankOrMissing(const PreHTML* line) {
  return line == nullptr || HoldsBlanksAlone(View(*line)) || View(*line) == "\f";
}

// A title underlined exactly: a rule of '=', '-' or '~' that starts where the title starts and
// ends where it ends, the title set apart by a blank line (or an overline, or the top of the
// document) above it and the rule by a blank line below it ("What is it?" over "===========",
// "Fixes since v2.19" over "-----------------"). The author drew it for this title alone, so
// it is a heading even in a document that underlines too few titles for underlined headings to
// be expected; a table's column header has its rows directly below it, a fraction's bar its
// denominator, a fence its code.
static bool IsUnderlinedExactly(const PreHTML& heading, const LineContext& current,
                                const LineContext& next, char mark) {
  if (std::string_view("=-~").find(mark) == std::string_view::npos || current.line == nullptr ||
      current.indent != heading.GetIndent())
    return false;
  const std::string_view text = View(heading).substr(0, heading.GetLineLength());
  const int span = current.length - current.indent;
  const int characters = CharacterCount(text) - heading.GetIndent();
  if (current.length != heading.GetLineLength() && span != characters)
    return false;
  if (!IsBlankOrMissing(next.line))
    return false;
  const PreHTML* above = AsLine(heading.GetPrevious());
  return IsBlankOrMissing(above) || above->HasFlag(kFlagRuleLine);
}

// Whether a title set at the start of the rules that frame it reads as one: it ends with no
// stop, colon or comma that a sentence or a label ends with, and sets no columns apart.
static bool ReadsAsTitleAtRuleStart(std::string_view title) {
  return std::string_view(".:,;").find(title.back()) == std::string_view::npos &&
         title.find(kColumnGap) == std::string_view::npos;
}

// A title framed by two like rules: the rule directly above it is the same row of one character
// as the rule directly below it, at the same indent ("~~~~" over "   Lesson 1.5: EDITING TEXT -
// APPENDING" over "~~~~"), and the line between them is a short one, no sentence, centred
// between the rules' ends or set in capitals; or the line is set at the rules' start, reads as
// a title, and each rule, of the same character, reaches its end ("=====" over "The Box Store
// Handbook" over "====="). The author drew the rules longer than the title's text, but framed
// that one line as a title.
static bool IsFramedTitle(const PreHTML& heading, const LineContext& current) {
  constexpr int kLongestTitle = 60;
  constexpr int kCentringSlack = 3;
  const PreHTML* above = AsLine(heading.GetPrevious());
  if (above == nullptr || current.line == nullptr || !above->HasFlag(kFlagRuleLine) ||
      above->GetIndent() != current.indent)
    return false;
  const std::string_view rule = Trimmed(View(current.line->GetTidy()));
  const std::string_view top = Trimmed(View(above->GetTidy()));
  const std::string_view title = Trimmed(View(heading));
  if (top.empty() || rule.empty() || top.front() != rule.front() || title.empty() ||
      static_cast<int>(title.size()) > kLongestTitle || IsSentence(title))
    return false;
  const int left = heading.GetIndent() - current.indent;
  const int right = current.length - heading.GetLineLength();
  if (left < 0 || right < 0)
    return false;
  // At the rules' start, each rule reaches the title's end, whatever its own length.
  if (left == 0)
    return above->GetLineLength() >= heading.GetLineLength() && ReadsAsTitleAtRuleStart(title);
  return top == rule && (std::abs(left - right) <= kCentringSlack || heading.HasNoLowerCase());
}

// Whether a line stands apart from the text above it, as an underlined line does: the line
// directly above is blank or missing, a rule (an overline), a heading or a line already taken
// into one, or the line closes a title block. Below a line of a paragraph or of code a rule is
// something else: the closing fence of a listing ("-foo(buf, size);" and "+foo(obj->buf,
// obj->size);" between two rows of dashes), whose last line it only seems to underline.
static bool StandsApartAbove(const PreHTML& heading) {
  const PreHTML* above = AsLine(heading.GetPrevious());
  if (IsBlankOrMissing(above) || above->HasFlag(kFlagRuleLine))
    return true;
  const int type = above->GetLineType();
  return IsHeadingType(type) || type == kTypeLine || type == kTypeNull ||
         type == kTypeHeaderNull || type == kTypeIgnored || TitleBlockAbove(heading) > 0;
}

// A title underlined exactly with '=', '-' or '~', directly under the last line of the section
// above it, set in further and ending a sentence ("   ... where the book is kept." over "8. How
// do I ask for a box?" over as many '~'): the author left out the blank line over the title,
// and the title set out from the text, with an underline drawn for it alone, shows it to be
// one.
static bool UnderlinedAfterText(const PreHTML& heading, const LineContext& current, char mark,
                                bool repeated) {
  if (!repeated || std::string_view("=-~").find(mark) == std::string_view::npos ||
      current.line == nullptr || heading.GetIndent() != current.indent)
    return false;
  const std::string_view title = Trimmed(View(heading));
  const int span = current.length - std::max(current.indent, 0);
  // The header of a table's columns ("Constant        Property        Value") is no title.
  if (CharacterCount(title) != span || title.find(kColumnGap) != std::string_view::npos)
    return false;
  const PreHTML* above = AsLine(heading.GetPrevious());
  return !IsBlankOrMissing(above) && EndsTextAbove(*above, heading);
}

// Tries to make the effective previous line an underlined heading; true when it was given to
// the heading-candidate test (whatever that decided).
static bool TryUnderlinedHeading(FileControl& fc, AnalysisStatistics& statistics,
                                 LineContext& beforePrevious, LineContext& previous,
                                 const LineContext& current, const LineContext& next, char mark,
                                 bool repeated, bool close, LineRule headingRule) {
  Context* ctx = fc.pGetContext();
  PreHTML* heading = previous.line;
  if (ctx == nullptr || heading == nullptr || !close)
    return false;
  const bool wrappedItem = repeated && previous.type == kTypeBulletContinuation &&
                           UnderlinesItemBlock(*heading, current);
  if (!IsUntyped(previous.type) && previous.type != kTypeDefinition &&
      !(repeated && IsLabelledItemType(previous.type)) && !wrappedItem)
    return false;
  if (!ctx->GetPassTracker(ctx->CodeLocation).Allows(Permission::UnderlinedHeadings))
    return false;
  int hint = UnderlineLevelHint(mark);
  if (fc.GetInt(PolicyId::ExpectUnderlinedHeadings) == 0 &&
      !IsDoubleUnderlinedTitle(*heading, mark)) {
    const int numberedHint = NumberedUnderlineHint(fc, mark, repeated);
    // The user who said underlined headings are not expected is taken at his word.
    const bool exact = repeated && !fc.IsSet(PolicyId::ExpectUnderlinedHeadings) &&
                       (IsUnderlinedExactly(*heading, current, next, mark) ||
                        IsFramedTitle(*heading, current));
    if (numberedHint < 0 && !exact)
      return false;
    if (numberedHint >= 0)
      hint = numberedHint;
  }
  if (heading->PreformattedScore(fc, nullptr, 0) >= 9 || NextLineScore(fc, current, next) >= 9)
    return false;
  // A row of a box ("| Type | Length |" above "+------+--------+") is no heading, nor is a
  // sentence set between rules ("Refer to NEWS2x.txt ... on earlier releases.").
  if (!heading->ContainsNoneOf("|") || IsSentence(Trimmed(View(*heading))))
    return false;

  const std::string_view word = FirstWord(LeftTrimmed(View(*heading)));
  TextString candidate;
  candidate.AssignBytes(word.data(), static_cast<int>(word.size()));
  // The lines of a wrapped item are counted while the heading line is still its continuation.
  const int itemLines = wrappedItem ? ItemBlockAbove(*heading) : 0;
  const int type = heading->TestHeadingCandidate(fc, *ctx, candidate, 1, hint, 1);
  if (IsUnderlinedHeadingType(type)) {
    // A heading is written as one, not kept line for line with roll-out lines above it.
    heading->SetRollOut(fc, false, LayoutRule::Heading);
    heading->SetLayoutMark(false, 0, LayoutRule::Heading);
  }
  const bool framed = IsFramedTitle(*heading, current);
  Retype(fc, previous, type,
         framed        ? LineRule::FramedTitle
         : wrappedItem ? LineRule::UnderlinedWrappedItem
                       : headingRule);
  if (framed && IsUnderlinedHeadingType(type))
    AbsorbFrameTop(fc, beforePrevious, *heading);
  if (ctx->AnalysisPass == 0 && IsUnderlinedHeadingType(type))
    JoinTitleBlock(*heading, wrappedItem ? itemLines : TitleBlockAbove(*heading));
  if (ctx->AnalysisPass)
    ++CalculationStatistics(statistics).underlinedHeadings;
  AbsorbOverline(fc, beforePrevious);
  heading->SetFlag(kFlagUnderlined, true);
  if (ctx->AnalysisPass && fc.GetInt(PolicyId::UseFirstHeadingAsTitle) != 0 &&
      ctx->FirstHeadingText.IsEmpty()) {
    ctx->FirstHeadingText.Assign(*heading);
    ctx->FirstHeadingText.Trim();
  }
  return true;
}

// Marks a line of underline characters as a pre-formatted line of a drawing, kept as written.
static void MarkDrawnLine(FileControl& fc, PreHTML& line, LayoutRule rule) {
  line.SetRollOut(fc, true, rule);
  line.SetLayoutMark(true, kCodeKind, rule);
}

// A rule with a line of text directly below it that is set in from the rule's start and ends
// within it: the bar of a fraction over its denominator ("sum of delays" over "-------------"
// over " n - 1"). It underlines nothing, and is no horizontal rule: the formula keeps its
// lines as written.
static bool IsFractionBar(const LineContext& current, const LineContext& next) {
  if (next.line == nullptr || IsBlankOrMissing(next.line))
    return false;
  return next.indent > current.indent && next.length <= current.length;
}

// The fewest words of running text.
constexpr int kRunningTextWords = 3;

bool EndsSentence(std::string_view text) {
  return text.size() >= 2 && std::string_view(".:?!").find(text.back()) != std::string_view::npos &&
         IsAsciiLower(text[text.size() - 2]);
}

// The number of words of letters in text (runs of letters, whatever stands between them).
static int LetterWords(std::string_view text) {
  int words = 0;
  bool inWord = false;
  for (const char c : text) {
    const bool letter = IsAsciiLetter(c);
    words += letter && !inWord ? 1 : 0;
    inWord = letter;
  }
  return words;
}

// Whether the line under a rule reads as running text, no denominator and no row of a table:
// it sets no columns apart, and it ends a sentence ("   Yes, at the desk.") or holds words and
// spans more than half the rule (the first line of an answer set in under its question). A
// denominator is a short formula ("n - 1" under "-------------").
static bool ReadsAsTextUnderRule(const LineContext& rule, const PreHTML& below) {
  const std::string_view text = Trimmed(View(below));
  if (text.find(kColumnGap) != std::string_view::npos)
    return false;
  if (EndsSentence(text))
    return true;
  const int ruleSpan = rule.length - std::max(rule.indent, 0);
  return LetterWords(text) >= kRunningTextWords && 2 * CharacterCount(text) > ruleSpan;
}

// A rule that underlines the title above it exactly, with a line of running text directly
// below it set in from its start ("8. How do I ask for a box that another reader has taken?"
// over as many '~' over "   The keeper writes each box ..."): the text of the section starts
// without a blank line, and the rule is the title's underline, no fraction bar.
static bool UnderlinesOverText(const LineContext& current, const LineContext& previous,
                               const LineContext& next, bool repeated) {
  if (!repeated || previous.line == nullptr || next.line == nullptr ||
      previous.line->GetIndent() != current.indent)
    return false;
  const std::string_view title = Trimmed(View(*previous.line));
  const int span = current.length - std::max(current.indent, 0);
  return CharacterCount(title) == span && title.find(kColumnGap) == std::string_view::npos &&
         ReadsAsTextUnderRule(current, *next.line);
}

// Whether a line lies within the columns of a rule: it starts no further left and ends no
// further right.
static bool LiesWithin(const PreHTML& line, const PreHTML& rule) {
  return line.GetIndent() >= rule.GetIndent() && line.GetLineLength() <= rule.GetLineLength();
}

// The rule that opens a listing fenced by rules, when a rule repeating fence would close it:
// a rule of the same text above last (the line directly above the closing rule) with only
// lines of text between them, no blank line. Null when there is none. The opening rule lies
// within the window.
static PreHTML* FindOpeningFence(PreHTML& last, std::string_view fence) {
  constexpr int kFenceReach = 30;
  PreHTML* opening = AsLine(last.GetPrevious());
  for (int n = 0; n < kFenceReach && opening != nullptr; ++n) {
    if (IsBlankOrMissing(opening))
      return nullptr;
    if (opening->HasFlag(kFlagRuleLine) && Trimmed(View(opening->GetTidy())) == fence)
      return opening;
    opening = AsLine(opening->GetPrevious());
  }
  return nullptr;
}

// A rule that repeats a rule above it with only lines of text between them, each within the
// rules' columns, closes a listing that the two rules fence ("-------" over "-foo(buf,
// size);" and "+foo(obj->buf);" over "-------"): the lines between are kept as laid out, line
// for line. A box whose text runs out past its rules is a drawing, left to the drawing's
// tests. last is the line directly above the closing rule; fence its text.
static void KeepFencedListing(FileControl& fc, PreHTML& last, std::string_view fence) {
  PreHTML* opening = FindOpeningFence(last, fence);
  if (opening == nullptr)
    return;
  for (PreHTML* inside = &last; inside != opening; inside = AsLine(inside->GetPrevious())) {
    if (!LiesWithin(*inside, *opening))
      return;
  }
  for (PreHTML* inside = &last; inside != opening; inside = AsLine(inside->GetPrevious())) {
    if (IsUntyped(inside->GetLineType()))
      MarkDrawnLine(fc, *inside, LayoutRule::FencedByRules);
  }
}

// A row of '*', the first underline level, under a line that has text directly above it is
// still that line's underline: the title of a document or chapter set directly under a line
// of text, a block of more than two lines or a long line ("Getting Started" over
// "***************"). A row that repeats a row above it closes a fenced listing instead.
static bool IsTitleRowUnderText(PreHTML& title, std::string_view row, bool repeated) {
  return repeated && row.front() == '*' && FindOpeningFence(title, row) == nullptr;
}

// Whether side is a row of a box that rule closes, drawn with the rule's own character: it
// starts where the rule starts and ends where it ends, with that character at both ends ("*"
// over "*  6. Disclaimer of Warranty  *").
static bool IsBoxSide(const PreHTML* side, const PreHTML& rule, char mark) {
  if (side == nullptr || side->GetIndent() != rule.GetIndent() ||
      side->GetLineLength() != rule.GetLineLength())
    return false;
  const std::string_view text = Trimmed(View(*side));
  return text.size() >= 2 && text.front() == mark && text.back() == mark &&
         text.find_first_not_of(mark) != std::string_view::npos;
}

// How far up a roll-out block the rule under it looks for a mark of a drawing; the lines
// looked at are in the window.
static constexpr int kDrawnBlockReach = 24;

// Whether the line directly above a rule ends a drawing that the rule can go on: a roll-out
// line with text, in a block of roll-out lines of which one holds a drawing mark (a box
// corner, an arrow on strokes) or is the rule itself, the top edge of a frame the rule
// closes ("*=====*" over and under a table drawn in a frame). A table's rows hold neither,
// and its rules stay rules.
static bool EndsDrawnBlock(const LineContext& previous, std::string_view rule) {
  if (previous.line == nullptr || IsBlankOrMissing(previous.line))
    return false;
  const PreHTML* line = previous.line;
  for (int n = 0; n < kDrawnBlockReach && line != nullptr && line->HasFlag(kFlagRollOut) &&
                  !IsBlankOrMissing(line);
       ++n, line = AsLine(line->GetPrevious())) {
    if (HoldsDrawingMark(View(*line)) || Trimmed(View(line->GetTidy())) == rule)
      return true;
  }
  return false;
}

int TestUnderlineLine(FileControl& fc, AnalysisStatistics& statistics, PreHTML& line,
                      LineContext& beforePrevious, LineContext& previous, LineContext& current,
                      LineContext& next, int firstWordLength, LineRule& rule) {
  const std::string_view text = Trimmed(View(line.GetTidy()));
  if (text.empty() || !IsUntyped(current.type))
    return kNotClassified;
  if (!Contains(text, "- ") && !IsOneWordLine(current, firstWordLength))
    return kNotClassified;

  std::size_t end = 0;
  bool dotted = false;
  bool repeated = true;
  for (; end < text.size(); ++end) {
    const char c = text[end];
    if (c == ' ' ? !(end + 1 < text.size() && IsSpacedUnderlineChar(text[end + 1]))
                 : !IsUnderlineChar(c))
      break;
    dotted = dotted || c == '.';
    repeated = repeated && (end == 0 || c == text[end - 1]);
  }
  const int scanned = static_cast<int>(end);
  const int indent = std::max(current.indent, 0);
  const bool wholeLine = scanned == current.length || scanned == current.lastNonBlankColumn ||
                         scanned + indent == current.length ||
                         scanned + indent == current.lastNonBlankColumn;
  if (!wholeLine)
    return kNotClassified;
  // A row of dots is a leader or an ellipsis unless it is long and of dots alone.
  if (dotted && (!repeated || firstWordLength < 5))
    return kNotClassified;
  // Rule characters that open or close a comment or hold "//" ("/**", "*/", "//*") make a
  // line of program source: it underlines nothing and is no rule, which would drop it.
  if (LooksLikeSourceCode(line.GetTidy(), false))
    return kNotClassified;

  // The top or bottom edge of a box drawn with one character ("*****" over "*  text  *")
  // underlines nothing and is no horizontal rule: it stays a line of the drawing, as typed.
  if (repeated && (IsBoxSide(AsLine(line.GetPrevious()), line, text[0]) ||
                   IsBoxSide(next.line, line, text[0]))) {
    MarkDrawnLine(fc, line, LayoutRule::BoxEdge);
    rule = LineRule::BoxEdge;
    return kTypeUntyped;
  }
  if (repeated) {
    line.SetFlag(kFlagRuleLine, true);
  } else {
    MarkDrawnLine(fc, line, LayoutRule::MixedRule);
    // A line drawn with '+' corners or ticks ("+------+", "+-+-+-+") is the edge of a box or
    // the tick ruler of a bit diagram: it underlines nothing and is no horizontal rule (either
    // would drop its characters), so it stays a pre-formatted line of the drawing.
    if (text.substr(0, end).find('+') != std::string_view::npos)
      return kNotClassified;
  }

  const bool near = previous.line != nullptr &&
                    (EndsCloseTo(current, previous) ||
                     UnderlinesBlockAbove(current, previous, beforePrevious) ||
                     (repeated && IsFramedTitle(*previous.line, current)) ||
                     (repeated && UnderlinesItemBlock(*previous.line, current)));
  const bool afterText = previous.line != nullptr && !StandsApartAbove(*previous.line) &&
                         UnderlinedAfterText(*previous.line, current, text[0], repeated);
  const bool apart =
      previous.line != nullptr && (StandsApartAbove(*previous.line) || afterText);
  const bool close = near && apart;
  if (IsDecoratedHeadingType(previous.type) && previous.line != nullptr) {
    if (repeated)
      NoteNumberedUnderline(fc, previous.type, text[0]);
    AbsorbOverline(fc, beforePrevious);
    previous.line->SetFlag(kFlagUnderlined, true);
    rule = LineRule::UnderlineOfHeading;
    return kUnderlinesPrevious;
  }
  if (repeated && previous.line != nullptr && !StandsApartAbove(*previous.line))
    KeepFencedListing(fc, *previous.line, text);
  const bool fractionShape = IsFractionBar(current, next);
  const bool overText = fractionShape && UnderlinesOverText(current, previous, next, repeated);
  if (fractionShape && !overText) {
    MarkDrawnLine(fc, line, LayoutRule::FractionBar);
    if (previous.line != nullptr && IsUntyped(previous.type) && close)
      MarkDrawnLine(fc, *previous.line, LayoutRule::FractionBar);
    return kNotClassified;
  }
  const bool lookForUnderlines = fc.GetInt(PolicyId::LookForUnderlinedText) != 0;
  const bool titleRow = near && !apart && IsTitleRowUnderText(*previous.line, text, repeated);
  const LineRule headingRule = afterText ? LineRule::UnderlinedAfterText : LineRule::UnderlinedHeading;
  if ((lookForUnderlines || fc.GetInt(PolicyId::ExpectUnderlinedHeadings) != 0) &&
      TryUnderlinedHeading(fc, statistics, beforePrevious, previous, current, next, text[0],
                           repeated, close || titleRow, headingRule)) {
    EndUnderlinedText(previous);
    rule = titleRow   ? LineRule::TitleRowUnderText
           : overText ? LineRule::UnderlineOverText
                      : LineRule::UnderlineOfNewHeading;
    return kUnderlinesPrevious;
  }
  // A rule that closes a drawing, directly under its last line and over a blank line,
  // underlining nothing, is drawn with it (the bottom edge of a box of '*', the stroke joining
  // two arrows): as a horizontal rule it would drop its characters. A rule between rows goes
  // on separating them.
  if (!close && EndsDrawnBlock(previous, text) && IsBlankOrMissing(next.line)) {
    MarkDrawnLine(fc, line, LayoutRule::RuleClosesDrawing);
    rule = LineRule::RuleInDrawnBlock;
    return kTypeUntyped;
  }
  if (!lookForUnderlines || !close || previous.line == nullptr) {
    rule = LineRule::RuleLine;
    return kTypeLine;
  }
  // An underline across the whole page separates rather than underlines.
  if (std::abs(current.length - fc.GetInt(PolicyId::PageWidth)) <= 2) {
    rule = LineRule::PageWideRule;
    return kTypeLine;
  }
  previous.line->SetFlag(kFlagUnderlined, true);
  EndUnderlinedText(previous);
  rule = LineRule::UnderlineOfText;
  return kUnderlinesPrevious;
}

// ---- Blank alignment ----

void BlankAlignmentRatio(const char* a, const char* b, double& ratio, int& runs) {
  runs = 0;
  ratio = 0.0;
  if (a == nullptr || b == nullptr)
    return;
  // The texts are compared up to the end of the shorter; the library's search finds each
  // run of blanks in a, and only a run's own bytes are looked at in b.
  const std::size_t size = std::min(std::strlen(a), std::strlen(b));
  int aligned = 0;
  int count = 0;  // a local: runs may alias the texts' bytes
  std::size_t i = 0;
  while (i < size) {
    const void* hit = std::memchr(a + i, ' ', size - i);
    if (hit == nullptr)
      break;
    i = static_cast<std::size_t>(static_cast<const char*>(hit) - a);
    ++count;
    bool runAligned = false;
    for (; i < size && a[i] == ' '; ++i)
      runAligned = runAligned || b[i] == ' ';
    aligned += runAligned ? 1 : 0;
  }
  runs = count;
  if (count > 0)
    ratio = static_cast<double>(aligned) / count;
}

// ---- Program source ----

// An entity such as "&lt;" or "&amp;" closes the text: its ';' ends no statement.
static bool EndsWithEntity(std::string_view text) {
  const std::size_t n = text.size();
  return (n >= 4 && text[n - 4] == '&') || (n >= 5 && text[n - 5] == '&');
}

// A line ending in ';' (not that of an entity) that reads as a statement or declaration.
static bool IsStatementLine(std::string_view text, bool strict) {
  if (text.ends_with("++;") || text.ends_with(");") || Contains(text, '='))
    return true;
  for (const std::string_view start : {"int ", "char ", "static ", "extern ", "struct ", "this->",
                                       "void ", "long ", "delete ", "this.", "return"}) {
    if (StartsWithNoCase(text, start))
      return true;
  }
  if (!strict)
    return false;
  return StartsWithNoCase(text, "class ") || StartsWithNoCase(text, "switch ") ||
         StartsWithNoCase(text, "break");
}

// The words that open and close a control line in the common block languages.
static bool IsControlLine(std::string_view text, char last) {
  const std::string_view first = FirstWord(text);
  const std::string_view final = LastWord(text);
  if ((EqualsNoCase(first, "if") && EqualsNoCase(final, "then")) ||
      (EqualsNoCase(first, "case") && EqualsNoCase(final, "of")) ||
      (EqualsNoCase(first, "until") && EqualsNoCase(final, "or")))
    return true;
  if (final == "*/" && IsAnyOfNoCase(first, {"break", "else", "begin", "end", "case"}))
    return true;
  if (last == ')' && IsAnyOfNoCase(first, {"procedure", "function", "routine"}))
    return true;
  return IsAnyOfNoCase(text, {"else", "begin", "end", "break", "repeat"});
}

static bool IsPreprocessorLine(std::string_view text) {
  if (text.empty() || text[0] != '#')
    return false;
  if (text.ends_with('"') || text.ends_with('>') || text.ends_with("&gt;"))
    return true;
  for (const std::string_view word :
       {"ifdef ", "undef", "endif", "else", "ifndef ", "define ", "include "}) {
    if (Contains(text, word))
      return true;
  }
  return Contains(text, "while") && Contains(text, '(');
}

// A "//" comment within the first 80 bytes; one after ':' belongs to a web address.
static bool HasLineComment(std::string_view text) {
  constexpr std::size_t kSpan = 80;
  for (std::size_t at = text.find("//"); at != std::string_view::npos && at + 2 <= kSpan;
       at = text.find("//", at + 1)) {
    if (at == 0 || text[at - 1] != ':')
      return true;
  }
  return false;
}

static bool HasComparisonOrComment(std::string_view text) {
  // The bracket is looked for first: the search for the whole text stops at every 'i' of a
  // line of prose.
  if (Contains(text, '(') && Contains(text, "if ("))
    return true;
  if (Contains(text, '=') && ContainsWithin(text, "==", 80) && !Contains(text, "==="))
    return true;
  if (Contains(text, '/') && HasLineComment(text))
    return true;
  return Contains(text, '*') && (Contains(text, "/*") || Contains(text, "*/"));
}

// The weaker signs that only the strict test takes.
static bool HasWeakSourceSigns(std::string_view text, char last, bool entityEnd) {
  if (last == ')' || last == '}' || (last == ';' && !entityEnd))
    return true;
  if (Contains(text, "public ") || Contains(text, "private ") || Contains(text, "const "))
    return true;
  if (Contains(text, '&') && (Contains(text, "-&gt;") || Contains(text, "&amp;&amp;")))
    return true;
  if (Contains(text, '*') && Contains(text, " *"))
    return true;
  if (Contains(text, '=') &&
      (Contains(text, "!=") || Contains(text, ">=") || Contains(text, "<=")))
    return true;
  return Contains(text, "::");
}

// text without the opening mark when it opens with '<' (or its entity), else empty.
static std::string_view AfterOpeningAngle(std::string_view text) {
  for (const std::string_view open : {std::string_view("<"), std::string_view("&lt;")}) {
    if (text.starts_with(open))
      return text.substr(open.size());
  }
  return {};
}

// text without the closing mark when it closes with '>' (or its entity), else empty.
static std::string_view BeforeClosingAngle(std::string_view text) {
  for (const std::string_view close : {std::string_view(">"), std::string_view("&gt;")}) {
    if (text.size() > close.size() && text.ends_with(close))
      return text.substr(0, text.size() - close.size());
  }
  return {};
}

static bool IsMarkupNameChar(char c) {
  return IsAsciiLetter(c) || IsAsciiDigit(c) || c == ':' || c == '_' || c == '.' || c == '-';
}

// True for a trimmed line that opens with a tag and closes with '>': a declaration or comment
// ("<?xml ...?>", "<!-- ... -->"), a closing tag, or an element whose name is followed by its
// attributes, its content up to a closing tag, "/" or nothing. A web or mail address in angle
// brackets ("<http://host/>", "<joe@example.com>") is no markup.
static bool IsMarkupLine(std::string_view text) {
  // The closing '>' of an element set on the line of its next tag.
  if (text.size() > 1 && text[0] == '>' && text[1] == '<')
    text.remove_prefix(1);
  // The last attribute of an element, on a line of its own: 'sel="index"/>'.
  if (std::size_t name = 0; !text.empty() && IsAsciiLetter(text[0])) {
    while (name < text.size() && IsMarkupNameChar(text[name]))
      ++name;
    if (text.substr(name).starts_with("=\"") && !BeforeClosingAngle(text).empty())
      return true;
  }
  const std::string_view body = BeforeClosingAngle(AfterOpeningAngle(text));
  if (body.empty())
    return false;
  if (body[0] == '?' || body[0] == '!')
    return true;
  const bool closing = body[0] == '/';
  std::size_t end = closing ? 1 : 0;
  if (end >= body.size() || !IsAsciiLetter(body[end]))
    return false;
  while (end < body.size() && IsMarkupNameChar(body[end]))
    ++end;
  if (body[end - 1] == ':')
    return false;
  const std::string_view rest = body.substr(end);
  if (rest.empty() || rest == "/")
    return true;
  if (rest[0] == '>')
    return rest.find('<') != std::string_view::npos;
  return !closing && rest[0] == ' ' &&
         (rest.find('=') != std::string_view::npos || rest.back() == '/');
}

// Whether the "/*" at text[at] opens a comment: it starts a word and is followed by a blank,
// the line's end, or what opens a documentation comment ("/**", "/*!", "/*\brief"). Inside
// a word it is a path or a pattern ("text/*", "~~/*/service").
static bool OpensComment(std::string_view text, std::size_t at) {
  if (at > 0 && !IsBlank(text[at - 1]))
    return false;
  return at + 2 >= text.size() || IsBlank(text[at + 2]) ||
         std::string_view("*!\\").find(text[at + 2]) != std::string_view::npos;
}

bool StartsWithComment(std::string_view text) {
  return text.starts_with("/*") && OpensComment(text, 0);
}

void FollowCodeNesting(CodeNesting& nesting, std::string_view text) {
  char quote = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char after = i + 1 < text.size() ? text[i + 1] : '\0';
    if (nesting.inComment) {
      if (c == '*' && after == '/') {
        nesting.inComment = false;
        ++i;
      }
      continue;
    }
    if (quote != 0) {
      if (c == '\\')
        ++i;
      else if (c == quote)
        quote = 0;
      continue;
    }
    if (c == '/' && after == '*' && OpensComment(text, i)) {
      nesting.inComment = true;
      ++i;
    } else if (c == '/' && after == '/' && (i == 0 || text[i - 1] != ':')) {
      return;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '{') {
      ++nesting.braces;
    } else if (c == '}' && nesting.braces > 0) {
      --nesting.braces;
    }
  }
}

bool LooksLikeSourceCode(const TextString& source, bool strict) {
  const std::string_view text = Trimmed(View(source));
  if (text.empty())
    return false;
  if (IsMarkupLine(text))
    return true;
  const char last = text.back();
  const bool entityEnd = EndsWithEntity(text);
  if (last == ';' && !entityEnd && IsStatementLine(text, strict))
    return true;
  if (last == '{' || last == '}')
    return true;
  if (last == ':' && ContainsWithin(text, "case ", 50))
    return true;
  if (IsControlLine(text, last) || IsPreprocessorLine(text) || HasComparisonOrComment(text))
    return true;
  return strict && HasWeakSourceSigns(text, last, entityEnd);
}

// ---- Examples ----

// Marks that start a line of code, a command, a session or a grammar.
static constexpr std::string_view kCodeStartMarks = "./-+%$#\\<>*|~!@{";
// Characters of code, paths and grammars that running prose hardly holds (an '@' stands in
// the addresses of lists of people as well).
static constexpr std::string_view kCodeInnerMarks = "/\\|<>={}[];$%#_^~`";

bool EndsSentenceWord(std::string_view word) {
  if (word.size() < 2 || std::string_view(".?!").find(word.back()) == std::string_view::npos)
    return false;
  word.remove_suffix(1);
  const char last = word.back();
  return (IsAsciiLetter(last) || last == ')' || last == '"' || last == '\'') &&
         word.find('.') == std::string_view::npos;
}

bool StartsWithCodeMark(std::string_view text) {
  text = LeftTrimmed(text);
  if (text.empty() || kCodeStartMarks.find(text[0]) == std::string_view::npos)
    return false;
  // A dash, a star, a plus or a dot before a blank marks an item of a list.
  const bool itemMark = std::string_view("-*+.").find(text[0]) != std::string_view::npos;
  return !(itemMark && text.size() > 1 && IsBlank(text[1]));
}

bool ShowsCodeSign(std::string_view text) {
  text = Trimmed(text);
  if (text.empty())
    return false;
  if (StartsWithCodeMark(text))
    return true;
  std::size_t wordStart = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (kCodeInnerMarks.find(c) != std::string_view::npos)
      return true;
    const bool last = i + 1 == text.size();
    if (c == '-' && text[i - 1] == ' ' && !last &&
        (IsAsciiLetter(text[i + 1]) || text[i + 1] == '-'))
      return true;
    if (c != ' ' || text[i - 1] == ' ')
      continue;
    // Two blanks after a word set columns apart, unless the word ends a sentence or a
    // clause, or is the mark of an item.
    const std::string_view word = LeftTrimmed(text.substr(wordStart, i - wordStart));
    wordStart = i + 1;
    if (last || text[i + 1] != ' ')
      continue;
    const char end = word.back();
    if (!EndsSentenceWord(word) && end != ',' && end != ':' && end != ';' && word.size() > 1)
      return true;
  }
  return false;
}

// What a byte adds to the prose test's counts of a word: 1 in the low half when it cannot
// stand inside a plain word (anything but a letter, '\'' and '-'), 1 in the high half for a
// '.'. A word is summed with one look-up a byte.
struct ProseByteTable {
  std::uint64_t add[256] = {};
  constexpr ProseByteTable() {
    for (int c = 0; c < 256; ++c) {
      if (!IsAsciiLetter(c) && c != '\'' && c != '-')
        add[c] = 1;
    }
    add[static_cast<unsigned char>('.')] += std::uint64_t{1} << 32;
  }
};
static constexpr ProseByteTable kProseBytes;

// What the prose test needs of a word (a run of non-blank bytes).
struct ProseWord {
  bool endsSentence = false;  // as EndsSentenceWord
  // Letters, with one mark of punctuation at its end at most ("word", "word,", "it's") and one
  // '(' or '"' before them.
  bool plain = false;
};

static bool IsWordCloser(char c) {
  switch (c) {
    case '.': case ',': case ';': case ':': case '?': case '!': case ')': case '"': case '\'':
      return true;
    default:
      return false;
  }
}

// word: size bytes; sum: the sum of kProseBytes over them.
static ProseWord MeasureProseWord(const char* word, std::size_t size, std::uint64_t sum) {
  int oddBytes = static_cast<int>(sum & 0xFFFFFFFFu);
  int dots = static_cast<int>(sum >> 32);
  const char last = word[size - 1];
  ProseWord result;
  // The word less one closing mark at its end, then less one opening mark at its start.
  const bool closes = IsWordCloser(last);
  const std::size_t coreEnd = closes ? size - 1 : size;
  const bool opens = coreEnd > 0 && (word[0] == '(' || word[0] == '"');
  if (closes && last != '\'')
    --oddBytes;
  if (opens)
    --oddBytes;  // '(' and '"' are no bytes of a plain word
  result.plain = (opens ? 1u : 0u) < coreEnd && oddBytes == 0;
  if (last == '.')
    --dots;
  const bool sentenceEnd = last == '.' || last == '?' || last == '!';
  if (sentenceEnd && size >= 2 && dots == 0) {
    const char before = word[size - 2];
    result.endsSentence =
        IsAsciiLetter(before) || before == ')' || before == '"' || before == '\'';
  }
  return result;
}

bool ReadsAsProse(std::string_view text) {
  text = Trimmed(text);
  if (text.size() < 2)
    return false;
  if (text.back() == ',')
    return true;
  int words = 0;
  int others = 0;
  const std::size_t size = text.size();
  const char* bytes = text.data();
  std::size_t at = 0;
  while (at < size) {
    if (bytes[at] == ' ') {
      ++at;
      continue;
    }
    std::uint64_t sum = kProseBytes.add[static_cast<unsigned char>(bytes[at])];
    std::size_t end = at + 1;
    for (; end < size && bytes[end] != ' '; ++end)
      sum += kProseBytes.add[static_cast<unsigned char>(bytes[end])];
    const ProseWord word = MeasureProseWord(bytes + at, end - at, sum);
    // The last word ends the line's sentence; one inside, followed by a capital, ends
    // a sentence that another follows ("initialization. This includes").
    const bool last = end == size;
    if (word.endsSentence && (last || (end + 1 < size && IsAsciiUpper(bytes[end + 1]))))
      return true;
    ++words;
    others += word.plain ? 0 : 1;
    at = end + 1;
  }
  return words >= 6 && 4 * others <= words;
}

// ---- Bullets ----

// The bullet character a line opens with under the list permission, or 0. text is the line
// without its leading blanks.
static char LeadingBulletChar(const FileControl& fc, std::string_view text,
                              std::string_view tidy, bool analysisPass) {
  // "- -" near the start makes a rule or a pair of dashes, whichever rule asks.
  if (text.starts_with("- "))
    return ContainsWithin(text, "- -", 40) ? 0 : '-';
  if (text.starts_with("o "))
    return 'o';
  if (tidy.starts_with("\xB7 "))
    return '\xB7';
  if (text.size() >= 2 && text[1] == ' ') {
    const std::string_view chars = View(fc.GetText(PolicyId::BulletPointCharacters));
    if (Contains(chars, text[0]))
      return text[0];
    // The characters the analysis pass found opening items often enough open an item in the
    // later passes too, whatever its length: otherwise only items that run on into a second
    // line became bullets (by their hanging indentation) and one-line items of the same list
    // stayed prose. As there, a character that recurs in the line is no bullet: it pairs with
    // the other ("* replace import * with ...") as emphasis marks.
    if (!analysisPass && fc.IsBulletChar(text[0]) &&
        std::count(text.begin(), text.end(), text[0]) == 1)
      return text[0];
  }
  if (!analysisPass || text.empty() || (text.size() > 1 && !IsBlank(text[1])))
    return 0;
  const char c = text[0];
  if (!fc.IsBulletChar(c))
    return 0;
  // A character that recurs in the line is punctuation rather than a bullet, '-' aside.
  if (c != '-' && std::count(text.begin(), text.end(), c) > 1)
    return 0;
  return std::any_of(text.begin(), text.end(), [](char x) { return IsAsciiLetterOrDigit(x); })
             ? c
             : 0;
}

int PreHTML::DetectBullet(FileControl& fc, AnalysisStatistics& statistics) {
  Context* ctx = fc.pGetContext();
  if (ctx == nullptr || fc.GetInt(PolicyId::LookForBullets) == 0 || !fc.AreBulletsActive())
    return 0;
  const bool analysisPass = ctx->AnalysisPass != 0;
  const int lastPosition = LastIndentPosition(fc);
  if (!analysisPass && lastPosition >= 0 && indent_ > lastPosition + 6)
    return 0;
  const Tracker& tracker = ctx->GetPassTracker(ctx->CodeLocation);
  const bool listsAllowed = tracker.Allows(Permission::Lists) != 0;
  // A line of a drawing opens with a stroke ("-   |     +------->+"), not a list mark.
  if (HoldsDrawingMark(View(*this)))
    return 0;

  if (listsAllowed) {
    const char bullet =
        LeadingBulletChar(fc, LeftTrimmed(View(*this)), Trimmed(View(tidy_)), analysisPass);
    if (bullet != 0) {
      if (analysisPass) {
        CalculationStatistics named(statistics);
        named.bulletChars.Add(static_cast<unsigned char>(bullet));
        if (bullet == '-')
          ++named.dashBullets;
        else if (bullet == 'o')
          ++named.oBullets;
      }
      return kTypeBullet;
    }
  }

  TextString& word = analysisWork_.bulletWord;
  const int type =
      TidyBulletLine(fc, *ctx, *this, fc.GetInt(PolicyId::ExpectNumberedBullets),
                     fc.GetInt(PolicyId::ExpectRomanNumeralBullets),
                     fc.GetInt(PolicyId::ExpectAlphabeticBullets), word);
  if (type == kTypeBullet && !listsAllowed)
    return 0;
  // Most lines are no bullet: the named counters are reached only for one to count.
  if (analysisPass && type != kTypeUntyped) {
    CalculationStatistics named(statistics);
    if (type == kTypeNumberedBullet)
      ++named.numberBullets;
    else if (type == kTypeLowerAlphaBullet || type == kTypeUpperAlphaBullet)
      ++named.alphaBullets;
    else if (type == kTypeLowerRomanBullet || type == kTypeUpperRomanBullet)
      ++named.romanBullets;
  }
  return type;
}

PreHTML* MarkBulletBlankLines(FileControl& /*fc*/, PreHTML& bulletLine) {
  PreHTML* above = AsLine(bulletLine.GetPrevious());
  if (!IsMarkedBulletType(bulletLine.GetLineType()))
    return above;
  constexpr int kMaxBlankLines = 3;
  int blanks = 0;
  PreHTML* reached = above;
  while (reached != nullptr && reached->GetLineType() == kTypeBlank && blanks < kMaxBlankLines) {
    reached = AsLine(reached->GetPrevious());
    ++blanks;
  }
  if (reached == nullptr || !IsAnyBulletType(reached->GetLineType()))
    return above;
  PreHTML* blank = above;
  for (int i = 0; i < blanks && blank != nullptr; ++i) {
    blank->SetLineType(kTypeBulletBlank, LineRule::BlankBetweenBullets);
    blank = AsLine(blank->GetPrevious());
  }
  return above;
}
