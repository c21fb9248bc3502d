#include "text/BinaryContent.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "text/UnassignedTable.h"
#include "text/WordScans.h"
#include "platform/FileSystem.h"
#include "text/TextFile.h"

namespace {

// A binary format recognised by the bytes it starts with.
struct Signature {
  std::string_view bytes;
  const char* what;
};

// Signatures whose bytes no text starts with.
constexpr Signature kSignatures[] = {
    {std::string_view("\x7F" "ELF", 4), "an ELF program"},
    {std::string_view("\xCF\xFA\xED\xFE", 4), "a Mach-O program"},
    {std::string_view("\xCE\xFA\xED\xFE", 4), "a Mach-O program"},
    {std::string_view("\xCA\xFE\xBA\xBE", 4), "a Java class or Mach-O program"},
    {std::string_view("\0asm", 4), "a WebAssembly program"},
    {std::string_view("!<arch>\n", 8), "a library archive"},
    {std::string_view("\x89PNG\r\n\x1A\n", 8), "a PNG image"},
    {std::string_view("\xFF\xD8\xFF", 3), "a JPEG image"},
    {std::string_view("GIF87a", 6), "a GIF image"},
    {std::string_view("GIF89a", 6), "a GIF image"},
    {std::string_view("II*\0", 4), "a TIFF image"},
    {std::string_view("MM\0*", 4), "a TIFF image"},
    {std::string_view("%PDF-", 5), "a PDF document"},
    {std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), "an OLE compound document"},
    {std::string_view("PK\x03\x04", 4), "a ZIP archive"},
    {std::string_view("\x1F\x8B", 2), "a gzip archive"},
    {std::string_view("BZh", 3), "a bzip2 archive"},
    {std::string_view("\xFD" "7zXZ\0", 6), "an xz archive"},
    {std::string_view("7z\xBC\xAF\x27\x1C", 6), "a 7-Zip archive"},
    {std::string_view("Rar!\x1A\x07", 6), "a RAR archive"},
    {std::string_view("SQLite format 3\0", 16), "an SQLite database"},
    {std::string_view("OggS\0", 5), "an Ogg media file"},
    {std::string_view("\x1A\x45\xDF\xA3", 4), "a Matroska media file"},
};

// Control bytes that text holds: bell, backspace, tab, line feed, vertical tab, form feed,
// carriage return, shift out and in, the DOS end-of-file mark and escape (printer codes).
bool IsTextControl(unsigned char byte) {
  switch (byte) {
    case 0x07: case 0x08: case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D:
    case 0x0E: case 0x0F: case 0x1A: case 0x1B:
      return true;
    default:
      return false;
  }
}

bool IsForeignControl(unsigned char byte) {
  return byte != 0 && byte < 0x20 && !IsTextControl(byte);
}

bool HasUtf16Mark(std::string_view head) {
  return head.size() >= 2 && ((head[0] == '\xFF' && head[1] == '\xFE') ||
                              (head[0] == '\xFE' && head[1] == '\xFF'));
}

// A bzip2 stream goes on "BZh" with its block size, a digit 1-9, and the block magic.
bool MatchesSignature(std::string_view head, const Signature& signature) {
  if (head.substr(0, signature.bytes.size()) != signature.bytes)
    return false;
  if (signature.bytes == "BZh")
    return head.size() >= 10 && head[3] >= '1' && head[3] <= '9' &&
           head.substr(4, 6) == std::string_view("1AY&SY");
  return true;
}

// The units of UTF-16 text without a mark (of order) that no text holds: NUL units and the
// foreign control characters.
std::size_t ForeignUnits(std::string_view head, Utf16Order order) {
  std::size_t foreign = 0;
  const bool little = order == Utf16Order::kLittleEndian;
  for (std::size_t i = 0; i + 1 < head.size(); i += 2) {
    const auto low = static_cast<unsigned char>(little ? head[i] : head[i + 1]);
    const auto high = static_cast<unsigned char>(little ? head[i + 1] : head[i]);
    if (high == 0 && (low == 0 || IsForeignControl(low)))
      ++foreign;
  }
  return foreign;
}

bool TooManyForeign(std::size_t foreign, std::size_t size) {
  return foreign >= kFewestControlBytes && foreign * 1000 >= size * kControlBytesPerThousand;
}

