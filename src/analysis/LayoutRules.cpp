#include "analysis/LayoutRules.h"

#include <algorithm>
#include <bit>
#include <cstdint>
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
  const int last = fc.RunningText().indentPositions.last;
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

// Whether line opens a paragraph of prose under a lone line set deep, directly above it and
// rolled out (a centred "Abstract" over its paragraph): the lone line has a blank line, a page
// break or nothing above it, and line, set left of it, opens with a letter and reads as a
// sentence with no gap of two blanks in it, the line below going on as a sentence at its
// indent or left of it (the paragraph's first line set in). The lone line keeps its own line;
// the paragraph under it does not go on with it as a display.
static bool OpensProseUnderLoneLine(const PreHTML& line, const PreHTML& previous,
                                    int deepIndent) {
  if (!previous.HasFlag(kFlagRollOut) || previous.GetIndent() < deepIndent ||
      line.GetIndent() >= previous.GetIndent() ||
      !IsBlankOrFormFeed(AsLine(previous.GetPrevious())))
    return false;
  const std::string_view text = Trimmed(View(line.GetTidy()));
  if (!line.GetLineView().first.IsLetter() || text.find("  ") != std::string_view::npos ||
      !ReadsAsProse(text))
    return false;
  const PreHTML* next = AsLine(line.GetNext());
  return next != nullptr && IsUntyped(next->GetLineType()) &&
         next->GetIndent() <= line.GetIndent() && ReadsAsProse(View(next->GetTidy()));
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
  // A paragraph opening under a lone line set deep takes nothing from the lines above it: no
  // roll-out carried over, no alignment with the lone line's leading blanks.
  if (previous != nullptr && !OpensProseUnderLoneLine(*this, *previous, deep)) {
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
      const int firstPosition = fc.RunningText().indentPositions.columns[0];
      if (IsUntyped(type) && previous->GetIndent() >= deep && previous->GetIndent() == indent_ &&
          firstPosition < indent_) {
        score = std::max(score, 7);
      } else if (!IsUntyped(type) && indent_ >= deep && score <= 3) {
        score = 3;
      }
      aligned = score > 6;
    } else {
      const PreHTML* above = AsLine(previous->GetPrevious());
      // The line under a paragraph's opening line goes on with the paragraph, not with the
      // lone line above it.
      const bool paragraphAbove =
          above != nullptr && OpensProseUnderLoneLine(*previous, *above, deep);
      if (!paragraphAbove &&
          (FollowsRollOutLine(*previous, deep) ||
           (above != nullptr && FollowsRollOutLine(*above, deep) && !OpensProse(*this, deep))))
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
  // Box-drawing characters draw and do nothing else: a line that holds one is a line of a
  // drawing, laid out as drawn, whatever the blanks inside it ("┌────┐" over "│ unpacked │").
  if (score < 7 && HoldsBoxDrawing(View(tidy_)))
    return 7;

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
    propose(*opening[i], Verdict()
                             .Type(kTypeUntyped, LineRule::OpensDrawing)
                             .Kept(LayoutStrength::Block, LayoutRule::OpensDrawing)
                             .ClearsFlags(kFlagUnderlined));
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
    propose(*between, Verdict()
                          .Kept(LayoutStrength::Block, LayoutRule::MailHeaderBlock)
                          .SetsFlags(kFlagMailHeader));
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
  // A line's length is the columns it shows: a line of wide characters takes three bytes in
  // UTF-8 for two columns.
  const bool tooLong = line.GetLength() > kLongestRollOutLine &&
                       line.GetLineView().EndColumn() > kLongestRollOutLine;
  const bool tooLongOrHtml = tooLong || ctx->GetPassTracker(ctx->CodeLocation).inHtml;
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
