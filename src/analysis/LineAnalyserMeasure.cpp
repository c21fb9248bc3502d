#include "analysis/LineAnalyser.h"
#include "analysis/LineAnalysis.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string_view>

#include "analysis/AnswerText.h"
#include "analysis/HeadingRegistration.h"
#include "analysis/HeadingState.h"
#include "analysis/LayoutRules.h"
#include "analysis/PreHTML.h"
#include "analysis/TextViews.h"
#include "analysis/WindowLine.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "policy/PolicyTable.h"
#include "text/CharacterUtils.h"
#include "text/StatementTypes.h"
#include "text/TextPosition.h"
#include "text/TextString.h"

// The measure of a line's text (LineAnalyser::MeasureText): whether it stands in a contents
// list, its change bar, its score as laid-out text, a mail header and the block it ends, and
// its centring; the marks it shows on itself are written once (RecordMeasuredMarks).

// ---- Mail and news header names ----

static constexpr std::string_view kMailHeaderNames[] = {
    "Abuse-Reports-To", "Also-Control", "Alternate-Recipient", "Apparently-To", "Approved",
    "Approved-By", "Article-Names", "Article-Updates", "Autoforwarded", "Auto-Forwarded", "bcc",
    "Cache-Post-Path", "cc", "Comments", "Content-Alias", "Content-Alternative", "Content-Base",
    "Content-Class", "Content-Conversion", "Content-Description", "Content-Disposition",
    "Content-Features", "Content-ID", "Content-Identifier", "Content-Language", "Content-Length",
    "Content-Location", "Content-MD5", "Content-Return", "Content-SGML-Entity",
    "Content-Transfer-Encoding", "Content-Type", "Control", "Conversion", "Conversion-With-Loss",
    "Date", "Delivered-To", "Delivery-Date", "Discarded-X400-IPMS-Extensions",
    "Discarded-X400-MTS-Extensions", "Disclose-Recipients", "Disposition-Notification-Options",
    "Disposition-Notification-To", "Distribution", "DL-Expansion-History-Indication", "Encoding",
    "Errors-To", "Envelope-ID", "Expires", "Expiry-Date", "Fax", "Fcc", "Followup-To",
    "For-Approval", "For-Comment", "For-Handling", "From", "Generate-Delivery-Report",
    "Importance", "In-Reply-To", "Incomplete-Copy", "Injector-Info", "Keywords", "Language",
    "Lines", "List-Archive", "List-Digest", "List-ID", "List-Owner", "List-Post", "List-Software",
    "List-Subscribe", "List-Unsubscribe", "List-URL", "Mail-Copies-To", "Mail-Reply-Requested-By",
    "Mail-System-Version", "Mailer", "Mailing-List", "Message-ID", "Message-Type", "MIME-Version",
    "Newsgroups", "NNTP-Posting-Date", "NNTP-Posting-Host", "NNTP-Posting-Time",
    "NNTP-Proxy-Relay", "Obsoletes", "Old-Date", "Old-X-Envelope-From", "Old-X-Envelope-To",
    "Organisation", "Organization", "Original-Encoded-Information-Typestypes",
    "Original-Recipient", "Originating-Client", "Originator", "Originator-Info", "Path", "Phone",
    "PICS-Label", "Posted-To", "Precedence", "Prevent-NonDelivery-Report", "Priority",
    "Read-Receipt-To", "Received", "References", "Replaces", "Reply-By", "Reply-To", "Resent-bcc",
    "Resent-cc", "Resent-Date", "Resent-From", "Resent-Message-ID", "Resent-Reply-To",
    "Resent-Sender", "Resent-Subject", "Resent-To", "Return-Path", "Return-Receipt-Requested",
    "Return-Receipt-To", "See-Also", "Sender", "Sensitivity", "Speech-Act", "Status", "Subject",
    "Summary", "Supersedes", "Telefax", "To", "Translated-By", "Translation-Of", "User-Agent",
    "X-Abuse-Info", "X-Accept-Language", "X-Admin", "X-Article-Creation-Date", "X-Attribution",
    "X-Authenticated-IP", "X-Authenticated-Sender", "X-Authentication-Warning", "X-Cache",
    "X-Comments", "X-Complaints-To", "X-Confirm-reading-to", "X-Envelope-From", "X-Envelope-To",
    "X-Face", "X-Flags", "X-Folder", "X-Http-Proxy", "X-Http-User-Agent", "X-IMAP",
    "X-Last-Updated", "X-List-Host", "X-Listserver", "X-Loop", "X-Mailer", "X-Mailer-Info",
    "X-Mailing-List", "X-MIME-Autoconverted", "X-MimeOLE", "X-MIMETrack", "X-MSMail-Priority",
    "X-MyDeja-Info", "X-Newsreader", "X-NNTP-Posting-Host", "X-No-Archive", "X-Notice",
    "X-Orig-Message-ID", "X-Original-Envelope-From", "X-Original-NNTP-Posting-Host",
    "X-Original-Trace", "X-OriginalArrivalTime", "X-Originating-IP", "X-PMFLAGS", "X-Posted-By",
    "X-Posting-Agent", "X-Priority", "X-RCPT-TO", "X-Report", "X-Report-Abuse-To", "X-Sender",
    "X-Server-Date", "X-Trace", "X-UIDL", "X-UML-Sequence", "X-URI", "X-URL", "X-X-Sender",
    "X400-Content-Return", "XPident", "Xref", "Archive-name", "Comment", "List-Help", "Meaning",
    "Posting-Frequency", "Relay-Version", "Thread-Index", "Thread-Topic", "Sent", "Subj",
    "Website", "X-Article", "X-BeenThere", "X-Comment", "X-Converted-To-Plain-Text",
    "X-eGroups-Return", "X-eGroups-Moderators", "X-Encoding", "X-Loop-Detect",
    "X-Mailman-Version", "X-Message-flag", "X-MX-warning", "X-Persona", "X-POP3-Rcpt",
    "X-Precedence-ref", "X-Precedence", "X-NEWS", "X-Received", "X-To", "X-Unsent", "X-VMS-To",
    "Message", "Messages",
};
static_assert(std::size(kMailHeaderNames) == 229, "the mail-header index holds 229 names");

