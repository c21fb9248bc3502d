#include "analysis/LineShapes.h"
#include "analysis/LayoutRules.h"
#include "analysis/UnderlinesAndTitles.h"
#include "support/LineFlags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/EmphasisMarks.h"
#include "analysis/HeadingState.h"
#include "analysis/LineChainFixture.h"
#include "analysis/LineContext.h"
#include "analysis/WindowLine.h"
#include "analysis/PreHTML.h"
#include "analysis/Proposal.h"
#include "engine/Context.h"
#include "engine/Tracker.h"
#include "policy/FileControl.h"
#include "policy/PolicyCalculation.h"
#include "support/ContextFixture.h"
#include "text/Statement.h"
#include "text/StatementTypes.h"

// The rules of analysis/LineShapes, run over a chain of lines.
using LineShapesTest = LineChainTest;

// ---- Type codes and line records ----

TEST_F(LineShapesTest, TaggedTypesAreTheContentsListAndTheDirectiveTags) {
  struct Case {
    int type;
    bool tagged;
  };
  const Case kCases[] = {
      {kTypeContentsList, true}, {kTagLine, true},  {kTagInsertFragment, true},
      {kTypeNavigationBar, false}, {kTagLine - 1, false}, {kTypeUntyped, false},
      {kTagNone, false},          {kTypeMailHeader, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(IsTaggedType(&ctx.GetLogErrorHandler(), c.type), c.tagged);
  }
  EXPECT_TRUE(messages.empty());

  // A type beyond the known tags is most likely a tag as well, and said so.
  EXPECT_TRUE(IsTaggedType(&ctx.GetLogErrorHandler(), kTagInsertFragment + 1));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "UNSUPPORTED CASE: Probably tagged type in IsTaggedType");
  EXPECT_TRUE(IsTaggedType(nullptr, kTagInsertFragment + 1));
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(LineShapesTest, LineRecordSummarisesTheLine) {
  PreHTML& line = Add("   Some text");
  SetLineType(line, kTypeUnderlinedHeading2, LineRule::None);
  line.GetTidy().Assign("   Some text   ");
  line.SetFlag(kFlagCentred | kFlagChangeBar, true);
  line.SetSpecialFormat(3);

  const LineContext record = Record(&line);
  EXPECT_EQ(record.line, &line);
  EXPECT_EQ(record.type, kTypeUnderlinedHeading2);
  EXPECT_EQ(record.indent, 3);
  EXPECT_EQ(record.length, 12);
  EXPECT_EQ(record.lastNonBlankColumn, 12);
  EXPECT_EQ(record.tidyLength, 15);
  EXPECT_TRUE(record.centred);
  EXPECT_TRUE(record.changeBar);
  EXPECT_FALSE(record.rollOut);
  EXPECT_TRUE(record.isHeading);
  EXPECT_FALSE(record.isBullet);
  EXPECT_EQ(record.specialFormat, 3);

  const LineContext none = Record(nullptr);
  EXPECT_EQ(none.line, nullptr);
  EXPECT_EQ(none.type, kTypeBlank);
  EXPECT_EQ(none.indent, -1);
  EXPECT_EQ(none.length, -1);
  EXPECT_EQ(none.lastNonBlankColumn, -1);
  EXPECT_EQ(none.tidyLength, -1);
  EXPECT_FALSE(none.isHeading || none.isBullet || none.isBulletBlankLine || none.isListLine);
}

TEST_F(LineShapesTest, LineRecordClassTests) {
  struct Case {
    int type;
    bool heading, bullet, bulletBlank, list;
  };
  const Case kCases[] = {
      {kTypeHeading1, true, false, false, false},
      {kTypeEmbeddedHeading, true, false, false, false},
      {kTypeKeyPhraseHeading6, true, false, false, false},
      {kTypeContentsHeading1, false, false, false, false},
      {kTypeBullet, false, true, false, false},
      {kTypeBulletContinuation, false, true, false, false},
      {kTypeBulletBlank, false, false, true, false},
      {kTypeBulletBlankWithTags, false, false, true, false},
      {kTypeBulletBlankWithComment, false, true, false, false},
      {kTagBeginList, false, false, false, true},
      {kTagListItem, false, false, false, true},
      {kTagEndList, false, false, false, false},  // no list open
  };
  PreHTML& line = Add("x");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.type);
    SetLineType(line, c.type, LineRule::None);
    const LineContext record = Record(&line);
    EXPECT_EQ(record.isHeading, c.heading);
    EXPECT_EQ(record.isBullet, c.bullet);
    EXPECT_EQ(record.isBulletBlankLine, c.bulletBlank);
    EXPECT_EQ(record.isListLine, c.list);
  }
  // The end of a list is a list line while a list is open in the pass at work.
  ctx.GetPassTracker(kLocationAnalysis).openListCount = 1;
  SetLineType(line, kTagEndList, LineRule::None);
  EXPECT_TRUE(Record(&line).isListLine);
}

