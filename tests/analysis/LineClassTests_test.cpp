#include "analysis/LineClassTests.h"
#include "analysis/LayoutRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/EmphasisMarks.h"
#include "analysis/LineContext.h"
#include "analysis/PreHTML.h"
#include "engine/Context.h"
#include "engine/Tracker.h"
#include "policy/FileControl.h"
#include "policy/PolicyCalculation.h"
#include "support/ContextFixture.h"
#include "text/Statement.h"
#include "text/StatementTypes.h"

namespace {

// A chain of linked lines, as the window links them, in the analysis pass unless a test says
// otherwise.
class LineClassTest : public ContextFixture {
 protected:
  void SetUp() override {
    ContextFixture::SetUp();
    SetPass(1, 0, 0);
    // RTF output justifies by default; the scores are shown for left-aligned text.
    fc.Align(PolicyId::TextJustification).value = kAlignLeft;
  }
  PreHTML& Add(const char* text, int type = kTypeUntyped) {
    auto line = lines.empty() ? std::make_unique<PreHTML>()
                              : std::make_unique<PreHTML>(lines.back().get());
    line->SetText(text);
    line->SetLineType(type, LineRule::None);
    lines.push_back(std::move(line));
    return *lines.back();
  }
  LineContext Record(PreHTML* line) {
    LineContext record;
    FillLineContext(fc, record, line);
    return record;
  }
  // The underline test on line with the records the analysis builds.
  int Underline(PreHTML* beforePrevious, PreHTML* previous, PreHTML& line, PreHTML* next) {
    LineContext before = Record(beforePrevious);
    LineContext above = Record(previous);
    LineContext current = Record(&line);
    LineContext below = Record(next);
    std::string_view text(line.GetText());
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const int firstWordLength = static_cast<int>(std::min(text.find(' '), text.size()));
    underlineRule = LineRule::None;
    return TestUnderlineLine(fc, ctx.Statistics, line, before, above, current, below,
                             firstWordLength, underlineRule);
  }
  // The rule of the last underline test's result.
  LineRule underlineRule = LineRule::None;
  CalculationStatistics Counts() { return CalculationStatistics(ctx.Statistics); }

  std::vector<std::unique_ptr<PreHTML>> lines;
};

}  // namespace

// ---- Type codes and line records ----

TEST_F(LineClassTest, TaggedTypesAreTheContentsListAndTheDirectiveTags) {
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

TEST_F(LineClassTest, LineRecordSummarisesTheLine) {
  PreHTML& line = Add("   Some text");
  line.SetLineType(kTypeUnderlinedHeading2, LineRule::None);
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

TEST_F(LineClassTest, LineRecordClassTests) {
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
    line.SetLineType(c.type, LineRule::None);
    const LineContext record = Record(&line);
    EXPECT_EQ(record.isHeading, c.heading);
    EXPECT_EQ(record.isBullet, c.bullet);
    EXPECT_EQ(record.isBulletBlankLine, c.bulletBlank);
    EXPECT_EQ(record.isListLine, c.list);
  }
  // The end of a list is a list line while a list is open in the pass at work.
  ctx.GetPassTracker(kLocationAnalysis).openListCount = 1;
  line.SetLineType(kTagEndList, LineRule::None);
  EXPECT_TRUE(Record(&line).isListLine);
}

// The last entry set among the first count, wherever unset entries (-1) stand.
TEST_F(LineClassTest, LastIndentPositionIsTheLastEntrySet) {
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
    EXPECT_EQ(LastIndentPosition(fc), c.last);
  }
}

// ---- Embedded headings ----

TEST_F(LineClassTest, EmbeddedHeadingIsTheCapitalRunBeforeTheText) {
  struct Case {
    const char* line;
    int found;
    const char* heading;
  };
  const Case kCases[] = {
      {"INTRODUCTION TO THE SYSTEM. This part explains", 1, "INTRODUCTION TO THE SYSTEM."},
      {"ABCDEFGHIJ text", 1, "ABCDEFGHIJ"},
      {"ABCDEFGHI text", 0, ""},  // nine bytes are too short
      // 'A' and 'Z' alone are no capitals, unless a tag follows the run.
      {"AAAA ZZZZ AAAA. then", 0, ""},
      {"123 456 789 0<B>bold", 1, "123 456 789"},
      // Without a blank or '.' in the run there is nowhere to cut.
      {"ABCDEFGHIJKLMNOPx", 0, ""},
      // A line without lower case is cut at its last blank.
      {"ALL CAPITALS LINE HERE", 1, "ALL CAPITALS LINE"},
      {"lower case first", 0, ""},
      {"", 0, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    PreHTML& line = Add(c.line);
    Statement out;
    EXPECT_EQ(GetEmbeddedHeadingText(fc, line, out), c.found);
    EXPECT_STREQ(out.GetText(), c.heading);
  }
}

TEST_F(LineClassTest, QuotedLineHasNoEmbeddedHeadingInTheAnalysisPass) {
  PreHTML& line = Add("\"QUOTED HEADING TEXT\" said the man");
  Statement out;
  EXPECT_EQ(GetEmbeddedHeadingText(fc, line, out), 0);
  SetPass(0, 0, 1);
  EXPECT_EQ(GetEmbeddedHeadingText(fc, line, out), 1);
  EXPECT_STREQ(out.GetText(), "\"QUOTED HEADING TEXT\"");
}

// ---- Definitions ----

namespace {
// RTF output searches for no definitions by default: these tests switch the search on, with
// '-' and ':' accepted as weak separators.
class DefinitionTest : public LineClassTest {
 protected:
  void SetUp() override {
    LineClassTest::SetUp();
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
  };
  // "Page Width" 80: a weak separator must stand before column 20.
  const Case kCases[] = {
      {"term - a description", kTypeBlank, kTypeDefinition},
      {"term: a description", kTypeBlank, kTypeDefinition},
      {"x = a value", kTypeBlank, kTypeDefinition},
      {"abcdefghijklmnopqr - column 18", kTypeBlank, kTypeDefinition},
      {"abcdefghijklmnopqrs - column 19", kTypeBlank, kTypeDefinition},
      {"abcdefghijklmnopqrst - column 20", kTypeBlank, kNotClassified},
      // The separator must follow a term that starts with a letter or digit ...
      {"(term) - a description", kTypeBlank, kNotClassified},
      // ... except "= ", which always counts.
      {"(x) = a value", kTypeBlank, kTypeDefinition},
      {"no separator here", kTypeBlank, kNotClassified},
      // After a heading or a definition the test runs; after running text or a bullet not
      // (no strong separator is set).
      {"term - a description", kTypeHeading2, kTypeDefinition},
      {"term - a description", kTypeCapitalisedHeading, kTypeDefinition},
      {"term - a description", kTypeDefinition, kTypeDefinition},
      {"term - a description", kTypeUntyped, kNotClassified},
      {"term - a description", kTypeBullet, kNotClassified},
      {"term - a description", kTypeContentsHeading1, kNotClassified},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.line) + " after " + std::to_string(c.previousType));
    PreHTML& line = Add(c.line);
    EXPECT_EQ(TestDefinitionLine(fc, line, c.previousType), c.expected);
    EXPECT_EQ(line.HasFlag(kFlagDefinitionCandidate), c.expected == kTypeDefinition);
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
  line.SetLineType(kTypeNewParagraph, LineRule::None);
  EXPECT_EQ(TestDefinitionLine(fc, line, kTypeBlank), kNotClassified);
  line.SetLineType(kTypeUntyped, LineRule::None);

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

  // Inside a user region only when definitions are allowed there; the mark stays.
  PreHTML& region = Add("x = a value");
  region.SetFlag(kFlagUserRegion, true);
  EXPECT_EQ(TestDefinitionLine(fc, region, kTypeBlank), kTypeDefinition);
  fc.Bool(PolicyId::AllowDefinitionsInsidePRE).value = 0;
  EXPECT_EQ(TestDefinitionLine(fc, region, kTypeBlank), kNotClassified);
  EXPECT_TRUE(region.HasFlag(kFlagDefinitionCandidate));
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

// ---- Underlines ----

TEST_F(LineClassTest, UnderlineCharacterGivesTheHeadingLevel) {
  struct Case {
    const char* underline;
    int heading;
  };
  const Case kCases[] = {
      {"************", kTypeUnderlinedHeading1},
      {"============", kTypeUnderlinedHeading2},
      {"------------", kTypeUnderlinedHeading3},
      {"~~~~~~~~~~~~", kTypeUnderlinedHeading3},
      {"____________", kTypeUnderlinedHeading3},
      {"............", kTypeUnderlinedHeading4},
      {"++++++++++++", kTypeUnderlinedHeading2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.underline);
    lines.clear();
    Add("", kTypeBlank);
    PreHTML& heading = Add("Introduction");
    PreHTML& underline = Add(c.underline);
    PreHTML& next = Add("The text begins here.");
    EXPECT_EQ(Underline(lines[0].get(), &heading, underline, &next), kUnderlinesPrevious);
    EXPECT_EQ(heading.GetLineType(), c.heading);
    EXPECT_TRUE(heading.HasFlag(kFlagUnderlined));
    EXPECT_TRUE(underline.HasFlag(kFlagRuleLine));
    EXPECT_FALSE(underline.HasFlag(kFlagRollOut));
  }
  EXPECT_EQ(Counts().underlinedHeadings, 7);
}

TEST_F(LineClassTest, UnderlineOfMixedCharactersIsMarkedPreformatted) {
  PreHTML& heading = Add("Some heading");
  PreHTML& underline = Add("- - - - - -");
  EXPECT_EQ(Underline(nullptr, &heading, underline, nullptr), kUnderlinesPrevious);
  EXPECT_EQ(heading.GetLineType(), kTypeUnderlinedHeading3);
  EXPECT_FALSE(underline.HasFlag(kFlagRuleLine));
  EXPECT_TRUE(underline.HasFlag(kFlagPreformatted));
  EXPECT_TRUE(underline.HasFlag(kFlagRollOut));
  EXPECT_EQ(underline.GetPreformattedKind(), 10);
  EXPECT_EQ(underline.GetLayoutRule(), LayoutRule::MixedRule);
}

// The edges of a box and the tick rulers of a bit diagram underline nothing and are no rule:
// either would drop their characters. They stay pre-formatted lines of their drawing, and the
// line above keeps its type.
TEST_F(LineClassTest, BoxEdgesAndTickRulersStayPartOfTheirDrawing) {
  struct Case {
    const char* above;
    const char* line;
  };
  const Case kCases[] = {
      {"   0 1 2 3 4 5 6 7 8 9 0 1 2 3", "   +-+-+-+-+-+-+-+-+-+-+-+-+-+-+"},
      {"   |Version|  IHL  |Type of Service|", "   +-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+"},
      {"Heading", "+-+-+-+"},
      {"   | Type | Length |", "   +------+--------+"},
      {"Introduction", "+============+"},
      {"A long line of ordinary running text", "+-----+"},
  };
  for (const bool lookForUnderlines : {true, false}) {
    fc.Bool(PolicyId::LookForUnderlinedText).value = lookForUnderlines ? 1 : 0;
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.line) + (lookForUnderlines ? " (underlines)" : ""));
      lines.clear();
      PreHTML& above = Add(c.above);
      PreHTML& line = Add(c.line);
      EXPECT_EQ(Underline(nullptr, &above, line, nullptr), kNotClassified);
      EXPECT_EQ(above.GetLineType(), kTypeUntyped);
      EXPECT_FALSE(above.HasFlag(kFlagUnderlined));
      EXPECT_TRUE(line.HasFlag(kFlagPreformatted));
      EXPECT_TRUE(line.HasFlag(kFlagRollOut));
      EXPECT_FALSE(line.HasFlag(kFlagRuleLine));
    }
  }
}

