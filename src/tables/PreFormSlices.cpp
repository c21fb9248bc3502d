// Long regions written slice by slice: the lines a region holds stay few however long it is.

#include <string_view>
#include <utility>

#include "analysis/PreHTML.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "rtf/RTFFile.h"
#include "tables/PreForm.h"
#include "text/StatementTypes.h"

// "Input file type" names a kind of input: the whole value, in any case.
static bool IsInputType(const TextString& inputType, std::string_view name) {
  return inputType.GetLength() == static_cast<int>(name.size()) &&
         inputType.Compare(name.data(), 0, 0);
}

int PreForm::RegionFormatOf(const PreHTML& line) const {
  const TextString& inputType = fc_->GetText(PolicyId::InputFileType);
  if (IsInputType(inputType, "comma-delimited table") || ctx_->CommaDelimitedInput)
    return kFormatCommaDelimited;
  if (IsInputType(inputType, "tab-delimited table") || ctx_->TabDelimitedInput)
    return kFormatTabDelimited;
  const int code = line.GetSpecialFormat();
  if (code == kFormatNone && !fc_->GetInt(PolicyId::AttemptTABLEGeneration))
    return kFormatUserPre;
  return code;
}

bool PreForm::SliceDue(const PreFormLine& last) const {
  // Only a region whose special format its lines already tell is sliced: one the writer
  // analyses (no special format) or delimited input. A directive's region is taken whole, as
  // the writer may give it another form at its end (a user-tagged table's rows run across its
  // lines).
  if (rtf_ == nullptr || fc_ == nullptr || ctx_ == nullptr ||
      (sliceFormat_ != kFormatNone && sliceFormat_ != kFormatTabDelimited &&
       sliceFormat_ != kFormatCommaDelimited))
    return false;
  const int n = GetLineCount();
  if ((heldBytes_ >= kSliceBytes && n >= kSliceMinimumLines) || n >= 2 * kSliceLines)
    return true;
  // A blank line ends a row of most tables: the slice ends there when it can.
  return n >= kSliceLines && last.work.IsEmpty();
}

void PreForm::WriteSlice() {
  FileControl& fc = *fc_;
  // The slice is written as the writer has a whole region written, between its lines.
  const int collecting = fc.CollectingRegion;
  fc.CollectingRegion = 0;
  if (sliced_) {
    WriteNextSlice();
  } else {
    Process(sliceFormat_);
    sliced_ = 1;
    sliceColumns_.clear();
    for (const auto& column : columns_)
      sliceColumns_.push_back(*column);
  }
  fc.CollectingRegion = collecting;
  if (reportLevel >= 1 && !reportText.IsEmpty())
    fc.ReportMessage(reportText.GetText(), reportLevel);
  reportText.SetEmpty();
  reportLevel = 0;
  ReleaseLines();
}

void PreForm::ReleaseLines() {
  for (auto& line : lines_)
    spareLines_.push_back(std::move(line));
  lines_.clear();
  heldBytes_ = 0;
  // The kept splits name lines by their index.
  ++splitStamp_;
  keptCellCount_ = 0;
}

void PreForm::WriteNextSlice() {
  Context& ctx = *ctx_;
  FileControl& fc = *fc_;
  ctx.CodeLocation = kLocationOutput;
  ctx.InPreformattedRegion = 1;
  (void)rtf_->FlushBuffer(fc, rtf_, 0);
  // Header lines and header rows stand at the region's top, in its first slice.
  headerLineCount = 0;
  fixedHeaderIndex = -1;
  // The working texts lose the indent that the columns were placed after.
  if (indentRemoved_) {
    indentRemoved_ = 0;
    RemoveCommonIndent();
  }
  ClassifyLines();
  RegionForm form = decision.form;
  if (form == RegionForm::MailHeader)
    form = RegionForm::Normal;  // the header's fields were in the first slice
  const bool split = form == RegionForm::Table || form == RegionForm::TwoColumnText ||
                     form == RegionForm::IndentedBlock;
  if (split && GetColumnCount() == static_cast<int>(sliceColumns_.size())) {
    // The table parser reads each line's split; the columns stay as the first slice has them.
    ComputeColumnStatistics();
    for (int k = 0; k < GetColumnCount(); ++k)
      static_cast<PreFormColumnFields&>(*columns_[static_cast<size_t>(k)]) =
          sliceColumns_[static_cast<size_t>(k)];
  }
  WriteRegionForm(form, decision.rule, decision.drawing);
  (void)rtf_->FlushBuffer(fc, rtf_, 0);
  ctx.InPreformattedRegion = 0;
  ctx.PreviousTableNumber = 0;
}

void PreForm::WriteRegionForm(RegionForm form, RegionRule rule, bool drawing) {
  decision.form = form;
  decision.rule = rule;
  decision.drawing = drawing;
  switch (form) {
    case RegionForm::None:
      break;
    case RegionForm::Preformatted:
      OutputPreformatted();
      break;
    case RegionForm::Code:
      OutputCode();
      break;
    case RegionForm::MailHeader:
      OutputMailHeader();
      break;
    case RegionForm::IndentedBlock:
      OutputIndentedBlock();
      break;
    case RegionForm::Table:
      ParseTable(kParseTable);
      break;
    case RegionForm::TwoColumnText:
      ParseTable(kParseTwoColumnText);
      break;
    case RegionForm::UserTagged:
      ParseUserTable();
      break;
    case RegionForm::Normal:
      OutputNormal();
      break;
    case RegionForm::InvertedPyramid:
      OutputInvertedPyramid();
      break;
  }
}
