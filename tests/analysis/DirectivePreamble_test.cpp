/*
 * Tests the directive preamble helpers WriteDefaultDirectives, AddClosingEndPre and
 * ProcessIncludeFiles against a real FileControl, Context and StatementFile. PreambleRun wires
 * these together and captures every message and diagnostic text the context reports. Each test
 * sets policies, writes any fragment files it needs into a TempFolder, and calls one helper. It
 * then compares the pieces left pending on the reader, in order, and the captured texts with the
 * exact lines expected.
 */
#include "analysis/DirectivePreamble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/Context.h"
#include "policy/FileControl.h"
#include "policy/PolicyTable.h"
#include "support/TestFiles.h"
#include "text/StatementFile.h"

namespace {

using Lines = std::vector<std::string>;

// A policy set attached to a Context of the given output type, with the messages shown.
struct PreambleRun {
  explicit PreambleRun(int outputType) : ctx(2, outputType) {
    fc.AttachContext(&ctx);
    fc.Int(PolicyId::ErrorReportingLevel).value = 10;
    // Both lambdas capture this, so a PreambleRun must stay where it was built; a copy or move
    // would leave them writing into the old object's vectors.
    ctx.GetLogErrorHandler().SetMessageCallback(
        [this](const char* text) { messages.emplace_back(text); });
    ctx.GetLogErrorHandler().SetDiagnosticCallback(
        [this](const char* text) { progress.emplace_back(text); });
  }

  // Reads back, in queue order, the text of every piece pending on the reader; an empty result
  // means the helper queued nothing.
  Lines Queued() const {
    Lines out;
    const StringList& pieces = reader.GetPendingPieces();
    for (int i = 0; i < pieces.GetCount(); ++i)
      out.emplace_back(pieces.GetItem(i)->text.GetText());
    return out;
  }

