// Splitting the lines of a pre-formatted region into the cells of its template row: lines
// cut at the column boundaries, and delimited lines cut at their delimiter.

#include <algorithm>
#include <string_view>
#include <vector>


#include "analysis/LineServices.h"
#include "analysis/PreHTML.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "tables/PreForm.h"
#include "policy/TableGenerationPolicies.h"
#include "policy/TableLayout.h"
#include "tags/LineTags.h"

int ReadCsvField(int& pos, const TextString& text, char delimiter, TextString& out) {
  out.SetEmpty();
  const int length = text.GetLength();
  if (pos < 0)
    pos = 0;
  if (pos >= length)
    return 0;
  const int start = pos;
  bool quoted = false;
  bool wasQuoted = false;
  int end = pos;
  while (end < length) {
    const char c = text.CharAt(end);
    if (quoted) {
      if (c == '"' && text.CharAt(end + 1) == '"') {
        end += 2;
        continue;
      }
      if (c == '"')
        quoted = false;
      ++end;
      continue;
    }
    if (c == delimiter)
      break;
    if (c == '"') {
      quoted = true;
      wasQuoted = true;
    }
    ++end;
  }
  pos = end < length ? end + 1 : length;
  if (end == start)
    return 1;
  out.AssignSubstring(text, start, end - start);
  out.Trim();
  const int n = out.GetLength();
  if (wasQuoted && n >= 2 && out.CharAt(0) == '"' && out.CharAt(n - 1) == '"') {
    out.KeepSubstring(1, n - 2);
    out.ReplaceAll("\"\"", "\"", 0, 1);
  }
  return 1;
}

void PreForm::PrepareRow(TableCellList& row, int lineIndex) {
  const PreFormLine* line = GetLine(lineIndex);
  const TextPosition& position = line != nullptr ? line->end : firstEnd_;
  analysisWork_ += row.GetCount();
  for (int k = 0; k < row.GetCount(); ++k) {
    TableCell& cell = *row.GetCell(k);
    cell.Reset();
    cell.lineBreaks = 0;
    if (const PreFormColumn* column = GetColumn(k); column != nullptr)
      cell.alignment = column->alignment;
    cell.position = position;
    ++cell.lineBreaks;
  }
}

void PreForm::SplitLine(TableCellList& row, int lineIndex, int raw) {
  if (row.GetCount() == 0 || GetLine(lineIndex) == nullptr || fc_ == nullptr)
    return;
  if (delimited)
    SplitDelimitedLine(row, lineIndex, raw);
  else
    SplitFixedWidthLine(row, lineIndex, raw);
}

// Cross-references are made in the cells of a table, not in code or diagrams.
int PreForm::CellCrossReferences() const {
  if (decision.source || decision.drawing)
    return 0;
  return generation_ != nullptr && generation_->Bool(GenerationPolicyId::ConvertXrefs).value ? 1
                                                                                             : 0;
}

void PreForm::ConvertCellText(TextString& text, int xrefs) {
  if (fc_ == nullptr || ctx_ == nullptr)
    return;
  PreHTML& line = WorkLine();
  line.SetText(text.GetText());
  const int stage = ctx_->LineStage;
  ctx_->LineStage = kLineStageOutput;
  line.ConvertFragment(*fc_, *ctx_, nullptr, true, xrefs != 0, true, false, true, true);
  ctx_->LineStage = stage;
  if (fc_->RestoreLinkAnchors(line, text) <= 0)
    text.Assign(line);
}

int PreForm::ChooseCellAlignment(int column, int width, const TextString& text, int analyse,
                                 int span) const {
  if (generation_ != nullptr) {
    const AlignPolicy& given = generation_->Align(GenerationPolicyId::CellAlignment);
    if (given.set)
      return given.value;
  }
  if (!analyse && span == 1) {
    if (const PreFormColumn* c = GetColumn(column); c != nullptr)
      return c->alignment;
  }
  return TableCell::GuessAlignment(width, text, numericTable, 0);
}

// Characters that draw the lines of a table or a diagram ("+----+", "|====|"). A ':' or a '*'
// is text even where it stands in a column of its own: the colon after a key, the star that
// marks an entry.
static bool IsRuleChar(char c) {
  return c == '+' || c == '-' || c == '|' || c == '=' || c == '_' || c == '~';
}

