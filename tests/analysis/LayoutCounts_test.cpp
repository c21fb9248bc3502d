#include "analysis/LayoutRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "support/ShortTexts.h"

namespace {

bool IsLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The byte-at-a-time count CountLayout must give.
LayoutCounts CountLayoutByByte(std::string_view text) {
  LayoutCounts n;
  bool wordPlus = false;  // the last mark was a '+' of a name or a sum ("C++", "a+b")
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ') {
      std::size_t end = i;
      while (end < text.size() && text[end] == ' ')
        ++end;
      const int run = static_cast<int>(end - i);
      n.runs2 += run >= 2;
      n.runs3 += run >= 3;
      n.runs4 += run >= 4;
      n.runs5 += run >= 5;
      n.longest = std::max(n.longest, run);
      i = end;
      continue;
    }
    if (c == '|' || c == '+' || c == '-' || c == '=') {
      wordPlus = c == '+' && i > 0 &&
                 (IsLetterOrDigit(text[i - 1]) || (text[i - 1] == '+' && wordPlus));
      const bool hasNext = i + 1 < text.size();
      n.marks += c == '|';
      n.marks += c == '+' && hasNext && !wordPlus;
      n.marks += c != '+' && hasNext && text[i + 1] == c;
    }
    ++i;
  }
  return n;
}

// Compares CountLayout on text, read from a buffer of exactly its size (a read past its end is
// a fault the sanitizer build reports), with its twin.
void ExpectSameCounts(const std::string& text) {
  auto exact = std::make_unique<char[]>(text.empty() ? 1 : text.size());
  std::memcpy(exact.get(), text.data(), text.size());
  const LayoutCounts fast = CountLayout(std::string_view(exact.get(), text.size()));
  const LayoutCounts slow = CountLayoutByByte(text);
  ASSERT_EQ(fast.marks, slow.marks) << '"' << text << '"';
  ASSERT_EQ(fast.runs2, slow.runs2) << '"' << text << '"';
  ASSERT_EQ(fast.runs3, slow.runs3) << '"' << text << '"';
  ASSERT_EQ(fast.runs4, slow.runs4) << '"' << text << '"';
  ASSERT_EQ(fast.runs5, slow.runs5) << '"' << text << '"';
  ASSERT_EQ(fast.longest, slow.longest) << '"' << text << '"';
}

}  // namespace

// Every text of up to nine bytes (a step of eight and one more) of blanks, a letter and the
// marks ('=' is placed in the texts of the next test).
TEST(CountLayout, AgreesWithAByteByByteCountOnEveryShortText) {
  ForEveryShortText(" a+-|", 9, [](const char*, const std::string& text) {
    if (!HasFatalFailure())  // one failure is enough to show
      ExpectSameCounts(text);
  });
}

// Texts of up to three steps of eight bytes: words, lone blanks between them, or both, with two
// bytes placed anywhere, so that a blank run or a mark meets every edge of a step (a blank on
// either side of one, a '+' after a letter across one). The placed bytes include a digit, bytes
// one from a mark ('<' below '=', '}' above '|'), and a blank and marks with the high bit set.
TEST(CountLayout, AgreesWithAByteByByteCountAcrossTheSteps) {
  const std::string placed = std::string(" a1+-|=<}") + "\xA0\xAD\xBD";
  const std::string backgrounds[] = {std::string(24, 'a'), "a a a a a a a a a a a a ",
                                     "ab  cd  ef  gh  ij  kl  "};
  for (const std::string& background : backgrounds) {
    for (std::size_t length = 8; length <= 24; ++length) {
      for (std::size_t first = 0; first < length; ++first) {
        for (std::size_t second = first + 1; second < length; ++second) {
          for (const char a : placed) {
            for (const char b : placed) {
              std::string text = background.substr(0, length);
              text[first] = a;
              text[second] = b;
              ExpectSameCounts(text);
              if (HasFatalFailure())
                return;
            }
          }
        }
      }
    }
  }
}

// Lines longer than a block of 64 bytes: a blank run, a pair of marks or a "C++" that meets
// the edge of a block, or two, is counted as one.
TEST(CountLayout, AgreesWithAByteByByteCountAcrossTheBlocks) {
  const std::string pieces[] = {" ", "  ", "     ", "+", "++", "C++", "|", "||", "--", "=", "ab"};
  const std::string backgrounds[] = {std::string(140, 'a'), std::string(140, ' '),
                                     "word word word word word word word word word word word "
                                     "word word word word word word word word word word word "
                                     "word word word word word word"};
  for (const std::string& background : backgrounds) {
    for (std::size_t length : {63, 64, 65, 127, 128, 129, 140}) {
      for (std::size_t at = 56; at < 136 && at < length; ++at) {
        for (const std::string& piece : pieces) {
          std::string text = background.substr(0, length);
          text.replace(at, std::min(piece.size(), length - at), piece.substr(0, length - at));
          ExpectSameCounts(text);
          if (HasFatalFailure())
            return;
        }
      }
    }
  }
}

// What the counts mean, on lines as they come.
TEST(CountLayout, CountsMarksAndBlankRuns) {
  struct Case {
    const char* text;
    int marks;
    int runs2;
    int runs5;
    int longest;
  };
  const Case cases[] = {
      {"plain words of a sentence", 0, 0, 0, 1},
      {"| a | b |", 3, 0, 0, 1},
      {"+----+-----+", 2 + 3 + 4, 0, 0, 0},
      {"C++ and a+b", 0, 0, 0, 1},
      {"name     value", 0, 1, 1, 5},
      {"==", 1, 0, 0, 0},
      {"+", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const LayoutCounts n = CountLayout(c.text);
    EXPECT_EQ(n.marks, c.marks);
    EXPECT_EQ(n.runs2, c.runs2);
    EXPECT_EQ(n.runs5, c.runs5);
    EXPECT_EQ(n.longest, c.longest);
  }
}
