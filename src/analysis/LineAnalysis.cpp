#include "analysis/LineAnalysis.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "analysis/BulletWords.h"
#include "analysis/DrawingMarks.h"
#include "analysis/Emphasis.h"
#include "analysis/HeadingDetection.h"
#include "analysis/EmphasisMarks.h"
#include "analysis/HeadingRegistration.h"
#include "analysis/LayoutRules.h"
#include "analysis/LineClassTests.h"
#include "analysis/LineContext.h"
#include "analysis/PreHTML.h"
#include "analysis/ReferenceEntries.h"
#include "analysis/TextViews.h"
#include "policy/AnalysisStatistics.h"
#include "engine/Context.h"
#include "policy/TextClassification.h"
#include "engine/Tracker.h"
#include "policy/FileControl.h"
#include "policy/HeadDetails.h"
#include "policy/PolicyCalculation.h"
#include "policy/PolicyTable.h"
#include "analysis/TagRecognition.h"
#include "analysis/TagServices.h"
#include "text/CharacterUtils.h"
#include "text/ProductIdentity.h"
#include "text/Statement.h"
#include "text/StatementTypes.h"
#include "text/TextPosition.h"
#include "text/TextString.h"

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

// ---- Text views ----

static bool ContainsNoCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size())
    return false;
  if (part.empty())
    return true;
  // Only where the first byte matches is the rest compared: most lines hold no candidate.
  const char first = FoldCase(part[0]);
  const std::string_view rest = part.substr(1);
  const std::size_t last = text.size() - part.size();
  if (!IsAsciiLower(first)) {
    // A first byte without case (a tag delimiter) is found by the library's search.
    for (std::size_t i = 0; i <= last; ++i) {
      const void* hit = std::memchr(text.data() + i, first, last + 1 - i);
      if (hit == nullptr)
        return false;
      i = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
      if (EqualsNoCase(text.substr(i + 1, rest.size()), rest))
        return true;
    }
    return false;
  }
  for (std::size_t i = 0; i <= last; ++i) {
    if (FoldCase(text[i]) == first && EqualsNoCase(text.substr(i + 1, rest.size()), rest))
      return true;
  }
  return false;
}

// The first three blank-separated words of a text and where the second and third start,
// counted from the text's first non-blank byte (-1 when there is no such word).
struct LineWords {
  std::string_view first;
  std::string_view second;
  std::string_view third;
  int secondColumn = -1;
  int thirdColumn = -1;
};

// The bytes that may start a separator of words: a blank, a tab or the lead byte of a
// no-break space.
struct SeparatorStartTable {
  bool starts[256] = {};
  constexpr SeparatorStartTable() {
    for (const unsigned char c : {' ', '\t', '\xC2'})
      starts[c] = true;
  }
};
static constexpr SeparatorStartTable kSeparatorStarts;

// The first byte at or after i that may start a blank (kSeparatorStarts), or the text's
// size. Four bytes a step: the bounds are asked once for the four.
static std::size_t SeparatorFrom(std::string_view text, std::size_t i) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  for (; i + 4 <= size; i += 4) {
    if (kSeparatorStarts.starts[bytes[i]])
      return i;
    if (kSeparatorStarts.starts[bytes[i + 1]])
      return i + 1;
    if (kSeparatorStarts.starts[bytes[i + 2]])
      return i + 2;
    if (kSeparatorStarts.starts[bytes[i + 3]])
      return i + 3;
  }
  while (i < size && !kSeparatorStarts.starts[bytes[i]])
    ++i;
  return i;
}

static LineWords WordsOf(std::string_view text) {
  text = LeftTrimmed(text);
  LineWords words;
  std::size_t i = 0;
  auto nextWord = [&](std::string_view& word) -> int {
    for (std::size_t n = 0; i < text.size() && (n = BlankBytesAt(text, i)) > 0;)
      i += n;
    if (i >= text.size())
      return -1;
    const std::size_t start = i;
    // A byte that may start a blank and starts none (a 0xC2 of another character) is
    // part of the word.
    i = SeparatorFrom(text, i);
    while (i < text.size() && BlankBytesAt(text, i) == 0)
      i = SeparatorFrom(text, i + 1);
    word = text.substr(start, i - start);
    return static_cast<int>(start);
  };
  (void)nextWord(words.first);
  words.secondColumn = nextWord(words.second);
  if (words.secondColumn >= 0)
    words.thirdColumn = nextWord(words.third);
  return words;
}

static void AssignView(TextString& out, std::string_view text) {
  out.AssignBytes(text.data(), static_cast<int>(text.size()));
}

// A word as a copy of it into a text reads: its bytes before the first NUL.
static std::string_view TextOf(std::string_view word) {
  const void* nul = word.empty() ? nullptr : std::memchr(word.data(), '\0', word.size());
  return nul == nullptr ? word
                        : word.substr(0, static_cast<std::size_t>(
                                             static_cast<const char*>(nul) - word.data()));
}

// out becomes the word as TextOf reads it.
static void AssignText(TextString& out, std::string_view word) { AssignView(out, TextOf(word)); }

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

// ---- Mail-header names ----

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

// ---- Calls into the tag handlers, the emphasis markup and the heading registry ----

// The number a LIST_ITEM tag line gives the open list; the count stands when the tag gives
// none.
static int ListItemNumber(FileControl& /*fc*/, Context& /*ctx*/, const PreHTML& /*line*/,
                          int current) {
  return current;
}

// The in-line HTML tags of a bullet's blank line are kept; the result says whether any text
// (tags included) remains.
static bool HasTextBesidesHtmlTags(FileControl& /*fc*/, Context& /*ctx*/,
                                   const TextString& markup) {
  return !HoldsBlanksAlone(View(markup));
}

// The end-of-list tag of a line is left to the output stage; no message arises here.
static int EndListFallback(FileControl& /*fc*/, Context& /*ctx*/, PreHTML& /*line*/,
                           TextString& /*message*/) {
  return -1;
}

// Pairs the emphasis phrases that run over lines while the lines above are still in the
// window: both lines record their part of the pair. The line's text stays as read, since the
// statement output escapes it before marking up its emphasis, the recorded pairs included.
static void MarkEmphasis(FileControl& fc, Context& ctx, PreHTML& line) {
  TextString marked(line);
  TidyEmphasisLine(fc, ctx, marked, &line);
}

// The mail block's heading anchor: registered in the Context's heading list under the
// Subject at the given position, line type 250.
static void RegisterMailHeading(FileControl& fc, Context& ctx, const TextString& subject,
                                const TextString& from, const TextPosition& position) {
  const TextString empty;
  RegisterHeading(ctx, fc, kTypeMailHeader, subject, subject, subject, position, from, empty,
                  empty);
}

// ---- The analysis of one line ----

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
  int dots = 0;
  while (end > 0 && (text[end - 1] == '.' || IsBlank(text[end - 1]))) {
    if (text[end - 1] == '.')
      ++dots;
    --end;
  }
  return dots >= 3;
}

namespace {

// The detectors that a rule set switches off for the whole line.
struct Detectors {
  bool centring = true;
  bool changeBars = true;
  bool codeSamples = true;
  bool definitions = true;
  bool underlines = true;
  bool mailHeaders = true;
  bool preformatted = true;
};

// Where the last lines taken for headings in capitals stood before a line was analysed.
using CapitalsNoted = decltype(FileControl::HeadingState::capitalisedHeadings);

// One run of PreHTML::AnalyseLine: the line, its neighbours and what the steps found. Each
// step returns true when the analysis of the line ends there.
class LineAnalyser {
 public:
  LineAnalyser(PreHTML& line, FileControl& fc, Context& ctx)
      : line_(line), fc_(fc), ctx_(ctx), work_(line.GetAnalysisWork()) {}
  LineAnalyser(const LineAnalyser&) = delete;
  LineAnalyser& operator=(const LineAnalyser&) = delete;

  void Run();

 private:
  // Inlined as GetInt is, so that each policy test reads its value with one load.
  [[gnu::always_inline]] int Policy(PolicyId id) const { return fc_.GetInt(id); }
  int Type() const { return line_.GetLineType(); }
  void SetType(int type, LineRule rule) { line_.SetLineType(type, rule); }
  bool Untyped() const { return Type() == kTypeUntyped || Type() == kTagNone; }
  bool InUserRegion() const { return line_.HasFlag(kFlagUserRegion); }
  CalculationStatistics Statistics() { return CalculationStatistics(ctx_.Statistics); }
  void Report(const char* text) { line_.ReportLineMessage(ctx_, text, 10); }
  // Re-types a neighbour and refreshes its record.
  void Retype(LineContext& record, int type, LineRule rule);

  void Prepare();
  bool BlockDirectives();
  void UpdateTracker();
  void ConvertDosCharacters();
  void FindHeadingTag();
  void SplitWords();
  void TakeTitles();
  void BuildContexts();
  bool TaggedLine();
  bool UntaggedLine();
  bool BlankLine();
  bool FormFeed();
  void ContentsList();
  void MarkContentsListLine();
  // Copies the text the words lie in, so that they outlive a change of the left-trimmed text.
  void KeepWordsApart();
  void ChangeBar();
  void PreformattedMark();
  void MailHeader();
  void MailBlockEnd();
  void Centring();
  bool HasTitleAfterFirstWord() const;
  int TestNumberedWord(std::string_view word, int wordIndex, int breakBefore);
  bool FollowsRunningText() const;
  bool SetOutOverBlank() const;
  int NumberedHeading();
  int AppendixHeading();
  bool CapitalisedHeading();
  void MarginTitleAbove();
  void TitleOverBlock();
  void TitleOverFrontMatter();
  bool RowUnderTitleAtTop();
  void WithdrawCapitalsInRun(const CapitalsNoted& noted);
  void WithdrawCapitals(PreHTML& heading, int indent);
  int KeyPhraseHeading();
  bool EmbeddedHeading();
  bool IsEntryInitial() const;
  bool HeadingOrBullet();
  void Definition();
  void QuotedText();
  bool LooksForCode() const;
  bool OpenCode();
  bool ClosesFencedListing();
  bool ClosesTickedListing();
  bool CommentMargin();
  bool ContinuesCode(const CodeNesting& open) const;
  void JoinBlankLinesToCode(int count);
  void CodeSample();
  void CommentOverCommand();
  void CommandLines();
  void IntroducedExample();
  void HangingByIndent();
  void FixedHangingPositions();
  void OneLineEntry();
  void OneLineEntriesAbove(const PreHTML& entry);
  bool Underline();
  bool RowsUnderBullet();
  void BulletContinuation();
  bool QuestionOverLines();
  bool JoinIntoHeading();
  void Continuation();
  void RuleSetList();
  void NewParagraph();
  void LongToShort();
  void ShortLine();
  void Finish();
  void RollOut();
  void Classify();

  PreHTML& line_;
  FileControl& fc_;
  Context& ctx_;
  PreHTML::AnalysisWork& work_;
  Tracker* tracker_ = nullptr;
  bool analysisPass_ = false;
  bool contentsPass_ = false;
  bool hasText_ = false;  // the line holds a byte other than a blank or a tab
  Detectors detectors_;

  PreHTML* previous_ = nullptr;
  PreHTML* effective_ = nullptr;
  PreHTML* beforeEffective_ = nullptr;
  PreHTML* twoBack_ = nullptr;
  PreHTML* next_ = nullptr;
  LineContext current_;
  LineContext previousRecord_;
  LineContext effectiveRecord_;
  LineContext beforeEffectiveRecord_;
  LineContext twoBackRecord_;
  LineContext nextRecord_;
  // What the first pre-formatted scoring measured, for the review in Finish: between the two
  // no step changes the markup or tidy rendering of the line or of effective_ (a step that
  // does, joining the line into a heading, ends the analysis); the text of effective_ changes
  // only when an emphasis phrase is withdrawn (Underline).
  PreformattedMeasure scoreMeasure_;
  // The first three words of the left-trimmed text (SplitWords) and where the second and
  // third start; they lie in work_.leftTrimmed, or in work_.wordSource once it has changed.
  LineWords words_;
};

void LineAnalyser::Retype(LineContext& record, int type, LineRule rule) {
  if (record.line == nullptr)
    return;
  record.line->SetLineType(type, rule);
  FillLineContext(fc_, record, record.line);
}

// ---- Steps 1-4: set-up and definitions ----

void LineAnalyser::Prepare() {
  work_.leftTrimmed.SetEmpty();
  work_.headingWord.SetEmpty();
  work_.headerName.SetEmpty();
  work_.scratch.SetEmpty();
  ctx_.LineStage = kLineStageAnalysis;
  tracker_ = ctx_.pGetTracker();
  analysisPass_ = ctx_.AnalysisPass != 0;
  contentsPass_ = ctx_.ContentsPass != 0;
  AssignView(work_.leftTrimmed, LeftTrimmed(View(line_)));
  if (fc_.GetRuleSet() == 1 || fc_.GetRuleSet() == 2)
    detectors_ = Detectors{false, false, false, false, false, false, false};
}

// Definition blocks and fragments. The per-statement step of the pass has already reported
// a nested opening and a stray END_BLOCK when the statement was read, so they are not
// reported a second time here.
bool LineAnalyser::BlockDirectives() {
  const int tag = line_.GetTaggedType();
  int& inBlock = tracker_->inDefinitionBlock;
  switch (tag) {
    case kTagDefineBlock:
    case kTagDefineHtmlFragment:
    case kTagDefineTextFragment:
      SetType(tag, LineRule::DefinitionOpens);
      if (inBlock != 0)
        return false;
      inBlock = 1;
      return true;
    case kTagResetBlock:
    case kTagResetHtmlFragment:
    case kTagResetTextFragment:
      return true;
    case kTagEndBlock:
      SetType(kTagEndBlock, LineRule::DefinitionCloses);
      if (inBlock == 0)
        return false;
      inBlock = 0;
      return true;
    default:
      break;
  }
  if (inBlock != 0) {
    SetType(kTypeNull, LineRule::InsideDefinition);
    return true;
  }
  if (tag == kTagDefineVariable) {
    SetType(kTagDefineVariable, LineRule::VariableDefinition);
    return true;
  }
  return false;
}

// ---- Steps 5-12: the line's state ----

void LineAnalyser::UpdateTracker() {
  const TextPosition& start = line_.GetStartPosition();
  tracker_->currentPosition = start;
  if (start.IsSet() && start.GetLine() == 0)
    tracker_->secondPosition = start;
  tracker_->currentLine = &line_;
  const int tag = line_.GetTaggedType();
  UpdateTrackerForLine(fc_, tracker_, line_.GetRawCopy(), tag);
  if (tag == kTagEndList) {
    TextString message;
    const int level = EndListFallback(fc_, ctx_, line_, message);
    if (level >= 0)
      line_.ReportLineMessage(ctx_, message.GetText(), level);
  } else if (tag == kTagListItem) {
    tracker_->openListCount = ListItemNumber(fc_, ctx_, line_, tracker_->openListCount);
  } else if (tag == kTagBeginUserTaggedTable && tracker_->openListCount > 0) {
    // The table tag as an in-line tag: the raw copy without its start delimiter.
    TextString tagText(line_.GetRawCopy());
    const TextString& startDelimiter = fc_.GetText(PolicyId::StartTagDelimiter);
    if (!startDelimiter.IsEmpty() && tagText.StartsWith(startDelimiter.GetText(), 1))
      (void)tagText.KeepFrom(startDelimiter.GetLength());
    TextString keyword;
    TextString arguments;
    TextString message;
    int level = -1;
    (void)RecogniseTag(fc_, ctx_, tagText, keyword, arguments, message, level);
    if (level != tracker_->openListCount)
      tracker_->openListCount = 0;
  }
}

// Whether text holds a byte from 0x80 up: eight bytes are tested at a time.
static bool HasHighByte(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t i = 0;
  std::uint64_t seen = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, 8);
    seen |= word;
  }
  for (; i < text.size(); ++i)
    seen |= static_cast<unsigned char>(text[i]);
  return (seen & kHighBits) != 0;
}

// The analysis pass gathers the evidence of code page 437 text for the policy calculation.
void LineAnalyser::ConvertDosCharacters() {
  if (!analysisPass_ || fc_.IsSet(PolicyId::InputFileContainsDOSCharacters))
    return;
  // The conversion changes and counts only bytes from 0x80 up, which most lines lack.
  if (!HasHighByte(View(line_.GetTidy())))
    return;
  const bool rtf = ctx_.GetOutputType() == kOutputRtf;
  const bool tables = Policy(PolicyId::AttemptTABLEGeneration) != 0;
  int runs = 0;
  line_.GetTidy().ConvertOemCharacters(rtf ? 0 : 1, (!rtf || tables) ? 1 : 0, 1, &runs);
  Statistics().dosCharacters += runs;
}

