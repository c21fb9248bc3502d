#include "analysis/PreHTML.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <utility>

#include "analysis/CommentTitles.h"
#include "analysis/UrlWords.h"
#include "policy/AnalysisStatistics.h"
#include "engine/Context.h"
#include "policy/ErrorHandler.h"
#include "policy/FileControl.h"
#include "text/WordScans.h"
#include "policy/PolicyCalculation.h"
#include "policy/PolicyTable.h"
#include "text/ProductIdentity.h"
#include "text/WordScans.h"

static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// a + b + c without overflow: a sum beyond INT_MAX is INT_MAX.
static int SaturatingSum(int a, int b, int c) {
  const long long sum = static_cast<long long>(a) + b + c;
  return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

PreHTML::PreHTML() {
  lineObject_ = true;
  Reset(1);
}

PreHTML::PreHTML(Statement* previous) : Statement(previous) {
  lineObject_ = true;
  Reset(1);
}

PreHTML::~PreHTML() = default;

// ---- Virtual operations ----

bool PreHTML::HasNoSmallLetter(bool asciiOnly) const {
  // Most bytes are ASCII, read by their value; a character beyond ASCII is read in the set.
  const std::string_view text(GetText(), static_cast<std::size_t>(length_));
  for (std::size_t i = 0; i < text.size();) {
    // The capitals, digits and signs between go eight bytes at a time.
    i = NextSmallLetterOrHighByte(text.data(), i, text.size());
    if (i == text.size())
      break;
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80 && !asciiOnly) {
      const Character c = characters_->At(text, i);
      if (c.IsLower())
        return false;
      i += c.bytes;
      continue;
    }
    if (byte >= 'a' && byte <= 'z') {
      if (text.compare(i, 4, "amp;") != 0)
        return false;
      i += 3;
    }
    ++i;
  }
  return true;
}

bool PreHTML::HoldsCapital() const {
  return AnyCharacter({GetText(), static_cast<std::size_t>(length_)}, *characters_,
                      [](Character c) { return c.IsUpper(); });
}

void PreHTML::AfterRead(StatementFile& /*file*/, FileControl& fc, PolicyContext& /*ctx*/) {
  if (const Context* run = fc.pGetContext())
    characters_ = run->Characters;
  TakeTextAsRenderings();
}

bool PreHTML::GetWrappedSegment(int width, int start, const char* blanks,
                                const char* breakAfter, const char* breakBefore,
                                TextString& out, int* next, int utf8) const {
  if (HasFlag(kFlagRollOut)) {
    const int rest = start >= 0 && start < length_ ? length_ - start : 1;
    width = rest;
  } else if (widthOffset_ > 0) {
    width = SaturatingSum(width, widthOffset_, 15);
  }
  return Statement::GetWrappedSegment(width, start, blanks, breakAfter, breakBefore, out, next,
                                      utf8);
}

void PreHTML::FindBreak(int start, int width, const char* blanks, const char* breakAfter,
                        const char* breakBefore, int* breakAt, int utf8, int respectMarkup,
                        int* insideTag) const {
  FindBreakPosition(start, width, blanks, breakAfter, breakBefore, breakAt, utf8);
  if (insideTag == nullptr)
    return;
  *insideTag = 0;
  if (respectMarkup == 0)
    return;
  const int from = start < 0 ? 0 : start;
  const int to = *breakAt >= length_ ? length_ - 1 : *breakAt;
  int lastOpen = -1;
  int lastClose = -1;
  for (int i = from; i <= to; ++i) {
    const char c = CharAt(i);
    if (c == '<')
      lastOpen = i;
    else if (c == '>')
      lastClose = i;
  }
  if (lastOpen > lastClose)
    *insideTag = 1;
}

// ---- Life cycle ----