bool LineBars::BarOrQuoteInToken(int j) {
  const char c = bytes_[j];
  if (c == '\'' || c == '"') {
    if (quote_ == c) {
      quote_ = 0;
    } else if (quote_ == 0) {
      const char before = j > 0 ? bytes_[j - 1] : ' ';
      if (before == ' ' || before == '\t' || before == '=' || before == '(' || before == ',' ||
          before == '[' || before == '{' || before == '`')
        quote_ = c;
    }
  }
  if (c != '|')
    return false;
  if (quote_ != 0)
    return true;
  // A bar that meets a rule ("--|--", "+|") is a junction of strokes.
  if ((j > 0 && IsRuleChar(bytes_[j - 1])) || (j + 1 < length_ && IsRuleChar(bytes_[j + 1])))
    return false;
  if (j >= runEnd_) {
    // The run of non-blanks the bar stands in, read once for all its bars.
    int start = j;
    while (start > 0 && bytes_[start - 1] != ' ' && bytes_[start - 1] != '\t')
      --start;
    runEnd_ = j;
    while (runEnd_ < length_ && bytes_[runEnd_] != ' ' && bytes_[runEnd_] != '\t')
      ++runEnd_;
    barAtEnds_ = bytes_[start] == '|' || bytes_[runEnd_ - 1] == '|';
  }
  return !barAtEnds_;
}

// Characters that may stand at a column boundary without joining the cells on either side.
static bool IsBoundaryChar(char c) {
  return c == ' ' || c == '*' || c == '+' || c == '-' || c == ':' || c == '|';
}

namespace {
// Tells whether a character at or after a column boundary belongs to a table's lines, and so
// may be dropped, or to its text, and so must stay in a cell. A blank is a column's edge; a
// '|' is one where it draws a vertical rule of the region, and text elsewhere (an
// alternative of a grammar, a pipe of a command, "s|a|b|"). '+' and '-' are lines only
// inside a run of non-blank characters drawn with rule characters alone: in "n--" or "-5"
// they are text, and so are ':' and '*' always ("key : value", "::=", "*p"). In the cells
// written out a run is a line only where it stays within the gap between the columns or the
// whole line is drawn with rule characters ("+----+----+"): the dashes that set off the
// words of a line and run on past the gap into the column's text ("----- Transcript of
// session follows -----") are text the reader must get. The raw splits that measure the
// region take every such run for a line, as the region's form was decided on them. The run
// last looked at is remembered, so the split of a line reads each run once however many
// boundaries fall in it, and the line itself is read once, when such a run first needs it.
class BorderTest {
 public:
  // output: the split is of cells to write (not a raw split that measures the region).
  BorderTest(const PreForm& region, const TextString& text, bool output)
      : region_(region), text_(text), length_(text.GetLength()), output_(output) {}

  // gapEnd is the last position of the gap between the columns that pos stands in or at.
  bool IsBorder(int pos, int gapEnd) {
    const char c = text_.CharAt(pos);
    if (c == ' ')
      return true;
    if (c == '|')
      return !IsBarInQuotesOrWord(pos) && region_.IsVerticalRule(pos);
    if (!IsBoundaryChar(c) || !IsRuleChar(c))
      return false;
    if (pos < runStart_ || pos >= runEnd_)
      ReadRun(pos);
    return ruleRun_ && (!output_ || runEnd_ <= gapEnd + 1 || IsRuledLine());
  }

  // The cell text from..to without the vertical rules ('|') at either end.
  void CutCellText(int from, int to, TextString& out) {
    while (from < to && text_.CharAt(from) == '|' && !IsBarInQuotesOrWord(from) &&
           region_.IsVerticalRule(from))
      ++from;
    while (to > from && text_.CharAt(to - 1) == '|' && !IsBarInQuotesOrWord(to - 1) &&
           region_.IsVerticalRule(to - 1))
      --to;
    out.AssignSubstring(text_, from, to - from);
  }

 private:
  void ReadRun(int pos) {
    runStart_ = pos;
    while (runStart_ > 0 && text_.CharAt(runStart_ - 1) != ' ')
      --runStart_;
    runEnd_ = pos;
    while (runEnd_ < length_ && text_.CharAt(runEnd_) != ' ')
      ++runEnd_;
    ruleRun_ = true;
    for (int k = runStart_; k < runEnd_ && ruleRun_; ++k)
      ruleRun_ = IsRuleChar(text_.CharAt(k));
  }

