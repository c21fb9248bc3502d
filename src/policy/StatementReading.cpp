/*
 * Turns the policies of a FileControl into the plain read rules of the text layer and drives one
 * statement read with them. ReadRulesOf keeps the policy-derived part in the FileControl's
 * DerivedReadRules and rebuilds it only when the policy change count moves; it then lays the
 * Context values over a copy on each call. ReadStatementKeepingNotices reads, optionally rewrites
 * through the text commands, and finishes the statement. ReadStatement also turns the reader's
 * notices into warnings.
 */
#include "policy/StatementReading.h"

#include <memory>

#include "policy/CorePolicy.h"
#include "policy/PolicyContext.h"
#include "policy/FileControl.h"
#include "policy/PolicySection.h"
#include "policy/PolicyTable.h"
#include "policy/TextCommandSet.h"

// "Preserve all white space from the original source" of [Text formatting].
static constexpr int kPreserveAllWhiteSpacePolicy = 100;
// The level ReadNoticeMessage returns for both of its warnings.
static constexpr int kReadWarningLevel = 10;

InputRules InputRulesOf(const FileControl& fc) {
  InputRules rules;
  rules.pageMarkers = fc.GetInt(PolicyId::InputFileHasPageMarkers) != 0;
  rules.pageMarkerSize = fc.GetInt(PolicyId::PageMarkerSizeInLines);
  rules.doubleSpaced = fc.GetInt(PolicyId::InputFileIsDoubleSpaced) != 0;
  // A character set chosen by the user is not second-guessed.
  rules.countPairs = fc.GetInt(PolicyId::LookForCharacterEncodings) != 0 &&
                     !(fc.GetInt(PolicyId::InputFileContainsDOSCharacters) != 0 &&
                       fc.IsSet(PolicyId::InputFileContainsDOSCharacters)) &&
                     !fc.IsSet(PolicyId::CharacterEncoding);
  rules.mimeEncoding = fc.GetInt(PolicyId::InputFileContainsMIMEEncoding) != 0;
  const PolicyContext* ctx = fc.pGetPolicyContext();
  // Without a Context there is no analysis pass.
  rules.analysisPass = ctx && ctx->AnalysisPass != 0;
  return rules;
}

// The read settings that come from the policies alone. Only const readers are used: a
// writable reference would count as a change of the set.
static StatementReadRules PolicyReadRulesOf(const FileControl& fc) {
  StatementReadRules rules;
  rules.input = InputRulesOf(fc);
  rules.preserveStructureWithPre = fc.GetInt(PolicyId::PreserveFileStructureUsingPRE) != 0;
  rules.directivePrefix = fc.GetText(PolicyId::DirectiveDelimiter).GetText();
  rules.tabSize = fc.GetInt(PolicyId::TABSize);
  const CorePolicy* preserve =
      fc.GetPolicyList().GetSection(kTextFormattingSection).Find(kPreserveAllWhiteSpacePolicy);
  // Tabs are expanded unless policy 100 of [Text formatting] exists as a Bool policy with a
  // nonzero value. A missing policy, or one of another type, counts as off: a Bool value of 1
  // gives expandTabs false.
  rules.expandTabs = preserve == nullptr || preserve->typeCode != kBoolPolicy ||
                     static_cast<const BoolPolicy*>(preserve)->value == 0;
  return rules;
}

StatementReadRules ReadRulesOf(FileControl& fc) {
  // The policies are read once for as long as none of them can have changed: a pass reads
  // them for every statement.
  FileControl::DerivedReadRules& derived = fc.GetDerivedReadRules();
  // The cache is rebuilt when it is absent or the change count differs. An existing cache object
  // is overwritten in place rather than replaced.
  if (derived.rules == nullptr || derived.changeCount != fc.GetPolicyChangeCount()) {
    const StatementReadRules fresh = PolicyReadRulesOf(fc);
    if (derived.rules == nullptr)
      derived.rules = std::make_unique<StatementReadRules>(fresh);
    else
      *derived.rules = fresh;
    derived.changeCount = fc.GetPolicyChangeCount();
  }
  // A copy, so that the per-call fields set below never alter the cache.
  StatementReadRules rules = *derived.rules;
  const PolicyContext* ctx = fc.pGetPolicyContext();
  // The pass, the output type and the HTML source come from the Context, which the policy change
  // count does not track, so they are set on every call. Without a Context, plainTextOutput and
  // htmlInput keep the cached copy's values.
  rules.input.analysisPass = ctx && ctx->AnalysisPass != 0;
  if (ctx != nullptr) {
    rules.plainTextOutput = ctx->GetOutputType() == kOutputPlainText;
    rules.htmlInput = ctx->Commands.sourceIsHtml != 0;
  }
  return rules;
}

static void ApplyTextCommands(FileControl& fc, TextCommandHost& host, Statement& out) {
  TextCommandSet& commands = fc.GetTextCommands();
  // Most documents have no text commands: no copy of the line for them.
  if (commands.GetCount() == 0) return;
  // The statement's text is taken before the commands run, and the result replaces the statement
  // afterwards.
  const TextString text(out);
  TextString result;
  commands.Apply(fc, &host, out, text, result);
  out.Assign(result);
}

int ReadNoticeMessage(unsigned notice, const StatementFile& file, TextString& message) {
  // A file with no top name gives an empty name in the message.
  const char* name = file.GetTopFileName() != nullptr ? file.GetTopFileName() : "";
  if (notice == kNoticeLineCut) {
    message.Assign("WARNING: A line of ");
    message.Append(name);
    message.Append(" is longer than ");
    message.AppendNumber('1', file.GetMaxStatementLength(), 0);
    message.Append(" bytes: it is read as several lines");
  } else {
    message.Assign("WARNING: ");
    message.Append(name);
    message.Append(" ends in half a UTF-16 character: its last byte is ignored");
  }
  return kReadWarningLevel;
}

// The notices the reader raised, as warnings naming the file.
static void ReportNotices(StatementFile& file, FileControl& fc) {
  const unsigned notices = file.TakeNotices();
  TextString message;
  // A line cut is reported before a stray byte, with one message per set bit.
  for (const unsigned notice : {kNoticeLineCut, kNoticeStrayByte}) {
    if ((notices & notice) == 0) continue;
    const int level = ReadNoticeMessage(notice, file, message);
    fc.ReportMessage(message.GetText(), level);
  }
}

bool ReadStatementKeepingNotices(StatementFile& file, Statement& out, FileControl& fc,
                                 PolicyContext& ctx, TextCommandHost* textCommands) {
  const StatementReadRules rules = ReadRulesOf(fc);
  // At the end of the input, nothing further is done: no text commands and no finishing.
  if (!file.ReadPreparedStatement(out, rules, ctx.InputState, fc)) return false;
  if (textCommands != nullptr) {
    ApplyTextCommands(fc, *textCommands, out);
    // The line-feed fields are queued only after the text commands have rewritten the statement.
    file.QueueLineFeedFields(out);
  }
  file.FinishStatement(out, rules, fc, ctx);
  return true;
}

bool ReadStatement(StatementFile& file, Statement& out, FileControl& fc, PolicyContext& ctx,
                   TextCommandHost* textCommands) {
  const bool read = ReadStatementKeepingNotices(file, out, fc, ctx, textCommands);
  // Notices are reported even when no statement was read, so a stray byte met at the end of the
  // input is still reported.
  ReportNotices(file, fc);
  return read;
}
