#include "analysis/HeadingChecks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "analysis/ChapterWords.h"
#include "analysis/HeadingDetection.h"
#include "analysis/HeadingState.h"
#include "analysis/LineAnalyser.h"
#include "analysis/LineAnalysis.h"
#include "analysis/LineShapes.h"
#include "analysis/PreHTML.h"
#include "analysis/Proposal.h"
#include "analysis/TextViews.h"
#include "engine/Context.h"
#include "engine/Tracker.h"
#include "policy/FileControl.h"
#include "policy/HeadDetails.h"
#include "policy/PolicyCalculation.h"
#include "policy/TextClassification.h"
#include "text/CharacterClasses.h"
#include "text/CharacterUtils.h"
#include "text/NameIndex.h"
#include "text/StatementTypes.h"
#include "text/TextString.h"

// The lines the chapters-too-close check looks past: blank, ignored and dropped lines. A
// line joined into the heading above it is dropped too, but its text lives on in the
// heading: it is the heading's own text, as the analysis pass, which joins nothing, sees it.
// Passing over it would withdraw every chapter whose title runs on to a second line.
static bool IsSpacingLine(const PreHTML& line) {
  const int type = line.GetLineType();
  if (type == kTypeNull) return HoldsBlanksAlone(View(line.GetRawCopy()));
  return type == kTypeBlank || type == kTypeIgnored || type == kTypeHeaderNull;
}

// Whether a line goes on with the item above it, as its continuation: an item ends with its
// last such line, so that a step wrapped over two lines stands as close to the next step as a
// step of one line does. A line joined into a chapter's title is the chapter's own text, and
// no continuation of an item.
static bool ContinuesLineAbove(const PreHTML& line) {
  return line.GetLineType() == kTypeBulletContinuation;
}

// The number a line's text opens with, and the byte after it ("12. Title": 12 and '.'); -1
// when the text opens with no digit.
static int LeadingNumber(const PreHTML& line, char& after) {
  constexpr int kLargestNumber = 100000;
  const std::string_view text = Trimmed(View(line));
  int number = -1;
  std::size_t at = 0;
  for (; at < text.size() && IsAsciiDigit(text[at]) && number < kLargestNumber; ++at)
    number = (number < 0 ? 0 : 10 * number) + (text[at] - '0');
  after = at < text.size() ? text[at] : ' ';
  return number;
}

// Whether line's number follows item's by one, with the same mark after it ("3." under "2."
// but not under "2)").
static bool FollowsInNumbering(const PreHTML& item, const PreHTML& line) {
  char itemMark = ' ';
  char lineMark = ' ';
  const int itemNumber = LeadingNumber(item, itemMark);
  return itemNumber >= 0 && LeadingNumber(line, lineMark) == itemNumber + 1 &&
         itemMark == lineMark;
}

// The line within its block (positions hold block and line), -1 when unset.
static int LineNumberOf(const PreHTML& line) { return line.GetStartPosition().GetColumn(); }

// Lines from earlier to later when both lie in one block; -1 otherwise.
static int LinesBetween(const TextPosition& earlier, const TextPosition& later) {
  if (!earlier.IsSet() || !later.IsSet() || earlier.GetLine() != later.GetLine()) return -1;
  return later.GetColumn() - earlier.GetColumn();
}

// Takes the contents list of the pass to its end: it does not start again in the file.
void EndContentsList(HeadingState& state, PreHTML& line) {
  state.inContentsList = 0;
  state.contentsListEnded = 1;
  line.SetFlag(kFlagContentsList, false);
}

// The message of a progression result on line, in the output pass.
static void ReportProgression(Context& ctx, PreHTML& line, int result,
                              const SectionNumberFields& numbers, int depth) {
  if (ctx.OutputPass == 0) return;
  TextString message;
  if (ComposeProgressionMessage(ctx, result, numbers, depth, message) != 0)
    line.ReportLineMessage(ctx, message.GetText(), 7);
}

