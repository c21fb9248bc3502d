#include "analysis/TextViews.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Texts that put multi-byte characters before, across and after the eight-byte steps of the
// count, and bytes next to the continuation range (0x7F, 0xC0) that are characters of their own.
const struct {
  const char* text;
  int characters;
} kCounts[] = {
    {"", 0},
    {"abc", 3},
    {"abcdefgh", 8},
    {"abcdefghi", 9},
    {"caf\xC3\xA9", 4},                                   // é at the end of a short text
    {"abcdefg\xC3\xA9", 8},                               // é across the first step
    {"\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80", 3},          // three box-drawing characters
    {"x\xF0\x9F\x98\x80yz\xE2\x82\xAC\xC2\xA0" "end!", 10},// 4-, 3- and 2-byte sequences
    {"\x7F\xC0\x7F\xC0\x7F\xC0\x7F\xC0\x7F\xC0", 10},     // neighbours of the range
    {"\x80\xBF\x80\xBF\x80\xBF\x80\xBF\x80", 0},          // stray continuation bytes only
};

TEST(TextViews, CharacterCountSkipsContinuationBytes) {
  for (const auto& c : kCounts) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CharacterCount(c.text), c.characters);
  }
}

// The same characters at every offset within the eight-byte steps count the same.
TEST(TextViews, CharacterCountHoldsAtEveryOffset) {
  const std::string tail = "\xC3\xA9t\xC3\xA9 \xE2\x94\x80\xE2\x94\x80";  // 6 characters
  for (std::size_t lead = 0; lead < 17; ++lead) {
    SCOPED_TRACE(lead);
    const std::string text = std::string(lead, 'a') + tail + std::string(lead % 5, 'z');
    EXPECT_EQ(CharacterCount(text), static_cast<int>(lead + 6 + lead % 5));
  }
}

// Indents of every length across the eight-byte steps, of spaces with a tab before, within or
// after them, end at the first byte that is neither.
TEST(TextViews, LeftTrimmedPassesEveryIndent) {
  for (std::size_t lead = 0; lead < 20; ++lead) {
    for (const char* tail : {"", "x", "x  y ", "\tx", " \t\tx", "\xC2\xA0x", "\n"}) {
      for (std::size_t tab = 0; tab <= lead; tab += 7) {
        std::string text = std::string(lead, ' ') + tail;
        if (tab < lead)
          text[tab] = '\t';
        SCOPED_TRACE(text);
        const std::size_t start = text.find_first_not_of(" \t");
        const std::string expected = start == std::string::npos ? "" : text.substr(start);
        EXPECT_EQ(LeftTrimmed(text), expected);
      }
    }
  }
}

// Blanks alone are spaces and tabs; a text with any other byte, wherever it stands, holds more.
TEST(TextViews, HoldsBlanksAloneAgreesWithTrimmed) {
  for (const char* text : {"", " ", "\t", " \t  \t", "a", "  a", "a  ", " \ta\t ", "\f", " \r"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(HoldsBlanksAlone(text), Trimmed(text).empty());
  }
  EXPECT_TRUE(HoldsBlanksAlone(" \t "));
  EXPECT_FALSE(HoldsBlanksAlone("   \f"));
}

}  // namespace
