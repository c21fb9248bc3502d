// The columns of a pre-formatted region: their statistics and widths, merging, and columns
// given by a table layout.

#include <algorithm>
#include <memory>
#include <vector>

#include "policy/CorePolicy.h"
#include "policy/TextClassification.h"
#include "policy/FileControl.h"
#include "tables/PreForm.h"
#include "policy/TableLayout.h"
#include "text/FontSpec.h"
#include "text/StackList.h"
#include "text/StatementTypes.h"
#include "text/TextMeasure.h"

namespace {
// What one cell of a line holds.
struct CellClass {
  // True when the cell holds only blanks and tabs, or nothing. The other fields then keep their
  // defaults, and so do cells of ruler and blank lines, which ClassifyCell never inspects.
  bool empty = true;
  // alphanumeric and symbolLike are 0/1 flags. Exactly one of them is set for a classified
  // non-empty cell, so adding them to the column tallies counts cells, not characters.
  int alphanumeric = 0;
  int symbolLike = 0;
  // The kind ClassifyCellValue reports. MeasureColumnWidths only asks whether it equals
  // kCellNumber.
  int valueKind = kCellText;
};

// A cell spanning several columns, measured once the single cells have set the widths.
struct SpanningCell {
  // first is the leftmost covered column. span is the number of columns covered, clamped so first
  // + span never passes the column count. width is the bare text width, before any margin.
  int first = 0;
  int span = 0;
  int width = 0;
};
}  // namespace

// A zero-length text counts as blank, because the loop never runs.
static bool IsBlankText(const TextString& text) {
  const char* bytes = text.GetText();
  for (int j = 0; j < text.GetLength(); ++j) {
    const char c = bytes[j];
    if (c != ' ' && c != '\t')
      return false;
  }
  return true;
}

// Searches from position 0 for the data-field group opener. Spanning cells whose text holds one
// are left out of width measurement.
static bool HoldsDataField(const TextString& text) {
  int at = -1;
  return text.Find(0, "{\\*\\datafield", &at, 1, 0);
}

static bool IsAsciiAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A cell is text unless fewer than a fifth of its characters are ASCII letters or digits,
// or they are outnumbered by its other non-blank characters; then it is symbol-like.
static CellClass ClassifyCell(const TextString& text, bool textLine) {
  CellClass result;
  result.empty = IsBlankText(text);
  if (result.empty || !textLine)
    return result;
  int alphanumeric = 0;
  int others = 0;
  const int length = text.GetLength();
  const char* bytes = text.GetText();
  for (int j = 0; j < length; ++j) {
    const char c = bytes[j];
    if (IsAsciiAlphanumeric(c))
      ++alphanumeric;
    else if (c != ' ' && c != '\t')
      ++others;
  }
  // Blanks count in length, so they dilute the letters. "a-b-c" gives 3 alphanumerics and 2 others
  // and is text. "--x--" gives 1 against 4 and is symbol-like. "a" followed by eight blanks is
  // symbol-like, since 5 < 9.
  const bool symbols = alphanumeric * 5 < length || alphanumeric < others;
  result.alphanumeric = symbols ? 0 : 1;
  result.symbolLike = symbols ? 1 : 0;
  // The value kind is only worked out for non-blank cells of text lines.
  result.valueKind = ClassifyCellValue(2, kCellText, text.GetText());
  return result;
}

// The value that most samples of table have, with its frequency; emptyValue and 0 when the
// table is empty.
static int TopValue(TextStats& table, int emptyValue, int* frequency = nullptr) {
  const TextStatsEntry* top = table.GetByRank(1);
  if (frequency != nullptr)
    *frequency = top != nullptr ? top->frequency : 0;
  return top != nullptr ? top->value : emptyValue;
}

// The same for a tally of 0 and 1.
static int TopValue(const BinaryTally& tally, int emptyValue, int* frequency = nullptr) {
  if (tally.GetSamples() == 0) {
    if (frequency != nullptr)
      *frequency = 0;
    return emptyValue;
  }
  // Ties go to 0. With three samples of each value, the result is 0 with frequency 3.
  const int top = tally.count[1] > tally.count[0] ? 1 : 0;
  if (frequency != nullptr)
    *frequency = tally.count[top];
  return top;
}

