#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rtf/RegionWriter.h"
#include "tables/TableCell.h"
#include "text/StoredText.h"
#include "text/LineRules.h"
#include "text/StatementTypes.h"
#include "text/TextPosition.h"
#include "text/TextStats.h"
#include "text/TextString.h"

class Context;
class FileControl;
class PreHTML;
class RTFFile;
class TableGenerationPolicies;
class TableLayout;
struct ColumnFormat;
class TableType;
enum class Directive : int;

// One line of a pre-formatted region as the region keeps it. The three texts have their
// trailing blanks removed.
struct PreFormLine {
  // The line's output rendering (its markup rendering), read once when the line is written:
  // held at its own size, as a region keeps its lines until they are written.
  StoredText output;
  TextString work;    // the working text every analysis test reads (its tidy rendering)
  TextString raw;     // the line as read, less any "[[fo" font marker
  int workLength = 0;
  int indent = 0;     // leading blanks of the source line
  int type = 0;       // StatementType
  int code = 0;       // the line analysis took the line for program source or markup
  TextPosition start;
  TextPosition end;
  int ruler = 0;
  int textRuler = 0;  // a ruler that holds a mark besides its rules (a letter, an arrow head)
  int blank = 0;
  // The latest split into cells, written by every column-statistics pass.
  int nonEmptyCells = 0;
  int firstNonEmptyCell = -1;
  int restEmpty = 0;           // every cell after the first is empty
  int filledFromFirst = 0;     // every cell from the first non-empty one on is non-empty
  int allBeforeLastEmpty = 0;  // every cell before the last is empty
  int hasSpanningCell = 0;
  int firstCellEmpty = 0;
  int lastCellEmpty = 0;
  int tagReported = 0;  // an unbalanced tag delimiter of the line has been reported
  // The rule that kept the line's break in the cell it joins (two-column text), instead of
  // running it on after the line above: None when it runs on.
  LayoutRule keptBreak = LayoutRule::None;
  // The cells of the line's latest raw split, kept in the region's list: valid while
  // splitStamp is the region's current one.
  int splitStamp = 0;
  int keptFirst = 0;
  int keptCount = 0;
};

// One cell a raw split wrote into its row: the column it stands in, the columns it spans,
// its alignment and its trimmed text. The text is held at its own size: a region keeps one
// of these for every cell of every line.
struct PreFormSplitCell {
  int first = 0;
  int span = 1;
  int alignment = 0;
  std::string text;
};

// What the lines of a region hold at one character position: how often it is blank (or a
// tab) and how often a column separator, each weighed by the line's weight. Both are binary
// frequency tables; their most frequent value prefers 0 on a tie, as a frequency table
// ordered by value does.
struct ColumnPositionStats {
  int blankCount[2] = {0, 0};      // samples with blank = 0 and blank = 1
  int separatorCount[2] = {0, 0};  // samples with separator = 0 and separator = 1
  int samples = 0;
  int textLines = 0;         // lines holding a character of text here (not a blank or a rule)
  int blankSamples = 0;      // samples with blank = 1
  int separatorSamples = 0;  // samples with separator = 1
  int mostlySeparator = 0;
  int mostlyBlank = 1;
  int gap = 0;
};

// What a column of a region is apart from its frequency tables: its positions and the
// results of the column-statistics pass. Positions are character columns of the region's
// lines after the common indent has been removed; the boundary is where the column's text
// ends and the next column's begins.
struct PreFormColumnFields {
  int start = 0;
  int gapEnd = 0;
  int boundary = 0;
  int score = 0;
  // Alignments a table layout gives (0 none); they override the ones found.
  int givenAlignment = 0;
  int verticalAlignment = 0;
  // Results of the column-statistics pass.
  int alignment = 1;
  int spanMode = 1;
  int spanMark = 0;  // the column took the last column in (MergeLastColumn)
  int mostlyEmpty = 0;
  int alwaysEmpty = 0;
  int textLike = 0;
  int symbolic = 0;
  int isNumeric = 0;
  int width = 0;      // RTF width in twips: the widest cell + 108
  int widestChars = 0;  // characters of the widest one-column cell
  int rightEdge = 0;  // twips; set when a table row is written
};

// Samples that are 0 or 1, counted per value. Read as a frequency table would be: the more
// frequent value ranks first, 0 on a tie.
struct BinaryTally {
  int count[2] = {0, 0};
  void Add(int value) { ++count[value != 0 ? 1 : 0]; }
  int GetSamples() const { return count[0] + count[1]; }
};

// One column found in a region.
struct PreFormColumn : PreFormColumnFields {
  PreFormColumn(int startPosition, int gapEndPosition, int boundaryPosition, int columnScore) {
    Renew(startPosition, gapEndPosition, boundaryPosition, columnScore);
  }
  PreFormColumn(const PreFormColumn&) = delete;  // owns its frequency tables
  PreFormColumn& operator=(const PreFormColumn&) = delete;

  // The column as the constructor makes it, its tables keeping their room.
  void Renew(int startPosition, int gapEndPosition, int boundaryPosition, int columnScore);
  // Every table emptied; the width 0.
  void ClearStatistics();

  // Filled per body line from the latest split.
  TextStats alignmentKinds;
  TextStats spans;
  BinaryTally emptiness;
  BinaryTally alphanumeric;
  BinaryTally symbolLike;
  BinaryTally numeric;
};