// Fewer units than this are too few for a row of a script (or half of them NUL bytes) to
// stand out from what chance makes of plain bytes taken two at a time.
constexpr std::size_t kFewestUnitsOfARow = 16;

bool IsHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A unit no text holds: NUL, a control character text does not hold (C0 but the printer
// codes and line ends, all of C1), or a code point that names no character.
bool IsForeignUnit(unsigned unit) {
  if (unit < 0x20) return unit == 0 || !IsTextControl(static_cast<unsigned char>(unit));
  if (unit >= 0x80 && unit <= 0x9F) return true;
  return IsUnassignedUnit(unit);
}

// A byte that plain text holds: a printable ASCII character, a control character text holds,
// or NUL (which the reader leaves out).
bool IsPlainTextByte(unsigned char byte) {
  return byte == 0 || (byte >= 0x20 && byte < 0x7F) || IsTextControl(byte);
}

// A byte that single-byte text holds and that is not the row of a script whose letters have a
// control byte as their high byte (Greek U+03xx, Cyrillic U+04xx, Devanagari U+09xx, Tamil
// U+0Bxx): a line end, or any byte from a blank up.
bool IsTextRow(unsigned byte) { return byte >= 0x20 || byte == '\n' || byte == '\r'; }

// The script of a unit above U+00FF, for telling whether the units of a sample are of one.
// A script whose letters span several blocks has a number of its own; any other unit counts
// as the script of its block of 128 code points. Punctuation and symbols, which text of every
// script holds, have none; private-use units are no script's letters, but count against one.
constexpr unsigned kBlockScripts = 0x10000 >> 7;
enum ScriptNumber : unsigned {
  kNoScript = kBlockScripts,
  kScriptLatin,
  kScriptGreek,
  kScriptCyrillic,
  kScriptArmenian,
  kScriptHebrew,
  kScriptArabic,
  kScriptEthiopic,
  kScriptHangul,
  kScriptHan,  // Chinese characters with the kana, punctuation and full-width forms of CJK text
  kScriptSupplementary,  // a surrogate pair
  kPrivateUse,
  kScriptCount
};

struct ScriptRange {
  char16_t first;
  char16_t last;  // included
  ScriptNumber script;
};

// In order, none overlapping.
constexpr ScriptRange kScriptRanges[] = {
    {0x0100, 0x024F, kScriptLatin},    {0x0370, 0x03FF, kScriptGreek},
    {0x0400, 0x052F, kScriptCyrillic}, {0x0530, 0x058F, kScriptArmenian},
    {0x0590, 0x05FF, kScriptHebrew},   {0x0600, 0x06FF, kScriptArabic},
    {0x0750, 0x077F, kScriptArabic},   {0x08A0, 0x08FF, kScriptArabic},
    {0x1100, 0x11FF, kScriptHangul},   {0x1200, 0x139F, kScriptEthiopic},
    {0x1E00, 0x1EFF, kScriptLatin},    {0x1F00, 0x1FFF, kScriptGreek},
    {0x2000, 0x2BFF, kNoScript},       {0x2E00, 0x2E7F, kNoScript},
    {0x2E80, 0x312F, kScriptHan},      {0x3130, 0x318F, kScriptHangul},
    {0x3190, 0x9FFF, kScriptHan},      {0xAC00, 0xD7FF, kScriptHangul},
    {0xE000, 0xF8FF, kPrivateUse},     {0xF900, 0xFAFF, kScriptHan},
    {0xFB1D, 0xFB4F, kScriptHebrew},   {0xFB50, 0xFDFF, kScriptArabic},
    {0xFE00, 0xFE2F, kNoScript},       {0xFE30, 0xFE4F, kScriptHan},
    {0xFE50, 0xFE6F, kNoScript},       {0xFE70, 0xFEFF, kScriptArabic},
    {0xFF00, 0xFFEF, kScriptHan},      {0xFFF0, 0xFFFF, kNoScript},
};

constexpr bool ScriptRangesInOrder() {
  for (std::size_t i = 0; i < std::size(kScriptRanges); ++i) {
    if (kScriptRanges[i].first > kScriptRanges[i].last) return false;
    if (i > 0 && kScriptRanges[i - 1].last >= kScriptRanges[i].first) return false;
  }
  return true;
}
static_assert(ScriptRangesInOrder(), "ScriptOf searches the ranges by bisection");

unsigned ScriptOf(unsigned unit) {
  const auto* range = std::upper_bound(
      std::begin(kScriptRanges), std::end(kScriptRanges), unit,
      [](unsigned value, const ScriptRange& r) { return value < r.first; });
  if (range != std::begin(kScriptRanges) && unit <= std::prev(range)->last)
    return std::prev(range)->script;
  return unit >> 7;
}

// The sample read as UTF-16 units of one byte order.
struct UnitReading {
  std::size_t units = 0;
  std::size_t foreign = 0;   // units no text holds (IsForeignUnit)
  std::size_t lineEnds = 0;  // units 0x000A and 0x000D
  std::size_t latin = 0;     // units 0x0001-0x00FF, whose high byte alone is NUL
  std::size_t rowStarts = 0; // units 0x0100, 0x0200, ... 0xFF00, whose low byte alone is NUL
  std::size_t wide = 0;      // units above U+00FF that are no surrogate
  std::size_t plainPairs = 0;  // ... whose two bytes are both plain-text bytes
  std::size_t textPairs = 0;   // ... of a text byte as the high byte (IsTextRow) and the low
  std::size_t scripted = 0;    // units of a script (ScriptOf), surrogate pairs among them
  std::size_t mainScript = 0;  // ... of the script that has most of them
  std::size_t mainRow = 0;     // wide units of the high byte that most of them have
  std::size_t mainRowAsLow = 0;  // wide units whose low byte is that byte
  bool loneSurrogate = false;
};

// What a reading counts per script and per byte.
struct UnitTallies {
  std::array<std::size_t, kScriptCount> scripts{};
  std::array<std::size_t, 256> highBytes{};
  std::array<std::size_t, 256> lowBytes{};
};

UnitReading ReadUnits(std::string_view sample, bool little) {
  UnitReading reading;
  UnitTallies tallies;
  bool highPending = false;
  for (std::size_t i = 0; i + 1 < sample.size(); i += 2) {
    const auto first = static_cast<unsigned char>(sample[i]);
    const auto second = static_cast<unsigned char>(sample[i + 1]);
    const unsigned unit = little ? (second << 8 | first) : (first << 8 | second);
    ++reading.units;
    if (highPending) {
      highPending = false;
      if (IsLowSurrogate(unit)) {
        ++tallies.scripts[kScriptSupplementary];
        continue;
      }
      reading.loneSurrogate = true;
      return reading;
    }
    if (IsHighSurrogate(unit)) {
      highPending = true;
      continue;
    }
    if (IsLowSurrogate(unit)) {
      reading.loneSurrogate = true;
      return reading;
    }
    reading.lineEnds += unit == 0x0A || unit == 0x0D;
    reading.latin += unit != 0 && unit < 0x100;
    reading.rowStarts += unit >= 0x100 && (unit & 0xFF) == 0;
    reading.foreign += IsForeignUnit(unit);
    if (unit < 0x100) continue;
    ++reading.wide;
    reading.plainPairs += IsPlainTextByte(first) && IsPlainTextByte(second);
    reading.textPairs += IsTextRow(unit >> 8) && !IsForeignControl(unit & 0xFF);
    ++tallies.scripts[ScriptOf(unit)];
    ++tallies.highBytes[unit >> 8];
    ++tallies.lowBytes[unit & 0xFF];
  }
  // A high surrogate that ends the sample may have its pair after it: it counts for nothing.
  for (std::size_t script = 0; script < kScriptCount; ++script) {
    if (script == kNoScript) continue;
    reading.scripted += tallies.scripts[script];
    if (script != kPrivateUse)
      reading.mainScript = std::max(reading.mainScript, tallies.scripts[script]);
  }
  const auto row = std::max_element(tallies.highBytes.begin(), tallies.highBytes.end());
  reading.mainRow = *row;
  const auto rowByte = static_cast<std::size_t>(row - tallies.highBytes.begin());
  reading.mainRowAsLow = tallies.lowBytes[rowByte];
  return reading;
}

// What the sample holds that no single-byte text holds: foreign control bytes, and NUL bytes
// that stand alone (the NUL padding of old documents comes in runs).
std::size_t ForeignBytes(std::string_view sample) {
  std::size_t foreign = 0;
  // Only bytes below a blank can count: the text between them is passed over.
  const auto nextControl = [sample](std::size_t from) {
    return NextByteBelow(sample.data(), from, sample.size(), 0x20);
  };
  for (std::size_t i = nextControl(0); i < sample.size(); i = nextControl(i + 1)) {
    const auto byte = static_cast<unsigned char>(sample[i]);
    if (byte != 0) {
      foreign += IsForeignControl(byte);
      continue;
    }
    const bool nulBefore = i > 0 && sample[i - 1] == '\0';
    const bool nulAfter = i + 1 < sample.size() && sample[i + 1] == '\0';
    foreign += !nulBefore && !nulAfter;
  }
  return foreign;
}

// The units read as text, clearly better than the bytes do.
bool ReadsAsText(const UnitReading& reading, std::size_t foreignBytes) {
  return !reading.loneSurrogate && !TooManyForeign(reading.foreign, reading.units) &&
         foreignBytes >= 2 && foreignBytes > 2 * reading.foreign;
}

// The units are plain text taken two bytes at a time: three in four of the units above U+00FF
// at least are two plain-text bytes, and no byte is the high byte of half of them while
// seldom a low byte, as the row of a script is (the hiragana of Japanese are U+3041-U+3096,
// many of them two printable bytes; a line of underscores has 0x5F in both halves).
bool IsPlainBytesInPairs(const UnitReading& reading) {
  if (reading.wide == 0 || reading.plainPairs * 4 < reading.wide * 3) return false;
  // In a few units a byte stands in one half by chance (four units of "e" in sixteen bytes
  // of English): there, units that are all two plain-text bytes are plain text.
  if (reading.units < kFewestUnitsOfARow && reading.plainPairs == reading.wide) return true;
  const bool scriptRow = reading.mainRow * 2 >= reading.wide &&
                         reading.mainRowAsLow * 4 <= reading.mainRow;
  return !scriptRow;
}

// Units above U+00FF that are all two bytes of single-byte text (no control byte that no text
// holds; letters of a code page and the bytes of UTF-8 sequences are text).
bool IsTextInPairs(const UnitReading& reading) {
  return reading.wide > 0 && reading.textPairs == reading.wide;
}

// The bytes of sample other than its NUL bytes are UTF-8 text: printable ASCII, the control
// characters text holds and whole UTF-8 sequences (the sample may cut one at either end).
bool IsUtf8TextWithNuls(std::string_view sample) {
  std::size_t i = 0;
  // Continuation bytes of a sequence that began before the sample (NUL bytes among them).
  for (std::size_t continuations = 0; i < sample.size() && continuations < 3; ++i) {
    if (sample[i] == '\0') continue;
    if ((static_cast<unsigned char>(sample[i]) & 0xC0) != 0x80) break;
    ++continuations;
  }
  while (i < sample.size()) {
    const auto byte = static_cast<unsigned char>(sample[i++]);
    if (byte < 0x80) {
      if (IsForeignControl(byte) || byte == 0x7F) return false;
      continue;
    }
    const std::size_t length = byte >= 0xC2 && byte <= 0xDF   ? 1
                               : byte >= 0xE0 && byte <= 0xEF ? 2
                               : byte >= 0xF0 && byte <= 0xF4 ? 3
                                                              : 0;
    if (length == 0) return false;
    for (std::size_t k = 0; k < length && i < sample.size(); ++k, ++i) {
      // NUL bytes stand anywhere, in a sequence too.
      while (i < sample.size() && sample[i] == '\0') ++i;
      if (i < sample.size() && (static_cast<unsigned char>(sample[i]) & 0xC0) != 0x80) return false;
    }
  }
  return true;
}

// Too short a sample for the count of foreign units to tell, whose units of a script are not
// nearly all of one (a sample of punctuation and symbols alone is of none).
bool IsShortOfNoOneScript(const UnitReading& reading) {
  return reading.units < kFewestForeignUnitsCounted &&
         reading.mainScript * 4 < reading.scripted * 3;
}

// The fewest letters of a line without a line end that tell its script.
constexpr std::size_t kFewestLineLetters = 4;

// The units of a short sample of one line read as letters of one script: no unit that no text
// holds, no lone surrogate, not plain bytes in pairs.
bool IsLineOfOneScript(const UnitReading& reading) {
  return !reading.loneSurrogate && reading.foreign == 0 && reading.lineEnds == 0 &&
         reading.units < kFewestForeignUnitsCounted && !IsPlainBytesInPairs(reading) &&
         reading.scripted >= kFewestLineLetters && reading.mainScript == reading.scripted;
}

// Whether the units of one byte order read as text and, when they would but for the stronger
// evidence a few stray NUL bytes ask, the rule that refused them.
struct ReadingVerdict {
  bool text = false;
  bool refused = false;  // it would read as text but for the stronger evidence
  EncodingRule refusal = EncodingRule::kBytesReadAsText;
};

ReadingVerdict JudgeReading(const UnitReading& reading, std::size_t foreignBytes) {
  if (!ReadsAsText(reading, foreignBytes)) return {};
  if (IsPlainBytesInPairs(reading)) return {false, true, EncodingRule::kBytesInPairs};
  if (IsShortOfNoOneScript(reading)) return {false, true, EncodingRule::kNoOneScript};
  return {true, false, EncodingRule::kBytesReadAsText};
}

}  // namespace

