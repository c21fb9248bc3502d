#include "tables/PreForm.h"

#include <algorithm>
#include <string_view>

#include "analysis/LayoutRules.h"
#include "analysis/TextViews.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "rtf/RTFFile.h"
#include "policy/TableAnalysisPolicies.h"
#include "policy/TableGenerationPolicies.h"
#include "policy/TableLayout.h"
#include "tables/TableTags.h"
#include "policy/TableType.h"
#include "text/StatementTypes.h"

// ---- Special formats ----

bool IsTabDelimitedRegion(int minTabs, int maxTabs, int textLines) {
  const int spread = maxTabs - minTabs;
  if (spread < 0 || textLines < 2)
    return false;
  // The more tabs a line holds, the more lines may miss one or two of them.
  return (minTabs > 2 && spread == 0) || (minTabs > 4 && spread <= 1) ||
         (minTabs > 8 && spread <= 2) || (minTabs > 10 && spread <= 3);
}

int RegionHeaderLineCount(int lines, int policyLines) {
  if (lines > 25)
    return std::max(0, (lines - policyLines) / 5);
  if (lines >= 8)
    return 5;
  return std::max(0, lines - policyLines - 2);
}

void PreForm::SetSpecialFormat(int formatCode) {
  userTable = userCode = userDiagram = userPre = userTagged = 0;
  delimited = underwriter = invertedPyramid = 0;
  fixedColumns = 0;
  delimiter = '\t';
  specialFormat = kFormatNone;
  switch (formatCode) {
    case kFormatNone:
      break;
    case kFormatUserTable:
      userTable = 1;
      break;
    case kFormatUserCode:
      userCode = 1;
      break;
    case kFormatUserDiagram:
      userDiagram = 1;
      break;
    case kFormatUserPre:
      userPre = 1;
      break;
    case kFormatUserTagged:
    case kFormatUserTagged2:
      userTagged = 1;
      break;
    case kFormatTabDelimited:
      delimited = 1;
      break;
    case kFormatCommaDelimited:
      delimited = 1;
      delimiter = ',';
      break;
    case kFormatUnderwriter:
      underwriter = 1;
      break;
    case kFormatInvertedPyramid:
      invertedPyramid = 1;
      break;
    default: {
      TextString message("UNSUPPORTED CASE: Special Format Code ");
      message.AppendNumber('1', formatCode, 0);
      Report(message.GetText(), 10);
      return;
    }
  }
  specialFormat = formatCode;
}

// ---- Table type and private policies ----

// The text of a line as the type test reads it: runs of blanks and tabs as one blank, trimmed.
static void SqueezeBlanks(const TextString& text, TextString& out) {
  out.SetEmpty();
  bool blank = false;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text.CharAt(i);
    if (c == ' ' || c == '\t') {
      blank = true;
      continue;
    }
    if (blank && !out.IsEmpty())
      out.AppendChar(' ');
    blank = false;
    out.AppendChar(c);
  }
}

void PreForm::MatchTableType() {
  if (tableTypeMatched || ctx_ == nullptr)
    return;
  tableTypeMatched = 1;
  TableDefinitionRegistry& registry = ctx_->TableDefinitions;
  const int typeCount = registry.GetTypeCount();
  TextString squeezed;
  for (int t = 0; t < typeCount && tableType == nullptr; ++t) {
    const TableType* type = registry.GetType(t);
    if (type == nullptr || type->GetContent().IsEmpty())
      continue;
    for (int i = 0; i < GetLineCount(); ++i) {
      SqueezeBlanks(GetLine(i)->work, squeezed);
      if (!squeezed.ContainsNoCase(type->GetContent().GetText()))
        continue;
      tableType = type;
      TextString message("INFO: Table is of type \"");
      message.Append(type->GetName());
      message.Append("\"");
      Report(message.GetText(), 7);
      break;
    }
  }
  if (tableType != nullptr)
    return;
  if (typeCount > 0)
    Report("WARNING: Table fails to match any known type", 4);
  tableType = &registry.GetDefaultType();
}

// A table type that names "Default" (case ignored) takes the registry's default entry.
static bool NamesDefault(const TextString& name) { return name.Compare("Default", 0, 0); }

