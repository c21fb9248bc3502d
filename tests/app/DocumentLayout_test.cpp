// Layout that is not prose stays as laid out, and prose runs on: values one a line, a comment
// over its command, calls of a program, set at the indent of the text around them, keep their
// lines; a sentence whose line starts with a mark of a word keeps running.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/ConsoleConvert.h"
#include "support/LineDecisions.h"
#include "support/TestFiles.h"
#include "text/StatementTypes.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(KELVANE_FIXTURES_DIR) / "layout";

// A line of the input and whether it ends its paragraph in the RTF ("\\par" directly after it).
struct BreakCase {
  const char* line;
  bool keepsBreak;
};

void ExpectBreaks(const std::string& rtf, std::initializer_list<BreakCase> cases) {
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.line);
    const std::size_t at = rtf.find(std::string("\n") + c.line);
    ASSERT_NE(at, std::string::npos) << rtf;
    const std::size_t end = at + 1 + std::string(c.line).size();
    EXPECT_EQ(rtf.compare(end, 4, "\\par") == 0, c.keepsBreak) << rtf.substr(at, 90);
  }
}

// Whether the line of the input ending in end ends its line in the RTF: "\\par" follows it,
// past the closings of groups. A link names its address before the text shown: the last place
// end stands is the text on the page.
void ExpectLineEnd(const std::string& rtf, const char* end, bool keepsBreak) {
  const std::size_t at = rtf.rfind(end);
  ASSERT_NE(at, std::string::npos) << rtf;
  const std::size_t after = rtf.find_first_not_of("} \n", at + std::string(end).size());
  ASSERT_NE(after, std::string::npos);
  EXPECT_EQ(rtf.compare(after, 4, "\\par") == 0, keepsBreak) << rtf.substr(at, 90);
}

// The type and rule a line of a document was given.
struct ExpectedLine {
  int line;
  int type;
  LineRule rule;
};

void ExpectLineTypes(const DocumentDecisions& decisions,
                     std::initializer_list<ExpectedLine> expected) {
  for (const ExpectedLine& e : expected) {
    SCOPED_TRACE(e.line);
    const WrittenLine* decision = DecisionOfLine(decisions, e.line);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->type, e.type) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->rule, e.rule) << DumpLineDecisions(decisions);
  }
}

// Where the "\\par" that ends the paragraph holding rtf[at] starts, or npos.
std::size_t ParagraphEndAfter(const std::string& rtf, std::size_t at) {
  for (std::size_t par = rtf.find("\\par", at); par != std::string::npos;
       par = rtf.find("\\par", par + 1)) {
    if (par + 4 >= rtf.size() || rtf[par + 4] != 'd')
      return par;
  }
  return std::string::npos;
}

// The left indent (the "\\li" of its paragraph group, 0 without one) that a reader sees the
// paragraph holding rtf[at] set at: the format in force where its "\\par" stands, whichever
// group its first words were written in.
int IndentOfParagraphAt(const std::string& rtf, std::size_t at) {
  const std::size_t end = ParagraphEndAfter(rtf, at);
  const std::size_t open = rtf.rfind("{\\pard", end);
  if (end == std::string::npos || open == std::string::npos)
    return -1;
  const std::string head = rtf.substr(open, rtf.find('\n', open) - open);
  const std::size_t li = head.find("\\li");
  return li == std::string::npos ? 0 : std::stoi(head.substr(li + 3));
}

// Whether the text at rtf[at] starts a paragraph on the page: between the "\\par" before it
// and it stand only the openings and closings of groups.
bool StartsParagraph(const std::string& rtf, std::size_t at) {
  std::size_t par = std::string::npos;
  for (std::size_t p = rtf.rfind("\\par", at); p != std::string::npos && p > 0;
       p = rtf.rfind("\\par", p - 1)) {
    if (rtf[p + 4] != 'd') {
      par = p + 4;
      break;
    }
  }
  if (par == std::string::npos)
    return false;
  std::size_t line = par;
  while (line < at) {
    const std::size_t end = std::min(rtf.find('\n', line), at);
    const std::string text = rtf.substr(line, end - line);
    if (text.rfind("{\\pard", 0) != 0 && text.rfind("{\\*", 0) != 0 &&
        text.find_first_not_of("{} ") != std::string::npos)
      return false;
    line = end + 1;
  }
  return true;
}

// A short line that breaks a sentence off runs on into the line below, whatever marks that
// line holds ("the |:mksession| command"); short lines of a list or of commands under a full
// line keep their breaks.
TEST(DocumentLayout, ASentenceBrokenAfterAShortLineRunsOn) {
  TempFolder dir("document-layout-sentence-runs-on");
  const std::string rtf = ConvertQuietly(kFixtures / "bar-word-in-prose.txt", dir);
  ExpectBreaks(rtf, {
      {"To keep the marks use", false},
      {"get list of file servers", true},
      {"get path to file servers", true},
      {"chmod +x build-helper.sh", true},
  });
}

// A comment over its command, at the indent of the prose around them, is a piece of a script:
// both lines are typed and marked by the rule, and written as code, one line each, so that
// the comment does not run into the command as one sentence.
TEST(DocumentLayout, ACommentOverItsCommandIsWrittenAsCode) {
  TempFolder dir("document-layout-comment-over-command");
  const fs::path input = kFixtures / "examples-at-prose-indent.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  for (const int line : {12, 13, 15, 16}) {
    SCOPED_TRACE(line);
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->rule, LineRule::CommentOverCommand) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->layout, LayoutRule::CommentOverCommand) << DumpLineDecisions(decisions);
    EXPECT_TRUE(decision->laidOut);
  }
  // The prose around them and the lines of a legend are no commands.
  for (const int line : {4, 21, 31}) {
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr);
    EXPECT_NE(decision->rule, LineRule::CommentOverCommand) << line;
  }
  TempFolder rtfDir("document-layout-comment-over-command-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  const std::size_t code = rtf.find("   # Count the lines of every log.\\par\n   awk 'END ");
  ASSERT_NE(code, std::string::npos);
  // The group that holds them is set in the code style, not in the body text's.
  const std::size_t group = rtf.rfind("\\pard\\plain ", code);
  ASSERT_NE(group, std::string::npos);
  EXPECT_EQ(rtf.compare(group, 16, "\\pard\\plain \\s5\\"), 0) << rtf.substr(group, 40);
}

// A comment over the lines of a script, some set deeper than it and one a comment of the
// script's own ("#---end of script---"), is one piece of a script: every line is typed and
// marked by the rule and written as code, one line each. A run with a line of prose in it,
// and a heading of marks over a sentence, are no scripts.
TEST(DocumentLayout, ACommentOverAScriptKeepsEveryLine) {
  TempFolder dir("document-layout-script-under-comment");
  const fs::path input = kFixtures / "script-under-comment.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  for (const int line : {8, 9, 10, 11, 12}) {
    SCOPED_TRACE(line);
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->rule, LineRule::CommentOverCommand) << DumpLineDecisions(decisions);
    EXPECT_TRUE(decision->laidOut);
  }
  for (const int line : {14, 16, 17, 19, 20, 21}) {
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr);
    EXPECT_NE(decision->rule, LineRule::CommentOverCommand) << line;
  }
  TempFolder rtfDir("document-layout-script-under-comment-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  const std::size_t code = rtf.find("1\\'7bh; r notes.txt\\par\n       D; \\'7d\\par\n");
  ASSERT_NE(code, std::string::npos) << rtf;
  const std::size_t group = rtf.rfind("\\pard\\plain ", code);
  ASSERT_NE(group, std::string::npos);
  EXPECT_EQ(rtf.compare(group, 16, "\\pard\\plain \\s5\\"), 0) << rtf.substr(group, 40);
}

// Lines of typesetting requests under one another (".de name", ".  sp 2", ".  \" note",
// "..") are markup, kept one a line as code: a '.' set apart from its request is no bullet.
// Items of a list marked with a '.' and no request above them stay items.
TEST(DocumentLayout, RequestLinesAreNoItems) {
  TempFolder dir("document-layout-request-lines");
  const fs::path input = kFixtures / "request-lines.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  // The first line is kept as an example already; those under it are taken by the rule.
  for (int line = 7; line <= 13; ++line) {
    SCOPED_TRACE(line);
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    if (line > 7) {
      EXPECT_EQ(decision->rule, LineRule::RequestLines) << DumpLineDecisions(decisions);
    }
    EXPECT_TRUE(decision->laidOut);
  }
  for (const int line : {17, 18}) {
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr);
    EXPECT_NE(decision->rule, LineRule::RequestLines) << line;
    EXPECT_FALSE(decision->laidOut) << line;
  }
  TempFolder rtfDir("document-layout-request-lines-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  EXPECT_NE(rtf.find(".  sp 2\\par\n    .  tl ''%''\\par\n    .  bp\\par\n    ..\\par\n"),
            std::string::npos)
      << rtf;
}

// Calls of a program alone between blank lines, at the indent of the prose around them, are
// commands: typed and marked by their rule and written as code, one line each, with the '|' of
// their arguments kept in the line instead of cutting it into the cells of a table.
TEST(DocumentLayout, ProgramCallsAloneAreWrittenAsCode) {
  TempFolder dir("document-layout-program-calls");
  const fs::path input = kFixtures / "examples-at-prose-indent.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  for (const int line : {18, 19}) {
    SCOPED_TRACE(line);
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->rule, LineRule::CommandLines) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->layout, LayoutRule::CommandLines) << DumpLineDecisions(decisions);
    EXPECT_TRUE(decision->laidOut);
  }
  // Short lines of a legend and the lines of a list are no program calls.
  for (const int line : {21, 22, 27, 28}) {
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr);
    EXPECT_NE(decision->rule, LineRule::CommandLines) << line;
  }
  TempFolder rtfDir("document-layout-program-calls-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  const std::size_t code = rtf.find("   perl -pi -e 's|old|new|g' *.conf      # or\\par\n"
                                    "   perl -pi -e 's|old|new|g' `find . -name");
  ASSERT_NE(code, std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("\\cell"), std::string::npos);
  const std::size_t group = rtf.rfind("\\pard\\plain ", code);
  ASSERT_NE(group, std::string::npos);
  EXPECT_EQ(rtf.compare(group, 16, "\\pard\\plain \\s5\\"), 0) << rtf.substr(group, 40);
}

