#pragma once

#include "analysis/Verdict.h"
#include "text/StatementTypes.h"

// The verdict on a line of program text kept as written: untyped and kept as laid out with the
// strength of code, by the rules given, and marked as sample code (kFlagSampleCode). Shared by
// the code detectors of CodeListings.cpp, ScriptLines.cpp and CommentTitles.cpp.
constexpr Verdict CodeLine(LineRule lineRule, LayoutRule layoutRule) {
  return Verdict()
      .Type(kTypeUntyped, lineRule)
      .Kept(LayoutStrength::Code, layoutRule)
      .SetsFlags(kFlagSampleCode);
}