void PreForm::MakeGenerationPolicies() {
  if (generationPoliciesMade || ctx_ == nullptr || fc_ == nullptr)
    return;
  generationPoliciesMade = 1;
  TableDefinitionRegistry& registry = ctx_->TableDefinitions;
  const TableGenerationPolicies* source = nullptr;
  if (tableType != nullptr && !NamesDefault(tableType->GetFormatName()))
    source = registry.FindFormat(tableType->GetFormatName());
  if (source == nullptr)
    source = &registry.GetDefaultFormat();
  std::unique_ptr<TableGenerationPolicies> generation = std::move(spareGeneration_);
  if (generation)
    generation->Reset();
  else
    generation = std::make_unique<TableGenerationPolicies>(TextString());
  (void)generation->CopyFrom(*fc_, *source);
  SetGenerationPolicies(std::move(generation));
}

void PreForm::MakeLayout() {
  if (ctx_ == nullptr)
    return;
  TableDefinitionRegistry& registry = ctx_->TableDefinitions;
  const TableLayout* source = nullptr;
  if (tableType != nullptr && !NamesDefault(tableType->GetStructureName()))
    source = registry.FindStructure(tableType->GetStructureName());
  if (source == nullptr)
    source = &registry.GetDefaultStructure();
  std::unique_ptr<TableLayout> layout = std::move(spareLayout_);
  if (layout)
    layout->Reset();
  else
    layout = std::make_unique<TableLayout>(TextString());
  layout->CopyFrom(*source);
  SetLayout(std::move(layout));
}

// ---- Dispatch ----

int PreForm::CountPolicyLines() const {
  int count = 0;
  for (int i = 0; i < GetLineCount(); ++i) {
    const PreFormLine& line = *GetLine(i);
    if (line.type == kTagChangePolicy && !line.work.IsEmpty())
      ++count;
  }
  return count;
}

void PreForm::Process(int specialFormatCode) {
  if (fc_ == nullptr)
    return;
  if (ctx_ == nullptr) {
    fc_->ReportMessage("PROGRAM ERROR : No Context passed to PreForm::Process", 10);
    return;
  }
  if (sliced_) {
    WriteNextSlice();
    return;
  }
  FileControl& fc = *fc_;
  Context& ctx = *ctx_;
  ctx.CodeLocation = kLocationOutput;
  ctx.InPreformattedRegion = 1;

  // 3. Lines that all hold about as many tabs are tab-delimited data.
  int formatCode = specialFormatCode;
  const bool tabbed =
      formatCode == kFormatNone && IsTabDelimitedRegion(minTabCount, maxTabCount, tabCountedLines);
  if (tabbed) {
    Report("INFO: Table auto-detected as having tabbed-delimited data", 10);
    formatCode = kFormatTabDelimited;
  }
  SetSpecialFormat(formatCode);
  if (rtf_ != nullptr)
    (void)rtf_->FlushBuffer(fc, rtf_, 0);

  // 5-9. The table type, the private copies and the table policies over them.
  MatchTableType();
  MakeGenerationPolicies();
  MakeLayout();
  TableLayout& layout = *pGetLayout();
  TableGenerationPolicies* generation = pGetGenerationPolicies();
  if (const TableAnalysisPolicies* defaults = fc.GetDefaultTabPolicy(); defaults != nullptr)
    ApplyTablePolicies(*defaults, fc, 0, &layout, generation);
  if (userTable || userTagged || delimited || underwriter || invertedPyramid) {
    if (const TableAnalysisPolicies* queued = fc.GetOldTabPolicy(); queued != nullptr)
      ApplyTablePolicies(*queued, fc, 1, &layout, generation);
  }
  if (tabbed)
    layout.delimiterCharacter.value.Assign("\t");

  // 10-13. Header lines, the layout text, the delimiter, the table number and font.
  if (layout.ignoreHeader.value)
    headerLineCount = RegionHeaderLineCount(GetLineCount(), CountPolicyLines());
  if (layout.layout.set && !layout.layout.value.IsEmpty())
    ParseTableLayout(fc, layout, layout.layout.value);
  if (!layout.delimiterCharacter.value.IsEmpty())
    delimiter = layout.GetDelimiter();
  layout.firstLineNumber = ctx.TableNumber;
  layout.secondLineNumber = ctx.TableNumber;
  ctx.PreviousTableNumber = ctx.TableNumber;
  layout.font.Assign(ctx.TableFont);

  // 14. Definitions, then the analysis.
  UseDefinitions();
  Analyse();

  if (!WriteForcedOutput()) {
    decision = DecideForm();
    WriteRegionForm(decision.form, decision.rule, decision.drawing);
  }

  if (rtf_ != nullptr)
    (void)rtf_->FlushBuffer(fc, rtf_, 0);
  ctx.InPreformattedRegion = 0;
  ctx.PreviousTableNumber = 0;
}

