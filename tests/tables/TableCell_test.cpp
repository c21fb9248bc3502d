/*
 * Checks TableCell's static text helpers (alignment guessing and quote stripping), the ordering
 * and range removal of TableCellList, and the cell measurements that read tags through the Context
 * that ContextFixture supplies. The measurement tests build each cell with the fixture's Cell
 * helper. That helper replaces the previous cell, so a reference it returned must not be used
 * after the next call. The last test checks that adding cells grows linearly by comparing counted
 * work, not time.
 */
#include "tables/TableCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "policy/FileControl.h"
#include "support/ContextFixture.h"
#include "support/Growth.h"

// Expected codes in these cases: 3 for numbers and for text led by at least two blanks, 2 for
// blanks on both sides, 1 otherwise. The last two arguments are flags read as ints.
TEST(TableCell, GuessAlignmentFromBlanks) {
  struct Case {
    int width;
    const char* text;
    int numericTable;
    int keepFullWidth;
    int expected;
  };
  // A non-zero width pads the text with trailing blanks up to that width. "  word" in width 8 gets
  // 2 trailing blanks to match its 2 leading ones, giving 2. In width 10 it gets 4, so the sides
  // no longer match and it falls back to 1.
  const Case cases[] = {
      {0, "   42", 0, 0, 3},          // a number goes right
      {0, "1,234.50", 0, 0, 3},
      {0, "1.2.3", 0, 0, 1},          // two points: not a number
      {0, "$12", 0, 0, 1},            // a currency sign only in numeric tables
      {0, "$12", 1, 0, 3},
      {0, "  word  ", 0, 0, 2},       // blanks on both sides
      {0, "word", 0, 0, 1},
      {0, "   word", 0, 0, 3},        // blanks before only
      {0, " word", 0, 0, 1},          // one blank is not enough to move it
      {10, "  word", 0, 0, 1},        // the width adds trailing blanks
      {8, "  word", 0, 0, 2},
      {0, "", 0, 0, 1},
      {0, "[[FONT x]]   42", 0, 0, 3},  // font markers do not count
  };
  for (const Case& c : cases) {
    // The trace names the text and width, so a failure points at its case.
    SCOPED_TRACE(std::string("\"") + c.text + "\" width " + std::to_string(c.width));
    EXPECT_EQ(TableCell::GuessAlignment(c.width, c.text, c.numericTable, c.keepFullWidth),
              c.expected);
  }
}

// Outer quotes go only when the text starts and ends with one, and a doubled quote inside becomes
// one. A lone quote or an opening quote alone is left as it is.
TEST(TableCell, StripQuotesOfDelimitedData) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"\"say \"\"hi\"\" now\"", "say \"hi\" now"},
      {"\"plain\"", "plain"},
      {"\"", "\""},
      {"\"open only", "\"open only"},
      {"not \"quoted\"", "not \"quoted\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    TextString text(c.in);
    TableCell::StripQuotes(text);
    EXPECT_STREQ(text.GetText(), c.out);
  }
}

TEST(TableCellList, KeepsOrderAndRemovesRanges) {
  FileControl fc;
  TableCellList list;
  for (int i = 0; i < 5; ++i) {
    // Each cell gets its index as both its row position and its text, so the order left after
    // removals can be read back from the texts.
    auto cell = std::make_unique<TableCell>(fc, nullptr, TextPosition(i, 0));
    cell->text = std::to_string(i).c_str();
    list.Add(std::move(cell));
  }
  // A new cell starts with row -1, a span of one row and alignment code 1.
  EXPECT_EQ(list.GetCell(0)->row, -1);
  EXPECT_EQ(list.GetCell(0)->rowSpan, 1);
  EXPECT_EQ(list.GetCell(0)->alignment, 1);
  list.RemoveRange(0, 2);  // the cells after 0, up to 2
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_STREQ(list.GetCell(0)->text.GetText(), "0");
  EXPECT_STREQ(list.GetCell(1)->text.GetText(), "3");
  EXPECT_STREQ(list.GetCell(2)->text.GetText(), "4");
  // The end index is clamped to the list. Of three cells only the one after index 1 goes, leaving
  // two.
  list.RemoveRange(1, 99);
  EXPECT_EQ(list.GetCount(), 2);
  // MakeCells fills the list up to the given count with empty cells, and an index past the end
  // gives a null pointer.
  list.MakeCells(fc, nullptr, 3);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_TRUE(list.GetCell(2)->text.IsEmpty());
  EXPECT_EQ(list.GetCell(3), nullptr);
}

// ---- Measurements ----

