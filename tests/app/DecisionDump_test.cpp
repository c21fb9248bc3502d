// The program kvldump prints why each line of a file became what it is: a heading, a line
// kept as laid out and a region each show the rule that decided them.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "support/DecisionDump.h"
#include "support/RtfHeadings.h"
#include "support/Soffice.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(KELVANE_FIXTURES_DIR) / "dump";

struct DumpRun {
  int status = -1;
  std::string dump;      // standard output
  std::string messages;  // standard error
};

DumpRun RunKvldump(const std::string& input, const std::string& option = {}) {
  const std::string out = TempPath("kvldump", "stdout.txt");
  const std::string err = TempPath("kvldump", "stderr.txt");
  const std::string command = ShellQuoted(KELVANE_KVLDUMP) + " " +
                              (option.empty() ? "" : option + " ") + ShellQuoted(input) + " >" +
                              ShellQuoted(out) + " 2>" + ShellQuoted(err);
  const int raw = std::system(command.c_str());
  DumpRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.dump = ReadBytes(out);
  run.messages = ReadBytes(err);
  fs::remove(out);
  fs::remove(err);
  return run;
}

// The line of the dump that starts with prefix (after the blanks that align the numbers).
std::string DumpLineStarting(const std::string& dump, const std::string& prefix) {
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && line.compare(first, prefix.size(), prefix) == 0)
      return line;
  }
  return {};
}

struct Case {
  const char* start;  // the line number, "region" and its lines, or "reading" and its field
  const char* shows;  // what the line must hold besides
};

// Each case's line is in the dump and holds what it shows.
void ExpectDumpLines(const std::string& dump, std::span<const Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    const std::string line = DumpLineStarting(dump, c.start);
    ASSERT_FALSE(line.empty()) << dump;
    EXPECT_NE(line.find(c.shows), std::string::npos) << line << "\n" << dump;
  }
}

TEST(DecisionDump, NamesTheRuleOfAHeadingALaidOutLineAndARegion) {
  const DumpRun run = RunKvldump((kFixtures / "heading-commands-drawing.txt").string());
  ASSERT_EQ(run.status, 0) << run.messages;
  const Case cases[] = {
      // The heading and the rule that made it one.
      {"1   112 ", "UnderlinedHeading "},
      // A comment over its command: its line type's rule, and kept as laid out by its layout
      // rule.
      {"7 ", "CommentOverCommand           | CommentOverCommand"},
      {"8 ", "CommentOverCommand           | CommentOverCommand"},
      // The commands and the drawing: one line for each region, its form and the rule that
      // chose it, before its first line.
      {"region 7-8 (2 lines): ", "Preformatted by Code"},
      {"region 13-19 (7 lines): ", "Preformatted by ArrowsAmongStrokes"},
      // Prose is neither.
      {"21 ", " None                         . None "},
  };
  ExpectDumpLines(run.dump, cases);
  const std::size_t region = run.dump.find("region 13-19");
  EXPECT_LT(region, run.dump.find("  13 ")) << run.dump;
}

// A row of a table is decided once: the rules that later find the same type and keep the same
// mark only confirm it, and its one dump line names the rules that first decided it (the
// numbered row's), not the last that confirmed them.
TEST(DecisionDump, ARowConfirmedLaterNamesTheRulesThatFirstDecidedIt) {
  const DumpRun run =
      RunKvldump((fs::path(KELVANE_FIXTURES_DIR) / "tables" / "release-table.txt").string());
  ASSERT_EQ(run.status, 0) << run.messages;
  std::istringstream lines(run.dump);
  int written = 0;
  for (std::string line; std::getline(lines, line);)
    written += line.starts_with("    8 ") ? 1 : 0;
  EXPECT_EQ(written, 1) << run.dump;
  const std::string row = DumpLineStarting(run.dump, "8 ");
  EXPECT_NE(row.find(" 0 NumberedRow                  | NumberedRow         9 "),
            std::string::npos)
      << row;
}

