#include "analysis/LayoutRules.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "analysis/CodeListings.h"
#include "analysis/DrawingMarks.h"
#include "analysis/EmphasisMarks.h"
#include "analysis/WindowLine.h"
#include "analysis/LineShapes.h"
#include "analysis/SourceShapes.h"
#include "analysis/PreHTML.h"
#include "analysis/Proposal.h"
#include "analysis/TextViews.h"
#include "analysis/measure/RuleMark.h"
#include "engine/Context.h"
#include "engine/Tracker.h"
#include "policy/FileControl.h"
#include "policy/PolicyCalculation.h"
#include "policy/PolicyTable.h"
#include "policy/TextClassification.h"
#include "text/CharacterUtils.h"
#include "text/StatementTypes.h"
#include "text/TextString.h"
#include "text/WordScans.h"

// ---- Pre-formatted score ----

// The indent from which a line counts as deeply indented for the pre-formatted score.
static int DeepIndent(const FileControl& fc) {
  const int last = LastIndentPosition(fc);
  return last < 0 ? 6 : last + 4;
}


// The previous line is the (roll-out) underline of a numbered or underlined heading.
static bool UnderlinesHeading(const PreHTML& line) {
  const PreHTML* above = AsLine(line.GetPrevious());
  if (above == nullptr || !above->HasFlag(kFlagUnderlined))
    return false;
  return IsLevelHeadingType(above->GetLineType()) || IsUnderlinedHeadingType(above->GetLineType());
}

// An untyped line right after a roll-out line, both deeply indented: the block goes on. The
// line itself is looked at first: most lines are not deeply indented, and the line above is
// then not looked up. Inlined: it is asked twice for every line scored.
[[gnu::always_inline]] static inline bool FollowsRollOutLine(const PreHTML& line,
                                                             int deepIndent) {
  if (!IsUntyped(line.GetLineType()) || line.GetIndent() < deepIndent)
    return false;
  const PreHTML* above = AsLine(line.GetPrevious());
  return above != nullptr && above->HasFlag(kFlagRollOut) && above->GetIndent() >= deepIndent;
}

// Whether line, set left of the deep indent, opens a paragraph of prose: it opens with a
// letter (no number or mark of an item of a legend) and reads as a sentence with no gap of two
// blanks in it, and the line below it goes on at its indent as a sentence. Such a line a line
// apart from a display set deep (an opening paragraph under a block of centred title lines)
// does not go on with the display.
static bool OpensProse(const PreHTML& line, int deepIndent) {
  const std::string_view text = Trimmed(View(line.GetTidy()));
  if (line.GetIndent() >= deepIndent || !line.GetLineView().first.IsLetter() ||
      text.find("  ") != std::string_view::npos || !ReadsAsProse(text))
    return false;
  const PreHTML* next = AsLine(line.GetNext());
  return next != nullptr && next->GetIndent() == line.GetIndent() &&
         ReadsAsProse(View(next->GetTidy()));
}

static void CountRun(LayoutCounts& counts, int run) {
  counts.runs2 += run >= 2;
  counts.runs3 += run >= 3;
  counts.runs4 += run >= 4;
  counts.runs5 += run >= 5;
  counts.longest = std::max(counts.longest, run);
}

// Counts the runs of two blanks and more in the block of bytes at, whose blanks are blanks.
// open is the length of a run that reached the end of the block before; a run that reaches the
// end of this block is left open in it.
static void CountPairedBlanks(LayoutCounts& counts, std::string_view text, std::size_t at,
                              std::uint64_t blanks, int& open) {
  if (open > 0 && (blanks & 1) == 0) {
    CountRun(counts, open);
    open = 0;
  }
  // The blanks beside another, over the edges of the block too.
  const std::uint64_t before = at > 0 && text[at - 1] == ' ' ? 1 : 0;
  const std::uint64_t after = at + 64 < text.size() && text[at + 64] == ' ' ? 1ULL << 63 : 0;
  std::uint64_t paired = blanks & ((blanks << 1) | before | (blanks >> 1) | after);
  while (paired != 0) {
    const int start = std::countr_zero(paired);
    const int length = std::countr_one(paired >> start);
    const std::uint64_t run = length == 64 ? ~0ULL : ((1ULL << length) - 1) << start;
    paired &= ~run;
    if (start == 0 && open > 0) {
      open += length;
    } else {
      if (open > 0)
        CountRun(counts, open);
      open = length;
    }
    if (start + length < 64) {
      CountRun(counts, open);
      open = 0;
    }
  }
}

LayoutCounts CountLayout(std::string_view text) {
  // Counted in locals (the result's memory may alias the text's bytes). The text is read in
  // blocks of 64 bytes: their blanks and marks are words of bits, so a lone blank between
  // words and a byte of a word cost nothing of their own.
  LayoutCounts local;
  int marks = 0;
  const std::size_t size = text.size();
  const char* bytes = text.data();
  // Inside a run of '+' that follows a letter or digit ("C++", "a+b"): a name or a sum, no
  // corner of a drawing.
  bool wordPlus = false;
  // A lone blank, the run between two words, adds only to the longest run.
  bool anyBlank = false;
  int open = 0;
  for (std::size_t at = 0; at < size; at += 64) {
    const ByteBlock block(bytes + at, size - at);
    const std::uint64_t blanks = block.Equal(' ');
    anyBlank = anyBlank || blanks != 0;
    CountPairedBlanks(local, text, at, blanks, open);
    std::uint64_t found = block.Equal('|') | block.Equal('+') | block.Equal('-') | block.Equal('=');
    while (found != 0) {
      const std::size_t i = at + static_cast<std::size_t>(std::countr_zero(found));
      found &= found - 1;
      const char c = bytes[i];
      // Set at every mark, so that it holds for the '+' before this one (the only byte it is
      // read after).
      wordPlus = c == '+' && i > 0 &&
                 (IsAsciiLetterOrDigit(bytes[i - 1]) || (bytes[i - 1] == '+' && wordPlus));
      const bool hasNext = i + 1 < size;
      marks += c == '|';
      marks += c == '+' && hasNext && !wordPlus;
      marks += c != '+' && hasNext && bytes[i + 1] == c;
    }
  }
  if (open > 0)
    CountRun(local, open);
  if (anyBlank)
    CountRun(local, 1);
  local.marks = marks;
  return local;
}

static int LayoutScoreForParagraphs(const LayoutCounts& n, int indent, int width, bool justified) {
  const int base = 2 * indent > width ? 2 : (indent > 20 || 3 * indent > width) ? 1 : 0;
  int value = 7;
  if (justified) {
    if (n.runs5 < 3 && n.marks < 4)
      value = n.runs5 >= 5 ? 7 : (n.runs4 < 3 && n.runs5 < 2) ? base : 3;
  } else if (n.runs3 < 3 && n.marks < 4) {
    value = n.runs2 >= 5 ? 7 : (n.runs2 < 4 && n.runs3 < 2) ? base : 3;
  }
  return n.longest >= 6 ? 9 : value;
}

