#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "analysis/LineAnalysis.h"
#include "analysis/WindowLine.h"
#include "analysis/HeadingState.h"
#include "analysis/LayoutRules.h"
#include "analysis/ParagraphBreaks.h"
#include "analysis/PreHTML.h"
#include "analysis/Proposal.h"
#include "analysis/TextViews.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "policy/PolicyCalculation.h"
#include "text/LineRules.h"
#include "text/TextPosition.h"
#include "text/TextString.h"

class CharacterSet;
class Context;
class Tracker;

// The line analyser of PreHTML::AnalyseLine, internal to src/analysis: the class and the
// helpers its step families share. The set-up, steps 1-16, the last touches and the road are
// defined in LineAnalysis.cpp; the measure of a line's text (steps 17-22: contents list, change
// bar, pre-formatted mark, mail header, centring) and the index of mail-header names in
// LineAnalyserMeasure.cpp; the headings and bullets in LineAnalyserHeadings.cpp, the titles in
// capitals that the lines around them show or withdraw (MarginTitleAbove, MarkedCapitalsAbove,
// WithdrawCapitalsInRun, with IsShortLine and LineAbove) in CapitalsInContext.cpp, the tests of a
// title in capitals both share in CapitalsTitles.h, the numbered headings among them in
// LineAnalyserNumbered.cpp; the document's title and the titles under
// rules in LineAnalyserTitles.cpp; code and listings in CodeListings.cpp, the scripts, command
// lines and stack traces of a piece between blank lines in ScriptLines.cpp; paragraphs,
// definitions, rows and continuations in LineAnalyserParagraphs.cpp; the breaks of items in
// sequence and of changes one a line in ParagraphBreaks.cpp.

// The first three blank-separated words of a text and where the second and third start,
// counted from the text's first non-blank byte (-1 when there is no such word).
struct LineWords {
  std::string_view first;
  std::string_view second;
  std::string_view third;
  int secondColumn = -1;
  int thirdColumn = -1;
};

// The first three words of text (after its leading blanks), separated by blanks, tabs or
// no-break spaces.
LineWords WordsOf(std::string_view text);

inline void AssignView(TextString& out, std::string_view text) {
  out.AssignBytes(text.data(), static_cast<int>(text.size()));
}

// A word as a copy of it into a text reads: its bytes before the first NUL.
inline std::string_view TextOf(std::string_view word) {
  const void* nul = word.empty() ? nullptr : std::memchr(word.data(), '\0', word.size());
  return nul == nullptr ? word
                        : word.substr(0, static_cast<std::size_t>(
                                             static_cast<const char*>(nul) - word.data()));
}

// out becomes the word as TextOf reads it.
inline void AssignText(TextString& out, std::string_view word) { AssignView(out, TextOf(word)); }

// The line number of a position (the line within its block); -1 when unset.
inline int LineNumberOf(const TextPosition& position) {
  return position.IsSet() ? position.GetColumn() : -1;
}

// Whether a line is blank or missing: what sets a title apart.
inline bool IsBlankOrMissing(const PreHTML* line) {
  return line == nullptr || HoldsBlanksAlone(View(*line));
}

// Whether a line is blank or missing, or a page break alone: what ends a block of lines.
inline bool IsPageBreakOrBlank(const PreHTML* line) {
  return IsBlankOrMissing(line) || View(*line) == "\f";
}

// The farthest down a document's title stands: the lines above it, all blank, lie in the
// window while it is analysed.
inline constexpr int kTitleLines = 40;
// The farthest a date or version line stands below the title of a manual, in lines.
inline constexpr int kFrontLines = 4;
// The fewest columns a block stands set in under a name at the margin that names it.
inline constexpr int kBlockUnderName = 4;

// Whether a line of length (trimmed) is a short line, with "Look for short lines" on: below
// half the page width, below three quarters of it in a simple file, or at most the "Short line
// length".
bool IsShortLine(const FileControl& fc, int length);