// A repeated or a missing number is reported, but is no objection.
int ProgressionObjection(int result) {
  if (result == kHeadingRepeatedNumber || result == kHeadingMissingNumber)
    return kHeadingNoObjection;
  return result;
}

int CheckSectionProgression(Context& ctx, FileControl& fc, PreHTML& line,
                            const SectionNumberFields& numbers, int contentsLike, int depth,
                            int report) {
  const int result = SectionProgression(ctx, fc, numbers, contentsLike, depth);
  if (report != 0) ReportProgression(ctx, line, result, numbers, depth);
  return ProgressionObjection(result);
}

// ---- Chapters too close ----

// The heading-number state as it was before the last chapter: each level's last number and
// contents mark go back to the ones before them, at the chapter's level; deeper levels lose
// theirs.
static void WithdrawLastChapter(Context& ctx, int depth) {
  for (int i = 0; i < kSectionLevels; ++i) {
    HeadingLevelStats& level = SectionLevelState(ctx, i);
    if (i <= depth) {
      level.lastNumber = level.previousNumber;
      level.contentsMark = level.previousContentsMark;
      continue;
    }
    level.lastNumber = -1;
    level.contentsMark = -1;
  }
}

bool IsBlankLine(const Statement* line) {
  return line == nullptr || HoldsBlanksAlone(View(*line));
}

// A numbered title set apart from the text around it by a blank line above and below: a
// question of a list of questions and answers ("1. Is it compliant?" over a blank line and
// "    Yes."), a section however short. A numbered list's items run on into their text; those
// set apart with nothing between them are consecutive, which the check refuses on its own.
bool StandsApart(const PreHTML& line) {
  const Statement* below = line.GetNext();
  return IsBlankLine(line.GetPrevious()) && below != nullptr && IsBlankLine(below);
}

// Whether word is digits of any width ("７", "１２"), with or without a full stop after them,
// ASCII or full-width ("１２．").
static bool IsPlainNumberWord(std::string_view word, const CharacterSet& characters) {
  int digits = 0;
  bool stop = false;
  for (const Character c : CharactersOf(word, characters)) {
    if (stop)
      return false;
    if (c.kind == CharClass::Digit)
      ++digits;
    else if (NarrowForm(c.codePoint) == '.' && digits > 0)
      stop = true;
    else
      return false;
  }
  return digits > 0;
}

// The number of a chapter as written on the line, as its first word or after the word that
// names it ("Chapter 7."): digits, with or without a full stop ("7.", "7"), not an item's
// label ("7)", "(7)"); full-width digits and stop as ASCII ones ("７．"); digits between a
// section's marks or after the section sign ("第7章", "§7").
bool IsPlainChapterNumber(const PreHTML& line) {
  constexpr int kWordsLooked = 3;
  const std::string_view text = View(line);
  std::size_t at = 0;
  for (int word = 0; word < kWordsLooked; ++word) {
    while (at < text.size() && BlankBytesAt(text, at) > 0)
      at += BlankBytesAt(text, at);
    std::size_t end = at;
    while (end < text.size() && BlankBytesAt(text, end) == 0)
      ++end;
    if (end == at)
      return false;
    const std::string_view candidate = text.substr(at, end - at);
    // A number between a section's marks or after the section sign ("第3章", "§3") is the
    // chapter's number as its plain digits are.
    std::array<char, kLongestSectionNumber> marked{};
    const std::size_t markedSize = SectionNumberText(candidate, marked);
    if (markedSize > 0) {
      const std::string_view number(marked.data(), markedSize);
      const std::size_t digits = number.find_first_not_of("0123456789");
      return digits != 0 && (digits == std::string_view::npos || number.substr(digits) == ".");
    }
    if (IsAsciiDigit(candidate.front())) {
      std::size_t digits = 0;
      while (digits < candidate.size() && IsAsciiDigit(candidate[digits]))
        ++digits;
      return digits == candidate.size() || candidate.substr(digits) == ".";
    }
    if (static_cast<unsigned char>(candidate.front()) >= 0x80 &&
        line.Characters().At(candidate, 0).kind == CharClass::Digit)
      return IsPlainNumberWord(candidate, line.Characters());
    at = end;
  }
  return false;
}