static int LayoutScoreForRegions(const LayoutCounts& n, int indent, int width, bool justified) {
  const int base = 2 * indent > width ? 4 : 3 * indent > width ? 3 : indent <= 20 ? 0 : 2;
  const bool fewWideGaps = justified ? n.runs5 < 2 : n.runs3 < 2;
  const bool spaced = justified ? n.runs4 >= 3 : n.runs2 >= 4;
  const int value = !fewWideGaps || spaced ? 7 : base;
  return n.longest >= 3 ? 7 : value;
}

// The layout counts of the line's markup, from measure when it holds them.
static LayoutCounts MeasuredLayout(const TextString& markup, PreformattedMeasure* measure) {
  if (measure != nullptr && measure->layoutTaken)
    return measure->layout;
  const LayoutCounts counts = CountLayout(Trimmed(View(markup)));
  if (measure != nullptr) {
    measure->layoutTaken = true;
    measure->layout = counts;
  }
  return counts;
}

// BlankAlignmentRatio of the tidy renderings of a line and previous, from measure when it
// was taken against previous.
static void MeasuredAlignment(const TextString& tidy, const PreHTML& previous,
                              PreformattedMeasure* measure, double& ratio, int& runs) {
  if (measure != nullptr && measure->alignedWith == &previous) {
    ratio = measure->alignmentRatio;
    runs = measure->alignmentRuns;
    return;
  }
  BlankAlignmentRatio(tidy.GetText(), previous.GetTidy().GetText(), ratio, runs);
  if (measure != nullptr) {
    measure->alignedWith = &previous;
    measure->alignmentRatio = ratio;
    measure->alignmentRuns = runs;
  }
}

// IsMostlySymbols of the text of previous, from measure when it was taken of previous.
static bool MeasuredSymbols(const PreHTML& previous, PreformattedMeasure* measure) {
  if (measure != nullptr && measure->symbolsOf == &previous)
    return measure->mostlySymbols;
  const bool symbols = IsMostlySymbols(previous.GetText());
  if (measure != nullptr) {
    measure->symbolsOf = &previous;
    measure->mostlySymbols = symbols;
  }
  return symbols;
}

int PreHTML::PreformattedScore(FileControl& fc, const PreHTML* previous, int mode,
                               PreformattedMeasure* measure) const {
  const int indent = std::max(indent_, 0);
  const int length = std::max(lineLength_, 0);
  if (indent + length > fc.GetInt(PolicyId::MaxLengthOfCandidateTableLines) ||
      HasFlag(kFlagUserHtml) ||
      (taggedType_ >= kTagAlarmDefinition && taggedType_ <= kTagGraphDefinition))
    return 0;
  const int deep = DeepIndent(fc);
  const int type = GetLineType();

  int score = 0;
  bool aligned = false;  // a strong sign already: the alignment is not weighed
  if (previous != nullptr) {
    if (type == kTypeBlank && previous->GetLineType() == kTypeBlank)
      return 0;
    // A line back at (or left of) the sentence that introduced the example above it, or one
    // that reads as prose, has left the example: the example's mark does not carry over to it.
    const bool leavesExample =
        previous->GetExampleIndent() >= 0 &&
        (indent_ <= previous->GetExampleIndent() || ReadsAsProse(View(tidy_)));
    if (previous->HasFlag(kFlagRollOut) && !leavesExample) {
      score = UnderlinesHeading(*previous)
                  ? 0
                  : std::max(ScoreOf(previous->GetLayoutMark().strength) - 2, 0);
      const int firstPosition = fc.GetIndentPositions().positions[0];
      if (IsUntyped(type) && previous->GetIndent() >= deep && previous->GetIndent() == indent_ &&
          firstPosition < indent_) {
        score = std::max(score, 7);
      } else if (!IsUntyped(type) && indent_ >= deep && score <= 3) {
        score = 3;
      }
      aligned = score > 6;
    } else {
      const PreHTML* above = AsLine(previous->GetPrevious());
      if (FollowsRollOutLine(*previous, deep) ||
          (above != nullptr && FollowsRollOutLine(*above, deep) && !OpensProse(*this, deep)))
        score = 3;
    }
    if (!aligned) {
      double ratio = 0.0;
      int runs = 0;
      MeasuredAlignment(tidy_, *previous, measure, ratio, runs);
      if (ratio > 0.8 && runs > 4)
        score += 3;
    }
  }

  const LayoutCounts counts = MeasuredLayout(markup_, measure);
  const int width = fc.GetInt(PolicyId::PageWidth);
  const bool justified = fc.GetInt(PolicyId::TextJustification) == 4;
  const int layout = mode == 0 ? LayoutScoreForParagraphs(counts, indent, width, justified)
                               : LayoutScoreForRegions(counts, indent, width, justified);
  score = std::max(score, layout);

  // A line of symbols under another is a piece of a diagram.
  if (fc.GetInt(PolicyId::LookForDiagrams) != 0 && score < 5 && previous != nullptr &&
      MeasuredSymbols(*previous, measure)) {
    if (IsMostlySymbols(tidy_.GetText()))
      return 7;
    if (GetLineView().trimmed.size() == 1)
      return 5;
  }
  return score;
}

// ---- Bars in the words of a sentence ----

// The marks CountLayout counts for the '|' of text (one a bar, one more for a bar doubled),
// when every '|' stands in a word that holds a letter or a digit and none meets a rule
// character; -1 when any '|' stands otherwise (alone between blanks, at a stroke).
static int WordBarMarks(std::string_view text) {
  int marks = 0;
  std::size_t at = text.find('|');
  while (at != std::string_view::npos) {
    std::size_t start = at;
    while (start > 0 && text[start - 1] != ' ')
      --start;
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ')
      ++end;
    const std::string_view word = text.substr(start, end - start);
    if (std::none_of(word.begin(), word.end(), [](char c) { return IsAsciiLetterOrDigit(c); }))
      return -1;
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (word[i] != '|')
        continue;
      if ((i > 0 && IsAsciiRuleChar(word[i - 1])) ||
          (i + 1 < word.size() && IsAsciiRuleChar(word[i + 1])))
        return -1;
      marks += 1 + (i + 1 < word.size() && word[i + 1] == '|' ? 1 : 0);
    }
    at = text.find('|', end);
  }
  return marks;
}

bool LaidOutByWordBarsAlone(FileControl& fc, const PreHTML& line, const PreHTML* previous,
                            PreformattedMeasure* measure) {
  const std::string_view markup = Trimmed(View(line.GetMarkup()));
  if (markup.find('|') == std::string_view::npos || !ReadsAsProse(View(line.GetTidy())))
    return false;
  const int barMarks = WordBarMarks(markup);
  if (barMarks <= 0)
    return false;
  // The line scored again with the counts of its markup less its bars.
  PreformattedMeasure withoutBars;
  withoutBars.layoutTaken = true;
  withoutBars.layout = MeasuredLayout(line.GetMarkup(), measure);
  withoutBars.layout.marks = std::max(withoutBars.layout.marks - barMarks, 0);
  return line.PreformattedScore(fc, previous, 0, &withoutBars) <= 0;
}

