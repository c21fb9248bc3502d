#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>

#include "analysis/PreHTML.h"
#include "analysis/Verdict.h"
#include "analysis/WhyNotes.h"

class Context;
class FileControl;

// The parts of a line's decision. Each is decided on its own: the proposal of the detector
// that ranks first in the part's precedence wins it.
enum class DecisionPart : std::uint8_t { Type, LayoutMark, ParagraphEnd, Outline, Facts };
inline constexpr std::size_t kDecisionParts = 5;

// A detector's offer for one part of a line's decision: the part, its value (the fields of a
// verdict that belong to the part, its rule among them), the detector and its rank in the
// precedence of the detectors that propose (0 first).
struct Proposal {
  DecisionPart part = DecisionPart::Type;
  Verdict value;
  const char* detector = "";
  int rank = 0;
};

// A detector's refusal of a line: it looked at the line, found the shape it takes, and turned
// it down for rule (a number refused as the step of a list).
struct Refusal {
  const char* detector;
  LineRule rule;
};

// The rule a proposal gives, as --why prints it (a layout mark's rule is of the layout rules).
LineRule RuleOf(const Proposal& proposal);

// The lines of the window one proposal is made for: a line, or lines of a run that one
// detector weighs whole (the lines of a script, changes one a line), each given the same
// value. The span is its last line and the lines above it whose bit is set in its members:
// bit i for the line i lines above the last, bit 0 for the last itself, which need not be one
// of them. A line looks back over the window alone, which holds fewer lines than the members
// have bits, so a span reaches every line a detector can see.
class LineSpan {
 public:
  static constexpr int kMostLines = 64;

  // Left unset: a round's slots are made for every line, and most of them hold nothing.
  LineSpan() = default;
  // line alone.
  explicit LineSpan(PreHTML& line) : last_(&line), members_(1) {}
  // An empty span that ends at last: Add takes the lines at or above it.
  static LineSpan Under(PreHTML& last) {
    LineSpan span;
    span.last_ = &last;
    span.members_ = 0;
    return span;
  }
  // Every line from first down to last, both taken.
  static LineSpan Between(PreHTML& first, PreHTML& last);
  // Takes the line the given number of lines above the last (0 for the last itself).
  void Add(int above) {
    assert(above >= 0 && above < kMostLines && "a span reaches no further than the window");
    members_ |= std::uint64_t{1} << above;
  }
  bool Empty() const { return members_ == 0; }
  PreHTML* Last() const { return last_; }
  std::uint64_t Members() const { return members_; }
  bool operator==(const LineSpan&) const = default;
  // Calls visit(line, above) on each line of the span, top down (the order a run's lines are
  // read in), above its place over the last.
  template <typename Visit>
  void Each(Visit visit) const;

 private:
  PreHTML* last_;
  std::uint64_t members_;
};

template <typename Visit>
void LineSpan::Each(Visit visit) const {
  if (members_ == 0)
    return;
  int above = std::bit_width(members_) - 1;
  PreHTML* line = last_;
  for (int i = 0; i < above; ++i)
    line = AsLine(line->GetPrevious());
  for (; above >= 0; --above, line = AsLine(line->GetNext())) {
    if ((members_ >> above & 1) != 0)
      visit(*line, above);
  }
}

// The proposals made for the lines of one span (most often one line) in one round of
// proposing, each part's winner composed into the verdict the one writer (PreHTML::Apply)
// records on each of them.
class ProposalSlot {
 public:
  // Room for every part the detectors of a round propose for one line.
  static constexpr std::size_t kCapacity = 6;
  // Room for the refusals one round notes for a line: one detector refuses a line once.
  static constexpr std::size_t kRefusals = 2;

