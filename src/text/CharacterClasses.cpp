/*
 * Answers what a code point is and how wide it is, and reads the bytes beyond ASCII of a document
 * in its character set. ClassOfCodePoint takes ASCII from kAsciiClasses and bisects the sorted
 * kRanges for the rest; some cased ranges class a capital or a small letter by whether the code
 * point is even or odd. ColumnsOfCodePoint uses those classes and the sorted kWide list. At and
 * Before, inline in the header, call AtBeyondAscii and BeforeBeyondAscii only for a byte from
 * 0x80; Count and Columns step through text by the bytes At reports.
 */
#include "text/CharacterClasses.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "text/CharacterUtils.h"
#include "text/CodePageText.h"

using C = CharClass;

namespace {

// How the characters of a range are classed: all alike, or in pairs of a capital and its small
// letter starting at an even or at an odd code point.
enum class Pairs : std::uint8_t { None, EvenUpper, OddUpper };

// With Pairs::EvenUpper an even code point is Upper and an odd one Lower (0x0100 Upper, 0x0101
// Lower); OddUpper is the reverse (0x0139 Upper, 0x013A Lower).
struct ClassRange {
  char32_t first;
  char32_t last;
  CharClass kind;  // of every character, or the letters' class where pairs alternate
  Pairs pairs;
};

}  // namespace