// Values one a line under an option, each numbered one past the value above it, keep their
// lines when the region is written as two-column text, also when they stand left of the first
// value; the text of the option stays beside the first value, on the same line of the RTF
// source as on the page.
TEST(DocumentLayout, NumberedValuesOfAnOptionKeepTheirLines) {
  TempFolder dir("document-layout-option-values");
  const std::string rtf = ConvertQuietly(kFixtures / "option-values.txt", dir);
  // Flush left: a justified line that ends in a break would be spread over the whole width.
  for (const char* row :
       {"\n{-f Format:}\\tab {1 PNG (Default)}\\line 2 JPEG\\line 3 TIFF\n\\ql\\par}",
        "\n{-i InputFormat:}\\tab {1 BMP (Default)}\\line 2 TIF\\line 3 HDR\n\\ql\\par}"}) {
    SCOPED_TRACE(row);
    EXPECT_NE(rtf.find(row), std::string::npos) << rtf;
  }
}

// A legend of short key lines directly under a table, at the table's indent or at the margin,
// is no row of it: its lines are text typed by their rule, each a line of its own, neither
// cut into the table's cells nor run together. Alone between blank lines, its lines may run
// to the page's width.
TEST(DocumentLayout, ALegendUnderATableKeepsItsLines) {
  TempFolder dir("document-layout-legend");
  const fs::path input = kFixtures / "legend-under-table.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  for (const int line : {11, 12, 13, 14, 23, 24, 25, 26, 37, 38, 39, 40}) {
    SCOPED_TRACE(line);
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->rule, LineRule::Legend) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->layout, LayoutRule::Legend) << DumpLineDecisions(decisions);
    EXPECT_FALSE(decision->laidOut);
  }
  // The rows of the tables stay rows.
  for (const int line : {10, 22}) {
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr);
    EXPECT_TRUE(decision->laidOut) << line;
  }
  TempFolder rtfDir("document-layout-legend-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  for (const char* entry : {"R: read by the server", "W: written by the client", "S: set once",
                            "U: user input"}) {
    SCOPED_TRACE(entry);
    std::size_t count = 0;
    for (std::size_t at = rtf.find(std::string("\n") + entry + "\\par"); at != std::string::npos;
         at = rtf.find(std::string("\n") + entry + "\\par", at + 1))
      ++count;
    EXPECT_EQ(count, 2u) << rtf;
  }
  EXPECT_EQ(rtf.find("set once\\par U:"), std::string::npos);
  for (const char* entry : {"R: info carried in the record and not over writable by the client\\par",
                            "S: set once when the record is made, and never changed again\\par"}) {
    SCOPED_TRACE(entry);
    EXPECT_NE(rtf.find(std::string("\n") + entry), std::string::npos) << rtf;
  }
}

// A '|' inside a word of a sentence ("s|||", "s|a|b|") is a character of the text: an answer
// that mentions them after an example at the same indent runs on as one paragraph, each line
// under the rule that kept it from being laid out, while a table drawn with bars beside it
// keeps its rows.
TEST(DocumentLayout, BarsInTheWordsOfASentenceLetItRunOn) {
  TempFolder dir("document-layout-bars-in-prose");
  const fs::path input = kFixtures / "bars-in-faq-answer.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  for (const int line : {11, 12, 13, 14}) {
    SCOPED_TRACE(line);
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_FALSE(decision->laidOut) << DumpLineDecisions(decisions);
  }
  EXPECT_EQ(DecisionOfLine(decisions, 12)->layout, LayoutRule::BarsInProse)
      << DumpLineDecisions(decisions);
  for (const int line : {16, 17, 18, 19}) {
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr);
    EXPECT_TRUE(decision->laidOut) << line;
  }
  TempFolder rtfDir("document-layout-bars-in-prose-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  EXPECT_NE(rtf.find("any character will do, \n"
                     "and s||| with bars is handy when the pattern holds slashes of its own. \n"
                     "Write the pattern as s|a|b| and the slashes inside need no escapes, so \n"
                     "paths such as"),
            std::string::npos)
      << rtf;
}

// A listing between two fences of backticks, with or without a language name after the opening
// one, at the indent of the prose, at the margin and inside an item of a list, keeps its lines
// and is written as code: a long command ends its line instead of running into the closing
// fence. The prose between the listings runs on.
TEST(DocumentLayout, ALineBetweenFencesOfBackticksIsCode) {
  TempFolder dir("document-layout-ticked-fences");
  const fs::path input = kFixtures / "ticked-fences.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  for (const int line : {8, 9, 10, 15, 16, 17, 18, 19, 23, 24, 25, 30, 31, 32}) {
    SCOPED_TRACE(line);
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_TRUE(decision->laidOut) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->layout, LayoutRule::TickedListing) << DumpLineDecisions(decisions);
  }
  for (const int line : {4, 12, 13, 21, 34}) {
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr);
    EXPECT_FALSE(decision->laidOut) << line;
  }
  TempFolder rtfDir("document-layout-ticked-fences-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  const std::size_t code =
      rtf.find("mkfs -t ext4 -L data -O metadata_csum,64bit -E lazy_itable_init=0 <device>\\par\n"
               "   ```\\par");
  ASSERT_NE(code, std::string::npos) << rtf;
  const std::size_t group = rtf.rfind("\\pard\\plain ", code);
  ASSERT_NE(group, std::string::npos);
  EXPECT_EQ(rtf.compare(group, 16, "\\pard\\plain \\s5\\"), 0) << rtf.substr(group, 40);
}

// A listing is looked for up to 29 lines between its fences, drawn with backticks or with a
// rule: with 29 every line is kept as code, with 30 the lower fence closes nothing (the walk
// up from a fence stays short) and the lines between are left to the other rules.
TEST(DocumentLayout, AListingHoldsUpToTwentyNineLinesBetweenItsFences) {
  struct Case {
    const char* fence;
    int linesBetween;
    LayoutRule rule;  // None: not taken for a listing
  };
  const Case cases[] = {
      {"```", 29, LayoutRule::TickedListing},
      {"```", 30, LayoutRule::None},
      {"----------", 29, LayoutRule::FencedListing},
      {"----------", 30, LayoutRule::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fence) + " " + std::to_string(c.linesBetween));
    TempFolder dir("document-layout-listing-reach");
    std::string text = "Run these commands:\n\n" + std::string(c.fence) + "\n";
    for (int i = 0; i < c.linesBetween; ++i)
      text += "echo step-" + std::to_string(i) + " >> steps.log;\n";
    text += std::string(c.fence) + "\n\nThe log then holds every step.\n";
    WriteBytes(dir.File("listing.txt"), text);
    const DocumentDecisions decisions = LineDecisionsOf(dir.File("listing.txt"), dir);
    const int closing = 4 + c.linesBetween;
    for (const int line : {3, 4, closing - 1, closing}) {
      SCOPED_TRACE(line);
      const WrittenLine* decision = DecisionOfLine(decisions, line);
      ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
      if (c.rule == LayoutRule::None) {
        EXPECT_NE(decision->layout, LayoutRule::TickedListing) << DumpLineDecisions(decisions);
        EXPECT_NE(decision->layout, LayoutRule::FencedListing) << DumpLineDecisions(decisions);
        continue;
      }
      EXPECT_TRUE(decision->laidOut) << DumpLineDecisions(decisions);
      EXPECT_EQ(decision->layout, c.rule) << DumpLineDecisions(decisions);
    }
  }
}

// Names one a line (kernel options, services), a note in brackets after some, keep their
// lines, alone between blank lines or under a line that leads into them with a colon: each
// name ends its paragraph, and so does the leading line, instead of running into one
// sentence.
TEST(DocumentLayout, NamesOneALineKeepTheirLines) {
  TempFolder dir("document-layout-names-one-a-line");
  const fs::path input = kFixtures / "names-one-a-line.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  for (const int line : {7, 8, 9, 10, 15, 16, 17, 18}) {
    SCOPED_TRACE(line);
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->rule, LineRule::NamesOneALine) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->layout, LayoutRule::NamesOneALine) << DumpLineDecisions(decisions);
  }
  TempFolder rtfDir("document-layout-names-one-a-line-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  for (const char* expected :
       {"\nCONFIG_DEVTMPFS\\par", "\nCONFIG_CGROUPS (it is OK to disable all controllers)\\par",
        "\nCONFIG_SIGNALFD\\par", "Services started at boot:\\par",
        "\nkeeper-watch (only when a folder to watch is set)\\par", "\nkeeper-report\\par"}) {
    SCOPED_TRACE(expected);
    EXPECT_NE(rtf.find(expected), std::string::npos) << rtf;
  }
}

