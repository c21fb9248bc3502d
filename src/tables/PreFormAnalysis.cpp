// The analysis of a pre-formatted region: classing its lines, the statistics of its
// character positions, finding its columns and the tests that tell a table from code, a
// mail header, a diagram or indented text.

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "analysis/DrawingMarks.h"
#include "analysis/SourceShapes.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "tables/PreForm.h"
#include "policy/TableGenerationPolicies.h"
#include "policy/TableLayout.h"
#include "text/CharacterUtils.h"
#include "text/StatementTypes.h"

namespace {
// Lines longer than this are no ruler, however they are made.
constexpr int kRulerMinimumLength = 15;
// A common indent at or beyond this is left in place.
constexpr int kMaxRemovedIndent = 80;
}  // namespace

static bool IsRuleChar(char c) { return c == '+' || c == '-' || c == '=' || c == '_' || c == '~'; }

static bool IsAsciiAlphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The fewest ticks of a bit diagram's ruler: "+-+-+-+-+" marks four bits.
constexpr int kMinimumTicks = 5;
// The widest step between two ticks of a bit diagram's ruler: "+--+--+" leaves room for a
// two-digit bit number or a two-letter flag ("|QR|AA|TC|") in each bit.
constexpr int kWidestTickStep = 3;

// A ruler of '+' ticks at every other or every third column ("+-+-+-+-+", "+--+--+--+")
// marks the bits of a packet or register diagram: its columns are a bit wide, so it draws
// rather than frames cells.
static bool IsTickRuler(const TextString& text) {
  int at = 0;
  while (at < text.GetLength() && text.CharAt(at) == ' ')
    ++at;
  int ticks = 0;
  int step = 0;  // the columns from one tick to the next, the same all along
  while (at < text.GetLength() && text.CharAt(at) == '+') {
    ++ticks;
    int next = at + 1;
    while (next < text.GetLength() && text.CharAt(next) == '-')
      ++next;
    const bool tickFollows = next > at + 1 && next < text.GetLength() && text.CharAt(next) == '+';
    if (!tickFollows) {
      at = next > at + 1 ? -1 : next;  // strokes after the last tick: no tick ruler
      break;
    }
    if (step == 0)
      step = next - at;
    if (next - at != step || step > kWidestTickStep)
      return false;
    at = next;
  }
  if (at < 0)
    return false;
  for (; at < text.GetLength(); ++at) {
    if (text.CharAt(at) != ' ')
      return false;
  }
  return ticks >= kMinimumTicks;
}

void PreForm::ClassifyLines() {
  codeLineCount = analysedCodeLineCount = blankLineCount = rulerLineCount = tickRulerCount =
      textRulerCount = boxDrawnLineCount = 0;
  policyLineCount = 0;
  leadingBlankLines = trailingBlankLines = 0;
  firstRuler = secondRuler = lastRuler = -1;
  const int n = GetLineCount();
  for (int i = 0; i < n; ++i) {
    PreFormLine& l = *lines_[static_cast<size_t>(i)];
    l.ruler = 0;
    l.textRuler = 0;
    l.blank = 0;
    // A line the analysis joined to a piece of code (an attribute of an element, the middle
    // of a statement) counts with it.
    if (i >= headerLineCount && (l.code != 0 || LooksLikeSourceCode(l.work, false)))
      ++codeLineCount;
    if (i >= headerLineCount && l.code != 0)
      ++analysedCodeLineCount;
    if (l.type == kTagChangePolicy && !l.work.IsEmpty()) {
      ++policyLineCount;
      continue;
    }
    const std::string_view text(l.work.GetText(), static_cast<std::size_t>(l.work.GetLength()));
    if (HoldsBoxDrawing(text))
      ++boxDrawnLineCount;
    const int length = l.work.GetLength();
    const char* bytes = l.work.GetText();
    int blanks = 0;
    int rules = 0;
    int separators = 0;
    // Whatever else the line draws with: a letter or a digit, an arrow head, a slash.
    int marks = 0;
    for (int j = 0; j < length; ++j) {
      const char c = bytes[j];
      if (c == ' ')
        ++blanks;
      else if (IsRuleChar(c))
        ++rules;
      else if (c == ':' || c == '|')
        ++separators;
      else
        ++marks;
    }
    if (blanks == length) {
      l.blank = 1;
      if (i >= headerLineCount)
        ++blankLineCount;
      continue;
    }
    const bool ruler = (blanks + rules + separators) * 100 > length * 95 &&
                       rules * 100 > length * 30 && length > kRulerMinimumLength;
    if (!ruler)
      continue;
    l.ruler = 1;
    if (i >= headerLineCount)
      ++rulerLineCount;
    if (IsTickRuler(l.work))
      ++tickRulerCount;
    if (marks > 0) {
      l.textRuler = 1;
      ++textRulerCount;
    }
    if (firstRuler < 0)
      firstRuler = i;
    else if (secondRuler < 0)
      secondRuler = i;
    lastRuler = i;
  }
  int i = headerLineCount;
  while (i < n && lines_[static_cast<size_t>(i)]->blank) {
    ++leadingBlankLines;
    ++i;
  }
  // A region of blank lines counts them as leading only, so the blank count never goes
  // below 0.
  const int firstCounted = i;
  for (int k = n - 1; k >= firstCounted && lines_[static_cast<size_t>(k)]->blank; --k)
    ++trailingBlankLines;
  blankLineCount -= leadingBlankLines + trailingBlankLines;
}

// A ruler with a junction in it ("----+----") marks column boundaries more surely than the
// text lines, so it weighs more.
static int RulerWeight(const PreFormLine& l) {
  if (!l.ruler)
    return 1;
  const char* text = l.output.GetText();
  for (int j = 1; j < l.output.GetLength(); ++j) {
    const char c = text[j];
    const char before = text[j - 1];
    if (c != before && c != ' ' && before != ' ')
      return 5;
  }
  return 1;
}

// A ':' separates columns unless it is part of an address ("http:", "://") or of a time
// ("12:30:45").
static bool IsColonSeparator(const TextString& text, int j, int maxLength) {
  if (j > 2 && text.CharAt(j - 2) == 't' && text.CharAt(j - 1) == 'p')
    return false;
  if (j < maxLength - 6 && text.CharAt(j + 1) == '/' && text.CharAt(j + 2) == '/')
    return false;
  if (j > 2 && text.CharAt(j - 3) == ':')
    return false;
  if (j < maxLength - 3 && text.CharAt(j + 3) == ':')
    return false;
  return true;
}

