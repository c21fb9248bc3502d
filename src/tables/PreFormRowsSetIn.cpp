// Rows of two columns set in deeper than the text above them: a display the author aligned
// (option specifications beside their explanations, a program's lines beside their comments),
// kept as drawn. Two-column text is for terms whose texts run on over lines of their own; rows
// of one line each, set in from their paragraph, carry their meaning in their spacing.

#include "tables/PreForm.h"

#include <algorithm>
#include <string_view>

#include "analysis/TextViews.h"
#include "text/CharacterUtils.h"
#include "text/StatementTypes.h"

// Every line with text starts at the region's indent, so that no line goes on with a column
// of the row above it, and that indent lies deeper than the text above the region. The work
// is linear in the region's lines.
// Rows whose first columns all hold a mark and no word ("*", "-", a bullet character) are the
// items of a list, which two-column text writes as such. Rows under a ruler have their column
// heads, which a table writes.
bool PreForm::HoldsRowsSetIn() const {
  if (textIndentAbove_ < 0 || minIndent <= textIndentAbove_ || rulerLineCount > 0)
    return false;
  int rows = 0;
  bool marks = true;
  for (const auto& line : lines_) {
    if (line->blank || line->ruler || line->type == kTagChangePolicy)
      continue;
    if (line->indent != minIndent)
      return false;
    ++rows;
    const std::string_view text = View(line->work);
    const std::size_t start = text.find_first_not_of(' ');
    const std::string_view first = text.substr(std::min(start, text.size()),
                                               text.find(' ', std::min(start, text.size())) -
                                                   std::min(start, text.size()));
    constexpr std::size_t kLongestMark = 3;  // a bullet character takes up to three bytes
    marks = marks && !first.empty() && first.size() <= kLongestMark &&
            std::none_of(first.begin(), first.end(),
                         [](char c) { return IsAsciiLetterOrDigit(static_cast<unsigned char>(c)); });
  }
  return rows >= 2 && !marks;
}
