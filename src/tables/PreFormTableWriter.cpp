// The table writer: cells are filled, column widths measured, the table fitted to the page
// and written as RTF rows over a grid of the cells and their spans.
#include "tables/PreForm.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <set>
#include <utility>
#include <vector>

#include "analysis/LineServices.h"
#include "analysis/PreHTML.h"
#include "engine/Context.h"
#include "policy/TextClassification.h"
#include "policy/FileControl.h"
#include "rtf/RTFFile.h"
#include "rtf/RtfHelpers.h"
#include "tables/TableCell.h"
#include "policy/TableGenerationPolicies.h"
#include "policy/TableLayout.h"
#include "tags/TagTextFilters.h"
#include "tags/TextCommandTags.h"
#include "text/ProductIdentity.h"

// Every line of the writer's RTF goes out through here; with no RTF file attached nothing is
// written.
void PreForm::WriteTableLine(const char* text) {
  if (rtf_ != nullptr) (void)rtf_->WriteRaw(*fc_, rtf_, text);
}

// ---- Filling cells ----

// Calls ParseCellTags for every in-line tag of line from position 0 on; each call says where
// the search goes on, so text a tag put in its place is never scanned again.
void PreForm::ScanCellTags(int pass, TableCell& cell, PreHTML& line) {
  const TextString& opener = TableCtx().InlineCommands.GetStartDelimiter();
  const TextString& closer = TableCtx().InlineCommands.GetEndDelimiter();
  // An empty opener or closer means in-line tags are not in use, so nothing is scanned.
  if (opener.IsEmpty() || closer.IsEmpty()) return;
  int from = 0;
  while (from < line.GetLength()) {
    int start = -1;
    // The scan ends at the last opener; an opener with no closer after it stays as plain text.
    if (!line.Find(from, opener.GetText(), &start, 1, 0)) return;
    int close = -1;
    if (!line.Find(start + opener.GetLength(), closer.GetText(), &close, 1, 0)) return;
    // end is one past the closer: an opener at 10 and a two-character closer at 16 give end 18,
    // and tagText holds bytes 10 to 17.
    const int end = close + closer.GetLength();
    TextString tagText;
    tagText.AssignBytes(line.GetText() + start, end - start);
    int position = end;
    int handled = 0;
    // position starts at end; ParseCellTags leaves it where the next search must begin, and the
    // loop takes it as its new start.
    ParseCellTags(pass, cell, line, position, start, end, tagText, handled);
    from = position;
  }
}

void PreForm::AddCellText(TableCell& cell, const TextString& text) {
  if (fc_ == nullptr || ctx_ == nullptr) return;
  // rawText keeps each piece as it was given, joined by one blank, before any escaping or tag
  // handling.
  if (!cell.rawText.IsEmpty()) cell.rawText.AppendChar(' ');
  cell.rawText.Append(text);
  PreHTML& line = WorkLine2();
  line.Assign(text);
  // For RTF the piece is escaped first, so RTF's own characters in the source stay text; tabs then
  // become blanks and blanks are collapsed.
  if (rtfOutput != 0) {
    EscapeRtfText(TableFc(), line);
    line.ReplaceChar(0, '\t', ' ', 0);
    line.CollapseBlanks();
  }
  // Pass 1 runs before trimming; a piece that its tags or the conversion leave empty adds nothing
  // to the cell.
  ScanCellTags(1, cell, line);
  line.Trim();
  if (line.IsEmpty()) return;
  line.ConvertFragment(TableFc(), TableCtx(), nullptr, true, true, true, false, true, true);
  if (line.IsEmpty()) return;
  if (!cell.text.IsEmpty()) cell.text.AppendChar(' ');
  cell.text.Append(line);
}

void PreForm::AddCellLine(TableCell* cell, const TextString& line) {
  if (fc_ == nullptr || ctx_ == nullptr) return;
  if (cell == nullptr) {
    TextString text("PROGRAM ERROR: No cell definition for \"");
    text.Append(line);
    text.AppendChar('"');
    if (reporting != 0) Report(text.GetText(), 10);
    return;
  }
  const TextString& opener = TableCtx().InlineCommands.GetStartDelimiter();
  const TextString& closer = TableCtx().InlineCommands.GetEndDelimiter();
  // split is where the first tag opener starts, or the whole length if there is none: for a
  // 30-byte line with a two-byte opener at 12, before holds bytes 0 to 11 and rest the opener and
  // bytes 14 to 29.
  int split = line.GetLength();
  int found = -1;
  if (!opener.IsEmpty() && line.Find(0, opener.GetText(), &found, 1, 0)) split = found;
  TextString before;
  before.AssignBytes(line.GetText(), split);
  const TextString& delimiter = TableFc().GetText(PolicyId::DirectiveDelimiter);
  if (!delimiter.IsEmpty()) before.ReplaceAll(delimiter.GetText(), "", 0, 1);
  // The directive text, its delimiters removed, is wrapped in the tag delimiters, so ScanCellTags
  // handles it as one in-line tag.
  TextString wrapped(opener);
  wrapped.Append(before);
  wrapped.Append(closer);
  AddCellText(*cell, wrapped);
  // With no opener, split equals the length and the line ends here; the same holds when the opener
  // is the line's last text.
  if (split + opener.GetLength() >= line.GetLength()) return;
  TextString rest(opener);
  rest.AppendBytes(line.GetText() + split + opener.GetLength(),
                   line.GetLength() - split - opener.GetLength());
  if (reporting != 0) Report("WARNING: Inline tags found on directive line", 10);
  AddCellText(*cell, rest);
}

// ---- Column widths ----

// Twips to whole points, rounded up so that a measured text is never cut.
static int TwipsToPoints(int twips) { return twips <= 0 ? twips : (twips + 19) / 20; }