// Tells, position by position from a line's start, which of its '|' are characters of its
// text rather than borders or strokes: a '|' inside a quoted token ("-e 's|a|b|'",
// "\"a|b\""), or between two non-blank characters, neither of them a rule ('-', '+', '=', '_',
// '~'), in a run of them that neither starts nor ends with a '|' ("foo|bar", "(a|b)"). A run drawn with bars at its ends ("|dd|ee|",
// "|V=2|P|") is the row of a table or a drawing. A quote opens a token at the line's start or
// after a blank or an opening mark, and the same quote closes it.
class LineBars {
 public:
  LineBars(const char* bytes, int length) : bytes_(bytes), length_(length) {}
  // Called for the positions of the line in turn, from 0: whether the character at j is a
  // '|' of the text. Inline for the bytes that are neither a bar nor a quote (most of them,
  // and the call is made for every byte of a region's lines): they change nothing.
  bool InToken(int j) {
    const char c = bytes_[j];
    if (c != '|' && c != '\'' && c != '"')
      return false;
    return BarOrQuoteInToken(j);
  }

 private:
  // InToken for a bar or a quote at j.
  bool BarOrQuoteInToken(int j);

  const char* bytes_;
  int length_;
  char quote_ = 0;
  int runEnd_ = -1;        // the end of the run of non-blanks read last
  bool barAtEnds_ = false;  // that run starts or ends with a '|'
};

// Reads one field of a delimited text from pos (moved past the field's delimiter) into out:
// outside quotes the delimiter ends the field; a double quote opens quoting, inside which two
// double quotes stand for one and a single one closes it. The field is trimmed and a quoted
// field loses its quotes. 0 at the end of the text (out empty), else 1.
int ReadCsvField(int& pos, const TextString& text, char delimiter, TextString& out);

// The output forms a region is written in.
enum class RegionForm : int {
  None,
  Preformatted,
  Code,
  MailHeader,
  IndentedBlock,
  Table,
  TwoColumnText,
  UserTagged,
  Normal,
  InvertedPyramid,
};

// The rule that chose a region's form.
enum class RegionRule : int {
  None,             // no decision: the region has not been analysed or written
  UserTagged,       // a user-tagged table
  Delimited,        // delimited data (tab- or comma-delimited, or tabs found in every line)
  Underwriter,      // an underwriter section, written as it stands
  InvertedPyramid,  // an inverted pyramid
  UserDiagram,      // a DIAGRAM region
  // Drawings the analysis finds (RegionForm::Preformatted).
  BitTicks,            // a ruler ticked at every other column ("+-+-+-+-+")
  WordOnRuler,         // a ruler holds a word
  ArrowsAmongStrokes,  // drawn arrows among strokes, and no grid of cells
  JoinedBoxes,         // boxes joined by strokes that meet bars, and no grid of cells
  ArrowHeadAtMark,     // an arrow head alone on its line points at a mark beside it
  SymbolColumns,       // its columns hold more symbols than text
  BoxRoundText,        // a box border's inner corner stands over a word
  MalformedTable,      // many cells span columns
  BoxedLines,          // each line framed by a stroke at either end: a stack of boxes
  StrokesOffGrid,      // strokes that stand in no column of a grid of cells
  StrokesInTextBlock,  // strokes in a block of indented text, which keeps no borders
  BoxDrawing,          // lines drawn with box-drawing characters
  DiagramOfOneLine,    // a drawing of one line of content is text
  UserCode,         // a CODE region
  Code,             // most lines are program source
  MailHeader,       // most lines are mail header lines
  MailHeaderWithoutSender,  // a mail header without its sender or subject is text
  HeaderFieldsFirst,  // the region opens with header field lines, which are no table's rows
  UserPre,          // a PRE region
  EmptyFirstColumn,  // two columns, the first always empty: a heavily indented text block
  DeepIndent,       // one column set a quarter of the page width or more to the right
  OneColumn,        // one column of text: no table
  UserTable,        // a user table region
  Table,            // table-like, with more than one line of content besides its rulers
  TwoColumnRows,    // a table of two columns whose rows take one line in the first
  ScreenShot,       // rulers in a region of a document that shows screen shots
  PipeRows,         // cells between bars over a row of dashes, in no columns found: kept as laid out
  JustifiedProse,   // lines of words set flush to one right margin with no gutter through them
  NothingElse,      // no other rule applies: the region is text
  LoneLeftStrokes,  // its only strokes stand in a column at the left of its rows: text as laid out
  CellSetInColumn,  // two columns, a cell of the second set in deep within it: text as laid out
  RowsSetIn,        // two columns whose rows take a line each, set in from the text above: kept as drawn
  RuledRows,        // two columns with a plain ruler among their rows, which two-column text drops: kept as drawn
  HeadlessColumn,   // a column under no underlined head, made by a cell that overhangs the heads: kept as drawn
  OptionsUnderCommand,  // a command over lines of its options in brackets set in under them: kept as drawn
};

// The form's and the rule's names as tests and dumps print them ("Preformatted",
// "SymbolColumns"); "?" for a value outside the enumeration.
std::string_view RegionFormName(RegionForm form);
std::string_view RegionRuleName(RegionRule rule);

// What a region is and the rule that decided it. The analysis proposes forms through
// PreForm::Find, which keeps the strongest finding (a drawing over code over a mail header
// over an indented text block over one column of text over a table); PreForm::DecideForm
// settles the form from that finding and the region's special format, and the form is
// written as decided (PreForm::WriteRegionForm).
struct RegionDecision {
  RegionForm form = RegionForm::None;
  RegionRule rule = RegionRule::None;
  // The lines are program source (found so, or a CODE region), whatever form they are
  // written in: they take the code style and make no links.
  int source = 0;
  // The lines draw (the analysis found a drawing, or a DIAGRAM region): written in the
  // diagram style, they make no links.
  bool drawing = false;
  // The table's rows are separated by blank lines.
  int sparseRows = 0;
  // The lines read as text (justified prose, a block of header fields): written as text,
  // whatever columns they seemed to hold.
  bool prose = false;
};