void PreForm::CollectPositionStatistics() {
  if (!positionStats_.empty() || maxLineLength <= 0)
    return;
  const int maxLength = maxLineLength;
  positionStats_.assign(static_cast<size_t>(maxLength), ColumnPositionStats{});
  // Positions past a line's end read as blank; they are counted once per line at the
  // line's end and summed afterwards, so the work stays linear in the region's text.
  std::vector<int>& blankTail = blankTail_;
  blankTail.assign(static_cast<size_t>(maxLength) + 1, 0);
  int totalWeight = 0;
  const int n = GetLineCount();
  for (int i = std::max(0, headerLineCount + policyLineCount); i < n; ++i) {
    const PreFormLine& l = *lines_[static_cast<size_t>(i)];
    if (l.blank)
      continue;
    const int weight = RulerWeight(l);
    totalWeight += weight;
    const TextString& text = l.work;
    const int end = std::min(text.GetLength(), maxLength);
    analysisWork_ += end;
    const char* bytes = text.GetText();
    LineBars bars(bytes, text.GetLength());
    for (int j = 0; j < end; ++j) {
      ColumnPositionStats& p = positionStats_[static_cast<size_t>(j)];
      const char c = bytes[j];
      const bool barInToken = bars.InToken(j);
      int blank = 0;
      int separator = 0;
      if (c == ' ' || c == '\t') {
        blank = 1;
      } else if (c == '+') {
        separator = j > 0 && (bytes[j - 1] == '-' || bytes[j - 1] == '=') ? 1 : 0;
      } else if (c == ':') {
        separator = IsColonSeparator(text, j, maxLength) ? 1 : 0;
      } else if (c == '*') {
        separator = 1;
      } else if (c == '|') {
        separator = barInToken ? 0 : 1;
      }
      if (blank == 0 && separator == 0 && !IsRuleChar(c) && c != ':')
        ++p.textLines;
      p.blankCount[blank] += weight;
      p.separatorCount[separator] += weight;
    }
    blankTail[static_cast<size_t>(end)] += weight;
  }
  int tail = 0;
  for (int j = 0; j < maxLength; ++j) {
    tail += blankTail[static_cast<size_t>(j)];
    ColumnPositionStats& p = positionStats_[static_cast<size_t>(j)];
    p.blankCount[1] += tail;
    p.separatorCount[0] += tail;
    p.samples = totalWeight;
  }
}

// The most frequent of two values counted in count; on a tie the lower value, as in a
// frequency table kept in value order; emptyValue when nothing was counted.
static int MostFrequent(const int (&count)[2], int emptyValue) {
  if (count[0] == 0 && count[1] == 0)
    return emptyValue;
  return count[1] > count[0] ? 1 : 0;
}

void PreForm::AddColumn(int start, int gapEnd, int boundary, int score) {
  columns_.push_back(MakeColumn(start, gapEnd, boundary, score));
  if (fc_ != nullptr)
    row_.AddNew(*fc_, this, FirstEndPosition());
}

// Whether the gap of positions first..last holds width positions side by side at which most
// lines with text on both sides of the gap are blank. Positions count as gaps where most
// lines are blank, so the single blanks of different lines that happen to fall side by side
// ("Internet Engineering Task Force" over "Request for Comments: 5785") would otherwise make
// a gap that cuts every line at one blank. The work is the lines times the gap's positions
// times width, a few times the region's own size.
static bool IsOpenAcross(const std::vector<std::unique_ptr<PreFormLine>>& lines, int first,
                         int last, int width) {
  for (int start = first; start + width - 1 <= last; ++start) {
    int spanning = 0;
    int open = 0;
    for (const auto& line : lines) {
      const std::string_view text(line->work.GetText(),
                                  static_cast<std::size_t>(line->work.GetLength()));
      const std::size_t from = text.find_first_not_of(' ');
      const std::size_t to = text.find_last_not_of(' ');
      if (from == std::string_view::npos || from >= static_cast<std::size_t>(first) ||
          to <= static_cast<std::size_t>(last))
        continue;
      ++spanning;
      const std::string_view window =
          text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(width));
      if (window.find_first_not_of(' ') == std::string_view::npos)
        ++open;
    }
    if (2 * open >= spanning)
      return true;
  }
  return false;
}

void PreForm::DetectColumns(int minSeparation) {
  DropColumns(0, GetColumnCount());
  row_.Free();
  separatorDelimited = 0;
  const int maxLength = std::max(maxLineLength, 0);
  const int s = minSeparation;
  CollectPositionStatistics();
  const int positions = static_cast<int>(positionStats_.size());
  analysisWork_ += positions;
  const bool sparse = layout_ != nullptr && layout_->expectSparseTables.value != 0;
  const int bodyLines = GetLineCount() - headerLineCount - policyLineCount;
  const double threshold = bodyLines < 6 ? 0.5 : (bodyLines < 100 ? 0.8 : 0.9);
  int separatorRuns = 0;
  for (int j = 0; j < positions; ++j) {
    ColumnPositionStats& p = positionStats_[static_cast<size_t>(j)];
    p.mostlySeparator = MostFrequent(p.separatorCount, 0);
    p.mostlyBlank = MostFrequent(p.blankCount, 1);
    p.samples = p.separatorCount[0] + p.separatorCount[1];
    p.blankSamples = p.blankCount[1];
    p.separatorSamples = p.separatorCount[1];
    if (p.mostlySeparator && (j == 0 || !positionStats_[static_cast<size_t>(j - 1)].mostlySeparator))
      ++separatorRuns;
    if (!sparse) {
      p.gap = p.mostlyBlank || p.mostlySeparator ? 1 : 0;
      continue;
    }
    const int divisor = p.samples - rulerLineCount;
    int numerator = p.blankCount[1];
    if (numerator == 0)
      numerator = p.mostlySeparator ? p.separatorSamples : 0;
    const double ratio = divisor != 0 ? static_cast<double>(numerator) / divisor : 0.0;
    p.gap = ratio > threshold ? 1 : 0;
  }
  auto qualifies = [this, positions](int j) {
    if (j < 0 || j >= positions)
      return false;
    const ColumnPositionStats& p = positionStats_[static_cast<size_t>(j)];
    return p.gap != 0 || p.mostlySeparator != 0;
  };
  const int limit = std::min(maxLength - s - 1, positions - 1);

  if (separatorRuns > 2) {
    separatorDelimited = 1;
    int start = 1;
    int lastSeparator = -1;
    for (int j = 1; j <= limit; ++j) {
      const ColumnPositionStats& p = positionStats_[static_cast<size_t>(j)];
      if (!p.mostlySeparator)
        continue;
      AddColumn(start, j, j, p.separatorSamples);
      start = j + 1;
      lastSeparator = j;
    }
    AddColumn(lastSeparator + 1, maxLength - 1, maxLength - 1, -1);
    return;
  }

  int columnStart = -1;
  int lastGapEnd = -1;
  int bestScore = 0;
  int bestSamples = 0;
  int bestPosition = 0;
  int bestSeparator = 0;
  // Qualifying positions in a row up to j: a gap is wide when the last s of them qualify.
  int run = qualifies(0) ? 1 : 0;
  for (int j = 1; j <= limit; ++j) {
    if (!qualifies(j)) {
      run = 0;
      continue;
    }
    ++run;
    const ColumnPositionStats& p = positionStats_[static_cast<size_t>(j)];
    if (j == 1 || !qualifies(j - 1)) {
      if (columnStart < 0)
        columnStart = j;
      bestScore = bestSamples = bestPosition = bestSeparator = 0;
    }
    const int score = p.blankSamples + p.separatorSamples;
    if (score > bestScore || (score == bestScore && (!bestSeparator || p.mostlySeparator))) {
      bestScore = score;
      bestSamples = p.samples;
      bestPosition = j;
      bestSeparator = p.mostlySeparator;
    }
    if (qualifies(j + 1))
      continue;
    const bool wide = run >= s && IsOpenAcross(lines_, j - run + 1, j, std::max(s, 1));
    const bool clear =
        bestSamples == 0 || static_cast<double>(bestScore) / bestSamples > 0.6;
    if (!wide || !clear)
      continue;
    AddColumn(columnStart, j, bestPosition, bestScore);
    columnStart = j + 1;
    lastGapEnd = j;
  }
  AddColumn(lastGapEnd + 1, maxLength - 1, maxLength - 1, -1);
}