// Each heading's outline level in the dump is the level the RTF writes it at: in a document
// whose chapters are numbered again under part titles, a part title at the first level, its
// chapters a level below their number's, each placement with the rule that made it.
TEST(DecisionDump, OutlineLevelsAreThoseTheRtfWrites) {
  TempFolder dir("dump-outline");
  const fs::path input = fs::path(KELVANE_FIXTURES_DIR) / "headings" / "parts-numbered-again.txt";
  DocumentDecisions decisions;
  ASSERT_EQ(RecordDecisions(input, dir.path, decisions), 1);
  const std::string rtf = ReadBytes(dir.File("parts-numbered-again.rtf"));
  std::vector<int> written;
  for (const RtfHeading& heading : HeadingParagraphs(rtf))
    written.push_back(heading.level);
  std::vector<int> dumped;
  for (const WrittenLine& decision : decisions.lines) {
    if (OutlineLevelOf(decision) > 0)
      dumped.push_back(OutlineLevelOf(decision));
  }
  const std::string dump = DumpLineDecisions(decisions);
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(dumped, written) << dump;
  struct Case {
    const char* start;  // the line number and type
    const char* shows;
  };
  const Case cases[] = {
      {"6 ", "o1 PartTitle"},            // PART ONE over chapter 1
      {"12   101 ", "o2 NumberedLevelShift"},  // its chapter 1, a level below the part
      {"1 ", "o1 -"},                     // the title at the top keeps its type's level
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    const std::string line = DumpLineStarting(dump, c.start);
    ASSERT_FALSE(line.empty()) << dump;
    EXPECT_NE(line.find(c.shows), std::string::npos) << line << "\n" << dump;
  }
}

// A line that ends its paragraph carries the rule that ended it, shown in its dump line; a
// line that runs on carries none.
TEST(DecisionDump, AParagraphEndNamesItsRule) {
  struct Case {
    const char* fixture;  // in tests/fixtures/layout
    int line;
    LineRule end;
  };
  const Case cases[] = {
      // A run that keeps its lines: each of its lines.
      {"legend-under-table.txt", 11, LineRule::Legend},
      {"names-one-a-line.txt", 7, LineRule::NamesOneALine},
      {"changes-one-a-line.txt", 10, LineRule::ChangesOneALine},
      // A copyright line and the title above it; a notice that runs on ends nothing.
      {"title-over-copyright.txt", 1, LineRule::CopyrightUnderTitle},
      {"title-over-copyright.txt", 2, LineRule::CopyrightUnderTitle},
      {"title-over-copyright.txt", 11, LineRule::None},
      // The sentence that introduces a list of items of short lines.
      {"lettered-items.txt", 13, LineRule::ItemInSequence},
      {"lettered-items.txt", 14, LineRule::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + ":" + std::to_string(c.line));
    TempFolder dir("dump-paragraph-end");
    DocumentDecisions decisions;
    ASSERT_EQ(RecordDecisions(fs::path(KELVANE_FIXTURES_DIR) / "layout" / c.fixture, dir.path,
                              decisions),
              1);
    const std::string dump = DumpLineDecisions(decisions);
    const WrittenLine* decision = DecisionOfLine(decisions, c.line);
    ASSERT_NE(decision, nullptr) << dump;
    EXPECT_EQ(decision->paragraphEnd, c.end) << dump;
    if (c.end == LineRule::None)
      continue;
    const std::string line = DumpLineStarting(dump, std::to_string(c.line) + " ");
    EXPECT_NE(line.find(" " + std::string(LineRuleName(c.end)) + " "), std::string::npos) << line;
  }
}

// At its top the dump prints the policy calculation's verdicts on the whole document, each
// with what decided it: on a manual page whose running header stands above its first section,
// headings in capitals are off by their count, while the section names at the margin are on
// by theirs and make the page's headings.
TEST(DecisionDump, PrintsThePolicyVerdictsWithTheirReasons) {
  const DumpRun run = RunKvldump((kFixtures / "manual-page-running-header.txt").string());
  ASSERT_EQ(run.status, 0) << run.messages;
  const Case cases[] = {
      {"reading Expect Capitalised Headings: off (",
       "numbered only: underlined, capitalised and embedded each at most 5 or together at most "
       "the ratio; numbered 0, underlined 0, capitalised 0, embedded 0, mail 0, ratio 1"},
      {"reading Sections named in capitals at the margin: on (",
       "section names 5, paragraphs at the margin 7"},
      {"reading Keep it simple: off (", "22 lines"},
      {"reading Opens as a manual page: on (", "first text 3"},
      {"reading Running header above the first text: line 1 (", "gap of columns"},
      {"reading Opens with a centred title: off (", "margin "},
      {"3   131 ", "ManualSectionName"},
      {"16   131 ", "ManualSectionName"},
  };
  ExpectDumpLines(run.dump, cases);
  EXPECT_LT(run.dump.find("reading "), run.dump.find(" line  type")) << run.dump;
}