// The chapter that follows the last one by one ("7." after "6."), set apart as a title: the
// next question of a list of questions, not a line that happens to begin with a number. chapter
// is the line's number as judged.
static bool IsNextChapterApart(Context& ctx, const PreHTML& line, int chapter) {
  const int last = SectionLevelState(ctx, 0).lastNumber;
  if (last < 0 || chapter != last + 1 || !IsPlainChapterNumber(line))
    return false;
  if (StandsApart(line))
    return true;
  // A question wrapped onto the line below at its title's column or at its number's, where it
  // ends.
  const auto* below = dynamic_cast<const PreHTML*>(line.GetNext());
  if (!IsBlankLine(line.GetPrevious()) || below == nullptr ||
      (below->GetIndent() != TitleColumnOf(line, 1) && !WrapsAtNumbersColumn(line, *below)))
    return false;
  const std::string_view tail = Trimmed(View(*below));
  return !tail.empty() && tail.back() == '?' &&
         IsWrappedTitleTail(line, *below, below->GetIndent());
}


// A line of running text: no heading, entry or item, and long enough to be a line of a
// paragraph rather than a label or an entry of a list.
bool IsRunningTextLine(const PreHTML& line) {
  constexpr int kShortestTextLine = 40;
  const int type = line.GetLineType();
  return !IsHeadingType(type) && !IsContentsHeadingType(type) && type != kTypeNumberedBullet &&
         type != kTypeBlank && static_cast<int>(Trimmed(View(line)).size()) >= kShortestTextLine;
}

// The chapter found directly above line (with only blank lines between) is an empty chapter of
// the body, not an entry of a contents list: it follows the chapter before it by one, is not
// the first chapter, and stands under running text, the end of the chapter before it, while
// both lines are titles ("15.  Loading Files" over "16.  Modules" after a paragraph). The
// entries of a contents list follow one another from the first; steps of a list end as
// sentences. number is the line's chapter number as judged.
static bool FollowsEmptyChapter(Context& ctx, FileControl& fc, const PreHTML& found,
                                const PreHTML& line, int number) {
  if (found.GetLineType() != kTypeHeading1 || found.GetSectionNumber(0) + 1 != number ||
      found.GetSectionNumber(0) <= fc.GetInt(PolicyId::FirstSectionNumber) ||
      SectionLevelState(ctx, 0).lastNumber != found.GetSectionNumber(0) ||
      !HasTitleShape(found) || !HasTitleShape(line) || !IsPlainChapterNumber(line))
    return false;
  const PreHTML* above = dynamic_cast<const PreHTML*>(found.GetPrevious());
  while (above != nullptr && IsBlankLine(above))
    above = dynamic_cast<const PreHTML*>(above->GetPrevious());
  return above != nullptr && IsRunningTextLine(*above);
}

// The check's decision, without a write.
ChaptersTooClose JudgeChaptersTooClose(Context& ctx, FileControl& fc, const PreHTML& line,
                                       int chapter, int depth, int contentsLike,
                                       PreHTML* previous) {
  PreHTML* found = previous;
  int passed = 0;
  while (found != nullptr && IsSpacingLine(*found)) {
    // The ring holds only line objects, but the links are statement links.
    PreHTML* earlier = dynamic_cast<PreHTML*>(found->GetPrevious());
    if (earlier == nullptr) break;
    found = earlier;
    ++passed;
  }
  // A step wrapped over lines ends with its last line: the step it stands under is the one
  // those lines continue, when the line's number follows that step's.
  PreHTML* wrapped = found;
  while (wrapped != nullptr && ContinuesLineAbove(*wrapped))
    wrapped = dynamic_cast<PreHTML*>(wrapped->GetPrevious());
  if (wrapped != found && wrapped != nullptr && FollowsInNumbering(*wrapped, line))
    found = wrapped;

  ChaptersTooClose verdict;
  const bool chapterOrBullet =
      found != nullptr &&
      (found->GetLineType() == kTypeHeading1 || found->GetLineType() == kTypeNumberedBullet);
  if (contentsLike == 0 && chapterOrBullet && depth == 0 && passed <= 2 &&
      found->GetIndent() == line.GetIndent() && FollowsEmptyChapter(ctx, fc, *found, line, chapter)) {
    verdict.afterEmptyChapter = true;
  } else if (contentsLike == 0 && chapterOrBullet && depth == 0 && passed <= 2 &&
             found->GetIndent() == line.GetIndent()) {
    verdict.result = kHeadingConsecutiveChapters;
    if (found->GetLineType() == kTypeHeading1) verdict.withdrawn = found;
  } else if (ctx.AnalysisPass != 0 && depth == 0 &&
             fc.GetInt(PolicyId::MinChapterSize) > 0) {
    const HeadingState& state = HeadingStateOf(std::as_const(fc));
    const int after = LinesBetween(state.lastLevel1Heading, line.GetStartPosition());
    if (LineNumberOf(line) > 15 && after >= 0 && after < fc.GetInt(PolicyId::MinChapterSize) &&
        !IsNextChapterApart(ctx, line, chapter))
      verdict.result = kHeadingChaptersTooClose;
  }
  return verdict;
}