  // ctx is declared before fc so it is built first and destroyed last, outliving the FileControl
  // that holds its address.
  Context ctx;
  FileControl fc;
  StatementFile reader;
  Lines messages;
  Lines progress;
};

// Turns on every request the preamble knows: rule set, PRE wrapping, HTML source and a fragments
// file, so each test can show which of them an output type honours.
void AskForEverything(PreambleRun& run, const std::string& fragments) {
  run.fc.SetRuleSet(1, 1);
  run.fc.Bool(PolicyId::PreserveFileStructureUsingPRE).value = 1;
  run.ctx.Commands.sourceIsHtml = 1;
  run.fc.Text(PolicyId::FragmentsFile).value = fragments.c_str();
}

// Even with every policy asking, RTF output gets no lines and no error, not even from the
// fragments file.
TEST(WriteDefaultDirectives, RtfQueuesNothingWhateverThePoliciesSay) {
  TempFolder folder("preamble");
  WriteBytes(folder.File("frag.txt"), "$_$_DEFINE_TEXT_FRAGMENT F\nx\n$_$_END_BLOCK\n");
  PreambleRun run(kOutputRtf);
  AskForEverything(run, folder.File("frag.txt"));
  WriteDefaultDirectives(run.fc, run.reader);
  EXPECT_TRUE(run.Queued().empty());
  EXPECT_TRUE(run.messages.empty());
}

// Expected order: the folio blocks and variables from the rule set, the page-head resets and
// marker, BEGIN_PRE, then BEGIN_HTML, and last the fragment file's lines. Every generated
// directive carries the "##" delimiter, and the fragment file is written with "##" as well.
TEST(WriteDefaultDirectives, HtmlQueuesFolioDefaultsStartsAndFragmentsWithTheDelimiter) {
  TempFolder folder("preamble");
  WriteBytes(folder.File("frag.txt"), "##DEFINE_TEXT_FRAGMENT F\nx\n##END_BLOCK\n");
  PreambleRun run(kOutputHtml);
  AskForEverything(run, folder.File("frag.txt"));
  run.fc.Text(PolicyId::DirectiveDelimiter).value = "##";
  WriteDefaultDirectives(run.fc, run.reader);
  EXPECT_EQ(run.Queued(),
            (Lines{"##DEFINE_BLOCK DEFAULT_FOLIO_FOOTER",
                   "[_[VARIABLE FOLIO_FOOTER_PAGE_NUMBER]_][_[QUAD C]_]", "##END_BLOCK",
                   "##DEFINE_BLOCK DEFAULT_FOLIO_HR", "[_[LINERULE]_]", "##END_BLOCK",
                   "##DEFINE_VARIABLE FOLIO_FORMAT_CODE,0",
                   "##DEFINE_VARIABLE FOLIO_TEMPLATE,\"[Folio]\"", "##RESET_BLOCK PAGE_HEAD",
                   "##RESET_BLOCK PAGHD", "[_[PAGE_MARKER]_]", "##BEGIN_PRE", "##BEGIN_HTML",
                   "##DEFINE_TEXT_FRAGMENT F", "x", "##END_BLOCK"}));
}

// HTML with only the PRE policy yields just BEGIN_PRE under the default "$_$_" delimiter. Plain
// text ignores rule set, PRE and HTML source and keeps only the fragment lines.
TEST(WriteDefaultDirectives, HtmlWithoutRuleSetAndTextQueueOnlyWhatIsAskedFor) {
  TempFolder folder("preamble");
  WriteBytes(folder.File("frag.txt"), "$_$_DEFINE_TEXT_FRAGMENT F\n$_$_END_BLOCK\n");
  PreambleRun html(kOutputHtml);
  html.fc.Bool(PolicyId::PreserveFileStructureUsingPRE).value = 1;
  WriteDefaultDirectives(html.fc, html.reader);
  EXPECT_EQ(html.Queued(), Lines{"$_$_BEGIN_PRE"});

  PreambleRun text(kOutputPlainText);
  AskForEverything(text, folder.File("frag.txt"));
  WriteDefaultDirectives(text.fc, text.reader);
  EXPECT_EQ(text.Queued(), (Lines{"$_$_DEFINE_TEXT_FRAGMENT F", "$_$_END_BLOCK"}));
}

// Nothing is queued until the PRE policy is set; the closing line then uses the configured "@@"
// delimiter.
TEST(AddClosingEndPre, QueuesEndPreWithTheDelimiterOnlyWhenAsked) {
  PreambleRun run(kOutputRtf);
  AddClosingEndPre(run.fc, run.reader);
  EXPECT_TRUE(run.Queued().empty());
  run.fc.Bool(PolicyId::PreserveFileStructureUsingPRE).value = 1;
  run.fc.Text(PolicyId::DirectiveDelimiter).value = "@@";
  AddClosingEndPre(run.fc, run.reader);
  EXPECT_EQ(run.Queued(), Lines{"@@END_PRE"});
}

// Only lines inside a fragment block are kept. The INCLUDE line is queued and followed by the
// included file's text. TITLE is reported in and out of a block but queued only inside one. Lines
// after RESET_HTML_FRAGMENT are dropped, and a missing include is reported without ending the
// read.
TEST(ProcessIncludeFiles, QueuesOnlyFragmentsAndFollowsIncludes) {
  TempFolder folder("fragments");
  WriteBytes(folder.File("parts.txt"), "inside the include\n");
  WriteBytes(folder.File("frag.txt"),
             "outside, dropped\n"
             "$_$_TITLE outside\n"
             "$_$_DEFINE_HTML_FRAGMENT ONE\n"
             "line one\n"
             "$_$_INCLUDE parts.txt\n"
             "$_$_TITLE inside\n"
             "$_$_RESET_HTML_FRAGMENT\n"
             "after, dropped\n"
             "$_$_INCLUDE missing.txt\n");
  PreambleRun run(kOutputPlainText);
  run.ctx.OutputPass = 1;
  // The relative names frag.txt and parts.txt are both resolved against this input directory.
  run.fc.Text(PolicyId::InputDirectory).value = folder.path.string().c_str();
  run.fc.Text(PolicyId::FragmentsFile).value = "frag.txt";
  ProcessIncludeFiles(run.fc, run.reader);
  EXPECT_EQ(run.Queued(), (Lines{"$_$_DEFINE_HTML_FRAGMENT ONE", "line one",
                                 "$_$_INCLUDE parts.txt", "inside the include",
                                 "$_$_TITLE inside", "$_$_RESET_HTML_FRAGMENT"}));
  // A successful open goes to the diagnostic callback, while errors go to the message callback.
  EXPECT_EQ(run.progress, Lines{"INFO: Opened include file \"parts.txt\""});
  EXPECT_EQ(run.messages,
            (Lines{"TAG ERROR: fragment file contains : $_$_TITLE outside",
                   "TAG ERROR: fragment file contains : $_$_TITLE inside",
                   "ERROR: Failed to open include file \"missing.txt\""}));
}

// With no input directory set, the relative fragments name is found through the context's include
// search folder.
TEST(ProcessIncludeFiles, LooksInTheSearchFolderAndReportsAMissingFile) {
  TempFolder folder("fragments");
  WriteBytes(folder.File("frag.txt"), "$_$_DEFINE_TEXT_FRAGMENT T\nt\n$_$_END_BLOCK\n");
  PreambleRun found(kOutputPlainText);
  found.ctx.IncludeSearchFolder = folder.path.string().c_str();
  found.fc.Text(PolicyId::FragmentsFile).value = "frag.txt";
  ProcessIncludeFiles(found.fc, found.reader);
  EXPECT_EQ(found.Queued(), (Lines{"$_$_DEFINE_TEXT_FRAGMENT T", "t", "$_$_END_BLOCK"}));

  PreambleRun missing(kOutputPlainText);
  missing.fc.Text(PolicyId::FragmentsFile).value = "no-such-fragments.txt";
  ProcessIncludeFiles(missing.fc, missing.reader);
  EXPECT_TRUE(missing.Queued().empty());
  EXPECT_EQ(missing.messages, Lines{"ERROR: Can't find file no-such-fragments.txt"});
}

// The fragments file is a file the policies name: never a file of the system, and, named by a
// policy file of another user, only a file that user could read (a refusal says why and
// queues nothing); the running user's own policies read the running user's files. Giving files
// away takes the rights of root; elsewhere that part is skipped.
TEST(ProcessIncludeFiles, AFragmentsFileIsReadAsThePolicysOwnerCould) {
  // A /proc path is refused as a system file, with one error and no lines queued.
  PreambleRun system(kOutputPlainText);
  system.fc.Text(PolicyId::FragmentsFile).value = "/proc/self/status";
  ProcessIncludeFiles(system.fc, system.reader);
  EXPECT_TRUE(system.Queued().empty());
  EXPECT_EQ(system.messages, Lines{"ERROR: Can't find file /proc/self/status - it is a file of "
                                   "the system (/proc, /sys), not a text"});
  // Everything below needs an effective user id of 0; other runs stop after the /proc check.
  if (geteuid() != 0)
    GTEST_SKIP() << "only a process that may give a file away reads for another user";
  TempFolder folder("fragments");
  const std::string frag = folder.File("frag.txt");
  WriteBytes(frag, "$_$_DEFINE_TEXT_FRAGMENT T\nt\n$_$_END_BLOCK\n");
  const struct {
    mode_t mode;
    bool foreign;
    bool read;
  } kCases[] = {{0600, true, false}, {0644, true, true}, {0600, false, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.foreign ? " named by another user" : ""));
    // The same file is re-moded for each case; a failed chmod stops the loop, since the cases
    // would no longer mean anything.
    ASSERT_EQ(chmod(frag.c_str(), c.mode), 0);
    PreambleRun run(kOutputPlainText);
    run.ctx.Commands.settingsNamer.foreign = c.foreign;
    run.ctx.Commands.settingsNamer.owner = 65534;
    run.ctx.Commands.settingsNamer.file = "/home/someone/notes.pol";
    run.fc.Text(PolicyId::FragmentsFile).value = frag.c_str();
    ProcessIncludeFiles(run.fc, run.reader);
    // Three is the fragment file's line count: define, body and end.
    EXPECT_EQ(run.Queued().size(), c.read ? 3u : 0u);
    if (c.read)
      EXPECT_TRUE(run.messages.empty());
    else
      EXPECT_EQ(run.messages, Lines{"ERROR: Can't find file " + frag +
                                    " - not readable by the owner of notes.pol"});
  }
}

}  // namespace
