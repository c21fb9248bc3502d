#pragma once

#include "analysis/PreHTML.h"
#include "analysis/Verdict.h"
#include "policy/FileControl.h"
#include "text/LineDecision.h"
#include "text/LineRules.h"
#include "text/StatementTypes.h"

// The decision key of the tests, which make the lines they test with the decision they need
// (in the conversion only the arbiter holds one), and the key of a step, for the tests that
// run a step alone (in the conversion only the steps hold one).
struct DecisionKeyForTests {
  static DecisionKey Make() { return DecisionKey(); }
  static StepKey Step() { return StepKey(); }
};

// Writes verdict on line as the arbiter does, with its consequences.
inline void Decide(PreHTML& line, FileControl& fc, const Verdict& verdict) {
  line.Apply(DecisionKeyForTests::Make(), fc, verdict);
}
// The line's type becomes code, as rule decided.
inline void SetLineType(PreHTML& line, int code, LineRule rule) {
  line.Record(DecisionKeyForTests::Make(), Verdict().Type(code, rule));
}
// The verbs of the layout mark (LayoutVerb): a candidate, decided as laid out (with the
// consequences the writer carries out), text, and the two the score step gives.
inline void ProposeLayout(PreHTML& line, LayoutStrength strength, LayoutRule rule) {
  line.Record(DecisionKeyForTests::Make(), Verdict().Proposed(strength, rule));
}
inline void KeepAsLaidOut(PreHTML& line, FileControl& fc, LayoutStrength strength,
                          LayoutRule rule) {
  Decide(line, fc, Verdict().Kept(strength, rule));
}
inline void RunIntoText(PreHTML& line, LayoutRule rule) {
  line.Record(DecisionKeyForTests::Make(), Verdict().Text(rule));
}
inline void ProposeLayoutByScore(PreHTML& line, int score) {
  line.Record(DecisionKeyForTests::Make(),
              Verdict().Layout(LayoutVerb::ProposeByScore, StrengthOfScore(score),
                               LayoutRule::Score));
}
// The line ends its paragraph, for the reason rule.
inline void EndParagraph(PreHTML& line, LineRule rule) {
  line.Record(DecisionKeyForTests::Make(), Verdict().EndsParagraph(rule));
}

// Sets each bit of flags on line: the bits of the decision (kDecisionFlagsMask) by the verdict
// that gives them (a roll-out keeps the line as laid out, and so also proposes it), the others
// in the flags word.
inline void SetLineFlags(PreHTML& line, unsigned flags) {
  if ((flags & kFlagRollOut) != 0) {
    FileControl fc;
    KeepAsLaidOut(line, fc, LayoutStrength::None, LayoutRule::ColumnLayout);
  } else if ((flags & kFlagPreformatted) != 0) {
    ProposeLayout(line, LayoutStrength::None, LayoutRule::ColumnLayout);
  }
  if ((flags & kFlagParagraphEnd) != 0)
    EndParagraph(line, LineRule::LineStructureKept);
  if ((flags & ~kDecisionFlagsMask) != 0)
    line.SetFlag(flags & ~kDecisionFlagsMask, true);
}