void LineAnalyser::FindHeadingTag() {
  if (work_.headingMarker.IsEmpty()) {
    work_.headingMarker.Assign(fc_.GetText(PolicyId::StartTagDelimiter));
    work_.headingMarker.Append("HEADING");
  }
  if (line_.GetMarkup().IsEmpty() ||
      !ContainsNoCase(View(line_.GetMarkup()), View(work_.headingMarker)))
    return;
  line_.SetFlag(kFlagHeadingTag, true);
  tracker_->openListCount = 0;
}

void LineAnalyser::SplitWords() {
  words_ = WordsOf(View(work_.leftTrimmed));
  line_.SetFirstWordLength(static_cast<int>(words_.first.size()));
}

void LineAnalyser::TakeTitles() {
  const std::string_view plain = Trimmed(View(line_.GetPlain()));
  if (plain.size() <= 2)
    return;
  TextString& title = ctx_.TitleTexts[0];
  if (Policy(PolicyId::UseFirstLineAsTitle) != 0 && title.IsEmpty() &&
      !IsRuleLine(line_.GetText()))
    AssignView(title, plain);
  if (Policy(PolicyId::UseFirstLineAsHeading) != 0 && ctx_.FirstHeadingText.IsEmpty()) {
    AssignView(ctx_.FirstHeadingText, plain);
    SetType(kTypeUnderlinedHeading1, LineRule::FirstLineAsHeading);
  }
}

void LineAnalyser::BuildContexts() {
  previous_ = AsLine(line_.GetPrevious());
  effective_ = previous_;
  if (previous_ != nullptr) {
    const int type = previous_->GetLineType();
    PreHTML* before = AsLine(previous_->GetPrevious());
    if ((type == kTypeNull || type == kTypeHeaderNull || type == kTypeIgnored) &&
        before != nullptr)
      effective_ = before;
  }
  beforeEffective_ = effective_ != nullptr ? AsLine(effective_->GetPrevious()) : nullptr;
  twoBack_ = previous_ != nullptr ? AsLine(previous_->GetPrevious()) : nullptr;
  next_ = AsLine(line_.GetNext());
  if (Type() == kTagNone)
    SetType(kTypeUntyped, LineRule::Untagged);
  FillLineContext(fc_, current_, &line_);
  FillLineContext(fc_, previousRecord_, previous_);
  // Mostly the effective line is the previous one, and the line before it the one two back:
  // their records are copied rather than filled again.
  if (effective_ == previous_)
    effectiveRecord_ = previousRecord_;
  else
    FillLineContext(fc_, effectiveRecord_, effective_);
  FillLineContext(fc_, beforeEffectiveRecord_, beforeEffective_);
  if (twoBack_ == beforeEffective_)
    twoBackRecord_ = beforeEffectiveRecord_;
  else
    FillLineContext(fc_, twoBackRecord_, twoBack_);
  FillLineContext(fc_, nextRecord_, next_);
}

// ---- Steps 13-16: tagged, region, blank and form-feed lines ----

static bool IsAnalysedTagType(int tag) {
  return tag == kTypeContentsList || tag == kTypeNavigationBar ||
         (tag >= kTagLine && tag <= kTagRestoreContext) ||
         (tag >= kTagDefineHtmlFragment && tag <= kTagMetaTag) ||
         (tag >= kTagBeginDiagram && tag <= kTagInsertFragment);
}

bool LineAnalyser::TaggedLine() {
  const int tag = line_.GetTaggedType();
  if (tag == kTagNone)
    return false;
  if (IsAnalysedTagType(tag)) {
    SetType(tag, LineRule::TaggedLine);
    return true;
  }
  TextString& message = work_.scratch;
  message.Assign("UNSUPPORTED CASE: Tagged line type : ");
  message.AppendNumber('1', tag, 0);
  Report(message.GetText());
  return false;
}

bool LineAnalyser::UntaggedLine() {
  if (InUserRegion()) {
    // The blank line just above a region's first line belongs to no paragraph.
    if (effective_ != nullptr && effectiveRecord_.type == kTypeBlank &&
        previous_ != nullptr && !previous_->HasFlag(kFlagUserRegion))
      Retype(effectiveRecord_, kTypeNull, LineRule::BlankBeforeUserRegion);
    return true;
  }
  if (!analysisPass_)
    return false;
  CalculationStatistics named = Statistics();
  ++named.numLines;
  if (line_.IsEmpty() && previous_ != nullptr && twoBack_ != nullptr && twoBack_->IsEmpty() &&
      next_ != nullptr && !next_->IsEmpty())
    ++named.numDoubleSpaceLines;
  return false;
}

bool LineAnalyser::BlankLine() {
  hasText_ = !HoldsBlanksAlone(View(line_));
  if (hasText_)
    return false;
  const bool afterBullet = effectiveRecord_.isBullet || effectiveRecord_.isBulletBlankLine;
  if (tracker_->openListCount > 0 && (afterBullet || effectiveRecord_.isListLine)) {
    const TextString& markup = line_.GetMarkup();
    if (markup.IsEmpty())
      SetType(kTypeBulletBlank, LineRule::BlankInList);
    else
      SetType(HasTextBesidesHtmlTags(fc_, ctx_, markup) ? kTypeBulletBlankWithTags
                                                        : kTypeBulletBlankWithComment,
              LineRule::BlankInList);
  } else {
    SetType(kTypeBlank, LineRule::BlankLine);
  }
  if (analysisPass_)
    ++Statistics().numBlankLines;
  return !afterBullet;
}

bool LineAnalyser::FormFeed() {
  if (View(line_) != "\f")
    return false;
  FileControl::HeadingState& state = fc_.GetHeadingState();
  if (state.inContentsList != 0)
    state.pageBreakAfterContentsLine = 1;
  if (effectiveRecord_.isBullet || effectiveRecord_.isBulletBlankLine)
    return false;
  // The input's page ends inside its contents list: the list goes on without a page break of
  // its own, which would follow an output page that the entries had already filled.
  if (state.inContentsList != 0 && state.contentsLines > 1)
    SetType(kTypeBlank, LineRule::FormFeedInContents);
  else
    SetType(kTypeFormFeed, LineRule::FormFeed);
  return true;
}

// ---- Steps 17-22: contents list, change bars, pre-formatted and mail lines, centring ----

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