Utf16Order GuessUtf16Order(std::string_view head) {
  const std::size_t units = head.size() / 2;
  if (units < 2)
    return Utf16Order::kNone;
  std::size_t evenNuls = 0;
  std::size_t oddNuls = 0;
  for (std::size_t i = 0; i + 1 < head.size(); i += 2) {
    evenNuls += head[i] == '\0';
    oddNuls += head[i + 1] == '\0';
  }
  // One half NUL at least every other byte (and in two units at least: one NUL is no
  // pattern), the other at most one NUL for every sixteen of those.
  const auto order = [units](std::size_t nuls, std::size_t others) {
    return nuls >= 2 && nuls * 2 >= units && others * 16 <= nuls;
  };
  if (order(oddNuls, evenNuls))
    return Utf16Order::kLittleEndian;
  if (order(evenNuls, oddNuls))
    return Utf16Order::kBigEndian;
  return Utf16Order::kNone;
}

// GuessUnmarkedEncoding but for short texts with stray NUL bytes.
static EncodingGuess GuessByNulsAndUnits(std::string_view sample) {
  const Utf16Order order = GuessUtf16Order(sample.substr(0, kBinaryCheckBytes));
  // In a few units two or three stray NUL bytes may fill half of one half: the units that
  // hold no NUL byte must then be no two bytes of single-byte text.
  const bool strayNuls = order != Utf16Order::kNone && sample.size() / 2 < kFewestUnitsOfARow &&
                         IsTextInPairs(ReadUnits(sample, order == Utf16Order::kLittleEndian));
  if (order == Utf16Order::kLittleEndian && !strayNuls)
    return {UnmarkedEncoding::kUtf16LE, EncodingRule::kNulBytesInOneHalf};
  if (order == Utf16Order::kBigEndian && !strayNuls)
    return {UnmarkedEncoding::kUtf16BE, EncodingRule::kNulBytesInOneHalf};
  // Nearly every text file ends here: its bytes hold nothing that no text holds.
  const std::size_t foreignBytes = ForeignBytes(sample);
  if (foreignBytes == 0) return {};
  const UnitReading little = ReadUnits(sample, true);
  const UnitReading big = ReadUnits(sample, false);
  const ReadingVerdict littleVerdict = JudgeReading(little, foreignBytes);
  const ReadingVerdict bigVerdict = JudgeReading(big, foreignBytes);
  const bool littleText = littleVerdict.text;
  const bool bigText = bigVerdict.text;
  const bool littleLines = littleText && little.lineEnds > 0;
  const bool bigLines = bigText && big.lineEnds > 0;
  if (littleLines && bigLines) return {UnmarkedEncoding::kUndecided, EncodingRule::kBothOrders};
  if (littleLines) return {UnmarkedEncoding::kUtf16LE, EncodingRule::kUnitsOfOneOrder};
  if (bigLines) return {UnmarkedEncoding::kUtf16BE, EncodingRule::kUnitsOfOneOrder};
  // A line with no line end at all is UTF-16 of the one order whose units are all of one
  // script.
  if (sample.find_first_of("\n\r") == std::string_view::npos) {
    const bool littleLine = IsLineOfOneScript(little);
    if (littleLine != IsLineOfOneScript(big))
      return {littleLine ? UnmarkedEncoding::kUtf16LE : UnmarkedEncoding::kUtf16BE,
              EncodingRule::kLineOfOneScript};
  }
  // Else without line ends only the NUL bytes of blanks, digits and signs, in one half of the
  // bytes, tell UTF-16 from text whose stray NUL and control bytes make units of Chinese
  // characters.
  const auto nulsInOneHalf = [](const UnitReading& reading) {
    return reading.latin >= 2 && reading.rowStarts * 4 <= reading.latin;
  };
  if ((littleText && nulsInOneHalf(little)) || (bigText && nulsInOneHalf(big)))
    return {UnmarkedEncoding::kUndecided, EncodingRule::kNoLineEnds};
  // Single-byte; the rule names the stronger evidence that a reading as text lacked.
  for (const ReadingVerdict& verdict : {littleVerdict, bigVerdict}) {
    if (verdict.refused) return {UnmarkedEncoding::kSingleByte, verdict.refusal};
  }
  return {};
}