// The nearest line above line with text, directly above it or across one blank line; null
// when there is none. acrossBlank tells which.
PreHTML* LineAbove(const PreHTML& line, bool& acrossBlank);

// Whether a line reads as a title in capitals: no small letter, a letter at least, none of
// '/', '|' and a backslash, no user HTML or roll-out line, and none of the lines in capitals
// that are plainly no heading.
bool IsCapitalsTitle(const PreHTML& line);

// Whether a line reads as the name of a manual page's section or subsection, in whatever case: in
// capitals (IsCapitalsTitle), or a short line that sets no columns apart and ends no sentence
// ("Description", "   Simple Commands", "   applypatch-msg"), no line of a table or of sample
// output ("   -rw-r--r--  1.9 unx  2802").
bool ReadsAsManualName(const PreHTML& name);

// Whether the line is the document's first line of text: only blank lines above it, and at
// most one running header at the top.
bool IsFirstText(const PreHTML& line);

// Whether the line is the first text below a note of one sentence that opens the document alone
// between blank lines ("This copy was saved from the project's pages and may be older than the
// one you read.").
bool IsFirstTextUnderANote(const PreHTML& line);

// Whether no title stands above the line at the top of the document: only blank lines, running
// headers and lines that read as no title (a sentence, text set in, a rule).
bool OpensUnderNoTitle(const PreHTML& line);

// Whether text is one of the titles a contents list goes by, alone on its line, a colon after
// it or not ("Table of Contents", "Contents:").
bool IsContentsTitle(std::string_view text);

// Whether text (trimmed) is a title in title case: each word opens with a capital or a digit,
// short joining words aside, the first word capitalised, a capital letter in it; no stop or
// comma at its end, no character of a drawing or of code, no letter outside ASCII. The words'
// first characters are read in characters.
bool IsTitleCaseText(std::string_view text, const CharacterSet& characters);

// Whether a line above of type may take in the line under it as the rest of its title: a
// heading, or a line between the heading and that line that is written no more.
constexpr bool IsJoinedIntoType(int type) {
  return IsLevelHeadingType(type) || IsUnderlinedHeadingType(type) ||
         IsContentsHeadingType(type) || type == kTypeIgnored || type == kTypeHeaderNull ||
         type == kTypeNull;
}

// Joins the text of line, in each of its renderings, into heading; line is left empty.
void JoinInto(PreHTML& heading, PreHTML& line);

// The start of the run of help-file tags at the end of text (trimmed), each tag a word of its
// own: text's size when it ends in no tag.
std::size_t TrailingTagsStart(std::string_view text);

// Where the last lines taken for headings in capitals stood before a line was analysed.
using CapitalsNoted = decltype(HeadingState::capitalisedHeadings);

// One run of PreHTML::AnalyseLine: the line, its neighbours and what the steps found. Each
// step returns true when the analysis of the line ends there.
class LineAnalyser {
 public:
  // key is the analyser's right to decide its line alone in its own steps, which its
  // detectors, const members, cannot use.
  LineAnalyser(PreHTML& line, FileControl& fc, Context& ctx, StepKey key)
      : line_(line), fc_(fc), ctx_(ctx), work_(line.GetAnalysisWork()), key_(key) {}
  LineAnalyser(const LineAnalyser&) = delete;
  LineAnalyser& operator=(const LineAnalyser&) = delete;

  void Run();

 private:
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