// A cross of arrow keys drawn beside a column of explanations keeps its shape: the '^' alone
// over the 'k' is the drawing's top line, not a paragraph of its own or the end of the
// sentence above.
TEST(DocumentLayout, AnArrowHeadOverADrawingIsItsTopLine) {
  TempFolder dir("document-layout-arrow-keys");
  const fs::path input = kFixtures / "arrow-keys-beside-text.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  const WrittenLine* head = DecisionOfLine(decisions, 5);
  ASSERT_NE(head, nullptr) << DumpLineDecisions(decisions);
  EXPECT_TRUE(head->laidOut) << DumpLineDecisions(decisions);
  EXPECT_EQ(head->layout, LayoutRule::ArrowHeadOverDrawing) << DumpLineDecisions(decisions);
  const WrittenLine* sentence = DecisionOfLine(decisions, 4);
  ASSERT_NE(sentence, nullptr);
  EXPECT_FALSE(sentence->laidOut);
  TempFolder rtfDir("document-layout-arrow-keys-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  EXPECT_NE(rtf.find("        ^\\par\n        k              Hint:"), std::string::npos) << rtf;
}

// Rows of a protocol's encoding headed by byte counts keep their columns: a row whose count
// would continue the chapters' numbering ("12   unused" after chapter 11) is no heading and no
// item of a list, and the chapter that really follows is still one. So is the first row of a
// block directly under a chapter's heading, or under it across a blank line, whose own columns
// hold those of the row below: it leaves the chapter above it a heading.
TEST(DocumentLayout, ARowHeadedByANumberIsNoHeading) {
  TempFolder dir("document-layout-numbered-rows");
  const fs::path input = kFixtures / "numbered-rows.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  for (const int line : {57, 66, 74, 75, 76, 80, 81, 82}) {
    SCOPED_TRACE(line);
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->type, kTypeUntyped) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->rule, LineRule::NumberedRow) << DumpLineDecisions(decisions);
    EXPECT_TRUE(decision->laidOut);
  }
  for (const int line : {56, 58}) {
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr);
    EXPECT_TRUE(decision->laidOut) << line;
  }
  for (const int line : {68, 73, 78, 84}) {
    const WrittenLine* chapter = DecisionOfLine(decisions, line);
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->rule, LineRule::NumberedHeading) << line << "\n"
                                                        << DumpLineDecisions(decisions);
  }
  TempFolder rtfDir("document-layout-numbered-rows-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  EXPECT_EQ(rtf.find("{12\\tab}unused"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("outlinelevel0\\sb240\\sa120\\keepn\\widctlpar \\f161\\fs28\\b\\i0{12 "),
            std::string::npos);
}

// A table of values directly under a bullet line, set in as the bullet's text, at several
// indents and with a mark after its heading ("meaning ~"), keeps its rows: its first row is
// typed by its rule, every row is laid out and written as a row, the bullet's sentence ends
// before it, and the bullets after it open items of their own.
TEST(DocumentLayout, AValueTableUnderABulletKeepsItsRows) {
  TempFolder dir("document-layout-value-table-under-bullet");
  const fs::path input = kFixtures / "value-table-under-bullet.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  struct Table {
    int first;  // the heading row
    int last;
    int bulletBelow;
  };
  const Table tables[] = {{9, 12, 13}, {19, 21, 22}, {29, 31, 32}, {41, 44, 45}};
  for (const Table& table : tables) {
    SCOPED_TRACE(table.first);
    const WrittenLine* heading = DecisionOfLine(decisions, table.first);
    ASSERT_NE(heading, nullptr) << DumpLineDecisions(decisions);
    EXPECT_EQ(heading->rule, LineRule::RowsUnderBullet) << DumpLineDecisions(decisions);
    for (int line = table.first; line <= table.last; ++line) {
      const WrittenLine* row = DecisionOfLine(decisions, line);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->type, kTypeUntyped) << line << "\n" << DumpLineDecisions(decisions);
      EXPECT_TRUE(row->laidOut) << line << "\n" << DumpLineDecisions(decisions);
    }
    const WrittenLine* bullet = DecisionOfLine(decisions, table.bulletBelow);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->type, kTypeBullet) << DumpLineDecisions(decisions);
    EXPECT_FALSE(bullet->laidOut) << DumpLineDecisions(decisions);
  }
  TempFolder rtfDir("document-layout-value-table-under-bullet-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  for (const char* expected :
       {"\\tab}The value is read in this way:\\par}}", "{value}\\tab {meaning ~}\n\\par}",
        "{2}\\tab {every line is kept}\n\\par}", "{~/.keeper}\\tab {always}\n\\par}",
        "{S}\\tab {the file was skipped}\n\\par}",
        "\\tab}The next bullet says something else about the option and \n"}) {
    SCOPED_TRACE(expected);
    EXPECT_NE(rtf.find(expected), std::string::npos) << rtf;
  }
  EXPECT_EQ(rtf.find("way: \nvalue"), std::string::npos);
}

// Rows of a value table laid out by tabs under a bullet ("0\t\t\tthe line is not in a fold"),
// their terms of different lengths and their texts at one tab stop, are rows alike: they keep
// their rows and are written as two-column rows, not run into one paragraph.
TEST(DocumentLayout, RowsLaidOutByTabsUnderABulletKeepTheirRows) {
  TempFolder dir("document-layout-tab-rows-under-bullet");
  const fs::path input = kFixtures / "tab-rows-under-bullet.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  const WrittenLine* first = DecisionOfLine(decisions, 8);
  ASSERT_NE(first, nullptr) << DumpLineDecisions(decisions);
  EXPECT_EQ(first->rule, LineRule::RowsUnderBullet) << DumpLineDecisions(decisions);
  for (const int line : {8, 9, 10}) {
    SCOPED_TRACE(line);
    const WrittenLine* row = DecisionOfLine(decisions, line);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->type, kTypeUntyped) << DumpLineDecisions(decisions);
    EXPECT_TRUE(row->laidOut) << DumpLineDecisions(decisions);
  }
  TempFolder rtfDir("document-layout-tab-rows-under-bullet-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  for (const char* expected : {"{0}\\tab {the line is not in a fold}\n\\par}",
                               "{1, 2, ..}\\tab {the line is in a fold with this level}\n\\par}",
                               "{a1, a2, ..}\\tab {add one, two, .. to the level of the line "
                               "before}\n\\par}"}) {
    SCOPED_TRACE(expected);
    EXPECT_NE(rtf.find(expected), std::string::npos) << rtf;
  }
}

// A bullet line directly under the rows of a table that the analysis laid out, whose own
// columns are not the rows', is an item of the list and no row of the table: it is typed as a
// bullet under its rule instead of being cut into the table's cells.
TEST(DocumentLayout, ABulletNeverJoinsTheRowsAboveIt) {
  TempFolder dir("document-layout-bullet-under-value-table");
  const fs::path input = kFixtures / "bullet-under-value-table.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  const WrittenLine* bullet = DecisionOfLine(decisions, 11);
  ASSERT_NE(bullet, nullptr) << DumpLineDecisions(decisions);
  EXPECT_EQ(bullet->type, kTypeBullet) << DumpLineDecisions(decisions);
  EXPECT_EQ(bullet->layout, LayoutRule::BulletLeavesRows) << DumpLineDecisions(decisions);
  EXPECT_FALSE(bullet->laidOut);
  for (const int line : {12, 13}) {
    const WrittenLine* text = DecisionOfLine(decisions, line);
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->laidOut) << line << "\n" << DumpLineDecisions(decisions);
  }
  for (const int line : {7, 8, 9, 10}) {
    const WrittenLine* row = DecisionOfLine(decisions, line);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->laidOut) << line;
  }
  TempFolder rtfDir("document-layout-bullet-under-value-table-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  EXPECT_NE(rtf.find("{2}\\tab {every line is kept}\n\\par}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\tab}The next bullet says something else about the option and \n"
                     "wraps onto a second line.\\par}}"),
            std::string::npos)
      << rtf;
  EXPECT_EQ(rtf.find("\\cell"), std::string::npos);
}

// A bullet directly under rows whose cells are set apart by tabs, the rows set in by a tab or
// by blanks, leaves the rows: it and the bullet after it are items of a list, written as
// bullets, while the rows above keep their two columns, as laid out (they are set in from the
// sentence above them). Neither bullet is cut into cells.
TEST(DocumentLayout, ABulletLeavesRowsSetApartByTabs) {
  TempFolder dir("document-layout-bullet-under-tab-rows");
  const fs::path input = kFixtures / "bullet-under-tab-rows.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  for (const int line : {9, 19}) {
    SCOPED_TRACE(line);
    const WrittenLine* bullet = DecisionOfLine(decisions, line);
    ASSERT_NE(bullet, nullptr) << DumpLineDecisions(decisions);
    EXPECT_EQ(bullet->type, kTypeBullet) << DumpLineDecisions(decisions);
    EXPECT_FALSE(bullet->laidOut) << DumpLineDecisions(decisions);
  }
  for (const int line : {5, 6, 7, 8, 16, 17, 18}) {
    const WrittenLine* row = DecisionOfLine(decisions, line);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->laidOut) << line << "\n" << DumpLineDecisions(decisions);
  }
  TempFolder rtfDir("document-layout-bullet-under-tab-rows-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  for (const char* expected :
       {"\n        2               an option was not understood\\par\n",
        "\n  high          a part of the file was skipped\\par\n",
        "\\tab}Each message names the file and the line it came from.\\par}}",
        "\\tab}Codes above 2 are kept for later use and never returned.\\par}}",
        "\\tab}The level can be raised with the option --strict.\\par}}",
        "\\tab}A warning is never counted as an error.\\par}}"}) {
    SCOPED_TRACE(expected);
    EXPECT_NE(rtf.find(expected), std::string::npos) << rtf;
  }
  EXPECT_EQ(rtf.find("\\cell"), std::string::npos);
}