// ---- Roll-out mark ----

// Puts the mark back where its markup stands (from column on, else anywhere in the line).
static void RestoreMark(PreHTML& line, int columnIndex, int markIndex, int markupIndex) {
  const TextString* mark = line.pGetOwnedText(markIndex);
  const TextString* markup = line.pGetOwnedText(markupIndex);
  if (mark == nullptr || markup == nullptr || markup->IsEmpty())
    return;
  const int column = std::max(line.GetOutputMark(columnIndex), 0);
  int at = -1;
  if (!line.Find(column, markup->GetText(), &at, 1, 0) &&
      !line.Find(0, markup->GetText(), &at, 1, 0))
    return;
  (void)line.ReplaceSpan(at, markup->GetLength(), mark->GetText());
}

// Withdraws the emphasis phrase that closes on line: its closing markup here and its opening
// markup on the nearest line above that holds a phrase start.
static void WithdrawEmphasis(PreHTML& line) {
  RestoreMark(line, kEmphasisEndColumn, kEmphasisEndText, kEmphasisClosingText);
  line.SetOutputMark(kEmphasisEndMark, 0);
  line.SetOutputMark(kEmphasisEndColumn, -1);
  // The lines above are those of the window; the count guards against a link cycle.
  constexpr int kWindowLines = 40;
  PreHTML* above = AsLine(line.GetPrevious());
  for (int i = 0; above != nullptr && i < kWindowLines; ++i, above = AsLine(above->GetPrevious())) {
    if (above->GetOutputMark(kEmphasisStartMark) == 0)
      continue;
    RestoreMark(*above, kEmphasisStartColumn, kEmphasisStartText, kEmphasisOpeningText);
    above->SetOutputMark(kEmphasisStartMark, 0);
    above->SetOutputMark(kEmphasisStartColumn, -1);
    return;
  }
}

void PreHTML::AfterRollOut(FileControl& fc) {
  if (GetOutputMark(kEmphasisEndMark) != 0) {
    static constexpr const char* kWithdrawn =
        "INFO: Ignoring potential emphasis phrase because it overlaps preformatted text";
    if (Context* ctx = fc.pGetContext())
      ReportLineMessage(*ctx, kWithdrawn, 7);
    else
      fc.ReportMessage(kWithdrawn, 7);
    WithdrawEmphasis(*this);
  }
  // A line rolled out continues no bullet: the writer records the type through its own path.
  if (GetLineType() == kTypeBulletContinuation)
    Record(Verdict().Type(kTypeUntyped, LineRule::RollOutEndsBullet));
}

// How far above a mail-header roll-out line the review looks for the rest of its header.
static constexpr int kMailHeaderReach = 4;

bool IsLayoutType(int type) {
  switch (type) {
    case kTypeUntyped:
    case kTypeNewParagraph:
    case kTypeHangingParagraph:
    case kTypeHangingContinuation:
    case kTypeDefinition:
    case kTypeDefinitionContinuation:
      return true;
    default:
      return false;
  }
}

// True when labels holds three words or more, apart by runs of two blanks or more, and each
// starts at a column where a word of row starts.
static bool StartsWordAt(std::string_view text, std::size_t i) {
  return i < text.size() && text[i] != ' ' && (i == 0 || text[i - 1] == ' ');
}

static bool WordsStartUnder(std::string_view labels, std::string_view row, int fewest = 3) {
  int words = 0;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (!StartsWordAt(labels, i))
      continue;
    const bool apart = i < 2 || labels[i - 2] == ' ' || words == 0;
    if (!apart)
      continue;  // a word of a label of several words: only a label's first word must line up
    if (!StartsWordAt(row, i))
      return false;
    ++words;
  }
  return words >= fewest;
}

// Whether text holds strokes and nothing else ("|        |", "+--+   |"): a line of a drawing,
// never the row of a table under its top rule.
static bool IsDrawnWithStrokesAlone(std::string_view text) {
  bool stroke = false;
  for (std::size_t at = text.find_first_not_of(' '); at != std::string_view::npos;) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (!IsStrokeWord(text.substr(at, end - at)))
      return false;
    stroke = true;
    at = text.find_first_not_of(' ', end);
  }
  return stroke;
}

// How far above a line with a drawing mark the review looks for the first line of its block,
// and how many lines above that block, up to a blank line, may be the drawing's first lines.
// Together they stay well inside the window, whose lines are still to be written.
static constexpr int kDrawingBlockReach = 24;
static constexpr int kDrawingOpeningLines = 6;
// More words in a row than this make a line a sentence, which opens no drawing.
static constexpr int kDrawingWordRun = 6;

// Whether a line that no roll-out mark took can be a first line of the drawing below it: a
// plain line or a rule, of few words in a row (a title, a legend, the top of a box drawn with
// '_' or '/').
static bool CanOpenDrawing(const PreHTML& line) {
  const int type = line.GetLineType();
  if (!IsLayoutType(type) && type != kTypeLine)
    return false;
  if (line.HasFlag(kFlagUserRegion | kFlagUserHtml | kFlagMailHeader))
    return false;
  return LongestWordRun(View(line)) <= kDrawingWordRun;
}

// A line holding a drawing mark makes its roll-out block a drawing. The lines between the
// block's first line and the blank line above it (its title, a legend, the top of a box that
// scores as a rule or as text) are drawn with it, when they are few and none of them reads as
// a sentence: the whole paragraph stays one block as laid out. Proposes each of those lines,
// the nearest first, as the messages of their marks are written in that order.
static void JoinDrawingOpening(const Proposer& propose, const PreHTML& marked) {
  if (!HoldsDrawingMark(View(marked)))
    return;
  const PreHTML* top = &marked;
  for (int n = 0;; ++n) {
    PreHTML* above = AsLine(top->GetPrevious());
    if (above == nullptr || above->GetLineType() == kTypeBlank)
      return;
    if (!above->HasFlag(kFlagRollOut))
      break;
    if (n == kDrawingBlockReach)
      return;
    top = above;
  }
  PreHTML* opening[kDrawingOpeningLines] = {};
  int count = 0;
  for (PreHTML* above = AsLine(top->GetPrevious());; above = AsLine(above->GetPrevious())) {
    if (above == nullptr || above->GetLineType() == kTypeBlank)
      break;
    if (count == kDrawingOpeningLines || above->HasFlag(kFlagRollOut) || !CanOpenDrawing(*above))
      return;
    opening[count++] = above;
  }
  for (int i = 0; i < count; ++i) {
    opening[i]->SetFlag(kFlagUnderlined, false);
    propose(*opening[i], Verdict()
                             .Type(kTypeUntyped, LineRule::OpensDrawing)
                             .Kept(LayoutStrength::Block, LayoutRule::OpensDrawing));
  }
  // The block's first line taken for the underline of the line above it ("*=====*" under a
  // title) is drawn with that line again: as an underline it would not be written at all.
  if (count > 0 && top->GetLineType() == kTypeHeaderNull)
    propose(*AsLine(opening[0]->GetNext()), Verdict().Type(kTypeUntyped, LineRule::OpensDrawing));
}

