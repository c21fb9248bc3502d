#include "analysis/UnderlinesAndTitles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "analysis/CodeListings.h"
#include "analysis/HeadingState.h"
#include "analysis/LayoutRules.h"
#include "analysis/LineShapes.h"
#include "analysis/PreHTML.h"
#include "analysis/Proposal.h"
#include "analysis/SourceShapes.h"
#include "analysis/TextViews.h"
#include "analysis/UnderlineShapes.h"
#include "analysis/WhyNotes.h"
#include "analysis/measure/RuleMark.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "policy/PolicyCalculation.h"
#include "policy/PolicyTable.h"
#include "text/CharacterClasses.h"
#include "text/CharacterUtils.h"
#include "text/CodePageText.h"
#include "text/Statement.h"
#include "text/StatementTypes.h"
#include "text/TextString.h"

// ---- Run state through the policy set ----

static bool InAnalysisPass(const FileControl& fc) {
  const Context* ctx = fc.pGetContext();
  return ctx != nullptr && ctx->AnalysisPass != 0;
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

// ---- Rows of any mark ----

// The code point of the UTF-8 sequence at text[i] and its length in bytes; length 0 where
// the bytes there are no sequence of two to four.
struct CodePoint {
  char32_t value = 0;
  std::size_t length = 0;
};

static CodePoint CodePointAt(std::string_view text, std::size_t i) {
  const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  const std::size_t length = (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0 || i + length > text.size())
    return {};
  char32_t value = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80)
      return {};
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  return {value, length};
}

static bool IsAsciiPunctuation(char c) {
  return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') ||
         (c >= '{' && c <= '~');
}

// A box-drawing character that draws a horizontal line (light, heavy, dashed, double), which
// takes one column; a row of a vertical or a corner draws no rule.
static bool IsBoxDrawing(char32_t c) {
  switch (c) {
    case 0x2500: case 0x2501: case 0x2504: case 0x2505: case 0x2508: case 0x2509:
    case 0x254C: case 0x254D: case 0x2550:
      return true;
    default:
      return false;
  }
}

// A full-width form of an ASCII punctuation character, which takes two columns.
static bool IsFullWidthPunctuation(char32_t c) {
  return (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) ||
         (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF5E);
}

int DisplayColumns(std::string_view text) {
  if (!IsUtf8BeyondAscii(text))
    return static_cast<int>(text.size());
  return kUtf8Characters.Columns(text);
}

MarkRow RowOfOneMark(std::string_view text) {
  text = Trimmed(text);
  if (text.empty())
    return {};
  std::size_t length = 1;
  int width = 1;
  if (!IsAsciiPunctuation(text[0])) {
    const CodePoint point = CodePointAt(text, 0);
    if (point.length == 0 || !(IsBoxDrawing(point.value) || IsFullWidthPunctuation(point.value)))
      return {};
    length = point.length;
    width = IsFullWidthPunctuation(point.value) ? 2 : 1;
  }
  const std::string_view mark = text.substr(0, length);
  if (text.size() % length != 0)
    return {};
  for (std::size_t i = length; i < text.size(); i += length) {
    if (text.compare(i, length, mark) != 0)
      return {};
  }
  const int count = static_cast<int>(text.size() / length);
  if (count < 2)
    return {};
  return {mark, count, count * width};
}

char RuleMarkKey(std::string_view row) {
  row = Trimmed(row);
  if (row.empty() || static_cast<unsigned char>(row[0]) < 0x80)
    return row.empty() ? 0 : row[0];
  const CodePoint point = CodePointAt(row, 0);
  return point.length == 0 ? row[0] : row[point.length - 1];
}

// The headings whose underline is only decoration: the line above keeps its kind.
static bool IsDecoratedHeadingType(int type) {
  return IsLevelHeadingType(type) || type == kTypeCapitalisedHeading ||
         type == kTypeEmbeddedHeading || IsKeyPhraseHeadingType(type) ||
         IsContentsHeadingType(type);
}

// A one-word line: its first word, longer than 2 bytes, spans the line.
static bool IsOneWordLine(const WindowLine& current, int firstWordLength) {
  if (firstWordLength <= 2)
    return false;
  return firstWordLength == current.Length() ||
         firstWordLength == current.Length() - current.Indent() ||
         firstWordLength == current.LastNonBlankColumn() ||
         firstWordLength == current.LastNonBlankColumn() - current.Indent();
}

// The bytes of text beyond the columns it shows when the text is UTF-8 (a typographic quote
// takes three bytes and one column, a full-width letter three bytes and two columns), 0 for
// text of a single-byte code page, whose every byte is a character of one column.
static int BytesBeyondColumns(std::string_view text) {
  if (!IsUtf8BeyondAscii(text))
    return 0;
  return static_cast<int>(text.size()) - DisplayColumns(text);
}