// What the analysis and the writing of one region find and keep while the region is
// processed: every field starts as a region's first line finds it, and a region restarted
// for the next one (PreForm::Restart) takes them afresh.
struct PreFormFindings {
  // ---- Region statistics ----
  int headerLineCount = 0;
  int codeLineCount = 0;
  // Of them, the lines the line analysis took for program source (under its own rules).
  int analysedCodeLineCount = 0;
  int blankLineCount = 0;
  int rulerLineCount = 0;
  int tickRulerCount = 0;  // rulers ticked at every other column ("+-+-+-+"), as in bit diagrams
  // Rulers that hold a mark besides their rules: a box edge beside a label, a numbered arrow
  // ("|------->| 6"), the row of a box drawn on a line ("|  UE  |------|"), an arrow head.
  int textRulerCount = 0;
  // Lines holding a box-drawing character (U+2500-U+257F: "─", "│", "╰", "┬", "╮").
  int boxDrawnLineCount = 0;
  int leadingBlankLines = 0;
  int trailingBlankLines = 0;
  int policyLineCount = 0;
  int mailHeaderLineCount = 0;
  int leadingMailHeaderLines = 0;  // header field lines from the region's first line on
  int firstRuler = -1;
  int secondRuler = -1;
  int lastRuler = -1;
  int minTabCount = 500;
  int maxTabCount = 0;
  int tabCountedLines = 0;  // the lines with text whose tabs minTabCount and maxTabCount count
  int minIndent = 80;
  int maxLineLength = -1;
  int minLineLength = -1;
  // Spanning cells of the body, and of the window from the header ruler to the fifth line
  // from the end; refilled by every column-statistics pass.
  int spanningCells = 0;
  int spanningSum = 0;  // the sum of (span - 1)
  int spanningLines = 0;
  int windowSpanningCells = 0;
  int windowSpanningSum = 0;
  int windowSpanningLines = 0;
  // The region's header index: the layout's "header rows" when above 0, else set by the
  // table parser from the rulers; -1 before either.
  int fixedHeaderIndex = -1;

  // ---- Special-format flags (from the region's code) ----
  int specialFormat = kFormatNone;
  int userTable = 0;
  int userCode = 0;
  int userDiagram = 0;
  int userPre = 0;
  int userTagged = 0;
  int delimited = 0;
  char delimiter = '\t';
  int underwriter = 0;
  int invertedPyramid = 0;

  // ---- Detection results ----
  // What the region is and the rule that decided it (see RegionDecision).
  RegionDecision decision;
  int separatorDelimited = 0;
  int fixedColumns = 0;  // the columns are fixed by a layout

  // ---- Table description ----
  const TableType* tableType = nullptr;  // the registry owns it
  int tableTypeMatched = 0;      // the table type is settled
  int generationPoliciesMade = 0;
  int definitionsUsed = 0;

  // ---- Output ----
  int rtfOutput = 0;
  int htmlOutput = 0;
  int reporting = 1;  // messages of the table writer are reported
  TextString reportText;
  int reportLevel = 0;
  int landscape = 0;      // this table put the section in landscape
  int numericTable = 0;
  int verticalAlignment = 0;
  int multiLineOutsideFirst = 0;
  int headerColumnCount = -1;  // cells of columns below it are bold
  int parseLeadingBlanks = 0;  // leading blank lines of the table parse
  int indentColumn = 0;
  // The cell that takes unplaced text once output has begun (owned by its list).
  TableCell* lastCell = nullptr;
  int laidOut = 0;  // the table handed to the table writer is laid out
  // Work texts for cell and line conversions.
  TextString work;
  TextString cellCodes;
  TextString cellLine;
  // A note the region adds to its report text when cell tags are applied.
  TextString noteText;
};

// One pre-formatted region of the input: its lines, what the analysis found in them and the
// table it becomes. The RTF writer makes one when its first region begins
// (MakePreFormRegion) and restarts it for every later one, adds every line of the region and
// has it processed when the region ends.
class PreForm : public RegionWriter, public PreFormFindings {
 public:
  // firstLine is not added; it gives the row positions until lines arrive. The output flags
  // follow the Context's output type.
  PreForm(RTFFile* rtf, FileControl* fc, void* data, PreHTML* firstLine);
  ~PreForm() override;
  // One region at a time; its rows point back at it.
  PreForm(const PreForm&) = delete;
  PreForm& operator=(const PreForm&) = delete;

  // The region as the constructor makes it with the same writer and these arguments. The
  // lines, columns, cells, work lines and table descriptions of the previous region are kept
  // for reuse, so that a writer's regions allocate only where one outgrows all before it.
  void Restart(FileControl* fc, void* data, PreHTML* firstLine) override;
  // How the region was written and why; before Process, what the analysis found (None
  // before it ran).
  const RegionDecision& GetDecision() const { return decision; }

  // ---- Region messages ----
  // Drops the message while the Context keeps region messages quiet or when level is below
  // 10 - "Error reporting level"; otherwise the report text gains it (after a newline and
  // eleven blanks when not the first) and the report level rises to level. Without a policy
  // set the message goes to the standard error stream.
  void Report(const char* message, int level);

  // ---- Lines and analysis (PreForm.cpp, PreFormAnalysis.cpp, PreFormColumns.cpp) ----
  // Appends a copy of line and updates the region statistics.
  void SetTextIndentAbove(int column) override { textIndentAbove_ = column; }
  void AddLine(PreHTML* line) override;
  // Nothing for user PRE, CODE, DIAGRAM, user-tagged tables, underwriter sections and
  // inverted pyramids; the delimited analysis for delimited data; else the fixed-width one.
  void Analyse();
  void AnalyseFixedWidth();
  void AnalyseDelimited();
  // Counts code, policy, blank and ruler lines and sets each line's ruler and blank flags.
  void ClassifyLines();
  // The per-position blank and separator tables over the body lines (built once).
  void CollectPositionStatistics();
  // Finds the columns from the position statistics with minimum separation minSeparation.
  void DetectColumns(int minSeparation);
  // Appends a column and one template cell.
  void AddColumn(int start, int gapEnd, int boundary, int score);
  // Rebuilds the per-column statistics, widths and spanning statistics from a raw split of
  // every line.
  void ComputeColumnStatistics();
  // The two-column trial of the fixed-width analysis: runs the table parser's trial mode.
  // True when no row gathers more than one line in its first column (two for a header line
  // above a ruler near the top) and the first column is not mostly empty.
  bool TryTwoColumnText();
  // Records what the analysis found the region to be, unless it found something stronger
  // (RegionDecision); a finding as strong as the one held takes its place. drawing: the
  // finding is a drawing.
  void Find(RegionForm form, RegionRule rule, bool drawing = false);
  // Nothing stronger than a table has been found.
  bool FoundTable() const;

