#include "analysis/LineAnalyser.h"

#include "analysis/HeadingState.h"
#include "analysis/PreHTML.h"
#include "analysis/TextViews.h"
#include "analysis/UnderlinesAndTitles.h"
#include "engine/Tracker.h"
#include "policy/FileControl.h"
#include "policy/PolicyTable.h"
#include "text/CharacterUtils.h"
#include "text/LineRules.h"
#include "text/StatementTypes.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

// The fewest columns a centred line stands in from the running text's margin: the indent the
// centring of the line analysis asks for.
inline constexpr int kCentredInset = 6;
// How far the two margins of a centred line may differ, in columns: an author who centres by
// hand, or a formatter that rounds, leaves them a few columns apart ("Preamble" 28 columns in,
// 32 short of the text's edge).
inline constexpr int kCentredSlack = 6;

// Whether a line of text (trimmed) at indent stands centred on the running text: set in well
// from its margin, with as many columns to the text's edge as from the margin.
static bool CentredOnText(const FileControl& fc, int indent, std::string_view text) {
  const FileControl::RecognisedHeadings& measure = fc.GetRecognisedHeadings();
  const int left = indent - measure.textMargin;
  const int right = measure.textEdge - indent - CharacterCount(text);
  return left >= kCentredInset && right >= 0 && std::abs(left - right) <= kCentredSlack;
}

// The characters of drawings, formulas and code, which no title holds.
inline constexpr std::string_view kNoTitleCharacters = "|\\<>=_{}[]*#@$%^~`;";

// Whether text (trimmed) is a title in title case: each word opens with a capital or a digit,
// the short words that join them aside ("How to Apply These Terms to Your Work"), the first
// word capitalised, one word at least opening with a capital letter (a page number is no
// title) and more words capitalised than not; no sentence ending in a stop or a
// comma, no character of a drawing or of code, no letter outside ASCII to judge.
bool IsTitleCaseText(std::string_view text) {
  constexpr std::size_t kLongestJoiningWord = 4;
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
    const auto lead = static_cast<unsigned char>(word.front());
    if (lead >= 0x80)
      return false;
    if (IsAsciiUpper(word.front()) || IsAsciiDigit(word.front())) {
      ++capitalised;
      lettered = lettered || IsAsciiUpper(word.front());
    } else if (IsAsciiLower(word.front()) && !first && word.size() <= kLongestJoiningWord) {
      ++joining;
    } else {
      return false;
    }
    first = false;
  }
  return lettered && capitalised > joining;
}

// Notes how the document opens: whether its first line of text (a running header above it
// aside) is centred on the running text, or a title centred after a blank line, in capitals or
// in title case, follows one sentence alone (a note of one sentence set above a centred title
// leaves the document opening with its title, a header line or a block of them does not); and
// whether a paragraph of running text
// (two lines of text, the lower within the text's margin, not set in as a centred line is) has
// followed. The analysis pass notes nothing: the running text is measured from its statistics.
void LineAnalyser::NoteOpening() {
  HeadingState& state = HeadingStateOf(fc_);
  if (analysisPass_ || state.runningTextSeen != 0)
    return;
  const std::string_view text = Trimmed(View(line_));
  if (text.empty())
    return;
  const bool centred = CentredOnText(fc_, line_.GetIndent(), text);
  if (IsFirstText(line_)) {
    state.opensCentred = centred ? 1 : 0;
    state.linesBeforeTitle = 1;
    state.opensWithSentence = IsSentence(text) ? 1 : 0;
    return;
  }
  if (state.opensCentred != 1 && centred && state.linesBeforeTitle == 1 &&
      state.opensWithSentence != 0 &&
      IsBlankOrMissing(previous_) && (IsCapitalsTitle(line_) || IsTitleCaseText(text))) {
    state.opensCentred = 1;
    return;
  }
  ++state.linesBeforeTitle;
  if (previous_ != nullptr && !HoldsBlanksAlone(View(*previous_)) &&
      line_.GetIndent() - fc_.GetRecognisedHeadings().textMargin < kCentredInset)
    state.runningTextSeen = 1;
}

// A short title alone between blank lines, centred on the running text, in capitals or in title
// case ("TERMS AND CONDITIONS", "Preamble", "How to Apply These Terms to Your Work"), in a
// document whose first line of text, its title, is centred too and after running text has
// begun: the author sets the document's headings so, as a licence does. The lines of a title
// block under the title are no headings of their own, nor a line closed by a stop, a drawing's
// line or a line of code; the title of a contents list is left to the contents list. The
// user's own "no" to headings in capitals holds. The analysis pass takes none: the running
// text is measured from its statistics. Returns the heading type, 0 for none.
HeadingVerdict LineAnalyser::CentredHeading() {
  if (analysisPass_ || tracker_->Allows(Permission::CapitalisedHeadings) == 0 ||
      effectiveRecord_.Type() != kTypeBlank || next_ == nullptr || !IsBlankOrMissing(next_) ||
      (Policy(PolicyId::ExpectCapitalisedHeadings) == 0 &&
       fc_.IsSet(PolicyId::ExpectCapitalisedHeadings)))
    return {};
  const HeadingState& state = HeadingStateOf(fc_);
  if (state.opensCentred != 1 || state.runningTextSeen == 0)
    return {};
  const std::string_view text = Trimmed(View(line_));
  if (IsContentsTitle(text) || !CentredOnText(fc_, line_.GetIndent(), text) ||
      !(IsCapitalsTitle(line_) || IsTitleCaseText(text)))
    return {};
  return {kTypeCapitalisedHeading, LineRule::CentredHeading};
}