// Whether the underline ends near where the line above ends, both measured in the columns
// their characters show (an underline is drawn under the characters a title shows, two
// columns under a wide one).
static bool EndsCloseTo(const WindowLine& current, const WindowLine& previous) {
  int lineBeyond = 0;
  int tidyBeyond = 0;
  if (previous.Line() != nullptr) {
    const std::string_view text = View(*previous.Line());
    lineBeyond = BytesBeyondColumns(
        text.substr(0, static_cast<std::size_t>(std::max(previous.Length(), 0))));
    tidyBeyond = BytesBeyondColumns(View(previous.Line()->GetTidy()));
  }
  const int length = previous.Length() - lineBeyond;
  const int lastColumn = previous.LastNonBlankColumn() - tidyBeyond;
  const int tidyLength = previous.TidyLength() - tidyBeyond;
  const int nearest = std::min({std::min(std::abs(current.Length() - length), 80),
                                std::abs(current.Length() - lastColumn),
                                std::abs(current.Length() - tidyLength),
                                std::abs(current.LastNonBlankColumn() - lastColumn),
                                std::abs(current.LastNonBlankColumn() - length)});
  const int tidyGap = std::abs(current.LastNonBlankColumn() - tidyLength);
  return lastColumn >= 3 && std::min(nearest, tidyGap) <= 4;
}

// An overline (a rule line above the heading) becomes part of the heading.
void AbsorbOverline(const WindowLine& beforePrevious, const Proposer& propose) {
  if (beforePrevious.Line() != nullptr && beforePrevious.Type() == kTypeLine)
    propose(*beforePrevious.Line(),
            Verdict().Type(kTypeHeaderNull, LineRule::OverlineOfHeading));
}

// The lines of a title block set directly above an underlined heading line ("What's New in
// IDLE 3.12.0" and "(since 3.11.0)" above "Released on 2023-10-02" over "====="): at most
// kTitleBlockLines short untyped lines with a blank line, or nothing, above them. Returns how
// many there are, 0 when the lines above are no such block.
constexpr int kTitleBlockLines = 2;
constexpr int kTitleBlockWidth = 60;

// Whether the line directly above a title ends the text of the section before it: it is set in
// further than the title and ends a sentence (the last line of an answer set in under its
// question, above the next question). A title underlined exactly may follow such a line with
// no blank line between them. A line of a paragraph at the title's own indent may go on into
// it, and a date or a name in a block of lines over a title ends no section.
static bool EndsTextAbove(const PreHTML& above, const PreHTML& title) {
  return above.GetIndent() > title.GetIndent() && EndsSentence(Trimmed(View(above)), above.Characters());
}