// The line number of a position (the line within its block); -1 when unset.
static int LineNumberOf(const TextPosition& position) {
  return position.IsSet() ? position.GetColumn() : -1;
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
static bool IsUnnumberedSubEntry(const FileControl::HeadingState& state, const PreHTML& line) {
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
    line_.SetFlag(kFlagParagraphEnd, true);
  FileControl::HeadingState& state = fc_.GetHeadingState();
  if (state.contentsSearchClosed != 0 || state.contentsListEnded != 0)
    return;
  if (state.inContentsList == 0) {
    if (Policy(PolicyId::ExpectContentsList) == 0 || !OpensContentsList(View(line_)))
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
  // that they head the text, not list it ("1. Is it compliant?" over "    Yes. It is.").
  const bool runningText = state.contentsTitled == 0 && IsRunningText(View(line_)) &&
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
  line_.SetFlag(kFlagParagraphEnd, true);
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

void LineAnalyser::ChangeBar() {
  if (!detectors_.changeBars ||
      (!analysisPass_ && Policy(PolicyId::InputFileHasChangeBars) == 0))
    return;
  // The bar at an edge is looked at first: most lines have none, and then the bars of the
  // whole line need no count.
  const std::string_view tidy = View(line_.GetTidy());
  if (!tidy.starts_with("| ") && !tidy.starts_with(" |") && !tidy.ends_with(" |"))
    return;
  if (std::count(tidy.begin(), tidy.end(), '|') != 1)
    return;
  if (analysisPass_)
    ++Statistics().changeBarLines;
  line_.SetFlag(kFlagChangeBar, true);
  line_.SetLayoutMark(false, 0, LayoutRule::ChangeBar);
  BlankOutBars(line_);
  BlankOutBars(line_.GetMarkup());
  BlankOutBars(line_.GetTidy());
  BlankOutBars(line_.GetPlain());
  BlankOutBars(line_.GetRawCopy());
  RecomputeGeometry(line_);
  KeepWordsApart();
  AssignView(work_.leftTrimmed, LeftTrimmed(View(line_)));
  FillLineContext(fc_, current_, &line_);
}

void LineAnalyser::PreformattedMark() {
  if (!detectors_.preformatted || Policy(PolicyId::LookForPreformattedText) == 0 ||
      line_.HasFlag(kFlagChangeBar | kFlagUserRegion | kFlagUserHtml))
    return;
  const int score = line_.PreformattedScore(fc_, effective_, 0, &scoreMeasure_);
  if (score <= 0)
    return;
  if (LaidOutByWordBarsAlone(fc_, line_, effective_, &scoreMeasure_)) {
    line_.SetLayoutMark(false, 0, LayoutRule::BarsInProse);
    return;
  }
  if (BulletLeavesRows(fc_, line_, effective_)) {
    line_.SetLayoutMark(false, 0, LayoutRule::BulletLeavesRows);
    return;
  }
  line_.SetLayoutMark(true, score, LayoutRule::Score);
}

void LineAnalyser::MailHeader() {
  if (!detectors_.mailHeaders || Policy(PolicyId::LookForMAILAndUSENETHeaders) == 0 ||
      line_.HasFlag(kFlagUserRegion | kFlagUserHtml))
    return;
  constexpr std::size_t kHeaderNameSpan = 30;
  const std::string_view text = View(line_);
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon >= kHeaderNameSpan)
    return;
  AssignView(work_.headerName, text.substr(0, colon));
  if (!IsMailHeaderName(ctx_, work_.headerName))
    return;
  line_.SetFlag(kFlagMailHeader, true);
  line_.SetLayoutMark(true, kMailHeaderKind, LayoutRule::MailHeader);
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

void LineAnalyser::MailBlockEnd() {
  if (line_.HasFlag(kFlagMailHeader))
    return;
  Context::MailHeaderBlock& block = ctx_.MailBlock;
  const bool afterBlock = (previous_ != nullptr && previous_->HasFlag(kFlagMailHeader)) ||
                          (beforeEffective_ != nullptr &&
                           beforeEffective_->HasFlag(kFlagMailHeader));
  if (afterBlock && block.subjectSeen != 0 && block.fromSeen != 0) {
    if (analysisPass_)
      ++Statistics().mailHeadings;
    if (contentsPass_ && Policy(PolicyId::ExpectNumberedHeadings) == 0)
      RegisterMailHeading(fc_, ctx_, block.subject, block.from, line_.GetStartPosition());
  }
  // Whether the block ended here or no block was open, nothing of it is kept.
  block.Forget();
}

// How far a line is from centred: |indent + its tidy end column - "Page Width"|, 0 for a
// line whose two margins are equal.
static int CentringMeasure(const LineContext& record, int width) {
  return std::abs(record.indent + record.lastNonBlankColumn - width);
}

void LineAnalyser::Centring() {
  if (!detectors_.centring)
    return;
  const int width = Policy(PolicyId::PageWidth);
  const int tolerance = Policy(PolicyId::AutomaticCentringTolerance);
  const bool nextDisagrees = next_ != nullptr && !next_->IsEmpty() &&
                             nextRecord_.type != kTypeBlank && nextRecord_.type != kTagNone &&
                             CentringMeasure(nextRecord_, width) >= tolerance;
  if (nextDisagrees) {
    if (effectiveRecord_.centred && effective_ != nullptr) {
      effective_->SetFlag(kFlagCentred, false);
      FillLineContext(fc_, effectiveRecord_, effective_);
    }
    return;
  }
  if (CentringMeasure(current_, width) >= tolerance)
    return;
  if (!effectiveRecord_.centred &&
      !(current_.indent > 6 && effectiveRecord_.type == kTypeBlank))
    return;
  line_.SetFlag(kFlagCentred, true);
  current_.centred = true;
}

// ---- Steps 23-28: headings and bullets ----

// Words that announce a heading number after them ("Chapter 3", "Section 2.1").
static bool NamesASection(std::string_view word) {
  // One walk for the three words, each seven letters long, looked for where their first
  // letter stands.
  constexpr std::size_t kNameLength = 7;
  for (std::size_t i = 0; i + kNameLength <= word.size(); ++i) {
    const char first = FoldCase(word[i]);
    if (first != 'c' && first != 's')
      continue;
    const std::string_view rest = word.substr(i + 1, kNameLength - 1);
    if (first == 'c' ? EqualsNoCase(rest, "hapter")
                     : EqualsNoCase(rest, "ubject") || EqualsNoCase(rest, "ection"))
      return true;
  }
  return false;
}

// A word that opens a bracket ("(Section 5.8.1.2)") begins a cross-reference in running text,
// not a heading: the number after it names another section.
static bool OpensBracket(std::string_view word) {
  return !word.empty() && (word.front() == '(' || word.front() == '[');
}

// Whether word is one of the enabled numbering words of the six heading levels.
static bool IsNumberingWord(const FileControl& fc, std::string_view word) {
  for (const HeadDetails& level : fc.GetRecognisedHeadings().headings) {
    for (int k = 0; k < 2; ++k) {
      if (level.numberingWordEnabled[k] != 0 &&
          EqualsNoCase(word, View(level.numberingWords[k])))
        return true;
    }
  }
  return false;
}

bool LineAnalyser::HasTitleAfterFirstWord() const {
  if (words_.secondColumn < 0)
    return false;
  const std::string_view rest = View(work_.leftTrimmed).substr(
      std::min(static_cast<std::size_t>(words_.secondColumn),
               static_cast<std::size_t>(work_.leftTrimmed.GetLength())));
  return std::any_of(rest.begin(), rest.end(), [](char c) { return IsAsciiLetter(c); });
}

// Whether the word, as its copy reads, holds an ASCII digit. The heading number test of a word
// without one finds no number: the bytes it trims off the word's ends are no digits, and a
// number must start with one.
static bool MayHoldSectionNumber(std::string_view word) {
  for (const char c : word) {
    if (c == '\0')
      return false;
    if (IsAsciiDigit(c))
      return true;
  }
  return false;
}

// TestHeadingCandidate of the word (as a numbered heading, with the heading word as its work
// text), or 0 at once for a word that holds no number.
int LineAnalyser::TestNumberedWord(std::string_view word, int wordIndex, int breakBefore) {
  if (!MayHoldSectionNumber(word))
    return 0;
  AssignText(work_.headingWord, word);
  return line_.TestHeadingCandidate(fc_, ctx_, work_.headingWord, wordIndex, -1, breakBefore);
}

// The line follows two lines of text, with no blank line above it: a chapter number on it is
// embedded in running text unless the line is set apart otherwise.
bool LineAnalyser::FollowsRunningText() const {
  return effectiveRecord_.type == kTypeUntyped && beforeEffectiveRecord_.type == kTypeUntyped &&
         !analysisPass_ && Policy(PolicyId::ExpectBlankLinesBetweenParas) != 0;
}

int LineAnalyser::NumberedHeading() {
  const int breakBefore = FollowsRunningText() && !SetOutOverBlank() ? 0 : 1;
  // A number without a title after it ("1." alone above a paragraph, "6 */") is no heading.
  int type = 0;
  if (HasTitleAfterFirstWord())
    type = TestNumberedWord(words_.first, 1, breakBefore);
  if (type != 0)
    return type;
  if (Type() != kTypeUntyped && Type() != kTypeDefinition)
    return 0;
  if (!analysisPass_ && Policy(PolicyId::ExpectSecondWordHeadings) == 0)
    return 0;
  const std::string_view first = words_.first;
  if (OpensBracket(first) || (!NamesASection(first) && !IsNumberingWord(fc_, first)))
    return 0;
  type = TestNumberedWord(words_.second, 2, breakBefore);
  if (type != 0 || !NamesASection(words_.second))
    return type;
  return TestNumberedWord(words_.third, 3, breakBefore);
}

// The depth of a lettered section label ("A" 0, "A.1" 1, "B.2.3." 2): -1 when label is not an
// ASCII capital followed by dot-separated numbers, with a trailing '.' or ':' allowed. A bare
// letter is a label only when named (after "Appendix") or followed by '.'.
static int LetteredLabelDepth(std::string_view label, bool named) {
  if (!label.empty() && (label.back() == '.' || label.back() == ':')) {
    if (!named && label.size() == 2 && label.back() == ':')
      return -1;
    label.remove_suffix(1);
  } else if (!named && label.size() == 1) {
    return -1;
  }
  if (label.empty() || label[0] < 'A' || label[0] > 'Z')
    return -1;
  int depth = 0;
  for (std::size_t i = 1; i < label.size(); ++i) {
    if (label[i] != '.' || i + 1 == label.size() || !IsAsciiDigit(label[i + 1]))
      return -1;
    ++depth;
    while (i + 1 < label.size() && IsAsciiDigit(label[i + 1]))
      ++i;
  }
  return depth;
}

int LineAnalyser::AppendixHeading() {
  // Appendices follow a document's numbered chapters: a lettered label is looked for only
  // once numbered headings are recognised and one has been accepted, and only at column 0
  // after a break, with a capitalised title, outside the contents list. The letters must
  // run in order unless the line names the appendix, as lettered list items would not. A
  // line that names its appendix and stands alone above a blank line ("Appendix A. Data
  // Format") is a heading without an accepted chapter before it: the chapters of a document
  // may be unnumbered titles.
  FileControl::HeadingState& state = fc_.GetHeadingState();
  if (analysisPass_ || fc_.GetRecognisedHeadings().count == 0 ||
      state.inContentsList != 0 || ctx_.pGetTracker()->inContents != 0 ||
      ctx_.pGetTracker()->Allows(Permission::NumberedHeadings) == 0)
    return 0;
  if (line_.GetIndent() != 0 || effectiveRecord_.type == kTypeUntyped || InUserRegion() ||
      EndsInDotLeaderPageNumber(View(line_)))
    return 0;
  const LineWords words = WordsOf(View(work_.leftTrimmed));
  const bool named = EqualsNoCase(words.first, "Appendix");
  const bool alone = next_ == nullptr || HoldsBlanksAlone(View(*next_));
  if (state.headingAccepted == 0 && !(named && alone))
    return 0;
  const std::string_view label = named ? words.second : words.first;
  const int titleColumn = named ? words.thirdColumn : words.secondColumn;
  if (titleColumn < 0)
    return 0;
  const int depth = LetteredLabelDepth(label, named);
  if (depth < 0 || depth > kTypeHeading6 - kTypeHeading1)
    return 0;
  const char title = View(work_.leftTrimmed)[static_cast<std::size_t>(titleColumn)];
  if (title < 'A' || title > 'Z')
    return 0;
  const char letter = label[0];
  const char last = state.lastAppendixLetter;
  const bool inOrder = last == 0 ? letter == 'A' : letter == last || letter == last + 1;
  if (!named && !inOrder)
    return 0;
  state.lastAppendixLetter = letter;
  return kTypeHeading1 + depth;
}

// A pre-formatted score above this marks a row of a table, a diagram or code (the list file
// shows it as '+').
inline constexpr int kStrongPreformattedKind = 5;

// Whether text is one group in brackets ("[WPI]", "(TM)"): a note on the text around it.
static bool IsBracketedNote(std::string_view text) {
  constexpr std::string_view kOpen = "([{";
  constexpr std::string_view kClose = ")]}";
  if (text.size() < 2)
    return false;
  const std::size_t kind = kOpen.find(text.front());
  return kind != std::string_view::npos && text.back() == kClose[kind] &&
         text.substr(1, text.size() - 2).find_first_of(kClose) == std::string_view::npos;
}

// Whether text holds two words of letters or more and none of more than two letters: codes
// and abbreviations ("O  PR", "DTR TA"), which no title is made of.
static bool HoldsOnlyCodes(std::string_view text) {
  constexpr std::size_t kLongestCode = 2;
  int words = 0;
  std::size_t run = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && IsAsciiLetter(text[i])) {
      ++run;
      continue;
    }
    if (run > kLongestCode)
      return false;
    words += run > 0 ? 1 : 0;
    run = 0;
  }
  return words >= 2;
}

// Whether text opens with the mark of a list item, a dash or a star and a blank ("- PHP:").
static bool OpensWithItemMark(std::string_view text) {
  return text.size() > 2 && (text[0] == '-' || text[0] == '*') && text[1] == ' ';
}

// Lines in capitals that are plainly no heading: a row of a diagram or table, a formula or a
// segment picture ("SND.UNA < SEG.ACK =< SND.NXT", "<SEQ=100><CTL=SYN>"), a contents entry
// ("GLOSSARY ........ 79"), a note in brackets ("[WPI]" above the text of a glossary entry,
// which it marks as a word of one place), a line whose words stand apart in columns ("TA
// DELAY    THROUGHPUT", "PR:    120"), a line of codes ("O  PR") and an item of a list
// ("  - PHP:" over the item's text).
static bool IsCapitalsButNoHeading(const PreHTML& line) {
  const std::string_view text = Trimmed(View(line));
  return (line.HasFlag(kFlagPreformatted) &&
          line.GetPreformattedKind() > kStrongPreformattedKind) ||
         !line.ContainsNoneOf("<>=") || EndsInDotLeaderPageNumber(View(line)) ||
         IsBracketedNote(text) || text.find(kColumnGap) != std::string_view::npos ||
         HoldsOnlyCodes(text) || OpensWithItemMark(text);
}

// A line in capitals with another line in capitals directly below it, set in as far, is the
// first entry of a list of names ("UNKNOWN" over "VAX-11/725"), not a heading; centred lines
// are left to the title tests.
static bool BeginsListOfCapitals(const PreHTML& line, const PreHTML* next) {
  if (next == nullptr || next->GetLineLength() <= 0 || line.HasFlag(kFlagCentred))
    return false;
  return next->GetIndent() == line.GetIndent() && next->HasNoLowerCase() &&
         !next->HasNoLetters();
}

// The fewest columns by which a definition is set in under its term.
inline constexpr int kDefinitionIndent = 3;

// A line in capitals with a line of text directly below it, set in further, is the term of a
// glossary entry ("ACK" over "          A control bit ..."), not a heading.
static bool IsGlossaryTerm(const PreHTML& line, const PreHTML* next) {
  if (next == nullptr || next->GetLineLength() <= 0 || line.HasFlag(kFlagCentred))
    return false;
  return next->GetIndent() >= line.GetIndent() + kDefinitionIndent && !next->HasNoLowerCase();
}

// A line in capitals directly above a table row set in further ("FTP" over "  Control    1000
// (minimize delay)") is the label of the rows below it, not a heading: a heading stands apart
// from a table, or has text under it.
static bool LabelsTableRows(const PreHTML& line, const PreHTML* next) {
  if (next == nullptr || next->GetLineLength() <= 0 || line.HasFlag(kFlagCentred) ||
      next->GetIndent() <= line.GetIndent())
    return false;
  return Trimmed(View(*next)).find(kColumnGap) != std::string_view::npos;
}

// A line in capitals at an indent of its own where nearly all those the pass has taken for
// headings so far share one indent: a label in the text ("        ACCEPT" closing a licence
// whose titles stand at the margin), not a heading. Documents whose titles in capitals stand
// at several indents ("    LISTEN STATE", "      SYN-RECEIVED") keep them all.
static bool IsOffTheCapitalsIndent(Context& ctx, const PreHTML& line) {
  constexpr int kFewestSamples = 3;
  constexpr int kSharePercent = 85;
  TextStats& indents = ctx.Statistics.capitalisedIndents;
  const TextStatsEntry* usual = indents.GetByRank(1);
  const int samples = indents.GetSamples();
  if (usual == nullptr || usual->frequency < kFewestSamples || line.HasFlag(kFlagCentred))
    return false;
  return line.GetIndent() != usual->value && 100 * usual->frequency >= kSharePercent * samples;
}

static void NoteCapitalisedHeading(FileControl::HeadingState& state, const PreHTML& line) {
  state.capitalisedHeadings[1] = state.capitalisedHeadings[0];
  state.capitalisedHeadings[0] = line.GetStartPosition();
}

// Whether a line reads as a title in capitals: no small letter, a letter at least, none of
// '/', '|' and a backslash, no user HTML or roll-out line, and none of the lines in capitals
// that are plainly no heading.
static bool IsCapitalsTitle(const PreHTML& line) {
  return line.HasNoLowerCase() && line.ContainsNoneOf("/|\\") && !line.HasNoLetters() &&
         !line.HasFlag(kFlagUserHtml | kFlagRollOut) && !IsCapitalsButNoHeading(line);
}

// Whether the line with text below a title in capitals at the margin is its body: set in
// further, with small letters (a sentence, not another line of capitals or codes).
static bool IsBodyBelow(const PreHTML& title, const PreHTML* body) {
  return body != nullptr && body->GetLineLength() > 0 &&
         body->GetIndent() >= title.GetIndent() + kDefinitionIndent && !body->HasNoLowerCase();
}

// A label in capitals that ends in a colon, at the margin (column 0), directly above its body
// set in further ("REQUIREMENTS:" over "    A C compiler and ..."): the title of the section
// below it. A glossary's terms stand so without the colon ("ACK" over "    A control bit"),
// and terms set in with the text ("   SETUP:" in a paragraph's column) are items of a list.
static bool IsMarginLabel(const PreHTML& line, const PreHTML* next) {
  const std::string_view text = Trimmed(View(line));
  return line.GetIndent() == 0 && !text.empty() && text.back() == ':' && IsBodyBelow(line, next);
}

bool LineAnalyser::CapitalisedHeading() {
  if (tracker_->Allows(Permission::CapitalisedHeadings) == 0 ||
      effectiveRecord_.type != kTypeBlank || !IsCapitalsTitle(line_))
    return false;
  const bool label = IsMarginLabel(line_, next_);
  // A label at the margin is a heading even where the calculation turned headings in capitals
  // off: the document lays its sections out so. The user's own "no" holds.
  if (Policy(PolicyId::ExpectCapitalisedHeadings) == 0 &&
      (!label || fc_.IsSet(PolicyId::ExpectCapitalisedHeadings)))
    return false;
  if (BeginsListOfCapitals(line_, next_) || (!label && IsGlossaryTerm(line_, next_)) ||
      LabelsTableRows(line_, next_))
    return false;
  FileControl::HeadingState& state = fc_.GetHeadingState();
  if (analysisPass_) {
    ++Statistics().capitalisedHeadings;
    NoteCapitalisedHeading(state, line_);
    return false;
  }
  if (Policy(PolicyId::CheckIndentationForConsistency) != 0 && IsOffTheCapitalsIndent(ctx_, line_))
    return false;
  (void)ctx_.Statistics.capitalisedIndents.Add(line_.GetIndent());
  NoteCapitalisedHeading(state, line_);
  SetType(kTypeCapitalisedHeading, LineRule::CapitalisedHeading);
  return true;
}

// Whether a line is blank or missing: what sets a title apart.
static bool IsBlankOrMissing(const PreHTML* line) {
  return line == nullptr || HoldsBlanksAlone(View(*line));
}

// The line is set out to the left of the text line directly above it and stands over a blank
// line: running text does not move out to a shallower column for one line and stop there, a
// title set out from the answer before it does ("        ... the end of the answer." over
// "     2. The next question" and a blank line).
bool LineAnalyser::SetOutOverBlank() const {
  return effective_ != nullptr && effective_ == previous_ &&
         line_.GetIndent() < effectiveRecord_.indent && IsBlankOrMissing(next_);
}

// A title in capitals at the margin, set apart by blank lines, with the text of its section set
// in further below the blank line ("DATA TRANSFER" over "   The data is ..."): the document
// lays its sections out so, and the title is a heading even where the calculation turned
// headings in capitals off (the user's own "no" holds). The body shows it, so the body line
// makes the title two lines above it a heading; the analysis pass counted it already.
void LineAnalyser::MarginTitleAbove() {
  if (analysisPass_ || Policy(PolicyId::ExpectCapitalisedHeadings) != 0 ||
      fc_.IsSet(PolicyId::ExpectCapitalisedHeadings) ||
      tracker_->Allows(Permission::CapitalisedHeadings) == 0 || previous_ == nullptr ||
      !IsBlankOrMissing(previous_))
    return;
  PreHTML* title = AsLine(previous_->GetPrevious());
  if (title == nullptr || title->GetIndent() != 0 || title->GetLineType() != kTypeUntyped ||
      !IsBlankOrMissing(AsLine(title->GetPrevious())) || !IsCapitalsTitle(*title) ||
      !IsBodyBelow(*title, &line_))
    return;
  title->SetLineType(kTypeCapitalisedHeading, LineRule::MarginTitleAbove);
  title->SetFlag(kFlagShortLine, false);
  title->SetLayoutMark(false, 0, LayoutRule::Heading);
  (void)ctx_.Statistics.capitalisedIndents.Add(0);
  NoteCapitalisedHeading(fc_.GetHeadingState(), *title);
}

// ---- The title at the top ----

// The farthest down a document's title stands: the lines above it, all blank, lie in the
// window while it is analysed.
inline constexpr int kTitleLines = 40;

// The characters of a title besides letters and digits: no formula, assignment, address or
// drawing ("urgency=medium", "<bug-tar@gnu.org>", "| Type |").
inline constexpr std::string_view kTitlePunctuation = " -,.:;'\"/()[]&?!_#+";

static bool IsTitleCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return IsAsciiLetterOrDigit(c) || byte >= 0x80 ||
         kTitlePunctuation.find(c) != std::string_view::npos;
}

// A line's text without the editor's mode line set at its right end after a run of blanks
// ("GNU make NEWS" of "GNU make NEWS      -*-indented-text-*-"): a note to the editor, not part
// of the title's measure.
static std::string_view WithoutModeLine(std::string_view text) {
  constexpr std::string_view kMark = "-*-";
  const std::size_t gap = text.rfind(kColumnGap);
  if (gap == std::string_view::npos)
    return text;
  const std::string_view note = Trimmed(text.substr(gap));
  if (note.size() <= 2 * kMark.size() || note.substr(0, kMark.size()) != kMark ||
      note.substr(note.size() - kMark.size()) != kMark)
    return text;
  return Trimmed(text.substr(0, gap));
}

// Whether text reads as a title: it opens with a letter or digit, holds only the characters of
// titles, no run of blanks that sets columns apart, two words of letters at least (not a
// document number such as "RFC:  791"), and ends with no stop, colon or comma that a sentence
// or a label ends with.
static bool ReadsAsTitle(std::string_view text) {
  if (text.empty() || !(IsAsciiLetterOrDigit(text.front()) ||
                        static_cast<unsigned char>(text.front()) >= 0x80))
    return false;
  if (!std::all_of(text.begin(), text.end(), IsTitleCharacter) ||
      text.find(kColumnGap) != std::string_view::npos ||
      std::string_view(".:,;").find(text.back()) != std::string_view::npos)
    return false;
  int words = 0;
  bool inWord = false;
  for (const char c : text) {
    const bool letter = IsAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80;
    words += letter && !inWord ? 1 : 0;
    inWord = letter;
  }
  return words >= 2;
}

// Whether a title of width characters starting at indent fits a page of the given width as a
// title does: shorter than three quarters of it (a longer line is a sentence), and set at the
// margin or about the middle, its middle within a sixth of the page's middle (a block set at
// the right, "UCSB Computer" over an address, is no title).
static bool StandsAsTitle(int indent, int width, int pageWidth) {
  constexpr int kMarginIndent = 4;
  if (4 * width >= 3 * pageWidth)
    return false;
  return indent <= kMarginIndent || std::abs(2 * indent + width - pageWidth) <= pageWidth / 3;
}

static bool IsPageBreakOrBlank(const PreHTML* line) {
  return IsBlankOrMissing(line) || View(*line) == "\f";
}

// Whether a line has the shape of the document's title: its first line of text (only blank
// lines above it), read as a title and set at the margin or about the middle ("GNU make NEWS",
// "X Display Manager Control Protocol", a centred "Kerberos Version 5, Release 1.20"), untyped
// so far. The user's own "no" to a first line as heading holds.
static bool HasTitleShape(const FileControl& fc, const PreHTML& line) {
  if (fc.IsSet(PolicyId::UseFirstLineAsHeading) || line.HasFlag(kFlagMailHeader) ||
      line.HasFlag(kFlagUserRegion) || LineNumberOf(line.GetStartPosition()) > kTitleLines ||
      !(line.GetLineType() == kTypeUntyped || line.GetLineType() == kTagNone))
    return false;
  for (const PreHTML* above = AsLine(line.GetPrevious()); above != nullptr;
       above = AsLine(above->GetPrevious())) {
    if (!IsBlankOrMissing(above))
      return false;
  }
  const std::string_view title = WithoutModeLine(Trimmed(View(line)));
  return ReadsAsTitle(title) &&
         StandsAsTitle(line.GetIndent(), CharacterCount(title), fc.GetInt(PolicyId::PageWidth));
}

