#pragma once

#include <string_view>

#include "text/LineRules.h"

class Context;
class FileControl;
class PreHTML;
class StepKey;
struct WindowLine;

// The layout rules: whether a line keeps its layout (is pre-formatted, rolled out as laid out)
// and with which kind, from its own shape and that of its neighbours. PreHTML::PreformattedScore
// and PreHTML::ReviewRollOutLine are defined with these, in LayoutRules.cpp; the rules of rows
// and columns (a column layout, a two-column list, a bullet under rows, a table of cells between
// bars) in ColumnLayouts.cpp. Every rule names itself (LayoutRule) with the mark it sets or
// clears.

// What a text shows of a table or drawing (CountLayout).
struct LayoutCounts {
  int marks = 0;    // bars, pluses before more text, doubled '-', '=' and '|'
  int runs2 = 0;    // blank runs of at least 2, 3, 4 and 5 blanks
  int runs3 = 0;
  int runs4 = 0;
  int runs5 = 0;
  int longest = 0;  // the longest blank run
};

// The counts of text: each '|'; each '+' with a byte after it, unless it follows a letter or
// digit or such a '+' ("C++", "a+b": a name or a sum, no corner); each '-', '=' and '|'
// followed by the same byte; every run of blanks once, the longest among them. The blanks and
// marks of 64 bytes are found at once (ByteBlock): words and the lone blanks between them
// cost nothing of their own.
LayoutCounts CountLayout(std::string_view text);

// What PreHTML::PreformattedScore measures of a line's markup rendering (its table marks and
// blank runs) and of the alignment of its tidy rendering with the line above: taken by the
// first scoring of a line and read by the second, so that the analysis of one line walks
// those texts once. A record serves only the line it was taken of, against the same line
// above, and only while neither line's markup or tidy rendering, nor the text of the line
// above, has changed.
struct PreformattedMeasure {
  // What was measured of the line above is no longer known (its text may have changed).
  void ForgetLineAbove() {
    alignedWith = nullptr;
    symbolsOf = nullptr;
  }
  // The layout counts of the markup rendering (trimmed), once layoutTaken.
  bool layoutTaken = false;
  LayoutCounts layout;
  // The alignment of the blank runs with those of alignedWith (BlankAlignmentRatio).
  const PreHTML* alignedWith = nullptr;
  double alignmentRatio = 0.0;
  int alignmentRuns = 0;
  // Whether the text of symbolsOf, the line above, is mostly symbols (IsMostlySymbols).
  const PreHTML* symbolsOf = nullptr;
  bool mostlySymbols = false;
};

// Whether line scores as laid out (after previous) only by the '|' of its words: a line that
// reads as prose, each of whose '|' stands in a word that holds a letter or a digit and meets
// no rule character ("s|||", "s|a|b|", "|:mksession|"), and which without those bars would
// score 0. Such bars are characters of a sentence, no borders of a table (BarsInProse).
// measure (may be null) is the record of the line's scoring against previous.
bool LaidOutByWordBarsAlone(FileControl& fc, const PreHTML& line, const PreHTML* previous,
                            PreformattedMeasure* measure);

// Whether a line opening with a bullet mark and a sentence ("- The next bullet says ..."),
// directly under a row of words in columns rolled out as laid out (previous), is an item of a
// list rather than a row of the table above: the row is no line of a drawing (no strokes, no
// drawing marks), and the line's columns are not the row's. Such a line never joins the rows
// above it (BulletLeavesRows).
bool BulletLeavesRows(const FileControl& fc, const PreHTML& line, const PreHTML* previous);

// Whether line and other are rows of one table: at one indent, with the same columns, two or
// more, each after a run of two blanks or more (at most two columns apart; three or more as a
// column layout has them), the first cell of a two-column row a short term that ends no
// sentence and the other cell holding a letter or a digit; or, laid out by tabs, two such cells
// whose second starts at one column as the tabs set it. Reads the lines' texts alone, so that
// the line below, which the analysis has not reached, can be weighed.
bool AreRowsAlike(const PreHTML& line, const PreHTML& other);

