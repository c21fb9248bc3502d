#include "analysis/HeadingDetection.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/HeadingChecks.h"
#include "analysis/HeadingState.h"
#include "analysis/PreHTML.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "policy/PolicyCalculation.h"
#include "support/AnalysedWindow.h"
#include "support/LineFlags.h"
#include "text/StatementTypes.h"
#include "text/TextString.h"

namespace {

// A pass over a few linked lines, with every message the handler shows collected.
class HeadingDetection : public ::testing::Test {
 protected:
  void SetUp() override {
    fc.AttachContext(&ctx);
    ctx.GetLogErrorHandler().SetMessageCallback(
        [this](const char* text) { shown.emplace_back(text); });
    fc.Int(PolicyId::ErrorReportingLevel).value = 10;  // every level shown
    fc.ReportToHandler("settings in force", 10);
    shown.clear();
    // The levels the policy calculation found: every heading and contents line at column 0.
    for (HeadDetails& details : fc.GetRecognisedHeadings().headings) details.indent = 0;
    for (HeadDetails& details : fc.GetRecognisedHeadings().contents) details.indent = 0;
    SetPass(1, 0, 0);
  }

  void SetPass(int analysis, int contents, int output) {
    ctx.AnalysisPass = analysis;
    ctx.ContentsPass = contents;
    ctx.OutputPass = output;
    ctx.CodeLocation = analysis != 0 ? kLocationAnalysis
                                     : (contents != 0 ? kLocationContents : kLocationOutput);
  }
  // A heading was found before: the line analysis keeps its type.
  void AfterHeading(std::initializer_list<int> last) {
    std::size_t i = 0;
    for (HeadingLevelStats& level : ctx.Statistics.headings) level.lastNumber = -1;
    for (const int n : last) ctx.Statistics.headings[i++].lastNumber = n;
    HeadingStateOf(fc).headingAccepted = 1;
    HeadingStateOf(fc).lastHeadingType = kTypeHeading1;
  }
  // Appends a line of the given type at line number lineNumber of the main text.
  PreHTML& AddLine(const char* text, int type, int lineNumber) {
    lines.push_back(lines.empty() ? std::make_unique<PreHTML>()
                                  : std::make_unique<PreHTML>(lines.back().get()));
    PreHTML& line = *lines.back();
    line.SetText(text);
    SetLineType(line, type, LineRule::None);
    line.SetStartPosition(fc, TextPosition(0, lineNumber));
    return line;
  }
  // The verdict of TestHeadingCandidate on the line's word at wordIndex.
  HeadingVerdict Judge(PreHTML& line, int wordIndex = 1, int breakBefore = 1) {
    TextString word;
    const TextString& text = line;
    TextString trimmed(text);
    trimmed.Trim();
    (void)trimmed.GetField(wordIndex, ' ', word);
    return line.TestHeadingCandidate(fc, ctx, word, wordIndex, -1, breakBefore);
  }
  // The heading type of that verdict.
  int Test(PreHTML& line, int wordIndex = 1, int breakBefore = 1) {
    return Judge(line, wordIndex, breakBefore).type;
  }
  // A line numbered number after the chapters of last, a heading accepted before it and the
  // contents list open or not; numbers receives its fields.
  PreHTML& NumberedAfter(std::initializer_list<int> last, std::initializer_list<int> number,
                         int inContentsList, SectionNumberFields& numbers) {
    lines.clear();
    shown.clear();
    AfterHeading(last);
    HeadingStateOf(fc) = HeadingState();
    HeadingStateOf(fc).inContentsList = inContentsList;
    HeadingStateOf(fc).headingAccepted = 1;
    numbers.fill(-1);
    std::size_t i = 0;
    for (const int n : number) numbers[i++] = n;
    return AddLine("x", kTypeUntyped, 1);
  }
  int LastNumber(int level) const { return ctx.Statistics.headings[level].lastNumber; }
  // The handler showed exactly message (null: nothing).
  void ExpectShown(const char* message) const {
    if (message != nullptr) {
      EXPECT_EQ(shown, std::vector<std::string>{message});
    } else {
      EXPECT_TRUE(shown.empty()) << shown.front();
    }
  }

  Context ctx{2, kOutputRtf};
  FileControl fc;
  std::vector<std::string> shown;
  std::vector<std::unique_ptr<PreHTML>> lines;
};

}  // namespace