// A cell text as it is measured: tags out, the output's line breaks as blanks.
void PreForm::PrepareMeasuredText(const TextString& text, TextString& out) {
  // Filtering tags first keeps their delimiters and arguments out of the width; the output's own
  // breaks and non-breaking spaces then count as one blank each.
  FilterInlineTags(TableFc(), TableCtx(), nullptr, nullptr, text, out);
  if (htmlOutput != 0) {
    out.ReplaceAll("<BR>", " ", 0, 0);
    out.ReplaceAll("&nbsp;", " ", 0, 0);
  }
  if (rtfOutput != 0) {
    out.ReplaceAll("\\par", " ", 0, 1);
    out.ReplaceAll("\\line", " ", 0, 1);
  }
}

// Points of text in the cell's font.
int PreForm::MeasuredWidth(const TableCell& cell, const TextString& text) {
  // MeasureTableText gives twips: 241 twips become (241 + 19) / 20 = 13 points.
  return TwipsToPoints(MeasureTableText(TableFc(), TableCtx(), cell.font, text));
}

void PreForm::PrepareTable(TableCellList& header, TableCellList& data, int& laidOut) {
  if (!CanWriteTable()) return;
  // Line breaks are counted before widths are measured, because ComputeColumnWidths picks each
  // cell's measuring pass by its lineBreaks.
  for (TableCellList* list : {&header, &data}) {
    for (int i = 0; i < list->GetCount(); ++i) list->GetCell(i)->CountLineBreaks(TableCtx());
  }
  ComputeColumnWidths(header, data);
  // laidOut set to 1 tells FitTableToPage that this table needs no second layout.
  laidOut = 1;
}

// A cell's widest line raises its column's widest text width; it also becomes the widest
// word when the column is narrow enough for it to count as one.
static void RaiseByLine(TableColumn& column, int columnNumber, int width, int outputType) {
  column.widestTextWidth = std::max(column.widestTextWidth, width);
  if (width <= column.widestWordWidth) return;
  const int available = column.Width(outputType);
  // A column with no width gives a ratio of 1.0, so its line always counts.
  const double ratio = available == 0 ? 1.0 : static_cast<double>(width) / available;
  const double limit = columnNumber == 1 ? 1.25 : 1.5;
  // With available 100, a line of 120 is a word in any column (ratio 1.2); 130 is one only outside
  // column 1; nothing counts once the column has 120 points or more.
  if (ratio < limit && available < 120) column.widestWordWidth = width;
}

void PreForm::ComputeColumnWidths(TableCellList& header, TableCellList& data) {
  if (!CanWriteTable()) return;
  TableLayout& layout = TableLayoutOf();
  const int outputType = TableCtx().GetOutputType();
  // Columns are numbered from 1; every measure starts at -1, so any measured width, even 0, raises
  // it.
  for (int c = 1; c <= layout.GetColumnCount(); ++c) {
    TableColumn& column = *layout.GetColumn(c);
    column.widestWordWidth = -1;
    column.widestTextWidth = -1;
    column.widestWord.SetEmpty();
    column.widestSecondWidth = -1;
    column.widestSecondText.SetEmpty();
    column.widestSecondRow = -1;
  }
  TextString plain;
  TextString word;
  // Words of every one-column cell, header first.
  for (TableCellList* list : {&header, &data}) {
    for (int i = 0; i < list->GetCount(); ++i) {
      const TableCell& cell = *list->GetCell(i);
      TableColumn* column = layout.GetColumn(cell.column);
      // A spanning cell's text is shared by several columns, so it is left out of each one's word
      // width.
      if (column == nullptr || cell.columnSpan != 1) continue;
      PrepareMeasuredText(cell.text, plain);
      int pos = 0;
      // Words split at single blanks; the empty fields that runs of blanks give are skipped.
      while (plain.GetNextField(&pos, ' ', word)) {
        if (word.IsEmpty()) continue;
        const int width = MeasuredWidth(cell, word);
        column->widestTextWidth = std::max(column->widestTextWidth, width);
        // Only a strictly wider word replaces the one found, so on a tie the earlier cell, header
        // before data, keeps its row.
        if (width <= column->widestWordWidth) continue;
        column->widestWordWidth = width;
        column->widestWord = word;
        column->widestWordRow = cell.row;
      }
    }
  }
  // Multi-line one-column cells, header first.
  TextString widestLine;
  for (TableCellList* list : {&header, &data}) {
    for (int i = 0; i < list->GetCount(); ++i) {
      const TableCell& cell = *list->GetCell(i);
      TableColumn* column = layout.GetColumn(cell.column);
      // MeasureCellWidth gives the widest line, in twips, of a cell that has line breaks; its
      // widestLine result is not used further here.
      if (column == nullptr || cell.columnSpan != 1 || cell.lineBreaks == 0) continue;
      const int width = TwipsToPoints(cell.MeasureCellWidth(TableFc(), TableCtx(), widestLine));
      RaiseByLine(*column, cell.column, width, outputType);
    }
  }
  // Second texts widen the column to the right; single-line cells their own.
  for (int i = 0; i < data.GetCount(); ++i) {
    const TableCell& cell = *data.GetCell(i);
    if (!cell.secondText.IsEmpty()) {
      TableColumn* next = layout.GetColumn(cell.column + 1);
      int widest = -1;
      TextString widestPart;
      TextString part;
      TextString second;
      cell.secondText.CopyTo(second);
      int pos = 0;
      // The second text holds parts split at one separator character; the widest part, measured
      // without tags, counts.
      while (second.GetNextField(&pos, '\xBF', part)) {
        PrepareMeasuredText(part, plain);
        const int width = MeasuredWidth(cell, plain);
        if (width <= widest) continue;
        widest = width;
        widestPart = plain;
      }
      // A second text raises the record of the next column, not of the cell's own.
      if (next != nullptr && widest > next->widestSecondWidth) {
        next->widestSecondWidth = widest;
        next->widestSecondText = widestPart;
        next->widestSecondRow = cell.row;
      }
    }
    TableColumn* column = layout.GetColumn(cell.column);
    if (column == nullptr || cell.columnSpan != 1 || cell.rowSpan != 1 || cell.lineBreaks != 0)
      continue;
    PrepareMeasuredText(cell.text, plain);
    RaiseByLine(*column, cell.column, MeasuredWidth(cell, plain), outputType);
  }
  const bool html = htmlOutput != 0;
  for (int c = 1; c <= layout.GetColumnCount(); ++c) {
    TableColumn& column = *layout.GetColumn(c);
    const int available = column.Width(outputType);
    // A column whose usable width, less its extra width, is below its widest word is widened: word
    // 80, extra 10 and available 85 give 75 < 80, so width becomes 80 + 10 + 5 = 95, or 95 * 100 /
    // 134 = 70 for HTML.
    if (available > 0 && available - column.extraWidth < column.widestWordWidth) {
      const int width = column.widestWordWidth + column.extraWidth + 5;
      column.width = html ? width * 100 / 134 : width;
    }
    // The second width only grows, to the widest second text, with the same HTML scaling.
    if (column.secondWidth < column.widestSecondWidth)
      column.secondWidth =
          html ? column.widestSecondWidth * 100 / 134 : column.widestSecondWidth;
    // The 16 points RTF adds come after the widths above are set, so they change the recorded
    // measures only; a column with no words goes from -1 to 15.
    if (rtfOutput != 0) {
      column.widestWordWidth += 16;
      column.widestTextWidth += 16;
    }
  }
}