// ---- What the region is found to be ----

// How strong a finding is: a drawing, then code, a mail header, an indented text block, one
// column of text, and last a table (in either of its forms).
static int FindingStrength(RegionForm form) {
  switch (form) {
    case RegionForm::None:
    case RegionForm::Table:
    case RegionForm::TwoColumnText:
      return 0;
    case RegionForm::Normal:
      return 1;
    case RegionForm::IndentedBlock:
      return 2;
    case RegionForm::MailHeader:
      return 3;
    case RegionForm::Code:
      return 4;
    case RegionForm::Preformatted:
    case RegionForm::UserTagged:
    case RegionForm::InvertedPyramid:
      return 5;
  }
  return 0;
}

void PreForm::Find(RegionForm form, RegionRule rule, bool drawing) {
  if (FindingStrength(form) < FindingStrength(decision.form))
    return;
  decision.form = form;
  decision.rule = rule;
  decision.drawing = drawing;
}

bool PreForm::FoundTable() const { return FindingStrength(decision.form) == 0; }

// ---- The fixed-width analysis ----

void PreForm::RemoveCommonIndent() {
  const int m = minIndent;
  if (m <= 0 || m >= kMaxRemovedIndent)
    return;
  for (auto& line : lines_) {
    if (line->type == kTagChangePolicy)
      continue;
    if (line->work.GetLength() < m)
      line->work.SetEmpty();
    else
      line->work.KeepFrom(m);
    line->workLength = line->work.GetLength();
  }
  maxLineLength = std::max(maxLineLength - m, 1);
  minLineLength = std::max(minLineLength - m, 1);
  indentRemoved_ = 1;
}

int PreForm::BodyLines() const {
  return GetLineCount() - headerLineCount - policyLineCount - rulerLineCount - blankLineCount;
}

void PreForm::PlaceColumns(int minSeparation) {
  const int layoutColumns = layout_->GetColumnCount();
  const TableColumn* first = layout_->GetColumn(1);
  if (layoutColumns == 0 || first == nullptr || first->firstPosition < 0) {
    DetectColumns(minSeparation);
    if (layoutColumns > 0)
      CheckLayoutColumns();
    return;
  }
  ColumnsFromLayout();
}

void PreForm::TestRegionKind() {
  const int v = BodyLines();
  // The region's own test for source needs "Expect code samples"; the lines the line analysis
  // took for source it took under its own rules (that policy, or an example introduced by its
  // sentence) and count without it.
  const int sourceLines =
      fc_->GetInt(PolicyId::ExpectCodeSamples) != 0 ? codeLineCount : analysedCodeLineCount;
  if (v >= 1 && static_cast<double>(sourceLines) / v > 0.7) {
    Report("INFO: Code sample detected", 4);
    decision.source = 1;
    Find(RegionForm::Code, RegionRule::Code);
  }
  if (v >= 1 && static_cast<double>(mailHeaderLineCount) / v > 0.7) {
    Report("INFO: Mail header detected", 4);
    Find(RegionForm::MailHeader, RegionRule::MailHeader);
  }
  const int p = GetLineCount() - headerLineCount - policyLineCount;
  const double h =
      p >= 1 && blankLineCount >= rulerLineCount ? static_cast<double>(blankLineCount) / p : 0.0;
  if (layout_->blankLineSeparated.value &&
      ((h > 0.15 && blankLineCount > 2) || (h > 0.1 && blankLineCount >= 1)))
    decision.sparseRows = 1;
}

// One round of merging; returns 1 when columns were merged.
int PreForm::MergeRound(int& mergeCount, bool measured) {
  if (!measured)
    ComputeColumnStatistics();
  const int factor = layout_->columnMergingFactor.value;
  const bool sparse = layout_->expectSparseTables.value != 0;
  const bool movable = !separatorDelimited && !fixedColumns;
  int merged = 0;
  if (movable && !sparse && GetColumnCount() > 1 && columns_.back()->mostlyEmpty) {
    MergeLastColumn();
    ++mergeCount;
    merged = 1;
  }
  if (factor > 4 && movable && !merged) {
    for (int j = 0; j < GetColumnCount() - 1; ++j) {
      if (columns_[static_cast<size_t>(j)]->spanMode > 1 && MergeColumns(j, j + 1))
        merged = 1;
    }
  }
  if (factor > 4 && movable && !sparse && !merged) {
    for (int i = 1; i <= GetColumnCount() - 3; ++i) {
      if (!columns_[static_cast<size_t>(i)]->mostlyEmpty)
        continue;
      if (MergeColumns(i - 1, i)) {
        mergeCount = 0;
        merged = 1;
      }
      break;
    }
  }
  if (!merged && factor >= 5 && decision.sparseRows && movable && MergeSparseSpans()) {
    mergeCount = 0;
    merged = 1;
  }
  return merged;
}