// A view of the window answers what its line is now: a retype, a flag or a changed text shows
// at once, while the type and roll-out mark found when the view was taken stay until it is
// retaken. The view of no line reads as a blank line.
TEST_F(LineShapesTest, WindowLineReadsTheLineAsItStands) {
  PreHTML& line = Add("  Some text");
  SetLineType(line, kTypeHeading1, LineRule::None);
  SetLineFlags(line, kFlagRollOut);
  WindowLine view(&line);
  EXPECT_EQ(view.Line(), &line);
  EXPECT_EQ(view.Indent(), 2);
  EXPECT_EQ(view.Length(), 11);
  EXPECT_EQ(view.LastNonBlankColumn(), 11);

  SetLineType(line, kTypeBullet, LineRule::None);
  RunIntoText(line, LayoutRule::ColumnLayout);
  line.SetFlag(kFlagCentred, true);
  line.GetTidy().Assign("  Some longer text  ");
  line.ForgetView();
  EXPECT_EQ(view.Type(), kTypeBullet);
  EXPECT_TRUE(view.IsBullet());
  EXPECT_FALSE(view.RolledOut());
  EXPECT_TRUE(view.Centred());
  EXPECT_EQ(view.LastNonBlankColumn(), 18);
  EXPECT_EQ(view.TidyLength(), 20);
  EXPECT_EQ(view.TypeAsFound(), kTypeHeading1);
  EXPECT_FALSE(view.IsBulletAsFound());
  EXPECT_TRUE(view.RolledOutAsFound());

  view.Retake();
  EXPECT_EQ(view.TypeAsFound(), kTypeBullet);
  EXPECT_TRUE(view.IsBulletAsFound());
  EXPECT_FALSE(view.RolledOutAsFound());

  const WindowLine none;
  EXPECT_EQ(none.Line(), nullptr);
  EXPECT_EQ(none.Type(), kTypeBlank);
  EXPECT_EQ(none.TypeAsFound(), kTypeBlank);
  EXPECT_EQ(none.Indent(), -1);
  EXPECT_EQ(none.Length(), -1);
  EXPECT_EQ(none.LastNonBlankColumn(), -1);
  EXPECT_EQ(none.TidyLength(), -1);
  EXPECT_FALSE(none.Centred() || none.RolledOut() || none.InUserRegion() || none.IsBullet() ||
               none.IsBulletBlankLine() || none.IsListLine(fc) || none.IsBulletAsFound());
}