  // Whether the line holds rule characters and blanks alone: a line of a table's rules.
  bool IsRuledLine() {
    if (ruledLine_ < 0) {
      ruledLine_ = 1;
      for (int k = 0; k < length_ && ruledLine_ == 1; ++k) {
        const char c = text_.CharAt(k);
        ruledLine_ = c == ' ' || IsRuleChar(c) ? 1 : 0;
      }
    }
    return ruledLine_ == 1;
  }

  // A '|' of the line that stands inside a quoted token or a word (LineBars): text, never
  // a rule. The line's bars are read once, when the first of them is asked about.
  bool IsBarInQuotesOrWord(int pos) {
    if (!barsRead_) {
      barsRead_ = true;
      const char* bytes = text_.GetText();
      LineBars bars(bytes, length_);
      for (int k = 0; k < length_; ++k) {
        if (bars.InToken(k))
          tokenBars_.push_back(k);
      }
    }
    return std::binary_search(tokenBars_.begin(), tokenBars_.end(), pos);
  }

  const PreForm& region_;
  const TextString& text_;
  int length_;
  bool output_;
  bool barsRead_ = false;
  std::vector<int> tokenBars_;  // positions of the bars inside tokens, ascending
  int runStart_ = 0;
  int runEnd_ = 0;  // empty: nothing read
  bool ruleRun_ = false;
  int ruledLine_ = -1;  // -1: no line read
};
}  // namespace

bool PreForm::IsVerticalRule(int position) const {
  if (positionStats_.empty() || separatorDelimited)
    return true;
  const ColumnPositionStats* at = GetPositionStats(position);
  return at != nullptr && at->mostlySeparator != 0 && at->textLines == 0;
}

static std::string_view ViewOf(const TextString& text) {
  return {text.GetText(), static_cast<size_t>(text.GetLength())};
}

void PreForm::CheckKeptSplits(int columns) {
  const AlignPolicy* alignment =
      generation_ != nullptr ? &generation_->Align(GenerationPolicyId::CellAlignment) : nullptr;
  const SplitSettings settings{
      fc_->GetInt(PolicyId::TABSize),
      RemovedIndent(),
      layout_ != nullptr ? layout_->zeroWidthBoundaries.value : 0,
      alignment != nullptr && alignment->set ? 1 : 0,
      alignment != nullptr && alignment->set ? alignment->value : 0,
      numericTable,
      maxLineLength,
      columns};
  const TextString& opener = fc_->GetText(PolicyId::StartTagDelimiter);
  const TextString& closer = fc_->GetText(PolicyId::EndTagDelimiter);
  bool same = settings == splitSettings_ && ViewOf(opener) == ViewOf(splitOpener_) &&
              ViewOf(closer) == ViewOf(splitCloser_);
  for (int k = 0; k < columns && same; ++k) {
    const PreFormColumn& column = *columns_[static_cast<size_t>(k)];
    same = column.boundary == splitBounds_[static_cast<size_t>(2 * k)] &&
           column.gapEnd == splitBounds_[static_cast<size_t>(2 * k + 1)];
  }
  if (same)
    return;
  splitSettings_ = settings;
  splitBounds_.clear();
  for (int k = 0; k < columns; ++k) {
    splitBounds_.push_back(columns_[static_cast<size_t>(k)]->boundary);
    splitBounds_.push_back(columns_[static_cast<size_t>(k)]->gapEnd);
  }
  splitOpener_.AssignBytes(opener.GetText(), opener.GetLength());
  splitCloser_.AssignBytes(closer.GetText(), closer.GetLength());
  ++splitStamp_;
  keptCellCount_ = 0;
}

bool PreForm::ReplayKeptSplit(TableCellList& row, int lineIndex) {
  const PreFormLine& line = *GetLine(lineIndex);
  if (line.splitStamp != splitStamp_)
    return false;
  PrepareRow(row, lineIndex);
  const int end = line.keptFirst + line.keptCount;
  for (int e = line.keptFirst; e < end; ++e) {
    const PreFormSplitCell& kept = keptCells_[static_cast<size_t>(e)];
    TableCell& cell = *row.GetCell(kept.first);
    cell.text.AssignBytes(kept.text.data(), static_cast<int>(kept.text.size()));
    analysisWork_ += static_cast<long long>(kept.text.size());
    cell.columnSpan = kept.span;
    cell.alignment = kept.alignment;
    for (int k = kept.first + 1; k < kept.first + kept.span; ++k)
      row.GetCell(k)->columnSpan = 0;
  }
  return true;
}