// Whether a line below a title goes on with the title's block without running on from it as a
// sentence would: set in further than the title or opening with a capital ("  History of
// user-visible changes." and "  19 January 2020" below "GNU make NEWS"), and setting no
// columns apart (not the header block of a memo, "Request for Comments: 1002      March,
// 1987").
static bool GoesOnWithTitle(const PreHTML& title, const PreHTML& line) {
  const std::string_view text = Trimmed(View(line));
  return !text.empty() && (line.GetIndent() > title.GetIndent() || IsAsciiUpper(text.front())) &&
         text.find(kColumnGap) == std::string_view::npos;
}

// Makes a line the document's title: a heading at the first level, written as one.
static void MakeTitle(FileControl& fc, PreHTML& title, LineRule rule = LineRule::TitleAtTop) {
  title.SetLineType(kTypeUnderlinedHeading1, rule);
  title.SetRollOut(fc, false, LayoutRule::Heading);
  title.SetFlag(kFlagMailHeader, false);
  title.SetLayoutMark(false, 0, LayoutRule::Heading);
}

// The title at the head of a block of one or two lines that ends at this blank line or page
// break: the block's end is known only once it is read, so the line that ends it makes the
// title above it a heading.
void LineAnalyser::TitleOverBlock() {
  constexpr int kBlockLines = 2;
  if (!IsPageBreakOrBlank(&line_))
    return;
  PreHTML* below = previous_;
  for (int n = 0; n < kBlockLines && !IsBlankOrMissing(below); ++n) {
    PreHTML* title = AsLine(below->GetPrevious());
    if (title == nullptr || IsBlankOrMissing(title))
      return;
    if (HasTitleShape(fc_, *title)) {
      for (const PreHTML* line = below; line != title; line = AsLine(line->GetPrevious())) {
        if (!GoesOnWithTitle(*title, *line))
          return;
      }
      MakeTitle(fc_, *title);
      return;
    }
    below = title;
  }
}

// The fewest digits of a year in a date line ("12 March 2003", "2003-03-12").
inline constexpr int kYearDigits = 4;

// Whether text holds a date or a version: a run of exactly four digits (a year) or a number
// with a dot between two digits ("1.4").
static bool HoldsDateOrVersion(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsAsciiDigit(text[i]))
      continue;
    std::size_t end = i;
    while (end < text.size() && IsAsciiDigit(text[end]))
      ++end;
    const bool version = end + 1 < text.size() && text[end] == '.' && IsAsciiDigit(text[end + 1]);
    if (version || end - i == kYearDigits)
      return true;
    i = end;
  }
  return false;
}

// Whether a line is one of the short lines of a manual's front matter: below half the page
// width, ending no sentence and setting no columns apart (an author, an address, a date).
static bool IsShortFrontText(const FileControl& fc, std::string_view text) {
  return !text.empty() && 2 * CharacterCount(text) < fc.GetInt(PolicyId::PageWidth) &&
         !EndsSentence(text) && text.find(kColumnGap) == std::string_view::npos;
}

// The farthest a date or version line stands below the title of a manual, in lines.
inline constexpr int kFrontLines = 4;

// Whether text is a row of one character that may underline: what may make the block above it
// an underlined title block.
static bool IsRowText(std::string_view text) {
  constexpr std::size_t kShortestRow = 3;
  constexpr std::string_view kRowMarks = "*=-~_";
  return text.size() >= kShortestRow && kRowMarks.find(text[0]) != std::string_view::npos &&
         text.find_first_not_of(text[0]) == std::string_view::npos;
}

// The title of a manual over its front matter: the first line of text, of a title's shape,
// over a few short lines (an author, an address), rules and blank lines, the last of which,
// this line, gives a date or a version ("  The Box Store Keeper's Guide" over "  Anna Lind,
// anna@example.org" over "  v1.4, 12 March 2003"). The front matter may run straight into
// the abstract below it, so the date line, not the end of the block, shows the title; it ends
// the front matter when a blank line or the abstract follows it. Another short line below it
// goes on with the block, and a row under it may underline the whole block as one title
// ("What's New in 3.12" over "(since 3.11)" over "Released on 2023-10-02" over "====="), which
// the underline decides.
void LineAnalyser::TitleOverFrontMatter() {
  // The title stands within the first lines and the date line at most kFrontLines below it,
  // so every later line is passed over before its text is measured.
  if (LineNumberOf(line_.GetStartPosition()) > kTitleLines + kFrontLines)
    return;
  const std::string_view text = Trimmed(View(line_));
  if (!IsShortFrontText(fc_, text) || !HoldsDateOrVersion(text))
    return;
  if (next_ != nullptr && !IsBlankOrMissing(next_)) {
    const std::string_view below = Trimmed(View(*next_));
    if (IsRowText(below) || IsShortFrontText(fc_, below))
      return;
  }
  PreHTML* above = previous_;
  for (int n = 0; n < kFrontLines && above != nullptr; ++n, above = AsLine(above->GetPrevious())) {
    if (HasTitleShape(fc_, *above)) {
      MakeTitle(fc_, *above, LineRule::TitleOverFrontMatter);
      return;
    }
    if (!IsBlankOrMissing(above) && !above->HasFlag(kFlagRuleLine) &&
        !IsShortFrontText(fc_, Trimmed(View(*above))))
      return;
  }
}

// A row of one character directly under the document's title at the top, from the title's
// start, or before it, to its end or beyond ("The Box Store Handbook" over forty '*'): the
// title's underline, drawn longer than the title. The title is made a heading; the row goes
// with it.
bool LineAnalyser::RowUnderTitleAtTop() {
  constexpr std::string_view kRowMarks = "*=-~";
  PreHTML* title = previous_;
  const std::string_view row = Trimmed(View(line_));
  if (title == nullptr || row.empty() || kRowMarks.find(row.front()) == std::string_view::npos ||
      !line_.HasFlag(kFlagRuleLine) || !HasTitleShape(fc_, *title))
    return false;
  if (line_.GetIndent() > title->GetIndent() || line_.GetLineLength() < title->GetLineLength())
    return false;
  MakeTitle(fc_, *title);
  SetType(kTypeHeaderNull, LineRule::RowUnderTitleAtTop);
  return true;
}

// Whether a line of length (trimmed) is a short line, with "Look for short lines" on: below
// half the page width, below three quarters of it in a simple file, or at most the "Short line
// length".
static bool IsShortLine(const FileControl& fc, int length) {
  if (fc.GetInt(PolicyId::LookForShortLines) == 0)
    return false;
  const int width = fc.GetInt(PolicyId::PageWidth);
  const int shortLength = fc.GetInt(PolicyId::ShortLineLength);
  return 2 * length < width || (fc.GetInt(PolicyId::KeepItSimple) != 0 && 4 * length < 3 * width) ||
         (shortLength > 0 && length <= shortLength);
}

// The nearest line above line with text, directly above it or across one blank line; null
// when there is none. acrossBlank tells which.
static PreHTML* LineAbove(const PreHTML& line, bool& acrossBlank) {
  PreHTML* above = AsLine(line.GetPrevious());
  acrossBlank = above != nullptr && HoldsBlanksAlone(View(*above));
  if (acrossBlank)
    above = AsLine(above->GetPrevious());
  if (above == nullptr || HoldsBlanksAlone(View(*above)))
    return nullptr;
  return above;
}

// Whether text is below half the page width, the measure of a short line.
static bool IsShortText(const FileControl& fc, std::string_view text) {
  return 2 * static_cast<int>(text.size()) < fc.GetInt(PolicyId::PageWidth);
}

// A line of the shape of the entries of an index or a glossary list ("ABEND", "accumulator",
// "address harvester"): plain text at indent, short, with a letter or digit, ending no
// sentence.
static bool IsEntryLine(const FileControl& fc, const PreHTML& line, int indent) {
  const int type = line.GetLineType();
  if (line.GetIndent() != indent || line.HasFlag(kFlagUserRegion) ||
      !(type == kTypeUntyped || type == kTagNone || type == kTypeNewParagraph ||
        type == kTypeCapitalisedHeading))
    return false;
  const std::string_view text = Trimmed(View(line.GetTidy()));
  return !text.empty() && IsShortText(fc, text) && !EndsSentence(text) &&
         std::any_of(text.begin(), text.end(), [](char c) { return IsAsciiLetterOrDigit(c); });
}

// Whether line, an entry line, stands alone or in a run: the line above it is blank, missing
// or an entry line too, not the longer lines of a paragraph whose last line it is.
static bool StartsNoParagraph(const FileControl& fc, const PreHTML& line) {
  const PreHTML* above = AsLine(line.GetPrevious());
  return above == nullptr || HoldsBlanksAlone(View(*above)) ||
         IsEntryLine(fc, *above, line.GetIndent());
}

// Whether line, an entry line, ends its block or goes on with entries: the line below it is
// blank, still unread, or an entry line too.
static bool EndsNoParagraph(const FileControl& fc, const PreHTML& line) {
  const PreHTML* below = AsLine(line.GetNext());
  return below == nullptr || HoldsBlanksAlone(View(*below)) ||
         IsEntryLine(fc, *below, line.GetIndent());
}

// Whether a line of one line's block stands at line's indent across a blank line above it:
// what a run of entries set apart by blank lines has above each entry ("Bzzzt! Wrong." above
// "C"), where a heading has a paragraph, a title set out or nothing.
static bool FollowsLineOfItsOwn(const PreHTML& line) {
  bool acrossBlank = false;
  const PreHTML* above = LineAbove(line, acrossBlank);
  if (above == nullptr || !acrossBlank || above->GetIndent() != line.GetIndent())
    return false;
  const PreHTML* first = AsLine(above->GetPrevious());
  return first == nullptr || HoldsBlanksAlone(View(*first));
}

// Whether line is one of the headings in capitals noted before this line was analysed.
static bool IsNotedCapitals(const PreHTML* line, const CapitalsNoted& noted) {
  if (line == nullptr)
    return false;
  const TextPosition& at = line->GetStartPosition();
  return std::any_of(std::begin(noted), std::end(noted), [&at](const TextPosition& position) {
    return position.IsSet() && position.Compare(at) == 0;
  });
}

// A heading in capitals stands apart from the lines around it. One that turns out to stand in
// a run of short lines of its own shape is an entry of a list ("ABEND" between "abbrev" and
// "accumulator" in the index of a glossary): the line just analysed withdraws it when the
// heading stands between two entries, heads a run of two entries or more, or ends one where
// the text goes back to a smaller indent, the run alike spaced (all with a blank line between,
// or none). Capitals next to a sentence or a paragraph, set at an indent of their own, after
// a run and above the text of their section, or heading short lines set apart below a
// paragraph, stay headings.
void LineAnalyser::WithdrawCapitalsInRun(const CapitalsNoted& noted) {
  // The farthest such a heading stands above the line: three lines, each across a blank one.
  constexpr int kRunReach = 6;
  const TextPosition& here = line_.GetStartPosition();
  const auto isNear = [&here](const TextPosition& at) {
    return at.IsSet() && at.GetLine() == here.GetLine() &&
           here.GetColumn() - at.GetColumn() <= kRunReach;
  };
  const bool near = std::any_of(std::begin(noted), std::end(noted), isNear);
  if (!near || line_.GetTaggedType() != kTagNone || HoldsBlanksAlone(View(line_)))
    return;
  bool gap = false;
  PreHTML* above = LineAbove(line_, gap);
  if (above == nullptr)
    return;
  const int indent = above->GetIndent();
  bool gapAbove = false;
  PreHTML* twoAbove = LineAbove(*above, gapAbove);
  const bool alike = twoAbove != nullptr && gapAbove == gap;
  if (IsEntryLine(fc_, line_, indent) && EndsNoParagraph(fc_, line_)) {
    if (IsNotedCapitals(above, noted) && twoAbove != nullptr &&
        IsEntryLine(fc_, *twoAbove, indent) && StartsNoParagraph(fc_, *twoAbove))
      WithdrawCapitals(*above, indent);
    if (alike && IsNotedCapitals(twoAbove, noted) && IsEntryLine(fc_, *above, indent) &&
        (!gap || FollowsLineOfItsOwn(*twoAbove)))
      WithdrawCapitals(*twoAbove, indent);
  } else if (line_.GetIndent() < indent && alike && IsNotedCapitals(above, noted) &&
             IsEntryLine(fc_, *twoAbove, indent)) {
    bool gapThree = false;
    const PreHTML* threeAbove = LineAbove(*twoAbove, gapThree);
    if (threeAbove != nullptr && gapThree == gap && IsEntryLine(fc_, *threeAbove, indent))
      WithdrawCapitals(*above, indent);
  }
}

// Makes a heading in capitals (in the analysis pass: a line counted as one) plain text again,
// when it is a short line at indent.
void LineAnalyser::WithdrawCapitals(PreHTML& heading, int indent) {
  const std::string_view text = Trimmed(View(heading.GetTidy()));
  if (heading.GetIndent() != indent || !IsShortText(fc_, text))
    return;
  for (TextPosition& noted : fc_.GetHeadingState().capitalisedHeadings) {
    if (noted.IsSet() && noted.Compare(heading.GetStartPosition()) == 0)
      noted.Reset();
  }
  if (analysisPass_) {
    --Statistics().capitalisedHeadings;
    return;
  }
  if (heading.GetLineType() != kTypeCapitalisedHeading)
    return;
  ctx_.Statistics.capitalisedIndents.Remove(heading.GetIndent());
  heading.SetLineType(kTypeUntyped, LineRule::CapitalsInRun);
  heading.SetFlag(kFlagShortLine, IsShortLine(fc_, static_cast<int>(text.size())));
}

// The levels a key-phrase heading may have.
inline constexpr int kLowestHeadingLevel = 1;
inline constexpr int kHighestHeadingLevel = 6;

// The level of one key-phrase pair: the number after its last comma; when that is missing or
// negative, the pair's position. phrases receives the part before the comma.
static int KeyPhraseLevel(std::string_view pair, int position, std::string_view& phrases) {
  const std::size_t comma = pair.rfind(',');
  phrases = pair.substr(0, comma == std::string_view::npos ? pair.size() : comma);
  if (comma == std::string_view::npos)
    return position;
  const std::string_view number = Trimmed(pair.substr(comma + 1));
  if (number.empty() || !std::all_of(number.begin(), number.end(), IsAsciiDigit))
    return position;
  int level = 0;
  for (char c : number) {
    level = level * 10 + (c - '0');
    if (level > 1000)
      break;  // far outside the heading levels: no need to read on
  }
  return level;
}

// Whether text begins with one of the '|'-separated phrases (case-sensitive). An empty
// phrase, as a doubled or trailing '|' leaves, matches nothing.
static bool BeginsWithPhrase(std::string_view text, std::string_view phrases) {
  phrases = Trimmed(phrases);
  while (true) {
    const std::size_t bar = phrases.find('|');
    const std::string_view phrase = phrases.substr(0, bar);
    if (!phrase.empty() && text.starts_with(phrase))
      return true;
    if (bar == std::string_view::npos)
      return false;
    phrases.remove_prefix(bar + 1);
  }
}