// ---- Page fitting ----

// The page of the document: paper size and margins, in twips.
struct PageGeometry {
  int width = 0;
  int height = 0;
  int top = 0;
  int bottom = 0;
  int left = 0;
  int right = 0;
};

static PageGeometry GetPageGeometry(FileControl& fc) {
  PageGeometry page;
  GetPaperSize(fc, page.width, page.height);
  GetPageMargins(fc, page.top, page.bottom, page.left, page.right);
  return page;
}

// The line that opens a section on a page of width x height twips with the document's
// margins: prefix, the "\pgwsxn" ... "\margbsxn" codes, suffix.
static void MakeSectionLine(TextString& out, const char* prefix, const PageGeometry& page,
                            int width, int height, const char* suffix) {
  out.Assign(prefix);
  // width and height are given apart from page, so a landscape section swaps them while every
  // margin keeps its side.
  const std::pair<const char*, int> codes[] = {
      {"\\pgwsxn", width},         {"\\pghsxn", height},    {"\\marglsxn", page.left},
      {"\\margrsxn", page.right}, {"\\margtsxn", page.top}, {"\\margbsxn", page.bottom},
  };
  for (const auto& [code, value] : codes) {
    // Each code is followed directly by its value, as in \pgwsxn11000 for a width of 11000.
    out.Append(code);
    out.AppendNumber('1', value, 0);
  }
  out.Append(suffix);
}

int PreForm::TableWidthTwips(int indentLevel) {
  const int indent = TableGenerationOf().GetTableIndent();
  // The table starts at a set table indent in points times 20, a negative one taken as 0, or else
  // 360 twips an indentation level less 108; level 2 gives 612.
  int width = indent != 0 ? std::max(indent, 0) * 20 : indentLevel * 360 - 108;
  // Each column adds its span-1 data-cell width in points times 20; three columns of 100 points
  // after level 2 give 612 + 6000 = 6612.
  for (int c = 1; c <= TableLayoutOf().GetColumnCount(); ++c)
    width += GetCellWidth(nullptr, 0, c, 1) * 20;
  return width;
}

void PreForm::FitToPage(int indentLevel) {
  FileControl& fc = TableFc();
  TableGenerationPolicies& generation = TableGenerationOf();
  const int tableWidth = TableWidthTwips(indentLevel);
  const PageGeometry page = GetPageGeometry(fc);
  const int paperWidth = page.width;
  const int paperHeight = page.height;
  const int left = page.left;
  const int right = page.right;
  // A table within the paper less both margins is left as it is.
  if (tableWidth <= paperWidth - left - right) return;
  const int indent = generation.GetTableIndent();
  const char* message = nullptr;
  if (tableWidth < paperWidth) {
    // A table narrower than the paper moves by half the space left after twice the left margin, in
    // points: paper 12000, margin 1000 and table 10500 give (12000 - 2000 - 10500) / 20 = -25,
    // halved to -12.
    generation.SetTableIndent(indent + ((paperWidth - 2 * left - tableWidth) / 20) / 2);
    message = "WARNING: Adjusting margin to fit table";
  } else if (fc.GetInt(PolicyId::UseLandscapeMode) != 0) {
    // With landscape already chosen by policy there is no wider page; the indent is set to 108 -
    // left and an error is reported.
    generation.SetTableIndent(108 - left);
    message = "ERROR: Table won't fit, even in Landscape.  Choose a smaller table font";
  } else {
    // landscape makes FitTableToPage open the table behind a section break to a turned page.
    landscape = 1;
    // On the turned page the paper's height is the width; a table narrower than it less the left
    // margin needs no shift.
    if (tableWidth < paperHeight - left) {
      message = "WARNING: Setting table in Landscape mode";
    } else if (tableWidth < paperHeight) {
      // Otherwise the table moves by half of what the turned page less both margins leaves, as
      // above.
      generation.SetTableIndent(indent + ((paperHeight - left - right - tableWidth) / 20) / 2);
      message = "WARNING: Switch to Landscape and adjusting margin to fit table";
    } else {
      generation.SetTableIndent(108 - left);
      message = "ERROR: Table won't fit, even in Landscape.  Choose a smaller table font";
    }
  }
  // Every branch past the early return sets a message, so every table that is moved or turned is
  // reported.
  Report(message, 10);
}