// An arrow head alone on the line directly above a drawing's first line ('^' over the 'k' of
// a cross of keys), standing over a mark of that line, is the drawing's own top line: apart,
// it would run into the sentence above or stand as a paragraph of its own, and the drawing
// would lose its shape. Proposes the line above first, where it is such a line.
static void ArrowHeadAbove(const Proposer& propose, const PreHTML& first) {
  PreHTML* above = AsLine(first.GetPrevious());
  if (above == nullptr || above->HasFlag(kFlagRollOut | kFlagUserRegion | kFlagUserHtml) ||
      !IsLayoutType(above->GetLineType()))
    return;
  const std::string_view head = View(above->GetTidy());
  const std::size_t at = head.find_first_not_of(' ');
  if (at == std::string_view::npos || head[at] != '^' ||
      head.find_first_not_of(' ', at + 1) != std::string_view::npos)
    return;
  const std::string_view marks = View(first.GetTidy());
  if (at >= marks.size() || marks[at] == ' ')
    return;
  propose(*above, Verdict()
                      .Type(kTypeUntyped, LineRule::OpensDrawing)
                      .Kept(LayoutStrength::Block, LayoutRule::ArrowHeadOverDrawing));
}

// Proposes the lines above a block's first line that the block takes in. A rule drawn under a caption that follows a blank line
// belongs to the block below it. A rule that opens a paragraph directly above a roll-out line
// of strokes alone is the top edge of a drawing (the frame of a flow chart drawn with dashes):
// as a horizontal rule it would drop its characters. A row of labels over a drawing, after a
// blank line, whose every word starts where a word of the drawing's first line starts, belongs
// to the drawing ("Service    Critical" over "Request => Action"). Each rule weighs lines of
// other types than the others: one holds at most.
static void TakenIntoBlock(const Proposer& propose, const PreHTML& line) {
  PreHTML* rule = AsLine(line.GetPrevious());
  PreHTML* caption = rule != nullptr ? AsLine(rule->GetPrevious()) : nullptr;
  if (caption == nullptr || rule->HasFlag(kFlagRollOut))
    return;
  const int ruleType = rule->GetLineType();
  const PreHTML* blank = AsLine(caption->GetPrevious());
  if (blank != nullptr && (ruleType == kTypeLine || ruleType == kTypeHeaderNull) &&
      caption->GetLineType() == kTypeUntyped && blank->GetLineType() == kTypeBlank) {
    propose(*rule, Verdict().Kept(LayoutStrength::Block, LayoutRule::CaptionOverBlock));
    propose(*caption, Verdict().Kept(LayoutStrength::Caption, LayoutRule::CaptionOverBlock));
    return;
  }
  if (caption->GetLineType() != kTypeBlank)
    return;
  if (ruleType == kTypeLine && !rule->GetFacts().pageWideRule &&
      IsDrawnWithStrokesAlone(View(line)))
    return propose(*rule, Verdict()
                              .Type(kTypeUntyped, LineRule::RuleInDrawnBlock)
                              .Kept(LayoutStrength::Block, LayoutRule::RuleOpensDrawing));
  if (ruleType == kTypeUntyped && HoldsDrawnArrow(View(line)) &&
      WordsStartUnder(View(*rule), View(line)))
    propose(*rule, Verdict().Kept(LayoutStrength::Caption, LayoutRule::LabelsOverDrawing));
}

// The fewest words of a laid-out line that must each start under a word of the line above it
// for that line to be taken as the row its columns are set under.
static constexpr int kRowWordsUnder = 3;

bool EveryWordStartsUnder(std::string_view text, std::string_view row, std::size_t from,
                          int fewest) {
  int words = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    if (!StartsWordAt(text, i))
      continue;
    if (!StartsWordAt(row, i))
      return false;
    ++words;
  }
  return words >= fewest;
}

// A line that opens its paragraph directly over a block's first line, at the same indent,
// holding a run of blanks between its words and reading as no sentence, is a row of the
// block when every word of the block's first line starts where one of its words starts: the
// values below are set in its columns ("input:    U+0061 U+0073 U+0062" over
// "pattern:              U+0073 U+0062"). Its own gaps may be too narrow to score as laid
// out; apart, it would run on as text and the columns would lose the row they are set under.
static void RowOverColumns(const Proposer& propose, const PreHTML& first) {
  PreHTML* row = AsLine(first.GetPrevious());
  if (row == nullptr || row->HasFlag(kFlagRollOut | kFlagUserRegion | kFlagUserHtml |
                                     kFlagMailHeader) ||
      row->GetLineType() != kTypeUntyped || row->GetIndent() != first.GetIndent())
    return;
  const PreHTML* above = AsLine(row->GetPrevious());
  if (above != nullptr && !IsBlankOrFormFeed(above))
    return;
  const std::string_view text = Trimmed(View(*row));
  if (text.find("  ") == std::string_view::npos || ReadsAsProse(text) ||
      !EveryWordStartsUnder(View(first), View(*row), 0, kRowWordsUnder))
    return;
  propose(*row, Verdict().Kept(LayoutStrength::Block, LayoutRule::RowOverColumns));
}

// A table's head: a row of column heads opening its paragraph, a rule directly under it from
// the row's first column, one blank line, and a laid-out row whose cells (apart by runs of two
// blanks or more) each start where a head starts ("Name      Range", "------", "",
// "\"PT_MODE\"  MODEID"). The rule and the blank line are lines of the table: as a horizontal
// rule and a paragraph break they cut the head from its rows, and the head, left alone, was
// written as text. Proposes the rule and the blank line above first, where they are such lines.
static void HeadOverRows(const Proposer& propose, const PreHTML& first) {
  PreHTML* blank = AsLine(first.GetPrevious());
  if (blank == nullptr || blank->GetLineType() != kTypeBlank || blank->HasFlag(kFlagRollOut))
    return;
  PreHTML* rule = AsLine(blank->GetPrevious());
  if (rule == nullptr || rule->GetLineType() != kTypeLine ||
      rule->GetIndent() != first.GetIndent())
    return;
  const PreHTML* head = AsLine(rule->GetPrevious());
  if (head == nullptr || head->GetLineType() != kTypeUntyped || !head->HasFlag(kFlagRollOut) ||
      head->HasFlag(kFlagUserRegion | kFlagUserHtml | kFlagMailHeader) ||
      head->GetIndent() != first.GetIndent())
    return;
  const PreHTML* above = AsLine(head->GetPrevious());
  if (above != nullptr && !IsBlankOrFormFeed(above))
    return;
  constexpr int kFewestColumns = 2;
  if (View(*rule).size() < View(*head).size() ||
      !WordsStartUnder(View(first), View(*head), kFewestColumns))
    return;
  propose(*rule, Verdict()
                     .Type(kTypeUntyped, LineRule::RuleInDrawnBlock)
                     .Kept(LayoutStrength::Block, LayoutRule::HeadOverRows));
  propose(*blank, Verdict().Kept(LayoutStrength::Block, LayoutRule::HeadOverRows));
}