TEST_F(HeadingDetection, ChaptersAfterChapterThree) {
  SetPass(0, 0, 1);
  const struct {
    const char* text;
    int type;
    bool ambiguous;
    const char* message;  // shown in the output pass; null: none
  } kCases[] = {
      {"4 Next", kTypeHeading1, false, nullptr},
      {"5 Step of two", kTypeHeading1, false, nullptr},
      {"6 Too far", 0, true, nullptr},
      {"2 Back", 0, true, "Line 3 - INFO: Ignoring \"heading\" (chapter number too small): 2"},
      {"1750 was a year", 0, false, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    lines.clear();
    shown.clear();
    AfterHeading({3});
    AddLine("Text of chapter three.", kTypeUntyped, 1);
    AddLine("", kTypeBlank, 2);
    PreHTML& line = AddLine(c.text, kTypeUntyped, 3);
    const HeadingVerdict verdict = Judge(line);
    EXPECT_EQ(verdict.type, c.type);
    // The detector proposes the mark of an ambiguous number (kFlagAmbiguous).
    EXPECT_EQ(verdict.ambiguous, c.ambiguous);
    ExpectShown(c.message);
    EXPECT_EQ(LastNumber(0), c.type != 0 ? std::stoi(c.text) : 3);
  }
}

TEST_F(HeadingDetection, SubSectionsAfterTwoPointOne) {
  SetPass(0, 0, 1);
  const struct {
    std::initializer_list<int> last;
    const char* text;
    int type;
    bool ambiguous;
    const char* message;
  } kCases[] = {
      {{2, 1}, "2.2 Next", kTypeHeading2, false, nullptr},
      {{2, 1}, "2.3 Skips one", kTypeHeading2, false,
       "Line 2 - WARNING: Missing section number detected between 2.1 and \"2.3\""},
      {{2, 1}, "2.4 Skips two", 0, true, nullptr},
      {{2, 1}, "2.1 Again", kTypeHeading2, false,
       "Line 2 - INFO: Repeated section number detected : \"2.1\" in 2.1"},
      {{2, 1}, "2.1.1 Deeper", kTypeHeading3, false, nullptr},
      {{2, 1}, "3.1 Next chapter", kTypeHeading2, false, nullptr},
      {{1}, "2.3 First of chapter two", 0, true, "Line 2 - INFO: Reject first sub-header of 2.3"},
      {{1}, "2.1 First of chapter two", kTypeHeading2, false, nullptr},
      {{2, 1}, "2.1750 a year", 0, false, nullptr},
      // A field with letters, as in a hardware address row, makes no section number.
      {{2, 1}, "2-1E-2 Hex field", 0, false, nullptr},
      {{2, 1}, "2-2-0D Hex deepest field", 0, false, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    lines.clear();
    shown.clear();
    AfterHeading(c.last);
    AddLine("text", kTypeUntyped, 1);
    PreHTML& line = AddLine(c.text, kTypeUntyped, 2);
    const HeadingVerdict verdict = Judge(line);
    EXPECT_EQ(verdict.type, c.type);
    // The detector proposes the mark of an ambiguous number (kFlagAmbiguous).
    EXPECT_EQ(verdict.ambiguous, c.ambiguous);
    ExpectShown(c.message);
  }
}

TEST_F(HeadingDetection, AnAcceptedHeadingMovesTheNumberStateOn) {
  SetPass(0, 0, 1);
  AfterHeading({2, 1, 4});
  ctx.Statistics.headings[0].previousNumber = 1;
  AddLine("text", kTypeUntyped, 1);
  PreHTML& line = AddLine("2.2 Next", kTypeUntyped, 2);
  ASSERT_EQ(Test(line), kTypeHeading2);
  EXPECT_EQ(LastNumber(0), 2);
  EXPECT_EQ(LastNumber(1), 2);
  EXPECT_EQ(LastNumber(2), -1);
  EXPECT_EQ(ctx.Statistics.headings[1].previousNumber, 1);
  EXPECT_EQ(ctx.Statistics.headings[2].previousNumber, -1);
  EXPECT_EQ(ctx.Statistics.headings[0].contentsMark, 0);
  EXPECT_EQ(ctx.Statistics.headings[1].lowestNumber, 2);
  EXPECT_EQ(ctx.Statistics.headings[1].highestNumber, 2);
  EXPECT_EQ(line.GetSectionDepth(), 1);
  EXPECT_EQ(line.GetSectionNumber(0), 2);
  EXPECT_EQ(line.GetSectionNumber(1), 2);
  EXPECT_EQ(line.GetSectionNumber(2), -1);
}

TEST_F(HeadingDetection, ConsecutiveChaptersWithdrawTheEarlierOne) {
  SetPass(0, 0, 1);
  AfterHeading({1});
  ctx.Statistics.headings[0].previousNumber = -1;
  PreHTML& first = AddLine("1 Apples", kTypeHeading1, 1);
  AddLine("", kTypeBlank, 2);
  PreHTML& second = AddLine("1 Pears", kTypeUntyped, 3);
  const HeadingVerdict verdict = Judge(second);
  EXPECT_EQ(verdict.type, 0);
  EXPECT_TRUE(verdict.ambiguous);
  EXPECT_EQ(first.GetLineType(), kTypeNumberedBullet);
  EXPECT_EQ(LastNumber(0), -1);  // back to before the first
  // The two texts differ: the typo and the missing bracket are the program's own.
  EXPECT_EQ(shown,
            (std::vector<std::string>{
                "Line 1 - INFO: Ignoring \"heading\" (\"chapters\" too close (consecutive)) : ",
                "Line 3 - INFO: Ignoring \"heading\" (\"chapters\" too close (consectutive): ",
            }));
}

TEST_F(HeadingDetection, ChaptersFarEnoughApartOrAtAnotherIndentStay) {
  const struct {
    const char* firstText;
    int blanks;
    const char* secondText;
    bool withdrawn;
  } kCases[] = {
      {"1 Apples", 2, "1 Pears", true},
      {"1 Apples", 3, "1 Pears", false},    // three lines passed over
      {"1 Apples", 1, "  1 Pears", false},  // another indent
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.blanks);
    lines.clear();
    fc.Bool(PolicyId::ExpectNumberedBullets).value = 0;
    AfterHeading({1});
    PreHTML& first = AddLine(c.firstText, kTypeHeading1, 1);
    int n = 2;
    for (int i = 0; i < c.blanks; ++i) AddLine("", kTypeBlank, n++);
    PreHTML& second = AddLine(c.secondText, kTypeUntyped, n);
    const int result = CheckChaptersTooClose(ctx, fc, second, 0, 0, 0,
                                             static_cast<PreHTML*>(second.GetPrevious()));
    EXPECT_EQ(result, c.withdrawn ? kHeadingConsecutiveChapters : kHeadingNoObjection);
    EXPECT_EQ(first.GetLineType(), c.withdrawn ? kTypeUntyped : kTypeHeading1);
    if (c.withdrawn) {
      EXPECT_EQ(first.GetDecision().typeRule, LineRule::ConsecutiveChapters);
    }
  }
}

// A line joined into the chapter above is dropped but is the chapter's own text: the next
// chapter does not follow an empty one. A dropped line without text is passed over.
TEST_F(HeadingDetection, AChapterWhoseTitleRunsOnIsNotWithdrawn) {
  const struct {
    const char* what;
    const char* dropped;  // the raw text of the dropped line between the chapters
    bool withdrawn;
  } kCases[] = {
      {"line joined into the chapter", "   the words that run on", false},
      {"dropped blank line", "   ", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    lines.clear();
    fc.Bool(PolicyId::ExpectNumberedBullets).value = 0;
    AfterHeading({1});
    PreHTML& first = AddLine("1. MUST   This word means that the", kTypeHeading1, 1);
    PreHTML& joined = AddLine(c.dropped, kTypeNull, 2);
    joined.SetEmpty();  // the text went into the heading; the raw copy stays
    AddLine("", kTypeBlank, 3);
    PreHTML& second = AddLine("2. MAY   This word means that the", kTypeUntyped, 4);
    const int result = CheckChaptersTooClose(ctx, fc, second, 0, 0, 0,
                                             static_cast<PreHTML*>(second.GetPrevious()));
    EXPECT_EQ(result, c.withdrawn ? kHeadingConsecutiveChapters : kHeadingNoObjection);
    EXPECT_EQ(first.GetLineType(), c.withdrawn ? kTypeUntyped : kTypeHeading1);
  }
}

TEST_F(HeadingDetection, ChaptersTooCloseInTheAnalysisPass) {
  HeadingStateOf(fc).lastLevel1Heading = TextPosition(0, 20);
  const struct {
    int lineNumber;
    int result;
  } kCases[] = {
      {27, kHeadingChaptersTooClose},  // 7 lines after: fewer than 8
      {28, kHeadingNoObjection},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.lineNumber);
    lines.clear();
    HeadingStateOf(fc).lastLevel1Heading = TextPosition(0, 20);
    AddLine("text", kTypeUntyped, c.lineNumber - 1);
    PreHTML& line = AddLine("4 Short", kTypeUntyped, c.lineNumber);
    EXPECT_EQ(CheckChaptersTooClose(ctx, fc, line, 0, 0, 1,
                                    static_cast<PreHTML*>(line.GetPrevious())),
              c.result);
    const int expectedLast = c.result == kHeadingChaptersTooClose ? c.lineNumber : 20;
    EXPECT_EQ(HeadingStateOf(fc).lastLevel1Heading.GetColumn(), expectedLast);
  }
  // Early lines and other passes are never too close.
  lines.clear();
  HeadingStateOf(fc).lastLevel1Heading = TextPosition(0, 10);
  PreHTML& early = AddLine("2 Early", kTypeUntyped, 15);
  EXPECT_EQ(CheckChaptersTooClose(ctx, fc, early, 0, 0, 1, nullptr), kHeadingNoObjection);
  SetPass(0, 0, 1);
  PreHTML& later = AddLine("3 Later", kTypeUntyped, 16);
  EXPECT_EQ(CheckChaptersTooClose(ctx, fc, later, 0, 0, 1, nullptr), kHeadingNoObjection);
}

// The next chapter set apart as a title, a blank line above and below or its question wrapped
// onto the line below, is no chapter too close to the one before: a list of questions with
// short answers. An item's label, a chapter that skips a number and a numbered paragraph that
// runs on are.
TEST_F(HeadingDetection, TheNextChapterSetApartIsNotTooClose) {
  const struct {
    const char* line;
    int number;
    const char* below;
    int result;
  } kCases[] = {
      {"4. Is it kept?", 4, "", kHeadingNoObjection},
      {"4) an item set apart", 4, "", kHeadingChaptersTooClose},
      {"5. Skips a number", 5, "", kHeadingChaptersTooClose},
      {"4. A paragraph whose first line", 4, "   runs on into the next.", kHeadingChaptersTooClose},
      {"4. Will a box that was packed before the store opened, and never labelled,", 4,
       "   be given a label?", kHeadingNoObjection},
      {"4. Will a box that was packed before the store opened, and never labelled,", 4,
       "   be given a label.", kHeadingChaptersTooClose},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    lines.clear();
    AfterHeading({3});
    HeadingStateOf(fc).lastLevel1Heading = TextPosition(0, 20);
    AddLine("", kTypeBlank, 23);
    PreHTML& line = AddLine(c.line, kTypeUntyped, 24);
    line.SetSectionNumber(0, c.number);
    AddLine(c.below, *c.below == 0 ? kTypeBlank : kTypeUntyped, 25);
    AddLine("", kTypeBlank, 26);
    EXPECT_EQ(CheckChaptersTooClose(ctx, fc, line, 0, 0, 0,
                                    static_cast<PreHTML*>(line.GetPrevious())),
              c.result);
  }
}

TEST_F(HeadingDetection, AContentsListBeginsAndTheChaptersEndIt) {
  // Analysis pass, nothing seen: the numbers before the first chapter are contents lines.
  const struct {
    const char* text;
    int type;
  } kCases[] = {
      {"1 Introduction ........ 1", kTypeContentsHeading1},
      {"1.1 Scope ........ 1", kTypeContentsHeading2},
      {"2 Method ........ 4", kTypeContentsHeading1},
      {"1 Introduction", kTypeHeading1},  // the number went back: the list ends
      {"1.1 Scope", kTypeHeading2},
  };
  int n = 1;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    AddLine("", kTypeBlank, n++);
    PreHTML& line = AddLine(c.text, kTypeUntyped, n++);
    const int type = Test(line);
    EXPECT_EQ(type, c.type);
    if (type != 0) HeadingStateOf(fc).lastHeadingType = type;
  }
  EXPECT_EQ(HeadingStateOf(fc).inContentsList, 0);
  EXPECT_EQ(HeadingStateOf(fc).contentsListEnded, 1);
  EXPECT_EQ(HeadingStateOf(fc).headingAccepted, 1);
  EXPECT_EQ(HeadingStateOf(fc).lastContentsLine.GetColumn(), 6);
}