// The dump prints what the calculation read of the running text's columns and marks and of
// its characters, and the outline plan heading by heading, each placed heading written at
// its planned level: paragraphs set in by 4 give the offset and the indent positions, the
// accented words in UTF-8 the character set, and the underlines of '=' and '-' the plan.
TEST(DecisionDump, PrintsTheColumnsTheCharacterSetAndTheOutlinePlan) {
  const DumpRun run = RunKvldump((kFixtures / "reading-columns-and-plan.txt").string());
  ASSERT_EQ(run.status, 0) << run.messages;
  const Case cases[] = {
      {"reading New Paragraph Offset: 4 (", "paragraphs set in 6, lines 44"},
      {"reading Indent positions: 2 (", "columns 0, 4)"},
      {"reading Hanging paragraph positions: 0 (", "no columns)"},
      {"reading Definitions marked by a dash: off (", "in definitions 0, in text 0)"},
      {"reading Definitions marked by a colon: off (", "in definitions 0, in text 0)"},
      {"reading Character set: UTF-8 (", "guessed from the pairs of bytes beyond ASCII"},
      {"reading Outline plan: 5 (", "headings 5, placed 5, numbered levels shifted by 0)"},
      {"reading Outline plan, line 1: ", "level 1 (its own rule)"},
      {"reading Outline plan, line 4: ", "level 2 (its own rule)"},
      {"reading Outline plan, line 34: ", "level 2 (its own rule)"},
      {"1   112 ", "o1 UnderlinedHeading"},
      {"34   113 ", "o2 UnderlinedHeading"},
  };
  ExpectDumpLines(run.dump, cases);
  // The plan's headings follow its field, before the lines.
  EXPECT_LT(run.dump.find("reading Outline plan: "), run.dump.find("reading Outline plan, line 1:"));
  EXPECT_LT(run.dump.find("reading Outline plan, line 34:"), run.dump.find(" line  type"));
}

// With --why, a line that a detector turned down says which detector and why, then the
// winner: in a licence under a paragraph of running text that sets only two of its four titles
// apart centred, those two are refused by the centred headings, as the document neither opens
// with a centred title nor sets most of its titles apart centred, and the numbered sections
// below are proposed and win.
TEST(DecisionDump, WhyNamesTheDetectorThatRefusedALine) {
  const TempFolder dir("kvldump-why");
  const std::string input = dir.File("paragraph-over-licence.txt");
  std::string licence = ReadBytes(
      (fs::path(KELVANE_FIXTURES_DIR) / "headings" / "centred-licence-headings.txt").string());
  // Its last two titles put at the margin: two of its four titles apart stay centred.
  for (const std::string title : {"END OF THE TERMS", "Putting These Terms on Your Work"}) {
    const std::size_t at = licence.find(title);
    ASSERT_NE(at, std::string::npos) << title;
    const std::size_t lineStart = licence.rfind('\n', at) + 1;
    licence.erase(lineStart, at - lineStart);
  }
  WriteBytes(input, "A plain paragraph stands at the top of this file\n"
                    "and it goes on over a second line of text here.\n\n" +
                        licence);
  const DumpRun run = RunKvldump(input, "--why");
  ASSERT_EQ(run.status, 0) << run.messages;
  EXPECT_NE(run.dump.find("reading Opens with a centred title: off ("), std::string::npos)
      << run.dump;
  // "Foreword" (line 11) and "TERMS OF SHARING" (line 24): refused, left as text.
  for (const char* line : {"11     0 ", "24     0 "}) {
    const std::size_t at = run.dump.find(std::string(" ") + line);
    ASSERT_NE(at, std::string::npos) << line << "\n" << run.dump;
    const std::string below = run.dump.substr(at, 800);
    EXPECT_NE(below.find("\n      refused by CentredHeading: CentredHeading (the document "
                         "neither opens with a centred title nor sets most of its titles apart "
                         "centred)\n      refused by NewParagraph: - (set in at the margin or "
                         "more than nine columns in)\n      proposed by LayoutMarkReview: - "
                         "(layout 1)\n      winner: None (type 0)\n"),
              std::string::npos)
        << below;
  }
  // "0. Definitions." (line 26): proposed, run into the text as a heading is, and taken.
  const std::size_t at = run.dump.find("  26   101 ");
  ASSERT_NE(at, std::string::npos) << run.dump;
  EXPECT_NE(run.dump.substr(at, 400).find("\n      proposed by NumberedHeading: "
                                          "NumberedHeading (type 101)\n      proposed by "
                                          "NumberedHeading: - (layout 0)\n      winner: "
                                          "NumberedHeading (type 101)\n"),
            std::string::npos)
      << run.dump.substr(at, 400);
}

