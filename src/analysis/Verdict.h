#pragma once

#include <cstdint>

#include "text/LineDecision.h"
#include "text/LineRules.h"

// How a verdict changes a line's layout mark (the LineDecision's proposal, roll-out, strength,
// rule and score origin).
enum class LayoutVerb : std::uint8_t {
  None,                // the mark stays as it stands
  Propose,             // a candidate the review weighs: the line keeps its layout with the
                       // strength given, rolled out or not as it stands
  ProposeByScore,      // the same, on the line's score alone
  Keep,                // decided: kept with the strength given and rolled out as laid out
  RunIntoText,         // text: neither proposed nor rolled out, strength None
  RunIntoTextByScore,  // the same, found by the line's score step
  EndRollOut,          // the roll-out alone cleared, the proposal left standing; nothing for a
                       // line that is not rolled out
  Decline,             // the review declines to roll the line out: the roll-out cleared, the
                       // strength None, the proposal left as it stands
};

// How writing a line's type moves the running heading state (HeadingState): the move goes
// with the type a detector proposes, and only the type chosen moves the state.
enum class HeadingMove : std::uint8_t {
  None,
  Underlined,         // an underlined heading of moveLevel is taken
  NumberedUnderline,  // a numbered heading whose outline level is moveLevel is underlined
                      // with moveMark
  Appendix,           // the appendix lettered moveMark is taken
  Capitals,           // a heading in capitals is taken: the state notes where it stands
  CapitalsCounted,    // the same, and the heading's indent is counted among those of the
                      // headings in capitals
  Taken,              // a heading is taken: the type is the last heading's type
};

// What a heading's type is besides its type, which writing it carries out on the line and the
// heading state: the document's title and a heading of the outline are no mail header, and a
// heading of the outline becomes the state's last heading and, in the output pass, ends a
// contents list open above it.
enum class HeadingRole : std::uint8_t {
  None,
  Title,    // the document's title
  Outline,  // a heading of the document's outline
};

// What a detector decided of a line, each part with the rule that decided it: a type, a change
// of the layout mark with its strength, a paragraph end, a heading's outline placement; and the
// facts of the line's shape it found, and the bits of its flags word it sets or clears. A part
// left out leaves the line's decision as it stands. PreHTML::Apply records it; built as
//   Verdict().Type(kTypeUntyped, LineRule::Legend).Text(LayoutRule::Legend)
//       .EndsParagraph(LineRule::Legend)
struct Verdict {
  bool typed = false;
  int type = 0;
  LineRule typeRule = LineRule::None;
  LayoutVerb layout = LayoutVerb::None;
  LayoutStrength strength = LayoutStrength::None;
  LayoutRule layoutRule = LayoutRule::None;
  bool endsParagraph = false;
  LineRule paragraphEnd = LineRule::None;
  bool placed = false;
  OutlinePlacement outline;
  LineFacts facts;  // each fact set here is set on the line; the others stay as they stand
  HeadingMove move = HeadingMove::None;  // goes with the type
  int moveLevel = 0;
  char moveMark = 0;
  HeadingRole role = HeadingRole::None;  // goes with the type
  // The flags (LineFlag bits, none of them a bit of the decision) the writer sets and those
  // it clears on the line when it records the verdict; a flag in neither stays as it stands.
  // A flag is a fact the detector found (a short line, sample code, an underlined title, a
  // mail header's end): the detector proposes it with its verdict and writes no flag itself.
  unsigned setsFlags = 0;
  unsigned clearsFlags = 0;

  constexpr Verdict Type(int code, LineRule rule) const {
    Verdict verdict = *this;
    verdict.typed = true;
    verdict.type = code;
    verdict.typeRule = rule;
    return verdict;
  }
  constexpr Verdict Layout(LayoutVerb verb, LayoutStrength given, LayoutRule rule) const {
    Verdict verdict = *this;
    verdict.layout = verb;
    verdict.strength = given;
    verdict.layoutRule = rule;
    return verdict;
  }
  constexpr Verdict Proposed(LayoutStrength given, LayoutRule rule) const {
    return Layout(LayoutVerb::Propose, given, rule);
  }
  constexpr Verdict Kept(LayoutStrength given, LayoutRule rule) const {
    return Layout(LayoutVerb::Keep, given, rule);
  }
  constexpr Verdict Text(LayoutRule rule) const {
    return Layout(LayoutVerb::RunIntoText, LayoutStrength::None, rule);
  }
  // A heading of type code: the type by rule, and run into the text, as a heading keeps no
  // layout of its own.
  constexpr Verdict Heading(int code, LineRule rule) const {
    return Type(code, rule).Text(LayoutRule::Heading);
  }
  constexpr Verdict EndsParagraph(LineRule rule) const {
    Verdict verdict = *this;
    verdict.endsParagraph = true;
    verdict.paragraphEnd = rule;
    return verdict;
  }
  // A heading written at the outline level placement gives, as its rule planned.
  constexpr Verdict Outline(const OutlinePlacement& placement) const {
    Verdict verdict = *this;
    verdict.placed = true;
    verdict.outline = placement;
    return verdict;
  }
  // Writing the type moves the heading state as move says.
  constexpr Verdict Moves(HeadingMove how, int level, char mark = 0) const {
    Verdict verdict = *this;
    verdict.move = how;
    verdict.moveLevel = level;
    verdict.moveMark = mark;
    return verdict;
  }
  // The type is a heading in role.
  constexpr Verdict As(HeadingRole heading) const {
    Verdict verdict = *this;
    verdict.role = heading;
    return verdict;
  }
  // The line has the fact (a member of LineFacts): Verdict().Fact(&LineFacts::commentMargin).
  constexpr Verdict Fact(bool LineFacts::*fact) const {
    Verdict verdict = *this;
    verdict.facts.*fact = true;
    return verdict;
  }
  // The writer sets the bits of mask on the line's flags word: Verdict().SetsFlags(
  // kFlagSampleCode). A later ClearsFlags of a bit takes it back.
  constexpr Verdict SetsFlags(unsigned mask) const {
    Verdict verdict = *this;
    verdict.setsFlags |= mask;
    verdict.clearsFlags &= ~mask;
    return verdict;
  }
  // The writer clears the bits of mask on the line's flags word. A later SetsFlags of a bit
  // takes it back.
  constexpr Verdict ClearsFlags(unsigned mask) const {
    Verdict verdict = *this;
    verdict.clearsFlags |= mask;
    verdict.setsFlags &= ~mask;
    return verdict;
  }
  // The same for a flag set where on holds and cleared where it does not.
  constexpr Verdict WithFlags(unsigned mask, bool on) const {
    return on ? SetsFlags(mask) : ClearsFlags(mask);
  }
  // The flag changes of later recorded after those of this one, as the writer records two
  // verdicts one after the other.
  constexpr Verdict ThenFlags(const Verdict& later) const {
    return ClearsFlags(later.clearsFlags).SetsFlags(later.setsFlags);
  }
  bool ChangesFlags() const { return (setsFlags | clearsFlags) != 0; }
};

// Records verdict on decision: the one writer's rules (PreHTML::Apply) without the line's
// other consequences.
void RecordVerdict(LineDecision& decision, const Verdict& verdict);

