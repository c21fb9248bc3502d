// How a document opens is read once, from the analysis pass's census of its first lines: one
// line added or removed where the census looks (a running header above the first text, a
// blank line before it) changes no other line's heading, and the reading says what it found.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "support/DecisionDump.h"
#include "support/TestFiles.h"
#include "text/LineRules.h"
#include "text/StatementTypes.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(KELVANE_FIXTURES_DIR);

// A heading of the main text: its line, type and rule.
struct HeadingLine {
  int line;
  int type;
  LineRule rule;
  bool operator==(const HeadingLine&) const = default;
};

std::string Described(const std::vector<HeadingLine>& headings) {
  std::string text;
  for (const HeadingLine& h : headings)
    text += std::to_string(h.line) + " " + std::to_string(h.type) + " " +
            std::string(LineRuleName(h.rule)) + "\n";
  return text;
}

// Converts text and returns its decisions.
DocumentDecisions Decide(const std::string& text, const std::string& name) {
  const TempFolder dir("opening-" + name);
  const std::string input = dir.File(name + ".txt");
  WriteBytes(input, text);
  DocumentDecisions decisions;
  EXPECT_EQ(RecordDecisions(input, dir.path, decisions), 1) << name;
  return decisions;
}

// The headings of the main text, each line number moved by shift; a heading moved above the
// first line (a line taken out) is left out.
std::vector<HeadingLine> Headings(const DocumentDecisions& decisions, int shift) {
  std::vector<HeadingLine> headings;
  for (const WrittenLine& d : decisions.lines) {
    if (d.block == 0 && d.line + shift > 0 && IsHeadingType(d.type))
      headings.push_back({d.line + shift, d.type, d.rule});
  }
  return headings;
}

// A change to the opening of a fixture: lines added at the top, or the first lines removed.
struct OpeningChange {
  const char* name;
  const char* fixture;
  const char* added;  // the lines put at the top, each ending in a newline
  int removed;        // the lines taken from the top
  ReadingId field;    // the field of the reading whose evidence the change touches
  // The line, numbered as in the changed text, of a title at the top that the change takes
  // from the top or brings to it: its heading follows the change and is left out (0: none).
  int titleLine;
};

// A plain sentence of running text, as a note saved above a document is.
constexpr char kSavedNote[] =
    "This copy was saved from the keepers' pages and may be older than yours.\n\n";

const OpeningChange kChanges[] = {
    {"running header over a centred title", "headings/centred-licence-headings.txt",
     "BOX(7)                Box Store Documents                BOX(7)\n\n", 0,
     ReadingId::RunningHeader, 0},
    {"plain sentence over a centred title", "headings/centred-licence-headings.txt",
     kSavedNote, 0, ReadingId::OpensCentred, 0},
    {"centred title's first line taken out", "headings/centred-licence-headings.txt", "", 1,
     ReadingId::OpensCentred, 1},
    {"blank line over a centred title", "headings/centred-licence-headings.txt", "\n", 0,
     ReadingId::FirstText, 0},
    {"running header taken from a manual page", "dump/manual-page-running-header.txt", "", 2,
     ReadingId::RunningHeader, 0},
    {"blank line over a manual page", "dump/manual-page-running-header.txt", "\n", 0,
     ReadingId::OpensAsManualPage, 0},
    // A page whose subsections are named in mixed case and whose exit status reads "0": both
    // are taken as named only on a page read as a manual page.
    {"note over a manual page", "headings/manual-page-subsections-in-mixed-case.txt",
     kSavedNote, 0, ReadingId::OpensAsManualPage, 0},
    {"second running header over a manual page",
     "headings/manual-page-subsections-in-mixed-case.txt",
     "KNOB(8)\t\t\t Local Pages\t\t\t KNOB(8)\n\n", 0, ReadingId::OpensAsManualPage, 0},
    {"plain sentence in place of a manual page's running header",
     "dump/manual-page-running-header.txt", kSavedNote, 2, ReadingId::OpensAsManualPage, 0},
    // A note of one sentence above a title leaves the title the document's first text.
    {"note over a title at the top", "headings/capital-labels.txt", kSavedNote, 0,
     ReadingId::FirstText, 0},
    {"note over a title above its contents", "headings/contents-over-its-list.txt", kSavedNote,
     0, ReadingId::FirstText, 0},
};

// The headings without the one at line (0: none).
std::vector<HeadingLine> Without(std::vector<HeadingLine> headings, int line) {
  std::erase_if(headings, [line](const HeadingLine& h) { return h.line == line; });
  return headings;
}