static bool IsTrimmed(const TextString& text) {
  const int n = text.GetLength();
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  // An empty text counts as trimmed.
  return n == 0 || (!blank(text.CharAt(0)) && !blank(text.CharAt(n - 1)));
}

// The cell text as it will be printed, for measuring: in-line tags take no room, nor blanks
// at either end. A text that needs no change is returned itself, any other is built in out.
static const TextString& TextForMeasure(const TextString& text, const TextString& opener,
                                        const TextString& closer, TextString& out) {
  out.SetEmpty();
  // Without both delimiters no tag can be cut. The text is copied into out unchanged, with the
  // blanks at its ends kept.
  if (opener.IsEmpty() || closer.IsEmpty()) {
    out.Assign(text);
    return out;
  }
  int open = -1;
  // With no opener present and nothing to trim, the caller gets text itself. The result may
  // therefore refer to text or to out, and must be read before out is reused.
  if (!text.Find(0, opener.GetText(), &open, 1, 0) && IsTrimmed(text))
    return text;
  int from = 0;
  // Each opener..closer pair is cut out together with the bytes between them. An opener with no
  // closer after it ends the loop, and everything from the last cut onward is kept. With "<" and
  // ">", "a<b>c</b>d" gives "acd".
  while (open >= 0) {
    int close = -1;
    if (!text.Find(open + opener.GetLength(), closer.GetText(), &close, 1, 0))
      break;
    out.AppendBytes(text.GetText() + from, open - from);
    from = close + closer.GetLength();
    if (!text.Find(from, opener.GetText(), &open, 1, 0))
      open = -1;
  }
  out.AppendBytes(text.GetText() + from, text.GetLength() - from);
  out.Trim();
  return out;
}

void PreForm::ComputeColumnStatistics() {
  // Without file control there are no policies to read, so nothing is measured.
  if (fc_ == nullptr)
    return;
  // The table font: its size and width factor set the measure of every cell.
  int fontSize = 10;
  double widthFactor = 1.0;
  if (fc_->IsSet(PolicyId::BaseFONTSizeInPts))
    fontSize = fc_->GetInt(PolicyId::BaseFONTSizeInPts);
  // A font set to none (or to no font at all) names no size: the others stand.
  for (const PolicyId id : {PolicyId::DefaultFont, PolicyId::TableFont}) {
    if (!fc_->IsSet(id) || !IsValidFontSpec(fc_->GetText(id).GetText()))
      continue;
    FontSpec font;
    fc_->Font(id).ApplyToFontSpec(font);
    fontSize = font.GetPointSize();
    widthFactor = font.GetWidthFactor();
  }
  const int stretch = fc_->GetInt(PolicyId::FontStretchFactorInPercent);
  // The stretch and the font's width factor combine into one percent beyond normal width. Stretch
  // 0 with factor 1.5 gives 50, and stretch 100 with factor 1.0 gives 100. The cast truncates
  // toward zero.
  const int percent =
      static_cast<int>(((stretch + 100) / 100.0 * widthFactor - 1.0) * 100.0);
  MeasureColumnWidths(fontSize, percent);
}

