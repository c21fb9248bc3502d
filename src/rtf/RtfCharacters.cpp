#include "rtf/RtfCharacters.h"

#include <cstdint>
#include <iterator>
#include <utility>

#include "text/CharacterUtils.h"
#include "text/CodePageText.h"
#include "text/WordScans.h"

// The box-drawing characters of code page 437, bytes 0xB3-0xDA in order: the Unicode code
// point and the single-byte fallback.
struct BoxDrawingRow {
  int codePoint;
  char fallback;
};
static constexpr unsigned char kFirstBoxByte = 0xB3;
static constexpr BoxDrawingRow kBoxDrawing[] = {
    {9474, '\xA6'}, {9508, '\xA6'}, {9569, '\xA6'}, {9570, '\xA6'},  // B3-B6
    {9558, '\xA6'}, {9557, '+'},    {9571, '\xA6'}, {9553, '\xA6'},  // B7-BA
    {9559, '+'},    {9565, '+'},    {9564, '+'},    {9563, '+'},     // BB-BE
    {9488, '+'},    {9492, '+'},    {9524, '-'},    {9516, '-'},     // BF-C2
    {9500, '+'},    {9472, '-'},    {9532, '+'},    {9566, '\xA6'},  // C3-C6
    {9567, '\xA6'}, {9562, '+'},    {9556, '+'},    {9577, '-'},     // C7-CA
    {9574, '\xA6'}, {9568, '\xA6'}, {9552, '-'},    {9580, '\xA6'},  // CB-CE
    {9575, '-'},    {9576, '-'},    {9572, '-'},    {9573, '-'},     // CF-D2
    {9561, '+'},    {9560, '&'},    {9554, '+'},    {9555, '+'},     // D3-D6
    {9579, '+'},    {9578, '+'},    {9496, '+'},    {9484, '+'},     // D7-DA
};
static_assert(std::size(kBoxDrawing) == 0xDA - 0xB3 + 1, "one row per box-drawing byte");

// Windows-1252 bytes 0x80-0x9F and the characters they hold (0 where the code page has none).
static constexpr int kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

// The ASCII fallback of each punctuation byte 0x80-0x9F of Windows-1252; 0 for the letters,
// signs and unused bytes of the range, which keep their hex escape.
static constexpr char kPunctuationFallback[32] = {
    0,   0, ',', 0, '"', '.', '+', '+', 0, '%', 0, '<', 0, 0, 0, 0,     // 80-8F
    0, '\'', '\'', '"', '"', '*', '-', '-', 0, 0, 0, '>', 0, 0, 0, 0,  // 90-9F
};

int Windows1252Byte(int codePoint) {
  if (codePoint >= 0xA0 && codePoint <= 0xFF)
    return codePoint;
  for (int i = 0; i < 32; ++i) {
    if (kWindows1252High[i] != 0 && kWindows1252High[i] == codePoint)
      return 0x80 + i;
  }
  return 0;
}

// "\'" and the byte as two lower-case hex digits.
static void AppendHexEscape(TextString& out, int byte) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  const char escape[4] = {'\\', '\'', kHexDigits[(byte >> 4) & 0xF], kHexDigits[byte & 0xF]};
  out.AppendBytes(escape, 4);
}

// "\u" + the code read as a signed 16-bit number.
static void AppendUnicodeEscape(TextString& out, int unit) {
  out.Append("\\u");
  out.AppendNumber('1', unit > 32767 ? unit - 65536 : unit, 0);
}

// Rewrites text through work: a byte that isSpecial picks is handed to write, which appends
// its form to work; every other byte is copied. A text without any such byte is left as it
// is, without a copy.
template <typename IsSpecial, typename Write>
static void RewriteBytes(TextString& text, TextString& work, IsSpecial isSpecial, Write write) {
  const int length = text.GetLength();
  int first = 0;
  while (first < length && !isSpecial(static_cast<unsigned char>(text.CharAt(first))))
    ++first;
  if (first == length)
    return;
  work.SetEmpty();
  work.Reserve(length + 16);
  work.AssignSubstring(text.GetText(), 0, first);
  for (int i = first; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text.CharAt(i));
    if (!isSpecial(byte)) {
      work.AppendChar(static_cast<char>(byte));
      continue;
    }
    write(work, byte);
  }
  std::swap(text, work);
}

void MapBoxDrawing(TextString& text, TextString& work) {
  RewriteBytes(
      text, work, [](unsigned char byte) { return OemBoxDrawingByte(byte) != 0; },
      [](TextString& out, unsigned char byte) {
        const BoxDrawingRow& row = kBoxDrawing[OemBoxDrawingByte(byte) - kFirstBoxByte];
        AppendUnicodeEscape(out, row.codePoint);
        AppendHexEscape(out, static_cast<unsigned char>(row.fallback));
      });
}