  // ---- Splitting and layout columns (PreFormSplitting.cpp) ----
  // Fills row's cells from line lineIndex; raw keeps the cell texts as they stand, else
  // they are converted for output. A cell spanning n columns stands in its first column
  // with columnSpan n; the cells it covers get columnSpan 0. Nothing when row has no cells.
  void SplitLine(TableCellList& row, int lineIndex, int raw);
  void SplitFixedWidthLine(TableCellList& row, int lineIndex, int raw);
  void SplitDelimitedLine(TableCellList& row, int lineIndex, int raw);
  // Every cell of row emptied (Reset), its line count (lineBreaks) 1, its alignment from its
  // column and its position the end of line lineIndex (of the first line for -1).
  void PrepareRow(TableCellList& row, int lineIndex);
  // Columns at the layout's positions (less the minimum indent, never negative and never
  // decreasing); the columns are then fixed.
  void ColumnsFromLayout();
  // The detected columns take the layout's positions and alignments where it gives them.
  void CheckLayoutColumns();
  // Merges columns first + 1 .. last into first; 1 when columns were merged. When last is
  // the final column or not above first, only first's span mode becomes 1 (and 0).
  int MergeColumns(int first, int last);
  // Merges the last column into the one before it.
  void MergeLastColumn();

  // ---- Definitions (PreFormDefinitions.cpp) ----
  // Completes the layout and the generation policies from their text policies and binds the
  // column formats to their definitions; once per region.
  void UseDefinitions();
  // Offers one cell value to the table-data definitions and the column's barchart.
  void OfferCellValue(int lineIndex, int columnIndex, int inHeader, const TextString& text);

  // ---- Access ----
  int GetLineCount() const override { return static_cast<int>(lines_.size()); }
  PreFormLine* GetLine(int i) const {
    return i >= 0 && i < GetLineCount() ? lines_[static_cast<size_t>(i)].get() : nullptr;
  }
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  PreFormColumn* GetColumn(int i) const {
    return i >= 0 && i < GetColumnCount() ? columns_[static_cast<size_t>(i)].get() : nullptr;
  }
  const ColumnPositionStats* GetPositionStats(int position) const {
    return position >= 0 && position < static_cast<int>(positionStats_.size())
               ? &positionStats_[static_cast<size_t>(position)]
               : nullptr;
  }
  // Whether a '|' at position (of a line less the removed indent) draws a vertical rule of
  // the region, and so is a border a table drops: the columns follow the region's
  // separators, or most of its lines hold a separator there. Without position statistics
  // (columns a layout fixed) every '|' at a column edge is a border.
  bool IsVerticalRule(int position) const;
  TableCellList& GetRow() { return row_; }
  // The analysis' work, counted: characters its splits read or replay, cells it prepares,
  // positions it reads and columns it moves. It grows with the region's text and columns, not
  // with their square; growth tests read it, as the time of work that is linear varies with
  // how much of it the processor's caches hold.
  long long GetAnalysisWork() const { return analysisWork_; }
  RTFFile* pGetRTFFile() const { return rtf_; }
  FileControl* pGetFileControl() const { return fc_; }
  Context* pGetContext() const { return ctx_; }
  TableLayout* pGetLayout() const { return layout_.get(); }
  TableGenerationPolicies* pGetGenerationPolicies() const { return generation_.get(); }
  // The private copies of the region's table description.
  void SetLayout(std::unique_ptr<TableLayout> layout);
  void SetGenerationPolicies(std::unique_ptr<TableGenerationPolicies> generation);

  // Text that arrived before any cell of a user table.
  std::unique_ptr<TableCell> unplacedCell;
  // A table handed to the table writer: its header and data cells.
  TableCellList headerCells;
  TableCellList dataCells;
  // The work row of the table parser, shaped as the template row.
  TableCellList workRow;
  // Two work lines for cell and line conversions. Each is taken, renewed, at its first use in
  // a region: most regions are written without the second, many without either.
  PreHTML& WorkLine() { return TakenWorkLine(workLine_); }
  PreHTML& WorkLine2() { return TakenWorkLine(workLine2_); }

  // ---- Table parser and table rows (PreFormTableParser.cpp) ----
  // Parse types of the table parser.
  static constexpr int kParseTrial = 0;      // two-column trial: nothing written
  static constexpr int kParseRtfTable = 1;   // one RTF table row per parsed row
  static constexpr int kParseTwoColumn = 2;  // one hanging paragraph per parsed row
  // Gathers the region's lines into rows of the template row and writes each row in the
  // form the parse type asks for.
  void ParseTable(int parseType);
  // 1 when the region's rulers mark a header (the first ruler index may move to the ruler
  // that closes a header between two others).
  int HeaderRulerTest();
  // Opens the table or the two-column text; border and headerRuler receive the border and
  // header-ruler flags.
  void OpenParsedTable(int parseType, int& border, int& headerRuler);
  void CloseParsedTable(int parseType);
  void OpenTable(int& border, int& headerRuler);
  void OpenTwoColumnText(int& headerRuler);
  // Writes the template row as line lineIndex; force writes a row without text.
  void WriteParsedRow(int parseType, int lineIndex, int force);
  void WriteParsedTableRow(int lineIndex, int force);
  void WriteTwoColumnRow(int lineIndex);
  // The line break put in template cell column before a further line joins it: a break the
  // author's layout keeps (keep) stays a line break in two-column text.
  void AddCellLineBreak(int parseType, int column, bool keep = false);
  static void SetRowLineCounts(TableCellList& row, int value);

