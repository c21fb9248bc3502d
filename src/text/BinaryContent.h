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
// mark, or without one by where its NUL bytes stand (GuessUtf16Order).

// How much of a file the verdict reads.
inline constexpr std::size_t kBinaryCheckBytes = 8192;

// Control bytes that no text holds, per this many bytes of the checked head, make a file
// binary (compressed data holds about 86 per 1,000, real text none).
inline constexpr std::size_t kControlBytesPerThousand = 10;
// ... when there are at least this many of them: a short text with a stray byte stays text.
inline constexpr std::size_t kFewestControlBytes = 16;

// What a check found. reason is empty for text; otherwise it says in a few words what the
// file is ("an ELF program", "380 of its first 8192 bytes are control bytes that no text
// holds").
struct ContentVerdict {
  bool binary = false;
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

// The verdict over head, the first bytes of a file (at most kBinaryCheckBytes are read).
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
  ContentVerdict verdict;
  NulBytes nuls;
};

// The content of the file at path; readable false (and nothing else found) when it cannot be
// opened. Reads the file once, in blocks.
FileContent InspectFile(const char* path);
