#include "analysis/DrawingMarks.h"

#include <gtest/gtest.h>

// What a line must hold to show itself a line of a drawing, at both strengths: the looser one
// a region's analysis reads over lines already set apart, the stricter one a single line of
// the text is judged by.
TEST(DrawingMarks, ArrowsAndCornersOfDrawingsOnly) {
  struct Case {
    const char* text;
    bool drawnArrow;
    bool drawingMark;
  } const kCases[] = {
      // Arrows with strokes, heads on joints and boxes.
      {"  +------->|           |<-------+", true, true},
      {"  |C||------->||S|", true, true},
      {"1.  ---------------->     2. -------->", true, true},
      {"    event -->    |  allowed?  |", true, false},
      {"   +-----------+", false, true},
      {"   +===========+", false, true},
      // An arrow between blanks names a mapping; a drawing may hold it, a sentence too.
      {"  Request => Action  => Stored", true, false},
      {"| X -> Na | Nb -> Y |", true, false},
      // Box-drawing characters draw; other characters beyond ASCII do not.
      {"   \u2500\u2500\u2500\u2500\u2500   \u2500\u2500\u2500\u2500\u2500", false, true},
      {"      0       1       2      P0    \u256e", false, true},
      {"   \u2570\u2500\u2500\u252c\u2500\u2500\u256f", false, true},
      {"  caf\u00e9 \u2014 \u201cquoted\u201d \u2026", false, false},
      // Code and prose.
      {"    p->next = q;", false, false},
      {"  if (a <= b && c >= d)", false, false},
      {"  x <- 1", false, false},
      {"  use C++ and a+b here", false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HoldsDrawnArrow(c.text), c.drawnArrow);
    EXPECT_EQ(HoldsDrawingMark(c.text), c.drawingMark);
  }
}

TEST(DrawingMarks, StrokeWordsAreNoLabels) {
  for (const char* word : {"|", "+", "||", "+-+", "+---------+", "|=|"})
    EXPECT_TRUE(IsStrokeWord(word)) << word;
  for (const char* word : {"", "-", "--", "=", "o", "*", "(a)", "|x|", "1."})
    EXPECT_FALSE(IsStrokeWord(word)) << word;
}

TEST(DrawingMarks, CellRowsHoldOpenStrokes) {
  for (const char* text : {"N1|3 |  |  |", "| a | b |", "  |RT|RT|RT|", "RT1|  |6 |"})
    EXPECT_TRUE(HoldsCellRow(text)) << text;
  for (const char* text : {"matches a|b|c|d here", "one | two", "s|foo|bar|g", "|x|"})
    EXPECT_FALSE(HoldsCellRow(text)) << text;
}

// Words joined by single blanks run on; two blanks or a token without a letter end the run.
TEST(DrawingMarks, LongestWordRunCountsWordsJoinedBySingleBlanks) {
  const struct {
    const char* text;
    int run;
  } kCases[] = {
      {"", 0},
      {"  +-----+   ----->  |", 0},
      {"  / Begin \\", 1},
      {"Relationships:  === one-to-one, ==> one-to-many, <=> many-to-many.", 1},
      {"      |i.e., one| | | Registered User, |", 2},
      {"   (a) Identity   v     v  (b) Permission", 2},
      {"The figure below shows how the parts of the system meet:", 11},
      {"one two  three four five", 3},
      {"one 22 three", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LongestWordRun(c.text), c.run);
  }
}
