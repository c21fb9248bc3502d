/*
 * Tests of the RTF reader's statement loop. Each test writes a small document into a temporary
 * folder, or names a fixture, and opens it with an RTFFile. It then pulls statements with
 * GetNextStatement until that returns false and compares each line's text, type, flags and region
 * code with what is expected. The fixture's RtfSetup holds the policies (fc) and the context (ctx)
 * that the reader and the test share; the pass flags set in ctx decide which pass the reader acts
 * as. Reported messages collect in s.messages and diagnostic-callback text in progress. Two
 * RTFFile subclasses override the title-tag and line-tag hooks to record what reaches them.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "analysis/PreHTML.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "rtf/RTFFile.h"
#include "rtf/RtfTestSetup.h"
#include "support/TestFiles.h"
#include "policy/TableAnalysisPolicies.h"
#include "text/StatementTypes.h"
#include "text/TextFile.h"

namespace {

// One statement as the expectations compare it: its text and line type. The defaulted == compares
// both fields, so vectors of Read compare element by element.
struct Read {
  std::string text;
  int type;
  bool operator==(const Read&) const = default;
};

// Lets gtest print a mismatching Read as {"text", type} in failure output.
std::ostream& operator<<(std::ostream& out, const Read& r) {
  return out << "{\"" << r.text << "\", " << r.type << "}";
}

// The fuller record that ReadFileWithFlags keeps. flags holds the line's flag bits such as
// kFlagUserRegion, and region is the line's GetSpecialFormat value, which is 4 inside a PRE region
// in RegionsCarryTheirFlagsAndCode.
struct ReadWithFlags {
  std::string text;
  int type;
  unsigned flags;
  int region;
};

// Builds a path from the fixtures directory fixed at build time, e.g.
// Fixture("include-missing.txt") gives "<fixtures>/rtf/include/include-missing.txt".
std::string Fixture(const std::string& name) {
  return std::string(KELVANE_FIXTURES_DIR) + "/rtf/include/" + name;
}

// Reads documents through the statement reader of the passes, as the driver does.
class StatementReader : public ::testing::Test {
 protected:
  // Runs before each test. It sets reporting level 10 in the policies, where a pass would read it,
  // and in the handler itself. The callback keeps diagnostic text such as the include-opened
  // notice in progress, apart from s.messages.
  void SetUp() override {
    s.fc.Int(PolicyId::ErrorReportingLevel).value = 10;
    // Line messages go straight to the handler, which the passes set up from the policies.
    s.ctx.GetLogErrorHandler().SetLevel(10);
    s.ctx.GetLogErrorHandler().SetDiagnosticCallback(
        [this](const char* text) { progress.emplace_back(text); });
  }

  // Exactly one of the three pass flags is set for pass 1, 2 or 3; any other number clears all
  // three.
  void SetPass(int pass) {
    s.ctx.AnalysisPass = pass == 1;
    s.ctx.ContentsPass = pass == 2;
    s.ctx.OutputPass = pass == 3;
  }

  // Reads a whole file as the given pass with a fresh reader on the shared context. A failed open
  // is a test failure that names the path. Every statement must leave ctx.CodeLocation at
  // kLocationNone.
  std::vector<ReadWithFlags> ReadFileWithFlags(const std::string& path, int pass) {
    SetPass(pass);
    RTFFile reader(s.ctx);
    EXPECT_TRUE(reader.OpenForRead(path.c_str(), 0)) << path;
    PreHTML line;
    std::vector<ReadWithFlags> out;
    // The same PreHTML is refilled on each call, so its text, type, flags and format are copied
    // out before the next statement.
    while (reader.GetNextStatement(line, s.fc, s.ctx, 0)) {
      out.push_back({Str(line), line.GetLineType(), line.GetFlags(), line.GetSpecialFormat()});
      EXPECT_EQ(s.ctx.CodeLocation, kLocationNone);
    }
    // CloseAll ends this read before the fixture starts another one on the same context.
    reader.CloseAll();
    return out;
  }

  // Defaults to pass 3, the output pass, and drops flags and region so that tests compare by text
  // and type alone.
  std::vector<Read> ReadFile(const std::string& path, int pass = 3) {
    std::vector<Read> out;
    for (const ReadWithFlags& r : ReadFileWithFlags(path, pass))
      out.push_back({r.text, r.type});
    return out;
  }

  std::string Write(const std::string& text) {
    // Numbers each document (document-1.txt, document-2.txt, ...) so that several documents
    // written in one test never share a path.
    const std::string path = folder.File("document-" + std::to_string(++documents) + ".txt");
    WriteBytes(path, text);
    return path;
  }

  // Writes text as a new document and reads it in one call.
  std::vector<Read> ReadText(const std::string& text, int pass = 3) {
    return ReadFile(Write(text), pass);
  }

  // Counts messages that contain part anywhere, so a prefix such as "TAG ERROR" counts every tag
  // error. s.messages is not cleared between reads unless a test clears it, so counts can span
  // several reads.
  int CountMessages(const std::string& part) const {
    return static_cast<int>(std::count_if(s.messages.begin(), s.messages.end(),
        [&part](const std::string& m) { return m.find(part) != std::string::npos; }));
  }

  // Settings and context that last for the whole test. State left by one read can reach the next,
  // which is why cases reset file state or clear messages.
  RtfSetup s;
  // Temporary folder named "reader"; File() gives a path inside it.
  TempFolder folder{"reader"};
  // Text passed to the diagnostic callback, in arrival order.
  std::vector<std::string> progress;
  // Count of documents written so far, used by Write for the next file name.
  int documents = 0;
};

// ---- Ignored blocks and sections ----

struct BlockCase {
  // Label for SCOPED_TRACE, so a failure names its case.
  const char* name;
  const char* text;
  std::vector<Read> expected;
};

TEST_F(StatementReader, IgnoredBlocksAndSectionsAreReadPast) {
  // In the nested case the ignore counter climbs to 2, and only the END_IGNORE that brings it back
  // to zero is handed on as kTagEndIgnore; b, c and d are dropped. The third case opens with
  // BEGIN_ASCII and closes with END_IGNORE, which works because both use one counter. A section
  // named "all" makes lines visible again after "secret".
  const BlockCase cases[] = {
      {"nested ignore hands on only the outer end",
       "a\n$_$_BEGIN_IGNORE\nb\n$_$_BEGIN_IGNORE\nc\n$_$_END_IGNORE\nd\n$_$_END_IGNORE\ne\n",
       {{"a", 0}, {"$_$_END_IGNORE", kTagEndIgnore}, {"e", 0}}},
      {"an ASCII block is hidden from RTF output",
       "a\n$_$_BEGIN_ASCII\nb\n$_$_END_ASCII\nc\n",
       {{"a", 0}, {"$_$_END_ASCII", kTagEndIgnore}, {"c", 0}}},
      {"ASCII and IGNORE share one counter",
       "$_$_BEGIN_ASCII\nb\n$_$_END_IGNORE\nc\n", {{"$_$_END_IGNORE", kTagEndIgnore}, {"c", 0}}},
      {"directives inside an ignored block do nothing",
       "$_$_BEGIN_IGNORE\n$_$_BEGIN_PRE\n$_$_TITLE x\n$_$_END_IGNORE\nc\n",
       {{"$_$_END_IGNORE", kTagEndIgnore}, {"c", 0}}},
      {"a section left out hides lines and directives up to the next section",
       "a\n$_$_SECTION secret\nb\n$_$_PARA\n$_$_SECTION all\nc\n", {{"a", 0}, {"c", 0}}},
      {"ignore blocks still count inside a section left out",
       "$_$_SECTION secret\n$_$_BEGIN_IGNORE\n$_$_SECTION all\nb\n$_$_END_IGNORE\n"
       "$_$_SECTION all\nc\n",
       {{"c", 0}}},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the ignore counter and section state between cases, so that a block one case leaves
    // open does not swallow the next case.
    s.fc.ResetFileState(0);
    EXPECT_EQ(ReadText(c.text), c.expected);
  }
  // Messages accumulate over all six cases. No tag error is expected, and the two "ignoring
  // secret" notes come from the two cases that open the secret section.
  EXPECT_EQ(CountMessages("TAG ERROR"), 0);
  EXPECT_EQ(CountMessages("INFO: Preprocessor is ignoring \"secret\" section"), 2);
}

TEST_F(StatementReader, ExtraEndIgnoreIsReportedAndHandedOn) {
  // With the counter at zero, each END is reported once, naming its own directive, and is still
  // handed on as kTagEndIgnore.
  EXPECT_EQ(ReadText("a\n$_$_END_IGNORE\nb\n$_$_END_ASCII\n"),
            (std::vector<Read>{{"a", 0},
                               {"$_$_END_IGNORE", kTagEndIgnore},
                               {"b", 0},
                               {"$_$_END_ASCII", kTagEndIgnore}}));
  EXPECT_EQ(CountMessages("TAG ERROR: Too many END_IGNORE directives"), 1);
  EXPECT_EQ(CountMessages("TAG ERROR: Too many END_ASCII directives"), 1);
}

TEST_F(StatementReader, WithThePreprocessorOffDirectivesAreText) {
  // s.Set applies one policy line. With the preprocessor off, directives are plain type-0 text, so
  // BEGIN_IGNORE hides nothing and x is still read.
  s.Set("Use Preprocessor: no");
  EXPECT_EQ(ReadText("$_$_BEGIN_TABLE\n$_$_BEGIN_IGNORE\nx\n"),
            (std::vector<Read>{{"$_$_BEGIN_TABLE", 0}, {"$_$_BEGIN_IGNORE", 0}, {"x", 0}}));
}

// ---- In-line LINERULE ----

TEST_F(StatementReader, InlineLineRuleBecomesThreeStatements) {
  // "a [[LINERULE]] b" splits into the text before the marker ("a  "), the directive "$_$_LINERULE
  // " typed kTagLine, and the text after it (" b "). An argument such as 50% stays in the
  // directive text, and a line with no marker ("next") passes unchanged.
  EXPECT_EQ(ReadText("a [[LINERULE]] b\nnext\n[[LINERULE 50%]] tail\n"),
            (std::vector<Read>{{"a  ", 0},
                               {"$_$_LINERULE ", kTagLine},
                               {" b ", 0},
                               {"next", 0},
                               {"$_$_LINERULE 50% ", kTagLine},
                               {" tail ", 0}}));
}

// ---- Input markup ----

TEST_F(StatementReader, InputMarkupIsTakenOutWhereAsked) {
  // The same file is read twice with different context switches.
  const std::string path = Write(
      "<b>bold</b> &amp; <a href=\"http://x.org/\">link</a>\n$_$_BEGIN_PRE\n<i>pre</i>\n"
      "$_$_END_PRE\n<i>after</i>\n");
  // PreSectionInput alone takes markup out only inside the PRE region: "<i>pre</i>" becomes "pre",
  // while lines outside keep their tags and entities.
  s.ctx.PreSectionInput = 1;
  EXPECT_EQ(ReadFile(path),
            (std::vector<Read>{{"<b>bold</b> &amp; <a href=\"http://x.org/\">link</a>", 0},
                               {"$_$_BEGIN_PRE", kTagBeginPre},
                               {"pre", 0},
                               {"$_$_END_PRE", kTagEndRegion},
                               {"<i>after</i>", 0}}));
  // With StripInputMarkup also set, tags are removed and &amp; becomes & outside PRE as well;
  // PreSectionInput stays set for this read.
  s.ctx.StripInputMarkup = 1;
  EXPECT_EQ(ReadFile(path), (std::vector<Read>{{"bold & link", 0},
                                               {"$_$_BEGIN_PRE", kTagBeginPre},
                                               {"pre", 0},
                                               {"$_$_END_PRE", kTagEndRegion},
                                               {"after", 0}}));
}

// ---- Unknown directives ----

TEST_F(StatementReader, UnknownDirectiveIsReportedInTheOutputPassOnly) {
  // Neither the made-up directive nor TABLE_SHOW_COLUMNS is handed on in any pass.
  const std::string path = Write("a\n$_$_NO_SUCH_THING 1\n$_$_TABLE_SHOW_COLUMNS 2\nb\n");
  for (int pass : {1, 2}) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(ReadFile(path, pass), (std::vector<Read>{{"a", 0}, {"b", 0}}));
    // Passes 1 and 2 leave both lines out without a word. Messages are not cleared here, so the
    // counts after pass 3 include anything these passes added.
    EXPECT_TRUE(s.messages.empty());
  }
  EXPECT_EQ(ReadFile(path, 3), (std::vector<Read>{{"a", 0}, {"b", 0}}));
  EXPECT_EQ(CountMessages("WARNING: Unknown command /$_$_NO_SUCH_THING 1/ - line left out"), 1);
  EXPECT_EQ(CountMessages("WARNING: Unknown command /$_$_TABLE_SHOW_COLUMNS 2/ - line left out"),
            1);
}

// A directive's message names the line of its file that holds it, also when the lines before
// it were directives read past and when it opens the file.
TEST_F(StatementReader, DirectiveMessagesNameTheirLine) {
  (void)ReadText("$_$_NO_SUCH_THING 1\n"
                 "a\n"
                 "\n"
                 "$_$_END_IGNORE\n"
                 "$_$_CHANGE_POLICY No such policy: 3\n"
                 "$_$_TABLE_ALIGN Q\n"
                 "$_$_END_ASCII\n"
                 "b\n"
                 "$_$_SECTION left-out\n");
  EXPECT_EQ(s.messages, (std::vector<std::string>{
                            "Line 1 - WARNING: Unknown command /$_$_NO_SUCH_THING 1/ - line "
                            "left out",
                            "Line 4 - TAG ERROR: Too many END_IGNORE directives",
                            "Line 5 - WARNING: Ignored CHANGE_POLICY line \"No such policy: 3\"",
                            "Line 6 - TAG ERROR: Invalid value - \"Q",
                            "Line 7 - TAG ERROR: Too many END_ASCII directives",
                            "Line 9 - INFO: Preprocessor is ignoring \"left-out\" section",
                        }));
}

// ---- Directives handed on and consumed ----

TEST_F(StatementReader, DirectivesHandedOnCarryTheirTypes) {
  // The document is built from these texts, so input and expectation cannot drift apart. Lowercase
  // $_$_toc is typed like TOC, and NEW_ROW outside a table is handed on as type 0.
  const std::vector<Read> expected = {
      {"$_$_PARA", kTagPara},
      {"$_$_toc", kTagToc},
      {"$_$_CONTENTS_LIST", kTypeContentsList},
      {"$_$_NAVIGATION_BAR", kTypeNavigationBar},
      {"$_$_BEGIN_LIST", kTagBeginList},
      {"$_$_LIST_ITEM", kTagListItem},
      {"$_$_END_LIST", kTagEndList},
      {"$_$_PAGE", kTagNewPage},
      {"$_$_DEFINE_VARIABLE x, 1", kTagDefineVariable},
      {"$_$_INSERT_BLOCK b", kTagInsertBlock},
      {"$_$_NEW_ROW", 0},
  };
  std::string text;
  for (const Read& r : expected)
    text += r.text + "\n";
  EXPECT_EQ(ReadText(text), expected);
  // Besides being handed on, TOC and CONTENTS_LIST set these context fields to 1.
  EXPECT_EQ(s.ctx.TocDirectiveSeen, 1);
  EXPECT_EQ(s.ctx.ContentsListDirectiveSeen, 1);
  EXPECT_EQ(s.ctx.ContentsListSwitch, 1);
}

TEST_F(StatementReader, LowerCaseDirectiveGivesOnlyItsValue) {
  // Clears any title left in the context so that the joined title can be checked exactly.
  s.ctx.TitleTexts[0].SetEmpty();
  // In pass 1 none of these lines is handed on. The value's leading and trailing spaces are
  // dropped but inner spaces kept ("My   Title"). A second TITLE is joined with a space, and
  // keywords with a comma ("a,b").
  EXPECT_TRUE(ReadText("$_$_title  My   Title \n$_$_TITLE second\n$_$_keywords a\n"
                       "$_$_KEYWORDS b\n",
                       1)
                  .empty());
  EXPECT_EQ(Str(s.ctx.TitleTexts[0]), "My   Title second");
  EXPECT_EQ(Str(s.ctx.GetDocInfo(DocInfo::Keywords)), "a,b");
  // In pass 3 the lowercase title is still consumed, with no statement and no tag error.
  EXPECT_TRUE(ReadText("$_$_title again\n", 3).empty());
  EXPECT_EQ(CountMessages("TAG ERROR"), 0);
}

TEST_F(StatementReader, RegionsCarryTheirFlagsAndCode) {
  const auto lines = ReadFileWithFlags(
      Write("$_$_BEGIN_PRE\n  x  y\n$_$_END_PRE\nplain\n$_$_BEGIN_CONTENTS\n1. One\n"
            "$_$_END_CONTENTS\n$_$_HTML_LINE <b>raw</b>\n"),
      3);
  // Eight statements: BEGIN_PRE and its line (0, 1) carry kFlagUserRegion and region 4, while
  // END_PRE and the plain line after it (2, 3) carry neither. Only the line between BEGIN_CONTENTS
  // and END_CONTENTS carries kFlagContentsList. HTML_LINE hands on just its value, flagged
  // kFlagUserHtml.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].type, kTagBeginPre);
  for (int i : {0, 1}) {
    EXPECT_TRUE(lines[i].flags & kFlagUserRegion) << i;
    EXPECT_EQ(lines[i].region, 4) << i;
  }
  EXPECT_EQ(lines[2].type, kTagEndRegion);
  for (int i : {2, 3}) {
    EXPECT_FALSE(lines[i].flags & kFlagUserRegion) << i;
    EXPECT_EQ(lines[i].region, 0) << i;
  }
  EXPECT_EQ(lines[4].type, kTagBeginContents);
  EXPECT_TRUE(lines[5].flags & kFlagContentsList);
  EXPECT_FALSE(lines[6].flags & kFlagContentsList);
  EXPECT_EQ(lines[7].text, "<b>raw</b>");
  EXPECT_TRUE(lines[7].flags & kFlagUserHtml);
  EXPECT_FALSE(lines[3].flags & kFlagUserHtml);
}

TEST_F(StatementReader, DirectiveInsideAnOpenRegionClosesIt) {
  // PARA inside an open table region ends the region with a "missing End Table" message, and PARA
  // itself is still handed on.
  EXPECT_EQ(ReadText("$_$_BEGIN_TABLE\na b\n$_$_PARA\nafter\n"),
            (std::vector<Read>{{"$_$_BEGIN_TABLE", kTagBeginTableRegion},
                               {"a b", 0},
                               {"$_$_PARA", kTagPara},
                               {"after", 0}}));
  EXPECT_EQ(CountMessages("TAG ERROR: Missing \"End Table\" tag detected at PARA tag"), 1);
  EXPECT_EQ(s.fc.InRegion, 0);

  // A second BEGIN_USER_TABLE while the first is open is dropped with a message; the first is
  // handed on.
  EXPECT_EQ(ReadText("$_$_BEGIN_USER_TABLE\n$_$_BEGIN_USER_TABLE\nx\n"),
            (std::vector<Read>{{"$_$_BEGIN_USER_TABLE", kTagBeginUserTable}, {"x", 0}}));
  EXPECT_EQ(CountMessages("TAG ERROR: Ignoring BEGIN_USER_TABLE inside table.\n"
                          "           - could be a duplicate\n"
                          "           - could be a missing END tag"),
            1);
}

TEST_F(StatementReader, TableAttributesSetTheNewestTablePolicies) {
  SetPass(3);
  // The attribute directives are consumed, and only the region's begin and end are handed on. The
  // one table policy made by BEGIN_TABLE takes the values. "thick" leaves BorderSize at its
  // default, "(none)" for the odd-row colour is expected to give "#F0F0F0", "centre" gives
  // alignment 2, and "X" is refused.
  EXPECT_EQ(ReadText("$_$_BEGIN_TABLE\n$_$_TABLE_BORDERCOLOR red\n$_$_TABLE_ODD_ROW_COLOUR (none)\n"
                     "$_$_TABLE_ALIGN centre\n$_$_TABLE_CELL_ALIGN X\n$_$_TABLE_HEADER_ROWS 2\n"
                     "$_$_TABLE_BORDER thick\n$_$_END_TABLE\n"),
            (std::vector<Read>{{"$_$_BEGIN_TABLE", kTagBeginTableRegion},
                               {"$_$_END_TABLE", kTagEndRegion}}));
  ASSERT_EQ(s.fc.NumTabPolicy(), 1);
  TableAnalysisPolicies* table = s.fc.GetNewTabPolicy();
  const TableAnalysisPolicies* defaults = s.fc.GetDefaultTabPolicy();
  EXPECT_FALSE(table->TextValue(TablePolicyId::BorderColour).value.IsEmpty());
  EXPECT_EQ(table->Int(TablePolicyId::BorderSize).value,
            defaults->Int(TablePolicyId::BorderSize).value);
  EXPECT_EQ(Str(table->TextValue(TablePolicyId::OddRowColour).value), "#F0F0F0");
  EXPECT_EQ(table->Align(TablePolicyId::Alignment).value, 2);
  EXPECT_EQ(table->Int(TablePolicyId::HeaderRows).value, 2);
  EXPECT_EQ(CountMessages("TAG ERROR: Invalid value - \"X"), 1);
}

// A number a table directive gives its table policy takes the range a policy line has for it:
// at both ends it is taken; one past either end, at the int limits or beyond them, it is
// refused with the directive, the value and the range, and the policy keeps its value (no
// width or count that overflows further on).
TEST_F(StatementReader, TableNumbersOutsideTheirPolicysRangeAreRefused) {
  // Each directive is paired with the policy id whose allowed range is looked up in
  // TablePolicyRows.
  const struct {
    const char* directive;
    TablePolicyId id;
  } kDirectives[] = {
      {"TABLE_BORDER", TablePolicyId::BorderSize},
      {"TABLE_HEADER_ROWS", TablePolicyId::HeaderRows},
      {"TABLE_HEADER_COLS", TablePolicyId::HeaderCols},
      {"TABLE_CELLPADDING", TablePolicyId::CellPadding},
      {"TABLE_CELLSPACING", TablePolicyId::CellSpacing},
      {"TABLE_MIN_COLUMN_SEPARATION", TablePolicyId::MinimumColumnSeparation},
  };
  for (const auto& d : kDirectives) {
    const IntRange range = TablePolicyRows()[static_cast<std::size_t>(d.id)].range;
    // Both ends of the range must be taken. One past each end is computed in long long so that
    // minimum - 1 cannot overflow int. The int limits and 99999999999, which does not fit in 32
    // bits, must be refused.
    const struct {
      std::string value;
      bool taken;
    } kValues[] = {
        {std::to_string(range.minimum), true},
        {std::to_string(range.maximum), true},
        {std::to_string(static_cast<long long>(range.minimum) - 1), false},
        {std::to_string(static_cast<long long>(range.maximum) + 1), false},
        {"2147483647", false},
        {"-2147483648", false},
        {"99999999999", false},
    };
    for (const auto& v : kValues) {
      SCOPED_TRACE(std::string(d.directive) + " " + v.value);
      // Cleared for each value, so the refusal count below is 0 or 1 for this value alone.
      s.messages.clear();
      (void)ReadText(std::string("$_$_BEGIN_TABLE\n$_$_") + d.directive + " " + v.value +
                     "\n$_$_END_TABLE\n");
      // Each read's BEGIN_TABLE adds a table policy, so the count grows over the loop and
      // GetNewTabPolicy gives the one this read made.
      ASSERT_GE(s.fc.NumTabPolicy(), 1);
      const int value = s.fc.GetNewTabPolicy()->Int(d.id).value;
      // A taken value is compared as text, so "0" or a negative minimum matches its exact
      // spelling; a refused one must leave the default untouched.
      if (v.taken)
        EXPECT_EQ(std::to_string(value), v.value);
      else
        EXPECT_EQ(value, s.fc.GetDefaultTabPolicy()->Int(d.id).value);
      // Expected refusal, e.g. "TAG ERROR: Value 99999999999 is outside allowed range (min:max)
      // for $_$_TABLE_BORDER".
      const std::string refusal = "TAG ERROR: Value " + v.value + " is outside allowed range (" +
                                  std::to_string(range.minimum) + ":" +
                                  std::to_string(range.maximum) + ") for $_$_" + d.directive;
      EXPECT_EQ(CountMessages(refusal), v.taken ? 0 : 1);
    }
  }
}

TEST_F(StatementReader, ChangePolicyIsCheckedThenAppliedOrHandedOn) {
  // In pass 1 a known policy is applied and logged, an unknown one is dropped without a warning,
  // and the text-justification line is handed on as kTagChangePolicy.
  EXPECT_EQ(ReadText("$_$_CHANGE_POLICY Look for bullets: no\n"
                     "$_$_CHANGE_POLICY No such policy: 3\n"
                     "$_$_CHANGE_POLICY Text justification: centre\n",
                     1),
            (std::vector<Read>{{"$_$_CHANGE_POLICY Text justification: centre", kTagChangePolicy}}));
  EXPECT_EQ(s.fc.GetInt(PolicyId::LookForBullets), 0);
  EXPECT_EQ(CountMessages("WARNING: Ignored CHANGE_POLICY line \"No such policy: 3\""), 0);
  EXPECT_EQ(CountMessages("POLICY: Changed - Look for bullets: no"), 1);
  // The output pass drops the unknown policy line too, but warns about it once.
  EXPECT_TRUE(ReadText("$_$_CHANGE_POLICY No such policy: 3\n", 3).empty());
  EXPECT_EQ(CountMessages("WARNING: Ignored CHANGE_POLICY line \"No such policy: 3\""), 1);
}

TEST_F(StatementReader, MetaTagsAndHelpTagsAreRecordedInTheAnalysisPass) {
  // Captures standard output to prove the meta-tag trace goes only through the message callback.
  testing::internal::CaptureStdout();
  EXPECT_TRUE(ReadText("$_$_META_TAG \"Content Type\" text/plain\n$_$_META_TAG robots none\n"
                       "$_$_HELP_CHAPTER Start, 3\n",
                       1)
                  .empty());
  // The program's message callback takes the trace; nothing reaches the standard output.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(CountMessages("Meta Tag line - Content Type=text/plain"), 1);
  EXPECT_EQ(CountMessages("Meta Tag line - robots=none"), 1);
  // The quoted name "Content Type" is kept with its space and without the quotes; HELP_CHAPTER is
  // recorded in Tags under its directive name.
  ASSERT_EQ(s.ctx.MetaTags.GetCount(), 2);
  EXPECT_EQ(Str(s.ctx.MetaTags.GetItem(0)->name), "Content Type");
  EXPECT_EQ(Str(s.ctx.MetaTags.GetItem(1)->value), "none");
  ASSERT_EQ(s.ctx.Tags.GetCount(), 1);
  EXPECT_EQ(Str(s.ctx.Tags.GetItem(0)->name), "HELP_CHAPTER");

  // The other passes read the same lines past without recording them again.
  testing::internal::CaptureStdout();
  EXPECT_TRUE(ReadText("$_$_META_TAG a b\n$_$_HELP_CHAPTER x\n", 3).empty());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // Counts stay at 2 and 1, so pass 3 read the lines without recording them again.
  EXPECT_EQ(s.ctx.MetaTags.GetCount(), 2);
  EXPECT_EQ(s.ctx.Tags.GetCount(), 1);
}

// ---- INCLUDE ----

TEST_F(StatementReader, IncludeReadsTheFileNamedBesideTheIncluder) {
  // The fixture names its include with a backslash separator, and the file is found beside the
  // includer. Success gives one progress note and no message.
  EXPECT_EQ(ReadFile(Fixture("include-backslash.txt")),
            (std::vector<Read>{{"before", 0}, {"included line", 0}, {"after", 0}}));
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_EQ(progress[0], "INFO: Opened include file \"sub\\included.txt\"");
  EXPECT_TRUE(s.messages.empty());
}

struct IncludeCase {
  const char* fixture;
  std::vector<Read> expected;
  // Start of the expected message. The full message goes on to name the includer's path, so the
  // test searches for it as a substring.
  const char* report;
};

TEST_F(StatementReader, FailedIncludeIsReportedWithItsPlaceAndSkipped) {
  const IncludeCase cases[] = {
      {"include-missing.txt", {{"before", 0}, {"after", 0}},
       "ERROR: Failed to open include file \"no-such-file.txt\" - not found (INCLUDE at line 2 of "},
      {"include-folder.txt", {{"before", 0}, {"after", 0}},
       "ERROR: Failed to open include file \"sub\" - not a regular file (INCLUDE at line 2 of "},
      {"include-loop-a.txt",
       {{"loop a", 0}, {"loop b", 0}, {"end of b", 0}, {"end of a", 0}},
       "ERROR: Failed to open include file \"./include-loop-a.txt\" - already being read (an "
       "include loop) (INCLUDE at line 2 of "},
  };
  // Each fixture gives exactly one message. In the loop case a includes b and b includes a again:
  // that second open is refused, while the lines of both files are still read.
  for (const IncludeCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    s.messages.clear();
    EXPECT_EQ(ReadFile(Fixture(c.fixture)), c.expected);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_NE(s.messages[0].find(c.report), std::string::npos) << s.messages[0];
  }
  // The analysis pass skips the include as well, silently.
  s.messages.clear();
  // Pass 1 drops the failed include as well, but reports nothing.
  EXPECT_EQ(ReadFile(Fixture("include-missing.txt"), 1),
            (std::vector<Read>{{"before", 0}, {"after", 0}}));
  EXPECT_TRUE(s.messages.empty());
}

// A device or a named pipe is refused before it is opened: a device may never end, and
// opening or reading a pipe may wait for ever. Here both have an end (an empty device, a pipe
// whose writer writes a line and closes it), so that an include that is not refused shows at
// once as lines read, not as a read that never ends.
TEST_F(StatementReader, IncludeOfADeviceOrAPipeIsRefused) {
  const std::string pipe = folder.File("pipe.txt");
  // The pipe is made in the temporary folder with owner-only rights.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // The writer's open waits for a reader of the pipe.
  std::thread writer([&pipe] {
    const int end = open(pipe.c_str(), O_WRONLY);
    if (end < 0)
      return;
    const std::string line = "read from the pipe\n";
    (void)!write(end, line.data(), line.size());
    close(end);
  });
  // /dev/null and the pipe are both refused as not regular files; neither adds a line between
  // before and after.
  for (const std::string& name : {std::string("/dev/null"), pipe}) {
    SCOPED_TRACE(name);
    s.messages.clear();
    EXPECT_EQ(ReadText("before\n$_$_INCLUDE " + name + "\nafter\n"),
              (std::vector<Read>{{"before", 0}, {"after", 0}}));
    EXPECT_EQ(CountMessages("ERROR: Failed to open include file \"" + name +
                            "\" - not a regular file (INCLUDE at line 2 of "),
              1);
  }
  // The refused pipe was never opened: a reader opened here lets the writer finish.
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  writer.join();
  if (reader >= 0)
    close(reader);
}

TEST_F(StatementReader, IncludesNestedTooDeepAreRefused) {
  // Each file includes the next one: a chain longer than any reasonable nesting.
  constexpr int kFiles = 30;
  for (int i = 0; i < kFiles; ++i) {
    WriteBytes(folder.File("chain-" + std::to_string(i) + ".txt"),
               "in " + std::to_string(i) + "\n$_$_INCLUDE chain-" + std::to_string(i + 1) +
                   ".txt\nout " + std::to_string(i) + "\n");
  }
  const std::vector<Read> read = ReadFile(folder.File("chain-0.txt"));
  ASSERT_EQ(read.size(), 32u);
  EXPECT_EQ(read.front().text, "in 0");
  EXPECT_EQ(read[15].text, "in 15");
  EXPECT_EQ(read[16].text, "out 15");
  EXPECT_EQ(read.back().text, "out 0");
  EXPECT_EQ(CountMessages("ERROR: Failed to open include file \"chain-16.txt\" - includes nested "
                          "too deep (INCLUDE at line 2 of "),
            1);
}

// A text someone else wrote takes into its output nothing its writer could not read: run over
// a text given to another user, an include that user could not read (a file of the running
// user's alone, a file in a folder closed to others, also through a link) is refused with the
// reason, naming the includer; what that user may read is included, and the running user's
// own text includes the running user's files. Giving files away takes the rights of root;
// elsewhere the test is skipped.
TEST_F(StatementReader, AnIncludeTheIncludersOwnerCouldNotReadIsRefused) {
  // Giving a file to another owner with chown needs an effective uid of 0; otherwise the test is
  // skipped.
  if (geteuid() != 0)
    GTEST_SKIP() << "only a process that may give a file away makes a text of another user";
  // Owner given to the includer in the cases that must be refused.
  constexpr uid_t kWriter = 65534;
  const std::string closed = folder.File("closed");
  std::filesystem::create_directories(closed);
  // Mode 0700 lets only the owner, root here, into the folder, so its 0644 file is out of reach
  // for other users.
  ASSERT_EQ(chmod(closed.c_str(), 0700), 0);
  const auto make = [](const std::string& path, const std::string& text, mode_t mode) {
    WriteBytes(path, text);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
  };
  make(folder.File("private.inc"), "private words\n", 0600);
  make(closed + "/inside.inc", "closed words\n", 0644);
  make(folder.File("shared.inc"), "shared words\n", 0644);
  std::filesystem::create_symlink(closed + "/inside.inc", folder.File("link.inc"));
  // The first three cases must be refused for kWriter, including the link into the closed folder.
  // shared.inc is readable by anyone, and a root-owned includer may read every file.
  const struct {
    const char* include;
    uid_t includerOwner;
    const char* words;  // the include's line when it is read; null: refused
  } kCases[] = {
      {"private.inc", kWriter, nullptr},
      {"closed/inside.inc", kWriter, nullptr},
      {"link.inc", kWriter, nullptr},
      {"shared.inc", kWriter, "shared words"},
      {"private.inc", 0, "private words"},
      {"closed/inside.inc", 0, "closed words"},
  };
  const std::string notes = folder.File("notes.txt");
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.include) + " of user " + std::to_string(c.includerOwner));
    s.messages.clear();
    WriteBytes(notes, std::string("before\n$_$_INCLUDE ") + c.include + "\nafter\n");
    // Sets both user and group of the includer before each read.
    ASSERT_EQ(chown(notes.c_str(), c.includerOwner, c.includerOwner), 0);
    std::vector<Read> expected = {{"before", 0}, {"after", 0}};
    // An include that is read puts its one line between before and after.
    if (c.words != nullptr)
      expected.insert(expected.begin() + 1, {c.words, 0});
    EXPECT_EQ(ReadFile(notes), expected);
    // The reason names the includer's file name, and the message ends with its full path.
    EXPECT_EQ(CountMessages(std::string("ERROR: Failed to open include file \"") + c.include +
                            "\" - not readable by the owner of notes.txt (INCLUDE at line 2 of " +
                            notes + ")"),
              c.words == nullptr ? 1 : 0);
  }
}

// A file of the system's own is no text to include: the process's environment, its status,
// the kernel's values, also through a link, are refused unread with the reason.
TEST_F(StatementReader, AnIncludeOfASystemFileIsRefused) {
  // A link in the temporary folder to the process's environment, to check that a link is also
  // refused.
  std::filesystem::create_symlink("/proc/self/environ", folder.File("environment.inc"));
  for (const std::string name : {"/proc/self/environ", "/proc/self/status",
                                 "/sys/kernel/uevent_seqnum", "environment.inc"}) {
    // Absolute paths missing on this system are skipped; the link is tried in every case.
    if (name[0] == '/' && !std::filesystem::exists(name))
      continue;
    SCOPED_TRACE(name);
    s.messages.clear();
    EXPECT_EQ(ReadText("before\n$_$_INCLUDE " + name + "\nafter\n"),
              (std::vector<Read>{{"before", 0}, {"after", 0}}));
    EXPECT_EQ(CountMessages("ERROR: Failed to open include file \"" + name +
                            "\" - a file of the system (/proc, /sys), not a text (INCLUDE at "
                            "line 2 of "),
              1);
  }
}

// An include is read with the bound of a file of settings: one of more than 16 MB is refused
// with the reason, whatever it holds, and one of that size is read.
TEST_F(StatementReader, AnIncludeLargerThanAFileOfSettingsIsRefused) {
  const std::string large = folder.File("large.inc");
  WriteBytes(large, "first line of the include\n");
  // The file keeps its text line and is padded with zero bytes to one byte over 16 MiB, which must
  // be refused.
  std::filesystem::resize_file(large, (std::uint64_t{16} << 20) + 1);
  EXPECT_EQ(ReadText("before\n$_$_INCLUDE large.inc\nafter\n"),
            (std::vector<Read>{{"before", 0}, {"after", 0}}));
  EXPECT_EQ(CountMessages("ERROR: Failed to open include file \"large.inc\" - larger than 16 MB "
                          "(INCLUDE at line 2 of "),
            1);
  // At exactly 16 MiB the include is read. Only its first line is checked, since what the zero
  // padding reads as is not asserted.
  std::filesystem::resize_file(large, std::uint64_t{16} << 20);
  s.messages.clear();
  const std::vector<Read> read = ReadText("before\n$_$_INCLUDE large.inc\nafter\n");
  ASSERT_GE(read.size(), 3u);
  EXPECT_EQ(read[1].text, "first line of the include");
  EXPECT_EQ(CountMessages("Failed to open include file"), 0);
}

// ---- Title tags and the TOC follow-up ----

// A reader that records the lines whose in-line tags it is asked to expand.
class TitleRecordingReader : public RTFFile {
 public:
  using RTFFile::RTFFile;
  // Records the line and expands nothing, so only the choice of lines that reach the hook is
  // tested.
  void ExpandTitleTags(PreHTML& line, FileControl& /*fc*/, int /*mode*/) override {
    expanded.push_back(Str(line));
  }
  std::vector<std::string> expanded;
};