  // ---- Region dispatch and output (PreFormDispatch.cpp, PreFormOutput.cpp) ----
  // The table parser's table and two-column-text parse types.
  static constexpr int kParseTable = kParseRtfTable;
  static constexpr int kParseTwoColumnText = kParseTwoColumn;

  // Writes the region once its last line was added: the tab test (code 0 only), the special
  // format, the table type and the private table policies, header lines, the analysis, then
  // the first output form that applies (forced forms, user verdicts, then the detected kind).
  // Without a policy set nothing happens; without a Context a program error is reported.
  // The writer's pending output is written out before and after. Region messages collect in
  // reportText and reportLevel for the writer to report.
  void Process(int specialFormatCode) override;
  int GetReportLevel() const override { return reportLevel; }
  const TextString& GetReportText() const override { return reportText; }
  // Clears every special-format flag, the fixed-columns flag and sets the delimiter to a tab,
  // then sets the flags of code (0-10); any other code is reported and sets none.
  void SetSpecialFormat(int formatCode);
  // The first table type of the Context's registry whose content text some line holds
  // (blanks and tabs squeezed, case ignored), else the default type; once per region.
  void MatchTableType();
  // The private generation policies, copied from the format the table type names (the
  // default format for "Default", no type or an unknown name); once per region.
  void MakeGenerationPolicies();
  // The private layout, copied from the structure the table type names (as above).
  void MakeLayout();
  // The output forms. Each applies the region's policy lines (CHANGE_POLICY) where it meets
  // them and writes whole RTF groups, so that the writer's brace balance holds.
  // Pre-formatted text: one paragraph group in the code, diagram or pre-formatted style,
  // each line converted (word conversions, emphasis, link dictionary) with its blanks kept;
  // in code the comment from its "//" (FindCodeComment) is bold italic.
  void OutputPreformatted();
  // Code with the generation policy "Use <CODE>..</CODE> markup": the working texts in the
  // code style, only the link dictionary applied, comments as above.
  void OutputCode();
  // The indentation level of the region's indent, as a paragraph of text set in as far takes.
  int IndentLevel() const;
  // Normal text: the writer switches to a body paragraph at the region's indent level and
  // each line (not page breaks, rulers or underlines) ends a line of it.
  void OutputNormal();
  // A mail header, its lines in their order: the Subject line in the Heading 2 style, the
  // From and Date lines in the quotation style, every other line as a body line.
  // Without a From or a Subject line the region is written as normal text.
  void OutputMailHeader();
  // A heavily indented text block: one paragraph group indented past the empty first
  // column, each line's text (its cells joined) a line of it.
  void OutputIndentedBlock();
  void OutputInvertedPyramid();

  // ---- Table writer and cell tags (PreFormTableWriter.cpp, PreFormCellTags.cpp) ----
  // A table reaches the writer as its header cells, its data cells and a laid-out flag. The
  // writer needs the policy set, the Context, the layout and the generation policies; without
  // them these do nothing. Output goes through the RTF writer, one line a call.

  // Lays the table out once (PrepareTable); on the first call of a table (started 0) fits it
  // to the page, moving its indent or putting the section in landscape with a message, and
  // opens the table's group; started becomes 1 and the cells are written (WriteTable).
  // Unplaced text goes to the table's last cell once the table has started.
  void FitTableToPage(int& started, int indentLevel, TableCellList& header, TableCellList& data,
                      int& laidOut);
  // Closes the table's group and, after a landscape table, returns to the document's page.
  void CloseTable();
  // One directive line for cell: its part before the first tag opener, delimiter removed, as
  // a tag, then any rest (with a warning). A null cell is a program error, reported.
  void AddCellLine(TableCell* cell, const TextString& line);
  // Appends text to the cell: raw text as given; the text escaped, blank runs collapsed,
  // its tags handed to ParseCellTags (layout pass) and what remains converted.
  void AddCellText(TableCell& cell, const TextString& text);
  // Counts the cells' line breaks and measures the column widths; sets laidOut.
  void PrepareTable(TableCellList& header, TableCellList& data, int& laidOut);
  // Each layout column's widest word, text and second text, and from them its width.
  void ComputeColumnWidths(TableCellList& header, TableCellList& data);
  // Alignments, the header section, the vertical-alignment code, the data section; both
  // lists are freed.
  void WriteTable(TableCellList& header, TableCellList& data);
  // Each cell's alignment by the first rule that applies; a cell tag's alignment wins.
  void SetCellAlignments(TableCellList& list, int header);
  // Checks one section's cells on their grid (gaps, overlaps, empty data, rows below 1) and
  // writes its rows; a cell left unwritten is reported.
  void CheckTableData(TableCellList& list, int header);
  // Width in points of span columns from firstColumn (span 0 or -1: the cell's own, 1
  // without a cell); 0 without layout columns.
  int GetCellWidth(const TableCell* cell, int header, int firstColumn, int span);
  // 2 when the data cells that need more than one line lie (mostly) in column 1, else 1;
  // multiLineOutsideFirst is set when some lie elsewhere.
  int ChooseVerticalAlignment(const TableCellList& dataCells, int& multiLineOutsideFirst);
  // One in-line tag of a cell, tagText standing at tagStart .. tagEnd (exclusive) of
  // cellText: pass 1 is the layout pass, any other an output pass. position receives where
  // the search for the next tag goes on (text a tag put in its place is not searched);
  // handled is 1 when the tag was consumed.
  void ParseCellTags(int pass, TableCell& cell, PreHTML& cellText, int& position, int tagStart,
                     int tagEnd, const TextString& tagText, int& handled);
  // Runs the cell tags of text (output pass); 0 when text holds no tag opener.
  int ApplyCellTags(TableCell* cell, TextString& text, const TextPosition& position);
  // Writes one cell of a table row at the row's level; commandText is the writer's work
  // text in which the cell line is built. Sets the cell's output flag.
  void WriteCell(TableCell& cell, int level, TextString& commandText);

