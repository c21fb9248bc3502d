#include "analysis/LineAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/HeadingState.h"
#include "analysis/PreHTML.h"
#include "engine/Context.h"
#include "engine/Tracker.h"
#include "policy/FileControl.h"
#include "policy/LineWhy.h"
#include "policy/PolicyCalculation.h"
#include "support/AnalysedWindow.h"
#include "support/ContextFixture.h"
#include "support/LineFlags.h"
#include "text/LineRules.h"
#include "text/StatementTypes.h"
#include "text/TextPosition.h"

namespace {

// Lines linked as the window links them, numbered from 1, analysed in order: each once its
// successor exists, the last one at the end (Analyse).
class LineAnalysisTest : public ContextFixture {
 protected:
  void SetUp() override {
    ContextFixture::SetUp();
    SetPass(1, 0, 0);
    ctx.CodeLocation = kLocationNone;  // the driver analyses with no location set
  }
  PreHTML& Add(const char* text, int taggedType = kTagNone) {
    auto line = lines.empty() ? std::make_unique<PreHTML>()
                              : std::make_unique<PreHTML>(lines.back().get());
    line->SetText(text);
    line->SetTaggedType(taggedType);
    line->SetStartPosition(fc, TextPosition(0, static_cast<int>(lines.size()) + 1));
    lines.push_back(std::move(line));
    return *lines.back();
  }
  void AddAll(std::initializer_list<const char*> texts) {
    for (const char* text : texts)
      Add(text);
  }
  // The lines of a fixture of tests/fixtures/analysis.
  void AddFixture(const char* name) {
    std::ifstream in(std::string(KELVANE_FIXTURES_DIR) + "/analysis/" + name);
    ASSERT_TRUE(in) << name;
    for (std::string text; std::getline(in, text);)
      Add(text.c_str());
  }
  void Analyse() {
    for (auto& line : lines)
      (void)line->AnalyseLine(fc, ctx);
  }
  // A new document: no lines, no heading state, no statistics.
  void Restart() {
    lines.clear();
    HeadingStateOf(fc) = HeadingState();
    ctx.Statistics.Reset();
  }
  // A new document of texts, analysed.
  void AnalyseDocument(const std::vector<const char*>& texts) {
    Restart();
    for (const char* text : texts)
      Add(text);
    Analyse();
  }
  int Type(std::size_t i) const { return lines[i]->GetLineType(); }
  // What --why noted that the steps proposed for line i (from 0): "detector rule detail" for
  // each proposal, in the order made, joined by '\n'.
  static std::string Proposals(const WhyNotes& why, std::size_t i) {
    std::string notes;
    for (const WhyNote& note : why) {
      if (note.line != static_cast<int>(i) + 1 || note.kind != WhyKind::Proposes)
        continue;
      if (!notes.empty())
        notes += '\n';
      notes += std::string(note.detector) + " " + std::string(LineRuleName(note.rule)) + " " +
               note.detail;
    }
    return notes;
  }
  CalculationStatistics Counts() { return CalculationStatistics(ctx.Statistics); }

  std::vector<std::unique_ptr<PreHTML>> lines;
};

}  // namespace

// ---- Mail and news headers ----

TEST(MailHeaderNames, HoldsEachNameOnce) {
  std::set<std::string> seen;
  for (std::string_view name : MailHeaderNames()) {
    std::string folded(name);
    for (char& c : folded)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(seen.insert(folded).second) << "duplicate: " << name;
  }
  EXPECT_EQ(seen.size(), 229u);
}

TEST_F(LineAnalysisTest, HeaderNamesBeforeAColonMakeMailHeaderLines) {
  struct Case {
    const char* text;
    bool header;
  };
  const Case kCases[] = {
      {"Subject: The meeting", true},
      {"subject: any case", true},
      {"Content-Type: text/plain", true},
      {"X-Mailer: something", true},
      {"http://example.com/", false},   // a web address, not a header
      {"NOTE: this is a remark", false},
      {"Reply To: two words", false},   // a name with a blank
      {"Unknown-Field: value", false},
      {"   Subject: indented", false},
      {"Keywords without a colon", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    lines.clear();
    Add("");
    PreHTML& line = Add(c.text);
    Add("");
    Analyse();
    EXPECT_EQ(line.HasFlag(kFlagMailHeader), c.header);
    if (c.header) {
      EXPECT_TRUE(line.HasFlag(kFlagPreformatted));
      EXPECT_EQ(line.GetLayoutMark().strength, LayoutStrength::Block);
    }
  }
}

TEST_F(LineAnalysisTest, AColonFromColumnThirtyOnIsNotLookedAt) {
  PreHTML& near = Add("Subject:  a colon at column 7");
  PreHTML& far = Add("Subject-with-a-long-name-here: value");  // colon at column 29
  PreHTML& beyond = Add("Subject-with-a-longer-name-here: value");  // colon at column 31
  Add("");
  Analyse();
  EXPECT_TRUE(near.HasFlag(kFlagMailHeader));
  EXPECT_FALSE(far.HasFlag(kFlagMailHeader));  // not a known name
  EXPECT_FALSE(beyond.HasFlag(kFlagMailHeader));
}

TEST_F(LineAnalysisTest, AMailBlockWithSenderAndSubjectCountsAsAHeading) {
  AddAll({"", "From: Jane Doe <jane@example.org>", "Date: 1 Jan 2000", "Subject: Greetings",
          "", "Body text of the message.", ""});
  Analyse();
  EXPECT_EQ(Counts().mailHeadings, 1);
  EXPECT_EQ(ctx.MailBlock.fromSeen, 0);  // forgotten after the block

  lines.clear();
  AddAll({"", "From: Jane Doe <jane@example.org>", "Date: 1 Jan 2000", "", "Text.", ""});
  Analyse();
  EXPECT_EQ(Counts().mailHeadings, 1);  // no Subject: no heading
}

// ---- Form feeds and blank lines ----

TEST_F(LineAnalysisTest, ALoneFormFeedIsAFormFeedLine) {
  AddAll({"Some plain text of a paragraph.", "\f", "More text."});
  Analyse();
  EXPECT_EQ(Type(1), kTypeFormFeed);

  lines.clear();
  AddAll({"", "- a bullet item with words", "\f", "More text."});
  Analyse();
  EXPECT_EQ(Type(1), kTypeBullet);
  EXPECT_NE(Type(2), kTypeFormFeed);  // after a bullet it goes on through the bullet checks
}

TEST_F(LineAnalysisTest, BlankLinesAreBlankAndCounted) {
  AddAll({"Text.", "", "   ", "More text."});
  Analyse();
  EXPECT_EQ(Type(1), kTypeBlank);
  EXPECT_EQ(Type(2), kTypeBlank);
  EXPECT_EQ(Counts().numBlankLines, 2);
  EXPECT_EQ(Counts().numLines, 4);
}

// A step that takes the line whole proposes its type, which --why names with its rule.
TEST(LineSteps, ABlankLineAndAFormFeedProposeTheirType) {
  const WindowCase cases[] = {
      {"The keeper lights the lamps.\n"
       "\n"
       "Every night they burn.\n",
       2, "2 1 BlankLine . None 0 - - -",
       "proposed by BlankLine: BlankLine (type 1)\n"
       "winner: BlankLine (type 1)"},
      {"The keeper lights the lamps.\n"
       "\f\n"
       "Every night they burn.\n",
       2, "2 2 FormFeed . None 0 - - - \f",
       "proposed by FormFeed: FormFeed (type 2)\n"
       "winner: FormFeed (type 2)"},
  };
  ExpectDumpLines(cases);
}

TEST_F(LineAnalysisTest, PlainTextOutputLeavesEveryLineUntyped) {
  Context textCtx{2, kOutputPlainText};
  FileControl textFc;
  textFc.AttachContext(&textCtx);
  PreHTML line;
  line.SetText("");
  SetLineType(line, kTypeBlank, LineRule::None);
  EXPECT_EQ(line.AnalyseLine(textFc, textCtx), kTypeUntyped);
}

// In plain-text output every line, whatever its shape, is proposed untyped by its step, which
// --why names with its rule.
TEST(LineSteps, PlainTextOutputProposesEveryLineUntyped) {
  Context textCtx{2, kOutputPlainText};
  textCtx.AnalysisPass = 0;
  textCtx.OutputPass = 1;
  FileControl textFc;
  textFc.AttachContext(&textCtx);
  WhyNotes notes;
  textCtx.Why = &notes;
  const char* const texts[] = {"", "1. Introduction", "    int lamps = 3;"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    notes.clear();
    PreHTML line;
    line.SetText(text);
    line.SetStartPosition(textFc, TextPosition(0, 4));
    EXPECT_EQ(line.AnalyseLine(textFc, textCtx), kTypeUntyped);
    EXPECT_EQ(AnalysedWindow::WhyLinesOf(notes, DecisionOf(line)),
              "proposed by PlainTextOutput: PlainTextOutput (type 0)\n"
              "winner: PlainTextOutput (type 0)");
  }
}

// ---- Definition blocks and tagged lines ----

TEST_F(LineAnalysisTest, LinesOfADefineBlockAreNullUntilItsEnd) {
  Add("$_$_DEFINE_BLOCK x", kTagDefineBlock);
  Add("inside the block");
  Add("$_$_END_BLOCK", kTagEndBlock);
  Add("after the block");
  Add("");
  Analyse();
  EXPECT_EQ(Type(0), kTagDefineBlock);
  EXPECT_EQ(Type(1), kTypeNull);
  EXPECT_EQ(Type(2), kTagEndBlock);
  EXPECT_EQ(Type(3), kTypeUntyped);
  EXPECT_EQ(ctx.GetPassTracker(kLocationAnalysis).inDefinitionBlock, 0);
}

TEST_F(LineAnalysisTest, TaggedLinesTakeTheirTagTypeAndOthersAreReported) {
  SetPass(0, 0, 1);
  ctx.CodeLocation = kLocationNone;
  Add("$_$_BEGIN_PRE", kTagBeginPre);
  Add("an alarm definition", kTagAlarmDefinition);
  Add("");
  Analyse();
  EXPECT_EQ(Type(0), kTagBeginPre);
  EXPECT_EQ(Type(1), kTypeUntyped);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Line 2 - UNSUPPORTED CASE: Tagged line type : 1035");
}

// A directive, a line of its block, a tagged line and a line without a type are each proposed
// with the rule that decided them, which --why names with the step.
TEST_F(LineAnalysisTest, DirectivesAndTaggedLinesProposeTheirType) {
  SetPass(0, 0, 1);
  ctx.CodeLocation = kLocationNone;
  WhyNotes why;
  ctx.Why = &why;
  Add("$_$_DEFINE_BLOCK x", kTagDefineBlock);
  Add("inside the block");
  Add("$_$_END_BLOCK", kTagEndBlock);
  Add("$_$_DEFINE_VARIABLE y", kTagDefineVariable);
  Add("$_$_BEGIN_PRE", kTagBeginPre);
  // A line given no type, not even untyped, is made untyped.
  SetLineType(Add("an untagged line"), kTagNone, LineRule::None);
  Add("");
  Analyse();
  ctx.Why = nullptr;
  const struct {
    int type;
    LineRule rule;
    const char* detector;
  } expected[] = {
      {kTagDefineBlock, LineRule::DefinitionOpens, "DefinitionDirective"},
      {kTypeNull, LineRule::InsideDefinition, "DefinitionDirective"},
      {kTagEndBlock, LineRule::DefinitionCloses, "DefinitionDirective"},
      {kTagDefineVariable, LineRule::VariableDefinition, "DefinitionDirective"},
      {kTagBeginPre, LineRule::TaggedLine, "TaggedLine"},
      {kTypeUntyped, LineRule::Untagged, "Untagged"},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(Type(i), expected[i].type);
    EXPECT_EQ(lines[i]->GetDecision().typeRule, expected[i].rule);
    EXPECT_EQ(Proposals(why, i), std::string(expected[i].detector) + " " +
                         std::string(LineRuleName(expected[i].rule)) + " type " +
                         std::to_string(expected[i].type));
  }
}

TEST_F(LineAnalysisTest, ALineWithoutALineNumberIsReported) {
  SetPass(0, 0, 1);
  PreHTML line;
  line.SetText("text");
  (void)line.AnalyseLine(fc, ctx);
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages[0].find("PROGRAM ERROR: Invalid Source line Number!!"), std::string::npos);
}