// Items of a lettered list in a short document, which expects no bullets ("a) ...", "(b) ...",
// "C. ..."), each under the item labelled before it, start a line each instead of running
// into the sentence that introduces them: where the text above would run on, the item opens
// a paragraph under its rule; where the first item is a short line ("(a) the same mirror
// after a pause;"), the sentence above ends its paragraph there. A sentence under the last
// item starts its own line too, while a label at the start of a line of running text ("b)
// above is gone") is no item. An item's text carried on at its text column ("   written in
// full") stays in the item's paragraph: on the page, every item of a list and the sentences
// around it stand at one indent.
TEST(DocumentLayout, LetteredItemsStartALineEach) {
  TempFolder dir("document-layout-lettered-items");
  const fs::path input = kFixtures / "lettered-items.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  ExpectLineTypes(decisions, {{4, kTypeNewParagraph, LineRule::ItemInSequence},
                              {5, kTypeNewParagraph, LineRule::ItemInSequence},
                              {6, kTypeHangingContinuation, LineRule::ItemTextContinues},
                              {8, kTypeNewParagraph, LineRule::SentenceAfterItems},
                              {11, kTypeUntyped, LineRule::None},
                              {14, kTypeUntyped, LineRule::ItemInSequence},
                              {15, kTypeUntyped, LineRule::None}});
  TempFolder rtfDir("document-layout-lettered-items-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  struct Start {
    const char* text;
    bool ownLine;
    int indent;  // of its paragraph on the page; -1 for a text inside a paragraph
  };
  const Start starts[] = {
      {"The installer asks", true, 0},    {"a) the nearest mirror", true, 0},
      {"b) a mirror named", true, 0},     {"written in full", false, -1},
      {"c) the main site", true, 0},      {"Answer with the letter", true, 0},
      {"b) above is gone", false, -1},    {"When a download fails", true, 0},
      {"(a) the same mirror", true, 360}, {"(b) the nearest other", true, 360},
      {"(c) the main site.", true, 360},  {"A. The user's own", true, 0},
      {"B. The settings of", true, 0},    {"C. The built-in", true, 0},
  };
  for (const Start& start : starts) {
    SCOPED_TRACE(start.text);
    const std::size_t at = rtf.find(std::string("\n") + start.text);
    ASSERT_NE(at, std::string::npos) << rtf;
    const std::string around = rtf.substr(at > 160 ? at - 160 : 0, 240);
    EXPECT_EQ(StartsParagraph(rtf, at + 1), start.ownLine) << around;
    if (start.indent >= 0) {
      EXPECT_EQ(IndentOfParagraphAt(rtf, at + 1), start.indent) << around;
    }
  }
}

// A reference list of codes with their messages and notes, each entry a hanging paragraph:
// every code starts a line of its own, also under a note that runs to the end of its line
// ("... by the current user." over "E003    Bad header"), and each note follows its own code.
// An entry without a note ("E010    Out of memory", the last "W102  Timed out.") hangs like
// the entries around it, so that on the page all codes of a list stand at one indent; the
// entry under it is the next entry, not its note.
TEST(DocumentLayout, EachCodeOfAReferenceListStartsALine) {
  TempFolder dir("document-layout-error-codes");
  const fs::path input = kFixtures / "error-codes-with-notes.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  ExpectLineTypes(decisions, {{14, kTypeHangingParagraph, LineRule::AlignedEntryHangs},
                              {15, kTypeHangingParagraph, LineRule::HangingByIndent},
                              {16, kTypeHangingContinuation, LineRule::HangingByIndent},
                              {18, kTypeUntyped, LineRule::None},
                              {24, kTypeHangingParagraph, LineRule::AlignedEntryHangs}});
  TempFolder rtfDir("document-layout-error-codes-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  const char* const order[] = {
      "E001    File not found",  "does not exist, or the", "E002    Permission denied",
      "cannot be read by the",   "E003    Bad header",     "saved as plain text.",
      "E010    Out of memory",   "E011    Line too long",  "longer than the limit",
      "W100  Connection refused", "check that it runs.",   "W101  Connection reset",
      "was still sending.",      "W102  Timed out."};
  std::size_t last = 0;
  int codeIndent[2] = {-1, -1};  // of the E codes and of the W codes
  for (const char* text : order) {
    SCOPED_TRACE(text);
    const std::size_t at = rtf.find(text);
    ASSERT_NE(at, std::string::npos) << rtf;
    EXPECT_GT(at, last);
    last = at;
    if (text[0] == 'E' || text[0] == 'W') {
      const std::string around = rtf.substr(at > 120 ? at - 120 : 0, 200);
      EXPECT_TRUE(StartsParagraph(rtf, at)) << around;
      int& indent = codeIndent[text[0] == 'E' ? 0 : 1];
      if (indent < 0)
        indent = IndentOfParagraphAt(rtf, at);
      EXPECT_EQ(IndentOfParagraphAt(rtf, at), indent) << around;
    }
  }
}

// Tables of cells between bars over a row of dashes, as Markdown writes them: one with bars at
// its sides and aligned cells is a table; one without them, whose columns the region analysis
// does not find, keeps its layout in one font instead of being set as lines of text, where
// its columns would no longer stand one under another; and the head of one whose cells are not
// aligned stands in the region with its rows instead of above it in the text's font.
TEST(DocumentLayout, TablesOfCellsBetweenBarsKeepTheirColumns) {
  TempFolder dir("document-layout-pipe-tables");
  const fs::path input = kFixtures / "pipe-tables.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  struct Expected {
    int firstLine;
    int lastLine;
    RegionForm form;
  };
  const Expected expected[] = {{6, 10, RegionForm::Table},
                               {14, 18, RegionForm::Preformatted},
                               {22, 25, RegionForm::Preformatted}};
  ASSERT_EQ(decisions.regions.size(), std::size(expected)) << DumpLineDecisions(decisions);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].firstLine);
    EXPECT_EQ(decisions.regions[i].firstLine, expected[i].firstLine) << DumpLineDecisions(decisions);
    EXPECT_EQ(decisions.regions[i].lastLine, expected[i].lastLine);
    EXPECT_EQ(decisions.regions[i].form, expected[i].form) << DumpLineDecisions(decisions);
  }
  EXPECT_EQ(decisions.regions[1].rule, RegionRule::PipeRows) << DumpLineDecisions(decisions);
  const WrittenLine* head = DecisionOfLine(decisions, 22);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->layout, LayoutRule::PipeTableHead) << DumpLineDecisions(decisions);
  TempFolder rtfDir("document-layout-pipe-tables-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  for (const char* lines :
       {"{Default}", "Name      | Default | Meaning\\par\n----------|---------|",
        "Option | Value | Note\\par\n-------|-------|-----\\par\nquiet | on |"}) {
    SCOPED_TRACE(lines);
    EXPECT_NE(rtf.find(lines), std::string::npos) << rtf;
  }
}

// A table of letters drawn with a bar and a row of dashes under the sentence that introduces
// it keeps every row in one drawing: a row of letters and marks standing alone is no sentence,
// which, read as one, was left to the text and cut the drawing in two.
TEST(DocumentLayout, ATableOfLettersKeepsEveryRowInOneDrawing) {
  TempFolder dir("document-layout-match-table");
  const DocumentDecisions decisions = LineDecisionsOf(kFixtures / "match-table.txt", dir);
  const std::string dump = DumpLineDecisions(decisions);
  const auto region = std::find_if(
      decisions.regions.begin(), decisions.regions.end(),
      [](const RegionRecord& record) { return record.firstLine <= 9 && record.lastLine >= 9; });
  ASSERT_NE(region, decisions.regions.end()) << dump;
  EXPECT_EQ(region->firstLine, 7) << dump;
  EXPECT_EQ(region->lastLine, 12) << dump;
  EXPECT_EQ(region->form, RegionForm::Preformatted) << dump;
}

// A row of values whose gaps are too narrow to score as laid out, directly over a laid-out line
// whose every word starts under one of its words, is kept with that line: the values below are
// set in its columns. Left to the text, it ran on as a sentence and the line below lost the row
// its columns stand under. A pair of such lines where neither is laid out stays text.
TEST(DocumentLayout, ARowOverColumnsSetUnderItsWordsKeepsItsLayout) {
  TempFolder dir("document-layout-code-points-under-a-row");
  const fs::path input = kFixtures / "code-points-under-a-row.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  const std::string dump = DumpLineDecisions(decisions);
  const WrittenLine* row = DecisionOfLine(decisions, 10);
  ASSERT_NE(row, nullptr) << dump;
  EXPECT_TRUE(row->laidOut) << dump;
  EXPECT_EQ(row->layout, LayoutRule::RowOverColumns) << dump;
  for (const int line : {5, 6}) {
    const WrittenLine* text = DecisionOfLine(decisions, line);
    ASSERT_NE(text, nullptr) << dump;
    EXPECT_FALSE(text->laidOut) << line << "\n" << dump;
  }
  TempFolder rtfDir("document-layout-code-points-under-a-row-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  EXPECT_NE(rtf.find("  text:     U+0066 U+0075 U+0073 U+0073 U+0065 U+000A\\par\n"
                     "  search:                 U+0073 U+0073 U+0065\\par"),
            std::string::npos)
      << rtf;
}

