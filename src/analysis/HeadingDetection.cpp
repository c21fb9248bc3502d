#include "analysis/HeadingDetection.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "analysis/HeadingChecks.h"
#include "analysis/HeadingState.h"
#include "analysis/WhyNotes.h"
#include "analysis/measure/LineText.h"
#include "analysis/LineAnalysis.h"
#include "analysis/LineShapes.h"
#include "analysis/NumberedHeadingJudgement.h"
#include "analysis/PreHTML.h"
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

bool EndsAsQuestion(std::string_view text) {
  while (!text.empty() && std::string_view("\"')]").find(text.back()) != std::string_view::npos)
    text.remove_suffix(1);
  return !text.empty() && text.back() == '?';
}

// Every field of the number down to depth is a number: a hardware address row
// ("0D-1E-15-BA-DD-06") begins with a digit and ends in one, but letters in its other fields
// make it no section number.
static bool AllFieldsNumeric(const SectionNumberFields& numbers, int depth) {
  for (int i = 0; i <= depth; ++i)
    if (numbers[static_cast<std::size_t>(i)] == -1) return false;
  return true;
}

// A title after its number: a few words that end no sentence or clause ("1. Build
// Dependencies"), unlike the steps of a numbered list ("1. Open the box.", "3. Check that:").
bool HasTitleShape(const PreHTML& line) { return IsTitleShaped(Trimmed(View(line))); }

bool IsTitleShaped(std::string_view text) {
  constexpr int kLongestTitle = 60;
  if (text.empty())
    return false;
  // A title's length is the characters it holds, so a title of wide characters (two bytes or
  // three in UTF-8) is as long as the same title in ASCII; its end is read as the ASCII stop
  // its full-width form stands for.
  // A text of no more bytes holds no more characters: most titles are not counted.
  const bool isShort = static_cast<int>(text.size()) <= kLongestTitle ||
                      CharacterCount(text) <= kLongestTitle;
  const char32_t end = NarrowEnd(text);
  return isShort && end != '.' && end != ':' && end != ';' && end != ',';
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

// ---- Parse, judgement and writer of the heading-candidate test ----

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
    HeadingVerdict ambiguous;
    ambiguous.ambiguous = true;
    return ambiguous;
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
  else if (!fc.Switches().numberedHeadings.on && IsAsciiDigit(word.CharAt(0)))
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