// The last indent position the reading keeps: the last entry set among the first count,
// wherever unset entries (-1) stand.
TEST_F(LineShapesTest, TheLastIndentPositionIsTheLastEntrySet) {
  struct Case {
    int count;
    int positions[FileControl::kMaxPositions];
    int last;
  } const kCases[] = {
      {1, {0, -1, -1, -1, -1, -1}, 0},
      {3, {0, 4, 8, -1, -1, -1}, 8},
      {3, {0, 8, -1, -1, -1, -1}, 8},
      {3, {0, -1, 8, -1, -1, -1}, 8},
      {2, {0, 4, 8, -1, -1, -1}, 4},    // entries past the count are not read
      {0, {0, 4, -1, -1, -1, -1}, -1},
      {1, {-1, -1, -1, -1, -1, -1}, -1},
      {9, {0, 2, 4, 6, 8, 10}, 10},     // a count past the room reads the room
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.count);
    FileControl::IndentPositions& indent = fc.GetIndentPositions();
    indent.count = c.count;
    std::copy(std::begin(c.positions), std::end(c.positions), std::begin(indent.positions));
    EXPECT_EQ(fc.RunningText().indentPositions.last, c.last);
  }
}

// ---- Definitions ----

namespace {
// RTF output searches for no definitions by default: these tests switch the search on, with
// '-' and ':' accepted as weak separators.
class DefinitionTest : public LineChainTest {
 protected:
  void SetUp() override {
    LineChainTest::SetUp();
    fc.Bool(PolicyId::SearchForDefinitions).value = 1;
    fc.GetDefinitionChars().dashAccepted = 1;
    fc.GetDefinitionChars().colonAccepted = 1;
  }
};
}  // namespace

TEST_F(DefinitionTest, DefinitionSeparatorColumnsAndPreviousLines) {
  struct Case {
    const char* line;
    int previousType;
    int expected;
    const char* refusal;  // the check a line that shows a separator failed, or null
  };
  constexpr const char* kFar = "a term before its separator too long for the page's width";
  constexpr const char* kNoTerm = "a separator after a term that opens with no letter or digit";
  // "Page Width" 80: a weak separator must stand before column 20.
  const Case kCases[] = {
      {"term - a description", kTypeBlank, kTypeDefinition, nullptr},
      {"term: a description", kTypeBlank, kTypeDefinition, nullptr},
      {"x = a value", kTypeBlank, kTypeDefinition, nullptr},
      {"abcdefghijklmnopqr - column 18", kTypeBlank, kTypeDefinition, nullptr},
      {"abcdefghijklmnopqrs - column 19", kTypeBlank, kTypeDefinition, nullptr},
      {"abcdefghijklmnopqrst - column 20", kTypeBlank, kNotClassified, kFar},
      // The separator must follow a term that starts with a letter or digit ...
      {"(term) - a description", kTypeBlank, kNotClassified, kNoTerm},
      {"--verbose - print each loan", kTypeBlank, kNotClassified, kNoTerm},
      // ... except "= ", which always counts.
      {"(x) = a value", kTypeBlank, kTypeDefinition, nullptr},
      {"no separator here", kTypeBlank, kNotClassified, nullptr},
      // After a heading or a definition the test runs; after running text or a bullet not
      // (no strong separator is set), and the line is no definition's shape to refuse.
      {"term - a description", kTypeHeading2, kTypeDefinition, nullptr},
      {"term - a description", kTypeCapitalisedHeading, kTypeDefinition, nullptr},
      {"term - a description", kTypeDefinition, kTypeDefinition, nullptr},
      {"term - a description", kTypeUntyped, kNotClassified, nullptr},
      {"term - a description", kTypeBullet, kNotClassified, nullptr},
      {"term - a description", kTypeContentsHeading1, kNotClassified, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.line) + " after " + std::to_string(c.previousType));
    PreHTML& line = Add(c.line);
    bool candidate = false;
    const char* refusal = nullptr;
    EXPECT_EQ(TestDefinitionLine(fc, line, c.previousType, &candidate, &refusal), c.expected);
    EXPECT_EQ(candidate, c.expected == kTypeDefinition);
    EXPECT_STREQ(refusal, c.refusal);
  }
}

