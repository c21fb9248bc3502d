#include "analysis/Proposal.h"

#include <bit>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

#include "analysis/PreHTML.h"
#include "analysis/WhyNotes.h"
#include "engine/Context.h"
#include "policy/FileControl.h"

// The arbiter: a line's parts decided from the proposals of one round, the winners written
// once by the one writer.

LineRule RuleOf(const Proposal& proposal) {
  switch (proposal.part) {
    case DecisionPart::Type:
      return proposal.value.typeRule;
    case DecisionPart::ParagraphEnd:
      return proposal.value.paragraphEnd;
    case DecisionPart::Outline:
      return proposal.value.outline.rule;
    case DecisionPart::LayoutMark:
    case DecisionPart::Facts:
      return LineRule::None;
  }
  return LineRule::None;
}

void ProposalSlot::Add(DecisionPart part, const Verdict& value, const char* detector,
                       int rank) {
  assert(count_ < kCapacity && "a round proposes no more parts than its slot holds");
  if (count_ == kCapacity)
    return;
  static_assert(std::is_trivially_destructible_v<Proposal>);
  ::new (static_cast<void*>(storage_ + count_ * sizeof(Proposal)))
      Proposal{part, value, detector, rank};
  ++count_;
  decided_ |= Bit(part);
}

void ProposalSlot::Propose(const char* detector, int rank, const Verdict& verdict) {
  assert((verdict.typed || (verdict.move == HeadingMove::None &&
                             verdict.role == HeadingRole::None)) &&
         "a move of the heading state goes with a type");
  const std::uint8_t first = count_;
  if (verdict.typed)
    Add(DecisionPart::Type,
        Verdict()
            .Type(verdict.type, verdict.typeRule)
            .Moves(verdict.move, verdict.moveLevel, verdict.moveMark)
            .As(verdict.role),
        detector, rank);
  if (verdict.layout != LayoutVerb::None)
    Add(DecisionPart::LayoutMark,
        Verdict().Layout(verdict.layout, verdict.strength, verdict.layoutRule), detector, rank);
  if (verdict.endsParagraph)
    Add(DecisionPart::ParagraphEnd, Verdict().EndsParagraph(verdict.paragraphEnd), detector,
        rank);
  if (verdict.placed)
    Add(DecisionPart::Outline, Verdict().Outline(verdict.outline), detector, rank);
  const LineFacts& f = verdict.facts;
  if (f.closesListing || f.commentMargin || f.pageWideRule || f.framedTitle ||
      f.centredHeading || (count_ == first && verdict.ChangesFlags())) {
    Verdict facts;
    facts.facts = f;
    Add(DecisionPart::Facts, facts, detector, rank);
  }
  // The verdict's flags ride with the first part it proposes (a proposal of facts where it
  // proposes no other part), so that --why notes no part of its own for them.
  if (verdict.ChangesFlags() && count_ > first) {
    Proposal& carrier = std::launder(reinterpret_cast<Proposal*>(storage_))[first];
    carrier.value = carrier.value.ThenFlags(verdict);
  }
}

void ProposalSlot::Refuse(const char* detector, LineRule rule) {
  assert(refused_ < kRefusals && "a round notes no more refusals than its slot holds");
  if (refused_ == kRefusals)
    return;
  refusals_[refused_++] = {detector, rule};
}

LineRule ProposalSlot::RefusedBy(const char* detector, LineRule otherwise) const {
  for (std::size_t i = 0; i < refused_; ++i) {
    if (std::string_view(refusals_[i].detector) == detector)
      return refusals_[i].rule;
  }
  return otherwise;
}

const Proposal* ProposalSlot::Pick(DecisionPart part) const {
  const Proposal* pick = nullptr;
  for (const Proposal& proposal : *this) {
    if (proposal.part == part && (pick == nullptr || proposal.rank < pick->rank))
      pick = &proposal;
  }
  return pick;
}

Verdict ProposalSlot::Winner() const {
  std::array<const Proposal*, kDecisionParts> first{};
  Verdict winner;
  for (const Proposal& proposal : *this) {
    const auto part = static_cast<std::size_t>(proposal.part);
    // The flags of every proposal are recorded, in the order proposed, whichever part the
    // proposal wins: a flag is a fact, and the facts add up. So they stand where the
    // detectors' own writes stood, which wrote a flag wherever they proposed, won or not.
    winner = winner.ThenFlags(proposal.value);
    if (proposal.part == DecisionPart::Facts)
      winner.facts.Add(proposal.value.facts);
    else if (first[part] == nullptr || proposal.rank < first[part]->rank)
      first[part] = &proposal;
  }
  if (const Proposal* type = first[static_cast<std::size_t>(DecisionPart::Type)])
    winner = winner.Type(type->value.type, type->value.typeRule)
                 .Moves(type->value.move, type->value.moveLevel, type->value.moveMark)
                 .As(type->value.role);
  if (const Proposal* mark = first[static_cast<std::size_t>(DecisionPart::LayoutMark)])
    winner = winner.Layout(mark->value.layout, mark->value.strength, mark->value.layoutRule);
  if (const Proposal* end = first[static_cast<std::size_t>(DecisionPart::ParagraphEnd)])
    winner = winner.EndsParagraph(end->value.paragraphEnd);
  if (const Proposal* outline = first[static_cast<std::size_t>(DecisionPart::Outline)])
    winner = winner.Outline(outline->value.outline);
  return winner;
}