std::span<const std::string_view> MailHeaderNames() { return kMailHeaderNames; }

bool IsMailHeaderName(Context& ctx, const TextString& name) {
  const std::string_view view = View(name);
  if (view.empty() || EqualsNoCase(view, "http") || EqualsNoCase(view, "note"))
    return false;
  if (std::any_of(view.begin(), view.end(), IsBlank))
    return false;
  if (ctx.MailHeaderIndex.GetCount() == 0) {
    for (std::string_view header : kMailHeaderNames)
      ctx.MailHeaderIndex.Insert(header.data());
  }
  return ctx.MailHeaderIndex.Find(name.GetText()) >= 0;
}

// ---- Steps 17-22: contents list, change bars, pre-formatted and mail lines, centring ----

bool EndsInDotLeaderPageNumber(std::string_view text) {
  // Only the text's end is read: blanks before its start would add no dot.
  std::size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1]))
    --end;
  const std::size_t digitsEnd = end;
  while (end > 0 && IsAsciiDigit(text[end - 1]))
    --end;
  if (end == digitsEnd)
    return false;
  // The third dot decides: the rest of a leader (a contents line's dozens of dots) is not read.
  int dots = 0;
  while (end > 0 && (text[end - 1] == '.' || IsBlank(text[end - 1]))) {
    if (text[end - 1] == '.' && ++dots == 3)
      return true;
    --end;
  }
  return false;
}

// A title at column 0, or a line that holds nothing but the title (a centred "Table of
// Contents").
static bool OpensContentsList(std::string_view text) {
  const std::string_view alone = Trimmed(text);
  for (std::string_view title : {"Table of Contents", "Index of", "Contents", "C O N T E N T S"}) {
    if (StartsWithNoCase(text, title) || EqualsNoCase(alone, title))
      return true;
  }
  return false;
}

// A line that ends in a page number after a dot leader set after a word ("B.  Older Labels
// ..... 6"), not a range between numbers ("values 0...254").
static bool EndsInLeaderedPageNumber(std::string_view text) {
  if (!EndsInDotLeaderPageNumber(text))
    return false;
  text = Trimmed(text);
  std::size_t end = text.size();
  while (end > 0 && IsAsciiDigit(text[end - 1]))
    --end;
  while (end > 0 && (text[end - 1] == '.' || IsBlank(text[end - 1])))
    --end;
  return end > 0 && !IsAsciiDigit(text[end - 1]);
}

// The line with text above line, passing over one blank line at most; null when there is none.
static const PreHTML* TextLineAbove(const PreHTML& line) {
  const PreHTML* above = AsLine(line.GetPrevious());
  if (above != nullptr && HoldsBlanksAlone(View(*above)))
    above = AsLine(above->GetPrevious());
  return above != nullptr && !HoldsBlanksAlone(View(*above)) ? above : nullptr;
}