 private:
  // ---- Region dispatch and output: private members ----
  // Lines of type 1008 that carry text.
  int CountPolicyLines() const;
  // The outputs that the special format forces; false when none applies.
  bool WriteForcedOutput();
  // The region's form and rule: a user table, DIAGRAM, CODE or PRE region takes its own,
  // else the analysis' finding decides, a table or a drawing only with more than one line of
  // content. Reports the form chosen.
  RegionDecision DecideForm();
  bool HoldsPipeRows() const;
  bool SetsCellInWithinColumn() const;
  // Normal-text output, announced for regions of more than 2 lines.
  void OutputAsNormalText(RegionRule rule);
  // Writes "{", the paragraph codes of the style (keep-with-next off above 40 lines) and
  // after, when given.
  void WriteRegionOpening(int styleIndex, const char* after);
  // "{" and the paragraph codes of a style, into work.
  void StartMailParagraph(int styleIndex);
  // Converts an escaped region text for output in place: fragment conversion without a
  // trim (references when xrefs, emphasis when emphasis), link anchors restored.
  void ConvertRegionText(TextString& text, int xrefs, bool emphasis);
  // Executes the in-line tags of text in the writer's scan of that kind; what the scan
  // reports becomes a region message (level 10).
  void RunRegionTags(TextString& text, int kind);
  // A CHANGE_POLICY line met inside the region: title tags expanded, reported ("POLICY:
  // Changed - "), then offered to the generation policies and to the layout.
  void ApplyRegionPolicyLine(const PreFormLine& line);
  // A mail header line: escaped, converted without references, blanks squeezed, trimmed.
  void ConvertMailLine(TextString& text);

  // ---- Table writer and cell tags: private members ----
  // The cells of a section on their grid (PreFormTableWriter.cpp).
  struct CellGrid;
  // A section's grid larger than this many slots is refused rather than built.
  static constexpr long long kMaxGridSlots = 1LL << 21;
  bool CanWriteTable() const {
    return fc_ != nullptr && ctx_ != nullptr && layout_ != nullptr && generation_ != nullptr;
  }
  FileControl& TableFc() { return *fc_; }
  Context& TableCtx() { return *ctx_; }
  TableLayout& TableLayoutOf() { return *layout_; }
  TableGenerationPolicies& TableGenerationOf() { return *generation_; }
  void WriteTableLine(const char* text);
  void FitToPage(int indentLevel);
  void WriteSectionBreak(int landscapePage);
  int TableWidthTwips(int indentLevel);
  void MoveUnplacedText(int started, TableCellList& header, TableCellList& data);
  void PlaceCells(TableCellList& list, CellGrid& grid);
  bool IsRowEmpty(const CellGrid& grid, int row);
  void WriteTableRows(const CellGrid& grid, int header);
  void AppendVerticalAlignment(int header, TextString& boundaries);
  void WriteTableCell(const CellGrid& grid, int row);
  void PrepareMeasuredText(const TextString& text, TextString& out);
  int MeasuredWidth(const TableCell& cell, const TextString& text);
  void ScanCellTags(int pass, TableCell& cell, PreHTML& line);
  void ReportCellTag(const char* message, const TextString& tagText);
  // Reports text at level on the input line the cell comes from.
  void ReportOnCellLine(const TableCell& cell, const char* text, int level);
  void ParseStubIndent(TableCell& cell, const TextString& arguments, const TextString& tagText);
  void ApplyTagFate(int fate, int executeMode, PreHTML& cellText, int& position, int tagStart,
                    int tagEnd, const TextString& tagText, const TextString& replacement,
                    int& handled);
  // The line a tag of a cell is executed on, apart from the cell's text.
  std::unique_ptr<PreHTML> cellTagLine_;

  // ---- Long regions in slices (PreFormSlices.cpp) ----
  // A region the writer analyses, or delimited input, holds at most about kSliceLines lines,
  // and kSliceBytes bytes of raw text, at a time. A longer one is written slice by slice as its lines arrive: the first slice is
  // analysed and written as a whole region is, and every later slice is written in the same
  // form with the same columns, so that the memory a region takes does not grow with it and
  // the reader sees consecutive tables (or blocks) of one shape. A slice ends at a blank line
  // once it has kSliceLines lines, and at any line once it has twice as many, or once it has
  // kSliceBytes bytes in at least kSliceMinimumLines lines (a few long lines are analysed
  // together, so that a slice is never too short to show what the region is).
 public:
  // Twips that RTF adds around the text of every cell.
  static constexpr int kCellMargin = 108;
  static constexpr int kSliceLines = 2000;
  static constexpr long long kSliceBytes = 2LL << 20;
  static constexpr int kSliceMinimumLines = 32;

 private:
  // The special format the writer gives a region whose first line is line (its special
  // format, or the input file's delimited kind, or PRE when tables are not attempted).
  int RegionFormatOf(const PreHTML& line) const;
  // A slice of the lines held is due to be written.
  bool SliceDue(const PreFormLine& last) const;
  // Writes the lines held as the next slice of the region and lets them go.
  void WriteSlice();
  // A slice after the first: written in the first slice's form with its columns.
  void WriteNextSlice();
  // Writes the region in form, recording form, rule and whether it draws as the region's
  // decision, which its later slices follow.
  void WriteRegionForm(RegionForm form, RegionRule rule, bool drawing = false);
  // The lines held go to the spare ones; the kept splits with them.
  void ReleaseLines();
  int sliced_ = 0;  // a first slice was written; the lines held follow its verdict
  int sliceFormat_ = -1;  // RegionFormatOf the region's first line; -1 before it
  long long heldBytes_ = 0;  // raw bytes of the lines held
  TextString addedOutput_;  // AddLine's work text for a line's output rendering
  int tableBorder_ = 0;  // the border flag the table's opening chose
  int twoColumnTrial_ = 0;  // the two-column trial holds so far
  // Line tags run from table cells so far: a tag may change the policies a measure of the
  // columns reads.
  int cellTagsRun_ = 0;
  bool rowKeepsBreak_ = false;  // the two-column row being built keeps an author's line break
  // The columns of the first slice, as its analysis left them.
  std::vector<PreFormColumnFields> sliceColumns_;