LineSpan LineSpan::Between(PreHTML& first, PreHTML& last) {
  LineSpan span = Under(last);
  int above = 0;
  for (const PreHTML* line = &last; line != &first; line = AsLine(line->GetPrevious()))
    span.Add(above++);
  span.Add(above);
  return span;
}

#ifdef KELVANE_CHECK_ARBITER
void DecidedAloneInRound(const PreHTML& line, const char* name) {
  std::fprintf(stderr, "arbiter check: line %d: %s decides it alone while a round asks its "
               "detectors\n", line.GetStartPosition().GetLine(), name);
  std::abort();
}

void ProposalSlots::Snapshot(std::size_t i) {
  const LineSpan& span = slots_[i].Span();
  const int lines = std::bit_width(span.Members());
  const PreHTML* line = span.Last();
  for (int above = 0; above < lines; ++above, line = AsLine(line->GetPrevious()))
    before_[i][static_cast<std::size_t>(above)] = line->GetDecision();
}
#endif

ProposalSlot& ProposalSlots::For(const LineSpan& span) {
  for (std::size_t i = 0; i < count_; ++i) {
    if (slots_[i].Span() == span)
      return slots_[i];
  }
  assert(count_ < kLines && "a round proposes for no more lines than it has slots");
  if (count_ == kLines)
    std::abort();
  slots_[count_].Open(span);
#ifdef KELVANE_CHECK_ARBITER
  Snapshot(count_);
  // A line of a span is decided by the span's proposals alone.
  for (std::size_t i = 0; i < count_; ++i) {
    span.Each([&](const PreHTML& line, int) {
      slots_[i].Span().Each([&](const PreHTML& other, int) {
        if (&line == &other) {
          std::fprintf(stderr, "arbiter check: line %d is proposed for in two slots\n",
                       line.GetStartPosition().GetLine());
          std::abort();
        }
      });
    });
  }
#endif
  return slots_[count_++];
}

const ProposalSlot* ProposalSlots::Find(const PreHTML& line) const {
  for (std::size_t i = 0; i < count_; ++i) {
    const LineSpan& span = slots_[i].Span();
    if (span.Last() == &line && span.Members() == 1)
      return &slots_[i];
  }
  return nullptr;
}

// What --why prints of a proposal's value: "type 113", "layout 7", "ends paragraph",
// "outline 2", "facts".
static std::string ValueText(const Proposal& proposal) {
  switch (proposal.part) {
    case DecisionPart::Type:
      return "type " + std::to_string(proposal.value.type);
    case DecisionPart::LayoutMark:
      return "layout " + std::to_string(ScoreOf(proposal.value.strength));
    case DecisionPart::ParagraphEnd:
      return "ends paragraph";
    case DecisionPart::Outline:
      return "outline " + std::to_string(proposal.value.outline.level);
    case DecisionPart::Facts:
      return "facts";
  }
  return {};
}

void ProposalSlots::SettleSlots(FileControl& fc, Context& ctx) {
  for (std::size_t i = 0; i < count_; ++i) {
    const ProposalSlot& slot = slots_[i];
    if (slot.Empty())
      continue;
    const Verdict winner = slot.Winner();
    slot.Span().Each([&](PreHTML& line, [[maybe_unused]] int above) {
      if (NotesWhy(ctx)) [[unlikely]] {
        for (const Proposal& proposal : slot) {
          // A proposal of flags alone decides no part: --why leaves it out, as it left out
          // the flags the detectors wrote themselves (the dump shows them on the line).
          if (proposal.part == DecisionPart::Facts && proposal.value.facts == LineFacts())
            continue;
          NoteWhy(ctx, line, proposal.detector, WhyKind::Proposes, RuleOf(proposal),
                  ValueText(proposal));
        }
      }
#ifdef KELVANE_CHECK_ARBITER
      // The detectors wrote as they looked (Proposer): the winners recorded on the decision
      // the round found must give what they wrote.
      LineDecision decided = before_[i][static_cast<std::size_t>(above)];
      RecordVerdict(decided, winner);
      if (!(decided == line.GetDecision())) {
        std::fprintf(stderr, "arbiter check: line %d: the pick (type %d) differs from the "
                     "written record (type %d)\n",
                     line.GetStartPosition().GetLine(), decided.type, line.GetDecision().type);
        std::abort();
      }
      (void)fc;
#else
      line.Apply(DecisionKey(), fc, winner);
#endif
    });
  }
}

void Proposer::Refuse(PreHTML& line, LineRule rule) const {
  slots_.For(line).Refuse(detector_, rule);
}

void Proposer::operator()(const LineSpan& span, const Verdict& verdict) const {
  slots_.For(span).Propose(detector_, rank_, verdict);
#ifdef KELVANE_CHECK_ARBITER
  // The road of detectors that write as they look, kept to check the arbiter against.
  span.Each([&](PreHTML& line, int) { line.Apply(DecisionKey(), fc_, verdict); });
#endif
}

void Proposer::Declines(const PreHTML& line, const char* detail) const {
  Context* ctx = fc_.pGetContext<Context>();
  if (ctx != nullptr && NotesWhy(*ctx)) [[unlikely]]
    NoteWhy(*ctx, line, detector_, WhyKind::Refuses, LineRule::None, detail);
}

int Proposer::TypeOf(const PreHTML& line) const {
  if (const ProposalSlot* slot = slots_.Find(line)) {
    if (const Proposal* type = slot->Pick(DecisionPart::Type))
      return type->value.type;
  }
  return line.GetLineType();
}