void PreForm::MeasureColumnWidths(int fontSize, int percent) {
  const int columns = GetColumnCount();
  // row_ is rebuilt to the current column count before any line is split into it.
  RebuildRow(row_);
  for (auto& column : columns_)
    column->ClearStatistics();
  spanningCells = spanningSum = spanningLines = 0;
  windowSpanningCells = windowSpanningSum = windowSpanningLines = 0;

  const int n = GetLineCount();
  int headerRuler = 0;
  // The window for the window spanning counts starts at the fixed header index when one is set.
  // Otherwise, in a region of more than 15 lines that has rulers, it starts at the last ruler
  // among the first five lines. Failing both, it starts at 0.
  if (fixedHeaderIndex >= 0) {
    headerRuler = fixedHeaderIndex;
  } else if (rulerLineCount > 0 && n > 15) {
    for (int i = 0; i < 5 && i < n; ++i) {
      if (lines_[static_cast<size_t>(i)]->ruler)
        headerRuler = i;
    }
  }

  const TextString& opener = fc_->GetText(PolicyId::StartTagDelimiter);
  const TextString& closer = fc_->GetText(PolicyId::EndTagDelimiter);
  StackList<CellClass, 64> classList;
  std::pmr::vector<CellClass>& classes = classList.Items();
  classes.assign(static_cast<size_t>(columns), CellClass{});
  StackList<SpanningCell, 32> spanningList;
  std::pmr::vector<SpanningCell>& spanning = spanningList.Items();
  TextString measured;

  for (int i = 0; i < n; ++i) {
    PreFormLine& l = *lines_[static_cast<size_t>(i)];
    if (l.type == kTagChangePolicy)
      continue;
    SplitLine(row_, i, 1);
    // Cells beyond the column count are ignored.
    const int cells = std::min(row_.GetCount(), columns);
    const bool textLine = !l.ruler && !l.blank;
    bool lineSpans = false;
    bool windowSpans = false;
    // The window ends before the last four lines.
    const bool inWindow = i >= headerRuler && i < n - 4;
    int nonEmpty = 0;
    int firstNonEmpty = -1;
    bool restEmpty = true;
    bool filledFromFirst = true;
    bool beforeLastEmpty = true;
    bool hasSpanning = false;
    bool coveringEmpty = true;  // the cell that covers the column being read
    bool firstEmpty = true;
    for (int k = 0; k < cells; ++k) {
      const TableCell& cell = *row_.GetCell(k);
      CellClass& cls = classes[static_cast<size_t>(k)];
      // A covered cell's class is reset so the previous line's class does not linger in that slot.
      if (cell.columnSpan <= 0) {  // covered by a cell to its left
        cls = CellClass{};
        continue;
      }
      cls = ClassifyCell(cell.text, textLine);
      // Covered cells skip this update, so after the loop coveringEmpty tells whether the cell
      // covering the last column is empty.
      coveringEmpty = cls.empty;
      if (k == 0)
        firstEmpty = cls.empty;
      if (cell.columnSpan > 1) {
        hasSpanning = true;
        // A spanning cell is counted only when it is not the line's last cell and not on a ruler.
        // Each one adds columnSpan - 1, the extra columns it covers. Lines past the header feed
        // spanningCells, and lines in the window feed windowSpanningCells.
        if (k < cells - 1 && !l.ruler) {
          if (i >= headerLineCount) {
            ++spanningCells;
            spanningSum += cell.columnSpan - 1;
            lineSpans = true;
          }
          if (inWindow) {
            ++windowSpanningCells;
            windowSpanningSum += cell.columnSpan - 1;
            windowSpans = true;
          }
        }
      }
      if (cls.empty) {
        // Empty cells before the first non-empty one do not clear filledFromFirst; only a gap
        // after it does.
        if (firstNonEmpty >= 0)
          filledFromFirst = false;
        continue;
      }
      ++nonEmpty;
      if (firstNonEmpty < 0)
        firstNonEmpty = k;
      if (k > 0)
        restEmpty = false;
      if (k < cells - 1)
        beforeLastEmpty = false;
    }
    if (lineSpans)
      ++spanningLines;
    if (windowSpans)
      ++windowSpanningLines;
    l.nonEmptyCells = nonEmpty;
    l.firstNonEmptyCell = firstNonEmpty;
    l.restEmpty = restEmpty ? 1 : 0;
    l.filledFromFirst = filledFromFirst && firstNonEmpty >= 0 ? 1 : 0;
    l.allBeforeLastEmpty = beforeLastEmpty ? 1 : 0;
    l.hasSpanningCell = hasSpanning ? 1 : 0;
    l.firstCellEmpty = firstEmpty ? 1 : 0;
    l.lastCellEmpty = coveringEmpty ? 1 : 0;

    // Column statistics come only from lines past the header that are not rulers and have at least
    // one non-empty cell.
    if (i >= headerLineCount && !l.ruler && !(restEmpty && firstEmpty)) {
      for (int k = 0; k < cells; ++k) {
        const TableCell& cell = *row_.GetCell(k);
        if (cell.columnSpan <= 0)
          continue;
        PreFormColumn& column = *columns_[static_cast<size_t>(k)];
        const CellClass& cls = classes[static_cast<size_t>(k)];
        column.spans.Add(cell.columnSpan);
        if (cls.empty) {
          column.emptiness.Add(1);
          continue;
        }
        column.emptiness.Add(0);
        column.alphanumeric.Add(cls.alphanumeric);
        column.symbolLike.Add(cls.symbolLike);
        const bool number = cls.valueKind == kCellNumber;
        column.numeric.Add(number ? 1 : 0);
        // A numeric cell counts as alignment kind 3. Any other cell counts with its own alignment.
        column.alignmentKinds.Add(number ? 3 : cell.alignment);
      }
    }

    // Rulers and lines of kTypeLine feed no widths.
    if (l.ruler || l.type == kTypeLine)
      continue;
    for (int k = 0; k < cells; ++k) {
      const TableCell& cell = *row_.GetCell(k);
      if (cell.columnSpan <= 0)
        continue;
      if (cell.columnSpan > 1 && HoldsDataField(cell.text))
        continue;
      const TextString& shown = TextForMeasure(cell.text, opener, closer, measured);
      const int width = EstimateTextWidth(1, shown, fontSize, percent);
      if (cell.columnSpan == 1) {
        PreFormColumn& column = *columns_[static_cast<size_t>(k)];
        // A single-column cell sets its column's width to its widest text plus one kCellMargin.
        column.width = std::max(column.width, width + kCellMargin);
        column.widestChars = std::max(column.widestChars, shown.GetLength());
      } else {
        // Spanning cells are measured after all single cells, so they are only stored here.
        spanning.push_back({k, std::min(cell.columnSpan, columns - k), width});
      }
    }
  }

  for (auto& columnPointer : columns_) {
    PreFormColumn& column = *columnPointer;
    // A given alignment always wins over the most common one. A column with no samples gets 1.
    column.alignment =
        column.givenAlignment > 0 ? column.givenAlignment : TopValue(column.alignmentKinds, 1);
    int spanFrequency = 0;
    column.spanMode = TopValue(column.spans, 1, &spanFrequency);
    const int spanSamples = column.spans.GetSamples();
    // A span of 1 that holds for less than 80% of samples becomes 2. For example, 7 of 10 samples
    // with span 1 gives 7 < 8, so the mode becomes 2.
    if (column.spanMode == 1 && spanSamples > 0 && spanFrequency < 0.8 * spanSamples)
      column.spanMode = 2;
    int emptyFrequency = 0;
    const int emptySamples = column.emptiness.GetSamples();
    const int emptiest = TopValue(column.emptiness, 0, &emptyFrequency);
    // More than 75% must be empty. With 8 samples, 6 empty is not enough and 7 is.
    column.mostlyEmpty = emptiest == 1 && emptyFrequency > 0.75 * emptySamples ? 1 : 0;
    // A column with no samples is neither mostly empty nor always empty, because its top value is
    // then 0.
    column.alwaysEmpty = column.mostlyEmpty && emptyFrequency == emptySamples ? 1 : 0;
    column.symbolic = TopValue(column.symbolLike, 0);
    int textFrequency = 0;
    column.textLike = TopValue(column.alphanumeric, 0, &textFrequency);
    // Text-like needs at least 80% of classified cells to be alphanumeric, in a column that is
    // neither mostly empty nor symbolic.
    if (column.mostlyEmpty || column.symbolic ||
        (column.textLike && textFrequency < 0.8 * column.alphanumeric.GetSamples()))
      column.textLike = 0;
    column.isNumeric = column.mostlyEmpty ? 0 : TopValue(column.numeric, 0);
  }

  // With two columns and a mostly empty first column, the first column is made at least as wide as
  // boundary blanks plus one margin.
  if (columns == 2 && columns_[0]->mostlyEmpty) {
    const int blank = EstimateTextWidth(1, TextString(" "), fontSize, percent);
    PreFormColumn& first = *columns_[0];
    first.width = std::max(first.width, blank * first.boundary + kCellMargin);
  }

  // A spanning cell wider than the columns it covers widens them in proportion to their
  // widths (evenly when they have none).
  for (const SpanningCell& cell : spanning) {
    // The covered columns' widths each hold one margin already, so the cell needs its width less
    // span - 1 margins. For example, a cell spanning 3 columns needs its width minus two margins.
    const int needed = cell.width + kCellMargin - cell.span * kCellMargin;
    int sum = 0;
    for (int k = cell.first; k < cell.first + cell.span; ++k)
      sum += columns_[static_cast<size_t>(k)]->width;
    if (sum >= needed + kCellMargin)
      continue;
    const int shortfall = needed - sum;
    // Only columns whose summed width falls below needed are widened.
    if (shortfall <= 0)
      continue;
    int given = 0;
    // Shares are proportional and rounded down, and the last column takes the remainder, so
    // exactly the shortfall is added. For a shortfall of 30 over widths 20 and 40, the columns get
    // 10 and 20. The product is formed in long long so it cannot overflow int.
    for (int k = cell.first; k < cell.first + cell.span; ++k) {
      PreFormColumn& column = *columns_[static_cast<size_t>(k)];
      const bool last = k == cell.first + cell.span - 1;
      int share = 0;
      if (last)
        share = shortfall - given;
      else if (sum > 0)
        share = static_cast<int>(static_cast<long long>(shortfall) * column.width / sum);
      else
        share = shortfall / cell.span;
      column.width += share;
      given += share;
    }
  }
}

