/*
 * Finds bracketed labels and tests whether a line belongs to a list of such entries, only reading
 * line types and text. FindBracketLabel measures a line's columns and SharesEntryLayout compares
 * two such measures. EntryLineAbove walks up past blank lines, form feeds, lines out of the text
 * and page headers and footers. HangingEntryAbove and ContinuesEntryText build on the shape of
 * that walk to reach the first line of the hanging entry a line carries on.
 */
#include "analysis/ReferenceEntries.h"

#include "analysis/PreHTML.h"
#include "analysis/TextViews.h"
#include "text/WordScans.h"

bool FindBracketLabel(std::string_view text, BracketLabel& out) {
  std::size_t i = LeadingBlanks(text.data(), text.size());
  const std::size_t start = i;
  if (i >= text.size() || text[i] != '[')
    return false;
  // The label ends at the first blank, so "[a b]" is no label.
  while (i < text.size() && !IsBlank(text[i]))
    ++i;
  const std::size_t end = i;
  // At least one byte between the brackets: "[]" spans two columns and fails. "  [RFC2141]  Moats"
  // gives indent 2, labelEnd 11, textColumn 13.
  if (end - start < 3 || text[end - 1] != ']')
    return false;
  while (i < text.size() && IsBlank(text[i]))
    ++i;
  if (i >= text.size())
    return false;
  out.indent = static_cast<int>(start);
  out.labelEnd = static_cast<int>(end);
  out.textColumn = static_cast<int>(i);
  return true;
}

bool SharesEntryLayout(const BracketLabel& entry, const BracketLabel& neighbour) {
  if (entry.indent != neighbour.indent)
    return false;
  if (entry.textColumn == neighbour.textColumn)
    return true;
  // Neighbour at labelEnd 9, textColumn 12 (gap 3); entry at labelEnd 14, textColumn 15 (gap 1):
  // neither test above holds, but 14 >= 11 and 1 <= 3, so it shares.
  const int gap = entry.textColumn - entry.labelEnd;
  const int neighbourGap = neighbour.textColumn - neighbour.labelEnd;
  if (gap == neighbourGap)
    return true;
  // A label too long for the hang pushes its text past the column.
  return entry.labelEnd >= neighbour.textColumn - 1 && gap <= neighbourGap;
}

bool HasFixedLayout(const PreHTML& line) {
  return line.GetLayoutMark().Firm();
}

static bool IsFormFeed(const Statement* statement) {
  const PreHTML* line = AsLine(statement);
  return line != nullptr && line->GetLineType() == kTypeFormFeed;
}

// The running header or footer of a page: a fixed-layout line of text next to a form feed.
static bool IsPageFurniture(const PreHTML& line) {
  return line.GetLineType() == kTypeUntyped && HasFixedLayout(line) &&
         (IsFormFeed(line.GetPrevious()) || IsFormFeed(line.GetNext()));
}

static bool IsOutOfText(int type) {
  return type == kTypeNull || type == kTypeHeaderNull || type == kTypeIgnored;
}

PreHTML* EntryLineAbove(const PreHTML& line) {
  // The walk ends at the first line with text: at most the lines the window holds.
  for (PreHTML* above = AsLine(line.GetPrevious()); above != nullptr;
       above = AsLine(above->GetPrevious())) {
    const int type = above->GetLineType();
    if (type == kTypeBlank || type == kTypeFormFeed || IsOutOfText(type) ||
        IsPageFurniture(*above))
      continue;
    return above;
  }
  return nullptr;
}

PreHTML* HangingEntryAbove(const PreHTML& line) {
  PreHTML* above = EntryLineAbove(line);
  // Steps only over continuation lines directly above one another; a blank or other line between
  // them ends the walk and gives null.
  while (above != nullptr && above->GetLineType() == kTypeHangingContinuation)
    above = AsLine(above->GetPrevious());
  if (above == nullptr || above->GetLineType() != kTypeHangingParagraph)
    return nullptr;
  return above;
}

static int LeadingBlanks(std::string_view text) {
  return static_cast<int>(text.size() - LeftTrimmed(text).size());
}

bool ContinuesEntryText(const PreHTML& line, const PreHTML& above) {
  const std::string_view aboveText = Trimmed(View(above));
  if (aboveText.empty() || aboveText.back() == '.' || aboveText.back() == ':')
    return false;
  const int indent = LeadingBlanks(View(line));
  const PreHTML* first = &above;
  // A continuation above must share line's indent; the label is then read from the entry's first
  // line.
  if (above.GetLineType() == kTypeHangingContinuation) {
    if (LeadingBlanks(View(above)) != indent)
      return false;
    // Back over the entry's continuation lines: at most the lines the window holds.
    while (first != nullptr && first->GetLineType() == kTypeHangingContinuation)
      first = AsLine(first->GetPrevious());
    if (first == nullptr || first->GetLineType() != kTypeHangingParagraph)
      return false;
  } else if (above.GetLineType() != kTypeUntyped && above.GetLineType() != kTagNone &&
             above.GetLineType() != kTypeHangingParagraph) {
    return false;
  }
  BracketLabel label;
  // The continuation starts at the label's text column: under "  [RFC2141]  Moats", line must be
  // indented 13.
  return FindBracketLabel(View(*first), label) && label.textColumn == indent;
}