// A rule drawn with the character that closes the rows of a box at its own columns is the
// box's top or bottom edge: kept as a line of the drawing, not a rule that drops it. A row
// that misses the rule's columns or its character, or is itself a rule, makes no box.
TEST_F(LineClassTest, ARuleClosingARowOfItsOwnCharacterIsABoxEdge) {
  struct Case {
    const char* above;
    const char* rule;
    const char* below;
    bool edge;
  };
  const Case kCases[] = {
      {"", "************************", "*  6. Disclaimer       *", true},
      {"*  Covered Software.   *", "************************", "", true},
      {"", "      ...................", "      . 192.1.2  Area 1 .", true},
      {"", "************************", "*  6. Disclaimer", false},
      {"", "************************", "*  6. Disclaimer        *", false},
      {"", "************************", " *  6. Disclaimer      *", false},
      {"", "************************", "|  6. Disclaimer       |", false},
      {"", "************************", "************************", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.above) + " / " + c.rule + " / " + c.below);
    lines.clear();
    PreHTML& above = Add(c.above, c.above[0] == '\0' ? kTypeBlank : kTagNone);
    PreHTML& rule = Add(c.rule);
    PreHTML& below = Add(c.below);
    const int result = Underline(nullptr, &above, rule, &below);
    EXPECT_EQ(underlineRule == LineRule::BoxEdge, c.edge);
    if (!c.edge)
      continue;
    EXPECT_EQ(result, kTypeUntyped);
    EXPECT_TRUE(rule.HasFlag(kFlagRollOut));
    EXPECT_FALSE(rule.HasFlag(kFlagRuleLine));
    EXPECT_FALSE(above.HasFlag(kFlagUnderlined));
  }
}

TEST_F(LineClassTest, LinesThatAreNoUnderline) {
  struct Case {
    const char* line;
    int type;
  };
  const Case kCases[] = {
      {"=== x ===", kTypeUntyped},      // other characters
      {"==", kTypeUntyped},             // a first word of two bytes
      {"= = = =", kTypeUntyped},        // words of one byte, no "- "
      {"....", kTypeUntyped},           // dots need five
      {".-.-.-.-", kTypeUntyped},       // dots must not be mixed
      {"/**", kTypeUntyped},            // program source: a comment opens
      {"//*", kTypeUntyped},            // a comment line of a job
      {"/*******/", kTypeUntyped},
      {"//////////", kTypeUntyped},
      {"============", kTypeNewParagraph},  // typed already
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    lines.clear();
    PreHTML& heading = Add("Heading");
    PreHTML& line = Add(c.line, c.type);
    EXPECT_EQ(Underline(nullptr, &heading, line, nullptr), kNotClassified);
    EXPECT_EQ(heading.GetLineType(), kTypeUntyped);
    EXPECT_EQ(line.GetFlags() & (kFlagRuleLine | kFlagPreformatted), 0u);
  }
}

TEST_F(LineClassTest, UnderlineUnderAHeadingDecoratesIt) {
  PreHTML& overline = Add("=========", kTypeLine);
  PreHTML& heading = Add("1 Chapter", kTypeHeading1);
  PreHTML& underline = Add("=========");
  EXPECT_EQ(Underline(&overline, &heading, underline, nullptr), kUnderlinesPrevious);
  EXPECT_EQ(heading.GetLineType(), kTypeHeading1);
  EXPECT_TRUE(heading.HasFlag(kFlagUnderlined));
  EXPECT_EQ(overline.GetLineType(), kTypeHeaderNull);
  EXPECT_EQ(Counts().underlinedHeadings, 0);
}

TEST_F(LineClassTest, UnderlinedHeadingTakesOverlineAndFirstTitle) {
  fc.Bool(PolicyId::UseFirstHeadingAsTitle).value = 1;
  PreHTML& overline = Add("==========", kTypeLine);
  PreHTML& heading = Add("  Overview  ");
  PreHTML& underline = Add("  ========");
  EXPECT_EQ(Underline(&overline, &heading, underline, nullptr), kUnderlinesPrevious);
  EXPECT_EQ(heading.GetLineType(), kTypeUnderlinedHeading2);
  EXPECT_EQ(overline.GetLineType(), kTypeHeaderNull);
  EXPECT_STREQ(ctx.FirstHeadingText.GetText(), "Overview");

  // The first heading's text is kept.
  PreHTML& second = Add("Another one");
  PreHTML& secondUnderline = Add("===========");
  EXPECT_EQ(Underline(nullptr, &second, secondUnderline, nullptr), kUnderlinesPrevious);
  EXPECT_STREQ(ctx.FirstHeadingText.GetText(), "Overview");
}

TEST_F(LineClassTest, UnderlineFarFromTheLineAboveIsARule) {
  PreHTML& text = Add("A long line of ordinary running text");
  PreHTML& underline = Add("==========");
  EXPECT_EQ(Underline(nullptr, &text, underline, nullptr), kTypeLine);
  EXPECT_EQ(text.GetLineType(), kTypeUntyped);
  EXPECT_FALSE(text.HasFlag(kFlagUnderlined));
  EXPECT_TRUE(underline.HasFlag(kFlagRuleLine));
  // With nothing above, the same.
  PreHTML& alone = Add("==========");
  EXPECT_EQ(Underline(nullptr, nullptr, alone, nullptr), kTypeLine);
}