// Carries out the check's decision on line, a chapter (depth 0): the chapter it withdraws goes
// back to a numbered bullet or to untyped text (proposed in a round of its own, settled at
// once, as the lines below read it), and the numbering with it; a chapter too close
// to the last becomes the last. With report set, the refusal is told on line.
int ApplyChaptersTooClose(Context& ctx, FileControl& fc, PreHTML& line,
                                 const ChaptersTooClose& verdict, int report) {
  if (verdict.withdrawn != nullptr) {
    WithdrawLastChapter(ctx, 0);
    const int type =
        fc.Switches().numberedBullets.on ? kTypeNumberedBullet : kTypeUntyped;
    DecideAtOnce(*verdict.withdrawn, fc, ctx, "ConsecutiveChapters",
                 [&](const Proposer& propose) {
                   propose(*verdict.withdrawn, Verdict().Type(type, LineRule::ConsecutiveChapters));
                 });
    verdict.withdrawn->ReportLineMessage(
        ctx, "INFO: Ignoring \"heading\" (\"chapters\" too close (consecutive)) : ", 3);
  }
  const int result = verdict.result;
  if (result == kHeadingChaptersTooClose)
    HeadingStateOf(fc).lastLevel1Heading = line.GetStartPosition();

  if (report == 0) return result;
  if (result == kHeadingConsecutiveChapters)
    line.ReportLineMessage(
        ctx, "INFO: Ignoring \"heading\" (\"chapters\" too close (consectutive): ", 3);
  if (result == kHeadingChaptersTooClose)
    line.ReportLineMessage(ctx, "INFO: Ignoring \"heading\" (chapters too close) ", 10);
  return result;
}

int CheckChaptersTooClose(Context& ctx, FileControl& fc, PreHTML& line, int depth,
                          int contentsLike, int report, PreHTML* previous,
                          bool* afterEmptyChapter) {
  const ChaptersTooClose verdict =
      JudgeChaptersTooClose(ctx, fc, line, line.GetSectionNumber(0), depth, contentsLike,
                            previous);
  if (verdict.afterEmptyChapter && afterEmptyChapter != nullptr) *afterEmptyChapter = true;
  return ApplyChaptersTooClose(ctx, fc, line, verdict, report);
}

// ---- Level check ----

// A line of the open contents list that ends in its page number is an entry of the list,
// however its number compares with numbered lines before the list ("(1)", "(2)"): it neither
// ends the list nor is refused for numbering back.
bool IsOpenContentsListEntry(const HeadingState& state, const PreHTML& line) {
  return state.inContentsList != 0 && state.contentsSearchClosed == 0 &&
         EndsInDotLeaderPageNumber(View(line));
}