// With --why, the detectors of lines set in under the line above name what they propose: a
// line set in at the text of a code's entry ("E011    Line too long") proposes the entry above
// it and its own line as the entry's text, each named under its line, and a line of an
// example under the sentence that introduces it proposes to keep its layout; the review of the
// layout mark proposes that an entry whose next line continues it is no longer rolled out.
TEST(DecisionDump, WhyNamesTheProposalsForLinesSetInUnderTheLineAbove) {
  struct Case {
    const char* document;  // in tests/fixtures
    const char* line;      // the start of the line's dump line: number and type
    const char* why;
  };
  const Case cases[] = {
      {"layout/error-codes-with-notes.txt", "  15   160 ",
       "\n      refused by Continuation: - (under a hanging entry, neither at its text's column "
       "nor at its indent without a label of its own)\n"
       "      proposed by HangingByIndent: HangingByIndent (type 160)\n"
       "      winner: HangingByIndent (type 160)\n"},
      {"layout/error-codes-with-notes.txt", "  16   161 ",
       "\n      proposed by HangingByIndent: HangingByIndent (type 161)\n"
       "      winner: HangingByIndent (type 161)\n"},
      {"e2e/field-index-labels.txt", " 105   160 ",
       "\n      proposed by LayoutMarkReview: - (layout 9)\n"
       "      proposed by HangingByIndent: HangingByIndent (type 160)\n"
       "      proposed by LayoutMarkReview: - (layout 0)\n"
       "      winner: HangingByIndent (type 160)\n"},
      {"layout/examples-at-prose-indent.txt", "  27     0 ",
       "\n      proposed by IntroducedExample: - (layout 10)\n"
       "      proposed by LayoutMarkReview: - (layout 10)\n      winner: None (type 0)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.document) + " line" + c.line);
    const DumpRun run =
        RunKvldump((fs::path(KELVANE_FIXTURES_DIR) / c.document).string(), "--why");
    ASSERT_EQ(run.status, 0) << run.messages;
    const std::size_t at = run.dump.find(c.line);
    ASSERT_NE(at, std::string::npos) << run.dump;
    const std::size_t end = run.dump.find('\n', at);
    EXPECT_EQ(run.dump.substr(end, std::char_traits<char>::length(c.why)), c.why)
        << run.dump.substr(at, 400);
  }
}

// With --why, a gate that the user's directive sets names the detector and the rule it
// refused: a title centred under a closing rule, where a directive allows no headings.
TEST(DecisionDump, WhyNamesTheGateADirectiveSets) {
  const TempFolder dir("kvldump-why-gate");
  const std::string input = dir.File("lesson-under-rule.txt");
  WriteBytes(input,
             "$_$_DISALLOW Headings\n"
             "The text of the lesson before ends here, and the keeper closes the store\n"
             "at six every evening, when the last of the keepers has gone home.\n"
             "\n"
             "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n"
             "                            Carrying the Boxes\n"
             "\n"
             "The end.\n");
  const DumpRun run = RunKvldump(input, "--why");
  ASSERT_EQ(run.status, 0) << run.messages;
  const std::size_t at = run.dump.find("    6     0 ");
  ASSERT_NE(at, std::string::npos) << run.dump;
  const std::string why = "\n      refused by TitleUnderRule: TitleUnderRule (a title under a rule "
                          "where underlined headings are not allowed)\n";
  const std::size_t end = run.dump.find('\n', at);
  EXPECT_EQ(run.dump.substr(end, why.size()), why) << run.dump.substr(at, 400);
}

// With --why, the steps that type a line from the user's directives and tags, and the lines
// closing the input, name what they propose under the line they typed: the reader a
// directive's type (DirectiveLine) before the line has its place, and nothing for the lines
// it passes over; the reading of a definition's directives and of the lines of its block
// (DefinitionTag, before the analysis names the same); each closing line its own type.
TEST(DecisionDump, WhyNamesTheStepsThatTypeDirectivesTagsAndClosingLines) {
  const TempFolder dir("kvldump-why-directives");
  const std::string input = dir.File("lamp-keepers.txt");
  WriteBytes(input,
             "The Lamp Keepers\n"
             "\n"
             "Every lamp along the harbour wall is lit by hand at dusk.\n"
             "$_$_DEFINE_BLOCK notice\n"
             "The harbour closes at nine.\n"
             "$_$_END_BLOCK\n"
             "$_$_DEFINE_VARIABLE keeper Maren\n"
             "\n"
             "[[HEADING 2, Tower]]\n"
             "The Tower Rules[[END_HEADING]]\n"
             "\n"
             "The keepers meet at the tower.\n"
             "$_$_BEGIN_IGNORE\n"
             "A note the reader passes over.\n"
             "$_$_END_IGNORE\n"
             "$_$_CHANGE_POLICY Lines to ignore at end of file : 0\n"
             "The lamps are trimmed at dawn.\n");
  struct Case {
    const char* line;  // the start of the line's dump line: number and type
    const char* why;
  };
  const Case cases[] = {
      {"+   1  1017 ",
       "\n      proposed by DirectiveLine: DirectiveLine (type 1017)\n"
       "      proposed by DefinitionTag: DefinitionOpens (type 1017)\n"
       "      proposed by DefinitionDirective: DefinitionOpens (type 1017)\n"
       "      winner: DirectiveLine (type 1017)\n"},
      {"+   2    -1 ",
       "\n      proposed by DefinitionTag: InsideDefinition (type -1)\n"
       "      proposed by DefinitionDirective: InsideDefinition (type -1)\n"
       "      winner: InsideDefinition (type -1)\n"},
      {"+   3  1018 ",
       "\n      proposed by DirectiveLine: DirectiveLine (type 1018)\n"
       "      proposed by DefinitionTag: DefinitionCloses (type 1018)\n"
       "      proposed by DefinitionDirective: DefinitionCloses (type 1018)\n"
       "      winner: DirectiveLine (type 1018)\n"},
      {"    4  1024 ",
       "\n      proposed by DirectiveLine: DirectiveLine (type 1024)\n"
       "      proposed by DefinitionTag: VariableDefinition (type 1024)\n"
       "      proposed by DefinitionDirective: VariableDefinition (type 1024)\n"
       "      winner: DirectiveLine (type 1024)\n"},
      // The line that ends a tagged heading takes its type in the output, after the dump
      // took the line's decision: on the output's copy of the line (HeadingTag), then on the
      // line (TagChangedType).
      {"    7     0 ",
       "\n      proposed by HeadingTag: HeadingTag (type 102)\n"
       "      proposed by TagChangedType: TagChangedType (type 102)\n"
       "      winner: None (type 0)\n"},
      {"   10  1009 ",
       "\n      proposed by DirectiveLine: DirectiveLine (type 1009)\n"
       "      proposed by TaggedLine: TaggedLine (type 1009)\n"
       "      winner: DirectiveLine (type 1009)\n"},
      {"   11  1008 ",
       "\n      proposed by DirectiveLine: DirectiveLine (type 1008)\n"
       "      proposed by TaggedLine: TaggedLine (type 1008)\n"
       "      winner: DirectiveLine (type 1008)\n"},
      {"   12     0 ", "\n   -1 "},
      // The closing lines share one place: each shows its own proposal alone.
      {"   -1     1 ",
       "\n      proposed by ClosingLine: ClosingLine (type 1)\n"
       "      winner: ClosingLine (type 1)\n   -1 "},
      {"   -1    -5 ",
       "\n      proposed by ClosingLine: ClosingLine (type -5)\n"
       "      winner: ClosingLine (type -5)\n"},
  };
  const DumpRun run = RunKvldump(input, "--why");
  ASSERT_EQ(run.status, 0) << run.messages;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::size_t at = run.dump.find(c.line);
    ASSERT_NE(at, std::string::npos) << run.dump;
    const std::size_t end = run.dump.find('\n', at);
    EXPECT_EQ(run.dump.substr(end, std::char_traits<char>::length(c.why)), c.why)
        << run.dump.substr(at, 400);
  }
}

TEST(DecisionDump, AFileThatIsNotThereIsNamed) {
  const std::string missing = TempPath("kvldump", "missing.txt");
  const DumpRun run = RunKvldump(missing);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.messages.find(missing), std::string::npos) << run.messages;
  EXPECT_TRUE(run.dump.empty()) << run.dump;
}

}  // namespace
