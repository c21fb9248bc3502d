#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/PreHTML.h"
#include "app/ConsoleRun.h"
#include "engine/CommandLine.h"
#include "engine/Context.h"
#include "rtf/RTFFile.h"
#include "support/TestFiles.h"
#include "text/LineRules.h"
#include "text/ProductIdentity.h"

// Why each line of a converted text became what it is: the type the analysis gave each line
// that reaches the writer, and the rule that gave it; whether it is kept as laid out, and the
// layout rule that decided that. Tests state the rule beside the type, so that a line that
// changes type for another reason than the one meant shows.

struct LineDecision {
  int line = 0;   // the line number in the input (in its block, for a line of a definition)
  int block = 0;  // 0 for the main text; -1 (and line -1) for a closing line after it
  int type = 0;   // the StatementType code
  LineRule rule = LineRule::None;
  bool laidOut = false;  // kept as laid out: pre-formatted or rolled out
  LayoutRule layout = LayoutRule::None;  // the rule of the last change of that mark
  std::string text;  // the line's text as the writer receives it
};

// An RTF writer that notes every line it is handed before writing it as usual.
class LineDecisionRecorder : public RTFFile {
 public:
  LineDecisionRecorder(Context& ctx, std::vector<LineDecision>& decisions)
      : RTFFile(ctx), decisions_(decisions) {}
  int WriteOut(Statement& line, FileControl& fc, Context& ctx) override {
    LineDecision decision;
    if (const auto* analysed = dynamic_cast<const PreHTML*>(&line)) {
      decision.block = analysed->GetStartPosition().GetLine();
      decision.line = analysed->GetStartPosition().GetColumn();
      decision.laidOut = analysed->HasFlag(kFlagPreformatted | kFlagRollOut);
      decision.layout = analysed->GetLayoutRule();
    }
    decision.type = line.GetLineType();
    decision.rule = line.GetLineRule();
    decision.text = line.GetText() != nullptr ? line.GetText() : "";
    decisions_.push_back(std::move(decision));
    return RTFFile::WriteOut(line, fc, ctx);
  }

 private:
  std::vector<LineDecision>& decisions_;
};

// Converts input with the default settings as the console program does (the RTF goes into
// dir; the messages are dropped) and returns the decisions of the lines written, in order.
inline std::vector<LineDecision> LineDecisionsOf(const std::filesystem::path& input,
                                                 const TempFolder& dir) {
  std::vector<LineDecision> decisions;
  auto ctx = std::make_unique<Context>(GetProductId(), GetOutputFormat());
  ctx->ResetRunState();
  const std::string output = "/OUTPUT=" + (dir.path / "*.rtf").string();
  EXPECT_EQ(ParseCommandLine(*ctx, {input.string(), output}), 0);
  ctx->GetLogErrorHandler().SetMessageCallback([](const char*) {});
  ctx->GetLogErrorHandler().SetDiagnosticCallback([](const char*) {});
  auto sets = std::make_unique<RunPolicySets>();
  sets->user.AttachContext(ctx.get());
  sets->policyFile.AttachContext(ctx.get());
  sets->user.ApplyCommandSettings(*ctx);
  LineDecisionRecorder recorder(*ctx, decisions);
  const TextString name(input.string().c_str());
  EXPECT_EQ(ConvertOneFile(*sets, *ctx, name, name, recorder), 1) << input;
  return decisions;
}

// The decision of input line number line of the main text; null when no such line was written.
inline const LineDecision* DecisionOfLine(const std::vector<LineDecision>& decisions, int line) {
  for (const LineDecision& decision : decisions) {
    if (decision.block == 0 && decision.line == line)
      return &decision;
  }
  return nullptr;
}

// One line per decision: number, type, rule, '|' and the layout rule for a line kept as laid
// out (else '.' and the rule that last cleared its mark), and the start of the text
// ("  12  113 UnderlinedHeading        . Heading           Installing"), for a failure message
// or a look.
inline std::string DumpLineDecisions(const std::vector<LineDecision>& decisions) {
  std::string dump;
  for (const LineDecision& d : decisions) {
    char head[120];
    std::snprintf(head, sizeof head, "%s%4d %5d %-28.*s %c %-18.*s ", d.block > 0 ? "+" : " ",
                  d.line, d.type, static_cast<int>(LineRuleName(d.rule).size()),
                  LineRuleName(d.rule).data(), d.laidOut ? '|' : '.',
                  static_cast<int>(LayoutRuleName(d.layout).size()),
                  LayoutRuleName(d.layout).data());
    dump += head + d.text.substr(0, 60) + "\n";
  }
  return dump;
}