TEST_F(DefinitionTest, StrongSeparatorReachesFurtherAndFollowsRunningText) {
  PreHTML& far = Add("a somewhat longer term here - text");  // column 27
  EXPECT_EQ(TestDefinitionLine(fc, far, kTypeBlank), kNotClassified);
  fc.GetDefinitionChars().dashStrong = 1;
  EXPECT_EQ(TestDefinitionLine(fc, far, kTypeBlank), kTypeDefinition);

  // After running text: only with a strong character and no blank lines expected.
  PreHTML& line = Add("term - a description");
  EXPECT_EQ(TestDefinitionLine(fc, line, kTypeUntyped), kNotClassified);
  fc.Bool(PolicyId::ExpectBlankLinesBetweenParas).value = 0;
  EXPECT_EQ(TestDefinitionLine(fc, line, kTypeUntyped), kTypeDefinition);
  EXPECT_EQ(TestDefinitionLine(fc, line, kTypeBullet), kTypeDefinition);
}

TEST_F(DefinitionTest, DefinitionNeedsAnUntypedLineAndTheSwitches) {
  PreHTML& line = Add("term - a description");
  SetLineType(line, kTypeNewParagraph, LineRule::None);
  EXPECT_EQ(TestDefinitionLine(fc, line, kTypeBlank), kNotClassified);
  SetLineType(line, kTypeUntyped, LineRule::None);

  fc.Bool(PolicyId::SearchForDefinitions).value = 0;
  EXPECT_EQ(TestDefinitionLine(fc, line, kTypeBlank), kNotClassified);
  fc.Bool(PolicyId::SearchForDefinitions).value = 1;

  // A separator character that is not accepted is no separator; the earliest one counts.
  fc.GetDefinitionChars().dashAccepted = 0;
  EXPECT_EQ(TestDefinitionLine(fc, line, kTypeBlank), kNotClassified);
  fc.GetDefinitionChars().dashAccepted = 1;
  PreHTML& colon = Add("a: b - c");
  EXPECT_EQ(TestDefinitionLine(fc, colon, kTypeBlank), kTypeDefinition);
  EXPECT_EQ(Counts().colonInText, 1);
  EXPECT_EQ(Counts().dashInText, 0);

  // Inside a user region only when definitions are allowed there; a candidate all the same.
  PreHTML& region = Add("x = a value");
  region.SetFlag(kFlagUserRegion, true);
  EXPECT_EQ(TestDefinitionLine(fc, region, kTypeBlank), kTypeDefinition);
  fc.Bool(PolicyId::AllowDefinitionsInsidePRE).value = 0;
  bool candidate = false;
  const char* refusal = nullptr;
  EXPECT_EQ(TestDefinitionLine(fc, region, kTypeBlank, &candidate, &refusal), kNotClassified);
  EXPECT_TRUE(candidate);
  EXPECT_STREQ(refusal,
               "a term and its separator in a user's region, where definitions are not allowed");
}

TEST_F(DefinitionTest, DefinitionSeparatorsAreCountedInTheAnalysisPass) {
  EXPECT_EQ(TestDefinitionLine(fc, Add("term - a description"), kTypeBlank), kTypeDefinition);
  EXPECT_EQ(TestDefinitionLine(fc, Add("a rather long running sentence - text"), kTypeBlank),
            kNotClassified);
  EXPECT_EQ(TestDefinitionLine(fc, Add("name: value"), kTypeBlank), kTypeDefinition);
  EXPECT_EQ(Counts().dashInText, 2);
  EXPECT_EQ(Counts().dashInDefinitions, 1);
  EXPECT_EQ(Counts().colonInText, 1);
  EXPECT_EQ(Counts().colonInDefinitions, 1);

  SetPass(0, 0, 1);
  EXPECT_EQ(TestDefinitionLine(fc, Add("term - a description"), kTypeBlank), kTypeDefinition);
  EXPECT_EQ(Counts().dashInText, 2);
}

