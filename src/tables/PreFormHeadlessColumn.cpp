// A column found under no head of a table whose heads are underlined one by one ("  ksh
// zsh" over "  ---   ---"), whose every cell runs on into the column after it: the column
// exists only because a cell starts left of the heads and overhangs them ("@(a|b|...)" under
// "  ksh"). The grid found does not fit the text as its author set it: cut into those
// columns, the overhanging cell would span them and the words around it would fall under the
// wrong heads. Kept as drawn instead.

#include "tables/PreForm.h"

#include <string_view>
#include <utility>
#include <vector>

#include "analysis/TextViews.h"

// The segments (first and last column) of a ruler of underlines: runs of one rule character
// apart by blanks, two or more of them. Empty when the line is no such ruler.
static std::vector<std::pair<int, int>> HeadUnderlines(std::string_view text) {
  std::vector<std::pair<int, int>> segments;
  const int length = static_cast<int>(text.size());
  for (int at = 0; at < length;) {
    const char c = text[static_cast<std::size_t>(at)];
    if (c == ' ') {
      ++at;
      continue;
    }
    if (c != '-' && c != '=' && c != '~')
      return {};
    const int first = at;
    while (at < length && text[static_cast<std::size_t>(at)] == c)
      ++at;
    segments.emplace_back(first, at - 1);
  }
  if (segments.size() < 2)
    segments.clear();
  return segments;
}

// Whether the byte at column of text is one of a word (no blank, inside the line).
static bool InWord(std::string_view text, int column) {
  return column >= 0 && column < static_cast<int>(text.size()) &&
         text[static_cast<std::size_t>(column)] != ' ';
}

bool PreForm::HoldsHeadlessColumn() const {
  const int columns = GetColumnCount();
  if (columns < 2)
    return false;
  // The ruler of underlines directly under a line of heads, the first in the region.
  std::size_t heads = lines_.size();
  std::vector<std::pair<int, int>> underlines;
  for (std::size_t i = 1; i < lines_.size() && heads == lines_.size(); ++i) {
    const PreFormLine& above = *lines_[i - 1];
    if (!lines_[i]->ruler || above.ruler || above.blank || above.type == kTagChangePolicy)
      continue;
    underlines = HeadUnderlines(View(lines_[i]->work));
    if (!underlines.empty())
      heads = i;
  }
  if (heads == lines_.size())
    return false;
  for (int k = 0; k + 1 < columns; ++k) {
    const int start = columns_[static_cast<std::size_t>(k)]->start;
    const int next = columns_[static_cast<std::size_t>(k) + 1]->start;
    bool headed = false;
    for (const auto& [first, last] : underlines)
      headed = headed || (first < next && last >= start);
    if (headed)
      continue;
    // Every line under the heads that holds text in the column runs it on into the next.
    int overhangs = 0;
    bool alone = false;
    for (std::size_t i = heads + 1; i < lines_.size() && !alone; ++i) {
      const PreFormLine& line = *lines_[i];
      if (line.ruler || line.blank || line.type == kTagChangePolicy)
        continue;
      const std::string_view text = View(line.work);
      bool holds = false;
      for (int c = start; c < next && !holds; ++c)
        holds = InWord(text, c);
      if (!holds)
        continue;
      if (InWord(text, next - 1) && InWord(text, next))
        ++overhangs;
      else
        alone = true;
    }
    if (!alone && overhangs > 0)
      return true;
  }
  return false;
}