TEST_F(HeadingDetection, WithoutContentsListTheFirstChapterEndsTheSearch) {
  fc.Bool(PolicyId::ExpectContentsList).value = 0;
  AddLine("", kTypeBlank, 1);
  PreHTML& line = AddLine("1 Introduction", kTypeUntyped, 2);
  EXPECT_EQ(Test(line), kTypeHeading1);
  EXPECT_EQ(HeadingStateOf(fc).contentsListEnded, 1);
}

TEST_F(HeadingDetection, LevelCheckResults) {
  SetPass(0, 0, 1);
  const struct {
    std::initializer_list<int> last;
    std::initializer_list<int> number;
    int depth;
    int contentsLike;
    int tooSmall;
    int inContentsList;
    int result;
    const char* message;
  } kCases[] = {
      {{4}, {1}, 0, 1, 0, 1, kHeadingContentsEndsAtOne,
       "Line 1 - INFO: End Contents at section 1"},
      {{4}, {2}, 0, 1, 1, 1, kHeadingContentsEndsNumberBack, nullptr},
      {{4}, {9}, 0, 0, 0, 0, kHeadingChapterTooLarge,
       "Line 1 - INFO: Ignoring \"heading\" (number too large): 9"},
      {{}, {3}, 0, 0, 0, 0, kHeadingFirstRejected, "Line 1 - INFO: Reject first header of 3."},
      {{}, {2, 4}, 1, 0, 0, 0, kHeadingFirstRejected,
       "Line 1 - INFO: Reject first header of 2.4."},
      {{}, {1, 2}, 1, 1, 0, 0, kHeadingFirstRejected,  // contents-like, no list in progress
       "Line 1 - INFO: Reject first header of 1.2."},
      {{}, {1}, 0, 0, 0, 0, kHeadingContentsBegins, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "result " << c.result);
    SectionNumberFields numbers;
    PreHTML& line = NumberedAfter(c.last, c.number, c.inContentsList, numbers);
    line.SetFlag(kFlagContentsList, true);
    const SectionComparison comparison = CompareSectionNumber(ctx, fc, numbers, c.depth);
    EXPECT_EQ(CheckHeadingLevel(ctx, fc, line, numbers, c.depth, c.contentsLike, c.tooSmall,
                                comparison, 1),
              c.result);
    ExpectShown(c.message);
    const bool ends = c.result == kHeadingContentsEndsAtOne ||
                      c.result == kHeadingContentsEndsNumberBack;
    EXPECT_EQ(line.HasFlag(kFlagContentsList), !ends);
    EXPECT_EQ(HeadingStateOf(fc).contentsListEnded, ends ? 1 : 0);
  }
}

TEST_F(HeadingDetection, IndentationIsCheckedOutsideTheAnalysisPass) {
  fc.GetRecognisedHeadings().headings[0].indent = 2;
  fc.GetRecognisedHeadings().headings[1].indent = 4;
  const struct {
    const char* text;
    int type;
  } kCases[] = {
      {" 2 One left", kTypeHeading1},  {"  2 At the column", kTypeHeading1},
      {"   2 One right", 0},           {"2 Two left", 0},
      {"  1.2 Two left", kTypeHeading2}, {"     1.2 One right", kTypeHeading2},
      {"      1.2 Two right", 0},
  };
  for (const int output : {0, 1}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(testing::Message() << c.text << " output " << output);
      lines.clear();
      shown.clear();
      SetPass(0, output != 0 ? 0 : 1, output);
      AfterHeading({1, 1});
      AddLine("text", kTypeUntyped, 1);
      PreHTML& line = AddLine(c.text, kTypeUntyped, 2);
      EXPECT_EQ(Test(line), c.type);
      // Only the output pass explains.
      EXPECT_EQ(shown.size(), c.type == 0 && output != 0 ? 1u : 0u);
    }
  }
  lines.clear();
  shown.clear();
  AfterHeading({1});
  AddLine("text", kTypeUntyped, 1);
  PreHTML& line = AddLine("2 Two left", kTypeUntyped, 2);
  EXPECT_EQ(Test(line), 0);
  EXPECT_EQ(shown, std::vector<std::string>{
                       "Line 2 - INFO: Ignoring \"heading\" at \"wrong\" indentation : \"2\" in 1 "
                       "at 0 instead of 2"});
  fc.Bool(PolicyId::CheckIndentationForConsistency).value = 0;
  EXPECT_EQ(Test(line), kTypeHeading1);
}

