#include "analysis/TermLines.h"

#include <algorithm>
#include <string_view>

#include "analysis/PreHTML.h"
#include "analysis/measure/LineShape.h"
#include "text/CharacterUtils.h"
#include "text/StatementTypes.h"

// How far beyond the term its text starts, at the least.
static constexpr int kTextSetIn = 2;

static bool IsPlainText(int type) {
  return type == kTypeUntyped || type == kTypeNewParagraph || type == kTagNone;
}

// The column after the last character of a line's text.
static int EndColumn(const PreHTML& line) { return line.GetIndent() + line.GetLineView().Width(); }

// Whether the term opens its paragraph: nothing above it, or a blank line, a heading, or text
// set in deeper (the text of the entry above).
static bool OpensParagraph(const PreHTML& line, const PreHTML* above) {
  if (above == nullptr)
    return true;
  const int type = above->GetLineType();
  if (type == kTypeBlank || IsHeadingType(type))
    return true;
  return IsPlainText(type) && above->GetIndent() > line.GetIndent();
}

// Whether text, set at indent, has a word starting at column (in characters: a byte that
// continues a UTF-8 sequence takes no column of its own): text under it there hangs from that
// word, as a hanging paragraph's or a definition's text does.
static bool StartsWordAt(std::string_view text, int indent, int column) {
  int at = indent;
  bool blankBefore = true;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && byte <= 0xBF)
      continue;
    if (c != ' ' && blankBefore && at == column)
      return true;
    blankBefore = c == ' ';
    ++at;
  }
  return false;
}

// Whether a line's text runs on into the line below: it ends in a comma or a hyphen (of a word
// broken over the line end, ASCII or U+2010), or leaves a bracket open; or it is a term with
// its text begun after a separator ("name - the text", "Name: value", "rule = form").
static bool RunsOn(std::string_view text) {
  const char last = text.back();
  if (text.find(" - ") != std::string_view::npos || text.find(": ") != std::string_view::npos ||
      text.find(" = ") != std::string_view::npos)
    return true;
  return last == ',' || last == '-' || text.ends_with("\xE2\x80\x90") ||
         std::count(text.begin(), text.end(), '(') > std::count(text.begin(), text.end(), ')');
}

// The width of the first two words of text and the blank between them (of the first alone
// when it has one).
static int TwoWordsWidth(std::string_view text) {
  const std::size_t first = text.find(' ');
  if (first == std::string_view::npos)
    return static_cast<int>(text.size());
  const std::size_t second = text.find_first_not_of(' ', first);
  const std::size_t end = text.find(' ', second);
  return static_cast<int>(first) + 1 +
         static_cast<int>((end == std::string_view::npos ? text.size() : end) - second);
}

// The right margin of the text under the term: where its first line ends, when that line is a
// full one; the page's width when it is short (a text of one short line, whose margin it does
// not show). The lines below it are still unread at this point.
static int TextMargin(const PreHTML& next, int pageWidth) {
  const int end = EndColumn(next);
  return 2 * next.GetLineView().Width() < pageWidth ? std::max(end, pageWidth) : end;
}

bool IsTermOverText(const PreHTML& line, const PreHTML* above, const PreHTML& next,
                    int pageWidth) {
  if (next.GetIndent() < line.GetIndent() + kTextSetIn || !IsPlainText(line.GetLineType()) ||
      !IsPlainText(next.GetLineType()) ||
      line.HasFlag(kFlagPreformatted) || next.HasFlag(kFlagPreformatted))
    return false;
  const std::string_view term = line.GetLineView().trimmed;
  const std::string_view text = next.GetLineView().trimmed;
  if (term.empty() || text.empty() || !OpensParagraph(line, above))
    return false;
  if (RunsOn(term) || StartsWordAt(term, line.GetIndent(), next.GetIndent()))
    return false;
  // A short line that goes on in small letters ends the sentence of the line above it.
  if (2 * next.GetLineView().Width() < pageWidth && IsAsciiLower(text.front()))
    return false;
  return EndColumn(line) + 1 + TwoWordsWidth(text) <= TextMargin(next, pageWidth);
}
