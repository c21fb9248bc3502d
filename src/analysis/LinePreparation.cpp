// The preparation of a line just read and its conversion stage before analysis.

#include "analysis/PreHTML.h"

#include <cstring>

#include "analysis/SourceShapes.h"
#include "analysis/LineServices.h"
#include "analysis/PrinterCodes.h"
#include "analysis/Proposal.h"
#include "engine/Context.h"
#include "engine/Entities.h"
#include "engine/Tracker.h"
#include "policy/FileControl.h"
#include "text/ProductIdentity.h"

void PreHTML::StripTrailingCR(FileControl& fc) { PrepareLine(fc); }

// Builds start delimiter + keyword + end delimiter into out.
static void BuildTag(FileControl& fc, const char* keyword, TextString& out) {
  out.Assign(fc.GetText(PolicyId::StartTagDelimiter));
  out.Append(keyword);
  out.Append(fc.GetText(PolicyId::EndTagDelimiter));
}

// The markup of a rule set's documents that carries nothing for the conversion.
static constexpr const char* kRuleSetMarksRemoved[] = {"<Table>", "</Table>", "<Page>", "<S>",
                                                       "<C>"};

void PreHTML::PrepareLine(FileControl& fc) {
  DropTrailingCR();
  // A lone form feed is a page break line of its own; inside a longer line it becomes the
  // tag that the output writes as a page break.
  if (length_ > 1 && CharAt(0) == '\f') {
    BuildTag(fc, "NEW_PAGE", tagWork_);
    (void)ReplaceAll("\f", tagWork_.GetText(), 0, 1);
  }
  const int ruleSet = fc.GetRuleSet();
  if (ruleSet != 1 && ruleSet != 2)
    return;
  Trim();
  if (!IsEmpty() && ContainsChar('<')) {
    for (const char* mark : kRuleSetMarksRemoved)
      (void)ReplaceAll(mark, "", 0, 1);
    BuildTag(fc, "START_REDLINE", tagWork_);
    (void)ReplaceAll("<R>", tagWork_.GetText(), 0, 0);
    BuildTag(fc, "END_REDLINE", tagWork_);
    (void)ReplaceAll("</R>", tagWork_.GetText(), 0, 0);
    Trim();
  }
  // A line left empty held only the rule set's marks: the step proposes it null (joined to
  // the line above), alone in its round, in the run's Context; a line read without one keeps
  // its type.
  if (IsEmpty()) {
    if (Context* ctx = fc.pGetContext())
      DecideAlone(StepKey(), *this, fc, *ctx, "RuleSetMarks",
                  Verdict().Type(kTypeNull, LineRule::RuleSetMarksOnly));
  }
}

void PreHTML::TidyLine(const PreHTML* previous, FileControl& fc, Context& ctx) {
  if (ctx.LineStage != kLineStageConversion)
    return;
  // Headings and a bullet's blank lines keep their characters as typed for the line after.
  const bool keepAsTyped = previous != nullptr && (IsHeadingType(previous->GetLineType()) ||
                                                   IsBulletBlankType(previous->GetLineType()));
  TakeGeometry();
  const bool analysis = ctx.AnalysisPass != 0;
  const int outputType = ctx.GetOutputType();
  if (!analysis && ctx.ContentsPass == 0) {
    if (fc.GetInt(PolicyId::InputFileContainsPCLCodes) != 0 && ContainsChar('\x1B')) {
      int recognised = 0;
      RemovePclCodes(fc, *this, *this, 1, recognised);
      RemovePclCodes(fc, rawCopy_, rawCopy_, 1, recognised);
    }
    if (fc.GetInt(PolicyId::InputFileContainsDOSCharacters) != 0) {
      const bool rtf = outputType == kOutputRtf;
      const bool tables = fc.GetInt(PolicyId::AttemptTABLEGeneration) != 0;
      // The RTF writer tells box drawing from the letters that share its bytes by its mark.
      const int mark = rtf && !tables ? 1 : 0;
      ConvertOemCharacters(rtf ? 0 : 1, (!rtf || tables) ? 1 : 0, 1, nullptr, mark);
      rawCopy_.ConvertOemCharacters(rtf ? 0 : 1, (!rtf || tables) ? 1 : 0, 1, nullptr, mark);
    }
    // "x=3D" in a line of code is code, not an escape.
    if (fc.GetInt(PolicyId::InputFileContainsMIMEEncoding) != 0 &&
        !LooksLikeSourceCode(*this, false)) {
      DecodeQuotedPrintable(1);
      rawCopy_.DecodeQuotedPrintable(1);
    }
  }
  // UTF-8 text (read as such, or converted from UTF-16) has those bytes inside its characters.
  // RTF keeps the typographic forms: its writer gives each its Unicode escape.
  if (!analysis && !keepAsTyped && ctx.Utf8Input == 0 && outputType != kOutputRtf &&
      fc.RunningText().latin1Set)
    ConvertWindowsPunctuation(outputType == kOutputHtml ? 1 : 0);
  // Both renderings are the text up to its first NUL, as a copy of the text keeps it; that
  // length is measured once for the two.
  const int renderedLength = static_cast<int>(std::strlen(GetText()));
  markup_.AssignBytes(GetText(), renderedLength);
  tidy_.AssignBytes(GetText(), renderedLength);
  ForgetView();
  switch (outputType) {
    case kOutputHtml:
      if (ctx.SuppressTidyConversion == 0 && !textEscaped_) {
        EncodeEntities(fc, ctx, *this);
        textEscaped_ = true;
      }
      break;
    case kOutputRtf:
      if (!textEscaped_) {
        EscapeRtfText(fc, *this);
        textEscaped_ = true;
      }
      break;
    case kOutputPlainText:
    case kOutputTextMarkersDropped:
      break;
    default:
      fc.ReportMessage("UNSUPPORTED CASE: Output Format in TidyLine", 10);
      break;
  }
  lineLength_ = length_;
  // ConvertLine sets the plain rendering itself.
  if (ctx.SuppressTidyConversion == 0 && outputType != kOutputPlainText && !keepAsTyped)
    ConvertLine(fc, ctx, 1, 1);
  else
    plain_.Assign(*this);
}
