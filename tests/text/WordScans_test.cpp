#include "text/WordScans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "support/ShortTexts.h"
#include "text/TextString.h"

namespace {

// ---- Words ----

// Bytes at the edges of the formulas: 0, 1, the ends of the control bytes, blank, tab, the
// ends of ASCII, of the continuation bytes and of the byte, and bytes one bit from a blank.
const unsigned char kEdgeBytes[] = {0x00, 0x01, 0x08, 0x09, 0x0A, 0x1F, 0x20, 0x21, 0x30, 0x7E,
                                    0x7F, 0x80, 0x81, 0xA0, 0xBF, 0xC0, 0xDF, 0xFE, 0xFF};

std::uint64_t WordOf(const unsigned char (&bytes)[8]) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The mark of byte place k of a word as memcpy loads it.
std::uint64_t MarkAt(int k) {
  unsigned char marks[8] = {};
  marks[k] = 0x80;
  return WordOf(marks);
}

// Every word holding a byte of every value at one place and an edge byte at another, the rest
// filled with a byte that borrows, one that does not, or one with its high bit set: what a
// borrow or carry between two bytes would change is seen. Calls check with the word's bytes.
void ForEachTestWord(const std::function<void(const unsigned char (&)[8])>& check) {
  for (const unsigned char fill : {0x00, 0x20, 0xFF}) {
    for (int at = 0; at < 8; ++at) {
      for (int value = 0; value < 256; ++value) {
        for (int second = 0; second < 8; ++second) {
          for (const unsigned char other : kEdgeBytes) {
            unsigned char bytes[8];
            std::memset(bytes, fill, sizeof bytes);
            bytes[second] = other;
            bytes[at] = static_cast<unsigned char>(value);
            check(bytes);
          }
        }
      }
    }
  }
}

// The exact formulas mark exactly the bytes their twins name; the screens mark something
// exactly when a byte they look for is there, and (read on a little-endian machine) the first
// mark stands on the first such byte.
TEST(WordScans, WordFormulasAgreeWithTheirBytes) {
  auto exactMarks = [](const unsigned char (&bytes)[8], const auto& is) {
    std::uint64_t marks = 0;
    for (int k = 0; k < 8; ++k)
      marks |= is(bytes[k]) ? MarkAt(k) : 0;
    return marks;
  };
  auto firstPlace = [](const unsigned char (&bytes)[8], const auto& is) {
    for (int k = 0; k < 8; ++k)
      if (is(bytes[k]))
        return k;
    return -1;
  };
  auto checkScreen = [&firstPlace](const unsigned char (&bytes)[8], std::uint64_t marks,
                                   const auto& is) {
    const int first = firstPlace(bytes, is);
    ASSERT_EQ(marks != 0, first >= 0) << std::hex << WordOf(bytes);
    if (std::endian::native == std::endian::little && first >= 0) {
      ASSERT_EQ(FirstMark(marks), static_cast<std::size_t>(first)) << std::hex << WordOf(bytes);
    }
  };
  ForEachTestWord([&](const unsigned char (&bytes)[8]) {
    const std::uint64_t word = WordOf(bytes);
    for (const unsigned char c : {0x00, 0x09, 0x20, 0x7F, 0x80, 0xFF}) {
      const auto equal = [c](unsigned char b) { return b == c; };
      ASSERT_EQ(BytesEqual(word, c), exactMarks(bytes, equal)) << std::hex << word << " " << int{c};
      ASSERT_EQ(CountMarks(BytesEqual(word, c)), std::popcount(exactMarks(bytes, equal)))
          << std::hex << word << " " << int{c};
    }
    for (const unsigned char n : {0x01, 0x20, 0x80}) {
      checkScreen(bytes, BytesBelow(word, n), [n](unsigned char b) { return b < n; });
      checkScreen(bytes, BytesBelowOrHigh(word, n),
                  [n](unsigned char b) { return b < n || b >= 0x80; });
    }
    const auto continuation = [](unsigned char b) { return b >= 0x80 && b <= 0xBF; };
    ASSERT_EQ(ContinuationBytes(word), exactMarks(bytes, continuation)) << std::hex << word;
    ASSERT_EQ(CountMarks(ContinuationBytes(word)), std::popcount(exactMarks(bytes, continuation)))
        << std::hex << word;
  });
}

// ---- Scans ----

// Every text of up to nine bytes: a step of eight and one more.
constexpr std::size_t kShortText = 9;

// Blanks, tabs and the bytes one above each ('!' and LF), so that a borrow between bytes would
// show.
TEST(WordScans, BlankScansAgreeWithAByteByByteScan) {
  ForEveryShortText(" \t!\n", kShortText, [](const char* exact, const std::string& text) {
    std::size_t leading = 0;
    while (leading < text.size() && (text[leading] == ' ' || text[leading] == '\t'))
      ++leading;
    ASSERT_EQ(LeadingBlanks(exact, text.size()), leading) << '"' << text << '"';
    for (std::size_t from = 0; from <= text.size(); ++from) {
      std::size_t next = from;
      while (next < text.size() && text[next] != ' ' && text[next] != '\t')
        ++next;
      ASSERT_EQ(NextBlank(exact, from, text.size()), next) << '"' << text << "\" from " << from;
    }
  });
}

// The bytes on both sides of each limit looked for: NUL, the last control byte and blank,
// the last ASCII byte and the first high one.
TEST(WordScans, NextByteBelowAgreesWithAByteByByteScan) {
  ForEveryShortText("\x00\x1F \x7F\x80", kShortText, [](const char* exact,
                                                       const std::string& text) {
    for (const unsigned char limit : {0x01, 0x20, 0x21, 0x80}) {
      for (std::size_t from = 0; from <= text.size(); ++from) {
        std::size_t next = from;
        while (next < text.size() && static_cast<unsigned char>(text[next]) >= limit)
          ++next;
        ASSERT_EQ(NextByteBelow(exact, from, text.size(), limit), next)
            << '"' << text << "\" from " << from << " below " << int{limit};
      }
    }
  });
}

// The ends of the small letters and the bytes beside them, and the first high byte.
TEST(WordScans, NextSmallLetterOrHighByteAgreesWithAByteByByteScan) {
  ForEveryShortText("`az{\x80", kShortText, [](const char* exact, const std::string& text) {
    for (std::size_t from = 0; from <= text.size(); ++from) {
      std::size_t next = from;
      while (next < text.size()) {
        const auto byte = static_cast<unsigned char>(text[next]);
        if (byte >= 0x80 || (byte >= 'a' && byte <= 'z'))
          break;
        ++next;
      }
      ASSERT_EQ(NextSmallLetterOrHighByte(exact, from, text.size()), next)
          << '"' << text << "\" from " << from;
    }
  });
}

// ASCII beside the first high byte and the last ASCII one.
TEST(WordScans, HighByteScansAgreeWithAByteByByteScan) {
  ForEveryShortText("a\x7F\x80\xFF", kShortText, [](const char* exact, const std::string& text) {
    const int length = static_cast<int>(text.size());
    bool high = false;
    for (const char c : text)
      high |= static_cast<unsigned char>(c) >= 0x80;
    ASSERT_EQ(HoldsHighByte(exact, text.size()), high) << '"' << text << '"';
    for (int from = 0; from <= length; ++from) {
      int high = from;
      while (high < length && static_cast<unsigned char>(text[high]) < 0x80)
        ++high;
      ASSERT_EQ(FindHighByte(exact, from, length), high) << '"' << text << "\" from " << from;
    }
  });
}

// The byte counted beside the bytes one below and above it and the byte of its low seven bits
// with the high bit set; a high byte counted beside its low seven bits.
TEST(WordScans, CountByteAgreesWithAByteByByteCount) {
  struct Case {
    char c;
    std::string alphabet;
  };
  const Case cases[] = {
      {' ', " !\x1F\xA0"},
      {'\xFF', "\xFF\x7F\xFE" "a"},
      {'\0', std::string("\0\x01\x80" "a", 4)},
  };
  for (const Case& c : cases) {
    ForEveryShortText(c.alphabet, kShortText, [&c](const char* exact, const std::string& text) {
      std::size_t count = 0;
      for (const char byte : text)
        count += byte == c.c ? 1 : 0;
      ASSERT_EQ(CountByte(exact, text.size(), c.c), count) << int{c.c} << " in \"" << text << '"';
    });
  }
}

// The bytes looked for beside the bytes one above and below them ('[', ']', '|', '~'), in every
// short text and, at every place, in texts long enough for steps of sixteen bytes; each text
// lies in a buffer of its own size, so that a read past it shows.
TEST(WordScans, HoldsAnyOfAgreesWithAByteByByteScan) {
  const auto holds = [](const std::string& text) {
    return text.find_first_of("\\{}") != std::string::npos;
  };
  ForEveryShortText("\\{|}", kShortText, [&](const char* exact, const std::string& text) {
    ASSERT_EQ(HoldsAnyOf(exact, text.size(), '\\', '{', '}'), holds(text)) << '"' << text << '"';
  });
  for (const std::size_t size : {15u, 16u, 17u, 31u, 32u, 33u, 47u, 48u, 49u}) {
    for (const char wanted : {'\\', '{', '}'}) {
      for (std::size_t at = 0; at <= size; ++at) {
        std::string text(size, '|');
        for (std::size_t i = 0; i < size; i += 3)
          text[i] = i % 2 == 0 ? '[' : '~';
        text[size > 1 ? size / 2 : 0] = ']';
        if (at < size)
          text[at] = wanted;
        const auto exact = std::make_unique<char[]>(size);
        std::memcpy(exact.get(), text.data(), size);
        ASSERT_EQ(HoldsAnyOf(exact.get(), size, '\\', '{', '}'), holds(text))
            << "size " << size << " '" << wanted << "' at " << at;
      }
    }
  }
}

// The ends of the continuation bytes and the bytes beside them.
TEST(WordScans, CountContinuationBytesAgreesWithAByteByByteCount) {
  ForEveryShortText("\x7F\x80\xBF\xC0", kShortText, [](const char* exact, const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      count += byte >= 0x80 && byte <= 0xBF ? 1 : 0;
    }
    ASSERT_EQ(CountContinuationBytes(exact, text.size()), count) << '"' << text << '"';
  });
}

