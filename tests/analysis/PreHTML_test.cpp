/*
 * Checks PreHTML, the line object of the analysis window. It covers how SetText measures a line
 * and fills its renderings, what Reset and CopyFrom keep of its fields and flags, and line
 * wrapping and break finding. It also covers the hanging indent taken from the next line, and what
 * each line adds to AnalysisStatistics. The last groups check how line messages become notes or
 * shown messages, and what ConvertLine does at the conversion stage for each output type. Lines
 * are built by hand and linked through the constructor that takes the line before, as the window
 * links them.
 */
#include "analysis/PreHTML.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "policy/AnalysisStatistics.h"
#include "engine/Context.h"
#include "policy/ErrorHandler.h"
#include "policy/FileControl.h"
#include "policy/PolicyCalculation.h"
#include "policy/PolicyTable.h"
#include "text/StatementTypes.h"
#include "text/StringList.h"
#include "text/TextFile.h"
#include "support/LineFlags.h"

namespace {

// ---- Geometry and renderings ----

TEST(PreHTML, SetTextMeasuresIndentAndLength) {
  // Indent counts the leading blanks or tabs, so "\tx\t" gives 1. Length stops at the last
  // non-blank, so "   abc  " gives 3 + 3 = 6. A line of blanks only measures 0 for both.
  const struct {
    const char* text;
    int indent;
    int length;
  } kCases[] = {
      {"   abc  ", 3, 6},
      {"", 0, 0},
      {"abc", 0, 3},
      {"     ", 0, 0},  // nothing but blanks: no indent
      {" a b ", 1, 4},
      {"\tx\t", 1, 2},
  };
  // Every rendering starts as a copy of the text that was set.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    PreHTML line;
    line.SetText(c.text);
    EXPECT_EQ(line.GetIndent(), c.indent);
    EXPECT_EQ(line.GetLineLength(), c.length);
    EXPECT_STREQ(line.GetText(), c.text);
    EXPECT_STREQ(line.GetMarkup().GetText(), c.text);
    EXPECT_STREQ(line.GetTidy().GetText(), c.text);
    EXPECT_STREQ(line.GetPlain().GetText(), c.text);
    EXPECT_STREQ(line.GetRawCopy().GetText(), c.text);
  }
}

// Null text empties the text and every rendering and measures 0. After Reset these measures are -1
// instead.
TEST(PreHTML, SetTextOfNullEmptiesEverything) {
  PreHTML line;
  line.SetText("  old text");
  line.SetText(nullptr);
  EXPECT_TRUE(line.IsEmpty());
  EXPECT_TRUE(line.GetMarkup().IsEmpty());
  EXPECT_TRUE(line.GetTidy().IsEmpty());
  EXPECT_TRUE(line.GetPlain().IsEmpty());
  EXPECT_TRUE(line.GetRawCopy().IsEmpty());
  EXPECT_EQ(line.GetIndent(), 0);
  EXPECT_EQ(line.GetLineLength(), 0);
}

// ---- Reset and copy ----

TEST(PreHTML, ResetKeepsTheDriverBitsAndSetsIncluded) {
  PreHTML line;
  // A new line carries kFlagIncluded alone.
  EXPECT_EQ(line.GetFlags(), static_cast<unsigned>(kFlagIncluded));

  // Every field that Reset touches is set first, so that each check below shows Reset changed it.
  line.SetText("  text");
  SetLineType(line, kTypeHeading2, LineRule::None);
  line.SetTaggedType(kTagLine);
  // All flag bits are set, so the result of Reset shows which bits survive.
  SetLineFlags(line, 0xFFFFFFFFu);
  line.SetWidthOffset(4);
  line.SetSpecialFormat(3);
  ProposeLayout(line, LayoutStrength::Block, LayoutRule::MailHeader);
  line.SetAnchorPosition(5, 12);
  line.SetOutputMark(1, 9);
  line.SetSectionNumber(0, 3);
  line.SetOwnedText(2, TextString("attached"));
  FileControl fc;
  LogErrorHandler quiet;
  line.SetStartPosition(fc, TextPosition(0, 4));
  line.SetEndPosition(fc, TextPosition(0, 5));
  // With the note argument set, the message is kept as a note, which the assertion checks before
  // Reset.
  line.ReportLineMessageTo(quiet, 1, 1, 4, "INFO: note", 1);
  ASSERT_NE(line.pGetNote(), nullptr);

  // Reset keeps only the bits of kDriverFlagsMask and sets kFlagIncluded again. The measures and
  // the first word length become -1, while the width offset and special format become 0.
  line.Reset(0);
  EXPECT_EQ(line.GetFlags(), kDriverFlagsMask | kFlagIncluded);
  EXPECT_TRUE(line.IsEmpty());
  EXPECT_EQ(line.GetLineType(), kTypeUntyped);
  EXPECT_EQ(line.GetTaggedType(), kTagNone);
  EXPECT_EQ(line.GetIndent(), -1);
  EXPECT_EQ(line.GetLineLength(), -1);
  EXPECT_EQ(line.GetWidthOffset(), 0);
  EXPECT_EQ(line.GetSpecialFormat(), 0);
  EXPECT_EQ(line.GetLayoutMark().strength, LayoutStrength::None);
  EXPECT_EQ(line.GetLayoutMark().rule, LayoutRule::None);
  EXPECT_EQ(line.GetFirstWordLength(), -1);
  EXPECT_TRUE(line.GetMarkup().IsEmpty());
  EXPECT_TRUE(line.GetTidy().IsEmpty());
  EXPECT_FALSE(line.GetStartPosition().IsSet());
  EXPECT_FALSE(line.GetEndPosition().IsSet());
  EXPECT_EQ(line.GetAnchorPosition(5), -1);
  EXPECT_EQ(line.GetSectionNumber(0), -1);
  // After Reset the output marks alternate 0 and -1 over their indexes 0 to 3.
  const int marks[] = {0, -1, 0, -1};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(line.GetOutputMark(i), marks[i]) << i;
  EXPECT_EQ(line.pGetNote(), nullptr);
  EXPECT_EQ(line.pGetOwnedText(2), nullptr);
}

