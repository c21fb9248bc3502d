#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/HeadingRegistration.h"
#include "engine/Context.h"
#include "engine/HeadingList.h"
#include "policy/FileControl.h"
#include "support/AnalysedWindow.h"
#include "support/ContextFixture.h"
#include "text/StatementTypes.h"

namespace {

// One row of a case: the statement type the heading was given and its text.
struct Heading {
  int type;
  const char* text;
};

// shows labels the case in the trace. partTitleLines lists the expected part title lines in the
// order MarkPartTitles stores them.
struct PartsCase {
  const char* shows;
  std::vector<Heading> headings;  // in document order, one a line from line 1
  std::vector<int> partTitleLines;
};

const PartsCase kCases[] = {
    {"parts in capitals, the first over chapter 1 and the next over chapter 1 again",
     {{kTypeUnderlinedHeading1, "The Box Store Rules"},
      {kTypeCapitalisedHeading, "PART ONE"},
      {kTypeHeading1, "1. Shelves"},
      {kTypeHeading2, "1.1 Scope"},
      {kTypeHeading1, "2. Labels"},
      {kTypeCapitalisedHeading, "PART TWO"},
      {kTypeHeading1, "1. Entries"},
      {kTypeHeading2, "1.1 Scope"},
      {kTypeKeyPhraseHeading1, "Part Three"},
      {kTypeHeading1, "1. Loans"}},
     {2, 6, 9}},
    {"a first part with no title of its own: the document's title heads it",
     {{kTypeUnderlinedHeading1, "The Box Store Rules"},
      {kTypeHeading1, "1. Shelves"},
      {kTypeHeading1, "2. Labels"},
      {kTypeUnderlinedHeading2, "Lending"},
      {kTypeHeading1, "1. Loans"}},
     {1, 4}},
    {"chapters numbered again with no heading over them (releases set apart by rules)",
     {{kTypeUnderlinedHeading1, "Notes"},
      {kTypeHeading1, "1. Shelves"},
      {kTypeHeading1, "2. Labels"},
      {kTypeHeading1, "1. Shelves"}},
     {}},
    {"a heading between chapters that go on numbering is no part title",
     {{kTypeHeading1, "1. Shelves"},
      {kTypeCapitalisedHeading, "NOTES"},
      {kTypeHeading1, "2. Labels"}},
     {}},
    {"a section between the heading and the chapter numbered again",
     {{kTypeHeading1, "1. Shelves"},
      {kTypeHeading1, "2. Labels"},
      {kTypeCapitalisedHeading, "NOTES"},
      {kTypeHeading2, "2.1 Ink"},
      {kTypeHeading1, "1. Shelves"}},
     {}},
    {"a chapter 1 after a chapter 1 starts nothing again",
     {{kTypeHeading1, "1. Shelves"},
      {kTypeCapitalisedHeading, "NOTES"},
      {kTypeHeading1, "1. Shelves"}},
     {}},
};

// Gives each test a ctx and an fc to share.
class PartTitlesTest : public ContextFixture {};

TEST_F(PartTitlesTest, HeadingsDirectlyOverChaptersNumberedAgainTitleParts) {
  for (const PartsCase& c : kCases) {
    SCOPED_TRACE(c.shows);
    // Emptied for each case so that headings and part titles of the case before do not carry over.
    ctx.ResetForFile(TextString());
    // Switched off because the cases repeat heading texts, such as the two "1.1 Scope" and "1.
    // Shelves" rows.
    ctx.Headings.duplicateCheckOff = 1;
    int line = 1;
    const TextString none;
    for (const Heading& h : c.headings) {
      // The same text goes in as all three of the heading's texts. The line number travels as the
      // position's second field, which GetColumn reads back below.
      const TextString text(h.text);
      ctx.Headings.AddHeading(ctx, fc, h.type, text, text, text, TextPosition(0, line++), none,
                              none, none);
    }
    MarkPartTitles(ctx, 1);
    std::vector<int> lines;
    for (const TextPosition& at : ctx.PartTitles) lines.push_back(at.GetColumn());
    EXPECT_EQ(lines, c.partTitleLines);
    // The shift is 1 exactly when at least one part title was found, and 0 when the case expects
    // none.
    EXPECT_EQ(ctx.NumberedLevelShift, c.partTitleLines.empty() ? 0 : 1);
  }
}

// A heading leaving the window in the output pass is placed at the level the outline plan
// gives it by a proposal of its own, which --why names with the rule that placed it: a part
// title at the first level, the chapters numbered again under it a level below their number's,
// and an underlined title over the sections at the level of its underline, with its own rule.
TEST(OutlinePlan, AHeadingLeavingTheWindowIsPlacedByAProposal) {
  const std::string parts =
      "PART ONE - THE STORE\n"
      "====================\n"
      "\n"
      "1. Shelves\n"
      "\n"
      "A box goes back on the shelf its label names, and the keeper\n"
      "notes the day it came back.\n"
      "\n"
      "1.1 Rows\n"
      "\n"
      "Each row of a shelf holds ten boxes, and each box has its\n"
      "place in the row.\n"
      "\n"
      "2. Labels\n"
      "\n"
      "Each label names one shelf and one row, written in ink that\n"
      "does not fade.\n"
      "\n"
      "PART TWO - THE BOOK\n"
      "===================\n"
      "\n"
      "1. Entries\n"
      "\n"
      "The keeper notes the day a box came back and the hand that\n"
      "brought it.\n";
  // A single underlined title over its sections, with no part, to set against the parts above.
  const std::string store =
      "THE BOX STORE\n"
      "=============\n"
      "\n"
      "1.  Shelves\n"
      "\n"
      "A box goes back on the shelf its label names, and the keeper\n"
      "notes the day it came back.\n";
  const WindowCase cases[] = {
      {parts, 1, "1 112 UnderlinedHeading . Heading 0 - o1 PartTitle - PART ONE - THE STORE",
       "refused by CapitalisedHeading: - (a title in capitals, and headings in capitals are not "
       "expected)\n"
       "proposed by Underline: UnderlinedHeading (type 112)\n"
       "proposed by Underline: - (layout 0)\n"
       "proposed by PlanLineOutline: PartTitle (outline 1)\n"
       "winner: UnderlinedHeading (type 112)"},
      {parts, 4, "4 101 NumberedHeading . Heading 0 - o2 NumberedLevelShift - 1. Shelves",
       "proposed by NumberedHeading: NumberedHeading (type 101)\n"
       "proposed by NumberedHeading: - (layout 0)\n"
       "proposed by PlanLineOutline: NumberedLevelShift (outline 2)\n"
       "winner: NumberedHeading (type 101)"},
      {parts, 22,
       "22 101 NumberingStartsAgain . Heading 0 - o2 NumberedLevelShift - 1. Entries",
       "proposed by NumberedHeading: NumberingStartsAgain (type 101)\n"
       "proposed by NumberedHeading: - (layout 0)\n"
       "proposed by PlanLineOutline: NumberedLevelShift (outline 2)\n"
       "winner: NumberingStartsAgain (type 101)"},
      {store, 1, "1 112 UnderlinedHeading . Heading 0 - o1 UnderlinedHeading - THE BOX STORE",
       "refused by CapitalisedHeading: - (a title in capitals, and headings in capitals are not "
       "expected)\n"
       "proposed by Underline: UnderlinedHeading (type 112)\n"
       "proposed by Underline: - (layout 0)\n"
       "proposed by PlanLineOutline: UnderlinedHeading (outline 1)\n"
       "winner: UnderlinedHeading (type 112)"},
  };
  // Each case is built as a window, and the line's dump line and --why lines are compared with the
  // expected ones.
  ExpectDumpLines(cases);
}

}  // namespace