EncodingGuess GuessUnmarkedEncoding(std::string_view sample) {
  sample = sample.substr(0, kEncodingSampleBytes);
  const EncodingGuess guess = GuessByNulsAndUnits(sample);
  if (guess.encoding == UnmarkedEncoding::kSingleByte || sample.size() / 2 >= kFewestUnitsOfARow)
    return guess;
  // Too few units for them to tell: a short text whose bytes but its NUL bytes are text stays
  // text, whatever its units would read as; but Latin UTF-16, a NUL byte in every unit, is
  // told by its NUL bytes.
  const Utf16Order order = GuessUtf16Order(sample.substr(0, kBinaryCheckBytes));
  const bool nulInEveryUnit =
      order != Utf16Order::kNone &&
      ReadUnits(sample, order == Utf16Order::kLittleEndian).wide == 0;
  if (!nulInEveryUnit && IsUtf8TextWithNuls(sample))
    return {UnmarkedEncoding::kSingleByte, EncodingRule::kShortTextWithNuls};
  return guess;
}

// Why the units of an undecided file could not be read in one byte order.
static std::string UndecidedReason(EncodingRule rule, std::size_t sampleSize) {
  if (rule == EncodingRule::kBothOrders)
    return "its characters read as UTF-16 of either byte order";
  return "its characters read as UTF-16, but its first " + std::to_string(sampleSize) +
         " bytes hold no UTF-16 line end";
}