// A rule that underlines nothing, directly under a line of a drawing, is the drawing's own
// line (the bottom of a box of '*', the stroke joining two arrows, the frame a block opens
// with): it stays as drawn. Under a line of text, under a block without a drawing mark (the
// rows of a table), or with a blank line between, it is a rule.
TEST_F(LineClassTest, ARuleUnderADrawingIsALineOfTheDrawing) {
  const struct {
    const char* name;
    const char* markLine;  // a line of the block above
    const char* above;
    bool aboveRollOut;
    bool blankBetween;
    const char* below;  // null: a blank line
    bool drawn;
  } kCases[] = {
      {"under a box of stars", "    *   AAA  Key Derivation *          ---+",
       "     *   Naming & Binding    *", true, false, nullptr, true},
      {"under two strokes", "  +-------+          +-------+", "      |                 |", true,
       false, nullptr, true},
      {"between two rows", "  +-------+          +-------+", "      |                 |", true,
       false, "      | next row        |", false},
      {"under the rows of a table", "  Name          Value", "  Other         2", true, false,
       nullptr, false},
      {"closing the frame it opens", "       --------------------------", "  Other         2",
       true, false, nullptr, true},
      {"under text", "    *   AAA  Key Derivation *          ---+",
       "     *   Naming & Binding    *", false, false, nullptr, false},
      {"after a blank line", "  +-------+          +-------+", "      |                 |", true,
       true, nullptr, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    Add("", kTypeBlank);
    for (const char* drawn : {c.markLine, "              |", "              V"})
      Add(drawn).SetFlag(kFlagRollOut, c.aboveRollOut);
    PreHTML* above = &Add(c.above);
    above->SetFlag(kFlagRollOut, c.aboveRollOut);
    if (c.blankBetween)
      above = &Add("", kTypeBlank);
    PreHTML& rule = Add("       --------------------------");
    PreHTML& below = c.below != nullptr ? Add(c.below) : Add("", kTypeBlank);
    const int result = Underline(nullptr, above, rule, &below);
    EXPECT_EQ(result, c.drawn ? kTypeUntyped : kTypeLine);
    EXPECT_EQ(underlineRule, c.drawn ? LineRule::RuleInDrawnBlock : LineRule::RuleLine);
    EXPECT_EQ(rule.HasFlag(kFlagRollOut), c.drawn);
    EXPECT_EQ(rule.GetPreformattedKind(), c.drawn ? 10 : 0);
  }
}

TEST_F(LineClassTest, UnderlinedTextWithoutHeadings) {
  fc.Bool(PolicyId::ExpectUnderlinedHeadings).value = 0;
  PreHTML& text = Add("Important");
  PreHTML& underline = Add("===========");  // longer than the text: no exact underline
  EXPECT_EQ(Underline(nullptr, &text, underline, nullptr), kUnderlinesPrevious);
  EXPECT_EQ(text.GetLineType(), kTypeUntyped);
  EXPECT_TRUE(text.HasFlag(kFlagUnderlined));

  // Underlines not looked for: a rule.
  fc.Bool(PolicyId::LookForUnderlinedText).value = 0;
  PreHTML& other = Add("Important");
  PreHTML& rule = Add("=========");
  EXPECT_EQ(Underline(nullptr, &other, rule, nullptr), kTypeLine);
  EXPECT_FALSE(other.HasFlag(kFlagUnderlined));
}

// The document's first line of text underlined with '=' is its title, a heading even where
// underlined headings are not expected; a line below text, or underlined otherwise, is not.
// The underlines overrun the title, which the title needs no more than a heading does.
TEST_F(LineClassTest, DoubleUnderlinedFirstLineIsATitle) {
  fc.Bool(PolicyId::ExpectUnderlinedHeadings).value = 0;
  const struct {
    const char* what;
    const char* above;  // a line above the title, or none
    const char* underline;
    int line;           // the title's line number
    int type;
  } kCases[] = {
      {"first line", nullptr, "=============", 1, kTypeUnderlinedHeading2},
      {"after blank lines", "", "=============", 3, kTypeUnderlinedHeading2},
      {"below text", "Draft notes", "=============", 3, kTypeUntyped},
      {"underlined with '-'", nullptr, "-------------", 1, kTypeUntyped},
      {"far down the document", "", "=============", 11, kTypeUntyped},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    lines.clear();
    if (c.above != nullptr)
      Add(c.above, *c.above == '\0' ? kTypeBlank : kTypeUntyped);
    PreHTML& title = Add("Label Store");
    title.SetStartPosition(fc, TextPosition(0, c.line));
    PreHTML& underline = Add(c.underline);
    EXPECT_EQ(Underline(nullptr, &title, underline, nullptr), kUnderlinesPrevious);
    EXPECT_EQ(title.GetLineType(), c.type);
  }
}

// Where underlined headings are not expected (as calculated), a title underlined exactly with
// '=', '-' or '~' and set apart by blank lines is a heading all the same; a rule that overruns
// or stops short of the line, a line with text directly above or below, another character or
// the user's own "no" leave it plain text.
TEST_F(LineClassTest, ATitleUnderlinedExactlyIsAHeading) {
  const struct {
    const char* what;
    const char* above;  // the line above the title: "" a blank line, "=" an overline
    const char* title;
    const char* underline;
    const char* below;  // the line below the underline, or none
    int type;
  } kCases[] = {
      {"'=' under a title", "", "What is it?", "===========", nullptr, kTypeUnderlinedHeading2},
      {"'-' under a title", "", "Fixes since 2.19", "----------------", "",
       kTypeUnderlinedHeading3},
      {"'~' under a title", "", "History", "~~~~~~~", nullptr, kTypeUnderlinedHeading3},
      {"at an indent", "", "   Access Types", "   ------------", nullptr,
       kTypeUnderlinedHeading3},
      {"under an overline", "=", "Overview", "========", nullptr, kTypeUnderlinedHeading2},
      {"letters beyond ASCII", "", "Caf\xC3\xA9 Menu", "=========", nullptr,
       kTypeUnderlinedHeading2},
      {"a rule one longer", "", "What is it?", "============", nullptr, kTypeUntyped},
      {"a rule one shorter", "", "What is it?", "==========", nullptr, kTypeUntyped},
      {"a rule set in further", "", "Colour", " ------", nullptr, kTypeUntyped},
      {"rows below", "", "Colour", "------", "red", kTypeUntyped},
      {"text above", "The colours are", "Colour", "------", nullptr, kTypeUntyped},
      {"'*' under a title", "", "History", "*******", nullptr, kTypeUntyped},
  };
  fc.Bool(PolicyId::ExpectUnderlinedHeadings).value = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    lines.clear();
    if (std::string_view(c.above) == "=")
      Add("==========", kTypeLine).SetFlag(kFlagRuleLine, true);
    else
      Add(c.above, *c.above == '\0' ? kTypeBlank : kTypeUntyped);
    PreHTML& title = Add(c.title);
    PreHTML& underline = Add(c.underline);
    PreHTML* below = c.below != nullptr ? &Add(c.below) : nullptr;
    (void)Underline(nullptr, &title, underline, below);
    EXPECT_EQ(title.GetLineType(), c.type);
  }

  // The user's own "no" holds.
  fc.Bool(PolicyId::ExpectUnderlinedHeadings).set = 1;
  lines.clear();
  Add("", kTypeBlank);
  PreHTML& title = Add("What is it?");
  (void)Underline(nullptr, &title, Add("==========="), nullptr);
  EXPECT_EQ(title.GetLineType(), kTypeUntyped);
}