// ---- Contents lists and change bars ----

TEST_F(LineAnalysisTest, AContentsTitleStartsTheContentsList) {
  AddAll({"Introduction text.", "", "Table of Contents", "", "Some entry", ""});
  Analyse();
  EXPECT_FALSE(lines[0]->HasFlag(kFlagContentsList));
  EXPECT_TRUE(lines[2]->HasFlag(kFlagContentsList));
  EXPECT_EQ(HeadingStateOf(fc).inContentsList, 1);
}

// The list ends so whether or not a chapter number was seen: a pass that parses no section
// numbers (numbered headings off) or takes none of the entries sees none, and a list that
// waited for one would take in the whole document.
TEST_F(LineAnalysisTest, AContentsListEndsEightLinesAfterItsLastLine) {
  for (const int lastChapter : {1, -1}) {
    SCOPED_TRACE(lastChapter);
    Restart();
    ctx.Statistics.headings[0].lastNumber = lastChapter;
    Add("Contents");
    for (int i = 0; i < 9; ++i)
      Add("running text line");
    Analyse();
    EXPECT_TRUE(lines[7]->HasFlag(kFlagContentsList));   // line 8: 7 after the title
    EXPECT_FALSE(lines[8]->HasFlag(kFlagContentsList));  // line 9: 8 after
    EXPECT_EQ(HeadingStateOf(fc).contentsListEnded, 1);
  }
}

// A page break (blank lines, footer, form feed, header) inside a contents list does not end
// it; the same lines without the form feed do.
TEST_F(LineAnalysisTest, AContentsListGoesOnAcrossAPageBreak) {
  struct Case {
    const char* what;
    const char* breakLine;
    bool listGoesOn;
  } const kCases[] = {
      {"form feed", "\f", true},
      {"blank line in its place", "", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    lines.clear();
    HeadingStateOf(fc) = HeadingState();
    ctx.Statistics.headings[0].lastNumber = 1;  // a chapter number was seen
    AddAll({"Table of Contents", "", "   entry one", "   entry two", "", "", "",
            "Author                 Informational                  [Page 1]", c.breakLine,
            "RFC 0000               Storage Notes                  March 2020", "", "",
            "   entry three"});
    Analyse();
    EXPECT_EQ(lines.back()->HasFlag(kFlagContentsList), c.listGoesOn);
    EXPECT_EQ(HeadingStateOf(fc).contentsListEnded, c.listGoesOn ? 0 : 1);
  }
}

// A line ending in a page number after a dot leader is a contents entry whatever its number,
// so the list goes on after it; it ends its own paragraph when no heading test takes it.
TEST_F(LineAnalysisTest, ADotLeaderEntryKeepsTheContentsListGoing) {
  ctx.Statistics.headings[0].lastNumber = 1;
  Add("Contents");
  for (int i = 0; i < 7; ++i)
    Add("   wrapped words of a long entry");
  PreHTML& appendix = Add("   Appendix A.1.   Examples  . . . . . . . . . . . . 47");
  for (int i = 0; i < 7; ++i)
    Add("   wrapped words of a long entry");
  Analyse();
  EXPECT_TRUE(appendix.HasFlag(kFlagContentsList));
  EXPECT_TRUE(appendix.HasFlag(kFlagParagraphEnd));
  EXPECT_TRUE(lines.back()->HasFlag(kFlagContentsList));
  EXPECT_EQ(HeadingStateOf(fc).contentsListEnded, 0);
}

// An entry that ends in its page number is complete: the deeper entry below it, starting
// where its title starts, is no continuation of a hanging paragraph.
TEST_F(LineAnalysisTest, AContentsEntryWithItsPageNumberDoesNotHangOverTheNextEntry) {
  fc.Bool(PolicyId::LookForHangingParagraphs).value = 1;
  AddAll({"", "Table of Contents", "", "      A.1. Older Labels ..................... 78",
          "           A.1.1.  Paper Labels ............ 78", "", "      B.1. Label Stock",
          "           of the store's own make", ""});
  Analyse();
  EXPECT_NE(Type(3), kTypeHangingParagraph);
  EXPECT_NE(Type(4), kTypeHangingContinuation);
  // Without the page number the same layout hangs.
  EXPECT_EQ(Type(6), kTypeHangingParagraph);
  EXPECT_EQ(Type(7), kTypeHangingContinuation);
}

// A lettered contents entry that the bullet test takes ("D.  Changes ..... 53") is whole on
// its line when it ends in its page number: the entry below it is no continuation of it.
TEST_F(LineAnalysisTest, ABulletEndingInItsPageNumberTakesNoContinuation) {
  struct Case {
    const char* entry;
    const char* below;
    bool continues;
  } const kCases[] = {
      {"   D.  Changes from the Old Guide  . . . . . . . 53",
       "       D.1.  Additions  . . . . . . . . . . . . 53", false},
      {"   D.  Changes from the Old Guide", "       D.1.  Additions  . . . . . . . . . . . . 53",
       true},
  };
  fc.Bool(PolicyId::LookForBullets).value = 1;
  fc.Bool(PolicyId::ExpectAlphabeticBullets).value = 1;
  SetPass(0, 0, 1);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.entry);
    lines.clear();
    AddAll({"", "   C.  Delimiting a Name  . . . . . . . . . . 51", c.entry, c.below, ""});
    Analyse();
    EXPECT_TRUE(IsAnyBulletType(Type(2)));
    EXPECT_EQ(Type(3) == kTypeBulletContinuation, c.continues);
  }
}

// A contents entry that ends in its page number takes in no line below it: an unnumbered entry
// set in under its title ("Footnotes ..... 7") stays an entry of its own, while an entry whose
// title runs over two lines is joined.
TEST_F(LineAnalysisTest, AContentsEntryEndingInItsPageNumberIsWhole) {
  struct Case {
    const char* entry;
    const char* below;
    bool joined;
  } const kCases[] = {
      {"       3.2.  Spacing of the Shelves ........ 6",
       "             Footnotes ..................... 7", false},
      {"       3.2.  Spacing of the Shelves", "             and of the Boxes ......... 6", true},
  };
  SetPass(0, 0, 1);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.entry);
    lines.clear();
    AddAll({"", "   3.  Shelves ........................ 5", c.entry, c.below, ""});
    SetLineType(*lines[0], kTypeBlank, LineRule::None);
    SetLineType(*lines[1], kTypeContentsHeading1, LineRule::None);
    SetLineType(*lines[2], kTypeContentsHeading2, LineRule::None);
    (void)lines[3]->AnalyseLine(fc, ctx);
    EXPECT_EQ(Type(3) == kTypeNull, c.joined);
    const std::string below(c.below);
    EXPECT_EQ(std::string(lines[2]->GetText()).find(below.substr(below.find_first_not_of(' '))) !=
                  std::string::npos,
              c.joined);
  }
}

