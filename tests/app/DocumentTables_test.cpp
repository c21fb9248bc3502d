// Tables and column lists detected in a document: one region for the whole list, and columns
// wide enough for their cells in the font they are written in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/ConsoleConvert.h"
#include "support/DecisionDump.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(KELVANE_FIXTURES_DIR) / "tables";

std::string Convert(const std::string& fixture, const TempFolder& dir) {
  return ConvertQuietly(kFixtures / fixture, dir);
}

// The text of a cell line: control words and braces dropped, a line break within the cell
// ("\\par") kept as '\n'.
std::string CellText(const std::string& line) {
  std::string text;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '{' || line[i] == '}') continue;
    if (line[i] != '\\') {
      text += line[i];
      continue;
    }
    ++i;
    if (line.compare(i, 3, "par") == 0 &&
        (i + 3 == line.size() || std::isalpha(static_cast<unsigned char>(line[i + 3])) == 0)) {
      while (!text.empty() && text.back() == ' ') text.pop_back();
      text += '\n';
    }
    while (i < line.size() && std::isalpha(static_cast<unsigned char>(line[i]))) ++i;
    while (i < line.size() &&
           (line[i] == '-' || std::isdigit(static_cast<unsigned char>(line[i])) != 0))
      ++i;
    if (i < line.size() && line[i] != ' ') --i;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The numbers that follow each occurrence of word in line.
std::vector<int> NumbersAfter(const std::string& line, const std::string& word) {
  std::vector<int> numbers;
  for (size_t at = line.find(word); at != std::string::npos; at = line.find(word, at + 1))
    numbers.push_back(std::atoi(line.c_str() + at + word.size()));
  return numbers;
}

struct WrittenCell {
  std::string text;     // its lines joined by '\n'
  int width = 0;        // twips between the cell's boundaries
  int fontHalfPoints = 0;
  int row = 0;          // rows counted through the document from 1
};

// The characters of the longest line of a cell's text.
size_t LongestLine(const std::string& text) {
  size_t longest = 0;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    longest = std::max(longest, end - start);
    start = end + 1;
  }
  return std::max(longest, text.size() - start);
}

// Every cell of every table row: its text, its width and the font size of its row.
std::vector<WrittenCell> TableCells(const std::string& rtf) {
  std::vector<WrittenCell> cells;
  std::istringstream in(rtf);
  std::string line;
  std::vector<int> widths;
  int size = 0;
  int row = 0;
  size_t next = 0;
  while (std::getline(in, line)) {
    const std::vector<int> left = NumbersAfter(line, "\\trleft");
    if (line.rfind("\\trowd", 0) == 0 && left.size() == 1) {
      int edge = left[0];
      std::string boundaries;
      std::getline(in, boundaries);
      widths.clear();
      for (const int at : NumbersAfter(boundaries, "\\cellx")) {
        widths.push_back(at - edge);
        edge = at;
      }
      std::string codes;
      std::getline(in, codes);
      const std::vector<int> sizes = NumbersAfter(codes, "\\fs");
      if (!sizes.empty()) size = sizes[0];  // a table's last row repeats no style
      next = 0;
      ++row;
      continue;
    }
    const bool cellLine =
        line.size() > 5 && (line.ends_with("\\cell") || line.ends_with("\\cell}"));
    if (!cellLine || next >= widths.size()) continue;
    cells.push_back({CellText(line.substr(0, line.rfind("\\cell"))), widths[next++], size, row});
  }
  return cells;
}

// The release table: every cell fits its column in the fixed-width font it is written in (a
// character is 0.6 em; RTF keeps 108 twips free on each side of a cell's text).
TEST(DocumentTables, EveryCellFitsItsColumnInTheTableFont) {
  TempFolder dir("document-tables-widths");
  const std::string rtf = Convert("release-table.txt", dir);
  const std::vector<WrittenCell> cells = TableCells(rtf);
  ASSERT_FALSE(cells.empty()) << rtf;
  bool sawWidest = false;
  for (const WrittenCell& cell : cells) {
    ASSERT_GT(cell.fontHalfPoints, 0) << cell.text;
    const int needed = static_cast<int>(LongestLine(cell.text)) * 6 * cell.fontHalfPoints;
    EXPECT_GE(cell.width - 216, needed) << '"' << cell.text << "\" would wrap";
    sawWidest = sawWidest || cell.text == "0.9.0 thru 1.2";
  }
  EXPECT_TRUE(sawWidest);
}

