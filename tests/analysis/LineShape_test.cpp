#include "analysis/measure/LineShape.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/PreHTML.h"

namespace {

TEST(LineShape, MeasuresTheTrimmedText) {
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
    const LineShape view = MeasureLine(text, CharacterSet::Of(CharacterSet::Encoding::Utf8));
    EXPECT_EQ(view.indent, c.indent);
    EXPECT_EQ(view.lastNonBlankColumn, c.lastNonBlankColumn);
    EXPECT_EQ(view.trimmed, c.trimmed);
    EXPECT_EQ(view.Width(), c.width);
    EXPECT_EQ(view.FirstWord(), c.firstWord);
    EXPECT_TRUE(view.Fits(text));
  }
}

// The rule mark: a row of one punctuation character, of any script's punctuation or the
// strokes of box drawing, plain, spaced or behind a comment's mark.
TEST(LineShape, MeasuresTheRuleMark) {
  const struct {
    const char* text;
    char32_t mark;
    int run;
    bool spaced;
    const char* comment;
  } kCases[] = {
      {"-----", U'-', 5, false, ""},
      {"  ^^^^^^  ", U'^', 6, false, ""},
      {"\"\"\"\"", U'"', 4, false, ""},
      {"- - - -", U'-', 4, true, ""},
      {"* * *", U'*', 3, true, ""},
      {"-- -- --", U'-', 6, true, ""},
      {"#########", U'#', 9, false, ""},
      {"# -------", U'-', 7, false, "#"},
      {"//=======", U'=', 7, false, "//"},
      {"-- ======", U'=', 6, false, "--"},
      {"/* ~~~~~ */", U'~', 5, false, "/*"},
      {"\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80", 0x2500, 3, false, ""},  // box drawing
      {"\xE3\x80\x82\xE3\x80\x82", 0x3002, 2, false, ""},  // ideographic full stops
      {".", U'.', 1, false, ""},
      // No row: words, two characters, two blanks apart, a mark behind no comment's.
      {"Title", 0, 0, false, ""},
      {"-=-=-=", 0, 0, false, ""},
      {"+-----+", 0, 0, false, ""},
      {"-  -  -", 0, 0, false, ""},
      {"-- text --", 0, 0, false, ""},
      {"x -----", 0, 0, false, ""},
      {"", 0, 0, false, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const RuleMark rule =
        MeasureLine(c.text, CharacterSet::Of(CharacterSet::Encoding::Utf8)).ruleMark;
    EXPECT_EQ(rule.mark, c.mark);
    EXPECT_EQ(rule.run, c.run);
    EXPECT_EQ(rule.spaced, c.spaced);
    EXPECT_EQ(rule.comment, c.comment);
  }
}

// The first and last characters of a line are read in the line's character set: a Cyrillic
// capital is a capital whether the text is UTF-8 or Windows-1251, and no ASCII capital.
TEST(LineShape, ReadsTheEndsInTheCharacterSet) {
  const struct {
    const char* text;
    CharacterSet::Encoding encoding;
    CharClass first;
    CharClass last;
  } kCases[] = {
      {"  \xD0\x93\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xB0 1  ", CharacterSet::Encoding::Utf8,
       CharClass::Upper, CharClass::Digit},
      {"\xC3\xEB\xE0\xE2\xE0", CharacterSet::Encoding::Windows1251, CharClass::Upper,
       CharClass::Lower},
      {"\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0", CharacterSet::Encoding::Utf8, CharClass::Letter,
       CharClass::Letter},
      {"\xEF\xBC\x91.", CharacterSet::Encoding::Utf8, CharClass::Digit, CharClass::Punctuation},
      {"caf\xC3\xA9", CharacterSet::Encoding::Utf8ElseWindows1252, CharClass::Lower,
       CharClass::Lower},
      {"   ", CharacterSet::Encoding::Utf8, CharClass::Other, CharClass::Other},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const LineShape shape = MeasureLine(c.text, CharacterSet::Of(c.encoding));
    EXPECT_EQ(shape.first.kind, c.first);
    EXPECT_EQ(shape.last.kind, c.last);
    EXPECT_FALSE(shape.first.IsAsciiUpper());
  }
}

// A line's view follows its tidy rendering wherever that is set again, also when the new text
// has the old one's length and lands in the same buffer.
TEST(LineShape, LineMeasuresEachNewText) {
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