void PreForm::MoveUnplacedText(int started, TableCellList& header, TableCellList& data) {
  TableCell* spare = unplacedCell.get();
  if (spare == nullptr || spare->text.IsEmpty()) return;
  // The table's end is the last cell of the rows about to be written; earlier rows are
  // already out.
  TableCell* last = nullptr;
  // The data's last cell comes before the header's, so moved text ends the last rows written.
  if (data.GetCount() > 0)
    last = data.GetCell(data.GetCount() - 1);
  else if (header.GetCount() > 0)
    last = header.GetCell(header.GetCount() - 1);
  // Text is only moved once the table has been started; before that, or with no cell at all, it is
  // dropped.
  if (started != 0 && last != nullptr) {
    Report("INFO: Moving unplaced text to end to table", 10);
    if (!last->text.IsEmpty()) last->text.AppendChar(' ');
    last->text.Append(spare->text);
  }
  // The spare is cleared in every case past the first check, so the same text is never added
  // twice.
  spare->text.SetEmpty();
}

void PreForm::FitTableToPage(int& started, int indentLevel, TableCellList& header,
                             TableCellList& data, int& laidOut) {
  if (!CanWriteTable()) return;
  const bool hasCells = header.GetCount() > 0 || data.GetCount() > 0;
  // The layout runs once per table; laidOut keeps later calls from measuring again.
  if (!laidOut) PrepareTable(header, data, laidOut);
  // Page fitting happens only before the first rows are written, so later chunks keep the indent
  // and page the first chose.
  if (hasCells && started == 0) FitToPage(indentLevel);
  MoveUnplacedText(started, header, data);
  // Only the first call opens the table's RTF group, behind the section break if the table goes
  // landscape; CloseTable writes the matching brace.
  if (started == 0 && rtfOutput != 0) {
    if (landscape != 0) WriteSectionBreak(1);
    WriteTableLine("{");
  }
  started = 1;
  WriteTable(header, data);
}

// A section break to a landscape page (the paper turned) or back to the document's page.
void PreForm::WriteSectionBreak(int landscapePage) {
  const PageGeometry page = GetPageGeometry(TableFc());
  TextString section;
  // The landscape page is the document's page turned: height as width and width as height.
  if (landscapePage)
    MakeSectionLine(section, "\\sectd \\lndscpsxn\\psz9", page, page.height, page.width,
                    "\\linex0\\headery709\\footery709\\colsx709\\endnhere");
  else
    MakeSectionLine(section, "\\sectd ", page, page.width, page.height,
                    "\\psz9\\linex0\\headery709\\footery709\\colsx709\\endnhere");
  // The current section is ended before the new section's codes, so they apply to what follows.
  WriteTableLine("\\par \\sect");
  WriteTableLine(section.GetText());
}

void PreForm::CloseTable() {
  if (fc_ == nullptr) return;
  if (rtfOutput == 0) return;
  WriteTableLine("}");
  if (landscape == 0) return;
  // A landscape table is followed by a break back to the document's page, and the flag is cleared
  // for the next table.
  WriteSectionBreak(0);
  landscape = 0;
}

// ---- Writing ----

void PreForm::WriteTable(TableCellList& header, TableCellList& data) {
  if (!CanWriteTable()) return;
  if (header.GetCount() == 0 && data.GetCount() == 0) return;
  // Alignments are set before any row is written, since WriteCell writes each cell's alignment
  // code.
  SetCellAlignments(header, 1);
  SetCellAlignments(data, 0);
  // The header is written before the data's vertical alignment is chosen; header cells are
  // bottom-aligned regardless.
  if (header.GetCount() > 0) CheckTableData(header, 1);
  int outsideFirst = 0;
  // The choice is kept in members, where AppendVerticalAlignment reads it while the data rows are
  // written.
  verticalAlignment = ChooseVerticalAlignment(data, outsideFirst);
  multiLineOutsideFirst = outsideFirst;
  CheckTableData(data, 0);
  // Both lists are emptied once written, so each cell is written by one call only.
  header.Free();
  data.Free();
}

void PreForm::SetCellAlignments(TableCellList& list, int header) {
  if (!CanWriteTable()) return;
  TableLayout& layout = TableLayoutOf();
  for (int i = 0; i < list.GetCount(); ++i) {
    TableCell& cell = *list.GetCell(i);
    const TableColumn* column = layout.GetColumn(cell.column);
    // Codes: 2 is written as centred, 3 as right-aligned, and 1 with no alignment code.
    int alignment = 1;
    // Header cells of a numeric table are centred; otherwise a configured column's alignment comes
    // first, then a class override keeps 1, ratios are centred and value classes from number to
    // time right-aligned.
    if (header && numericTable != 0) {
      alignment = 2;
    } else if (column != nullptr && column->configured && column->alignment != 0) {
      alignment = column->alignment;
    } else if (cell.classOverride) {
      alignment = 1;
    } else if (cell.valueClass == kCellRatio || cell.valueClass == kCellCurrencyRatio) {
      alignment = 2;
    } else if (cell.valueClass >= kCellNumber && cell.valueClass <= kCellTime) {
      alignment = 3;
    }
    // An alignment given to the cell explicitly wins over all of these.
    if (cell.explicitAlignment != 0) alignment = cell.explicitAlignment;
    cell.alignment = alignment;
  }
}

// The cells of one section placed on a grid of rows first .. last and columns 1 .. columns.
// A slot holds 0 when free, -1 for a cell's own slot and row span + 256 x column span of the
// cell whose span covers it; cells[] holds the cell of each own slot.
struct PreForm::CellGrid {
  int first = 1;
  int last = 0;
  int columns = 0;
  std::vector<int> slots;
  std::vector<TableCell*> cells;
  // Row-major: with first 3 and 4 columns, row 5 column 2 is at 2 * 4 + 1 = 9.
  std::size_t Index(int row, int column) const {
    return static_cast<std::size_t>(row - first) * static_cast<std::size_t>(columns) +
           static_cast<std::size_t>(column - 1);
  }
  int Slot(int row, int column) const { return slots[Index(row, column)]; }
  TableCell* CellAt(int row, int column) const { return cells[Index(row, column)]; }
};