int LineAnalyser::KeyPhraseHeading() {
  if (Type() != kTypeUntyped && Type() != kTypeNewParagraph)
    return 0;
  const TextString& policy = fc_.GetText(PolicyId::HeadingKeyPhrases);
  if (policy.IsEmpty() || line_.HasFlag(kFlagUserHtml | kFlagRollOut))
    return 0;
  // The phrases are read as a tag once per policy value, not for every line.
  if (!work_.keyPhraseSource.Equals(policy) || work_.keyPhraseSource.IsEmpty()) {
    work_.keyPhraseSource.Assign(policy);
    TextString tagText("HEADING_KEYPHRASES ");
    tagText.Append(policy);
    TextString keyword;
    TextString message;
    int level = -1;
    work_.keyPhrases.SetEmpty();
    if (RecogniseTag(fc_, ctx_, tagText, keyword, work_.keyPhrases, message, level) == 0)
      work_.keyPhrases.SetEmpty();
  }
  const std::string_view text = Trimmed(View(line_.GetTidy()));
  const int pairs = CountTagFields(work_.keyPhrases);
  for (int n = 1; n <= pairs; ++n) {
    if (!ReadTagText(work_.keyPhrases, n, work_.keyPhraseField))
      continue;
    std::string_view phrases;
    const int level = KeyPhraseLevel(View(work_.keyPhraseField), n, phrases);
    if (!BeginsWithPhrase(text, phrases))
      continue;
    if (level >= kLowestHeadingLevel && level <= kHighestHeadingLevel)
      return kTypeKeyPhraseHeading1 + level - 1;
    TextString& message = work_.scratch;
    message.Assign("WARNING: Ignoring \"Heading key phrases\" entry with a level outside 1-6 : \"");
    message.Append(work_.keyPhraseField);
    message.Append("\"");
    Report(message.GetText());
  }
  return 0;
}

bool LineAnalyser::EmbeddedHeading() {
  if (Policy(PolicyId::ExpectEmbeddedHeadings) == 0 ||
      line_.HasFlag(kFlagUserHtml | kFlagRollOut))
    return false;
  if (GetEmbeddedHeadingText(fc_, line_, work_.embeddedHeading) == 0)
    return false;
  if (analysisPass_) {
    ++Statistics().embeddedHeadings;
    return false;
  }
  SetType(kTypeEmbeddedHeading, LineRule::EmbeddedHeading);
  return true;
}

// A line that opens with a single letter and a dot where the text of a bracketed entry runs on
// ("R. Zhang, ...") starts with an author's initial.
// The pre-formatted kind of a row of a block of columns headed by numbers.
static constexpr int kNumberedRowKind = 7;
// The longest number that heads a row of columns ("12", "1.2", "4s", "8n").
static constexpr std::size_t kRowNumberLength = 6;

// The columns of text (tidy, with its leading blanks): where its first word starts and where
// text starts after a run of two blanks or more. At most kMax are kept.
struct RowColumns {
  static constexpr int kMax = 8;
  int at[kMax] = {};
  int count = 0;
};
static RowColumns ColumnsOf(std::string_view text) {
  RowColumns columns;
  int blanks = 2;
  for (std::size_t i = 0; i < text.size() && columns.count < RowColumns::kMax; ++i) {
    if (text[i] == ' ') {
      ++blanks;
      continue;
    }
    if (blanks >= 2)
      columns.at[columns.count++] = static_cast<int>(i);
    blanks = 0;
  }
  return columns;
}

// Whether the first column of text (tidy) is a number: a digit, then digits, letters or dots,
// no longer than kRowNumberLength, ending in no dot ("12", "1.2", "8n"; not "3." of a list).
static bool OpensWithRowNumber(std::string_view text, const RowColumns& columns) {
  const std::string_view rest = text.substr(static_cast<std::size_t>(columns.at[0]));
  const std::string_view word = rest.substr(0, rest.find(' '));
  return !word.empty() && word.size() <= kRowNumberLength && IsAsciiDigit(word[0]) &&
         word.back() != '.' && std::all_of(word.begin(), word.end(), [](char c) {
           return IsAsciiLetterOrDigit(c) || c == '.';
         });
}

// Whether text holds dot leaders ("Title . . . . 11", "Title ...... 11"): an entry of a
// contents list.
static bool HoldsDotLeader(std::string_view text) {
  return text.find(" . .") != std::string_view::npos || text.find("...") != std::string_view::npos;
}

// Whether line is a row of a block of columns headed by numbers, as the encoding of a
// protocol lays out its fields ("2     CARD16     length" over "12               unused"):
// a number, then text set off from it by two blanks or more, with a line directly above or
// below it, at its indent, also headed by a number, the two rows sharing a column after the
// first and one of them of three columns or more. The first row of such a block stands under
// a heading as well as the others do. Such a row is neither a heading nor an item of a list,
// whatever its number continues, and keeps its columns.
static bool IsNumberedRow(const PreHTML& line, const PreHTML* above, const PreHTML* below) {
  const std::string_view text = View(line.GetTidy());
  // Most lines open with no digit, and are measured no further.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos || !IsAsciiDigit(text[first]))
    return false;
  const RowColumns columns = ColumnsOf(text);
  if (columns.count < 2 || !OpensWithRowNumber(text, columns) || HoldsDotLeader(text))
    return false;
  const auto alignsWith = [&](const PreHTML* other) {
    if (other == nullptr || other->GetLineType() == kTypeBlank ||
        other->HasFlag(kFlagUserRegion | kFlagUserHtml | kFlagContentsList))
      return false;
    const std::string_view row = View(other->GetTidy());
    const RowColumns rowColumns = ColumnsOf(row);
    if (rowColumns.count < 2 || std::max(rowColumns.count, columns.count) < 3 ||
        rowColumns.at[0] != columns.at[0] || !OpensWithRowNumber(row, rowColumns) ||
        HoldsDotLeader(row))
      return false;
    // The line's text starts at a column of the other row or, under a row of two columns,
    // the other's text at a column of the line.
    const bool otherHasFewer = rowColumns.count < 3;
    const RowColumns& fewer = otherHasFewer ? rowColumns : columns;
    const RowColumns& more = otherHasFewer ? columns : rowColumns;
    for (int i = 1; i < more.count; ++i) {
      if (more.at[i] == fewer.at[1])
        return true;
    }
    return false;
  };
  if (alignsWith(above) || alignsWith(below))
    return true;
  // The last row of a field whose values are listed under it, set in further ("2  CARD16
  // index" over "         0 Mono", "         1 Left", then "13         unused"), aligns with
  // the row above those values.
  constexpr int kLongestValueList = 8;
  const PreHTML* row = above;
  for (int n = 0; n < kLongestValueList && row != nullptr && row->GetLineType() != kTypeBlank;
       ++n) {
    const std::string_view rowText = View(row->GetTidy());
    const std::size_t rowFirst = rowText.find_first_not_of(' ');
    if (rowFirst == std::string_view::npos || rowFirst <= first)
      return rowFirst == first && n > 0 && alignsWith(row);
    row = AsLine(row->GetPrevious());
  }
  return false;
}

bool LineAnalyser::IsEntryInitial() const {
  const std::string_view first = words_.first;
  return first.size() == 2 && IsAsciiLetter(first[0]) && first[1] == '.' &&
         previous_ != nullptr && ContinuesEntryText(line_, *previous_);
}

bool LineAnalyser::HeadingOrBullet() {
  if (!analysisPass_ && !line_.HasFlag(kFlagContentsList) &&
      fc_.GetHeadingState().inContentsList == 0 && IsNumberedRow(line_, previous_, next_)) {
    line_.SetLayoutMark(true, std::max(line_.GetPreformattedKind(), kNumberedRowKind),
                        LayoutRule::NumberedRow);
    SetType(kTypeUntyped, LineRule::NumberedRow);
    return false;
  }
  LineRule headingRule = LineRule::NumberedHeading;
  fc_.GetHeadingState().refusedBy = LineRule::None;
  int heading = NumberedHeading();
  if (heading != 0)
    headingRule = fc_.GetHeadingState().acceptedBy;
  if (heading == 0) {
    heading = AppendixHeading();
    headingRule = LineRule::AppendixHeading;
  }
  if (heading == 0 && CapitalisedHeading())
    return true;
  if (heading == 0) {
    heading = KeyPhraseHeading();
    headingRule = LineRule::KeyPhraseHeading;
  }
  if (heading == 0 && HasTitleShape(fc_, line_) && IsPageBreakOrBlank(next_)) {
    // The title heads the whole document: a contents list below it goes on.
    MakeTitle(fc_, line_);
    return true;
  }
  if (heading == 0 && EmbeddedHeading())
    return true;
  // A line under a laid-out block is no bullet of its own, unless it left the block's rows as
  // one (BulletLeavesRows).
  const bool afterBlock =
      effectiveRecord_.rollOut && line_.GetLayoutRule() != LayoutRule::BulletLeavesRows;
  int bullet = 0;
  if (!afterBlock && Policy(PolicyId::LookForBullets) != 0 && !IsEntryInitial())
    bullet = line_.DetectBullet(fc_, ctx_.Statistics);

  if (heading == kTypeHeading1 && headingRule == LineRule::NumberedHeading &&
      FollowsRunningText())
    headingRule = LineRule::NumberedTitleSetOut;
  if (heading != 0) {
    SetType(heading, headingRule);
    fc_.GetHeadingState().lastHeadingType = heading;
    line_.SetFlag(kFlagMailHeader, false);
    line_.SetLayoutMark(false, 0, LayoutRule::Heading);
    FileControl::HeadingState& state = fc_.GetHeadingState();
    if (ctx_.OutputPass != 0 && (IsLevelHeadingType(heading) || IsUnderlinedHeadingType(heading)) &&
        state.contentsSearchClosed == 0) {
      state.inContentsList = 0;
      state.contentsListEnded = 1;
      line_.SetFlag(kFlagContentsList, false);
    }
    if (effectiveRecord_.type == kTypeLine)
      Retype(effectiveRecord_, kTypeHeaderNull, LineRule::RuleAboveHeading);
    if (analysisPass_ && Policy(PolicyId::UseFirstHeadingAsTitle) != 0 &&
        ctx_.FirstHeadingText.IsEmpty()) {
      const LineWords words = WordsOf(View(line_));
      const std::string_view rest =
          words.secondColumn < 0 ? std::string_view()
                                 : LeftTrimmed(View(line_)).substr(
                                       static_cast<std::size_t>(words.secondColumn));
      AssignView(ctx_.FirstHeadingText, Trimmed(rest));
    }
    return true;
  }
  if (bullet == 0)
    return false;
  const LineRule refused = fc_.GetHeadingState().refusedBy;
  const bool listStep = refused == LineRule::ListStepUnderProse ||
                        refused == LineRule::ListStepSetIn ||
                        refused == LineRule::NumberedLinkTarget;
  SetType(bullet, listStep ? refused : LineRule::Bullet);
  line_.SetLayoutMark(false, 0, LayoutRule::Bullet);
  (void)MarkBulletBlankLines(fc_, line_);
  return true;
}

// ---- Steps 30-41: the classes of untyped lines ----

void LineAnalyser::Definition() {
  if (tracker_->Allows(Permission::Definitions) == 0 || !detectors_.definitions)
    return;
  if (TestDefinitionLine(fc_, line_, effectiveRecord_.type) == kTypeDefinition)
    SetType(kTypeDefinition, LineRule::Definition);
}

void LineAnalyser::QuotedText() {
  if (tracker_->Allows(Permission::QuotedText) == 0 ||
      Policy(PolicyId::LookForQuotedText) == 0 || !Untyped())
    return;
  constexpr std::size_t kQuoteSpan = 10;
  const std::string_view text = Trimmed(View(line_.GetTidy()));
  const std::size_t quote = text.substr(0, std::min(kQuoteSpan, text.size())).find('>');
  bool quotes = true;
  if (quote != std::string_view::npos) {
    const std::string_view before = text.substr(0, quote);
    // An arrow ("->", "==>", ":>") or the end of a tag is no quotation mark.
    if (before.find('<') != std::string_view::npos ||
        (quote > 0 && (text[quote - 1] == '-' || text[quote - 1] == '=' ||
                       text[quote - 1] == ':')))
      quotes = false;
  }
  if (!quotes)
    return;
  const bool marked = quote != std::string_view::npos && quote <= 4 &&
                      static_cast<int>(quote) < line_.GetFirstWordLength();
  const bool opens = !text.empty() && (text[0] == '!' || text[0] == ']');
  if (!marked && !opens)
    return;
  if (text.size() == 1 && effectiveRecord_.type != kTypeQuoted &&
      (next_ == nullptr || next_->IsEmpty()))
    return;
  SetType(kTypeQuoted, LineRule::QuotedText);
}

// Blank lines a piece of program source left open may hold in a row.
static constexpr int kBlankLinesInCode = 3;

// Whether this pass marks lines of code.
bool LineAnalyser::LooksForCode() const {
  return tracker_->Allows(Permission::CodeSamples) != 0 && detectors_.codeSamples &&
         !analysisPass_ && Policy(PolicyId::ExpectCodeSamples) != 0;
}

// Whether a line with text belongs to the program source left open above it: it stands
// deeper than the line that opened it, or, at that line's column, is source itself (a closing
// '}') or goes on with a comment ("*/", "* text"). Prose at the opening column stays prose: a
// block whose '}' the text never shows leaves the text after it alone.
bool LineAnalyser::ContinuesCode(const CodeNesting& open) const {
  const int indent = current_.indent;
  if (indent != open.indent)
    return indent > open.indent;
  if (open.inComment && View(work_.leftTrimmed).starts_with('*'))
    return true;
  return LooksLikeSourceCode(line_.GetTidy(), false);
}

// The blank lines right above a line that goes on with the program source above them stay
// inside its region.
void LineAnalyser::JoinBlankLinesToCode(int count) {
  PreHTML* blank = previous_;
  for (int i = 0; i < count && blank != nullptr && blank->GetLineType() == kTypeBlank; ++i) {
    blank->SetRollOut(fc_, true, LayoutRule::BlankInCode);
    blank->SetLayoutMark(true, kCodeKind, LayoutRule::BlankInCode);
    blank = AsLine(blank->GetPrevious());
  }
}

static bool IsFormFeedLine(const PreHTML* line) { return line != nullptr && View(*line) == "\f"; }

// A piece of program source whose "/*" comment or '{' block is still open goes on over
// blank lines, over a page break (the page's last line, the form feed and the next page's
// first line) and over the prose of its comments: such a line is code whatever it looks like,
// and the analysis of a line with text ends here. A blank line and a line of the page break
// only carry the nesting on; the blank lines after a page break stay with the page's head.
// More than kBlankLinesInCode blank lines in a row end the source, unless a page break
// follows them: a page that ends inside the source fills its foot with blank lines.
// Returns true when the line was taken as code.
bool LineAnalyser::OpenCode() {
  if (previous_ == nullptr || !previous_->GetCodeNesting().IsOpen() || !LooksForCode() ||
      line_.GetTaggedType() != kTagNone || InUserRegion())
    return false;
  CodeNesting nesting = previous_->GetCodeNesting();
  if (HoldsBlanksAlone(View(line_))) {
    ++nesting.blanks;
    line_.SetCodeNesting(nesting);
    return false;
  }
  if (IsFormFeedLine(&line_) || IsFormFeedLine(next_) || IsFormFeedLine(previous_)) {
    nesting.blanks = 0;
    nesting.pageBreak = true;
    line_.SetCodeNesting(nesting);
    return false;
  }
  if (nesting.blanks > kBlankLinesInCode || !ContinuesCode(nesting))
    return false;
  if (!nesting.pageBreak)
    JoinBlankLinesToCode(nesting.blanks);
  SetType(kTypeUntyped, LineRule::OpenCode);
  line_.SetFlag(kFlagSampleCode, true);
  line_.SetLayoutMark(true, kCodeKind, LayoutRule::OpenCode);
  FollowCodeNesting(nesting, View(line_.GetTidy()));
  nesting.blanks = 0;
  nesting.pageBreak = false;
  if (nesting.braces > 0 || nesting.inComment)
    line_.SetCodeNesting(nesting);
  return true;
}

// The lines a fenced listing may hold: a listing, its fences and the blank line above it
// stay inside the window while the closing fence is analysed.
static constexpr int kFencedListingReach = 30;

// The character a fence of a listing is drawn with ('-', '=' or '~'), when text is a run of
// ten or more of it alone; else 0.
static char FenceCharacter(std::string_view text) {
  constexpr std::size_t kShortestFence = 10;
  text = Trimmed(text);
  if (text.size() < kShortestFence || std::string_view("-=~").find(text[0]) == std::string_view::npos)
    return 0;
  return text.find_first_not_of(text[0]) == std::string_view::npos ? text[0] : 0;
}

// Whether a line between two fences may be a line of a listing: it holds text the analysis
// kept whole (no line joined into another, no directive) and no run of two blanks inside its
// text, which would set the columns of a table or the parts of a drawing apart.
static bool MayBeListingLine(const PreHTML& line) {
  const int type = line.GetLineType();
  if (type == kTypeNull || type == kTypeIgnored || line.GetTaggedType() != kTagNone ||
      line.HasFlag(kFlagUserRegion | kFlagUserHtml))
    return false;
  return Trimmed(View(line.GetTidy())).find("  ") == std::string_view::npos;
}

