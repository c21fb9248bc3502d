#pragma once

#include "text/LineRules.h"

// A line's layout mark as a whole (PreHTML::GetLayoutMark): whether the analysis proposed
// that the line keep its layout (kFlagPreformatted), whether it is rolled out as laid out
// (kFlagRollOut), how strongly it keeps it, and the rule of the mark's last change.
struct LayoutMark {
  bool proposed = false;
  bool rolledOut = false;
  int strength = 0;
  LayoutRule rule = LayoutRule::None;
};