void PreHTML::Reset(int fromConstructor) {
  Statement::Reset(fromConstructor);
  lineLength_ = -1;
  indent_ = -1;
  start_.Reset();
  end_.Reset();
  taggedType_ = kTagNone;
  markup_.SetEmpty();
  tidy_.SetEmpty();
  ForgetView();
  widthOffset_ = 0;
  specialFormat_ = 0;
  anchorPositions_.fill(-1);
  flags_ = (flags_ & kDriverFlagsMask) | kFlagIncluded;
  outputMarks_ = {0, -1, 0, -1};
  note_.reset();
  for (auto& text : ownedTexts_)
    text.reset();
  sectionNumbers_.fill(-1);
  sectionDepth_ = 0;
  codeNesting_ = CodeNesting();
  exampleIndent_ = -1;
  columnStarts_.measuredLength = -1;
  textEscaped_ = false;
  diffPlace_ = DiffPlace();
}

void PreHTML::Renew() {
  SetEmpty();
  rawCopy_.SetEmpty();
  SetPrevious(nullptr);
  SetNext(nullptr);
  flags_ = 0;
  Reset(1);
  plain_.SetEmpty();
  analysisWork_ = AnalysisWork();
  messageText_.SetEmpty();
  escapeMessages_.SetEmpty();
  tagWork_.SetEmpty();
  tagRest_.SetEmpty();
  linkWork_.SetEmpty();
}

void PreHTML::TakeTextAsRenderings() {
  // Each rendering is the text up to its first NUL, as a copy of the text keeps it; that
  // length is measured once for the three.
  const char* text = GetText();
  const int length = static_cast<int>(std::strlen(text));
  markup_.AssignBytes(text, length);
  tidy_.AssignBytes(text, length);
  plain_.AssignBytes(text, length);
  ForgetView();
  TakeGeometry();
}

void PreHTML::MeasureView() const {
  view_.Measure({tidy_.GetText(), static_cast<std::size_t>(tidy_.GetLength())}, *characters_);
}

void PreHTML::TakeGeometry() {
  const char* text = GetText();
  int end = length_;
  while (end > 0 && IsBlank(text[end - 1]))
    --end;
  lineLength_ = end;
  indent_ = static_cast<int>(LeadingBlanks(text, static_cast<std::size_t>(end)));
}

int PreHTML::GetEndColumn() const {
  if (lineLength_ <= 0 || lineLength_ > length_)
    return lineLength_;
  const std::string_view text(GetText(), static_cast<std::size_t>(lineLength_));
  if (!HoldsHighByte(text.data(), text.size()))
    return lineLength_;
  const std::size_t indent = LeadingBlanks(text.data(), text.size());
  return static_cast<int>(indent) + characters_->Columns(text.substr(indent));
}

void PreHTML::SetText(const char* text) {
  if (text == nullptr) {
    SetEmpty();
    rawCopy_.SetEmpty();
    markup_.SetEmpty();
    tidy_.SetEmpty();
    plain_.SetEmpty();
    ForgetView();
    indent_ = 0;
    lineLength_ = 0;
    return;
  }
  // The line's own text (as ConvertEscapeSequences passes it) needs no copy onto itself.
  if (text != GetText())
    Assign(text);
  TakeTextAsRenderings();
  rawCopy_.Assign(*this);
}

void PreHTML::CopyFrom(const PreHTML* other) {
  if (other == nullptr || other == this)
    return;
  Reset(0);
  decision_ = other->decision_;
  rawCopy_.Assign(other->rawCopy_);
  SetFirstWordLength(other->GetFirstWordLength());
  lineLength_ = other->lineLength_;
  indent_ = other->indent_;
  start_ = other->start_;
  end_ = other->end_;
  taggedType_ = other->taggedType_;
  markup_.Assign(other->markup_);
  tidy_.Assign(other->tidy_);
  characters_ = other->characters_;
  ForgetView();
  plain_.Assign(other->plain_);
  widthOffset_ = other->widthOffset_;
  specialFormat_ = other->specialFormat_;
  flags_ = (flags_ & kDriverFlagsMask) | (other->flags_ & kLineFlagsMask);
  anchorPositions_ = other->anchorPositions_;
  outputMarks_ = other->outputMarks_;
  textEscaped_ = other->textEscaped_;
  diffPlace_ = other->diffPlace_;
  if (other->note_)
    note_ = std::make_unique<TextString>(*other->note_);
  for (std::size_t i = 0; i < ownedTexts_.size(); ++i) {
    if (other->ownedTexts_[i])
      ownedTexts_[i] = std::make_unique<TextString>(*other->ownedTexts_[i]);
  }
}