// Pieces of a script set apart by a blank line (a comment over its command, program calls),
// at the indent of the prose and deeper, keep that blank line: it is laid out under its rule
// with the pieces, so that they are written as one listing with an empty line between them
// instead of two listings that run together on the page.
TEST(DocumentLayout, ABlankLineBetweenPiecesOfAScriptIsKept) {
  TempFolder dir("document-layout-code-blocks-apart");
  const fs::path input = kFixtures / "code-blocks-apart.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  for (const int line : {10, 13, 22}) {
    SCOPED_TRACE(line);
    const WrittenLine* blank = DecisionOfLine(decisions, line);
    ASSERT_NE(blank, nullptr) << DumpLineDecisions(decisions);
    EXPECT_TRUE(blank->laidOut) << DumpLineDecisions(decisions);
    EXPECT_EQ(blank->layout, LayoutRule::BlankBetweenCode) << DumpLineDecisions(decisions);
  }
  // The blank lines between a listing and the prose around it are no lines of the listing.
  for (const int line : {7, 16, 19, 25}) {
    const WrittenLine* blank = DecisionOfLine(decisions, line);
    ASSERT_NE(blank, nullptr);
    EXPECT_FALSE(blank->laidOut) << line << "\n" << DumpLineDecisions(decisions);
  }
  TempFolder rtfDir("document-layout-code-blocks-apart-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  for (const char* expected :
       {"   awk 'END \\'7b print NR \\'7d' *.log\\par\n\\par\n   # Remove the blank lines",
        "   sed '/./,$!d' file\\par\n\\par\n   perl -pi -e",
        "   head -n 20 server.log\\par\n\\par\n      # Keep the last lines"}) {
    SCOPED_TRACE(expected);
    const std::size_t at = rtf.find(expected);
    ASSERT_NE(at, std::string::npos) << rtf;
    const std::size_t group = rtf.rfind("\\pard\\plain ", at);
    ASSERT_NE(group, std::string::npos);
    EXPECT_EQ(rtf.compare(group, 16, "\\pard\\plain \\s5\\"), 0) << rtf.substr(group, 40);
  }
}

// A copyright line under the title it belongs to keeps its line: the title ends there, and
// so does the notice unless it runs on to the next line (ending with a comma). A line that
// opens with the word in small letters goes on the sentence above it and joins it.
TEST(DocumentLayout, ACopyrightLineUnderItsTitleKeepsItsLine) {
  TempFolder dir("document-layout-title-over-copyright");
  const fs::path input = kFixtures / "title-over-copyright.txt";
  const std::string rtf = ConvertQuietly(input, dir);
  ExpectBreaks(rtf, {
      {"The Lamp Keepers' Manual -- how the lamps of the old town are kept.", true},
      {"Copyright (C) 2001, 2002 Anna Lind and the Guild of Lamp Keepers", true},
      {"The Oil Store Ledger, kept at the hall by the keeper of the oil store", true},
      {"Copyright (C) 1998, 1999 Anna Lind, Lars Berg, Maja Holm, Olof Strand,", false},
      {"of the papers of the store, the ledger and its pages are", false},
  });
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  for (const int line : {2, 11}) {
    SCOPED_TRACE(line);
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->rule, LineRule::CopyrightUnderTitle) << DumpLineDecisions(decisions);
  }
}

// Release notes with one change a line and no bullet, under a version line, keep each change
// on its line where the next line's first word would have fit on it. Prose under a heading
// runs on: filled to a narrow width (no next word would have fit within its widest line),
// written one sentence a line, or broken after a sentence and going on in small letters.
TEST(DocumentLayout, ChangesOneALineKeepTheirLines) {
  TempFolder dir("document-layout-changes-one-a-line");
  const fs::path input = kFixtures / "changes-one-a-line.txt";
  const std::string rtf = ConvertQuietly(input, dir);
  ExpectBreaks(rtf, {
      {"Lamps on the north quay now light ten minutes before sunset in winter", true},
      {"Added a check that the oil store holds enough oil for the whole night", true},
      {"New timetable for the lamps of the harbour mouth in autumn", true},
      {"Lamps with cracked glass are reported to the glazier that morning.", true},
      {"The lamps of the north quay are kept by Anna Lind and her son", false},
      {"Lars Berg who took them over from the old keeper Olof Strand of", false},
      {"Keepers who need oil after six ring the bell at the side door.", false},
      {"Wicks are cut to the same length on the first day of the month.", false},
      {"The keeper who cuts them writes the day and the lamp in the log", false},
  });
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  for (const int line : {10, 12, 14, 18, 20}) {
    SCOPED_TRACE(line);
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->rule, LineRule::ChangesOneALine) << DumpLineDecisions(decisions);
  }
}

// In a whole document of release notes, the changes of a release, one a line under its
// version line ("3.3 Nov-23-2019"), keep their lines, and a change wrapped onto a line set in
// deeper runs on.
TEST(DocumentLayout, ReleaseNotesOfAWholeDocumentKeepTheirChangesOneALine) {
  const fs::path input = fs::path(KELVANE_CORPUS_DIR) / "labelled" / "docs" / "libffi-readme.txt";
  if (!fs::is_regular_file(input))
    GTEST_SKIP() << "no corpus document at " << input;
  TempFolder dir("document-layout-release-notes");
  const std::string rtf = ConvertQuietly(input, dir);
  ExpectBreaks(rtf, {
      {"Add IEEE754 binary128 long double support for 64-bit Power", true},
      {"Default to Microsoft's 64 bit long double ABI with Visual C++.", true},
      {"Add pre-built PDF documentation to source distribution.", true},
      {"Fix the install dir location for some platforms when building", false},
  });
}

// A line too long to be rolled out (over 110 bytes) that reads as a sentence is wrapped prose:
// after two commands it runs on as text instead of being written line for line off the page,
// while a row of a command's output as wide keeps its columns under its header.
TEST(DocumentLayout, ASentenceTooLongToRollOutStaysText) {
  TempFolder dir("document-layout-long-sentence");
  const std::string rtf = ConvertQuietly(kFixtures / "long-sentence-after-commands.txt", dir);
  // The commands keep their lines; the sentence is a paragraph of text, not a line kept with
  // its indent.
  EXPECT_NE(rtf.find("    make && make install\\par"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\nAfter this the tool is installed in the prefix you gave,"),
            std::string::npos)
      << rtf;
  EXPECT_EQ(rtf.find("    After this the tool"), std::string::npos) << rtf;
  // The wide row is a row of the table.
  EXPECT_NE(rtf.find("\\intbl {rlogin "), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{TCP client.example.org:1023->gateway.example.org:login}\\cell"),
            std::string::npos)
      << rtf;
}

}  // namespace

// Code lines of sed and grep calls hold "//" as an empty pattern or as escaped slashes: none
// of it is set as a comment, while the comments of C code in the same document are.
TEST(DocumentLayout, SlashesOfASedExpressionAreNoComment) {
  TempFolder dir("document-layout-sed-expressions");
  const std::string rtf = ConvertQuietly(kFixtures / "sed-expressions.txt", dir);
  for (const char* line : {"    sed 's//x/' notes.txt\\par",
                           "    sed -e '/^$/d' -e 's/a\\\\/\\\\/b//' access.log\\par",
                           "    sed -n 's|//|/|gp' paths.txt > clean.txt\\par"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(rtf.find(line), std::string::npos) << rtf;
  }
  for (const char* line : {"    int count = 0;  //{\\b\\i  lines seen so far\\i0\\b0}\\par",
                           "    //{\\b\\i  skip the header\\i0\\b0}\\par"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(rtf.find(line), std::string::npos) << rtf;
  }
  const fs::path faq = fs::path(KELVANE_CORPUS_DIR) / "labelled-2" / "docs" / "sed-faq.txt";
  if (!fs::exists(faq))
    GTEST_SKIP() << "the shared corpus is not beside the checkout: " << faq;
  TempFolder faqDir("document-layout-sed-faq-comments");
  const std::string faqRtf = ConvertQuietly(faq, faqDir);
  // Not one line of the answers' sed scripts and calls carries a comment of C code.
  for (std::size_t at = faqRtf.find("//{\\b\\i"); at != std::string::npos;
       at = faqRtf.find("//{\\b\\i", at + 1))
    ADD_FAILURE() << faqRtf.substr(faqRtf.rfind('\n', at) + 1, 80);
}

// A patch quoted in a text, as a context diff (a row of '*' between hunks, "*** 12,18 ****"
// and "--- 12,18 ----" over the lines of each side, "! " a changed line) and as a unified diff
// ("@@ -12,8 +12,8 @@"), is one listing each: every line typed by the rule and kept as written
// in the code style, the row of '*' no drawn rule, a '-' no bullet, a '!' no quotation mark.
// The prose around them is no part of them.
TEST(DocumentLayout, APatchIsOneListing) {
  TempFolder dir("document-layout-diff-listings");
  const fs::path input = kFixtures / "diff-listings.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  for (int line = 9; line <= 69; ++line) {
    if (line >= 44 && line <= 49)
      continue;
    SCOPED_TRACE(line);
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->rule, LineRule::DiffLines) << DumpLineDecisions(decisions);
    EXPECT_TRUE(decision->laidOut);
  }
  for (const int line : {7, 45, 46, 48, 71}) {
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr);
    EXPECT_FALSE(decision->laidOut) << line;
  }
  TempFolder rtfDir("document-layout-diff-listings-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  for (const char* lines :
       {"\n***************\\par\n*** 112,118 ****\\par\n  probe_compiler()\\par\n",
        "\n!     local cc=\"$1\"\\par\n",
        "\n-     THREADS=auto\\par\n      if test \"$THREADS\" = yes; then\\par\n--- 303,307 ----\\par\n}",
        "\n@@ -112,8 +112,8 @@\\par\n probe_compiler()\\par\n \\'7b\\par\n-    local cc=\"$1\"\\par\n"}) {
    SCOPED_TRACE(lines);
    const std::size_t at = rtf.find(lines);
    ASSERT_NE(at, std::string::npos) << rtf;
    const std::size_t group = rtf.rfind("\\pard\\plain ", at);
    ASSERT_NE(group, std::string::npos);
    EXPECT_EQ(rtf.compare(group, 16, "\\pard\\plain \\s5\\"), 0) << rtf.substr(group, 40);
  }
  // Each diff is one group: no paragraph of another style opens between its first and last line.
  const std::size_t first = rtf.find("*** configure.orig");
  const std::size_t last = rtf.find("--- 303,307 ----");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(rtf.find("\\pard", first), rtf.find("\\pard", last));
  EXPECT_EQ(rtf.find("\\cell"), std::string::npos);
}

