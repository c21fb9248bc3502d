#pragma once

#include "text/LineRules.h"

// How strongly a line keeps its layout. The named levels are those the layout rules give; a
// line kept by its score alone (PreHTML::PreformattedScore) carries the score itself, which
// may fall between them (StrengthOfScore).
enum class LayoutStrength : int {
  // No layout: the line is text.
  None = 0,
  // A caption line that joins the laid-out block under it.
  Caption = 4,
  // The most a line may have and still read as loosely laid out; above it a line is a row of
  // a table, a piece of a drawing or code (the list file shows it as '+').
  Loose = 5,
  // A line of a laid-out block: a mail header, a row of columns, a drawing.
  Block = 7,
  // A line of program source or markup, a drawn rule.
  Code = 10,
};

// The strength a score gives a line kept by its score alone, and the score a strength counts
// as when the line below is scored against it.
constexpr LayoutStrength StrengthOfScore(int score) { return static_cast<LayoutStrength>(score); }
constexpr int ScoreOf(LayoutStrength strength) { return static_cast<int>(strength); }

// What the analysis of a line found of its shape that a later step asks, each recorded where
// it is decided, beside the rule that names the decision; all false after a reset.
struct LineFacts {
  // The fence that closed a listing drawn between fences of backticks: such a fence opens no
  // listing of its own.
  bool closesListing = false;
  // A line taken on the '*' margin of a comment left open above it: the line below may go on
  // with the margin.
  bool commentMargin = false;
  // A rule across the whole page, which separates rather than underlines (the underline test).
  bool pageWideRule = false;
  // A title framed by a rule above it as well as its underline: a kind of underlined heading
  // of its own (the plan of the outline's levels).
  bool framedTitle = false;
  // A heading centred on the running text as a licence sets its headings: a line under it
  // centred on the same middle goes on with its title.
  bool centredHeading = false;

  // Sets each fact that found has; the others stay as they stand.
  void Add(const LineFacts& found) {
    closesListing |= found.closesListing;
    commentMargin |= found.commentMargin;
    pageWideRule |= found.pageWideRule;
    framedTitle |= found.framedTitle;
    centredHeading |= found.centredHeading;
  }
  bool operator==(const LineFacts&) const = default;
};

// The outline level a heading is written at, planned over the whole document as the line
// leaves the window in the output pass (PlanLineOutline), and the rule that planned it; level
// 0 where its type's level holds.
struct OutlinePlacement {
  int level = 0;
  LineRule rule = LineRule::None;
  bool operator==(const OutlinePlacement&) const = default;
};

// What the analysis decided of a line, each decision beside the rule that made it: its type;
// its layout mark (whether the line keeps its layout at all, whether it is rolled out as laid
// out, how strongly it keeps it, the rule of the mark's last change and whether the mark rests
// on the line's score alone); whether it ends its paragraph and why; a heading's planned
// outline level; the facts of its shape. The line's flags word shows the mark and the paragraph
// end as its bits kFlagPreformatted, kFlagRollOut and kFlagParagraphEnd, read with the others.
// Whether a verdict has decided the type and the mark is recorded beside them: a later verdict
// that leaves either as it stands only confirms it, and the first rule stays. A reset line
// holds LineDecision(), and a copy of a line copies the whole record.
struct LineDecision {
  int type = 0;  // a StatementType code
  LineRule typeRule = LineRule::None;
  bool typeDecided = false;
  bool layoutProposed = false;  // kFlagPreformatted
  bool rolledOut = false;       // kFlagRollOut
  LayoutStrength layoutStrength = LayoutStrength::None;
  LayoutRule layoutRule = LayoutRule::None;
  bool layoutByScoreAlone = true;
  bool layoutDecided = false;
  bool endsParagraph = false;  // kFlagParagraphEnd
  LineRule paragraphEndRule = LineRule::None;
  OutlinePlacement outline;
  LineFacts facts;
  bool operator==(const LineDecision&) const = default;
};
