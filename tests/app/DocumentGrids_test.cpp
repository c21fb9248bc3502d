// Boxes and grids drawn with strokes: what no table takes whole stays as drawn, each line
// with every stroke, and the rows of a grid stay in their region.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ConsoleConvert.h"
#include "support/LineDecisions.h"
#include "support/TestFiles.h"
#include "text/StatementTypes.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(KELVANE_FIXTURES_DIR) / "tables";

// A stack of boxes, one label framed in each, is no table and no indented text: every line
// arrives as it stands, strokes and blanks kept, each a line of its own.
TEST(DocumentGrids, AStackOfBoxesArrivesLineForLine) {
  TempFolder dir("document-grids-box-stack");
  const fs::path input = kFixtures / "box-stack.txt";
  const std::string rtf = ConvertQuietly(input, dir);
  const std::string text = ReadBytes(input.string());
  for (int line = 4; line <= 10; ++line) {
    std::size_t from = 0;
    for (int k = 1; k < line; ++k)
      from = text.find('\n', from) + 1;
    const std::string drawn = text.substr(from, text.find('\n', from) - from);
    EXPECT_NE(rtf.find("\n" + drawn + "\\par"), std::string::npos) << drawn;
  }
}

// The letters of an axis written down the side of a grid ("*", "T", "O", "*") are no bullets:
// the rows beside them belong to the grid's region, not to a list item run into a paragraph.
TEST(DocumentGrids, AxisLabelsBesideAGridAreNoBullets) {
  TempFolder dir("document-grids-axis");
  const DocumentDecisions decisions =
      LineDecisionsOf(kFixtures / "grid-axis-labels.txt", dir);
  for (int line = 28; line <= 36; ++line) {
    const WrittenLine* decision = DecisionOfLine(decisions, line);
    ASSERT_NE(decision, nullptr) << line << "\n" << DumpLineDecisions(decisions);
    EXPECT_FALSE(IsAnyBulletType(decision->type)) << line << "\n" << DumpLineDecisions(decisions);
  }
}

}  // namespace
