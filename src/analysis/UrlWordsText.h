#pragma once

#include <string_view>

#include "text/CharacterUtils.h"
#include "text/TextString.h"

// The small byte tests and the search the word conversions share (UrlWords.cpp,
// WordConversions.cpp): words and the texts looked for in them are ASCII.

inline bool IsBlankByte(char c) { return c == ' ' || c == '\t'; }
inline char FoldAscii(char c) { return IsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
inline bool SameNoCase(char a, char b) { return FoldAscii(a) == FoldAscii(b); }

// Where s first stands in text at or after from, ASCII case ignored; -1 when it does not. The
// texts searched are words and the patterns a few bytes long: a walk comparing at each place
// costs less than setting up a general search.
inline int PositionNoCase(const TextString& text, std::string_view s, int from = 0) {
  const int length = text.GetLength();
  const int n = static_cast<int>(s.size());
  if (from < 0 || from > length || n == 0) return -1;
  const char* bytes = text.GetText();
  const char first = FoldAscii(s.front());
  for (int at = from; at + n <= length; ++at) {
    if (FoldAscii(bytes[at]) != first) continue;
    int k = 1;
    while (k < n && SameNoCase(bytes[at + k], s[static_cast<std::size_t>(k)])) ++k;
    if (k == n) return at;
  }
  return -1;
}
