// The characters check itself (support/DocumentCharacters.h): which characters of an input it
// counts as lost against the HTML a reader's text is read from.

#include "support/DocumentCharacters.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

struct CharacterCase {
  const char* what;
  const char* input;
  const char* html;
  std::size_t lost;
};

void ExpectLost(const CharacterCase& c) {
  SCOPED_TRACE(c.what);
  const CharacterFigures figures = CompareCharacters(c.input, c.html);
  EXPECT_EQ(figures.lost, c.lost);
}

}  // namespace

// An underscore struck over a character by a backspace is that character's underline: let off
// where the reader's text underlines the character, counted where it shows neither.
TEST(DocumentCharacters, OverstruckUnderlineCountsOnlyWhenNotShown) {
  const CharacterCase kCases[] = {
      {"underscore before or after its letter", "T\b__\bh_\be end\n",
       "<body><p><u>The</u> end</p>", 0},
      {"underline not shown", "T\b__\bh_\be end\n", "<body><p>The end</p>", 3},
      {"an underscore of its own beside the underline", "n\b__-\b_ end\n",
       "<body><p><u>n_-</u> end</p>", 0},
      {"the underscore of its own lost", "n\b__-\b_ end\n", "<body><p><u>n-</u> end</p>", 1},
      {"an underscore without a backspace", "a_b end\n", "<body><p><u>ab</u> end</p>", 1},
  };
  for (const CharacterCase& c : kCases)
    ExpectLost(c);
}

// A rule or underline line arrives whole or not at all: its strokes never take a '-' or '*' of
// the text after it, so the '-' of "-q" or of "&#00; - &#08;" is found where it stands.
TEST(DocumentCharacters, RuleLineTakesNoStrokeOfTheTextAfterIt) {
  const CharacterCase kCases[] = {
      {"underline of a heading dropped", "OPTIONS\n-------\n-q::\n--quiet::\n",
       "<body><h2>OPTIONS</h2><p>-q::<br/>--quiet::</p>", 0},
      {"rule under column heads dropped",
       "REFERENCE  DESCRIPTION\n---------  -----------\n&#00; - &#08;   Unused\n",
       "<body><p>REFERENCE\tDESCRIPTION</p><p>&amp;#00; - &amp;#08;\tUnused</p>", 0},
      {"dropped rule, its strokes a few characters on", "x\n***\n<***> flow\n",
       "<body><p>x</p><p>&lt;***&gt; flow</p>", 0},
      {"rule kept as text", "a\n----\n-q\n", "<body><pre>a\n----\n-q</pre>", 0},
      {"the text's own stroke lost", "OPTIONS\n-------\n-q::\n",
       "<body><h2>OPTIONS</h2><p>q::</p>", 1},
  };
  for (const CharacterCase& c : kCases)
    ExpectLost(c);
}

// The strokes of a table's grid are let off, and only those: a '|' that the RTF drops stays
// counted where no table sets its neighbours apart, or where it stands inside a word.
TEST(DocumentCharacters, OnlyTheStrokesOfATableAreLetOff) {
  const CharacterCase kCases[] = {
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
      // A ruler under the last row of a table is a border, found whole or lost whole: its
      // strokes never take the dashes of the line below.
      {"the last ruler of a table over a line of dashes and words",
       "| L6 | X60 | X61 |\n|----|-----|-----|\n| L7 | X70 | X71 |\n|----|-----|-----|\n\n"
       "---- End code block ----\n\nWhere P and L represent pixel values from blocks coded before.",
       "<body><table><tr><td>L6</td><td>X60</td><td>X61</td></tr><tr><td>L7</td><td>X70</td>"
       "<td>X71</td></tr></table><p>---- End code block ----</p><p>Where P and L represent pixel "
       "values from blocks coded before.</p></body>",
       0},
      {"a ruler kept, its strokes cut", "box\n  |------|\n  label\n",
       "<body><p>box</p><p>------</p><p>label</p></body>", 8},
      {"a ruler dropped between paragraphs", "L0 X00\n|----|-----|\nEnd code",
       "<body><p>L0 X00</p><p>End code</p></body>", 12},
      // A '|' inside a word is no border, in a table or not.
      {"a command in a table cell", "|  s|foo|bar|g  |",
       "<body><table><tr><td>sfoobarg</td></tr></table></body>", 3},
      {"strokes of prose", "You can use |zx| or |zX| here",
       "<body><p>You can use zx or zX here</p></body>", 4},
      // A stroke of a drawing cut where a cell ends, while the stroke of its column in another
      // row arrived inside a cell: no border of the table.
      {"a column of strokes cut in some rows and kept in another",
       "Adams  6-3  |        |\nBrown       | Adams  |\nClark  6-1  |        | Adams\n",
       "<body><table><tr><td>Adams</td><td>6-3</td><td></td></tr>"
       "<tr><td>Brown</td><td></td><td>Adams</td></tr>"
       "<tr><td>Clark</td><td>6-1</td><td>| Adams</td></tr></table></body>",
       2},
      {"a column of strokes cut in every row", "Adams  6-3  |\nBrown       | Adams\n",
       "<body><table><tr><td>Adams</td><td>6-3</td><td></td></tr>"
       "<tr><td>Brown</td><td></td><td>Adams</td></tr></table></body>",
       0},
      // A column of strokes at the left of the rows alone, closed by none on the right and
      // beside no other, is text: the alternatives of a grammar, dropped, are lost; strokes
      // elsewhere in the block (a border on the right, a column between cells) make it a
      // table's.
      {"a lone column at the left of the rows dropped",
       "  x = aa   ; one\n    | bb   ; two\n    | cc   ; three\n",
       "<body><p>x = aa ; one</p><table><tr><td></td><td>bb</td><td>; two</td></tr>"
       "<tr><td></td><td>cc</td><td>; three</td></tr></table></body>",
       2},
      {"a lone column at the left of the rows kept",
       "  x = aa   ; one\n    | bb   ; two\n    | cc   ; three\n",
       "<body><pre>  x = aa   ; one\n    | bb   ; two\n    | cc   ; three</pre></body>", 0},
      {"a left column beside a column between the cells",
       "| bb   | two\n| cc   | three\n",
       "<body><table><tr><td>bb</td><td>two</td></tr><tr><td>cc</td><td>three</td></tr>"
       "</table></body>",
       0},
      {"a left column closed on the right in another row of the block",
       "| bb     two\n| cc     three |\n",
       "<body><table><tr><td>bb</td><td>two</td></tr><tr><td>cc</td><td>three</td></tr>"
       "</table></body>",
       0},
      {"a left column of its own block below a framed row",
       "| aa | one |\n\n| bb   two\n| cc   three\n",
       "<body><table><tr><td>aa</td><td>one</td></tr></table><table><tr><td>bb</td>"
       "<td>two</td></tr><tr><td>cc</td><td>three</td></tr></table></body>",
       2},
      {"a column of strokes kept in a head of text above the table",
       "   |A |B |\nRT1|  |0 |\nRT2|5 |  |\n",
       "<body><p>|A |B |</p><table><tr><td>RT1</td><td></td><td>0</td></tr>"
       "<tr><td>RT2</td><td>5</td><td></td></tr></table></body>",
       0},
  };
  for (const CharacterCase& c : kCases)
    ExpectLost(c);
}
