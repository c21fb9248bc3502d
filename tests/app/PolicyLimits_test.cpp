#include "app/ConsoleRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "policy/PolicyTable.h"
#include "support/BoundedRun.h"
#include "support/TestFiles.h"

// A conversion at both ends of every numeric policy's range: each end is a value a policy file
// may give, so the conversion must get through it without an overflow (which the sanitizer
// build stops at) and without work that never ends. Each conversion runs in a child process
// with bounded processor time (BoundedRun.h), so that one that fails is named alone.

namespace {

// A document with something for each numeric policy to act on: numbered and underlined
// headings, a contents list, bullets, indented and hanging paragraphs, a centred line, a
// table, pre-formatted code with tabs, a page marker, a definition and a link.
constexpr const char* kDocument =
    "                         A Document To Convert\n"
    "\n"
    "Contents\n"
    "  1. Introduction\n"
    "  2. Details\n"
    "\n"
    "1. Introduction\n"
    "\n"
    "This paragraph is plain text of a length that a reader finds in any document, and it\n"
    "goes on over a second line before it ends here.\n"
    "    An indented first line opens this paragraph, which then runs on at the margin of\n"
    "the text, as many documents lay out theirs.\n"
    "\n"
    "  * a bullet point\n"
    "  * another bullet point\n"
    "  1) a numbered point\n"
    "\n"
    "Term - a definition of the term, on one line.\n"
    "\n"
    "1.1 A Section\n"
    "\n"
    "Name      Size    Kind\n"
    "alpha     12      first\n"
    "beta      345     second\n"
    "gamma     6789    third\n"
    "\n"
    "\tint main() {\n"
    "\t\treturn 0;\n"
    "\t}\n"
    "\f\n"
    "2. Details\n"
    "==========\n"
    "\n"
    "Label:    a hanging paragraph whose label stands out to the left of the text, which\n"
    "          runs on under itself on the next line.\n"
    "\n"
    "See http://example.com/page for more.\n"
    "\n"
    "2.1 The Last Section\n"
    "\n"
    "The end.\n";

// Policies under which the numeric ones take effect (page markers, splitting, contents).
constexpr const char* kCompanions =
    "Input file has page markers : Yes\n"
    "Allow automatic centring : Yes\n"
    "Add contents list : Yes\n"
    "Expect Numbered Headings : Yes\n";

struct Limit {
  std::string line;  // the policy line
  std::string name;  // how a failure names it
};

std::vector<Limit> EveryLimit() {
  std::vector<Limit> limits;
  for (const PolicyRow& row : PolicyRows()) {
    // A policy that no policy line sets takes no number from one either.
    if (row.kind != PolicyKind::Int || row.readRule != PolicyReadRule::Accepted) continue;
    for (const int bound : {row.range.minimum, row.range.maximum}) {
      const std::string line = std::string(row.key) + " : " + std::to_string(bound);
      limits.push_back({line, line});
    }
  }
  for (const char* key : {"Indent position(s)", "Hanging paragraph position(s)"}) {
    const std::string line = std::string(key) + " : " + std::to_string(kPositionRange.minimum) +
                             " " + std::to_string(kPositionRange.maximum);
    limits.push_back({line, line});
  }
  return limits;
}

}  // namespace

TEST(PolicyLimits, EveryNumericPolicyConvertsAtBothEndsOfItsRange) {
  TempFolder dir("policy-limits");
  const std::string input = dir.File("doc.txt");
  WriteBytes(input, kDocument);
  for (const Limit& limit : EveryLimit()) {
    SCOPED_TRACE(limit.name);
    const std::string policy = dir.File("limit.pol");
    WriteBytes(policy, std::string(kCompanions) + limit.line + "\n");
    const std::string output = dir.File("doc.rtf");
    std::filesystem::remove(output);
    const BoundedRunResult run = RunBounded([&] {
      testing::internal::CaptureStdout();
      testing::internal::CaptureStderr();
      const int status = RunConversion({input, policy, "/OUTPUT=" + output});
      (void)testing::internal::GetCapturedStdout();
      const std::string errors = testing::internal::GetCapturedStderr();
      return std::to_string(status) + "\n" + errors;
    });
    ASSERT_TRUE(run.finished) << run.Describe();
    // Each value is taken: no line of the policy file is refused.
    EXPECT_EQ(run.output.find("POLICY: Ignored"), std::string::npos) << run.output;
    EXPECT_EQ(ReadBytes(output).rfind("{\\rtf1", 0), 0u) << run.output;
  }
}
