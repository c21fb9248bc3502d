// Prose justified to a right margin, told apart from a table whose columns only seem to be
// there: the blanks that justification inserts between words (and a tab that took some of
// them) can fall one under another in two or three lines, but no column runs through all of
// them.

#include "tables/PreForm.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "analysis/TextViews.h"
#include "text/StatementTypes.h"

namespace {

// The fewest words a line set flush to the margin holds: a row of cells seldom holds as many.
constexpr int kJustifiedWords = 6;

// Where a line's text starts and ends, in characters: a byte that continues a UTF-8
// sequence takes no column of its own.
struct TextSpan {
  int first = -1;  // the column of the first character that is not blank, -1 for none
  int end = 0;     // the column after the last character that is not blank
  int words = 0;   // runs of characters that are not blank
};

bool ContinuesSequence(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

TextSpan SpanOf(std::string_view text) {
  TextSpan span;
  int column = 0;
  bool inWord = false;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (ContinuesSequence(byte))
      continue;
    if (c == ' ') {
      inWord = false;
    } else {
      if (span.first < 0)
        span.first = column;
      if (!inWord)
        ++span.words;
      inWord = true;
      span.end = column + 1;
    }
    ++column;
  }
  return span;
}

// Marks in blank the columns of text that are not blank (blank[k] = 0).
void MarkText(std::string_view text, std::vector<char>& blank) {
  int column = 0;
  for (const char c : text) {
    if (ContinuesSequence(static_cast<unsigned char>(c)))
      continue;
    if (c != ' ' && column < static_cast<int>(blank.size()))
      blank[static_cast<std::size_t>(column)] = 0;
    ++column;
  }
}

}  // namespace

// Every line of text that another line of text follows directly ends at the region's right
// margin (a paragraph's last line may end short of it); two lines or more end there, each
// holding kJustifiedWords words or more; and no column is blank in all of those lines from
// where the last of them starts its text to the margin: a table has a gutter between its
// columns in every full row, justified prose has none. The work is linear in the region's
// text.
bool PreForm::IsJustifiedProse() const {
  const int n = GetLineCount();
  const int first = std::max(0, headerLineCount + policyLineCount);
  // Two lines of text at least are needed: a region of one line is never justified prose.
  if (n - first < 2)
    return false;
  // Each line's span is taken once; a line that is no text keeps the span of none (first -1).
  std::vector<TextSpan> spans(static_cast<std::size_t>(n - first));
  int margin = 0;
  for (int i = first; i < n; ++i) {
    const PreFormLine& l = *lines_[static_cast<std::size_t>(i)];
    if (l.type == kTagChangePolicy || l.blank != 0 || l.ruler != 0)
      continue;
    const TextSpan span = SpanOf(View(l.work));
    spans[static_cast<std::size_t>(i - first)] = span;
    if (span.first >= 0)
      margin = std::max(margin, span.end);
  }
  if (margin == 0)
    return false;
  auto isText = [&spans, first](int i) { return spans[static_cast<std::size_t>(i - first)].first >= 0; };
  std::vector<char> blank(static_cast<std::size_t>(margin), 1);
  int flush = 0;
  int start = 0;  // where the text of every line at the margin has started
  for (int i = first; i < n; ++i) {
    if (!isText(i))
      continue;
    const TextSpan& span = spans[static_cast<std::size_t>(i - first)];
    if (span.end < margin) {
      if (i + 1 < n && isText(i + 1))
        return false;
      continue;
    }
    if (span.words < kJustifiedWords)
      return false;
    ++flush;
    start = std::max(start, span.first);
    MarkText(View(lines_[static_cast<std::size_t>(i)]->work), blank);
  }
  if (flush < 2)
    return false;
  return std::none_of(blank.begin() + start, blank.end(), [](char b) { return b != 0; });
}