  // Inlined as GetInt is, so that each policy test reads its value with one load.
  [[gnu::always_inline]] int Policy(PolicyId id) const { return fc_.GetInt(id); }
  int Type() const { return line_.GetLineType(); }
  bool Untyped() const { return Type() == kTypeUntyped || Type() == kTagNone; }
  bool InUserRegion() const { return line_.HasFlag(kFlagUserRegion); }
  CalculationStatistics Statistics() const { return CalculationStatistics(ctx_.Statistics); }
  void Report(const char* text) const { line_.ReportLineMessage(ctx_, text, 10); }
  // Notes, where the pass notes it, that the detector propose names looked at the line, saw
  // the shape it takes and turned it down: detail says for what, rule names the rule refused
  // where one does (None for a check or a whole-document verdict). The line is the analysed
  // line, or the line above it that the detector looked at as its title.
  void Refused(const Proposer& propose, const char* detail, LineRule rule = LineRule::None) const {
    Refused(propose, line_, detail, rule);
  }
  void Refused(const Proposer& propose, const PreHTML& line, const char* detail,
               LineRule rule = LineRule::None) const {
    if (NotesWhy(ctx_)) [[unlikely]]
      NoteRefusal(propose, line, detail, rule);
  }
  // The note of Refused, kept out of the detectors: most lines are refused by none, and a
  // detector stays small where it is inlined.
  [[gnu::cold, gnu::noinline]] void NoteRefusal(const Proposer& propose, const PreHTML& line,
                                                const char* detail, LineRule rule) const;
  // Asks detector, named name, to propose for a neighbour (a line above) in a round of its
  // own, and writes the winner at once: a step after the line's rounds that decides a line
  // it shows (a lone quoted line above text, a heading in capitals in a run of entries).
  void DecideNeighbour(PreHTML& neighbour, const char* name, const Verdict& verdict);
  // Proposes verdict for the line, named name, in a round of its own, and writes the winner
  // at once: a step that takes the line whole with one verdict (a blank line, a form feed).
  void DecideOwn(const char* name, const Verdict& verdict) {
    DecideAlone(key_, line_, fc_, ctx_, name, verdict);
  }
  // The rounds in which detectors propose and the arbiter decides: each is a run of detectors
  // asked one after another, between steps that read what the round decided.
  enum class Round : std::uint8_t {
    TitlesAbove,     // a line of program source left open above (which ends the line's
                     // analysis), or the document's title, which the line that ends its
                     // block or front matter, or the text under it, shows
    TitlesShownBelow,  // a title that the line below it shows: a title in capitals over
                       // its body, a title in a box at the box's bottom row
    TitlesUnderRules,  // a title under the rule that closes the section above it
    NumberedRows,    // a row of a block of columns headed by numbers
    Headings,        // a heading or the document's title
    Items,           // an item of a list that no bullet marks, the lines around it
    TextKinds,       // a definition or a quotation
    CodeLines,       // a line of program source
    Scripts,         // the last line of a piece of a script or of commands one a line
    StackTraces,     // the last line of a stack trace
    IndentedLines,   // a line set in under the line above: of the example it introduces,
                     // or at the text of an entry or a bullet
    HangingEntries,  // an entry set out at a hanging position
    TitlesOverLines,  // the last line of a title wrapped over lines, joined into its first
    Bullets,         // a bullet's text, or the end of a heading's title wrapped onto the
                     // line (joined into the heading, which ends the line's analysis)
    Continuations,   // a line that goes on with the entry or definition above, or an item of
                     // a list a rule set opened
    Paragraphs,      // a paragraph opened by an indent or after a short line
    ShortLines,      // a short line, or a term over its text
    Changes,         // the lines of a run of changes one a line
    KeptLines,       // the lines of a legend, a list of names, a copyright line under its
                     // title, verses, a separator, each kept on its own line
  };
  // Asks the detectors of round asked in their order of precedence, each while the part that
  // ends its asking is undecided, then decides each part from their proposals and writes it
  // once (ProposalSlots::Settle). Returns whether the round decided the line's type.
  template <Round asked>
  bool Arbitrate();
  // Asks the detectors of round asked, as Arbitrate does, into slots, which the caller settles.
  template <Round asked>
  void Ask(ProposalSlots& slots);
  // A row of the precedence table: a detector, its round and its name.
  struct Family;
  // The detectors that propose, in their order of precedence (LineAnalyserRounds.h).
  static const Family kFamilies[];