void PreForm::CheckTableData(TableCellList& list, int header) {
  if (!CanWriteTable()) return;
  const int n = list.GetCount();
  if (n == 0) return;
  int highest = list.GetCell(0)->row;
  int lowest = highest;
  bool allEmpty = true;
  for (int i = 0; i < n; ++i) {
    const TableCell& cell = *list.GetCell(i);
    highest = std::max(highest, cell.row);
    lowest = std::min(lowest, cell.row);
    if (!cell.text.IsEmpty()) allEmpty = false;
  }
  // The columns the cells reach with their spans; a span past both the layout's columns
  // and every cell's own column is cut there (PlaceCells reports it).
  int ownColumns = 0;
  for (int i = 0; i < n; ++i) ownColumns = std::max(ownColumns, list.GetCell(i)->column);
  // A list reaching column 6 through spans, 4 layout columns and cells in up to column 5 give
  // min(6, max(4, 5)) = 5 columns.
  int columns = std::min(list.LastColumn(),
                         std::max(TableLayoutOf().GetColumnCount(), ownColumns));
  TextString& text = TableFc().GetMessageText();
  // An all-empty section writes nothing and is not checked for unwritten cells.
  if (allEmpty) {
    text.Assign("WARNING: Empty data section detected - discarding (");
    text.AppendNumber('1', n, 0);
    text.Append(" cells)");
    Report(text.GetText(), 10);
    return;
  }
  const int expected = TableLayoutOf().GetColumnCount();
  // Fewer columns than the layout has are padded to the layout, so every row gets all its
  // boundaries.
  if (columns < expected) {
    text.Assign("WARNING: Only found data for ");
    text.AppendNumber('1', columns, 0);
    text.Append(" of the expected ");
    text.AppendNumber('1', expected, 0);
    text.Append(" columns");
    Report(text.GetText(), 10);
    columns = expected;
  }
  // Rows below 1 fall outside the grid, which starts at row 1; their cells stay unwritten and are
  // reported below.
  if (lowest < 1 && reporting != 0 && TableCtx().StageFlag2 == 0 && TableCtx().StageFlag3 == 0) {
    text.Assign("WARNING: Negative row numbers ");
    text.AppendNumber('1', lowest, 0);
    text.Append(":0 will be discarded!!");
    Report(text.GetText(), 10);
  }
  for (int i = 0; i < n; ++i) list.GetCell(i)->output = 0;
  CellGrid grid;
  grid.first = std::max(lowest, 1);
  grid.last = highest;
  grid.columns = columns;
  if (grid.last >= grid.first && grid.columns > 0) {
    // The slot count is formed in 64 bits so a large row range cannot wrap before it is checked
    // against kMaxGridSlots.
    const long long size = static_cast<long long>(grid.last - grid.first + 1) * grid.columns;
    if (size > kMaxGridSlots) {
      text.Assign("ERROR: Table too large to write (");
      text.AppendNumber('1', grid.last - grid.first + 1, 0);
      text.Append(" rows of ");
      text.AppendNumber('1', grid.columns, 0);
      text.Append(" columns) - discarding ");
      text.AppendNumber('1', n, 0);
      text.Append(" cells");
      Report(text.GetText(), 10);
      return;
    }
    grid.slots.assign(static_cast<std::size_t>(size), 0);
    grid.cells.assign(static_cast<std::size_t>(size), nullptr);
    PlaceCells(list, grid);
    // Rows are written only for RTF output.
    if (rtfOutput != 0) WriteTableRows(grid, header);
  }
  // Any cell WriteCell did not reach, such as one outside the grid or one replaced at its slot, is
  // reported.
  for (int i = 0; i < n; ++i) {
    const TableCell& cell = *list.GetCell(i);
    if (cell.output != 0) continue;
    text.Assign("PROGRAM ERROR: Failed to output cell at (");
    text.AppendNumber('1', cell.row, 0);
    text.AppendChar(',');
    text.AppendNumber('1', cell.column, 0);
    text.Append(").\n                Text = \"");
    text.Append(cell.text);
    text.AppendChar('"');
    if (reporting != 0) Report(text.GetText(), 10);
  }
}

