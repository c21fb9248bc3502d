#pragma once

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "analysis/LineContext.h"
#include "analysis/LineShapes.h"
#include "analysis/WindowLine.h"
#include "analysis/PreHTML.h"
#include "analysis/Proposal.h"
#include "analysis/UnderlinesAndTitles.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "policy/PolicyCalculation.h"
#include "support/ContextFixture.h"
#include "support/LineFlags.h"
#include "text/StatementTypes.h"

// A chain of linked lines, as the window links them, in the analysis pass unless a test says
// otherwise.
class LineChainTest : public ContextFixture {
 protected:
  void SetUp() override {
    ContextFixture::SetUp();
    SetPass(1, 0, 0);
    // RTF output justifies by default; the scores are shown for left-aligned text.
    fc.Align(PolicyId::TextJustification).value = kAlignLeft;
  }
  // A line of text, of type when given (decided by no rule); an untyped line is one no
  // verdict has decided.
  PreHTML& Add(const char* text, int type = kTypeUntyped) {
    auto line = lines.empty() ? std::make_unique<PreHTML>()
                              : std::make_unique<PreHTML>(lines.back().get());
    line->SetText(text);
    if (type != kTypeUntyped)
      SetLineType(*line, type, LineRule::None);
    lines.push_back(std::move(line));
    return *lines.back();
  }
  LineContext Record(PreHTML* line) {
    LineContext record;
    FillLineContext(fc, record, line);
    return record;
  }
  // The underline test on line with the views of the window the analysis takes, its
  // proposals decided and written: the type proposed for line (kNotClassified for none).
  int Underline(PreHTML* beforePrevious, PreHTML* previous, PreHTML& line, PreHTML* next) {
    WindowLine before(beforePrevious);
    WindowLine above(previous);
    WindowLine current(&line);
    WindowLine below(next);
    std::string_view text(line.GetText());
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const int firstWordLength = static_cast<int>(std::min(text.find(' '), text.size()));
    ProposalSlots slots(line);
    TestUnderlineLine(fc, ctx.Statistics, line, before, above, current, below, firstWordLength,
                      Proposer(slots, fc, "Underline", 0));
    const Proposal* type = slots.Own().Pick(DecisionPart::Type);
    underlineRule = type != nullptr ? type->value.typeRule : LineRule::None;
    const int result = type != nullptr ? type->value.type : kNotClassified;
    slots.Settle(fc, ctx);
    return result;
  }
  // The rule of the last underline test's result.
  LineRule underlineRule = LineRule::None;
  CalculationStatistics Counts() { return CalculationStatistics(ctx.Statistics); }

  std::vector<std::unique_ptr<PreHTML>> lines;
};
