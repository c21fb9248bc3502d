#include "analysis/HeadingDetection.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "analysis/HeadingChecks.h"
#include "analysis/HeadingState.h"
#include "analysis/WhyNotes.h"
#include "analysis/LineAnalysis.h"
#include "analysis/LineShapes.h"
#include "analysis/PreHTML.h"
#include "analysis/TextViews.h"
#include "engine/Context.h"
#include "engine/Tracker.h"
#include "policy/FileControl.h"
#include "policy/HeadDetails.h"
#include "policy/PolicyCalculation.h"
#include "policy/TextClassification.h"
#include "text/CharacterUtils.h"
#include "text/NameIndex.h"
#include "text/StatementTypes.h"
#include "text/TextString.h"

// ---- The heading-candidate test ----

// The word at index (from 1) of text, words split at runs of blanks after the indent.
static void WordOfLine(const TextString& text, int index, TextString& out) {
  out.SetEmpty();
  const std::string_view view = View(text);
  std::size_t at = 0;
  for (int word = 1; at < view.size(); ++word) {
    while (at < view.size() && BlankBytesAt(view, at) > 0)
      at += BlankBytesAt(view, at);
    const std::size_t start = at;
    while (at < view.size() && BlankBytesAt(view, at) == 0)
      ++at;
    if (word == index) {
      if (at > start)
        out.AssignBytes(view.data() + start, static_cast<int>(at - start));
      return;
    }
  }
}

// The column the headings of a level keep to. The chapters of a document with too few of them
// for their column to be learnt (two chapters) stand where their sections do, or at the margin:
// measured against the unset column (-1) a chapter at the margin would stand one column too
// far in and be refused while its sections are headings. Deeper levels keep the unset column,
// which refuses stray numbers set in (the rows of a table of versions).
static int ExpectedHeadingIndent(const FileControl::RecognisedHeadings& details, int depth) {
  const int learnt = details.headings[depth].indent;
  if (learnt >= 0 || depth != 0) return learnt;
  return std::max(details.headings[1].indent, 0);
}

// A line that should become an underlined heading: its indent must agree with the level's
// underlined headings so far, or lie near the centre of the page.
static bool UnderlinedIndentAcceptable(Context& ctx, FileControl& fc, const PreHTML& line,
                                       int levelHint) {
  if (ctx.AnalysisPass != 0 || fc.GetInt(PolicyId::CheckIndentationForConsistency) == 0)
    return true;
  const bool centred = line.HasFlag(kFlagCentred);
  const int indent = line.GetIndent();
  TextStats& indents =
      ctx.Statistics.underlinedHeadings[static_cast<std::size_t>(levelHint)].indents;
  const TextStatsEntry* usual = indents.GetByRank(1);
  if (usual != nullptr && usual->frequency > 2) return centred || indent == usual->value;
  const int offCentre =
      std::abs((fc.GetInt(PolicyId::PageWidth) - line.GetLineLength() - indent) / 2);
  const ReadingSwitch underlined = fc.Switches().underlinedHeadings;
  const bool explicitlyExpected = underlined.set && underlined.on;
  if (explicitlyExpected) return centred || offCentre < 8 || indent <= 6;
  return centred || offCentre < 6 || indent <= 4;
}

// "<lead>\"<number>\" in <last> at <indent> instead of <expected>"
static void ReportWrongIndent(Context& ctx, PreHTML& line, const char* lead,
                              const SectionNumberFields& numbers, int depth, int expected) {
  TextString message(lead);
  AppendNumberInLast(ctx, message, numbers, depth);
  message.Append(" at ");
  message.AppendNumber('1', line.GetIndent(), 0);
  message.Append(" instead of ");
  message.AppendNumber('1', expected, 0);
  line.ReportLineMessage(ctx, message.GetText(), 2);
}

// A heading line at least this long may have its title wrapped onto the next line; the first
// line of a paragraph is as long.
constexpr int kFullLine = 60;

// The end of a title wrapped at its number's column: a word or a few, ending no sentence or
// clause ("Licenses").
static bool IsShortTitleTail(std::string_view tail) {
  constexpr long kTailWords = 3;
  constexpr std::size_t kTailLength = 30;
  return tail.size() <= kTailLength &&
         std::count(tail.begin(), tail.end(), ' ') + 1 <= kTailWords &&
         std::string_view(".!?:;,").find(tail.back()) == std::string_view::npos;
}

bool EndsAsQuestion(std::string_view text) {
  while (!text.empty() && std::string_view("\"')]").find(text.back()) != std::string_view::npos)
    text.remove_suffix(1);
  return !text.empty() && text.back() == '?';
}

// The line opens a round bracket that it does not close.
static bool LeavesBracketOpen(std::string_view text) {
  int open = 0;
  for (const char c : text) {
    if (c == '(')
      ++open;
    else if (c == ')' && open > 0)
      --open;
  }
  return open > 0;
}

bool WrapsAtNumbersColumn(const PreHTML& heading, const PreHTML& tail) {
  return tail.GetIndent() == heading.GetIndent() ||
         (tail.GetIndent() == 0 && heading.GetIndent() == 1);
}

// The second line of a paragraph runs on or ends a sentence; the end of a wrapped title does
// neither ("19.6.1.1 Changes to ... Conserve IP" over "Addresses" at the title's column,
// "10.4. Distributing ... With Secondary" over "Licenses" at the number's).
bool IsWrappedTitleTail(const PreHTML& heading, const PreHTML& tail, int titleColumn) {
  const auto* after = dynamic_cast<const PreHTML*>(tail.GetNext());
  const std::string_view text = Trimmed(View(tail));
  if (heading.GetLineLength() < kFullLine || text.empty() ||
      (after != nullptr && !HoldsBlanksAlone(View(*after))))
    return false;
  // A question goes on from its first line to its question mark, whatever the case of the word
  // it wraps at ("24. The licence says ... So" over "    what do I need to do?"), and to the
  // quote it closes there.
  if (tail.GetIndent() == titleColumn &&
      (tail.GetLineView().first.IsUpper() || EndsAsQuestion(text)))
    return true;
  // The same at the number's column ("4.3. How do I convert ... to" over "look like this?"),
  // and a title that wraps inside the brackets it opened goes on to where it closes them
  // ("5.4. My RE isn't matching. (Or, \"Greedy vs." over "     stingy matching\")"). A
  // question set apart under a blank line ends there however long its end: the questions of a
  // list of questions wrap at the margin as its answers do.
  constexpr std::size_t kShortTail = 30;
  if (WrapsAtNumbersColumn(heading, tail) && EndsAsQuestion(text) &&
      (text.size() <= kShortTail || IsBlankLine(heading.GetPrevious())))
    return true;
  if (tail.GetIndent() == titleColumn && text.back() == ')' && LeavesBracketOpen(View(heading)))
    return true;
  return tail.GetLineView().first.IsUpper() && tail.GetIndent() == heading.GetIndent() &&
         IsShortTitleTail(text);
}

