#include "analysis/LineAnalyser.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "analysis/BulletWords.h"
#include "analysis/DrawingMarks.h"
#include "analysis/EmphasisMarks.h"
#include "analysis/HeadingChecks.h"
#include "analysis/HeadingDetection.h"
#include "analysis/LineShapes.h"
#include "analysis/SourceShapes.h"
#include "analysis/TermLines.h"
#include "analysis/UnderlinesAndTitles.h"
#include "analysis/ReferenceEntries.h"
#include "analysis/TextViews.h"
#include "engine/Tracker.h"
#include "policy/PolicyTable.h"
#include "text/CharacterUtils.h"

// ---- Steps 30-41: definitions, quotations, paragraphs, rows and continuations ----

void LineAnalyser::Definition(const Proposer& propose) const {
  if (tracker_->Allows(Permission::Definitions) == 0 || !detectors_.definitions)
    return;
  bool candidate = false;
  const char* refusal = nullptr;
  const int type =
      TestDefinitionLine(fc_, line_, effectiveRecord_.TypeAsFound(), &candidate, &refusal);
  if (refusal != nullptr)
    Refused(propose, refusal, LineRule::Definition);
  if (!candidate)
    return;
  // A candidate is marked as one even where a user's region keeps it from being a definition.
  const Verdict marked = Verdict().SetsFlags(kFlagDefinitionCandidate);
  if (type != kTypeDefinition)
    return propose(line_, marked);
  return propose(line_, marked.Type(kTypeDefinition, LineRule::Definition));
}

void LineAnalyser::QuotedText(const Proposer& propose) const {
  if (tracker_->Allows(Permission::QuotedText) == 0 ||
      Policy(PolicyId::LookForQuotedText) == 0 || !Untyped())
    return;
  constexpr std::size_t kQuoteSpan = 10;
  const std::string_view text = line_.GetLineView().trimmed;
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
    return Refused(propose, "a '>' after an arrow or a tag, no quotation mark");
  const bool marked = quote != std::string_view::npos && quote <= 4 &&
                      static_cast<int>(quote) < line_.GetFirstWordLength();
  const bool opens = !text.empty() && (text[0] == '!' || text[0] == ']');
  if (!marked && !opens)
    return;
  if (text.size() == 1 && effectiveRecord_.Type() != kTypeQuoted &&
      (next_ == nullptr || next_->IsEmpty()))
    return Refused(propose, "a quotation mark alone, under no quoted line and over no line");
  return propose(line_, Verdict().Type(kTypeQuoted, LineRule::QuotedText));
}

// The single bullet character a line's first word is, or 0.
static char SingleBulletChar(const FileControl& fc, const LineWords& words) {
  if (words.first.size() != 1 || fc.IsBulletChar(words.first[0]) == 0)
    return 0;
  return words.first[0];
}

// Where a label's line would have ended with the first word of the line set in under it put
// on it (the reach the calculation weighs against the running text's edge: a line that could
// not take the word was wrapped), or -1 where the two lines are no label's text running on as
// prose: the word would have fitted within the width of the two lines, the label's text on its
// line is a word alone (a title in two words over its text) or ends in a colon (a sentence
// announcing the block set in under it), the line below opens with no word (a mark, a bracket,
// code), or either line parts its text into columns. A line that happens to start at the
// column of a word above it (a title over its text, a command over the lines of its block, the
// head of a table over its rows) is so told from a paragraph. The label is marked as one
// (IsMarkedLabel) and its text runs on from it after one blank, as a sentence does
// ("Abstract: This note ..."): a label set apart from its
// text by a gap is a term of two-column text, and a number over a title wrapped under its
// words numbers a section; those are weighed by their own steps. labelLine and hangLine are
// the lines as they stand, labelEnd and hangEnd the columns after their last non-blank bytes,
// label the words of the label's line (left-trimmed).
// Whether word is marked as a label: it ends in a colon, opens with a mark (a dash, a bracket,
// a star), or is in capitals. A plain word opens a sentence, whose next line set in under its
// second word continues an entry of a list one a line, not a label's text.
static bool IsMarkedLabel(std::string_view word, const CharacterSet& characters) {
  if (word.empty())
    return false;
  if (word.back() == ':' || !characters.At(word, 0).IsLetter())
    return true;
  int capitals = 0;
  for (const Character c : CharactersOf(word, characters)) {
    if (c.IsLower())
      return false;
    capitals += c.IsUpper() ? 1 : 0;
  }
  return capitals >= 2;
}