// A reader that records what reaches its tag fallback and answers with a message.
class FallbackRecordingReader : public RTFFile {
 public:
  using RTFFile::RTFFile;
  // Records the tag text, answers with a fixed message at answerLevel, and returns 1.
  int HandleLineTag(int /*mode*/, const TextString& tag, PreHTML& /*line*/, FileControl& /*fc*/,
                    Context& /*ctx*/, TextString& message, int& level) override {
    tags.push_back(Str(tag));
    message.Assign("INFO: contents tag seen");
    level = answerLevel;
    return 1;
  }
  std::vector<std::string> tags;
  // Level given with the message; the test with no level sets it to -1.
  int answerLevel = 3;
};

TEST_F(StatementReader, TitleTagsAreExpandedWhereTheDocumentCanHoldThem) {
  const std::string path = Write(
      "plain line\n"
      "a [[NB x]] b\n"
      "only [[ open\n"
      "only ]] close\n"
      "$_$_TITLE The [[VERSION]] guide\n"
      "$_$_DEFINE_TEXT_FRAGMENT part\n"
      "inside [[NB fragment]]\n"
      "$_$_END_BLOCK\n"
      "$_$_BEGIN_IGNORE\n"
      "hidden [[NB ignored]]\n"
      "$_$_END_IGNORE\n"
      "after [[NB end]]\n");
  // Only lines with both [[ and ]] count. Lines inside the text fragment and inside the ignored
  // block are not expanded.
  const std::vector<std::string> everyTaggedLine = {
      "a [[NB x]] b", "$_$_TITLE The [[VERSION]] guide", "after [[NB end]]"};
  const struct {
    const char* name;
    int pass;
    int inlineTagSeen;
    std::vector<std::string> expanded;
  } cases[] = {
      {"the analysis pass looks at every line", 1, 0, everyTaggedLine},
      {"the contents pass only once tags were seen", 2, 0, {}},
      {"the contents pass of a document with tags", 2, 1, everyTaggedLine},
      // The output pass leaves the tags to the writer's tag interpreter.
      {"the output pass never", 3, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.fc.ResetFileState(0);
    // Set per case, since in the contents pass expansion depends on whether tags were seen.
    s.ctx.InlineTagSeen = c.inlineTagSeen;
    SetPass(c.pass);
    TitleRecordingReader reader(s.ctx);
    ASSERT_TRUE(reader.OpenForRead(path.c_str(), 0));
    PreHTML line;
    // The statements themselves are not checked here, only which lines reached ExpandTitleTags.
    while (reader.GetNextStatement(line, s.fc, s.ctx, 0)) {
    }
    reader.CloseAll();
    EXPECT_EQ(reader.expanded, c.expanded);
  }
}

TEST_F(StatementReader, TocDirectiveGoesToTheLineTagsInTheContentsPass) {
  // The TOC 3 inside the ignored block must never reach the fallback.
  const std::string path = Write(
      "a\n$_$_TOC 2\n$_$_BEGIN_IGNORE\n$_$_TOC 3\n$_$_END_IGNORE\n$_$_toc 4\nb\n");
  // Line notes are kept while a list file is written.
  TextFile listFile;
  // A list file must be set for messages to be noted on lines.
  s.ctx.ListFile = &listFile;
  for (int pass : {1, 2, 3}) {
    SCOPED_TRACE(pass);
    s.fc.ResetFileState(0);
    SetPass(pass);
    FallbackRecordingReader reader(s.ctx);
    ASSERT_TRUE(reader.OpenForRead(path.c_str(), 0));
    PreHTML line;
    std::vector<Read> read;
    std::vector<std::string> notes;
    while (reader.GetNextStatement(line, s.fc, s.ctx, 0)) {
      read.push_back({Str(line), line.GetLineType()});
      if (line.pGetNote() != nullptr)
        notes.push_back(Str(*line.pGetNote()));
    }
    reader.CloseAll();
    // All three passes hand on the same statements; only pass 2 calls the fallback.
    EXPECT_EQ(read, (std::vector<Read>{{"a", 0},
                                       {"$_$_TOC 2", kTagToc},
                                       {"$_$_END_IGNORE", kTagEndIgnore},
                                       {"$_$_toc 4", kTagToc},
                                       {"b", 0}}));
    if (pass != 2) {
      EXPECT_TRUE(reader.tags.empty());
      EXPECT_TRUE(notes.empty());
      continue;
    }
    // The TOC inside the ignored block is read past without being acted on. What the tag
    // handling reports is noted on the line for the list file, as every message of the
    // contents pass.
    EXPECT_EQ(reader.tags, (std::vector<std::string>{"$_$_TOC 2", "$_$_toc 4"}));
    EXPECT_EQ(notes, (std::vector<std::string>{"*** INFO: contents tag seen",
                                               "*** INFO: contents tag seen"}));
  }
}

TEST_F(StatementReader, TocFollowUpWithoutALevelReportsNothing) {
  const std::string path = Write("$_$_TOC\n");
  TextFile listFile;
  s.ctx.ListFile = &listFile;
  SetPass(2);
  FallbackRecordingReader reader(s.ctx);
  ASSERT_TRUE(reader.OpenForRead(path.c_str(), 0));
  PreHTML line;
  // A negative level with the message is expected to leave the line without a note.
  reader.answerLevel = -1;
  while (reader.GetNextStatement(line, s.fc, s.ctx, 0)) {
  }
  reader.CloseAll();
  EXPECT_EQ(reader.tags, std::vector<std::string>{"$_$_TOC"});
  // line still holds the last statement read, so its note shows that the fallback's message was
  // not kept.
  EXPECT_EQ(line.pGetNote(), nullptr);
}

}  // namespace
