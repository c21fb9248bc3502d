// Layout that is not prose stays as laid out, and prose runs on: values one a line, a comment
// over its command, set at the indent of the text around them, keep their lines; a sentence
// whose line starts with a mark of a word keeps running.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ConsoleConvert.h"
#include "support/LineDecisions.h"
#include "support/TestFiles.h"
#include "text/StatementTypes.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(KELVANE_FIXTURES_DIR) / "layout";

// A short line that breaks a sentence off runs on into the line below, whatever marks that
// line holds ("the |:mksession| command"); short lines of a list or of commands under a full
// line keep their breaks.
TEST(DocumentLayout, ASentenceBrokenAfterAShortLineRunsOn) {
  TempFolder dir("document-layout-sentence-runs-on");
  const std::string rtf = ConvertQuietly(kFixtures / "bar-word-in-prose.txt", dir);
  struct Case {
    const char* line;
    bool keepsBreak;
  };
  const Case cases[] = {
      {"To keep the marks use", false},
      {"get list of file servers", true},
      {"get path to file servers", true},
      {"chmod +x build-helper.sh", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::size_t at = rtf.find(std::string("\n") + c.line);
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = at + 1 + std::string(c.line).size();
    EXPECT_EQ(rtf.compare(end, 4, "\\par") == 0, c.keepsBreak) << rtf.substr(at, 60);
  }
}

}  // namespace