// The line opens with its chapter number closed by a dot and ends a sentence ("3. Heavy boxes
// go at the bottom.").
static bool IsDottedNumberSentence(const PreHTML& line) {
  const std::string_view text = View(line);
  std::size_t at = static_cast<std::size_t>(std::max(line.GetIndent(), 0));
  const std::size_t digits = at;
  while (at < text.size() && IsAsciiDigit(text[at]))
    ++at;
  return at > digits && at + 1 < text.size() && text[at] == '.' && IsBlank(text[at + 1]) &&
         EndsSentence(Trimmed(text), line.Characters());
}

// Rule 2 of the level check for a chapter after chapter last0 (set): the last of the
// conditions that applies. A sentence numbered "3." after chapter 3 does not move the
// numbering on: it restates the number (a rule of the chapter quoted as an item of its own).
// A title under a repeated number stays a heading: the chapter before it may have been an
// item that took its number. The analysis pass takes the repeat in as it comes, so that the
// policy calculation sees a list numbered from 1 again under each title as what it is.
static int ChapterAfterChapter(Context& ctx, FileControl& fc, const PreHTML& line, int n0,
                               int last0, int contentsLike) {
  const HeadingState& state = HeadingStateOf(fc);
  int result = kHeadingNoObjection;
  if (n0 == 1 && last0 > 1 && contentsLike != 0 && state.contentsSearchClosed == 0)
    result = kHeadingContentsEndsAtOne;
  if (n0 < last0 && contentsLike == 0 && state.headingAccepted != 0)
    result = kHeadingChapterTooSmall;
  if (n0 == last0 && contentsLike == 0 && state.headingAccepted != 0 && ctx.AnalysisPass == 0 &&
      IsDottedNumberSentence(line))
    result = kHeadingChapterRepeated;
  if (n0 > last0 + 2) result = kHeadingChapterTooLarge;
  return result;
}

// The level check's own message for result; 0 when it has none.
static int ComposeLevelMessage(int result, const SectionNumberFields& numbers, int depth,
                               TextString& out, int& level) {
  out.Clear();
  switch (result) {
    case kHeadingContentsEndsAtOne:
      out.Append("INFO: End Contents at section 1");
      level = 3;
      return 1;
    case kHeadingContentsNotExpected:
      out.Append("INFO: End Contents (contents not expected)");
      level = 1;
      return 1;
    case kHeadingChapterTooSmall:
      out.Append("INFO: Ignoring \"heading\" (chapter number too small): ");
      out.AppendNumber('1', numbers[0], 0);
      level = 3;
      return 1;
    case kHeadingChapterRepeated:
      out.Append("INFO: Ignoring \"heading\" (chapter number repeated): ");
      out.AppendNumber('1', numbers[0], 0);
      level = 3;
      return 1;
    case kHeadingChapterTooLarge:
      out.Append("INFO: Ignoring \"heading\" (number too large): ");
      out.AppendNumber('1', numbers[0], 0);
      level = 1;
      return 1;
    case kHeadingFirstRejected:
      out.Append("INFO: Reject first header of ");
      for (int i = 0; i <= depth && i < kSectionLevels; ++i) {
        out.AppendNumber('1', numbers[static_cast<std::size_t>(i)], 0);
        out.AppendChar('.');
      }
      level = 3;
      return 1;
    default:
      return 0;
  }
}

// The next line underlines this one: a rule about as long as the line's text. A contents list
// never begins at an underlined line ("1. Definitions" over "--------------"); a heading does.
static bool IsUnderlinedByNext(const PreHTML& line) {
  constexpr std::size_t kCloseness = 4;
  const auto* next = dynamic_cast<const PreHTML*>(line.GetNext());
  if (next == nullptr || !IsRuleLine(next->GetText()))
    return false;
  const std::size_t length = Trimmed(View(line)).size();
  const std::size_t rule = Trimmed(View(*next)).size();
  return (length > rule ? length - rule : rule - length) <= kCloseness;
}

// A chapter whose number lies more than two beyond the last is still a heading when its line
// is underlined: the underline confirms it where the chapters between stand where no heading
// is looked for ("8. Litigation" over "-------------" after chapters 6 and 7 set in boxes).
int UnlessUnderlined(int result, const PreHTML& line) {
  return result == kHeadingChapterTooLarge && IsUnderlinedByNext(line) ? kHeadingNoObjection
                                                                       : result;
}