void PreForm::PlaceCells(TableCellList& list, CellGrid& grid) {
  // Row by row, column by column: a span only reaches slots that come later.
  std::vector<TableCell*> order;
  order.reserve(static_cast<std::size_t>(list.GetCount()));
  for (int i = 0; i < list.GetCount(); ++i) order.push_back(list.GetCell(i));
  // Stable sorting keeps list order among cells at one slot, so the later one replaces the earlier
  // in cells[] and the earlier is never written.
  std::stable_sort(order.begin(), order.end(), [](const TableCell* a, const TableCell* b) {
    return a->row != b->row ? a->row < b->row : a->column < b->column;
  });
  TextString& text = TableFc().GetMessageText();
  for (TableCell* cell : order) {
    if (cell->row < grid.first || cell->row > grid.last || cell->column < 1 ||
        cell->column > grid.columns)
      continue;
    // A span that runs past the table is cut at its edge.
    const long long spanRows = std::max(cell->rowSpan, 1);
    const long long spanColumns = std::max(cell->columnSpan, 1);
    // Spans are clamped in 64 bits: a cell in row 9 with row span 4 in a grid ending at row 10
    // covers 2 rows, not 4, and is reported.
    const int lastRow = static_cast<int>(std::min<long long>(grid.last, cell->row + spanRows - 1));
    const int lastColumn =
        static_cast<int>(std::min<long long>(grid.columns, cell->column + spanColumns - 1));
    if (lastRow - cell->row + 1 < spanRows || lastColumn - cell->column + 1 < spanColumns) {
      text.Assign("WARNING: Span of cell at (");
      text.AppendNumber('1', cell->row, 0);
      text.AppendChar(',');
      text.AppendNumber('1', cell->column, 0);
      text.Append(") runs past the table - cut at its edge");
      if (reporting != 0) Report(text.GetText(), 10);
    }
    // A cell of 2 rows and 3 columns marks its other slots 2 + 256 * 3 = 770, from which
    // CoveredSpan reads 3 columns.
    const int cover = (lastRow - cell->row + 1) + 256 * (lastColumn - cell->column + 1);
    for (int r = cell->row; r <= lastRow; ++r) {
      for (int c = cell->column; c <= lastColumn; ++c) {
        if (r == cell->row && c == cell->column) continue;
        grid.slots[grid.Index(r, c)] = cover;
      }
    }
    // A nonzero own slot means an earlier span covers it or another cell already stands there.
    int& own = grid.slots[grid.Index(cell->row, cell->column)];
    if (own != 0 && reporting != 0) {
      text.Assign("ERROR: Data overlap at cell (");
      text.AppendNumber('1', cell->row, 0);
      text.AppendChar(',');
      text.AppendNumber('1', cell->column, 0);
      text.AppendChar(')');
      Report(text.GetText(), 10);
    }
    // The own slot becomes -1 even after an overlap, so the later cell is the one written there.
    own = -1;
    grid.cells[grid.Index(cell->row, cell->column)] = cell;
  }
}

bool PreForm::IsRowEmpty(const CellGrid& grid, int row) {
  // Only cells at their own slots are checked; a row holding only the lower parts of taller cells
  // counts as empty.
  for (int c = 1; c <= grid.columns; ++c) {
    const TableCell* cell = grid.CellAt(row, c);
    if (cell != nullptr && !cell->IsEmpty(TableFc(), TableCtx(), TableLayoutOf().levelThreshold))
      return false;
  }
  return true;
}

// The column span a covered slot stands for: the covering cell's, at least 1.
static int CoveredSpan(int slot) { return std::max(slot / 256, 1); }

void PreForm::WriteTableRows(const CellGrid& grid, int header) {
  FileControl& fc = TableFc();
  const int left = GetPageGeometry(fc).left;
  const int indent = TableGenerationOf().GetTableIndent();
  // x is the left edge in twips: an indentation level times 360 less 108, or a set table indent in
  // points times 20, kept no further left than 108 - left.
  int x = fc.GetIndentLevel(indentColumn) * 360 - 108;
  if (indent != 0) x = std::max(indent * 20, 108 - left);
  const int lines = GetLineCount();
  const bool helpSource = fc.GetInt(PolicyId::MakeWindowsHelpSourceFile) != 0;
  TextString& text = fc.GetMessageText();
  TextString boundaries;
  TextString line;
  for (int r = grid.first; r <= grid.last; ++r) {
    // An empty row is reported with level 4 and written not at all, neither boundaries nor cells.
    if (IsRowEmpty(grid, r)) {
      text.Assign("INFO: Discarding empty ");
      text.Append(header ? "header row No." : "data row No.");
      text.AppendNumber('1', r, 0);
      Report(text.GetText(), 4);
      continue;
    }
    boundaries.SetEmpty();
    int running = 0;
    // Each step covers one cell or one covered run; a covered slot is merged with the cell above
    // and takes that cell's column span.
    for (int e = 1; e <= grid.columns;) {
      const TableCell* cell = grid.CellAt(r, e);
      const int slot = grid.Slot(r, e);
      int span = cell != nullptr ? std::max(cell->columnSpan, 1) : 1;
      if (slot > 0) {
        boundaries.Append("\\clvmrg");
        span = CoveredSpan(slot);
      }
      span = std::min(span, grid.columns - e + 1);
      if (cell != nullptr && cell->rowSpan > 1) boundaries.Append("\\clvmgf");
      AppendVerticalAlignment(header, boundaries);
      // running adds each cell's width in twips and \cellx gives its right edge from x: x 252 and
      // widths 100 and 80 points give \cellx2252 and \cellx3852.
      running += GetCellWidth(cell, header, e, span) * 20;
      boundaries.Append("\\cellx");
      boundaries.AppendNumber('1', running + x, 0);
      e += span;
    }
    WriteTableLine("");
    line.Assign("\\trowd \\trgaph108\\trleft");
    line.AppendNumber('1', x, 0);
    WriteTableLine(line.GetText());
    WriteTableLine(boundaries.GetText());
    // A row keeps with the next only in tables of fewer than 40 lines, outside help source files,
    // and below row lines - 1.
    if (r < lines - 1 && lines < 40 && !helpSource)
      WriteTableLine("\\keepn\\widctlpar\\intbl\\adjustright");
    else
      WriteTableLine("\\widctlpar\\intbl\\adjustright");
    WriteTableLine("{");
    WriteTableCell(grid, r);
    WriteTableLine("}\\nowidctlpar\\widctlpar\\intbl\\adjustright {\\row }");
  }
}

void PreForm::AppendVerticalAlignment(int header, TextString& boundaries) {
  if (header) {
    boundaries.Append("\\clvertalb");
    return;
  }
  // Data alignment 1 writes no code, leaving cells at the top; 2 is bottom, 3 centred, and higher
  // codes are only reported.
  const int code = verticalAlignment;
  if (code == 2) boundaries.Append("\\clvertalb");
  if (code == 3) boundaries.Append("\\clvertalc");
  if (code > 3 && reporting != 0) {
    TextString text("UNSUPPORTED CASE: Vertical alignment code");
    text.AppendNumber('1', code, 0);
    Report(text.GetText(), 10);
  }
}