// Commands commented out one a line ("#  ./configure --with-x" over "#  make"), alone between
// blank lines at the margin of the prose, are lines of a script that the reader uncomments:
// each is typed by the rule and written as code, neither run into one sentence nor parted from
// its '#' as the term of a list. Sentences behind a '#' are no commands.
TEST(DocumentLayout, CommentedOutCommandsKeepTheirLines) {
  TempFolder dir("document-layout-commented-commands");
  const fs::path input = kFixtures / "commented-commands.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  for (const int line : {10, 11, 12, 13}) {
    SCOPED_TRACE(line);
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->rule, LineRule::CommentedCommands) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->layout, LayoutRule::CommentedCommands) << DumpLineDecisions(decisions);
    EXPECT_TRUE(decision->laidOut);
  }
  for (const int line : {8, 15, 28, 29}) {
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr);
    EXPECT_NE(decision->rule, LineRule::CommentedCommands) << line;
  }
  TempFolder rtfDir("document-layout-commented-commands-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  const std::size_t code = rtf.find(
      "\n#  ./configure --with-x --prefix=/opt/tally\\par\n#  make\\par\n#  make check\\par\n"
      "# make install\\par\n");
  ASSERT_NE(code, std::string::npos) << rtf;
  const std::size_t group = rtf.rfind("\\pard\\plain ", code);
  ASSERT_NE(group, std::string::npos);
  EXPECT_EQ(rtf.compare(group, 16, "\\pard\\plain \\s5\\"), 0) << rtf.substr(group, 40);
}

// Commands one a line alone between blank lines keep their lines and are written as code:
// commands after a shell prompt, and commands of a keyword and a number as a tracker's control
// mail gives them, a closing word after them. A price after a '$' is no prompt.
TEST(DocumentLayout, CommandsOneALineKeepTheirLines) {
  TempFolder dir("document-layout-commands-one-a-line");
  const fs::path input = kFixtures / "commands-one-a-line.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  const struct {
    int line;
    LineRule rule;
    LayoutRule layout;
  } kCases[] = {
      {6, LineRule::PromptedCommands, LayoutRule::PromptedCommands},
      {8, LineRule::PromptedCommands, LayoutRule::PromptedCommands},
      {21, LineRule::ControlCommands, LayoutRule::ControlCommands},
      {23, LineRule::ControlCommands, LayoutRule::ControlCommands},
      {24, LineRule::ControlCommands, LayoutRule::ControlCommands},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    const WrittenLine* decision = DecisionOfLine(decisions, c.line);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->rule, c.rule) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->layout, c.layout) << DumpLineDecisions(decisions);
    EXPECT_TRUE(decision->laidOut);
  }
  for (const int line : {30, 31}) {
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr);
    EXPECT_FALSE(decision->laidOut) << line << "\n" << DumpLineDecisions(decisions);
  }
  TempFolder rtfDir("document-layout-commands-one-a-line-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  ExpectBreaks(rtf, {
      {"$ ./configure --prefix=/usr/local", true},
      {"$ make", true},
      {"severity 123456 important", true},
      {"tags 123456 + patch", true},
  });
}

// A stack trace alone between blank lines keeps its lines, its heading line and its error line
// with its frames, and is written as code; a sentence whose lines start with "at" runs on. The
// frames set in under the trace's first line were kept as an example's code before the trace
// was seen: the trace confirms that layout, which keeps its first rule.
TEST(DocumentLayout, AStackTraceKeepsItsLines) {
  TempFolder dir("document-layout-stack-traces");
  const fs::path input = kFixtures / "stack-traces.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  const std::pair<int, LayoutRule> kept[] = {
      {6, LayoutRule::StackTrace},  {7, LayoutRule::Example},     {8, LayoutRule::Example},
      {11, LayoutRule::StackTrace}, {15, LayoutRule::StackTrace}, {16, LayoutRule::StackTrace},
      {17, LayoutRule::StackTrace}};
  for (const auto& [line, layout] : kept) {
    SCOPED_TRACE(line);
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->rule, LineRule::StackTrace) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->layout, layout) << DumpLineDecisions(decisions);
    EXPECT_TRUE(decision->laidOut);
  }
  for (const int line : {21, 22, 23}) {
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr);
    EXPECT_FALSE(decision->laidOut) << line << "\n" << DumpLineDecisions(decisions);
  }
}

// A memory checker's report set in under the bullet that introduces it keeps its lines as a
// trace, its frames an address after "at" or "by": the item is its line alone. A line at the
// item's text goes on with the item, and no trace takes it in.
TEST(DocumentLayout, AMemoryReportUnderItsBulletKeepsItsLines) {
  TempFolder dir("document-layout-memory-reports");
  const DocumentDecisions decisions =
      LineDecisionsOf(kFixtures / "memory-reports-under-bullets.txt", dir);
  for (const int line : {16, 17, 18, 19, 22, 23, 24}) {
    SCOPED_TRACE(line);
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr);
    EXPECT_EQ(decision->rule, LineRule::StackTrace) << DumpLineDecisions(decisions);
    EXPECT_TRUE(decision->laidOut);
  }
  for (const int line : {15, 21, 26})
    EXPECT_EQ(DecisionOfLine(decisions, line)->type, kTypeBullet) << line;
  EXPECT_EQ(DecisionOfLine(decisions, 27)->rule, LineRule::BulletContinuation)
      << DumpLineDecisions(decisions);
}

// A term alone on its line over its text set in deeper, as a manual page sets an option, ends
// its paragraph however long it is, with or without a blank line above it; a sentence whose
// next line is set in deeper but that had no room for the next words runs on, and so do one
// that ends in a comma and one whose next line stands at the column of one of its words,
// though the next words had room on them.
TEST(DocumentLayout, ATermOverItsTextEndsItsParagraph) {
  TempFolder dir("document-layout-terms-over-text");
  const fs::path input = kFixtures / "terms-over-text.txt";
  const std::string rtf = ConvertQuietly(input, dir);
  ExpectBreaks(rtf, {
      {"--wick-length-for-the-lamps-of-the-north-quay-and-south LENGTH", true},
      {"--oil-store-warning-level-in-litres-for-winter-nights LITRES", true},
      {"--lamps-that-are-kept-dark-during-the-long-summer-months-here", true},
      {"The keeper who lights the lamps of the north quay on a winter night", false},
      {"The lamps are named after the ships that were lost near the harbour,", false},
      {"Each keeper of the south quay, and each of the boys who help them,", false},
      {"Light the lamp of the quay at dusk on each of the nights of the winter", false},
  });
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  for (const int line : {7, 10, 16}) {
    SCOPED_TRACE(line);
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_EQ(decision->paragraphEnd, LineRule::TermOverText) << DumpLineDecisions(decisions);
  }
}

// A region that opens with header fields and goes on with a field of a name no header list
// holds, its value wrapped over lines set in, is too few header lines to be a mail header,
// but no table either: each header line stays a line of its own, nothing is cut into cells.
TEST(DocumentLayout, HeaderFieldsOverOtherLinesAreNoTable) {
  TempFolder dir("document-layout-header-fields-over-a-note");
  const fs::path input = kFixtures / "header-fields-over-a-note.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  const std::string dump = DumpLineDecisions(decisions);
  ASSERT_FALSE(decisions.regions.empty()) << dump;
  EXPECT_EQ(decisions.regions.front().firstLine, 1) << dump;
  EXPECT_EQ(decisions.regions.front().rule, RegionRule::HeaderFieldsFirst) << dump;
  const std::string rtf = ConvertQuietly(input, dir);
  EXPECT_EQ(rtf.find("\\cell"), std::string::npos);
  ExpectBreaks(rtf, {{"Date: Tue, 3 Mar 2026 09:14:20 +0100", true},
                     {"Subject: Handing over the weekly builds", true}});
}

// A mail header whose values are folded over lines set in (a "Received:" path, a spam
// checker's report of scored rules under an extension header of its own name) is one header
// block: the block is written as a mail header, not cut into the cells of a table, and every
// fold keeps its own line.
TEST(DocumentLayout, AFoldedMailHeaderIsOneHeaderBlock) {
  TempFolder dir("document-layout-folded-mail-header");
  const fs::path input = kFixtures / "folded-mail-header.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  const std::string dump = DumpLineDecisions(decisions);
  const auto header = std::find_if(
      decisions.regions.begin(), decisions.regions.end(),
      [](const RegionRecord& region) { return region.form == RegionForm::MailHeader; });
  ASSERT_NE(header, decisions.regions.end()) << dump;
  EXPECT_EQ(header->firstLine, 1) << dump;
  EXPECT_EQ(header->lastLine, 19) << dump;
  for (const RegionRecord& region : decisions.regions) {
    EXPECT_NE(region.form, RegionForm::Table) << dump;
    EXPECT_NE(region.form, RegionForm::TwoColumnText) << dump;
  }
  // The folds and the extension headers are lines of the block, kept as laid out.
  for (const int line : {5, 6, 8, 9, 10, 11, 14, 17, 18}) {
    SCOPED_TRACE(line);
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr) << dump;
    EXPECT_TRUE(decision->laidOut) << dump;
    EXPECT_NE(decision->type, kTypeBullet) << dump;
  }
  const std::string rtf = ConvertQuietly(input, dir);
  EXPECT_EQ(rtf.find("\\cell"), std::string::npos);
  ExpectBreaks(rtf, {
      {"by bugs.example.net with esmtps (Exim 4.96)", true},
      {"autolearn=ham autolearn_force=no version=3.4.6", true},
      {"X-Spam-Report:", true},
      {"* [score: 0.0000]", true},
      {"* valid", true},
  });
}

