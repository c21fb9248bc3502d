#pragma once

#include <string_view>

#include "text/CharacterUtils.h"
#include "text/TextString.h"
#include "text/WordScans.h"

// Read-only views of line texts for the line analysis and its tests: blanks are spaces and
// tabs; case folding is ASCII only (bytes from 0x80 are neither letters nor cased).

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The blanks that part two columns of a table row.
inline constexpr std::string_view kColumnGap = "   ";

// The bytes of the blank that starts at i: 1 for a blank or a tab, 2 for a no-break space in
// UTF-8 (C2 A0, as generated documents set it between a section number and its title), else 0.
// Words are split at either.
inline std::size_t BlankBytesAt(std::string_view text, std::size_t i) {
  if (IsBlank(text[i]))
    return 1;
  const bool noBreakSpace = i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0xC2 &&
                            static_cast<unsigned char>(text[i + 1]) == 0xA0;
  return noBreakSpace ? 2 : 0;
}

inline std::string_view View(const TextString& text) {
  return {text.GetText(), static_cast<std::size_t>(text.GetLength())};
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

inline char FoldCase(char c) { return IsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i]))
      return false;
  }
  return true;
}

inline bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// The first blank-separated word of a text that starts with no blank.
inline std::string_view FirstWord(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end]))
    ++end;
  return text.substr(0, end);
}

inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

inline bool Contains(std::string_view text, char c) {
  return text.find(c) != std::string_view::npos;
}

// part occurs wholly within the first span bytes of text.
inline bool ContainsWithin(std::string_view text, std::string_view part, std::size_t span) {
  return Contains(text.substr(0, std::min(span, text.size())), part);
}