// A listing set between two fences of the same rule ("-----" over and under a diff, a
// configuration, a command), the upper one after a blank line: when this line is the lower
// fence, the fences and every line between them become one block of program text, each line
// as typed. The lines between are taken back from whatever they were taken for (a heading
// that the lower fence seemed to underline, a paragraph a line). A single line between counts
// when it shows a sign of code: a title between an overline and an underline is a heading.
// The analysis pass counts the lines as they read, so the policies it calculates stay those
// the document gave before. Returns true when the line closed a listing.
bool LineAnalyser::ClosesFencedListing() {
  if (analysisPass_ || InUserRegion() || !detectors_.codeSamples ||
      tracker_->Allows(Permission::CodeSamples) == 0)
    return false;
  const std::string_view fence = Trimmed(View(line_.GetTidy()));
  const char mark = FenceCharacter(fence);
  if (mark == 0)
    return false;
  PreHTML* listing[kFencedListingReach] = {};
  int count = 0;
  PreHTML* opening = AsLine(line_.GetPrevious());
  for (; opening != nullptr && count < kFencedListingReach; opening = AsLine(opening->GetPrevious())) {
    const std::string_view text = Trimmed(View(opening->GetTidy()));
    if (text.empty())
      return false;
    if (FenceCharacter(text) == mark && text.size() == fence.size() &&
        opening->GetIndent() == current_.indent)
      break;
    if (!MayBeListingLine(*opening))
      return false;
    listing[count++] = opening;
  }
  if (opening == nullptr || count == 0 || count == kFencedListingReach)
    return false;
  const PreHTML* above = AsLine(opening->GetPrevious());
  if (above != nullptr && !HoldsBlanksAlone(View(*above)))
    return false;
  if (count == 1 && !ShowsCodeSign(View(listing[0]->GetTidy())))
    return false;
  listing[count++] = opening;
  listing[count++] = &line_;
  for (int i = 0; i < count; ++i) {
    PreHTML& code = *listing[i];
    code.SetLineType(kTypeUntyped, LineRule::FencedListing);
    code.SetFlag(kFlagRuleLine | kFlagUnderlined, false);
    code.SetFlag(kFlagSampleCode, true);
    code.SetRollOut(fc_, true, LayoutRule::FencedListing);
    code.SetLayoutMark(true, kCodeKind, LayoutRule::FencedListing);
  }
  return true;
}

// The fence of a listing drawn with backticks: a run of three or more at the start of text
// (trimmed), alone ("```") or followed by the name of the listing's language ("```sh").
// Returns the run's length, 0 when text is no such fence; bare tells whether the run stands
// alone, as a closing fence does. Runs of tildes are left to the fences of rules: a row of
// them separates the parts of many a text.
static int TickedFenceLength(std::string_view text, bool& bare) {
  constexpr std::size_t kShortestTickedFence = 3;
  bare = false;
  if (text.empty() || text[0] != '`')
    return 0;
  const std::size_t run = std::min(text.find_first_not_of(text[0]), text.size());
  if (run < kShortestTickedFence)
    return 0;
  const std::string_view rest = text.substr(run);
  // A language name is one word without the fence's character ("```sh", "~~~ python").
  const std::string_view name = Trimmed(rest);
  if (name.find(' ') != std::string_view::npos || name.find(text[0]) != std::string_view::npos)
    return 0;
  bare = name.empty();
  return static_cast<int>(run);
}

// A listing between two fences of backticks ("```sh" over commands, "```" under
// them), the fences at one indent: when this line is the closing fence (the run alone, at
// least as long as the opening's), the fences and every line between them, blank lines
// included, are one block of program text, each line as written. The author drew the fences
// round it, so neither the lines' shape nor the indent of the text around it matters: a
// command ends its line instead of running into the closing fence. A fence that closed a
// listing above opens none. The analysis pass counts the lines as they read. Returns true
// when the line closed a listing.
bool LineAnalyser::ClosesTickedListing() {
  if (analysisPass_ || InUserRegion() || !detectors_.codeSamples ||
      tracker_->Allows(Permission::CodeSamples) == 0)
    return false;
  const std::string_view fence = Trimmed(View(line_.GetTidy()));
  bool bare = false;
  const int length = TickedFenceLength(fence, bare);
  if (length == 0 || !bare)
    return false;
  PreHTML* listing[kFencedListingReach] = {};
  int count = 0;
  PreHTML* opening = AsLine(line_.GetPrevious());
  for (; opening != nullptr && count < kFencedListingReach; opening = AsLine(opening->GetPrevious())) {
    const std::string_view text = Trimmed(View(opening->GetTidy()));
    bool openingBare = false;
    const int openingLength = TickedFenceLength(text, openingBare);
    if (openingLength > 0 && text[0] == fence[0] && opening->GetIndent() == current_.indent) {
      if (opening->GetLineRule() == LineRule::TickedListing || openingLength > length)
        return false;
      break;
    }
    const int type = opening->GetLineType();
    if (type == kTypeNull || type == kTypeIgnored || opening->GetTaggedType() != kTagNone ||
        opening->HasFlag(kFlagUserRegion | kFlagUserHtml))
      return false;
    listing[count++] = opening;
  }
  if (opening == nullptr || count == 0 || count == kFencedListingReach)
    return false;
  listing[count++] = opening;
  listing[count++] = &line_;
  for (int i = 0; i < count; ++i) {
    PreHTML& code = *listing[i];
    if (code.GetLineType() != kTypeBlank)
      code.SetLineType(kTypeUntyped, LineRule::TickedListing);
    code.SetFlag(kFlagRuleLine | kFlagUnderlined, false);
    code.SetFlag(kFlagSampleCode, true);
    code.SetRollOut(fc_, true, LayoutRule::TickedListing);
    code.SetLayoutMark(true, kCodeKind, LayoutRule::TickedListing);
  }
  return true;
}

// The column of the '*' margin that a line of a comment left open above a line sets: one
// right of the "/*" that opens it ("/*" over " * text"), or that of the margin line above it;
// -1 when above is no such line, or the comment closes on it.
static int CommentMarginColumn(const PreHTML* above) {
  if (above == nullptr)
    return -1;
  const std::string_view text = LeftTrimmed(View(above->GetTidy()));
  const int indent = above->GetIndent();
  CodeNesting nesting;
  int column = -1;
  if (StartsWithComment(text)) {
    column = indent + 1;
  } else if (above->GetLineRule() == LineRule::CommentMargin && text.starts_with('*')) {
    nesting.inComment = true;
    column = indent;
  } else {
    return -1;
  }
  FollowCodeNesting(nesting, text);
  return nesting.inComment ? column : -1;
}

static void MarkCommentLine(FileControl& fc, PreHTML& line) {
  line.SetLineType(kTypeUntyped, LineRule::CommentMargin);
  line.SetFlag(kFlagSampleCode, true);
  line.SetRollOut(fc, true, LayoutRule::CommentMargin);
  line.SetLayoutMark(true, kCodeKind, LayoutRule::CommentMargin);
}

// A line whose first character is the '*' margin of a comment opened above it ("/*" over
// " * To create a decoder class", " */") is a line of program source, whatever the policies
// say of code: its '*' is no bullet, and the comment keeps its lines as written. The line
// that opens the comment joins it. The analysis pass counts the lines as they read.
// Returns true when the line was taken as a line of the comment.
bool LineAnalyser::CommentMargin() {
  if (analysisPass_ || InUserRegion() || !detectors_.codeSamples ||
      tracker_->Allows(Permission::CodeSamples) == 0 || !View(work_.leftTrimmed).starts_with('*'))
    return false;
  const int column = CommentMarginColumn(previous_);
  if (column < 0 || column != current_.indent)
    return false;
  if (previous_->GetLineType() == kTypeUntyped && !previous_->HasFlag(kFlagSampleCode))
    MarkCommentLine(fc_, *previous_);
  MarkCommentLine(fc_, line_);
  return true;
}

// Whether text (trimmed) is a comment line of a shell or a script: a '#' and a blank, then text.
static bool IsScriptComment(std::string_view text) {
  return text.size() > 2 && text[0] == '#' && text[1] == ' ';
}

// Whether text (trimmed) is a command: it shows a sign of code and does not read as prose.
static bool IsCommandLine(std::string_view text) {
  return !text.empty() && !IsScriptComment(text) && ShowsCodeSign(text) && !ReadsAsProse(text);
}

// The blank line between two pieces of a script ("# comment" over a command, a blank line,
// "# comment" over another command) is a line of the script: first is the first line of the
// lower piece, and when the line above the single blank line over it is a line of code kept
// as laid out, the blank line is kept with them, so that the two pieces are written as one
// listing with the author's blank line between them instead of running together as one.
static void JoinBlankBetweenCode(FileControl& fc, const PreHTML& first) {
  PreHTML* blank = AsLine(first.GetPrevious());
  if (blank == nullptr || blank->GetLineType() != kTypeBlank || blank->HasFlag(kFlagRollOut))
    return;
  const PreHTML* above = AsLine(blank->GetPrevious());
  if (above == nullptr || !above->HasFlag(kFlagSampleCode) || !above->HasFlag(kFlagRollOut) ||
      above->HasFlag(kFlagUserRegion | kFlagUserHtml))
    return;
  blank->SetRollOut(fc, true, LayoutRule::BlankBetweenCode);
  blank->SetLayoutMark(true, kCodeKind, LayoutRule::BlankBetweenCode);
}

// A comment line ("# Count the lines of every log.") directly over a command at its indent
// ("awk 'END { print NR }' *.log"), the two alone between blank lines, is a piece of a script
// even at the indent of the text around it and in a text that expects no code: both keep their
// lines and are written as code, so that the comment does not run into the command as one
// sentence.
void LineAnalyser::CommentOverCommand() {
  if (analysisPass_ || !detectors_.codeSamples || previous_ == nullptr || !Untyped() ||
      InUserRegion() || line_.HasFlag(kFlagSampleCode) || !IsBlankOrMissing(next_))
    return;
  PreHTML& comment = *previous_;
  if (comment.GetIndent() != line_.GetIndent() || comment.GetLineType() != kTypeUntyped ||
      comment.HasFlag(kFlagUserRegion | kFlagUserHtml) ||
      !IsBlankOrMissing(AsLine(comment.GetPrevious())) ||
      !IsScriptComment(Trimmed(View(comment.GetTidy()))) ||
      !IsCommandLine(Trimmed(View(line_.GetTidy()))))
    return;
  comment.SetLineType(kTypeUntyped, LineRule::CommentOverCommand);
  comment.SetFlag(kFlagSampleCode, true);
  comment.SetRollOut(fc_, true, LayoutRule::CommentOverCommand);
  comment.SetLayoutMark(true, kCodeKind, LayoutRule::CommentOverCommand);
  JoinBlankBetweenCode(fc_, comment);
  SetType(kTypeUntyped, LineRule::CommentOverCommand);
  line_.SetFlag(kFlagSampleCode, true);
  line_.SetLayoutMark(true, kCodeKind, LayoutRule::CommentOverCommand);
}

// Whether text (trimmed) calls a program: a name of lower-case letters and digits, then an
// option ("-pi") or a quoted argument ("'s|old|new|g'"), and no prose.
static bool IsProgramCall(std::string_view text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos || blank + 1 >= text.size() || !IsAsciiLower(text[0]) ||
      !std::all_of(text.begin(), text.begin() + blank,
                   [](char c) { return IsAsciiLower(c) || IsAsciiDigit(c); }))
    return false;
  const char argument = text[blank + 1];
  return (argument == '-' || argument == '\'') && IsCommandLine(text);
}

// Two or more program calls at one indent, alone between blank lines ("perl -pi -e
// 's|old|new|g' *.conf      # or" over the same command given a list of files), are commands
// even at the indent of the text around them: they keep their lines and are written as code,
// so that the marks in them ('|') do not cut them into the cells of a table.
void LineAnalyser::CommandLines() {
  if (analysisPass_ || !detectors_.codeSamples || previous_ == nullptr || !Untyped() ||
      InUserRegion() || line_.HasFlag(kFlagSampleCode) || !IsBlankOrMissing(next_) ||
      !IsProgramCall(Trimmed(View(line_.GetTidy()))))
    return;
  PreHTML* first = &line_;
  for (PreHTML* above = previous_; !IsBlankOrMissing(above);
       above = AsLine(above->GetPrevious())) {
    if (above->GetIndent() != line_.GetIndent() || above->GetLineType() != kTypeUntyped ||
        above->HasFlag(kFlagUserRegion | kFlagUserHtml | kFlagSampleCode) ||
        !IsProgramCall(Trimmed(View(above->GetTidy()))))
      return;
    first = above;
  }
  if (first == &line_)
    return;
  JoinBlankBetweenCode(fc_, *first);
  for (PreHTML* command = first; command != &line_; command = AsLine(command->GetNext())) {
    command->SetLineType(kTypeUntyped, LineRule::CommandLines);
    command->SetFlag(kFlagSampleCode, true);
    command->SetRollOut(fc_, true, LayoutRule::CommandLines);
    command->SetLayoutMark(true, kCodeKind, LayoutRule::CommandLines);
  }
  SetType(kTypeUntyped, LineRule::CommandLines);
  line_.SetFlag(kFlagSampleCode, true);
  line_.SetLayoutMark(true, kCodeKind, LayoutRule::CommandLines);
}

void LineAnalyser::CodeSample() {
  if (tracker_->Allows(Permission::CodeSamples) == 0 || !detectors_.codeSamples)
    return;
  if (Type() != kTypeUntyped && Type() != kTypeQuoted)
    return;
  if (Policy(PolicyId::ExpectCodeSamples) == 0 && !analysisPass_)
    return;
  if (!LooksLikeSourceCode(line_.GetTidy(), false))
    return;
  if (analysisPass_) {
    ++Statistics().codeLines;
    return;
  }
  line_.SetFlag(kFlagSampleCode, true);
  line_.SetLayoutMark(true, kCodeKind, LayoutRule::SourceLine);
  // A '>' at the start of a line of code (the end of a tag) quotes nothing; as a quoted line
  // it would lose its mark and split its block.
  if (Type() == kTypeQuoted)
    SetType(kTypeUntyped, LineRule::CodeNotQuoted);
  // A line of code deeper than the document's text that leaves a comment or a '{' block open
  // opens a piece of program source that goes on below it (OpenCode). So does a line that
  // opens a comment at its start ("/*", "/**"), at whatever depth: the lines of the comment
  // below it ("* To create ...") are source, not the items of a list.
  const bool deeper = current_.indent > fc_.GetIndentPositions().positions[0];
  if (!deeper && !StartsWithComment(View(work_.leftTrimmed)))
    return;
  CodeNesting nesting;
  FollowCodeNesting(nesting, View(line_.GetTidy()));
  if (!nesting.inComment && (nesting.braces == 0 || !deeper))
    return;
  nesting.indent = current_.indent;
  line_.SetCodeNesting(nesting);
}

// Where the text of line starts: after the mark of an item or the label of a hanging
// paragraph, whose lines go on there; else at its indent.
static int TextColumn(const PreHTML& line) {
  const int type = line.GetLineType();
  if (!IsMarkedBulletType(type) && type != kTypeHangingParagraph)
    return line.GetIndent();
  const LineWords words = WordsOf(View(line));
  return words.secondColumn < 0 ? line.GetIndent() : line.GetIndent() + words.secondColumn;
}

// The line that introduces an example starting at line: the line with text above it, directly
// or across one blank line, when that line ends with ':' or '>' and its text stands less deep
// than line; null otherwise. A line of code or of a pre-formatted block introduces nothing:
// what stands under it belongs to its own block.
static const PreHTML* ExampleIntroduction(const PreHTML& line) {
  bool acrossBlank = false;
  const PreHTML* above = LineAbove(line, acrossBlank);
  if (above == nullptr || TextColumn(*above) >= line.GetIndent() ||
      above->HasFlag(kFlagPreformatted | kFlagRollOut | kFlagSampleCode | kFlagUserRegion))
    return nullptr;
  const std::string_view text = Trimmed(View(*above));
  return !text.empty() && (text.back() == ':' || text.back() == '>') ? above : nullptr;
}

