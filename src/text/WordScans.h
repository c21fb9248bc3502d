#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Byte scans that look at eight bytes at a time. A text is read in words of eight bytes (with
// memcpy, never past the bytes given), a few bit formulas mark the bytes of a word that
// matter, and the scan ends byte by byte. Every formula and scan of the kind lives here; each
// is compared in its test with a byte-by-byte twin over every short input, in buffers of
// exactly the input's size.
//
// A mark is the high bit of a byte. The bytes of a word are numbered from its low end (the
// first byte of the text is the lowest) only on a little-endian machine: the scans that need
// a byte's place read words there alone and fall back to bytes elsewhere.

inline constexpr std::uint64_t kEachByte = 0x0101010101010101ULL;  // 1 in every byte
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;  // the high bit of every byte
inline constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7FULL;   // every bit but those

// The eight bytes at bytes, as one word.
inline std::uint64_t LoadWord(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The bytes of word that equal c, marked; every other bit clear. No byte carries into the
// next, so the marks are exact and may be counted (CountMarks).
inline std::uint64_t BytesEqual(std::uint64_t word, unsigned char c) {
  const std::uint64_t x = word ^ (kEachByte * c);
  return ~(((x & kLowBits) + kLowBits) | x | kLowBits);
}

// Not 0 when word holds a byte below n (1 <= n <= 0x80): the lowest such byte is marked, and
// the borrow of the subtraction may mark bytes above it too. Good for asking whether there is
// one and for finding the first one (FirstMark), cheaper than BytesEqual.
inline std::uint64_t BytesBelow(std::uint64_t word, unsigned char n) {
  return (word - kEachByte * n) & ~word & kHighBits;
}

// Not 0 when word holds a byte below n (1 <= n <= 0x80) or from 0x80 up; like BytesBelow, the
// marks above the lowest may be false.
inline std::uint64_t BytesBelowOrHigh(std::uint64_t word, unsigned char n) {
  return (word | (word - kEachByte * n)) & kHighBits;
}

// The UTF-8 continuation bytes (0x80 to 0xBF) of word, marked: a continuation byte has its
// high bit set and the next bit clear; the bit shifted into a byte's high bit is its own next
// bit, and the one shifted out of it into the next byte is masked off.
inline std::uint64_t ContinuationBytes(std::uint64_t word) {
  return word & ~(word << 1) & kHighBits;
}

// The number of marked bytes of exact marks: one bit at the low end of each marked byte,
// summed into the top byte by one multiply (at most 8: no carry).
inline int CountMarks(std::uint64_t marks) {
  return static_cast<int>(((marks >> 7) * kEachByte) >> 56);
}

// The place (0-7) of the first byte that is not 0 (a marked byte, in marks) of a word read on
// a little-endian machine; word not 0.
inline std::size_t FirstMark(std::uint64_t word) {
  return static_cast<std::size_t>(std::countr_zero(word)) / 8;
}

// ---- Scans ----

// The count of blanks and tabs that open the size bytes of text. Lines are mostly indented
// with blanks: eight are passed at a time.
inline std::size_t LeadingBlanks(const char* text, std::size_t size) {
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    while (i + 8 <= size) {
      const std::uint64_t other = LoadWord(text + i) ^ (kEachByte * ' ');
      if (other != 0) {
        // The lowest differing byte is the first one that is not a blank; unless it is a
        // tab, it ends the run.
        i += FirstMark(other);
        if (text[i] != '\t')
          return i;
        break;
      }
      i += 8;
    }
  }
  while (i < size && (text[i] == ' ' || text[i] == '\t'))
    ++i;
  return i;
}

// The offset of the first blank or tab in text[from, size), or size when there is none: a
// blank or a tab is a zero byte of the word xor eight blanks or eight tabs.
inline std::size_t NextBlank(const char* text, std::size_t from, std::size_t size) {
  std::size_t i = from;
  if constexpr (std::endian::native == std::endian::little) {
    while (i + 8 <= size) {
      const std::uint64_t word = LoadWord(text + i);
      const std::uint64_t found =
          BytesBelow(word ^ (kEachByte * ' '), 1) | BytesBelow(word ^ (kEachByte * '\t'), 1);
      if (found != 0)
        return i + FirstMark(found);
      i += 8;
    }
  }
  while (i < size && text[i] != ' ' && text[i] != '\t')
    ++i;
  return i;
}

// The offset of the first byte of text[from, size) below n (1 <= n <= 0x80), or size when
// there is none. Text holds few control bytes: the bytes between them go eight at a time.
inline std::size_t NextByteBelow(const char* text, std::size_t from, std::size_t size,
                                 unsigned char n) {
  std::size_t i = from;
  if constexpr (std::endian::native == std::endian::little) {
    while (i + 8 <= size) {
      const std::uint64_t found = BytesBelow(LoadWord(text + i), n);
      if (found != 0)
        return i + FirstMark(found);
      i += 8;
    }
  }
  while (i < size && static_cast<unsigned char>(text[i]) >= n)
    ++i;
  return i;
}