TEST(DocumentOpening, ALineAtTheOpeningChangesNoOtherHeading) {
  for (const OpeningChange& change : kChanges) {
    SCOPED_TRACE(change.name);
    const std::string original = ReadBytes((kFixtures / change.fixture).string());
    ASSERT_FALSE(original.empty()) << change.fixture;
    std::size_t cut = 0;
    for (int i = 0; i < change.removed; ++i)
      cut = original.find('\n', cut) + 1;
    const std::string altered = change.added + original.substr(cut);
    int addedLines = 0;
    for (const char* c = change.added; *c != '\0'; ++c)
      addedLines += *c == '\n' ? 1 : 0;

    const DocumentDecisions before = Decide(original, "before");
    const DocumentDecisions after = Decide(altered, "after");
    const std::vector<HeadingLine> expected =
        Without(Headings(before, addedLines - change.removed), change.titleLine);
    ASSERT_GE(expected.size(), 5u) << DumpLineDecisions(before);
    const std::string found = Described(Without(Headings(after, 0), change.titleLine));
    EXPECT_EQ(found, Described(expected)) << DumpLineDecisions(after);
    // The opening verdicts stand: opens centred and opens as a manual page alike.
    for (const ReadingId id : {ReadingId::OpensCentred, ReadingId::OpensAsManualPage}) {
      EXPECT_EQ(after.reading[id].value, before.reading[id].value)
          << DumpLineDecisions(after).substr(0, 4000);
    }
    EXPECT_TRUE(after.reading[change.field].written);
  }
}

// A centred title put over a document that opened otherwise is its title and the only new
// heading: opening centred now, the document keeps every other heading where it was, of the
// same type and rule, as its own centred lines or a manual page's sections stand.
TEST(DocumentOpening, ACentredTitlePutOnTopChangesNoOtherHeading) {
  constexpr char kCentredTitle[] = "                         Notes Kept by the Keepers\n\n";
  const auto withoutTitle = [](std::vector<HeadingLine> headings) {
    std::erase_if(headings, [](const HeadingLine& h) { return h.rule == LineRule::TitleAtTop; });
    return headings;
  };
  for (const char* fixture : {"headings/capital-labels.txt",
                              "headings/contents-over-its-list.txt",
                              "dump/manual-page-running-header.txt"}) {
    SCOPED_TRACE(fixture);
    const std::string original = ReadBytes((kFixtures / fixture).string());
    ASSERT_FALSE(original.empty());
    const DocumentDecisions before = Decide(original, "untitled");
    const DocumentDecisions after = Decide(kCentredTitle + original, "titled");
    const std::vector<HeadingLine> expected = withoutTitle(Headings(before, 2));
    ASSERT_GE(expected.size(), 3u) << DumpLineDecisions(before);
    EXPECT_EQ(Described(withoutTitle(Headings(after, 0))), Described(expected))
        << DumpLineDecisions(after).substr(0, 4000);
    const std::vector<HeadingLine> titles = Headings(after, 0);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front().line, 1);
    EXPECT_TRUE(after.reading[ReadingId::OpensCentred].written);
  }
}

// The reading names the evidence of the opening: the first text and the running header above
// it by their lines, and the verdicts taken from them. One sentence set above a centred title
// leaves the document opening with the title; two lines of a note above it do not.
TEST(DocumentOpening, TheReadingShowsTheCensusOfTheOpening) {
  struct Case {
    const char* fixture;
    const char* added;  // the lines put at the top, each ending in a newline
    int firstText;
    int runningHeader;
    int opensCentred;
    int opensAsManualPage;
    bool runningTextBegins;  // the reading finds where running text begins
  };
  const Case cases[] = {
      {"headings/centred-licence-headings.txt", "", 1, 0, 1, 0, true},
      {"headings/centred-licence-headings.txt",
       "This copy was saved from the keepers' pages and may be older than yours.\n\n", 1, 0, 1,
       0, true},
      {"headings/centred-licence-headings.txt",
       "This copy was saved from the keepers' pages\nand may be older than yours\n\n", 1, 0, 0,
       0, true},
      {"dump/manual-page-running-header.txt", "", 3, 1, 0, 1, false},
      // A title over a page's sections makes them the sections of a titled document.
      {"headings/manual-page-subsections-in-mixed-case.txt", "Knob Service Manager\n\n", 1, 0,
       0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " under \"" + c.added + "\"");
    const DocumentDecisions decisions =
        Decide(c.added + ReadBytes((kFixtures / c.fixture).string()), "census");
    const DocumentReading& reading = decisions.reading;
    EXPECT_EQ(reading[ReadingId::FirstText].value, c.firstText);
    EXPECT_EQ(reading[ReadingId::RunningHeader].value, c.runningHeader);
    EXPECT_EQ(reading[ReadingId::OpensCentred].value, c.opensCentred);
    EXPECT_EQ(reading[ReadingId::OpensAsManualPage].value, c.opensAsManualPage);
    EXPECT_EQ(reading[ReadingId::RunningTextBegins].value > 0, c.runningTextBegins)
        << DumpLineDecisions(decisions).substr(0, 4000);
  }
}

}  // namespace
