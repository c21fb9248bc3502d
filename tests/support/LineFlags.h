#pragma once

#include "analysis/PreHTML.h"
#include "analysis/Verdict.h"
#include "policy/FileControl.h"
#include "text/LineDecision.h"
#include "text/LineRules.h"
#include "text/StatementTypes.h"

// Sets each bit of flags on line: the bits of the decision (kDecisionFlagsMask) by the verdict
// that gives them (a roll-out keeps the line as laid out, and so also proposes it), the others
// in the flags word.
inline void SetLineFlags(PreHTML& line, unsigned flags) {
  if ((flags & kFlagRollOut) != 0) {
    FileControl fc;
    line.KeepAsLaidOut(fc, LayoutStrength::None, LayoutRule::ColumnLayout);
  } else if ((flags & kFlagPreformatted) != 0) {
    line.ProposeLayout(LayoutStrength::None, LayoutRule::ColumnLayout);
  }
  if ((flags & kFlagParagraphEnd) != 0)
    line.EndParagraph(LineRule::LineStructureKept);
  if ((flags & ~kDecisionFlagsMask) != 0)
    line.SetFlag(flags & ~kDecisionFlagsMask, true);
}