ContentVerdict JudgeContent(std::string_view head) {
  const std::string_view sample = head.substr(0, kEncodingSampleBytes);
  head = head.substr(0, kBinaryCheckBytes);
  ContentVerdict verdict;
  if (HasUtf16Mark(head)) {
    verdict.utf16 = true;
    return verdict;
  }
  for (const Signature& signature : kSignatures) {
    if (MatchesSignature(head, signature)) {
      verdict.binary = true;
      verdict.reason = signature.what;
      return verdict;
    }
  }
  // A UTF-8 mark settles the encoding: its NUL bytes are strays, left out as the reader does.
  const EncodingGuess guess =
      head.starts_with("\xEF\xBB\xBF") ? EncodingGuess{} : GuessUnmarkedEncoding(sample);
  switch (guess.rule) {
    case EncodingRule::kBytesReadAsText:
    case EncodingRule::kBytesInPairs:
    case EncodingRule::kNoOneScript:
    case EncodingRule::kShortTextWithNuls:
      break;
    case EncodingRule::kNulBytesInOneHalf: {
      // Latin UTF-16 is judged by its units, whose high bytes are NUL.
      const Utf16Order order = guess.encoding == UnmarkedEncoding::kUtf16LE
                                   ? Utf16Order::kLittleEndian
                                   : Utf16Order::kBigEndian;
      const std::size_t foreign = ForeignUnits(head, order);
      if (!TooManyForeign(foreign, head.size() / 2)) {
        verdict.utf16 = true;
        return verdict;
      }
      verdict.binary = true;
      verdict.reason = std::to_string(foreign) + " of its first " +
                       std::to_string(head.size() / 2) +
                       " characters are control characters that no text holds";
      return verdict;
    }
    case EncodingRule::kUnitsOfOneOrder:
    case EncodingRule::kLineOfOneScript:
      // Its units were found few enough that no text holds.
      verdict.utf16 = true;
      return verdict;
    case EncodingRule::kBothOrders:
    case EncodingRule::kNoLineEnds:
      verdict.binary = true;
      verdict.maybeUtf16 = true;
      verdict.reason = UndecidedReason(guess.rule, sample.size());
      return verdict;
  }
  const auto foreign = static_cast<std::size_t>(
      std::count_if(head.begin(), head.end(),
                     [](char c) { return IsForeignControl(static_cast<unsigned char>(c)); }));
  if (TooManyForeign(foreign, head.size())) {
    verdict.binary = true;
    verdict.reason = std::to_string(foreign) + " of its first " + std::to_string(head.size()) +
                     " bytes are control bytes that no text holds";
    return verdict;
  }
  if (!head.empty() && head.find_first_not_of('\0') == std::string_view::npos) {
    verdict.binary = true;
    verdict.reason = "its first " + std::to_string(head.size()) + " bytes are all NUL bytes";
  }
  return verdict;
}

