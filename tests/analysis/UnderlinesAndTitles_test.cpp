#include "analysis/UnderlinesAndTitles.h"
#include "analysis/LayoutRules.h"
#include "analysis/LineShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/EmphasisMarks.h"
#include "analysis/LineChainFixture.h"
#include "analysis/LineContext.h"
#include "analysis/PreHTML.h"
#include "engine/Context.h"
#include "engine/Tracker.h"
#include "policy/FileControl.h"
#include "policy/PolicyCalculation.h"
#include "support/AnalysedWindow.h"
#include "support/ContextFixture.h"
#include "support/LineFlags.h"
#include "text/Statement.h"
#include "text/StatementTypes.h"

// The rules of analysis/UnderlinesAndTitles, run over a chain of lines.
using UnderlinesAndTitlesTest = LineChainTest;

// ---- Embedded headings ----

TEST_F(UnderlinesAndTitlesTest, EmbeddedHeadingIsTheCapitalRunBeforeTheText) {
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

TEST_F(UnderlinesAndTitlesTest, QuotedLineHasNoEmbeddedHeadingInTheAnalysisPass) {
  PreHTML& line = Add("\"QUOTED HEADING TEXT\" said the man");
  Statement out;
  EXPECT_EQ(GetEmbeddedHeadingText(fc, line, out), 0);
  SetPass(0, 0, 1);
  EXPECT_EQ(GetEmbeddedHeadingText(fc, line, out), 1);
  EXPECT_STREQ(out.GetText(), "\"QUOTED HEADING TEXT\"");
}

// ---- Underlines ----

TEST_F(UnderlinesAndTitlesTest, UnderlineCharacterGivesTheHeadingLevel) {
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

TEST_F(UnderlinesAndTitlesTest, UnderlineOfMixedCharactersIsMarkedPreformatted) {
  PreHTML& heading = Add("Some heading");
  PreHTML& underline = Add("- - - - - -");
  EXPECT_EQ(Underline(nullptr, &heading, underline, nullptr), kUnderlinesPrevious);
  EXPECT_EQ(heading.GetLineType(), kTypeUnderlinedHeading3);
  EXPECT_FALSE(underline.HasFlag(kFlagRuleLine));
  EXPECT_TRUE(underline.HasFlag(kFlagPreformatted));
  EXPECT_TRUE(underline.HasFlag(kFlagRollOut));
  EXPECT_EQ(underline.GetLayoutMark().strength, LayoutStrength::Code);
  EXPECT_EQ(underline.GetLayoutMark().rule, LayoutRule::MixedRule);
}

// The edges of a box and the tick rulers of a bit diagram underline nothing and are no rule:
// either would drop their characters. They stay pre-formatted lines of their drawing, and the
// line above keeps its type.
TEST_F(UnderlinesAndTitlesTest, BoxEdgesAndTickRulersStayPartOfTheirDrawing) {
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
TEST_F(UnderlinesAndTitlesTest, ARuleClosingARowOfItsOwnCharacterIsABoxEdge) {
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

TEST_F(UnderlinesAndTitlesTest, LinesThatAreNoUnderline) {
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

TEST_F(UnderlinesAndTitlesTest, UnderlineUnderAHeadingDecoratesIt) {
  PreHTML& overline = Add("=========", kTypeLine);
  PreHTML& heading = Add("1 Chapter", kTypeHeading1);
  PreHTML& underline = Add("=========");
  EXPECT_EQ(Underline(&overline, &heading, underline, nullptr), kUnderlinesPrevious);
  EXPECT_EQ(heading.GetLineType(), kTypeHeading1);
  EXPECT_TRUE(heading.HasFlag(kFlagUnderlined));
  EXPECT_EQ(overline.GetLineType(), kTypeHeaderNull);
  EXPECT_EQ(Counts().underlinedHeadings, 0);
}

TEST_F(UnderlinesAndTitlesTest, UnderlinedHeadingTakesOverlineAndFirstTitle) {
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

TEST_F(UnderlinesAndTitlesTest, UnderlineFarFromTheLineAboveIsARule) {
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
TEST_F(UnderlinesAndTitlesTest, ARuleUnderADrawingIsALineOfTheDrawing) {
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
    for (const char* drawn : {c.markLine, "              |", "              V"}) {
      PreHTML& line = Add(drawn);
      if (c.aboveRollOut)
        KeepAsLaidOut(line, fc, LayoutStrength::None, LayoutRule::ColumnLayout);
    }
    PreHTML* above = &Add(c.above);
    if (c.aboveRollOut)
      KeepAsLaidOut(*above, fc, LayoutStrength::None, LayoutRule::ColumnLayout);
    if (c.blankBetween)
      above = &Add("", kTypeBlank);
    PreHTML& rule = Add("       --------------------------");
    PreHTML& below = c.below != nullptr ? Add(c.below) : Add("", kTypeBlank);
    const int result = Underline(nullptr, above, rule, &below);
    EXPECT_EQ(result, c.drawn ? kTypeUntyped : kTypeLine);
    EXPECT_EQ(underlineRule, c.drawn ? LineRule::RuleInDrawnBlock : LineRule::RuleLine);
    EXPECT_EQ(rule.HasFlag(kFlagRollOut), c.drawn);
    EXPECT_EQ(rule.GetLayoutMark().strength,
              c.drawn ? LayoutStrength::Code : LayoutStrength::None);
  }
}

TEST_F(UnderlinesAndTitlesTest, UnderlinedTextWithoutHeadings) {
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
TEST_F(UnderlinesAndTitlesTest, DoubleUnderlinedFirstLineIsATitle) {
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
// '=', '-', '~' or '*' and set apart by blank lines is a heading all the same; a rule that
// overruns or stops short of the line, a line with text directly above or below, another
// character or the user's own "no" leave it plain text.
TEST_F(UnderlinesAndTitlesTest, ATitleUnderlinedExactlyIsAHeading) {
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
      {"'*' under a title", "", "History", "*******", nullptr, kTypeUnderlinedHeading1},
      {"'*' under a numbered chapter", "", "10 History", "**********", "",
       kTypeUnderlinedHeading1},
      {"'+' under a title", "", "History", "+++++++", nullptr, kTypeUnderlinedHeading2},
      {"'^' under a title", "", "History", "^^^^^^^", nullptr, kTypeUnderlinedHeading2},
      {"'^' one longer", "", "History", "^^^^^^^^", nullptr, kTypeUntyped},
      {"'^' under full-width letters", "", "\xEF\xBC\xA8\xEF\xBC\xA9", "^^^^", nullptr,
       kTypeUnderlinedHeading2},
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

// A row of any one punctuation mark under a title set apart underlines it in the shapes a row
// of '=' or '-' does: ending a column short of the title's end or a few past it, as an author
// draws an underline by eye. A row with text set in further directly under it makes the title
// the label of that text, a row under a line of a paragraph underlines nothing, and two marks
// are no row.
TEST_F(UnderlinesAndTitlesTest, ARowOfAnyMarkUnderATitleApartUnderlinesIt) {
  const struct {
    const char* what;
    std::vector<const char*> above;  // the lines above the title: "" a blank line
    const char* title;
    const char* row;
    const char* below;  // the line under the row: "" a blank line
    bool heading;
  } kCases[] = {
      {"'^' one short", {""}, "10. Changing the boot order", "^^^^^^^^^^^^^^^^^^^^^^^^^^", "",
       true},
      {"'\"' two past the end", {""}, "Solving a problem", "\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"",
       "", true},
      {"'`' exact, text at the title's indent below", {""}, "Suggestions, Help",
       "`````````````````", "e-mail: the list", true},
      {"'\\'' with text set in below", {""}, "  Version 0 superblocks",
       "  ''''''''''''''''''''''", "    You need to know the number,", false},
      {"'^' under a line of a paragraph",
       {"", "The text of a paragraph that goes on", "and on over three", "lines of text."},
       "Release 1.2", "^^^^^^^^^^^", "", false},
      {"two marks, not as wide", {""}, "Options", "^^", "", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    lines.clear();
    for (const char* text : c.above)
      Add(text, *text == '\0' ? kTypeBlank : kTypeUntyped);
    PreHTML& title = Add(c.title);
    PreHTML& row = Add(c.row);
    PreHTML& below = Add(c.below, *c.below == '\0' ? kTypeBlank : kTypeUntyped);
    const int result = Underline(nullptr, &title, row, &below);
    EXPECT_EQ(IsUnderlinedHeadingType(title.GetLineType()), c.heading);
    EXPECT_EQ(result == kUnderlinesPrevious, c.heading);
    if (c.heading) {
      EXPECT_EQ(LineRuleName(underlineRule), LineRuleName(LineRule::UnderlineOfNewHeading));
    }
  }
}

// A rule under a line with text directly above it underlines nothing: it closes a listing
// fenced by rules. Under the last line of a title block set apart, or of a line below a rule
// or a heading, it underlines.
TEST_F(UnderlinesAndTitlesTest, ARuleUnderALineOfABlockIsNoUnderline) {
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
TEST_F(UnderlinesAndTitlesTest, ARowOfStarsUnderALineOfABlockUnderlinesATitle) {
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
TEST_F(UnderlinesAndTitlesTest, ARuleOverALineWithinItIsAFractionBar) {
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
TEST_F(UnderlinesAndTitlesTest, ARuleOverRunningTextUnderlinesTheTitleAboveIt) {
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
TEST_F(UnderlinesAndTitlesTest, ATitleSetOutUnderTheTextAboveItIsUnderlined) {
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
TEST_F(UnderlinesAndTitlesTest, AnUnderlinedLabelledItemIsAHeading) {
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
TEST_F(UnderlinesAndTitlesTest, AnUnderlinedHeadingIsNoRollOutLine) {
  Add("", kTypeBlank);
  PreHTML& heading = Add("Copyright Notices");
  KeepAsLaidOut(heading, fc, StrengthOfScore(3), LayoutRule::ScoreReviewed);
  (void)Underline(nullptr, &heading, Add("-----------------"), nullptr);
  EXPECT_EQ(heading.GetLineType(), kTypeUnderlinedHeading3);
  EXPECT_FALSE(heading.HasFlag(kFlagRollOut));
  EXPECT_FALSE(heading.HasFlag(kFlagPreformatted));
  EXPECT_EQ(heading.GetLayoutMark().strength, LayoutStrength::None);
  EXPECT_EQ(heading.GetLayoutMark().rule, LayoutRule::Heading);
}

TEST_F(UnderlinesAndTitlesTest, UnderlineAcrossThePageIsARule) {
  fc.Bool(PolicyId::ExpectUnderlinedHeadings).value = 0;
  fc.Int(PolicyId::PageWidth).value = 20;
  PreHTML& text = Add("abcdefghijklmnopq");
  PreHTML& underline = Add("==================");  // 18: within 2 of the page width
  EXPECT_EQ(Underline(nullptr, &text, underline, nullptr), kTypeLine);
  PreHTML& shorter = Add("abcdefghijklmnopq");
  PreHTML& under = Add("=================");  // 17
  EXPECT_EQ(Underline(nullptr, &shorter, under, nullptr), kUnderlinesPrevious);
}

TEST_F(UnderlinesAndTitlesTest, UnderlinedHeadingNeedsThePermissionAndAPlainNeighbour) {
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
  Add("");
  PreHTML& third = Add("Introduction");
  PreHTML& thirdUnderline = Add("============");
  PreHTML& userTable = Add("Name        Value");
  userTable.SetFlag(kFlagUserRegion, true);
  EXPECT_EQ(Underline(nullptr, &third, thirdUnderline, &userTable), kUnderlinesPrevious);
  EXPECT_EQ(third.GetLineType(), kTypeUnderlinedHeading2);
}

// ---- Rows of any mark ----

TEST(RowOfOneMark, ReadsOneMarkRepeatedInAnyForm) {
  struct Case {
    const char* text;
    int count;
    int columns;
  };
  const Case kCases[] = {
      {"^^^^", 4, 4},
      {"  \"\"\"\"\"  ", 5, 5},                            // blanks at both ends
      {"''", 2, 2},
      {"\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80", 3, 3},      // box drawing, one column each
      {"\xE2\x95\x90\xE2\x95\x90", 2, 2},                  // double line
      {"\xEF\xBC\x9D\xEF\xBC\x9D\xEF\xBC\x9D", 3, 6},      // full-width '=', two columns each
      {"^", 0, 0},                                          // one mark is no row
      {"^^ ^^", 0, 0},                                      // a blank between
      {"^^-^^", 0, 0},                                      // two marks
      {"abc", 0, 0},                                        // letters
      {"\xE2\x94\x82\xE2\x94\x82\xE2\x94\x82", 0, 0},      // a vertical of a box
      {"\xE2\x94\x80\xE2\x95\x90", 0, 0},                  // two box marks
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 0, 0},                  // a letter beyond ASCII
      {"\xE2\x94", 0, 0},                                   // a cut sequence
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const MarkRow row = RowOfOneMark(c.text);
    EXPECT_EQ(row.count, c.count);
    EXPECT_EQ(row.columns, c.columns);
  }
  // The key of a mark of several bytes tells the box marks apart.
  EXPECT_EQ(RuleMarkKey("^^^"), '^');
  EXPECT_NE(RuleMarkKey("\xE2\x94\x80\xE2\x94\x80"), RuleMarkKey("\xE2\x95\x90\xE2\x95\x90"));
}

TEST(DisplayColumns, CountsTheColumnsATextShows) {
  struct Case {
    const char* text;
    int columns;
  };
  const Case kCases[] = {
      {"Install", 7},
      {"Caf\xC3\xA9", 4},                                  // a letter of two bytes
      {"e\xCC\x81t\xC3\xA9", 3},                           // a combining accent takes none
      {"\xEF\xBC\xA1\xEF\xBC\xA2", 4},                     // full-width letters
      {"\xED\x95\x9C\xEA\xB5\xAD \xEC\x96\xB4", 7},        // Hangul syllables and a blank
      {"\xE6\x97\xA5\xE6\x9C\xAC", 4},                     // ideographs
      {"Caf\xE9", 4},                                      // a single-byte code page
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DisplayColumns(c.text), c.columns);
  }
}

// A row of any punctuation mark under a title as wide as the title shows, or framing it with a
// like row, underlines it; the same row under a line of another width, or between lines of
// code, stays what it was.
TEST(UnderlinesAndTitlesWindow, ARowOfAnyMarkUnderlinesATitleAsWideAsIt) {
  const std::string caret =
      "Installing\n^^^^^^^^^^\n\nRun the script from the folder you unpacked.\n";
  const std::string framed =
      "\"\"\"\"\"\"\"\"\nOverview\n\"\"\"\"\"\"\"\"\n\nThe keeper keeps the keys.\n";
  const std::string wide =
      "\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\xA3\n======\n\nThe keeper keeps the keys.\n";
  const std::string box =
      "Installing\n\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80"
      "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\n\nRun the script.\n";
  const std::string longer =
      "Run the script from the folder.\n^^^^^^^^^^\n\nThe keeper keeps the keys.\n";
  const std::string code = "def area(r):\n    '''\n    Doc\n    '''\n    return r * r\n";
  const std::string alone = "The keeper keeps the keys.\n\n##########\n\nThe reader reads.\n";
  const char* const heading =
      "proposed by Underline: UnderlinedHeading (type 112)\n"
      "proposed by Underline: - (layout 0)\n"
      "proposed by PlanLineOutline: UnderlinedHeading (outline 1)\n"
      "winner: UnderlinedHeading (type 112)";
  const std::string wideHeading =
      std::string("refused by CapitalisedHeading: - (a title in capitals, and headings in "
                  "capitals are not expected)\n") +
      heading;
  const char* const underline =
      "proposed by Underline: UnderlineOfNewHeading (type -2)\n"
      "winner: UnderlineOfNewHeading (type -2)";
  const char* const refused =
      "refused by Underline: UnderlinedHeading (a row of one mark under a line of another "
      "width, or not set apart)\n"
      "winner: None (type 0)";
  const WindowCase cases[] = {
      {caret, 1, "1 112 UnderlinedHeading . Heading 0 - o1 UnderlinedHeading - Installing",
       heading},
      {caret, 2, "2 -2 UnderlineOfNewHeading . None 0 - - - ^^^^^^^^^^", underline},
      // Framed: the row over the title goes with it.
      {framed, 1, "1 -2 OverlineOfHeading . Heading 0 - - - \"\"\"\"\"\"\"\"",
       "proposed by Underline: OverlineOfHeading (type -2)\n"
       "proposed by Underline: - (layout 0)\n"
       "winner: OverlineOfHeading (type -2)"},
      {framed, 2, "2 112 FramedTitle . Heading 0 - o1 FramedTitle F Overview",
       "proposed by Underline: FramedTitle (type 112)\n"
       "proposed by Underline: - (layout 0)\n"
       "proposed by Underline: - (facts)\n"
       "proposed by PlanLineOutline: FramedTitle (outline 1)\n"
       "winner: FramedTitle (type 112)"},
      {framed, 3, "3 -2 UnderlineOfNewHeading . None 0 - - - \"\"\"\"\"\"\"\"", underline},
      // Three full-width letters take six columns, as the row of '=' does; they are capitals,
      // which the test of titles in capitals reads first and declines here.
      {wide, 1,
       "1 112 UnderlinedHeading . Heading 0 - o1 UnderlinedHeading - "
       "\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\xA3",
       wideHeading.c_str()},
      {box, 1, "1 112 UnderlinedHeading . Heading 0 - o1 UnderlinedHeading - Installing",
       heading},
      // Refused: a row of another width, a row between lines of code, a row alone (under a
      // blank line, which no reader takes for a title: no note).
      {longer, 1, "1 0 None . None 0 - - - Run the script from the folder.", ""},
      {longer, 2, "2 0 None . None 0 - - - ^^^^^^^^^^", refused},
      {code, 3, "3 0 None . None 0 - - - Doc", ""},
      {code, 4, "4 0 None . None 0 - - - '''", refused},
      {alone, 3, "3 0 None . None 0 - - - ##########", ""},
  };
  ExpectDumpLines(cases);
}

// A sentence is told in any script: words parted by blanks or ideographic spaces, ending in a
// full stop after a small letter, or in an ideographic or full-width full stop; a line of a
// script without blanks by its width in columns. A question or a title is no sentence.
TEST(IsSentence, TellsSentencesInAnyScript) {
  struct Case {
    std::string_view text;
    bool sentence;
  };
  const Case cases[] = {
      {"The keeper hands out the keys each morning.", true},
      {"Keys of the cellar.", false},                               // too few words
      {"What does the keeper hand out each morning?", false},       // a question
      {"Смотритель выдаёт ключи каждое утро в зале.", true},
      {"Смотритель выдаёт ключи.", false},
      {"管理员每天早上在大厅发放钥匙。", true},                      // 15 wide characters
      {"是的。", false},                                            // too narrow
      {"管理员每天早上在大厅发放钥匙吗？", false},                   // a question
      {"Ｔｉｍｉｎｇ　ｇｕａｒａｎｔｅｅｓ，　ｒａｃｅｓ，　ｅｔｃ．", false},  // four words
      {"Ｔｈｅ　ｋｅｅｐｅｒ　ｈａｎｄｓ　ｏｕｔ　ｔｈｅ　ｋｅｙｓ．", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsSentence(c.text, kUtf8Characters), c.sentence);
  }
}

// A handbook of numbered sections under its title over a row of '=' longer than the title,
// with above the title what opens the document (a note on the file, or nothing).
static std::string HandbookUnder(const std::string& above) {
  std::string text = above + "The Box Store Handbook\n==================================\n";
  for (const char* section : {"1. Lending", "2. Returns", "3. Charges"}) {
    text += std::string("\n") + section + "\n\n";
    for (int p = 0; p < 3; ++p)
      text += "The keeper hands out the boxes of the store each morning at the hall,\n"
              "one box to each member who has signed the ledger by the door.\n\n";
  }
  return text;
}

// A title over a row longer than itself, above the first section, is the document's title
// wherever it starts: under a note on the file or a long run of blank lines as at line 1.
// Below a section a line over such a row is no document's title.
TEST(UnderlinesAndTitlesWindow, ATitleOverALongerRowAboveTheSectionsIsTheDocumentsTitle) {
  const std::string noted =
      HandbookUnder("This file is part of the box store distribution and is kept with it.\n\n");
  const std::string blanks = HandbookUnder(std::string(45, '\n'));
  const std::string below =
      HandbookUnder("") + "Other Notes\n==================================\n\nNone.\n";
  const char* const title =
      "proposed by RowUnderTitleAtTop: TitleOverLongerRow (type 111)\n"
      "proposed by RowUnderTitleAtTop: - (layout 0)\n"
      "winner: TitleOverLongerRow (type 111)";
  const WindowCase cases[] = {
      {noted, 3, "3 111 TitleOverLongerRow . Heading 0 - o1 - - The Box Store Handbook", title},
      {blanks, 46, "46 111 TitleOverLongerRow . Heading 0 - o1 - - The Box Store Handbook",
       title},
      {below, 39, "39 0 None . None 0 - - - Other Notes", ""},
  };
  ExpectDumpLines(cases);
}
