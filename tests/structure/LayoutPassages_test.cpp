// Passages whose line layout carries meaning (a value a line, a legend, a script, a drawing)
// come back as laid out in the text a reader sees, and passages of prose run on: every
// passage of the layout.tsv of the second, third and fourth labelled sets is converted with
// default settings, opened in LibreOffice and judged in its mode.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "structure/LayoutPassages.h"
#include "support/Kvlcons.h"
#include "support/Soffice.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = fs::path(KELVANE_CORPUS_DIR);

// Passages that do not come back in their mode today, by set, document and first line. The
// test prints them and fails when one of them comes back: it is then taken out of this table.
struct KnownFailure {
  const char* set;
  const char* document;
  int first;
};
constexpr KnownFailure kKnownFailures[] = {
    // A drawing of a UTF-8 document, where no drawing is looked for, keeps its lines as text
    // in a justified paragraph, whose runs of blanks the reader makes narrow spaces.
    {"labelled-4", "docs/emacs-tutorial-es.txt", 74},
};

bool KnownToFail(std::string_view set, const LayoutPassage& passage) {
  for (const KnownFailure& known : kKnownFailures) {
    if (set == known.set && passage.document == known.document && passage.first == known.first)
      return true;
  }
  return false;
}

// A flat OpenDocument text as LibreOffice writes it: blanks as elements, a line break, a table
// row of two cells.
constexpr const char kFodt[] =
    "<office:document><office:body><office:text>"
    "<text:p text:style-name=\"P1\">Options:</text:p>"
    "<text:p text:style-name=\"P2\">-i Format:<text:s text:c=\"3\"/>1 BMP (Default)"
    "<text:line-break/><text:s text:c=\"17\"/>2 TIF</text:p>"
    "<text:p text:style-name=\"P2\"/>"
    "<table:table><table:table-row>"
    "<table:table-cell><text:p text:style-name=\"P3\">-1</text:p></table:table-cell>"
    "<table:table-cell><text:p text:style-name=\"P3\">undefined, use the level of a line "
    "before</text:p></table:table-cell>"
    "</table:table-row></table:table>"
    "<text:p text:style-name=\"P2\">```</text:p>"
    "<text:p text:style-name=\"P2\"><text:s text:c=\"4\"/>a<text:s text:c=\"3\"/>b<text:tab/>c</text:p>"
    "<text:p text:style-name=\"P2\">The end of the sentence runs on here.</text:p>"
    "<table:table><table:table-row><table:table-cell><text:p text:style-name=\"P3\">0 PNG 1 "
    "BMP</text:p></table:table-cell></table:table-row></table:table>"
    "<text:p text:style-name=\"P1\">\xE2\x80\xA2\tKeys to the store</text:p>"
    "<text:p text:style-name=\"P1\">Hours of the store</text:p>"
    "</office:text></office:body></office:document>";

constexpr const char kSource[] =
    "Options:\n"                       // 1
    "-i Format:      1 BMP (Default)\n"  // 2
    "                2 TIF\n"          // 3
    "\n"                               // 4
    "-1\tundefined, use the level of a\n"  // 5
    "\tline before\n"                  // 6
    "```\n"                            // 7
    "    a   b\tc\n"                   // 8
    "The end of the sentence\n"        // 9
    "runs on here.\n"                  // 10
    "0 PNG\n"                          // 11
    "1 BMP\n"                          // 12
    "o Keys to the store\n"            // 13
    "o Hours of the store\n";          // 14

TEST(LayoutPassages, ReadsTheReadersLinesOfParagraphsAndRows) {
  const std::vector<ReaderLine> lines = ReaderLines(ReadOutputParagraphs(kFodt));
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[1].text, "-i Format:   1 BMP (Default)");
  EXPECT_EQ(lines[2].text, "                 2 TIF");
  EXPECT_EQ(lines[3].text, "");
  EXPECT_EQ(lines[4].text, "-1\tundefined, use the level of a line before");
  EXPECT_TRUE(lines[4].row);
  EXPECT_FALSE(lines[5].row);
  EXPECT_EQ(lines[6].text, "    a   b\tc");
}