  // ---- Lines, analysis, splitting and definitions: private members ----
  // Fixed-width analysis steps (PreFormAnalysis.cpp).
  void EnsureLayout();
  void RemoveCommonIndent();
  // Lines less header, policy, ruler and blank lines.
  int BodyLines() const;
  void PlaceColumns(int minSeparation);
  void TestRegionKind();
  // Marks the region an indented text block or one column of text; true when it found a text
  // block.
  bool MarkTextBlocks();
  // measured: the column statistics are current, and the round needs no new measure.
  int MergeRound(int& mergeCount, bool measured);
  // Merge rounds until one merges nothing, or kMaxMergeRounds of them (reported). measured:
  // the column statistics are current for the first round.
  static constexpr int kMaxMergeRounds = 64;
  void MergeUntilSettled(int& mergeCount, bool measured);
  int MergeSparseSpans();
  void IndentTextBlock(int m);
  // textBlock: the region was found a text block in this pass.
  void TestForDiagram(bool textBlock);
  // The rule by which the region is a diagram, from the widths of its text-like, symbol-like
  // and all columns; none when it is none.
  std::optional<RegionRule> DiagramRuleOf(int textWidth, int symbolWidth, int allWidth,
                                          bool textBlock) const;
  bool IsMalformed() const;
  void TestForMalformedTable();
  // Whether the region's lines are prose justified to one right margin (PreFormProse.cpp).
  bool IsJustifiedProse() const;
  // The position of a column of strokes that stands only at the left of the region's rows,
  // never closed on the right and beside no other stroke: text, not a border. -1 when the
  // region has none (PreFormLeftStrokes.cpp).
  int LoneLeftStrokeColumn() const;
  // Whether the region has such a column where a table would drop its strokes as a vertical
  // rule.
  bool HoldsLoneLeftStrokes() const;
  // Whether the region's rows take one line each, all at the region's indent, which lies
  // deeper than the text above the region: a display aligned by the author.
  bool HoldsRowsSetIn() const;
  // Whether the region holds a ruler and every ruler it holds is drawn of rule characters
  // alone, no joint or stroke (PreFormRuledRows.cpp).
  bool HoldsPlainRulerOverRows() const;
  // Whether the region is a command over its options in brackets, the lines that go on with
  // them set in deeper and holding options in brackets alone (PreFormOptionsUnderCommand.cpp).
  bool HoldsOptionsUnderCommand() const;
  // Whether a column found stands under none of the heads that a ruler of underlines marks
  // one by one, and every cell in it runs on into the next column: it was made by a cell that
  // overhangs the heads (PreFormHeadlessColumn.cpp).
  bool HoldsHeadlessColumn() const;
  bool WantsCellValues() const;
  void OfferAllCells();
  // Binds one column format of the generation policies to its definitions
  // (PreFormDefinitions.cpp).
  void BindColumnFormat(ColumnFormat& format);
  // Column statistics and widths from the cell texts in one pass over the lines
  // (PreFormColumns.cpp). A merge round that merges leaves widths that the next round
  // measures afresh.
  void MeasureColumnWidths(int fontSize, int percent);
  // row made anew with one cell per column, each at the first line's end.
  void RebuildRow(TableCellList& row);
  // The indent taken off the working texts (0 when none was).
  int RemovedIndent() const;
  void ReportLayoutOverlaps();
  // Converts one escaped cell text for output: fragment conversion, link anchors restored.
  void ConvertCellText(TextString& text, int xrefs);
  // 1 when cell texts get cross-references: tables, not code or diagrams.
  int CellCrossReferences() const;
  // The alignment of a cell: the table's cell alignment when set; else, unless analysing,
  // its column's for a one-column cell; else the one its text suggests.
  int ChooseCellAlignment(int column, int width, const TextString& text, int analyse,
                          int span) const;
  // The end position of the first line: where the template cells are placed.
  const TextPosition& FirstEndPosition() const { return firstEnd_; }

  // What the constructor and Restart set from their arguments.
  void Begin(FileControl* fc, void* data, PreHTML* firstLine);
  // A column made anew or renewed from the spare ones.
  std::unique_ptr<PreFormColumn> MakeColumn(int start, int gapEnd, int boundary, int score);
  // Columns first .. end - 1 go to the spare ones.
  void DropColumns(int first, int end);
  // A fresh work line, renewed from the spare ones when there is one.
  std::unique_ptr<PreHTML> TakeWorkLine();
  // The work line held in line, taken when it holds none.
  PreHTML& TakenWorkLine(std::unique_ptr<PreHTML>& line);

