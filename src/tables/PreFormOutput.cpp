#include "tables/PreForm.h"

#include <algorithm>
#include <cctype>

#include "analysis/LineServices.h"
#include "analysis/PreHTML.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "policy/KeyValueLine.h"
#include "rtf/RTFFile.h"
#include "rtf/RtfHelpers.h"
#include "policy/StyleSheet.h"
#include "policy/TableGenerationPolicies.h"
#include "policy/TableLayout.h"
#include "tags/DirectivePreprocessor.h"
#include "tags/TextCommandTags.h"
#include "text/CharacterUtils.h"
#include "text/StatementTypes.h"

// Above this many lines a region's paragraphs are not kept with the next: a group that long
// cannot stay on one page anyway.
static constexpr int kKeepTogetherLines = 40;

// Lines that normal-text output leaves out: page breaks, rulers, LINERULE and NEW_PAGE lines
// and underlines already joined to their heading.
static bool IsDroppedFromNormalText(int type) {
  return type == kTypeFormFeed || type == kTypeLine || type == kTagLine || type == kTagNewPage ||
         type == kTypeHeaderNull;
}

namespace {

// One character of the source line behind a line of RTF text: its value and where its
// spelling starts and ends in the RTF text ("\\'7b" is '{', "\\\\" a backslash); control
// words and group braces spell no character of the source.
struct SourceChar {
  char c = '\0';
  int from = 0;
  int to = 0;
};

// Reads the source character at or after `at`; false at the text's end.
bool NextSourceChar(const TextString& text, int at, SourceChar& out) {
  const int length = text.GetLength();
  while (at < length) {
    const char c = text.CharAt(at);
    if (c == '{' || c == '}') {
      ++at;
      continue;
    }
    if (c != '\\') {
      out = {c, at, at + 1};
      return true;
    }
    const char next = text.CharAt(at + 1);
    if (next == '\'') {
      const int high = AsciiHexValue(text.CharAt(at + 2));
      const int low = AsciiHexValue(text.CharAt(at + 3));
      if (high >= 0 && low >= 0) {
        out = {static_cast<char>(high * 16 + low), at, at + 4};
        return true;
      }
    }
    if (std::isalpha(static_cast<unsigned char>(next)) == 0) {
      out = {next == '\0' ? c : next, at, std::min(at + 2, length)};
      return true;
    }
    // A control word, its number and the blank that ends it.
    at += 1;
    while (std::isalpha(static_cast<unsigned char>(text.CharAt(at))) != 0)
      ++at;
    if (text.CharAt(at) == '-')
      ++at;
    while (std::isdigit(static_cast<unsigned char>(text.CharAt(at))) != 0)
      ++at;
    if (text.CharAt(at) == ' ')
      ++at;
  }
  return false;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Characters after which "//" goes on an expression or a path ("s/ //", "= //host",
// "(//", "\\//") instead of opening a comment.
bool TakesAnOperand(char c) {
  return c == '/' || c == '\\' || c == '=' || c == '|' || c == '(' || c == ',' || c == ':' ||
         c == '<' || c == '[' || c == '&' || c == '!';
}

}  // namespace

int FindCodeComment(const TextString& text) {
  // A "//" opens a comment where a C-like line can have one: outside a quoted string (a sed
  // or grep expression in quotes holds "//" as an empty pattern), at the line's start, after
  // a blank that follows a statement or a word, or right after a ';'. A "//" right after a
  // letter, a slash or a backslash ("s//x/", "a\\/\\/b//") is part of an expression, as
  // is one after ':' ("http://").
  char quote = 0;
  char before = 0;          // the source character just before the one read
  char beforeBlanks = 0;    // the last non-blank source character before it
  SourceChar ch;
  for (int at = 0; NextSourceChar(text, at, ch); at = ch.to) {
    const char c = ch.c;
    if (quote != 0) {
      if (c == '\\') {
        SourceChar escaped;
        if (NextSourceChar(text, ch.to, escaped))
          ch.to = escaped.to;
      } else if (c == quote) {
        quote = 0;
      }
      before = c;
      beforeBlanks = c;
      continue;
    }
    if ((c == '"' || c == '\'') && !(c == '\'' && IsWordChar(before))) {
      quote = c;
    } else if (c == '/') {
      SourceChar next;
      if (NextSourceChar(text, ch.to, next) && next.c == '/') {
        const bool opens = before == 0 || before == ';' ||
                           (IsBlank(before) && !TakesAnOperand(beforeBlanks));
        if (opens)
          return ch.from;
        ch.to = next.to;
        before = '/';
        beforeBlanks = '/';
        continue;
      }
    }
    before = c;
    if (!IsBlank(c))
      beforeBlanks = c;
  }
  return -1;
}

void SetCodeCommentStyle(TextString& text) {
  const int at = FindCodeComment(text);
  if (at < 0)
    return;
  text.ReplaceSpan(at, 2, "//{\\b\\i ");
  text.Append("\\i0\\b0}");
}

// ---- Shared steps ----

void PreForm::WriteRegionOpening(int styleIndex, const char* after) {
  Context& ctx = *ctx_;
  const int index = std::clamp(styleIndex, 0, StyleSheet::kStyleCount - 1);
  unsigned mask = kAllParts;
  if (GetLineCount() > kKeepTogetherLines)
    mask &= ~kPartKeep;
  TextString format;
  BuildParagraphFormat(*fc_, *rtf_, index, ctx.Styles.GetRecord(index), format, mask);
  work.Assign("{");
  work.Append(format);
  // The blank ends the last control word: the line break after it would not.
  work.Append(after != nullptr ? after : " ");
  (void)rtf_->WriteRaw(*fc_, rtf_, work.GetText());
}

void PreForm::ConvertRegionText(TextString& text, int xrefs, bool emphasis) {
  PreHTML& line = WorkLine();
  line.SetText(text.GetText());
  line.SetTextEscaped(true);
  const int stage = ctx_->LineStage;
  ctx_->LineStage = kLineStageOutput;
  // The blanks of a region line are its layout: nothing is trimmed.
  line.ConvertFragment(*fc_, *ctx_, nullptr, true, xrefs != 0, emphasis, false, true, false);
  ctx_->LineStage = stage;
  if (fc_->RestoreLinkAnchors(line, text) <= 0)
    text.Assign(line);
}

void PreForm::RunRegionTags(TextString& text, int mode) {
  PreHTML& line = WorkLine();
  line.SetText(text.GetText());
  TextString message;
  int level = -1;
  rtf_->ScanInlineTags(mode, 0, line, *fc_, *ctx_, message, level);
  if (!message.IsEmpty())
    Report(message.GetText(), 10);
  text.Assign(line);
}

void PreForm::ApplyRegionPolicyLine(const PreFormLine& line) {
  FileControl& fc = *fc_;
  if (!ctx_->DirectiveNames.IsBuilt())
    ctx_->BuildTagNames(&fc, nullptr);
  PreHTML& expanded = WorkLine2();
  expanded.SetText(line.raw.GetText());
  rtf_->ExpandTitleTags(expanded, fc, 0);
  TextString value;
  GetDirectiveValue(fc, expanded, ctx_->GetDirectiveName(Directive::ChangePolicy), value);
  TextString message("POLICY: Changed - ");
  message.Append(value);
  fc.ReportMessage(message.GetText(), 7);
  // What the line's parsers say goes the policy set's road, as its other messages do.
  PolicySetReporter reporter(fc);
  KeyValueLine policyLine;
  ParseKeyValueLine(policyLine, &reporter, 0, value);
  if (policyLine.consumed)
    return;  // a comment or an empty line
  if (TableGenerationPolicies* generation = pGetGenerationPolicies(); generation != nullptr)
    generation->ApplyPolicyLine(fc, policyLine);
  ParseKeyValueLine(policyLine, &reporter, 0, value);
  if (TableLayout* layout = pGetLayout(); layout != nullptr)
    (void)layout->ApplyPolicyLine(fc, policyLine);
}

// ---- Pre-formatted text and code ----

void PreForm::OutputPreformatted() {
  if (rtf_ == nullptr || ctx_ == nullptr)
    return;
  const bool isCode = decision.source != 0;
  const bool isDiagram = decision.drawing;
  WriteRegionOpening(isCode      ? StyleSheet::kCode
                     : isDiagram ? StyleSheet::kDiagram
                                 : StyleSheet::kPreformatted,
                     nullptr);
  const TableGenerationPolicies* generation = pGetGenerationPolicies();
  const int xrefs = !isCode && generation != nullptr &&
                            generation->Bool(GenerationPolicyId::ConvertXrefs).value
                        ? 1
                        : 0;
  for (int i = 0; i < GetLineCount(); ++i) {
    const PreFormLine& line = *GetLine(i);
    if (line.type == kTagChangePolicy) {
      ApplyRegionPolicyLine(line);
      continue;
    }
    if (IsDirectiveTagType(line.type))
      continue;
    line.output.CopyTo(cellLine);
    EscapeRtfText(*fc_, cellLine);
    // A "*" or "_" of pre-formatted text, code or a drawing is shown as it stands; detected
    // source and markup are written as they stand: an address inside them is a value of the
    // program, not a link.
    if (!isCode || userCode)
      ConvertRegionText(cellLine, xrefs, false);
    RunRegionTags(cellLine, kInlineTagsOfTitleText);
    if (isCode)
      SetCodeCommentStyle(cellLine);
    cellLine.Append("\\par");
    (void)rtf_->WriteRaw(*fc_, rtf_, cellLine.GetText());
  }
  (void)rtf_->WriteRaw(*fc_, rtf_, "}");
}

void PreForm::OutputCode() {
  if (rtf_ == nullptr || ctx_ == nullptr)
    return;
  WriteRegionOpening(StyleSheet::kCode, nullptr);
  PreHTML& converted = WorkLine();
  for (int i = 0; i < GetLineCount(); ++i) {
    const PreFormLine& line = *GetLine(i);
    if (line.type == kTagChangePolicy) {
      ApplyRegionPolicyLine(line);
      continue;
    }
    converted.SetText(line.work.GetText());
    EscapeRtfText(*fc_, converted);
    const int stage = ctx_->LineStage;
    ctx_->LineStage = kLineStageOutput;
    converted.ApplyLinkDictionary(*fc_, *ctx_);
    ctx_->LineStage = stage;
    cellLine.Assign(converted);
    SetCodeCommentStyle(cellLine);
    cellLine.Append("\\par");
    (void)rtf_->WriteRaw(*fc_, rtf_, cellLine.GetText());
  }
  (void)rtf_->WriteRaw(*fc_, rtf_, "\\par}");
}

void PreForm::OutputInvertedPyramid() { OutputPreformatted(); }

// ---- Normal text ----

int PreForm::IndentLevel() const {
  return fc_ != nullptr ? fc_->GetIndentLevel(std::clamp(minIndent, 0, 80)) : 0;
}

void PreForm::OutputNormal() {
  if (rtf_ == nullptr || ctx_ == nullptr)
    return;
  FileControl& fc = *fc_;
  ctx_->InPreformattedRegion = 0;
  rtf_->SetStyle(fc, kParagraphBody, IndentLevel());
  for (int i = 0; i < GetLineCount(); ++i) {
    const PreFormLine& line = *GetLine(i);
    if (line.type == kTagChangePolicy) {
      ApplyRegionPolicyLine(line);
      continue;
    }
    if (IsDroppedFromNormalText(line.type))
      continue;
    cellLine.Assign(line.raw);
    EscapeRtfText(fc, cellLine);
    ConvertRegionText(cellLine, 1, true);
    RunRegionTags(cellLine, kInlineTagsOfLine);
    RunRegionTags(cellLine, kInlineTagsOfTitleText);
    cellLine.Append("\\par ");
    (void)rtf_->WriteLine(fc, rtf_, cellLine.GetText(), 0);
  }
}

// ---- Mail header ----

// The kinds of mail header line the header output shows.
enum MailKey : int { kMailDate, kMailFrom, kMailSubject, kMailKeyCount };

// The kind of a header key (the text before the first ':', blanks around it ignored), or -1.
static int MailKeyOf(const TextString& text, int colon) {
  TextString key;
  key.AssignSubstring(text.GetText(), 0, colon);
  key.Trim();
  if (key.Compare("Date", 0, 0))
    return kMailDate;
  if (key.Compare("From", 0, 0))
    return kMailFrom;
  if (key.Compare("Subject", 0, 0) || key.Compare("Subj", 0, 0))
    return kMailSubject;
  return -1;
}

void PreForm::ConvertMailLine(TextString& text) {
  EscapeRtfText(*fc_, text);
  ConvertRegionText(text, 0, true);
  text.ReplaceChar(0, '\t', ' ', 0);
  text.CollapseBlanks();
  text.Trim();
}

void PreForm::OutputMailHeader() {
  if (fc_ == nullptr || ctx_ == nullptr)
    return;
  if (rtf_ == nullptr) {
    Report("PROGRAM ERROR : No RTFFile inside OutputMailHeader", 10);
    return;
  }
  // The line of each kind the header shows (the first of its kind), and its value.
  int lineOf[kMailKeyCount] = {-1, -1, -1};
  TextString values[kMailKeyCount];
  for (int i = 0; i < GetLineCount(); ++i) {
    if (lineOf[kMailDate] >= 0 && lineOf[kMailFrom] >= 0 && lineOf[kMailSubject] >= 0)
      break;
    const PreFormLine& line = *GetLine(i);
    if (line.type == kTagChangePolicy)
      continue;
    int colon = -1;
    if (!line.raw.FindChar(0, ':', &colon, 1))
      continue;
    const int key = MailKeyOf(line.raw, colon);
    if (key < 0 || lineOf[key] >= 0)
      continue;
    lineOf[key] = i;
    values[key].Assign(line.raw);
  }
  if (lineOf[kMailFrom] < 0 || lineOf[kMailSubject] < 0) {
    OutputAsNormalText(RegionRule::MailHeaderWithoutSender);
    return;
  }

  // The lines are written in their order, names and all: the subject in the Heading 2 style,
  // the sender and the date in the quotation style (which is italic), every other line of the
  // region as a line of the header's body paragraph, so that nothing is lost.
  FileControl& fc = *fc_;
  StartMailParagraph(StyleSheet::kBody);
  work.AppendChar(' ');
  (void)rtf_->WriteRaw(fc, rtf_, work.GetText());
  for (int i = 0; i < GetLineCount(); ++i) {
    const PreFormLine& line = *GetLine(i);
    if (line.type == kTagChangePolicy) {
      ApplyRegionPolicyLine(line);
      continue;
    }
    const int key = i == lineOf[kMailSubject] ? kMailSubject
                    : i == lineOf[kMailFrom]  ? kMailFrom
                    : i == lineOf[kMailDate]  ? kMailDate
                                              : -1;
    if (key < 0) {
      cellLine.Assign(line.raw);
      ConvertMailLine(cellLine);
      if (cellLine.IsEmpty())
        continue;
      cellLine.Append("\\par");
      (void)rtf_->WriteRaw(fc, rtf_, cellLine.GetText());
      continue;
    }
    ConvertMailLine(values[key]);
    StartMailParagraph(key == kMailSubject ? StyleSheet::kHeading1 + 1 : StyleSheet::kQuotes);
    work.AppendChar(' ');
    work.Append(values[key]);
    work.Append(key == kMailSubject ? "\\par}" : "\\i0\\par}");
    (void)rtf_->WriteRaw(fc, rtf_, work.GetText());
  }
  (void)rtf_->WriteRaw(fc, rtf_, "}");
}

void PreForm::StartMailParagraph(int styleIndex) {
  TextString format;
  BuildParagraphFormat(*fc_, *rtf_, styleIndex, ctx_->Styles.GetRecord(styleIndex), format);
  work.Assign("{");
  work.Append(format);
}

// ---- Heavily indented text block ----

void PreForm::OutputIndentedBlock() {
  if (rtf_ == nullptr || ctx_ == nullptr)
    return;
  FileControl& fc = *fc_;
  const int step = RTFFile::kIndentStep;
  const PreFormColumn* first = GetColumn(0);
  const PreFormColumn* second = GetColumn(1);
  int indent = (first != nullptr ? first->width / step * step : 0) + step;
  if (fc.GetInt(PolicyId::MakeWindowsHelpSourceFile))
    indent += step;
  const int secondWidth = second != nullptr ? second->width : 0;
  int pageWidth = 0;
  int pageHeight = 0;
  GetPaperSize(fc, pageWidth, pageHeight);
  int top = 0;
  int bottom = 0;
  int left = 0;
  int right = 0;
  GetPageMargins(fc, top, bottom, left, right);
  if (pageWidth - left - right < indent + secondWidth)
    indent = std::max(0, pageWidth - secondWidth - left - right);
  // The indent follows the style's codes: their \pard would reset it.
  TextString after("\\li");
  after.AppendNumber('1', indent, 0);
  after.Append("\\widctlpar\\jclisttab ");
  WriteRegionOpening(StyleSheet::kHangingList, after.GetText());

  TableCellList row;
  row.MakeCells(fc, this, std::max(GetColumnCount(), 2));
  TableGenerationPolicies* generation = pGetGenerationPolicies();
  const bool commands = generation != nullptr && generation->GetTextCommands().GetCount() > 0;
  for (int i = 0; i < GetLineCount(); ++i) {
    const PreFormLine& line = *GetLine(i);
    if (line.type == kTagChangePolicy) {
      ApplyRegionPolicyLine(line);
      continue;
    }
    SplitLine(row, i, 0);
    // Any text outside the indented column is kept in front of it.
    cellLine.SetEmpty();
    for (int c = 0; c < row.GetCount(); ++c) {
      TextString& text = row.GetCell(c)->text;
      if (c == 1) {
        RunRegionTags(text, kInlineTagsOfTitleText);
        if (commands) {
          TextString result;
          TextCommandTags host(&WorkLine());
          (void)generation->GetTextCommands().Apply(fc, &host, WorkLine(), text, result);
          text.Assign(result);
        }
      }
      text.Trim();
      if (text.IsEmpty())
        continue;
      if (!cellLine.IsEmpty())
        cellLine.AppendChar(' ');
      cellLine.Append(text);
    }
    if (!cellLine.IsEmpty())
      cellLine.Append("\\par");
    (void)rtf_->WriteRaw(fc, rtf_, cellLine.GetText());
  }
  (void)rtf_->WriteRaw(fc, rtf_, "}");
}
