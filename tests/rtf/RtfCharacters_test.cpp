#include "rtf/RtfCharacters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Bytes(const TextString& text) { return {text.GetText(), static_cast<size_t>(text.GetLength())}; }

struct Case {
  const char* input;
  const char* expected;
};

// Each case's input, rewritten by rewrite(text, work), gives its expected bytes.
template <std::size_t N, typename Rewrite>
void ExpectRewrites(const Case (&cases)[N], Rewrite rewrite) {
  TextString work;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    TextString text(c.input);
    rewrite(text, work);
    EXPECT_EQ(Bytes(text), c.expected);
  }
}

}  // namespace

TEST(EscapeUtf8Characters, WritesUnicodeEscapesWithAFallback) {
  const Case kCases[] = {
      // nothing to do
      {"plain ASCII {\\par}", "plain ASCII {\\par}"},
      {"", ""},
      // Windows-1252 has the character: its byte is the fallback
      {"caf\xC3\xA9", "caf\\u233\\'e9"},
      {"\xC2\xA0", "\\u160\\'a0"},
      {"\xE2\x82\xAC", "\\u8364\\'80"},
      {"\xC5\x92", "\\u338\\'8c"},
      // no single-byte form
      {"\xCE\xA9", "\\u937?"},
      {"\xE4\xB8\xAD\xE6\x96\x87", "\\u20013?\\u25991?"},
      // codes above 32767 are negative 16-bit numbers
      {"\xEF\xBF\xBD", "\\u-3?"},
      {"\xEF\xBF\xBF", "\\u-1?"},
      // beyond the Basic Multilingual Plane: a surrogate pair
      {"\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"},
      {"\xF4\x8F\xBF\xBF", "\\u-9217?\\u-8193?"},
      // bytes of no valid sequence stay, as Windows-1252 bytes
      {"caf\xE9 ok", "caf\\'e9 ok"},
      {"end\xC3", "end\\'c3"},
      {"\xC0\x80", "\\'c0\\'80"},          // overlong
      {"\xED\xA0\x80", "\\'ed\\'a0\\'80"},  // a surrogate code
      {"\xF4\x90\x80\x80", "\\'f4\\'90\\'80\\'80"},  // above U+10FFFF
  };
  ExpectRewrites(kCases, EscapeUtf8Characters);
}

TEST(EscapeWindowsPunctuation, KeepsTypographyWithAnAsciiFallback) {
  const Case kCases[] = {
      {"plain \\'93 text", "plain \\'93 text"},
      {"\x93quoted\x94 and \x91single\x92", "\\u8220\"quoted\\u8221\" and \\u8216'single\\u8217'"},
      {"a\x96" "b\x97" "c\x85", "a\\u8211-b\\u8212-c\\u8230."},
      {"\x95 \x86\x87 \x89 \x8B\x9B \x82\x84", "\\u8226* \\u8224+\\u8225+ \\u8240% \\u8249<\\u8250> \\u8218,\\u8222\""},
      // letters, signs and unused bytes are left for the hex escapes
      {"\x80\x8A\x99\x9F\x81\xE9", "\x80\x8A\x99\x9F\x81\xE9"},
  };
  ExpectRewrites(kCases, EscapeWindowsPunctuation);
}

TEST(MapControlBytes, WritesATabAndDropsOtherControlBytes) {
  const Case kCases[] = {
      {"no control {\\par}", "no control {\\par}"},
      {"a\tb", "a\\tab b"},
      {"\fpage\x08_x\x1B[1m\x1A\x01" "end", "page_x[1mend"},
      // line ends separate the lines of the file itself
      {"one\r\ntwo\n", "one\r\ntwo\n"},
  };
  ExpectRewrites(kCases, MapControlBytes);
  for (const Case& c : kCases)
    EXPECT_EQ(HasControlByte(c.input, std::strlen(c.input)), std::string(c.input) != c.expected);
}

// The check looks at eight bytes at a time: every byte value, at every place of a text longer
// than one such word, beside high bytes and line ends.
TEST(HasControlByte, FindsEveryControlByteWhereverItStands) {
  for (int byte = 1; byte < 256; ++byte) {
    for (std::size_t at = 0; at < 19; ++at) {
      std::string text = "ab\xE9\xFF\ncd\r\n\x80\x7F efgh ijk";
      text[at] = static_cast<char>(byte);
      bool expected = false;
      for (const char c : text)
        expected |= static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r';
      EXPECT_EQ(HasControlByte(text.data(), text.size()), expected) << byte << " at " << at;
    }
  }
}

// The same eight-byte screen for the bytes a written line's preparation changes: a control byte
// or one above 127, among printable bytes and line ends.
TEST(HasControlOrHighByte, FindsEveryControlOrHighByteWhereverItStands) {
  for (int byte = 1; byte < 256; ++byte) {
    for (std::size_t at = 0; at < 19; ++at) {
      std::string text = "ab~\x7F\ncd\r\n !xy efgh ijk";
      text[at] = static_cast<char>(byte);
      bool expected = false;
      for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        expected |= b >= 0x80 || (b < 0x20 && c != '\n' && c != '\r');
      }
      EXPECT_EQ(HasControlOrHighByte(text.data(), text.size()), expected) << byte << " at " << at;
    }
  }
}

TEST(Windows1252Byte, KnowsTheCodePageAndNothingElse) {
  struct Row {
    int codePoint;
    int byte;
  };
  constexpr Row kRows[] = {{0xE9, 0xE9},   {0xA0, 0xA0},   {0xFF, 0xFF},   {0x20AC, 0x80},
                           {0x0178, 0x9F}, {0x2122, 0x99}, {0x9F, 0},      {0x7F, 0},
                           {0x0100, 0},    {0x4E2D, 0},    {0x1F600, 0}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.codePoint);
    EXPECT_EQ(Windows1252Byte(row.codePoint), row.byte);
  }
}

TEST(MapBoxDrawing, WritesBoxDrawingAsUnicodeWithItsFallback) {
  const Case kCases[] = {
      {"\xB3", "\\u9474\\'a6"},
      {"\xDA", "\\u9484\\'2b"},
      {"\xD4", "\\u9560\\'26"},
      {"\xCD", "\\u9552\\'2d"},
      {"a\xB3 b", "a\\u9474\\'a6 b"},
      // marked box drawing (a horizontal line, a double corner)
      {"\x9D\x81", "\\u9472\\'2d\\u9559\\'2b"},
      // letters whose bytes box drawing is marked away from stay letters
      {"\xC4\xC9\xC7\xD6", "\xC4\xC9\xC7\xD6"},
      // nothing of code page 437 box drawing
      {"plain \xE9", "plain \xE9"},
  };
  ExpectRewrites(kCases, MapBoxDrawing);
}

TEST(MapBoxDrawing, EveryBoxDrawingCharacterOfCodePage437) {
  // The box-drawing characters of code page 437, bytes 0xB3-0xDA.
  const char32_t kUnicode[] = U"│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌";
  TextString work;
  for (int byte = 0xB3; byte <= 0xDA; ++byte) {
    SCOPED_TRACE(byte);
    TextString source(std::string(1, static_cast<char>(byte)).c_str());
    source.ConvertOemCharacters(0, 0, 0, nullptr, 1);
    MapBoxDrawing(source, work);
    const std::string expected = "\\u" + std::to_string(kUnicode[byte - 0xB3]) + "\\'";
    EXPECT_EQ(Bytes(source).substr(0, expected.size()), expected);
    EXPECT_EQ(source.GetLength(), static_cast<int>(expected.size()) + 2);
  }
}