// A line of nearly full width whose next line holds text set no further in than the line's
// title: the first line of a numbered paragraph, not a title wrapped onto a second line.
static bool RunsOnAsParagraph(const PreHTML& line, int wordIndex) {
  const auto* next = dynamic_cast<const PreHTML*>(line.GetNext());
  if (next == nullptr || line.GetLineLength() < kFullLine || next->GetLineLength() == 0)
    return false;
  const int titleColumn = TitleColumnOf(line, wordIndex);
  if (next->GetIndent() > titleColumn)
    return false;
  // A question ends at its question mark, and a line ending in a colon introduces what is set
  // in under it: a line set in at neither its number's column nor its title's goes on with no
  // sentence of it (a program quoted under "4.6. Why doesn't ... this program?", a message
  // under "3.3. My program dies, printing a message like this along the way:"), while a
  // paragraph that runs on wraps at one of them.
  const std::string_view text = Trimmed(View(line));
  if ((EndsAsQuestion(text) || (!text.empty() && text.back() == ':')) &&
      next->GetIndent() > line.GetIndent() && next->GetIndent() != titleColumn)
    return false;
  return !IsWrappedTitleTail(line, *next, titleColumn);
}

// Every field of the number down to depth is a number: a hardware address row
// ("0D-1E-15-BA-DD-06") begins with a digit and ends in one, but letters in its other fields
// make it no section number.
static bool AllFieldsNumeric(const SectionNumberFields& numbers, int depth) {
  for (int i = 0; i <= depth; ++i)
    if (numbers[static_cast<std::size_t>(i)] == -1) return false;
  return true;
}

// A chapter number of one digit set one column further in than the chapters' column, in a
// document whose chapters run past 9 (the last chapter number the analysis pass reached, as
// the policy calculation keeps it): its number is right-aligned with the two-digit ones, its
// title starts where theirs do (" 9. Why" beside "10. How").
static bool IsRightAlignedChapter(Context& ctx, const HeadDetails& chapters, const PreHTML& line,
                                  int number, int difference) {
  if (difference != 1 || number < 0 || number > 9 || chapters.furtherValue1 < 10 ||
      !IsPlainChapterNumber(line))
    return false;
  // It follows the chapter before it, as the chapters do; an item of a list below a chapter
  // repeats or skips numbers.
  const int last = SectionLevelState(ctx, 0).lastNumber;
  return last < 0 ? number <= 1 : number == last + 1;
}

// A title after its number: a few words that end no sentence or clause ("1. Build
// Dependencies"), unlike the steps of a numbered list ("1. Open the box.", "3. Check that:").
bool HasTitleShape(const PreHTML& line) { return IsTitleShaped(Trimmed(View(line))); }

bool IsTitleShaped(std::string_view text) {
  constexpr std::size_t kLongestTitle = 60;
  return !text.empty() && text.size() <= kLongestTitle &&
         std::string_view(".:;,").find(text.back()) == std::string_view::npos;
}

// The line's number or its title starts where the last chapter's did.
static bool AtChaptersColumn(const PreHTML& line, const HeadingState& state,
                             int wordIndex) {
  return line.GetIndent() == state.lastChapterIndent ||
         TitleColumnOf(line, wordIndex) == state.lastChapterTitleColumn;
}

// The character that ends the number at wordIndex: '.' in "9. Tools", ' ' in "9 Tools".
static char NumberEndOf(const PreHTML& line, int wordIndex) {
  const int titleColumn = TitleColumnOf(line, wordIndex);
  std::size_t at = static_cast<std::size_t>(titleColumn);
  const std::string_view text = View(line);
  while (at > 0 && at <= text.size() && text[at - 1] == ' ')
    --at;
  return at > 0 && at < text.size() && text[at - 1] == '.' ? '.' : ' ';
}

// The title after a restarted number is written as the chapters' titles are: its number ends
// as theirs do ("1." after "9."), and the title opens with a letter or a digit. The options of
// a command listed under a chapter ("1 -q ...", "2 -d ..." under "9. Tools") are numbered
// otherwise.
static bool WrittenAsTheChapters(const PreHTML& line, const HeadingState& state,
                                 int wordIndex) {
  const std::string_view text = View(line);
  const std::size_t title = static_cast<std::size_t>(TitleColumnOf(line, wordIndex));
  if (title >= text.size())
    return false;
  const Character opening = line.Characters().At(text, title);
  return (opening.IsLetter() || opening.kind == CharClass::Digit) &&
         (state.lastChapterNumberEnd == 0 ||
          NumberEndOf(line, wordIndex) == state.lastChapterNumberEnd);
}

// The numbering of the chapters starts again: a chapter numbered as the first section, after
// higher chapters, set apart at the chapters' column with a title's shape, begins a new part
// of the document (the next release of a list of changes, an appendix numbered on its own:
// "1. New Features" after "2. New Features" of the release before). It stands at the chapters'
// column: where their numbers start, or where their titles start, as numbers of two digits
// are set out by one (" 9. How" beside "10. Why"). The steps of a numbered list under a
// section stand elsewhere, run on into their text or end as sentences.
// A section numbered past the next number of its own level under the chapter and sections
// it belongs to ("5.5" after "5.1", "1.99" after "1.6", "6.0.5" directly under "6.0"), set as
// a title apart: at the margin, between blank lines, no sentence. The author skipped numbers;
// the section is a heading all the same, and the numbers go on from it.
static bool SkipsNumbersAsTitleApart(Context& ctx, const PreHTML& line,
                                     const SectionNumberFields& numbers, int depth) {
  constexpr std::size_t kLongestTitle = 72;
  if (depth <= 0 || depth > kMaxSectionDepth || line.GetIndent() != 0) return false;
  // A level numbered 0 under its chapter ("6.0.5" under "6.0") is the chapter's own.
  for (int i = 0; i < depth; ++i) {
    const int field = numbers[static_cast<std::size_t>(i)];
    const int last = SectionLevelState(ctx, i).lastNumber;
    if (field != last && !(i > 0 && field == 0 && last < 0)) return false;
  }
  const int n = numbers[static_cast<std::size_t>(depth)];
  const int last = SectionLevelState(ctx, depth).lastNumber;
  if (last < 0 ? n <= 1 : n <= last + 2) return false;
  const std::string_view text = Trimmed(View(line));
  return text.size() <= kLongestTitle && !EndsSentence(text) &&
         IsBlankLine(line.GetPrevious()) && IsBlankLine(line.GetNext());
}

static bool RestartsNumbering(Context& ctx, FileControl& fc, const PreHTML& line,
                              const HeadingState& state, int number, int wordIndex) {
  return state.headingAccepted != 0 && state.inContentsList == 0 &&
         number == fc.GetInt(PolicyId::FirstSectionNumber) &&
         SectionLevelState(ctx, 0).lastNumber > number &&
         AtChaptersColumn(line, state, wordIndex) && StandsApart(line) && HasTitleShape(line) &&
         WrittenAsTheChapters(line, state, wordIndex);
}