TEST(EndsInDotLeaderPageNumber, NeedsThreeDotsBeforeTheNumber) {
  struct Case {
    const char* text;
    bool entry;
  } const kCases[] = {
      {"   1.1  Scope ........................ 12", true},
      {"Appendix A.1.   Examples  . . . . . . . . 47  ", true},
      {"Purpose...7", true},
      {"Index ... 3", true},
      {"Purpose..7", false},                  // two dots: an ellipsis or a typo
      {"see section 1.2.3 4", false},         // dots inside a number
      {"Scope ........................", false},  // no page number
      {"   1.1  Scope   12", false},           // no leader
      {"...", false},
      {"", false},
      // A leader that runs back to the indent: the blanks before it add no dot.
      {"   . . .7", true},
      {"    .. 7", false},
      {"  \t  12  ", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EndsInDotLeaderPageNumber(c.text), c.entry);
  }
}

// A chapter "1." early in the text that began a contents list of its own, with nothing after
// it, does not use the list up: a contents title later begins the document's own list.
TEST_F(LineAnalysisTest, ALoneChapterLineDoesNotUseTheContentsListUp) {
  AddAll({"1. STATUS OF THIS MEMO", ""});
  for (int i = 0; i < 9; ++i)
    Add("This memo describes how the boxes of the store are labelled.");
  PreHTML& title = Add("                     Table of Contents");
  AddAll({"", "  1. STATUS OF THIS MEMO                                    1", ""});
  Analyse();
  EXPECT_EQ(Type(0), kTypeContentsHeading1);
  EXPECT_TRUE(title.HasFlag(kFlagContentsList));
  EXPECT_EQ(HeadingStateOf(fc).inContentsList, 1);
  EXPECT_EQ(HeadingStateOf(fc).contentsListEnded, 0);
}

// ---- Lines that are plainly no heading ----

// Lines in capitals after a blank line are headings, but not a formula, a segment picture, a
// row of a diagram or a table, a contents entry, a line of codes of two letters, an item of
// a list, a lone letter or an option.
TEST_F(LineAnalysisTest, CapitalsThatAreNoHeading) {
  struct Case {
    const char* text;
    bool heading;
  } const kCases[] = {
      {"GLOSSARY", true},
      {"    LISTEN STATE", true},
      {"    SND.UNA < SEG.ACK =< SND.NXT", false},
      {"        <SEQ=SND.NXT><CTL=RST>", false},
      {"    TCP A                                                TCP B", false},
      {"GLOSSARY ............................................ 79", false},
      {"      TA    DELAY    THROUGHPUT    RELIABILITY", false},
      {"              PR:    120", false},
      {"                O  PR", false},
      {"AUTODIN II", true},
      {"Z39.50", true},
      {"  - PHP:", false},
      {"* C++", false},
      {"\xE2\x80\x98-A\xE2\x80\x99", false},  // an option of a list of options
      {"'--ALL'", false},
      {"-B", false},
      {"X", false},
      {"\xE2\x80\x98X\xE2\x80\x99", false},
      {"A GUIDE TO BOXES", true},
      {"APPENDIX B", true},
  };
  SetPass(0, 0, 1);
  fc.Bool(PolicyId::ExpectCapitalisedHeadings).value = 1;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    lines.clear();
    AddAll({"Some text.", "", c.text, "", "More text."});
    Analyse();
    EXPECT_EQ(Type(2) == kTypeCapitalisedHeading, c.heading);
  }
}

// A no-break space (UTF-8) after a section number or a leading word parts the words as a blank
// does: the analysis pass counts the lines as headings at the depth of their number.
TEST_F(LineAnalysisTest, ANoBreakSpaceEndsTheSectionNumber) {
  struct Case {
    const char* chapter;
    const char* section;
    bool headings;
    int secondWords;  // of level 1
  } const kCases[] = {
      {"1.\xC2\xA0" "Definitions", "1.1.\xC2\xA0What is this FAQ?", true, 0},
      {"Chapter\xC2\xA0" "1.\xC2\xA0" "Definitions", "1.1.\xC2\xA0What is this FAQ?", true, 1},
      {"1.\xC2" "Definitions", "1.1.\xC2What is this FAQ?", false, 0},  // a lone lead byte
  };
  fc.Bool(PolicyId::ExpectContentsList).value = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.section);
    Restart();
    AddAll({"Some text.", "", c.chapter, "", "In this version the clock has been overhauled.", "",
            c.section, "", "More text."});
    Analyse();
    EXPECT_EQ(Type(2), c.headings ? kTypeHeading1 : kTypeUntyped);
    EXPECT_EQ(Type(6), c.headings ? kTypeHeading2 : kTypeUntyped);
    EXPECT_EQ(Counts().headings[0].secondWordCount, c.secondWords);
  }
}

// A line in capitals directly above another in capitals at its own indent begins a list of
// names, one directly above text set in further is the term of a glossary entry, and one
// directly above a table row set in further labels the rows; above a blank line, capitals set
// in further or text at its own indent, it stays a heading.
TEST_F(LineAnalysisTest, CapitalsBeginningAListOrAGlossaryEntryAreNoHeading) {
  struct Case {
    const char* text;
    const char* next;
    bool heading;
  } const kCases[] = {
      {"      UNKNOWN", "      VAX-11/725", false},
      {"   TYCOM", "   UNIVAC-DCT-500", false},
      {"   1   REQUEST", "   2   REPLY", false},
      {"ACK", "          A control bit (acknowledge) occupying no sequence space", false},
      {"   SEGMENT ARRIVES", "       If the state is CLOSED then", false},
      {"   $ AES", "      (N) See: Advanced Encryption Standard.", false},
      {"      UNKNOWN", "", true},
      {"      FTP", "          CONTROL  1000", true},
      {"      FTP", "        Control          1000          (minimize delay)", false},
      {"      SMTP (3)", "        DATA phase       0100", false},
      {"GLOSSARY", "Terms used in this document.", true},
      {"GLOSSARY", "  Terms used in this document.", true},
      {"   LISTEN STATE", "     SND.UNA", true},
  };
  SetPass(0, 0, 1);
  fc.Bool(PolicyId::ExpectCapitalisedHeadings).value = 1;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    lines.clear();
    AddAll({"Some text.", "", c.text, c.next, "", "More text."});
    Analyse();
    EXPECT_EQ(Type(2) == kTypeCapitalisedHeading, c.heading);
  }
}

// A label in capitals ending in a colon at the margin, directly above its body set in further,
// is the title of its section, even where the calculation turned headings in capitals off; a
// glossary's term without the colon, a label set in with the text, a label over capitals or
// over text at its own indent are not, nor is any label where the user turned them off.
TEST_F(LineAnalysisTest, ALabelInCapitalsAboveItsBodyIsAHeading) {
  struct Case {
    const char* text;
    const char* next;
    bool heading;
  } const kCases[] = {
      {"REQUIREMENTS:", "    A C compiler and the make program.", true},
      {"WEB SITE:", "   The program's pages hold the latest release.", true},
      {"ACK", "    A name that was read and printed.", false},
      {"   SETUP:", "          Causes the server to allocate resources.", false},
      {"REQUIREMENTS:", "    CC AND MAKE", false},
      {"REQUIREMENTS:", "  A C compiler and the make program.", false},
  };
  SetPass(0, 0, 1);
  fc.Bool(PolicyId::ExpectCapitalisedHeadings).value = 0;
  for (const bool userSaidNo : {false, true}) {
    fc.Bool(PolicyId::ExpectCapitalisedHeadings).set = userSaidNo ? 1 : 0;
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.text) + (userSaidNo ? " (set off)" : " (calculated off)"));
      lines.clear();
      AddAll({"Some text.", "", c.text, c.next, "", "More text."});
      Analyse();
      EXPECT_EQ(Type(2) == kTypeCapitalisedHeading, c.heading && !userSaidNo);
    }
  }
}

// A title in capitals at the margin, set apart by blank lines, is a heading where the
// calculation turned headings in capitals off once the text of its section shows below it set
// in further; over text at the margin or over capitals, set in itself or below text, it stays
// plain, and where the user turned them off too.
TEST_F(LineAnalysisTest, ATitleInCapitalsApartAboveItsBodyIsAHeading) {
  struct Case {
    const char* above;
    const char* title;
    const char* body;
    bool heading;
  } const kCases[] = {
      {"", "DATA TRANSFER", "   The data is sent in blocks.", true},
      {"", "DATA TRANSFER", "The data is sent in blocks.", false},
      {"", "DATA TRANSFER", "   DT BLOCKS", false},
      {"", "  DATA TRANSFER", "     The data is sent in blocks.", false},
      {"The text before it.", "DATA TRANSFER", "   The data is sent in blocks.", false},
  };
  SetPass(0, 0, 1);
  fc.Bool(PolicyId::ExpectCapitalisedHeadings).value = 0;
  for (const bool userSaidNo : {false, true}) {
    fc.Bool(PolicyId::ExpectCapitalisedHeadings).set = userSaidNo ? 1 : 0;
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.title) + " over " + c.body +
                   (userSaidNo ? " (set off)" : " (calculated off)"));
      Restart();
      AddAll({"Some text.", c.above, c.title, "", c.body, "", "More text."});
      Analyse();
      EXPECT_EQ(Type(2) == kTypeCapitalisedHeading, c.heading && !userSaidNo);
    }
  }
}