  void Prepare();
  bool BlockDirectives();
  // A directive of a definition block, or a line of an open block, typed: tag is the line's
  // tagged type. Out of line, as most lines are neither.
  [[gnu::noinline]] bool DefinitionDirective(int tag);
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
  // Notes a mark the measure step finds on the line, for WriteMeasuredMarks.
  void NoteMark(LayoutVerb verb, LayoutStrength strength, LayoutRule rule) {
    assert(measuredCount_ < kMeasuredMarks && "the measure step finds no more marks than noted");
    measured_[measuredCount_++] = {verb, strength, rule, LineRule::None};
  }
  void NoteParagraphEnd(LineRule rule) {
    assert(measuredCount_ < kMeasuredMarks && "the measure step finds no more marks than noted");
    measured_[measuredCount_++] = {LayoutVerb::None, LayoutStrength::None, LayoutRule::None, rule};
  }
  // Writes the marks the measure step found on the line, once, in the order found: the rounds
  // after it read them. Most lines show none.
  void WriteMeasuredMarks() {
    if (measuredCount_ != 0)
      RecordMeasuredMarks();
  }
  void RecordMeasuredMarks();
  // Copies the text the words lie in, so that they outlive a change of the left-trimmed text.
  void KeepWordsApart();
  // A change bar is looked for in the analysis pass, or where the input has change bars, at
  // an edge of the line: most lines have none there and are left here.
  void ChangeBar() {
    const std::string_view tidy = View(line_.GetTidy());
    if (detectors_.changeBars &&
        (analysisPass_ || Policy(PolicyId::InputFileHasChangeBars) != 0) &&
        (tidy.starts_with("| ") || tidy.starts_with(" |") || tidy.ends_with(" |")))
      BarAtEdge();
  }
  void BarAtEdge();
  void PreformattedMark();
  void MailHeader();
  // A block of mail headers is open once a header line took a field, and a field holds text
  // only while it is marked seen: a line under no open block has none to end, and is left
  // here.
  void MailBlockEnd() {
    const Context::MailHeaderBlock& block = ctx_.MailBlock;
    if (!line_.HasFlag(kFlagMailHeader) &&
        (block.fromSeen != 0 || block.dateSeen != 0 || block.subjectSeen != 0))
      EndMailBlock();
  }
  void EndMailBlock();
  void Centring();
  bool HasTitleAfterFirstWord() const;
  int TestNumberedWord(std::string_view word, int wordIndex, int breakBefore,
                       HeadingVerdict& verdict) const;
  bool FollowsRunningText() const;
  bool SetOutOverBlank() const;
  // On a page read as a manual page (in the output pass): whether the line stands in its text,
  // set in past its subsections' names, where the tags and steps of its lists and its examples
  // stand and no heading does; whether it names a
  // subsection, set in a little over its text, which is the subsection's name whatever it
  // holds.
  bool AtManualTextColumn() const;
  bool NamesManualSubsection() const;
  // The heading detectors (the round Headings): each proposes the heading it takes the line
  // for, its type with its role (HeadingRole) and the move of the heading state that goes
  // with it, and HeadingOrBullet has the arbiter ask them in order until one takes the line.
  // NumberedHeading judges by the last word it tested: a number refused as a step of a list
  // is a refusal whose rule the bullet takes.
  void NumberedRow(const Proposer& propose) const;
  void NumberedHeading(const Proposer& propose) const;
  void AppendixHeading(const Proposer& propose) const;
  void CapitalisedHeading(const Proposer& propose) const;
  // The note of CapitalisedHeading on a title in capitals under a line of text, where the
  // pass notes it: kept out of the detector, as the capitals are read for the note alone.
  [[gnu::cold, gnu::noinline]] void NoteCapitalsUnderText(const Proposer& propose) const;
  void ManualSectionName(const Proposer& propose) const;
  // A name alone at the margin shows at the first line of the block set in under it.
  void NameOverBlock(const Proposer& propose) const {
    if (previous_ != nullptr && previous_->GetLineType() == kTypeBlank &&
        line_.GetIndent() >= kBlockUnderName && !IsBlankOrMissing(&line_))
      NameOverSetInBlock(propose);
  }
  void NameOverSetInBlock(const Proposer& propose) const;
  void ManualSubsectionName(const Proposer& propose) const;
  void ContentsTitle(const Proposer& propose) const;
  void OutlineHeading(const Proposer& propose) const;
  void MarkedTitle(const Proposer& propose) const;
  void CommentTitle(const Proposer& propose) const;
  void ChangelogEntry(const Proposer& propose) const;
  // A centred heading stands under a blank line, and is taken in the later passes alone.
  void CentredHeading(const Proposer& propose) const {
    if (!analysisPass_ && effectiveRecord_.Type() == kTypeBlank)
      CentredLineUnderBlank(propose);
  }
  void CentredLineUnderBlank(const Proposer& propose) const;
  // Notes how the document opens, and its titles set apart between blank lines, for
  // CentredHeading: in the analysis pass alone.
  void NoteOpening() {
    if (analysisPass_)
      NoteOpeningLine();
  }
  void NoteOpeningLine();
  void NoteTitleApart() {
    if (analysisPass_ && IsBlankOrMissing(previous_) && IsBlankOrMissing(next_))
      NoteLineApart();
  }
  void NoteLineApart();
  // The detectors of a title that a later line shows: each proposes the title above. Every
  // line is asked, and most show none by where they stand: the first test of each, inline
  // here, leaves such a line before the detector's own test is called.
  // A title in capitals at the margin or behind an item's mark shows in the text under the
  // blank line below it.
  void MarginTitleAbove(const Proposer& propose) const {
    if (!analysisPass_ && UnderBlankLine())
      BodyUnderMarginTitle(propose);
  }
  void BodyUnderMarginTitle(const Proposer& propose) const;
  void MarkedCapitalsAbove(const Proposer& propose) const {
    if (hasText_ && UnderBlankLine())
      TextUnderMarkedCapitals(propose);
  }
  void TextUnderMarkedCapitals(const Proposer& propose) const;
  // A box's title shows at the box's bottom row, a row of '*' or '#'.
  void TitleInBox(const Proposer& propose) const {
    const std::string_view text = LeftTrimmed(View(line_));
    if (!text.empty() && (text[0] == '*' || text[0] == '#'))
      BoxBottomRow(propose);
  }
  void BoxBottomRow(const Proposer& propose) const;
  // A block's title shows at the blank line or page break that ends the block.
  void TitleOverBlock(const Proposer& propose) const {
    if (IsPageBreakOrBlank(&line_))
      TitleOverEndedBlock(propose);
  }
  void TitleOverEndedBlock(const Proposer& propose) const;
  // A title ending in a colon shows in the text under the blank line or page break below it.
  void IntroductionAbove(const Proposer& propose) const {
    if (previous_ != nullptr && IsPageBreakOrBlank(previous_) && !IsBlankOrMissing(&line_))
      TextUnderIntroduction(propose);
  }
  void TextUnderIntroduction(const Proposer& propose) const;
  // The title of a manual shows in the date line at most kFrontLines below it, the title
  // over authors in the names under it: both within the document's first lines.
  void TitleOverFrontMatter(const Proposer& propose) const {
    if (LineNumberOf(line_.GetStartPosition()) <= kTitleLines + kFrontLines)
      DateUnderFrontMatter(propose);
  }
  void DateUnderFrontMatter(const Proposer& propose) const;
  void TitleOverAuthors(const Proposer& propose) const {
    if (LineNumberOf(line_.GetStartPosition()) <= 2 * kTitleLines)
      NameUnderTitle(propose);
  }
  void NameUnderTitle(const Proposer& propose) const;
  // A centred heading over another centred line, across a blank line, heads nothing.
  void CentredOverCentred(const Proposer& propose) const {
    if (!analysisPass_ && UnderBlankLine() && !IsBlankOrMissing(&line_))
      CentredUnderCentred(propose);
  }
  void CentredUnderCentred(const Proposer& propose) const;
  // The line has a line above it, and that line is blank.
  bool UnderBlankLine() const { return previous_ != nullptr && IsBlankOrMissing(previous_); }
  // The detectors of a title that a rule sets off.
  void RowUnderTitleAtTop(const Proposer& propose) const;
  bool IsTitleOverRowAboveSections(const PreHTML& title) const;
  // A title under a rule stands right under the rule's line.
  void TitleUnderRule(const Proposer& propose) const {
    if (previous_ != nullptr && previous_->GetLineType() == kTypeLine)
      LineUnderRule(propose);
  }
  void LineUnderRule(const Proposer& propose) const;
  // A heading in capitals noted within reach above the line (kCapitalsRunReach) may stand in
  // a run of entries that the line shows. Most lines have none noted so near: they are left
  // here.
  void WithdrawCapitalsInRun(const CapitalsNoted& noted) {
    const TextPosition& here = line_.GetStartPosition();
    for (const TextPosition& at : noted) {
      if (at.IsSet() && at.GetLine() == here.GetLine() &&
          here.GetColumn() - at.GetColumn() <= kCapitalsRunReach)
        return WithdrawCapitalsNear(noted);
    }
  }
  void WithdrawCapitalsNear(const CapitalsNoted& noted);
  // The farthest a heading in capitals of a run of entries stands above the line: three lines,
  // each across a blank one.
  static constexpr int kCapitalsRunReach = 6;
  void WithdrawCapitals(PreHTML& heading, int indent);
  void KeyPhraseHeading(const Proposer& propose) const;
  // A title set under a rule of '=' across the page: the line above it is a rule.
  void TitleUnderRuleOfEquals(const Proposer& propose) const {
    if (effectiveRecord_.Type() == kTypeLine)
      LineUnderRuleOfEquals(propose);
  }
  void LineUnderRuleOfEquals(const Proposer& propose) const;
  // The document's title stands within its first kTitleLines lines.
  void TitleAtTop(const Proposer& propose) const {
    if (LineNumberOf(line_.GetStartPosition()) <= kTitleLines)
      LineAtTop(propose);
  }
  void LineAtTop(const Proposer& propose) const;
  void EmbeddedHeading(const Proposer& propose) const;
  // What a heading of the outline, once written (type), decides of the lines above it: a
  // rule over it belongs to it, a title in capitals over a numbered section heads its group,
  // and the first heading's text may title the document.
  void AfterHeading(int type);
  bool IsEntryInitial() const;
  bool HeadingOrBullet();
  void ItemInSequence(const Proposer& propose) const;
  void Definition(const Proposer& propose) const;
  void QuotedText(const Proposer& propose) const;
  bool LooksForCode() const;
  // A line under a piece of program source whose comment or block is left open may go on
  // with it (OpenSource); under no such piece, which is most lines, nothing more is asked.
  void OpenCode(const Proposer& propose) const {
    if (previous_ != nullptr && previous_->GetCodeNesting().IsOpen()) [[unlikely]]
      OpenSource(propose);
  }
  void OpenSource(const Proposer& propose) const;
  // The steps of listings and comments, in the later passes: a fence is a row of its mark,
  // a ticked fence opens with '`', a comment's margin with '*' and a typesetting request with
  // '.'. Most lines open otherwise, and are left here.
  bool ClosesFencedListing() {
    return !analysisPass_ && line_.GetLineView().ruleMark.IsPlainRow() && FenceUnderListing();
  }
  bool FenceUnderListing();
  bool ClosesTickedListing() {
    return !analysisPass_ && line_.GetLineView().trimmed.starts_with('`') &&
           TickedFenceUnderListing();
  }
  bool TickedFenceUnderListing();
  bool CommentMargin() {
    return !analysisPass_ && View(work_.leftTrimmed).starts_with('*') && StarAtCommentMargin();
  }
  bool StarAtCommentMargin();
  bool RequestLines() {
    return !analysisPass_ && View(work_.leftTrimmed).starts_with('.') && RequestUnderRequest();
  }
  bool RequestUnderRequest();
  bool DiffLines();
  bool ContinuesCode(const CodeNesting& open) const;
  // The blank lines right above the line, count of them at most: those that stay inside the
  // region of the program source the line goes on with.
  LineSpan BlankLinesAbove(int count) const;
  void CodeSample(const Proposer& propose) const;
  // Whether the line may be the last line of a piece of a script or of a stack trace: a line
  // of a pass that marks code, under a line and over a blank line or none, outside a user's
  // region.
  bool EndsPieceOverBlank() const;
  void CommentOverCommand(const Proposer& propose) const;
  void CommandLines(const Proposer& propose) const;
  void CommentedCommands(const Proposer& propose) const;
  void CommandsOneALine(const Proposer& propose) const;
  void CommentLine(const Proposer& propose) const;
  void StackTrace(const Proposer& propose) const;
  // Proposes the lines from first down to this one as a piece of a script, each as written:
  // the lines above kept as laid out (one span), this one proposed, all under the rules
  // given; the blank line between it and a piece of script above kept with them.
  void MarkScriptLines(const Proposer& propose, PreHTML& first, LineRule lineRule,
                       LayoutRule layoutRule) const;
  void IntroducedExample(const Proposer& propose) const;
  // A line hangs under the line above only where it is set in deeper than that line, as few
  // lines are.
  void HangingByIndent(const Proposer& propose) const {
    if (effective_ != nullptr && effectiveRecord_.Indent() < current_.Indent())
      IndentedUnderAbove(propose);
  }
  void IndentedUnderAbove(const Proposer& propose) const;
  // Where the round of indented lines typed the line (typeBefore is its type before the
  // round), it hangs under the line above (HangingByIndent), which is now an entry or a
  // bullet: that line's record is retaken.
  void HangUnderIndent(int typeBefore);
  // The document's hanging positions, where it has any.
  void FixedHangingPositions(const Proposer& propose) const {
    if (fc_.RunningText().hangingPositions.count > 0)
      TextAtHangingPosition(propose);
  }
  void TextAtHangingPosition(const Proposer& propose) const;
  void OneLineEntry(const Proposer& propose) const;
  // The entries of one line over entry that take its hang: the lines over it that open with
  // a bracketed label set out as its own, each ending its paragraph; none past the first
  // line that is no such entry.
  static LineSpan OneLineEntriesAbove(PreHTML& entry);
  bool Underline();
  std::optional<Verdict> RowsUnderBullet() const;
  bool RunsOnAtMargin() const;
  void BulletContinuation(const Proposer& propose) const;
  // A title over lines ends on a plain line over a blank line; the analysis pass notes the
  // questions of every plain line.
  void QuestionOverLines(const Proposer& propose) const {
    const Statement* below = line_.GetNext();
    if (Untyped() && (analysisPass_ || (previous_ != nullptr && next_ != nullptr &&
                                        (below == nullptr || HoldsBlanksAlone(View(*below))))))
      LastLineOfQuestion(propose);
  }
  void LastLineOfQuestion(const Proposer& propose) const;
  // The second line of a centred title stands under the heading its first line became.
  void JoinCentredTitleLine(const Proposer& propose) const {
    if (previous_ != nullptr && previous_->GetLineType() == kTypeCapitalisedHeading)
      JoinSecondCentredLine(propose);
  }
  void JoinSecondCentredLine(const Proposer& propose) const;
  // A line that goes on with the heading above it (a title wrapped onto it) is joined into
  // the heading's text, and proposed as a line that is written no more. Most lines stand
  // under no heading: the type of the line above them is the one test they are put to.
  void JoinIntoHeading(const Proposer& propose) const {
    if (effective_ != nullptr && IsJoinedIntoType(effectiveRecord_.TypeAsFound()))
      JoinIntoHeadingAbove(propose);
  }
  void JoinIntoHeadingAbove(const Proposer& propose) const;
  void Continuation(const Proposer& propose) const;
  void RuleSetList(const Proposer& propose) const;
  void NewParagraph(const Proposer& propose) const;
  // A short line under a long one opens a paragraph in a document that sets no blank lines
  // between its paragraphs.
  void LongToShort(const Proposer& propose) const {
    if (Untyped() && !fc_.Switches().blankLinesBetweenParas.on)
      ShortUnderLong(propose);
  }
  void ShortUnderLong(const Proposer& propose) const;
  void ShortLine(const Proposer& propose) const;
  void ChangesOneALine(const Proposer& propose) const;
  // The rules of runs whose lines keep their breaks (ParagraphBreaks.h), as rows of the
  // arbiter's table.
  void LegendLines(const Proposer& propose) const { KeepLegendLines(fc_, line_, propose); }
  void NameLines(const Proposer& propose) const { KeepNameLines(line_, propose); }
  void SharedKeyLines(const Proposer& propose) const { KeepSharedKeyLines(line_, propose); }
  void CopyrightLine(const Proposer& propose) const { KeepCopyrightLine(line_, propose); }
  void AnnouncedLines(const Proposer& propose) const { KeepAnnouncedLines(line_, propose); }
  void VerseLines(const Proposer& propose) const { KeepVerseLines(line_, propose); }
  void SeparatorLine(const Proposer& propose) const { KeepSeparatorLine(line_, propose); }
  void Finish();
  void RollOut();
  // The phases of Classify: the line's facts, those of its text, and the last touches of a
  // line whose analysis a round or a step ended (Finish, then RollOut). Defined beside
  // Classify, their one caller, into which they are inlined: each runs on every line.
  [[gnu::always_inline]] inline bool MeasureLine();
  [[gnu::always_inline]] inline void MeasureText();
  void Close();
  void Classify();