// Rows of a column layout are one pre-formatted run: an untyped line whose columns (its first
// character and each character after two or more blanks) are those of the row above it, three
// or more with at most one cell empty on either, across at most one blank line, or a line
// whose text starts only at columns of the row directly above its entry, after the first (a
// cell's text run on), is marked pre-formatted with the row and every line between them, so
// that the region is analysed and written as one. Lines of another type, lines laid out by
// tabs, rows with a cell of symbols alone (a grammar) and lines that start with a section
// number (contents entries) are never joined.
void JoinColumnLayout(FileControl& fc, Context& ctx, PreHTML& line);

// Rows of a two-column list are one pre-formatted run: a plain line of a short term (symbols
// alone will do: "\\`", "$") and a description, set apart by two blanks or more that end no
// sentence, with the two rows directly above it of the same two columns, is marked
// pre-formatted with them, so that the list is written as rows instead of being run into one
// paragraph. Rows whose term is a section number ("3.4") are entries of a contents list or an
// index and are never joined.
void JoinTwoColumnList(FileControl& fc, Context& ctx, PreHTML& line);

// Whether text is the row under the head of a table of cells between bars, as Markdown writes
// it: dashes, with colons for the alignment, between bars ("---|:---:|---", "|------|------|"),
// at least two cells of three dashes or more.
bool IsPipeDelimiterRow(std::string_view text);

// The head of a table of cells between bars ("Option | Value | Note") over its row of dashes,
// not laid out already, keeps its layout with that row (PipeTableHead), so that the region of
// the table holds its head: written apart, the head would be set in the text's font above the
// table's. Acts at the row of dashes.
void KeepPipeTableHead(FileControl& fc, Context& ctx, PreHTML& line);

// The types a line of code or of a drawing takes from its indentation alone: plain text, a
// paragraph it opens, a hanging paragraph or a definition and their continuations.
bool IsLayoutType(int type);

// The pre-formatted mark reviewed once the line's type is known; acts only while the Context
// is at the analysis stage of a line. A line over 110 bytes, or any line in an HTML section,
// loses its roll-out mark and kind. A line of type -3, 0-3, 220, 230 or 1032 is scored again
// (mode 0 after effectivePrevious) unless it has a change bar or "Look for preformatted text"
// is off: a positive score, or a line already marked pre-formatted, gets the pre-formatted
// flag, the roll-out mark and the score as its kind (a larger kind it had is kept). A continuation (161, 231) loses the
// roll-out mark, and so does effectivePrevious; any other type loses it. measure (may be
// null) is the record of the line's first scoring against effectivePrevious. Each change is
// proposed to the arbiter in a round of the review's own (LayoutMarkReview), settled at once;
// a decline for a long line comes first in a round of its own, as the rest reads the mark it
// leaves.
// key is the step's right to decide the line alone.
void ReviewPreformattedMark(StepKey key, FileControl& fc, PreHTML& line,
                            PreHTML* effectivePrevious, PreformattedMeasure* measure = nullptr);

// ---- Drawn rules: rules that stay lines of a drawing or a fraction ----

// A rule with a line of text directly below it that is set in from the rule's start and ends
// within it: the bar of a fraction over its denominator ("sum of delays" over "-------------"
// over " n - 1"). It underlines nothing, and is no horizontal rule: the formula keeps its
// lines as written.
bool IsFractionBar(const WindowLine& current, const WindowLine& next);

// Whether side is a row of a box that rule closes, drawn with the rule's own character: it
// starts where the rule starts and ends where it ends, with that character at both ends ("*"
// over "*  6. Disclaimer of Warranty  *").
bool IsBoxSide(const PreHTML* side, const PreHTML& rule, char mark);

// Whether the line directly above a rule ends a drawing that the rule can go on: a roll-out
// line with text, in a block of roll-out lines of which one holds a drawing mark (a box
// corner, an arrow on strokes) or is the rule itself, the top edge of a frame the rule
// closes ("*=====*" over and under a table drawn in a frame). A table's rows hold neither,
// and its rules stay rules.
bool EndsDrawnBlock(const WindowLine& previous, std::string_view rule);

// Whether a line is missing, blank or a form feed alone: what sets a title, a fenced listing
// or a drawing apart.
bool IsBlankOrFormFeed(const PreHTML* line);

// Whether every word of text that starts at column from or later starts at a column where a
// word of row starts, and fewest words or more do.
bool EveryWordStartsUnder(std::string_view text, std::string_view row, std::size_t from,
                          int fewest);