// The sections of a chapter numbered on their own, from 1, under the chapter ("9 Compression
// Choices" over "1 -q  Image Quality ...", "2 -d  Chroma ...", and then "10 Image
// Organization"): each stands apart at the chapters' column with a title's shape, its number
// plain as the chapters' are (no item's label, "1)") and below the chapter's; the first
// follows the chapter with no heading between, each other one the section before it, one on.
// The chapters' numbers go on around them. Only the passes after the analysis take them:
// there they are numbers below the chapter, refused, so that what the analysis counts for the
// policy calculation are the chapters.
static bool IsSectionOfChapter(Context& ctx, const HeadingState& state,
                               const PreHTML& line, int number, int wordIndex) {
  const int chapter = SectionLevelState(ctx, 0).lastNumber;
  if (wordIndex != 1 || state.headingAccepted == 0 || state.inContentsList != 0 ||
      number >= chapter || line.GetIndent() != state.lastChapterIndent)
    return false;
  const bool first = number == 1 && state.lastHeadingType == kTypeHeading1 &&
                     SectionLevelState(ctx, 1).lastNumber < 0;
  const bool next = state.sectionsOfChapter > 0 && number == state.sectionsOfChapter + 1 &&
                    state.lastHeadingType == kTypeHeading2;
  return (first || next) && IsPlainChapterNumber(line) && StandsApart(line) &&
         HasTitleShape(line);
}

// Takes the line as the next section of the last chapter: its number becomes the chapter's
// and its own, one level down, and the state moves on to it.
static HeadingVerdict TakeSectionOfChapter(Context& ctx, HeadingState& state,
                                           PreHTML& line, int number) {
  const int chapter = SectionLevelState(ctx, 0).lastNumber;
  line.SetSectionNumber(0, chapter);
  line.SetSectionNumber(1, number);
  for (int i = 2; i < kSectionLevels; ++i)
    line.SetSectionNumber(i, -1);
  line.SetSectionDepth(1);
  for (int i = 0; i < kSectionLevels; ++i) {
    HeadingLevelStats& level = SectionLevelState(ctx, i);
    if (i <= 1) {
      level.previousContentsMark = level.contentsMark;
      level.contentsMark = 0;
    }
    if (i == 1) {
      level.previousNumber = level.lastNumber;
      level.lastNumber = number;
    } else if (i > 1) {
      level.previousNumber = -1;
      level.lastNumber = -1;
    }
  }
  state.sectionsOfChapter = number;
  state.numberedSinceUnderlined = 1;
  return {kTypeHeading2, LineRule::SectionOfChapter, false};
}

// The heading test moved the numbering on to line, as it does for a heading and for a
// number it refuses only as running on into its next line: every level of the line's number
// down to its depth is the last number of that level.
static bool NumberingStandsAt(Context& ctx, const PreHTML& line) {
  const int depth = line.GetSectionDepth();
  if (depth < 0 || depth > kMaxSectionDepth) return false;
  for (int i = 0; i <= depth; ++i) {
    const int n = line.GetSectionNumber(i);
    if (n < 0 || n != SectionLevelState(ctx, i).lastNumber) return false;
  }
  return true;
}

bool IsTitleOverLines(Context& ctx, FileControl& fc, const PreHTML& first, const PreHTML& second,
                      const PreHTML& last, int lines) {
  // A question's title runs over three lines; where the document's numbered sections are
  // questions, any title runs over two to five, however it ends.
  constexpr int kQuestionLines = 3;
  constexpr int kLongestTitleLines = 5;
  const bool questions = fc.GetRecognisedHeadings().questionSections != 0;
  if (questions ? lines < 2 || lines > kLongestTitleLines : lines != kQuestionLines)
    return false;
  const int type = first.GetLineType();
  if ((type != kTypeNumberedBullet && !IsUntyped(type)) || first.GetLineLength() < kFullLine ||
      !IsBlankLine(first.GetPrevious()) || !NumberingStandsAt(ctx, first))
    return false;
  // A chapter's number is plain and stands where the chapters taken so far do (the first
  // chapter, where the heading test placed it).
  const HeadingState& state = HeadingStateOf(fc);
  if (first.GetSectionDepth() == 0 &&
      (!IsPlainChapterNumber(first) ||
       (state.lastChapterIndent >= 0 && !AtChaptersColumn(first, state, 1))))
    return false;
  // The question goes on at its title's column or at its number's, every line alike.
  const int column = second.GetIndent();
  if (column != TitleColumnOf(first, 1) && column != first.GetIndent())
    return false;
  for (const PreHTML* line = &second; line != &last;) {
    line = dynamic_cast<const PreHTML*>(line->GetNext());
    if (line == nullptr || line->GetIndent() != column)
      return false;
  }
  return (questions || EndsAsQuestion(Trimmed(View(last)))) && IsBlankLine(last.GetNext());
}

void NoteSectionQuestion(Context& ctx, const PreHTML& line) {
  constexpr int kQuestionLines = 5;
  AnalysisStatistics& statistics = ctx.Statistics;
  const int open = statistics.openSectionLine;
  if (open <= 0)
    return;
  const int at = line.GetStartPosition().GetColumn();
  if (at - open >= kQuestionLines || (at > open && IsBlankLine(line.GetPrevious()))) {
    statistics.openSectionLine = 0;
    return;
  }
  if (EndsAsQuestion(Trimmed(View(line)))) {
    ++statistics.numberedQuestions;
    statistics.openSectionLine = 0;
  }
}

// A numbered section set apart at the margin, taken by the checks in the analysis pass, is
// counted; its question is looked for on this line and the few under it.
static void NoteSectionApart(Context& ctx, const PreHTML& line, int depth, int type) {
  if (ctx.AnalysisPass == 0 || depth < 1 || IsContentsHeadingType(type) || line.GetIndent() != 0)
    return;
  const auto* above = dynamic_cast<const PreHTML*>(line.GetPrevious());
  if (above != nullptr && !IsBlankLine(above) && !above->HasFlag(kFlagRuleLine))
    return;
  AnalysisStatistics& statistics = ctx.Statistics;
  ++statistics.numberedSectionsApart;
  statistics.openSectionLine = line.GetStartPosition().GetColumn();
  NoteSectionQuestion(ctx, line);
}

// The text after the number is written as a sentence, not as a title in capitals ending with a
// full stop ("5. Conveying Modified Source Versions."): more of its longer words after the first
// start with a small letter than with a capital ("Move the cursor to the line marked --->.").
static bool IsWrittenAsASentence(const PreHTML& line) {
  constexpr std::size_t kLongWord = 4;
  const std::string_view text = Trimmed(View(line));
  int lower = 0;
  int upper = 0;
  int word = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (end - at >= kLongWord && word >= 2) {
      const Character opening = line.Characters().At(text, at);
      lower += opening.IsLower() ? 1 : 0;
      upper += opening.IsUpper() ? 1 : 0;
    }
    if (end > at) ++word;
    at = end + 1;
  }
  return lower > upper;
}