// A rule under a line with text directly above it underlines nothing: it closes a listing
// fenced by rules. Under the last line of a title block set apart, or of a line below a rule
// or a heading, it underlines.
TEST_F(LineClassTest, ARuleUnderALineOfABlockIsNoUnderline) {
  const struct {
    const char* what;
    std::vector<std::pair<const char*, int>> above;  // lines above the underlined one
    int result;
    int type;
  } kCases[] = {
      {"the last line of a fenced listing",
       {{"", kTypeBlank}, {"----------", kTypeLine}, {"run it", kTypeUntyped}},
       kTypeLine, kTypeUntyped},
      {"the last line of a paragraph",
       {{"", kTypeBlank}, {"The text of a paragraph that goes on", kTypeUntyped},
        {"and on over three", kTypeUntyped}, {"lines of text.", kTypeUntyped}},
       kTypeLine, kTypeUntyped},
      {"a title block", {{"", kTypeBlank}, {"What's New", kTypeUntyped}},
       kUnderlinesPrevious, kTypeUnderlinedHeading2},
      {"a line under a heading", {{"", kTypeBlank}, {"1. Notes", kTypeHeading1}},
       kUnderlinesPrevious, kTypeUnderlinedHeading2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    lines.clear();
    for (const auto& [text, type] : c.above)
      Add(text, type);
    PreHTML& line = Add("Release 1.2");
    EXPECT_EQ(Underline(nullptr, &line, Add("==========="), nullptr), c.result);
    EXPECT_EQ(line.GetLineType(), c.type);
  }
}

// A row of '*', the first underline level, underlines the line above it even with text
// directly above that line: a title set under a paragraph, a title block of three lines or a
// long line is a heading. A row that repeats a row above it closes a fenced listing.
TEST_F(LineClassTest, ARowOfStarsUnderALineOfABlockUnderlinesATitle) {
  const struct {
    const char* what;
    std::vector<std::pair<const char*, int>> above;  // lines above the underlined one
    int result;
    int type;
    LineRule rule;
  } kCases[] = {
      {"the last line of a paragraph",
       {{"", kTypeBlank}, {"The text of a paragraph that goes on", kTypeUntyped},
        {"and on over three", kTypeUntyped}, {"lines of text.", kTypeUntyped}},
       kUnderlinesPrevious, kTypeUnderlinedHeading1, LineRule::TitleRowUnderText},
      {"a title block of three lines",
       {{"", kTypeBlank}, {"Label Store", kTypeUntyped}, {"User's Guide", kTypeUntyped},
        {"Release 2.1", kTypeUntyped}},
       kUnderlinesPrevious, kTypeUnderlinedHeading1, LineRule::TitleRowUnderText},
      {"a long line",
       {{"Label Store 2.1: the guide for the users of the office network, second edition",
         kTypeUntyped}},
       kUnderlinesPrevious, kTypeUnderlinedHeading1, LineRule::TitleRowUnderText},
      {"a title set apart", {{"", kTypeBlank}},
       kUnderlinesPrevious, kTypeUnderlinedHeading1, LineRule::UnderlineOfNewHeading},
      {"the last line of a listing fenced by rows of '*'",
       {{"", kTypeBlank}, {"***********", kTypeLine}, {"run it", kTypeUntyped}},
       kTypeLine, kTypeUntyped, LineRule::RuleLine},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    lines.clear();
    for (const auto& [text, type] : c.above) {
      PreHTML& above = Add(text, type);
      above.SetFlag(kFlagRuleLine, type == kTypeLine);
    }
    PreHTML& line = Add("Release 1.2");
    EXPECT_EQ(Underline(nullptr, &line, Add("***********"), nullptr), c.result);
    EXPECT_EQ(line.GetLineType(), c.type);
    EXPECT_EQ(LineRuleName(underlineRule), LineRuleName(c.rule));
  }
}

// A rule over a line set in from the rule's start and ending within it is a fraction's bar:
// the bar and the numerator above it are kept as a drawing, and nothing is underlined. A line
// below that starts where the rule starts, or runs past its end, is text under a heading.
TEST_F(LineClassTest, ARuleOverALineWithinItIsAFractionBar) {
  const struct {
    const char* below;
    bool bar;
  } kCases[] = {
      {"    2", true},
      {"   n", true},
      {"  c - d", false},
      {"  the text goes on", false},
      {"   text set in that runs on past the rule", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.below);
    lines.clear();
    Add("", kTypeBlank);
    PreHTML& above = Add("  a + b");
    PreHTML& rule = Add("  -----");
    PreHTML& below = Add(c.below);
    const int result = Underline(nullptr, &above, rule, &below);
    EXPECT_EQ(result, c.bar ? kNotClassified : kUnderlinesPrevious);
    EXPECT_EQ(rule.HasFlag(kFlagPreformatted), c.bar);
    EXPECT_EQ(above.HasFlag(kFlagPreformatted), c.bar);
    EXPECT_EQ(above.HasFlag(kFlagUnderlined), !c.bar);
  }
}

// A rule that underlines the title above it exactly, over a line set in from its start and
// ending within it, is the title's underline when that line reads as running text (it ends a
// sentence, or holds three words or more over more than half the rule): the text of the
// section starts under it. A short formula, or a row of columns, under it makes it a
// fraction's bar.
TEST_F(LineClassTest, ARuleOverRunningTextUnderlinesTheTitleAboveIt) {
  const struct {
    const char* below;
    bool underline;
  } kCases[] = {
      {"   Yes, it is so.", true},
      {"   sum of the rows", true},
      {"    n - 1", false},
      {"   the sum", false},
      {"   rows   cells", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.below);
    lines.clear();
    Add("", kTypeBlank);
    PreHTML& above = Add("  Counting the rows");
    PreHTML& rule = Add("  -----------------");
    PreHTML& below = Add(c.below);
    const int result = Underline(nullptr, &above, rule, &below);
    EXPECT_EQ(result, c.underline ? kUnderlinesPrevious : kNotClassified);
    EXPECT_EQ(rule.HasFlag(kFlagPreformatted), !c.underline);
    EXPECT_EQ(LineRuleName(underlineRule),
              LineRuleName(c.underline ? LineRule::UnderlineOverText : LineRule::None));
  }
}

// A title underlined exactly directly under the last line of the text above it is a heading
// when that line is set in further and ends a sentence (the end of an answer over the next
// question); a line at the title's indent, one that ends no sentence (a date over a title) and
// a header of columns leave the rule a rule.
TEST_F(LineClassTest, ATitleSetOutUnderTheTextAboveItIsUnderlined) {
  const struct {
    const char* above;
    const char* title;
    bool heading;
  } kCases[] = {
      {"   the keeper keeps it at the desk.", "8. Who keeps it?", true},
      {"   Is it kept at the desk?", "Keeping boxes", true},
      {"the keeper keeps it at the desk.", "8. Who keeps it?", false},
      {"   September 1981", "8. Who keeps it?", false},
      {"   the keeper keeps it at the desk.", "Name   Value", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.above) + " / " + c.title);
    lines.clear();
    // The paragraph above is too long for a block of title lines.
    Add("", kTypeBlank);
    const std::string indent(std::string_view(c.above).find_first_not_of(' '), ' ');
    Add((indent + "The boxes go back on their shelves at the end of the day").c_str());
    Add((indent + "and the book is closed; ask the desk who the keeper is").c_str());
    Add(c.above);
    PreHTML& title = Add(c.title);
    const std::string rule(std::string_view(c.title).size(), '~');
    const int result = Underline(nullptr, &title, Add(rule.c_str()), nullptr);
    EXPECT_EQ(result == kUnderlinesPrevious, c.heading);
    EXPECT_EQ(IsUnderlinedHeadingType(title.GetLineType()), c.heading);
    if (c.heading) {
      EXPECT_EQ(LineRuleName(title.GetLineRule()), LineRuleName(LineRule::UnderlinedAfterText));
    }
  }
}

// An item of a list opened by a number, a letter or a Roman numeral, underlined whole with one
// character, is a section's title; an item opened by a bullet character, or underlined with
// a mixed rule, stays an item.
TEST_F(LineClassTest, AnUnderlinedLabelledItemIsAHeading) {
  const struct {
    int item;
    const char* underline;
    int type;
  } kCases[] = {
      {kTypeLowerAlphaBullet, "=========", kTypeUnderlinedHeading2},
      {kTypeNumberedBullet, "---------", kTypeUnderlinedHeading3},
      {kTypeUpperRomanBullet, "=========", kTypeUnderlinedHeading2},
      {kTypeBullet, "=========", kTypeBullet},
      {kTypeLowerAlphaBullet, "==== ====", kTypeLowerAlphaBullet},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.item) + " " + c.underline);
    lines.clear();
    Add("", kTypeBlank);
    PreHTML& item = Add("a.  Finding", c.item);
    (void)Underline(nullptr, &item, Add(c.underline), nullptr);
    EXPECT_EQ(item.GetLineType(), c.type);
  }
}

// A line made an underlined heading is written as a heading: it loses the roll-out and
// pre-formatted marks that the lines kept as laid out above it lent it.
TEST_F(LineClassTest, AnUnderlinedHeadingIsNoRollOutLine) {
  Add("", kTypeBlank);
  PreHTML& heading = Add("Copyright Notices");
  heading.SetRollOut(fc, true, LayoutRule::ScoreReviewed);
  heading.SetLayoutMark(true, 3, LayoutRule::ScoreReviewed);
  (void)Underline(nullptr, &heading, Add("-----------------"), nullptr);
  EXPECT_EQ(heading.GetLineType(), kTypeUnderlinedHeading3);
  EXPECT_FALSE(heading.HasFlag(kFlagRollOut));
  EXPECT_FALSE(heading.HasFlag(kFlagPreformatted));
  EXPECT_EQ(heading.GetPreformattedKind(), 0);
  EXPECT_EQ(heading.GetLayoutRule(), LayoutRule::Heading);
}