void PreForm::RebuildRow(TableCellList& row) {
  if (fc_ == nullptr)
    return;
  analysisWork_ += GetColumnCount();
  row.MakeCells(*fc_, this, GetColumnCount());
  for (int k = 0; k < row.GetCount(); ++k)
    row.GetCell(k)->position = firstEnd_;
}

// ---- Merging ----

int PreForm::MergeColumns(int first, int last) {
  // Returns 1 when columns were merged and 0 otherwise. The final column cannot be absorbed here;
  // MergeLastColumn handles that case.
  const int count = GetColumnCount();
  if (first < 0 || first >= count)
    return 0;
  PreFormColumn& into = *columns_[static_cast<size_t>(first)];
  // When last is not strictly between first and the final column, only first's spanMode is reset
  // to 1.
  if (last >= count - 1 || last <= first) {
    into.spanMode = 1;
    return 0;
  }
  const PreFormColumn& from = *columns_[static_cast<size_t>(last)];
  // The merged column takes its start, gap, boundary and score from column last, and the widths of
  // all absorbed columns are added to it.
  into.start = from.start;
  into.gapEnd = from.gapEnd;
  into.boundary = from.boundary;
  into.score = from.score;
  for (int k = first + 1; k <= last; ++k) {
    into.width += columns_[static_cast<size_t>(k)]->width;
    into.widestChars += columns_[static_cast<size_t>(k)]->widestChars;
  }
  // spanMode drops by the number of columns absorbed, but never below 1. A mode of 3 absorbing 2
  // columns becomes 1.
  into.spanMode = std::max(1, into.spanMode - (last - first));
  // The end index is one past the last column dropped, the same form the other DropColumns calls
  // here use.
  DropColumns(first + 1, last + 1);
  analysisWork_ += row_.GetCount();
  if (row_.GetCount() > first)
    row_.RemoveRange(first, std::min(last, row_.GetCount() - 1));
  return 1;
}

