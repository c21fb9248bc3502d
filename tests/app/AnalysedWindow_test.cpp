// The window of support/AnalysedWindow.h, on which the detector tests decide a few lines, reads
// each line of a document as its conversion does: the same dump line and the same --why lines
// for every line.

#include "support/AnalysedWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/DecisionDump.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

TEST(AnalysedWindow, ReadsEachLineAsTheConversionDoes) {
  // Documents of the paragraph-break rules and of headings, in tests/fixtures; their lines
  // hold no tab, which the reader of a conversion expands and the window does not.
  const char* const kDocuments[] = {
      "layout/legend-under-table.txt",   "layout/names-one-a-line.txt",
      "layout/changes-one-a-line.txt",   "layout/title-over-copyright.txt",
      "layout/lettered-items.txt",       "headings/parts-numbered-again.txt",
  };
  int notedLines = 0;  // lines some detector noted, over all the documents
  for (const char* document : kDocuments) {
    SCOPED_TRACE(document);
    const fs::path input = fs::path(KELVANE_FIXTURES_DIR) / document;
    const AnalysedWindow window(ReadBytes(input.string()));
    TempFolder dir("analysed-window");
    DocumentDecisions decisions;
    ASSERT_EQ(RecordDecisions(input, dir.path, decisions, {}, true), 1);
    int compared = 0;
    for (const WrittenLine& decision : decisions.lines) {
      if (decision.block != 0 || decision.line <= 0)
        continue;
      EXPECT_EQ(window.DumpLine(decision.line), AnalysedWindow::DumpLineOf(decision));
      const std::string why = window.WhyLines(decision.line);
      EXPECT_EQ(why, AnalysedWindow::WhyLinesOf(decisions.why, decision));
      ++compared;
      notedLines += why.empty() ? 0 : 1;
    }
    EXPECT_GT(compared, 10);
  }
  EXPECT_GT(notedLines, 0);
}

}  // namespace
