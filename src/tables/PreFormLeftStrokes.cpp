// A column of '|' strokes that stands only at the left of a region's rows: the alternatives of a
// grammar ("   | If-Match   ; Section 14.24"), a change bar, a quoted block. A border of a
// table is closed on the right or parts columns as well; a lone column at the left is text.

#include "tables/PreForm.h"

#include <string_view>

#include "analysis/TextViews.h"
#include "text/StatementTypes.h"

// Every line that holds a stroke (a '|' outside a word or quoted token, LineBars) holds one,
// as its first character that is not blank, and text after it; all those strokes stand at one
// position; and no ruler holds a stroke or a joint ('|', '+'), as the rulers of a grid do. The
// work is linear in the region's text.
int PreForm::LoneLeftStrokeColumn() const {
  int column = -1;
  for (const auto& line : lines_) {
    if (line->blank || line->type == kTagChangePolicy)
      continue;
    const std::string_view text = View(line->work);
    if (text.find('|') == std::string_view::npos) {
      if (line->ruler && text.find('+') != std::string_view::npos)
        return -1;
      continue;
    }
    if (line->ruler)
      return -1;
    const int length = static_cast<int>(text.size());
    LineBars bars(text.data(), length);
    int stroke = -1;
    for (int j = 0; j < length; ++j) {
      if (bars.InToken(j) || text[static_cast<std::size_t>(j)] != '|')
        continue;
      if (stroke >= 0)
        return -1;
      stroke = j;
    }
    if (stroke < 0)
      continue;
    const std::size_t first = text.find_first_not_of(' ');
    if (static_cast<std::size_t>(stroke) != first || stroke + 1 >= length ||
        (column >= 0 && column != stroke))
      return -1;
    column = stroke;
  }
  return column;
}

bool PreForm::HoldsLoneLeftStrokes() const {
  const int column = LoneLeftStrokeColumn();
  return column >= 0 && IsVerticalRule(column);
}