class TableCellMeasure : public ContextFixture {
 protected:
  // Each call frees the cell from the previous call.
  TableCell& Cell(const char* text) {
    cell_ = std::make_unique<TableCell>(fc, nullptr, TextPosition(0, 0));
    cell_->text = text;
    return *cell_;
  }
  std::unique_ptr<TableCell> cell_;
};

// A break counts only when a non-blank piece follows it. Tag names match in any case, and a \par
// in the text counts like a break tag.
TEST_F(TableCellMeasure, CountsNonEmptyPiecesAfterBreakTags) {
  struct Case {
    const char* text;
    int breaks;
  };
  const Case cases[] = {
      {"a[[BR]]b[[BR]]c", 2},
      {"a[[br]]b", 1},           // case ignored
      {"a[[PARA]]b", 1},
      {"a[[BR]]", 0},            // nothing follows
      {"a[[BR]]  [[BR]]b", 1},   // a blank piece is no line
      {"a\\par b\\par c", 2},     // the output's own breaks, as the cell tags leave them
      {"[[BR]]a", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TableCell& cell = Cell(c.text);
    // Break tags are recognised through the Context, so ctx is needed here.
    cell.CountLineBreaks(ctx);
    EXPECT_EQ(cell.lineBreaks, c.breaks);
  }
}

TEST_F(TableCellMeasure, MeasuresTheWidestLineWithoutTags) {
  // The widest line is found after the FONT tag is removed, so only its words are measured.
  TableCell& cell = Cell("short[[BR]][[FONT Arial]]a much longer line\\par mid one");
  TextString widest;
  const int width = cell.MeasureCellWidth(fc, ctx, widest);
  EXPECT_STREQ(widest.GetText(), "a much longer line");
  // The reported width equals measuring the stripped line alone in the cell's font.
  EXPECT_EQ(width, MeasureTableText(fc, ctx, cell.font, TextString("a much longer line")));
  EXPECT_GT(width, MeasureTableText(fc, ctx, cell.font, TextString("mid one")));

  // Lines past the counted breaks still count.
  TableCell& more = Cell("a\\par b\\par a much longer line");
  // With the break count forced to zero, every line is still scanned for the widest.
  more.lineBreaks = 0;
  more.MeasureCellWidth(fc, ctx, widest);
  EXPECT_STREQ(widest.GetText(), "a much longer line");
}

TEST_F(TableCellMeasure, TableFontPolicyWidensTheMeasure) {
  TableCell& cell = Cell("some words here");
  TextString widest;
  const int plain = cell.MeasureCellWidth(fc, ctx, widest);
  TextString line("Table font: Arial, Bold, 24");
  int category = 0;
  // If the policy line is not taken, the comparison below would mean nothing, so the test stops
  // here.
  ASSERT_EQ(fc.LoadPolicyLine(line, category, 0), FileControl::kPolicyLineDone);
  EXPECT_GT(cell.MeasureCellWidth(fc, ctx, widest), plain);
}

// Blanks and the FONT, COLOUR/COLOR, LEADING, WS, EXTRA_LEADING and FOLIO tags leave a cell empty.
// A SUPER tag or any character, even "0", makes it not empty.
TEST_F(TableCellMeasure, EmptyWhenOnlyFontAndSpacingTagsRemain) {
  struct Case {
    const char* text;
    bool empty;
  };
  const Case cases[] = {
      {"", true},
      {"   ", true},
      {"[[FONT Arial, 12]] [[COLOUR red]]", true},
      {"[[LEADING 14]][[WS]][[EXTRA_LEADING 2]][[FOLIO x]][[COLOR blue]]", true},
      {"[[FONT Arial]]x", false},
      {"[[SUPER 2]]", false},
      {"0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Cell(c.text).IsEmpty(fc, ctx, 6), c.empty);
  }
  // A level equal to the third argument (6) makes an empty cell count as shown, while level 5 does
  // not.
  TableCell& levelled = Cell("");
  levelled.level = 6;
  EXPECT_FALSE(levelled.IsEmpty(fc, ctx, 6));
  levelled.level = 5;
  EXPECT_TRUE(levelled.IsEmpty(fc, ctx, 6));
  levelled.attributes[kCellTuMark] = 1;  // a leader line shows without text
  EXPECT_FALSE(levelled.IsEmpty(fc, ctx, 6));
  TableCell& prefixed = Cell("");
  // Prefix text alone is enough to make the cell not empty.
  prefixed.prefixText.Assign("1.");
  EXPECT_FALSE(prefixed.IsEmpty(fc, ctx, 6));
}

// Lines are paired in order and joined with one blank, and the other cell is emptied. A line of
// this cell with no partner keeps the blank and gains nothing, and the other cell's extra lines
// are dropped.
TEST_F(TableCellMeasure, MergesLinesSideBySide) {
  struct Case {
    const char* mine;
    const char* theirs;
    const char* merged;
  };
  const Case cases[] = {
      {"a\\par b", "1\\par 2", "a 1\\par b 2"},
      {"a\\par b\\par c", "1", "a 1\\par b \\par c "},
      {"a", "1\\par 2", "a 1"},  // this cell's lines decide the count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mine);
    TableCell& cell = Cell(c.mine);
    TableCell other(fc, nullptr, TextPosition(0, 0));
    other.text = c.theirs;
    cell.MergeLinesFrom(ctx, &other);
    EXPECT_STREQ(cell.text.GetText(), c.merged);
    EXPECT_TRUE(other.text.IsEmpty());
  }
  TableCell& alone = Cell("x");
  // A null other cell leaves the text unchanged.
  alone.MergeLinesFrom(ctx, nullptr);
  EXPECT_STREQ(alone.text.GetText(), "x");
}

TEST_F(TableCellMeasure, EstimatesLinesFromBreaksCharactersOrWidth) {
  TableCell& broken = Cell("one[[BR]]two[[BR]]three");
  broken.CountLineBreaks(ctx);
  // With two counted breaks, the estimate is breaks plus one, which is 3.
  EXPECT_EQ(broken.EstimateLines(fc, ctx, 3, 0, 1, 0), 3);

  // Without a width: 20 characters a line in column 1, at most a line per word.
  TableCell& first = Cell("aaaa bbbb cccc dddd eeee ffff gggg hhhh");  // 39 characters
  first.column = 1;
  // 39 characters at 20 a line give 2 lines.
  EXPECT_EQ(first.EstimateLines(fc, ctx, 3, 0, 0, 0), 2);
  TableCell& oneWord = Cell("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
  oneWord.column = 1;
  EXPECT_EQ(oneWord.EstimateLines(fc, ctx, 3, 0, 0, 0), 2);

  // With a width: a short text fits one line, a long one wraps.
  TableCell& shortText = Cell("fits");
  EXPECT_EQ(shortText.EstimateLines(fc, ctx, 2, 100, 0, 10), 1);
  TableCell& longText = Cell("the quick brown fox jumps over the lazy dog again and again");
  // The glyph widths come from the font, so only a range is checked.
  const int lines = longText.EstimateLines(fc, ctx, 2, 60, 0, 10);
  EXPECT_GE(lines, 3);
  EXPECT_LE(lines, 12);
}

// Hostile cells: one of 100,000 bytes and one of many break tags are measured in full.
TEST_F(TableCellMeasure, HugeCellsAreMeasuredToTheEnd) {
  std::string big(100000, 'x');
  // The single blank leaves a single line with no break, so the whole 100,000 bytes are its widest
  // line.
  big[50000] = ' ';
  TableCell& cell = Cell(big.c_str());
  TextString widest;
  EXPECT_GT(cell.MeasureCellWidth(fc, ctx, widest), 0);
  EXPECT_EQ(widest.GetLength(), 100000);
  EXPECT_GE(cell.EstimateLines(fc, ctx, 2, 100, 0, 10), 2);

  std::string lines;
  for (int i = 0; i < 20000; ++i) lines += "ab[[BR]]";
  TableCell& many = Cell(lines.c_str());
  many.CountLineBreaks(ctx);
  // The last break tag has nothing after it, so 20,000 tags count as 19,999 breaks. The estimate
  // is then 19,999 plus one.
  EXPECT_EQ(many.lineBreaks, 19999);
  EXPECT_EQ(many.EstimateLines(fc, ctx, 2, 100, 1, 10), 20000);
}

// Counted, not timed: sixteen times as many cells take sixteen times the memory, and the time
// of touching it grows faster than the work.
TEST(TableCellListGrowth, AddingCellsGrowsLinearly) {
  FileControl fc;
  auto add = [&fc](int n) {
    TableCellList list;
    for (int i = 0; i < n; ++i) {
      // Alternating Add and AddNew puts both ways of adding into the counted work.
      if (i % 2 == 0)
        list.Add(std::make_unique<TableCell>(fc, nullptr, TextPosition(i, 0)));
      else
        (void)list.AddNew(fc, nullptr, TextPosition(i, 0));
    }
    EXPECT_EQ(list.GetCount(), n);
    // The list's own work counter is returned, so the result does not depend on the machine's
    // speed.
    return list.GetAddWork();
  };
  const int n = 500;
  // Linear work gives a ratio near kGrowthFactor, while quadratic work would approach its square.
  // The bound of twice the factor leaves room for fixed costs.
  const double ratio = static_cast<double>(add(kGrowthFactor * n)) / static_cast<double>(add(n));
  EXPECT_LT(ratio, 2.0 * kGrowthFactor);
}