// The first sections of a chapter whose own line the analysis did not take as one, before any
// number was taken ("4.1 Neue Lehrlinge" under "Viertes Kapitel: Jahre des Wachstums", after
// chapters whose lines name no number): a section numbered from 1 below its chapter's number
// ("4.1", "4.1.1"), set apart under a blank line as a title. The chapter's line is missing
// from the numbering, not the section: refusing the section as a first heading that does not
// start low would refuse every section after it, as none could then follow one taken.
bool OpensSectionsOfUnseenChapter(const PreHTML& line, const SectionNumberFields& numbers,
                                         int depth) {
  if (depth < 1 || depth > kMaxSectionDepth || numbers[0] < 1)
    return false;
  for (int i = 1; i <= depth; ++i)
    if (numbers[static_cast<std::size_t>(i)] != 1) return false;
  return IsBlankLine(line.GetPrevious()) && HasTitleShape(line);
}

// A chapter's line set apart as a title: a blank line or a rule above it and a blank line
// below, its text a title once the help-file tags set apart at its right are left out
// ("======" over "2. Fold commands        *fold-commands*").
static bool SetApartAsTitle(const PreHTML& line) {
  const PreHTML* above = AsLine(line.GetPrevious());
  const bool openAbove =
      IsBlankLine(line.GetPrevious()) || (above != nullptr && above->HasFlag(kFlagRuleLine));
  if (!openAbove || line.GetNext() == nullptr || !IsBlankLine(line.GetNext()))
    return false;
  std::string_view text = Trimmed(View(line));
  const std::size_t tags = TrailingTagsStart(text);
  if (tags > 0 && tags < text.size())
    text = Trimmed(text.substr(0, tags));
  return IsTitleShaped(text);
}

// The second chapter of a document whose first chapter's line the analysis did not take (lost,
// or never numbered), before any number was taken: the number after the first, written as a
// chapter's number and set apart as a title ("2. Fold commands"). As for the sections of an
// unseen chapter, the missing line is the first chapter's: refusing this one as a first
// heading that does not start low would refuse every chapter after it.
bool OpensAfterUnseenFirstChapter(const PreHTML& line, const SectionNumberFields& numbers,
                                  int depth, int firstNumber) {
  return depth == 0 && numbers[0] == firstNumber + 1 && IsPlainChapterNumber(line) &&
         SetApartAsTitle(line);
}