// Occurrences of what in text.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A list of names and addresses in two columns, whose lines differ in length by their
// addresses, stays one list: no line of it ends a paragraph and is written as text with its
// runs of blanks, and the address column keeps one position.
TEST(DocumentTables, AColumnListStaysOneRegion) {
  TempFolder dir("document-tables-list");
  const std::string rtf = Convert("thanks-columns.txt", dir);
  EXPECT_EQ(Count(rtf, "\\jclisttab"), 1) << "the list is cut into several regions";
  for (const char* name : {"Kalle Olavi Niemitalo", "Kamal Paul Nigam", "Kim Hansen",
                           "Kirk Kelsey", "Larry McVoy", "Lars Hecking"})
    EXPECT_NE(rtf.find("{" + std::string(name) + "}\\tab "), std::string::npos) << name;
}

// The rows of a column layout whose entries are parted by blank lines and whose descriptions
// run on at their column below the entry: every entry is one row of one kind, its run-on lines
// in its description cell, and the version in its first cell is no cross-reference link.
TEST(DocumentTables, AnEntryWithItsRunOnLinesIsOneRow) {
  TempFolder dir("document-tables-history");
  const std::string rtf = Convert("version-history.txt", dir);
  const std::vector<WrittenCell> cells = TableCells(rtf);
  struct Entry {
    const char* version;
    const char* date;
    const char* description;
  };
  static constexpr Entry kEntries[] = {
      {"Version", "Date", "Description"},
      {"1.1.0", "2022-12-11",
       "Added ARM64 filter and clarified 32-bit\nARM endianness in Section 5.3.2,\n"
       "language improvements in Section 5.4"},
      {"1.0.4", "2009-08-27",
       "Language improvements in Sections 1.2,\n2.1.1.2, 3.1.1, 3.1.2, and 5.3.1"},
      {"1.0.3", "2009-06-05", "Spelling fixes in Sections 5.1 and 5.4"},
      {"1.0.2", "2009-06-04", "Typo fixes in Sections 4 and 5.3.1"},
      {"1.0.1", "2009-06-01",
       "Typo fix in Section 0.3 and minor\nclarifications to Sections 2, 2.2,\n"
       "3.3, 4.4, and 5.3.2"},
      {"1.0.0", "2009-01-14", "The first official version"},
  };
  for (const Entry& entry : kEntries) {
    SCOPED_TRACE(entry.version);
    size_t at = 0;
    while (at + 2 < cells.size() && cells[at].text != entry.version) ++at;
    ASSERT_LT(at + 2, cells.size()) << "no row starts with the version";
    EXPECT_EQ(cells[at + 1].row, cells[at].row);
    EXPECT_EQ(cells[at + 1].text, entry.date);
    EXPECT_EQ(cells[at + 2].row, cells[at].row);
    EXPECT_EQ(cells[at + 2].text, entry.description);
  }
  // One table: no paragraph outside it between its first row and its last.
  const size_t first = rtf.find("Version\\cell");
  const size_t last = rtf.find("The first official version\\cell");
  ASSERT_LT(first, last);
  EXPECT_EQ(rtf.substr(first, last - first).find("\n{\\pard"), std::string::npos);
}

