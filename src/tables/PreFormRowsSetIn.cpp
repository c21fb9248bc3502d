// Rows of two columns set in deeper than the text above them: a display the author aligned
// (option specifications beside their explanations, a program's lines beside their comments),
// kept as drawn. Two-column text is for terms whose texts run on over lines of their own; rows
// of one line each, set in from their paragraph, carry their meaning in their spacing.

#include "tables/PreForm.h"

#include "text/StatementTypes.h"

// Every line with text starts at the region's indent, so that no line goes on with a column
// of the row above it, and that indent lies deeper than the text above the region. The work
// is linear in the region's lines.
bool PreForm::HoldsRowsSetIn() const {
  if (textIndentAbove_ < 0 || minIndent <= textIndentAbove_)
    return false;
  int rows = 0;
  for (const auto& line : lines_) {
    if (line->blank || line->ruler || line->type == kTagChangePolicy)
      continue;
    if (line->indent != minIndent)
      return false;
    ++rows;
  }
  return rows >= 2;
}
