#pragma once

#include <cstdint>
#include <string_view>

class CharacterSet;

// A rule line's mark: a row of one punctuation character, repeated ("-----", "=====",
// "* * *", a row of box-drawing strokes), possibly behind the mark of a comment ("# -----",
// "// =====", "-- =====").
struct RuleMark {
  char32_t mark = 0;           // the character repeated; 0 when the text is no such row
  std::uint8_t markBytes = 0;  // the bytes of one mark
  int run = 0;                 // the marks of the row
  bool spaced = false;         // blanks part the marks ("- - - -")
  std::string_view comment;    // the comment mark the row stands behind; empty when none

  bool IsRow() const { return mark != 0; }
  // A row of one mark alone, unspaced and behind no comment ("-----").
  bool IsPlainRow() const { return mark != 0 && !spaced && comment.empty(); }
};

// The rule mark of a trimmed text (no blank at either end) read in characters. A row is at
// least one mark; marks are parted by nothing or by single blanks.
RuleMark MeasureRuleMark(std::string_view trimmed, const CharacterSet& characters);

// The characters the underline tests take for an underline's strokes: ASCII alone
// ('*', '+', '-', '/', '=', '_', '~', '.'), as every underline test of the analysis reads them.
// Cases of a switch, not a search: the first byte of every line with text is asked.
constexpr bool IsAsciiUnderlineChar(char c) {
  switch (c) {
    case '*': case '+': case '-': case '/': case '=': case '_': case '~': case '.':
      return true;
    default:
      return false;
  }
}
// Of those, the characters that may follow a blank inside an underline ("- - -").
constexpr bool IsAsciiSpacedUnderlineChar(char c) {
  return c != '+' && c != '.' && IsAsciiUnderlineChar(c);
}
// The characters the rule tests of a line's layout take for a horizontal rule's strokes:
// '-', '+', '=', '_' and '~'.
constexpr bool IsAsciiRuleChar(char c) {
  return c == '-' || c == '+' || c == '=' || c == '_' || c == '~';
}
// The characters of a listing's fences and of the underlines drawn for one title alone: '-',
// '=' and '~'.
constexpr bool IsAsciiFenceChar(char32_t c) { return c == U'-' || c == U'=' || c == U'~'; }
// Whether text holds blanks (spaces) and characters that stroke accepts alone, or nothing: a
// row of marks ("* * *", "----- ------") as the tests of words and code see one.
template <class Stroke>
constexpr bool HoldsStrokesAlone(std::string_view text, Stroke stroke) {
  for (const char c : text) {
    if (c != ' ' && !stroke(c))
      return false;
  }
  return true;
}
