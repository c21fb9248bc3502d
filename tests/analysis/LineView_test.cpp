#include "analysis/LineView.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/PreHTML.h"

namespace {

TEST(LineView, MeasuresTheTrimmedText) {
  const struct {
    const char* text;
    int indent;
    int lastNonBlankColumn;
    const char* trimmed;
    int width;
    const char* firstWord;
  } kCases[] = {
      {"", 0, 0, "", 0, ""},
      {"     ", 0, 0, "", 0, ""},  // blanks alone: no indent, no end
      {"\t \t", 0, 0, "", 0, ""},
      {"abc", 0, 3, "abc", 3, "abc"},
      {"   Two words  ", 3, 12, "Two words", 9, "Two"},
      {"\tTabbed\tcell\t", 1, 12, "Tabbed\tcell", 11, "Tabbed"},
      {"  caf\xC3\xA9 au lait", 2, 15, "caf\xC3\xA9 au lait", 12, "caf\xC3\xA9"},
      {"x", 0, 1, "x", 1, "x"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    const LineView view = MeasureLine(text);
    EXPECT_EQ(view.indent, c.indent);
    EXPECT_EQ(view.lastNonBlankColumn, c.lastNonBlankColumn);
    EXPECT_EQ(view.trimmed, c.trimmed);
    EXPECT_EQ(view.Width(), c.width);
    EXPECT_EQ(view.FirstWord(), c.firstWord);
    EXPECT_TRUE(view.Fits(text));
  }
}

// A line's view follows its tidy rendering wherever that is set again, also when the new text
// has the old one's length and lands in the same buffer.
TEST(LineView, LineMeasuresEachNewText) {
  PreHTML line;
  line.SetText("ab    ");
  EXPECT_EQ(line.GetLineView().trimmed, "ab");
  line.SetText("    cd");
  EXPECT_EQ(line.GetLineView().indent, 4);
  EXPECT_EQ(line.GetLineView().trimmed, "cd");
  line.GetTidy().Append("  ef");
  EXPECT_EQ(line.GetLineView().trimmed, "cd  ef");
  line.SetText(nullptr);
  EXPECT_TRUE(line.GetLineView().trimmed.empty());
  PreHTML copy;
  line.SetText(" gh ");
  copy.CopyFrom(&line);
  EXPECT_EQ(copy.GetLineView().trimmed, "gh");
}

}  // namespace