void PreHTML::SetOwnedText(int i, const TextString& text) {
  if (!InRange(i, kOwnedTexts))
    return;
  auto& owned = ownedTexts_[static_cast<std::size_t>(i)];
  if (owned)
    owned->Assign(text);
  else
    owned = std::make_unique<TextString>(text);
}

void PreHTML::SetStartPosition(FileControl& fc, const TextPosition& position) {
  if (!position.IsSet())
    return;
  start_ = position;
  Context* ctx = fc.pGetContext();
  if (ctx == nullptr)
    return;
  // Between passes no tracker applies.
  if (ctx->CodeLocation < kLocationAnalysis || ctx->CodeLocation > kLocationOutput)
    return;
  ctx->GetPassTracker(ctx->CodeLocation).currentPosition = position;
}

void PreHTML::SetEndPosition(FileControl& /*fc*/, const TextPosition& position) {
  if (position.IsSet())
    end_ = position;
}

// ---- Analysis ----

// The previous line leaves room for a paragraph indent after it: unindented and untyped,
// blank or a blank bullet line.
static bool OpensParagraphIndent(int previousIndent, int previousType) {
  return previousIndent == 0 &&
         (previousType == kTypeUntyped || previousType == kTypeBlank ||
          IsBulletBlankType(previousType));
}

// Where a numbered chapter of the analysis pass stands: set in from the margin under a heading
// of another kind taken since the chapter before it, as a list's first step stands under a
// lesson's title, and whether its number starts the numbering again (is no higher than the
// chapter before it).
static void CountChapterPlace(AnalysisStatistics& statistics, int indent, int number) {
  if (indent > 0 && statistics.otherHeadingsSinceChapter > 0) {
    ++statistics.chaptersUnderOtherHeadings;
    if (number <= statistics.lastChapterNumber)
      ++statistics.chapterRestarts;
  }
  statistics.otherHeadingsSinceChapter = 0;
  statistics.lastChapterNumber = number;
}

// A line of text at column 0 that is the first of the text or follows a blank line or a page
// break (previousType 0: no line before it).
static bool OpensParagraphAtMargin(int previousType, int type, int indent) {
  const auto breaks = [](int t) { return t == kTypeBlank || t == kTypeFormFeed; };
  return indent == 0 && !breaks(type) && (previousType == 0 || breaks(previousType));
}

int PreHTML::AddToStatistics(FileControl& fc, AnalysisStatistics& statistics) {
  const int type = GetLineType();
  if (type == kTypeEndOfFile)
    return 0;
  CalculationStatistics named(statistics);
  const int indent = indent_ < 0 ? 0 : indent_;
  const int length = lineLength_ < 0 ? 0 : GetEndColumn();
  const bool inUserRegion = HasFlag(kFlagUserRegion);

  if (!inUserRegion) {
    if (IsLevelHeadingType(type)) {
      HeadingLevelStats& level = statistics.headings[static_cast<std::size_t>(type - kTypeHeading1)];
      level.indents.Add(indent);
      ++level.headingCount;
      // The policy calculation decides from this count whether numbered headings are used.
      ++named.numberedHeadings;
      if (type == kTypeHeading1)
        CountChapterPlace(statistics, indent, GetSectionNumber(0));
    } else if (IsUnderlinedHeadingType(type)) {
      ++statistics.otherHeadingsSinceChapter;
      HeadingLevelStats& level =
          statistics.underlinedHeadings[static_cast<std::size_t>(type - kTypeUnderlinedHeading1)];
      level.indents.Add(indent);
      ++level.headingCount;
    } else if (IsContentsHeadingType(type)) {
      statistics.contents[static_cast<std::size_t>(type - kTypeContentsHeading1)].indents.Add(
          indent);
    } else if (type == kTypeCapitalisedHeading || type == kTypeEmbeddedHeading ||
               IsKeyPhraseHeadingType(type) ||
               (IsMarkedBulletType(type) && type != kTypeBullet)) {
      // Their indents say nothing about the body text's indentation.
      if (IsHeadingType(type))
        ++statistics.otherHeadingsSinceChapter;
    } else {
      named.indents.Add(fc.GetInt(PolicyId::LookForIndentation) != 0 ? indent : 0);
      if (type != kTypeBlank && length > indent)
        statistics.textIndents.Add(indent);
    }
    named.lineLengths.Add(length);
    if (type != kTypeBlank && length > indent) {
      ++statistics.textLines;
      const int mark = indent == 0 ? CommentMarkAt(GetLineView().trimmed) : -1;
      if (mark >= 0)
        ++statistics.commentMarkLines[static_cast<std::size_t>(mark)];
    }
  }
  // The roll-out lengths are kept in the second length table.
  if (HasFlag(kFlagRollOut))
    named.secondLengths.Add(length);

  if (fc.GetRuleSet() == 0 && !inUserRegion &&
      OpensParagraphIndent(statistics.previousIndent, statistics.previousType) &&
      (type == kTypeUntyped || type == kTypeNewParagraph) && indent >= 1 && indent <= 9) {
    const PreHTML* next = AsLine(GetNext());
    if (next == nullptr || (next->GetLineType() == kTypeUntyped && next->indent_ < indent))
      named.paraIndents.Add(indent);
  }
  if (OpensParagraphAtMargin(statistics.previousType, type, indent_))
    ++statistics.marginParagraphs;
  statistics.previousIndent = indent;
  statistics.previousType = type;
  return 0;
}

