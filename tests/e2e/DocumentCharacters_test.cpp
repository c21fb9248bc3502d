// The characters check lets off the strokes of a table's grid, and only those: a '|' that
// the RTF drops stays counted where no table sets its neighbours apart, or where it stands
// inside a word.

#include "support/DocumentCharacters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct BorderCase {
  const char* name;
  const char* input;  // lines of a document
  const char* html;   // the reader's text of its RTF
  std::size_t lost;
};

const BorderCase kBorderCases[] = {
    // A row of cells made a table: every stroke is a border, also those between two cells
    // that touch it on both sides.
    {"a row of narrow cells in a table", "|QR|  Opcode  |AA|TC|RD|",
     "<body><table><tr><td>QR</td><td>Opcode</td><td>AA</td><td>TC</td><td>RD</td></tr>"
     "</table></body>",
     0},
    {"a row of cells with a label before it in a table", "N3|1 |1 |  |",
     "<body><table><tr><td>N3</td><td>1</td><td>1</td><td></td></tr></table></body>", 0},
    // The same strokes dropped from text that no table sets apart are lost.
    {"a row of narrow cells run into a paragraph", "|QR|  Opcode  |AA|TC|RD|",
     "<body><p>QR Opcode AA TC RD</p></body>", 6},
    // A ruler under the last row of a table is a border, also where the search took its
    // strokes for the dashes of the line below: those four dashes stay counted, not the ruler.
    {"the last ruler of a table over a line of dashes and words",
     "| L6 | X60 | X61 |\n|----|-----|-----|\n| L7 | X70 | X71 |\n|----|-----|-----|\n\n"
     "---- End code block ----\n\nWhere P and L represent pixel values from blocks coded before.",
     "<body><table><tr><td>L6</td><td>X60</td><td>X61</td></tr><tr><td>L7</td><td>X70</td>"
     "<td>X71</td></tr></table><p>---- End code block ----</p><p>Where P and L represent pixel "
     "values from blocks coded before.</p></body>",
     4},
    {"a ruler dropped between paragraphs", "L0 X00\n|----|-----|\nEnd code",
     "<body><p>L0 X00</p><p>End code</p></body>", 12},
    // A '|' inside a word is no border, in a table or not.
    {"a command in a table cell", "|  s|foo|bar|g  |",
     "<body><table><tr><td>sfoobarg</td></tr></table></body>", 3},
    {"strokes of prose", "You can use |zx| or |zX| here",
     "<body><p>You can use zx or zX here</p></body>", 4},
};

TEST(DocumentCharacters, OnlyTheStrokesOfATableAreLetOff) {
  for (const BorderCase& c : kBorderCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CompareCharacters(c.input, c.html).lost, c.lost);
  }
}

}  // namespace