// A round after a merge splits every line again, and a round may merge a single pair of
// columns, so a region of thousands of columns would take thousands of rounds over all its
// text. The
// rounds stop at a fixed number instead: no table of ordinary width gets near it.
void PreForm::MergeUntilSettled(int& mergeCount, bool measured) {
  for (int round = 1; MergeRound(mergeCount, measured && round == 1); ++round) {
    if (round < kMaxMergeRounds)
      continue;
    TextString message("WARNING: Column merging stopped after ");
    message.AppendNumber('1', kMaxMergeRounds, 0);
    message.Append(" rounds with ");
    message.AppendNumber('1', GetColumnCount(), 0);
    message.Append(" columns");
    Report(message.GetText(), 10);
    ComputeColumnStatistics();
    return;
  }
}

// In a table whose rows are separated by blank lines, a cell that spans two columns of
// which one is not numeric shows that the two are one column.
int PreForm::MergeSparseSpans() {
  const int n = GetLineCount();
  for (int i = std::max(0, headerLineCount); i < n; ++i) {
    const bool previousBlank = i == 0 || lines_[static_cast<size_t>(i - 1)]->blank;
    const bool nextText = i + 1 < n && !lines_[static_cast<size_t>(i + 1)]->blank;
    if (!nextText && previousBlank)
      continue;
    SplitLine(row_, i, 1);
    const int columns = GetColumnCount();
    for (int k = 0; k <= columns - 3; ++k) {
      const TableCell* cell = row_.GetCell(k);
      if (cell == nullptr || cell->columnSpan <= 1)
        continue;
      if (columns_[static_cast<size_t>(k)]->isNumeric && columns_[static_cast<size_t>(k + 1)]->isNumeric)
        continue;
      return MergeColumns(k, k + 1);
    }
  }
  return 0;
}

bool PreForm::MarkTextBlocks() {
  const int columns = GetColumnCount();
  std::optional<RegionRule> found;
  if (columns == 2 && columns_[0]->alwaysEmpty)
    found = RegionRule::EmptyFirstColumn;
  if (columns == 1) {
    const bool framed = GetLineCount() == 3 && rulerLineCount == 1 && lines_[1]->ruler;
    if (!framed) {
      Find(RegionForm::Normal, RegionRule::OneColumn);
      if (minIndent >= fc_->GetInt(PolicyId::PageWidth) / 4) {
        found = RegionRule::DeepIndent;
        if (minIndent > 0)
          IndentTextBlock(minIndent);
      }
    }
  }
  if (!found)
    return false;
  Find(RegionForm::IndentedBlock, *found);
  ComputeColumnStatistics();
  return true;
}

// A one-column text block gets its indent back as an empty first column.
void PreForm::IndentTextBlock(int m) {
  // An indent left on the lines (80 or more) stays there: the new column covers it.
  if (GetColumnCount() != 1 || (!indentRemoved_ && maxLineLength <= m))
    return;
  const int shift = indentRemoved_ ? m : 0;
  columns_.insert(columns_.begin(), MakeColumn(0, m - 1, m - 1, m - 1));
  PreFormColumn& text = *columns_[1];
  text.gapEnd += shift;
  text.boundary += shift;
  positionStats_.clear();
  if (shift > 0) {
    maxLineLength += shift;
    minLineLength += shift;
    TextString blanks;
    for (int k = 0; k < shift; ++k)
      blanks.AppendChar(' ');
    for (auto& line : lines_) {
      if (line->type == kTagChangePolicy)
        continue;
      line->work.Insert(0, blanks.GetText());
      line->workLength += shift;
      if (line->firstNonEmptyCell >= 0)
        ++line->firstNonEmptyCell;
    }
  }
  PreFormColumn& indent = *columns_[0];
  indent.mostlyEmpty = 1;
  indent.alwaysEmpty = 1;
  minIndent = 0;
  if (fc_ != nullptr)
    row_.AddNew(*fc_, this, FirstEndPosition());
}

// True when an inner corner of a border line ("+---+---+") stands over a letter or digit of
// another line: the border draws a box round a word, not the cells of a table, whose inner
// corners meet the '|' between its cells.
static bool BorderCornersCrossText(const PreForm& region) {
  std::vector<char> corner;
  const int count = region.GetLineCount();
  for (int i = 0; i < count; ++i) {
    const TextString& work = region.GetLine(i)->work;
    const char* text = work.GetText();
    const int length = work.GetLength();
    int at = 0;
    while (at < length && text[at] == ' ')
      ++at;
    if (at + 1 >= length || text[at] != '+' || (text[at + 1] != '-' && text[at + 1] != '='))
      continue;
    int end = at;
    while (end < length && (text[end] == '+' || text[end] == '-' || text[end] == '='))
      ++end;
    while (end > at && text[end - 1] != '+')
      --end;
    for (int j = at + 1; j < end - 1; ++j) {
      if (text[j] != '+')
        continue;
      if (corner.size() <= static_cast<std::size_t>(j))
        corner.resize(static_cast<std::size_t>(j) + 1, 0);
      corner[static_cast<std::size_t>(j)] = 1;
    }
  }
  if (corner.empty())
    return false;
  for (int i = 0; i < count; ++i) {
    const TextString& work = region.GetLine(i)->work;
    const char* text = work.GetText();
    const int length = std::min(work.GetLength(), static_cast<int>(corner.size()));
    for (int j = 0; j < length; ++j) {
      if (corner[static_cast<std::size_t>(j)] != 0 && IsAsciiLetterOrDigit(text[j]))
        return true;
    }
  }
  return false;
}

// ---- Drawn arrows ----

static bool IsStroke(char c) { return c == '|' || c == '+'; }

// A head ('V', 'v' or '^') standing alone right under a stroke ('V', 'v') or right over one
// ('^'), as the end of a vertical arrow.
static bool HoldsVerticalArrowHead(const PreForm& region, int i) {
  const TextString& work = region.GetLine(i)->work;
  const char* text = work.GetText();
  const int length = work.GetLength();
  for (int j = 0; j < length; ++j) {
    const char c = text[j];
    if (c != 'V' && c != 'v' && c != '^')
      continue;
    if ((j > 0 && IsAsciiAlphanumeric(text[j - 1])) ||
        (j + 1 < length && IsAsciiAlphanumeric(text[j + 1])))
      continue;
    const int other = c == '^' ? i + 1 : i - 1;
    if (other < 0 || other >= region.GetLineCount())
      continue;
    if (IsStroke(region.GetLine(other)->work.CharAt(j)))
      return true;
  }
  return false;
}