// A contents entry keeps to the column learnt for its level; a level too rare for a column to
// be learnt has none to keep to, and its entries stay contents lines.
// In a document whose chapters run past 9, a one-digit chapter set one column in is
// right-aligned with the two-digit ones, when it follows the chapter before it; an item that
// repeats the chapter's number or carries a label's bracket is not.
TEST_F(HeadingDetection, OneDigitChaptersRightAlignedWithTwoDigitOnes) {
  SetPass(0, 0, 1);
  const struct {
    const char* text;
    int lastChapter;  // the last chapter the analysis pass reached
    int type;
  } kCases[] = {
      {" 4. Next", 12, kTypeHeading1},
      {" 4. Next", 9, 0},       // no two-digit chapters
      {" 3. Repeats", 12, 0},  // repeats chapter 3
      {" 4) Labelled", 12, 0},
      {"  4. Two in", 12, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    lines.clear();
    fc.GetRecognisedHeadings().headings[0].furtherValue1 = c.lastChapter;
    AfterHeading({3});
    AddLine("", kTypeBlank, 40);
    PreHTML& line = AddLine(c.text, kTypeUntyped, 41);
    EXPECT_EQ(Test(line), c.type);
  }
}

TEST_F(HeadingDetection, ContentsLineKeepsToALearntColumnOnly) {
  const struct {
    int column;
    int type;
  } kCases[] = {
      {-1, kTypeContentsHeading2},
      {6, kTypeContentsHeading2},
      {5, kTypeContentsHeading2},
      {3, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.column);
    lines.clear();
    SetPass(0, 0, 1);
    HeadingStateOf(fc) = HeadingState();
    HeadingStateOf(fc).BeginContentsList(1);
    AfterHeading({7});
    HeadingStateOf(fc).lastHeadingType = kTypeContentsHeading1;
    fc.GetRecognisedHeadings().contents[1].indent = c.column;
    AddLine("   7. References ...................... 6", kTypeContentsHeading1, 1);
    PreHTML& line = AddLine("      7.1. Normative References ........ 6", kTypeUntyped, 2);
    EXPECT_EQ(Test(line), c.type);
  }
}

// Numbered lines before the contents list ("(1)", "(2)") leave the numbering at 2; in the
// analysis pass the list's first entry "1." that ends in its page number is an entry all the
// same and the list goes on, while a "1." without a page number numbers back: the list ends
// there and the line is a chapter.
TEST_F(HeadingDetection, AnEntryWithItsPageNumberGoesOnWithTheContentsList) {
  const struct {
    const char* text;
    int type;
    int listOpen;
  } kCases[] = {
      {"   1. Introduction ....................................3", kTypeContentsHeading1, 1},
      {"   1. Introduction", kTypeHeading1, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    lines.clear();
    HeadingStateOf(fc) = HeadingState();
    AfterHeading({2});
    HeadingStateOf(fc).BeginContentsList(1);
    AddLine("Table of Contents", kTypeUntyped, 77);
    AddLine("", kTypeBlank, 78);
    PreHTML& line = AddLine(c.text, kTypeUntyped, 79);
    EXPECT_EQ(Test(line), c.type);
    EXPECT_EQ(HeadingStateOf(fc).inContentsList, c.listOpen);
    EXPECT_EQ(LastNumber(0), 1);
  }
}

// The verdict names the rule that took a number, or the one that refused it as a step of a
// list (which the bullet the line then is carries); a number refused otherwise has no rule.
TEST_F(HeadingDetection, TheVerdictNamesTheRuleThatDecided) {
  SetPass(0, 0, 1);
  const struct {
    const char* above;
    const char* text;
    int type;
    LineRule rule;
    bool stepOfList;
    int lastSection;  // the last section of chapter 4 before the line (-1: after chapter 3)
  } kCases[] = {
      {"Text of chapter three.", "4 Next", kTypeHeading1, LineRule::NumberedHeading, false, -1},
      {"Text of chapter three.", "6 Too far", 0, LineRule::None, false, -1},
      {"   The text of the chapter runs on as a paragraph of prose here.",
       "   1. Move the cursor to the line marked below.", 0, LineRule::ListStepUnderProse, true,
       -1},
      // Sections numbered in groups of ten, run on into their text below: the jump to the
      // next ten has a rule of its own; a jump to another number, or past the next ten, is
      // refused. (Set apart between blank lines, a section past the next number is a title
      // apart, by the rule of skipped numbers.)
      {"Text of section 4.3.", "4.4 Next", kTypeHeading2, LineRule::NumberedHeading, false, 3},
      {"Text of section 4.3.", "4.10 Group", kTypeHeading2, LineRule::SectionOpensGroupOfTen,
       false, 3},
      {"Text of section 4.16.", "4.20 Group", kTypeHeading2, LineRule::SectionOpensGroupOfTen,
       false, 16},
      {"Text of section 4.3.", "4.9 Too far", 0, LineRule::None, false, 3},
      {"Text of section 4.3.", "4.20 Too far", 0, LineRule::None, false, 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    lines.clear();
    if (c.lastSection < 0)
      AfterHeading({3});
    else
      AfterHeading({4, c.lastSection});
    AddLine(c.above, kTypeUntyped, 1);
    AddLine("", kTypeBlank, 2);
    PreHTML& line = AddLine(c.text, kTypeUntyped, 3);
    if (c.lastSection >= 0)
      AddLine("The text of the section.", kTypeUntyped, 4);
    const HeadingVerdict verdict = Judge(line);
    EXPECT_EQ(verdict.type, c.type);
    EXPECT_EQ(verdict.rule, c.rule);
    EXPECT_EQ(verdict.stepOfList, c.stepOfList);
  }
}

TEST_F(HeadingDetection, AChapterInRunningTextIsNoHeading) {
  // Later passes refuse it before anything moves.
  SetPass(0, 0, 1);
  AfterHeading({1});
  AddLine("text", kTypeUntyped, 1);
  PreHTML& line = AddLine("2 apples were left.", kTypeUntyped, 2);
  EXPECT_EQ(Test(line, 1, 0), 0);
  EXPECT_EQ(LastNumber(0), 1);
  EXPECT_EQ(shown,
            std::vector<std::string>{"Line 2 - INFO: Ignoring \"heading\" embedded in text"});
  // The analysis pass moves the number on all the same.
  SetPass(1, 0, 0);
  EXPECT_EQ(Test(line, 1, 0), 0);
  EXPECT_EQ(LastNumber(0), 2);
  EXPECT_FALSE(HeadingStateOf(fc).lastLevel1Heading.IsSet());
  // Sub-sections may follow text directly.
  EXPECT_EQ(Test(AddLine("2.1 Part", kTypeUntyped, 3), 1, 0), kTypeHeading2);
}

TEST_F(HeadingDetection, TheAnalysisPassCountsNumbersAndPrefixWords) {
  CalculationStatistics named(ctx.Statistics);
  const int chapterTwosBefore = named.levelZeroSections[0];
  AfterHeading({1});
  AddLine("", kTypeBlank, 1);
  PreHTML& line = AddLine("Chapter (2a) Results", kTypeUntyped, 2);
  EXPECT_EQ(Test(line, 2), kTypeHeading1);
  HeadingLevelStats& level = ctx.Statistics.headings[0];
  EXPECT_EQ(level.secondWordCount, 1);
  ASSERT_NE(level.secondWords.GetByRank(1), nullptr);
  EXPECT_STREQ(level.secondWords.GetByRank(1)->label.get(), "Chapter");
  EXPECT_EQ(named.preHeaderChars.GetSamples(), 1);
  EXPECT_EQ(named.postHeaderChars.GetSamples(), 1);
  EXPECT_EQ(named.alphaAfterHeadings, 1);
  EXPECT_EQ(named.levelZeroSections[0], chapterTwosBefore + 1);
  EXPECT_EQ(HeadingStateOf(fc).lastLevel1Heading.GetColumn(), 2);
  EXPECT_EQ(ctx.Statistics.headings[0].contentsMark, 0);  // marks move only in later passes
}

TEST_F(HeadingDetection, InsideAContentsSectionEveryNumberIsAContentsLine) {
  HeadingStateOf(fc).inMarkedContents = 1;  // between the author's contents marks
  AfterHeading({5});
  AddLine("text", kTypeUntyped, 1);
  EXPECT_EQ(Test(AddLine("2 Method", kTypeUntyped, 2)), kTypeContentsHeading1);
  EXPECT_EQ(Test(AddLine("9.3 Far", kTypeUntyped, 3)), kTypeContentsHeading2);
  EXPECT_EQ(LastNumber(0), 5);  // the section's numbers leave the state alone
}

TEST_F(HeadingDetection, ForbiddenHeadingsAreNeverFound) {
  AddLine("text", kTypeUntyped, 1);
  PreHTML& line = AddLine("1 Introduction", kTypeUntyped, 2);
  ctx.pGetTracker()->SetPermission(Permission::NumberedHeadings, 0);
  EXPECT_EQ(Test(line), 0);
  fc.Bool(PolicyId::ExpectNumberedHeadings).value = 0;
  ctx.pGetTracker()->SetPermission(Permission::NumberedHeadings, 1);
  EXPECT_EQ(Test(line), 0);
}

TEST_F(HeadingDetection, RecognisedLevelsLimitTheDepthInLaterPasses) {
  fc.GetRecognisedHeadings().count = 2;
  AfterHeading({1, 1});
  AddLine("text", kTypeUntyped, 1);
  PreHTML& line = AddLine("1.1.1 Deep", kTypeUntyped, 2);
  EXPECT_EQ(Test(line), kTypeHeading3);  // the analysis pass knows no limit
  AfterHeading({1, 1});
  SetPass(0, 1, 0);
  EXPECT_EQ(Test(line), 0);
}

TEST_F(HeadingDetection, UnderlinedHeadingsAreJudgedByTheirIndent) {
  SetPass(0, 0, 1);
  const struct {
    int indent;
    int length;  // of the text after the indent
    bool centred;
    bool explicitlyExpected;
    int type;
  } kCases[] = {
      // Off centre by |(80 - length - indent) / 2|.
      {4, 10, false, false, kTypeUnderlinedHeading1},  // indent at most 4
      {5, 10, false, false, 0},                       // off centre by 30
      {5, 10, true, false, kTypeUnderlinedHeading1},  // centred
      {30, 10, false, false, kTypeUnderlinedHeading1},  // off centre by 5
      {28, 10, false, false, 0},                      // off centre by 7
      {28, 10, false, true, kTypeUnderlinedHeading1},  // below 8 when expected explicitly
      {6, 10, false, true, kTypeUnderlinedHeading1},
      {7, 10, false, true, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "indent " << c.indent << " centred " << c.centred);
    lines.clear();
    shown.clear();
    fc.Bool(PolicyId::ExpectUnderlinedHeadings).set = c.explicitlyExpected ? 1 : 0;
    std::string text(static_cast<std::size_t>(c.indent), ' ');
    text += std::string(static_cast<std::size_t>(c.length), 'T');
    PreHTML& line = AddLine(text.c_str(), kTypeUntyped, 1);
    line.SetFlag(kFlagCentred, c.centred);
    TextString word("TTTT");
    EXPECT_EQ(line.TestHeadingCandidate(fc, ctx, word, 1, 0, 1).type, c.type);
    EXPECT_EQ(shown.size(), c.type == 0 ? 1u : 0u);
  }
  EXPECT_EQ(shown, std::vector<std::string>{
                       "Line 1 - INFO: rejecting underlined heading (wrong indent)"});
}

TEST_F(HeadingDetection, UnderlinedIndentsSeenOftenDecide) {
  SetPass(0, 0, 1);
  TextStats& indents = ctx.Statistics.underlinedHeadings[1].indents;
  for (int i = 0; i < 3; ++i) (void)indents.Add(8);
  PreHTML& atColumn = AddLine("        Title", kTypeUntyped, 1);
  TextString word("Title");
  EXPECT_EQ(atColumn.TestHeadingCandidate(fc, ctx, word, 1, 1, 1).type, kTypeUnderlinedHeading2);
  PreHTML& elsewhere = AddLine("    Title", kTypeUntyped, 2);
  EXPECT_EQ(elsewhere.TestHeadingCandidate(fc, ctx, word, 1, 1, 1).type, 0);
  // The analysis pass takes every indent; DISALLOW refuses every line.
  SetPass(1, 0, 0);
  EXPECT_EQ(elsewhere.TestHeadingCandidate(fc, ctx, word, 1, 1, 1).type, kTypeUnderlinedHeading2);
  ctx.pGetTracker()->SetPermission(Permission::UnderlinedHeadings, 0);
  EXPECT_EQ(elsewhere.TestHeadingCandidate(fc, ctx, word, 1, 1, 1).type, 0);
}

// The per-file reset starts the heading state afresh where it stands: the passes hold it by
// reference across a reset that a policy line in the document brings about.
TEST_F(HeadingDetection, FileResetRestartsTheHeadingStateInPlace) {
  HeadingState& state = HeadingStateOf(fc);
  state.inContentsList = 1;
  state.lastChapterIndent = 4;
  state.capitalisedHeadings[0] = TextPosition(0, 7);
  fc.ResetFileState(0);
  EXPECT_EQ(&HeadingStateOf(fc), &state);
  EXPECT_EQ(state.inContentsList, 0);
  EXPECT_EQ(state.lastChapterIndent, -1);
  EXPECT_FALSE(state.capitalisedHeadings[0].IsSet());
}

// Read before any pass has made it, the heading state is a fresh one.
TEST(HeadingStateOf, AStateNotMadeYetReadsAsFresh) {
  const FileControl fc;
  const HeadingState& state = HeadingStateOf(fc);
  EXPECT_EQ(state.inContentsList, 0);
  EXPECT_EQ(state.lastChapterIndent, -1);
  EXPECT_EQ(fc.pGetHeadingState(), nullptr);
}

// The checks' judgements write nothing: the chapter to withdraw keeps its type and the
// numbering stays until the writer carries the judgement out, with its messages.
TEST_F(HeadingDetection, ChaptersTooCloseIsJudgedWithoutAWrite) {
  SetPass(0, 0, 1);
  AfterHeading({1});
  ctx.Statistics.headings[0].previousNumber = -1;
  PreHTML& first = AddLine("1 Apples", kTypeHeading1, 1);
  AddLine("", kTypeBlank, 2);
  PreHTML& second = AddLine("1 Pears", kTypeUntyped, 3);
  PreHTML* previous = static_cast<PreHTML*>(second.GetPrevious());
  const ChaptersTooClose verdict = JudgeChaptersTooClose(ctx, fc, second, second.GetSectionNumber(0), 0, 0, previous);
  EXPECT_EQ(verdict.result, kHeadingConsecutiveChapters);
  EXPECT_EQ(verdict.withdrawn, &first);
  EXPECT_EQ(first.GetLineType(), kTypeHeading1);
  EXPECT_EQ(LastNumber(0), 1);
  ExpectShown(nullptr);
  EXPECT_EQ(ApplyChaptersTooClose(ctx, fc, second, verdict, 0), kHeadingConsecutiveChapters);
  EXPECT_EQ(first.GetLineType(), kTypeNumberedBullet);
  EXPECT_EQ(LastNumber(0), -1);
}

// The level check's judgement leaves the contents list as it is and tells what carrying it
// out does to the list; the writer then begins or ends it as told.
TEST_F(HeadingDetection, TheLevelCheckIsJudgedWithoutAWrite) {
  SetPass(0, 0, 1);
  const struct {
    std::initializer_list<int> last;
    std::initializer_list<int> number;
    int contentsLike;
    int tooSmall;
    int inContentsList;
    int result;
    bool openAfter;
  } kCases[] = {
      {{}, {1}, 0, 0, 0, kHeadingContentsBegins, true},
      {{4}, {1}, 1, 0, 1, kHeadingContentsEndsAtOne, false},
      {{4}, {2}, 1, 1, 1, kHeadingContentsEndsNumberBack, false},
      {{4}, {9}, 0, 0, 1, kHeadingChapterTooLarge, true},  // refused: the list goes on
      {{4}, {5}, 0, 0, 0, kHeadingNoObjection, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "result " << c.result);
    SectionNumberFields numbers;
    PreHTML& line = NumberedAfter(c.last, c.number, c.inContentsList, numbers);
    const SectionComparison comparison = CompareSectionNumber(ctx, fc, numbers, 0);
    const HeadingLevelCheck check =
        JudgeHeadingLevel(ctx, fc, line, numbers, 0, c.contentsLike, c.tooSmall, comparison);
    EXPECT_EQ(check.result, c.result);
    EXPECT_EQ(HeadingStateOf(fc).inContentsList, c.inContentsList);
    EXPECT_EQ(HeadingStateOf(fc).contentsListEnded, 0);
    ExpectShown(nullptr);
    EXPECT_EQ(ContentsListOpenAfter(check, c.inContentsList != 0), c.openAfter);
    EXPECT_EQ(ApplyHeadingLevel(ctx, fc, line, numbers, 0, check, 1), c.result);
    EXPECT_EQ(HeadingStateOf(fc).inContentsList != 0, c.openAfter);
  }
}

// ---- The chapters' column, in a window of lines ----

// Five chapters set in two columns, each over a paragraph, and below the last paragraph a
// numbered line at the indent given, directly under a line of that paragraph and over a line
// set in further.
static std::string ChaptersThenNumberAt(int indent) {
  std::string text;
  const char* const kTitles[] = {"Getting the Keys", "Returning the Keys", "Lost Keys",
                                 "Spare Keys", "Keys of the Cellar"};
  int chapter = 1;
  for (const char* title : kTitles) {
    text += "  " + std::to_string(chapter++) + ". " + title + "\n\n";
    text +=
        "       The keeper hands out the keys of the store each morning at the hall,\n"
        "       one key to each reader who has signed the ledger by the door, and\n"
        "       takes them back before the lamps are lit in the evening.\n\n";
  }
  text.pop_back();  // the last paragraph goes on into the lines below
  text += "       A reader who loses a key tells the keeper the same day and writes\n"
          "       the loss in the ledger, with the shelves the key opened, so that\n" +
          std::string(static_cast<std::size_t>(indent), ' ') +
          "6. Changing the Locks\n"
          "         the keeper can have the locks of those shelves changed.\n"
          "\n"
          "       The old keys are kept in the drawer under the ledger.\n";
  return text;
}

// A number set in two columns or more right of the chapters' column, under a line of text, is
// a step of a list set in under the text, however it would be judged as a chapter; within one
// column of the chapters' it is no step, and the line is the bullet it opens with.
TEST(HeadingDetectionWindow, StepSetInStartsTwoColumnsRightOfChapters) {
  const WindowCase cases[] = {
      {ChaptersThenNumberAt(2), 32, "32 211 Bullet . Bullet 0 - - - 6. Changing the Locks",
       "refused by NumberedHeading: - (the number \"6.\": a chapter embedded in running text)\n"
       "proposed by Bullet: Bullet (type 211)\n"
       "proposed by Bullet: - (layout 0)\n"
       "winner: Bullet (type 211)"},
      {ChaptersThenNumberAt(3), 32, "32 211 Bullet . Bullet 0 - - - 6. Changing the Locks",
       "refused by NumberedHeading: - (the number \"6.\": refused for its indent)\n"
       "proposed by Bullet: Bullet (type 211)\n"
       "proposed by Bullet: - (layout 0)\n"
       "winner: Bullet (type 211)"},
      {ChaptersThenNumberAt(4), 32,
       "32 211 ListStepSetIn . Bullet 0 - - - 6. Changing the Locks",
       "refused by NumberedHeading: ListStepSetIn (the number \"6.\": refused)\n"
       "proposed by Bullet: ListStepSetIn (type 211)\n"
       "proposed by Bullet: - (layout 0)\n"
       "winner: ListStepSetIn (type 211)"},
      {ChaptersThenNumberAt(7), 32,
       "32 211 ListStepSetIn . Bullet 0 - - - 6. Changing the Locks",
       "refused by NumberedHeading: ListStepSetIn (the number \"6.\": refused)\n"
       "proposed by Bullet: ListStepSetIn (type 211)\n"
       "proposed by Bullet: - (layout 0)\n"
       "winner: ListStepSetIn (type 211)"},
  };
  ExpectDumpLines(cases);
}

// A page set in as a whole, as a typeset page rendered to text shifts its odd pages: a numbered
// title over the text of its section at its own column, its number parted from its title by a
// gap, stands at its text's margin and is a heading however far the page is set in. Entries of
// a list set in, one over the next, are refused for their indent still.
TEST(HeadingDetectionWindow, ANumberedTitleAtItsOwnTextsMarginIsAHeading) {
  std::string text = "The Keeper of the Keys\n\n";
  const char* const paragraph =
      "The keeper hands out the keys of the store each morning at the hall,\n"
      "one key to each reader who has signed the ledger by the door.\n\n";
  for (const char* title : {"1       Keys\n", "1.1     Cellar keys\n", "1.2     Shelf keys\n",
                            "2       Ledgers\n", "2.1     Signing the ledger\n"})
    text += std::string(title) + paragraph;
  text += "\n          Contents of the second book\n\n"
          "     2.2  Lost keys\n"
          "     2.3  Spare keys\n\n"
          "     2.2     Lost keys\n"
          "     The keeper hands out the keys of the store each morning at the hall,\n"
          "     one key to each reader who has signed the ledger by the door.\n\n";
  const WindowCase cases[] = {
      {text, 29, "29 102 NumberedAtTextMargin . Heading 0 - o2 - - 2.2 Lost keys",
       "proposed by NumberedHeading: NumberedAtTextMargin (type 102)\n"
       "proposed by NumberedHeading: - (layout 0)\n"
       "winner: NumberedAtTextMargin (type 102)"},
      {text, 26, "26 0 None . None 0 - - - 2.2 Lost keys",
       "refused by TitleOverFrontMatter: - (a date or version line, but the front matter goes "
       "on below it)\n"
       "refused by NumberedHeading: - (the number \"2.2\": refused for its indent)\n"
       "winner: None (type 0)"},
  };
  ExpectDumpLines(cases);
}

// A detector that looks at a line of its shape and turns it down says which check refused it:
// a row of a mark under a title of another width, running on far past its end.
TEST(HeadingDetectionWindow, ARefusedLineNamesTheCheckThatRefusedIt) {
  const std::string caret =
      "The Keeper of the Keys\n"
      "\n"
      "The keeper hands out the keys of the store each morning at the hall,\n"
      "one key to each reader who has signed the ledger by the door.\n"
      "\n"
      "Lost Keys\n"
      "^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^\n"
      "\n"
      "A reader who loses a key tells the keeper the same day and writes\n"
      "the loss in the ledger, with the shelves the key opened.\n";
  const WindowCase cases[] = {
      {caret, 7, "7 0 None . None 0 - - - ^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^",
       "refused by Underline: UnderlinedHeading (a row of one mark under a line of another "
       "width, or not set apart)\n"
       "winner: None (type 0)"},
  };
  ExpectDumpLines(cases);
}

// Five sections, each title over a paragraph and set apart by blank lines; where numberBlank
// is given each title is numbered, the number ("1.") followed by numberBlank.
static std::string SectionsUnder(const std::array<const char*, 5>& titles,
                                 std::optional<std::string_view> numberBlank = std::nullopt) {
  std::string text;
  int number = 1;
  for (const char* title : titles) {
    if (numberBlank)
      text += std::to_string(number++) + "." + std::string(*numberBlank);
    text += std::string(title) + "\n\n";
    text += "The keeper hands out the keys of the store each morning at the hall,\n"
            "one key to each reader who has signed the ledger by the door, and\n"
            "takes them back before the lamps are lit in the evening.\n\n";
  }
  return text;
}

// A number followed by a title is a numbered heading in any script: Cyrillic, Greek, Chinese
// (after an ideographic space) and Japanese (after a no-break space), as its Latin twin is; a
// line that opens with a number and goes on with the sentence above it is none, in any script.
TEST(HeadingDetectionWindow, ANumberedTitleInAnyScriptIsAHeading) {
  const char* const numbered =
      "proposed by NumberedHeading: NumberedHeading (type 101)\n"
      "proposed by NumberedHeading: - (layout 0)\n"
      "winner: NumberedHeading (type 101)";
  const std::string latin = SectionsUnder(
      {"Getting the Keys", "Returning the Keys", "Lost Keys", "Spare Keys", "Keys of the Cellar"},
      " ");
  const std::string cyrillic = SectionsUnder(
      {"Получение ключей", "Возврат ключей", "Потерянные ключи", "Запасные ключи",
       "Ключи от подвала"},
      " ");
  const std::string greek = SectionsUnder(
      {"Παραλαβή κλειδιών", "Επιστροφή κλειδιών", "Χαμένα κλειδιά", "Εφεδρικά κλειδιά",
       "Κλειδιά του κελαριού"},
      " ");
  const std::string chinese =
      SectionsUnder({"领取钥匙", "归还钥匙", "丢失的钥匙", "备用钥匙", "地窖的钥匙"}, "\u3000");
  const std::string japanese =
      SectionsUnder({"鍵の受け取り", "鍵の返却", "なくした鍵", "予備の鍵", "地下室の鍵"}, "\u00a0");
  // The same chapters, then a paragraph whose sentence runs on to a line that opens with a
  // number: "The keeper gives each reader" over "3 keys each morning in the hall."
  const std::string sentence =
      cyrillic +
      "Смотритель выдаёт каждому читателю по\n"
      "3 ключа каждое утро в зале, и читатель\n"
      "возвращает их вечером.\n";
  const WindowCase cases[] = {
      {latin, 1, "1 101 NumberedHeading . Heading 0 - o1 - - 1. Getting the Keys",
       numbered},
      {cyrillic, 1, "1 101 NumberedHeading . Heading 0 - o1 - - 1. Получение ключей",
       numbered},
      {cyrillic, 13, "13 101 NumberedHeading . Heading 0 - o1 - - 3. Потерянные ключи",
       numbered},
      {greek, 7, "7 101 NumberedHeading . Heading 0 - o1 - - 2. Επιστροφή κλειδιών",
       numbered},
      {chinese, 7, "7 101 NumberedHeading . Heading 0 - o1 - - 2.\u3000归还钥匙",
       numbered},
      {japanese, 19, "19 101 NumberedHeading . Heading 0 - o1 - - 4.\u00a0予備の鍵",
       numbered},
      // The dump cuts the text at 60 bytes, here inside a letter.
      {sentence, 32, "32 0 None | Score 7 - - - 3 ключа каждое утро в зале, и чита\xd1",
       "refused by NumberedHeading: - (the number \"3\": failed the numbering checks "
       "(ambiguous))\n"
       "proposed by LayoutMarkReview: - (layout 7)\n"
       "winner: None (type 0)"},
  };
  ExpectDumpLines(cases);
}

// A line in capitals between paragraphs is a heading in any script with case, as in Latin
// letters; a line of a script without case is never in capitals, and is no such heading.
TEST(HeadingDetectionWindow, ALineInCapitalsIsAHeadingInAnyScriptWithCase) {
  const char* const why =
      "refused by TitleOverAuthors: - (a name apart under a line that is no name apart)\n"
      "proposed by CapitalisedHeading: CapitalisedHeading (type 120)\n"
      "winner: CapitalisedHeading (type 120)";
  const WindowCase cases[] = {
      {SectionsUnder({"GETTING THE KEYS", "RETURNING THE KEYS", "LOST KEYS", "SPARE KEYS",
                 "KEYS OF THE CELLAR"}),
       7, "7 120 CapitalisedHeading . None 0 - o2 - - RETURNING THE KEYS", why},
      {SectionsUnder({"ПОЛУЧЕНИЕ КЛЮЧЕЙ", "ВОЗВРАТ КЛЮЧЕЙ", "ПОТЕРЯННЫЕ КЛЮЧИ", "ЗАПАСНЫЕ КЛЮЧИ",
                 "КЛЮЧИ ОТ ПОДВАЛА"}),
       7, "7 120 CapitalisedHeading . None 0 - o2 - - ВОЗВРАТ КЛЮЧЕЙ", why},
      {SectionsUnder({"ΠΑΡΑΛΑΒΗ ΚΛΕΙΔΙΩΝ", "ΕΠΙΣΤΡΟΦΗ ΚΛΕΙΔΙΩΝ", "ΧΑΜΕΝΑ ΚΛΕΙΔΙΑ", "ΕΦΕΔΡΙΚΑ ΚΛΕΙΔΙΑ",
                 "ΚΛΕΙΔΙΑ ΤΟΥ ΚΕΛΑΡΙΟΥ"}),
       7, "7 120 CapitalisedHeading . None 0 - o2 - - ΕΠΙΣΤΡΟΦΗ ΚΛΕΙΔΙΩΝ", why},
      {SectionsUnder({"领取钥匙", "归还钥匙", "丢失的钥匙", "备用钥匙", "地窖的钥匙"}), 7,
       "7 0 None . None 0 - - - 归还钥匙", ""},
  };
  ExpectDumpLines(cases);
}
namespace {

// A guide of sections, each opened by the line given (its title, with or without a title mark)
// over paragraphs of running text: long enough to be read in full, not as a "simple" file.
std::string GuideOfSections(const std::vector<std::string>& openings) {
  std::string text = "# The Keeper's Guide\n\n";
  for (const std::string& opening : openings) {
    text += opening + "\n\n";
    for (int paragraph = 0; paragraph < 6; ++paragraph)
      text += "The keeper hands out the keys of the store each morning at the hall,\n"
              "one key to each reader who has signed the ledger by the door, and\n"
              "takes them back before the lamps are lit in the evening.\n\n";
  }
  return text;
}

// A script whose comments stand over their commands, with one comment set apart.
std::string ScriptOfComments() {
  std::string text = "#!/bin/sh\n\n# Set up the store\n\n";
  for (int step = 0; step < 20; ++step)
    text += "# Hand out key " + std::to_string(step) + "\nkeeper --hand-out " +
            std::to_string(step) + " --to reader\nlog \"key " + std::to_string(step) +
            " handed out\"\n\n";
  return text;
}

}  // namespace

// A document that sets its titles apart behind a run of one mark ('#', '=') reads each such
// line as a heading at the run's depth; a lone marked line, and a script's comments over its
// commands, mark no titles, so its marked line stays as it was read.
TEST(HeadingDetectionWindow, TitleMarksHeadADocumentThatMarksItsTitlesSo) {
  const std::string guide = GuideOfSections({"## Keys", "## Locks", "### Spare locks", "## Lamps"});
  const std::string lone = GuideOfSections({"Keys", "Locks", "# Spare locks", "Lamps"});
  // A title written in full-width forms keeps its mark: "＃＃　Locks".
  const std::string wide = GuideOfSections(
      {"## Keys", "\xEF\xBC\x83\xEF\xBC\x83\xE3\x80\x80Locks", "### Spare locks", "## Lamps"});
  const WindowCase cases[] = {
      {guide, 29, "29 132 MarkedTitle . Heading 0 - o2 - - ## Locks",
       "proposed by MarkedTitle: MarkedTitle (type 132)\n"
       "proposed by MarkedTitle: - (layout 0)\n"
       "winner: MarkedTitle (type 132)"},
      {guide, 55, "55 133 MarkedTitle . Heading 0 - o3 - - ### Spare locks",
       "proposed by MarkedTitle: MarkedTitle (type 133)\n"
       "proposed by MarkedTitle: - (layout 0)\n"
       "winner: MarkedTitle (type 133)"},
      {wide, 29, "29 132 MarkedTitle . Heading 0 - o2 - - \xEF\xBC\x83\xEF\xBC\x83\xE3\x80\x80Locks",
       "proposed by MarkedTitle: MarkedTitle (type 132)\n"
       "proposed by MarkedTitle: - (layout 0)\n"
       "winner: MarkedTitle (type 132)"},
      {lone, 55, "55 0 None . None 0 - - - # Spare locks",
       "refused by MarkedTitle: - (a title mark at the margin of a document that marks no "
       "titles so)\n"
       "refused by CommentedCommands: - (a commented-out command alone, or commands none of "
       "which shows a sign of code)\n"
       "winner: None (type 0)"},
      {ScriptOfComments(), 3, "3 0 None . None 0 - - - # Set up the store",
       "refused by MarkedTitle: - (a title mark at the margin of a document that marks no "
       "titles so)\n"
       "refused by CommentedCommands: - (a commented-out command alone, or commands none of "
       "which shows a sign of code)\n"
       "winner: None (type 0)"},
      {ScriptOfComments(), 5, "5 0 None . None 0 - - - # Hand out key 0",
       "refused by MarkedTitle: - (a title mark at the margin of a document that marks no "
       "titles so)\n"
       "winner: None (type 0)"},
  };
  ExpectDumpLines(cases);
}

// The rules of a store in four sections, each introduced as heading(n) gives it and holding
// paragraphs paragraphs, the second section's first paragraph going on in a line that opens
// with aside (a reference to another section in running text).
static std::string SectionsIntroducedBy(std::string (*heading)(int), const std::string& aside,
                                        int paragraphs = 1) {
  std::string text = "Rules of the Box Store\n\n";
  for (int n = 1; n <= 4; ++n) {
    text += heading(n) + "\n\n";
    for (int p = 1; p < paragraphs; ++p)
      text += "A member may borrow a box for four weeks and return it to the keeper\n"
              "on any day the store is open.\n\n";
    text += "The keeper hands out the boxes of the store each morning at the hall,\n"
            "one box to each member who has signed the ledger by the door.\n";
    if (n == 2)
      text += aside + " applies where these rules are silent, and the keeper\n"
              "reads it to any member who asks.\n";
    text += "\n";
  }
  return text;
}

// Words that introduce a section number in legal texts, contracts and CJK documents number
// their sections as "Chapter" does, the number after the word or between the CJK marks in
// ASCII or full-width digits, and an annex is an appendix; the same word opening a line of
// running text is no heading.
TEST(HeadingDetectionWindow, WordsOfArticlesIntroduceSectionNumbers) {
  const std::string articles = SectionsIntroducedBy(
      [](int n) { return "Article " + std::to_string(n) + ". Keeping"; },
      "Article 5 of the treaty on storage");
  const std::string paragraphs = SectionsIntroducedBy(
      [](int n) { return "\xC2\xA7 " + std::to_string(n) + " Lending"; },  // § 1 Lending
      "\xC2\xA7 3 of the statute on storage");
  const std::string abbreviated = SectionsIntroducedBy(
      [](int n) { return "Art. " + std::to_string(n) + " Returns"; }, "The statute");
  // 第1章 规则 and 第 1 章 规则: chapter 1, rules
  const std::string chapters = SectionsIntroducedBy(
      [](int n) { return "\xE7\xAC\xAC" + std::to_string(n) + "\xE7\xAB\xA0 \xE8\xA7\x84\xE5\x88\x99"; },
      "The statute", 3);
  const std::string spaced = SectionsIntroducedBy(
      [](int n) {
        return "\xE7\xAC\xAC " + std::to_string(n) + " \xE7\xAB\xA0 \xE8\xA7\x84\xE5\x88\x99";
      },
      "The statute");
  // 第１条 规则: article 1 in a full-width digit
  const std::string wide = SectionsIntroducedBy(
      [](int n) {
        const char digit[] = {'\xEF', '\xBC', static_cast<char>(0x90 + n), '\0'};
        return "\xE7\xAC\xAC" + std::string(digit) + "\xE6\x9D\xA1 \xE8\xA7\x84\xE5\x88\x99";
      },
      "The statute", 3);
  const std::string annexes = SectionsIntroducedBy(
      [](int n) { return "Clause " + std::to_string(n) + ". Charges"; }, "The statute") +
      "Annex A. Table of charges\n\nOne coin for each day a box is late.\n";
  const WindowCase cases[] = {
      {articles, 3, "3 101 NumberedHeading . Heading 0 - o1 - - Article 1. Keeping",
       "refused by TitleOverAuthors: - (a name apart under a first line of text of no title's "
       "shape)\n"
       "proposed by NumberedHeading: NumberedHeading (type 101)\n"
       "proposed by NumberedHeading: - (layout 0)\n"
       "winner: NumberedHeading (type 101)"},
      {articles, 12,
       "12 0 None . None 0 - - - Article 5 of the treaty on storage applies where these rules",
       "refused by NumberedHeading: - (the number \"5\": failed the numbering checks "
       "(ambiguous))\n"
       "winner: None (type 0)"},
      {paragraphs, 8, "8 101 NumberedHeading . Heading 0 - o1 - - \xC2\xA7 2 Lending",
       "proposed by NumberedHeading: NumberedHeading (type 101)\n"
       "proposed by NumberedHeading: - (layout 0)\n"
       "winner: NumberedHeading (type 101)"},
      {paragraphs, 12,
       "12 0 None . None 0 - - - \xC2\xA7 3 of the statute on storage applies where these rules "
       "are",
       "refused by NumberedHeading: - (the number \"3\": a chapter embedded in running text)\n"
       "winner: None (type 0)"},
      {abbreviated, 3, "3 101 NumberedHeading . Heading 0 - o1 - - Art. 1 Returns",
       "refused by TitleOverAuthors: - (a name apart under a first line of text of no title's "
       "shape)\n"
       "proposed by NumberedHeading: NumberedHeading (type 101)\n"
       "proposed by NumberedHeading: - (layout 0)\n"
       "winner: NumberedHeading (type 101)"},
      {chapters, 14,
       "14 101 NumberedHeading . Heading 0 - o1 - - \xE7\xAC\xAC" "2\xE7\xAB\xA0 "
       "\xE8\xA7\x84\xE5\x88\x99",
       "proposed by NumberedHeading: NumberedHeading (type 101)\n"
       "proposed by NumberedHeading: - (layout 0)\n"
       "winner: NumberedHeading (type 101)"},
      {spaced, 8,
       "8 101 NumberedHeading . Heading 0 - o1 - - \xE7\xAC\xAC 2 \xE7\xAB\xA0 "
       "\xE8\xA7\x84\xE5\x88\x99",
       "proposed by NumberedHeading: NumberedHeading (type 101)\n"
       "proposed by NumberedHeading: - (layout 0)\n"
       "winner: NumberedHeading (type 101)"},
      {wide, 14,
       "14 101 NumberedHeading . Heading 0 - o1 - - \xE7\xAC\xAC\xEF\xBC\x92\xE6\x9D\xA1 "
       "\xE8\xA7\x84\xE5\x88\x99",
       "proposed by NumberedHeading: NumberedHeading (type 101)\n"
       "proposed by NumberedHeading: - (layout 0)\n"
       "winner: NumberedHeading (type 101)"},
      {annexes, 25, "25 101 AppendixHeading . Heading 0 - o1 - - Annex A. Table of charges",
       "proposed by AppendixHeading: AppendixHeading (type 101)\n"
       "proposed by AppendixHeading: - (layout 0)\n"
       "winner: AppendixHeading (type 101)"},
  };
  ExpectDumpLines(cases);
}

// Three chapters numbered bare ("1 Getting the Keys"), each over a paragraph, then under the
// third a listing whose line numbers go on from the chapters' ("4   for (Key key ...") and
// chapters 4 and 5 after it.
static std::string ChaptersAroundNumberedListing() {
  const std::string paragraph =
      "The keeper hands out the keys of the store each morning at the hall,\n"
      "one key to each reader who has signed the ledger by the door, and\n"
      "takes them back before the lamps are lit in the evening.\n\n";
  std::string text;
  for (const char* title : {"1 Getting the Keys", "2 Returning the Keys", "3 Lost Keys"})
    text += std::string(title) + "\n\n" + paragraph;
  text += "The lines that strike a lost key from the ledger:\n\n"
          "4   for (Key key : ledger.Keys())\n"
          "5     if (key.Opens(shelf))\n"
          "6       ledger.Strike(key);\n"
          "7   return ledger;\n\n";
  for (const char* title : {"4 Spare Keys", "5 Keys of the Cellar"})
    text += std::string(title) + "\n\n" + paragraph;
  return text;
}

// Chapter 4 with its sections 4.1 and 4.2, a sentence under 4.2 whose second line opens with
// the chapter's number ("4 and 3)."), then chapter 5.
static std::string ChapterNumberAgainInText() {
  const std::string paragraph =
      "The keeper hands out the keys of the store each morning at the hall,\n"
      "one key to each reader who has signed the ledger by the door, and\n"
      "takes them back before the lamps are lit in the evening.\n\n";
  std::string text;
  for (const char* title : {"1 Getting the Keys", "2 Returning the Keys", "3 Lost Keys",
                            "4 Spare Keys", "4.1 Counting the Keys"})
    text += std::string(title) + "\n\n" + paragraph;
  text += "4.2 Keys Lent Out\n\n"
          "The keys lent out are counted again each evening (see the ledgers\n"
          "4 and 3), and a key that is missing is struck from the ledger.\n\n"
          "5 Keys of the Cellar\n\n" +
          paragraph;
  return text;
}

// The line numbers of a listing are never chapters, even where they go on from the chapters'
// numbers; the chapters after it keep theirs. A chapter's number again under a line of text,
// after its sections, carries on the sentence; the next chapter is a heading.
TEST(HeadingDetectionWindow, NumbersOfAListingOrOfTheTextAreNoChapters) {
  const char* const chapter =
      "refused by TitleOverAuthors: - (a name apart under a line that is no name apart)\n"
      "proposed by NumberedHeading: NumberedHeading (type 101)\n"
      "proposed by NumberedHeading: - (layout 0)\n"
      "winner: NumberedHeading (type 101)";
  const WindowCase cases[] = {
      {ChaptersAroundNumberedListing(), 21,
       "21 0 None . None 0 - - - 4 for (Key key : ledger.Keys())",
       "refused by NumberedHeading: NumberedListingLine (the number \"4\": refused)\n"
       "winner: None (type 0)"},
      {ChaptersAroundNumberedListing(), 26,
       "26 101 NumberedHeading . Heading 0 - o1 - - 4 Spare Keys", chapter},
      {ChapterNumberAgainInText(), 34,
       "34 0 None . None 0 - - - 4 and 3), and a key that is missing is struck from the ledge",
       "refused by NumberedHeading: ChapterRepeatedUnderText (the number \"4\": refused)\n"
       "winner: None (type 0)"},
      {ChapterNumberAgainInText(), 36,
       "36 101 NumberedHeading . Heading 0 - o1 - - 5 Keys of the Cellar", chapter},
  };
  ExpectDumpLines(cases);
}

// Five numbered chapters, an appendix named over its first lettered section, a box drawn
// under that section and closed directly over the next lettered label, and a third label
// that opens a line directly under a line of text.
static std::string AppendixUnderABox() {
  const std::string paragraph =
      "The keeper hands out the keys of the store each morning at the hall,\n"
      "one key to each reader who has signed the ledger by the door, and\n"
      "takes them back before the lamps are lit in the evening.\n\n";
  std::string text;
  int chapter = 1;
  for (const char* title : {"Getting the Keys", "Returning the Keys", "Lost Keys",
                            "Spare Keys", "Keys of the Cellar"})
    text += std::to_string(chapter++) + ". " + title + "\n\n" + paragraph;
  text += "Appendix A. Codes\n\n"
          "A.1 Key Codes\n\n"
          "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\n"  // the box's top edge
          "    CODE\n"
          "\t1\tshelf\n"
          "\t2\tdrawer\n"
          "\xE2\x94\x94\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\n"  // the box's bottom edge
          "A.2 Lock Codes\n\n"
          "The keeper writes each lock's code in the ledger, beside the shelf\n"
          "A.3 Codes of the Cellar are kept apart.\n";
  return text;
}

// The bottom edge of a box sets the lettered label under it apart as a blank line would; a
// label directly under a line of text is no heading.
TEST(HeadingDetectionWindow, ALetteredLabelUnderABoxEdgeIsAHeading) {
  const WindowCase cases[] = {
      {AppendixUnderABox(), 40, "40 102 AppendixUnderMarks . Heading 0 - o2 - - A.2 Lock Codes",
       "proposed by AppendixHeading: AppendixUnderMarks (type 102)\n"
       "proposed by AppendixHeading: - (layout 0)\n"
       "winner: AppendixUnderMarks (type 102)"},
      {AppendixUnderABox(), 43,
       "43 0 None . None 0 - - - A.3 Codes of the Cellar are kept apart.", ""},
  };
  ExpectDumpLines(cases);
}