namespace {

// Counts the NUL bytes of a file block by block and keeps the offset of the first.
class NulCounter {
 public:
  void Add(const char* bytes, std::size_t size) {
    std::size_t from = 0;
    if (count_ == 0) {
      const void* nul = std::memchr(bytes, 0, size);
      if (nul == nullptr) {
        firstOffset_ += static_cast<long long>(size);
        return;
      }
      from = static_cast<std::size_t>(static_cast<const char*>(nul) - bytes);
      firstOffset_ += static_cast<long long>(from);
    }
    count_ += std::count(bytes + from, bytes + size, '\0');
  }
  long long Count() const { return count_; }
  long long FirstOffset() const { return firstOffset_; }

 private:
  long long count_ = 0;
  long long firstOffset_ = 0;
};

// Counts line ends as the reader has them: a CR LF pair is one line end, a lone CR one too;
// a pair may be split between blocks.
class LineEndCounter {
 public:
  void Add(const char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      const char c = bytes[i];
      if (c == '\r' || (c == '\n' && !afterCarriageReturn_))
        ++lineEnds_;
      afterCarriageReturn_ = c == '\r';
    }
  }
  // The line, numbered from 1, of the byte after those counted. A NUL between a CR and its
  // LF belongs to the line the CR ends, as the reader has it.
  long long LineOfNext() const { return afterCarriageReturn_ ? lineEnds_ : lineEnds_ + 1; }