void PreForm::KeepSplitCell(PreFormLine& line, const TableCell& cell, int first) {
  if (static_cast<size_t>(keptCellCount_) == keptCells_.size())
    keptCells_.emplace_back();
  PreFormSplitCell& kept = keptCells_[static_cast<size_t>(keptCellCount_++)];
  kept.first = first;
  kept.span = cell.columnSpan;
  kept.alignment = cell.alignment;
  kept.text.assign(cell.text.GetText(), static_cast<size_t>(cell.text.GetLength()));
  ++line.keptCount;
}

void PreForm::SplitFixedWidthLine(TableCellList& row, int lineIndex, int raw) {
  if (fc_ == nullptr || GetLine(lineIndex) == nullptr)
    return;
  PreFormLine& line = *GetLine(lineIndex);
  if (raw) {
    CheckKeptSplits(std::min(GetColumnCount(), row.GetCount()));
    if (ReplayKeptSplit(row, lineIndex))
      return;
    line.splitStamp = splitStamp_;
    line.keptFirst = keptCellCount_;
    line.keptCount = 0;
  }
  PrepareRow(row, lineIndex);
  TextString& text = splitWork_;
  text.Assign(line.raw);
  text.ExpandTabs(std::max(1, fc_->GetInt(PolicyId::TABSize)));
  const int indent = RemovedIndent();
  if (indent > 0 && text.GetLength() >= indent)
    text.KeepFrom(indent);

  const int columns = std::min(GetColumnCount(), row.GetCount());
  if (columns == 0)
    return;
  const int length = text.GetLength();
  analysisWork_ += length;
  const bool zeroWidth = layout_ != nullptr && layout_->zeroWidthBoundaries.value != 0;
  const TextString& opener = fc_->GetText(PolicyId::StartTagDelimiter);
  const TextString& closer = fc_->GetText(PolicyId::EndTagDelimiter);
  const int xrefs = raw ? 0 : CellCrossReferences();
  // The first byte is compared here: it differs at nearly every position of a line.
  auto startsAt = [&text](int pos, const TextString& what) {
    return !what.IsEmpty() && text.GetText()[pos] == what.GetText()[0] &&
           CompareChars(text.GetText() + pos, what.GetText(), what.GetLength(), 0) == 0;
  };

  // Bytes that may start a delimiter; any other byte before the column's boundary is passed.
  const char openerFirst = opener.IsEmpty() ? '\0' : opener.GetText()[0];
  const char closerFirst = closer.IsEmpty() ? '\0' : closer.GetText()[0];

  BorderTest borders(*this, text, raw == 0);
  int cellStart = 0;  // j
  int current = 0;    // i
  int first = 0;      // d
  int pos = 0;
  bool inTag = false;
  int tagStart = 0;
  for (;;) {
    if (!inTag && pos < length) {
      const int stop = current >= columns - 1
                           ? length
                           : std::min(columns_[static_cast<size_t>(current)]->boundary, length);
      const char* bytes = text.GetText();
      while (pos < stop && bytes[pos] != openerFirst && bytes[pos] != closerFirst)
        ++pos;
    }
    if (pos < length) {
      if (inTag) {
        if (startsAt(pos, closer)) {
          pos += closer.GetLength();
          inTag = false;
          // Raw splits are repeated by every statistics pass; the tags act once, when
          // the cells are converted for output.
          if (!raw && ctx_ != nullptr) {
            TextString tag;
            tag.AssignSubstring(text, tagStart, pos - tagStart);
            PreHTML& tagLine = WorkLine2();
            tagLine.SetText(text.GetText());
            tagLine.SetMessagePosition(line.start);  // its messages name this line
            // The cell's tag scan reports a text that is no tag, once.
            ++cellTagsRun_;
            (void)ExecuteLineTag(tagLine, *fc_, *ctx_, tag, false);
          }
        } else {
          ++pos;
        }
        continue;
      }
      if (startsAt(pos, opener)) {
        inTag = true;
        tagStart = pos;
        pos += opener.GetLength() + 1;
        continue;
      }
      if (startsAt(pos, closer)) {
        if (!line.tagReported) {  // once per line, however often it is split
          TextString message("INFO: Unbalanced tag delimiter inside table cell :\"");
          message.Append(line.raw);
          message.AppendChar('"');
          Report(message.GetText(), 10);
          line.tagReported = 1;
        }
        ++pos;
        continue;
      }
    }
    const bool lastColumn = current >= columns - 1;
    const int boundary = columns_[static_cast<size_t>(current)]->boundary;
    if (pos < length && (lastColumn || pos < boundary)) {
      ++pos;
      continue;
    }
    // At the column's boundary or at the end of the text. A character of text there that
    // joins words on both sides makes the word cross the boundary; one that only ends a word
    // stays with it in this cell, and one that only starts a word begins the next cell.
    const bool textAtBoundary =
        pos < length && !borders.IsBorder(pos, columns_[static_cast<size_t>(current)]->gapEnd);
    const bool endsWord = textAtBoundary && pos > 0 && text.CharAt(pos - 1) != ' ';
    const bool startsWord = textAtBoundary && pos + 1 < length && text.CharAt(pos + 1) != ' ';
    if (!lastColumn && !zeroWidth && textAtBoundary &&
        (!IsBoundaryChar(text.CharAt(pos)) || (endsWord && startsWord))) {
      ++current;  // a word crosses the boundary: the cell spans the next column too
      continue;
    }
    const bool keepLeft = textAtBoundary && endsWord && !zeroWidth;
    const int end = std::min(lastColumn ? length : pos + (keepLeft ? 1 : 0), length);
    TableCell& cell = *row.GetCell(first);
    TextString& cellText = cell.text;
    borders.CutCellText(std::min(cellStart, end), end, cellText);
    cell.columnSpan = current - first + 1;
    for (int k = first + 1; k <= current; ++k)
      row.GetCell(k)->columnSpan = 0;
    const int from = first == 0 ? 0 : columns_[static_cast<size_t>(first - 1)]->boundary + 1;
    const int to = lastColumn ? maxLineLength - 1 : boundary;
    cell.alignment = ChooseCellAlignment(first, to - from, cellText, raw, cell.columnSpan);
    cellText.Trim();
    if (raw) {
      KeepSplitCell(line, cell, first);
    } else {
      EscapeRtfText(*fc_, cellText);
      ConvertCellText(cellText, xrefs);
    }
    if (lastColumn || pos >= length)
      break;
    int next = zeroWidth || (textAtBoundary && !keepLeft) ? boundary : boundary + 1;
    const PreFormColumn& column = *columns_[static_cast<size_t>(current)];
    if (column.boundary < column.gapEnd) {
      const int skip = column.gapEnd - column.boundary;
      for (int k = 0; k < skip && next < length && borders.IsBorder(next, column.gapEnd); ++k)
        ++next;
    }
    next = std::max(next, pos);
    cellStart = pos = next;
    ++current;
    first = current;
  }
}