static int HangReach(std::string_view labelLine, int labelEnd, const LineWords& label,
                     std::string_view hangLine, int hangEnd, std::string_view hangWord,
                     const CharacterSet& characters) {
  const int reach = labelEnd + 1 + static_cast<int>(hangWord.size());
  if (hangWord.empty() || !IsAsciiLetterOrDigit(static_cast<unsigned char>(hangWord[0])) ||
      reach <= std::max(labelEnd, hangEnd) || label.thirdColumn < 0 ||
      label.secondColumn != static_cast<int>(label.first.size()) + 1 ||
      IsAsciiDigit(static_cast<unsigned char>(label.first[0])) ||
      !IsMarkedLabel(label.first, characters))
    return -1;
  const std::string_view labelText = Trimmed(
      LeftTrimmed(labelLine).substr(static_cast<std::size_t>(label.secondColumn)));
  if (labelText.empty() || labelText.back() == ':')
    return -1;
  const bool columns = labelText.find(kColumnGap) != std::string_view::npos ||
                       Trimmed(hangLine).find(kColumnGap) != std::string_view::npos;
  return columns ? -1 : reach;
}

void LineAnalyser::IndentedUnderAbove(const Proposer& propose) const {
  if (!Untyped() || fc_.RunningText().paragraphOffset >= 0 || effective_ == nullptr)
    return;
  const WindowLine& eff = effectiveRecord_;
  if (eff.Indent() >= current_.Indent() || eff.IsBulletAsFound())
    return;
  // The indentation of program source follows its nesting: a statement under an "if" is no
  // hanging paragraph.
  if (effective_->HasFlag(kFlagSampleCode) || line_.HasFlag(kFlagSampleCode))
    return;
  if (!(eff.TypeAsFound() == kTypeUntyped || eff.TypeAsFound() == kTypeLine ||
        eff.TypeAsFound() == kTypeDefinition || eff.TypeAsFound() == kTagLine ||
        eff.RolledOutAsFound()))
    return;
  const LineWords words = WordsOf(View(*effective_));
  if (words.secondColumn < 0 || eff.Indent() + words.secondColumn != current_.Indent())
    return;
  // A contents entry that ends in its page number is complete: a deeper entry below it
  // ("7. References ..... 6" over "   7.1. Normative ..... 6") is no continuation of it.
  if (EndsInDotLeaderPageNumber(View(*effective_)))
    return Refused(propose, "set in under a contents entry that ends in its page number");
  // The lines of a drawing line up under each other's strokes, not under the text after a
  // label: its first stroke is no bullet and its box no hanging paragraph.
  if (IsStrokeWord(words.first) || HoldsDrawingMark(View(*effective_)) ||
      HoldsDrawingMark(View(line_)))
    return Refused(propose, "set in under a stroke or beside a mark of a drawing");
  // A row of cells under a label ("*    N1|3 |  |", the letters of an axis written down the
  // side of a grid) belongs to its grid: the label is no bullet, the rows no paragraph.
  if (HoldsCellRow(View(*effective_)) || HoldsCellRow(View(line_)))
    return Refused(propose, "set in under or as a row of cells of a grid");
  const char bullet = SingleBulletChar(fc_, words);
  if (bullet == 0 || InUserRegion()) {
    if (Policy(PolicyId::LookForHangingParagraphs) == 0)
      return Refused(propose, "set in under a label, and hanging paragraphs are not looked for");
    if (beforeEffectiveRecord_.RolledOutAsFound() &&
        beforeEffectiveRecord_.TypeAsFound() != kTypeBlank)
      return Refused(propose, "set in under a label that follows a line kept as laid out");
    const char first = work_.leftTrimmed.CharAt(0);
    if (first == '=' || first == '-')
      return Refused(propose, "set in under a label, opening with '=' or '-'");
    const bool hangs =
        eff.TypeAsFound() == kTypeUntyped || eff.TypeAsFound() == kTypeDefinition ||
        (eff.RolledOutAsFound() && (beforeEffectiveRecord_.TypeAsFound() == kTypeBlank ||
                                    beforeEffectiveRecord_.TypeAsFound() == kTypeUntyped));
    if (!hangs)
      return Refused(propose, "set in under a label of a line that hangs no paragraph");
    propose(*effective_, Verdict().Type(kTypeHangingParagraph, LineRule::HangingByIndent));
    propose(line_, Verdict().Type(kTypeHangingContinuation, LineRule::HangingByIndent));
    // Its own review found an entry of one line untyped and may have marked it pre-formatted
    // (a label and a URL apart read as two columns); as an entry it is text, as a hanging line
    // always is.
    if (const LineSpan entries = OneLineEntriesAbove(*effective_); !entries.Empty())
      propose(entries, Verdict()
                           .Type(kTypeHangingParagraph, LineRule::OneLineEntryHangs)
                           .Text(LayoutRule::HangingEntry));
    if (analysisPass_) {
      CalculationStatistics named = Statistics();
      ++named.hangingParas;
      named.hangingIndents.Add(current_.Indent());
      const int reach = HangReach(View(*effective_), effectiveRecord_.LastNonBlankColumn(),
                                  words, View(line_), current_.LastNonBlankColumn(),
                                  words_.first, line_.Characters());
      if (reach >= 0)
        ctx_.Statistics.hangReaches.Add(reach);
    }
    return;
  }
  if (tracker_->Allows(Permission::Lists) == 0 || Policy(PolicyId::LookForBullets) == 0)
    return Refused(propose, "set in under a bullet's mark, and bullets are not looked for here");
  propose(*effective_, Verdict().Type(kTypeBullet, LineRule::BulletByIndent));
  propose(line_, Verdict().Type(kTypeBulletContinuation, LineRule::BulletByIndent));
  if (analysisPass_)
    Statistics().bulletChars.Add(static_cast<unsigned char>(bullet));
}