  PreHTML& line_;
  FileControl& fc_;
  Context& ctx_;
  PreHTML::AnalysisWork& work_;
  // The analyser's right to decide its line alone (DecideOwn, the review of the layout mark):
  // a const member sees it const, and a const key is copied by none.
  StepKey key_;
  Tracker* tracker_ = nullptr;
  bool analysisPass_ = false;
  bool contentsPass_ = false;
  bool hasText_ = false;  // the line holds a byte other than a blank or a tab
  bool bulletLeftRows_ = false;  // the line opens with a bullet and left the rows above it
  Detectors detectors_;

  PreHTML* previous_ = nullptr;
  PreHTML* effective_ = nullptr;
  PreHTML* beforeEffective_ = nullptr;
  PreHTML* twoBack_ = nullptr;
  PreHTML* next_ = nullptr;
  // The views of the line and of its neighbours above and below, taken once the neighbours
  // are known (BuildContexts). They read each line as it stands; where a test weighs a line
  // above as it stood before this line's steps retyped it, it asks the type found.
  WindowLine current_;
  WindowLine previousRecord_;
  WindowLine effectiveRecord_;
  WindowLine beforeEffectiveRecord_;
  WindowLine nextRecord_;
  // A mark the measure step finds on the line itself: a layout mark, or (verb None) the end
  // of its paragraph, for the reason paragraphEnd. Left unset until found: most lines have
  // none.
  struct MeasuredMark {
    LayoutVerb verb;
    LayoutStrength strength;
    LayoutRule layoutRule;
    LineRule paragraphEnd;
  };
  // Room for every mark the measure step finds: two paragraph ends of a contents entry, the
  // mark of a change bar or of the score, and that of a mail header.
  static constexpr std::size_t kMeasuredMarks = 4;
  MeasuredMark measured_[kMeasuredMarks];
  std::uint8_t measuredCount_ = 0;
  // What the first pre-formatted scoring measured, for the review in Finish: between the two
  // no step changes the markup or tidy rendering of the line or of effective_ (a step that
  // does, joining the line into a heading, ends the analysis); the text of effective_ changes
  // only when an emphasis phrase is withdrawn (Underline).
  PreformattedMeasure scoreMeasure_;
  // The first three words of the left-trimmed text (SplitWords) and where the second and
  // third start; they lie in work_.leftTrimmed, or in work_.wordSource once it has changed.
  LineWords words_;
};