// Runs and words longer than a step of eight bytes, ending on either side of a step.
TEST(WordScans, LongRunsAndWords) {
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


// A block answers for each byte of the text, whatever the byte and wherever it stands (the
// chunks of sixteen compared at once, a text shorter than the block, one longer), and for no
// byte past the text's end: each text is read from a buffer of exactly its size.
TEST(WordScans, ByteBlockMarksExactlyTheBytesEqualToTheOneAskedFor) {
  for (std::size_t length : {0, 1, 15, 16, 17, 40, 63, 64, 65, 80}) {
    for (std::size_t at = 0; at < std::max<std::size_t>(length, 1); ++at) {
      for (const unsigned char value : kEdgeBytes) {
        std::string text(length, 'a');
        if (at < length)
          text[at] = static_cast<char>(value);
        auto exact = std::make_unique<char[]>(length == 0 ? 1 : length);
        std::memcpy(exact.get(), text.data(), length);
        const ByteBlock block(exact.get(), length);
        for (const unsigned char asked : {static_cast<unsigned char>('a'), static_cast<unsigned char>(' '), value}) {
          if (asked == 0)
            continue;
          std::uint64_t expected = 0;
          for (std::size_t i = 0; i < std::min<std::size_t>(length, 64); ++i)
            expected |= static_cast<std::uint64_t>(text[i] == static_cast<char>(asked)) << i;
          ASSERT_EQ(block.Equal(static_cast<char>(asked)), expected)
              << "length " << length << ", byte " << int(value) << " at " << at << ", asked "
              << int(asked);
        }
      }
    }
  }
}

}  // namespace