// A numbered item set in from the margin whose first line is filled to the text's edge, no
// sentence ended, runs on at the margin below it, in capitals or not: one item, one paragraph.
// A short item, or a full one that ends its sentence, leaves the line at the margin below it
// to a paragraph of its own.
TEST(DocumentLayout, AnItemFilledToTheEdgeRunsOnAtTheMargin) {
  TempFolder dir("document-layout-items-run-on");
  const fs::path input = kFixtures / "items-run-on-at-margin.txt";
  const std::string rtf = ConvertQuietly(input, dir);
  const struct {
    const char* end;  // the end of an item's first line
    bool keepsBreak;
  } cases[] = {
      {"in the order in", false},
      {"ANSWERS FOR ITS", false},
      {"Short items stand alone", true},
      {"hands the ledger to the next keeper.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end);
    const std::size_t at = rtf.find(c.end);
    ASSERT_NE(at, std::string::npos) << rtf;
    const std::size_t end = at + std::string(c.end).size();
    EXPECT_EQ(rtf.compare(end, 4, "\\par") == 0, c.keepsBreak) << rtf.substr(at, 90);
  }
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  ExpectLineTypes(decisions, {{11, kTypeBulletContinuation, LineRule::ItemRunsOnAtMargin},
                              {27, kTypeBulletContinuation, LineRule::ItemRunsOnAtMargin}});
}

// A centred "Abstract" directly over the paragraph it names keeps its own line: the word is not
// run into the paragraph's first sentence, and the paragraph keeps every word and runs on from
// its first line, which goes on with the paragraph and not with the lone line as a display.
TEST(DocumentLayout, ACentredAbstractKeepsItsLineOverItsParagraph) {
  TempFolder dir("document-layout-centred-abstract");
  const std::string rtf =
      ConvertQuietly(kFixtures / "centred-abstract-over-its-paragraph.txt", dir);
  const std::size_t at = rtf.find("Abstract");
  ASSERT_NE(at, std::string::npos) << rtf;
  EXPECT_EQ(rtf.compare(at + std::string("Abstract").size(), 4, "\\par"), 0)
      << rtf.substr(at, 90);
  EXPECT_NE(rtf.find("This guide tells the keepers"), std::string::npos);
  ExpectLineEnd(rtf, "how to enter each", false);
  ExpectLineEnd(rtf, "how to carry the", false);
}

// In whole documents, the first lines of a paragraph under an example set deep run on with
// the rest, and the numbered items of a legend under a drawing keep their lines.
TEST(DocumentLayout, ParagraphsAndLegendsUnderDisplaysOfWholeDocuments) {
  const struct {
    const char* document;
    const char* end;
    bool keepsBreak;
  } cases[] = {
      {"labelled-3/docs/xz-faq.txt",
       "xz will then scale the compression settings down so that the given", false},
      {"rfc/rfc793.txt", "1 - old sequence numbers which have been acknowledged", true},
      {"rfc/rfc793.txt", "2 - sequence numbers allowed for new reception", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.document) + ": " + c.end);
    const fs::path input = fs::path(KELVANE_CORPUS_DIR) / c.document;
    if (!fs::is_regular_file(input))
      GTEST_SKIP() << "no corpus document at " << input;
    TempFolder dir("document-layout-displays-of-whole-documents");
    ExpectLineEnd(ConvertQuietly(input, dir), c.end, c.keepsBreak);
  }
}

// Where the first line of the paragraph holding rtf[at] begins: its "\\li" and "\\fi" added,
// read from the paragraph's opening.
int FirstLineIndentAt(const std::string& rtf, std::size_t at) {
  const std::size_t open = rtf.rfind("{\\pard", at);
  if (open == std::string::npos)
    return -1;
  const std::string head = rtf.substr(open, rtf.find('\n', open) - open);
  const auto number = [&head](const char* word) {
    const std::size_t from = head.find(word);
    return from == std::string::npos ? 0 : std::stoi(head.substr(from + 3));
  };
  return number("\\li") + number("\\fi");
}

// Rows of two columns that take one line each, set in deeper than their paragraph, are a
// display aligned by the author and keep their spacing; terms whose texts run on, and rows at
// the paragraph's own indent, stay two-column text. Two-column text stands where the text
// around it stands: rows at the paragraph's indent begin where the paragraph does, rows set in
// deeper begin further in, never at the page's margin.
TEST(DocumentLayout, RowsSetInKeepTheirSpacingAndTwoColumnTextItsIndent) {
  TempFolder dir("document-layout-rows-set-in");
  const fs::path input = kFixtures / "rows-set-in.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  struct Expected {
    int firstLine;
    int lastLine;
    RegionForm form;
    RegionRule rule;
  };
  const Expected expected[] = {{6, 7, RegionForm::Preformatted, RegionRule::RowsSetIn},
                               {14, 16, RegionForm::TwoColumnText, RegionRule::TwoColumnRows},
                               {20, 21, RegionForm::TwoColumnText, RegionRule::TwoColumnRows}};
  ASSERT_EQ(decisions.regions.size(), std::size(expected)) << DumpLineDecisions(decisions);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].firstLine);
    EXPECT_EQ(decisions.regions[i].firstLine, expected[i].firstLine) << DumpLineDecisions(decisions);
    EXPECT_EQ(decisions.regions[i].lastLine, expected[i].lastLine);
    EXPECT_EQ(decisions.regions[i].form, expected[i].form) << DumpLineDecisions(decisions);
    EXPECT_EQ(decisions.regions[i].rule, expected[i].rule) << DumpLineDecisions(decisions);
  }

  TempFolder rtfDir("document-layout-rows-set-in-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  EXPECT_NE(rtf.find("\n        colour            the key is \"colour\"\\par\n"
                     "        colour|tint|c     the key is \"colour\", also \"tint\" and \"c\"\\par"),
            std::string::npos)
      << rtf;
  const std::size_t prose = rtf.find("Keys written at the text's own indent");
  const std::size_t atProse = rtf.find("{depth}\\tab ");
  const std::size_t setIn = rtf.find("{width}\\tab ");
  ASSERT_NE(prose, std::string::npos) << rtf;
  ASSERT_NE(atProse, std::string::npos) << rtf;
  ASSERT_NE(setIn, std::string::npos) << rtf;
  const int proseIndent = IndentOfParagraphAt(rtf, prose);
  EXPECT_GT(proseIndent, 0) << rtf;
  EXPECT_EQ(FirstLineIndentAt(rtf, atProse), proseIndent) << rtf.substr(atProse - 120, 160);
  EXPECT_GT(FirstLineIndentAt(rtf, setIn), proseIndent) << rtf.substr(setIn - 120, 160);
}

// A table of attributes whose column heads stand over a rule, a blank line under the rule and
// the rows set under the heads, is one region kept as drawn: the rule, read as a horizontal
// rule, and the blank line cut the heads off from their rows, which went on as two-column text
// at the paragraph's indent, and the heads were written apart as text. Rows of two columns
// directly under a ruler are kept as drawn too: two-column text dropped the ruler.
TEST(DocumentLayout, ATableUnderItsHeadsAndRuleKeepsItsLayout) {
  TempFolder dir("document-layout-ruled-attribute-table");
  const fs::path input = kFixtures / "ruled-attribute-table.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  const std::string dump = DumpLineDecisions(decisions);
  struct Expected {
    int firstLine;
    int lastLine;
  };
  const Expected expected[] = {{7, 13}, {23, 27}};
  ASSERT_EQ(decisions.regions.size(), std::size(expected)) << dump;
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].firstLine);
    EXPECT_EQ(decisions.regions[i].firstLine, expected[i].firstLine) << dump;
    EXPECT_EQ(decisions.regions[i].lastLine, expected[i].lastLine) << dump;
    EXPECT_EQ(decisions.regions[i].form, RegionForm::Preformatted) << dump;
    EXPECT_EQ(decisions.regions[i].rule, RegionRule::RuledRows) << dump;
  }
  for (const int line : {8, 9}) {
    const WrittenLine* kept = DecisionOfLine(decisions, line);
    ASSERT_NE(kept, nullptr) << dump;
    EXPECT_TRUE(kept->laidOut) << line << "\n" << dump;
    EXPECT_EQ(kept->layout, LayoutRule::HeadOverRows) << line << "\n" << dump;
  }

  TempFolder rtfDir("document-layout-ruled-attribute-table-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  for (const char* lines :
       {"\n    Name                  Range\\par\n"
        "    -----------------------------------------------------------------\\par\n\\par\n"
        "    \"PT_MODE\"             MODEID\\par\n"
        "    \"PT_TINT\"             [-500..500]\\par",
        "\n    Kind of store       Switch\\par\n    -------------       ------\\par\n"
        "    Tape                HAS_TAPE\\par"}) {
    SCOPED_TRACE(lines);
    EXPECT_NE(rtf.find(lines), std::string::npos) << rtf;
  }
}