bool PreForm::WriteForcedOutput() {
  if (userTagged) {
    Report("INFO: Table is user-tagged table", 2);
    WriteRegionForm(RegionForm::UserTagged, RegionRule::UserTagged);
    return true;
  }
  if (delimited) {
    Report("INFO: Table is a delimited-data table", 2);
    WriteRegionForm(RegionForm::Table, RegionRule::Delimited);
    return true;
  }
  if (underwriter) {
    Report("PROGRAM ERROR : Underwriter sections not supported in this variant", 10);
    // The section's text is not lost: it is written as it stands.
    WriteRegionForm(RegionForm::Preformatted, RegionRule::Underwriter);
    return true;
  }
  if (invertedPyramid) {
    Report("INFO: Table is inverted pyramid", 2);
    WriteRegionForm(RegionForm::InvertedPyramid, RegionRule::InvertedPyramid);
    return true;
  }
  return false;
}

RegionDecision PreForm::DecideForm() {
  const int contentLines = GetLineCount() - headerLineCount - policyLineCount - blankLineCount;
  const RegionDecision found = decision;
  auto decided = [&found](RegionForm form, RegionRule rule, int source, bool drawing = false) {
    return RegionDecision{form, rule, source, drawing, found.sparseRows};
  };
  // Code is written in the code form when "Use <CODE>..</CODE> markup" asks for it.
  auto codeForm = [this]() {
    const TableGenerationPolicies* generation = pGetGenerationPolicies();
    if (generation != nullptr && generation->Bool(GenerationPolicyId::UseCodeMarkup).value) {
      Report("INFO: Table is Code-like", 2);
      return RegionForm::Code;
    }
    Report("INFO: Table is Diagram/PRE-like", 2);
    return RegionForm::Preformatted;
  };

  // A user DIAGRAM, CODE, PRE or table region takes its own form, whatever the analysis found.
  if (userDiagram) {
    Report("INFO: Table is Diagram/Code/PRE-like", 2);
    return decided(RegionForm::Preformatted, RegionRule::UserDiagram, 0, true);
  }
  if (userCode)
    return decided(codeForm(), RegionRule::UserCode, 1);
  if (userPre) {
    Report("INFO: Table is user-defined PRE section", 1);
    return decided(RegionForm::Preformatted, RegionRule::UserPre, 0);
  }
  if (userTable)
    return decided(RegionForm::Table, RegionRule::UserTable, 0);

  RegionRule textRule = RegionRule::NothingElse;
  bool drawingOfOneLine = false;  // a drawing of one line of content, written as text
  switch (found.form) {
    case RegionForm::Preformatted:
      if (contentLines > 1) {
        Report("INFO: Table is Diagram/Code/PRE-like", 2);
        return decided(RegionForm::Preformatted, found.rule, found.source, found.drawing);
      }
      textRule = RegionRule::DiagramOfOneLine;
      drawingOfOneLine = true;
      break;
    case RegionForm::Code:
      return decided(codeForm(), RegionRule::Code, found.source);
    case RegionForm::MailHeader:
      Report("INFO: Table is actually a mail header", 1);
      return found;
    case RegionForm::IndentedBlock:
      Report("INFO: Table is a heavily indented text Block", 2);
      return found;
    case RegionForm::None:
    case RegionForm::Table:
    case RegionForm::TwoColumnText:
      if (contentLines - rulerLineCount <= 1)
        break;
      if (found.form == RegionForm::TwoColumnText) {
        if (SetsCellInWithinColumn()) {
          Report("INFO: Table is Diagram/Code/PRE-like", 2);
          return decided(RegionForm::Preformatted, RegionRule::CellSetInColumn, found.source);
        }
        return found;
      }
      return decided(RegionForm::Table, RegionRule::Table, found.source);
    case RegionForm::Normal:
      if (found.prose)
        textRule = found.rule;
      break;
    case RegionForm::UserTagged:  // forms of special formats, never found
    case RegionForm::InvertedPyramid:
      break;
  }
  if (!drawingOfOneLine && ctx_->ScreenShotSeen && rulerLineCount > 1) {
    Report("INFO: Table is user-defined screen shot", 10);
    return decided(RegionForm::Preformatted, RegionRule::ScreenShot, found.source);
  }
  if (!drawingOfOneLine && HoldsPipeRows()) {
    Report("INFO: Table is Diagram/Code/PRE-like", 2);
    return decided(RegionForm::Preformatted, RegionRule::PipeRows, found.source);
  }
  if (GetLineCount() > 2)
    Report("INFO: Outputing \"table\" as normal text", 7);
  return decided(RegionForm::Normal, textRule, found.source);
}

