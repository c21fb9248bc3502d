/*
 * Holds the printable names of region forms and rules, and the bookkeeping of a PreForm that is
 * reused region after region. The constructor and Restart both end in Begin, which takes the
 * policy set, the Context and the output flags. Restart resets the findings and moves lines,
 * columns, work lines and unnamed table descriptions into spare pools. AddLine and MakeColumn draw
 * from those pools before allocating anything. AddLine stores each line's texts and updates the
 * region statistics, then writes a slice once SliceDue says one is due.
 */
#include "tables/PreForm.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <memory>
#include <utility>

#include "analysis/PreHTML.h"
#include "engine/Context.h"
#include "policy/TextClassification.h"
#include "policy/FileControl.h"
#include "rtf/RTFFile.h"
#include "policy/TableGenerationPolicies.h"
#include "policy/TableLayout.h"
#include "text/StatementTypes.h"

// Keep in order with the enumerators of RegionForm.
static constexpr std::string_view kRegionFormNames[] = {
    "None",
    "Preformatted",
    "Code",
    "MailHeader",
    "IndentedBlock",
    "Table",
    "TwoColumnText",
    "UserTagged",
    "Normal",
    "InvertedPyramid",
};
// A name missing for the last enumerator fails to compile, but the order of the names is still
// kept by hand.
static_assert(std::size(kRegionFormNames) ==
                  static_cast<std::size_t>(RegionForm::InvertedPyramid) + 1,
              "one name per region form");

// Keep in order with the enumerators of RegionRule.
static constexpr std::string_view kRegionRuleNames[] = {
    "None",
    "UserTagged",
    "Delimited",
    "Underwriter",
    "InvertedPyramid",
    "UserDiagram",
    "BitTicks",
    "WordOnRuler",
    "ArrowsAmongStrokes",
    "JoinedBoxes",
    "ArrowHeadAtMark",
    "SymbolColumns",
    "BoxRoundText",
    "MalformedTable",
    "BoxedLines",
    "StrokesOffGrid",
    "StrokesInTextBlock",
    "BoxDrawing",
    "DiagramOfOneLine",
    "UserCode",
    "Code",
    "MailHeader",
    "MailHeaderWithoutSender",
    "HeaderFieldsFirst",
    "UserPre",
    "EmptyFirstColumn",
    "DeepIndent",
    "OneColumn",
    "UserTable",
    "Table",
    "TwoColumnRows",
    "ScreenShot",
    "PipeRows",
    "JustifiedProse",
    "NothingElse",
    "LoneLeftStrokes",
    "CellSetInColumn",
    "RowsSetIn",
    "RuledRows",
    "HeadlessColumn",
    "OptionsUnderCommand",
};
static_assert(std::size(kRegionRuleNames) ==
                  static_cast<std::size_t>(RegionRule::OptionsUnderCommand) + 1,
              "one name per region rule");

std::string_view RegionFormName(RegionForm form) {
  const auto index = static_cast<std::size_t>(form);
  // A value cast from outside the enumeration, such as RegionForm(10), gives "?" instead of
  // reading past the table.
  return index < std::size(kRegionFormNames) ? kRegionFormNames[index] : std::string_view("?");
}

std::string_view RegionRuleName(RegionRule rule) {
  const auto index = static_cast<std::size_t>(rule);
  return index < std::size(kRegionRuleNames) ? kRegionRuleNames[index] : std::string_view("?");
}

void PreFormColumn::Renew(int startPosition, int gapEndPosition, int boundaryPosition,
                          int columnScore) {
  // Assigning a default base resets every plain field but leaves the derived frequency tables
  // alone, so they keep their room; ClearStatistics then empties them.
  static_cast<PreFormColumnFields&>(*this) = PreFormColumnFields();
  start = startPosition;
  gapEnd = gapEndPosition;
  boundary = boundaryPosition;
  score = columnScore;
  ClearStatistics();
}

void PreFormColumn::ClearStatistics() {
  alignmentKinds.Clear();
  spans.Clear();
  emptiness = BinaryTally();
  alphanumeric = BinaryTally();
  symbolLike = BinaryTally();
  numeric = BinaryTally();
  width = 0;
  widestChars = 0;
}

PreForm::PreForm(RTFFile* rtf, FileControl* fc, void* data, PreHTML* firstLine)
    : rtf_(rtf), fc_(nullptr), ctx_(nullptr), data_(nullptr) {
  Begin(fc, data, firstLine);
}