// Sets at an out-of-range index do nothing, and gets there give -1 or null. Index 6 is out of
// range for anchors and section numbers. Output marks and owned texts are tried at 4, the first
// index past the marks checked above.
TEST(PreHTML, IndexedFieldsIgnoreIndexesOutOfRange) {
  PreHTML line;
  for (const int i : {-1, 6, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(i);
    line.SetAnchorPosition(i, 5);
    line.SetSectionNumber(i, 5);
    line.SetOutputMark(i == 6 ? 4 : i, 5);
    line.SetOwnedText(i == 6 ? 4 : i, TextString("x"));
    EXPECT_EQ(line.GetAnchorPosition(i), -1);
    EXPECT_EQ(line.GetSectionNumber(i), -1);
    EXPECT_EQ(line.GetOutputMark(i == 6 ? 4 : i), -1);
    EXPECT_EQ(line.pGetOwnedText(i == 6 ? 4 : i), nullptr);
  }
  // Every anchor slot is still -1, so no out-of-range set wrote into a slot in range.
  for (int i = 0; i < PreHTML::kAnchorPositions; ++i)
    EXPECT_EQ(line.GetAnchorPosition(i), -1);
}

TEST(PreHTML, CopyFromTakesTheAnalysisAndDeepCopiesOwnedTexts) {
  FileControl fc;
  LogErrorHandler quiet;
  PreHTML source;
  source.SetText("  Heading words");
  SetLineType(source, kTypeHeading1, LineRule::None);
  source.SetTaggedType(kTagLinkPoint);
  source.SetFirstWordLength(7);
  source.SetStartPosition(fc, TextPosition(2, 8));
  source.SetEndPosition(fc, TextPosition(2, 9));
  source.GetTidy().Assign("tidy");
  source.SetWidthOffset(3);
  source.SetSpecialFormat(2);
  ProposeLayout(source, LayoutStrength::Code, LayoutRule::SourceLine);
  source.SetAnchorPosition(0, 11);
  source.SetOutputMark(3, 21);
  source.SetFlag(kFlagCentred | kFlagHeadingTag | 0x80000u, true);
  source.SetOwnedText(0, TextString("owned"));
  source.ReportLineMessageTo(quiet, 1, 1, 8, "INFO: copied", 1);

  PreHTML copy;
  // The copy's bit must still be there after CopyFrom, next to the flags taken from the source.
  copy.SetFlag(0x100000u, true);  // the copy's own driver bit
  copy.CopyFrom(&source);

  EXPECT_EQ(copy.GetLineType(), kTypeHeading1);
  EXPECT_EQ(copy.GetTaggedType(), kTagLinkPoint);
  EXPECT_EQ(copy.GetFirstWordLength(), 7);
  // The raw copy, markup and plain renderings come from the source's text, and the tidy rendering
  // from its own assignment.
  EXPECT_STREQ(copy.GetRawCopy().GetText(), "  Heading words");
  EXPECT_STREQ(copy.GetMarkup().GetText(), "  Heading words");
  EXPECT_STREQ(copy.GetTidy().GetText(), "tidy");
  EXPECT_STREQ(copy.GetPlain().GetText(), "  Heading words");
  EXPECT_EQ(copy.GetIndent(), 2);
  EXPECT_EQ(copy.GetLineLength(), 15);
  EXPECT_EQ(copy.GetStartPosition().GetColumn(), 8);
  EXPECT_EQ(copy.GetEndPosition().GetColumn(), 9);
  EXPECT_EQ(copy.GetWidthOffset(), 3);
  EXPECT_EQ(copy.GetSpecialFormat(), 2);
  EXPECT_EQ(copy.GetLayoutMark().strength, LayoutStrength::Code);
  EXPECT_EQ(copy.GetLayoutMark().rule, LayoutRule::SourceLine);
  EXPECT_EQ(copy.GetAnchorPosition(0), 11);
  EXPECT_EQ(copy.GetOutputMark(3), 21);
  // The analysis bits come over, the driver's bits stay the copy's own.
  EXPECT_EQ(copy.GetFlags(),
            static_cast<unsigned>(kFlagCentred | kFlagHeadingTag | kFlagIncluded |
                                  kFlagPreformatted) |
                0x100000u);

  // The owned text and the note are new objects. Their pointers differ from the source's, and the
  // later changes to the source below do not reach the copy.
  ASSERT_NE(copy.pGetOwnedText(0), nullptr);
  ASSERT_NE(copy.pGetNote(), nullptr);
  EXPECT_NE(copy.pGetOwnedText(0), source.pGetOwnedText(0));
  EXPECT_NE(copy.pGetNote(), source.pGetNote());
  source.SetOwnedText(0, TextString("changed"));
  source.ReportLineMessageTo(quiet, 1, 1, 8, "INFO: later", 1);
  EXPECT_STREQ(copy.pGetOwnedText(0)->GetText(), "owned");
  // The note holds only the message reported before the copy, prefixed with "*** ".
  EXPECT_STREQ(copy.pGetNote()->GetText(), "*** INFO: copied");

  // Copying onto itself or from nothing changes nothing.
  copy.CopyFrom(&copy);
  // A null source returns without change, like copying a line onto itself.
  copy.CopyFrom(nullptr);
  EXPECT_EQ(copy.GetLineType(), kTypeHeading1);
}

// Building a line after another links them both ways.
TEST(PreHTML, LinksAfterTheGivenLine) {
  PreHTML first;
  PreHTML second(&first);
  EXPECT_EQ(second.GetPrevious(), &first);
  EXPECT_EQ(first.GetNext(), &second);
}

// A link reads as a line only where a line object stands: a statement copied or assigned
// from a line object holds its text, and is still no line (taken for one, it would be read
// past its end).
TEST(PreHTML, OnlyALineObjectReadsAsALine) {
  PreHTML line;
  line.SetText("text");
  // A Statement built from the line keeps its text but is not a PreHTML, so AsLine refuses it.
  const Statement copied(line);
  Statement assigned;
  assigned = line;
  // Built with the line as its previous one, it makes the line's next a plain Statement. That is
  // why AsLine(line.GetNext()) is null while AsLine(plain.GetPrevious()) gives the line back.
  Statement plain(&line);
  EXPECT_EQ(AsLine(static_cast<Statement*>(&line)), &line);
  EXPECT_EQ(AsLine(static_cast<const Statement*>(&line)), &line);
  EXPECT_EQ(AsLine(&copied), nullptr);
  EXPECT_EQ(AsLine(&assigned), nullptr);
  EXPECT_EQ(AsLine(line.GetNext()), nullptr);
  EXPECT_EQ(AsLine(static_cast<Statement*>(nullptr)), nullptr);
  EXPECT_EQ(AsLine(plain.GetPrevious()), &line);
}

// ---- Text tests ----

TEST(PreHTML, UpperCaseSkipsTheAmpersandEntity) {
  // Only "&amp;" with its ';' is skipped. Other entities such as "&lt;" count their lower-case
  // letters, and text with no letters, the empty line included, counts as having none.
  const struct {
    const char* text;
    bool upper;
  } kCases[] = {
      {"FISH &amp; CHIPS", true},
      {"FISH &lt; CHIPS", false},
      {"FISH &amp CHIPS", false},  // no ';': the letters count
      {"AMP; amp;", true},
      {"ABC 123 -", true},
      {"ABc", false},
      {"\xC9T\xC9", true},  // bytes above 0x7F are not letters
      {"", true},
      {"amp", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    PreHTML line;
    line.SetText(c.text);
    EXPECT_EQ(line.HasNoLowerCase(), c.upper);
    // Through a TextString reference the override gives the same answer.
    const TextString& asText = line;
    EXPECT_EQ(asText.HasNoLowerCase(), c.upper);  // through the virtual
  }
}

// Through a Statement reference PreHTML answers 255, while a plain Statement answers 1024.
TEST(PreHTML, MaxLineLengthIsShorterThanAStatements) {
  PreHTML line;
  const Statement& statement = line;
  EXPECT_EQ(statement.MaxLineLength(), 255);
  EXPECT_EQ(Statement().MaxLineLength(), 1024);
}

// ---- Wrapping ----

TEST(PreHTML, RollOutLinesAreOneSegmentAndWidthOffsetsWiden) {
  // Eleven four-letter words separated by single blanks.
  const std::string text = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk";
  PreHTML line;
  line.SetText(text.c_str());
  TextString out;
  int next = 0;

  // At width 10 the segment is "aaaa bbbb" (9 columns), because adding " cccc" would reach 14.
  ASSERT_TRUE(line.GetWrappedSegment(10, 0, " ", "", "", out, &next, 0));
  EXPECT_STREQ(out.GetText(), "aaaa bbbb");

  line.SetWidthOffset(10);  // 10 + 10 + 15 = 35
  // At 35 columns seven words fit, 7 × 4 + 6 = 34, and adding " hhhh" would reach 39.
  ASSERT_TRUE(line.GetWrappedSegment(10, 0, " ", "", "", out, &next, 0));
  EXPECT_STREQ(out.GetText(), "aaaa bbbb cccc dddd eeee ffff gggg");

  line.SetWidthOffset(INT_MAX);  // no overflow: the whole rest fits
  // Width and offset both at INT_MAX still return the whole rest from offset 5.
  ASSERT_TRUE(line.GetWrappedSegment(INT_MAX, 5, " ", "", "", out, &next, 0));
  EXPECT_STREQ(out.GetText(), text.c_str() + 5);

  line.SetWidthOffset(0);
  FileControl fc;
  // Kept as laid out in columns, the line is a single segment. From 5 the rest comes back
  // unwrapped at width 10, next is set to the text's length, and a start past the end returns
  // false.
  KeepAsLaidOut(line, fc, LayoutStrength::None, LayoutRule::ColumnLayout);
  ASSERT_TRUE(line.GetWrappedSegment(10, 5, " ", "", "", out, &next, 0));
  EXPECT_STREQ(out.GetText(), text.c_str() + 5);
  EXPECT_EQ(next, static_cast<int>(text.size()));
  EXPECT_FALSE(line.GetWrappedSegment(10, next + 1, " ", "", "", out, &next, 0));
}

// Both finders must give the same break position. The inside flag is 1 only when markup is
// respected and the break falls inside a tag. At width 10, "see <a href=x>" has its tag running
// from column 4 to 13. A '>' with no '<' before it opens no tag.
TEST(PreHTML, FindBreakTellsWhenTheBreakFallsInsideATag) {
  const struct {
    const char* text;
    int width;
    int respectMarkup;
    int inside;
  } kCases[] = {
      {"see <a href=x>link</a> and more words here", 10, 1, 1},
      {"see <a href=x>link</a> and more words here", 10, 0, 0},
      {"see <b>bold</b> then plain words follow on", 25, 1, 0},
      {"plain words only and nothing else at all", 10, 1, 0},
      {"a > b and c > d but never an opener here", 10, 1, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    PreHTML line;
    line.SetText(c.text);
    // Started at -1 so that an output left unwritten would show.
    int breakAt = -1;
    int plainBreak = -1;
    int inside = -1;
    line.FindBreak(0, c.width, " ", "", "", &breakAt, 0, c.respectMarkup, &inside);
    line.FindBreakPosition(0, c.width, " ", "", "", &plainBreak, 0);
    EXPECT_EQ(breakAt, plainBreak);
    EXPECT_EQ(inside, c.inside);
  }
}

// ---- Hanging indent ----

TEST(PreHTML, HangingIndentFollowsContinuationsOrTheSecondWord) {
  // When the next line is untyped or a typed continuation, the indent is that line's own: 6, 5, 4,
  // 3 or 1. With a blank next line or none, it is the column of the second word: 2 + 4 + 3 = 9 in
  // "  Term   the text". With one word it is the line's own indent, and an empty line gives 0.
  const struct {
    const char* what;
    const char* text;
    int nextType;  // kTypeEndOfFile: no next line
    const char* nextText;
    int expected;
  } kCases[] = {
      {"untyped next", "  Term   the text", kTypeUntyped, "      more", 6},
      {"hanging continuation", "  Term   the text", kTypeHangingContinuation, "     x", 5},
      {"bullet continuation", "  Term   the text", kTypeBulletContinuation, "    x", 4},
      {"bullet with comment", "  Term   the text", kTypeBulletBlankWithComment, "   x", 3},
      {"definition continuation", "  Term   the text", kTypeDefinitionContinuation, " x", 1},
      {"blank next: second word", "  Term   the text", kTypeBlank, "", 9},
      {"no next line: second word", "  Term   the text", kTypeEndOfFile, "", 9},
      {"one word: own indent", "    Term", kTypeBlank, "", 4},
      {"one word, trailing blanks", "    Term   ", kTypeBlank, "", 4},
      {"empty line", "", kTypeBlank, "", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    PreHTML line;
    line.SetText(c.text);
    std::unique_ptr<PreHTML> next;
    // The next line exists only when a type is given, and it is linked after the line so that
    // GetHangingIndent can see it.
    if (c.nextType != kTypeEndOfFile) {
      next = std::make_unique<PreHTML>(&line);
      next->SetText(c.nextText);
      SetLineType(*next, c.nextType, LineRule::None);
    }
    EXPECT_EQ(line.GetHangingIndent(), c.expected);
  }
}

// ---- Statistics ----

class PreHTMLStatistics : public ::testing::Test {
 protected:
  // Adds lines of (type, text, flags) in order, linked as the window links them.
  void AddLines(std::initializer_list<std::tuple<int, const char*, unsigned>> rows) {
    // All lines are built and linked before any is added, so each line's neighbours exist while
    // its statistics are taken. The vector keeps them alive until the end.
    std::vector<std::unique_ptr<PreHTML>> lines;
    for (const auto& [type, text, flags] : rows) {
      lines.push_back(lines.empty() ? std::make_unique<PreHTML>()
                                    : std::make_unique<PreHTML>(lines.back().get()));
      lines.back()->SetText(text);
      SetLineType(*lines.back(), type, LineRule::None);
      SetLineFlags(*lines.back(), flags);
    }
    // Each line is added in order and must return 0.
    for (auto& line : lines)
      EXPECT_EQ(line->AddToStatistics(fc, statistics), 0);
  }

  FileControl fc;
  AnalysisStatistics statistics;
  // Built at construction over statistics, yet the tests read counts added later through it, so it
  // views the same counts.
  CalculationStatistics named{statistics};
};

TEST_F(PreHTMLStatistics, HeadingsGoToTheirLevelTables) {
  // Heading level n goes to index n - 1 of its table. The heading in a user region adds nothing,
  // so headings[5] stays empty. Headings give no general indent, and only the three lines outside
  // the region give lengths.
  AddLines({{kTypeHeading2, "    2 Second", 0},
            {kTypeUnderlinedHeading1, "  Title", 0},
            {kTypeContentsHeading3, "      3.1.1 Entry", 0},
            {kTypeHeading6, "6 Six", kFlagUserRegion}});  // inside a user region: nothing
  EXPECT_EQ(statistics.headings[1].indents.GetSamples(), 1);
  EXPECT_EQ(statistics.headings[1].indents.GetMax(), 4);
  EXPECT_EQ(statistics.headings[1].headingCount, 1);
  EXPECT_EQ(statistics.headings[5].indents.GetSamples(), 0);
  EXPECT_EQ(statistics.underlinedHeadings[0].indents.GetMax(), 2);
  EXPECT_EQ(statistics.underlinedHeadings[0].headingCount, 1);
  EXPECT_EQ(statistics.contents[2].indents.GetMax(), 6);
  EXPECT_EQ(named.indents.GetSamples(), 0);
  EXPECT_EQ(named.lineLengths.GetSamples(), 3);
}

// The count the policy calculation reads to decide whether numbered headings are used: every
// level heading outside a user region, and nothing else.
TEST_F(PreHTMLStatistics, LevelHeadingsMakeTheNumberedHeadingCount) {
  // Heading1, Heading2 and Heading6 make 3. The heading in a user region, the underlined heading,
  // the contents heading and the numbered bullet add nothing.
  AddLines({{kTypeHeading1, "1 One", 0},
            {kTypeHeading2, "  1.1 Part", 0},
            {kTypeHeading6, "1.1.1.1.1.1 Deep", 0},
            {kTypeHeading1, "2 Two", kFlagUserRegion},
            {kTypeUnderlinedHeading1, "Title", 0},
            {kTypeContentsHeading1, "1 One", 0},
            {kTypeNumberedBullet, "1. item", 0}});
  EXPECT_EQ(named.numberedHeadings, 3);
}

// The end-of-file line adds neither an indent nor a length.
TEST_F(PreHTMLStatistics, GeneralIndentsLineLengthsAndRollOutLengths) {
  AddLines({{kTypeUntyped, "   body text", 0},
            {kTypeCapitalisedHeading, "  CAPITALS", 0},
            {kTypeKeyPhraseHeading2, "  Key phrase", 0},
            {kTypeNumberedBullet, "  1. item", 0},
            {kTypeBullet, "  * item", 0},
            {kTypeQuoted, " > x", kFlagRollOut},
            {kTypeEndOfFile, "", 0}});
  // Body, bullet character and quoted line give their indents; the others none.
  EXPECT_EQ(named.indents.GetSamples(), 3);
  EXPECT_EQ(named.indents.GetMin(), 1);
  EXPECT_EQ(named.indents.GetMax(), 3);
  // Every line but the end of file gives its length.
  EXPECT_EQ(named.lineLengths.GetSamples(), 6);
  // Only the roll-out line gives a second length, its own " > x" of 4.
  EXPECT_EQ(named.secondLengths.GetSamples(), 1);
  EXPECT_EQ(named.secondLengths.GetMax(), 4);
}

// With the policy off, the body line's indent of 5 is sampled as 0.
TEST_F(PreHTMLStatistics, IndentsCountAsZeroWithoutLookingForIndentation) {
  fc.Bool(PolicyId::LookForIndentation).value = 0;
  AddLines({{kTypeUntyped, "     body", 0}});
  EXPECT_EQ(named.indents.GetSamples(), 1);
  EXPECT_EQ(named.indents.GetMax(), 0);
}

// A line is counted when it follows a blank or a blank bullet line with tags, is untyped or a new
// paragraph, and is indented less than 10 columns (9 is counted, 10 is not). Its next line must
// also be less indented or absent, and no rule set may be in force. Each case from "next as
// indented" on fails one of these.
TEST_F(PreHTMLStatistics, ParagraphIndents) {
  const struct {
    const char* what;
    int previousType;
    const char* previousText;
    int type;
    const char* text;
    int nextType;  // kTypeEndOfFile: the line is the last one
    const char* nextText;
    int ruleSet;
    bool counted;
  } kCases[] = {
      {"after a blank, less indented next", kTypeBlank, "", kTypeUntyped, "   Para", kTypeUntyped,
       "text", 0, true},
      {"new paragraph type", kTypeBlank, "", kTypeNewParagraph, "   Para", kTypeUntyped, "text",
       0, true},
      {"after a blank bullet line", kTypeBulletBlankWithTags, "", kTypeUntyped, "  Para",
       kTypeUntyped, "text", 0, true},
      {"last line", kTypeBlank, "", kTypeUntyped, "   Para", kTypeEndOfFile, "", 0, true},
      {"indent 9", kTypeBlank, "", kTypeUntyped, "         Para", kTypeUntyped, "text", 0,
       true},
      {"indent 10", kTypeBlank, "", kTypeUntyped, "          Para", kTypeUntyped, "text", 0,
       false},
      {"next as indented", kTypeBlank, "", kTypeUntyped, "   Para", kTypeUntyped, "   text", 0,
       false},
      {"next typed", kTypeBlank, "", kTypeUntyped, "   Para", kTypeBlank, "", 0, false},
      {"indented previous", kTypeUntyped, " prev", kTypeUntyped, "   Para", kTypeUntyped,
       "text", 0, false},
      {"heading previous", kTypeHeading1, "1 Title", kTypeUntyped, "   Para", kTypeUntyped,
       "text", 0, false},
      {"rule set in force", kTypeBlank, "", kTypeUntyped, "   Para", kTypeUntyped, "text", 1,
       false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    FileControl policies;
    // A rule set of 0 leaves none in force, and 1 makes the paragraph indent go uncounted.
    policies.SetRuleSet(c.ruleSet, 1);
    AnalysisStatistics counts;
    PreHTML previous;
    previous.SetText(c.previousText);
    SetLineType(previous, c.previousType, LineRule::None);
    PreHTML line(&previous);
    line.SetText(c.text);
    SetLineType(line, c.type, LineRule::None);
    std::unique_ptr<PreHTML> next;
    if (c.nextType != kTypeEndOfFile) {
      next = std::make_unique<PreHTML>(&line);
      next->SetText(c.nextText);
      SetLineType(*next, c.nextType, LineRule::None);
    }
    (void)previous.AddToStatistics(policies, counts);
    (void)line.AddToStatistics(policies, counts);
    // The previous line is added too, so a count of one shows that only the middle line was
    // counted.
    EXPECT_EQ(CalculationStatistics(counts).paraIndents.GetSamples(), c.counted ? 1 : 0);
  }
}

// ---- Messages ----

struct LineMessage {
  // Collects every shown message through the handler's callback, with the reporting level at 10.
  std::vector<std::string> shown;
  LogErrorHandler handler;

  LineMessage() {
    handler.SetLevel(10);
    handler.SetMessageCallback([this](const char* text) { shown.emplace_back(text); });
  }
};

TEST(PreHTML, LineMessagesGoToTheNoteAndAreShownInTheOutputPassOnly) {
  LineMessage road;
  PreHTML line;
  line.ReportLineMessageTo(road.handler, 1, 1, 7, "WARNING: first", 10);
  EXPECT_TRUE(road.shown.empty());
  line.ReportLineMessageTo(road.handler, 1, 0, 7, "WARNING: second", 10);
  ASSERT_NE(line.pGetNote(), nullptr);
  // Notes gather in order, each prefixed with "*** " and joined by a newline.
  EXPECT_STREQ(line.pGetNote()->GetText(), "*** WARNING: first\n*** WARNING: second");
  ASSERT_EQ(road.shown.size(), 1u);
  EXPECT_EQ(road.shown[0], "Line 7 - WARNING: second");

  // Under this suppression the next message is neither shown nor added to the note.
  road.handler.SetSuppression(1, 0, 0, 1, 0, 0);
  line.ReportLineMessageTo(road.handler, 1, 0, 7, "WARNING: suppressed", 10);
  EXPECT_EQ(road.shown.size(), 1u);
  EXPECT_STREQ(line.pGetNote()->GetText(), "*** WARNING: first\n*** WARNING: second");

  PreHTML noNotes;
  // With the note argument 0 the message is shown but no note is made.
  noNotes.ReportLineMessageTo(road.handler, 0, 0, 3, "ERROR: x", 10);
  EXPECT_EQ(noNotes.pGetNote(), nullptr);
  EXPECT_EQ(road.shown.back(), "Line 3 - ERROR: x");
}

// The road through a Context: its pass flags decide whether the message is shown, its list
// file whether the note is kept.
TEST(PreHTML, LineMessagesThroughTheContextByPass) {
  // A message is shown in the output pass only, and a note is kept only when the context has a
  // list file, whatever the pass.
  const struct {
    const char* what;
    int analysis, contents, output;
    bool listFile;
    bool shown;
    bool noted;
  } kCases[] = {
      {"analysis, no list file", 1, 0, 0, false, false, false},
      {"analysis with list file", 1, 0, 0, true, false, true},
      {"contents", 0, 1, 0, false, false, false},
      {"output", 0, 0, 1, false, true, false},
      {"output with list file", 0, 0, 1, true, true, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Context ctx{2, kOutputRtf};
    std::vector<std::string> shown;
    ctx.GetLogErrorHandler().SetLevel(10);
    ctx.GetLogErrorHandler().SetMessageCallback(
        [&shown](const char* text) { shown.emplace_back(text); });
    ctx.AnalysisPass = c.analysis;
    ctx.ContentsPass = c.contents;
    ctx.OutputPass = c.output;
    // The code location follows the pass that is set.
    ctx.CodeLocation = c.analysis ? kLocationAnalysis : c.contents ? kLocationContents
                                                                   : kLocationOutput;
    StringList sinkLines;
    TextFile listFile;
    // The list file writes into a string list, so no file is needed.
    listFile.SetSink(&sinkLines);
    ctx.ListFile = c.listFile ? &listFile : nullptr;

    PreHTML line;
    FileControl fc;
    // Attached so that SetStartPosition reaches the context, and so that the message's line is 12.
    fc.AttachContext(&ctx);
    line.SetStartPosition(fc, TextPosition(0, 12));
    line.ReportLineMessage(ctx, "WARNING: odd", 10);
    if (c.shown) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0], "Line 12 - WARNING: odd");
    } else {
      EXPECT_TRUE(shown.empty());
    }
    EXPECT_EQ(line.pGetNote() != nullptr, c.noted);
  }
}

// With no start position set, the line number is the tracker's column plus one: 41 gives 42, and
// INT_MAX stays INT_MAX. A position whose first field is -1 is ignored. A set position gives its
// own column whatever its block.
TEST(PreHTML, MessageLineNumberIsTheLineWithinTheBlock) {
  PreHTML line;
  const TextPosition tracker(0, 41);
  EXPECT_EQ(line.MessageLineNumber(tracker), 42);
  EXPECT_EQ(line.MessageLineNumber(TextPosition(0, INT_MAX)), INT_MAX);  // no overflow
  FileControl policies;
  line.SetStartPosition(policies, TextPosition(-1, 3));  // unset: ignored
  EXPECT_EQ(line.MessageLineNumber(tracker), 42);
  line.SetStartPosition(policies, TextPosition(0, 3));
  EXPECT_EQ(line.MessageLineNumber(tracker), 3);
  line.SetStartPosition(policies, TextPosition(2, 5));
  EXPECT_EQ(line.MessageLineNumber(tracker), 5);
}

// The start position is copied into the tracker of the context's code location, here the output
// pass. An unset position leaves the tracker as it was.
TEST(PreHTML, StartPositionBecomesTheTrackersPosition) {
  Context ctx{2, kOutputRtf};
  FileControl fc;
  fc.AttachContext(&ctx);
  ctx.CodeLocation = kLocationOutput;
  PreHTML line;
  line.SetStartPosition(fc, TextPosition(1, 17));
  EXPECT_EQ(ctx.GetPassTracker(kLocationOutput).currentPosition.GetColumn(), 17);
  line.SetStartPosition(fc, TextPosition(-1, -1));
  EXPECT_EQ(ctx.GetPassTracker(kLocationOutput).currentPosition.GetColumn(), 17);
}

// ---- Conversion before analysis ----

class PreHTMLConvertLine : public ::testing::Test {
 protected:
  // At reporting level 10, every message reaches messages, and the line stage is conversion, the
  // only stage at which ConvertLine works.
  void SetUp() override {
    fc.AttachContext(&ctx);
    fc.Int(PolicyId::ErrorReportingLevel).value = 10;
    ctx.GetLogErrorHandler().SetMessageCallback(
        [this](const char* text) { messages.emplace_back(text); });
    ctx.LineStage = kLineStageConversion;
  }

  Context ctx{2, kOutputRtf};
  FileControl fc;
  std::vector<std::string> messages;
};

// With trim 1 the plain rendering loses the blanks at both ends. The first word length counts from
// the first non-blank character, and a line of blanks gives an empty rendering and 0.
TEST_F(PreHTMLConvertLine, SetsThePlainRenderingAndTheFirstWordLength) {
  const struct {
    const char* text;
    int trim;
    const char* plain;
    int firstWord;
  } kCases[] = {
      {"  first second  ", 1, "first second", 5},
      {"  first second  ", 0, "  first second  ", 5},
      {"word", 1, "word", 4},
      {"   ", 1, "", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    PreHTML line;
    line.SetText(c.text);
    line.ConvertLine(fc, ctx, 0, c.trim);
    EXPECT_STREQ(line.GetPlain().GetText(), c.plain);
    EXPECT_EQ(line.GetFirstWordLength(), c.firstWord);
  }
}

// Outside the conversion stage, and when it stops early, the plain rendering is the text as it
// came: untrimmed, whatever the rendering held before.
TEST_F(PreHTMLConvertLine, ActsOnlyAtTheConversionStage) {
  PreHTML line;
  line.SetText("  word more");
  // At every other stage the stale rendering is replaced by the text, and the first word length
  // stays -1.
  for (const int stage : {kLineStageNone, kLineStageAnalysis, kLineStageOutput}) {
    ctx.LineStage = stage;
    line.GetPlain().Assign("stale");
    line.ConvertLine(fc, ctx, 0, 1);
    EXPECT_STREQ(line.GetPlain().GetText(), "  word more");
    EXPECT_EQ(line.GetFirstWordLength(), -1);
  }
}

TEST_F(PreHTMLConvertLine, StopsEarlyOnlyWhileTheStopMarkIsSet) {
  PreHTML line;
  line.SetText("  word more  ");
  line.GetPlain().Assign("stale");
  // With the stop argument 1 but no stop mark on fc, the whole conversion still runs.
  line.ConvertLine(fc, ctx, 1, 1);
  EXPECT_STREQ(line.GetPlain().GetText(), "word more");
  EXPECT_EQ(line.GetFirstWordLength(), 4);
  line.GetPlain().Assign("stale");
  fc.SetStopMark(1);
  line.ConvertLine(fc, ctx, 1, 1);
  // Once fc's stop mark is set, the same call stops early and leaves the untrimmed text.
  EXPECT_STREQ(line.GetPlain().GetText(), "  word more  ");
}

TEST_F(PreHTMLConvertLine, ConvertsEscapeSequencesInEveryPass) {
  // Every pass sees the text the analysis classified: a number set in bold stays the first
  // word of its line in the contents and output passes too.
  struct PassCase {
    const char* name;
    int analysis, contents, output;
  };
  constexpr PassCase kPasses[] = {{"analysis", 1, 0, 0}, {"contents", 0, 1, 0}, {"output", 0, 0, 1}};
  for (const PassCase& pass : kPasses) {
    SCOPED_TRACE(pass.name);
    ctx.AnalysisPass = pass.analysis;
    ctx.ContentsPass = pass.contents;
    ctx.OutputPass = pass.output;
    PreHTML line;
    line.SetText("\x1B[1m1.1.  Bold\x1B[0m text");
    line.ConvertLine(fc, ctx, 0, 1);
    EXPECT_STREQ(line.GetText(), "1.1.  Bold text");
    EXPECT_STREQ(line.GetTidy().GetText(), "1.1.  Bold text");
    // The sequences removed leave 15 characters, and the first word is "1.1." of length 4.
    EXPECT_EQ(line.GetLineLength(), 15);
    EXPECT_EQ(line.GetFirstWordLength(), 4);
  }
  // Renditions are known sequences: no pass reports them.
  EXPECT_TRUE(messages.empty());

  // A sequence not understood is removed all the same, and named outside the analysis and
  // contents passes.
  PreHTML other;
  other.SetText("\x1B[2Jclear");
  // The context is still in the output pass set by the loop's last case, so the unknown sequence
  // is both removed and reported.
  other.ConvertLine(fc, ctx, 0, 1);
  EXPECT_STREQ(other.GetText(), "clear");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Unknown Escape sequence : ESC [2J");
}

// The sequence opening the first line turns on a mode in which its letters come out as '+' and
// '-'. The mode is kept in the context, so the second line's 'x' become '|'. The sequence opening
// the third line ends it.
TEST_F(PreHTMLConvertLine, LineDrawingModeCarriesToTheNextLine) {
  ctx.AnalysisPass = 1;
  PreHTML first;
  first.SetText("\x1B(0lqqk");
  first.ConvertLine(fc, ctx, 0, 1);
  EXPECT_STREQ(first.GetText(), "+--+");
  PreHTML second;
  second.SetText("x  x");
  second.ConvertLine(fc, ctx, 0, 1);
  EXPECT_STREQ(second.GetText(), "|  |");
  PreHTML third;
  third.SetText("\x1B(Bx  x");
  third.ConvertLine(fc, ctx, 0, 1);
  EXPECT_STREQ(third.GetText(), "x  x");
}

// With plain text output, ConvertLine leaves the escape sequence in place and sets no first word
// length.
TEST_F(PreHTMLConvertLine, PlainTextOutputIsLeftAlone) {
  Context text{2, kOutputPlainText};
  FileControl policies;
  policies.AttachContext(&text);
  text.LineStage = kLineStageConversion;
  text.AnalysisPass = 1;
  PreHTML line;
  line.SetText("\x1B[1mword");
  line.ConvertLine(policies, text, 0, 1);
  EXPECT_STREQ(line.GetText(), "\x1B[1mword");
  EXPECT_EQ(line.GetFirstWordLength(), -1);
}

// For HTML output the two bytes around the word become plain double quotes. In the fixture's RTF
// context the same text is kept as it came.
TEST_F(PreHTMLConvertLine, HtmlOutputConvertsMacPunctuation) {
  Context html{2, kOutputHtml};
  FileControl policies;
  policies.AttachContext(&html);
  html.LineStage = kLineStageConversion;
  PreHTML line;
  line.SetText("\xD2quoted\xD3");
  line.ConvertLine(policies, html, 0, 1);
  EXPECT_STREQ(line.GetText(), "\"quoted\"");

  PreHTML rtf;
  rtf.SetText("\xD2quoted\xD3");
  rtf.ConvertLine(fc, ctx, 0, 1);
  EXPECT_STREQ(rtf.GetText(), "\xD2quoted\xD3");
}

}  // namespace
