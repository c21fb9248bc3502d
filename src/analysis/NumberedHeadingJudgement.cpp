#include "analysis/NumberedHeadingJudgement.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "analysis/HeadingDetection.h"
#include "analysis/LineAnalysis.h"
#include "analysis/LineShapes.h"
#include "analysis/WhyNotes.h"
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

// ---- The judgement of a numbered heading candidate ----

// Whether a numbered line is a heading, a contents-list entry or neither (JudgeNumberedHeading),
// judged over the numbering and heading state as they stand: its place (the column its level
// keeps to), a title wrapped onto the next line or a paragraph run on, the numbering restarted or
// skipped, the sections of a chapter numbered on their own, and the steps of a list, the lines
// of a numbered listing and the questions that read as numbers. It reads, and writes nothing.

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

// The end of a title wrapped at its number's column: a word or a few, ending no sentence or
// clause ("Licenses").
static bool IsShortTitleTail(std::string_view tail) {
  constexpr long kTailWords = 3;
  constexpr std::size_t kTailLength = 30;
  return tail.size() <= kTailLength &&
         std::count(tail.begin(), tail.end(), ' ') + 1 <= kTailWords &&
         std::string_view(".!?:;,").find(tail.back()) == std::string_view::npos;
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
  // Its length in characters: a text of no more bytes holds no more.
  const bool isShort = text.size() <= kLongestTitle ||
                       CharacterCount(text) <= static_cast<int>(kLongestTitle);
  return isShort && !EndsSentence(text, line.Characters()) && IsBlankLine(line.GetPrevious()) &&
         IsBlankLine(line.GetNext());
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

// A numbered title set out on a page whose text is set in as a whole, as a typeset page
// rendered to text shifts its odd pages ("     4.4     Computing powers of x" over "     Often
// (see sections 3.2, ...)"): a blank line above it, its number parted from its title by a gap
// of two blanks or more, and the text of its section starting directly under it at its own
// column, a line of running text longer than the title's and with no gap of its own. The
// heading stands at the margin of its own text, wherever the page put that. The entries of a
// list of contents set in stand over one another, each with its gap.
static bool StandsAtItsTextsMargin(const PreHTML& line, int wordIndex) {
  constexpr std::size_t kGap = 2;
  const auto* below = dynamic_cast<const PreHTML*>(line.GetNext());
  if (!IsBlankLine(line.GetPrevious()) || below == nullptr || IsBlankLine(below) ||
      below->GetIndent() != line.GetIndent() ||
      below->GetLineLength() <= line.GetLineLength() ||
      below->GetLineView().trimmed.find("  ") != std::string_view::npos)
    return false;
  const std::string_view text(line.GetText(), static_cast<std::size_t>(line.GetLength()));
  const auto title = static_cast<std::size_t>(TitleColumnOf(line, wordIndex));
  if (title >= text.size() || title < kGap)
    return false;
  return text.substr(title - kGap, kGap) == std::string_view("  ", kGap);
}

// The type of an accepted number in its place: a heading or a contents-list entry of its
// depth, or a refusal for its indent (judgement's WrongIndent). Writes nothing.
static void JudgeHeadingPlace(Context& ctx, const FileControl& fc, const PreHTML& line,
                              const HeadingNumber& number, int wordIndex, bool contentsLine,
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
  const bool fitsLevel =
      depth > 0 ? difference >= -2 && difference <= 1
                : difference == -1 || difference == 0 ||
                      IsRightAlignedChapter(ctx, details.headings[0], line, number.numbers[0],
                                            difference);
  judgement.atTextMargin =
      !fitsLevel && difference > 0 && StandsAtItsTextsMargin(line, wordIndex);
  if (!fitsLevel && !judgement.atTextMargin) {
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
HeadingJudgement JudgeNumberedHeading(Context& ctx, FileControl& fc, const PreHTML& line,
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
  // The rule of a number taken for a reason more particular than its place in the numbering.
  std::optional<LineRule> refined;
  // A chapter that starts the numbering again is not measured against the chapters before it;
  // once taken, the numbers go on from it.
  const bool skipped = !inContentsSection && state.inContentsList == 0 &&
                       SkipsNumbersAsTitleApart(ctx, line, numbers, depth);
  const bool restart = skipped || (!inContentsSection && depth == 0 &&
                                   RestartsNumbering(ctx, fc, line, state, numbers[0], wordIndex));
  if (skipped)
    refined = LineRule::SectionAfterSkippedNumbers;
  else if (restart)
    refined = LineRule::NumberingStartsAgain;
  else if (!inContentsSection && OpensGroupOfTen(ctx, numbers, depth))
    refined = LineRule::SectionOpensGroupOfTen;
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
    if (judgement.tooClose.afterEmptyChapter) refined = LineRule::ChapterAfterEmptyChapter;
  }
  if (result == kHeadingNoObjection && !inContentsSection && !restart) {
    judgement.checkedLevel = true;
    judgement.level =
        JudgeHeadingLevel(ctx, fc, line, numbers, depth, contentsLike, tooSmall, comparison);
    result = judgement.level.result;
    if (comparison.noneSeen && !comparison.startsLow &&
        OpensSectionsOfUnseenChapter(line, numbers, depth))
      refined = LineRule::SectionOfUnseenChapter;
    if (comparison.noneSeen && !comparison.startsLow &&
        OpensAfterUnseenFirstChapter(line, numbers, depth,
                                     fc.GetInt(PolicyId::FirstSectionNumber)))
      refined = LineRule::ChapterAfterUnseenFirst;
  }
  if (!IsAcceptingCheckResult(result)) {
    judgement.outcome = HeadingOutcome::FailedChecks;
    return judgement;
  }

  // The line is an entry of the contents list as the level check leaves it.
  bool listOpen = state.inContentsList != 0;
  if (judgement.checkedLevel) listOpen = ContentsListOpenAfter(judgement.level, listOpen);
  const bool contentsLine = inContentsSection || (listOpen && searchOpen);
  JudgeHeadingPlace(ctx, fc, line, number, wordIndex, contentsLine, judgement);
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
  const LineRule accepted = refined ? *refined
                            : judgement.atTextMargin ? LineRule::NumberedAtTextMargin
                                                     : LineRule::NumberedHeading;
  judgement.outcome = HeadingOutcome::Taken;
  judgement.verdict = {type, accepted, false, inSequence};
  return judgement;
}
