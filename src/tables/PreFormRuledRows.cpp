// Rows of two columns under a ruler of plain rules ("Name    Range" over "------   -----"):
// two-column text writes each term beside its text and has no place for the ruler, which it
// drops, and the heads over it become a row like the others. Kept as drawn instead. A ruler
// with joints or strokes ("+----+----+") is the border of a table, which two-column text and
// a table both read as such.

#include "tables/PreForm.h"

#include <algorithm>
#include <string_view>

#include "analysis/TextViews.h"

// A ruler drawn of rule characters and blanks alone, no joint or stroke among them.
static bool IsPlainRuler(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return c == ' ' || c == '-' || c == '=' || c == '_' || c == '~';
  });
}

// The region holds a ruler, and every ruler it holds is plain. The work is linear in the
// region's lines.
bool PreForm::HoldsPlainRulerOverRows() const {
  if (rulerLineCount == 0)
    return false;
  return std::all_of(lines_.begin(), lines_.end(), [](const auto& line) {
    return !line->ruler || IsPlainRuler(View(line->work));
  });
}