// The first line of text of a document is its title when it reads as one and stands apart:
// above a blank line or a page break, or heading a short block of lines that do not run on from
// it; at the margin or about the middle of the page; an editor's mode line at its end does not
// count. A paragraph's first line, a memo's header, a document number, a sentence, a line of
// the page's width, a line set at the right or a line with an assignment is none, nor is a
// line below text, nor any where the user said no.
TEST_F(LineAnalysisTest, TheFirstLineOfTextIsTheTitleWhenItStandsApart) {
  struct Case {
    const char* what;
    std::vector<const char*> lines;
    std::size_t title;  // the line looked at
    bool heading;
  } const kCases[] = {
      {"alone", {"Label Store Protocol", "", "The text."}, 0, true},
      {"below blank lines", {"", "", "Label Store Protocol", "", "The text."}, 2, true},
      {"with a mode line", {"Label NEWS                    -*- outline -*-", "", "* Changes"}, 0,
       true},
      {"over a block set in", {"Label NEWS", "  History of changes.", "  1 May 2020", "", "Text."},
       0, true},
      {"over a line of its own and a page break",
       {"Label NEWS - changes. 2021-02-13", "Please send reports to the list", "\f", "Text."}, 0,
       true},
      {"centred", {"                 Label Store Protocol", "", "The text."}, 0, true},
      {"over a block of three lines",
       {"Label NEWS", "  History of changes.", "  1 May 2020", "  Kept by the team.", "", "T."}, 0,
       false},
      {"a paragraph's first line",
       {"This is a terse description of the new features", "added since the last release.", ""},
       0, false},
      {"a memo's header", {"Network Notes                               A. Writer", "", "Text."},
       0, false},
      {"over a memo's header", {"Network Notes", "Memo: 12                    March 1988", "", "T."},
       0, false},
      {"a document number", {"RFC:  791", "", "The text."}, 0, false},
      {"a sentence", {"Version 1.2 ratified on October 1st, 2022.", "", "The text."}, 0, false},
      {"an assignment", {"label (1.0-1) unstable; urgency=medium", "", "  * Changes."}, 0, false},
      {"set at the right", {"                                                  Label Store", "",
                            "The text."},
       0, false},
      {"as long as the page",
       {"The HTML version of the label store's manual can be found in the package of the", "",
        "The text."},
       0, false},
      {"below text", {"Some text.", "", "Label Store Protocol", "", "The text."}, 2, false},
  };
  SetPass(0, 0, 1);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Restart();
    for (const char* text : c.lines)
      Add(text);
    Analyse();
    EXPECT_EQ(Type(c.title) == kTypeUnderlinedHeading1, c.heading);
  }
  // The user's own "no".
  fc.Bool(PolicyId::UseFirstLineAsHeading).set = 1;
  AnalyseDocument({"Label Store Protocol", "", "The text."});
  EXPECT_EQ(Type(0), kTypeUntyped);
}

// A line in capitals inside a run of short lines of its own shape, set with a blank line
// between them or without, is an entry of a list: between two entries, at the head of a run
// or at its end where the text goes back to the margin. Capitals after a run and above the
// text of their section, between sentences, below the last line of a paragraph, above short
// lines set apart but below no such line, or at an indent of their own stay headings. The
// analysis pass counts just the headings the output pass keeps.
TEST_F(LineAnalysisTest, CapitalsInsideARunOfEntriesAreNoHeading) {
  struct Case {
    std::vector<const char*> lines;
    std::size_t capitals;
    bool heading;
  } const kCases[] = {
      {{"Text.", "", "   abbrev", "", "   ABEND", "", "   accumulator", "", "   ad-hockery"},
       4, false},
      {{"Text.", "", "   AFAIK", "   abbrev", "   accumulator", "   ACK", "", "Text."}, 2, false},
      {{"   Bzzzt! Wrong.", "", "   C", "", "   C", "", "   C Programmer's Disease"}, 2, false},
      {{"Text.", "", "   1TBS", "", "   2", "", "   abbrev", "", "   accumulator"}, 2, true},
      {{"The terms that this file uses are listed in the glossary, one to a", "line", "",
        "GLOSSARY", "", "abbrev", "", "accumulator"},
       3, true},
      {{"   abbrev", "", "   accumulator", "", "   WYSIWYG", "", "THE ENTRIES", "", "Text."},
       4, false},
      {{"   abbrev", "", "   accumulator", "", "   NOTES", "",
        "   The entries above are kept in the order of the letters, small and capital."},
       4, true},
      {{"Thanks.", "", "NOTES", "", "See the web site of the project."}, 2, true},
      {{"   awk", "", "  BASICS", "", "   back door", "", "   backbone"}, 2, true},
      {{"Text.", "", "GLOSSARY", "", "   abbrev", "", "   accumulator", "", "   ACK"}, 2, true},
      {{"   gweep: a word", "", "   [WPI]", "", "   To work on a program through the night."},
       2, false},
  };
  fc.Bool(PolicyId::ExpectCapitalisedHeadings).value = 1;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.lines[c.capitals]);
    int headings[2] = {0, 0};  // found by the analysis pass, by the output pass
    for (int output = 0; output < 2; ++output) {
      Restart();
      SetPass(output == 0, 0, output);
      for (const char* text : c.lines)
        Add(text);
      Analyse();
      if (output != 0) {
        EXPECT_EQ(Type(c.capitals) == kTypeCapitalisedHeading, c.heading);
        for (std::size_t i = 0; i < lines.size(); ++i)
          headings[1] += Type(i) == kTypeCapitalisedHeading ? 1 : 0;
      } else {
        headings[0] = Counts().capitalisedHeadings;
      }
    }
    EXPECT_EQ(headings[0], headings[1]);
  }
}

// A word naming a section announces a heading number after it, unless it opens a bracket: a
// cross-reference at the start of a line of running text is no heading, and leaves the
// heading numbers where they were.
TEST_F(LineAnalysisTest, ABracketedSectionReferenceIsNoHeading) {
  struct Case {
    const char* text;
    int type;
    int lastChapter;
  } const kCases[] = {
      {"Section 3 Reading Labels", kTypeHeading1, 3},
      {"(Section 3) so that regular files can be told apart", kTypeUntyped, 2},
      {"[Section 3] Gives the format of a label", kTypeUntyped, 2},
  };
  fc.Bool(PolicyId::ExpectContentsList).value = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    Restart();
    AddAll({"Some text.", "", "Section 1 Labels", "", "Text of the section.", "",
            "Section 2 Names", "", "Text of the section.", "", c.text, "", "More text."});
    Analyse();
    EXPECT_EQ(Type(10), c.type);
    EXPECT_EQ(ctx.Statistics.headings[0].lastNumber, c.lastChapter);
  }
}

// A numbered title of nearly full width wrapped onto a second line is a heading when that line
// ends the block and starts with a capital, at the title's column or, as a short tail ending
// no sentence, at the number's; a paragraph whose first line runs on is none.
TEST_F(LineAnalysisTest, ATitleWrappedOntoASecondLineIsAHeading) {
  struct Case {
    const char* second;
    const char* third;
    bool heading;
  } const kCases[] = {
      {"Licenses", "", true},
      {"Secondary Licenses", "", true},
      {"      Licenses", "", true},
      {"Licenses.", "", false},
      {"Licenses and all of the works", "", false},
      {"if You fail to comply", "", false},
      {"Licenses", "under the terms of this version of the License.", false},
  };
  fc.Bool(PolicyId::ExpectContentsList).value = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.second) + " / " + c.third);
    Restart();
    AddAll({"Some text.", "", "1. Versions of the License", "", "1.1. New Versions", "",
            "Text of the section.", "",
            "1.2. Distributing Source Code Form that is Incompatible With Further", c.second,
            c.third, "More text."});
    Analyse();
    EXPECT_EQ(Type(8) == kTypeHeading2, c.heading);
  }
}

// A section number needs a title after it; a number alone above a paragraph is a list item.
TEST_F(LineAnalysisTest, ANumberWithoutATitleIsNoHeading) {
  struct Case {
    const char* text;
    bool heading;
  } const kCases[] = {
      {"1. Introduction", true},
      {"1.", false},
      {"1 */", false},
  };
  fc.Bool(PolicyId::ExpectContentsList).value = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    Restart();
    AddAll({"Some text.", "", c.text, "", "In this version the clock has been overhauled."});
    Analyse();
    EXPECT_EQ(Type(2) == kTypeHeading1, c.heading);
  }
}

// A row of a box above its border is no underlined heading; a line of words above a rule is.
TEST_F(LineAnalysisTest, ABoxRowIsNoUnderlinedHeading) {
  struct Case {
    const char* row;
    const char* rule;
    bool heading;
  } const kCases[] = {
      {"   Type and Length", "   -----------------", true},
      {"   | Type | Length |", "   +------+--------+", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.row);
    lines.clear();
    AddAll({"Some text.", "", c.row, c.rule, "", "More text."});
    Analyse();
    EXPECT_EQ(IsUnderlinedHeadingType(Type(2)), c.heading);
  }
}