// A title in a list: a few words that end no sentence ("Label Usage").
static bool IsEntryTitle(std::string_view text) {
  constexpr std::size_t kLongestTitle = 60;
  text = Trimmed(text);
  return !text.empty() && text.size() <= kLongestTitle &&
         std::string_view(".:;,").find(text.back()) == std::string_view::npos &&
         text.find(". ") == std::string_view::npos;
}

// A line of running text: words that end a sentence, not beginning with a number ("    Yes.
// It handles no dates."). A long line alone is none: an entry of a list may run as long.
static bool IsRunningText(std::string_view text) {
  constexpr long kFewestWords = 3;
  text = Trimmed(text);
  if (text.empty() || IsAsciiDigit(text.front()) ||
      std::count(text.begin(), text.end(), ' ') + 1 < kFewestWords)
    return false;
  return text.back() == '.' && !text.ends_with("..");
}

// The wrapped end of the entry above it: a line directly under a line of the contents list,
// with no blank line between, set in at the column where that entry's title starts, that goes
// on with the entry (the entry stops short of a sentence's end, or the line opens with a small
// letter). Such a line ending as a sentence ("    closed for the night.") is no running text
// between the entries, which would end the list inside itself.
static bool ContinuesContentsEntry(const PreHTML& line) {
  const PreHTML* above = AsLine(line.GetPrevious());
  if (above == nullptr || !above->HasFlag(kFlagContentsList))
    return false;
  const std::string_view entry = Trimmed(View(*above));
  const std::string_view text = Trimmed(View(line));
  if (entry.empty() || text.empty())
    return false;
  const LineWords words = WordsOf(View(*above));
  if (words.secondColumn < 0 || above->GetIndent() + words.secondColumn != line.GetIndent())
    return false;
  return IsAsciiLower(text.front()) ||
         std::string_view(".?!:").find(entry.back()) == std::string_view::npos;
}

// An unnumbered entry of a titled contents list, set in under the entry above it or beside
// another such entry ("2. Requests" over "    Query Version"): it goes on with the
// list as a numbered entry would, so that the list does not end inside itself and leave its
// later numbered entries to be taken for the document's chapters.
static bool IsUnnumberedSubEntry(const HeadingState& state, const PreHTML& line) {
  if (state.contentsTitled == 0 || line.GetIndent() <= 0 || !IsEntryTitle(View(line)))
    return false;
  const PreHTML* above = TextLineAbove(line);
  return above != nullptr && above->HasFlag(kFlagContentsList) &&
         above->GetIndent() <= line.GetIndent();
}

void LineAnalyser::ContentsList() {
  // Such an entry stands on a line of its own wherever it is, in a list of contents that was
  // not recognised as one too: two entries joined into one paragraph read as prose.
  if (EndsInLeaderedPageNumber(View(line_)))
    NoteParagraphEnd(LineRule::ContentsEntryAlone);
  HeadingState& state = HeadingStateOf(fc_);
  if (state.contentsSearchClosed != 0 || state.contentsListEnded != 0)
    return;
  if (state.inContentsList == 0) {
    if (!fc_.Switches().contentsList.on || !OpensContentsList(View(line_)))
      return;
    state.BeginContentsList(1);
    state.NoteContentsLine(line_.GetStartPosition());
    if (analysisPass_)
      ++ctx_.Statistics.titledContentsLists;
  } else if (View(line_) == "\f") {
    state.pageBreakAfterContentsLine = 1;  // a form feed after a bullet comes this far
  } else if (hasText_) {
    ++state.linesAfterContentsLine;
  }
  if (EndsInDotLeaderPageNumber(View(line_)) || IsUnnumberedSubEntry(state, line_)) {
    state.NoteContentsLine(line_.GetStartPosition());
    MarkContentsListLine();
    return;
  }
  const int last = LineNumberOf(state.lastContentsLine);
  const int gap = state.pageBreakAfterContentsLine != 0
                      ? state.linesAfterContentsLine
                      : LineNumberOf(line_.GetStartPosition()) - last;
  // The list ends so whether or not a section number was seen: in a pass that parses no
  // numbers (numbered headings off) or takes none of the entries, a list that waited for one
  // would run to the end of the document, and every later line would be a contents entry.
  // A list that no title began is a run of numbered lines; running text between them shows
  // that they head the text, not list it ("1. Is it compliant?" over "    Yes. It is."), and
  // so does a paragraph of prose under one of them, however its sentences end.
  const bool runningText = state.contentsTitled == 0 &&
                           (IsRunningText(View(line_)) || OpensProseParagraph(line_)) &&
                           !ContinuesContentsEntry(line_);
  if ((last > 0 && gap > kContentsListGap) || runningText) {
    state.inContentsList = 0;
    line_.SetFlag(kFlagContentsList, false);
    // A list of nothing but the numbered line that began it (a lone "1." early in the text)
    // was no contents list: the document's own list may still begin.
    if (state.contentsLines > 1 || state.contentsTitled != 0)
      state.contentsListEnded = 1;
    return;
  }
  MarkContentsListLine();
}

