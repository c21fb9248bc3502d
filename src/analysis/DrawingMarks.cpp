#include "analysis/DrawingMarks.h"

#include <cstddef>

static bool IsStroke(char c) { return c == '|' || c == '+'; }

namespace {
// An arrow found on a line, with what stands around it.
struct ArrowShape {
  bool touchesStroke = false;  // a '|' or '+' right before or after it
  bool betweenBlanks = false;  // a blank (or the line's edge) on both sides
  bool pointsRight = false;
  int strokes = 0;             // the run of '-' or '=' its head is drawn on
};
}  // namespace

// Calls found for each arrow head of text ("->", "=>", "<-", "<="), until it returns true.
template <typename Found>
static bool AnyArrow(std::string_view text, Found found) {
  auto at = [&](std::size_t i) { return i < text.size() ? text[i] : ' '; };
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const char c = text[i];
    const char next = text[i + 1];
    const bool rightHead = (c == '-' || c == '=') && next == '>';
    const bool leftHead = c == '<' && (next == '-' || next == '=');
    if (!rightHead && !leftHead)
      continue;
    const char stroke = rightHead ? c : next;
    ArrowShape shape;
    shape.pointsRight = rightHead;
    std::size_t before = i;  // the arrow spans [before, after)
    std::size_t after = i + 2;
    if (rightHead) {
      while (before > 0 && text[before - 1] == stroke)
        --before;
      shape.strokes = static_cast<int>(i + 1 - before);
    } else {
      while (after < text.size() && text[after] == stroke)
        ++after;
      shape.strokes = static_cast<int>(after - i - 1);
    }
    const char left = before > 0 ? text[before - 1] : ' ';
    const char right = at(after);
    shape.touchesStroke = IsStroke(left) || IsStroke(right);
    shape.betweenBlanks = left == ' ' && right == ' ';
    if (found(shape))
      return true;
  }
  return false;
}

bool HoldsDrawnArrow(std::string_view text) {
  return AnyArrow(text, [](const ArrowShape& arrow) {
    // "a <= b" and "x <- 1" compare and assign; "A -> B" and "A => B" point.
    return arrow.strokes >= 2 || arrow.touchesStroke || (arrow.betweenBlanks && arrow.pointsRight);
  });
}

// Whether text holds a byte that a corner ('+') or an arrow head ('<', '>') needs: most lines
// hold none, and are decided by three searches of the library (which look at many bytes a
// step) instead of the look at every byte pair that follows.
static bool HoldsCornerOrHead(std::string_view text) {
  return text.find('+') != std::string_view::npos || text.find('<') != std::string_view::npos ||
         text.find('>') != std::string_view::npos;
}

bool HoldsBoxDrawing(std::string_view text) {
  for (std::size_t at = text.find('\xE2'); at != std::string_view::npos && at + 2 < text.size();
       at = text.find('\xE2', at + 1)) {
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if ((second == 0x94 || second == 0x95) && (static_cast<unsigned char>(text[at + 2]) & 0xC0) == 0x80)
      return true;
  }
  return false;
}

bool HoldsDrawingMark(std::string_view text) {
  if (HoldsBoxDrawing(text))
    return true;
  if (!HoldsCornerOrHead(text))
    return false;
  for (const std::string_view corner : {"+--", "--+", "+==", "==+"}) {
    if (text.find(corner) != std::string_view::npos)
      return true;
  }
  return AnyArrow(text, [](const ArrowShape& arrow) {
    return arrow.strokes >= 3 || arrow.touchesStroke;
  });
}

bool IsStrokeWord(std::string_view word) {
  return !word.empty() && word.find_first_not_of("|+") != 0 &&
         word.find_first_not_of("|+-=") == std::string_view::npos;
}

bool HoldsCellRow(std::string_view text) {
  int strokes = 0;
  int open = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '|')
      continue;
    ++strokes;
    const bool blankBefore = i == 0 || text[i - 1] == ' ';
    const bool blankAfter = i + 1 == text.size() || text[i + 1] == ' ';
    open += blankBefore || blankAfter ? 1 : 0;
  }
  return strokes >= 3 && open >= 2;
}

static bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int LongestWordRun(std::string_view text) {
  int longest = 0;
  int run = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      std::size_t blanks = 0;
      for (; i < text.size() && text[i] == ' '; ++i)
        ++blanks;
      if (blanks > 1)
        run = 0;
      continue;
    }
    bool letter = false;
    for (; i < text.size() && text[i] != ' '; ++i)
      letter = letter || IsLetter(text[i]);
    run = letter ? run + 1 : 0;
    longest = run > longest ? run : longest;
  }
  return longest;
}