// Sorted, without overlaps; a code point in no range is Other. Ranges are the letters,
// digits, punctuation, blanks and marks of the scripts a document is likely to hold.
static constexpr ClassRange kRanges[] = {
    {0x00A0, 0x00A0, C::Space, Pairs::None},
    {0x00A1, 0x00A1, C::Punctuation, Pairs::None},
    {0x00A7, 0x00A7, C::Punctuation, Pairs::None},
    {0x00AA, 0x00AA, C::Letter, Pairs::None},
    {0x00AB, 0x00AB, C::Punctuation, Pairs::None},
    {0x00B5, 0x00B5, C::Lower, Pairs::None},
    {0x00B6, 0x00B7, C::Punctuation, Pairs::None},
    {0x00BA, 0x00BA, C::Letter, Pairs::None},
    {0x00BB, 0x00BB, C::Punctuation, Pairs::None},
    {0x00BF, 0x00BF, C::Punctuation, Pairs::None},
    {0x00C0, 0x00D6, C::Upper, Pairs::None},
    {0x00D8, 0x00DE, C::Upper, Pairs::None},
    {0x00DF, 0x00F6, C::Lower, Pairs::None},
    {0x00F8, 0x00FF, C::Lower, Pairs::None},
    // Latin Extended-A and -B.
    {0x0100, 0x0137, C::Upper, Pairs::EvenUpper},
    {0x0138, 0x0138, C::Lower, Pairs::None},
    {0x0139, 0x0148, C::Upper, Pairs::OddUpper},
    {0x0149, 0x0149, C::Lower, Pairs::None},
    {0x014A, 0x0177, C::Upper, Pairs::EvenUpper},
    {0x0178, 0x0178, C::Upper, Pairs::None},
    {0x0179, 0x017E, C::Upper, Pairs::OddUpper},
    {0x017F, 0x0180, C::Lower, Pairs::None},
    {0x0181, 0x01CC, C::Letter, Pairs::None},
    {0x01CD, 0x01DC, C::Upper, Pairs::OddUpper},
    {0x01DD, 0x01DD, C::Lower, Pairs::None},
    {0x01DE, 0x01EF, C::Upper, Pairs::EvenUpper},
    {0x01F0, 0x01F3, C::Letter, Pairs::None},
    {0x01F4, 0x024F, C::Upper, Pairs::EvenUpper},
    {0x0250, 0x02AF, C::Lower, Pairs::None},  // IPA
    {0x02B0, 0x02C1, C::Letter, Pairs::None},
    {0x0300, 0x036F, C::Mark, Pairs::None},
    // Greek.
    {0x0370, 0x0373, C::Upper, Pairs::EvenUpper},
    {0x037E, 0x037E, C::Punctuation, Pairs::None},
    {0x0386, 0x0386, C::Upper, Pairs::None},
    {0x0387, 0x0387, C::Punctuation, Pairs::None},
    {0x0388, 0x038F, C::Upper, Pairs::None},
    {0x0390, 0x0390, C::Lower, Pairs::None},
    {0x0391, 0x03AB, C::Upper, Pairs::None},
    {0x03AC, 0x03D7, C::Lower, Pairs::None},
    {0x03D8, 0x03EF, C::Upper, Pairs::EvenUpper},
    {0x03F0, 0x03FF, C::Lower, Pairs::None},
    // Cyrillic.
    {0x0400, 0x042F, C::Upper, Pairs::None},
    {0x0430, 0x045F, C::Lower, Pairs::None},
    {0x0460, 0x0481, C::Upper, Pairs::EvenUpper},
    {0x0483, 0x0489, C::Mark, Pairs::None},
    {0x048A, 0x04BF, C::Upper, Pairs::EvenUpper},
    {0x04C0, 0x04C0, C::Upper, Pairs::None},
    {0x04C1, 0x04CE, C::Upper, Pairs::OddUpper},
    {0x04CF, 0x04CF, C::Lower, Pairs::None},
    {0x04D0, 0x052F, C::Upper, Pairs::EvenUpper},
    // Armenian.
    {0x0531, 0x0556, C::Upper, Pairs::None},
    {0x0559, 0x0559, C::Letter, Pairs::None},
    {0x055A, 0x055F, C::Punctuation, Pairs::None},
    {0x0561, 0x0587, C::Lower, Pairs::None},
    {0x0589, 0x058A, C::Punctuation, Pairs::None},
    // Hebrew and Arabic.
    {0x0591, 0x05BD, C::Mark, Pairs::None},
    {0x05BE, 0x05BE, C::Punctuation, Pairs::None},
    {0x05BF, 0x05C7, C::Mark, Pairs::None},
    {0x05D0, 0x05F2, C::Letter, Pairs::None},
    {0x05F3, 0x05F4, C::Punctuation, Pairs::None},
    {0x060C, 0x060D, C::Punctuation, Pairs::None},
    {0x061B, 0x061F, C::Punctuation, Pairs::None},
    {0x0620, 0x064A, C::Letter, Pairs::None},
    {0x064B, 0x065F, C::Mark, Pairs::None},
    {0x066A, 0x066D, C::Punctuation, Pairs::None},
    {0x066E, 0x06D3, C::Letter, Pairs::None},
    {0x06D4, 0x06D4, C::Punctuation, Pairs::None},
    // Devanagari.
    {0x0900, 0x0903, C::Mark, Pairs::None},
    {0x0904, 0x0939, C::Letter, Pairs::None},
    {0x093A, 0x094F, C::Mark, Pairs::None},
    {0x0950, 0x0950, C::Letter, Pairs::None},
    {0x0951, 0x0957, C::Mark, Pairs::None},
    {0x0958, 0x0961, C::Letter, Pairs::None},
    {0x0962, 0x0963, C::Mark, Pairs::None},
    {0x0964, 0x0965, C::Punctuation, Pairs::None},
    // Thai.
    {0x0E01, 0x0E30, C::Letter, Pairs::None},
    {0x0E31, 0x0E31, C::Mark, Pairs::None},
    {0x0E32, 0x0E33, C::Letter, Pairs::None},
    {0x0E34, 0x0E3A, C::Mark, Pairs::None},
    {0x0E40, 0x0E46, C::Letter, Pairs::None},
    {0x0E47, 0x0E4E, C::Mark, Pairs::None},
    {0x0E4F, 0x0E4F, C::Punctuation, Pairs::None},
    // Georgian and Hangul Jamo.
    {0x10A0, 0x10C5, C::Upper, Pairs::None},
    {0x10D0, 0x10FA, C::Letter, Pairs::None},
    {0x1100, 0x11FF, C::Letter, Pairs::None},
    {0x1AB0, 0x1AFF, C::Mark, Pairs::None},
    {0x1DC0, 0x1DFF, C::Mark, Pairs::None},
    // Latin Extended Additional and Greek Extended (its capitals are read as small letters).
    {0x1E00, 0x1E95, C::Upper, Pairs::EvenUpper},
    {0x1E96, 0x1E9D, C::Lower, Pairs::None},
    {0x1E9E, 0x1E9E, C::Upper, Pairs::None},
    {0x1E9F, 0x1E9F, C::Lower, Pairs::None},
    {0x1EA0, 0x1EFF, C::Upper, Pairs::EvenUpper},
    {0x1F00, 0x1FFC, C::Lower, Pairs::None},
    // General Punctuation.
    {0x2000, 0x200A, C::Space, Pairs::None},
    {0x2010, 0x2027, C::Punctuation, Pairs::None},
    {0x2028, 0x2029, C::Space, Pairs::None},
    {0x202F, 0x202F, C::Space, Pairs::None},
    {0x2030, 0x205E, C::Punctuation, Pairs::None},
    {0x205F, 0x205F, C::Space, Pairs::None},
    {0x20D0, 0x20FF, C::Mark, Pairs::None},
    // Box drawing and blocks: the strokes of rules and frames.
    {0x2500, 0x259F, C::Punctuation, Pairs::None},
    {0x2C00, 0x2C2F, C::Upper, Pairs::None},
    {0x2C30, 0x2C5F, C::Lower, Pairs::None},
    {0x2E00, 0x2E4F, C::Punctuation, Pairs::None},
    // CJK.
    {0x2E80, 0x2FDF, C::Letter, Pairs::None},
    {0x3000, 0x3000, C::Space, Pairs::None},
    {0x3001, 0x3003, C::Punctuation, Pairs::None},
    {0x3005, 0x3007, C::Letter, Pairs::None},
    {0x3008, 0x3011, C::Punctuation, Pairs::None},
    {0x3014, 0x301F, C::Punctuation, Pairs::None},
    {0x3021, 0x3029, C::Letter, Pairs::None},
    {0x302A, 0x302F, C::Mark, Pairs::None},
    {0x3030, 0x3030, C::Punctuation, Pairs::None},
    {0x3031, 0x303C, C::Letter, Pairs::None},
    {0x303D, 0x303D, C::Punctuation, Pairs::None},
    {0x3041, 0x3096, C::Letter, Pairs::None},
    {0x3099, 0x309A, C::Mark, Pairs::None},
    {0x309D, 0x309F, C::Letter, Pairs::None},
    {0x30A0, 0x30A0, C::Punctuation, Pairs::None},
    {0x30A1, 0x30FA, C::Letter, Pairs::None},
    {0x30FB, 0x30FB, C::Punctuation, Pairs::None},
    {0x30FC, 0x30FF, C::Letter, Pairs::None},
    {0x3105, 0x318E, C::Letter, Pairs::None},
    {0x31A0, 0x31FF, C::Letter, Pairs::None},
    {0x3400, 0x4DBF, C::Letter, Pairs::None},
    {0x4E00, 0x9FFF, C::Letter, Pairs::None},
    {0xA000, 0xA48C, C::Letter, Pairs::None},
    {0xA640, 0xA66D, C::Upper, Pairs::EvenUpper},
    {0xA722, 0xA76F, C::Upper, Pairs::EvenUpper},
    {0xAC00, 0xD7A3, C::Letter, Pairs::None},
    {0xF900, 0xFAFF, C::Letter, Pairs::None},
    {0xFE00, 0xFE0F, C::Mark, Pairs::None},
    {0xFE10, 0xFE19, C::Punctuation, Pairs::None},
    {0xFE20, 0xFE2F, C::Mark, Pairs::None},
    {0xFE30, 0xFE6B, C::Punctuation, Pairs::None},
    // Full-width and half-width forms.
    {0xFF01, 0xFF0F, C::Punctuation, Pairs::None},
    {0xFF10, 0xFF19, C::Digit, Pairs::None},
    {0xFF1A, 0xFF20, C::Punctuation, Pairs::None},
    {0xFF21, 0xFF3A, C::Upper, Pairs::None},
    {0xFF3B, 0xFF40, C::Punctuation, Pairs::None},
    {0xFF41, 0xFF5A, C::Lower, Pairs::None},
    {0xFF5B, 0xFF65, C::Punctuation, Pairs::None},
    {0xFF66, 0xFFDC, C::Letter, Pairs::None},
    {0x20000, 0x3FFFD, C::Letter, Pairs::None},
};