// The offset of the first byte of text[from, size) that is a small ASCII letter ('a' to 'z')
// or from 0x80 up, or size when there is none. A line in capitals, digits and signs is read
// eight bytes at a time: in a word of ASCII bytes, adding 0x1F sets the high bit of a byte
// from 'a' up and adding 0x05 that of one from '{' up, and no byte carries into the next.
inline std::size_t NextSmallLetterOrHighByte(const char* text, std::size_t from,
                                             std::size_t size) {
  std::size_t i = from;
  if constexpr (std::endian::native == std::endian::little) {
    while (i + 8 <= size) {
      const std::uint64_t word = LoadWord(text + i);
      if ((word & kHighBits) != 0)
        break;
      const std::uint64_t small =
          (word + kEachByte * 0x1F) & ~(word + kEachByte * 0x05) & kHighBits;
      if (small != 0)
        return i + FirstMark(small);
      i += 8;
    }
  }
  while (i < size) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80 || (byte >= 'a' && byte <= 'z'))
      break;
    ++i;
  }
  return i;
}

// Whether the size bytes of text hold a byte from 0x80 up. Most texts hold none and are read
// whole: the words are or-ed together and looked at once.
inline bool HoldsHighByte(const char* text, std::size_t size) {
  std::uint64_t seen = 0;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8)
    seen |= LoadWord(text + i);
  for (; i < size; ++i)
    seen |= static_cast<unsigned char>(text[i]);
  return (seen & kHighBits) != 0;
}

// The offset of the first byte of text[from, length) at 0x80 or above, or length when there
// is none. Most text is ASCII throughout, so the conversions of high bytes start here and
// eight bytes are looked at a time.
inline int FindHighByte(const char* text, int from, int length) {
  int i = from;
  for (; i + 8 <= length; i += 8) {
    if ((LoadWord(text + i) & kHighBits) != 0)
      break;
  }
  while (i < length && static_cast<unsigned char>(text[i]) < 0x80)
    ++i;
  return i;
}

// Whether the size bytes of text hold a byte equal to a, b or c. Sixteen bytes are compared
// at once where the machine has the instructions, the last sixteen of a text with a load that
// overlaps the one before; a text shorter than sixteen bytes, and every text elsewhere, goes
// eight bytes a step.
inline bool HoldsAnyOf(const char* text, std::size_t size, char a, char b, char c) {
#if defined(__SSE2__)
  if (size >= 16) {
    const __m128i wantA = _mm_set1_epi8(a);
    const __m128i wantB = _mm_set1_epi8(b);
    const __m128i wantC = _mm_set1_epi8(c);
    const auto holds = [&](std::size_t at) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
      const __m128i found = _mm_or_si128(
          _mm_or_si128(_mm_cmpeq_epi8(chunk, wantA), _mm_cmpeq_epi8(chunk, wantB)),
          _mm_cmpeq_epi8(chunk, wantC));
      return _mm_movemask_epi8(found) != 0;
    };
    for (std::size_t at = 0; at + 16 < size; at += 16) {
      if (holds(at))
        return true;
    }
    return holds(size - 16);
  }
#endif
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    const std::uint64_t word = LoadWord(text + i);
    if ((BytesEqual(word, static_cast<unsigned char>(a)) |
         BytesEqual(word, static_cast<unsigned char>(b)) |
         BytesEqual(word, static_cast<unsigned char>(c))) != 0)
      return true;
  }
  for (; i < size; ++i) {
    if (text[i] == a || text[i] == b || text[i] == c)
      return true;
  }
  return false;
}

// How many of the size bytes of text equal c.
inline std::size_t CountByte(const char* text, std::size_t size, char c) {
  std::size_t n = 0;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8)
    n += static_cast<std::size_t>(
        CountMarks(BytesEqual(LoadWord(text + i), static_cast<unsigned char>(c))));
  for (; i < size; ++i)
    n += text[i] == c ? 1 : 0;
  return n;
}

// How many of the size bytes of text are UTF-8 continuation bytes (0x80 to 0xBF).
inline std::size_t CountContinuationBytes(const char* text, std::size_t size) {
  std::size_t n = 0;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8)
    n += static_cast<std::size_t>(CountMarks(ContinuationBytes(LoadWord(text + i))));
  for (; i < size; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    n += byte >= 0x80 && byte <= 0xBF ? 1 : 0;
  }
  return n;
}

// ---- Blocks of sixty-four bytes ----

// Sixty-four bytes of a text, asked which of them equal a byte: the answer is a word with one
// bit for each byte, the first byte's the lowest, so that runs and neighbours of such bytes are
// found with shifts and counted with popcount. A block of fewer bytes (the end of a text) is a
// copy filled up with zero bytes, so nothing is read past the text; a zero byte is never asked
// for. Sixteen bytes are compared at once where the machine has the instructions.
class ByteBlock {
 public:
  // The bytes text[0, size), or the first sixty-four of them.
  ByteBlock(const char* text, std::size_t size) : bytes_(text) {
    if (size < 64) {
      std::memcpy(copy_, text, size);
      bytes_ = copy_;
    }
  }
  ByteBlock(const ByteBlock&) = delete;
  ByteBlock& operator=(const ByteBlock&) = delete;

  // The bytes equal to c (not 0), one bit each.
  std::uint64_t Equal(char c) const {
    std::uint64_t bits = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(c);
    for (int i = 0; i < 4; ++i) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes_ + 16 * i));
      const auto found = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted)));
      bits |= static_cast<std::uint64_t>(found) << (16 * i);
    }
#else
    for (int i = 0; i < 64; ++i)
      bits |= static_cast<std::uint64_t>(bytes_[i] == c) << i;
#endif
    return bits;
  }

 private:
  alignas(16) char copy_[64] = {};
  const char* bytes_;
};
