#include "analysis/Verdict.h"

#include "analysis/HeadingState.h"
#include "analysis/PreHTML.h"
#include "engine/Context.h"
#include "text/StatementTypes.h"

// The one writer of a line's decision: a verdict recorded on the line, the first reason of a
// decision kept when a later verdict only confirms it.

namespace {
// The layout mark's parts that a verdict changes; the rule that decided them stands beside.
struct MarkState {
  bool proposed = false;
  bool rolledOut = false;
  LayoutStrength strength = LayoutStrength::None;
  bool byScoreAlone = true;
  bool operator==(const MarkState&) const = default;
};
}  // namespace

// The mark verb leaves after mark.
static MarkState MarkAfter(const MarkState& mark, LayoutVerb verb, LayoutStrength strength) {
  switch (verb) {
    case LayoutVerb::None:
      return mark;
    case LayoutVerb::Propose:
      return {true, mark.rolledOut, strength, false};
    case LayoutVerb::ProposeByScore:
      return {true, mark.rolledOut, strength, true};
    case LayoutVerb::Keep:
      return {true, true, strength, false};
    case LayoutVerb::RunIntoText:
      return {false, false, LayoutStrength::None, false};
    case LayoutVerb::RunIntoTextByScore:
      return {false, false, LayoutStrength::None, true};
    case LayoutVerb::EndRollOut:
      return {mark.proposed, false, mark.strength, mark.byScoreAlone};
    case LayoutVerb::Decline:
      return {mark.proposed, false, LayoutStrength::None, false};
  }
  return mark;
}

void RecordVerdict(LineDecision& decision, const Verdict& verdict) {
  // A type the line has already keeps the rule that gave it.
  if (verdict.typed && (verdict.type != decision.type || !decision.typeDecided)) {
    decision.type = verdict.type;
    decision.typeRule = verdict.typeRule;
    decision.typeDecided = true;
  }
  // A level the line is placed at already keeps the rule that placed it (level 0 places
  // nothing: the type's level holds).
  if (verdict.placed &&
      (verdict.outline.level != decision.outline.level || decision.outline.level == 0))
    decision.outline = verdict.outline;
  decision.facts.Add(verdict.facts);
  if (verdict.endsParagraph) {
    if (!decision.endsParagraph)
      decision.paragraphEndRule = verdict.paragraphEnd;
    decision.endsParagraph = true;
  }
  if (verdict.layout == LayoutVerb::None)
    return;
  // Clearing a roll-out the line does not have decides nothing.
  if (verdict.layout == LayoutVerb::EndRollOut && !decision.rolledOut)
    return;
  const MarkState before{decision.layoutProposed, decision.rolledOut,
                         decision.layoutStrength, decision.layoutByScoreAlone};
  const MarkState after = MarkAfter(before, verdict.layout, verdict.strength);
  // A mark left as it stands keeps the rule that first decided it.
  if (after != before || !decision.layoutDecided)
    decision.layoutRule = verdict.layoutRule;
  decision.layoutDecided = true;
  decision.layoutProposed = after.proposed;
  decision.rolledOut = after.rolledOut;
  decision.layoutStrength = after.strength;
  decision.layoutByScoreAlone = after.byScoreAlone;
}

void PreHTML::Record(const Verdict& verdict) {
  RecordVerdict(decision_, verdict);
  // The flags a detector found with its verdict, written as the verdict is (a bit of the
  // decision is none of them: the decision's parts write those).
  if (verdict.ChangesFlags()) [[unlikely]] {
    SetFlag(verdict.clearsFlags, false);
    SetFlag(verdict.setsFlags, true);
  }
}

void PreHTML::ApplyConsequences(FileControl& fc, const Verdict& verdict) {
  if (verdict.layout == LayoutVerb::Keep)
    AfterRollOut(fc);
  switch (verdict.move) {
    case HeadingMove::None:
      break;
    case HeadingMove::Underlined:
      HeadingStateOf(fc).NoteUnderlinedHeading(verdict.moveLevel);
      break;
    case HeadingMove::NumberedUnderline:
      HeadingStateOf(fc).NoteNumberedUnderline(verdict.moveMark, verdict.moveLevel);
      break;
    case HeadingMove::Appendix:
      HeadingStateOf(fc).lastAppendixLetter = verdict.moveMark;
      break;
    case HeadingMove::CapitalsCounted:
      if (Context* ctx = fc.pGetContext())
        (void)ctx->Statistics.capitalisedIndents.Add(GetIndent());
      [[fallthrough]];
    case HeadingMove::Capitals:
      HeadingStateOf(fc).NoteCapitalisedHeading(GetStartPosition());
      break;
    case HeadingMove::Taken:
      HeadingStateOf(fc).lastHeadingType = verdict.type;
      break;
  }
  if (verdict.role == HeadingRole::None)
    return;
  SetFlag(kFlagMailHeader, false);
  if (verdict.role != HeadingRole::Outline)
    return;
  HeadingState& state = HeadingStateOf(fc);
  state.lastHeadingType = verdict.type;
  if (fc.pGetContext<Context>()->OutputPass != 0 &&
      (IsLevelHeadingType(verdict.type) || IsUnderlinedHeadingType(verdict.type)) &&
      state.contentsSearchClosed == 0) {
    state.inContentsList = 0;
    state.contentsListEnded = 1;
    SetFlag(kFlagContentsList, false);
  }
}
