#pragma once

#include <string_view>

#include "analysis/measure/LineText.h"
#include "text/CharacterUtils.h"
#include "text/TextString.h"

// Read-only views of line texts for the line analysis and its tests: blanks are spaces and
// tabs; case folding is ASCII only (bytes from 0x80 are neither letters nor cased).

// The blanks that part two columns of a table row.
inline constexpr std::string_view kColumnGap = "   ";

inline std::string_view View(const TextString& text) {
  return {text.GetText(), static_cast<std::size_t>(text.GetLength())};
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