  // A slot holds nothing until it is opened: a round's slots cost nothing until a detector
  // proposes for a line.
  ProposalSlot() = default;
  ProposalSlot(const ProposalSlot&) = delete;
  ProposalSlot& operator=(const ProposalSlot&) = delete;
  // Empties the slot and gives it to the lines of span.
  void Open(const LineSpan& span) {
    span_ = span;
    count_ = 0;
    refused_ = 0;
    decided_ = 0;
  }
  const LineSpan& Span() const { return span_; }
  // Whether no detector proposed anything for the lines nor refused them.
  bool Empty() const { return count_ == 0 && refused_ == 0; }
  // Splits verdict into one proposal per part it sets; its flag changes go with the first
  // (a proposal of facts where they are all it sets).
  void Propose(const char* detector, int rank, const Verdict& verdict);
  // Notes that detector refused the line for rule.
  void Refuse(const char* detector, LineRule rule);
  // The rule detector refused the line for; otherwise where it refused nothing.
  LineRule RefusedBy(const char* detector, LineRule otherwise = LineRule::None) const;
  // Whether a proposal for part has been made.
  bool Decided(DecisionPart part) const { return (decided_ & Bit(part)) != 0; }
  // The proposal for part that ranks first (the earlier one at equal rank); null when none
  // was made. A detector asked after others reads what they proposed.
  const Proposal* Pick(DecisionPart part) const;
  // For each part, the value of the proposal that ranks first (the earlier one at equal
  // rank); the facts of every proposal, as each fact only adds to the others; and the flag
  // changes of every proposal, in the order proposed (a later clear takes back an earlier
  // set), whichever part it wins, as the flags are facts too.
  Verdict Winner() const;
  const Proposal* begin() const { return Data(); }
  const Proposal* end() const { return Data() + count_; }

 private:
  static constexpr unsigned Bit(DecisionPart part) { return 1U << static_cast<unsigned>(part); }
  void Add(DecisionPart part, const Verdict& value, const char* detector, int rank);

  const Proposal* Data() const {
    return std::launder(reinterpret_cast<const Proposal*>(storage_));
  }

  // Set by Open, left unset before it: a round opens the slots it proposes for alone.
  LineSpan span_;
  // Room for the proposals, each made in place as it is proposed: most lines receive none,
  // and a slot is opened for every line in every round.
  alignas(Proposal) std::byte storage_[kCapacity * sizeof(Proposal)];
  // Set as they are noted, left unset before: most lines are refused by none.
  Refusal refusals_[kRefusals];
  std::uint8_t count_;
  std::uint8_t refused_;
  unsigned decided_;
};

// The slots of one round of proposing: the analysed line's first, then those of the
// neighbours and spans a detector proposes for, in the order it proposes for them (as a long
// line over a short one proposes that the line under it opens a paragraph, and an underline
// that the line above it is a heading). The slots are settled in that order, and a span's
// lines top down. A line of a span takes no proposal in another slot of the round: it is
// decided by the span's proposals alone.
class ProposalSlots {
 public:
  // The line, the one under it, and those above it that a line decides: an underline's
  // title, the rule over the title and the lines of a title block it takes in; the first line
  // of a drawing's block and the six lines over it that open the drawing.
  static constexpr std::size_t kLines = 8;

  explicit ProposalSlots(PreHTML& line) : ProposalSlots(LineSpan(line)) {}
  // A round whose first slot is that of the lines of span (a run one detector takes whole).
  explicit ProposalSlots(const LineSpan& span) {
    slots_[0].Open(span);
#ifdef KELVANE_CHECK_ARBITER
    Snapshot(0);
#endif
  }
  ProposalSlot& Own() { return slots_[0]; }
  // The slot of span (of line), opened at its first proposal.
  ProposalSlot& For(const LineSpan& span);
  ProposalSlot& For(PreHTML& line) { return For(LineSpan(line)); }
  // The slot of line alone; null while nothing was proposed for it.
  const ProposalSlot* Find(const PreHTML& line) const;
  // Decides each slot's parts and records the winners on their lines, once each; notes the
  // proposals for --why where the pass notes them. Most rounds propose nothing: they end here.
  void Settle(FileControl& fc, Context& ctx) {
    if (count_ > 1 || !slots_[0].Empty())
      SettleSlots(fc, ctx);
  }

 private:
  void SettleSlots(FileControl& fc, Context& ctx);

  std::array<ProposalSlot, kLines> slots_;
  std::size_t count_ = 1;
#ifdef KELVANE_CHECK_ARBITER
  // Keeps the decision of each line of slot i as the round found it.
  void Snapshot(std::size_t i);
  // Each line's decision as the round found it, to compare with what the detectors wrote:
  // by slot, and in a slot by the line's place above the span's last.
  std::array<std::array<LineDecision, LineSpan::kMostLines>, kLines> before_;
#endif
};