// A line of the contents list that no heading test takes (an unnumbered entry such as
// "Authors' Addresses ..... 38") still stands on a line of its own.
void LineAnalyser::MarkContentsListLine() {
  line_.SetFlag(kFlagContentsList, true);
  NoteParagraphEnd(LineRule::ContentsEntryAlone);
}

static void BlankOutBars(TextString& text) { (void)text.ReplaceChar(0, '|', ' ', 0); }

void LineAnalyser::KeepWordsApart() {
  const char* base = work_.leftTrimmed.GetText();
  AssignView(work_.wordSource, View(work_.leftTrimmed));
  const std::string_view source = View(work_.wordSource);
  const auto rebase = [&](std::string_view& word) {
    if (!word.empty())
      word = source.substr(static_cast<std::size_t>(word.data() - base), word.size());
  };
  rebase(words_.first);
  rebase(words_.second);
  rebase(words_.third);
}

// The indent (leading blanks, 0 for a line without a non-blank byte) and the length (the
// column after the last non-blank byte) of a line's text.
static void RecomputeGeometry(PreHTML& line) {
  const std::string_view text = View(line);
  std::size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1]))
    --end;
  std::size_t indent = 0;
  while (indent < end && IsBlank(text[indent]))
    ++indent;
  line.SetLineLength(static_cast<int>(end));
  line.SetIndent(end == 0 ? 0 : static_cast<int>(indent));
}

void LineAnalyser::BarAtEdge() {
  // The bar at an edge was looked at first (ChangeBar): most lines have none, and then the
  // bars of the whole line need no count.
  const std::string_view tidy = View(line_.GetTidy());
  if (std::count(tidy.begin(), tidy.end(), '|') != 1)
    return;
  if (analysisPass_)
    ++Statistics().changeBarLines;
  line_.SetFlag(kFlagChangeBar, true);
  NoteMark(LayoutVerb::RunIntoText, LayoutStrength::None, LayoutRule::ChangeBar);
  BlankOutBars(line_);
  BlankOutBars(line_.GetMarkup());
  BlankOutBars(line_.GetTidy());
  line_.ForgetView();
  BlankOutBars(line_.GetPlain());
  BlankOutBars(line_.GetRawCopy());
  RecomputeGeometry(line_);
  KeepWordsApart();
  AssignView(work_.leftTrimmed, LeftTrimmed(View(line_)));
}

void LineAnalyser::PreformattedMark() {
  if (!detectors_.preformatted || Policy(PolicyId::LookForPreformattedText) == 0 ||
      line_.HasFlag(kFlagChangeBar | kFlagUserRegion | kFlagUserHtml))
    return;
  const int score = line_.PreformattedScore(fc_, effective_, 0, &scoreMeasure_);
  if (score <= 0)
    return;
  if (LaidOutByWordBarsAlone(fc_, line_, effective_, &scoreMeasure_)) {
    NoteMark(LayoutVerb::RunIntoTextByScore, LayoutStrength::None, LayoutRule::BarsInProse);
    return;
  }
  if (BulletLeavesRows(fc_, line_, effective_)) {
    NoteMark(LayoutVerb::RunIntoTextByScore, LayoutStrength::None, LayoutRule::BulletLeavesRows);
    bulletLeftRows_ = true;
    return;
  }
  NoteMark(LayoutVerb::ProposeByScore, StrengthOfScore(score), LayoutRule::Score);
}

// A line of a header's folded value: set in (a fold starts its line with a blank), no deeper
// than a value starts after its name, directly under a header line or under a line of the same
// fold ("Received: from a" over "\tby b"). Header names stand at the margin, so a line set in
// is never a header of its own; one set in further is the right column of a block whose left
// column holds a header name ("Obsoletes: RFC-850" beside "   Center for Seismic Studies").
static bool FoldsHeaderAbove(const PreHTML& line, std::string_view text, const PreHTML* above,
                             int deepestFold) {
  return above != nullptr && above->HasFlag(kFlagMailHeader) && !text.empty() &&
         IsBlank(text.front()) && line.GetIndent() < deepestFold && !HoldsBlanksAlone(text);
}