void PreForm::SplitDelimitedLine(TableCellList& row, int lineIndex, int raw) {
  if (fc_ == nullptr || GetLine(lineIndex) == nullptr)
    return;
  PrepareRow(row, lineIndex);
  const PreFormLine& line = *GetLine(lineIndex);
  const int xrefs = raw ? 0 : CellCrossReferences();
  TextString& field = splitWork_;
  int pos = 0;
  bool seenText = false;
  for (int k = 0; k < row.GetCount(); ++k) {
    const bool more = delimiter == ',' ? ReadCsvField(pos, line.raw, delimiter, field) != 0
                                       : line.raw.GetNextField(&pos, delimiter, field);
    if (!more)
      break;
    TableCell& cell = *row.GetCell(k);
    cell.columnSpan = 1;
    cell.text.Assign(field);
    if (!raw) {
      EscapeRtfText(*fc_, cell.text);
      cell.text.CollapseBlanks();
      ConvertCellText(cell.text, xrefs);
    }
    cell.alignment = ChooseCellAlignment(k, -1, cell.text, raw, 1);
    if (field.IsEmpty() && seenText)
      cell.alignment = ChooseCellAlignment(k, -1, cell.text, 1, 1);
    if (!field.IsEmpty())
      seenText = true;
  }
  // A line with more fields than the region has columns (a later slice of a long region may
  // hold one) keeps the rest of its text in its last cell, delimiters and all.
  const int length = line.raw.GetLength();
  if (pos >= length || row.GetCount() == 0)
    return;
  TextString& rest = field;
  rest.AssignSubstring(line.raw, pos, length - pos);
  if (!raw) {
    EscapeRtfText(*fc_, rest);
    rest.CollapseBlanks();
    ConvertCellText(rest, xrefs);
  }
  TableCell& last = *row.GetCell(row.GetCount() - 1);
  last.text.AppendChar(delimiter == '\t' ? ' ' : delimiter);
  last.text.Append(rest);
}
