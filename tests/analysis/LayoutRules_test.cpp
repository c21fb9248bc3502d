#include "analysis/LayoutRules.h"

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

// The rules of analysis/LayoutRules, run over a chain of lines.
using LayoutRulesTest = LineChainTest;

// ---- Pre-formatted score ----

TEST_F(LayoutRulesTest, PreformattedScoreOfALineAlone) {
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

TEST_F(LayoutRulesTest, PreformattedScoreIsZeroForLinesNeverPreformatted) {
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

TEST_F(LayoutRulesTest, PreformattedScoreJustifiedTextHasWiderGaps) {
  fc.Align(PolicyId::TextJustification).value = 4;
  EXPECT_EQ(Add("a  b  c  d  e  f").PreformattedScore(fc, nullptr, 0), 0);
  EXPECT_EQ(Add("a     b     c     d").PreformattedScore(fc, nullptr, 0), 7);
}

TEST_F(LayoutRulesTest, PreformattedScoreAfterTheLineAbove) {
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
  KeepAsLaidOut(rollOut, fc, LayoutStrength::Code, LayoutRule::SourceLine);
  EXPECT_EQ(Add("plain words").PreformattedScore(fc, &rollOut, 0), 8);
  KeepAsLaidOut(rollOut, fc, StrengthOfScore(1), LayoutRule::Score);
  EXPECT_EQ(Add("plain words").PreformattedScore(fc, &rollOut, 0), 0);
  // ... and a deeply indented line at the same indent continues it.
  PreHTML& deep = Add("        x    y");
  KeepAsLaidOut(deep, fc, StrengthOfScore(3), LayoutRule::Score);
  EXPECT_EQ(Add("        plain words").PreformattedScore(fc, &deep, 0), 7);
  EXPECT_EQ(Add("         plain words").PreformattedScore(fc, &deep, 0), 1);
  EXPECT_EQ(Add("        typed words", kTypeDefinition).PreformattedScore(fc, &deep, 0), 3);
}

TEST_F(LayoutRulesTest, PreformattedScoreAfterTheUnderlineOfAHeading) {
  PreHTML& heading = Add("Heading", kTypeUnderlinedHeading2);
  heading.SetFlag(kFlagUnderlined, true);
  PreHTML& underline = Add("=-=-=-=", kTypeHeaderNull);
  KeepAsLaidOut(underline, fc, LayoutStrength::Code, LayoutRule::MixedRule);
  EXPECT_EQ(Add("plain words").PreformattedScore(fc, &underline, 0), 0);
}

TEST_F(LayoutRulesTest, PreformattedScoreContinuesARollOutBlock) {
  PreHTML& rollOut = Add("        x    y");
  KeepAsLaidOut(rollOut, fc, LayoutStrength::None, LayoutRule::ColumnLayout);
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

TEST_F(LayoutRulesTest, PreformattedScoreOfDiagramLines) {
  PreHTML& top = Add("+----+");
  EXPECT_EQ(Add("|  |").PreformattedScore(fc, &top, 0), 7);
  EXPECT_EQ(Add("x").PreformattedScore(fc, &top, 0), 5);
  EXPECT_EQ(Add("Some words").PreformattedScore(fc, &top, 0), 0);
  fc.Bool(PolicyId::LookForDiagrams).value = 0;
  EXPECT_EQ(Add("|  |").PreformattedScore(fc, &top, 0), 0);
  // Box-drawing characters draw whatever the diagram search says and whatever blanks stand
  // inside the line: the top of a box, its side with its label.
  PreHTML& words = Add("Some plain words");
  PreHTML& boxTop = Add("\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x90");
  EXPECT_EQ(boxTop.PreformattedScore(fc, &words, 0), 7);
  EXPECT_EQ(Add("\xE2\x94\x82 unpacked \xE2\x94\x82").PreformattedScore(fc, nullptr, 0), 7);
  EXPECT_EQ(Add("Prose with an arrow \xE2\x86\x92 in it").PreformattedScore(fc, &words, 0), 0);
}

TEST_F(LayoutRulesTest, PreformattedScoreReadsItsMeasureOnlyAgainstTheSameLineAbove) {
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

TEST_F(LayoutRulesTest, RollOutMarkEndsABulletContinuation) {
  PreHTML& line = Add("continued", kTypeBulletContinuation);
  KeepAsLaidOut(line, fc, StrengthOfScore(1), LayoutRule::ColumnLayout);
  EXPECT_TRUE(line.HasFlag(kFlagRollOut));
  EXPECT_EQ(line.GetLineType(), kTypeUntyped);
  EXPECT_EQ(line.GetDecision().typeRule, LineRule::RollOutEndsBullet);
  EXPECT_EQ(line.GetLayoutMark().rule, LayoutRule::ColumnLayout);
  RunIntoText(line, LayoutRule::Legend);
  EXPECT_FALSE(line.HasFlag(kFlagRollOut | kFlagPreformatted));
  EXPECT_EQ(line.GetLayoutMark().strength, LayoutStrength::None);
  EXPECT_EQ(line.GetLayoutMark().rule, LayoutRule::Legend);
}

// A verb notes the rule that decided whether or not the line had a mark: a line that never
// kept its layout names the rule that found it text (the dump shows it after '.'); a later
// rule that finds it text again only confirms that.
TEST_F(LayoutRulesTest, RunningIntoTextNotesTheRuleOfALineWithoutAMark) {
  PreHTML& line = Add("Installing the tool");
  RunIntoText(line, LayoutRule::Heading);
  const LayoutMark mark = line.GetLayoutMark();
  EXPECT_FALSE(mark.proposed || mark.rolledOut);
  EXPECT_EQ(mark.strength, LayoutStrength::None);
  EXPECT_EQ(mark.rule, LayoutRule::Heading);
  RunIntoText(line, LayoutRule::Legend);
  EXPECT_EQ(line.GetLayoutMark().rule, LayoutRule::Heading);
}

// A line's decision keeps the rule that first decided each part while later verdicts only
// confirm it (the same type, a mark left as it stands, a second paragraph end), and takes the
// rule of a verdict that changes it: another type, a mark that is proposed, rolled out, run
// into the text or weighed by another origin (the score, a rule of its own) than before.
TEST_F(LayoutRulesTest, AVerdictThatOnlyConfirmsKeepsTheFirstRule) {
  const Verdict block = Verdict().Kept(LayoutStrength::Block, LayoutRule::ColumnLayout);
  struct Case {
    const char* what;
    Verdict first;
    Verdict then;
    int type;
    LineRule typeRule;
    LayoutRule layoutRule;
    LineRule paragraphEnd;
  };
  const Case kCases[] = {
      // The type.
      {"the same type confirms", Verdict().Type(kTypeUntyped, LineRule::NumberedRow),
       Verdict().Type(kTypeUntyped, LineRule::ColumnLayout), kTypeUntyped, LineRule::NumberedRow,
       LayoutRule::None, LineRule::None},
      {"another type replaces", Verdict().Type(kTypeUntyped, LineRule::NumberedRow),
       Verdict().Type(kTypeBlank, LineRule::BlankLine), kTypeBlank, LineRule::BlankLine,
       LayoutRule::None, LineRule::None},
      {"a first type of an untyped line takes its rule", Verdict(),
       Verdict().Type(kTypeUntyped, LineRule::Legend), kTypeUntyped, LineRule::Legend,
       LayoutRule::None, LineRule::None},
      // The layout mark.
      {"kept again with the same strength confirms", block,
       Verdict().Kept(LayoutStrength::Block, LayoutRule::MailHeaderBlock), kTypeUntyped,
       LineRule::None, LayoutRule::ColumnLayout, LineRule::None},
      {"kept with another strength replaces", block,
       Verdict().Kept(LayoutStrength::Code, LayoutRule::Example), kTypeUntyped, LineRule::None,
       LayoutRule::Example, LineRule::None},
      {"a proposal rolled out replaces",
       Verdict().Proposed(LayoutStrength::Block, LayoutRule::MailHeader), block, kTypeUntyped,
       LineRule::None, LayoutRule::ColumnLayout, LineRule::None},
      {"the score's proposal then a rule's replaces",
       Verdict().Layout(LayoutVerb::ProposeByScore, LayoutStrength::Block, LayoutRule::Score),
       Verdict().Proposed(LayoutStrength::Block, LayoutRule::MailHeader), kTypeUntyped,
       LineRule::None, LayoutRule::MailHeader, LineRule::None},
      {"run into the text replaces", block, Verdict().Text(LayoutRule::Legend), kTypeUntyped,
       LineRule::None, LayoutRule::Legend, LineRule::None},
      {"a roll-out ended on a line without one decides nothing",
       Verdict().Proposed(LayoutStrength::Block, LayoutRule::MailHeader),
       Verdict().Layout(LayoutVerb::EndRollOut, LayoutStrength::None, LayoutRule::TypedOtherwise),
       kTypeUntyped, LineRule::None, LayoutRule::MailHeader, LineRule::None},
      {"a roll-out ended replaces", block,
       Verdict().Layout(LayoutVerb::EndRollOut, LayoutStrength::None, LayoutRule::TypedOtherwise),
       kTypeUntyped, LineRule::None, LayoutRule::TypedOtherwise, LineRule::None},
      // The paragraph end.
      {"a second paragraph end confirms", Verdict().EndsParagraph(LineRule::Legend),
       Verdict().EndsParagraph(LineRule::TextAboveEnds), kTypeUntyped, LineRule::None,
       LayoutRule::None, LineRule::Legend},
      // One verdict decides all three parts at once.
      {"a whole verdict", Verdict(),
       Verdict().Type(kTypeUntyped, LineRule::Legend).Text(LayoutRule::Legend)
           .EndsParagraph(LineRule::Legend),
       kTypeUntyped, LineRule::Legend, LayoutRule::Legend, LineRule::Legend},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    PreHTML& line = Add("    1.3 thru 1.5.2  1.2         1995-1999   CNRI        yes");
    Decide(line, fc, c.first);
    Decide(line, fc, c.then);
    EXPECT_EQ(line.GetLineType(), c.type);
    EXPECT_EQ(LineRuleName(line.GetLineRule()), LineRuleName(c.typeRule));
    EXPECT_EQ(LayoutRuleName(line.GetLayoutMark().rule), LayoutRuleName(c.layoutRule));
    EXPECT_EQ(LineRuleName(line.GetParagraphEndRule()), LineRuleName(c.paragraphEnd));
  }
}

// A heading placed again at the outline level it has keeps the rule that first placed it; a
// placement at another level takes its own. The facts a verdict carries add to the line's, and
// a verdict without them leaves them standing. The flags word shows the decision's bits.
TEST_F(LayoutRulesTest, OutlinePlacementsAndFactsGoThroughTheOneWriter) {
  struct Case {
    const char* what;
    OutlinePlacement first;
    OutlinePlacement then;
    OutlinePlacement expected;
  };
  const Case kCases[] = {
      {"the same level confirms", {1, LineRule::PartTitle}, {1, LineRule::NumberedLevelShift},
       {1, LineRule::PartTitle}},
      {"another level replaces", {1, LineRule::PartTitle}, {2, LineRule::NumberedLevelShift},
       {2, LineRule::NumberedLevelShift}},
      {"a first placement takes its rule", {}, {3, LineRule::UnderlinedHeading},
       {3, LineRule::UnderlinedHeading}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    PreHTML& line = Add("1. Introduction", kTypeHeading1);
    if (c.first.rule != LineRule::None)
      Decide(line, fc, Verdict().Outline(c.first));
    Decide(line, fc, Verdict().Outline(c.then));
    EXPECT_EQ(line.GetOutline().level, c.expected.level);
    EXPECT_EQ(LineRuleName(line.GetOutline().rule), LineRuleName(c.expected.rule));
  }

  PreHTML& fence = Add("```");
  Decide(fence, fc, Verdict().Fact(&LineFacts::closesListing));
  Decide(fence, fc, Verdict().Fact(&LineFacts::commentMargin).Text(LayoutRule::Legend));
  Decide(fence, fc, Verdict().Kept(LayoutStrength::Code, LayoutRule::FencedListing));
  EXPECT_TRUE(fence.GetFacts().closesListing);
  EXPECT_TRUE(fence.GetFacts().commentMargin);
  EXPECT_FALSE(fence.GetFacts().pageWideRule);
  EXPECT_EQ(fence.GetFlags() & kDecisionFlagsMask, kFlagPreformatted | kFlagRollOut);
  Decide(fence, fc, Verdict().Text(LayoutRule::Legend).EndsParagraph(LineRule::Legend));
  EXPECT_EQ(fence.GetFlags() & kDecisionFlagsMask, static_cast<unsigned>(kFlagParagraphEnd));
}

// The review weighs bars in the words of a sentence again only for a mark that rests on the
// line's score alone; a mark a rule gave with a reason of its own keeps the line laid out.
TEST_F(LayoutRulesTest, ReviewWeighsBarsInProseOnlyForAMarkOfTheScoreAlone) {
  ctx.LineStage = kLineStageAnalysis;
  const char* text = "Write the pattern as s|a|b| or s|x|y| and the slashes need no escapes.";
  PreHTML& scored = Add(text);
  ASSERT_GT(scored.PreformattedScore(fc, nullptr, 0), 0);
  ProposeLayoutByScore(scored, scored.PreformattedScore(fc, nullptr, 0));
  PreHTML& reasoned = Add(text);
  ProposeLayout(reasoned, LayoutStrength::Block, LayoutRule::MailHeader);
  const struct {
    PreHTML& line;
    bool laidOut;
    LayoutRule rule;
  } cases[] = {{scored, false, LayoutRule::BarsInProse}, {reasoned, true, LayoutRule::MailHeader}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.rule));
    ReviewPreformattedMark(DecisionKeyForTests::Step(), fc, c.line, nullptr);
    const LayoutMark mark = c.line.GetLayoutMark();
    EXPECT_EQ(mark.rolledOut, c.laidOut);
    EXPECT_EQ(mark.rule, c.rule);
  }
}

// The review does not roll out a line typed as no plain text, and leaves its proposal standing
// as the record of its shape (a row of a table stays '+' in the list file); a line that was
// not rolled out keeps the rule of the last change of its mark.
TEST_F(LayoutRulesTest, ReviewDoesNotRollOutATypedLineAndLeavesItsProposal) {
  ctx.LineStage = kLineStageAnalysis;
  PreHTML& rolledOut = Add("x    y", kTypeQuoted);
  KeepAsLaidOut(rolledOut, fc, LayoutStrength::Block, LayoutRule::MailHeader);
  PreHTML& proposed = Add("x    y", kTypeQuoted);
  ProposeLayout(proposed, LayoutStrength::Block, LayoutRule::MailHeader);
  const struct {
    PreHTML& line;
    LayoutRule rule;
  } cases[] = {{rolledOut, LayoutRule::TypedOtherwise}, {proposed, LayoutRule::MailHeader}};
  for (const auto& c : cases) {
    ReviewPreformattedMark(DecisionKeyForTests::Step(), fc, c.line, nullptr);
    const LayoutMark mark = c.line.GetLayoutMark();
    EXPECT_FALSE(mark.rolledOut);
    EXPECT_TRUE(mark.proposed);
    EXPECT_EQ(mark.strength, LayoutStrength::Block);
    EXPECT_EQ(mark.rule, c.rule);
  }
}

TEST_F(LayoutRulesTest, RollOutMarkWithdrawsAnEmphasisPhraseThatEndsOnTheLine) {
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

  KeepAsLaidOut(end, fc, StrengthOfScore(1), LayoutRule::Score);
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
  KeepAsLaidOut(end, fc, StrengthOfScore(1), LayoutRule::Score);
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(LayoutRulesTest, ReviewActsOnlyWhileTheLineIsAnalysed) {
  PreHTML& line = Add("Name      Age");
  ReviewPreformattedMark(DecisionKeyForTests::Step(), fc, line, nullptr);
  EXPECT_FALSE(line.HasFlag(kFlagRollOut));
  ctx.LineStage = kLineStageAnalysis;
  ReviewPreformattedMark(DecisionKeyForTests::Step(), fc, line, nullptr);
  EXPECT_TRUE(line.HasFlag(kFlagRollOut));
  EXPECT_TRUE(line.HasFlag(kFlagPreformatted));
  EXPECT_EQ(line.GetLayoutMark().strength, StrengthOfScore(9));
}

TEST_F(LayoutRulesTest, ReviewScoresUntypedLinesAgain) {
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
    if (!c.rollOut)
      KeepAsLaidOut(line, fc, LayoutStrength::None, LayoutRule::ColumnLayout);
    ReviewPreformattedMark(DecisionKeyForTests::Step(), fc, line, nullptr);
    EXPECT_EQ(line.HasFlag(kFlagRollOut), c.rollOut);
  }

  // A line already marked keeps the mark whatever its score.
  PreHTML& marked = Add("plain words");
  ProposeLayout(marked, LayoutStrength::None, LayoutRule::ColumnLayout);
  ReviewPreformattedMark(DecisionKeyForTests::Step(), fc, marked, nullptr);
  EXPECT_TRUE(marked.HasFlag(kFlagRollOut));
  EXPECT_EQ(marked.GetLayoutMark().strength, LayoutStrength::None);
  // Change bars and the switch keep the score away.
  PreHTML& changed = Add("Name      Age");
  changed.SetFlag(kFlagChangeBar, true);
  ReviewPreformattedMark(DecisionKeyForTests::Step(), fc, changed, nullptr);
  EXPECT_FALSE(changed.HasFlag(kFlagRollOut));
  fc.Bool(PolicyId::LookForPreformattedText).value = 0;
  PreHTML& off = Add("Name      Age");
  ReviewPreformattedMark(DecisionKeyForTests::Step(), fc, off, nullptr);
  EXPECT_FALSE(off.HasFlag(kFlagRollOut));
}

TEST_F(LayoutRulesTest, ReviewTakesTheMarkFromContinuationsAndTheirLineAbove) {
  ctx.LineStage = kLineStageAnalysis;
  for (const int type : {kTypeHangingContinuation, kTypeDefinitionContinuation}) {
    SCOPED_TRACE(type);
    PreHTML& above = Add("term    text", kTypeDefinition);
    KeepAsLaidOut(above, fc, LayoutStrength::None, LayoutRule::ColumnLayout);
    PreHTML& line = Add("        more", type);
    KeepAsLaidOut(line, fc, LayoutStrength::None, LayoutRule::ColumnLayout);
    ReviewPreformattedMark(DecisionKeyForTests::Step(), fc, line, &above);
    EXPECT_FALSE(line.HasFlag(kFlagRollOut));
    EXPECT_FALSE(above.HasFlag(kFlagRollOut));
  }
}

TEST_F(LayoutRulesTest, ReviewDropsTheMarkOfLongLinesAndHtmlSections) {
  ctx.LineStage = kLineStageAnalysis;
  PreHTML& longLine = Add(std::string(111, 'x').c_str(), kTypeQuoted);
  KeepAsLaidOut(longLine, fc, LayoutStrength::Block, LayoutRule::MailHeader);
  ReviewPreformattedMark(DecisionKeyForTests::Step(), fc, longLine, nullptr);
  EXPECT_FALSE(longLine.HasFlag(kFlagRollOut));
  EXPECT_EQ(longLine.GetLayoutMark().strength, LayoutStrength::None);
  EXPECT_EQ(longLine.GetLayoutMark().rule, LayoutRule::TooLongOrHtml);

  ctx.GetPassTracker(kLocationAnalysis).inHtml = 1;
  PreHTML& html = Add("x", kTypeQuoted);
  ProposeLayout(html, LayoutStrength::Block, LayoutRule::MailHeader);
  ReviewPreformattedMark(DecisionKeyForTests::Step(), fc, html, nullptr);
  EXPECT_EQ(html.GetLayoutMark().strength, LayoutStrength::None);
}

// Each change the review makes of a line's mark is proposed under the review's name, with the
// rule it records: a long row of a listing first declined and then kept by its score, a long
// sentence under commands declined alone, bars in the words of a sentence and a bullet under
// rows made text, a rule typed as such no longer rolled out.
TEST(LayoutMarkReview, ProposesEachChangeOfTheMark) {
  const WindowCase cases[] = {
      {"The lamps of the harbour are listed like this:\n"
       "\n"
       "    $ lamps --list\n"
       "    NAME      PID   PLACE     DEVICE      SIZE   NAME\n"
       "    north     12    pier      0x10144168  0t184  "
       "TCP north.harbour.example.org:1023->tower.harbour.example.org:lamp\n"
       "    ...\n"
       "\n"
       "The list ends with the last lamp.\n",
       5,
       "5 0 ColumnLayout | ScoreReviewed 9 - - - north 12 pier 0x10144168 0t184 TCP north.h",
       "refused by NumberedHeading: - (a number after the first word, and numbers after a word "
       "are off)\n"
       "proposed by LayoutMarkReview: - (layout 0)\n"
       "proposed by LayoutMarkReview: - (layout 9)\n"
       "proposed by ColumnLayout: ColumnLayout (type 0)\n"
       "proposed by ColumnLayout: - (layout 9)\n"
       "winner: ColumnLayout (type 0)"},
      {"Light the lamps with these commands:\n"
       "\n"
       "    lamp --light north\n"
       "    lamp --light south\n"
       "    After this every lamp of the harbour burns until the keeper puts it out again at "
       "dawn, as the old book says.\n"
       "\n"
       "The keeper then rests.\n",
       5,
       "5 0 None | TooLongOrHtml 0 - - - After this every lamp of the harbour burns until the "
       "kee",
       "proposed by LayoutMarkReview: - (layout 0)\n"
       "winner: None (type 0)"},
      {"The keeper writes a short note.\n"
       "\n"
       "The keeper marks the lamps in the book in his own way,\n"
       "and s||| with bars is how he writes that a lamp is out.\n"
       "He writes s|a|b| for two lamps that burn side by side.\n"
       "\n"
       "The book is kept in the tower.\n",
       4,
       "4 0 None . BarsInProse 0 - - - and s||| with bars is how he writes that a lamp is "
       "out.",
       "proposed by LayoutMarkReview: - (layout 0)\n"
       "winner: None (type 0)"},
      {"The book of the harbour\n"
       "\n"
       "Each lamp has a line of its own, and the notes below say how it is read.\n"
       "\n"
       "   - The mark is read in this way:\n"
       "     mark     meaning\n"
       "     0        the lamp is out\n"
       "     1        the lamp burns\n"
       "     2        the lamp is dim\n"
       "   - The next bullet says something else about the lamps and\n"
       "     wraps onto a second line.\n",
       10,
       "10 210 BulletByIndent . BulletLeavesRows 0 - - - - The next bullet says something else "
       "about the lamps and",
       "proposed by LayoutMarkReview: - (layout 0)\n"
       "proposed by HangingByIndent: BulletByIndent (type 210)\n"
       "winner: BulletByIndent (type 210)"},
      {"                     The Harbour Book\n"
       "\n"
       "  - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -\n"
       "  This book is kept by the keepers of the harbour lamps, who\n"
       "  write in it each night.\n"
       "  - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -\n"
       "\n"
       "1. The Lamps\n"
       "\n"
       "The lamps burn all night.\n",
       3,
       "3 4 RuleLine | TypedOtherwise 10 - - - - - - - - - - - - - - - - - - - - - - - - - - - -"
       " - - - -",
       "proposed by Underline: - (layout 10)\n"
       "proposed by Underline: RuleLine (type 4)\n"
       "proposed by LayoutMarkReview: - (layout 0)\n"
       "winner: RuleLine (type 4)"},
  };
  ExpectDumpLines(cases);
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
TEST_F(LayoutRulesTest, RowsOfATwoColumnListJoinOneRun) {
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
      JoinTwoColumnList(fc, ctx, Add(text));
    std::string joined;
    for (const auto& line : lines)
      joined += line->HasFlag(kFlagRollOut) ? 'R' : '.';
    EXPECT_EQ(joined, c.joined);
  }
}

TEST_F(LayoutRulesTest, RowsOfAColumnLayoutJoinOneRun) {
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
      JoinColumnLayout(fc, ctx, line);
    }
    std::string joined;
    for (const auto& line : lines) joined += line->HasFlag(kFlagRollOut) ? 'R' : '.';
    EXPECT_EQ(joined, c.joined);
  }
}
