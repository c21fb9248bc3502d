#include "analysis/LineAnalyser.h"

#include "analysis/HeadingState.h"
#include "analysis/PreHTML.h"
#include "analysis/TextViews.h"
#include "analysis/UnderlinesAndTitles.h"
#include "analysis/WhyNotes.h"
#include "analysis/measure/LineShape.h"
#include "engine/Tracker.h"
#include "policy/FileControl.h"
#include "policy/PolicyCalculation.h"
#include "policy/PolicyTable.h"
#include "text/CharacterClasses.h"
#include "text/CharacterUtils.h"
#include "text/LineRules.h"
#include "text/StatementTypes.h"

#include <algorithm>
#include <string_view>

// Whether a line of text (trimmed) at indent stands centred on the running text, measured in
// the columns its characters show (a wide character two).
static bool CentredOnText(const FileControl& fc, int indent, std::string_view text,
                          const CharacterSet& characters) {
  const FileControl::RecognisedHeadings& measure = fc.GetRecognisedHeadings();
  return CentredOnRunningText(measure.textMargin, measure.textEdge, indent,
                              ColumnsOf(text, characters));
}

// The characters of drawings, formulas and code, which no title holds.
inline constexpr std::string_view kNoTitleCharacters = "|\\<>=_{}[]*#@$%^~`;";

// Whether text (trimmed) is a title in title case: each word opens with a capital or a digit,
// the short words that join them aside ("How to Apply These Terms to Your Work"), the first
// word capitalised, one word at least opening with a capital letter (a page number is no
// title) and more words capitalised than not; no sentence ending in a stop or a comma, no
// character of a drawing or of code. Case is read in any script that has it; a word of a
// script without case, or opening with a symbol, leaves nothing to judge.
bool IsTitleCaseText(std::string_view text, const CharacterSet& characters) {
  constexpr int kLongestJoiningWord = 4;
  if (text.empty() || text.find_first_of(kNoTitleCharacters) != std::string_view::npos ||
      text.back() == '.' || text.back() == ',')
    return false;
  int capitalised = 0;
  int joining = 0;
  bool lettered = false;  // some capitalised word opens with a letter: no page number alone
  bool first = true;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    std::string_view word = text.substr(at, end - at);
    at = end + 1;
    while (!word.empty() && (word.front() == '"' || word.front() == '\'' || word.front() == '('))
      word.remove_prefix(1);
    if (word.empty())
      continue;
    const Character lead = characters.At(word, 0);
    if (lead.IsUpper() || lead.kind == CharClass::Digit) {
      ++capitalised;
      lettered = lettered || lead.IsUpper();
    } else if (lead.IsLower() && !first && CharacterCount(word) <= kLongestJoiningWord) {
      ++joining;
    } else {
      return false;
    }
    first = false;
  }
  return lettered && capitalised > joining;
}

// Counts, in the analysis pass, the evidence of how the document opens: its first line of
// text (a running header above it aside), where it stands, how long it is and whether it is a
// sentence, the running header above it, the next line of text after it (where it stands, how
// long it is and whether it is a title after a blank line, in capitals or in title case: a
// note of one sentence set above a centred title leaves the document opening with its title),
// and each line of text under a line of text set in less than every one before it, among which
// the calculation finds where running text begins (within the running text's margin, not set
// in as a centred line is). The calculation decides from these counts; the later passes read
// its verdicts.
void LineAnalyser::NoteOpeningLine() {
  AnalysisStatistics& census = ctx_.Statistics;
  auto& lows = census.textUnderTextLows;
  // The line of text next after the first is read whatever it stands under.
  const bool nextAfterFirst = census.firstTextLine > 0 && census.secondTextLine == 0;
  // No line of the opening comes after the first line of text under text: past it, only a
  // line set in less than every one before it is counted.
  if (!nextAfterFirst && !lows.empty() && line_.GetIndent() >= lows.back().indent)
    return;
  const std::string_view text = Trimmed(View(line_));
  if (text.empty())
    return;
  const int number = LineNumberOf(line_.GetStartPosition());
  if (IsFirstText(line_)) {
    census.firstTextLine = number;
    census.firstTextIndent = line_.GetIndent();
    census.firstTextLength = ColumnsOf(text, line_.Characters());
    census.firstTextIsSentence = IsSentence(text, line_.Characters()) ? 1 : 0;
    census.runningHeaderLine = 0;
    for (const PreHTML* above = AsLine(line_.GetPrevious()); above != nullptr;
         above = AsLine(above->GetPrevious())) {
      if (!IsBlankOrMissing(above)) {
        census.runningHeaderLine = LineNumberOf(above->GetStartPosition());
        break;
      }
    }
    return;
  }
  if (nextAfterFirst) {
    census.secondTextLine = number;
    census.secondTextIndent = line_.GetIndent();
    census.secondTextLength = ColumnsOf(text, line_.Characters());
    census.secondTextTitled =
        IsBlankOrMissing(previous_) && (IsCapitalsTitle(line_) || IsTitleCaseText(text, line_.Characters())) ? 1 : 0;
  }
  if (previous_ == nullptr || HoldsBlanksAlone(View(*previous_)))
    return;
  if (!lows.empty() && line_.GetIndent() >= lows.back().indent)
    return;
  lows.push_back({number, line_.GetIndent()});
}