// A block set in under the sentence that announces it with a colon keeps its lines when its
// author broke a line before a capital that would have fit on it: a program's greeting, one
// line as shown a line, is no paragraph filled to a width. Filled text under such a sentence
// (a break at a comma, before a small letter, or before a word that would not have fit) runs
// on, and so does a greeting under a sentence that goes on after it.
TEST(DocumentLayout, LinesAnnouncedByAColonKeepTheirBreaks) {
  TempFolder dir("document-layout-notice-under-colon");
  const fs::path input = kFixtures / "notice-under-colon.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  const std::string dump = DumpLineDecisions(decisions);
  struct Case {
    int line;
    bool kept;
  };
  const Case cases[] = {{4, true},   {5, true},   {6, true},   {7, true},  {14, false},
                        {15, false}, {20, false}, {25, false}, {26, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const WrittenLine* decision = DecisionOfLine(decisions, c.line);
    ASSERT_NE(decision, nullptr) << dump;
    EXPECT_EQ(decision->layout == LayoutRule::AnnouncedLines, c.kept) << dump;
  }
  TempFolder rtfDir("document-layout-notice-under-colon-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  ExpectBreaks(rtf, {
      {"Lanternfish 4.1, Copyright (C) 2026 Orla Brennan", true},
      {"Lanternfish gives NO WARRANTY of any kind; type `terms' for more.", true},
      {"You may pass it on to others under the terms of the", true},
      {"Anyone may copy and share this program in the form it was received,", false},
      {"This guide was written for the second edition of the program Lanternfish", false},
  });
}

// A table whose heads are underlined one by one, with a cell that starts left of the first
// head and overhangs it, is kept as drawn: the column found for that cell stands under no
// head, and cut there the cell spanned the heads while the word beside the heads' gutter
// ("or") fell under the wrong head. A column of row names under no head, whose cells keep
// within it, is a column of the table.
TEST(DocumentLayout, ACellOverhangingUnderlinedHeadsKeepsTheTableAsDrawn) {
  TempFolder dir("document-layout-cell-overhanging-heads");
  const fs::path input = kFixtures / "cell-overhanging-heads.txt";
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  const std::string dump = DumpLineDecisions(decisions);
  struct Expected {
    int firstLine;
    RegionForm form;
    RegionRule rule;
  };
  const Expected expected[] = {{3, RegionForm::Preformatted, RegionRule::HeadlessColumn},
                               {15, RegionForm::Table, RegionRule::Table}};
  ASSERT_EQ(decisions.regions.size(), std::size(expected)) << dump;
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].firstLine);
    EXPECT_EQ(decisions.regions[i].firstLine, expected[i].firstLine) << dump;
    EXPECT_EQ(decisions.regions[i].form, expected[i].form) << dump;
    EXPECT_EQ(decisions.regions[i].rule, expected[i].rule) << dump;
  }
  TempFolder rtfDir("document-layout-cell-overhanging-heads-rtf");
  const std::string rtf = ConvertQuietly(input, rtfDir);
  EXPECT_NE(rtf.find("\n----------------------------------------------------------------\\par\n"
                     "      old              new          Meaning\\par\n"
                     "     -----            -----         -------\\par\n"
                     "     %(x)              $x           The value of x.\\par\n"
                     "               or     $\\'7bx\\'7d          The same, with braces.\\par\n"
                     "%(x:y:default)    $\\'7bx:-default\\'7d     The value of x, or the "
                     "default.\\par"),
            std::string::npos)
      << rtf;
}

// Lines whose breaks carry their meaning keep them among the prose around them, which runs on:
// a signature over the signer's name and title, fields of a name and its e-mail addresses,
// navigation lines and a list of parts aligned on their colons, the usages of a manual page's
// synopsis with one wrapped onto a line set in deeper, a command over lines of its options in
// brackets set in under it (no term over one run of text, no table parting a line's options).
TEST(DocumentLayout, LinesThatCarryTheirMeaningKeepTheirBreaks) {
  struct Case {
    const char* fixture;
    const char* end;  // the end of a line of the input, as its text stands in the RTF
    bool keepsBreak;
  };
  const Case cases[] = {
      {"signature-under-a-sample.txt", "<signature of Ruth Meade>, 12 May 2024", true},
      {"signature-under-a-sample.txt", "Ruth Meade, Secretary of the Club", true},
      {"signature-under-a-sample.txt", "The Riverside Walking Club asks leave to reprint the guide",
       false},
      {"signature-under-a-sample.txt", "signed by one of its officers.  The letter need", false},
      {"e-mail-fields.txt", "Ruth Meade", true},
      {"e-mail-fields.txt", "ruth@example.org", true},
      {"e-mail-fields.txt", "ruth.meade@example.net", true},
      {"e-mail-fields.txt", "Tom Ash", true},
      {"e-mail-fields.txt", "point out a wrong turning or a", false},
      {"navigation-on-colons.txt", "The keeper's guide", true},
      {"navigation-on-colons.txt", "Previous:", false},
      {"navigation-on-colons.txt", "Part 1:    Lighting the lamps", true},
      {"navigation-on-colons.txt", "Part 2:    Filling the lamps", true},
      {"navigation-on-colons.txt", "The oil is carried down from the store in the", false},
      {"synopsis-over-lines.txt", "[-l length] [--dry-run] [--log file]", true},
      {"synopsis-over-lines.txt", "[--card file] [--season name] lamp...", true},
      {"synopsis-over-lines.txt", "trimwick --list [-v] [--card file]", true},
      {"synopsis-over-lines.txt", "or to the length written in the lamp's", false},
      {"options-under-command.txt", "keep [-Q] [--quiet] [--help] [-v] [--verbose] [--ledger]",
       true},
      {"options-under-command.txt", "[-k N] [--key-number=N] [-l] [--lamps]", true},
      {"options-under-command.txt", "[-D] [-r] [--dry-run-only]", true},
      {"options-under-command.txt", "[-f ledger-file] [--file=ledger-file]", true},
      {"options-under-command.txt", "one key to each reader who has", false},
  };
  std::string converted;
  std::string rtf;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + ": " + c.end);
    if (converted != c.fixture) {
      TempFolder dir("document-layout-lines-that-carry-meaning");
      rtf = ConvertQuietly(kFixtures / c.fixture, dir);
      converted = c.fixture;
    }
    ExpectLineEnd(rtf, c.end, c.keepsBreak);
  }
}

// The opening paragraph of a text under its title and centred author lines, set in by a few
// columns, runs on from its first line: a sentence whose next line goes on at its indent as a
// sentence opens a paragraph of prose, and the display set deep a blank line above it does
// not carry over to it. Carried over, its first two lines kept their breaks and the rest ran
// on. Rows of a grammar and the numbered items of a drawing's legend at the same place, no
// paragraph of prose, keep their lines.
TEST(DocumentLayout, AnOpeningParagraphUnderCentredLinesRunsOn) {
  TempFolder dir("document-layout-opening-under-centred-lines");
  const fs::path input = kFixtures / "opening-under-centred-lines.txt";
  const std::string rtf = ConvertQuietly(input, dir);
  const BreakCase cases[] = {
      {"This note describes how the six lamps of a small harbour are kept", false},
      {"through a year: when they are lit and put out, how their wicks are", false},
      {"is written for the keepers who take over a harbour from another.", true},
      {"start-lamp = \"mouth\"  ; where every round begins", true},
      {"end-lamp = \"old-quay\"", true},
      {"The keeper who lights the lamps of the round writes the hour of each", false},
      {"1 - cans that are full and still sealed with wax", true},
      {"2 - the can the keeper pours from this week", true},
      {"3 - cans that are empty and wait to be washed", true},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.line);
    ExpectLineEnd(rtf, c.line, c.keepsBreak);
  }
  const DocumentDecisions decisions = LineDecisionsOf(input, dir);
  for (const int line : {6, 7}) {
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_FALSE(decision->laidOut) << line << "\n" << DumpLineDecisions(decisions);
  }
}

// A label whose text runs on into lines set in to the text's column is one hanging paragraph,
// though the document holds no other: its first line wraps as prose does. Lines that merely
// start at the column of a word above them (titles in capitals over their text, a command
// over the line of its block, an entry of a list of names wrapped under its second word) make
// no such paragraph and keep their lines.
TEST(DocumentLayout, ALabelsTextHangingUnderItIsOneParagraph) {
  TempFolder dir("document-layout-label-text-hanging");
  const fs::path hanging = kFixtures / "abstract-hanging-under-its-label.txt";
  ExpectLineTypes(LineDecisionsOf(hanging, dir),
                  {{3, kTypeHangingParagraph, LineRule::HangingByIndent},
                   {4, kTypeHangingContinuation, LineRule::HangingByIndent},
                   {6, kTypeHangingContinuation, LineRule::HangingContinuation}});
  const std::string rtf = ConvertQuietly(hanging, dir);
  ExpectLineEnd(rtf, "kept on the flat roof", false);
  ExpectLineEnd(rtf, "of a house in town for three summers, what the bees found", false);
  // In a short document the paragraph is written as running text: the blank line under it
  // ends it, or the paragraph below runs on from it on the page.
  ExpectLineEnd(rtf, "neighbours said when a swarm settled on a chimney.", true);

  const struct {
    const char* fixture;
    int line;
  } aligned[] = {
      {"lines-under-a-word-above.txt", 3},
      {"lines-under-a-word-above.txt", 8},
      {"lines-under-a-word-above.txt", 16},
      {"names-with-an-entry-wrapped.txt", 7},
  };
  for (const auto& c : aligned) {
    SCOPED_TRACE(std::string(c.fixture) + ":" + std::to_string(c.line));
    const DocumentDecisions decisions = LineDecisionsOf(kFixtures / c.fixture, dir);
    const WrittenLine* decision = DecisionOfLine(decisions, c.line);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_NE(decision->type, kTypeHangingParagraph) << DumpLineDecisions(decisions);
  }
}