// ---- Blank alignment ----

TEST(BlankAlignmentRatio, CountsTheBlankRunsThatMeetABlank) {
  struct Case {
    const char* a;
    const char* b;
    int runs;
    double ratio;
  };
  const Case kCases[] = {
      {"ab  cd  ef", "xy  zw  uv", 2, 1.0},
      {"ab  cd  ef", "xyzzwwquvv", 2, 0.0},
      {"ab  cd  ef", "xyz zwwq v", 2, 0.5},  // the second run meets no blank
      {"ab  cd  ef", "x  yzw uvw", 2, 1.0},  // a blank anywhere in the run counts
      {"abcdef", "ab  cd", 0, 0.0},
      {"ab cd ef gh", "ab cd", 1, 1.0},      // only the common length counts
      {"  ab  ", "x   ", 1, 1.0},            // a run at the start; the last lies past b
      {"", "x y", 0, 0.0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    double ratio = -1.0;
    int runs = -1;
    BlankAlignmentRatio(c.a, c.b, ratio, runs);
    EXPECT_EQ(runs, c.runs);
    EXPECT_DOUBLE_EQ(ratio, c.ratio);
  }
}

// The runs of a and those that meet a blank of b, counted byte by byte.
static void BlankAlignmentByByte(const std::string& a, const std::string& b, int& runs,
                                 int& aligned) {
  runs = 0;
  aligned = 0;
  const std::size_t size = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < size;) {
    if (a[i] != ' ') {
      ++i;
      continue;
    }
    bool meets = false;
    for (; i < size && a[i] == ' '; ++i)
      meets = meets || b[i] == ' ';
    ++runs;
    aligned += meets ? 1 : 0;
  }
}

// Texts longer than a block of 64 bytes: a run that meets b before, on or after the edge of a
// block, or two, is counted once, and the common length is kept.
TEST(BlankAlignmentRatio, AgreesWithAByteByByteCountAcrossTheBlocks) {
  const std::string words = "alpha beta  gamma    delta epsilon  zeta eta     theta iota kappa "
                            "lambda mu   nu xi omicron pi    rho sigma tau upsilon phi chi";
  for (std::size_t length : {63, 64, 65, 127, 128, 129, 150}) {
    for (std::size_t shift = 0; shift < 12; ++shift) {
      const std::string a = (std::string(shift, ' ') + words + words).substr(0, length);
      for (std::size_t at = 50; at < 140; ++at) {
        std::string b = words + words;
        for (std::size_t i = at; i < at + shift && i < b.size(); ++i)
          b[i] = ' ';
        b[at % b.size()] = 'x';
        b = b.substr(0, length + shift % 3);
        int runs = -1;
        int aligned = -1;
        BlankAlignmentByByte(a, b, runs, aligned);
        double ratio = -1.0;
        int found = -1;
        BlankAlignmentRatio(a.c_str(), b.c_str(), ratio, found);
        ASSERT_EQ(found, runs) << '"' << a << "\" / \"" << b << '"';
        ASSERT_DOUBLE_EQ(ratio, runs > 0 ? static_cast<double>(aligned) / runs : 0.0)
            << '"' << a << "\" / \"" << b << '"';
      }
    }
  }
}

// ---- Bullets ----

