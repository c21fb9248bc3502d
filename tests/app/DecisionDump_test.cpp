// The program kvldump prints why each line of a file became what it is: a heading, a line
// kept as laid out and a region each show the rule that decided them.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <span>
#include <sstream>
#include <string>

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

DumpRun RunKvldump(const std::string& input) {
  const std::string out = TempPath("kvldump", "stdout.txt");
  const std::string err = TempPath("kvldump", "stderr.txt");
  const std::string command = ShellQuoted(KELVANE_KVLDUMP) + " " + ShellQuoted(input) + " >" +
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
  const char* start;  // the line number, "region" and its lines, or "verdict" and its name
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

// At its top the dump prints the policy calculation's verdicts on the whole document, each
// with what decided it: on a manual page whose running header stands above its first section,
// headings in capitals are off by their count, while the section names at the margin are on
// by theirs and make the page's headings.
TEST(DecisionDump, PrintsThePolicyVerdictsWithTheirReasons) {
  const DumpRun run = RunKvldump((kFixtures / "manual-page-running-header.txt").string());
  ASSERT_EQ(run.status, 0) << run.messages;
  const Case cases[] = {
      {"verdict Expect Capitalised Headings: off (",
       "capitalised 0, embedded 0, mail 0, ratio 1: numbered only"},
      {"verdict Sections named in capitals at the margin: on (",
       "section names 5, paragraphs at the margin 7"},
      {"verdict Keep it simple: off (", "22 lines"},
      {"3   131 ", "ManualSectionName"},
      {"16   131 ", "ManualSectionName"},
  };
  ExpectDumpLines(run.dump, cases);
  EXPECT_LT(run.dump.find("verdict "), run.dump.find(" line  type")) << run.dump;
}

TEST(DecisionDump, AFileThatIsNotThereIsNamed) {
  const std::string missing = TempPath("kvldump", "missing.txt");
  const DumpRun run = RunKvldump(missing);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.messages.find(missing), std::string::npos) << run.messages;
  EXPECT_TRUE(run.dump.empty()) << run.dump;
}

}  // namespace
