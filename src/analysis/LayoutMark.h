#pragma once

#include "text/LineDecision.h"

// A line's layout mark as a whole (PreHTML::GetLayoutMark): whether the analysis proposed
// that the line keep its layout (kFlagPreformatted), whether it is rolled out as laid out
// (kFlagRollOut), how strongly it keeps it, the rule that decided the mark, and whether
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