TEST_F(LineShapesTest, BulletsInTheAnalysisPass) {
  struct Case {
    const char* line;
    int type;
  };
  const Case kCases[] = {
      {"- item", kTypeBullet},
      {"   - indented item", kTypeBullet},
      {"- - x", kTypeUntyped},
      {"- - - - - -", kTypeUntyped},
      {"o item", kTypeBullet},
      {"\xB7 item", kTypeBullet},
      // A one-byte first word that may be a bullet: once in a line with a letter or digit.
      {"* item", kTypeBullet},
      {"* item * more", kTypeUntyped},
      {"- well-known - item", kTypeBullet},
      {"* * *", kTypeUntyped},
      {"~ 1", kTypeBullet},
      {"# 1", kTypeUntyped},  // a comment of code opens no item
      {"% make", kTypeUntyped},  // nor does a prompt
      {"a item", kTypeUntyped},  // a letter without a closing mark
      // Bullet words.
      {"1. First", kTypeNumberedBullet},
      {"b) Second", kTypeLowerAlphaBullet},
      {"iv. Fourth", kTypeLowerRomanBullet},
      {"C. Third", kTypeUpperAlphaBullet},
      {"IV. Fourth", kTypeUpperRomanBullet},
      {"Plain text", kTypeUntyped},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    PreHTML& line = Add(c.line);
    EXPECT_EQ(line.DetectBullet(fc, ctx.Statistics), c.type);
  }
}

TEST_F(LineShapesTest, BulletsAfterTheAnalysisPass) {
  SetPass(0, 0, 1);
  EXPECT_EQ(Add("- item").DetectBullet(fc, ctx.Statistics), kTypeBullet);
  EXPECT_EQ(Add("- - x").DetectBullet(fc, ctx.Statistics), kTypeUntyped);
  // Any symbol may start a bullet only while the analysis pass learns the bullet characters.
  EXPECT_EQ(Add("* item").DetectBullet(fc, ctx.Statistics), kTypeUntyped);
  // A character the analysis pass found opening items opens one-line items too, unless it
  // recurs in the line, where it pairs as emphasis marks.
  FileControl::BulletChars& found = fc.GetBulletChars();
  found.chars[0] = '*';
  found.count = 1;
  EXPECT_EQ(Add("* displayFontT1: replaced with fontFile").DetectBullet(fc, ctx.Statistics),
            kTypeBullet);
  EXPECT_EQ(Add("* replace import * with imports;").DetectBullet(fc, ctx.Statistics),
            kTypeUntyped);
  found.count = 0;
  fc.Text(PolicyId::BulletPointCharacters).value.Assign("*+");
  EXPECT_EQ(Add("* item").DetectBullet(fc, ctx.Statistics), kTypeBullet);
  EXPECT_EQ(Add("+ item").DetectBullet(fc, ctx.Statistics), kTypeBullet);
  // Beyond the last indent position + 6 a line is no bullet.
  EXPECT_EQ(Add("      - six").DetectBullet(fc, ctx.Statistics), kTypeBullet);
  EXPECT_EQ(Add("       - seven").DetectBullet(fc, ctx.Statistics), kTypeUntyped);
  EXPECT_EQ(Add("       1. seven").DetectBullet(fc, ctx.Statistics), kTypeUntyped);
}

TEST_F(LineShapesTest, BulletsFollowPermissionsAndPolicies) {
  Tracker& tracker = ctx.GetPassTracker(kLocationAnalysis);
  tracker.SetPermission(Permission::Lists, 0);
  EXPECT_EQ(Add("- item").DetectBullet(fc, ctx.Statistics), kTypeUntyped);
  EXPECT_EQ(Add("1. First").DetectBullet(fc, ctx.Statistics), kTypeNumberedBullet);
  tracker.SetPermission(Permission::Lists, 1);

  fc.Bool(PolicyId::ExpectNumberedBullets).value = 0;
  EXPECT_EQ(Add("1. First").DetectBullet(fc, ctx.Statistics), kTypeUntyped);
  EXPECT_EQ(Add("- item").DetectBullet(fc, ctx.Statistics), kTypeBullet);

  fc.Bool(PolicyId::LookForBullets).value = 0;
  EXPECT_EQ(Add("- item").DetectBullet(fc, ctx.Statistics), kTypeUntyped);
}