// Checks that each range has first <= last and starts after the end of the one before. The
// static_assert below turns any edit to kRanges that breaks this into a build error, since
// std::upper_bound in ClassOfCodePoint needs sorted ranges that do not overlap.
static constexpr bool RangesAreSorted() {
  for (std::size_t i = 0; i < std::size(kRanges); ++i) {
    if (kRanges[i].first > kRanges[i].last)
      return false;
    if (i > 0 && kRanges[i - 1].last >= kRanges[i].first)
      return false;
  }
  return true;
}
static_assert(RangesAreSorted(), "kRanges is searched by bisection");

CharClass ClassOfCodePoint(char32_t c) {
  if (c < 0x80)
    return kAsciiClasses[c];
  // Finds the first range whose first is above c. Only the range before it can hold c. For 0x00E9
  // that range is {0x00DF, 0x00F6}, so the result is Lower. For 0x00A5 it is {0x00A1, 0x00A1},
  // which ends below c, so the result is Other.
  const auto* range = std::upper_bound(std::begin(kRanges), std::end(kRanges), c,
                                       [](char32_t code, const ClassRange& r) { return code < r.first; });
  // c lies below the first range, which starts at 0x00A0, so 0x80-0x9F are Other.
  if (range == std::begin(kRanges))
    return C::Other;
  --range;
  if (c > range->last)
    return C::Other;
  // Only this switch reads pairs. kind holds the letters' class for a pairs range, and it is
  // returned when pairs is None.
  switch (range->pairs) {
    case Pairs::None:
      return range->kind;
    case Pairs::EvenUpper:
      return (c & 1) == 0 ? C::Upper : C::Lower;
    case Pairs::OddUpper:
      return (c & 1) != 0 ? C::Upper : C::Lower;
  }
  // Reached only when pairs holds a value outside the enumerators.
  return range->kind;
}

