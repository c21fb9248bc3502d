#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Whether a file is text at all, judged by its content. A file is not text when it starts
// with the signature of a known binary format (a program, an image, an archive), when its
// first bytes hold a share of control bytes that no text holds, or when they are nothing but
// NUL bytes. NUL bytes alone do not make a file binary: old documents pad their pages with
// them, and the reader leaves them out. Printer codes (escape sequences, backspace, bell,
// form feed) are text. UTF-16 text carries NUL bytes and is recognised by its byte-order
// mark, or without one by its NUL bytes or its units (GuessUnmarkedEncoding); a file whose
// units read as UTF-16 text of no byte order that can be told is refused as such.

// How much of a file the verdict reads.
inline constexpr std::size_t kBinaryCheckBytes = 8192;

// Control bytes that no text holds, per this many bytes of the checked head, make a file
// binary (compressed data holds about 86 per 1,000, real text none).
inline constexpr std::size_t kControlBytesPerThousand = 10;
// ... when there are at least this many of them: a short text with a stray byte stays text.
inline constexpr std::size_t kFewestControlBytes = 16;
// The fewest units of a sample in which the count of foreign units can tell text from what
// is not text: below, kControlBytesPerThousand of them is less than kFewestControlBytes.
inline constexpr std::size_t kFewestForeignUnitsCounted =
    kFewestControlBytes * 1000 / kControlBytesPerThousand;

// What a check found. reason is empty for text; otherwise it says in a few words what the
// file is ("an ELF program", "380 of its first 8192 bytes are control bytes that no text
// holds").
struct ContentVerdict {
  bool binary = false;
  // Refused because it may be UTF-16 without a byte-order mark, of no byte order that can be
  // told (binary is set too; reason says why).
  bool maybeUtf16 = false;
  // The file is UTF-16 text, by its mark or by GuessUnmarkedEncoding.
  bool utf16 = false;
  std::string reason;
};

// Which byte order the first bytes of a file without a byte-order mark have as UTF-16.
enum class Utf16Order { kNone, kLittleEndian, kBigEndian };
// UTF-16 text without a mark is told by its NUL bytes: the high byte of every unit below
// U+0100 (Latin letters, digits, blanks and line ends) is NUL, so that nearly all the NUL
// bytes of head stand at odd offsets (little-endian) or at even ones (big-endian), and they
// fill at least half of that half (a text mostly of the first 256 characters, as Latin text
// with a few Cyrillic words or signs is). Single-byte text has none, and the NUL padding of
// old documents comes in runs that fill both halves alike. kNone for fewer than two units.
Utf16Order GuessUtf16Order(std::string_view head);

// How much of a file the guess of the encoding of a file without a byte-order mark reads.
inline constexpr std::size_t kEncodingSampleBytes = std::size_t{1} << 16;

// How a file without a byte-order mark reads, and the rule that decided.
enum class UnmarkedEncoding { kSingleByte, kUtf16LE, kUtf16BE, kUndecided };
enum class EncodingRule {
  // Single-byte (or UTF-8): no reading as UTF-16 holds clearly less that no text holds.
  kBytesReadAsText,
  // UTF-16: nearly all its NUL bytes stand in one half of the bytes (GuessUtf16Order).
  kNulBytesInOneHalf,
  // UTF-16: its units read as text of one byte order (below), with line ends of that order.
  kUnitsOfOneOrder,
  // Undecided: its units read as text with line ends in either byte order.
  kBothOrders,
  // Undecided: its units read as text, but the sample holds no UTF-16 line end.
  kNoLineEnds,
  // UTF-16: a short sample of one line without a line end whose units in one byte order are
  // letters of one script, and in the other are not.
  kLineOfOneScript,
  // Single-byte: its units read as text only as plain bytes taken two at a time (the letters
  // of English text make Chinese characters) with a few stray NUL bytes among them.
  kBytesInPairs,
  // Single-byte: a sample too short for the count of foreign units to tell, whose units are
  // of no one script (the bytes of UTF-8 text make private-use, Chinese and Korean units).
  kNoOneScript,
  // Single-byte: a sample too short for its units to tell (fewer than 16), whose bytes but its
  // NUL bytes are UTF-8 text (printable ASCII, the control characters text holds, whole UTF-8
  // sequences): a few stray NUL bytes do not make it UTF-16.
  kShortTextWithNuls,
};
struct EncodingGuess {
  UnmarkedEncoding encoding = UnmarkedEncoding::kSingleByte;
  EncodingRule rule = EncodingRule::kBytesReadAsText;
};
// The encoding of a file without a byte-order mark, judged by sample, its first bytes (at
// most kEncodingSampleBytes are read). Latin UTF-16 is told by GuessUtf16Order over the first
// kBinaryCheckBytes. Text of other scripts has few NUL bytes, so its units are read in each
// byte order: they read as text when no surrogate stands alone (the sample may cut the last
// pair) and few are NUL, control characters (C0 but those text holds, C1) or unassigned
// (UnassignedTable.h), while the bytes read as single-byte text hold at least two and more
// than twice as many foreign control bytes and lone NUL bytes (a Cyrillic or Greek letter has
// a control byte, Chinese text lone NULs and control bytes; the NUL padding of old documents
// comes in runs, a stray NUL alone). UTF-16 of one order holds line ends of that order, units
// 0x000A or 0x000D; the other order then reads 0x0A00 or 0x0D00, which no text holds.
// Stronger evidence is asked where a few stray NUL bytes could make the rest look like UTF-16:
// units above U+00FF that are nearly all two bytes of plain text (printable ASCII, the control
// characters text holds, NUL), with no byte that stands in one half of them as the row of a
// script does (U+30xx of Japanese kana, U+09xx of Devanagari), are plain text; and a sample of
// fewer than kFewestForeignUnitsCounted units reads as UTF-16 only when its units above U+00FF
// (punctuation and symbols aside) are nearly all of one script. A short sample with a stray
// NUL or control byte and no line end at all (one line of Chinese without blanks) is UTF-16
// when its units of one byte order, and not of the other, are four letters or more, all of
// one script, with no unit that no text holds.
EncodingGuess GuessUnmarkedEncoding(std::string_view sample);

// The verdict over head, the first bytes of a file: the signatures and control bytes of the
// first kBinaryCheckBytes, the encoding by the first kEncodingSampleBytes. A UTF-8 byte-order
// mark settles the encoding: such a file is never taken for UTF-16.
ContentVerdict JudgeContent(std::string_view head);

// The NUL bytes of a file that is text: their count and the line of the first, numbered from
// 1 as the reader numbers lines (a line ends at LF, CR LF or a lone CR); 0 when none.
struct NulBytes {
  long long count = 0;
  long long firstLine = 0;
};

// What a file holds: the verdict on its head and, for a file that is text and not UTF-16
// (whose NUL bytes are part of its encoding, with a mark or without), its NUL bytes over the
// whole file.
struct FileContent {
  bool readable = false;
  // Why it could not be read: an errno or a FileRefusal (text/TextFile.h); 0 when it was.
  int openError = 0;
  ContentVerdict verdict;
  NulBytes nuls;
};

// The content of the file at path; readable false (and nothing else found) when it cannot be
// opened, or may not be read: it is opened as every reader of the run opens a file
// (OpenRunFileForReading), so that a pipe put at its name holds nothing up and the version
// it reads is the one the conversion's passes must find. Reads the file once, in blocks.
FileContent InspectFile(const char* path);