TEST_F(LineShapesTest, BulletsAreCountedInTheAnalysisPass) {
  for (const char* text : {"- a", "- b", "o c", "* d", "1. e", "2. f", "b) g", "iv. h"})
    (void)Add(text).DetectBullet(fc, ctx.Statistics);
  CalculationStatistics counts = Counts();
  EXPECT_EQ(counts.bulletChars.GetSamples(), 4);
  EXPECT_EQ(counts.dashBullets, 2);
  EXPECT_EQ(counts.oBullets, 1);
  EXPECT_EQ(counts.numberBullets, 2);
  EXPECT_EQ(counts.alphaBullets, 1);
  EXPECT_EQ(counts.romanBullets, 1);

  SetPass(0, 0, 1);
  (void)Add("- a").DetectBullet(fc, ctx.Statistics);
  (void)Add("1. e").DetectBullet(fc, ctx.Statistics);
  EXPECT_EQ(Counts().dashBullets, 2);
  EXPECT_EQ(Counts().numberBullets, 2);
}

// The blank lines a bullet proposes as bullet blank lines, decided and written.
static void SettleBulletBlankLines(FileControl& fc, Context& ctx, PreHTML& bullet) {
  ProposalSlots slots(bullet);
  ProposeBulletBlankLines(Proposer(slots, fc, "BulletBlankLines", 0), bullet.GetLineType(),
                          bullet);
  slots.Settle(fc, ctx);
}

TEST_F(LineShapesTest, BlankLinesBetweenBulletsBecomeBulletBlankLines) {
  PreHTML& first = Add("- one", kTypeBullet);
  PreHTML& blank1 = Add("", kTypeBlank);
  PreHTML& blank2 = Add("", kTypeBlank);
  PreHTML& second = Add("- two", kTypeBullet);
  SettleBulletBlankLines(fc, ctx, second);
  EXPECT_EQ(blank1.GetLineType(), kTypeBulletBlank);
  EXPECT_EQ(blank2.GetLineType(), kTypeBulletBlank);
  EXPECT_EQ(blank2.GetDecision().typeRule, LineRule::BlankBetweenBullets);
  EXPECT_EQ(first.GetLineType(), kTypeBullet);
  EXPECT_EQ(second.GetLineType(), kTypeBullet);

  // Four blank lines part two lists.
  lines.clear();
  Add("- one", kTypeBullet);
  for (int i = 0; i < 4; ++i)
    Add("", kTypeBlank);
  PreHTML& far = Add("- two", kTypeBullet);
  SettleBulletBlankLines(fc, ctx, far);
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(lines[static_cast<std::size_t>(i)]->GetLineType(), kTypeBlank) << i;

  // After text, or for a line that is no marked bullet, nothing changes.
  lines.clear();
  Add("text");
  PreHTML& blank = Add("", kTypeBlank);
  PreHTML& bullet = Add("- two", kTypeBullet);
  SettleBulletBlankLines(fc, ctx, bullet);
  EXPECT_EQ(blank.GetLineType(), kTypeBlank);
  lines.clear();
  Add("- one", kTypeBulletContinuation);
  PreHTML& between = Add("", kTypeBlank);
  PreHTML& continuation = Add("more", kTypeBulletContinuation);
  SettleBulletBlankLines(fc, ctx, continuation);
  EXPECT_EQ(between.GetLineType(), kTypeBlank);
  SettleBulletBlankLines(fc, ctx, *lines[0]);
}

// ---- The arbiter and the heading state ----