// The level check's decision, without a write.
HeadingLevelCheck JudgeHeadingLevel(Context& ctx, FileControl& fc, const PreHTML& line,
                                           const SectionNumberFields& numbers, int depth,
                                           int contentsLike, int tooSmall,
                                           const SectionComparison& comparison) {
  const HeadingState& state = HeadingStateOf(std::as_const(fc));
  const bool searchOpen = state.contentsSearchClosed == 0;
  const int n0 = numbers[0];
  const int last0 = SectionLevelState(ctx, 0).lastNumber;

  int result = kHeadingNoObjection;
  const bool listEntry = IsOpenContentsListEntry(state, line);
  if (contentsLike != 0 && tooSmall != 0 && !listEntry &&
      (comparison.startsLow || (depth == 0 && n0 <= 2)))
    result = kHeadingContentsEndsNumberBack;
  if (result == kHeadingNoObjection && depth == 0) {
    if (last0 >= 0)
      result = UnlessUnderlined(ChapterAfterChapter(ctx, fc, line, n0, last0, contentsLike), line);
    else if (n0 > fc.GetInt(PolicyId::FirstSectionNumber) &&
             !OpensAfterUnseenFirstChapter(line, numbers, depth,
                                           fc.GetInt(PolicyId::FirstSectionNumber)))
      result = kHeadingFirstRejected;
    if (listEntry && result == kHeadingContentsEndsAtOne)
      result = kHeadingNoObjection;
  }
  const bool unseenChapter =
      comparison.noneSeen && !comparison.startsLow &&
      (OpensSectionsOfUnseenChapter(line, numbers, depth) ||
       OpensAfterUnseenFirstChapter(line, numbers, depth, fc.GetInt(PolicyId::FirstSectionNumber)));
  // Once the contents list has ended, a line that is contents-like only because no heading
  // has followed the list so far continues the numbering: refusing it would refuse every later
  // heading too, as none could then be accepted.
  if (result == kHeadingNoObjection && contentsLike != 0 && ctx.AnalysisPass == 0 &&
      state.inContentsList == 0 && state.contentsListEnded == 0 && !comparison.startsLow &&
      !unseenChapter)
    result = kHeadingFirstRejected;
  if (result == kHeadingNoObjection && comparison.noneSeen && !unseenChapter) {
    if (!comparison.startsLow) {
      result = kHeadingFirstRejected;
    } else if (comparison.notAboveLowest && searchOpen) {
      const bool expected = fc.Switches().contentsList.on;
      result = expected && state.contentsListEnded == 0 && !IsUnderlinedByNext(line)
                   ? kHeadingContentsBegins
                   : kHeadingContentsNotExpected;
    }
  }
  HeadingLevelCheck check;
  check.result = result;
  if (result != kHeadingNoObjection) return check;
  // The progression check decides, with its own messages. An underlined chapter's message is
  // told only where its number is not too large: that message would name a line that is taken
  // as a heading all the same.
  check.byProgression = true;
  check.progression = SectionProgression(ctx, fc, numbers, contentsLike, depth);
  int progression = ProgressionObjection(check.progression);
  check.tellProgression =
      !listEntry && (!IsUnderlinedByNext(line) || (progression != kHeadingChapterTooLarge &&
                                                   progression != kHeadingNoObjection));
  progression = UnlessUnderlined(progression, line);
  check.result =
      listEntry && progression == kHeadingChangeTooSmall ? kHeadingNoObjection : progression;
  return check;
}

// The level check's results that take the contents list to its end.
static bool EndsContentsListResult(int result) {
  return result == kHeadingContentsEndsNumberBack || result == kHeadingContentsEndsAtOne ||
         result == kHeadingContentsNotExpected;
}

// Whether the contents list is open once the level check's decision is carried out, open
// before it: the check may begin the list or end it.
bool ContentsListOpenAfter(const HeadingLevelCheck& check, bool open) {
  if (check.byProgression) return open;
  if (check.result == kHeadingContentsBegins) return true;
  return open && !EndsContentsListResult(check.result);
}

// Carries out the level check's decision on line: its message, with report set, and the
// contents list it begins or ends.
int ApplyHeadingLevel(Context& ctx, FileControl& fc, PreHTML& line,
                             const SectionNumberFields& numbers, int depth,
                             const HeadingLevelCheck& check, int report) {
  const int result = check.result;
  if (check.byProgression) {
    if (check.tellProgression && report != 0)
      ReportProgression(ctx, line, check.progression, numbers, depth);
    return result;
  }
  if (report != 0 && ctx.OutputPass != 0) {
    TextString message;
    int level = 0;
    if (ComposeLevelMessage(result, numbers, depth, message, level) != 0)
      line.ReportLineMessage(ctx, message.GetText(), level);
  }
  HeadingState& state = HeadingStateOf(fc);
  // The first numbered entry of a list its title began goes on with that list.
  if (result == kHeadingContentsBegins && state.inContentsList == 0) state.BeginContentsList(0);
  if (EndsContentsListResult(result)) EndContentsList(state, line);
  return result;
}

int CheckHeadingLevel(Context& ctx, FileControl& fc, PreHTML& line,
                      const SectionNumberFields& numbers, int depth, int contentsLike,
                      int tooSmall, const SectionComparison& comparison, int report) {
  const HeadingLevelCheck check =
      JudgeHeadingLevel(ctx, fc, line, numbers, depth, contentsLike, tooSmall, comparison);
  return ApplyHeadingLevel(ctx, fc, line, numbers, depth, check, report);
}