void LineAnalyser::HangUnderIndent(int typeBefore) {
  if (Type() != typeBefore)
    effectiveRecord_.Retake();
}

void LineAnalyser::TextAtHangingPosition(const Proposer& propose) const {
  if (InUserRegion() || words_.first.empty() ||
      Policy(PolicyId::LookForHangingParagraphs) == 0)
    return;
  const ReadingColumns& hanging = fc_.RunningText().hangingPositions;
  if (hanging.count <= 0 || words_.secondColumn < 0 ||
      words_.secondColumn <= static_cast<int>(words_.first.size()) + 3 ||
      !hanging.Holds(current_.Indent() + words_.secondColumn))
    return;
  // A stroke of a drawing that happens to stand at a hanging position is no label.
  if (IsStrokeWord(words_.first) || HoldsDrawingMark(View(line_)))
    return Refused(propose, "a stroke or a mark of a drawing before a hanging position",
                   LineRule::HangingPosition);
  propose(line_, Verdict().Type(kTypeHangingParagraph, LineRule::HangingPosition));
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

// The columns of a line that opens with a word and a text after blanks ("    E010    Out of
// memory"); false for any other line.
static bool FindWordLabel(std::string_view text, BracketLabel& out) {
  const std::size_t start = text.size() - LeftTrimmed(text).size();
  const std::size_t end = text.find(' ', start);
  if (start >= text.size() || end == std::string_view::npos)
    return false;
  const std::size_t column = text.find_first_not_of(' ', end);
  if (column == std::string_view::npos)
    return false;
  out.indent = static_cast<int>(start);
  out.labelEnd = static_cast<int>(end);
  out.textColumn = static_cast<int>(column);
  return true;
}

// Whether line opens as the next entry of the list whose entry is entry: its first word and
// its text stand at entry's indent and text column, and the word is set apart from the text
// as a label is, by two blanks or more, or it ends in the mark that closes entry's label ("10:
// Quantized" under "9:  LSF coefficients").
static bool SharesWordLabelColumns(const PreHTML& line, const PreHTML& entry) {
  const std::string_view text = View(line);
  const std::string_view entryText = View(entry);
  BracketLabel label;
  BracketLabel shape;
  if (!FindWordLabel(text, label) || !FindWordLabel(entryText, shape) ||
      label.indent != shape.indent || label.textColumn != shape.textColumn)
    return false;
  const char mark = text[static_cast<std::size_t>(label.labelEnd) - 1];
  const char entryMark = entryText[static_cast<std::size_t>(shape.labelEnd) - 1];
  return label.textColumn - label.labelEnd >= 2 ||
         (!IsAsciiLetterOrDigit(mark) && mark == entryMark);
}

// An entry of one line in a list of hanging entries has no second line to show its hang: it
// takes the treatment of the hanging entry above it. The walk up to that entry is taken only
// for a line that opens with a bracketed label and ends its paragraph, or for one whose next
// line is no line of its own text (the paragraph ends, or a line at the same indent follows):
// such a line hangs when it opens as the next entry of the hanging entry above it ("E010
// Out of memory" between codes with notes), its label set apart by two blanks or more.
void LineAnalyser::OneLineEntry(const Proposer& propose) const {
  if (!Untyped() || Policy(PolicyId::LookForHangingParagraphs) == 0)
    return;
  BracketLabel entry;
  if (FindBracketLabel(View(line_), entry)) {
    if (!EndsParagraph(next_))
      return;
    const PreHTML* neighbour = HangingEntryAbove(line_);
    if (neighbour == nullptr || !TakesHangOf(line_, entry, *neighbour))
      return Refused(propose, "a bracketed label with no hanging entry above laid out alike",
                     LineRule::OneLineEntryHangs);
    return propose(line_, Verdict().Type(kTypeHangingParagraph, LineRule::OneLineEntryHangs));
  }
  // The label of such an entry is set apart from its text by two blanks or more, where the
  // writer ends the label of a hanging paragraph.
  if (line_.HasFlag(kFlagUserRegion) || !FindWordLabel(View(line_), entry) ||
      entry.textColumn - entry.labelEnd < 2 ||
      (!EndsParagraph(next_) && nextRecord_.Indent() != current_.Indent()))
    return;
  // Under an entry with a bracketed label, only a bracketed label opens an entry (above).
  const PreHTML* neighbour = HangingEntryAbove(line_);
  BracketLabel bracketed;
  if (neighbour != nullptr && (!HasFixedLayout(line_) || HasFixedLayout(*neighbour)) &&
      !FindBracketLabel(View(*neighbour), bracketed) && SharesWordLabelColumns(line_, *neighbour))
    return propose(line_, Verdict().Type(kTypeHangingParagraph, LineRule::AlignedEntryHangs));
  Refused(propose, "a word set apart from its text with no hanging entry above laid out alike",
          LineRule::AlignedEntryHangs);
}

// Entries of one line that open a list take the treatment of the first hanging entry below
// them. The walk stops at the first line that is no such entry.
LineSpan LineAnalyser::OneLineEntriesAbove(PreHTML& entry) {
  LineSpan entries = LineSpan::Under(entry);
  const PreHTML* reached = &entry;
  int place = 0;
  for (PreHTML* above = EntryLineAbove(entry); above != nullptr;
       above = EntryLineAbove(*above)) {
    BracketLabel label;
    if (above->GetLineType() != kTypeUntyped || !FindBracketLabel(View(*above), label) ||
        !TakesHangOf(*above, label, entry))
      break;
    for (; reached != above; reached = AsLine(reached->GetPrevious()))
      ++place;
    entries.Add(place);
  }
  return entries;
}

bool LineAnalyser::Underline() {
  if (!detectors_.underlines)
    return false;
  // An underline that turns out pre-formatted withdraws an emphasis phrase closing on the
  // line, which puts its marks back into the text of lines above.
  if (line_.GetOutputMark(kEmphasisEndMark) != 0)
    scoreMeasure_.ForgetLineAbove();
  // A row under the document's title at the top goes with the title: it ranks before the
  // rule the underline test makes of it.
  ProposalSlots slots(line_);
  TestUnderlineLine(fc_, ctx_.Statistics, line_, beforeEffectiveRecord_, effectiveRecord_,
                    current_, nextRecord_, static_cast<int>(words_.first.size()),
                    Proposer(slots, fc_, "Underline", 1));
  const Proposal* type = slots.Own().Pick(DecisionPart::Type);
  // The pick is asked again only where the row under the title may have proposed since.
  if (type != nullptr && type->value.type == kTypeLine) {
    RowUnderTitleAtTop(Proposer(slots, fc_, "RowUnderTitleAtTop", 0));
    type = slots.Own().Pick(DecisionPart::Type);
  }
  const bool underlinesAbove = type != nullptr && type->value.type == kUnderlinesPrevious;
  slots.Settle(fc_, ctx_);
  return underlinesAbove;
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

// A line under a bullet, set in as its text would be, whose columns the line below it repeats
// ("value    meaning" over "0        nothing is kept") is the first row of a table under the
// bullet, not its text: it stays untyped and laid out, so that its rows are written as rows
// instead of being run into the bullet's sentence. The rows below follow it as laid out.
std::optional<Verdict> LineAnalyser::RowsUnderBullet() const {
  if (next_ == nullptr || !AreRowsAlike(line_, *next_))
    return std::nullopt;
  // Rows at the indent of the bullet itself are more items of its list, not a table in it.
  const PreHTML* bullet = BulletOver(effective_);
  if (bullet == nullptr || current_.Indent() <= bullet->GetIndent())
    return std::nullopt;
  return Verdict()
      .Type(kTypeUntyped, LineRule::RowsUnderBullet)
      .Proposed(std::max(line_.GetLayoutMark().strength, LayoutStrength::Block),
                LayoutRule::RowsUnderBullet);
}

// A numbered item set in from the running text's margin whose line is filled to the text's
// edge, no sentence ended, runs on at the margin directly below it ("  11. THE LEDGER IS KEPT
// FREE OF CHARGE, AND NO KEEPER" over "ANSWERS FOR ITS ERRORS."): the author wrapped the
// item's text as running text, as a licence sets its clauses. A line at the margin under a
// short item, or under one that ends its sentence, starts text of its own.
bool LineAnalyser::RunsOnAtMargin() const {
  constexpr int kEdgeSlack = 8;
  const int edge = fc_.GetRecognisedHeadings().textEdge;
  const int type = effectiveRecord_.TypeAsFound();
  if (effective_ == nullptr || effective_ != previous_ || edge <= 0 ||
      type < kTypeNumberedBullet || type > kTypeUpperRomanBullet ||
      current_.Indent() != fc_.GetRecognisedHeadings().textMargin ||
      effectiveRecord_.Indent() <= current_.Indent())
    return false;
  const std::string_view item = Trimmed(View(effective_->GetRawCopy()));
  return !item.empty() &&
         effectiveRecord_.Indent() + static_cast<int>(item.size()) >= edge - kEdgeSlack &&
         std::string_view(".:;!?").find(item.back()) == std::string_view::npos;
}

void LineAnalyser::BulletContinuation(const Proposer& propose) const {
  if (!Untyped() || InUserRegion())
    return;
  const WindowLine& eff = effectiveRecord_;
  const int indent = current_.Indent();
  if (eff.IsBulletAsFound() || eff.IsBulletBlankLineAsFound()) {
    if (const std::optional<Verdict> rows = RowsUnderBullet())
      return propose(line_, *rows);
  }
  if (eff.IsBulletAsFound()) {
    // A bullet that ends in its page number after a dot leader is a contents entry ("D.
    // Changes .... 53"), whole on its line: the entry below it is no continuation.
    if (effective_ != nullptr && EndsInDotLeaderPageNumber(View(*effective_)))
      return Refused(propose, "under a bullet that is a contents entry, whole on its line");
    bool continues = indent >= eff.Indent() && eff.Indent() >= 0;
    if (eff.TypeAsFound() != kTypeBulletContinuation && eff.TypeAsFound() != kTypeBulletBlankWithComment &&
        fc_.Switches().blankLinesBetweenParas.on && indent == 0 &&
        eff.Indent() == fc_.RunningText().paragraphOffset)
      continues = true;
    if (!continues) {
      if (RunsOnAtMargin())
        return propose(line_,
                       Verdict().Type(kTypeBulletContinuation, LineRule::ItemRunsOnAtMargin));
      return Refused(propose, "under a bullet, set out left of it");
    }
    return propose(line_, Verdict().Type(kTypeBulletContinuation, LineRule::BulletContinuation));
  }
  if (!eff.IsBulletBlankLineAsFound())
    return;
  const PreHTML* bullet = BeforeBulletBlankLines(effective_);
  if (bullet == nullptr)
    return;
  const int type = bullet->GetLineType();
  if (IsMarkedBulletType(type)) {
    const LineWords words = WordsOf(View(*bullet));
    if (words.secondColumn < 0 || words.thirdColumn < 0)
      return Refused(propose, "under a bullet across a blank line, the bullet's text of one "
                              "word");
    const int textColumn = bullet->GetIndent() + static_cast<int>(words.first.size()) +
                           words.thirdColumn - words.secondColumn;
    if (textColumn != indent + 4)
      return Refused(propose, "under a bullet across a blank line, away from its text's column");
    return propose(line_, Verdict().Type(kTypeBulletContinuation, LineRule::BulletTextAfterBlank));
  }
  if ((type == kTypeBulletContinuation || type == kTypeBulletBlankWithComment) &&
      bullet->GetIndent() == indent)
    return propose(line_, Verdict().Type(kTypeBulletContinuation, LineRule::BulletContinuationAfterBlank));
  Refused(propose, "under a bullet's blank line, a line at no indent of the bullet's text above",
          LineRule::BulletContinuationAfterBlank);
}

// The heading level (0-5) of a numbered or underlined heading type, else -1.
static int JoinLevel(int type) {
  if (IsLevelHeadingType(type))
    return type - kTypeHeading1;
  if (IsUnderlinedHeadingType(type))
    return type - kTypeUnderlinedHeading1;
  return -1;
}

static void AppendJoined(TextString& into, const TextString& text) {
  into.AppendChar(' ');
  into.Append(text);
}

void JoinInto(PreHTML& heading, PreHTML& line) {
  AppendJoined(heading, line);
  AppendJoined(heading.GetMarkup(), line.GetMarkup());
  AppendJoined(heading.GetTidy(), line.GetTidy());
  AppendJoined(heading.GetPlain(), line.GetPlain());
  AppendJoined(heading.GetRawCopy(), line.GetRawCopy());
  line.SetEmpty();
  line.GetMarkup().SetEmpty();
  line.GetTidy().SetEmpty();
  line.GetPlain().SetEmpty();
  heading.ForgetView();
  line.ForgetView();
}

// A title wrapped over lines is known only at its last line, when the line after it shows the
// title ends: its first line was refused as a heading that runs on into its text and stayed
// text or became a numbered item. A question ends so three lines down; where the document's
// numbered sections are questions, any title of two to five lines. The first line is proposed
// as the heading, the heading the state saw last, and the lines under it are joined into its
// title. The analysis pass counts the questions that end under a numbered section for that
// verdict.
void LineAnalyser::LastLineOfQuestion(const Proposer& propose) const {
  if (analysisPass_ && Untyped())
    NoteSectionQuestion(ctx_, line_);
  if (analysisPass_ || !Untyped() || previous_ == nullptr || next_ == nullptr)
    return;
  // A title over lines ends on this line over a blank line, and asks a question unless the
  // document's numbered sections are questions (IsTitleOverLines): a line that fails either
  // ends no title, whatever stands above it, and the lines above are not walked.
  if (!IsBlankLine(line_.GetNext()) || (fc_.GetRecognisedHeadings().questionSections == 0 &&
                                        !EndsAsQuestion(Trimmed(View(line_)))))
    return;
  // The block above: lines of text up to the line set apart above.
  constexpr int kMostLinesAbove = 4;
  PreHTML* first = previous_;
  int lines = 2;
  while (lines <= kMostLinesAbove && !IsBlankLine(first->GetPrevious())) {
    PreHTML* above = AsLine(first->GetPrevious());
    if (above == nullptr || HoldsBlanksAlone(View(*above)))
      return Refused(propose, "the last line of a question over a block set apart by no line");
    first = above;
    ++lines;
  }
  PreHTML* second = AsLine(first->GetNext());
  if (second == nullptr || !IsTitleOverLines(ctx_, fc_, *first, *second, line_, lines))
    return Refused(propose, "the last line of a question over a blank line, its block above no "
                            "title over lines");
  // The title is a heading of its number's depth.
  const int type = kTypeHeading1 + first->GetSectionDepth();
  // A question over three lines is one in any document; the rest are titles of a list of
  // questions.
  constexpr int kQuestionLines = 3;
  const LineRule rule = lines == kQuestionLines && EndsAsQuestion(Trimmed(View(line_)))
                            ? LineRule::QuestionOverLines
                            : LineRule::SectionTitleOverLines;
  propose(*first, Verdict()
                      .Heading(type, rule)
                      .Moves(HeadingMove::Taken, 0)
                      .ClearsFlags(kFlagMailHeader));
  constexpr Verdict kJoined = Verdict().Type(kTypeNull, LineRule::JoinedIntoHeading);
  for (PreHTML* joined = second; joined != &line_; joined = AsLine(joined->GetNext())) {
    JoinInto(*first, *joined);
    propose(*joined, kJoined);
  }
  JoinInto(*first, line_);
  propose(line_, kJoined);
}

void LineAnalyser::JoinIntoHeadingAbove(const Proposer& propose) const {
  if (!Untyped() || previous_ == nullptr || previousRecord_.TypeAsFound() == kTypeHeaderNull)
    return;
  const WindowLine& eff = effectiveRecord_;
  // A contents entry that ends in its page number is whole: the line below is an entry of its
  // own ("Footnotes ..... 179" under "16.8  Equal-cost multipath ..... 178").
  if (EndsInDotLeaderPageNumber(View(*effective_)))
    return Refused(propose, "under a heading that is a contents entry, whole on its line");
  const LineWords words = WordsOf(View(*effective_));
  if (words.secondColumn < 0)
    return Refused(propose, "under a heading of one word, which has no title's column to go on "
                            "at", LineRule::JoinedIntoHeading);
  const int column = eff.Indent() + words.secondColumn;
  const int indent = current_.Indent();
  // The end of a numbered title wrapped onto this line belongs to the heading, at the title's
  // column or at the number's, though it starts with a capital.
  const bool titleTail = IsLevelHeadingType(eff.TypeAsFound()) && effective_ == previous_ &&
                         IsWrappedTitleTail(*effective_, line_, column);
  if (!titleTail && std::abs(column - indent) >= 2)
    return Refused(propose, "under a heading, away from its title's column");
  if (!titleTail && !IsContentsHeadingType(eff.TypeAsFound())) {
    // A wrapped title goes on at its title's column; text set one column short of it is the
    // body of a numbered item whose number is one digit narrower than its neighbours' (the
    // "means ..." under "1.5. \"Term\"" as under "1.10. \"Term\"").
    const std::string_view opening = View(work_.leftTrimmed);
    const bool lowerStart = !opening.empty() &&
                            line_.Characters().At(opening, 0).IsLower() && indent == column;
    const bool bothUpper =
        line_.HasNoLowerCase() && effective_->HasNoLowerCase() && indent <= column;
    if (!(lowerStart || bothUpper) || eff.TypeAsFound() == kTypeNull ||
        eff.TypeAsFound() == kTypeIgnored)
      return Refused(propose, "by a heading's title column, opening neither in small letters "
                              "at the column nor in capitals under capitals: the body under "
                              "the heading, no part of its title");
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
    return Refused(propose, "under lines written no more with no heading over them",
                   LineRule::JoinedIntoHeading);
  const int level = JoinLevel(heading->GetLineType());
  if (analysisPass_) {
    if (level >= 0)
      ++ctx_.Statistics.headings[static_cast<std::size_t>(level)].joinedLines;
    return;
  }
  if (level >= 0 &&
      fc_.GetRecognisedHeadings().headings[static_cast<std::size_t>(level)].noJoin != 0)
    return Refused(propose, "the end of a heading's title, and the headings of its level join "
                            "no lines");
  JoinInto(*heading, line_);
  propose(line_, Verdict().Type(kTypeNull, LineRule::JoinedIntoHeading));
}

void LineAnalyser::Continuation(const Proposer& propose) const {
  // A line of code continues no paragraph, as it opens none (HangingByIndent).
  if (!Untyped() || line_.HasFlag(kFlagSampleCode))
    return;
  const WindowLine& eff = effectiveRecord_;
  const int indent = current_.Indent();
  const int offset = fc_.RunningText().paragraphOffset;
  const Verdict continues = Verdict().Type(kTypeHangingContinuation, LineRule::HangingContinuation);
  switch (eff.TypeAsFound()) {
    case kTypeHangingParagraph: {
      const LineWords words = WordsOf(View(*effective_));
      if (indent > 0 && !InUserRegion() && words.secondColumn >= 0 &&
          eff.Indent() + words.secondColumn == indent)
        return propose(line_, continues);
      // A line at the entry's indent that opens with a label of its own, its text at the
      // entry's text column, is the next entry ("E011    Line too long" under "E010    Out of
      // memory").
      if (indent > 0 && eff.Indent() == indent && !SharesWordLabelColumns(line_, *effective_))
        return propose(line_, continues);
      return Refused(propose, "under a hanging entry, neither at its text's column nor at its "
                              "indent without a label of its own");
    }
    case kTypeHangingContinuation:
      if (indent > 0 && eff.Indent() == indent)
        return propose(line_, continues);
      return Refused(propose, "under a line of a hanging paragraph, at another indent");
    case kTypeDefinition:
    case kTypeDefinitionContinuation: {
      const bool goesOn = indent >= eff.Indent() ||
                          (eff.TypeAsFound() == kTypeDefinitionContinuation && indent == 0 &&
                           eff.Indent() == offset);
      if (!goesOn)
        return Refused(propose, "under a definition, set out left of it");
      if (!InUserRegion() && line_.GetLayoutMark().strength < LayoutStrength::Loose)
        return propose(line_, Verdict().Type(kTypeDefinitionContinuation,
                                             LineRule::DefinitionContinuation));
      // In a user's region the definition above is plain text.
      if (InUserRegion() && eff.TypeAsFound() == kTypeDefinition && previous_ != nullptr)
        return propose(*previous_, Verdict().Type(kTypeUntyped, LineRule::DefinitionInUserRegion));
      return Refused(propose, "under a definition, a line laid out or in a user's region");
    }
    default:
      return;
  }
}

void LineAnalyser::RuleSetList(const Proposer& propose) const {
  if (fc_.GetRuleSet() == 0 || tracker_->openListCount <= 0)
    return;
  if (Type() == kTypeBlank)
    return propose(line_, Verdict().Type(kTypeBulletBlank, LineRule::RuleSetList));
  if (!Untyped())
    return;
  // The line of a list item's tag is the item's bullet, of the kind its bullet word gives.
  int type = kTypeBulletContinuation;
  if (effectiveRecord_.Type() == kTagListItem) {
    const int bullet = TidyBulletLine(fc_, ctx_, line_, 1, 1, 1, work_.scratch);
    if (bullet != 0)
      type = bullet;
  }
  return propose(line_, Verdict().Type(type, LineRule::RuleSetList));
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

void LineAnalyser::NewParagraph(const Proposer& propose) const {
  if (!Untyped() || Policy(PolicyId::LookForWhiteSpace) == 0)
    return;
  const WindowLine& eff = effectiveRecord_;
  const int indent = current_.Indent();
  const int offset = fc_.RunningText().paragraphOffset;
  const bool blankLines = fc_.Switches().blankLinesBetweenParas.on;
  const bool shifted = (indent != eff.Indent() && eff.TypeAsFound() != kTypeNewParagraph && offset >= 1 &&
                        previous_ != nullptr) ||
                       (!blankLines && eff.TypeAsFound() == kTypeNewParagraph && indent == eff.Indent());
  if (!shifted || !(eff.Indent() == 0 || eff.Indent() == offset))
    return;
  const int previousType = previousRecord_.TypeAsFound();
  if (!(previous_ != nullptr && (previousType == kTypeIgnored || previousType == kTypeHeaderNull ||
                                 previousType == kTypeNull)) &&
      !OpensParagraphAfter(eff.TypeAsFound()))
    return Refused(propose, "set in under a line after which no paragraph opens");
  if (indent < 1 || indent > 9)
    return Refused(propose, "set in at the margin or more than nine columns in");
  if (next_ != nullptr) {
    const int nextIndent = nextRecord_.Indent();
    const bool nextBack = nextIndent < indent && nextIndent >= 0;
    const bool allEqual = nextIndent == indent && indent == offset && offset >= 1;
    if (!nextBack && !allEqual)
      return Refused(propose, "set in over a line set in as far or further: no paragraph's "
                              "first line");
  }
  return propose(line_, Verdict().Type(
      eff.TypeAsFound() == kTypeHangingParagraph ? kTypeHangingContinuation : kTypeNewParagraph,
      LineRule::IndentOpensParagraph));
}

void LineAnalyser::ShortUnderLong(const Proposer& propose) const {
  if (!Untyped() || fc_.Switches().blankLinesBetweenParas.on || next_ == nullptr ||
      effective_ == nullptr)
    return;
  const int limit = Policy(PolicyId::PageWidth) * 2 / 3;
  const auto length = [](const PreHTML& line) {
    return static_cast<int>(line.GetLineView().trimmed.size());
  };
  if (length(line_) >= limit || length(*effective_) <= limit)
    return;
  // Lines of a table or another laid-out block differ in length by their cells; no paragraph
  // ends between them.
  if (line_.HasFlag(kFlagPreformatted) && line_.GetLayoutMark().Firm())
    return Refused(propose, "a short line under a long one, both of a laid-out block",
                   LineRule::AfterShortLine);
  return propose(*next_, Verdict().Type(kTypeNewParagraph, LineRule::AfterShortLine));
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
      IsShortLine(fc, above->GetLineView().Columns()))
    return false;
  if (!line.GetLineView().last.IsLetter() || line.HasFlag(kFlagPreformatted) ||
      next.HasFlag(kFlagPreformatted) || next.GetIndent() != line.GetIndent() ||
      (next.GetLineType() != kTypeUntyped && next.GetLineType() != kTagNone))
    return false;
  const std::string_view below = next.GetLineView().trimmed;
  const std::string_view firstWord = below.substr(0, below.find(' '));
  if (firstWord.empty() || IsShortLine(fc, next.GetLineView().Columns()) ||
      !EveryCharacter(firstWord, next.Characters(), [](Character c) { return c.IsLower(); }))
    return false;
  const bool wordsAlone = std::all_of(text.begin(), text.end(), [](char c) {
    return IsAsciiLetterOrDigit(c) || c == ' ' || c == '-' || c == '\'';
  });
  return wordsAlone && std::count(text.begin(), text.end(), ' ') + 1 >= kSentenceStartWords &&
         text.find("  ") == std::string_view::npos && !ShowsCodeSign(text) &&
         ReadsAsProse(below);
}

void LineAnalyser::ShortLine(const Proposer& propose) const {
  const std::string_view text = line_.GetLineView().trimmed;
  if (!IsShortLine(fc_, line_.GetLineView().Columns())) {
    if (next_ != nullptr &&
        IsTermOverText(line_, effective_, *next_, Policy(PolicyId::PageWidth)))
      return propose(line_, Verdict().EndsParagraph(LineRule::TermOverText));
    return;
  }
  if (next_ != nullptr && BreaksSentenceOff(fc_, text, line_, effective_, *next_))
    return Refused(propose, "a short line that breaks a sentence off, which the line under it "
                            "goes on with");
  propose(line_, Verdict().SetsFlags(kFlagShortLine));
}