// Lines whose indent is where a hanging line above them continues.
static bool ContinuesHangingText(int type) {
  return type == kTypeUntyped || type == kTypeHangingContinuation ||
         type == kTypeBulletContinuation || type == kTypeBulletBlankWithComment ||
         type == kTypeDefinitionContinuation;
}

int PreHTML::GetHangingIndent() const {
  const int indent = indent_ < 0 ? 0 : indent_;
  const PreHTML* next = AsLine(GetNext());
  if (next != nullptr && ContinuesHangingText(next->GetLineType()))
    return next->indent_ < 0 ? 0 : next->indent_;
  // The second word starts after the first run of non-blanks and the blanks after it,
  // counted from the first non-blank byte.
  const char* text = GetText();
  int i = indent;
  while (i < length_ && !IsBlank(text[i]))
    ++i;
  while (i < length_ && IsBlank(text[i]))
    ++i;
  if (i >= length_)
    return indent;
  return SaturatingSum(indent, i - indent, 0);
}

void PreHTML::ConvertLine(FileControl& fc, Context& ctx, int stopEarly, int trim) {
  if (ctx.LineStage != kLineStageConversion || ctx.GetOutputType() == kOutputPlainText) {
    plain_.Assign(*this);
    return;
  }
  const int outputType = ctx.GetOutputType();
  const bool mac = outputType == kOutputHtml && !fc.RunningText().nonLatin1Set;
  const bool unsupported = outputType < kOutputHtml || outputType > kOutputTextMarkersDropped;
  // The plain rendering keeps the text as it came when the conversion stops early. Most lines
  // meet no step that changes the text first: their copy waits for the stop test, and is
  // mostly not needed, as the plain rendering then takes the trimmed text.
  const bool copied = mac || unsupported || ContainsChar('\x1B') || ctx.EscapeLineDrawing != 0;
  if (copied)
    plain_.Assign(*this);
  if (mac)
    ConvertMacCharacters();
  if (unsupported)
    fc.ReportMessage("UNSUPPORTED CASE: Output Format in ConvertLine (1)", 10);
  // Every pass reads the line as the analysis did: a numbered heading set in bold by terminal
  // escapes ("ESC[1m1.  Introduction ESC[0m") is found, kept and written by the later passes
  // only when they too see its number first. Without the copy above the text holds no escape
  // and no line-drawing mode is on: there is nothing to convert.
  if (copied)
    ConvertEscapeSequences(fc, ctx);
  if (stopEarly != 0 && fc.GetStopMark() != 0) {
    if (!copied)
      plain_.Assign(*this);
    return;
  }
  if (trim != 0) {
    // The trimmed text is copied at once: the bytes up to the first NUL (as a copy of the
    // text would keep), less the blanks and tabs at both ends.
    const char* source = GetText();
    int end = static_cast<int>(std::strlen(source));
    while (end > 0 && IsBlank(source[end - 1]))
      --end;
    const int begin = static_cast<int>(LeadingBlanks(source, static_cast<std::size_t>(end)));
    plain_.AssignBytes(source + begin, end - begin);
  } else {
    plain_.Assign(*this);
  }
  const char* text = plain_.GetText();
  const int length = plain_.GetLength();
  const int start = static_cast<int>(LeadingBlanks(text, static_cast<std::size_t>(length)));
  const int end = static_cast<int>(
      NextBlank(text, static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
  SetFirstWordLength(end - start);
}

void PreHTML::ConvertEscapeSequences(FileControl& fc, Context& ctx) {
  // Most lines hold no escape character: no conversion and no copy for them, unless a
  // line-drawing mode carried over from an earlier line changes their letters.
  if (!ContainsChar('\x1B') && ctx.EscapeLineDrawing == 0)
    return;
  int converted = 0;
  escapeMessages_.SetEmpty();
  TextString::ConvertEscapeSequences(&ctx.EscapeLineDrawing, &converted, escapeMessages_);
  if (converted != 0) {
    SetText(GetText());
    ctx.ScreenShotSeen = 1;
  }
  if (escapeMessages_.IsEmpty() || ctx.AnalysisPass != 0 || ctx.ContentsPass != 0)
    return;
  fc.ReportMessage(escapeMessages_.GetText(), 10);
}

// ---- Messages ----

void PreHTML::ReportLineMessage(Context& ctx, const char* text, int level) {
  const int analysisOrContents = (ctx.AnalysisPass != 0 || ctx.ContentsPass != 0) ? 1 : 0;
  // Without a list file to note it in, a message that no pass shows leaves no trace.
  if (ctx.ListFile == nullptr &&
      (analysisOrContents != 0 || ctx.GetLogErrorHandler().IsDiscarded(level) != 0))
    return;
  const Tracker& tracker = ctx.GetPassTracker(ctx.CodeLocation);
  ReportLineMessageTo(ctx.GetLogErrorHandler(), ctx.ListFile != nullptr ? 1 : 0,
                      analysisOrContents, MessageLineNumber(tracker.currentPosition),
                      text, level);
}

int PreHTML::MessageLineNumber(const TextPosition& trackerPosition) const {
  // Positions hold (block, line within the block); the user knows the line, the number the
  // list file prints beside it.
  if (start_.IsSet())
    return start_.GetColumn();
  return SaturatingSum(trackerPosition.GetColumn(), 1, 0);
}

void PreHTML::AppendNote(const char* text) {
  if (!note_)
    note_ = std::make_unique<TextString>();
  else if (!note_->IsEmpty())
    note_->AppendChar('\n');
  note_->Append(text);
}

void PreHTML::ReportLineMessageTo(LogErrorHandler& handler, int keepNotes,
                                  int analysisOrContentsPass, int lineNumber, const char* text,
                                  int level) {
  if (text == nullptr)
    return;
  // The text may lie in this line's own work text; the copy keeps it while that is reused.
  const TextString message(text);
  if (handler.IsSuppressed(message) != 0)
    return;
  if (keepNotes != 0) {
    if (!note_)
      note_ = std::make_unique<TextString>();
    else if (!note_->IsEmpty())
      note_->AppendChar('\n');
    note_->Append("*** ");
    note_->Append(message);
  }
  // Every pass raises the same messages; only the output pass shows them.
  if (analysisOrContentsPass != 0)
    return;
  // The number in decimal digits, as the text's own number formatting writes it, without
  // the cost of a formatted print for every message.
  char digits[16];
  const std::to_chars_result number = std::to_chars(digits, digits + sizeof digits, lineNumber);
  messageText_.Assign("Line ");
  messageText_.AppendBytes(digits, static_cast<int>(number.ptr - digits));
  messageText_.Append(" - ");
  messageText_.Append(message);
  handler.Report(messageText_.GetText(), level);
}