// A line that holds an arrow head alone ('^', 'v' or 'V'), pointing at a mark of the line
// below ('^') or above ('v', 'V'): the tip of a drawn figure ("  ^" over "  k", the keys of a
// cross), which a table would make a row of its own.
static bool HoldsLoneArrowHead(const PreForm& region) {
  const int count = region.GetLineCount();
  for (int i = 0; i < count; ++i) {
    const TextString& work = region.GetLine(i)->work;
    const std::string_view text(work.GetText(), static_cast<std::size_t>(work.GetLength()));
    const std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos || at + 1 != text.size())
      continue;
    const char head = text[at];
    if (head != '^' && head != 'v' && head != 'V')
      continue;
    const int other = head == '^' ? i + 1 : i - 1;
    if (other < 0 || other >= count)
      continue;
    const TextString& next = region.GetLine(other)->work;
    const int column = static_cast<int>(at);
    if (column < next.GetLength() && next.CharAt(column) != ' ')
      return true;
  }
  return false;
}

// A ruler of a grid of cells: joints ('+') in one unbroken run of strokes ("+----+----+").
static bool IsGridRuler(const TextString& work) {
  const char* text = work.GetText();
  int from = 0;
  int to = work.GetLength();
  while (from < to && text[from] == ' ')
    ++from;
  while (to > from && text[to - 1] == ' ')
    --to;
  bool joint = false;
  bool strokes = false;
  for (int j = from; j < to; ++j) {
    const char c = text[j];
    if (c == '+')
      joint = true;
    else if (c == '-' || c == '=' || c == '~')
      strokes = strokes || (j > from && text[j - 1] == c);
    else
      return false;
  }
  return joint && strokes;
}

// A grid of cells: two rulers or more, every '|' of the other lines under a joint of a
// ruler, no text beyond the outer joints, and above the first ruler at most a caption
// without strokes. Arrows in its cells are text, not a drawing.
static bool IsGridOfCells(const PreForm& region) {
  std::vector<char> joint;
  int rulers = 0;
  const int count = region.GetLineCount();
  for (int i = 0; i < count; ++i) {
    const TextString& work = region.GetLine(i)->work;
    if (!IsGridRuler(work))
      continue;
    ++rulers;
    if (joint.size() < static_cast<std::size_t>(work.GetLength()))
      joint.resize(static_cast<std::size_t>(work.GetLength()), 0);
    for (int j = 0; j < work.GetLength(); ++j) {
      if (work.CharAt(j) == '+')
        joint[static_cast<std::size_t>(j)] = 1;
    }
  }
  if (rulers < 2)
    return false;
  const int left = static_cast<int>(std::find(joint.begin(), joint.end(), 1) - joint.begin());
  const int right = static_cast<int>(joint.size()) - 1 -
                    static_cast<int>(std::find(joint.rbegin(), joint.rend(), 1) - joint.rbegin());
  bool pastRuler = false;
  for (int i = 0; i < count; ++i) {
    const PreFormLine& line = *region.GetLine(i);
    const TextString& work = line.work;
    if (IsGridRuler(work)) {
      pastRuler = true;
      continue;
    }
    if (line.blank || line.type == kTagChangePolicy)
      continue;
    const char* text = work.GetText();
    const int length = work.GetLength();
    int first = 0;
    while (first < length && text[first] == ' ')
      ++first;
    bool bars = false;
    for (int j = first; j < length; ++j) {
      if (text[j] != '|')
        continue;
      bars = true;
      if (j >= static_cast<int>(joint.size()) || joint[static_cast<std::size_t>(j)] == 0)
        return false;
    }
    if (!bars) {
      if (pastRuler)
        return false;
      continue;
    }
    if (first < left || length - 1 > right)
      return false;
  }
  return true;
}

// A region drawn with arrows among strokes: an arrow (drawn on a line, or a head at the end
// of a vertical stroke) and a stroke or box corner elsewhere, and no grid of cells. Such a
// region may look like columns, but cut into cells its boxes and arrows fall apart; when it
// could be either, it stays as drawn.
static bool IsDrawnWithArrows(const PreForm& region) {
  const int count = region.GetLineCount();
  const auto drawn = [&region](int i) {
    const PreFormLine& line = *region.GetLine(i);
    return !line.blank && line.type != kTagChangePolicy;
  };
  const auto textOf = [&region](int i) {
    const TextString& work = region.GetLine(i)->work;
    return std::string_view(work.GetText(), static_cast<std::size_t>(work.GetLength()));
  };
  // The strokes are looked for first: most regions have none, and then no arrow counts.
  bool strokes = false;
  for (int i = 0; i < count && !strokes; ++i) {
    if (!drawn(i))
      continue;
    const std::string_view text = textOf(i);
    for (const std::string_view mark : {"|", "+-", "-+", "+=", "=+"})
      strokes = strokes || text.find(mark) != std::string_view::npos;
  }
  if (!strokes)
    return false;
  bool arrow = false;
  for (int i = 0; i < count && !arrow; ++i) {
    if (drawn(i))
      arrow = HoldsDrawnArrow(textOf(i)) || HoldsVerticalArrowHead(region, i);
  }
  return arrow && !IsGridOfCells(region);
}

// ---- Vertical strokes ----

// Where the '|' strokes of a region's lines stand, apart from its rulers.
struct StrokeLayout {
  int textLines = 0;          // lines, not rulers, that hold anything
  int strokeLines = 0;        // lines, not rulers, that hold a stroke
  int boxedLines = 0;         // of them, lines with a stroke at either end and none between
  bool brokenRuler = false;   // a ruler with joints broken by blanks: boxes side by side
  bool offColumn = false;     // a stroke stands in no column line, or a column drawn down
                              // most lines stands inside the text of a column found
  bool rulerStroke = false;   // a ruler holds a '|' ("|--------|")
};

// A ruler's joints mark the column lines of a grid; a stroke stands on a column line when it
// is under a joint, or when a stroke stands there on at least half of the lines with strokes
// (cells that span columns leave out some of a grid's strokes, never add new ones).
// The positions of the '|' strokes of text: every '|' but those inside a quoted token or a
// word (LineBars), which are characters of the text.
static void StrokesOf(std::string_view text, std::vector<std::size_t>& strokes) {
  strokes.clear();
  // Most lines hold no '|' at all: they need no walk of their tokens.
  if (text.find('|') == std::string_view::npos)
    return;
  const int length = static_cast<int>(text.size());
  LineBars bars(text.data(), length);
  for (int j = 0; j < length; ++j) {
    if (!bars.InToken(j) && text[static_cast<std::size_t>(j)] == '|')
      strokes.push_back(static_cast<std::size_t>(j));
  }
}