 private:
  long long lineEnds_ = 0;
  bool afterCarriageReturn_ = false;
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

FileContent InspectFile(const char* path) {
  FileContent content;
  OpenedFile opened;
  std::unique_ptr<std::FILE, FileCloser> file(OpenRunFileForReading(path, opened, content.openError));
  if (!file)
    return content;
  content.readable = true;
  constexpr std::size_t kBlock = 1 << 16;
  static_assert(kBlock >= kBinaryCheckBytes && kBlock >= kEncodingSampleBytes,
                "the first block holds the head and the sample");
  // Left unset: only the bytes each read gives are looked at.
  auto block = std::make_unique_for_overwrite<char[]>(kBlock);
  std::size_t got = std::fread(block.get(), 1, kBlock, file.get());
  const std::string_view head(block.get(), got);
  content.verdict = JudgeContent(head);
  if (content.verdict.binary || content.verdict.utf16)
    return content;
  NulCounter counter;
  for (; got > 0; got = std::fread(block.get(), 1, kBlock, file.get()))
    counter.Add(block.get(), got);
  content.nuls.count = counter.Count();
  if (content.nuls.count == 0)
    return content;
  // Only a file holding NUL bytes needs the line of the first: its bytes before that NUL are
  // read again for their line ends, which spares every other file a look at each byte.
  std::rewind(file.get());
  LineEndCounter lines;
  for (long long left = counter.FirstOffset(); left > 0;) {
    const std::size_t want =
        left < static_cast<long long>(kBlock) ? static_cast<std::size_t>(left) : kBlock;
    got = std::fread(block.get(), 1, want, file.get());
    if (got == 0)
      break;
    lines.Add(block.get(), got);
    left -= static_cast<long long>(got);
  }
  content.nuls.firstLine = lines.LineOfNext();
  return content;
}