void PreForm::WriteTableCell(const CellGrid& grid, int r) {
  int level = 0;
  TextPosition position;
  // The row's level is the highest of its cells', and the last cell's source position stands for
  // the row.
  for (int c = 1; c <= grid.columns; ++c) {
    const TableCell* cell = grid.CellAt(r, c);
    if (cell == nullptr) continue;
    level = std::max(level, cell->level);
    position = cell->position;
  }
  // A level under the layout's threshold counts as no level.
  if (level > 0 && level < TableLayoutOf().levelThreshold) level = 0;
  TableLayout& layout = TableLayoutOf();
  for (int e = 1; e <= grid.columns;) {
    const int slot = grid.Slot(r, e);
    // A covered slot gets one empty \cell for its whole run, matching the merged boundary
    // WriteTableRows wrote for it.
    if (slot >= 1) {
      if (rtfOutput != 0) {
        WriteTableLine("\\cell");
        e += CoveredSpan(slot);
      } else {
        TextString text("ERROR: Cell overlap detected at (");
        text.AppendNumber('1', r, 0);
        text.AppendChar(',');
        text.AppendNumber('1', e, 0);
        text.AppendChar(')');
        if (reporting != 0) Report(text.GetText(), 10);
        e += 1;
      }
      continue;
    }
    TableCell* cell = grid.CellAt(r, e);
    std::unique_ptr<TableCell> placeholder;
    // An empty slot still needs its \cell, so a temporary cell at the row's position is written
    // there and freed after this step.
    if (cell == nullptr) {
      placeholder = std::make_unique<TableCell>(TableFc(), this, position, &TableCtx().DefaultCellFont);
      placeholder->row = r;
      placeholder->column = e;
      cell = placeholder.get();
    }
    // Texts longer than three characters that IsRuleLine accepts are marked as rule cells before
    // writing.
    if (cell->text.GetLength() > 3 && IsRuleLine(cell->text.GetText())) cell->ruleCell = 1;
    const TableColumn* column = layout.GetColumn(e);
    // A configured column sets the cell's width from its second width.
    if (column != nullptr && column->configured) cell->width = column->secondWidth;
    WriteCell(*cell, level, cellLine);
    e += std::min(std::max(cell->columnSpan, 1), grid.columns - e + 1);
  }
}

// ---- Cells ----

int PreForm::GetCellWidth(const TableCell* cell, int header, int firstColumn, int span) {
  if (!CanWriteTable()) return 0;
  TableLayout& layout = TableLayoutOf();
  if (layout.GetColumnCount() == 0) return 0;
  const int outputType = TableCtx().GetOutputType();
  // A span of -1 takes the cell's own column span; with no cell, one column.
  const int n = span > 0 ? span : (cell != nullptr ? std::max(cell->columnSpan, 1) : 1);
  // Columns past the layout's add nothing, so the walk stops at its last column.
  const int last = static_cast<int>(
      std::min<long long>(static_cast<long long>(firstColumn) + n - 1, layout.GetColumnCount()));
  int width = 0;
  // Each shown column adds its width, and each after the first also its second width.
  for (int c = std::max(firstColumn, 1); c <= last; ++c) {
    const TableColumn* column = layout.GetColumn(c);
    if (column == nullptr || column->hidden) continue;
    width += column->Width(outputType);
    if (c != firstColumn) width += column->SecondWidth(1);
  }
  const TableColumn* first = layout.GetColumn(firstColumn);
  const int tuMark = cell != nullptr ? cell->attributes[kCellTuMark] : 0;
  // A data cell with no mark loses the first column's extra width.
  if (first != nullptr && first->extraWidth > 0 && header == 0 && tuMark == 0)
    width -= first->ExtraWidth(1);
  // For RTF the second width of the column after the cell is added: columns 2 and 3 of 60 and 70
  // points with no extra width, second widths 5 at column 3 and 8 at column 4, give 60 + 70 + 5 +
  // 8 = 143.
  if (rtfOutput != 0) {
    const TableColumn* after = layout.GetColumn(last + 1);
    if (after != nullptr) width += after->SecondWidth(1);
  }
  return width;
}

int PreForm::ChooseVerticalAlignment(const TableCellList& dataCells, int& multiLineOutsideFirst) {
  multiLineOutsideFirst = 0;
  if (!CanWriteTable()) return 1;
  const int lastColumn = dataCells.LastColumn();
  const int columnCount = TableLayoutOf().GetColumnCount();
  // The first cell at each (row, column) is measured once; cells are visited in list order,
  // so a later cell at a taken slot is the one FindCell would not find.
  std::set<std::pair<int, int>> seen;
  int multiLine = 0;
  int multiLineFirst = 0;
  for (int i = 0; i < dataCells.GetCount(); ++i) {
    const TableCell& cell = *dataCells.GetCell(i);
    if (cell.column < 1 || cell.column > lastColumn) continue;
    if (!seen.insert({cell.row, cell.column}).second) continue;
    const int width = GetCellWidth(&cell, 0, cell.column, -1);
    // Only cells EstimateLines puts on more than one line at their own width count.
    if (cell.EstimateLines(TableFc(), TableCtx(), columnCount, width, 1, 0) <= 1) continue;
    ++multiLine;
    if (cell.column == 1) ++multiLineFirst;
  }
  // No multi-line cell keeps top alignment; when all of them are in column 1 the choice is bottom.
  if (multiLine == 0) return 1;
  if (multiLine == multiLineFirst) return 2;
  multiLineOutsideFirst = 1;
  // Otherwise bottom needs more than 70 percent in column 1: 8 of 10 gives 2, 7 of 10 gives 1.
  return static_cast<double>(multiLineFirst) / multiLine > 0.7 ? 2 : 1;
}