// Whether the paragraph that ends at last is running text that starts no further in than
// indent: no line of it is a heading, an entry or an item, one of them is a line of running
// text, and its first line stands at indent or to the left of it. A note whose lines hang under
// its first word ("NOTE: You may see the cursor ..." over "      This happens when ...") is
// such a paragraph, whose last line is set in further or short.
static bool IsProseParagraphAbove(const PreHTML& last, int indent) {
  // The farthest up a paragraph is read; the lines lie in the window.
  constexpr int kParagraphReach = 8;
  const PreHTML* first = &last;
  bool running = false;
  for (int n = 0; n < kParagraphReach; ++n) {
    const int type = first->GetLineType();
    if (IsHeadingType(type) || IsContentsHeadingType(type) || type == kTypeNumberedBullet)
      return false;
    running = running || IsRunningTextLine(*first);
    const PreHTML* above = dynamic_cast<const PreHTML*>(first->GetPrevious());
    if (above == nullptr || IsBlankLine(above))
      return running && first->GetIndent() <= indent;
    first = above;
  }
  // A longer paragraph is judged by its last line.
  return last.GetIndent() <= indent && IsRunningTextLine(last);
}

// A step of a numbered list set in under a paragraph: its text ends as a sentence or a clause
// ("1. Move the cursor to the line marked --->.", "2. Type:"), it is set in from the margin,
// and the paragraph above it, over blank lines, is running text set no further in. Such steps
// number from 1 again under each paragraph; a chapter's title ends no sentence.
static bool IsStepUnderProse(const PreHTML& line) {
  if (line.GetIndent() <= 0 || HasTitleShape(line) || !IsWrittenAsASentence(line))
    return false;
  const PreHTML* above = dynamic_cast<const PreHTML*>(line.GetPrevious());
  while (above != nullptr && IsBlankLine(above))
    above = dynamic_cast<const PreHTML*>(above->GetPrevious());
  return above != nullptr && IsProseParagraphAbove(*above, line.GetIndent());
}

// The next question of a list of questions, set in over the answer above it: it stands apart,
// ends as a question and numbers the chapter after the last one taken ("  5. What happens to
// ...?" after "  4. Can I ...?"), or chapter 1 where none was taken, as long as its line may
// be. The questions of a list in running text number from 1 again under each paragraph, the
// chapters around them otherwise; a first question refused would leave every question after
// it refused as a first chapter that does not start low.
static bool IsNextQuestionApart(Context& ctx, const PreHTML& line, int chapter) {
  const int last = SectionLevelState(ctx, 0).lastNumber;
  const bool next = last >= 1 ? chapter == last + 1 : last < 0 && chapter == 1;
  return next && IsPlainChapterNumber(line) && StandsApart(line) &&
         EndsAsQuestion(Trimmed(View(line)));
}

// A number set in further than the chapters the pass has taken, with a line of text directly
// above it, is no chapter when it is a step of a list inside a chapter, its own text running
// on below it set in further ("   Here is how to find it." over "    1. A lot of information
// ..." over "       in this document."), or a number wrapped to the start of a line of a
// paragraph, the line above at its indent ("   ... upgrade path from Exim" over "   3
// packages."): a chapter stands apart at the chapters' column, its title on a line of its own.
// Such lines move no numbering on, so the sections after them follow their chapter. Numbered
// lines one under another are entries of a list of contents ("     1. What is it?" over "
// 2. Which ..."), and a question under the list that ends the answer before it stands alone.
static bool IsStepSetInUnderText(const PreHTML& line, const HeadingState& state) {
  if (state.lastChapterIndent < 0 || state.inContentsList != 0 ||
      line.GetIndent() <= state.lastChapterIndent + 1)
    return false;
  const PreHTML* above = AsLine(line.GetPrevious());
  if (above == nullptr || IsBlankLine(above) || IsHeadingType(above->GetLineType()) ||
      IsContentsHeadingType(above->GetLineType()))
    return false;
  const std::string_view text = Trimmed(View(*above));
  if (text.empty() || IsAsciiDigit(text.front()))
    return false;
  if (above->GetIndent() == line.GetIndent())
    return true;
  const PreHTML* below = AsLine(line.GetNext());
  return below != nullptr && !IsBlankLine(below) && below->GetIndent() > line.GetIndent();
}

