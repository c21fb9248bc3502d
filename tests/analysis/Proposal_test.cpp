#include "analysis/Proposal.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "analysis/PreHTML.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "text/StatementTypes.h"

// Proposals for a span of lines: the lines a span takes, the order it visits them in, and the
// winner the arbiter writes on each of its lines alone.

// Only the arbiter and the measure make the key that the one writer of a line's decision
// takes: a detector that tried to write a line directly would not compile.
static_assert(!std::is_default_constructible_v<DecisionKey>);

namespace {

// Five linked lines, 0 at the top.
struct FiveLines {
  FiveLines() {
    Statement* previous = nullptr;
    for (int i = 0; i < 5; ++i) {
      lines.push_back(std::make_unique<PreHTML>(previous));
      previous = lines.back().get();
    }
  }
  PreHTML& operator[](int i) { return *lines[static_cast<std::size_t>(i)]; }
  // The indexes of the lines span visits, in the order it visits them.
  std::vector<int> Visited(const LineSpan& span) {
    std::vector<int> visited;
    span.Each([&](PreHTML& line, int above) {
      for (int i = 0; i < 5; ++i) {
        if (&line == &(*this)[i])
          visited.push_back(i);
      }
      EXPECT_EQ(&line, &(*this)[4 - above]) << "a line's place above the last";
    });
    return visited;
  }
  std::vector<std::unique_ptr<PreHTML>> lines;
};

TEST(LineSpan, TakesItsLinesAndVisitsThemTopDown) {
  FiveLines lines;
  EXPECT_EQ(lines.Visited(LineSpan(lines[4])), (std::vector<int>{4}));
  EXPECT_EQ(lines.Visited(LineSpan::Between(lines[1], lines[4])),
            (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(lines.Visited(LineSpan::Between(lines[4], lines[4])), (std::vector<int>{4}));
  // The last line is where the places are counted from; it need not be taken.
  LineSpan gaps = LineSpan::Under(lines[4]);
  EXPECT_TRUE(gaps.Empty());
  EXPECT_EQ(lines.Visited(gaps), std::vector<int>{});
  gaps.Add(3);
  gaps.Add(1);
  EXPECT_EQ(lines.Visited(gaps), (std::vector<int>{1, 3}));
  // Two spans of the same lines are one span; a span of other lines is another.
  EXPECT_EQ(LineSpan::Between(lines[1], lines[3]), LineSpan::Between(lines[1], lines[3]));
  EXPECT_FALSE(LineSpan::Between(lines[1], lines[3]) == LineSpan::Between(lines[2], lines[3]));
}

TEST(LineSpan, TheWinnerOfASpanIsWrittenOnEachOfItsLinesAlone) {
  FiveLines lines;
  FileControl fc;
  Context ctx{2, kOutputRtf};
  ProposalSlots slots(lines[4]);
  LineSpan span = LineSpan::Under(lines[4]);
  span.Add(1);
  span.Add(3);
  // The earlier rank wins the type, whichever proposed first; the paragraph end, which one
  // proposal alone gives, is written too.
  Proposer(slots, fc, "Later", 2)(span, Verdict()
                                             .Type(kTypeNewParagraph, LineRule::ItemInSequence)
                                             .EndsParagraph(LineRule::ChangesOneALine));
  Proposer(slots, fc, "Earlier", 1)(span, Verdict().Type(kTypeUntyped, LineRule::Legend));
  Proposer(slots, fc, "Own", 0)(lines[4], Verdict().EndsParagraph(LineRule::Legend));
  slots.Settle(fc, ctx);
  for (const int taken : {1, 3}) {
    const LineDecision& decided = lines[taken].GetDecision();
    EXPECT_EQ(decided.typeRule, LineRule::Legend) << "line " << taken;
    EXPECT_TRUE(decided.endsParagraph) << "line " << taken;
    EXPECT_EQ(decided.paragraphEndRule, LineRule::ChangesOneALine) << "line " << taken;
  }
  for (const int left : {0, 2}) {
    EXPECT_EQ(lines[left].GetDecision().typeRule, LineRule::None) << "line " << left;
    EXPECT_FALSE(lines[left].GetDecision().endsParagraph) << "line " << left;
  }
  EXPECT_EQ(lines[4].GetDecision().typeRule, LineRule::None);
  EXPECT_EQ(lines[4].GetDecision().paragraphEndRule, LineRule::Legend);
}

TEST(ProposalSlot, TheFlagsOfEveryProposalAreWrittenInTheOrderProposed) {
  FiveLines lines;
  FileControl fc;
  Context ctx{2, kOutputRtf};
  lines[4].SetFlag(kFlagUnderlined | kFlagRuleLine, true);
  ProposalSlots slots(lines[4]);
  // The type's winner sets a flag that a later proposal, which wins nothing, clears: the
  // flags are written whichever part wins, the later change over the earlier.
  Proposer(slots, fc, "Earlier", 0)(
      lines[4], Verdict().Type(kTypeUntyped, LineRule::Legend).SetsFlags(kFlagShortLine));
  Proposer(slots, fc, "Later", 1)(lines[4], Verdict()
                                                .Type(kTypeNewParagraph, LineRule::Legend)
                                                .SetsFlags(kFlagSampleCode)
                                                .ClearsFlags(kFlagShortLine | kFlagRuleLine));
  // A verdict of flags alone is written too, on the line it names.
  Proposer(slots, fc, "Above", 1)(lines[3], Verdict().SetsFlags(kFlagMailHeader));
  slots.Settle(fc, ctx);
  EXPECT_EQ(lines[4].GetDecision().type, kTypeUntyped);
  EXPECT_FALSE(lines[4].HasFlag(kFlagShortLine)) << "cleared by the later proposal";
  EXPECT_TRUE(lines[4].HasFlag(kFlagSampleCode)) << "set by a proposal that won no part";
  EXPECT_FALSE(lines[4].HasFlag(kFlagRuleLine)) << "cleared";
  EXPECT_TRUE(lines[4].HasFlag(kFlagUnderlined)) << "named by none, left as it stood";
  EXPECT_TRUE(lines[3].HasFlag(kFlagMailHeader));
  EXPECT_FALSE(lines[2].HasFlag(kFlagMailHeader));
}

}  // namespace