// Counts, in the analysis pass, each short title alone between blank lines, in capitals or in
// title case, by where it stands and how long it is: the calculation finds how many of the
// document's titles set apart are centred on the running text, which it measures only later.
// The title of a contents list is left to the list.
void LineAnalyser::NoteLineApart() {
  constexpr int kSpan = AnalysisStatistics::kTitleApartSpan;
  const std::string_view text = Trimmed(View(line_));
  if (text.empty() || IsContentsTitle(text) || !(IsCapitalsTitle(line_) || IsTitleCaseText(text, line_.Characters())))
    return;
  const int length = ColumnsOf(text, line_.Characters());
  if (length >= kSpan || line_.GetIndent() >= kSpan)
    return;
  AnalysisStatistics& census = ctx_.Statistics;
  (void)census.titlesApart.Add(line_.GetIndent() * kSpan + length);
  if (census.firstTitlesApartCount < AnalysisStatistics::kFirstTitlesApart)
    census.firstTitlesApart[static_cast<std::size_t>(census.firstTitlesApartCount++)] = {
        LineNumberOf(line_.GetStartPosition()), line_.GetIndent(), length};
}

// The most that the middles of two lines of a centred title differ by, in half columns: each
// line is centred to a column, rounded either way.
inline constexpr int kCentredPairSlack = 3;

// Whether second, the line under first, goes on with a title centred over two lines: it stands
// over a blank line, centred on the same middle as first, in capitals or in title case
// ("GNU GENERAL PUBLIC LICENSE" over "TERMS AND CONDITIONS FOR COPYING, DISTRIBUTION AND
// MODIFICATION"), set in from the margin, wider than the running text's inset allows a centred
// line alone. Lines of a passage that share a margin share no middle.
static bool IsSecondCentredLine(const PreHTML& first, const PreHTML& second) {
  if (IsBlankOrMissing(&second) || !IsBlankOrMissing(AsLine(second.GetNext())) ||
      second.GetIndent() == first.GetIndent())
    return false;
  const std::string_view top = Trimmed(View(first));
  const std::string_view text = Trimmed(View(second));
  const int middles = 2 * first.GetIndent() + ColumnsOf(top, first.Characters()) -
                      (2 * second.GetIndent() + ColumnsOf(text, second.Characters()));
  return second.GetIndent() > 0 && std::abs(middles) <= kCentredPairSlack &&
         (IsCapitalsTitle(second) || IsTitleCaseText(text, second.Characters()));
}

// The second line of a title centred over two lines is joined into the heading the first line
// became (CentredHeading), and proposed as joined. The heading was taken only over a blank line
// or over a line that IsSecondCentredLine accepts, so the test here repeats the heading's and
// refuses nothing.
void LineAnalyser::JoinSecondCentredLine(const Proposer& propose) const {
  if (analysisPass_ || !Untyped() || previous_ == nullptr ||
      previous_->GetLineType() != kTypeCapitalisedHeading ||
      !previous_->GetFacts().centredHeading ||
      !IsSecondCentredLine(*previous_, line_))
    return;
  JoinInto(*previous_, line_);
  propose(line_, Verdict().Type(kTypeNull, LineRule::JoinedIntoHeading));
}