// Entries of a list set out by blanks whose lines run on below them, some under a cell that
// spans two columns: every run-on line arrives, none is put into a cell that the row does not
// write.
TEST(DocumentTables, EveryRunOnLineOfAnEntryArrives) {
  TempFolder dir("document-tables-run-on");
  const std::string rtf = Convert("people-columns.txt", dir);
  const std::string input = ReadBytes((kFixtures / "people-columns.txt").string());
  for (const char* text : {"---none---", "ccarthur@UUNET.UU.NET", "anthony@HPLABS.HP.COM",
                           "tasos@cs.bu.edu", "Cameo Communications"}) {
    SCOPED_TRACE(text);
    ASSERT_GT(Count(input, text), 0);
    EXPECT_GE(Count(rtf, text), Count(input, text));
  }
}

// A manual page saved as text: its running header and footer set apart by tabs, paragraphs
// justified to the margin (their blanks falling one under another here and there), a bullet
// item whose tab follows a character of three bytes, and lines of ragged prose at a deep indent
// whose sentence gaps stand one under another in two lines. None of it is a table: no line
// joins a column layout, no region is written as rows, and the bullet's line keeps the blanks
// a reader sees instead of a gap as wide as a tab stop.
TEST(DocumentTables, AManualPageOfProseMakesNoTable) {
  TempFolder dir("document-tables-manual-page");
  const fs::path input = kFixtures / "manual-page-justified.txt";
  DocumentDecisions decisions;
  ASSERT_EQ(RecordDecisions(input, dir.path, decisions), 1);
  const std::string dump = DumpLineDecisions(decisions);
  const std::string rtf = ReadBytes(dir.File("manual-page-justified.rtf"));
  EXPECT_EQ(Count(rtf, "\\row"), 0) << dump;
  for (const RegionRecord& region : decisions.regions) {
    SCOPED_TRACE("region " + std::to_string(region.firstLine));
    EXPECT_NE(region.form, RegionForm::Table) << dump;
    EXPECT_NE(region.form, RegionForm::TwoColumnText) << dump;
  }
  for (const WrittenLine& line : decisions.lines)
    EXPECT_NE(line.layout, LayoutRule::ColumnLayout) << "line " << line.line << "\n" << dump;
  EXPECT_NE(rtf.find("The  output  file  is  a  pipe  or a terminal"), std::string::npos) << rtf;
}

// Alternatives of a grammar, each line opened by a bar that means "or": a column of bars at
// the left of the rows alone, which no bar closes on the right and no other column of bars
// accompanies, is no border of a table. Each line arrives whole, its bar with it, also where
// the region starts with a bar on every line. Rows framed by bars on both sides, and rows with
// a column of bars between their cells, keep their table forms.
TEST(DocumentTables, ALoneColumnOfBarsAtTheLeftIsText) {
  TempFolder dir("document-tables-lone-bars");
  const fs::path input = kFixtures / "grammar-alternatives.txt";
  DocumentDecisions decisions;
  ASSERT_EQ(RecordDecisions(input, dir.path, decisions), 1);
  const std::string dump = DumpLineDecisions(decisions);
  const std::string rtf = ReadBytes(dir.File("grammar-alternatives.rtf"));
  std::istringstream lines(ReadBytes(input.string()));
  std::string line;
  int alternatives = 0;
  while (std::getline(lines, line)) {
    const size_t bar = line.find_first_not_of(' ');
    if (bar == std::string::npos || line[bar] != '|' || line.find('|', bar + 1) != std::string::npos)
      continue;
    ++alternatives;
    EXPECT_NE(rtf.find(line.substr(bar) + "\\par"), std::string::npos) << line << "\n" << dump;
  }
  EXPECT_GT(alternatives, 0) << "the fixture holds no alternatives";
  for (const RegionRecord& region : decisions.regions) {
    SCOPED_TRACE("region " + std::to_string(region.firstLine));
    const bool framedRows = region.firstLine >= 35;
    if (framedRows) {
      EXPECT_TRUE(region.form == RegionForm::Table || region.form == RegionForm::TwoColumnText)
          << dump;
    } else if (region.form == RegionForm::Table) {
      ADD_FAILURE() << "grammar lines made a table\n" << dump;
    }
  }
}

}  // namespace