void PreForm::MergeLastColumn() {
  const int count = GetColumnCount();
  if (count == 0)
    return;
  // A single column has nothing to merge into, so only its mark is cleared.
  if (count == 1) {
    columns_[0]->spanMark = 0;
    return;
  }
  PreFormColumn& into = *columns_[static_cast<size_t>(count - 2)];
  const PreFormColumn& last = *columns_.back();
  into.gapEnd = last.gapEnd;
  into.boundary = last.boundary;
  into.score = last.score;
  into.width += last.width;
  into.widestChars += last.widestChars;
  // spanMark 1 flags a column that has absorbed the last one.
  into.spanMark = 1;
  DropColumns(count - 1, count);
  // Unlike MergeColumns, which trims row_, this rebuilds the row for the new column count.
  RebuildRow(row_);
}

// ---- Columns from a table layout ----

int PreForm::RemovedIndent() const { return indentRemoved_ && minIndent > 0 ? minIndent : 0; }

void PreForm::ReportLayoutOverlaps() {
  if (layout_ == nullptr || !layout_->layout.set)
    return;
  // Layout columns are numbered from 1. Each column that starts before the one to its left is
  // reported; equal starts pass.
  for (int i = 2; i <= layout_->GetColumnCount(); ++i) {
    if (layout_->GetColumn(i)->firstPosition >= layout_->GetColumn(i - 1)->firstPosition)
      continue;
    TextString message("TAG_ERROR: TABLE_LAYOUT columns ");
    message.AppendNumber('1', i - 1, 0);
    message.Append(" and ");
    message.AppendNumber('1', i, 0);
    message.Append(" overlap");
    Report(message.GetText(), 10);
  }
}