// What a detector is handed to propose with: its name and rank, and the round's slots.
class Proposer {
 public:
  Proposer(ProposalSlots& slots, FileControl& fc, const char* detector, int rank)
      : slots_(slots), fc_(fc), detector_(detector), rank_(rank) {}
  // The same slots, handed to the next detector of a round under its own name and rank: a
  // round asks its detectors one by one, and most of them propose nothing.
  const Proposer& For(const char* detector, int rank) {
    detector_ = detector;
    rank_ = rank;
    return *this;
  }
  // Proposes each part verdict sets for line, or for each line of span.
  void operator()(PreHTML& line, const Verdict& verdict) const {
    (*this)(LineSpan(line), verdict);
  }
  void operator()(const LineSpan& span, const Verdict& verdict) const;
  // Notes that the detector refused line for rule.
  void Refuse(PreHTML& line, LineRule rule) const;
  // The detector's name, as --why prints it.
  const char* Detector() const { return detector_; }
  // Notes, where the pass notes it, that the detector looked at line, saw the shape it takes
  // and turned it down: detail says for what. For the detectors outside the analyser, which
  // hold no context of their own (LineAnalyser::Refused for those inside it).
  void Declines(const PreHTML& line, const char* detail) const;
  // The type of line as the round has it so far: the type its pick proposes, else the type
  // written on it. A detector asked after others reads a neighbour so.
  int TypeOf(const PreHTML& line) const;

 private:
  ProposalSlots& slots_;
  FileControl& fc_;
  const char* detector_;
  int rank_;
};

// A round of its own for a step that decides lines after the line's rounds (one that takes in
// lines above its line), settled at once, as the steps after it read what it decided: detect,
// handed the round's Proposer named name, proposes for the lines, first the line written
// first, whose slot the round opens with; the winners are written in the order proposed.
// Called only where the step takes lines, and kept out of line, so that the round's slots stay
// off the frames of the steps that most lines pass through without one.
// first is a line, or the lines of a run that the step takes whole, proposed with one verdict.
template <typename Detect>
[[gnu::noinline]] void DecideAtOnce(const LineSpan& first, FileControl& fc, Context& ctx,
                                    const char* name, Detect detect) {
  ProposalSlots slots(first);
  detect(Proposer(slots, fc, name, 0));
  slots.Settle(fc, ctx);
}
// Out of line too: the span made of first stays off the caller's frame.
template <typename Detect>
[[gnu::noinline]] void DecideAtOnce(PreHTML& first, FileControl& fc, Context& ctx,
                                    const char* name, Detect detect) {
  DecideAtOnce(LineSpan(first), fc, ctx, name, detect);
}

#ifdef KELVANE_CHECK_ARBITER
// Whether a round is asking its detectors (LineAnalyser::Ask): a line decided alone meanwhile
// was decided by a detector outside its round, which the check build stops at.
inline thread_local bool askingDetectors = false;
// Stops the check build where name decides line alone while a round asks its detectors.
[[noreturn]] void DecidedAloneInRound(const PreHTML& line, const char* name);
#endif

// A round of one proposal, for line alone, settled at once: a step that takes its own line
// whole (a blank line, a form feed) proposes verdict for it, named name, and nothing else is
// proposed in the round, so the proposal is the winner of each part it sets. It is written as
// the round would write it, without filling the round's slots, as most lines a step takes are
// noted by none; the slots are filled where --why notes the proposal, and in the check build,
// which compares the round's pick with what the proposal wrote. Only a step decides a line
// alone: it holds a StepKey, which no detector can make.
inline void DecideAlone(StepKey, PreHTML& line, FileControl& fc, Context& ctx, const char* name,
                        const Verdict& verdict) {
#ifdef KELVANE_CHECK_ARBITER
  if (askingDetectors)
    DecidedAloneInRound(line, name);
#else
  if (!NotesWhy(ctx)) [[likely]] {
    line.Apply(DecisionKey(), fc, verdict);
    return;
  }
#endif
  DecideAtOnce(line, fc, ctx, name, [&](const Proposer& propose) { propose(line, verdict); });
}
