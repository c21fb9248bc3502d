#pragma once

#include <cstddef>
#include <string_view>

#include "text/WordScans.h"

// The blanks, ends and first word of a line's text, as the measure (LineShape) and every test
// of the analysis read them: blanks are spaces and tabs.

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The bytes of the blank that starts at i: 1 for a blank or a tab, 2 for a no-break space in
// UTF-8 (C2 A0, as generated documents set it between a section number and its title), 3 for
// an ideographic space in UTF-8 (E3 80 80, the blank of Chinese and Japanese text), else 0.
// Words are split at any of them.
inline std::size_t BlankBytesAt(std::string_view text, std::size_t i) {
  if (IsBlank(text[i]))
    return 1;
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead == 0xC2)
    return i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0 ? 2 : 0;
  const bool ideographicSpace = lead == 0xE3 && i + 2 < text.size() &&
                                static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                                static_cast<unsigned char>(text[i + 2]) == 0x80;
  return ideographicSpace ? 3 : 0;
}

// The bytes of the blank that ends at end (0 < end <= text.size()), as BlankBytesAt reads
// blanks; 0 where no blank ends there.
inline std::size_t BlankBytesBefore(std::string_view text, std::size_t end) {
  if (IsBlank(text[end - 1]))
    return 1;
  if (static_cast<unsigned char>(text[end - 1]) < 0x80)
    return 0;
  if (end >= 2 && BlankBytesAt(text, end - 2) == 2)
    return 2;
  return end >= 3 && BlankBytesAt(text, end - 3) == 3 ? 3 : 0;
}

// Inlined at every use: most texts are left at their first byte, where a call would cost
// more than the look.
[[gnu::always_inline]] inline std::string_view LeftTrimmed(std::string_view text) {
  if (text.empty() || !IsBlank(text[0]))
    return text;
  return text.substr(LeadingBlanks(text.data(), text.size()));
}

// Whether text holds blanks alone (or nothing): Trimmed(text) would be empty, found without
// looking for where its text ends.
[[gnu::always_inline]] inline bool HoldsBlanksAlone(std::string_view text) {
  return LeftTrimmed(text).empty();
}

// Inlined at every use: for most texts the call would cost more than the trimming.
[[gnu::always_inline]] inline std::string_view Trimmed(std::string_view text) {
  text = LeftTrimmed(text);
  std::size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1]))
    --end;
  return text.substr(0, end);
}

// The characters of a text: its bytes less the continuation bytes of UTF-8 sequences (0x80 to
// 0xBF), so that a text with letters beyond ASCII measures as many columns as it shows.
inline int CharacterCount(std::string_view text) {
  return static_cast<int>(text.size() - CountContinuationBytes(text.data(), text.size()));
}

// The first blank-separated word of a text that starts with no blank.
inline std::string_view FirstWord(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end]))
    ++end;
  return text.substr(0, end);
}