  RTFFile* rtf_;
  FileControl* fc_;
  Context* ctx_;
  void* data_;
  TextPosition firstEnd_;
  int indentRemoved_ = 0;  // the common indent was taken off the working texts
  int textIndentAbove_ = -1;  // the indent of the text above the region, -1 for none
  long long analysisWork_ = 0;
  TextString splitWork_;  // the end position of the first line
  // Raw splits kept for reuse (PreFormSplitting.cpp). A raw split reads only the line, the
  // columns' boundaries and a few settings, and the statistics, width and cell passes of the
  // analysis split every line with the same columns: each line is cut once per set of
  // columns and later passes copy its kept cells. Any change of the columns or settings
  // starts a new stamp, which empties the list, so it never holds more cells than one split
  // of every line.
  // Starts a new stamp when the columns or settings differ from those the kept cells had.
  void CheckKeptSplits(int columns);
  // Fills row from the kept cells of line lineIndex; false when it has none.
  bool ReplayKeptSplit(TableCellList& row, int lineIndex);
  void KeepSplitCell(PreFormLine& line, const TableCell& cell, int first);
  // The settings a raw split reads, besides the tag delimiters and the boundaries.
  struct SplitSettings {
    int tabSize = 0;
    int indent = 0;
    int zeroWidth = 0;
    int alignmentSet = 0;
    int alignment = 0;
    int numericTable = 0;
    int maxLineLength = 0;
    int columns = -1;  // no split kept
    bool operator==(const SplitSettings&) const = default;
  };
  int splitStamp_ = 1;
  int keptCellCount_ = 0;
  std::vector<PreFormSplitCell> keptCells_;
  // What the kept cells were cut with: settings, delimiters, each column's boundary and gap
  // end.
  SplitSettings splitSettings_;
  TextString splitOpener_;
  TextString splitCloser_;
  std::vector<int> splitBounds_;
  std::vector<std::unique_ptr<PreFormLine>> lines_;
  std::vector<ColumnPositionStats> positionStats_;
  std::vector<int> blankTail_;  // CollectPositionStatistics' work list, kept for its room
  std::vector<std::unique_ptr<PreFormColumn>> columns_;
  TableCellList row_;  // the template row: one cell per column
  std::unique_ptr<TableLayout> layout_;
  std::unique_ptr<TableGenerationPolicies> generation_;
  // What earlier regions left for reuse (Restart).
  std::vector<std::unique_ptr<PreFormLine>> spareLines_;
  std::vector<std::unique_ptr<PreFormColumn>> spareColumns_;
  std::vector<std::unique_ptr<PreHTML>> spareWorkLines_;
  // The region's work lines (see WorkLine), none before their first use.
  std::unique_ptr<PreHTML> workLine_;
  std::unique_ptr<PreHTML> workLine2_;
  // Private table descriptions with the empty name that MakeLayout and
  // MakeGenerationPolicies give them.
  std::unique_ptr<TableLayout> spareLayout_;
  std::unique_ptr<TableGenerationPolicies> spareGeneration_;

 public:
  // ---- User-tagged tables (PreFormUserTable.cpp) ----
  // Row kinds of NEW_ROW ("HEAD", "LINE", "DATA"; none before the first row).
  static constexpr int kUserRowNone = 0;
  static constexpr int kUserRowHead = 1;
  static constexpr int kUserRowLine = 2;
  static constexpr int kUserRowData = 3;
  // Writes a region whose rows and cells are marked by directive lines: NEW_ROW starts a
  // row of its kind (a LINE row is a rule across the table), NEW_CELL a cell that takes the
  // text lines after it, COLUMN_DETAILS sets a column's alignment and width, LINERULE lines
  // go to the current cell. The columns are as many as the widest row's cells; the policy
  // lines are applied first. Groups of head and data rows go to the table writer in order,
  // in one table. Text outside any cell is reported and placed at the table's end; a region
  // without a cell is written as pre-formatted text when it holds text, else not at all.
  void ParseUserTable();

 private:
  struct UserTableGroup;
  // A policy line or a line beginning with the directive prefix; directive
  // receives its keyword (Title for a prefix that starts no known keyword).
  bool IsUserTableDirective(const PreFormLine& line, Directive& directive) const;
  // The normalised arguments of a directive line; false when the tag recogniser refuses the
  // line, which is then reported (when report) with the recogniser's text and level.
  bool ReadUserDirectiveArguments(const PreFormLine& line, TextString& arguments, bool report);
  // The kind a NEW_ROW line gives: field 1 (default "DATA") compared ignoring case; any
  // other word, or a line the tag recogniser refuses (reported when report), keeps kind.
  int ReadUserRowKind(const PreFormLine& line, int kind, bool report);
  // One COLUMN_DETAILS line: field 1 the column, 4 its alignment, 5 its width.
  void ReadUserColumnDetails(const PreFormLine& line);
};

// The width in points of a column width text: a number followed by "pt", "pts", "px"
// (points), "in", "ins" (x 72) or "cm" (x 72 / 2.54), or by nothing (points); rounded to
// the nearest point. 0 when the text is no number or the width lies outside 0 .. 1584
// points (22 inches), else 1.
int ReadUserColumnWidth(const TextString& text, int& points);

// ---- Region dispatch helpers (PreFormDispatch.cpp, PreFormOutput.cpp) ----
// A region is tab-delimited data when it has two lines with text or more (textLines), every
// one holds at least minTabs and at most maxTabs tabs, and the spread is small for the count:
// 3 or more with none, 5 or more with 1, 9 or more with 2, 11 or more with 3. A single line
// is no table, however many tabs set its words apart (the running header of a manual page).
bool IsTabDelimitedRegion(int minTabs, int maxTabs, int textLines);
// The header lines the analysis skips when "Ignore table header during analysis" is set:
// a fifth of the lines less policy lines above 25 lines, 5 for 8-25 lines, else all but 2 of
// them; never below 0.
int RegionHeaderLineCount(int lines, int policyLines);
// A PreForm for the RTF writer (a RegionMaker, rtf/RegionWriter.h).
std::unique_ptr<RegionWriter> MakePreFormRegion(RTFFile* writer, FileControl* fc, void* data,
                                                PreHTML* firstLine);

// Where the "//" comment of a line of code (RTF text) starts: the first "//" outside a
// quoted string at the line's start, after a ';', or after a blank that follows no operator
// ("s/ //", "= //host"); one right after a letter, a slash, a backslash or a ':' belongs to
// an expression or an address ("s//x/", "http://"). -1 when none.
int FindCodeComment(const TextString& text);
// Sets the comment of a code line (FindCodeComment) in bold italic.
void SetCodeCommentStyle(TextString& text);
