/*
 * Tests how a FileControl policy set serves the conversion. It covers the queue of nested table
 * policies and the setters that change its newest entry, the bullet, indent and section look-ups,
 * the contents and policy file names it builds, the loading of configuration files, and the
 * clearing of per-file state. The fixture attaches the set to a Context, so the pass checks and
 * the Context's command-line name parts take part. It also collects each message the log handler
 * shows, in order, so tests can compare exact text. Tests that need no pass checks build a
 * FileControl with no Context.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Context.h"
#include "policy/FileControl.h"
#include "policy/TableAnalysisPolicies.h"
#include "text/TextPosition.h"

namespace {

// A policy set attached to an RTF Context whose handler's messages are collected.
class PolicyServices : public ::testing::Test {
 protected:
  // Attaching gives the set the passes and output kind to check against, and the callback replaces
  // display so every message lands in shown.
  void SetUp() override {
    fc.AttachContext(&ctx);
    ctx.GetLogErrorHandler().SetMessageCallback(
        [this](const char* text) { shown.emplace_back(text); });
  }
  // The table queue accepts work with analysis pass 0 and output pass 1, and refuses it with (1,
  // 0), as the tests below show.
  void SetPass(int analysis, int output) {
    ctx.AnalysisPass = analysis;
    ctx.OutputPass = output;
  }
  // RTF output matters here: with plain-text output CreateNewTabPolicy opens nothing.
  Context ctx{2, kOutputRtf};
  FileControl fc;
  std::vector<std::string> shown;
};

// Fixture("") gives the fixture folder itself with a trailing slash, which serves as the base path
// for LoadConfigFiles.
std::string Fixture(const char* name) {
  return std::string(KELVANE_FIXTURES_DIR) + "/policyservices/" + name;
}

}  // namespace

// ---- Table-policy queue ----

TEST_F(PolicyServices, NestedTablesQueueOldestFirst) {
  // In the output stage with an empty queue, the newest policy falls back to the default and the
  // oldest is null.
  SetPass(0, 1);
  EXPECT_EQ(fc.GetNewTabPolicy(), fc.GetDefaultTabPolicy());
  EXPECT_EQ(fc.GetOldTabPolicy(), nullptr);
  // Two creations model an outer table holding an inner one: Old is the first created and New the
  // last.
  fc.CreateNewTabPolicy();
  fc.CreateNewTabPolicy();
  ASSERT_EQ(fc.NumTabPolicy(), 2);
  TableAnalysisPolicies* outer = fc.GetOldTabPolicy();
  TableAnalysisPolicies* inner = fc.GetNewTabPolicy();
  ASSERT_NE(outer, inner);
  // A queue entry starts with the name "table".
  EXPECT_STREQ(inner->GetName().GetText(), "table");

  // Tags change the newest, the writer reads the oldest.
  EXPECT_EQ(fc.SetTableBorderSize(3), inner);
  // The setter returns the policy it changed and marks it set=1, while the outer table and the
  // default stay unset, so the change is scoped to the inner table.
  EXPECT_EQ(inner->Int(TablePolicyId::BorderSize).value, 3);
  EXPECT_EQ(inner->Int(TablePolicyId::BorderSize).set, 1);
  EXPECT_EQ(outer->Int(TablePolicyId::BorderSize).set, 0);
  EXPECT_EQ(fc.GetDefaultTabPolicy()->Int(TablePolicyId::BorderSize).set, 0);

  // Deleting removes from the old end, so the inner table becomes the one the writer reads.
  fc.DeleteOldTabPolicy();
  EXPECT_EQ(fc.NumTabPolicy(), 1);
  EXPECT_EQ(fc.GetOldTabPolicy(), inner);
  EXPECT_TRUE(shown.empty());
}

TEST_F(PolicyServices, QueueRefusesWorkOutsideTheOutputStage) {
  // In the analysis stage both calls are refused, the count stays 0 and each logs one PROGRAM
  // ERROR.
  SetPass(1, 0);
  fc.CreateNewTabPolicy();
  fc.DeleteOldTabPolicy();
  EXPECT_EQ(fc.NumTabPolicy(), 0);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "PROGRAM ERROR: FC::CreateNewTabPolicy called out of sequence");
  EXPECT_EQ(shown[1], "PROGRAM ERROR: FC::DeleteOldTabPolicy called out of sequence");

  // Back in the output stage, a delete on an empty queue is still refused, this time with a
  // message naming the count.
  SetPass(0, 1);
  fc.DeleteOldTabPolicy();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2], "PROGRAM ERROR: Unexpected NumTabPolicy = 0");
}

TEST(PolicyServicesText, TextOutputOpensNoTablePolicies) {
  Context ctx{2, kOutputPlainText};
  FileControl fc;
  fc.AttachContext(&ctx);
  ctx.OutputPass = 1;
  fc.CreateNewTabPolicy();
  // Plain-text output leaves the queue empty even in the output pass, and no entry is made.
  EXPECT_EQ(fc.NumTabPolicy(), 0);
}

TEST_F(PolicyServices, SettersMarkWhatTheySet) {
  FileControl plain;  // no Context: the queue works without pass checks
  // With no queue entry, the setters change the default policy.
  TableAnalysisPolicies* table = plain.GetDefaultTabPolicy();
  const int right = 3;
  // Alignment comes by pointer, and a non-null pointer stores its value and returns the changed
  // policy.
  EXPECT_EQ(plain.SetTableAlignment(&right), table);
  EXPECT_EQ(table->Align(TablePolicyId::Alignment).value, 3);
  // A null pointer stores nothing: the setter returns null and the cell alignment stays unset.
  EXPECT_EQ(plain.SetTableCellAlignment(nullptr), nullptr);
  EXPECT_EQ(table->Align(TablePolicyId::CellAlignment).set, 0);

  plain.SetExpectSparseTables(1);
  EXPECT_EQ(table->Bool(TablePolicyId::ExpectSparseTables).value, 1);
  EXPECT_EQ(table->Bool(TablePolicyId::ExpectSparseTables).set, 1);

  // The second argument decides the set mark: 0 stores ";" but leaves set at 0, and 1 stores ","
  // and marks it.
  plain.SetTableDelimiter(TextString(";"), 0);
  EXPECT_STREQ(table->Text(TablePolicyId::DelimiterCharacter).value.GetText(), ";");
  EXPECT_EQ(table->Text(TablePolicyId::DelimiterCharacter).set, 0);
  plain.SetTableDelimiter(TextString(","), 1);
  EXPECT_EQ(table->Text(TablePolicyId::DelimiterCharacter).set, 1);
}

TEST_F(PolicyServices, ColourSettersCanonicaliseAndWarn) {
  SetPass(0, 1);
  fc.CreateNewTabPolicy();
  TableAnalysisPolicies* table = fc.GetNewTabPolicy();
  // A hex colour equal to a standard name is stored as that name, so #ff0000 becomes "Red", with
  // no message.
  fc.SetTableColour(TextString("#ff0000"));
  EXPECT_STREQ(table->Colour(TablePolicyId::TableColour).value.GetText(), "Red");
  EXPECT_TRUE(shown.empty());
  // An unknown name is kept as given and still marked set, but it produces one warning.
  fc.SetTableOddRowColour(TextString("mauve"));
  EXPECT_STREQ(table->Colour(TablePolicyId::OddRowColour).value.GetText(), "mauve");
  EXPECT_EQ(table->Colour(TablePolicyId::OddRowColour).set, 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "WARNING: \"mauve\" is not a standard HTML colour");
}

TEST_F(PolicyServices, HideColumnOnlyInsideTables) {
  SetPass(0, 1);
  // HideTableColumn reports through GetMessageText rather than the log handler, so the text is
  // cleared before each call.
  fc.GetMessageText() = "";
  fc.HideTableColumn();
  EXPECT_STREQ(fc.GetMessageText().GetText(), "TAG ERROR: HIDE_COLUMN only allowed inside tables");
  fc.GetMessageText() = "";
  fc.CreateNewTabPolicy();
  fc.HideTableColumn();
  EXPECT_STREQ(fc.GetMessageText().GetText(), "");
  // Tag lines go to the newest table policy. Two identical lines are both kept, and the default
  // policy gets none.
  fc.AddTableTagLine(TextString("12"), TextString("HIDE_COLUMN"), TextString("HIDE_COLUMN 2"));
  fc.AddTableTagLine(TextString("13"), TextString("HIDE_COLUMN"), TextString("HIDE_COLUMN 2"));
  EXPECT_EQ(fc.GetNewTabPolicy()->GetTagLines().GetCount(), 2);
  EXPECT_EQ(fc.GetDefaultTabPolicy()->GetTagLines().GetCount(), 0);
}

// ---- Look-ups ----

TEST_F(PolicyServices, BulletCharactersBeforeAndAfterAnalysis) {
  // Writing the policy text alone changes nothing until SetBulletCharsFromPolicy copies it, which
  // returns 1 and makes bullets active.
  fc.Text(PolicyId::BulletPointCharacters).value = "*#+";
  EXPECT_EQ(fc.SetBulletCharsFromPolicy(), 1);
  EXPECT_EQ(fc.AreBulletsActive(), 1);

  // during is the result in pass (1, 0) and after is the result in pass (0, 1).
  struct Case { char c; int during; int after; };
  // '*', '#', '+' and '-' count in both passes. '=' and byte 0xB7 count only during analysis. 'o',
  // the digit, letter, brace, bar, '!' and byte 0xB3 never count.
  const Case cases[] = {
      {'*', 1, 1}, {'#', 1, 1}, {'+', 1, 1}, {'-', 1, 1}, {'o', 0, 0}, {'=', 1, 0},
      {'7', 0, 0}, {'Z', 0, 0}, {'{', 0, 0}, {'|', 0, 0}, {'!', 0, 0}, {'\xB3', 0, 0},
      {'\xB7', 1, 0},
  };
  for (const Case& c : cases) {
    // The character is traced as an unsigned number so bytes above 127 print readably.
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.c)));
    SetPass(1, 0);
    EXPECT_EQ(fc.IsBulletChar(c.c), c.during);
    SetPass(0, 1);
    EXPECT_EQ(fc.IsBulletChar(c.c), c.after);
  }
}

// The marks that open lines of code, grammars and sessions (comments, prompts, alternatives,
// escapes) are counted as bullets only where "Bullet point characters" names them.
TEST_F(PolicyServices, CodeLineMarksAreNoBulletsUnlessNamed) {
  SetPass(1, 0);
  // With no bullet policy set, these line-opening marks are refused during analysis.
  for (const char c : {'#', ';', '%', '$', '/', '\\'}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(fc.IsBulletChar(c), 0);
  }
  // Other punctuation still counts as a bullet during analysis.
  for (const char c : {'.', '=', '~', '@'}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(fc.IsBulletChar(c), 1);
  }
  // Naming only '%' makes it a bullet, while '#' stays refused because the policy does not list
  // it.
  fc.Text(PolicyId::BulletPointCharacters).value = "%";
  EXPECT_EQ(fc.SetBulletCharsFromPolicy(), 1);
  EXPECT_EQ(fc.IsBulletChar('%'), 1);
  EXPECT_EQ(fc.IsBulletChar('#'), 0);
}

TEST(PolicyServicesLookups, IndentLevelCountsPositionsPassed) {
  FileControl fc;
  FileControl::IndentPositions& indent = fc.GetIndentPositions();
  // The positions are filled directly, and count limits how many are read. The level is the number
  // of stops beyond the first that the column has reached: with stops 0, 4 and 10, column 9 gives
  // 1, columns 10 and 80 give 2, and negative columns give 0.
  indent.count = 3;
  indent.positions[0] = 0;
  indent.positions[1] = 4;
  indent.positions[2] = 10;
  struct Case { int column, level; };
  for (const Case c : {Case{-3, 0}, Case{0, 0}, Case{3, 0}, Case{4, 1}, Case{9, 1}, Case{10, 2}, Case{80, 2}}) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(fc.GetIndentLevel(c.column), c.level);
  }
  // With no queue entry, the extending factor comes from the default table policy.
  fc.GetDefaultTabPolicy()->Int(TablePolicyId::ExtendingFactor).value = 7;
  EXPECT_EQ(fc.GetTableExtendingFactor(), 7);
}

TEST(PolicyServicesLookups, DocumentSections) {
  struct Case {
    const char* section;
    int preprocessor, help;
    const char* included;  // "Include document section(s)" entries, blank-separated
    int want;
  };
  // These cases include an empty section, no preprocessor, "ALL" and "makingrtf" even with an
  // empty list. "MAKINGRTFHELP" needs the help-source policy. Other sections need a whole listed
  // entry or "all", so "prin" does not match "print".
  const Case cases[] = {
      {"", 1, 0, "", 1},
      {"print", 0, 0, "", 1},
      {"ALL", 1, 0, "", 1},
      {"makingrtf", 1, 0, "", 1},
      {"MAKINGRTFHELP", 1, 0, "", 0},
      {"MAKINGRTFHELP", 1, 1, "", 1},
      {"print", 1, 0, "web print", 1},
      {"PRINT", 1, 0, "web", 0},
      {"prin", 1, 0, "print", 0},
      {"print", 1, 0, "web all", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + " / " + c.included);
    // A fresh FileControl per case keeps sections and policies from carrying over.
    FileControl fc;
    fc.Bool(PolicyId::UsePreprocessor).value = c.preprocessor;
    fc.Bool(PolicyId::MakeWindowsHelpSourceFile).value = c.help;
    // The included entries are split on blanks into the document section list.
    fc.GetDocumentSections().AppendFields(TextString(c.included), " ");
    fc.SetCurrentSection(TextString(c.section));
    EXPECT_EQ(fc.IsSectionIncluded(), c.want);
  }
}

// ---- File names ----

TEST(PolicyServicesNames, ContentsFileName) {
  struct Case {
    const char* input;
    int dos, compositionUnit;
    const char* outputDirectory;
    const char* external;
    const char* want;
  };
  // The name is "contents_" plus the base name with its extension dropped, plus ".html", placed in
  // the input's folder or in OutputDirectory (with or without a trailing slash). Backslash paths
  // keep their folder, and ".longext" is kept whole. DOS names give a fixed "contents.htm", a
  // composition unit swaps the extension for ".toc" in place, and an external name is taken as
  // given.
  const Case cases[] = {
      {"/docs/guide.txt", 0, 0, "", "", "/docs/contents_guide.html"},
      {"C:\\docs\\guide.txt", 0, 0, "", "", "C:\\docs\\contents_guide.html"},
      {"/docs/guide.txt", 0, 0, "/out", "", "/out/contents_guide.html"},
      {"/docs/guide.txt", 0, 0, "/out/", "", "/out/contents_guide.html"},
      {"/docs/read.me.longext", 0, 0, "", "", "/docs/contents_read.me.longext.html"},
      {"guide.txt", 0, 0, "", "", "contents_guide.html"},
      {"/docs/guide.txt", 1, 0, "", "", "contents.htm"},
      {"/docs/guide.txt", 0, 1, "", "", "/docs/guide.toc"},
      {"/docs/guide.txt", 0, 0, "", "toc.html", "toc.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    FileControl fc;
    fc.Bool(PolicyId::UseDOSFilenames).value = c.dos;
    fc.Bool(PolicyId::InputFileIsACompositionUnit).value = c.compositionUnit;
    fc.Text(PolicyId::OutputDirectory).value = c.outputDirectory;
    fc.Text(PolicyId::ExternalContentsListFilename).value = c.external;
    EXPECT_STREQ(fc.MakeContentsFileName(TextString(c.input)).GetText(), c.want);
  }
}

TEST_F(PolicyServices, CompositionUnitContentsTakeTheCommandLineParts) {
  // For a composition unit the input's folder, base and ".toc" are used until the Context's
  // command-line folder, base name and extension are set.
  fc.Bool(PolicyId::InputFileIsACompositionUnit).value = 1;
  const TextString input("/docs/guide.txt");
  EXPECT_STREQ(fc.MakeContentsFileName(input).GetText(), "/docs/guide.toc");
  ctx.Commands.contentsOutputFolder = "/toc";
  ctx.Commands.contentsOutputBaseName = "all";
  ctx.Commands.contentsOutputExtension = ".lst";
  EXPECT_STREQ(fc.MakeContentsFileName(input).GetText(), "/toc/all.lst");
  // Parts holding wildcards stand for names still to be made: the input's take their place.
  ctx.Commands.contentsOutputBaseName = "*";
  ctx.Commands.contentsOutputExtension = ".%";
  EXPECT_STREQ(fc.MakeContentsFileName(input).GetText(), "/toc/guide.toc");
}

TEST_F(PolicyServices, PolicyFileName) {
  // The policy file name is the input's base with ".pol" beside the input, and OutputDirectory
  // moves it. A full command-line name is taken whole, while a bare one gets the output folder and
  // ".pol". OutputPolicyFilename wins over all of these and is what GetPolicyFileName reports
  // afterwards.
  EXPECT_STREQ(fc.MakePolicyFileName(TextString("/in/doc.txt")).GetText(), "/in/doc.pol");
  fc.Text(PolicyId::OutputDirectory).value = "/out";
  EXPECT_STREQ(fc.MakePolicyFileName(TextString("/in/doc.txt")).GetText(), "/out/doc.pol");
  ctx.Commands.policyOutputFileName = "/cmd/used.cfg";
  EXPECT_STREQ(fc.MakePolicyFileName(TextString("/in/doc.txt")).GetText(), "/cmd/used.cfg");
  ctx.Commands.policyOutputFileName = "used";
  EXPECT_STREQ(fc.MakePolicyFileName(TextString("/in/doc.txt")).GetText(), "/out/used.pol");
  fc.Text(PolicyId::OutputPolicyFilename).value = "fixed.pol";
  EXPECT_STREQ(fc.MakePolicyFileName(TextString("/in/doc.txt")).GetText(), "fixed.pol");
  EXPECT_STREQ(fc.GetPolicyFileName().GetText(), "fixed.pol");
}

// ---- Configuration files ----

TEST_F(PolicyServices, LoadConfigFilesReadsTheLinkDictionary) {
  TextPolicy& dictionary = fc.Text(PolicyId::LinkDictionaryFile);
  // The value is looked up under the base passed to LoadConfigFiles, and set=1 is needed for the
  // file to be read at all.
  dictionary.value = "two-links.dic";
  dictionary.set = 1;
  TextString result;
  // LoadConfigFiles returns 1 on success. Result's text is streamed only when the expectation
  // fails, to show why.
  EXPECT_EQ(fc.LoadConfigFiles(TextString(Fixture("").c_str()), result), 1) << result.GetText();
  EXPECT_EQ(fc.GetLinkCount(), 2);
  EXPECT_EQ(fc.LinkDefinitionsRead(), 1);

  // A file that cannot be found makes it return 0 and name that file in result.
  dictionary.value = "missing.dic";
  EXPECT_EQ(fc.LoadConfigFiles(TextString(Fixture("").c_str()), result), 0);
  EXPECT_NE(std::string(result.GetText()).find("missing.dic"), std::string::npos);
}

TEST_F(PolicyServices, LoadConfigFilesReportsFilesItCannotRead) {
  TextPolicy& definitions = fc.Text(PolicyId::DefinitionsFile);
  definitions.value = "tables.def";
  definitions.set = 1;
  TextString result;
  // The failure fills result with the full path tried, formed from the base and the policy value.
  EXPECT_EQ(fc.LoadConfigFiles(TextString("/base/"), result), 0);
  EXPECT_STREQ(result.GetText(), "ERROR: Failed to open definitions file /base/tables.def");
  EXPECT_EQ(ctx.CodeLocation, kLocationNone);  // restored after the read

  // A named policy that is not set explicitly (a default) loads nothing.
  definitions.set = 0;
  // An unset policy is skipped, so loading succeeds with nothing read.
  EXPECT_EQ(fc.LoadConfigFiles(TextString("/base/"), result), 1);
}

TEST_F(PolicyServices, ForwardersReachTheDictionary) {
  EXPECT_NE(fc.AddLinkDefinition(TextString("kv"), TextString("Kelvane"),
                                 TextString("https://www.kelvane.example/"), TextString(), -1, -1),
            0);
  // The link added through the forwarder is counted by the dictionary, and FreeOwnedObjects
  // empties it again.
  EXPECT_EQ(fc.GetLinkCount(), 1);
  fc.FreeOwnedObjects();
  EXPECT_EQ(fc.GetLinkCount(), 0);
}

// ---- Per-file state ----

TEST_F(PolicyServices, ResetFileStateEmptiesTheWorkingState) {
  // This puts a section, a contents name and the InContents flag in place before the reset clears
  // them.
  fc.SetCurrentSection(TextString("print"));
  fc.MakeContentsFileName(TextString("/docs/a.txt"));
  fc.InContents = 1;
  // ResetFileState's argument picks the working extension: 0 gives ".rtf" and 1 gives ".html".
  fc.ResetFileState(0);
  EXPECT_STREQ(fc.GetCurrentSection().GetText(), "");
  EXPECT_STREQ(fc.GetContentsFileName().GetText(), "");
  EXPECT_EQ(fc.InContents, 0);
  EXPECT_STREQ(fc.GetWorkingExtension().GetText(), ".rtf");
  fc.ResetFileState(1);
  EXPECT_STREQ(fc.GetWorkingExtension().GetText(), ".html");

  SetPass(0, 1);
  fc.CreateNewTabPolicy();
  fc.GetDocumentSections().Append("print");
  fc.FreeOwnedObjects();
  // FreeOwnedObjects drops both the table queue and the document sections.
  EXPECT_EQ(fc.NumTabPolicy(), 0);
  EXPECT_EQ(fc.GetDocumentSections().GetCount(), 0);
}
