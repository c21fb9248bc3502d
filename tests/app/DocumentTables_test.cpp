// Tables and column lists detected in a document: one region for the whole list, and columns
// wide enough for their cells in the font they are written in.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/ConsoleConvert.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(KELVANE_FIXTURES_DIR) / "tables";

std::string Convert(const std::string& fixture, const TempFolder& dir) {
  return ConvertQuietly(kFixtures / fixture, dir);
}

// The text of a cell line: control words and braces dropped.
std::string CellText(const std::string& line) {
  std::string text;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '{' || line[i] == '}') continue;
    if (line[i] != '\\') {
      text += line[i];
      continue;
    }
    ++i;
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
  std::string text;
  int width = 0;        // twips between the cell's boundaries
  int fontHalfPoints = 0;
};

// Every cell of every table row: its text, its width and the font size of its row.
std::vector<WrittenCell> TableCells(const std::string& rtf) {
  std::vector<WrittenCell> cells;
  std::istringstream in(rtf);
  std::string line;
  std::vector<int> widths;
  int size = 0;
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
      continue;
    }
    const bool cellLine =
        line.size() > 5 && (line.ends_with("\\cell") || line.ends_with("\\cell}"));
    if (!cellLine || next >= widths.size()) continue;
    cells.push_back({CellText(line.substr(0, line.rfind("\\cell"))), widths[next++], size});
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
    const int needed = static_cast<int>(cell.text.size()) * 6 * cell.fontHalfPoints;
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
    EXPECT_NE(rtf.find("{" + std::string(name) + "}\\tab"), std::string::npos) << name;
}

}  // namespace