// Asks detect, named name, what it proposes for the lines above line, and writes the winners
// at once: a round of its own, as the steps after it read what it decided.
template <void (*detect)(const Proposer&, const PreHTML&)>
static void DecideAbove(PreHTML& line, FileControl& fc, Context& ctx, const char* name) {
  DecideAtOnce(line, fc, ctx, name, [&line](const Proposer& propose) { detect(propose, line); });
}

// The lines between a mail-header roll-out line and the header line above it (folded
// values, mostly) are part of the same header block. Proposes each of them, the nearest
// first, and the header line.
static void MailHeaderBlock(const Proposer& propose, const PreHTML& line) {
  PreHTML* header = AsLine(line.GetPrevious());
  int distance = 1;
  while (header != nullptr && distance <= kMailHeaderReach && !header->HasFlag(kFlagMailHeader)) {
    header = AsLine(header->GetPrevious());
    ++distance;
  }
  if (header == nullptr || distance > kMailHeaderReach)
    return;
  for (PreHTML* between = AsLine(line.GetPrevious()); between != header;
       between = AsLine(between->GetPrevious())) {
    between->SetFlag(kFlagMailHeader, true);
    propose(*between, Verdict().Kept(LayoutStrength::Block, LayoutRule::MailHeaderBlock));
  }
  const LayoutStrength kept = std::max(header->GetLayoutMark().strength, LayoutStrength::Block);
  propose(*header, Verdict().Kept(kept, LayoutRule::MailHeaderBlock));
}

void PreHTML::ReviewRollOutLine(FileControl& fc, Context& ctx) {
  DecideAbove<JoinDrawingOpening>(*this, fc, ctx, "JoinDrawingOpening");
  DecideAbove<ArrowHeadAbove>(*this, fc, ctx, "ArrowHeadAbove");

  // The lines of an example are those deeper than the sentence that introduced it: that
  // sentence is no part of the code.
  if (HasFlag(kFlagSampleCode) && GetExampleIndent() < 0)
    DecideAbove<JoinCodeAbove>(*this, fc, ctx, "JoinCodeAbove");

  DecideAbove<TakenIntoBlock>(*this, fc, ctx, "TakenIntoBlock");
  DecideAbove<RowOverColumns>(*this, fc, ctx, "RowOverColumns");
  DecideAbove<HeadOverRows>(*this, fc, ctx, "HeadOverRows");
  if (HasFlag(kFlagMailHeader))
    DecideAbove<MailHeaderBlock>(*this, fc, ctx, "MailHeaderBlock");
}

// ---- Column layouts ----

static bool HoldsTabAfterText(const TextString& raw) {
  const std::string_view text = LeftTrimmed(View(raw));
  return text.find('\t') != std::string_view::npos;
}

// Where the first two blanks in a row stand in s[from, size), else size. Every second byte is
// looked at: a pair holds the byte looked at, so a byte that is no blank rules out both pairs
// it could be part of.
static int FindBlankPair(const char* s, int from, int size) {
  for (int k = from + 1; k < size; k += 2) {
    if (s[k] != ' ')
      continue;
    if (s[k - 1] == ' ')
      return k - 1;
    if (k + 1 < size && s[k + 1] == ' ')
      return k;
  }
  return size;
}

// The columns a line's text starts at: its first character and every character after a run of
// at least two blanks (one blank separates words within a cell). At most ColumnStarts::kMax
// are kept. A line whose text holds a tab (in the line as read, before tabs were expanded) has
// none: its columns depend on the tab stops, and regions delimited by tabs are told apart by
// their tabs. A line is measured once while its text keeps its length; every line looks back
// over the lines above it, which would otherwise be measured again for each of them.
static const ColumnStarts& StartsOf(const PreHTML& line) {
  ColumnStarts& starts = line.GetColumnStarts();
  const TextString& text = line.GetTidy();
  const int length = text.GetLength();
  if (starts.measuredLength == length)
    return starts;
  starts = ColumnStarts();
  starts.measuredLength = length;
  if (HoldsTabAfterText(line.GetRawCopy()))
    return starts;
  const char* s = text.GetText();
  int blanks = 2;  // the line's first character starts a column
  bool wordCharacter = true;
  int i = 0;
  while (i < length && starts.count < ColumnStarts::kMax) {
    if (s[i] == ' ') {
      ++blanks;
      ++i;
      continue;
    }
    if (blanks >= 2) {
      starts.symbolCell = starts.symbolCell || !wordCharacter;
      starts.at[starts.count++] = i;
      wordCharacter = false;
    }
    wordCharacter = wordCharacter || IsAsciiLetterOrDigit(static_cast<unsigned char>(s[i]));
    blanks = 0;
    ++i;
    // A cell known to hold a letter or digit ends only at two blanks: the words between,
    // each after one blank, start no column.
    if (wordCharacter)
      i = FindBlankPair(s, i, length);
  }
  starts.symbolCell = starts.symbolCell || !wordCharacter;
  return starts;
}

// A row of a column layout has three columns or more.
static constexpr int kRowColumns = 3;
// How many continuation lines an entry may have below its row. It also bounds the lines a
// line looks back over, so that the work per line does not grow with the document.
static constexpr int kContinuationReach = 8;

// How far the start of a cell may stand from its column's: a number set to the right of its
// column, a heading centred over it.
static constexpr int kCellSlack = 2;

// Whether two rows have the same layout: the same first column, at least kRowColumns columns
// in common, and at most one column of either not in the other (an empty cell).
static bool SameLayout(const ColumnStarts& a, const ColumnStarts& b) {
  if (a.count < kRowColumns || b.count < kRowColumns || a.symbolCell || b.symbolCell ||
      std::abs(a.at[0] - b.at[0]) > kCellSlack)
    return false;
  int inB = 0;
  for (int i = 0; i < a.count; ++i)
    inB += b.Has(a.at[i], kCellSlack) ? 1 : 0;
  int inA = 0;
  for (int i = 0; i < b.count; ++i)
    inA += a.Has(b.at[i], kCellSlack) ? 1 : 0;
  return inB >= kRowColumns && inA >= kRowColumns && a.count - inB <= 1 && b.count - inA <= 1;
}