static int PunctuationFallback(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? kPunctuationFallback[byte - 0x80] : 0;
}

void EscapeWindowsPunctuation(TextString& text, TextString& work) {
  RewriteBytes(
      text, work, [](unsigned char byte) { return PunctuationFallback(byte) != 0; },
      [](TextString& out, unsigned char byte) {
        AppendUnicodeEscape(out, kWindows1252High[byte - 0x80]);
        out.AppendChar(static_cast<char>(PunctuationFallback(byte)));
      });
}

static void AppendCharacter(TextString& out, int codePoint) {
  if (codePoint > 0xFFFF) {
    const int offset = codePoint - 0x10000;
    AppendUnicodeEscape(out, 0xD800 + (offset >> 10));
    out.AppendChar('?');
    AppendUnicodeEscape(out, 0xDC00 + (offset & 0x3FF));
    out.AppendChar('?');
    return;
  }
  AppendUnicodeEscape(out, codePoint);
  const int byte = Windows1252Byte(codePoint);
  if (byte == 0) {
    out.AppendChar('?');
    return;
  }
  AppendHexEscape(out, byte);
}

void EscapeUtf8Characters(TextString& text, TextString& work) {
  const int length = text.GetLength();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.GetText());
  int first = 0;
  while (first < length && bytes[first] < 0x80)
    ++first;
  if (first == length)
    return;
  work.SetEmpty();
  work.Reserve(length + length / 2 + 16);
  work.AssignSubstring(text.GetText(), 0, first);
  for (int i = first; i < length;) {
    if (bytes[i] < 0x80) {
      work.AppendChar(static_cast<char>(bytes[i]));
      ++i;
      continue;
    }
    int codePoint = 0;
    const int used = DecodeUtf8Sequence(bytes + i, length - i, codePoint);
    if (used == 0) {
      AppendHexEscape(work, bytes[i]);
      ++i;
      continue;
    }
    AppendCharacter(work, codePoint);
    i += used;
  }
  std::swap(text, work);
}

void EscapeUtf8ForCodePage1252(TextString& text, TextString& work) {
  if (!IsUtf8BeyondAscii(std::string_view(text.GetText(), static_cast<std::size_t>(text.GetLength()))))
    return;
  const int length = text.GetLength();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.GetText());
  work.SetEmpty();
  work.Reserve(length + length / 2 + 16);
  for (int i = 0; i < length;) {
    int codePoint = 0;
    const int used = bytes[i] < 0x80 ? 0 : DecodeUtf8Sequence(bytes + i, length - i, codePoint);
    if (used == 0) {
      work.AppendChar(static_cast<char>(bytes[i]));
      ++i;
      continue;
    }
    i += used;
    const int byte = codePoint <= 0xFFFF ? Windows1252Byte(codePoint) : 0;
    if (byte != 0)
      AppendHexEscape(work, byte);
    else
      AppendCharacter(work, codePoint);
  }
  std::swap(text, work);
}

static bool IsControlByte(char c) {
  return static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r';
}

// Whether a byte of text's length bytes passes exact. Eight bytes at a time: a word the screen
// passes over holds no such byte, and only the words it flags are looked at byte by byte.
template <typename Screen, typename Exact>
static bool AnyByte(const char* text, std::size_t length, Screen screen, Exact exact) {
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    if (!screen(LoadWord(text + i)))
      continue;
    for (std::size_t k = i; k < i + 8; ++k) {
      if (exact(text[k]))
        return true;
    }
  }
  for (; i < length; ++i) {
    if (exact(text[i]))
      return true;
  }
  return false;
}

bool HasControlByte(const char* text, std::size_t length) {
  return AnyByte(
      text, length, [](std::uint64_t word) { return BytesBelow(word, 0x20) != 0; },
      IsControlByte);
}

bool HasControlOrHighByte(const char* text, std::size_t length) {
  return AnyByte(
      text, length, [](std::uint64_t word) { return BytesBelowOrHigh(word, 0x20) != 0; },
      [](char c) { return IsControlByte(c) || static_cast<unsigned char>(c) >= 0x80; });
}

void MapControlBytes(TextString& text, TextString& work) {
  RewriteBytes(
      text, work, [](unsigned char byte) { return IsControlByte(static_cast<char>(byte)); },
      [](TextString& out, unsigned char byte) {
        if (byte == '\t')
          out.Append("\\tab ");
      });
}