// Where underlined headings are not expected, a line underlined whole with the character that
// underlines the numbered chapters is a heading at their level, once two chapters showed it.
// The rules overrun the title: a title underlined exactly is a heading on its own account.
TEST_F(LineAnalysisTest, ALineUnderlinedAsTheChaptersAreIsAHeadingAtTheirLevel) {
  struct Case {
    int chapters;
    const char* rule;
    int type;
  } const kCases[] = {
      {2, "--------------------", kTypeUnderlinedHeading1},
      {2, "====================", kTypeUntyped},
      {2, "-------- ---------", kTypeUntyped},
      {1, "--------------------", kTypeUntyped},
  };
  fc.Bool(PolicyId::ExpectUnderlinedHeadings).value = 0;
  fc.Bool(PolicyId::ExpectContentsList).value = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.chapters) + " " + c.rule);
    Restart();
    AddAll({"Some text.", ""});
    if (c.chapters > 1)
      AddAll({"1. Definitions", "--------------", "", "Text of the chapter.", ""});
    AddAll({"2. Grants", "---------", "", "Text of the chapter.", ""});
    const std::size_t title = lines.size();
    AddAll({"Exhibit A - Notice", c.rule, "", "More text."});
    Analyse();
    EXPECT_EQ(Type(title), c.type);
  }
}

TEST_F(LineAnalysisTest, OneBarAtTheEdgeMakesAChangeBarLine) {
  PreHTML& marked = Add("| changed text");
  PreHTML& table = Add("| a | b |");
  Add("");
  Analyse();
  EXPECT_TRUE(marked.HasFlag(kFlagChangeBar));
  EXPECT_STREQ(marked.GetText(), "  changed text");
  EXPECT_STREQ(marked.GetTidy().GetText(), "  changed text");
  EXPECT_STREQ(marked.GetRawCopy().GetText(), "  changed text");
  EXPECT_EQ(marked.GetIndent(), 2);
  EXPECT_EQ(Counts().changeBarLines, 1);
  EXPECT_FALSE(table.HasFlag(kFlagChangeBar));
}

// The words of a line are read before its change bar is blanked out, and stay as read while
// the line's text moves: a bar that opens the line is its first word, so the number after it
// makes no heading, whereas the same line without the bar, or with the bar at its end, is one.
TEST_F(LineAnalysisTest, AChangeBarLineKeepsTheWordsReadBeforeTheBarWasBlanked) {
  struct Case {
    const char* text;
    bool heading;
  } const kCases[] = {
      {"| 1. Introduction", false},
      {"1. Introduction", true},
      {"1. Introduction |", true},
  };
  fc.Bool(PolicyId::ExpectContentsList).value = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    Restart();
    AddAll({"Some text.", "", c.text, "", "In this version the clock has been overhauled."});
    Analyse();
    EXPECT_EQ(Type(2) == kTypeHeading1, c.heading);
  }
}

TEST_F(LineAnalysisTest, ARuleSetSwitchesTheChangeBarAndMailDetectorsOff) {
  fc.SetRuleSet(1, 1);
  PreHTML& marked = Add("| changed text");
  PreHTML& header = Add("Subject: a header");
  Add("");
  Analyse();
  EXPECT_FALSE(marked.HasFlag(kFlagChangeBar));
  EXPECT_FALSE(header.HasFlag(kFlagMailHeader));
}

// ---- Headings ----

TEST_F(LineAnalysisTest, KeyPhrasesMakeHeadingsOfTheirLevel) {
  SetPass(0, 0, 1);
  fc.Text(PolicyId::HeadingKeyPhrases).value = "\"Appendix|Annex,2\",\"Part\"";
  AddAll({"", "Appendix A: tables", "", "Annex B", "", "Part one of many", ""});
  Analyse();
  EXPECT_EQ(Type(1), kTypeKeyPhraseHeading2);
  EXPECT_EQ(Type(3), kTypeKeyPhraseHeading2);
  EXPECT_EQ(Type(5), kTypeKeyPhraseHeading2);  // no level: the pair's position
  EXPECT_TRUE(messages.empty());
}

TEST_F(LineAnalysisTest, AKeyPhraseLevelOutsideOneToSixIsReportedNotUsed) {
  SetPass(0, 0, 1);
  fc.Text(PolicyId::HeadingKeyPhrases).value =
      "\"Part,9\",\"A1\",\"A2\",\"A3\",\"A4\",\"A5\",\"Seventh\",\"Zero,0\"";
  AddAll({"", "Part one", "", "Seventh heaven", "", "Zero hour", ""});
  WhyNotes why;
  ctx.Why = &why;
  Analyse();
  ctx.Why = nullptr;
  for (std::size_t i : {1u, 3u, 5u}) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(IsKeyPhraseHeadingType(Type(i)));
    EXPECT_GE(Type(i), 0);
    // --why names the detector that read the phrase and turned its level down.
    const auto refusal = std::find_if(why.begin(), why.end(), [&](const WhyNote& note) {
      return note.line == static_cast<int>(i) + 1 && note.kind == WhyKind::Refuses &&
             std::string_view(note.detector) == "KeyPhraseHeading";
    });
    ASSERT_NE(refusal, why.end());
    EXPECT_EQ(refusal->rule, LineRule::KeyPhraseHeading);
    EXPECT_EQ(refusal->detail, "a key phrase whose level is outside 1-6");
  }
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0],
            "Line 2 - WARNING: Ignoring \"Heading key phrases\" entry with a level outside 1-6 "
            ": \"Part,9\"");
}

TEST_F(LineAnalysisTest, AnEmptyKeyPhraseMatchesNothing) {
  SetPass(0, 0, 1);
  fc.Text(PolicyId::HeadingKeyPhrases).value = "\"Appendix|,1\"";
  AddAll({"", "Ordinary text line", ""});
  Analyse();
  EXPECT_FALSE(IsKeyPhraseHeadingType(Type(1)));
}

// ---- Paragraphs ----

// A line that shows a definition's separator and is turned down says, under --why, which
// check failed; a definition says nothing of the kind.
TEST_F(LineAnalysisTest, ADefinitionTurnedDownNamesItsCheck) {
  SetPass(0, 0, 1);
  fc.Bool(PolicyId::SearchForDefinitions).value = 1;
  fc.GetDefinitionChars().dashAccepted = 1;
  AddAll({"The words of the store.", "", "ledger - the book by the door", "",
          "--verbose - print each loan", "", "the keeper of the store's ledger - the one", ""});
  WhyNotes why;
  ctx.Why = &why;
  Analyse();
  ctx.Why = nullptr;
  const struct {
    std::size_t line;
    int type;
    const char* refusal;
  } cases[] = {
      {2, kTypeDefinition, nullptr},
      {4, kTypeUntyped, "a separator after a term that opens with no letter or digit"},
      {6, kTypeUntyped, "a term before its separator too long for the page's width"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Type(c.line), c.type);
    const auto refusal = std::find_if(why.begin(), why.end(), [&](const WhyNote& note) {
      return note.line == static_cast<int>(c.line) + 1 && note.kind == WhyKind::Refuses &&
             std::string_view(note.detector) == "Definition";
    });
    if (c.refusal == nullptr) {
      EXPECT_EQ(refusal, why.end());
      continue;
    }
    ASSERT_NE(refusal, why.end());
    EXPECT_EQ(refusal->rule, LineRule::Definition);
    EXPECT_EQ(refusal->detail, c.refusal);
  }
}

TEST_F(LineAnalysisTest, AnIndentedLineAfterAParagraphOpensANewOne) {
  fc.Int(PolicyId::NewParagraphOffset).value = 4;
  struct Case {
    const char* next;
    int type;
  };
  const Case kCases[] = {
      {"back at the margin", kTypeNewParagraph},
      {"    at the offset as well", kTypeNewParagraph},  // all three equal
      {"      further in", kTypeUntyped},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.next);
    lines.clear();
    AddAll({"", "An unindented paragraph line of text", "    indented by four", c.next, ""});
    Analyse();
    EXPECT_EQ(Type(2), c.type);
  }
}

TEST_F(LineAnalysisTest, ShortLinesAreFlagged) {
  AddAll({"", "Short.", "A line of text that is long enough to fill more than half a page.", ""});
  Analyse();
  EXPECT_TRUE(lines[1]->HasFlag(kFlagShortLine));
  EXPECT_FALSE(lines[2]->HasFlag(kFlagShortLine));
}

// The settings that decide lines alone propose what they decide, which --why names: the first
// line a heading, each line of text a paragraph, each line ending its paragraph.
TEST_F(LineAnalysisTest, TheSettingsThatDecideLinesAlonePropose) {
  SetPass(0, 0, 1);
  ctx.CodeLocation = kLocationNone;
  fc.Bool(PolicyId::UseFirstLineAsHeading).value = 1;
  fc.Bool(PolicyId::TreatEachLineAsAParagraph).value = 1;
  fc.Bool(PolicyId::PreserveLineStructure).value = 1;
  WhyNotes why;
  ctx.Why = &why;
  AddAll({"The Keeper's Book", "first line of text", ""});
  Analyse();
  ctx.Why = nullptr;
  EXPECT_EQ(Type(0), kTypeUnderlinedHeading1);
  EXPECT_EQ(Proposals(why, 0), "FirstLineAsHeading FirstLineAsHeading type 111");
  EXPECT_EQ(Type(1), kTypeNewParagraph);
  EXPECT_EQ(lines[1]->GetDecision().paragraphEndRule, LineRule::LineStructureKept);
  EXPECT_EQ(Proposals(why, 1),
            "EachLineAParagraph EachLineAParagraph type 3\n"
            "LineStructureKept LineStructureKept ends paragraph");
}

TEST_F(LineAnalysisTest, TreatEachLineAsAParagraph) {
  fc.Bool(PolicyId::TreatEachLineAsAParagraph).value = 1;
  AddAll({"", "first line of text", "second line of text", ""});
  Analyse();
  EXPECT_EQ(Type(1), kTypeNewParagraph);
  EXPECT_EQ(Type(2), kTypeNewParagraph);
}