// The positions at which the cells of a table of two columns or more part (1), empty for a
// region of one column: before the first column's text, at the start of each column's text,
// in each gap between two columns (a column of strokes alone is such a gap), and at the last
// column's end. A stroke that stands
// in a column line of the region elsewhere, inside a column's text, would be cut off where it
// meets a cell's edge and kept where it does not: the columns found are not the ones the
// strokes draw.
static std::vector<char> PartingPositions(const PreForm& region) {
  std::vector<char> parting;
  const int columns = region.GetColumnCount();
  if (columns < 2)
    return parting;
  const int end = std::max(region.maxLineLength, region.GetColumn(columns - 1)->boundary + 1);
  parting.assign(static_cast<std::size_t>(std::max(end, 0)) + 1, 0);
  auto mark = [&](int from, int to) {
    for (int j = std::max(from, 0); j <= to && j < static_cast<int>(parting.size()); ++j)
      parting[static_cast<std::size_t>(j)] = 1;
  };
  mark(0, region.GetColumn(0)->start - 1);
  for (int k = 0; k < columns; ++k) {
    const PreFormColumn& column = *region.GetColumn(k);
    mark(column.start, column.start);
    mark(column.boundary, k == columns - 1 ? end : std::max(column.gapEnd, column.boundary));
  }
  return parting;
}

static StrokeLayout LayOutStrokes(const PreForm& region) {
  constexpr int kFewestDrawnStrokes = 3;
  StrokeLayout found;
  std::vector<std::size_t> strokes;  // the strokes of one line
  std::vector<int> strokesAt;
  std::vector<char> joint;
  const int count = region.GetLineCount();
  auto strokeText = [&](int i) {
    const PreFormLine& line = *region.GetLine(i);
    if (line.blank || line.type == kTagChangePolicy)
      return std::string_view();
    return std::string_view(line.work.GetText(), static_cast<std::size_t>(line.work.GetLength()));
  };
  for (int i = 0; i < count; ++i) {
    const std::string_view text = strokeText(i);
    if (text.empty())
      continue;
    if (region.GetLine(i)->ruler) {
      const std::size_t from = text.find_first_not_of(' ');
      const std::size_t to = text.find_last_not_of(' ');
      if (text.find('+') != std::string_view::npos &&
          text.substr(from, to - from).find(' ') != std::string_view::npos)
        found.brokenRuler = true;
      found.rulerStroke = found.rulerStroke || text.find('|') != std::string_view::npos;
      if (joint.size() < text.size())
        joint.resize(text.size(), 0);
      for (std::size_t j = 0; j < text.size(); ++j)
        joint[j] = joint[j] != 0 || text[j] == '+' || text[j] == '|' ? 1 : 0;
      continue;
    }
    ++found.textLines;
    StrokesOf(text, strokes);
    if (strokes.empty())
      continue;
    ++found.strokeLines;
    const std::size_t first = strokes.front();
    const std::size_t last = strokes.back();
    const bool framed = first == text.find_first_not_of(' ') && last + 1 == text.size();
    if (framed && strokes.size() == 2)
      ++found.boxedLines;
    if (strokesAt.size() < text.size())
      strokesAt.resize(text.size(), 0);
    for (const std::size_t j : strokes)
      ++strokesAt[j];
  }
  const std::vector<char> parting = PartingPositions(region);
  for (int i = 0; i < count && !found.offColumn; ++i) {
    const std::string_view text = strokeText(i);
    if (text.empty() || region.GetLine(i)->ruler)
      continue;
    StrokesOf(text, strokes);
    for (const std::size_t j : strokes) {
      const bool underJoint = j < joint.size() && joint[j] != 0;
      if (!underJoint && 2 * strokesAt[j] < found.strokeLines)
        found.offColumn = true;
      // A column drawn down most of the region's lines, inside the text of a column found.
      const bool drawnColumn = strokesAt[j] >= kFewestDrawnStrokes &&
                               2 * strokesAt[j] >= found.textLines;
      if (drawnColumn && !parting.empty() && (j >= parting.size() || parting[j] == 0))
        found.offColumn = true;
    }
  }
  return found;
}

// Strokes that a table would drop as borders and that no cell of a grid takes: the region is
// drawn. A grid's strokes stand in the columns its rulers' joints mark, or that most of its
// rows share, and its rulers run unbroken; a stack of boxes frames each line alone; a block
// of indented text is written as text, its strokes lost.
static std::optional<RegionRule> StrokeRuleOf(const PreForm& region, bool textBlock) {
  using Rule = RegionRule;
  const StrokeLayout strokes = LayOutStrokes(region);
  if (textBlock && (strokes.strokeLines > 0 || strokes.rulerStroke))
    return Rule::StrokesInTextBlock;
  if (strokes.strokeLines == 0)
    return std::nullopt;
  if (strokes.boxedLines == strokes.strokeLines)
    return Rule::BoxedLines;
  if (strokes.brokenRuler || strokes.offColumn)
    return Rule::StrokesOffGrid;
  return std::nullopt;
}

// A line of text (it holds a letter) on which a horizontal stroke meets a vertical one
// ("+-|NAS|-|", "|-|HGW|"): boxes joined by lines. The rows of a table put a blank or its
// text against a bar, and a negative number ("|-1 |") is no stroke.
static bool JoinsStrokes(std::string_view text) {
  // Both joins hold a '|', which most lines lack.
  if (text.find('|') == std::string_view::npos)
    return false;
  if (std::none_of(text.begin(), text.end(), [](char c) { return IsAsciiLetter(c); }))
    return false;
  for (std::size_t j = 0; j + 1 < text.size(); ++j) {
    const char a = text[j];
    const char b = text[j + 1];
    if (a == '-' && b == '|' && j > 0 && (text[j - 1] == '-' || text[j - 1] == '+' ||
                                           text[j - 1] == '|' || text[j - 1] == ' '))
      return true;
    if (a == '|' && b == '-' && j + 2 < text.size() &&
        (text[j + 2] == '-' || text[j + 2] == '+' || text[j + 2] == '|'))
      return true;
  }
  return false;
}

// Boxes joined by lines: two lines of text or more where a stroke meets a bar, and no grid of
// cells. Cut into cells, the boxes and the lines between them fall apart.
static bool IsDrawnWithJoinedBoxes(const PreForm& region) {
  constexpr int kJoiningLines = 2;
  int joining = 0;
  const int count = region.GetLineCount();
  for (int i = 0; i < count && joining < kJoiningLines; ++i) {
    const PreFormLine& line = *region.GetLine(i);
    if (line.blank || line.type == kTagChangePolicy)
      continue;
    const std::string_view text(line.work.GetText(), static_cast<std::size_t>(line.work.GetLength()));
    joining += JoinsStrokes(text) ? 1 : 0;
  }
  return joining >= kJoiningLines && !IsGridOfCells(region);
}