// The fewest words of a line that justification set flush to its right margin.
static constexpr int kJustifiedWords = 6;
// The widest run of blanks justification puts between two words of a full line.
static constexpr int kJustifiedGap = 3;

// Whether text is a line of justified prose ending at column end (in characters: a byte that
// continues a UTF-8 sequence takes no column): kJustifiedWords words or more, set apart by
// runs of at most kJustifiedGap blanks. Returns end -1 when it is not.
static int JustifiedLineEnd(std::string_view text) {
  text = Trimmed(text);
  int words = 0;
  int run = 0;
  int column = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && byte <= 0xBF)
      continue;
    ++column;
    if (c == ' ') {
      if (++run > kJustifiedGap)
        return -1;
      continue;
    }
    if (run > 0 || words == 0)
      ++words;
    run = 0;
  }
  return words >= kJustifiedWords ? column : -1;
}

// Whether two lines are full lines of one justified paragraph: both justified lines of the
// same width at the same indent. The blanks justification spreads between their words start
// columns that fall one under another by chance, not columns of a table.
static bool AreJustifiedTogether(const PreHTML& a, const PreHTML& b) {
  if (a.GetIndent() != b.GetIndent())
    return false;
  const int end = JustifiedLineEnd(View(a.GetTidy()));
  return end > 0 && end == JustifiedLineEnd(View(b.GetTidy()));
}

// A continuation line of an entry starts at one of its row's columns after the first and
// starts no column the row does not have.
static bool ContinuesRow(const ColumnStarts& line, const ColumnStarts& row) {
  if (line.count == 0 || line.symbolCell || line.at[0] == row.at[0])
    return false;
  for (int i = 0; i < line.count; ++i)
    if (!row.Has(line.at[i]))
      return false;
  return true;
}

// Lines of a column layout are plain lines: a line that the analysis gave a type of its own
// (a hanging paragraph, a definition, a list item) is not taken into one.
static bool IsJoinableType(int type) { return type == kTypeBlank || type == kTypeUntyped; }

static bool IsBlankLine(const PreHTML& line) { return line.GetLineType() == kTypeBlank; }

// Whether the line's first word is a section number ending in '.' ("3.4.1.", "A.2."): the
// line is an entry of a contents list or a heading, whose columns are no table.
static bool StartsWithSectionNumber(const PreHTML& line) {
  std::string_view word = line.GetLineView().trimmed;
  word = word.substr(0, word.find(' '));
  if (word.size() < 2 || word.back() != '.')
    return false;
  if (word[0] >= 'A' && word[0] <= 'Z')
    word.remove_prefix(1);
  for (const char c : word)
    if (c != '.' && (c < '0' || c > '9'))
      return false;
  return word.find_first_of("0123456789") != std::string_view::npos;
}

void JoinColumnLayout(FileControl& fc, Context& ctx, PreHTML& line) {
  if (IsBlankLine(line) || !IsJoinableType(line.GetLineType()))
    return;
  const ColumnStarts& starts = StartsOf(line);
  if (starts.count == 0 || StartsWithSectionNumber(line))
    return;
  // The row above: over the continuation lines of its entry and at most one blank line
  // between entries. A continuation line joins only directly below its entry.
  PreHTML* above = AsLine(line.GetPrevious());
  bool blankBetween = false;
  if (above != nullptr && IsBlankLine(*above)) {
    blankBetween = true;
    above = AsLine(above->GetPrevious());
  }
  PreHTML* row = nullptr;
  const ColumnStarts* rowStarts = nullptr;
  for (int reach = 0; above != nullptr && reach <= kContinuationReach;
       ++reach, above = AsLine(above->GetPrevious())) {
    if (IsBlankLine(*above) || !IsJoinableType(above->GetLineType()) ||
        above->HasFlag(kFlagUserRegion | kFlagUserHtml))
      return;
    const ColumnStarts& aboveStarts = StartsOf(*above);
    if (aboveStarts.count >= kRowColumns) {
      row = above;
      rowStarts = &aboveStarts;
      break;
    }
  }
  if (row == nullptr || rowStarts->symbolCell || StartsWithSectionNumber(*row))
    return;
  // Every line between the row and this one continues the row's entry.
  for (PreHTML* between = AsLine(line.GetPrevious()); between != row;
       between = AsLine(between->GetPrevious())) {
    if (!IsBlankLine(*between) && !ContinuesRow(StartsOf(*between), *rowStarts))
      return;
  }
  const bool joins =
      (SameLayout(starts, *rowStarts) && !AreJustifiedTogether(line, *row)) ||
      (!blankBetween && ContinuesRow(starts, *rowStarts));
  if (!joins)
    return;
  // The line, the blank line under the row and the lines of the row's entry, bottom up.
  PreHTML* members[kContinuationReach + 3];
  int count = 0;
  for (PreHTML* member = &line;; member = AsLine(member->GetPrevious())) {
    members[count++] = member;
    if (member == row)
      break;
  }
  // Written bottom up, the line first: as many rounds as the members fill.
  constexpr int kRoundLines = static_cast<int>(ProposalSlots::kLines);
  for (int from = 0; from < count; from += kRoundLines) {
    DecideAtOnce(*members[from], fc, ctx, "ColumnLayout", [&](const Proposer& propose) {
      for (int i = from; i < count && i < from + kRoundLines; ++i) {
        PreHTML& member = *members[i];
        const Verdict kept = Verdict().Kept(
            std::max(member.GetLayoutMark().strength, LayoutStrength::Block),
            LayoutRule::ColumnLayout);
        propose(member, IsBlankLine(member) ? kept
                                            : kept.Type(kTypeUntyped, LineRule::ColumnLayout));
      }
    });
  }
}

// The longest term of a two-column list ("\\`", "--force", "SIGTERM").
static constexpr int kListTermLength = 16;
// The rows of a two-column list in a row before they are taken for one.
static constexpr int kListRows = 3;

// Whether term is a section number of two parts or more ("3.4", "A.2.1", "7.1."): the row
// is an entry of a contents list or an index, linked to its section.
static bool IsSectionNumber(std::string_view term, const CharacterSet& characters) {
  if (!term.empty() && term.back() == '.')
    term.remove_suffix(1);
  if (const Character letter = term.empty() ? Character() : characters.At(term, 0);
      letter.IsUpper())
    term.remove_prefix(letter.bytes);
  return term.find('.') != std::string_view::npos && IsAsciiDigit(term.front()) &&
         IsAsciiDigit(term.back()) &&
         std::all_of(term.begin(), term.end(), [](char c) { return IsAsciiDigit(c) || c == '.'; });
}