namespace {

struct WideRange {
  char32_t first;
  char32_t last;
};

}  // namespace

// The wide characters of East Asian scripts, sorted.
static constexpr WideRange kWide[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF}, {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFD},
};

// Every code point below 0x300 takes one column, the ASCII controls as well, because combining
// marks start at 0x300. Marks, wherever kRanges has them (0x302A-0x302F inside a wide range among
// them), and U+200B-U+200F take none. These tests come before the wide check.
int ColumnsOfCodePoint(char32_t c) {
  if (c < 0x300)
    return 1;
  if (ClassOfCodePoint(c) == C::Mark || (c >= 0x200B && c <= 0x200F))
    return 0;
  // kWide is sorted, so once c lies below a range's first, no later range can hold it. For 0x3042
  // the loop passes {0x1100, 0x115F} and {0x2E80, 0x303E}, then finds it in {0x3041, 0x33FF} and
  // returns 2.
  for (const WideRange& r : kWide) {
    if (c < r.first)
      return 1;
    if (c <= r.last)
      return 2;
  }
  return 1;
}

// A UTF-8 byte-order mark wins over any name. An empty name gives the unknown set, which reads
// UTF-8 and otherwise Windows-1252. A name that none of the tests below match gives the opaque
// set, whose bytes beyond ASCII are Other.
const CharacterSet& CharacterSet::Of(const TextString& encodingName, bool utf8Input) {
  if (utf8Input)
    return kUtf8Characters;
  if (encodingName.IsEmpty())
    return kUnknownCharacters;
  const auto is = [&](const char* name) { return encodingName.Compare(name, 0, 0) != 0; };
  if (is("utf-8"))
    return kUtf8Characters;
  if (is("windows-1252") || is("iso-8859-1") || is("ascii") || is("us-ascii"))
    return kWindows1252Characters;
  if (is("windows-1251"))
    return kWindows1251Characters;
  return kOpaqueCharacters;
}