// A '>' near the start of a line marks a quotation, unless it is the head of an arrow drawn
// with '-' or '=' ("==>| M|" in a drawing) or follows a colon.
TEST_F(LineAnalysisTest, AnArrowHeadIsNoQuotationMark) {
  const struct {
    const char* text;
    bool quoted;
  } kCases[] = {
      {"> a line of the message replied to", true},
      {">> a line quoted twice over", true},
      {"    ====>| M|    |  Optical  |", false},
      {"  ==> the next step", false},
      {"  --> the next step", false},
      {"  :> a smile", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    AnalyseDocument({"", "Some text above.", "", c.text, "", "Some text below.", ""});
    EXPECT_EQ(Type(3) == kTypeQuoted, c.quoted) << Type(3);
  }
}

// ---- The review round a roll-out line ----

namespace {

class RollOutReviewTest : public LineAnalysisTest {
 protected:
  void SetUp() override {
    LineAnalysisTest::SetUp();
    SetPass(0, 0, 1);
  }
  PreHTML& Typed(const char* text, int type, unsigned flags = 0) {
    PreHTML& line = Add(text);
    // An untyped line is one no verdict has decided.
    if (type != kTypeUntyped)
      SetLineType(line, type, LineRule::None);
    // The roll-out is a verdict of its own; the other bits are flags.
    if ((flags & kFlagRollOut) != 0)
      KeepAsLaidOut(line, fc, LayoutStrength::None, LayoutRule::ColumnLayout);
    if ((flags & ~kFlagRollOut) != 0)
      line.SetFlag(flags & ~kFlagRollOut, true);
    return line;
  }
};

TEST_F(RollOutReviewTest, ARuleUnderACaptionJoinsTheBlockBelow) {
  const struct {
    const char* name;
    int aboveCaption;
    int captionType;
    int ruleType;
    bool joins;
  } kCases[] = {
      {"rule line", kTypeBlank, kTypeUntyped, kTypeLine, true},
      {"underline", kTypeBlank, kTypeUntyped, kTypeHeaderNull, true},
      {"no blank above the caption", kTypeUntyped, kTypeUntyped, kTypeLine, false},
      {"caption already typed", kTypeBlank, kTypeNewParagraph, kTypeLine, false},
      {"no rule", kTypeBlank, kTypeUntyped, kTypeUntyped, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    Typed("", c.aboveCaption);
    PreHTML& caption = Typed("Name      Size", c.captionType);
    PreHTML& rule = Typed("--------  ----", c.ruleType);
    PreHTML& block = Typed("alpha     12", kTypeUntyped, kFlagRollOut);
    block.ReviewRollOutLine(fc, ctx);
    EXPECT_EQ(rule.HasFlag(kFlagRollOut), c.joins);
    EXPECT_EQ(caption.HasFlag(kFlagRollOut), c.joins);
    EXPECT_EQ(rule.GetLayoutMark().strength,
              c.joins ? LayoutStrength::Block : LayoutStrength::None);
    EXPECT_EQ(caption.GetLayoutMark().strength,
              c.joins ? LayoutStrength::Caption : LayoutStrength::None);
  }
}

// A rule that opens a paragraph right above a roll-out line of strokes alone is the top edge
// of that drawing; a rule under text, one across the page, or one over the row of a table
// keeps its own type.
TEST_F(RollOutReviewTest, ARuleOpeningADrawingJoinsIt) {
  const struct {
    const char* name;
    int above;
    LineRule ruleRule;
    const char* below;
    bool joins;
  } kCases[] = {
      {"after a blank line", kTypeBlank, LineRule::RuleLine, "   |                    |", true},
      {"over strokes and joints", kTypeBlank, LineRule::RuleLine, "   |    +    |    |", true},
      {"over the row of a table", kTypeBlank, LineRule::RuleLine, "   Name      Value", false},
      {"under text", kTypeUntyped, LineRule::RuleLine, "   |                    |", false},
      {"across the page", kTypeBlank, LineRule::PageWideRule, "   |                    |", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    Typed(c.above == kTypeBlank ? "" : "Some text", c.above);
    PreHTML& rule = Add("   -----------------------------------");
    SetLineType(rule, kTypeLine, c.ruleRule);
    // The underline test records a rule across the page as such beside its rule.
    if (c.ruleRule == LineRule::PageWideRule)
      Decide(rule, fc, Verdict().Fact(&LineFacts::pageWideRule));
    PreHTML& block = Typed(c.below, kTypeUntyped, kFlagRollOut);
    block.ReviewRollOutLine(fc, ctx);
    EXPECT_EQ(rule.HasFlag(kFlagRollOut), c.joins);
    EXPECT_EQ(rule.GetLineType(), c.joins ? kTypeUntyped : kTypeLine);
    EXPECT_EQ(rule.GetLineRule() == LineRule::RuleInDrawnBlock, c.joins);
  }
}

// The lines between a drawing's roll-out block and the blank line above it (a legend, a title,
// the top of a box that scored as a rule) are drawn with it once a line of the block shows a
// drawing mark; a sentence, a heading or a long run of lines stays out.
TEST_F(RollOutReviewTest, TheFirstLinesOfADrawingJoinItsBlock) {
  struct Opening {
    const char* text;
    int type;
  };
  const struct {
    const char* name;
    std::vector<Opening> opening;
    const char* marked;
    bool joins;
  } kCases[] = {
      {"a legend of arrows", {{"Legend:  === one-to-one, ==> one-to-many", kTypeUntyped}},
       "   +-----+---->| B |", true},
      {"a title over the top of a box",
       {{"Output Handler", kTypeUntyped}, {"        _______", kTypeLine}, {"       / Begin \\", kTypeUntyped}},
       "           |<-------.", true},
      {"no drawing mark below", {{"Legend:  === one-to-one", kTypeUntyped}}, "   |     |", false},
      {"a sentence", {{"The figure below shows how the parts of the system meet:", kTypeUntyped}},
       "   +-----+---->| B |", false},
      {"a heading", {{"Overview", kTypeHeading2}}, "   +-----+---->| B |", false},
      {"more lines than a drawing opens with",
       {{"a", kTypeUntyped}, {"b", kTypeUntyped}, {"c", kTypeUntyped}, {"d", kTypeUntyped},
        {"e", kTypeUntyped}, {"f", kTypeUntyped}, {"g", kTypeUntyped}},
       "   +-----+---->| B |", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    Typed("", kTypeBlank);
    std::vector<PreHTML*> opening;
    for (const Opening& line : c.opening)
      opening.push_back(&Typed(line.text, line.type));
    Typed("   +-----+", kTypeUntyped, kFlagRollOut);
    Typed("   |  A  |", kTypeUntyped, kFlagRollOut);
    PreHTML& marked = Typed(c.marked, kTypeUntyped, kFlagRollOut);
    marked.ReviewRollOutLine(fc, ctx);
    for (const PreHTML* line : opening) {
      SCOPED_TRACE(line->GetText());
      EXPECT_EQ(line->HasFlag(kFlagRollOut), c.joins);
      EXPECT_EQ(line->GetLineRule() == LineRule::OpensDrawing, c.joins);
      if (c.joins) {
        EXPECT_EQ(line->GetLineType(), kTypeUntyped);
        EXPECT_EQ(line->GetLayoutMark().strength, LayoutStrength::Block);
      }
    }
  }
}

// A title over a framed table took the frame's top for its underline; drawn with the frame, the
// title is plain again and the frame's top a line of the drawing, written as drawn.
TEST_F(RollOutReviewTest, AFrameTakenForAnUnderlineIsDrawnWithItsTitle) {
  Typed("", kTypeBlank);
  PreHTML& title = Typed("   Table 2.  Mnemonics", kTypeUntyped, kFlagUnderlined);
  PreHTML& frame = Typed("*=====================*", kTypeHeaderNull, kFlagRollOut);
  Typed("| breve  |  (   | tr  |", kTypeUntyped, kFlagRollOut);
  PreHTML& marked = Typed("|--------+------+-----|", kTypeUntyped, kFlagRollOut);
  marked.ReviewRollOutLine(fc, ctx);
  EXPECT_TRUE(title.HasFlag(kFlagRollOut));
  EXPECT_FALSE(title.HasFlag(kFlagUnderlined));
  EXPECT_EQ(frame.GetLineType(), kTypeUntyped);
  EXPECT_EQ(frame.GetLineRule(), LineRule::OpensDrawing);
}

TEST_F(RollOutReviewTest, LinesBetweenMailHeadersJoinTheHeaderBlock) {
  for (int gap : {0, 1, 3, 4}) {
    SCOPED_TRACE(gap);
    lines.clear();
    Typed("", kTypeBlank);
    PreHTML& header = Typed("From: someone", kTypeUntyped, kFlagMailHeader);
    for (int i = 0; i < gap; ++i)
      Typed("    folded value", kTypeUntyped);
    PreHTML& last = Typed("Subject: a note", kTypeUntyped, kFlagMailHeader | kFlagRollOut);
    last.ReviewRollOutLine(fc, ctx);
    const bool reached = gap < 4;  // the header must lie within four lines
    EXPECT_EQ(header.HasFlag(kFlagRollOut), reached);
    for (int i = 0; i < gap; ++i) {
      const PreHTML& between = *lines[static_cast<std::size_t>(2 + i)];
      EXPECT_EQ(between.HasFlag(kFlagMailHeader), reached);
      EXPECT_EQ(between.HasFlag(kFlagRollOut), reached);
      EXPECT_EQ(between.GetLayoutMark().strength,
                reached ? LayoutStrength::Block : LayoutStrength::None);
    }
    EXPECT_FALSE(lines[0]->HasFlag(kFlagRollOut));
  }
}

TEST_F(RollOutReviewTest, OnlyAMailHeaderRollOutLineReachesForItsHeader) {
  PreHTML& header = Typed("From: someone", kTypeUntyped, kFlagMailHeader);
  PreHTML& between = Typed("    folded value", kTypeUntyped);
  PreHTML& plain = Typed("alpha     12", kTypeUntyped, kFlagRollOut);
  plain.ReviewRollOutLine(fc, ctx);
  EXPECT_FALSE(header.HasFlag(kFlagRollOut));
  EXPECT_FALSE(between.HasFlag(kFlagMailHeader));
}

// ---- Code samples ----

// In the output pass, with the policies a long manual gets (text at column 0, code indented):
// the lines of an indented piece of code are one roll-out block, whatever their second words line up with, and the prose around
// it stays prose.
class CodeSampleTest : public LineAnalysisTest {
 protected:
  void SetUp() override {
    LineAnalysisTest::SetUp();
    SetPass(0, 0, 1);
    fc.Bool(PolicyId::LookForPreformattedText).value = 1;
    fc.Bool(PolicyId::ExpectCodeSamples).value = 1;
    fc.Bool(PolicyId::LookForHangingParagraphs).value = 1;
    fc.Int(PolicyId::NewParagraphOffset).value = -1;
    fc.Int(PolicyId::PageWidth).value = 79;
    FileControl::IndentPositions& indents = fc.GetIndentPositions();
    indents.count = 3;
    indents.positions[1] = 4;
    indents.positions[2] = 7;
  }
  // The indices of the roll-out lines.
  std::set<std::size_t> RollOutLines() const {
    std::set<std::size_t> found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i]->HasFlag(kFlagRollOut))
        found.insert(i);
    }
    return found;
  }
};

TEST_F(CodeSampleTest, AnIndentedBlockOfCodeIsOneRollOutBlock) {
  AddFixture("code-libpng.txt");
  Analyse();
  const std::set<std::size_t> code = {6, 8, 9, 19, 20, 21, 23, 24};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(std::string(lines[i]->GetText()));
    if (lines[i]->IsEmpty())
      continue;
    EXPECT_EQ(lines[i]->HasFlag(kFlagRollOut), code.count(i) == 1);
    EXPECT_NE(Type(i), kTypeHangingParagraph);
    EXPECT_NE(Type(i), kTypeHangingContinuation);
  }
}

// Blank lines and the prose of a comment inside a function of a manual: while the function's
// '{' or its "/*" is open, every line down to its '}' belongs to the one block of code; the
// blank line after it and the text at the document's own column stay outside.
TEST_F(CodeSampleTest, ABlockLeftOpenHoldsItsBlankLinesAndCommentProse) {
  AddFixture("code-comment-blank-lines.txt");
  Analyse();
  std::set<std::size_t> code;
  for (std::size_t i = 1; i <= 32; ++i)
    code.insert(i);
  for (std::size_t i = 34; i <= 47; ++i)
    code.insert(i);
  EXPECT_EQ(RollOutLines(), code);
  for (const std::size_t i : code) {
    SCOPED_TRACE(std::string(lines[i]->GetText()));
    EXPECT_TRUE(lines[i]->IsEmpty() || lines[i]->HasFlag(kFlagSampleCode));
  }
}

// Where the open block ends: a line shallower than the line that opened it, more blank lines
// in a row than code holds, a line at the opening column that is no source, and after a blank
// line outside a comment any line that is no source. A blank line joins only when the code
// goes on below it.
TEST_F(CodeSampleTest, AnOpenBlockEndsWhereItsTextDoes) {
  struct Case {
    const char* name;
    std::vector<const char*> texts;
    std::set<std::size_t> rollOut;
  };
  const Case kCases[] = {
      {"prose at the text column after an unclosed brace",
       {"", "    if (!png_ptr) {", "       return ERROR;", "",
        "Next, png_struct and png_info need to be allocated and initialized.", ""},
       {1, 2}},
      {"a comment's prose goes on over a blank line",
       {"", "    /* Do any setup here,", "       including any of the", "",
        "       transformations. */", "", "Next, the text."},
       {1, 2, 3, 4}},
      {"prose at the opening column of a comment",
       {"", "    /* A comment", "       that runs on", "",
        "    Prose at the column of the comment.", ""},
       {1, 2}},
      {"prose at the opening column after a blank line outside a comment",
       {"", "    int main(void) {", "       run();", "",
        "    The function above never returns to its caller.", ""},
       {1, 2}},
      {"source at the opening column after a blank line",
       {"", "    int main(void) {", "       run();", "", "    }", "", "Next, the text."},
       {1, 2, 3, 4}},
      {"four blank lines end it",
       {"", "    /* A comment", "       that runs on", "", "", "", "",
        "       and more prose.", ""},
       {1, 2}},
      {"code at the text column opens nothing",
       {"", "int main(void) {", "", "The function above never returns.", ""},
       {1}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    AnalyseDocument(c.texts);
    EXPECT_EQ(RollOutLines(), c.rollOut);
  }
}

// A comment opened at the start of a line holds the lines below it that go on with it ("*
// text" one column in) as source, at the document's own column too: a "*" there is the
// comment's margin, not the mark of a list item. A page that ends inside the comment pads its
// foot with blank lines, and the comment goes on under the next page's head.
TEST_F(CodeSampleTest, ACommentOpenedAtALineStartHoldsItsStarredLines) {
  fc.Bool(PolicyId::LookForBullets).value = 1;
  fc.SetBulletsActive(1);
  struct Case {
    const char* name;
    std::vector<const char*> texts;
    std::set<std::size_t> code;
  };
  const Case kCases[] = {
      {"a documentation comment at the text column",
       {"", "/*!\\file codec_internal.h", " * \\brief Describes the decoder interface.", " *",
        " * This file defines the private structures of an algorithm.", " *",
        " * To create a decoder class, an interface structure is put",
        " * into the global namespace:", " */", "", "Next, the text."},
       {1, 2, 3, 4, 5, 6, 7, 8}},
      {"a comment closed on its own line opens nothing",
       {"", "/* One remark. */", "Next, the text.", ""},
       {1}},
      {"the foot of a page inside the comment",
       {"", "    /* A comment", "     * that runs to the foot of the page", "", "", "", "", "",
        "Author                  Informational                    [Page 2]", "\f",
        "RFC 9999                Codec Interface                  May 2000", "", "",
        "     * and goes on here", "     * to its end below.", "", "Next, the text."},
       {1, 2, 13, 14}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    AnalyseDocument(c.texts);
    std::set<std::size_t> code;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_FALSE(IsAnyBulletType(Type(i))) << lines[i]->GetText();
      if (lines[i]->HasFlag(kFlagSampleCode))
        code.insert(i);
    }
    EXPECT_EQ(code, c.code);
  }
}

// The '*' margin of a comment opened above ("/*" over " * Defines a set of replicas") is no
// bullet even where code samples are not expected: the comment, its opener included, is kept
// line for line as program source. A '*' item after a comment that closed, or after prose,
// is a bullet still.
TEST_F(LineAnalysisTest, TheStarMarginOfACommentIsNoBullet) {
  SetPass(0, 0, 1);
  fc.Bool(PolicyId::LookForBullets).value = 1;
  fc.Bool(PolicyId::ExpectCodeSamples).value = 0;
  fc.Text(PolicyId::BulletPointCharacters).value = "*";
  fc.SetBulletsActive(1);
  struct Case {
    const char* name;
    std::vector<const char*> texts;
    std::set<std::size_t> comment;  // the lines taken as the comment
    std::set<std::size_t> bullets;
  };
  const Case kCases[] = {
      {"a comment over a declaration",
       {"", "   /*", "    * Defines a set of replicas sharing",
        "    * a common value of the rootpath.", "    */", "   struct  fs_locations_item4 {", ""},
       {1, 2, 3, 4},
       {}},
      {"a margin one column off belongs to no comment",
       {"", "   /*", "   * Defines a set of replicas sharing", ""},
       {},
       {2}},
      {"items after a comment that closed on its line",
       {"", "   /* one remark */", "    * the first item of a list", ""},
       {},
       {2}},
      {"items after prose",
       {"", "The replicas:", "* the first item", "* the second item", ""},
       {},
       {2, 3}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    AnalyseDocument(c.texts);
    std::set<std::size_t> comment;
    std::set<std::size_t> bullets;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i]->GetLineRule() == LineRule::CommentMargin) {
        comment.insert(i);
        EXPECT_TRUE(lines[i]->HasFlag(kFlagRollOut)) << lines[i]->GetText();
      }
      if (IsAnyBulletType(Type(i)))
        bullets.insert(i);
    }
    EXPECT_EQ(comment, c.comment);
    EXPECT_EQ(bullets, c.bullets);
  }
}