void PreForm::Begin(FileControl* fc, void* data, PreHTML* firstLine) {
  fc_ = fc;
  data_ = data;
  ctx_ = nullptr;
  // The writer's Context wins over the policy set's; with neither, ctx_ stays null and the output
  // flags keep their values.
  if (rtf_ != nullptr)
    ctx_ = &rtf_->GetContext();
  else if (fc_ != nullptr)
    ctx_ = fc_->pGetContext();
  if (ctx_ != nullptr) {
    // Each flag is 1 only for its own output type, so any other type leaves both at 0.
    rtfOutput = ctx_->GetOutputType() == 1 ? 1 : 0;
    htmlOutput = ctx_->GetOutputType() == 0 ? 1 : 0;
  }
  // firstEnd_ stays unset without firstLine until AddLine takes the end of the first line added.
  firstEnd_ = TextPosition();
  if (firstLine != nullptr)
    firstEnd_ = firstLine->GetEndPosition();
}

void PreForm::Restart(FileControl* fc, void* data, PreHTML* firstLine) {
  // Resets every findings field, including the output flags, which Begin sets again at the end;
  // the members PreForm alone holds are reset one by one below.
  static_cast<PreFormFindings&>(*this) = PreFormFindings();
  indentRemoved_ = 0;
  sliced_ = 0;
  sliceFormat_ = -1;
  heldBytes_ = 0;
  tableBorder_ = 0;
  sliceColumns_.clear();
  splitWork_.SetEmpty();
  // A new stamp invalidates every kept split at once, because a line's kept cells count only while
  // its splitStamp equals this one.
  ++splitStamp_;
  keptCellCount_ = 0;
  splitSettings_ = SplitSettings();
  // The moved lines keep the room of their texts, which AddLine reuses.
  for (auto& line : lines_)
    spareLines_.push_back(std::move(line));
  lines_.clear();
  positionStats_.clear();
  DropColumns(0, GetColumnCount());
  row_.Free();
  headerCells.Free();
  dataCells.Free();
  workRow.Free();
  unplacedCell.reset();
  for (auto* line : {&workLine_, &workLine2_, &cellTagLine_}) {
    if (*line)
      spareWorkLines_.push_back(std::move(*line));
  }
  // Only a description with the empty name is kept as a spare; a named one is released by the
  // reset.
  if (layout_ && layout_->GetName().IsEmpty())
    spareLayout_ = std::move(layout_);
  layout_.reset();
  if (generation_ && generation_->GetName().IsEmpty())
    spareGeneration_ = std::move(generation_);
  generation_.reset();
  // Begin runs last so that the context, the output flags and firstEnd_ follow the new arguments.
  Begin(fc, data, firstLine);
}

std::unique_ptr<PreHTML> PreForm::TakeWorkLine() {
  if (spareWorkLines_.empty())
    return std::make_unique<PreHTML>();
  std::unique_ptr<PreHTML> line = std::move(spareWorkLines_.back());
  spareWorkLines_.pop_back();
  // Renew clears a reused work line before it is handed out.
  line->Renew();
  return line;
}

PreHTML& PreForm::TakenWorkLine(std::unique_ptr<PreHTML>& line) {
  if (!line)
    line = TakeWorkLine();
  return *line;
}

std::unique_ptr<PreFormColumn> PreForm::MakeColumn(int start, int gapEnd, int boundary,
                                                   int score) {
  if (spareColumns_.empty())
    return std::make_unique<PreFormColumn>(start, gapEnd, boundary, score);
  std::unique_ptr<PreFormColumn> column = std::move(spareColumns_.back());
  spareColumns_.pop_back();
  column->Renew(start, gapEnd, boundary, score);
  return column;
}

void PreForm::DropColumns(int first, int end) {
  if (first >= end)
    return;
  // The work counted covers the columns that erase shifts as well: dropping columns 1..2 of 5 adds
  // 4.
  analysisWork_ += GetColumnCount() - first;
  for (int k = first; k < end; ++k)
    spareColumns_.push_back(std::move(columns_[static_cast<size_t>(k)]));
  columns_.erase(columns_.begin() + first, columns_.begin() + end);
}

PreForm::~PreForm() = default;

void PreForm::SetLayout(std::unique_ptr<TableLayout> layout) { layout_ = std::move(layout); }

void PreForm::SetGenerationPolicies(std::unique_ptr<TableGenerationPolicies> generation) {
  generation_ = std::move(generation);
}

void PreForm::Report(const char* message, int level) {
  // Without a policy set, the quiet flags and the level are not consulted.
  if (fc_ == nullptr) {
    std::fprintf(stderr, "%s\n", message);
    return;
  }
  if (ctx_ != nullptr && (ctx_->RegionQuiet != 0 || ctx_->RegionQuiet2 != 0))
    return;
  // With an "Error reporting level" of 7, messages below level 3 are dropped.
  if (level < 10 - fc_->GetInt(PolicyId::ErrorReportingLevel))
    return;
  reportLevel = std::max(reportLevel, level);
  if (!reportText.IsEmpty())
    reportText.Append("\n           ");
  reportText.Append(message);
}

// ---- Adding lines ----