// Whether the line directly below line, at its indent, shows a sign of code: the lines of
// command output under a first line of plain words ("total 12" over a long file listing). A
// rule under the line ("----- ------") underlines the heads of a table's columns instead.
static bool SignedLineBelow(const PreHTML& line, const PreHTML* next) {
  if (next == nullptr || next->GetIndent() != line.GetIndent())
    return false;
  const std::string_view text = Trimmed(View(next->GetTidy()));
  const bool rule = text.find_first_not_of("-=_~+* ") == std::string_view::npos;
  return !rule && ShowsCodeSign(text);
}

// Whether line opens a paragraph: the line below it goes on at its indent, or at the column of
// its second word as the lines of a hanging paragraph do, and reads as prose.
static bool OpensParagraph(const PreHTML& line, const PreHTML* next) {
  if (next == nullptr || HoldsBlanksAlone(View(*next)))
    return false;
  const LineWords words = WordsOf(View(line));
  const int indent = next->GetIndent();
  return (indent == line.GetIndent() ||
          (words.secondColumn >= 0 && indent == line.GetIndent() + words.secondColumn)) &&
         ReadsAsProse(View(next->GetTidy()));
}

// The line of an example that the lines below it may go on with: the nearest line with text
// above line, over as many as kBlankLinesInCode blank lines (counted into blanks), when it
// belongs to an example; null otherwise.
static const PreHTML* ExampleAbove(const PreHTML& line, int& blanks) {
  blanks = 0;
  const PreHTML* above = AsLine(line.GetPrevious());
  while (above != nullptr && above->GetLineType() == kTypeBlank && blanks < kBlankLinesInCode) {
    above = AsLine(above->GetPrevious());
    ++blanks;
  }
  return above != nullptr && above->GetExampleIndent() >= 0 ? above : nullptr;
}

// An example set under the sentence that introduces it ("... type:", "for example>"), deeper
// than that sentence: commands, a session, code or its output. Its lines stay as typed, one
// pre-formatted block of program text, instead of being joined into the sentence or set as a
// paragraph each. A line that starts with a mark of code ("# comment", "% command") or that
// neither reads as prose nor opens a paragraph is a line of the example; the example starts
// with such a line that shows a sign of code, or whose line directly below does, and goes on
// with such lines deeper than the sentence, across blank lines. A first line that the pre-formatted test marked already
// starts no example: a table introduced by its sentence stays a table.
void LineAnalyser::IntroducedExample() {
  if (!hasText_ || !Untyped() || InUserRegion() || !detectors_.codeSamples ||
      tracker_->Allows(Permission::CodeSamples) == 0)
    return;
  // Only a line under an example or under its introduction can be a line of one: the lines
  // around are looked at before the line's own words, which most lines never need.
  int blanks = 0;
  const PreHTML* above = ExampleAbove(line_, blanks);
  const bool goesOn = above != nullptr && current_.indent > above->GetExampleIndent();
  const PreHTML* intro = goesOn ? nullptr : ExampleIntroduction(line_);
  if (!goesOn && (intro == nullptr || line_.HasFlag(kFlagPreformatted)))
    return;
  const std::string_view text = Trimmed(View(line_.GetTidy()));
  if (!StartsWithCodeMark(text) && (ReadsAsProse(text) || OpensParagraph(line_, next_)))
    return;
  int introIndent = -1;
  if (goesOn) {
    introIndent = above->GetExampleIndent();
  } else if (ShowsCodeSign(text) || SignedLineBelow(line_, next_)) {
    introIndent = TextColumn(*intro);
    blanks = 0;
  } else {
    return;
  }
  line_.SetExampleIndent(introIndent);
  // The analysis pass counts the lines as they read; the example shapes the later passes.
  if (analysisPass_)
    return;
  JoinBlankLinesToCode(blanks);
  line_.SetFlag(kFlagSampleCode, true);
  line_.SetLayoutMark(true, kCodeKind, LayoutRule::Example);
}

// The single bullet character a line's first word is, or 0.
static char SingleBulletChar(const FileControl& fc, const LineWords& words) {
  if (words.first.size() != 1 || fc.IsBulletChar(words.first[0]) == 0)
    return 0;
  return words.first[0];
}

void LineAnalyser::HangingByIndent() {
  if (!Untyped() || Policy(PolicyId::NewParagraphOffset) >= 0 || effective_ == nullptr)
    return;
  const LineContext& eff = effectiveRecord_;
  if (eff.indent >= current_.indent || eff.isBullet)
    return;
  // The indentation of program source follows its nesting: a statement under an "if" is no
  // hanging paragraph.
  if (effective_->HasFlag(kFlagSampleCode) || line_.HasFlag(kFlagSampleCode))
    return;
  if (!(eff.type == kTypeUntyped || eff.type == kTypeLine || eff.type == kTypeDefinition ||
        eff.type == kTagLine || eff.rollOut))
    return;
  const LineWords words = WordsOf(View(*effective_));
  if (words.secondColumn < 0 || eff.indent + words.secondColumn != current_.indent)
    return;
  // A contents entry that ends in its page number is complete: a deeper entry below it
  // ("7. References ..... 6" over "   7.1. Normative ..... 6") is no continuation of it.
  if (EndsInDotLeaderPageNumber(View(*effective_)))
    return;
  // The lines of a drawing line up under each other's strokes, not under the text after a
  // label: its first stroke is no bullet and its box no hanging paragraph.
  if (IsStrokeWord(words.first) || HoldsDrawingMark(View(*effective_)) ||
      HoldsDrawingMark(View(line_)))
    return;
  // A row of cells under a label ("*    N1|3 |  |", the letters of an axis written down the
  // side of a grid) belongs to its grid: the label is no bullet, the rows no paragraph.
  if (HoldsCellRow(View(*effective_)) || HoldsCellRow(View(line_)))
    return;
  const char bullet = SingleBulletChar(fc_, words);
  if (bullet == 0 || InUserRegion()) {
    if (Policy(PolicyId::LookForHangingParagraphs) == 0)
      return;
    if (beforeEffectiveRecord_.rollOut && beforeEffectiveRecord_.type != kTypeBlank)
      return;
    const char first = work_.leftTrimmed.CharAt(0);
    if (first == '=' || first == '-')
      return;
    const bool hangs = eff.type == kTypeUntyped || eff.type == kTypeDefinition ||
                       (eff.rollOut && (beforeEffectiveRecord_.type == kTypeBlank ||
                                        beforeEffectiveRecord_.type == kTypeUntyped));
    if (!hangs)
      return;
    Retype(effectiveRecord_, kTypeHangingParagraph, LineRule::HangingByIndent);
    SetType(kTypeHangingContinuation, LineRule::HangingByIndent);
    OneLineEntriesAbove(*effective_);
    if (analysisPass_) {
      CalculationStatistics named = Statistics();
      ++named.hangingParas;
      named.hangingIndents.Add(current_.indent);
    }
    return;
  }
  if (tracker_->Allows(Permission::Lists) == 0 || Policy(PolicyId::LookForBullets) == 0)
    return;
  Retype(effectiveRecord_, kTypeBullet, LineRule::BulletByIndent);
  SetType(kTypeBulletContinuation, LineRule::BulletByIndent);
  if (analysisPass_)
    Statistics().bulletChars.Add(static_cast<unsigned char>(bullet));
}

void LineAnalyser::FixedHangingPositions() {
  if (InUserRegion() || words_.first.empty() ||
      Policy(PolicyId::LookForHangingParagraphs) == 0)
    return;
  const FileControl::HangingPositions& hanging = fc_.GetHangingPositions();
  if (hanging.count <= 0 || words_.secondColumn < 0 ||
      words_.secondColumn <= static_cast<int>(words_.first.size()) + 3)
    return;
  // A stroke of a drawing that happens to stand at a hanging position is no label.
  if (IsStrokeWord(words_.first) || HoldsDrawingMark(View(line_)))
    return;
  const int column = current_.indent + words_.secondColumn;
  for (int i = 0; i < hanging.count && i < FileControl::kMaxPositions; ++i) {
    if (hanging.positions[i] == column) {
      SetType(kTypeHangingParagraph, LineRule::HangingPosition);
      return;
    }
  }
}

// The line after a line ends its paragraph: it is blank, a form feed, or there is none.
static bool EndsParagraph(const PreHTML* next) {
  if (next == nullptr || next->GetLineType() == kTypeEndOfFile)
    return true;
  const std::string_view text = Trimmed(View(*next));
  return text.empty() || text == "\f";
}

// Whether line is an entry of one line set out like the hanging entry neighbour. A line with a
// fixed layout takes the hang only from a neighbour that has one too: it may be a row of a
// table.
static bool TakesHangOf(const PreHTML& line, const BracketLabel& entry,
                        const PreHTML& neighbour) {
  if (line.HasFlag(kFlagUserRegion) || (HasFixedLayout(line) && !HasFixedLayout(neighbour)) ||
      !EndsParagraph(AsLine(line.GetNext())))
    return false;
  BracketLabel shape;
  return FindBracketLabel(View(neighbour), shape) && SharesEntryLayout(entry, shape);
}

// An entry of one line in a list of hanging entries has no second line to show its hang: it
// takes the treatment of the hanging entry above it. The walk up to that entry is taken only
// for a line that opens with a bracketed label and ends its paragraph.
void LineAnalyser::OneLineEntry() {
  if (!Untyped() || Policy(PolicyId::LookForHangingParagraphs) == 0 || !EndsParagraph(next_))
    return;
  BracketLabel entry;
  if (!FindBracketLabel(View(line_), entry))
    return;
  const PreHTML* neighbour = HangingEntryAbove(line_);
  if (neighbour != nullptr && TakesHangOf(line_, entry, *neighbour))
    SetType(kTypeHangingParagraph, LineRule::OneLineEntryHangs);
}

// Entries of one line that open a list take the treatment of the first hanging entry below
// them. The walk stops at the first line that is no such entry.
void LineAnalyser::OneLineEntriesAbove(const PreHTML& entry) {
  for (PreHTML* above = EntryLineAbove(entry); above != nullptr;
       above = EntryLineAbove(*above)) {
    BracketLabel label;
    if (above->GetLineType() != kTypeUntyped || !FindBracketLabel(View(*above), label) ||
        !TakesHangOf(*above, label, entry))
      return;
    above->SetLineType(kTypeHangingParagraph, LineRule::OneLineEntryHangs);
    // Its own review found it untyped and may have marked it pre-formatted (a label and a URL
    // apart read as two columns); as an entry it is text, as a hanging line always is.
    above->SetRollOut(fc_, false, LayoutRule::HangingEntry);
  }
}

bool LineAnalyser::Underline() {
  if (!detectors_.underlines)
    return false;
  FillLineContext(fc_, current_, &line_);
  // An underline that turns out pre-formatted withdraws an emphasis phrase closing on the
  // line, which puts its marks back into the text of lines above.
  if (line_.GetOutputMark(kEmphasisEndMark) != 0)
    scoreMeasure_.ForgetLineAbove();
  LineRule rule = LineRule::None;
  const int result =
      TestUnderlineLine(fc_, ctx_.Statistics, line_, beforeEffectiveRecord_, effectiveRecord_,
                        current_, nextRecord_, static_cast<int>(words_.first.size()), rule);
  if (result == kUnderlinesPrevious) {
    SetType(kTypeHeaderNull, rule);
    return true;
  }
  if (result == kTypeLine && RowUnderTitleAtTop())
    return true;
  if (result != kNotClassified)
    SetType(result, rule);
  return false;
}

// The line reached from line by going back over bullet blank lines; null when none.
static PreHTML* BeforeBulletBlankLines(PreHTML* line) {
  while (line != nullptr && IsBulletBlankType(line->GetLineType()))
    line = AsLine(line->GetPrevious());
  return line;
}

// The bullet line belongs to: line itself when it is a bullet, else the bullet above the
// continuation and blank lines of its item that lead up to line; null when none is found
// within a few lines.
static const PreHTML* BulletOver(const PreHTML* line) {
  // An item's text is a few lines: the bound keeps the walk from growing with the document.
  constexpr int kItemReach = 12;
  for (int n = 0; line != nullptr && n < kItemReach; ++n, line = AsLine(line->GetPrevious())) {
    const int type = line->GetLineType();
    if (IsMarkedBulletType(type))
      return line;
    if (type != kTypeBulletContinuation && type != kTypeBulletBlankWithComment &&
        !IsBulletBlankType(type))
      return nullptr;
  }
  return nullptr;
}

// The pre-formatted kind of the first row of a table under a bullet: that of a row of a
// column layout, which the rows below it follow.
static constexpr int kRowUnderBulletKind = 7;

// A line under a bullet, set in as its text would be, whose columns the line below it repeats
// ("value    meaning" over "0        nothing is kept") is the first row of a table under the
// bullet, not its text: it stays untyped and laid out, so that its rows are written as rows
// instead of being run into the bullet's sentence. The rows below follow it as laid out.
bool LineAnalyser::RowsUnderBullet() {
  if (next_ == nullptr || !AreRowsAlike(line_, *next_))
    return false;
  // Rows at the indent of the bullet itself are more items of its list, not a table in it.
  const PreHTML* bullet = BulletOver(effective_);
  if (bullet == nullptr || current_.indent <= bullet->GetIndent())
    return false;
  SetType(kTypeUntyped, LineRule::RowsUnderBullet);
  line_.SetLayoutMark(true, std::max(line_.GetPreformattedKind(), kRowUnderBulletKind),
                      LayoutRule::RowsUnderBullet);
  return true;
}

void LineAnalyser::BulletContinuation() {
  if (!Untyped() || InUserRegion())
    return;
  const LineContext& eff = effectiveRecord_;
  const int indent = current_.indent;
  if ((eff.isBullet || eff.isBulletBlankLine) && RowsUnderBullet())
    return;
  if (eff.isBullet) {
    // A bullet that ends in its page number after a dot leader is a contents entry ("D.
    // Changes .... 53"), whole on its line: the entry below it is no continuation.
    if (effective_ != nullptr && EndsInDotLeaderPageNumber(View(*effective_)))
      return;
    bool continues = indent >= eff.indent && eff.indent >= 0;
    if (eff.type != kTypeBulletContinuation && eff.type != kTypeBulletBlankWithComment &&
        Policy(PolicyId::ExpectBlankLinesBetweenParas) != 0 && indent == 0 &&
        eff.indent == Policy(PolicyId::NewParagraphOffset))
      continues = true;
    if (continues)
      SetType(kTypeBulletContinuation, LineRule::BulletContinuation);
    return;
  }
  if (!eff.isBulletBlankLine)
    return;
  const PreHTML* bullet = BeforeBulletBlankLines(effective_);
  if (bullet == nullptr)
    return;
  const int type = bullet->GetLineType();
  if (IsMarkedBulletType(type)) {
    const LineWords words = WordsOf(View(*bullet));
    if (words.secondColumn < 0 || words.thirdColumn < 0)
      return;
    const int textColumn = bullet->GetIndent() + static_cast<int>(words.first.size()) +
                           words.thirdColumn - words.secondColumn;
    if (textColumn == indent + 4)
      SetType(kTypeBulletContinuation, LineRule::BulletTextAfterBlank);
    return;
  }
  if ((type == kTypeBulletContinuation || type == kTypeBulletBlankWithComment) &&
      bullet->GetIndent() == indent)
    SetType(kTypeBulletContinuation, LineRule::BulletContinuationAfterBlank);
}

// The heading level (0-5) of a numbered or underlined heading type, else -1.
static int JoinLevel(int type) {
  if (IsLevelHeadingType(type))
    return type - kTypeHeading1;
  if (IsUnderlinedHeadingType(type))
    return type - kTypeUnderlinedHeading1;
  return -1;
}

static bool IsJoinedIntoType(int type) {
  return IsLevelHeadingType(type) || IsUnderlinedHeadingType(type) ||
         IsContentsHeadingType(type) || type == kTypeIgnored || type == kTypeHeaderNull ||
         type == kTypeNull;
}

static void AppendJoined(TextString& into, const TextString& text) {
  into.AppendChar(' ');
  into.Append(text);
}

// Joins the text of line, in each of its renderings, into heading; line is left empty.
static void JoinInto(PreHTML& heading, PreHTML& line) {
  AppendJoined(heading, line);
  AppendJoined(heading.GetMarkup(), line.GetMarkup());
  AppendJoined(heading.GetTidy(), line.GetTidy());
  AppendJoined(heading.GetPlain(), line.GetPlain());
  AppendJoined(heading.GetRawCopy(), line.GetRawCopy());
  line.SetEmpty();
  line.GetMarkup().SetEmpty();
  line.GetTidy().SetEmpty();
  line.GetPlain().SetEmpty();
}

