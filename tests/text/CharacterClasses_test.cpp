#include "text/CharacterClasses.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using Encoding = CharacterSet::Encoding;
using C = CharClass;

struct CharacterCase {
  Encoding encoding;
  std::string_view bytes;  // one character
  char32_t codePoint;
  CharClass kind;
  int columns;
};

constexpr CharacterCase kCharacters[] = {
    // ASCII reads alike in every set; the tab is a blank.
    {Encoding::Windows1251, "A", U'A', C::Upper, 1},
    {Encoding::Utf8, "z", U'z', C::Lower, 1},
    {Encoding::Utf8, "7", U'7', C::Digit, 1},
    {Encoding::Utf8, "\t", U'\t', C::Space, 1},
    {Encoding::Utf8, "^", U'^', C::Punctuation, 1},
    {Encoding::Utf8, "\"", U'"', C::Punctuation, 1},
    {Encoding::Utf8, "\x01", 0x01, C::Other, 1},
    // Latin, Greek, Cyrillic and Armenian letters have case, in UTF-8.
    {Encoding::Utf8, "\xC3\x89", 0xC9, C::Upper, 1},             // É
    {Encoding::Utf8, "\xC3\x9F", 0xDF, C::Lower, 1},             // ß
    {Encoding::Utf8, "\xC5\x81", 0x141, C::Upper, 1},            // Ł
    {Encoding::Utf8, "\xC5\x82", 0x142, C::Lower, 1},            // ł
    {Encoding::Utf8, "\xCE\xA9", 0x3A9, C::Upper, 1},            // Ω
    {Encoding::Utf8, "\xCE\xBB", 0x3BB, C::Lower, 1},            // λ
    {Encoding::Utf8, "\xD0\x93", 0x413, C::Upper, 1},            // Г
    {Encoding::Utf8, "\xD0\xB3", 0x433, C::Lower, 1},            // г
    {Encoding::Utf8, "\xD4\xB1", 0x531, C::Upper, 1},            // Ա
    {Encoding::Utf8, "\xD5\xA1", 0x561, C::Lower, 1},            // ա
    // Scripts without case: letters; East Asian ones take two columns.
    {Encoding::Utf8, "\xE6\xBC\xA2", 0x6F22, C::Letter, 2},      // 漢
    {Encoding::Utf8, "\xE3\x81\x8B", 0x304B, C::Letter, 2},      // か
    {Encoding::Utf8, "\xED\x95\x9C", 0xD55C, C::Letter, 2},      // 한
    {Encoding::Utf8, "\xD7\x90", 0x5D0, C::Letter, 1},           // א
    // Digits of full width, the blanks beyond ASCII, punctuation, marks.
    {Encoding::Utf8, "\xEF\xBC\x93", 0xFF13, C::Digit, 2},       // ３
    {Encoding::Utf8, "\xEF\xBC\xA1", 0xFF21, C::Upper, 2},       // Ａ
    {Encoding::Utf8, "\xC2\xA0", 0xA0, C::Space, 1},             // no-break space
    {Encoding::Utf8, "\xE3\x80\x80", 0x3000, C::Space, 2},       // ideographic space
    {Encoding::Utf8, "\xE2\x80\x94", 0x2014, C::Punctuation, 1}, // em dash
    {Encoding::Utf8, "\xE3\x80\x82", 0x3002, C::Punctuation, 2}, // ideographic full stop
    {Encoding::Utf8, "\xE2\x94\x80", 0x2500, C::Punctuation, 1}, // box-drawing stroke
    {Encoding::Utf8, "\xCC\x81", 0x301, C::Mark, 0},             // combining acute
    {Encoding::Utf8, "\xC2\xA9", 0xA9, C::Other, 1},             // ©
    // A byte outside a well-formed sequence: nothing in UTF-8, Windows-1252 when unknown.
    {Encoding::Utf8, "\xC9", 0xC9, C::Other, 1},
    {Encoding::Utf8ElseWindows1252, "\xC9", 0xC9, C::Upper, 1},
    {Encoding::Utf8ElseWindows1252, "\xC3\xA9", 0xE9, C::Lower, 1},
    // Single-byte sets: the code page's character of the byte.
    {Encoding::Windows1252, "\xC9", 0xC9, C::Upper, 1},          // É
    {Encoding::Windows1252, "\x8A", 0x160, C::Upper, 1},         // Š
    {Encoding::Windows1252, "\x97", 0x2014, C::Punctuation, 1},  // em dash
    {Encoding::Windows1252, "\xA0", 0xA0, C::Space, 1},
    {Encoding::Windows1251, "\xC3", 0x413, C::Upper, 1},         // Г
    {Encoding::Windows1251, "\xE3", 0x433, C::Lower, 1},         // г
    {Encoding::Windows1251, "\xA8", 0x401, C::Upper, 1},         // Ё
    {Encoding::Opaque, "\xC3", 0xC3, C::Other, 1},
};

TEST(CharacterSet, ReadsEachCharacterInItsSet) {
  for (const CharacterCase& c : kCharacters) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(c.codePoint)
                                    << " in set " << static_cast<int>(c.encoding));
    const CharacterSet& set = CharacterSet::Of(c.encoding);
    const Character first = set.At(c.bytes, 0);
    EXPECT_EQ(first.codePoint, c.codePoint);
    EXPECT_EQ(first.kind, c.kind);
    EXPECT_EQ(first.bytes, c.bytes.size());
    EXPECT_EQ(set.Columns(c.bytes), c.columns);
    // Read from its end, after another character, the character is the same.
    const std::string text = std::string("x") + std::string(c.bytes);
    const Character last = set.Before(text, text.size());
    EXPECT_EQ(last.codePoint, c.codePoint);
    EXPECT_EQ(last.bytes, c.bytes.size());
  }
}

// The ASCII tests of a character see an ASCII byte alone, as the tests of ASCII letters do.
TEST(CharacterSet, AsciiTestsSeeAsciiAlone) {
  const CharacterSet& set = CharacterSet::Of(Encoding::Utf8);
  EXPECT_TRUE(set.At("Q", 0).IsAsciiUpper());
  EXPECT_TRUE(set.At("q", 0).IsAsciiLetter());
  EXPECT_FALSE(set.At("q", 0).IsAsciiUpper());
  const Character cyrillic = set.At("\xD0\x93", 0);
  EXPECT_TRUE(cyrillic.IsUpper());
  EXPECT_FALSE(cyrillic.IsAsciiUpper());
  EXPECT_FALSE(cyrillic.IsAsciiLetter());
}

// The set a file is read in, from its "Character encoding" and its byte-order mark.
TEST(CharacterSet, IsChosenFromTheEncodingName) {
  const struct {
    const char* name;
    bool utf8Input;
    Encoding encoding;
  } kCases[] = {
      {"", false, Encoding::Utf8ElseWindows1252},
      {"", true, Encoding::Utf8},
      {"UTF-8", false, Encoding::Utf8},
      {"windows-1252", false, Encoding::Windows1252},
      {"iso-8859-1", false, Encoding::Windows1252},
      {"Windows-1251", false, Encoding::Windows1251},
      {"koi8-r", false, Encoding::Opaque},
      {"koi8-r", true, Encoding::Utf8},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CharacterSet::Of(TextString(c.name), c.utf8Input).GetEncoding(), c.encoding);
  }
}

}  // namespace
