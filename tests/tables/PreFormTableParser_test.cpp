/*
 * Checks how a region parses its lines into RTF tables: lines go in through the fixture, the
 * region is analysed (or classified with columns added by hand), and ParseTable writes through an
 * RTFFile whose sink is an in-memory string list. Take reads and clears that list, so each test
 * calls it once before ParseTable to drop whatever analysis wrote and once after to get only the
 * table. The checks count row openings and closings, balance braces, look for bold header cells,
 * find words in order, read the region's report and line rules, and time parsing as lines and
 * column counts grow.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/PreHTML.h"
#include "rtf/RTFFile.h"
#include "support/ContextFixture.h"
#include "support/Growth.h"
#include "support/TestFiles.h"
#include "tables/PreForm.h"
#include "policy/TableGenerationPolicies.h"
#include "policy/TableLayout.h"

// A region whose output collects in memory.
class TableParserTest : public ContextFixture {
 protected:
  // Builds a writer into the written sink, a region on it, a layout whose minimum column
  // separation is 2 and default generation policies; looping tests call it again per case, which
  // replaces the writer, the region and their settings.
  void SetUp() override {
    ContextFixture::SetUp();
    writer = std::make_unique<RTFFile>(ctx);
    writer->SetSink(&written);
    (void)writer->OpenForWrite("sink", 0, 0);
    region = std::make_unique<PreForm>(writer.get(), &fc, nullptr, nullptr);
    auto layout = std::make_unique<TableLayout>(TextString("test"));
    layout->minimumColumnSeparation.value = 2;
    region->SetLayout(std::move(layout));
    region->SetGenerationPolicies(std::make_unique<TableGenerationPolicies>(TextString("")));
  }

  // Each line's end position is one past the number of lines kept so far, so positions keep rising
  // across calls; AddLine is given a raw pointer, so every line object is kept in lines.
  void AddAll(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
      auto line = std::make_unique<PreHTML>();
      line->SetText(text.c_str());
      line->SetEndPosition(fc, TextPosition(static_cast<int>(lines.size()) + 1, 1));
      region->AddLine(line.get());
      lines.push_back(std::move(line));
    }
  }
  // Everything written since the last call, one entry a line.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    for (int i = 0; i < written.GetCount(); ++i)
      out.emplace_back(written.GetItem(i)->text.GetText());
    // Clearing makes the next Take return only what is written after this call.
    written.Clear();
    return out;
  }
  // rfind from position 0 can match only at the start, so this counts the lines that begin with
  // start.
  static int CountStarting(const std::vector<std::string>& out, const std::string& start) {
    int n = 0;
    for (const std::string& line : out)
      n += line.rfind(start, 0) == 0 ? 1 : 0;
    return n;
  }
  // Unescaped braces of the output: opened less closed, never below zero on the way.
  static int Balance(const std::vector<std::string>& out) {
    int depth = 0;
    for (const std::string& line : out) {
      for (size_t i = 0; i < line.size(); ++i) {
        // A backslash and the character after it are skipped, so escaped braces such as \{ are not
        // counted.
        if (line[i] == '\\') {
          ++i;
          continue;
        }
        depth += line[i] == '{' ? 1 : line[i] == '}' ? -1 : 0;
        // The sentinel makes a closing brace that comes before its opening fail, even if a later
        // opening would bring the total back to zero.
        if (depth < 0)
          return -1000;
      }
    }
    return depth;
  }
  // Looks first in the region's own report text, then in the collected messages for any that
  // contain start.
  bool Reported(const std::string& start) const {
    int found = -1;
    if (region->reportText.Find(0, start.c_str(), &found, 1, 0))
      return true;
    for (const std::string& m : messages)
      if (m.find(start) != std::string::npos)
        return true;
    return false;
  }
  TableGenerationPolicies& Generation() { return *region->pGetGenerationPolicies(); }

  std::unique_ptr<RTFFile> writer;
  // Collects each line the writer writes, one entry a line.
  StringList written;
  std::unique_ptr<PreForm> region;
  // Owns the line objects handed to the region by pointer.
  std::vector<std::unique_ptr<PreHTML>> lines;
};

// A header line, a ruler and two data lines in three columns.
const std::vector<std::string> kHeaderedTable = {
    "Name      Size    Kind",
    "----------------------",
    "alpha     10      file",
    "beta      20      dir",
};

TEST_F(TableParserTest, HeaderRulerAndDataLinesGiveThreeRowsWithABoldHeader) {
  // The ruler is taken as a border, so the four lines give three rows and nine cells, of which
  // only the header's three are bold.
  AddAll(kHeaderedTable);
  region->Analyse();
  ASSERT_EQ(region->GetColumnCount(), 3);
  (void)Take();
  region->ParseTable(PreForm::kParseRtfTable);
  const std::vector<std::string> out = Take();
  EXPECT_EQ(CountStarting(out, "\\trowd "), 3);
  EXPECT_EQ(CountStarting(out, "}\\nowidctlpar\\widctlpar\\intbl\\adjustright {\\row }"), 3);
  EXPECT_EQ(Balance(out), 0);
  // The header row's cells are bold, the data rows' are not.
  int bold = 0;
  std::vector<std::string> cells;
  for (const std::string& line : out) {
    if (line.find("\\cell") != std::string::npos && line.find("\\cellx") == std::string::npos)
      cells.push_back(line);
  }
  ASSERT_EQ(cells.size(), 9u);
  for (size_t i = 0; i < cells.size(); ++i) {
    const bool isBold = cells[i].find("\\b ") != std::string::npos;
    bold += isBold ? 1 : 0;
    EXPECT_EQ(isBold, i < 3) << cells[i];
  }
  EXPECT_EQ(bold, 3);
  EXPECT_NE(cells[0].find("Name"), std::string::npos);
  EXPECT_NE(cells[3].find("alpha"), std::string::npos);
  EXPECT_NE(cells[6].find("beta"), std::string::npos);
  // The parse counts one table in the context.
  EXPECT_EQ(ctx.TableCounter, 1);
}

// Without separate rows, lines gather into a row until a blank line, but only while each
// line's text comes after the text gathered: a row is written cell after cell, and a line
// with text left of it would be written before the lines above it.
// A table that is written as one (diagrams not looked for) drops its rulers as borders, but
// writes a ruler that holds a word as a row of its own.
TEST_F(TableParserTest, ARulerHoldingAWordIsWrittenAsARow) {
  AddAll({"Name          Size          Kind          Owner",
          "-----------------------------------------------",
          "alpha         10            file          root",
          "|------------------------------------------>| 6",
          "beta          20            dir           mail",
          "gamma         30            file          news",
          "delta         40            dir           uucp"});
  region->ClassifyLines();
  ASSERT_EQ(region->textRulerCount, 1);
  // Four columns by hand, fourteen characters apart: column k runs from 14k to 14k + 13, e.g. 14
  // to 27 for k = 1.
  for (int k = 0; k < 4; ++k)
    region->AddColumn(k * 14, k * 14 + 13, k * 14 + 13, 1);
  region->ComputeColumnStatistics();
  (void)Take();
  region->ParseTable(PreForm::kParseRtfTable);
  const std::vector<std::string> out = Take();
  EXPECT_EQ(Balance(out), 0);
  std::string cells;
  for (const std::string& line : out) {
    if (line.find("\\cell") != std::string::npos && line.find("\\cellx") == std::string::npos)
      cells += line + "\n";
  }
  // Header, alpha, the ruler that holds "6", beta, gamma and delta: six rows, while the plain
  // ruler is dropped as a border.
  EXPECT_EQ(CountStarting(out, "\\trowd "), 6) << cells;
  EXPECT_NE(cells.find("6"), std::string::npos) << cells;
  EXPECT_NE(cells.find("---->"), std::string::npos) << cells;
  EXPECT_EQ(cells.find("-----------------------------------------------"), std::string::npos)
      << cells;  // a border
}

TEST_F(TableParserTest, DataLinesGatherIntoOneRowOnlyInTheirOrder) {
  AddAll({"alpha     one     file", "                  more", "beta      two", "          three   dir",
          "", "gamma     four    link"});
  region->Analyse();
  ASSERT_EQ(region->GetColumnCount(), 3);
  // With separate rows and sparse rows both off, lines gather into a row until the blank line.
  Generation().Bool(GenerationPolicyId::DataAsSeparateRows).value = 0;
  region->decision.sparseRows = 0;
  (void)Take();
  region->ParseTable(PreForm::kParseRtfTable);
  const std::vector<std::string> out = Take();
  // alpha (with more), beta (with three), gamma.
  EXPECT_EQ(CountStarting(out, "\\trowd "), 3);
  EXPECT_EQ(Balance(out), 0);
  // The words as written, in the order of the lines they came from.
  std::string text;
  for (const std::string& line : out)
    text += line + " ";
  std::size_t at = 0;
  // Each word must be found at or after the one before it, so the words have to come out in the
  // order of their lines.
  for (const char* word :
       {"alpha", "one", "file", "more", "beta", "two", "three", "dir", "gamma", "four"}) {
    SCOPED_TRACE(word);
    const std::size_t found = text.find(word, at);
    ASSERT_NE(found, std::string::npos) << text;
    at = found;
  }
}

TEST_F(TableParserTest, TableAlignmentChoosesTheRowOpening) {
  struct Case {
    int alignment;
    const char* opening;
  };
  // Alignment 0 leaves the policy unset and gives no \trqc or \trqr; 2 and 4 both centre with
  // \trqc, 3 aligns right with \trqr.
  const Case cases[] = {
      {0, "\\trowd \\trgaph108\\trleft"},
      {2, "\\trowd \\trqc\\trgaph108\\trleft"},
      {3, "\\trowd \\trqr\\trgaph108\\trleft"},
      {4, "\\trowd \\trqc\\trgaph108\\trleft"},
  };
  for (const Case& c : cases) {
    SetUp();
    AddAll(kHeaderedTable);
    region->Analyse();
    if (c.alignment != 0) {
      Generation().Align(GenerationPolicyId::Alignment).value = c.alignment;
      Generation().Align(GenerationPolicyId::Alignment).set = 1;
    }
    (void)Take();
    region->ParseTable(PreForm::kParseRtfTable);
    const std::vector<std::string> out = Take();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(CountStarting(out, c.opening), 3) << c.alignment;
  }
}

TEST_F(TableParserTest, ShortTablesKeepRowsTogetherAndLongOnesDoNot) {
  for (const int n : {10, 40}) {
    SetUp();
    std::vector<std::string> texts;
    for (int i = 0; i < n; ++i)
      texts.push_back("row" + std::to_string(i) + "      " + std::to_string(i * 7) + "      x");
    AddAll(texts);
    region->Analyse();
    ASSERT_GE(region->GetColumnCount(), 2);
    (void)Take();
    region->ParseTable(PreForm::kParseRtfTable);
    const std::vector<std::string> out = Take();
    const int rows = CountStarting(out, "\\trowd ");
    EXPECT_EQ(rows, n);
    // Each row but the last of a ten-row table keeps with the next (9 lines with \keepn); the
    // forty-row table has none.
    EXPECT_EQ(CountStarting(out, "\\keepn\\widctlpar\\intbl\\adjustright"), n < 40 ? n - 1 : 0);
    EXPECT_EQ(Balance(out), 0);
  }
}

TEST_F(TableParserTest, TwoColumnTextWritesHangingParagraphs) {
  AddAll({"-a        all files", "-l        long listing", "          with sizes"});
  region->Analyse();
  ASSERT_EQ(region->GetColumnCount(), 2);
  (void)Take();
  // The two-column parse writes hanging paragraphs, opened by a group with a left indent and a
  // negative first-line indent, each closed by \par}.
  region->ParseTable(PreForm::kParseTwoColumn);
  const std::vector<std::string> out = Take();
  EXPECT_EQ(Balance(out), 0);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0].rfind("{", 0), 0u);
  EXPECT_NE(out[0].find("\\li"), std::string::npos);
  EXPECT_NE(out[0].find("\\fi-"), std::string::npos);
  // The continuation line joins the second cell with a blank.
  bool joined = false;
  // The third line has no first-column text, so it runs on the second cell of the line above,
  // after a blank.
  for (const std::string& line : out)
    joined = joined || line.find("{long listing} with sizes") != std::string::npos;
  EXPECT_TRUE(joined);
  EXPECT_EQ(CountStarting(out, "\\par}"), 2);
}

// Values one a line under a term, each numbered one past the value at its column above, keep
// their lines in the term's text, and the rule that kept each break is recorded with its line;
// a line that runs on a description has no such rule.
TEST_F(TableParserTest, NumberedValuesKeepTheirBreaksByTheirRule) {
  AddAll({"-f Format:      1 PNG (Default)", "                2 JPEG", "                3 TIFF",
          "-q              run without", "                messages"});
  region->Analyse();
  ASSERT_EQ(region->GetColumnCount(), 2);
  (void)Take();
  region->ParseTable(PreForm::kParseTwoColumn);
  std::string out;
  for (const std::string& line : Take())
    out += line + "\n";
  EXPECT_NE(out.find("{1 PNG (Default)}\\line 2 JPEG\\line 3 TIFF\n"), std::string::npos) << out;
  EXPECT_NE(out.find("{run without} messages\n"), std::string::npos) << out;
  // Only the lines "2 JPEG" and "3 TIFF" keep their breaks, by the numbered-value rule; "messages"
  // runs on a description and has no rule.
  const LayoutRule kept[] = {LayoutRule::None, LayoutRule::NumberedValue,
                             LayoutRule::NumberedValue, LayoutRule::None, LayoutRule::None};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(region->GetLine(i)->keptBreak, kept[i])
        << LayoutRuleName(region->GetLine(i)->keptBreak);
  }
}

TEST_F(TableParserTest, TrialKeepsTwoColumnTextOnlyWithOneLineFirstCells) {
  struct Case {
    std::vector<std::string> texts;
    int kept;
  };
  // Case two has a first-column cell of two lines ("-a" with "more" before the blank line), so the
  // trial declines two-column text.
  const Case cases[] = {
      {{"-a        all files", "-l        long listing", "-s        sizes"}, 1},
      // The first column gathers two lines into one row.
      {{"-a        all files", "more", "", "-l        long listing", "-s        sizes"}, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    AddAll(c.texts);
    region->ClassifyLines();
    region->CollectPositionStatistics();
    region->DetectColumns(2);
    ASSERT_EQ(region->GetColumnCount(), 2);
    region->ComputeColumnStatistics();
    (void)Take();
    EXPECT_EQ(region->TryTwoColumnText(), c.kept != 0) << c.texts[1];
    // The trial writes nothing, whether it keeps the text or not.
    EXPECT_TRUE(Take().empty());
    // The analysis goes on with one cell per column.
    EXPECT_EQ(region->GetRow().GetCount(), 2);
  }
}

TEST_F(TableParserTest, HeaderRulerTest) {
  // lineCount lines of "a    b", of which the lines at the indexes in rulers become rulers;
  // expected is the test's result and firstAfter the region's firstRuler after it.
  struct Case {
    int lineCount;
    std::vector<int> rulers;
    int expected;
    int firstAfter;
  };
  const Case cases[] = {
      {3, {1}, 1, 1},
      {6, {1}, 1, 1},
      {6, {4}, 0, 4},
      {6, {1, 5}, 1, 1},
      {6, {1, 3}, 0, 1},
      {8, {0, 2, 7}, 1, 0},
      {9, {0, 6, 8}, 0, 0},
      // The second ruler lies too low for the direct test; it becomes the header's ruler.
      {9, {1, 4, 8}, 1, 4},
      {9, {0, 3, 7}, 1, 3},
  };
  for (const Case& c : cases) {
    SetUp();
    std::vector<std::string> texts(static_cast<size_t>(c.lineCount), "a    b");
    for (int r : c.rulers)
      texts[static_cast<size_t>(r)] = "----------------------";
    AddAll(texts);
    region->ClassifyLines();
    // The failure message names only the line count and the first ruler's index.
    EXPECT_EQ(region->HeaderRulerTest(), c.expected) << c.lineCount << " " << c.rulers[0];
    EXPECT_EQ(region->firstRuler, c.firstAfter);
  }
}

TEST_F(TableParserTest, UnsupportedParseTypesWriteNothing) {
  AddAll(kHeaderedTable);
  region->Analyse();
  (void)Take();
  // Parse type 7 is not one of the region's parse types: nothing is written and the case is
  // reported.
  region->ParseTable(7);
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(Reported("UNSUPPORTED CASE: Parse type 7"));
}

TEST_F(TableParserTest, NoWriterIsAProgramError) {
  // A region made without a writer still takes a layout and policies, so ParseTable reaches its
  // check for the writer and reports it.
  PreForm bare(nullptr, &fc, nullptr, nullptr);
  bare.SetLayout(std::make_unique<TableLayout>(TextString("t")));
  bare.SetGenerationPolicies(std::make_unique<TableGenerationPolicies>(TextString("")));
  bare.ParseTable(PreForm::kParseRtfTable);
  int found = -1;
  EXPECT_TRUE(bare.reportText.Find(0, "PROGRAM ERROR : No RTFFile inside ParseTable", &found, 1, 0));
}

TEST_F(TableParserTest, SparseRowsWithChangedSpansAreSplitAndReported) {
  // The middle line runs across all three columns; only when multiple column spans are off (0) is
  // the ambiguous span reported and a new row begun, yet both settings give three rows.
  for (const int expectMultiple : {0, 1}) {
    SetUp();
    AddAll({"alpha     10      file", "a spanning text of words", "gamma     30      link"});
    region->ClassifyLines();
    region->AddColumn(0, 9, 9, 1);
    region->AddColumn(10, 17, 17, 1);
    region->AddColumn(18, 22, 22, 1);
    region->decision.sparseRows = 1;
    region->pGetLayout()->multipleColspan.value = expectMultiple;
    Generation().Bool(GenerationPolicyId::DataAsSeparateRows).value = 0;
    (void)Take();
    region->ParseTable(PreForm::kParseRtfTable);
    const std::vector<std::string> out = Take();
    EXPECT_EQ(Reported("WARNING: Ambiguous ColSpan Creating new row at (1,0) was 1 now "),
              expectMultiple == 0);
    EXPECT_EQ(CountStarting(out, "\\trowd "), 3);
    EXPECT_EQ(Balance(out), 0);
  }
}

TEST_F(TableParserTest, HugeCellsAndManyColumnsStayBalanced) {
  // 2,000 columns of five characters and a blank, and a cell of 100,000 bytes.
  std::string wide;
  for (int k = 0; k < 2000; ++k)
    wide += "c" + std::string(4 - std::to_string(k).size(), '0') + std::to_string(k) + " ";
  const std::string big(100000, 'x');
  // The last line mixes unmatched braces with text to check they are escaped and the output stays
  // balanced.
  AddAll({wide, wide, big, "{brace}  }  {"});
  region->ClassifyLines();
  for (int k = 0; k < 2000; ++k)
    region->AddColumn(k * 6, k * 6 + 5, k * 6 + 5, 1);
  (void)Take();
  region->ParseTable(PreForm::kParseRtfTable);
  const std::vector<std::string> out = Take();
  EXPECT_EQ(Balance(out), 0);
  bool bigWritten = false;
  int cells = 0;
  for (const std::string& line : out) {
    bigWritten = bigWritten || line.find(big) != std::string::npos;
    cells += line.find("c1999") != std::string::npos ? 1 : 0;
  }
  EXPECT_TRUE(bigWritten);
  // c1999 is in the two wide lines, so it is written in two cells.
  EXPECT_EQ(cells, 2);
}

// The fixture under a suite name of its own: growth tests run alone (support/Growth.h).
using TableParserGrowth = TableParserTest;

// Lines growing with n on fixed columns six characters apart: many short cells, a few long
// ones, and a line without blanks that spans every column.
TEST_F(TableParserGrowth, ParsingAndWritingGrowLinearlyWithLineLengthAndColumns) {
  struct Shape {
    const char* name;
    bool narrow;  // n / 6 columns six characters wide, else four columns n wide
    std::string (*line)(int n, int i);
  };
  const Shape shapes[] = {
      {"many short cells", true, [](int n, int) {
         std::string out;
         for (int k = 0; k < n / 6; ++k)
           out += "abcd  ";
         return out;
       }},
      {"four long cells", false, [](int n, int) {
         std::string out;
         for (int k = 0; k < 4; ++k)
           out += std::string(static_cast<size_t>(n) - 2, 'x') + "  ";
         return out;
       }},
      {"a line across every column", true, [](int n, int i) {
         if (i == 2)
           return std::string(static_cast<size_t>(n), 'x');
         std::string out;
         for (int k = 0; k < n / 6; ++k)
           out += "w" + std::to_string(k % 10) + "    ";
         return out;
       }},
  };
  const std::string output = TempPath("parse", "table.rtf");
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    // The lambda builds a fresh region and file at size n and returns only the time of ParseTable;
    // the growth it measures must stay under the quadratic bound.
    const double growth = SixteenfoldGrowth(600, [&](int n) {
      // A file, as in a conversion: a sink would keep every line apart.
      RTFFile sizedWriter(ctx);
      EXPECT_TRUE(sizedWriter.OpenForWrite(output.c_str(), 0, 0));
      PreForm sized(&sizedWriter, &fc, nullptr, nullptr);
      sized.SetLayout(std::make_unique<TableLayout>(TextString("test")));
      sized.SetGenerationPolicies(std::make_unique<TableGenerationPolicies>(TextString("")));
      std::vector<std::unique_ptr<PreHTML>> kept;
      for (int i = 0; i < 4; ++i) {
        auto line = std::make_unique<PreHTML>();
        line->SetText(shape.line(n, i).c_str());
        line->SetEndPosition(fc, TextPosition(i + 1, 1));
        sized.AddLine(line.get());
        kept.push_back(std::move(line));
      }
      sized.ClassifyLines();
      // Narrow shapes use columns six wide, e.g. n = 600 gives 100 columns; the four long cells
      // are each n - 2 characters and two blanks, so each fits one column n wide.
      const int width = shape.narrow ? 6 : n;
      const int columns = shape.narrow ? n / 6 : 4;
      for (int k = 0; k < columns; ++k)
        sized.AddColumn(k * width, k * width + width - 1, k * width + width - 1, 1);
      const auto time = TimeOf([&] { sized.ParseTable(PreForm::kParseRtfTable); });
      sizedWriter.Close();
      return time;
    });
    EXPECT_LT(growth, kQuadraticGrowth);
    // The file written on the last run must hold more than a thousand bytes, so the table was
    // written and not only parsed.
    EXPECT_GT(ReadBytes(output).size(), 1000u);
  }
  std::filesystem::remove(output);
}