// With codePage_ 0 (the UTF-8 and opaque sets) the byte stands as its own code point, classed
// Other, so IsAscii stays false for it. Otherwise the code page maps the byte to a code point,
// which is then classed like any other.
Character CharacterSet::Single(unsigned char byte) const {
  if (codePage_ == 0)
    return {byte, C::Other, 1};
  const auto code = static_cast<char32_t>(CodePageCodePoint(byte, codePage_));
  return {code, ClassOfCodePoint(code), 1};
}

// A UTF-8 read is tried only for the UTF-8 and unknown sets. A positive length is a whole sequence
// and becomes bytes. On failure the UTF-8 set returns the lone byte as Other with bytes 1, so that
// callers still advance. The unknown set falls through to Single, which reads the byte through
// code page 1252.
Character CharacterSet::AtBeyondAscii(std::string_view text, std::size_t at) const {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (encoding_ == Encoding::Utf8 || encoding_ == Encoding::Utf8ElseWindows1252) {
    int code = 0;
    const int length = DecodeUtf8Sequence(reinterpret_cast<const unsigned char*>(text.data()) + at,
                                          static_cast<int>(text.size() - at), code);
    if (length > 0) {
      const auto c = static_cast<char32_t>(code);
      return {c, ClassOfCodePoint(c), static_cast<std::uint8_t>(length)};
    }
    if (encoding_ == Encoding::Utf8)
      return {byte, C::Other, 1};
  }
  return Single(byte);
}

// Steps back from the last byte over continuation bytes (10xxxxxx) to a likely lead byte, then
// reads forward with At. The read counts only if it is a sequence of two bytes or more that ends
// exactly at end.
Character CharacterSet::BeforeBeyondAscii(std::string_view text, std::size_t end) const {
  const auto last = static_cast<unsigned char>(text[end - 1]);
  if (encoding_ == Encoding::Utf8 || encoding_ == Encoding::Utf8ElseWindows1252) {
    // A UTF-8 sequence is at most four bytes: its lead lies within three bytes before its last.
    std::size_t start = end - 1;
    // Never goes before the start of text, and goes back at most three bytes. For C3 A9 with end
    // 2, start moves to 0 and At reads two bytes, so é is returned. A lone A9 stops at start 0 and
    // reads one byte, which fails the test below.
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
      --start;
    const Character c = At(text, start);
    if (start + c.bytes == end && c.bytes > 1)
      return c;
    if (encoding_ == Encoding::Utf8)
      return {last, C::Other, 1};
  }
  return Single(last);
}

// At always reports at least one byte, so the loop ends. A byte that no sequence reads counts as
// one character.
int CharacterSet::Count(std::string_view text) const {
  int count = 0;
  for (std::size_t at = 0; at < text.size(); at += At(text, at).bytes)
    ++count;
  return count;
}

// An ASCII byte counts as one column, tab and control bytes too. Any other character goes by
// ColumnsOfCodePoint: for the opaque set a byte from 0x80 stands as a code point below 0x300, so
// it takes one column.
int CharacterSet::Columns(std::string_view text) const {
  int columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Character c = At(text, at);
    columns += c.IsAscii() ? 1 : ColumnsOfCodePoint(c.codePoint);
    at += c.bytes;
  }
  return columns;
}
