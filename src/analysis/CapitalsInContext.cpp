#include "analysis/LineAnalyser.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "analysis/CapitalsTitles.h"
#include "analysis/LineShapes.h"
#include "analysis/WhyNotes.h"
#include "engine/Tracker.h"
#include "policy/PolicyTable.h"
#include "text/CharacterUtils.h"

// ---- Titles in capitals shown by the lines around them ----

// The titles in capitals that the line below them shows (MarginTitleAbove, MarkedCapitalsAbove),
// the headings in capitals that a run of entries around them withdraws (WithdrawCapitalsInRun)
// and the measures of the lines around a heading they share (IsShortLine, LineAbove).

// A title in capitals at the margin, set apart by blank lines, with the text of its section set
// in further below the blank line ("DATA TRANSFER" over "   The data is ..."): the document
// lays its sections out so, and the title is a heading even where the calculation turned
// headings in capitals off (the user's own "no" holds). The body shows it, so the body line
// proposes the title two lines above it as a heading, counted with the headings in capitals
// at the margin; the analysis pass counted it already. The title is no short line of text, as
// a heading has its line to itself.
void LineAnalyser::BodyUnderMarginTitle(const Proposer& propose) const {
  if (analysisPass_ || fc_.Switches().capitalisedHeadings.on ||
      fc_.Switches().capitalisedHeadings.set ||
      tracker_->Allows(Permission::CapitalisedHeadings) == 0 || previous_ == nullptr ||
      !IsBlankOrMissing(previous_))
    return;
  // The round's first row: no proposal of the round stands before it.
  PreHTML* title = AsLine(previous_->GetPrevious());
  if (title == nullptr || title->GetLineType() != kTypeUntyped)
    return;
  if (!IsBlankOrMissing(AsLine(title->GetPrevious()))) {
    if (NotesWhy(ctx_) && IsCapitalsTitleAtMargin(*title, &line_))
      Refused(propose, *title, "a title in capitals at the margin over its body, with no blank "
                               "line above it", LineRule::MarginTitleAbove);
    return;
  }
  if (!IsCapitalsTitleAtMargin(*title, &line_))
    return;
  propose(*title, Verdict()
                      .Heading(kTypeCapitalisedHeading, LineRule::MarginTitleAbove)
                      .Moves(HeadingMove::CapitalsCounted, 0)
                      .ClearsFlags(kFlagShortLine));
}

// A title in capitals behind the mark of a list item, set apart by blank lines, over text that
// starts at the mark's column or left of it ("- STATEMENTS", a blank line, "A statement is
// ..."): an item's text would go on at the column of the item's words, and no item is set apart
// over a paragraph of its own, so the mark decorates a heading in capitals, in whose text it
// stays. Only the text below shows it, so this line decides the title two lines above it; the
// analysis pass counts it with the headings in capitals, and the later passes propose it where
// those are expected, a line of its own (no short line of text).
void LineAnalyser::TextUnderMarkedCapitals(const Proposer& propose) const {
  if (!hasText_ || previous_ == nullptr || !IsBlankOrMissing(previous_) ||
      tracker_->Allows(Permission::CapitalisedHeadings) == 0)
    return;
  PreHTML* title = AsLine(previous_->GetPrevious());
  if (title == nullptr || line_.GetIndent() > title->GetIndent() ||
      !IsBlankOrMissing(AsLine(title->GetPrevious())) || propose.TypeOf(*title) != kTypeBullet)
    return;
  // The line as read: a bullet's mark is taken out of its text while it is analysed.
  const std::string_view text = Trimmed(View(title->GetRawCopy()));
  const std::string_view words = Trimmed(text.substr(std::min<std::size_t>(2, text.size())));
  if (!OpensWithItemMark(text) || words.empty())
    return;
  // A line that ends in a colon ("- PHP:") introduces the text below it: an item, no title.
  if (words.back() == ':') {
    if (NotesWhy(ctx_) && IsMarkedCapitalsTitle(*title, words))
      Refused(propose, *title, "capitals behind an item's mark that end in a colon: an item "
                               "that introduces the text below", LineRule::MarkedCapitalsAbove);
    return;
  }
  if (!IsMarkedCapitalsTitle(*title, words))
    return;
  if (OpensWithItemMark(Trimmed(View(line_))))
    return Refused(propose, *title, "capitals behind an item's mark over another item",
                   LineRule::MarkedCapitalsAbove);
  if (analysisPass_) {
    ++Statistics().capitalisedHeadings;
    (void)ctx_.Statistics.capitalisedCandidateIndents.Add(title->GetIndent());
    HeadingStateOf(fc_).NoteCapitalisedHeading(title->GetStartPosition());
    return;
  }
  if (!fc_.Switches().capitalisedHeadings.on)
    return Refused(propose, *title, "a title in capitals behind an item's mark, and headings "
                                    "in capitals are not expected");
  propose(*title, Verdict()
                      .Heading(kTypeCapitalisedHeading, LineRule::MarkedCapitalsAbove)
                      .Moves(HeadingMove::Capitals, 0)
                      .ClearsFlags(kFlagShortLine));
}

// Whether a line of length (trimmed) is a short line, with "Look for short lines" on: below
// half the page width, below three quarters of it in a simple file, or at most the "Short line
// length".
bool IsShortLine(const FileControl& fc, int length) {
  if (fc.GetInt(PolicyId::LookForShortLines) == 0)
    return false;
  const int width = fc.GetInt(PolicyId::PageWidth);
  const int shortLength = fc.GetInt(PolicyId::ShortLineLength);
  return 2 * length < width || (fc.GetInt(PolicyId::KeepItSimple) != 0 && 4 * length < 3 * width) ||
         (shortLength > 0 && length <= shortLength);
}

// The nearest line above line with text, directly above it or across one blank line; null
// when there is none. acrossBlank tells which.
PreHTML* LineAbove(const PreHTML& line, bool& acrossBlank) {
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
  const std::string_view text = line.GetLineView().trimmed;
  return !text.empty() && IsShortText(fc, text) && !EndsSentence(text, line.Characters()) &&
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
void LineAnalyser::WithdrawCapitalsNear(const CapitalsNoted& noted) {
  if (line_.GetTaggedType() != kTagNone || HoldsBlanksAlone(View(line_)))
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
  const std::string_view text = heading.GetLineView().trimmed;
  if (heading.GetIndent() != indent || !IsShortText(fc_, text))
    return;
  for (TextPosition& noted : HeadingStateOf(fc_).capitalisedHeadings) {
    if (noted.IsSet() && noted.Compare(heading.GetStartPosition()) == 0)
      noted.Reset();
  }
  if (analysisPass_) {
    --Statistics().capitalisedHeadings;
    ctx_.Statistics.capitalisedCandidateIndents.Remove(heading.GetIndent());
    ++ctx_.Statistics.capitalisedWithdrawn;
    return;
  }
  if (heading.GetLineType() != kTypeCapitalisedHeading)
    return;
  ctx_.Statistics.capitalisedIndents.Remove(heading.GetIndent());
  // Text again, a short line where it is one.
  DecideNeighbour(heading, "CapitalsInRun",
                  Verdict()
                      .Type(kTypeUntyped, LineRule::CapitalsInRun)
                      .WithFlags(kFlagShortLine,
                                 IsShortLine(fc_, heading.GetLineView().Columns())));
}