// An extension header's name ("X-Spam-Report", "X-Bugzilla-Status") directly under a header
// line: such names are the sender's own and no list holds them all, so only the header block
// they go on shows them to be headers.
static bool ExtendsHeaderBlock(std::string_view name, const PreHTML* above) {
  if (above == nullptr || !above->HasFlag(kFlagMailHeader) || name.size() < 3 ||
      !StartsWithNoCase(name, "X-"))
    return false;
  return std::all_of(name.begin() + 2, name.end(),
                     [](char c) { return IsAsciiLetterOrDigit(c) || c == '-'; });
}

void LineAnalyser::MailHeader() {
  if (!detectors_.mailHeaders || Policy(PolicyId::LookForMAILAndUSENETHeaders) == 0 ||
      line_.HasFlag(kFlagUserRegion | kFlagUserHtml))
    return;
  constexpr std::size_t kHeaderNameSpan = 30;
  const std::string_view text = View(line_);
  // A folded value belongs to its header and keeps its lines with the block.
  if (FoldsHeaderAbove(line_, text, previous_, static_cast<int>(kHeaderNameSpan))) {
    line_.SetFlag(kFlagMailHeader, true);
    NoteMark(LayoutVerb::Propose, LayoutStrength::Block, LayoutRule::MailHeaderFold);
    return;
  }
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon >= kHeaderNameSpan)
    return;
  AssignView(work_.headerName, text.substr(0, colon));
  if (!IsMailHeaderName(ctx_, work_.headerName) &&
      !ExtendsHeaderBlock(View(work_.headerName), previous_))
    return;
  line_.SetFlag(kFlagMailHeader, true);
  NoteMark(LayoutVerb::Propose, LayoutStrength::Block, LayoutRule::MailHeader);
  if (!analysisPass_ && !contentsPass_)
    return;
  // The value: the line without the name and its colon.
  const std::string_view value = Trimmed(text.substr(colon + 1));
  const std::string_view name = View(work_.headerName);
  Context::MailHeaderBlock& block = ctx_.MailBlock;
  auto take = [&](TextString& field, int& seen) {
    if (seen != 0)
      return;
    AssignView(field, value);
    seen = value.empty() ? 0 : 1;
  };
  if (EqualsNoCase(name, "From"))
    take(block.from, block.fromSeen);
  else if (EqualsNoCase(name, "Date"))
    take(block.date, block.dateSeen);
  else if (EqualsNoCase(name, "Subject") || EqualsNoCase(name, "Subj"))
    take(block.subject, block.subjectSeen);
}

// The mail block's heading anchor: registered in the Context's heading list under the
// Subject at the given position, line type 250.
static void RegisterMailHeading(FileControl& fc, Context& ctx, const TextString& subject,
                                const TextString& from, const TextPosition& position) {
  const TextString empty;
  RegisterHeading(ctx, fc, kTypeMailHeader, subject, subject, subject, position, from, empty,
                  empty);
}

void LineAnalyser::EndMailBlock() {
  // The first line with text after the header lines ends their block, however many blank
  // lines stand between (a blank line does not come this far, and every other line forgets
  // the block below).
  Context::MailHeaderBlock& block = ctx_.MailBlock;
  if (block.subjectSeen != 0 && block.fromSeen != 0) {
    if (analysisPass_)
      ++Statistics().mailHeadings;
    if (contentsPass_ && !fc_.Switches().numberedHeadings.on)
      RegisterMailHeading(fc_, ctx_, block.subject, block.from, line_.GetStartPosition());
  }
  // Whether or not the block made a heading, nothing of it is kept.
  block.Forget();
}

// Records the marks that the line's measure step found on the line itself (its layout mark or
// the end of its paragraph) through the line's writer of measured marks, which writes marks
// alone: no type, no heading.
void LineAnalyser::RecordMeasuredMarks() {
  for (std::size_t i = 0; i < measuredCount_; ++i) {
    const MeasuredMark& mark = measured_[i];
    if (mark.verb == LayoutVerb::None)
      line_.RecordMeasuredParagraphEnd(key_, mark.paragraphEnd);
    else
      line_.RecordMeasuredMark(key_, fc_, mark.verb, mark.strength, mark.layoutRule);
  }
}