// How far right of the second column's leftmost cell a cell of a row may start and still be
// taken as starting the column (a ragged description, a number set right).
static constexpr int kCellSetInSlack = 2;
// The fewest words of a cell set deep in its column that must each stand under a word of the
// line above.
static constexpr int kWordsSetUnder = 2;

// Whether a region of two columns has a row whose cell in the second column starts deeper in
// that column than the column's leftmost cell, by more than kCellSetInSlack, each of its
// words under a word of the line above: the row's values are set under the values of another
// row ("search:          U+0073 U+0065" under "text:     U+0046 U+0073 U+0065"). Written as
// two-column text, each cell would start at the column's edge and the values would no longer
// stand under the words they are set under.
bool PreForm::SetsCellInWithinColumn() const {
  if (GetColumnCount() != 2)
    return false;
  const auto from = static_cast<std::size_t>(GetColumn(0)->boundary + 1);
  std::size_t leftmost = std::string_view::npos;
  bool setUnder = false;
  std::string_view above;
  for (const auto& line : lines_) {
    if (line->type == kTagChangePolicy || line->ruler != 0 || line->blank != 0)
      continue;
    const std::string_view text(line->work.GetText(),
                                static_cast<std::size_t>(line->work.GetLength()));
    const std::size_t cell = text.size() > from ? text.find_first_not_of(' ', from)
                                                : std::string_view::npos;
    if (cell != std::string_view::npos) {
      // A row (a cell in the first column too) set deep; a line that continues a cell may
      // stand deeper.
      if (leftmost != std::string_view::npos && cell > leftmost + kCellSetInSlack &&
          text.find_first_not_of(' ') < from &&
          EveryWordStartsUnder(text, above, cell, kWordsSetUnder))
        setUnder = true;
      leftmost = std::min(leftmost, cell);
    }
    above = text;
  }
  return setUnder;
}

// A region whose second line of text is the row of dashes under a head of cells between bars,
// and whose every line of text holds a bar: a table as Markdown writes it. Written as text
// its columns would no longer stand one under another.
bool PreForm::HoldsPipeRows() const {
  int texts = 0;
  bool delimiter = false;
  for (int i = 0; i < GetLineCount(); ++i) {
    const PreFormLine* line = GetLine(i);
    if (line == nullptr || line->blank)
      continue;
    const std::string_view text = View(line->work);
    if (text.find('|') == std::string_view::npos)
      return false;
    if (++texts <= 2 && IsPipeDelimiterRow(text))
      delimiter = true;
  }
  return delimiter && texts >= 3;
}

void PreForm::OutputAsNormalText(RegionRule rule) {
  if (GetLineCount() > 2)
    Report("INFO: Outputing \"table\" as normal text", 7);
  WriteRegionForm(RegionForm::Normal, rule);
}
