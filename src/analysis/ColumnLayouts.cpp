#include "analysis/LayoutRules.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "analysis/DrawingMarks.h"
#include "analysis/PreHTML.h"
#include "analysis/Proposal.h"
#include "analysis/SourceShapes.h"
#include "analysis/TextViews.h"
#include "policy/FileControl.h"
#include "text/CharacterUtils.h"
#include "text/StatementTypes.h"

// The layout rules of rows and columns: a column layout, a two-column list, a bullet that
// leaves the rows above it, and a table of cells between bars.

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