// A module's block goes on over a page break: the page's foot, the form feed and the next
// page's head carry it on, and the blank lines under the head stay outside the code.
TEST_F(CodeSampleTest, AnOpenBlockGoesOnOverAPageBreak) {
  AddAll({"", "     module ietf-netconf-acm {", "       prefix \"nacm\";", "", "",
          "Bierman & Bjorklund          Standards Track                   [Page 27]", "\f",
          "RFC 6536                          NACM                        March 2012", "", "",
          "       description", "         \"Initial version\";", "       reference",
          "         \"RFC 6536: Network Configuration Protocol (NETCONF)",
          "                    Access Control Model\";", "     }", "", "Next, the text."});
  Analyse();
  std::set<std::size_t> code;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i]->HasFlag(kFlagSampleCode))
      code.insert(i);
  }
  EXPECT_EQ(code, (std::set<std::size_t>{1, 2, 10, 11, 12, 13, 14, 15}));
  EXPECT_FALSE(lines[8]->HasFlag(kFlagRollOut));
  EXPECT_FALSE(lines[9]->HasFlag(kFlagRollOut));
}

}  // namespace

// ---- Entries of one line in a list of hanging entries ----

namespace {

class ReferenceListTest : public LineAnalysisTest {
 protected:
  void SetUp() override {
    LineAnalysisTest::SetUp();
    SetPass(0, 0, 1);
    fc.Bool(PolicyId::LookForHangingParagraphs).value = 1;
    fc.Bool(PolicyId::LookForPreformattedText).value = 1;
    fc.Bool(PolicyId::LookForBullets).value = 1;
    fc.Bool(PolicyId::ExpectAlphabeticBullets).value = 1;
    fc.SetBulletsActive(1);
    fc.GetIndentPositions().count = 0;  // items at any indent
    fc.Int(PolicyId::NewParagraphOffset).value = -1;
    fc.Int(PolicyId::PageWidth).value = 72;
  }
  // The index of the first line that holds text.
  std::size_t LineOf(std::string_view text) const {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (std::string_view(lines[i]->GetText()).find(text) != std::string_view::npos)
        return i;
    }
    ADD_FAILURE() << "no line holds " << text;
    return 0;
  }
};

}  // namespace