TEST_F(LineClassTest, UnderlineAcrossThePageIsARule) {
  fc.Bool(PolicyId::ExpectUnderlinedHeadings).value = 0;
  fc.Int(PolicyId::PageWidth).value = 20;
  PreHTML& text = Add("abcdefghijklmnopq");
  PreHTML& underline = Add("==================");  // 18: within 2 of the page width
  EXPECT_EQ(Underline(nullptr, &text, underline, nullptr), kTypeLine);
  PreHTML& shorter = Add("abcdefghijklmnopq");
  PreHTML& under = Add("=================");  // 17
  EXPECT_EQ(Underline(nullptr, &shorter, under, nullptr), kUnderlinesPrevious);
}

TEST_F(LineClassTest, UnderlinedHeadingNeedsThePermissionAndAPlainNeighbour) {
  ctx.GetPassTracker(kLocationAnalysis).SetPermission(Permission::UnderlinedHeadings, 0);
  PreHTML& heading = Add("Introduction");
  PreHTML& underline = Add("============");
  EXPECT_EQ(Underline(nullptr, &heading, underline, nullptr), kUnderlinesPrevious);
  EXPECT_EQ(heading.GetLineType(), kTypeUntyped);
  ctx.GetPassTracker(kLocationAnalysis).SetPermission(Permission::UnderlinedHeadings, 1);

  // A next line that is surely a table keeps the line above from being a heading, unless the
  // table is a user region and the underline is not.
  PreHTML& second = Add("Introduction");
  PreHTML& secondUnderline = Add("============");
  PreHTML& table = Add("Name        Value");
  EXPECT_EQ(Underline(nullptr, &second, secondUnderline, &table), kUnderlinesPrevious);
  EXPECT_EQ(second.GetLineType(), kTypeUntyped);
  table.SetFlag(kFlagUserRegion, true);
  EXPECT_EQ(Underline(nullptr, &second, secondUnderline, &table), kUnderlinesPrevious);
  EXPECT_EQ(second.GetLineType(), kTypeUnderlinedHeading2);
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

// ---- Program source ----

TEST(LooksLikeSourceCode, RecognisesSourceLines) {
  struct Case {
    const char* text;
    bool normal;
    bool strict;
  };
  const Case kCases[] = {
      // Statements and declarations.
      {"int x;", true, true},
      {"  x = 1;  ", true, true},
      {"i++;", true, true},
      {"print(a, b);", true, true},
      {"RETURN;", true, true},
      {"class Foo;", false, true},
      {"Don't stop;", false, true},
      // An entity at the end takes the ';' for itself.
      {"x = a &lt;", false, false},
      {"int a &amp;", false, false},
      // Blocks and control lines.
      {"}", true, true},
      {"while (x) {", true, true},
      {"  case 1:", true, true},
      {"if x > 0 then", true, true},
      {"CASE colour OF", true, true},
      {"until done or", true, true},
      {"end */", true, true},
      {"function area(r)", true, true},
      {"Begin", true, true},
      {"repeat", true, true},
      // Preprocessor lines.
      {"#include <stdio.h>", true, true},
      {"#include \"x.h\"", true, true},
      {"#define X 1", true, true},
      {"#ifdef X", true, true},
      {"# A heading", false, false},
      // Comparisons and comments.
      {"if (x)", true, true},
      {"a == b", true, true},
      {"a === b", false, false},
      {"// a comment", true, true},
      {"x /* a comment", true, true},
      {"see http://example.com for more", false, false},
      {"http://example.com // the site", true, true},
      // Only the strict test.
      {"call(x)", false, true},
      {"public void run", false, true},
      {"a != b", false, true},
      {"std::string", false, true},
      {"p-&gt;next", false, true},
      {"char *p", false, true},
      // Lines of markup, and addresses in angle brackets that are none.
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", true, true},
      {"  <entry uri=\"pidf-manipulation/\"/>", true, true},
      {"<element name=\"Title\" type=\"string\"/>", true, true},
      {"<sequence>", true, true},
      {"</complexType>", true, true},
      {"<s:package>presence</s:package>", true, true},
      {"<!-- a comment -->", true, true},
      {"</s:service></d:element>", true, true},
      {"&lt;list&gt;", true, true},
      {"sel=\"resource-lists/users/sip:joe@example.com/index\"/>", true, true},
      {"  ><s:service uri=\"sip:marketing@example.com\">", true, true},
      {"size=\"12\" is the default", false, false},
      {"<http://example.com/>", false, false},
      {"<joe@example.com>", false, false},
      {"<d:xcap-diff xmlns:d=\"urn:ietf:params:xml:ns:xcap-diff\"", false, false},
      {"<Title> is the element", false, false},
      {"a <b> c", false, false},
      // Text.
      {"An ordinary sentence.", false, false},
      {"", false, false},
      {"    ", false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const TextString text(c.text);
    EXPECT_EQ(LooksLikeSourceCode(text, false), c.normal);
    EXPECT_EQ(LooksLikeSourceCode(text, true), c.strict);
  }
}

TEST(FollowCodeNesting, CountsBracesAndCommentsOfSource) {
  struct Case {
    const char* text;
    int bracesBefore;
    bool commentBefore;
    int braces;
    bool comment;
  };
  const Case kCases[] = {
      {"int main(void) {", 0, false, 1, false},
      {"}", 2, false, 1, false},
      {"} else {", 1, false, 1, false},
      {"}}", 1, false, 0, false},  // never below 0
      // Comments: opened, closed, not nested; braces inside them do not count.
      {"/* Do any setup here, {", 0, false, 0, true},
      {"   png_process_data call). }", 1, true, 1, true},
      {"   /* a second opening */ {", 0, true, 1, false},
      {"/* one line */ x = 1;", 0, false, 0, false},
      {"*/ }", 1, true, 0, false},
      {"/**", 0, false, 0, true},
      // A "/*" inside a word is a path or a pattern.
      {"[MIME] specifies that a body of type `text/*' is a", 0, false, 0, false},
      {"~~/*/service%5b@uri='sip:marketing@example.com'%5d\"/>", 0, false, 0, false},
      {"x = 1; /*glued", 0, false, 0, false},
      // Strings and character constants hide what they hold, escapes included.
      {"s = \"{ /*\";", 0, false, 0, false},
      {"c = '{';", 0, false, 0, false},
      {"s = \"\\\" {\"; {", 0, false, 1, false},
      // A "//" comment ends the line; the "//" of an address is none.
      {"x = 1; // {", 0, false, 0, false},
      {"f(\"http://example.com/\"); {", 0, false, 1, false},
      {"url = http://example.com/ {", 0, false, 1, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    CodeNesting nesting;
    nesting.braces = c.bracesBefore;
    nesting.inComment = c.commentBefore;
    nesting.indent = 4;
    nesting.blanks = 2;
    FollowCodeNesting(nesting, c.text);
    EXPECT_EQ(nesting.braces, c.braces);
    EXPECT_EQ(nesting.inComment, c.comment);
    EXPECT_EQ(nesting.indent, 4);
    EXPECT_EQ(nesting.blanks, 2);
  }
}

// ---- Examples ----

// What an example under its sentence holds and what a paragraph holds: commands, paths,
// sessions, code and output show signs of code and read as no prose; sentences do.
TEST(ExampleLines, SignsOfCodeAndProse) {
  struct Case {
    const char* text;
    bool codeMark;  // StartsWithCodeMark
    bool sign;      // ShowsCodeSign
    bool prose;     // ReadsAsProse
  };
  const Case kCases[] = {
      // Commands, sessions, code and output.
      {"./configure --prefix=/usr/local", true, true, false},
      {"perl -pi.bak -e 's|foo|bar|g' files", false, true, false},
      {"% sh config.sub sun4", true, true, false},
      {"# the 'p' stands for print", true, true, true},
      {"-one", true, true, false},
      {".  tm before bp", false, false, false},  // goes on with an example, starts none
      {"HTTP/1.1 200 OK", false, true, false},
      {"Content-Type: text/plain", false, true, false},
      {"mount -o timeo=30 alex", false, true, false},
      {"Filesystem     1K-blocks     Used", false, true, false},
      {"6.0.0.10.IN-ADDR.ARPA.     PTR MULTICS.MIT.EDU.", false, true, false},
      // Items of a list start with a mark before a blank, no code mark.
      {"-  If the subagent supplies the time, it must be", false, false, true},
      {". By default, both shared and static libraries are", false, false, true},
      // Plain words: no sign.
      {"make install", false, false, false},
      {"Alex", false, false, false},
      {"jari.arkko@ericsson.com", false, false, false},  // an address of a list of people
      // Prose: a sentence or a clause ends, or plain words run on.
      {"The user's name.", false, false, true},
      {"Datatype/codec specific initialization. This includes such", false, true, true},
      {"Merge recent changes up to <local-commit> into the <prefix>", false, true, true},
      {"date now parses military time zones in accordance with common", false, false, true},
      {"as in the example above,", false, false, true},
      {"Two spaces follow a sentence.  Then another starts", false, false, true},
      {"[W]ith the simplified registration procedures described", false, true, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StartsWithCodeMark(c.text), c.codeMark);
    EXPECT_EQ(ShowsCodeSign(c.text), c.sign);
    EXPECT_EQ(ReadsAsProse(c.text), c.prose);
  }
}

// A line reads as prose when a sentence ends in it, or when it runs on for six words or more of
// which at most a quarter are not plain words (letters, with a mark of punctuation at each end
// at most).
TEST(ReadsAsProse, CountsPlainWordsAndSentenceEnds) {
  struct Case {
    const char* text;
    bool prose;
  };
  const Case kCases[] = {
      // Six words or more, at most a quarter of them not plain.
      {"alpha beta gamma delta epsilon zeta", true},
      {"alpha beta gamma delta epsilon", false},
      {"alpha beta gamma delta epsilon x2", true},
      {"alpha beta gamma x1 epsilon x2", false},
      {"(alpha) \"beta\" it's well-known gamma; delta", true},
      {"a.b c.d alpha beta gamma delta", false},
      {"( \"\" alpha beta gamma delta", false},
      {"' alpha beta gamma delta epsilon", true},
      // A sentence ends: after a letter, a closing parenthesis or quote, with no dot before.
      {"it works!", true},
      {"really?", true},
      {"a.", true},
      {"see (above).", true},
      {"see e.g.", false},
      {"see the U.S.", false},
      {"see section 3.", false},
      {".", false},
      // One inside the line, followed by a capital, ends a sentence another follows.
      {"done. Then more", true},
      {"done. then more", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadsAsProse(c.text), c.prose);
  }
}

// A line that leaves an example (back at the sentence that introduced it, or reading as prose)
// does not take the example's pre-formatted mark; a line deeper in it does.
TEST_F(LineClassTest, PreformattedScoreEndsWithItsExample) {
  PreHTML& example = Add("    make install");
  example.SetFlag(kFlagRollOut, true);
  example.SetLayoutMark(false, kCodeKind, LayoutRule::Example);
  example.SetExampleIndent(0);
  EXPECT_EQ(Add("    make clean").PreformattedScore(fc, &example, 0), kCodeKind - 2);
  EXPECT_EQ(Add("and wait until it returns").PreformattedScore(fc, &example, 0), 0);
  EXPECT_EQ(Add("    This takes a while on a slow machine.").PreformattedScore(fc, &example, 0),
            0);
  example.SetExampleIndent(-1);
  EXPECT_EQ(Add("and wait until it returns").PreformattedScore(fc, &example, 0), kCodeKind - 2);
}

// ---- Bullets ----

TEST_F(LineClassTest, BulletsInTheAnalysisPass) {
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

TEST_F(LineClassTest, BulletsAfterTheAnalysisPass) {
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

TEST_F(LineClassTest, BulletsFollowPermissionsAndPolicies) {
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

TEST_F(LineClassTest, BulletsAreCountedInTheAnalysisPass) {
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

TEST_F(LineClassTest, BlankLinesBetweenBulletsBecomeBulletBlankLines) {
  PreHTML& first = Add("- one", kTypeBullet);
  PreHTML& blank1 = Add("", kTypeBlank);
  PreHTML& blank2 = Add("", kTypeBlank);
  PreHTML& second = Add("- two", kTypeBullet);
  EXPECT_EQ(MarkBulletBlankLines(fc, second), &blank2);
  EXPECT_EQ(blank1.GetLineType(), kTypeBulletBlank);
  EXPECT_EQ(blank2.GetLineType(), kTypeBulletBlank);
  EXPECT_EQ(first.GetLineType(), kTypeBullet);

  // Four blank lines part two lists.
  lines.clear();
  Add("- one", kTypeBullet);
  for (int i = 0; i < 4; ++i)
    Add("", kTypeBlank);
  PreHTML& far = Add("- two", kTypeBullet);
  (void)MarkBulletBlankLines(fc, far);
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(lines[static_cast<std::size_t>(i)]->GetLineType(), kTypeBlank) << i;

  // After text, or for a line that is no marked bullet, nothing changes.
  lines.clear();
  Add("text");
  PreHTML& blank = Add("", kTypeBlank);
  PreHTML& bullet = Add("- two", kTypeBullet);
  (void)MarkBulletBlankLines(fc, bullet);
  EXPECT_EQ(blank.GetLineType(), kTypeBlank);
  lines.clear();
  Add("- one", kTypeBulletContinuation);
  PreHTML& between = Add("", kTypeBlank);
  PreHTML& continuation = Add("more", kTypeBulletContinuation);
  (void)MarkBulletBlankLines(fc, continuation);
  EXPECT_EQ(between.GetLineType(), kTypeBlank);
  EXPECT_EQ(MarkBulletBlankLines(fc, *lines[0]), nullptr);
}

// ---- Pre-formatted score ----

TEST_F(LineClassTest, PreformattedScoreOfALineAlone) {
  struct Case {
    const char* line;
    int mode;
    int score;
  };
  const Case kCases[] = {
      {"An ordinary sentence of text.", 0, 0},
      {"Name      Age", 0, 9},                // a gap of six blanks
      {"a  b  c  d  e  f", 0, 7},             // five gaps of two
      {"a  b  c  d  e", 0, 3},                // four
      {"a  b", 0, 0},
      {"a   b   c   d", 0, 7},                // three gaps of three
      {"|a|b|c|d|", 0, 7},                    // bars
      {"| a | b |", 0, 0},
      {"+-+-+-+-+", 0, 7},                    // the corners of a box drawing
      // A name or a sum with '+' in a sentence draws nothing.
      {"C++. Other C++ wrappers have been created from time to time. See, for example:", 0, 0},
      {"Add a+b+c+d to the total.", 0, 0},
      // Long lines are read eight bytes a step: gaps and bars count wherever they fall,
      // across the end of eight bytes as well as inside them.
      {"abcdefg  hijklmn  opqrstu  vwxyzab  cdefghi  jk", 0, 7},
      {"abcdefgh  ijklmn  opqrst  uvwxyzab  cdefgh  ijk", 0, 7},
      {"abcdefg  hijklmn  opqrstu  vwxyzab  cdefghijklmn", 0, 3},
      {"a bcdefgh ijklmno pqrstuv wxyzabc defghij klmnopq", 0, 0},
      {"abcdefgh|ijklmnop|qrstuvwx|yzabcdef|ghijk", 0, 7},
      {"abcdefgh|ijklmnop|qrstuvwx|yzabcdefghijk", 0, 0},
      {"abcdefg--hijklmnop--qrstuvw", 0, 0},
      {"abcdefg--hijklmnop--qrstuvw--xyzabcde--fghijkl", 0, 7},
      {"                                                  indented", 0, 2},
      {"                      indented", 0, 1},
      {"a   b", 1, 7},
      {"a  b", 1, 0},
      {"a  b  c  d", 1, 0},
      {"a  b  c  d  e", 1, 7},
      {"                                                  indented", 1, 4},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Add(c.line).PreformattedScore(fc, nullptr, c.mode), c.score);
  }
}

TEST_F(LineClassTest, PreformattedScoreIsZeroForLinesNeverPreformatted) {
  fc.Int(PolicyId::MaxLengthOfCandidateTableLines).value = 12;
  EXPECT_EQ(Add("Name      Age").PreformattedScore(fc, nullptr, 0), 0);   // 13 bytes
  EXPECT_EQ(Add("Name      Ag").PreformattedScore(fc, nullptr, 0), 9);    // 12 bytes
  PreHTML& html = Add("Name      Ag");
  html.SetFlag(kFlagUserHtml, true);
  EXPECT_EQ(html.PreformattedScore(fc, nullptr, 0), 0);
  PreHTML& tag = Add("Name      Ag");
  tag.SetTaggedType(kTagFormatDefinition);
  EXPECT_EQ(tag.PreformattedScore(fc, nullptr, 0), 0);
}

TEST_F(LineClassTest, PreformattedScoreJustifiedTextHasWiderGaps) {
  fc.Align(PolicyId::TextJustification).value = 4;
  EXPECT_EQ(Add("a  b  c  d  e  f").PreformattedScore(fc, nullptr, 0), 0);
  EXPECT_EQ(Add("a     b     c     d").PreformattedScore(fc, nullptr, 0), 7);
}

TEST_F(LineClassTest, PreformattedScoreAfterTheLineAbove) {
  // Blank runs that line up with those above.
  PreHTML& above = Add("a b c d e f");
  PreHTML& aligned = Add("g h i j k l");
  EXPECT_EQ(aligned.PreformattedScore(fc, &above, 0), 3);
  PreHTML& fewer = Add("g h i j kl");
  EXPECT_EQ(fewer.PreformattedScore(fc, &aligned, 0), 0);

  // Two blank lines.
  PreHTML& blank1 = Add("", kTypeBlank);
  PreHTML& blank2 = Add("", kTypeBlank);
  EXPECT_EQ(blank2.PreformattedScore(fc, &blank1, 0), 0);

  // After a roll-out line its kind, less 2, carries on ...
  PreHTML& rollOut = Add("x    y");
  rollOut.SetFlag(kFlagRollOut, true);
  rollOut.SetLayoutMark(false, 10, LayoutRule::SourceLine);
  EXPECT_EQ(Add("plain words").PreformattedScore(fc, &rollOut, 0), 8);
  rollOut.SetLayoutMark(false, 1, LayoutRule::Score);
  EXPECT_EQ(Add("plain words").PreformattedScore(fc, &rollOut, 0), 0);
  // ... and a deeply indented line at the same indent continues it.
  PreHTML& deep = Add("        x    y");
  deep.SetFlag(kFlagRollOut, true);
  deep.SetLayoutMark(false, 3, LayoutRule::Score);
  EXPECT_EQ(Add("        plain words").PreformattedScore(fc, &deep, 0), 7);
  EXPECT_EQ(Add("         plain words").PreformattedScore(fc, &deep, 0), 1);
  EXPECT_EQ(Add("        typed words", kTypeDefinition).PreformattedScore(fc, &deep, 0), 3);
}

TEST_F(LineClassTest, PreformattedScoreAfterTheUnderlineOfAHeading) {
  PreHTML& heading = Add("Heading", kTypeUnderlinedHeading2);
  heading.SetFlag(kFlagUnderlined, true);
  PreHTML& underline = Add("=-=-=-=", kTypeHeaderNull);
  underline.SetFlag(kFlagRollOut, true);
  underline.SetLayoutMark(false, 10, LayoutRule::MixedRule);
  EXPECT_EQ(Add("plain words").PreformattedScore(fc, &underline, 0), 0);
}

TEST_F(LineClassTest, PreformattedScoreContinuesARollOutBlock) {
  PreHTML& rollOut = Add("        x    y");
  rollOut.SetFlag(kFlagRollOut, true);
  PreHTML& middle = Add("        plain words");
  PreHTML& after = Add("        more words");
  EXPECT_EQ(Add("next").PreformattedScore(fc, &middle, 0), 3);
  // One line further back as well.
  EXPECT_EQ(Add("next").PreformattedScore(fc, &after, 0), 3);
  // Both lines must be deeply indented.
  middle.SetIndent(2);
  EXPECT_EQ(Add("next").PreformattedScore(fc, &middle, 0), 0);
  EXPECT_EQ(Add("next").PreformattedScore(fc, &after, 0), 0);
}

TEST_F(LineClassTest, PreformattedScoreOfDiagramLines) {
  PreHTML& top = Add("+----+");
  EXPECT_EQ(Add("|  |").PreformattedScore(fc, &top, 0), 7);
  EXPECT_EQ(Add("x").PreformattedScore(fc, &top, 0), 5);
  EXPECT_EQ(Add("Some words").PreformattedScore(fc, &top, 0), 0);
  fc.Bool(PolicyId::LookForDiagrams).value = 0;
  EXPECT_EQ(Add("|  |").PreformattedScore(fc, &top, 0), 0);
}

TEST_F(LineClassTest, PreformattedScoreReadsItsMeasureOnlyAgainstTheSameLineAbove) {
  PreHTML& diagram = Add("+----+");
  PreHTML& words = Add("Some plain words");
  PreHTML& line = Add("x");
  PreformattedMeasure measure;
  EXPECT_EQ(line.PreformattedScore(fc, &diagram, 0, &measure), 5);
  EXPECT_EQ(line.PreformattedScore(fc, &diagram, 0, &measure), 5);
  EXPECT_EQ(line.PreformattedScore(fc, &words, 0, &measure), 0);

  PreHTML& above = Add("a b c d e f");
  PreHTML& aligned = Add("g h i j k l");
  PreformattedMeasure alignment;
  EXPECT_EQ(aligned.PreformattedScore(fc, &above, 0, &alignment), 3);
  EXPECT_EQ(aligned.PreformattedScore(fc, &words, 0, &alignment), 0);
  EXPECT_EQ(aligned.PreformattedScore(fc, &above, 0, &alignment), 3);

  // The layout of the line itself serves every line above.
  PreHTML& table = Add("Name      Age");
  PreformattedMeasure layout;
  EXPECT_EQ(table.PreformattedScore(fc, nullptr, 0, &layout), 9);
  EXPECT_EQ(table.PreformattedScore(fc, &words, 0, &layout), 9);
}

// ---- Roll-out mark and review ----

TEST_F(LineClassTest, RollOutMarkEndsABulletContinuation) {
  PreHTML& line = Add("continued", kTypeBulletContinuation);
  line.SetRollOut(fc, true, LayoutRule::ColumnLayout);
  EXPECT_TRUE(line.HasFlag(kFlagRollOut));
  EXPECT_EQ(line.GetLineType(), kTypeUntyped);
  EXPECT_EQ(line.GetLayoutRule(), LayoutRule::ColumnLayout);
  line.SetRollOut(fc, false, LayoutRule::TypedOtherwise);
  EXPECT_FALSE(line.HasFlag(kFlagRollOut));
  EXPECT_EQ(line.GetLayoutRule(), LayoutRule::TypedOtherwise);
  // Clearing a mark the line does not have keeps the rule of the last change.
  line.SetRollOut(fc, false, LayoutRule::Heading);
  EXPECT_EQ(line.GetLayoutRule(), LayoutRule::TypedOtherwise);
}

TEST_F(LineClassTest, RollOutMarkWithdrawsAnEmphasisPhraseThatEndsOnTheLine) {
  SetPass(0, 0, 1);
  // The handler shows every message (the policy set copies its settings in only when it
  // reports itself).
  ctx.GetLogErrorHandler().SetLevel(10);
  ctx.GetLogErrorHandler().SetSuppression(1, 0, 0, 0, 0, 0);
  PreHTML& start = Add("some {\\b bold");
  start.SetOutputMark(kEmphasisStartMark, 1);
  start.SetOutputMark(kEmphasisStartColumn, 5);
  start.SetOwnedText(kEmphasisStartText, "*");
  start.SetOwnedText(kEmphasisOpeningText, "{\\b ");
  PreHTML& middle = Add("words");
  PreHTML& end = Add("text\\b0} here");
  end.SetOutputMark(kEmphasisEndMark, 1);
  end.SetOutputMark(kEmphasisEndColumn, 4);
  end.SetOwnedText(kEmphasisEndText, "*");
  end.SetOwnedText(kEmphasisClosingText, "\\b0}");

  end.SetRollOut(fc, true, LayoutRule::Score);
  EXPECT_STREQ(start.GetText(), "some *bold");
  EXPECT_STREQ(middle.GetText(), "words");
  EXPECT_STREQ(end.GetText(), "text* here");
  EXPECT_EQ(start.GetOutputMark(kEmphasisStartMark), 0);
  EXPECT_EQ(end.GetOutputMark(kEmphasisEndMark), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(
                "INFO: Ignoring potential emphasis phrase because it overlaps preformatted text"),
            std::string::npos);

  // Nothing is left to withdraw.
  end.SetRollOut(fc, true, LayoutRule::Score);
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(LineClassTest, ReviewActsOnlyWhileTheLineIsAnalysed) {
  PreHTML& line = Add("Name      Age");
  ReviewPreformattedMark(fc, line, nullptr);
  EXPECT_FALSE(line.HasFlag(kFlagRollOut));
  ctx.LineStage = kLineStageAnalysis;
  ReviewPreformattedMark(fc, line, nullptr);
  EXPECT_TRUE(line.HasFlag(kFlagRollOut));
  EXPECT_TRUE(line.HasFlag(kFlagPreformatted));
  EXPECT_EQ(line.GetPreformattedKind(), 9);
}

TEST_F(LineClassTest, ReviewScoresUntypedLinesAgain) {
  ctx.LineStage = kLineStageAnalysis;
  struct Case {
    int type;
    bool rollOut;
  };
  const Case kCases[] = {
      {kTypeUntyped, true},  {kTagNone, true},        {kTypeNewParagraph, true},
      {kTypeSeparator, true}, {kTypeDefinition, true}, {kTagNewPage, true},
      {kTypeBullet, false},  {kTypeHeading1, false},  {kTypeQuoted, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.type);
    PreHTML& line = Add("Name      Age", c.type);
    line.SetFlag(kFlagRollOut, !c.rollOut);
    ReviewPreformattedMark(fc, line, nullptr);
    EXPECT_EQ(line.HasFlag(kFlagRollOut), c.rollOut);
  }

  // A line already marked keeps the mark whatever its score.
  PreHTML& marked = Add("plain words");
  marked.SetFlag(kFlagPreformatted, true);
  ReviewPreformattedMark(fc, marked, nullptr);
  EXPECT_TRUE(marked.HasFlag(kFlagRollOut));
  EXPECT_EQ(marked.GetPreformattedKind(), 0);
  // Change bars and the switch keep the score away.
  PreHTML& changed = Add("Name      Age");
  changed.SetFlag(kFlagChangeBar, true);
  ReviewPreformattedMark(fc, changed, nullptr);
  EXPECT_FALSE(changed.HasFlag(kFlagRollOut));
  fc.Bool(PolicyId::LookForPreformattedText).value = 0;
  PreHTML& off = Add("Name      Age");
  ReviewPreformattedMark(fc, off, nullptr);
  EXPECT_FALSE(off.HasFlag(kFlagRollOut));
}

TEST_F(LineClassTest, ReviewTakesTheMarkFromContinuationsAndTheirLineAbove) {
  ctx.LineStage = kLineStageAnalysis;
  for (const int type : {kTypeHangingContinuation, kTypeDefinitionContinuation}) {
    SCOPED_TRACE(type);
    PreHTML& above = Add("term    text", kTypeDefinition);
    above.SetFlag(kFlagRollOut, true);
    PreHTML& line = Add("        more", type);
    line.SetFlag(kFlagRollOut, true);
    ReviewPreformattedMark(fc, line, &above);
    EXPECT_FALSE(line.HasFlag(kFlagRollOut));
    EXPECT_FALSE(above.HasFlag(kFlagRollOut));
  }
}

TEST_F(LineClassTest, ReviewDropsTheMarkOfLongLinesAndHtmlSections) {
  ctx.LineStage = kLineStageAnalysis;
  PreHTML& longLine = Add(std::string(111, 'x').c_str());
  longLine.SetFlag(kFlagRollOut, true);
  longLine.SetLayoutMark(false, 7, LayoutRule::MailHeader);
  ReviewPreformattedMark(fc, longLine, nullptr);
  EXPECT_FALSE(longLine.HasFlag(kFlagRollOut));
  EXPECT_EQ(longLine.GetPreformattedKind(), 0);
  EXPECT_EQ(longLine.GetLayoutRule(), LayoutRule::TooLongOrHtml);

  ctx.GetPassTracker(kLocationAnalysis).inHtml = 1;
  PreHTML& html = Add("x", kTypeQuoted);
  html.SetLayoutMark(false, 7, LayoutRule::MailHeader);
  ReviewPreformattedMark(fc, html, nullptr);
  EXPECT_EQ(html.GetPreformattedKind(), 0);
}

// ---- Without a Context ----

TEST(LineClassTestsWithoutContext, TestsThatNeedTheRunFindNothing) {
  FileControl fc;
  PreHTML line;
  line.SetText("- item");
  AnalysisStatistics statistics;
  EXPECT_EQ(line.DetectBullet(fc, statistics), kTypeUntyped);
  PreHTML heading;
  heading.SetText("Introduction");
  PreHTML underline(&heading);
  underline.SetText("============");
  LineContext none = LineContext::Blank();
  LineContext above;
  LineContext current;
  FillLineContext(fc, above, &heading);
  FillLineContext(fc, current, &underline);
  LineRule rule = LineRule::None;
  EXPECT_EQ(TestUnderlineLine(fc, statistics, underline, none, above, current, none, 12, rule),
            kUnderlinesPrevious);
  EXPECT_EQ(rule, LineRule::UnderlineOfText);
  EXPECT_EQ(heading.GetLineType(), kTypeUntyped);
  EXPECT_TRUE(heading.HasFlag(kFlagUnderlined));
  ReviewPreformattedMark(fc, line, nullptr);
  EXPECT_FALSE(line.HasFlag(kFlagRollOut));
}

// ---- Column layouts ----

// Lines given in order to the join as the output pass meets them; 'R' marks a line that ends up
// pre-formatted, '.' one that does not. A '#' before a text makes the line a heading.
struct ColumnLayoutCase {
  const char* name;
  std::vector<const char*> lines;
  const char* joined;
};

const ColumnLayoutCase kColumnLayoutCases[] = {
    {"entries parted by blank lines, descriptions run on at their column",
     {"  Version   Date        Description", "",
      "  1.1.0     2022-12-11  Added a filter and",
      "                        clarified a section", "",
      "  1.0.0     2009-01-14  The first version"},
     "RRRRRR"},
    {"a number set right of its column, an empty cell in a row",
     {"    Bits   Mask   Name   Description", "     0-5   0x3F   Size   Dictionary size",
      "     6-7          Spare  Reserved"},
     "RRR"},
    {"two blank lines end the layout",
     {"  1.1.0     2022-12-11  Added a filter", "", "", "  1.0.0     2009-01-14  The first"},
     "...."},
    {"a run-on line after a blank line belongs to no entry",
     {"  1.1.0     2022-12-11  Added a filter", "", "                        clarified"},
     "..."},
    {"entries of a contents list",
     {"3.3.     Modes of Operation     17", "", "3.4.     Event Processing       19",
      "3.4.1.   Notation Conventions   19"},
     "...."},
    {"two columns are no layout",
     {"  name      address", "  other     elsewhere"},
     ".."},
    {"sentences parted by two blanks do not line up",
     {"  The first sentence.  The second one is here.  And a third.",
      "  Some more words.  They go on and on.  Until the end."},
     ".."},
    {"columns that do not line up",
     {"  a    b    c    d", "  a          b          c          d"},
     ".."},
    {"rows laid out by tabs",
     {"   Name\tTown\tPhone\tRoom", "   Alice\tLeeds\t4411\tNorth", "   Brian\tYork\t4412\tSouth"},
     "..."},
    {"a heading between two rows",
     {"  1.1.0     2022-12-11  Added a filter", "#  2.  Heading  Text  Here",
      "  1.0.0     2009-01-14  The first"},
     "..."},
};

// Three rows or more of a short term and a description that start at the same two columns
// are one run: the rows of a list of operators, of abbreviations, of codes. Two rows are not
// enough, a term that ends a sentence is prose, and a line of one column breaks the run.
TEST_F(LineClassTest, RowsOfATwoColumnListJoinOneRun) {
  struct Case {
    const char* name;
    std::vector<const char*> lines;
    const char* joined;  // 'R' for a line marked roll-out
  };
  const Case kCases[] = {
      {"operators",
       {"\\`  - matches the beginning", "$   - matches the end", ".   - matches any character",
        "\\?  - matches zero or one"},
       "RRRR"},
      {"abbreviations",
       {"   DNS   Domain Name Service", "   IP    Internet Protocol", "   RTP   Real-time Protocol"},
       "RRR"},
      {"two rows", {"   DNS   Domain Name Service", "   IP    Internet Protocol"}, ".."},
      {"an index", {"   3.3     Also-Control", "   3.4     Approved", "   3.6     Article-Names"},
       "..."},
      {"numbers", {"9061    Fix a leak", "9062    Fix a path", "9063    Free the context"}, "RRR"},
      {"sentences",
       {"It ends.  Then it goes", "on here.  And once more", "it ends.  Then it goes"},
       "..."},
      {"other columns",
       {"   DNS   Domain Name Service", "   IP      Internet Protocol", "   RTP   Real-time"},
       "..."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    for (const char* text : c.lines)
      JoinTwoColumnList(fc, Add(text));
    std::string joined;
    for (const auto& line : lines)
      joined += line->HasFlag(kFlagRollOut) ? 'R' : '.';
    EXPECT_EQ(joined, c.joined);
  }
}

TEST_F(LineClassTest, RowsOfAColumnLayoutJoinOneRun) {
  for (const ColumnLayoutCase& c : kColumnLayoutCases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    for (const char* text : c.lines) {
      const bool heading = text[0] == '#';
      const char* shown = heading ? text + 1 : text;
      PreHTML& line =
          Add(shown, heading ? kTypeHeading1 : (shown[0] == '\0' ? kTypeBlank : kTypeUntyped));
      // The renderings hold the text with its tabs expanded, the raw copy the line as read.
      std::string expanded;
      for (const char* c = shown; *c != '\0'; ++c) {
        if (*c != '\t') {
          expanded += *c;
          continue;
        }
        do expanded += ' ';
        while (expanded.size() % 8 != 0);
      }
      line.GetTidy().Assign(expanded.c_str());
      JoinColumnLayout(fc, line);
    }
    std::string joined;
    for (const auto& line : lines) joined += line->HasFlag(kFlagRollOut) ? 'R' : '.';
    EXPECT_EQ(joined, c.joined);
  }
}