// The "[[fo" ... "]]" font marker of a raw line goes to the Context; the line keeps none of
// it.
static void TakeFontMarker(Context* ctx, TextString& raw) {
  int open = -1;
  if (!raw.Find(0, "[[fo", &open, 1, 0))
    return;
  int close = -1;
  if (!raw.Find(open, "]]", &close, 1, 0))
    return;
  TextString marker;
  // The marker runs from "[[fo" through the closing "]]": open 4 and close 10 give 8 characters.
  marker.AssignSubstring(raw.GetText(), open, close + 2 - open);
  // Every copy of the marker text leaves the line, whether or not a Context takes it.
  raw.ReplaceAll(marker.GetText(), "", 0, 1);
  if (ctx != nullptr)
    ctx->RegionFontMarker.Assign(marker);
}

// The tabs that may delimit fields: those after the line's first text. Tabs that indent the
// line (a drawing set in by tabs) delimit nothing.
static int CountTabs(const TextString& text) {
  int tabs = 0;
  bool inText = false;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text.CharAt(i);
    // Tabs before the first non-blank indent the line and are not counted: "\tA\tB" counts 1.
    inText = inText || (c != ' ' && c != '\t');
    if (inText && c == '\t')
      ++tabs;
  }
  return tabs;
}

void PreForm::AddLine(PreHTML* line) {
  // A null line adds nothing.
  if (line == nullptr)
    return;
  std::unique_ptr<PreFormLine> added;
  if (spareLines_.empty()) {
    added = std::make_unique<PreFormLine>();
  } else {
    added = std::move(spareLines_.back());
    spareLines_.pop_back();
    *added = PreFormLine();
  }
  PreFormLine& l = *added;
  l.raw.Assign(line->GetRawCopy());
  TakeFontMarker(ctx_, l.raw);
  addedOutput_.Assign(line->GetMarkup());
  addedOutput_.Trim(1);
  l.output.AssignBytes(addedOutput_.GetText(), addedOutput_.GetLength());
  l.work.Assign(line->GetTidy());
  l.work.Trim(1);
  l.raw.Trim(1);
  l.workLength = l.work.GetLength();
  // A negative indent counts as 0.
  l.indent = std::max(0, line->GetIndent());
  l.type = line->GetLineType();
  l.code = line->HasFlag(kFlagSampleCode) ? 1 : 0;
  l.start = line->GetStartPosition();
  l.end = line->GetEndPosition();
  if (lines_.empty() && !firstEnd_.IsSet())
    firstEnd_ = l.end;
  // Computed once per region, from the first line that arrives while both the policy set and the
  // Context are present.
  if (sliceFormat_ < 0 && fc_ != nullptr && ctx_ != nullptr)
    sliceFormat_ = RegionFormatOf(*line);
  // SliceDue's byte limit reads this running total.
  heldBytes_ += l.raw.GetLength();
  // Once a first slice was written, later lines update no statistics and follow that slice's
  // verdict.
  if (sliced_) {
    // The region's statistics are those of its first slice, which its columns follow.
    lines_.push_back(std::move(added));
    if (SliceDue(l))
      WriteSlice();
    return;
  }

  // The line's text is its rendering after in-line tags were run.
  TextString tagged(*line);
  tagged.Trim();
  // Only lines with text past their indent count; a minLineLength of -1 means no line has counted
  // yet.
  if (l.workLength - l.indent > 0) {
    maxLineLength = std::max(maxLineLength, l.workLength);
    minLineLength = minLineLength < 0 ? l.workLength : std::min(minLineLength, l.workLength);
    // Rule lines and lines whose tagged text is empty leave minIndent unchanged.
    if (!tagged.IsEmpty() && l.workLength > 0 && !IsRuleLine(line->GetText()))
      minIndent = std::min(minIndent, l.indent);
  }
  if (line->HasFlag(kFlagMailHeader)) {
    ++mailHeaderLineCount;
    // lines_ does not yet hold this line, so the count grows only while every line so far has been
    // a header line.
    if (leadingMailHeaderLines == static_cast<int>(lines_.size()))
      ++leadingMailHeaderLines;
  }
  if (!tagged.IsEmpty()) {
    // Tabs are counted in the raw text, and only for lines whose tagged text is non-empty.
    const int tabs = CountTabs(l.raw);
    minTabCount = std::min(minTabCount, tabs);
    maxTabCount = std::max(maxTabCount, tabs);
    ++tabCountedLines;
  }
  lines_.push_back(std::move(added));
  // The test runs after the push, so the line that makes a slice due belongs to that slice.
  if (SliceDue(l))
    WriteSlice();
}

std::unique_ptr<RegionWriter> MakePreFormRegion(RTFFile* writer, FileControl* fc, void* data,
                                                PreHTML* firstLine) {
  return std::make_unique<PreForm>(writer, fc, data, firstLine);
}