// Whether line's text is two columns, a short term and a description with a letter or a
// digit, set apart by blanks that end no sentence. On success description holds the column
// where the description starts. Reads the text alone, not the line's type.
static bool HasTwoColumnCells(const PreHTML& line, int& description) {
  const ColumnStarts& starts = StartsOf(line);
  if (starts.count != 2)
    return false;
  const std::string_view text = View(line.GetTidy());
  const std::string_view term = Trimmed(text.substr(static_cast<std::size_t>(starts.at[0]),
                                                    static_cast<std::size_t>(starts.at[1] - starts.at[0])));
  const std::string_view rest = text.substr(static_cast<std::size_t>(starts.at[1]));
  if (term.empty() || static_cast<int>(term.size()) > kListTermLength ||
      EndsSentenceWord(term) || term.back() == ',' || IsSectionNumber(term, line.Characters()) ||
      std::none_of(rest.begin(), rest.end(), [](char c) { return IsAsciiLetterOrDigit(c); }))
    return false;
  description = starts.at[1];
  return true;
}

// Whether line is a row of a two-column list: a plain line whose text is two columns
// (HasTwoColumnCells).
static bool IsTwoColumnRow(const PreHTML& line, int& description) {
  return IsJoinableType(line.GetLineType()) && !IsBlankLine(line) &&
         !line.HasFlag(kFlagUserRegion | kFlagUserHtml) && HasTwoColumnCells(line, description);
}

// Whether line is a row of two cells laid out by tabs ("value\t\t\tmeaning ~"): a term as
// HasTwoColumnCells takes it, then blanks holding a tab, then a description with a letter or a
// digit and no tab of its own. description is the description's column, tabs set every eight.
// The term stands after the line's blanks, and after its tabs too when setInByTabs.
static bool HasTabbedCells(const PreHTML& line, int& description, bool setInByTabs = false) {
  const std::string_view raw = View(line.GetRawCopy());
  const std::size_t start = raw.find_first_not_of(setInByTabs ? " \t" : " ");
  const std::size_t tab = raw.find('\t', start == std::string_view::npos ? raw.size() : start);
  if (tab == std::string_view::npos)
    return false;
  const std::size_t rest = raw.find_first_not_of(" \t", tab);
  const std::string_view term = Trimmed(raw.substr(start, tab - start));
  if (rest == std::string_view::npos || term.empty() ||
      static_cast<int>(term.size()) > kListTermLength || EndsSentenceWord(term) ||
      term.back() == ',' || IsSectionNumber(term, line.Characters()))
    return false;
  const std::string_view text = raw.substr(rest);
  if (text.find('\t') != std::string_view::npos ||
      std::none_of(text.begin(), text.end(), [](char c) { return IsAsciiLetterOrDigit(c); }))
    return false;
  int column = 0;
  for (std::size_t k = 0; k < rest; ++k)
    column = raw[k] == '\t' ? (column / 8 + 1) * 8 : column + 1;
  description = column;
  return true;
}

bool AreRowsAlike(const PreHTML& line, const PreHTML& other) {
  constexpr unsigned kUserFlags = kFlagUserRegion | kFlagUserHtml;
  if (line.HasFlag(kUserFlags) || other.HasFlag(kUserFlags) ||
      line.GetIndent() != other.GetIndent())
    return false;
  int lineColumn = 0;
  int otherColumn = 0;
  if (HasTabbedCells(line, lineColumn))
    return HasTabbedCells(other, otherColumn) && lineColumn == otherColumn;
  const ColumnStarts& a = StartsOf(line);
  const ColumnStarts& b = StartsOf(other);
  if (a.count < 2 || a.count != b.count || a.symbolCell || b.symbolCell)
    return false;
  if (a.count >= kRowColumns)
    return SameLayout(a, b);
  return HasTwoColumnCells(line, lineColumn) && HasTwoColumnCells(other, otherColumn) &&
         lineColumn == otherColumn;
}

void JoinTwoColumnList(FileControl& fc, Context& ctx, PreHTML& line) {
  int column = 0;
  if (!IsTwoColumnRow(line, column))
    return;
  PreHTML* rows[kListRows] = {&line};
  int count = 1;
  for (PreHTML* above = AsLine(line.GetPrevious()); above != nullptr && count < kListRows;
       above = AsLine(above->GetPrevious())) {
    int aboveColumn = 0;
    if (!IsTwoColumnRow(*above, aboveColumn) || aboveColumn != column ||
        StartsOf(*above).at[0] != StartsOf(line).at[0])
      return;
    rows[count++] = above;
  }
  if (count < kListRows)
    return;
  // The rows are written bottom up, the line first.
  DecideAtOnce(line, fc, ctx, "TwoColumnList", [&](const Proposer& propose) {
    for (PreHTML* row : rows)
      propose(*row, Verdict().Kept(std::max(row->GetLayoutMark().strength, LayoutStrength::Block),
                                   LayoutRule::TwoColumnList));
  });
}

// ---- A bullet under rows ----

bool BulletLeavesRows(const FileControl& fc, const PreHTML& line, const PreHTML* previous) {
  if (previous == nullptr || !previous->HasFlag(kFlagRollOut))
    return false;
  const std::string_view text = line.GetLineView().trimmed;
  const std::size_t word = text.find_first_not_of(' ', 1);
  if (text.size() < 3 || text[1] != ' ' || fc.IsBulletChar(text[0]) == 0 ||
      word == std::string_view::npos ||
      !IsAsciiLetterOrDigit(static_cast<unsigned char>(text[word])) || !ReadsAsProse(text))
    return false;
  // The line above is a row of words in columns set apart by blanks or by tabs, not a line
  // of a drawing or of a list, and the line's own columns are not the row's.
  const ColumnStarts& row = StartsOf(*previous);
  int description = 0;
  return ((row.count >= 2 && !row.symbolCell) || HasTabbedCells(*previous, description, true)) &&
         CountLayout(View(previous->GetMarkup())).marks == 0 &&
         !HoldsDrawingMark(View(*previous)) && !AreRowsAlike(line, *previous);
}

// ---- Tables of cells between bars ----

bool IsPipeDelimiterRow(std::string_view text) {
  text = Trimmed(text);
  int bars = 0;
  int dashes = 0;
  int cells = 0;
  for (const char c : text) {
    if (c == '|') {
      ++bars;
      cells += dashes >= 3 ? 1 : 0;
      dashes = 0;
    } else if (c == '-') {
      ++dashes;
    } else if (c != ':' && c != ' ') {
      return false;
    }
  }
  cells += dashes >= 3 ? 1 : 0;
  return bars >= 1 && cells >= 2;
}