// The lines above a heading line that continues a numbered item, up to the item itself, when
// the item opens a block of at most kTitleBlockLines + 1 lines with a blank line, nothing or
// the end of the text before it above it ("8. How do I ask for a box that another reader" over
// "   has taken out?"): a numbered title wrapped onto further lines. 0 when there is no such
// item.
int ItemBlockAbove(const PreHTML& heading) {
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
bool UnderlinesItemBlock(const PreHTML& heading, const WindowLine& current) {
  const int lines = ItemBlockAbove(heading);
  if (lines == 0 || current.Line() == nullptr)
    return false;
  const PreHTML* item = &heading;
  int longest = heading.GetLineLength();
  for (int n = 0; n < lines; ++n) {
    item = AsLine(item->GetPrevious());
    longest = std::max(longest, item->GetLineLength());
  }
  return current.Indent() == item->GetIndent() &&
         (current.Length() == longest || current.Length() == heading.GetLineLength());
}

// The lines of a title block of untyped lines above the heading (TitleBlockAbove), whatever
// the heading's own type.
int UntypedTitleBlockAbove(const PreHTML& heading) {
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

static int TitleBlockAbove(const PreHTML& heading) {
  if (heading.GetLineType() == kTypeBulletContinuation)
    return ItemBlockAbove(heading);
  return UntypedTitleBlockAbove(heading);
}

// The underline stands under the first line of a two-line title block rather than under its
// last ("What's New in IDLE 3.9.0 (since 3.8.0)" over "Released on 2020-10-05?").
static bool UnderlinesBlockAbove(const WindowLine& current, const WindowLine& previous,
                                 const WindowLine& beforePrevious) {
  return previous.Line() != nullptr && IsUntyped(previous.Type()) &&
         beforePrevious.Line() != nullptr &&
         beforePrevious.Line() == previous.Line()->GetPrevious() &&
         TitleBlockAbove(*previous.Line()) == 1 && EndsCloseTo(current, beforePrevious);
}

// Underlined text that is no heading still ends its paragraph: otherwise it and its underline
// (which is not written) run into the paragraph after them. type is the type the text takes.
static void EndUnderlinedText(const WindowLine& previous, int type, const Proposer& propose) {
  if (previous.Line() != nullptr && IsUntyped(type))
    propose(*previous.Line(), Verdict().EndsParagraph(LineRule::UnderlinedTextEnds));
}

// Whether c is the full stop of a script written in wide characters: the ideographic full
// stop or the full-width full stop.
static bool IsWideStop(char32_t c) { return c == U'\u3002' || c == U'\uFF0E'; }

bool IsSentence(std::string_view text, const CharacterSet& characters) {
  constexpr int kSentenceWords = 6;
  // Six wide characters, two columns each: a sentence of a script without blanks between its
  // words is told by its width, having no words to count.
  constexpr int kSentenceColumns = 2 * kSentenceWords;
  constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
  if (text.size() < 2)
    return false;
  const Character stop = characters.Before(text, text.size());
  const bool wide = IsWideStop(stop.codePoint);
  if (!wide && stop.codePoint != '.')
    return false;
  const Character before = characters.Before(text, text.size() - stop.bytes);
  if (!before.IsLower() && !(wide && before.kind == CharClass::Letter))
    return false;
  int words = 1 + static_cast<int>(std::count(text.begin(), text.end(), ' '));
  for (std::size_t at = text.find(kIdeographicSpace); at != std::string_view::npos;
       at = text.find(kIdeographicSpace, at + kIdeographicSpace.size()))
    ++words;
  if (wide && words == 1)
    return characters.Columns(text) >= kSentenceColumns;
  return words >= kSentenceWords;
}


// A title underlined exactly: a rule of '=', '-', '~' or '*' that starts where the title
// starts and ends where it ends, the title set apart by a blank line (or an overline, or the
// top of the document) above it and the rule by a blank line below it ("What is it?" over
// "===========", "Fixes since v2.19" over "-----------------", a manual's chapter "4 Tools"
// over "*******"). The author drew it for this title alone, so it is a heading even in a
// document that underlines too few titles for underlined headings to be expected; a table's
// column header has its rows directly below it, a fraction's bar its denominator, a fence its
// code.
static bool IsUnderlinedExactly(const PreHTML& heading, const WindowLine& current,
                                const WindowLine& next, char mark) {
  if (!(IsAsciiFenceChar(mark) || mark == '*') || current.Line() == nullptr ||
      current.Indent() != heading.GetIndent())
    return false;
  const std::string_view text = View(heading).substr(0, heading.GetLineLength());
  const int span = current.Length() - current.Indent();
  const int characters = CharacterCount(text) - heading.GetIndent();
  if (current.Length() != heading.GetLineLength() && span != characters)
    return false;
  if (!IsBlankOrFormFeed(next.Line()))
    return false;
  const PreHTML* above = AsLine(heading.GetPrevious());
  return IsBlankOrFormFeed(above) || above->HasFlag(kFlagRuleLine);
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
bool IsFramedTitle(const PreHTML& heading, const WindowLine& current) {
  constexpr int kLongestTitle = 60;
  constexpr int kCentringSlack = 3;
  const PreHTML* above = AsLine(heading.GetPrevious());
  if (above == nullptr || current.Line() == nullptr || !above->HasFlag(kFlagRuleLine) ||
      above->GetIndent() != current.Indent())
    return false;
  const std::string_view rule = current.Line()->GetLineView().trimmed;
  const std::string_view top = above->GetLineView().trimmed;
  const std::string_view title = Trimmed(View(heading));
  if (top.empty() || rule.empty() || top.front() != rule.front() || title.empty() ||
      CharacterCount(title) > kLongestTitle || IsSentence(title, heading.Characters()))
    return false;
  const int left = heading.GetIndent() - current.Indent();
  const int right = current.Length() - heading.GetLineLength();
  if (left < 0 || right < 0)
    return false;
  // At the rules' start, each rule reaches the title's end, whatever its own length.
  if (left == 0)
    return above->GetLineLength() >= heading.GetLineLength() && ReadsAsTitleAtRuleStart(title);
  return top == rule && (std::abs(left - right) <= kCentringSlack || heading.HasNoLowerCase());
}

// A title centred under a rule that closes the section above it: the rule, one character
// repeated across half the page or more, stands under a blank line, and the line directly
// under it is short, no sentence, sets no columns apart and stands within the rule's ends,
// set in from its start, its middle at the rule's middle ("~~~~" over "     Lesson 1.2:
// LEAVING THE EDITOR", then blank lines). The rule ends the lesson before it and the line
// titles the next; whether a blank line follows the title, as it must, is left to the caller,
// which sees that line.
bool IsShortTitle(std::string_view title) {
  constexpr int kLongestTitle = 60;
  return !title.empty() && CharacterCount(title) <= kLongestTitle &&
         title.find(kColumnGap) == std::string_view::npos;
}

bool IsTitleUnderRule(const PreHTML& rule, const PreHTML& title, int pageWidth) {
  constexpr int kCentringSlack = 3;
  if (!rule.HasFlag(kFlagRuleLine) || !IsBlankOrFormFeed(AsLine(rule.GetPrevious())))
    return false;
  const int ruleSpan = rule.GetLineLength() - std::max(rule.GetIndent(), 0);
  if (2 * ruleSpan < pageWidth)
    return false;
  const std::string_view text = Trimmed(View(title));
  if (!IsShortTitle(text) || IsSentence(text, title.Characters()) || !title.ContainsNoneOf("|"))
    return false;
  const int left = title.GetIndent() - rule.GetIndent();
  const int right = rule.GetLineLength() - title.GetLineLength();
  return left > 0 && right >= 0 && std::abs(left - right) <= kCentringSlack;
}

// A title over a rule of '-' drawn out beyond it, across the page ("Who Pays for the
// Oil" over seventy '-'): the rule starts where the title starts and runs past its end, the
// title is a short line that reads as one, with a blank line above it, and a blank line
// follows the rule. A rule between paragraphs has the last line of a paragraph above it, which
// has text above it or ends as a sentence does, and the title of a table's columns has its
// rows directly below the rule. The document's own title at its top is left to the test of
// that title.
static bool IsTitleOverLongRule(const FileControl& fc, const PreHTML& heading,
                                const WindowLine& current, const WindowLine& next, char mark,
                                bool repeated) {
  // Across the page: three quarters of its width or more.
  const bool pageWide = 4 * current.Length() >= 3 * fc.GetInt(PolicyId::PageWidth);
  if (!repeated || mark != '-' || current.Line() == nullptr || !pageWide ||
      heading.GetIndent() != current.Indent() || current.Length() <= heading.GetLineLength() ||
      !IsBlankOrFormFeed(next.Line()) || !IsBlankOrFormFeed(AsLine(heading.GetPrevious())))
    return false;
  const std::string_view title = Trimmed(View(heading));
  if (!IsShortTitle(title) || !ReadsAsTitleAtRuleStart(title))
    return false;
  // The blank lines above a title are few: the walk over them is bounded.
  constexpr int kBlankReach = 50;
  const PreHTML* above = AsLine(heading.GetPrevious());
  for (int n = 0; above != nullptr && n < kBlankReach && IsBlankOrFormFeed(above); ++n)
    above = AsLine(above->GetPrevious());
  return above != nullptr;
}

// Whether a line stands apart from the text above it, as an underlined line does: the line
// directly above is blank or missing, a rule (an overline), a heading or a line already taken
// into one, or the line closes a title block. Below a line of a paragraph or of code a rule is
// something else: the closing fence of a listing ("-foo(buf, size);" and "+foo(obj->buf,
// obj->size);" between two rows of dashes), whose last line it only seems to underline.
static bool StandsApartAbove(const PreHTML& heading) {
  const PreHTML* above = AsLine(heading.GetPrevious());
  if (IsBlankOrFormFeed(above) || above->HasFlag(kFlagRuleLine))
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
static bool UnderlinedAfterText(const PreHTML& heading, const WindowLine& current, char mark,
                                bool repeated) {
  if (!repeated || !IsAsciiFenceChar(mark) ||
      current.Line() == nullptr || heading.GetIndent() != current.Indent())
    return false;
  const std::string_view title = Trimmed(View(heading));
  const int span = current.Length() - std::max(current.Indent(), 0);
  // The header of a table's columns ("Constant        Property        Value") is no title.
  if (CharacterCount(title) != span || title.find(kColumnGap) != std::string_view::npos)
    return false;
  const PreHTML* above = AsLine(heading.GetPrevious());
  return !IsBlankOrFormFeed(above) && EndsTextAbove(*above, heading);
}

static bool UnderlinesTitleBeforeAside(const WindowLine& current, const PreHTML& title,
                                       bool repeated);
static bool UnderlinesPastTitleEnd(const WindowLine& current, const PreHTML& title,
                                   bool repeated);

static bool EndsUnderTitle(const UnderlineScene& s) { return EndsCloseTo(s.current, s.previous); }
static bool StopsBeforeAside(const UnderlineScene& s) {
  return !EndsCloseTo(s.current, s.previous) &&
         UnderlinesTitleBeforeAside(s.current, *s.previous.Line(), s.repeated);
}
static bool RunsPastTitle(const UnderlineScene& s) {
  return !EndsCloseTo(s.current, s.previous) &&
         UnderlinesPastTitleEnd(s.current, *s.previous.Line(), s.repeated);
}
static bool IsLongRuleUnderTitle(const UnderlineScene& s) {
  return IsTitleOverLongRule(s.fc, *s.previous.Line(), s.current, s.next, s.mark, s.repeated);
}
static bool UnderlinesBlock(const UnderlineScene& s) {
  return UnderlinesBlockAbove(s.current, s.previous, s.beforePrevious);
}
static bool ClosesFrame(const UnderlineScene& s) {
  return s.repeated && IsFramedTitle(*s.previous.Line(), s.current);
}
static bool UnderlinesWrappedItem(const UnderlineScene& s) {
  return s.repeated && UnderlinesItemBlock(*s.previous.Line(), s.current);
}
static bool UnderlinesExactly(const UnderlineScene& s) {
  return IsUnderlinedExactly(*s.previous.Line(), s.current, s.next, s.mark);
}

// Whether above, the line over title, is the top of a frame that the row current closes: the
// same row at the same indent, a blank line or nothing over it, and the title within the
// rows' ends (columns: the title's columns, rowColumns: the row's).
static bool IsFrameTopOf(const PreHTML* above, const WindowLine& current, const PreHTML& title,
                         int columns, int rowColumns) {
  if (above == nullptr || current.Line() == nullptr || IsBlankOrFormFeed(above) ||
      above->GetIndent() != current.Indent() ||
      above->GetLineView().trimmed != current.Line()->GetLineView().trimmed)
    return false;
  const int left = title.GetIndent() - current.Indent();
  return left >= 0 && left + columns <= rowColumns &&
         IsBlankOrFormFeed(AsLine(above->GetPrevious()));
}

// Whether title stands in a frame of two like rows, the row current under it: the frame's top
// directly over it (IsFrameTopOf), the title within the rows' ends in the columns it shows,
// however it ends.
bool IsFramedInColumns(const PreHTML& title, const WindowLine& current) {
  if (current.Line() == nullptr)
    return false;
  const MarkRow row = RowOfOneMark(current.Line()->GetLineView().trimmed);
  return row.count > 0 && IsFrameTopOf(AsLine(title.GetPrevious()), current, title,
                                       DisplayColumns(Trimmed(View(title))), row.columns);
}

// A row as wide as the title above it in the columns the title shows, of any one mark: a
// reader sees the title underlined whatever mark the author drew, and a title of full-width
// letters ("\xEF\xBC\xA1\xEF\xBC\xA2" over "====") spans twice its characters. The row
// starts at the title's indent, the title stands apart above (blank line, rule or top) and a
// blank line or nothing follows the row; or a like row over the title frames it, the title
// within the rows' ends.
static bool UnderlinesInColumns(const UnderlineScene& s) {
  const PreHTML& title = *s.previous.Line();
  if (!s.repeated || s.current.Line() == nullptr || s.current.Line()->GetPrevious() != &title ||
      !IsBlankOrFormFeed(s.next.Line()))
    return false;
  const MarkRow row = RowOfOneMark(s.current.Line()->GetLineView().trimmed);
  const std::string_view text = Trimmed(View(title));
  if (row.count == 0 || !IsShortTitle(text) || IsSentence(text, title.Characters()))
    return false;
  const int columns = DisplayColumns(text);
  const PreHTML* above = AsLine(title.GetPrevious());
  if (title.GetIndent() == s.current.Indent() && columns == row.columns &&
      (IsBlankOrFormFeed(above) || above->HasFlag(kFlagRuleLine)))
    return true;
  return IsFrameTopOf(above, s.current, title, columns, row.columns);
}

// A shape of a title over the rule below it, and the rule that takes the title for a heading
// by that shape. A near shape is an underline drawn for the title; an exact one shows the
// title underlined where underlined headings were not expected.
struct TitleShape {
  bool (*fits)(const UnderlineScene&);
  LineRule rule;
  bool near;
  bool exact;
};

// The shapes in the order they are judged: the first near shape that fits names the heading's
// rule. A framed title and a wrapped item take their own rules where the heading is written,
// whatever shape drew the rule under them.
static constexpr TitleShape kTitleShapes[] = {
    {StopsBeforeAside, LineRule::UnderlinedBeforeAside, true, false},
    {RunsPastTitle, LineRule::UnderlinedPastTitleEnd, true, false},
    {IsLongRuleUnderTitle, LineRule::TitleOverLongRule, true, true},
    {EndsUnderTitle, LineRule::UnderlinedHeading, true, false},
    {UnderlinesBlock, LineRule::UnderlinedHeading, true, false},
    {ClosesFrame, LineRule::UnderlinedHeading, true, true},
    {UnderlinesWrappedItem, LineRule::UnderlinedHeading, true, false},
    {UnderlinesExactly, LineRule::UnderlinedHeading, false, true},
    {UnderlinesInColumns, LineRule::UnderlinedHeading, true, true},
};

// The first near shape (exact set: the first exact shape) that the title over the rule fits;
// null when it fits none, or no line stands above the rule.
const TitleShape* FittingTitleShape(const UnderlineScene& scene, bool exact) {
  if (scene.previous.Line() == nullptr)
    return nullptr;
  for (const TitleShape& shape : kTitleShapes) {
    if ((exact ? shape.exact : shape.near) && shape.fits(scene))
      return &shape;
  }
  return nullptr;
}

// The fewest words of running text.
constexpr int kRunningTextWords = 3;

// The number of words of letters in text (runs of letters, whatever stands between them).
static int LetterWords(std::string_view text, const CharacterSet& characters) {
  int words = 0;
  bool inWord = false;
  for (const Character c : CharactersOf(text, characters)) {
    const bool letter = c.IsLetter();
    words += letter && !inWord ? 1 : 0;
    inWord = letter;
  }
  return words;
}

// Whether the line under a rule reads as running text, no denominator and no row of a table:
// it sets no columns apart, and it ends a sentence ("   Yes, at the desk.") or holds words and
// spans more than half the rule (the first line of an answer set in under its question). A
// denominator is a short formula ("n - 1" under "-------------").
static bool ReadsAsTextUnderRule(const WindowLine& rule, const PreHTML& below) {
  const std::string_view text = Trimmed(View(below));
  if (text.find(kColumnGap) != std::string_view::npos)
    return false;
  if (EndsSentence(text, below.Characters()))
    return true;
  const int ruleSpan = rule.Length() - std::max(rule.Indent(), 0);
  return LetterWords(text, below.Characters()) >= kRunningTextWords && 2 * CharacterCount(text) > ruleSpan;
}

// A rule that underlines the title above it exactly, with a line of running text directly
// below it set in from its start ("8. How do I ask for a box that another reader has taken?"
// over as many '~' over "   The keeper writes each box ..."): the text of the section starts
// without a blank line, and the rule is the title's underline, no fraction bar.
static bool UnderlinesOverText(const WindowLine& current, const WindowLine& previous,
                               const WindowLine& next, bool repeated) {
  if (!repeated || previous.Line() == nullptr || next.Line() == nullptr ||
      previous.Line()->GetIndent() != current.Indent())
    return false;
  const std::string_view title = Trimmed(View(*previous.Line()));
  const int span = current.Length() - std::max(current.Indent(), 0);
  return CharacterCount(title) == span && title.find(kColumnGap) == std::string_view::npos &&
         ReadsAsTextUnderRule(current, *next.Line());
}

// What sets off the aside a title may carry after its words ("Unpacking and Installation --
// quick overview").
inline constexpr std::string_view kAsideDash = " -- ";

// A row under a title's words up to the aside it sets off with a dash, and no further
// ("Unpacking and Installation -- quick overview" over 26 '='): the author underlined the title
// and left the aside out.
static bool UnderlinesTitleBeforeAside(const WindowLine& current, const PreHTML& title,
                                       bool repeated) {
  if (!repeated || title.GetIndent() != current.Indent())
    return false;
  const std::string_view text = Trimmed(View(title));
  const std::size_t aside = text.find(kAsideDash);
  if (aside == std::string_view::npos || aside == 0)
    return false;
  const int span = current.Length() - std::max(current.Indent(), 0);
  return CharacterCount(text.substr(0, aside)) == span;
}

// A row drawn from a title's first column a few characters past its end ("Where the maps go"
// over 22 '='): the author underlined the title and let the row run on. The title sets no
// columns apart: a row under the header of a table's columns runs past the last header to
// where the last column's values end.
static bool UnderlinesPastTitleEnd(const WindowLine& current, const PreHTML& title,
                                   bool repeated) {
  // The most a row runs past its title: rows of a few characters more than the title were
  // drawn for it, and rules under a short line that run on far across the page were not.
  constexpr int kLongestOverrun = 10;
  if (!repeated || title.GetIndent() != current.Indent())
    return false;
  const std::string_view text = Trimmed(View(title));
  if (text.empty() || text.find(kColumnGap) != std::string_view::npos)
    return false;
  const int span = current.Length() - std::max(current.Indent(), 0);
  const int overrun = span - DisplayColumns(text);
  return overrun > 0 && overrun <= kLongestOverrun;
}

// A row of '*', the first underline level, under a line that has text directly above it is
// still that line's underline: the title of a document or chapter set directly under a line
// of text, a block of more than two lines or a long line ("Getting Started" over
// "***************"). A row that repeats a row above it closes a fenced listing instead.
static bool IsTitleRowUnderText(PreHTML& title, std::string_view row, bool repeated) {
  return repeated && row.front() == '*' && FindOpeningFence(title, row) == nullptr;
}

// Marks the like row over the title above current as a rule line, where it frames that title
// with current, and returns it (null where there is none): the frame's top then goes with the
// title as the top of a frame of an underline character does.
static PreHTML* MarkFrameTop(const WindowLine& previous, const WindowLine& current) {
  PreHTML* top = AsLine(previous.Line()->GetPrevious());
  if (top == nullptr || IsBlankOrFormFeed(top) || top->GetIndent() != current.Indent() ||
      top->GetLineView().trimmed != current.Line()->GetLineView().trimmed)
    return nullptr;
  top->SetFlag(kFlagRuleLine, true);
  return top;
}

// Where a line of underline characters ends and how it is drawn: whether dots are among its
// characters and whether it repeats one character.
struct UnderlineScan {
  std::size_t end = 0;
  bool dotted = false;
  bool repeated = true;
};

static UnderlineScan ScanUnderline(std::string_view text) {
  UnderlineScan scan;
  for (; scan.end < text.size(); ++scan.end) {
    const char c = text[scan.end];
    if (c == ' ' ? !(scan.end + 1 < text.size() && IsAsciiSpacedUnderlineChar(text[scan.end + 1]))
                 : !IsAsciiUnderlineChar(c))
      break;
    scan.dotted = scan.dotted || c == '.';
    scan.repeated = scan.repeated && (scan.end == 0 || c == text[scan.end - 1]);
  }
  return scan;
}

// Whether a line of underline characters is read as a rule at all: it spans the line, and it
// is one word or holds spaced dashes; a row of dots is long and of dots alone (a shorter one
// is a leader or an ellipsis).
static bool ReadsAsRule(const WindowLine& current, std::string_view text, const UnderlineScan& scan,
                        int firstWordLength) {
  const int scanned = static_cast<int>(scan.end);
  const int indent = std::max(current.Indent(), 0);
  const bool wholeLine = scanned == current.Length() || scanned == current.LastNonBlankColumn() ||
                         scanned + indent == current.Length() ||
                         scanned + indent == current.LastNonBlankColumn();
  if (!wholeLine || (!Contains(text, "- ") && !IsOneWordLine(current, firstWordLength)))
    return false;
  return !scan.dotted || (scan.repeated && firstWordLength >= 5);
}

// A row of three or more of one mark drawn for the title above it by eye, as a row of an
// underline character is: it starts at the title's indent, the title stands apart above, and
// the row fits a near shape of the title's (it ends within a few columns of the title's end,
// runs a few past it, stops before its aside, closes a frame round it). A reader sees the
// title underlined whatever punctuation the author drew it with. Two rows of three marks
// round a line open and close a docstring or a fenced listing ("'''" over "Doc" over "'''"),
// so a row of three underlines only a title with no row over it; a row set in from the line
// above closes a quotation; and text set in further than the title directly under the row
// makes the title the label of that text ("  Version 0 superblocks" over a row of quotes over
// its answer set in), no heading.
static bool UnderlinesTitleApart(const UnderlineScene& s, const MarkRow& row) {
  constexpr int kShortestRow = 3;
  constexpr int kDelimiterRow = 3;
  const PreHTML& title = *s.previous.Line();
  const PreHTML* below = s.next.Line();
  if (row.count < kShortestRow ||
      (row.count == kDelimiterRow && !IsBlankOrFormFeed(AsLine(title.GetPrevious()))) ||
      title.GetIndent() != s.current.Indent() ||
      !StandsApartAbove(title) ||
      (!IsBlankOrFormFeed(below) && below->GetIndent() > title.GetIndent()))
    return false;
  return FittingTitleShape(s, false) != nullptr;
}

void TestUnderlineLine(FileControl& fc, AnalysisStatistics& statistics, PreHTML& line,
                       const WindowLine& beforePrevious, const WindowLine& previous,
                       const WindowLine& current, const WindowLine& next, int firstWordLength,
                       const Proposer& propose) {
  const std::string_view text = line.GetLineView().trimmed;
  if (text.empty() || !IsUntyped(current.Type()))
    return;
  // A line that opens with an ASCII letter, digit or control byte is no row of marks: most
  // lines stop here, before their first character is read.
  const auto opening = static_cast<unsigned char>(text[0]);
  if (opening < 0x80 && !IsAsciiPunctuation(text[0]))
    return;
  const char mark = RuleMarkKey(text);

  // The rule's characters are read first: most lines stop at their first byte, and only a
  // line made of them is searched for the spaced dashes it needs unless it is one word. A row
  // of any other mark is a rule only where it underlines or frames the title above it, in
  // the title's columns: elsewhere such a row is a drawing, a border, a separator or code.
  UnderlineScan scan;
  if (IsAsciiUnderlineChar(text[0])) {
    scan = ScanUnderline(text);
    if (!ReadsAsRule(current, text, scan, firstWordLength))
      return;
  } else {
    const MarkRow row = RowOfOneMark(text);
    if (row.count == 0)
      return;
    const UnderlineScene scene{fc, beforePrevious, previous, current, next, mark, true};
    if (previous.Line() == nullptr ||
        (!UnderlinesInColumns(scene) && !UnderlinesTitleApart(scene, row))) {
      // A row of three marks or more directly under a line of text is refused with a note:
      // that line is what a reader would take for its title.
      const PreHTML* above = AsLine(line.GetPrevious());
      Context* ctx = fc.pGetContext();
      if (ctx != nullptr && row.count >= 3 && !IsBlankOrFormFeed(above) &&
          !above->HasFlag(kFlagRuleLine))
        NoteWhy(*ctx, line, "Underline", WhyKind::Refuses, LineRule::UnderlinedHeading,
                "a row of one mark under a line of another width, or not set apart");
      return;
    }
    scan.end = text.size();
  }
  const std::size_t end = scan.end;
  const bool repeated = scan.repeated;
  // Rule characters that open or close a comment or hold "//" ("/**", "*/", "//*") make a
  // line of program source: it underlines nothing and is no rule, which would drop it.
  if (LooksLikeSourceCode(line.GetTidy(), false))
    return;
  // The like row over a title framed with another mark is the frame's top, as a rule of an
  // underline character over it is.
  PreHTML* frameTop = IsAsciiUnderlineChar(text[0]) ? nullptr : MarkFrameTop(previous, current);

  // The top or bottom edge of a box drawn with one character ("*****" over "*  text  *")
  // underlines nothing and is no horizontal rule: it stays a line of the drawing, as typed.
  if (repeated && (IsBoxSide(AsLine(line.GetPrevious()), line, mark) ||
                   IsBoxSide(next.Line(), line, mark))) {
    return propose(line, Verdict()
                             .Type(kTypeUntyped, LineRule::BoxEdge)
                             .Kept(LayoutStrength::Code, LayoutRule::BoxEdge));
  }
  if (repeated) {
    line.SetFlag(kFlagRuleLine, true);
  } else {
    propose(line, Verdict().Kept(LayoutStrength::Code, LayoutRule::MixedRule));
    // A line drawn with '+' corners or ticks ("+------+", "+-+-+-+") is the edge of a box or
    // the tick ruler of a bit diagram: it underlines nothing and is no horizontal rule (either
    // would drop its characters), so it stays a pre-formatted line of the drawing.
    if (text.substr(0, end).find('+') != std::string_view::npos)
      return;
  }

  const UnderlineScene scene{fc, beforePrevious, previous, current, next, mark, repeated};
  const TitleShape* shape = FittingTitleShape(scene, false);
  const bool near = shape != nullptr;
  const bool afterText = previous.Line() != nullptr && !StandsApartAbove(*previous.Line()) &&
                         UnderlinedAfterText(*previous.Line(), current, mark, repeated);
  const bool apart =
      previous.Line() != nullptr && (StandsApartAbove(*previous.Line()) || afterText);
  const bool close = near && apart;
  if (IsDecoratedHeadingType(previous.Type()) && previous.Line() != nullptr) {
    // The character that underlines a numbered heading is noted with the heading's level.
    Verdict underline = Verdict().Type(kUnderlinesPrevious, LineRule::UnderlineOfHeading);
    if (repeated && IsLevelHeadingType(previous.Type()))
      underline = underline.Moves(HeadingMove::NumberedUnderline,
                                  previous.Type() - kTypeHeading1, mark);
    // The top of a frame of another mark was read as text, no rule line: it goes with the
    // heading all the same.
    if (frameTop != nullptr)
      propose(*frameTop, Verdict()
                             .Type(kTypeHeaderNull, LineRule::OverlineOfHeading)
                             .Text(LayoutRule::Heading));
    else
      AbsorbOverline(beforePrevious, propose);
    propose(*previous.Line(), Verdict().SetsFlags(kFlagUnderlined));
    return propose(line, underline);
  }
  if (repeated && previous.Line() != nullptr && !StandsApartAbove(*previous.Line()))
    KeepFencedListing(fc, *previous.Line(), text);
  // A rule over a title centred under it, with a blank line above it, has no numerator: it
  // closes the section above, and the title heads the next.
  const bool fractionShape =
      IsFractionBar(current, next) &&
      !IsTitleUnderRule(line, *next.Line(), fc.GetInt(PolicyId::PageWidth));
  const bool overText = fractionShape && UnderlinesOverText(current, previous, next, repeated);
  if (fractionShape && !overText) {
    const Verdict bar = Verdict().Kept(LayoutStrength::Code, LayoutRule::FractionBar);
    propose(line, bar);
    if (previous.Line() != nullptr && IsUntyped(previous.Type()) && close)
      propose(*previous.Line(), bar);
    return;
  }
  const bool lookForUnderlines = fc.GetInt(PolicyId::LookForUnderlinedText) != 0;
  const bool titleRow = near && !apart && IsTitleRowUnderText(*previous.Line(), text, repeated);
  const LineRule headingRule = afterText ? LineRule::UnderlinedAfterText
                               : near    ? shape->rule
                                         : LineRule::UnderlinedHeading;
  if (lookForUnderlines || fc.Switches().underlinedHeadings.on) {
    const int title = TryUnderlinedHeading(fc, statistics, beforePrevious, previous, current, next,
                                           mark, repeated, close || titleRow, headingRule,
                                           propose);
    if (title != kNotClassified) {
      EndUnderlinedText(previous, title, propose);
      return propose(line, Verdict().Type(kUnderlinesPrevious,
                                          titleRow   ? LineRule::TitleRowUnderText
                                          : overText ? LineRule::UnderlineOverText
                                                     : LineRule::UnderlineOfNewHeading));
    }
  }
  // A rule that closes a drawing, directly under its last line and over a blank line,
  // underlining nothing, is drawn with it (the bottom edge of a box of '*', the stroke joining
  // two arrows): as a horizontal rule it would drop its characters. A rule between rows goes
  // on separating them.
  if (!close && EndsDrawnBlock(previous, text) && IsBlankOrFormFeed(next.Line())) {
    return propose(line, Verdict()
                             .Type(kTypeUntyped, LineRule::RuleInDrawnBlock)
                             .Kept(LayoutStrength::Code, LayoutRule::RuleClosesDrawing));
  }
  if (!lookForUnderlines || !close || previous.Line() == nullptr)
    return propose(line, Verdict().Type(kTypeLine, LineRule::RuleLine));
  // An underline across the whole page separates rather than underlines.
  if (std::abs(current.Length() - fc.GetInt(PolicyId::PageWidth)) <= 2) {
    return propose(line, Verdict()
                             .Type(kTypeLine, LineRule::PageWideRule)
                             .Fact(&LineFacts::pageWideRule));
  }
  propose(*previous.Line(), Verdict().SetsFlags(kFlagUnderlined));
  EndUnderlinedText(previous, previous.Type(), propose);
  propose(line, Verdict().Type(kUnderlinesPrevious, LineRule::UnderlineOfText));
}
