#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The count of blanks and tabs that open the size bytes of text. Lines are mostly indented
// with blanks: they are passed over eight at a time, read with memcpy inside the bytes given.
inline std::size_t LeadingBlanks(const char* text, std::size_t size) {
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    while (i + 8 <= size) {
      std::uint64_t bytes;
      std::memcpy(&bytes, text + i, sizeof bytes);
      const std::uint64_t other = bytes ^ kBlanks;
      if (other != 0) {
        // The lowest differing byte is the first one that is not a blank; unless it is a
        // tab, it ends the run.
        i += static_cast<std::size_t>(std::countr_zero(other)) / 8;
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

// The offset of the first blank or tab in text[from, size), or size when there is none. A
// word is looked at eight bytes at a time: a byte that is a blank or a tab is a zero byte of
// the word xor eight blanks or eight tabs, and the lowest zero byte found is the first.
inline std::size_t NextBlank(const char* text, std::size_t from, std::size_t size) {
  std::size_t i = from;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const auto zeroBytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    while (i + 8 <= size) {
      std::uint64_t bytes;
      std::memcpy(&bytes, text + i, sizeof bytes);
      const std::uint64_t found = zeroBytes(bytes ^ (kOnes * ' ')) | zeroBytes(bytes ^ (kOnes * '\t'));
      if (found != 0)
        return i + static_cast<std::size_t>(std::countr_zero(found)) / 8;
      i += 8;
    }
  }
  while (i < size && text[i] != ' ' && text[i] != '\t')
    ++i;
  return i;
}