int PreForm::ApplyCellTags(TableCell* cell, TextString& text, const TextPosition& position) {
  if (!CanWriteTable()) return 0;
  const TextString& opener = TableCtx().InlineCommands.GetStartDelimiter();
  // Text without the opener's first character holds no tag, so it is left alone and 0 returned.
  if (opener.IsEmpty() || !text.ContainsChar(opener.CharAt(0))) return 0;
  PreHTML& line = WorkLine2();
  line.Assign(text);
  // The work line takes the cell's source position, so messages from its tags point there.
  line.SetStartPosition(TableFc(), position);
  line.SetEndPosition(TableFc(), position);
  // Pass 2 runs only with a cell; without one the text comes back as it was copied.
  if (cell != nullptr) ScanCellTags(2, *cell, line);
  const TextString& note = noteText;
  // A note left by the tags joins the report text, on a new indented line after any earlier one.
  if (!note.IsEmpty()) {
    if (!reportText.IsEmpty()) reportText.Append("\n           ");
    reportText.Append(note);
  }
  text.Assign(line);
  return 1;
}

void PreForm::WriteCell(TableCell& cell, int level, TextString& commandText) {
  if (!CanWriteTable()) return;
  TableLayout& layout = TableLayoutOf();
  const int c = cell.column;
  const TableColumn* column = layout.GetColumn(c);
  const int tuMark = cell.attributes[kCellTuMark];
  // A leader cell is a data cell at level 0 with no mark, in a column with extra width; its prefix
  // text and its text each end at a tab.
  const bool leader = tuMark == 0 && level == 0 && column != nullptr && column->extraWidth > 0;
  // The cell line is built in the writer's work text, where the text commands act on it.
  TextString& cellLine = commandText;
  if (leader) {
    cellLine.Assign(cell.prefixText.GetText());
    cellLine.Append("\\tab ");
    cellLine.Append(cell.text);
    cellLine.Append("\\tab ");
  } else {
    cellLine.Assign(cell.text);
  }
  cellLine.Trim();
  const int width = GetCellWidth(&cell, level, c, -1);
  const TableColumn* next = layout.GetColumn(c + 1);
  int gap = next != nullptr ? next->SecondWidth(1) : 0;
  gap = std::max(gap, 10);
  // tabStop is the cell's width less the gap, in twips, less 30: width 100 and gap 10 give 90 * 20
  // - 30 = 1770; the gap is at least 10.
  const int tabStop = (width - gap) * 20 - 30;
  if (ApplyCellTags(&cell, cellLine, cell.position) != 0) {
    // CURRENCY and GUTTER only mark where a cell's figures stand; they print nothing.
    TextString kept;
    FilterInlineTags(TableFc(), TableCtx(), nullptr, "CURRENCY,GUTTER", cellLine, kept);
    cellLine = kept;
  }
  TextCommandSet& commands = TableGenerationOf().GetTextCommands();
  if (commands.GetCount() > 0) {
    TextString result;
    TextCommandTags host;
    (void)commands.Apply(TableFc(), &host, WorkLine2(), cellLine, result);
    cellLine = result;
  }
  const FontSpec& cellFont = TableCtx().DefaultCellFont;
  TextString open("\\fs");
  // RTF font size is in half points, so a 10-point font gives \fs20.
  open.AppendNumber('1', cellFont.GetPointSize() * 2, 0);
  // A blank ends the font size, so that a cell text beginning with a digit stays text.
  open.AppendChar(' ');
  TextString close;
  // Mark 1 or 2 ends the cell with a single or double underlined tab to a right tab 216 twips
  // inside the cell, on a new paragraph when the cell has text.
  if (tuMark == 1 || tuMark == 2) {
    if (!cellLine.IsEmpty()) cellLine.Append("\\par");
    cellLine.Append(tuMark == 1 ? "{\\ul\\tab}" : "{\\uldb\\tab}");
    TextString stop("\\tqr\\tx");
    stop.AppendNumber('1', width * 20 - 216, 0);
    cellLine.Insert(0, stop.GetText());
  }
  // Level cells and a bold cell font are bold, turned off again after the text.
  if (level != 0 || cellFont.IsBold()) {
    open.Append("\\b ");
    close.Append("\\b0 ");
  }
  if (cellFont.IsItalic()) {
    open.Append("\\i ");
    close.Append("\\i0 ");
  }
  // A leader cell right-aligns its text at tabStop, with its last tab 30 twips further.
  if (leader) {
    open.Append("\\tqr\\tx");
    open.AppendNumber('1', tabStop, 0);
    open.Append("\\tx");
    open.AppendNumber('1', tabStop + 30, 0);
    open.AppendChar(' ');
  } else if (level != 0 || tuMark == 0) {
    // A set cell alignment policy replaces the one SetCellAlignments chose.
    const int cellAlignment = TableGenerationOf().Align(GenerationPolicyId::CellAlignment).value;
    if (cellAlignment != 0) cell.alignment = cellAlignment;
    // A column's own alignment replaces the cell's only where the column was given one, so
    // that the alignment a cell tag or the cell's value chose is kept otherwise.
    if (column != nullptr && column->configured && column->alignment != 0)
      cell.alignment = column->alignment;
    if (cell.alignment == 2) open.Append("\\qc ");
    if (cell.alignment == 3) open.Append("\\qr ");
  } else {
    // A marked cell at level 0 gets only a right tab at tabStop.
    open.Append("\\tqr\\tx");
    open.AppendNumber('1', tabStop, 0);
    open.AppendChar(' ');
  }
  // The cell is one group, so its size, bold, italic and alignment end with its \cell.
  TextString out("{");
  out.Append(open);
  out.Append(cellLine);
  out.Append(close);
  out.Append("\\cell}");
  WriteTableLine(out.GetText());
  // Marking the cell written keeps CheckTableData from reporting it.
  cell.output = 1;
}