void KeepPipeTableHead(FileControl& fc, Context& ctx, PreHTML& line) {
  if (line.GetLineType() != kTypeUntyped || !IsPipeDelimiterRow(View(line.GetTidy())))
    return;
  PreHTML* head = AsLine(line.GetPrevious());
  if (head == nullptr || head->GetLineType() != kTypeUntyped || IsBlankOrFormFeed(head) ||
      head->HasFlag(kFlagUserRegion | kFlagUserHtml | kFlagRollOut) ||
      View(head->GetTidy()).find('|') == std::string_view::npos)
    return;
  const LayoutStrength strength = std::max(line.GetLayoutMark().strength, LayoutStrength::Block);
  const bool lineKept = line.HasFlag(kFlagRollOut);
  // The head is written first, then the row of dashes under it.
  DecideAtOnce(*head, fc, ctx, "PipeTableHead", [&](const Proposer& propose) {
    propose(*head, Verdict().Kept(std::max(head->GetLayoutMark().strength, strength),
                                  LayoutRule::PipeTableHead));
    if (!lineKept)
      propose(line, Verdict().Kept(strength, LayoutRule::PipeTableHead));
  });
}

// ---- Review after classification ----

// The types whose pre-formatted mark the review weighs again.
static bool IsRescoredType(int type) {
  switch (type) {
    case kTagNone:
    case kTypeUntyped:
    case kTypeBlank:
    case kTypeFormFeed:
    case kTypeNewParagraph:
    case kTypeSeparator:
    case kTypeDefinition:
    case kTagNewPage:
      return true;
    default:
      return false;
  }
}

// The name --why gives the review's proposals.
static constexpr const char* kMarkReview = "LayoutMarkReview";

void ReviewPreformattedMark(StepKey key, FileControl& fc, PreHTML& line,
                            PreHTML* effectivePrevious, PreformattedMeasure* measure) {
  Context* ctx = fc.pGetContext();
  if (ctx == nullptr || ctx->LineStage != kLineStageAnalysis)
    return;
  constexpr int kLongestRollOutLine = 110;
  const bool tooLongOrHtml =
      line.GetLength() > kLongestRollOutLine || ctx->GetPassTracker(ctx->CodeLocation).inHtml;
  // The decline is decided in a round of its own before the mark is weighed: what follows
  // reads the mark as the decline leaves it, and may then decide the mark again.
  if (tooLongOrHtml) {
    DecideAlone(key, line, fc, *ctx, kMarkReview,
                Verdict().Layout(LayoutVerb::Decline, LayoutStrength::None,
                                 LayoutRule::TooLongOrHtml));
  }
  const int type = line.GetLineType();
  if (IsRescoredType(type)) {
    if (line.HasFlag(kFlagChangeBar) || fc.GetInt(PolicyId::LookForPreformattedText) == 0)
      return;
    // Such a line that reads as a sentence is wrapped prose, which rolled out would run off
    // the page: it stays text. A wide row of a table, a drawing or a command keeps its layout
    // as its score and its proposal ask.
    if (tooLongOrHtml && ReadsAsProse(View(line.GetTidy())))
      return;
    const int score = line.PreformattedScore(fc, effectivePrevious, 0, measure);
    if (score <= 0 && !line.HasFlag(kFlagPreformatted))
      return;
    // A mark that rests on the score alone is weighed as the score step weighs it: bars in
    // the words of a sentence, or a bullet that leaves the rows above it, make the line text.
    const LayoutMark given = line.GetLayoutMark();
    if (given.byScoreAlone && LaidOutByWordBarsAlone(fc, line, effectivePrevious, measure)) {
      DecideAlone(key, line, fc, *ctx, kMarkReview,
                  Verdict().Layout(LayoutVerb::RunIntoTextByScore, LayoutStrength::None,
                                   LayoutRule::BarsInProse));
      return;
    }
    if (given.byScoreAlone && BulletLeavesRows(fc, line, effectivePrevious)) {
      DecideAlone(key, line, fc, *ctx, kMarkReview,
                  Verdict().Layout(LayoutVerb::RunIntoTextByScore, LayoutStrength::None,
                                   LayoutRule::BulletLeavesRows));
      return;
    }
    // A mark the analysis gave with its reason (a mail header's Block, code's Code) outweighs
    // the score, and keeps its rule.
    const LayoutRule rule =
        score > ScoreOf(given.strength) ? LayoutRule::ScoreReviewed : given.rule;
    DecideAlone(key, line, fc, *ctx, kMarkReview,
                Verdict().Kept(std::max(StrengthOfScore(score), given.strength), rule));
    return;
  }
  // A line typed otherwise is not rolled out, nor is the line above a continuation; the
  // proposal of each stays. Clearing a roll-out a line does not have decides nothing, so only
  // a line rolled out is proposed for.
  const Verdict typedOtherwise =
      Verdict().Layout(LayoutVerb::EndRollOut, LayoutStrength::None, LayoutRule::TypedOtherwise);
  const bool continued =
      (type == kTypeHangingContinuation || type == kTypeDefinitionContinuation) &&
      effectivePrevious != nullptr && effectivePrevious->HasFlag(kFlagRollOut);
  if (continued) {
    const bool rolledOut = line.HasFlag(kFlagRollOut);
    DecideAtOnce(line, fc, *ctx, kMarkReview, [&](const Proposer& propose) {
      if (rolledOut)
        propose(line, typedOtherwise);
      propose(*effectivePrevious, Verdict().Layout(LayoutVerb::EndRollOut, LayoutStrength::None,
                                                   LayoutRule::ContinuedAsText));
    });
  } else if (line.HasFlag(kFlagRollOut)) {
    DecideAlone(key, line, fc, *ctx, kMarkReview, typedOtherwise);
  }
}

// ---- Drawn rules ----

bool IsBlankOrFormFeed(const PreHTML* line) {
  return line == nullptr || HoldsBlanksAlone(View(*line)) || View(*line) == "\f";
}

bool IsFractionBar(const WindowLine& current, const WindowLine& next) {
  if (next.Line() == nullptr || IsBlankOrFormFeed(next.Line()))
    return false;
  return next.Indent() > current.Indent() && next.Length() <= current.Length();
}

bool IsBoxSide(const PreHTML* side, const PreHTML& rule, char mark) {
  if (side == nullptr || side->GetIndent() != rule.GetIndent() ||
      side->GetLineLength() != rule.GetLineLength())
    return false;
  const std::string_view text = Trimmed(View(*side));
  return text.size() >= 2 && text.front() == mark && text.back() == mark &&
         text.find_first_not_of(mark) != std::string_view::npos;
}

// How far up a roll-out block the rule under it looks for a mark of a drawing; the lines
// looked at are in the window.
static constexpr int kDrawnBlockReach = 24;

bool EndsDrawnBlock(const WindowLine& previous, std::string_view rule) {
  if (previous.Line() == nullptr || IsBlankOrFormFeed(previous.Line()))
    return false;
  const PreHTML* line = previous.Line();
  for (int n = 0; n < kDrawnBlockReach && line != nullptr && line->HasFlag(kFlagRollOut) &&
                  !IsBlankOrFormFeed(line);
       ++n, line = AsLine(line->GetPrevious())) {
    if (HoldsDrawingMark(View(*line)) || line->GetLineView().trimmed == rule)
      return true;
  }
  return false;
}