// The number a line opens with when it is bare, digits alone followed by a blank ("12   crc
// [i] = 0;"), as a listing numbers its lines; -1 for any other line.
static int BareLineNumber(const PreHTML* line) {
  if (line == nullptr) return -1;
  const std::string_view text = Trimmed(View(*line));
  std::size_t digits = 0;
  while (digits < text.size() && digits < 5 && IsAsciiDigit(text[digits])) ++digits;
  if (digits == 0 || digits >= text.size() || text[digits] != ' ') return -1;
  int value = 0;
  for (std::size_t i = 0; i < digits; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// A bare number directly under the number before it, or directly over the number after it,
// with no blank line between, numbers the lines of a listing: chapters stand apart, so a
// chapter's number never has its neighbour's as the next or the one before.
static bool IsLineOfNumberedListing(const PreHTML& line) {
  const int number = BareLineNumber(&line);
  if (number < 0) return false;
  const PreHTML* above = AsLine(line.GetPrevious());
  if (number > 0 && BareLineNumber(above) == number - 1) return true;
  return BareLineNumber(AsLine(line.GetNext())) == number + 1;
}

// A chapter's number met again, once sections under it were taken, on a line directly under a
// line of text ("Despite ... (see tables" over "5 and 4).", after "5.2 Compiler comparison"):
// the outline has gone on past the chapter, and the number carries on the text above it.
static bool RepeatsChapterUnderText(Context& ctx, const PreHTML& line, int chapter) {
  if (chapter != SectionLevelState(ctx, 0).lastNumber ||
      SectionLevelState(ctx, 1).lastNumber < 0)
    return false;
  const PreHTML* above = AsLine(line.GetPrevious());
  return above != nullptr && !IsBlankLine(above) && above->GetLineType() == 0;
}

// A numbered line whose text is a link ("4. http://www.example.org/page", "8. mailto:...") is
// an entry of a list of link targets, the notes that "[4]" in the text points to.
static bool HasLinkAsTitle(const PreHTML& line, int wordIndex) {
  const std::string_view text = View(line);
  const std::size_t at = static_cast<std::size_t>(TitleColumnOf(line, wordIndex));
  if (at >= text.size())
    return false;
  const std::string_view title = text.substr(at);
  const std::size_t scheme = title.find_first_of(" :");
  if (scheme == std::string_view::npos || title[scheme] != ':' || scheme < 3)
    return false;
  const std::string_view name = title.substr(0, scheme);
  const bool letters = std::all_of(name.begin(), name.end(),
                                   [](char c) { return IsAsciiLetter(c); });
  return letters && (title.substr(scheme).starts_with("://") || name == "mailto");
}

// The numbered lines that follow an underlined section heading deeper than themselves, the
// first numbered 1, are the steps of a list inside that section ("Compression details" over
// "----" and then "1. Allocate ...", "2. Specify ...", "8. Aborting."), not chapters above
// it. The document's first heading, its title, holds its chapters whatever its level.
static bool IsListUnderUnderlinedSection(const HeadingState& state,
                                         const SectionNumberFields& numbers, int depth) {
  if (state.underlinedHeadings < 2 || state.lastUnderlinedLevel <= depth + 1)
    return false;
  if (state.listUnderUnderlined != 0)
    return true;
  return state.numberedSinceUnderlined == 0 && numbers[static_cast<std::size_t>(depth)] == 1;
}

// A number above kHighestSectionNumber reads as a year ("1984. That was the year ..."), unless
// it carries on the numbering of its level: the next number at its level, or the number its
// level holds already above a deeper one ("1701." after "1700.", "1701.2" after "1701.1"). The
// document's own sequence is the evidence, so a long document's numbering goes on past the
// bound, one number at a time, while a lone large number stays text.
static bool FollowsOnPastHighestNumber(Context& ctx, const SectionNumberFields& numbers,
                                       int depth) {
  for (int i = 0; i <= depth; ++i) {
    const int n = numbers[static_cast<std::size_t>(i)];
    if (n <= kHighestSectionNumber) continue;
    const int last = SectionLevelState(ctx, i).lastNumber;
    if (n != (i == depth ? last + 1 : last)) return false;
  }
  return true;
}

// ---- Parse, judgement and writer of the heading-candidate test ----

// A heading word's number as parsed: its fields (-1 below depth), its depth, and the level
// whose unset lowest number a chapter written as "3." or "3.0" opens at 0 (-1: none).
struct HeadingNumber {
  SectionNumberFields numbers{};
  int depth = 0;
  bool valid = false;
  int opensLevel = -1;
};

// The number of a trimmed heading word, fields split at separator; reads the numbering state,
// writes nothing.
static HeadingNumber ParseHeadingNumber(Context& ctx, FileControl& fc, const TextString& word,
                                        char separator) {
  HeadingNumber number;
  number.numbers.fill(-1);
  int valid = 0;
  ParseSectionNumber(ctx, fc, word, separator, number.depth, valid, number.numbers,
                     &number.opensLevel);
  number.valid = valid != 0 && AllFieldsNumeric(number.numbers, number.depth);
  return number;
}

// What the heading test decided of a numbered line, in the order the writer carries it out.
enum class HeadingOutcome : std::uint8_t {
  Refused,              // no heading, and nothing moves on
  ListUnderUnderlined,  // a step of the list inside the last underlined section
  SectionOfChapter,     // the next of the sections numbered on their own under the chapter
  FailedChecks,         // refused by the numbering checks: the line is ambiguous
  WrongIndent,          // refused for its indent
  Embedded,             // a chapter inside running text, outside the analysis pass
  NumberOnly,           // no heading, but the numbering moves on to it
  Taken,                // a heading or a contents-list entry
};

// What the heading test's judgement came to, as kvldump --why prints it.
static const char* HeadingOutcomeName(HeadingOutcome outcome) {
  switch (outcome) {
    case HeadingOutcome::Refused:
      return "refused";
    case HeadingOutcome::ListUnderUnderlined:
      return "a step of the list under the underlined heading";
    case HeadingOutcome::SectionOfChapter:
      return "a section numbered on its own under the chapter";
    case HeadingOutcome::FailedChecks:
      return "failed the numbering checks (ambiguous)";
    case HeadingOutcome::WrongIndent:
      return "refused for its indent";
    case HeadingOutcome::Embedded:
      return "a chapter embedded in running text";
    case HeadingOutcome::NumberOnly:
      return "the numbering moves on, no heading";
    case HeadingOutcome::Taken:
      return "taken";
  }
  return "";
}

struct HeadingJudgement {
  HeadingOutcome outcome = HeadingOutcome::Refused;
  // The heading taken, or the step of a list refused; none otherwise.
  HeadingVerdict verdict;
  // The type the number has in its place (before an embedded or run-on line is refused).
  int type = 0;
  bool inContentsSection = false;
  // The numbering checks that ran and what they decided; their messages and moves are the
  // writer's.
  bool checkedTooClose = false;
  ChaptersTooClose tooClose;
  bool checkedLevel = false;
  HeadingLevelCheck level;
  // WrongIndent: the message's lead and the column the level keeps to, and whether the line
  // stood where a heading (not a contents entry) would.
  const char* wrongIndentLead = nullptr;
  int expectedIndent = 0;
  bool headingRefused = false;
};

// The type of an accepted number in its place: a heading or a contents-list entry of its
// depth, or a refusal for its indent (judgement's WrongIndent). Writes nothing.
static void JudgeHeadingPlace(Context& ctx, const FileControl& fc, const PreHTML& line,
                              const HeadingNumber& number, bool contentsLine,
                              HeadingJudgement& judgement) {
  const int depth = number.depth;
  const bool checkIndent = fc.GetInt(PolicyId::CheckIndentationForConsistency) != 0;
  const FileControl::RecognisedHeadings& details = fc.GetRecognisedHeadings();
  if (ctx.AnalysisPass != 0) {
    judgement.type = (contentsLine ? kTypeContentsHeading1 : kTypeHeading1) + depth;
    return;
  }
  if (contentsLine) {
    // A level whose column was not learnt (too few entries) has no indent to keep to.
    const int expected = details.contents[depth].indent;
    if (checkIndent && expected >= 0 && std::abs(line.GetIndent() - expected) >= 2) {
      judgement.outcome = HeadingOutcome::WrongIndent;
      judgement.wrongIndentLead = "INFO: Ignoring \"contents line\" at \"wrong\" indentation : ";
      judgement.expectedIndent = expected;
      return;
    }
    judgement.type = kTypeContentsHeading1 + depth;
    return;
  }
  const int expected = ExpectedHeadingIndent(details, depth);
  const int difference = checkIndent ? line.GetIndent() - expected : 0;
  const bool fits =
      depth > 0 ? difference >= -2 && difference <= 1
                : difference == -1 || difference == 0 ||
                      IsRightAlignedChapter(ctx, details.headings[0], line, number.numbers[0],
                                            difference);
  if (!fits) {
    judgement.outcome = HeadingOutcome::WrongIndent;
    judgement.wrongIndentLead = "INFO: Ignoring \"heading\" at \"wrong\" indentation : ";
    judgement.expectedIndent = expected;
    judgement.headingRefused = true;
    return;
  }
  judgement.type = kTypeHeading1 + depth;
}

// Whether line's number is a heading, a contents-list entry or neither, judged over the
// numbering and heading state as they stand, with the number's own writes (the level it opens,
// the line's section number) read from number: reads them, writes nothing. previous is the line
// above, which the chapters-too-close check may withdraw.
static HeadingJudgement JudgeNumberedHeading(Context& ctx, FileControl& fc, const PreHTML& line,
                                             PreHTML* previous, const HeadingNumber& number,
                                             int wordIndex, int breakBefore) {
  const HeadingState& state = HeadingStateOf(std::as_const(fc));
  const bool analysis = ctx.AnalysisPass != 0;
  const bool inContentsSection = state.inMarkedContents != 0;
  const bool searchOpen = state.contentsSearchClosed == 0;
  const SectionNumberFields& numbers = number.numbers;
  const int depth = number.depth;
  HeadingJudgement judgement;
  judgement.inContentsSection = inContentsSection;

  const int recognised = fc.GetRecognisedHeadings().count;
  if (!analysis && recognised > 0 && depth >= recognised) return judgement;
  int contentsLike = inContentsSection || (state.inContentsList != 0 && searchOpen) ||
                     state.lastHeadingType == kTypeUntyped ||
                     IsContentsHeadingType(state.lastHeadingType);
  if (!analysis && !searchOpen) contentsLike = 0;
  LineRule accepted = LineRule::NumberedHeading;
  // A chapter that starts the numbering again is not measured against the chapters before it;
  // once taken, the numbers go on from it.
  const bool skipped = !inContentsSection && state.inContentsList == 0 &&
                       SkipsNumbersAsTitleApart(ctx, line, numbers, depth);
  const bool restart = skipped || (!inContentsSection && depth == 0 &&
                                   RestartsNumbering(ctx, fc, line, state, numbers[0], wordIndex));
  if (skipped)
    accepted = LineRule::SectionAfterSkippedNumbers;
  else if (restart)
    accepted = LineRule::NumberingStartsAgain;
  else if (!inContentsSection && OpensGroupOfTen(ctx, numbers, depth))
    accepted = LineRule::SectionOpensGroupOfTen;
  if (!analysis && !inContentsSection && !restart && depth == 0 &&
      IsSectionOfChapter(ctx, state, line, numbers[0], wordIndex)) {
    judgement.outcome = HeadingOutcome::SectionOfChapter;
    return judgement;
  }

  // A step of such a list is neither a heading nor the start of a contents list, and moves no
  // numbering on; the entries of a list its title began are entries still. A chapter that
  // starts the numbering again under an underlined part title ("PART TWO" over "====", then
  // "1. Introduction" after chapter 3 of part one) opens that part's chapters, no list.
  const bool titledList = state.inContentsList != 0 && state.contentsTitled != 0;
  if (!inContentsSection && !titledList && !restart &&
      IsListUnderUnderlinedSection(state, numbers, depth)) {
    judgement.outcome = HeadingOutcome::ListUnderUnderlined;
    return judgement;
  }
  if (!inContentsSection && depth == 0 && IsStepUnderProse(line) &&
      !IsNextQuestionApart(ctx, line, numbers[0])) {
    judgement.verdict = {0, LineRule::ListStepUnderProse, true};
    return judgement;
  }
  if (!inContentsSection && depth == 0 && IsStepSetInUnderText(line, state)) {
    judgement.verdict = {0, LineRule::ListStepSetIn, true};
    return judgement;
  }
  if (!inContentsSection && state.inContentsList == 0 && depth == 0 && wordIndex == 1 &&
      IsLineOfNumberedListing(line)) {
    judgement.verdict = {0, LineRule::NumberedListingLine, false};
    return judgement;
  }
  if (!analysis && !inContentsSection && !restart && state.inContentsList == 0 && depth == 0 &&
      RepeatsChapterUnderText(ctx, line, numbers[0])) {
    judgement.verdict = {0, LineRule::ChapterRepeatedUnderText, false};
    return judgement;
  }
  if (!inContentsSection && HasLinkAsTitle(line, wordIndex)) {
    judgement.verdict = {0, LineRule::NumberedLinkTarget, true};
    return judgement;
  }
  const SectionComparison comparison =
      CompareSectionNumber(ctx, fc, numbers, depth, number.opensLevel);
  int result = kHeadingNoObjection;
  int tooSmall = 0;
  if (!inContentsSection && !restart) {
    result = UnlessUnderlined(
        ProgressionObjection(SectionProgression(ctx, fc, numbers, contentsLike, depth)), line);
    tooSmall = result == kHeadingChangeTooSmall ? 1 : 0;
    if (tooSmall != 0 && IsOpenContentsListEntry(state, line))
      result = kHeadingNoObjection;
  }
  if (!FollowsOnPastHighestNumber(ctx, numbers, depth)) {
    judgement.verdict = {0, LineRule::NumberReadAsYear, false};
    return judgement;
  }
  if (!inContentsSection && result != kHeadingChapterTooLarge &&
      result != kHeadingChangeTooLarge) {
    judgement.checkedTooClose = true;
    judgement.tooClose =
        JudgeChaptersTooClose(ctx, fc, line, numbers[0], depth, contentsLike, previous);
    result = judgement.tooClose.result;
    if (judgement.tooClose.afterEmptyChapter) accepted = LineRule::ChapterAfterEmptyChapter;
  }
  if (result == kHeadingNoObjection && !inContentsSection && !restart) {
    judgement.checkedLevel = true;
    judgement.level =
        JudgeHeadingLevel(ctx, fc, line, numbers, depth, contentsLike, tooSmall, comparison);
    result = judgement.level.result;
    if (comparison.noneSeen && !comparison.startsLow &&
        OpensSectionsOfUnseenChapter(line, numbers, depth))
      accepted = LineRule::SectionOfUnseenChapter;
    if (comparison.noneSeen && !comparison.startsLow &&
        OpensAfterUnseenFirstChapter(line, numbers, depth,
                                     fc.GetInt(PolicyId::FirstSectionNumber)))
      accepted = LineRule::ChapterAfterUnseenFirst;
  }
  if (!IsAcceptingCheckResult(result)) {
    judgement.outcome = HeadingOutcome::FailedChecks;
    return judgement;
  }

  // The line is an entry of the contents list as the level check leaves it.
  bool listOpen = state.inContentsList != 0;
  if (judgement.checkedLevel) listOpen = ContentsListOpenAfter(judgement.level, listOpen);
  const bool contentsLine = inContentsSection || (listOpen && searchOpen);
  JudgeHeadingPlace(ctx, fc, line, number, contentsLine, judgement);
  if (judgement.outcome == HeadingOutcome::WrongIndent) return judgement;
  const int type = judgement.type;
  // A chapter inside running text is no heading. The analysis pass still moves the state on,
  // as the later passes will see the same line as text after a chapter of that number.
  const bool embedded = type == kTypeHeading1 && breakBefore == 0;
  // Nor is a numbered paragraph whose full first line runs on into a line set no further in
  // than its title ("1. MUST   This word ... the" over "   definition is ...", "5.1. The
  // rights granted ... automatically" over "if You fail ..."), at any depth: every pass moves
  // the state on to its number, as the sections after it follow on from it.
  const bool runOn = IsLevelHeadingType(type) && !embedded && RunsOnAsParagraph(line, wordIndex);
  if (embedded && !analysis) {
    judgement.outcome = HeadingOutcome::Embedded;
    return judgement;
  }
  if (embedded || runOn) {
    judgement.outcome = HeadingOutcome::NumberOnly;
    return judgement;
  }
  const bool inSequence = !restart && !judgement.tooClose.afterEmptyChapter;
  judgement.outcome = HeadingOutcome::Taken;
  judgement.verdict = {type, accepted, false, inSequence};
  return judgement;
}

// The range of the numbers that passed the checks at each level, and the chapters 2 to 5 that
// follow a blank line, as the policy calculation reads them.
static void NoteNumberStatistics(Context& ctx, const PreHTML& line, const HeadingNumber& number) {
  for (int i = 0; i <= number.depth; ++i) {
    const int n = number.numbers[static_cast<std::size_t>(i)];
    HeadingLevelStats& level = SectionLevelState(ctx, i);
    if (n < 0) continue;
    if (level.lowestNumber < 0 || n < level.lowestNumber) level.lowestNumber = n;
    if (level.highestNumber < 0 || n > level.highestNumber) level.highestNumber = n;
  }
  const int chapter = number.numbers[0];
  const Statement* before = line.GetPrevious();
  if (number.depth == 0 && chapter >= 2 && chapter <= 5 && before != nullptr &&
      before->GetLineType() == kTypeBlank) {
    CalculationStatistics named(ctx.Statistics);
    ++named.levelZeroSections[static_cast<std::size_t>(chapter - 2)];
  }
}

// The heading state and the numbering move on to an accepted number of type: a contents line
// is noted, a heading ends the contents list; each level's number becomes the line's.
static void MoveNumberingOn(Context& ctx, HeadingState& state, PreHTML& line,
                            const HeadingNumber& number, int type, bool inContentsSection) {
  const int depth = number.depth;
  if (IsContentsHeadingType(type)) {
    state.NoteContentsLine(line.GetStartPosition());
  } else {
    if (state.inContentsList != 0) EndContentsList(state, line);
    state.headingAccepted = 1;
  }
  if (ctx.AnalysisPass == 0) {
    for (int i = 0; i <= depth; ++i) {
      HeadingLevelStats& level = SectionLevelState(ctx, i);
      level.previousContentsMark = level.contentsMark;
      level.contentsMark = IsContentsHeadingType(type) ? 1 : 0;
    }
  }
  if (!inContentsSection) {
    for (int i = 0; i < kSectionLevels; ++i) {
      HeadingLevelStats& level = SectionLevelState(ctx, i);
      if (i > depth) {
        level.previousNumber = -1;
        level.lastNumber = -1;
        continue;
      }
      level.previousNumber = level.lastNumber;
      level.lastNumber = number.numbers[static_cast<std::size_t>(i)];
    }
  }
  if (depth == 0) state.sectionsOfChapter = 0;
}

// What the analysis pass counts of a heading taken for the policy calculation: where the last
// chapter stands, the characters around its number, and the first word of a line whose number
// is its second or third word.
static void CountTakenHeading(Context& ctx, FileControl& fc, HeadingState& state, PreHTML& line,
                              TextString& word, int wordIndex, const HeadingNumber& number,
                              int type) {
  if (type == kTypeHeading1) state.lastLevel1Heading = line.GetStartPosition();
  char separator = '.';
  WordOfLine(line, wordIndex, word);
  TrimSectionWord(ctx, fc, word, separator, 1);
  if (wordIndex != 2 && wordIndex != 3) return;
  const std::size_t depth = static_cast<std::size_t>(number.depth);
  HeadingLevelStats& level = IsContentsHeadingType(type) ? ctx.Statistics.contents[depth]
                                                         : SectionLevelState(ctx, number.depth);
  TextString firstWord;
  WordOfLine(line, 1, firstWord);
  (void)level.secondWords.Add(HashName(firstWord.GetText()), firstWord.GetText());
  ++level.secondWordCount;
}

// The writes of a heading word's number, whatever the judgement: a chapter written as "3." opens
// the level below it, and a valid number becomes the line's section number, which the checks
// of the lines below it read.
static void WriteHeadingNumber(Context& ctx, PreHTML& line, const HeadingNumber& number) {
  if (number.opensLevel >= 0) SectionLevelState(ctx, number.opensLevel).lowestNumber = 0;
  if (!number.valid) return;
  for (int i = 0; i < kSectionLevels; ++i)
    line.SetSectionNumber(i, number.numbers[static_cast<std::size_t>(i)]);
  line.SetSectionDepth(number.depth);
}

// The one writer of the heading test's judgement: carries out, in order, the number's writes,
// the moves of the checks that ran, the statistics of the number, the messages of a refusal
// and the moves of the heading state and numbering; returns the verdict.
static HeadingVerdict ApplyHeadingJudgement(Context& ctx, FileControl& fc, PreHTML& line,
                                            TextString& word, int wordIndex,
                                            const HeadingNumber& number,
                                            const HeadingJudgement& judgement) {
  WriteHeadingNumber(ctx, line, number);
  HeadingState& state = HeadingStateOf(fc);
  const bool output = ctx.OutputPass != 0;
  if (judgement.outcome != HeadingOutcome::Taken &&
      judgement.outcome != HeadingOutcome::SectionOfChapter && NotesWhy(ctx))
    NoteWhy(ctx, line, "NumberedHeading", WhyKind::Refuses, judgement.verdict.rule,
            std::string("the number \"") + word.GetText() + "\": " +
                HeadingOutcomeName(judgement.outcome));
  switch (judgement.outcome) {
    case HeadingOutcome::Refused:
      return judgement.verdict;
    case HeadingOutcome::ListUnderUnderlined:
      state.listUnderUnderlined = 1;
      return {};
    case HeadingOutcome::SectionOfChapter:
      return TakeSectionOfChapter(ctx, state, line, number.numbers[0]);
    case HeadingOutcome::FailedChecks:
    case HeadingOutcome::WrongIndent:
    case HeadingOutcome::Embedded:
    case HeadingOutcome::NumberOnly:
    case HeadingOutcome::Taken:
      break;
  }
  if (judgement.checkedTooClose) (void)ApplyChaptersTooClose(ctx, fc, line, judgement.tooClose, 1);
  if (judgement.checkedLevel)
    (void)ApplyHeadingLevel(ctx, fc, line, number.numbers, number.depth, judgement.level, 1);
  if (judgement.outcome == HeadingOutcome::FailedChecks) {
    line.SetFlag(kFlagAmbiguous, true);
    return {};
  }
  if (!judgement.inContentsSection) NoteNumberStatistics(ctx, line, number);
  if (judgement.outcome == HeadingOutcome::WrongIndent) {
    if (!judgement.inContentsSection && judgement.headingRefused) {
      state.columnRefused = number.numbers;
      state.columnRefusedDepth = number.depth;
    }
    if (output)
      ReportWrongIndent(ctx, line, judgement.wrongIndentLead, number.numbers, number.depth,
                        judgement.expectedIndent);
    return {};
  }
  const int type = judgement.type;
  if (IsLevelHeadingType(type)) state.numberedSinceUnderlined = 1;
  if (judgement.outcome == HeadingOutcome::Embedded) {
    if (output) line.ReportLineMessage(ctx, "INFO: Ignoring \"heading\" embedded in text", 4);
    return {};
  }
  MoveNumberingOn(ctx, state, line, number, type, judgement.inContentsSection);
  if (!IsContentsHeadingType(type)) state.columnRefusedDepth = -1;
  if (!judgement.inContentsSection) NoteSectionApart(ctx, line, number.depth, type);
  if (judgement.outcome == HeadingOutcome::NumberOnly) return {};
  if (type == kTypeHeading1) {
    state.lastChapterIndent = line.GetIndent();
    state.lastChapterTitleColumn = TitleColumnOf(line, wordIndex);
    state.lastChapterNumberEnd = NumberEndOf(line, wordIndex);
  }
  if (ctx.AnalysisPass != 0)
    CountTakenHeading(ctx, fc, state, line, word, wordIndex, number, type);
  return judgement.verdict;
}

// A number that fails the checks of the numbering as it stands is judged again as following
// on from the last number refused only for its column: a page set in further than the rest
// refuses its sections for their column, and the sections after it go on from their numbers,
// not from the last heading taken before that page ("7." after a page holding "5." and "6."
// is no skip from "4."). Where the number is then taken, the numbering stands at the refused
// number and moves on to this one. Otherwise the numbering stays as it was: refused for its
// column in turn, the number is the one the next are judged against; else the first judgement
// holds.
static HeadingJudgement AfterColumnRefused(Context& ctx, FileControl& fc, PreHTML& line,
                                           PreHTML* previous, const HeadingNumber& number,
                                           int wordIndex, int breakBefore,
                                           const HeadingJudgement& first) {
  const HeadingState& state = HeadingStateOf(std::as_const(fc));
  const int refusedDepth = state.columnRefusedDepth;
  if (ctx.AnalysisPass != 0 || refusedDepth < 0 || refusedDepth >= kSectionLevels)
    return first;
  struct Saved {
    int last;
    int previous;
  };
  std::array<Saved, kSectionLevels> saved{};
  for (int i = 0; i < kSectionLevels; ++i) {
    HeadingLevelStats& level = SectionLevelState(ctx, i);
    saved[static_cast<std::size_t>(i)] = {level.lastNumber, level.previousNumber};
    level.previousNumber = level.lastNumber;
    level.lastNumber = i <= refusedDepth ? state.columnRefused[static_cast<std::size_t>(i)] : -1;
  }
  const HeadingJudgement again =
      JudgeNumberedHeading(ctx, fc, line, previous, number, wordIndex, breakBefore);
  if (again.outcome == HeadingOutcome::Taken) return again;
  for (int i = 0; i < kSectionLevels; ++i) {
    HeadingLevelStats& level = SectionLevelState(ctx, i);
    level.lastNumber = saved[static_cast<std::size_t>(i)].last;
    level.previousNumber = saved[static_cast<std::size_t>(i)].previous;
  }
  return again.outcome == HeadingOutcome::WrongIndent ? again : first;
}

// The type of an underlined heading of level levelHint + 1; 0 where it is refused for its
// indent (told in the output pass) or where underlined headings are not allowed.
static int UnderlinedHeadingType(Context& ctx, FileControl& fc, PreHTML& line, int levelHint) {
  if (levelHint >= kSectionLevels) return 0;  // no such heading type
  if (!UnderlinedIndentAcceptable(ctx, fc, line, levelHint)) {
    if (ctx.OutputPass != 0)
      line.ReportLineMessage(ctx, "INFO: rejecting underlined heading (wrong indent)", 2);
    return 0;
  }
  if (ctx.pGetTracker()->Allows(Permission::UnderlinedHeadings) == 0) return 0;
  return kTypeUnderlinedHeading1 + levelHint;
}

// An underlined heading of level levelHint + 1 (UnderlinedHeadingType); taken, it is noted in
// the heading state.
static HeadingVerdict TakeUnderlinedHeading(Context& ctx, FileControl& fc, PreHTML& line,
                                            int levelHint) {
  const int type = UnderlinedHeadingType(ctx, fc, line, levelHint);
  if (type != 0) HeadingStateOf(fc).NoteUnderlinedHeading(levelHint + 1);
  return {type, LineRule::None, false};
}

int PreHTML::UnderlinedHeadingCandidate(FileControl& fc, Context& ctx, TextString& word,
                                        int levelHint) {
  char separator = '.';
  TrimSectionWord(ctx, fc, word, separator, 0);
  return UnderlinedHeadingType(ctx, fc, *this, levelHint);
}

// Notes, where the pass notes it, the gates a number that opens a title meets before it is
// read: a region where numbered headings are not allowed, a document in which none are
// expected. A number that is malformed (a field that is no number) is none of the shape.
[[gnu::cold, gnu::noinline]] static void NoteNumberGate(Context& ctx, const FileControl& fc,
                                                        const PreHTML& line,
                                                        const TextString& word) {
  const char* gate = nullptr;
  if (ctx.pGetTracker()->Allows(Permission::NumberedHeadings) == 0)
    gate = "a number in a region where numbered headings are not allowed";
  else if (fc.GetInt(PolicyId::ExpectNumberedHeadings) == 0 && IsAsciiDigit(word.CharAt(0)))
    gate = "a number before a title, and numbered headings are not expected";
  if (gate != nullptr)
    NoteWhy(ctx, line, "NumberedHeading", WhyKind::Refuses, LineRule::NumberedHeading, gate);
}

HeadingVerdict PreHTML::TestHeadingCandidate(FileControl& fc, Context& ctx, TextString& word,
                                             int wordIndex, int levelHint, int breakBefore) {
  char separator = '.';
  TrimSectionWord(ctx, fc, word, separator, 0);
  if (levelHint >= 0) return TakeUnderlinedHeading(ctx, fc, *this, levelHint);
  if (ctx.pGetTracker()->Allows(Permission::NumberedHeadings) == 0) {
    if (NotesWhy(ctx)) [[unlikely]] NoteNumberGate(ctx, fc, *this, word);
    return {};
  }
  const HeadingNumber number = ParseHeadingNumber(ctx, fc, word, separator);
  if (!number.valid) {
    if (NotesWhy(ctx)) [[unlikely]] NoteNumberGate(ctx, fc, *this, word);
    WriteHeadingNumber(ctx, *this, number);
    return {};
  }
  PreHTML* previous = dynamic_cast<PreHTML*>(GetPrevious());
  HeadingJudgement judgement =
      JudgeNumberedHeading(ctx, fc, *this, previous, number, wordIndex, breakBefore);
  if (judgement.outcome == HeadingOutcome::FailedChecks)
    judgement = AfterColumnRefused(ctx, fc, *this, previous, number, wordIndex, breakBefore,
                                   judgement);
  return ApplyHeadingJudgement(ctx, fc, *this, word, wordIndex, number, judgement);
}