void PreForm::TestForDiagram(bool textBlock) {
  int textWidth = 0;
  int symbolWidth = 0;
  int allWidth = 0;
  const int columns = GetColumnCount();
  for (int k = 0; k < columns; ++k) {
    const PreFormColumn& c = *columns_[static_cast<size_t>(k)];
    const int from = k == 0 ? 0 : columns_[static_cast<size_t>(k - 1)]->boundary + 1;
    const int to = k == columns - 1 ? maxLineLength : c.boundary;
    const int width = to - from;
    if (c.textLike)
      textWidth += width;
    if (c.symbolic)
      symbolWidth += width;
    allWidth += width;
  }
  if (fixedColumns)
    return;
  std::optional<RegionRule> rule;
  if (fc_->GetInt(PolicyId::LookForDiagrams) != 0) {
    rule = DiagramRuleOf(textWidth, symbolWidth, allWidth, textBlock);
  } else if (boxDrawnLineCount > 0 && !fc_->Bool(PolicyId::LookForDiagrams).set) {
    // The input's encoding (UTF-8 among others) turns the search for drawings off, as its
    // characters of several bytes upset the columns; box drawing is no less a drawing there,
    // and a table would misplace it the more. Only a user who asked for no drawings gets a
    // table.
    rule = RegionRule::BoxDrawing;
  }
  if (!rule)
    return;
  Report("INFO: Diagram detected", 4);
  Find(RegionForm::Preformatted, *rule, true);
}

std::optional<RegionRule> PreForm::DiagramRuleOf(int textWidth, int symbolWidth, int allWidth,
                                                 bool textBlock) const {
  const bool code = decision.source != 0;
  // Split at its ticks, a bit diagram would become a table of one-character columns whose
  // rulers vanish as borders, its '|' fields cut apart; drawn as it stands it keeps every
  // tick and label in place.
  if (tickRulerCount > 0)
    return RegionRule::BitTicks;
  // A ruler with a word or an arrow head on it draws: a table would drop it as a border,
  // and the word or the head with it.
  if (textRulerCount > 0)
    return RegionRule::WordOnRuler;
  // Box-drawing characters draw lines, brackets and braces beside and under the text; cut into
  // cells, they are parted from the rows and columns they mark, and each takes three bytes of
  // a line where it stands in one column, so the columns found no longer fit its lines.
  if (boxDrawnLineCount > 0)
    return RegionRule::BoxDrawing;
  // Arrows among strokes draw, whatever columns their blanks line up in. Code keeps its own
  // form ("p->next" is no arrow, but "x <- y" may be).
  if (!code && IsDrawnWithArrows(*this))
    return RegionRule::ArrowsAmongStrokes;
  if (!code && IsDrawnWithJoinedBoxes(*this))
    return RegionRule::JoinedBoxes;
  if (!code && HoldsLoneArrowHead(*this))
    return RegionRule::ArrowHeadAtMark;
  if (!code) {
    if (const std::optional<RegionRule> rule = StrokeRuleOf(*this, textBlock))
      return rule;
  }
  if (textWidth != 0 && separatorDelimited)
    return std::nullopt;
  if (textWidth < symbolWidth || 4 * textWidth < allWidth)
    return RegionRule::SymbolColumns;
  if (BorderCornersCrossText(*this))
    return RegionRule::BoxRoundText;
  return std::nullopt;
}

namespace {
struct MalformedLimit {
  int maxLines;  // the limits hold up to this many body lines
  double spanExcess;
  double spanningShare;
};
constexpr MalformedLimit kMalformedLimits[] = {
    {4, 1.5, 0.67},
    {9, 0.7, 0.5},
    {19, 0.5, 0.25},
    {1 << 30, 0.4, 0.2},
};
}  // namespace

// Many cells that span columns mean the columns found do not fit the text.
bool PreForm::IsMalformed() const {
  const int v = BodyLines();
  if (v <= 0)
    return false;
  const int cells = v >= 20 ? windowSpanningCells : spanningCells;
  const int excess = v >= 20 ? windowSpanningSum : spanningSum;
  const double g = static_cast<double>(excess) / v;
  const double f = static_cast<double>(cells) / v;
  for (const MalformedLimit& limit : kMalformedLimits) {
    if (v <= limit.maxLines)
      return g > limit.spanExcess && f > limit.spanningShare;
  }
  return false;
}

void PreForm::TestForMalformedTable() {
  if (!IsMalformed())
    return;
  if (!fc_->GetInt(PolicyId::LookForDiagrams) || layout_->columnMergingFactor.value <= 1 ||
      separatorDelimited || fixedColumns)
    return;
  Report("WARNING: Mal-formed table", 7);
  Find(RegionForm::Preformatted, RegionRule::MalformedTable, true);
}

// A cell value is taken by a table-data definition of the layout or by a barchart column.
bool PreForm::WantsCellValues() const {
  if (fc_ == nullptr || ctx_ == nullptr)
    return false;
  if (layout_ != nullptr && layout_->GetDefinitionCount() > 0)
    return true;
  if (generation_ == nullptr)
    return false;
  for (int k = 0; k < generation_->GetColumnCount(); ++k) {
    if (generation_->GetColumn(k)->hasBarchart)
      return true;
  }
  return false;
}

void PreForm::OfferAllCells() {
  const int n = GetLineCount();
  // Without a taker only the last line is split, leaving the template row as the offers
  // would.
  int i = 0;
  if (!WantsCellValues()) {
    i = std::max(0, n - 1);
    while (i > 0 && lines_[static_cast<size_t>(i)]->type == kTagChangePolicy)
      --i;
  }
  for (; i < n; ++i) {
    if (lines_[static_cast<size_t>(i)]->type == kTagChangePolicy)
      continue;
    SplitLine(row_, i, 1);
    const int inHeader = i < fixedHeaderIndex ? 1 : 0;
    for (int k = 0; k < row_.GetCount(); ++k)
      OfferCellValue(i, k, inHeader, row_.GetCell(k)->text);
  }
}

void PreForm::EnsureLayout() {
  if (layout_ == nullptr)
    layout_ = std::make_unique<TableLayout>(TextString("Default"));
}