// Two detectors take one line for a heading: the heading state moves as the proposal the
// arbiter picks says (its type's role and its move), never as the other one's would; a
// refusal keeps its rule for the step that reads it.
TEST_F(LineShapesTest, TheHeadingStateMovesWithThePickedHeadingAlone) {
  SetPass(0, 0, 1);
  PreHTML& line = Add("B. DATA FORMAT");
  line.SetFlag(kFlagMailHeader, true);
  ProposalSlots slots(line);
  Proposer(slots, fc, "Capitals", 1)(
      line, Verdict()
                .Type(kTypeCapitalisedHeading, LineRule::CapitalisedHeading)
                .Moves(HeadingMove::Capitals, 0));
  Proposer(slots, fc, "Appendix", 0)(line, Verdict()
                                               .Heading(kTypeHeading1, LineRule::AppendixHeading)
                                               .As(HeadingRole::Outline)
                                               .Moves(HeadingMove::Appendix, 0, 'B'));
  Proposer(slots, fc, "Numbers", 0).Refuse(line, LineRule::ListStepSetIn);
  EXPECT_EQ(slots.Own().RefusedBy("Numbers"), LineRule::ListStepSetIn);
  EXPECT_EQ(slots.Own().RefusedBy("Capitals"), LineRule::None);
  slots.Settle(fc, ctx);
  const HeadingState& state = HeadingStateOf(std::as_const(fc));
  EXPECT_EQ(line.GetLineType(), kTypeHeading1);
  EXPECT_EQ(line.GetDecision().typeRule, LineRule::AppendixHeading);
  EXPECT_EQ(state.lastHeadingType, kTypeHeading1);
  EXPECT_EQ(state.lastAppendixLetter, 'B');
  EXPECT_FALSE(line.HasFlag(kFlagMailHeader));
#ifndef KELVANE_CHECK_ARBITER
  // The check build also writes each proposal as it is made, the losing one's move with it.
  EXPECT_FALSE(state.capitalisedHeadings[0].IsSet());
  EXPECT_EQ(ctx.Statistics.capitalisedIndents.GetSamples(), 0);
#endif
}

// ---- Without a Context ----

TEST(LineTestsWithoutContext, TestsThatNeedTheRunFindNothing) {
  FileControl fc;
  PreHTML line;
  line.SetText("- item");
  AnalysisStatistics statistics;
  EXPECT_EQ(line.DetectBullet(fc, statistics), kTypeUntyped);
  PreHTML heading;
  heading.SetText("Introduction");
  PreHTML underline(&heading);
  underline.SetText("============");
  WindowLine none;
  WindowLine above(&heading);
  WindowLine current(&underline);
  Context ctx{2, kOutputRtf};
  ProposalSlots slots(underline);
  TestUnderlineLine(fc, statistics, underline, none, above, current, none, 12,
                    Proposer(slots, fc, "Underline", 0));
  slots.Settle(fc, ctx);
  EXPECT_EQ(underline.GetLineType(), kUnderlinesPrevious);
  EXPECT_EQ(underline.GetDecision().typeRule, LineRule::UnderlineOfText);
  EXPECT_EQ(heading.GetLineType(), kTypeUntyped);
  EXPECT_TRUE(heading.HasFlag(kFlagUnderlined));
  ReviewPreformattedMark(DecisionKeyForTests::Step(), fc, line, nullptr);
  EXPECT_FALSE(line.HasFlag(kFlagRollOut));
}

// The header of an Info manual's node names the node and its neighbours in fields joined by a
// comma and two blanks; a line that only opens with "File: " or names a node in its text is none.
TEST(LineShapes, InfoNodeHeaderIsTheNodesNavigationLine) {
  const struct {
    std::string_view text;
    bool header;
  } cases[] = {
      {"File: bc.info,  Node: Top,  Next: Introduction,  Prev: (dir),  Up: (dir)", true},
      {"File: store.info,  Node: Lending,  Up: Top", true},
      // The shape holds in any script.
      {"\xD0\xA4\xD0\xB8\xD0\xBB\xD0\xB5: store.info,  \xD0\x9D\xD0\xBE\xD0\xB4\xD0\xB5: "
       "Top,  \xD0\xA3\xD0\xBF: (dir)",
       true},
      {"File: store.info,  Node: Lending", false},
      {"File: store.info, Node: Lending, Up: Top", false},
      {"File: the name of the file to read", false},
      {"The node is named in the File: line, Node: Top.", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsInfoNodeHeader(c.text), c.header) << c.text;
}
