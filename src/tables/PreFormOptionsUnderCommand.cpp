// A command over its options in brackets, the lines that go on with them set in under the first
// option ("sed [-V] [--version]" over "    [-l N] [--line-length=N]"): a synopsis its author
// broke where each group of options begins. Two-column text would take the command for a term
// and run the option lines together as its text; kept as drawn, each line stays as written.

#include "tables/PreForm.h"

#include <string_view>

#include "analysis/TextViews.h"

// Whether text, no blank at either end, opens with '[' and ends with ']': one or more groups in
// brackets ("[-l N] [--line-length=N]", "[file...]").
static bool IsBracketedGroups(std::string_view text) {
  return text.size() >= 2 && text.front() == '[' && text.back() == ']';
}

// The first line with text stands at the region's indent and holds a word that opens no
// bracket, then its options in brackets; every other line with text is set in deeper and holds
// options in brackets alone. Two lines at least. The work is linear in the region's lines.
bool PreForm::HoldsOptionsUnderCommand() const {
  int rows = 0;
  for (const auto& line : lines_) {
    if (line->blank || line->type == kTagChangePolicy)
      continue;
    if (line->ruler)
      return false;
    const std::string_view text = Trimmed(View(line->work));
    if (rows++ > 0) {
      if (line->indent <= minIndent || !IsBracketedGroups(text))
        return false;
      continue;
    }
    const std::size_t blank = text.find(' ');
    if (line->indent != minIndent || blank == std::string_view::npos || text.front() == '[' ||
        !IsBracketedGroups(Trimmed(text.substr(blank))))
      return false;
  }
  return rows >= 2;
}