// Each mode judged on a passage that holds and on one that does not, the failure naming the
// first line that fails.
TEST(LayoutPassages, JudgesEachPassageInItsMode) {
  const std::vector<ReaderLine> output = ReaderLines(ReadOutputParagraphs(kFodt));
  struct Case {
    int first;
    int last;
    PassageMode mode;
    const char* failure;  // the part of the message that names the fault; null: it holds
  };
  const Case cases[] = {
      {2, 3, PassageMode::Lines, nullptr},
      {1, 3, PassageMode::Lines, nullptr},
      {5, 6, PassageMode::Lines, nullptr},   // a row goes on with the lines of its cells
      {11, 12, PassageMode::Lines, "line 12 \"1 BMP\" comes back as"},  // rows run together
      {7, 8, PassageMode::Lines, nullptr},   // a line without words, by its text
      // A mark of one letter shown as the reader's bullet label; without the label the
      // mark is lost.
      {13, 13, PassageMode::Lines, nullptr},
      {14, 14, PassageMode::Lines, "line 14 \"o Hours of the store\" comes back as"},
      {8, 8, PassageMode::Verbatim, nullptr},
      {9, 10, PassageMode::Prose, nullptr},
      {9, 10, PassageMode::Lines,
       "line 9 \"The end of the sentence\" comes back as \"The end of the sentence runs on"},
      {2, 3, PassageMode::Prose, "its words do not run on in one line"},
      {2, 3, PassageMode::Verbatim,
       "line 2 \"-i Format: 1 BMP (Default)\" comes back as \"-i Format:   1 BMP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.last));
    const LayoutPassage passage{"doc.txt", c.first, c.last, c.mode, "a passage"};
    const std::vector<std::string> messages = JudgePassages(kSource, output, {passage});
    ASSERT_EQ(messages.size(), 1u);
    if (c.failure == nullptr) {
      EXPECT_EQ(messages[0], "");
    } else {
      EXPECT_NE(messages[0].find(c.failure), std::string::npos) << messages[0];
      EXPECT_EQ(messages[0].rfind("doc.txt " + std::to_string(c.first) + "-", 0), 0u)
          << messages[0];
    }
  }
}

TEST(LayoutPassages, ExpandsTabsAndReadsLatin1) {
  EXPECT_EQ(ShownLine("  a\tb  "), "a     b");
  EXPECT_EQ(ShownLine("\xc3\xa9\tb"), "\xc3\xa9       b");
  EXPECT_EQ(ShownLine("\xe9\tb"), "\xc3\xa9       b");
}

TEST(LayoutPassages, NamesTheLineOfAFaultyPassageFile) {
  EXPECT_EQ(ReadLayoutPassages("# doc\tfirst\n\ndocs/a.txt\t3\t4\tlines\tlegend\n").error, "");
  EXPECT_EQ(ReadLayoutPassages("docs/a.txt\t3\t4\tlines\n").error,
            "line 1: five fields separated by tabs are expected");
  EXPECT_EQ(ReadLayoutPassages("#\ndocs/a.txt\t3\t2\tlines\tx\n").error,
            "line 2: the first and last lines are no range of lines");
  EXPECT_EQ(ReadLayoutPassages("docs/a.txt\t3\t4\ttable\tx\n").error,
            "line 1: unknown mode \"table\"");
}

// Every passage of the set's layout.tsv comes back in its mode, save those of kKnownFailures.
void JudgeLayoutPassages(const std::string& set) {
  const fs::path folder = kCorpus / set;
  const fs::path tsv = folder / "layout.tsv";
  if (!fs::is_regular_file(tsv))
    GTEST_SKIP() << "the shared corpus is not beside the checkout: " << tsv;
  REQUIRE_SOFFICE(soffice);
  const PassageFile file = ReadLayoutPassages(ReadBytes(tsv.string()));
  ASSERT_EQ(file.error, "") << tsv;
  ASSERT_FALSE(file.passages.empty());

  std::map<std::string, std::vector<LayoutPassage>> byDocument;
  for (const LayoutPassage& passage : file.passages)
    byDocument[passage.document].push_back(passage);
  std::vector<fs::path> inputs;
  for (const auto& [document, passages] : byDocument)
    inputs.push_back(folder / document);

  TempFolder dir("layout-passages-" + set);
  const RunResult run = RunKvlconsInto(inputs, dir.path);
  EXPECT_EQ(run.status, 0) << run.messages;
  std::vector<std::string> rtfs;
  for (const fs::path& input : inputs)
    rtfs.push_back(dir.File(input.stem().string() + ".rtf"));
  ConvertWithSoffice(soffice, rtfs, "fodt", dir.path.string());

  int passed = 0;
  int known = 0;
  std::size_t i = 0;
  for (const auto& [document, passages] : byDocument) {
    const std::string fodt = SofficeOutput(rtfs[i], dir.path.string(), ".fodt");
    const fs::path input = inputs[i++];
    ASSERT_TRUE(fs::exists(fodt)) << "LibreOffice could not open the conversion of " << input;
    const std::vector<ReaderLine> output = ReaderLines(ReadOutputParagraphs(ReadBytes(fodt)));
    const std::vector<std::string> messages =
        JudgePassages(ReadBytes(input.string()), output, passages);
    for (std::size_t p = 0; p < passages.size(); ++p) {
      const bool fails = !messages[p].empty();
      if (!fails)
        ++passed;
      if (KnownToFail(set, passages[p])) {
        ++known;
        if (fails)
          std::cout << "known failure: " << messages[p] << "\n";
        EXPECT_TRUE(fails) << document << " " << passages[p].first << "-" << passages[p].last
                           << " (" << passages[p].what
                           << ") comes back as laid out: take it out of kKnownFailures";
        continue;
      }
      EXPECT_FALSE(fails) << messages[p];
    }
  }
  std::cout << set << ": " << passed << " of " << file.passages.size() << " passages come back in their mode; "
            << known << " known to fail" << std::endl;
}

TEST(CorpusStructure, LayoutPassagesComeBackAsLaidOut) { JudgeLayoutPassages("labelled-2"); }

// The third set: a licence, FAQs, an info manual and a manual page, a changelog, a protocol
// specification, a Perl module's documentation, a to-do list with drawn tables.
TEST(CorpusStructure, ThirdSetLayoutPassagesComeBackAsLaidOut) {
  JudgeLayoutPassages("labelled-3");
}

// The fourth set: a TeX paper as pdftotext text, a ChangeLog, a tutorial with key tables and a
// drawing, a grammar, boxed banners, a mailbox, manual pages, reStructuredText, a commented
// sample configuration, a pydoc page.
TEST(CorpusStructure, FourthSetLayoutPassagesComeBackAsLaidOut) {
  JudgeLayoutPassages("labelled-4");
}

}  // namespace