void PreForm::AnalyseFixedWidth() {
  if (fc_ == nullptr)
    return;
  EnsureLayout();
  decision = RegionDecision{RegionForm::Table, RegionRule::Table};
  RemoveCommonIndent();
  if (fixedColumns)
    return;
  ClassifyLines();
  CollectPositionStatistics();
  const int policySeparation = layout_->minimumColumnSeparation.value;
  int s = policySeparation;
  if (GetLineCount() <= 5 && s < 2)
    s = 2;
  int mergeCount = 0;
  for (;;) {
    if (s == policySeparation || s < 8)
      PlaceColumns(s);
    TestRegionKind();
    bool measured = false;
    if (GetColumnCount() == 2) {
      ComputeColumnStatistics();
      const int tagsBefore = cellTagsRun_;
      // The latest trial decides between two-column text and a table.
      if (TryTwoColumnText())
        Find(RegionForm::TwoColumnText, RegionRule::TwoColumnRows);
      else
        Find(RegionForm::Table, RegionRule::Table);
      // The trial changes no column, no line and no header row: its measure still holds for
      // the merging, unless a tag in a cell ran and may have changed a policy it reads.
      measured = cellTagsRun_ == tagsBefore;
    }
    MergeUntilSettled(mergeCount, measured);
    const bool textBlock = MarkTextBlocks();
    TestForDiagram(textBlock);
    TestForMalformedTable();
    if (!FoundTable() || fixedColumns)
      break;
    const int factor = layout_->columnMergingFactor.value;
    if (mergeCount == 0) {
      if (factor < 2 || GetColumnCount() < 3 || s > 1)
        break;
      const int before = GetColumnCount();
      DetectColumns(2);
      if (GetColumnCount() < 2) {
        DetectColumns(1);
        break;
      }
      s = 2;
      TextString message("INFO: Increasing min column separation in table to ");
      message.AppendNumber('1', 2, 0);
      message.Append(" spaces.");
      int level = 2;
      if (GetColumnCount() != before) {
        message.Append(" Changes No. Cols from ");
        message.AppendNumber('1', before, 0);
        message.Append(" to ");
        message.AppendNumber('1', GetColumnCount(), 0);
        level = 10;
      }
      Report(message.GetText(), level);
      // The next round places the columns again at the new separation and measures them.
      continue;
    }
    if (factor > 1 && !layout_->minimumColumnSeparation.set && separatorDelimited) {
      s *= 2;
      mergeCount = 0;
      TextString message("INFO: Increasing min column separation in table to ");
      message.AppendNumber('1', s, 0);
      message.Append(" spaces");
      Report(message.GetText(), 10);
      continue;
    }
    break;
  }
  // A region found a table or one column of text is justified prose when it reads so; a drawing,
  // code, a mail header or a text block keeps its finding.
  if (FindingStrength(decision.form) <= FindingStrength(RegionForm::Normal) && IsJustifiedProse())
    decision = RegionDecision{RegionForm::Normal, RegionRule::JustifiedProse, decision.source,
                              false, 0, true};
  // Header fields (a mail's, a news article's) are no table's rows: a region that opens with
  // two or more of them, whatever lines follow, is text with each line kept. Cut into cells,
  // a name would stand apart from its value and a folded value from its header.
  if (FoundTable() && leadingMailHeaderLines >= 2)
    decision = RegionDecision{RegionForm::Normal, RegionRule::HeaderFieldsFirst, decision.source,
                              false, 0, true};
  // A table whose only strokes stand in a column at the left of its rows would drop them as
  // a border: the lines are text laid out (the alternatives of a grammar), kept as they stand.
  if (FoundTable() && HoldsLoneLeftStrokes())
    Find(RegionForm::Preformatted, RegionRule::LoneLeftStrokes);
  // Rows of one line each set in from the text above are a display aligned by its author:
  // as two-column text its spacing would become a tab.
  if (decision.form == RegionForm::TwoColumnText && HoldsRowsSetIn())
    Find(RegionForm::Preformatted, RegionRule::RowsSetIn);
  // Two-column text writes each term beside its text and has no place for a ruler: rows
  // under a plain ruler would lose it, and the heads over it their spacing.
  if (decision.form == RegionForm::TwoColumnText && HoldsPlainRulerOverRows())
    Find(RegionForm::Preformatted, RegionRule::RuledRows);
  // A command over the lines of its options would become a term over one run of text, or a
  // table whose cells part the options of a line.
  if ((decision.form == RegionForm::TwoColumnText || FoundTable()) && HoldsOptionsUnderCommand())
    Find(RegionForm::Preformatted, RegionRule::OptionsUnderCommand);
  // A column that only a cell overhanging the underlined heads reaches is no column of the
  // author's: cut there, that cell spans the heads and the words beside it leave theirs.
  if (FoundTable() && HoldsHeadlessColumn())
    Find(RegionForm::Preformatted, RegionRule::HeadlessColumn);
  if (GetColumnCount() > 0 && columns_[0]->width == 0)
    ComputeColumnStatistics();
  OfferAllCells();
}

// ---- Delimited data ----

void PreForm::AnalyseDelimited() {
  if (fc_ == nullptr)
    return;
  EnsureLayout();
  minIndent = maxLineLength = minLineLength = -1;
  ClassifyLines();
  const int n = GetLineCount();
  int widest = 0;
  TextString field;
  for (int i = 0; i < n; ++i) {
    const PreFormLine& l = *lines_[static_cast<size_t>(i)];
    if (l.type == kTagChangePolicy)
      continue;
    const int inHeader = i < fixedHeaderIndex ? 1 : 0;
    int fields = 0;
    int pos = 0;
    if (delimiter == ',') {
      while (ReadCsvField(pos, l.raw, delimiter, field))
        OfferCellValue(i, fields++, inHeader, field);
    } else {
      while (l.raw.GetNextField(&pos, delimiter, field))
        OfferCellValue(i, fields++, inHeader, field);
    }
    widest = std::max(widest, fields);
  }
  DropColumns(0, GetColumnCount());
  row_.Free();
  for (int k = 0; k < widest; ++k)
    AddColumn(-1, -1, -1, -1);
  if (layout_->GetColumnCount() > 0) {
    while (layout_->GetColumnCount() < widest)
      layout_->AddColumn();
  }
  ComputeColumnStatistics();
  const int p = n - headerLineCount - policyLineCount;
  const double h = p != 0 && blankLineCount >= rulerLineCount
                       ? static_cast<double>(blankLineCount) / p
                       : 0.0;
  if (layout_->blankLineSeparated.value && h > 0.1)
    decision.sparseRows = 1;
}

void PreForm::Analyse() {
  if (userPre || userCode || userDiagram || userTagged || underwriter || invertedPyramid)
    return;
  if (delimited) {
    AnalyseDelimited();
    return;
  }
  AnalyseFixedWidth();
}