void PreForm::ColumnsFromLayout() {
  if (layout_ == nullptr)
    return;
  // Every detected column and the split row are discarded, so only the layout's columns remain.
  DropColumns(0, GetColumnCount());
  row_.Free();
  const int count = layout_->GetColumnCount();
  const int indent = RemovedIndent();
  // The layout gives the position where each column starts, so a column's text ends at the
  // blank before the next column's start. Positions at or before the indent, or out of
  // order, would make columns of negative width: they are held at 0 and at the boundary
  // before them.
  int previous = 0;
  for (int i = 2; i <= count; ++i) {
    // The first layout column's position is never read. Each later one gives the boundary before
    // it, one before its start once the removed indent is taken off. With indent 4, a column at 10
    // gives 5.
    const int p = std::max(layout_->GetColumn(i)->firstPosition - indent - 1, previous);
    AddColumn(p, p, p, -1);
    previous = p;
  }
  // The final column ends at the longest line's last character, or at the previous boundary if
  // that lies further right.
  const int end = std::max(maxLineLength - 1, previous);
  AddColumn(end, end, end, -1);
  ReportLayoutOverlaps();
  // fixedColumns is set to 1 whenever columns are built from the layout.
  fixedColumns = 1;
}

void PreForm::CheckLayoutColumns() {
  if (layout_ == nullptr)
    return;
  const int layoutCount = layout_->GetColumnCount();
  const int detected = GetColumnCount();
  const int indent = RemovedIndent();
  // Only the first min(layout, detected) columns are adjusted. The layout is read 1-based and the
  // columns 0-based.
  for (int i = 0; i < layoutCount && i < detected; ++i) {
    const TableColumn& given = *layout_->GetColumn(i + 1);
    PreFormColumn& column = *columns_[static_cast<size_t>(i)];
    // A position of 0 or below keeps the detected geometry. Otherwise the position less the
    // indent, floored at 0, becomes start, gap end and boundary alike: 12 with indent 2 gives 10.
    if (given.firstPosition > 0) {
      const int p = std::max(given.firstPosition - indent, 0);
      column.start = column.gapEnd = column.boundary = p;
    }
    // Storing the alignment as givenAlignment too lets MeasureColumnWidths keep it over the
    // measured one.
    if (given.alignment > 0)
      column.alignment = column.givenAlignment = given.alignment;
    if (given.verticalAlignment > 0)
      column.verticalAlignment = given.verticalAlignment;
  }
  // A count mismatch is only reported. The extra columns on either side are left untouched.
  if (layoutCount != detected) {
    TextString message("WARNING: Calculated and specified column numbers disagree : ");
    message.AppendNumber('1', detected, 0);
    message.Append(" vs ");
    message.AppendNumber('1', layoutCount, 0);
    Report(message.GetText(), 10);
  }
  ReportLayoutOverlaps();
  fixedColumns = 1;
}