// A question wrapped over three lines is known only at its last line, when the line after it
// shows the question ends: its first line was refused as a heading that runs on into its text
// and became a numbered item. The item becomes the heading, and the two lines under it are
// joined into its title.
bool LineAnalyser::QuestionOverLines() {
  if (analysisPass_ || !Untyped() || previous_ == nullptr || next_ == nullptr)
    return false;
  PreHTML* first = AsLine(previous_->GetPrevious());
  if (first == nullptr || !IsQuestionOverThreeLines(ctx_, fc_, *first, *previous_, line_))
    return false;
  first->SetLineType(kTypeHeading1, LineRule::QuestionOverLines);
  first->SetFlag(kFlagMailHeader, false);
  first->SetLayoutMark(false, 0, LayoutRule::Heading);
  fc_.GetHeadingState().lastHeadingType = kTypeHeading1;
  JoinInto(*first, *previous_);
  previous_->SetLineType(kTypeNull, LineRule::JoinedIntoHeading);
  JoinInto(*first, line_);
  SetType(kTypeNull, LineRule::JoinedIntoHeading);
  return true;
}

bool LineAnalyser::JoinIntoHeading() {
  if (!Untyped() || previous_ == nullptr || previousRecord_.type == kTypeHeaderNull)
    return false;
  const LineContext& eff = effectiveRecord_;
  if (effective_ == nullptr || !IsJoinedIntoType(eff.type))
    return false;
  // A contents entry that ends in its page number is whole: the line below is an entry of its
  // own ("Footnotes ..... 179" under "16.8  Equal-cost multipath ..... 178").
  if (EndsInDotLeaderPageNumber(View(*effective_)))
    return false;
  const LineWords words = WordsOf(View(*effective_));
  if (words.secondColumn < 0)
    return false;
  const int column = eff.indent + words.secondColumn;
  const int indent = current_.indent;
  // The end of a numbered title wrapped onto this line belongs to the heading, at the title's
  // column or at the number's, though it starts with a capital.
  const bool titleTail = IsLevelHeadingType(eff.type) && effective_ == previous_ &&
                         IsWrappedTitleTail(*effective_, line_, column);
  if (!titleTail && std::abs(column - indent) >= 2)
    return false;
  if (!titleTail && !IsContentsHeadingType(eff.type)) {
    // A wrapped title goes on at its title's column; text set one column short of it is the
    // body of a numbered item whose number is one digit narrower than its neighbours' (the
    // "means ..." under "1.5. \"Term\"" as under "1.10. \"Term\"").
    const bool lowerStart = IsAsciiLower(work_.leftTrimmed.CharAt(0)) && indent == column;
    const bool bothUpper =
        line_.HasNoLowerCase() && effective_->HasNoLowerCase() && indent <= column;
    if (!(lowerStart || bothUpper) || eff.type == kTypeNull || eff.type == kTypeIgnored)
      return false;
  }
  PreHTML* heading = previous_;
  while (heading != nullptr && (heading->GetLineType() == kTypeIgnored ||
                                heading->GetLineType() == kTypeHeaderNull ||
                                heading->GetLineType() == kTypeNull))
    heading = AsLine(heading->GetPrevious());
  // Only a heading takes in the lines that continue it.
  if (heading == nullptr || !(IsLevelHeadingType(heading->GetLineType()) ||
                              IsUnderlinedHeadingType(heading->GetLineType()) ||
                              IsContentsHeadingType(heading->GetLineType())))
    return false;
  const int level = JoinLevel(heading->GetLineType());
  if (analysisPass_) {
    if (level >= 0)
      ++ctx_.Statistics.headings[static_cast<std::size_t>(level)].joinedLines;
    return false;
  }
  if (level >= 0 &&
      fc_.GetRecognisedHeadings().headings[static_cast<std::size_t>(level)].noJoin != 0)
    return false;
  JoinInto(*heading, line_);
  SetType(kTypeNull, LineRule::JoinedIntoHeading);
  return true;
}

void LineAnalyser::Continuation() {
  // A line of code continues no paragraph, as it opens none (HangingByIndent).
  if (!Untyped() || line_.HasFlag(kFlagSampleCode))
    return;
  const LineContext& eff = effectiveRecord_;
  const int indent = current_.indent;
  const int offset = Policy(PolicyId::NewParagraphOffset);
  switch (eff.type) {
    case kTypeHangingParagraph: {
      const LineWords words = WordsOf(View(*effective_));
      if (indent > 0 && !InUserRegion() && words.secondColumn >= 0 &&
          eff.indent + words.secondColumn == indent) {
        SetType(kTypeHangingContinuation, LineRule::HangingContinuation);
        return;
      }
      if (indent > 0 && eff.indent == indent)
        SetType(kTypeHangingContinuation, LineRule::HangingContinuation);
      return;
    }
    case kTypeHangingContinuation:
      if (indent > 0 && eff.indent == indent)
        SetType(kTypeHangingContinuation, LineRule::HangingContinuation);
      return;
    case kTypeDefinition:
    case kTypeDefinitionContinuation: {
      const bool continues = indent >= eff.indent ||
                             (eff.type == kTypeDefinitionContinuation && indent == 0 &&
                              eff.indent == offset);
      if (!continues)
        return;
      if (!InUserRegion() && line_.GetPreformattedKind() < 5)
        SetType(kTypeDefinitionContinuation, LineRule::DefinitionContinuation);
      else if (InUserRegion() && eff.type == kTypeDefinition)
        Retype(previousRecord_, kTypeUntyped, LineRule::DefinitionInUserRegion);
      return;
    }
    default:
      return;
  }
}

void LineAnalyser::RuleSetList() {
  if (fc_.GetRuleSet() == 0 || tracker_->openListCount <= 0)
    return;
  if (Type() == kTypeBlank) {
    SetType(kTypeBulletBlank, LineRule::RuleSetList);
    return;
  }
  if (!Untyped())
    return;
  SetType(kTypeBulletContinuation, LineRule::RuleSetList);
  if (effectiveRecord_.type != kTagListItem)
    return;
  TextString& word = work_.scratch;
  const int bullet = TidyBulletLine(fc_, ctx_, line_, 1, 1, 1, word);
  if (bullet != 0)
    SetType(bullet, LineRule::RuleSetList);
}

// The types after which an indented line opens a new paragraph.
static bool OpensParagraphAfter(int type) {
  return type == kTypeUntyped || type == kTypeBlank || type == kTypeNewParagraph ||
         IsLevelHeadingType(type) || IsUnderlinedHeadingType(type) ||
         type == kTypeCapitalisedHeading || type == kTypeEmbeddedHeading ||
         IsKeyPhraseHeadingType(type) || IsContentsHeadingType(type) ||
         type == kTypeBulletBlank || type == kTypeBulletBlankWithTags ||
         type == kTypeDefinition;
}

void LineAnalyser::NewParagraph() {
  if (!Untyped() || Policy(PolicyId::LookForWhiteSpace) == 0)
    return;
  const LineContext& eff = effectiveRecord_;
  const int indent = current_.indent;
  const int offset = Policy(PolicyId::NewParagraphOffset);
  const bool blankLines = Policy(PolicyId::ExpectBlankLinesBetweenParas) != 0;
  const bool shifted = (indent != eff.indent && eff.type != kTypeNewParagraph && offset >= 1 &&
                        previous_ != nullptr) ||
                       (!blankLines && eff.type == kTypeNewParagraph && indent == eff.indent);
  if (!shifted || !(eff.indent == 0 || eff.indent == offset))
    return;
  const int previousType = previousRecord_.type;
  if (!(previous_ != nullptr && (previousType == kTypeIgnored || previousType == kTypeHeaderNull ||
                                 previousType == kTypeNull)) &&
      !OpensParagraphAfter(eff.type))
    return;
  if (indent < 1 || indent > 9)
    return;
  if (next_ != nullptr) {
    const int nextIndent = nextRecord_.indent;
    const bool nextBack = nextIndent < indent && nextIndent >= 0;
    const bool allEqual = nextIndent == indent && indent == offset && offset >= 1;
    if (!nextBack && !allEqual)
      return;
  }
  SetType(eff.type == kTypeHangingParagraph ? kTypeHangingContinuation : kTypeNewParagraph,
          LineRule::IndentOpensParagraph);
}

void LineAnalyser::LongToShort() {
  if (!Untyped() || Policy(PolicyId::ExpectBlankLinesBetweenParas) != 0 || next_ == nullptr ||
      effective_ == nullptr)
    return;
  // Lines of a table or another laid-out block differ in length by their cells; no paragraph
  // ends between them.
  if (line_.HasFlag(kFlagPreformatted) && line_.GetPreformattedKind() > 5)
    return;
  const int limit = Policy(PolicyId::PageWidth) * 2 / 3;
  const auto length = [](const PreHTML& line) {
    return static_cast<int>(Trimmed(View(line.GetTidy())).size());
  };
  if (length(line_) < limit && length(*effective_) > limit)
    next_->SetLineType(kTypeNewParagraph, LineRule::AfterShortLine);
}

// The fewest words of a short line that breaks a sentence off.
static constexpr int kSentenceStartWords = 3;

// Whether text, a short line under a full line of text, breaks off a sentence that the line
// below goes on with: three words or more of letters, digits, hyphens and apostrophes alone,
// the last one ending in a letter (no clause ends there), over a line at the same indent that
// starts with a word of lower-case letters, reads as prose and is no short line ("To keep the
// marks use" over "the |:mksession| command. It writes ..."). The lines are one run of prose.
// Short lines one under another (a list, steps of a procedure) keep their breaks.
static bool BreaksSentenceOff(const FileControl& fc, std::string_view text, const PreHTML& line,
                              const PreHTML* above, const PreHTML& next) {
  if (above == nullptr || above->HasFlag(kFlagPreformatted) ||
      IsShortLine(fc, static_cast<int>(Trimmed(View(above->GetTidy())).size())))
    return false;
  if (text.empty() || !IsAsciiLetter(text.back()) || line.HasFlag(kFlagPreformatted) ||
      next.HasFlag(kFlagPreformatted) || next.GetIndent() != line.GetIndent() ||
      (next.GetLineType() != kTypeUntyped && next.GetLineType() != kTagNone))
    return false;
  const std::string_view below = Trimmed(View(next.GetTidy()));
  const std::string_view firstWord = below.substr(0, below.find(' '));
  if (firstWord.empty() || IsShortLine(fc, static_cast<int>(below.size())) ||
      !std::all_of(firstWord.begin(), firstWord.end(), [](char c) { return IsAsciiLower(c); }))
    return false;
  const bool wordsAlone = std::all_of(text.begin(), text.end(), [](char c) {
    return IsAsciiLetterOrDigit(c) || c == ' ' || c == '-' || c == '\'';
  });
  return wordsAlone && std::count(text.begin(), text.end(), ' ') + 1 >= kSentenceStartWords &&
         text.find("  ") == std::string_view::npos && !ShowsCodeSign(text) &&
         ReadsAsProse(below);
}

void LineAnalyser::ShortLine() {
  const std::string_view text = Trimmed(View(line_.GetTidy()));
  if (!IsShortLine(fc_, static_cast<int>(text.size())))
    return;
  if (next_ != nullptr && BreaksSentenceOff(fc_, text, line_, effective_, *next_))
    return;
  line_.SetFlag(kFlagShortLine, true);
}

// ---- Steps 43-48: the line's last touches ----

static bool BecomesParagraph(int type) {
  switch (type) {
    case kTypeUntyped:
    case kTypeHangingParagraph:
    case kTypeHangingContinuation:
    case kTypeNumberedParagraph:
    case kTypeBulletContinuation:
    case kTypeSeparator:
    case kTypeDefinition:
    case kTypeDefinitionContinuation:
      return true;
    default:
      return false;
  }
}

void LineAnalyser::Finish() {
  if (Policy(PolicyId::TreatEachLineAsAParagraph) != 0 && BecomesParagraph(Type()))
    SetType(kTypeNewParagraph, LineRule::EachLineAParagraph);
  if (Policy(PolicyId::PreserveLineStructure) != 0)
    line_.SetFlag(kFlagPreserveStructure, true);
  ReviewPreformattedMark(fc_, line_, effective_, &scoreMeasure_);
  if (effective_ != nullptr && Type() == kTypeUntyped &&
      effective_->GetLineType() == kTypeQuoted && beforeEffective_ != nullptr &&
      beforeEffective_->GetLineType() == kTypeUntyped)
    effective_->SetLineType(kTypeUntyped, LineRule::LoneQuotedLine);
}

void LineAnalyser::RollOut() {
  if (!detectors_.preformatted || Policy(PolicyId::LookForPreformattedText) == 0 ||
      analysisPass_ || contentsPass_ || line_.HasFlag(kFlagUserRegion | kFlagUserHtml))
    return;
  KeepLegendLines(fc_, line_);
  JoinColumnLayout(fc_, line_);
  JoinTwoColumnList(fc_, line_);
  if (line_.HasFlag(kFlagRollOut)) {
    line_.ReviewRollOutLine(fc_, ctx_);
    return;
  }
  if (effective_ != nullptr && effective_->HasFlag(kFlagRollOut) &&
      !effective_->HasFlag(kFlagUserRegion))
    effective_->ReviewRollOutLine(fc_, ctx_);
}

// ---- The road ----

void LineAnalyser::Run() {
  CapitalsNoted noted;
  std::copy(std::begin(fc_.GetHeadingState().capitalisedHeadings),
            std::end(fc_.GetHeadingState().capitalisedHeadings), std::begin(noted));
  Classify();
  WithdrawCapitalsInRun(noted);
}

void LineAnalyser::Classify() {
  Prepare();
  if (BlockDirectives() || Type() == kTypeNull || Type() == kTypeIgnored)
    return;
  UpdateTracker();
  ConvertDosCharacters();
  FindHeadingTag();
  if (LineNumberOf(line_.GetStartPosition()) < 1)
    Report("PROGRAM ERROR: Invalid Source line Number!!");
  SplitWords();
  if (ctx_.IsOutputStage() && Policy(PolicyId::LookForThisAndThatEmphasis) != 0 &&
      !line_.IsEmpty() && !line_.HasFlag(kFlagUserHtml | kFlagRollOut) &&
      (line_.ContainsChar('_') || line_.ContainsChar('*')))
    MarkEmphasis(fc_, ctx_, line_);
  TakeTitles();
  BuildContexts();
  if (OpenCode()) {
    Finish();
    RollOut();
    return;
  }
  TitleOverBlock();
  TitleOverFrontMatter();
  if (TaggedLine() || UntaggedLine() || BlankLine() || FormFeed())
    return;
  if (ClosesFencedListing() || ClosesTickedListing()) {
    Finish();
    RollOut();
    return;
  }
  ContentsList();
  ChangeBar();
  PreformattedMark();
  MailHeader();
  MailBlockEnd();
  Centring();
  MarginTitleAbove();
  if (CommentMargin()) {
    Finish();
    RollOut();
    return;
  }
  if (HeadingOrBullet() || !Untyped())
    return;
  Definition();
  QuotedText();
  CodeSample();
  CommentOverCommand();
  CommandLines();
  IntroducedExample();
  HangingByIndent();
  FixedHangingPositions();
  OneLineEntry();
  if (Underline())
    return;
  if (QuestionOverLines())
    return;
  BulletContinuation();
  if (JoinIntoHeading())
    return;
  Continuation();
  RuleSetList();
  NewParagraph();
  LongToShort();
  ShortLine();
  Finish();
  RollOut();
}

}  // namespace

int PreHTML::AnalyseLine(FileControl& fc, Context& ctx) {
  if (ctx.GetOutputType() == kOutputPlainText) {
    SetLineType(kTypeUntyped, LineRule::PlainTextOutput);
    return GetLineType();
  }
  // The checks the analysis calls find the pass's tracker through the code location.
  const int savedLocation = ctx.CodeLocation;
  ctx.CodeLocation = ctx.AnalysisPass != 0   ? kLocationAnalysis
                     : ctx.ContentsPass != 0 ? kLocationContents
                                             : kLocationOutput;
  LineAnalyser(*this, fc, ctx).Run();
  ctx.LineStage = kLineStageNone;
  ctx.CodeLocation = savedLocation;
  return GetLineType();
}