// A reference list across a page break: the entry that fits on one line hangs as the entries
// around it do.
TEST_F(ReferenceListTest, AnEntryOfOneLineHangsLikeTheEntriesAroundIt) {
  AddFixture("references-one-line-entry.txt");
  Analyse();
  for (const char* label : {"[RFC1736]", "[RFC1808]", "[RFC2046]", "[RFC2141]", "[RFC2396]"}) {
    SCOPED_TRACE(label);
    EXPECT_EQ(Type(LineOf(label)), kTypeHangingParagraph);
  }
  EXPECT_EQ(Type(LineOf("November 1996.")), kTypeHangingContinuation);
}

// Which one-line entries take the hang: the lines of each case are analysed as a document; the
// line holding `probe` is a hanging paragraph or not.
TEST_F(ReferenceListTest, WhichEntriesOfOneLineHang) {
  struct Case {
    const char* name;
    std::vector<const char*> texts;
    const char* probe;
    bool hangs;
  } const kCases[] = {
      {"below a hanging entry",
       {"", "   [A1]  Alpha, B., \"A Title of Some Length\",", "         RFC 1, May 1990.", "",
        "   [A2]  Gamma, D., \"Other\", RFC 2, June 1991.", ""},
       "[A2]", true},
      {"opening the list above a hanging entry",
       {"", "   [R1]  Packets are at least one byte.", "",
        "   [R2]  No implicit frame length is larger than 1275 bytes.", "",
        "   [R3]  Code 1 packets have an odd total length, N, so that", "         (N-1)/2 is an integer.",
        ""},
       "[R1]", true},
      {"a label longer than the hang, its text one blank after it",
       {"", "    [Ref8]  McCloghrie, K., and M. Rose, \"Management Information",
        "            Base for network management\", RFC 1213, March 1991.", "",
        "    [Ref10] Moy, J., \"OSPF Version 2\", RFC 1583, March 1994.", ""},
       "[Ref10]", true},
      {"text as far from its label as the neighbour's is",
       {"", "   [NEXT-HOP] Almquist, P., \"Ruminations on the Next Hop,",
        "              Work in Progress.", "", "   [IDRP] Hares, S., \"IDRP for IP\", Work in Progress.",
        ""},
       "[IDRP]", true},
      {"below an entry after a page break",
       {"", "   [A1]  Alpha, B., \"A Title of Some Length\",", "         RFC 1, May 1990.", "", "",
        "Alpha, et al.               Standards Track                    [Page 47]", "\f",
        "RFC 9999                    Some Protocol                     January 2005", "", "",
        "   [A2]  Gamma, D., \"Other\", RFC 2, June 1991.", ""},
       "[A2]", true},
      // Prose that opens with a reference runs on into its next line.
      {"a paragraph that starts with a reference",
       {"", "   [A1]  Alpha, B., \"A Title of Some Length\",", "         RFC 1, May 1990.", "",
        "   [A2] discusses security considerations for NATs that handle IP",
        "   and unicast (UDP) traffic.", ""},
       "[A2]", false},
      {"indented deeper than the entries",
       {"", "   [A1]  Alpha, B., \"A Title of Some Length\",", "         RFC 1, May 1990.", "",
        "      [A2]  Gamma, D., \"Other\", RFC 2, June 1991.", ""},
       "[A2]", false},
      {"no bracketed label",
       {"", "   [A1]  Alpha, B., \"A Title of Some Length\",", "         RFC 1, May 1990.", "",
        "   A2    Gamma, D., \"Other\", RFC 2, June 1991.", ""},
       "A2 ", false},
      {"its text neither at the column nor as far from its label",
       {"", "   [A1]   Alpha, B., \"A Title of Some Length\",", "          RFC 1, May 1990.", "",
        "   [A2]  Gamma, D., \"Other\", RFC 2, June 1991.", ""},
       "[A2]", false},
      {"below a paragraph",
       {"", "   Some text of a paragraph, set out over one line.", "",
        "   [A2]  Gamma, D., \"Other\", RFC 2, June 1991.", ""},
       "[A2]", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    AnalyseDocument(c.texts);
    EXPECT_EQ(Type(LineOf(c.probe)) == kTypeHangingParagraph, c.hangs);
  }
}

// An entry of one line whose text is a URL reads as two columns before the entry below it
// shows the hang; taking the hang, it is text like its neighbours, no pre-formatted line whose
// region would write it apart from the group its label opens.
TEST_F(ReferenceListTest, AnEntryOfOneLineHoldingAUrlHangsAsText) {
  AnalyseDocument({"7. References", "",
                   "   [IANA]          http://www.iana.org/assignments/multicast-addresses", "",
                   "   [RFC1930]       Hawkinson J. and T. Bates, \"Guidelines for",
                   "                   creation, selection, and registration of an",
                   "                   Autonomous System (AS)\", RFC 1930, March 1996.", ""});
  const std::size_t entry = LineOf("[IANA]");
  EXPECT_EQ(Type(entry), kTypeHangingParagraph);
  EXPECT_FALSE(lines[entry]->HasFlag(kFlagRollOut));
}

// Where an entry's text runs on, a line that opens with an author's initial continues it; a
// lettered list under an entry that introduces it stays a list.
TEST_F(ReferenceListTest, AnInitialWhereAnEntryRunsOnIsNoLetteredItem) {
  struct Case {
    const char* name;
    std::vector<const char*> texts;
    const char* probe;
    bool continues;
  } const kCases[] = {
      {"on the entry's second line",
       {"", "   [RFC5088]     Le Roux, JL., Ed., Vasseur, JP., Ed., Ikejiri, Y., and",
        "                 R. Zhang, \"OSPF Protocol Extensions for Path",
        "                 Computation Element (PCE) Discovery\", RFC 5088, January", "                 2008.",
        ""},
       "R. Zhang", true},
      {"on a later line",
       {"", "   [RFC7173]  Yong, L., Eastlake 3rd, D., Aldrin, S., and J.",
        "              Hudson, \"Transparent Interconnection\", RFC 7173, and",
        "              A. Banerjee, \"Another Title\", RFC 7177, May 2014.", ""},
       "A. Banerjee", true},
      {"under an entry that ends with a colon",
       {"", "   [R3]  Code 1 packets have two forms of their length:",
        "         A. Odd total length, so that half is whole", "         B. Even length",
        ""},
       "A. Odd", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    AnalyseDocument(c.texts);
    const int type = Type(LineOf(c.probe));
    EXPECT_EQ(type == kTypeHangingContinuation, c.continues) << type;
    EXPECT_EQ(IsAnyBulletType(type), !c.continues) << type;
  }
}

// ---- Drawings ----

// The lines of a drawing line up under each other's strokes: a stroke at a hanging position,
// or a dash that opens a line of a drawing, is no label, so the drawing is not cut into
// hanging paragraphs and list items. A term at the hanging position still hangs.
TEST_F(LineAnalysisTest, LinesOfADrawingTakeNoHangingOrBulletType) {
  struct Case {
    const char* name;
    std::vector<const char*> texts;
    std::size_t line;
    int hangingPosition;
    bool hangsOrBullet;
  };
  const Case kCases[] = {
      {"a stroke at a hanging position",
       {"", "   +---------+        +---------+", "   |      +-+|Request |+-+   +-+|",
        "   |      |C||------->||S|   |C||", ""},
       2,
       10,
       false},
      {"a dash that opens a line of a drawing",
       {"", "                +--------+", "           ACK  |        |",
        "           -    |        +------------>+", "                |  Timer H fires      |", ""},
       3,
       16,
       false},
      {"a term at the hanging position",
       {"", "   Key       asks the server for something that it", ""},
       1,
       13,
       true},
  };
  fc.Bool(PolicyId::LookForBullets).value = 1;
  fc.Bool(PolicyId::LookForHangingParagraphs).value = 1;
  SetPass(0, 0, 1);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fc.GetHangingPositions().count = 1;
    fc.GetHangingPositions().positions[0] = c.hangingPosition;
    lines.clear();
    for (const char* text : c.texts)
      Add(text);
    Analyse();
    const int type = Type(c.line);
    EXPECT_EQ(type == kTypeHangingParagraph || IsAnyBulletType(type), c.hangsOrBullet) << type;
  }
}
