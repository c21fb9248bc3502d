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

// A line's layout mark as a whole (PreHTML::GetLayoutMark): whether the analysis proposed
// that the line keep its layout (kFlagPreformatted), whether it is rolled out as laid out
// (kFlagRollOut), how strongly it keeps it, the rule of the mark's last change, and whether
// the mark rests on the line's score alone: the score proposed it or found the line's layout
// a sentence's, and no rule with a reason of its own has decided it since.
struct LayoutMark {
  bool proposed = false;
  bool rolledOut = false;
  LayoutStrength strength = LayoutStrength::None;
  LayoutRule rule = LayoutRule::None;
  bool byScoreAlone = true;
  // Stronger than loosely laid out: a row of a table, a piece of a drawing or code.
  bool Firm() const { return strength > LayoutStrength::Loose; }
};
