#include "analysis/LineAnalysis.h"
#include "analysis/LineAnalyser.h"
#include "analysis/LineAnalyserRounds.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <type_traits>
#include <utility>

#include "analysis/Emphasis.h"
#include "analysis/HeadingState.h"
#include "analysis/LayoutRules.h"
#include "analysis/WindowLine.h"
#include "analysis/ParagraphBreaks.h"
#include "analysis/PreHTML.h"
#include "analysis/TextViews.h"
#include "policy/AnalysisStatistics.h"
#include "engine/Context.h"
#include "policy/TextClassification.h"
#include "engine/Tracker.h"
#include "policy/FileControl.h"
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
#include "text/WordScans.h"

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

// The bytes that may start a separator of words: a blank, a tab or the lead byte of a
// no-break space or an ideographic space.
struct SeparatorStartTable {
  bool starts[256] = {};
  constexpr SeparatorStartTable() {
    for (const unsigned char c : {' ', '\t', '\xC2', '\xE3'})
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

LineWords WordsOf(std::string_view text) {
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

// ---- The analysis of one line ----

// The round opens with the line's own slot, where the neighbour's verdict is proposed.
void LineAnalyser::NoteRefusal(const Proposer& propose, const PreHTML& line, const char* detail,
                               LineRule rule) const {
  NoteWhy(ctx_, line, propose.Detector(), WhyKind::Refuses, rule, detail);
}

void LineAnalyser::DecideNeighbour(PreHTML& neighbour, const char* name, const Verdict& verdict) {
  DecideAtOnce(line_, fc_, ctx_, name,
               [&](const Proposer& propose) { propose(neighbour, verdict); });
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
  // Most lines are no directive and stand outside every block: they are passed over without
  // a call.
  if (tag == kTagNone && tracker_->inDefinitionBlock == 0)
    return false;
  return DefinitionDirective(tag);
}

bool LineAnalyser::DefinitionDirective(int tag) {
  int& inBlock = tracker_->inDefinitionBlock;
  switch (tag) {
    case kTagDefineBlock:
    case kTagDefineHtmlFragment:
    case kTagDefineTextFragment:
      DecideOwn("DefinitionDirective", Verdict().Type(tag, LineRule::DefinitionOpens));
      if (inBlock != 0)
        return false;
      inBlock = 1;
      return true;
    case kTagResetBlock:
    case kTagResetHtmlFragment:
    case kTagResetTextFragment:
      return true;
    case kTagEndBlock:
      DecideOwn("DefinitionDirective", Verdict().Type(kTagEndBlock, LineRule::DefinitionCloses));
      if (inBlock == 0)
        return false;
      inBlock = 0;
      return true;
    default:
      break;
  }
  if (inBlock != 0) {
    DecideOwn("DefinitionDirective", Verdict().Type(kTypeNull, LineRule::InsideDefinition));
    return true;
  }
  if (tag == kTagDefineVariable) {
    DecideOwn("DefinitionDirective",
              Verdict().Type(kTagDefineVariable, LineRule::VariableDefinition));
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
  if (tag == kTagBeginContents) {
    HeadingStateOf(fc_).inMarkedContents = 1;
  } else if (tag == kTagEndContents) {
    // The list the author marked is the document's contents list: once it ends, numbered
    // lines after it are judged as the body's headings, never as a list begun again.
    HeadingState& state = HeadingStateOf(fc_);
    state.inMarkedContents = 0;
    state.inContentsList = 0;
    state.contentsListEnded = 1;
  } else if (tag == kTagEndList) {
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

// The analysis pass gathers the evidence of code page 437 text for the policy calculation.
void LineAnalyser::ConvertDosCharacters() {
  if (!analysisPass_ || fc_.IsSet(PolicyId::InputFileContainsDOSCharacters))
    return;
  // The conversion changes and counts only bytes from 0x80 up, which most lines lack.
  const std::string_view tidy = View(line_.GetTidy());
  if (!HoldsHighByte(tidy.data(), tidy.size()))
    return;
  const bool rtf = ctx_.GetOutputType() == kOutputRtf;
  const bool tables = Policy(PolicyId::AttemptTABLEGeneration) != 0;
  int runs = 0;
  line_.GetTidy().ConvertOemCharacters(rtf ? 0 : 1, (!rtf || tables) ? 1 : 0, 1, &runs);
  line_.ForgetView();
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
    DecideOwn("FirstLineAsHeading",
              Verdict().Type(kTypeUnderlinedHeading1, LineRule::FirstLineAsHeading));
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
    DecideOwn("Untagged", Verdict().Type(kTypeUntyped, LineRule::Untagged));
  current_ = WindowLine(&line_);
  previousRecord_ = WindowLine(previous_);
  effectiveRecord_ = WindowLine(effective_);
  beforeEffectiveRecord_ = WindowLine(beforeEffective_);
  nextRecord_ = WindowLine(next_);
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
    DecideOwn("TaggedLine", Verdict().Type(tag, LineRule::TaggedLine));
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
    if (effective_ != nullptr && effectiveRecord_.Type() == kTypeBlank &&
        previous_ != nullptr && !previous_->HasFlag(kFlagUserRegion)) {
      DecideNeighbour(*effective_, "BlankBeforeUserRegion",
                      Verdict().Type(kTypeNull, LineRule::BlankBeforeUserRegion));
      effectiveRecord_.Retake();
    }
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
  const bool afterBullet = effectiveRecord_.IsBullet() || effectiveRecord_.IsBulletBlankLine();
  if (tracker_->openListCount > 0 && (afterBullet || effectiveRecord_.IsListLine(fc_))) {
    const TextString& markup = line_.GetMarkup();
    const int type = markup.IsEmpty()                              ? kTypeBulletBlank
                     : HasTextBesidesHtmlTags(fc_, ctx_, markup) ? kTypeBulletBlankWithTags
                                                                 : kTypeBulletBlankWithComment;
    DecideOwn("BlankLine", Verdict().Type(type, LineRule::BlankInList));
  } else {
    DecideOwn("BlankLine", Verdict().Type(kTypeBlank, LineRule::BlankLine));
  }
  if (analysisPass_)
    ++Statistics().numBlankLines;
  return !afterBullet;
}

bool LineAnalyser::FormFeed() {
  if (View(line_) != "\f")
    return false;
  HeadingState& state = HeadingStateOf(fc_);
  if (state.inContentsList != 0)
    state.pageBreakAfterContentsLine = 1;
  if (effectiveRecord_.IsBullet() || effectiveRecord_.IsBulletBlankLine())
    return false;
  // The input's page ends inside its contents list: the list goes on without a page break of
  // its own, which would follow an output page that the entries had already filled.
  if (state.inContentsList != 0 && state.contentsLines > 1)
    DecideOwn("FormFeed", Verdict().Type(kTypeBlank, LineRule::FormFeedInContents));
  else
    DecideOwn("FormFeed", Verdict().Type(kTypeFormFeed, LineRule::FormFeed));
  return true;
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
    DecideOwn("EachLineAParagraph",
              Verdict().Type(kTypeNewParagraph, LineRule::EachLineAParagraph));
  if (Policy(PolicyId::PreserveLineStructure) != 0)
    DecideOwn("LineStructureKept", Verdict().EndsParagraph(LineRule::LineStructureKept));
  ReviewPreformattedMark(key_, fc_, line_, effective_, &scoreMeasure_);
  if (effective_ != nullptr && Type() == kTypeUntyped &&
      effective_->GetLineType() == kTypeQuoted && beforeEffective_ != nullptr &&
      beforeEffective_->GetLineType() == kTypeUntyped)
    DecideNeighbour(*effective_, "LoneQuotedLine",
                    Verdict().Type(kTypeUntyped, LineRule::LoneQuotedLine));
}

void LineAnalyser::RollOut() {
  if (!detectors_.preformatted || Policy(PolicyId::LookForPreformattedText) == 0 ||
      analysisPass_ || contentsPass_ || line_.HasFlag(kFlagUserRegion | kFlagUserHtml))
    return;
  // Each rule of the round keeps plain text alone.
  if (line_.GetLineType() == kTypeUntyped)
    Arbitrate<Round::KeptLines>();
  KeepPipeTableHead(fc_, ctx_, line_);
  JoinColumnLayout(fc_, ctx_, line_);
  JoinTwoColumnList(fc_, ctx_, line_);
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
  std::copy(std::begin(HeadingStateOf(fc_).capitalisedHeadings),
            std::end(HeadingStateOf(fc_).capitalisedHeadings), std::begin(noted));
  Classify();
  WithdrawCapitalsInRun(noted);
}

// The line's own facts, taken once before any detector is asked: its state in the pass, its
// words, the emphasis phrases it closes, the titles it may give and the lines around it.
// False for a line that no detector reads (a definition directive or a line inside a
// definition block, a line joined into another or ignored): its analysis ends there.
bool LineAnalyser::MeasureLine() {
  Prepare();
  if (BlockDirectives() || Type() == kTypeNull || Type() == kTypeIgnored)
    return false;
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
  return true;
}

// How far a line is from centred: |indent + its tidy end column - "Page Width"|, 0 for a
// line whose two margins are equal.
static int CentringMeasure(const WindowLine& record, int width) {
  return std::abs(record.Indent() + record.LastNonBlankColumn() - width);
}

// Defined beside MeasureText, its one caller, into which it is inlined: every line with text
// is measured for its centring.
void LineAnalyser::Centring() {
  if (!detectors_.centring)
    return;
  const int width = Policy(PolicyId::PageWidth);
  const int tolerance = Policy(PolicyId::AutomaticCentringTolerance);
  const bool nextDisagrees = next_ != nullptr && !next_->IsEmpty() &&
                             nextRecord_.Type() != kTypeBlank && nextRecord_.Type() != kTagNone &&
                             CentringMeasure(nextRecord_, width) >= tolerance;
  if (nextDisagrees) {
    if (effectiveRecord_.Centred() && effective_ != nullptr) {
      effective_->SetFlag(kFlagCentred, false);
      effectiveRecord_.Retake();
    }
    return;
  }
  if (CentringMeasure(current_, width) >= tolerance)
    return;
  if (!effectiveRecord_.Centred() &&
      !(current_.Indent() > 6 && effectiveRecord_.Type() == kTypeBlank))
    return;
  line_.SetFlag(kFlagCentred, true);
}

// The facts of the line's text, taken once the line is known to hold text of the document:
// whether it stands in a contents list, its change bar (blanked out), its score as laid-out
// text, a mail header and the block it ends, its centring, and the census of how the
// document opens. The marks it shows on itself are written once, before a step reads them.
void LineAnalyser::MeasureText() {
  ContentsList();
  ChangeBar();
  PreformattedMark();
  MailHeader();
  WriteMeasuredMarks();
  MailBlockEnd();
  Centring();
  NoteOpening();
  NoteTitleApart();
}

void LineAnalyser::Close() {
  Finish();
  RollOut();
}

// A line is decided in four phases: measure (the line's facts, taken once), propose (the
// detectors of a round offer their verdicts for the line and the lines above it), decide (the
// arbiter picks each part's winner by the round's precedence, kFamilies) and apply (the one
// writer records the winners, PreHTML::Apply). The rounds are asked in the order below, each
// decided and applied before the next is asked, as each reads what those before it decided;
// where a round or a step takes the line whole, its analysis ends (Close gives it its last
// touches). The order, and the reason for each place:
//  1. Program source left open above: the line is code whatever it shows, so the source
//     outranks every test of the line's own, its text's measure included.
//  2. A tagged line, a user's region, a blank line, a form feed: no text for a detector.
//  3. The closing fence of a listing: the author drew the fences, which outrank the shapes
//     of the lines between them (a heading the fence seems to underline, a paragraph).
//  4. The text's measure, then the titles a line shows below it, which decide a line above
//     (a title in capitals over its body, a title in a box), before the line's own shape.
//  5. A comment's margin, typesetting requests, a listing of differences: kept as written
//     whatever heading or paragraph their lines resemble.
//  6. A title under a rule, a row of numbered columns, a heading, a bullet: a line they type
//     is no text for the rounds after them.
//  7. Items, definitions and quotations, code lines; at the last line of a piece over a blank
//     line, scripts and stack traces (a trace ends the analysis).
//  8. Lines set in under the line above, entries at a hanging position, then the underline
//     of the line above and the titles wrapped over lines: each of these decides a line above
//     from the line, and ends the analysis where it takes it.
//  9. A bullet's text (a line joined into the heading above is written no more), a line that
//     goes on with the entry above, paragraphs, short lines and, in the output pass, changes
//     one a line: the shapes of running text, asked last.
void LineAnalyser::Classify() {
  if (!MeasureLine())
    return;
  if (Arbitrate<Round::TitlesAbove>())
    return Close();
  if (TaggedLine() || UntaggedLine() || BlankLine() || FormFeed())
    return;
  if (ClosesFencedListing() || ClosesTickedListing())
    return Close();
  MeasureText();
  Arbitrate<Round::TitlesShownBelow>();
  if (CommentMargin() || RequestLines() || DiffLines())
    return Close();
  if (Arbitrate<Round::TitlesUnderRules>() || HeadingOrBullet() || !Untyped())
    return;
  Arbitrate<Round::Items>();
  Arbitrate<Round::TextKinds>();
  Arbitrate<Round::CodeLines>();
  // A script and a trace are taken at their last line: most lines stand over text, and their
  // rounds are not asked.
  if (EndsPieceOverBlank()) {
    Arbitrate<Round::Scripts>();
    if (Arbitrate<Round::StackTraces>())
      return Close();
  }
  const int unhung = Type();
  Arbitrate<Round::IndentedLines>();
  HangUnderIndent(unhung);
  Arbitrate<Round::HangingEntries>();
  if (Underline())
    return;
  if (Arbitrate<Round::TitlesOverLines>())
    return;
  // A line joined into the heading above is written no more: its analysis ends.
  if (Arbitrate<Round::Bullets>() && Type() == kTypeNull)
    return;
  Arbitrate<Round::Continuations>();
  Arbitrate<Round::Paragraphs>();
  Arbitrate<Round::ShortLines>();
  if (!analysisPass_ && !contentsPass_)
    Arbitrate<Round::Changes>();
  Close();
}
// Plain-text output types no line: the step proposes the line untyped, alone in its round.
// Out of line, so that the analysis of the other outputs keeps its frame.
[[gnu::noinline]] static void LeaveUntypedForPlainText(StepKey key, PreHTML& line,
                                                       FileControl& fc, Context& ctx) {
  DecideAlone(key, line, fc, ctx, "PlainTextOutput",
              Verdict().Type(kTypeUntyped, LineRule::PlainTextOutput));
}

int PreHTML::AnalyseLine(FileControl& fc, Context& ctx) {
  if (ctx.GetOutputType() == kOutputPlainText) [[unlikely]] {
    LeaveUntypedForPlainText(StepKey(), *this, fc, ctx);
    return GetLineType();
  }
  // The checks the analysis calls find the pass's tracker through the code location.
  const int savedLocation = ctx.CodeLocation;
  ctx.CodeLocation = ctx.AnalysisPass != 0   ? kLocationAnalysis
                     : ctx.ContentsPass != 0 ? kLocationContents
                                             : kLocationOutput;
  LineAnalyser(*this, fc, ctx, StepKey()).Run();
  ctx.LineStage = kLineStageNone;
  ctx.CodeLocation = savedLocation;
  return GetLineType();
}
