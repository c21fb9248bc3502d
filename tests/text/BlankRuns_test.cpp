#include "text/BlankRuns.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// The byte-at-a-time answers the word-at-a-time scans must give.
std::size_t LeadingBlanksByByte(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
    ++i;
  return i;
}

std::size_t NextBlankByByte(const std::string& s, std::size_t from) {
  std::size_t i = from;
  while (i < s.size() && s[i] != ' ' && s[i] != '\t')
    ++i;
  return i;
}

}  // namespace

// Every text of up to nine bytes (a step of eight and one more) made of blanks, tabs and the
// bytes one above each ('!' and LF, so that a borrow between bytes would show): each scan
// runs on a buffer of exactly the text's size, so a read past its end is a fault that the
// sanitizer build reports.
TEST(BlankRuns, AgreeWithAByteByByteScanOnEveryShortText) {
  const char alphabet[] = {' ', '\t', '!', '\n'};
  for (std::size_t length = 0; length <= 9; ++length) {
    std::size_t count = 1;
    for (std::size_t i = 0; i < length; ++i)
      count *= sizeof alphabet;
    for (std::size_t n = 0; n < count; ++n) {
      std::string text(length, ' ');
      for (std::size_t i = 0, rest = n; i < length; ++i, rest /= sizeof alphabet)
        text[i] = alphabet[rest % sizeof alphabet];
      auto exact = std::make_unique<char[]>(length == 0 ? 1 : length);
      std::memcpy(exact.get(), text.data(), length);
      ASSERT_EQ(LeadingBlanks(exact.get(), length), LeadingBlanksByByte(text)) << '"' << text << '"';
      for (std::size_t from = 0; from <= length; ++from)
        ASSERT_EQ(NextBlank(exact.get(), from, length), NextBlankByByte(text, from))
            << '"' << text << "\" from " << from;
    }
  }
}

// Runs and words longer than a step of eight bytes, ending on either side of a step.
TEST(BlankRuns, LongRunsAndWords) {
  struct Case {
    std::string text;
    std::size_t leading;
    std::size_t from;
    std::size_t nextBlank;
  };
  const Case cases[] = {
      {std::string(8, ' ') + "word", 8, 8, 12},
      {std::string(16, ' '), 16, 16, 16},
      {std::string(9, ' ') + "\tx", 10, 10, 11},
      {std::string(8, ' ') + "\t\t" + std::string(7, ' ') + "y", 17, 17, 18},
      {"abcdefgh", 0, 0, 8},
      {"abcdefghijklmnop q", 0, 0, 16},
      {"abcdefghijklmnop\tq", 0, 3, 16},
      {"abcdefg h", 0, 0, 7},
      {"abcdefgh i", 0, 0, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LeadingBlanks(c.text.data(), c.text.size()), c.leading);
    EXPECT_EQ(NextBlank(c.text.data(), c.from, c.text.size()), c.nextBlank);
  }
}