// Whether the pass has taken a heading of the text's outline: a numbered or underlined
// heading, or one placed in the outline (the document's title at the top is none).
static bool HeadingOfTheTextAbove(const HeadingState& state) {
  return state.headingAccepted != 0 || state.underlinedHeadings > 0 || state.lastHeadingType != 0;
}

// A centred heading over another centred line with one blank line between heads no text of its
// own: it closes the text above ("END OF TERMS AND CONDITIONS" over "How to Apply These
// Terms") or is a line of a centred block (an author over an address). The centred line
// below withdraws it; the line stays centred text.
void LineAnalyser::CentredUnderCentred(const Proposer& propose) const {
  PreHTML* heading = AsLine(previous_->GetPrevious());
  if (heading == nullptr || propose.TypeOf(*heading) != kTypeCapitalisedHeading ||
      !heading->GetFacts().centredHeading ||
      !CentredOnText(fc_, line_.GetIndent(), Trimmed(View(line_)), line_.Characters()))
    return;
  propose(*heading, Verdict().Type(kTypeUntyped, LineRule::CentredOverCentred));
}

// A short title alone between blank lines, or centred over two lines, centred on the running
// text, in capitals or in title
// case ("TERMS AND CONDITIONS", "Preamble", "How to Apply These Terms to Your Work"), in a
// document whose first line of text, its title, is centred too and after running text has
// begun: the author sets the document's headings so, as a licence does. In a document whose
// sections are numbered or underlined, a centred line above the first heading of the text is a
// heading only where the text titles its sections centred too; else it is a line of the block
// at the top (an author, "All Rights Reserved" under a copyright). The lines of a title
// block under the title are no headings of their own, nor a line closed by a stop, a drawing's
// line or a line of code; the title of a contents list is left to the contents list. The
// user's own "no" to headings in capitals holds. The analysis pass takes none: the running
// text is measured from its statistics. Returns the heading type, 0 for none.
void LineAnalyser::CentredLineUnderBlank(const Proposer& propose) const {
  if (analysisPass_ || tracker_->Allows(Permission::CapitalisedHeadings) == 0 ||
      effectiveRecord_.Type() != kTypeBlank || next_ == nullptr ||
      !(IsBlankOrMissing(next_) || IsSecondCentredLine(line_, *next_)) ||
      fc_.Switches().capitalisedHeadings.RuledOut())
    return;
  const auto titleShape = [this] {
    const std::string_view text = Trimmed(View(line_));
    return !IsContentsTitle(text) &&
           CentredOnText(fc_, line_.GetIndent(), text, line_.Characters()) &&
           (IsCapitalsTitle(line_) || IsTitleCaseText(text, line_.Characters()));
  };
  const FileControl::RecognisedHeadings& reading = fc_.GetRecognisedHeadings();
  if (reading.centredHeadings == 0 || reading.runningTextBegins == 0 ||
      LineNumberOf(line_.GetStartPosition()) < reading.runningTextBegins) {
    if (NotesWhy(ctx_) && titleShape())
      Refused(propose,
              reading.centredHeadings == 0
                  ? "the document neither opens with a centred title nor sets most of its "
                    "titles apart centred"
                  : "above where running text begins",
              LineRule::CentredHeading);
    return;
  }
  const ReadingSwitches& switches = fc_.Switches();
  const bool otherKind = switches.numberedHeadings.on || switches.underlinedHeadings.on;
  if (otherKind && reading.centredSections == 0 && !HeadingOfTheTextAbove(HeadingStateOf(fc_))) {
    if (NotesWhy(ctx_) && titleShape())
      Refused(propose,
              "above the first heading of the text, whose sections are numbered or "
              "underlined, not titled centred: a line of the block at the top",
              LineRule::CentredHeading);
    return;
  }
  if (titleShape())
    propose(line_, Verdict()
                       .Heading(kTypeCapitalisedHeading, LineRule::CentredHeading)
                       .As(HeadingRole::Outline)
                       .Fact(&LineFacts::centredHeading));
}
