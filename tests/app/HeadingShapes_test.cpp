/*
 * Checks which paragraphs the console program marks as headings in fixture documents laid out in
 * many shapes, and at what level. Each ShapeCase names a fixture, says what it shows, and lists
 * the headings expected as "level text". HeadingsOf converts the fixture with ConvertQuietly,
 * picks the heading paragraphs out of the RTF with HeadingParagraphs, and puts each into that
 * "level text" form. The second test reads one fixture's RTF directly to check that each line of a
 * fenced listing ends its own paragraph. Both tests first make a TempFolder for the conversions to
 * write into.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ConsoleConvert.h"
#include "support/RtfHeadings.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Every case's fixture name is resolved against this folder, the "headings" folder under the
// fixture directory that KELVANE_FIXTURES_DIR names.
const fs::path kFixtures = fs::path(KELVANE_FIXTURES_DIR) / "headings";

// "level text" of each heading paragraph that the console program makes of fixture with its
// default settings.
std::vector<std::string> HeadingsOf(const std::string& fixture, const TempFolder& dir) {
  // The headings are kept in the order HeadingParagraphs returns them, so a case's comparison
  // checks their order as well as their content.
  std::vector<std::string> headings;
  // The RTF is passed straight from the conversion into the parser; a fixture that yields no
  // heading paragraph gives an empty vector.
  for (const RtfHeading& heading : HeadingParagraphs(ConvertQuietly(kFixtures / fixture, dir)))
    headings.push_back(std::to_string(heading.level) + " " + heading.text);
  // The level is written in decimal and joined to the text by one space: level 2 with the text "**
  // Fields of a record" becomes "2 ** Fields of a record".
  return headings;
}

// One row of the shape table: which fixture to convert, and what its headings must be.
struct ShapeCase {
  // A file name relative to kFixtures.
  const char* fixture;
  // Used only in the trace message, so that a failing case says what layout it was meant to show.
  const char* shows;
  // Expected headings in "level text" form; an empty vector means the conversion must produce no
  // heading paragraph at all, as in the title-over-paragraph case.
  std::vector<std::string> headings;
};

// Several cases expect only the document's title, or nothing. They check that a layout resembling
// headings is left as ordinary lines. The cases with many entries check both the level of each
// heading and that its mark or dash is kept in the text.
const ShapeCase kShapeCases[] = {
    {"outline-three-depths.txt",
     "lines opening with '*' marks at the margin that set out an outline of three depths are "
     "headings at the depth of their mark, whether a blank line or the text set in under the "
     "title follows",
     {"1 Notes of a small tool", "1 * Formats of the listings", "2 ** Fields of a record",
      "3 *** Field 1 - Kind of record", "3 *** Field 2 - Size", "3 *** Field 3 - Name",
      "2 ** Special records", "3 *** START_LISTING", "3 *** END_LISTING",
      "1 * Messages of the status stream", "2 ** General messages", "3 *** READY",
      "3 *** BUSY <seconds>", "2 ** Messages of errors", "3 *** FAILED <code>"}},
    {"outline-two-depths.txt",
     "marks of two depths alone, as a changelog sets its releases and their parts, are no "
     "outline: the lines stay as they are",
     {"1 Box Keeper NEWS"}},
    {"manual-page-sections.txt",
     "a document that opens as a manual page names its sections in capitals at the margin, "
     "each over its text set in, at the top level",
     {"1 NAME", "1 SYNOPSIS", "1 DESCRIPTION", "1 EXIT STATUS"}},
    {"manual-page-without-its-name.txt",
     "a manual page cut below its running header, its first section's name gone, still opens "
     "with its sections: two names that make half of the paragraphs at the margin, with only "
     "text set in above the first, are its sections at the top level, as on the whole page",
     {"1 boxcount - counts the boxes of a shelf", "1 SYNOPSIS", "1 DESCRIPTION"}},
    {"manual-page-steps.txt",
     "the numbered steps of a manual page's list at its text's column, each over its example "
     "and the text that hangs under its number, are no headings, nor are its grammar's terms",
     {"1 NAME", "1 SYNOPSIS", "1 Quick Guide", "1 RULES", "1 EXIT STATUS"}},
    {"manual-page-numbered-subsections.txt",
     "a manual page's subsections named with their numbers set in a little over their text are "
     "a level below its sections, and the terms of a grammar in capitals at its text's column "
     "over their forms set in further are the tags of a list, no headings",
     {"1 NAME", "1 SYNOPSIS", "1 DESCRIPTION", "2 1. Counting the boxes",
      "2 2. Counting by a rule", "2 3. Counting again", "2 4. Counting in the dark",
      "1 EXIT STATUS"}},
    {"manual-page-subsections.txt",
     "a manual page under its running header names its subsections in capitals set in a "
     "little over their text, the first directly under its section's name: a level below the "
     "sections; the tags of an indented list of options are none",
     {"1 NAME", "1 SYNOPSIS", "1 DESCRIPTION", "2 STARTING", "2 OPTIONS", "2 STOPPING",
      "1 FILES"}},
    {"manual-page-mixed-case.txt",
     "once a document opens as a manual page, the margin names its sections and the column "
     "under it its subsections whatever their case, and a section's name over a list of names in "
     "capitals set in is still one",
     {"1 NAME", "1 SYNOPSIS", "1 Description", "2 Simple counts", "2 Counting every shelf",
      "2 pre-count-hook", "1 ENVIRONMENT", "1 SEE ALSO"}},
    {"manual-page-terms-over-items.txt",
     "a contents title's word at a manual page's text column, over the marked item that "
     "describes it as the terms after it are, is a term of the page's text, no title of a list",
     {"1 NAME", "1 SYNOPSIS", "1 DESCRIPTION", "1 FIELDS", "1 EXIT STATUS"}},
    {"manual-page-statements.txt",
     "words in capitals set in past a manual page's subsection column are its text's terms and "
     "examples, no headings: the tags of a list at 7 where most of the page is the lists' text "
     "at 14, and statements set in under a sentence",
     {"1 NAME", "1 SYNOPSIS", "1 DESCRIPTION", "1 PLAN FILE", "1 SHARED LOADING", "1 PAUSING",
      "1 EXIT STATUS"}},
    {"marked-titles-underlined.txt",
     "a line opening with a star and a blank, underlined from its mark with a row of dashes, is "
     "an underlined heading, not an item of a list, and keeps its mark",
     {"1 * MOVING ABOUT", "1 * INSERTING AND DELETING", "1 * UNDOING CHANGES", "1 * FILES",
      "1 * BUFFERS", "1 * GETTING MORE HELP", "1 * CONCLUSION"}},
    {"marked-titles-framed.txt",
     "a line opening with a star and a blank, framed by two rows of stars from its mark, is a "
     "framed title below the document's title",
     {"1 Ferrule - a small tool to tag photographs", "2 * BUILDING", "2 * INSTALLING",
      "2 * USING FERRULE", "2 * REPORTING BUGS", "2 * COPYING"}},
    {"marked-capitals-topics.txt",
     "a title in capitals behind a dash, set apart over text at the dash's column, is a heading "
     "in capitals that keeps its dash, not an item of a list",
     {"2 - COMMENTS",
      "2 - STATEMENTS", "2 - BLOCKS", "2 - STRINGS", "2 - NUMBERS AND SIZES", "2 - INCLUDES",
      "2 - VARIABLES"}},
    {"underlined-before-aside.txt",
     "a title underlined up to the aside it sets off with \" -- \" is a heading, as the title "
     "underlined whole is",
     {"1 README for the box keeper", "2 Unpacking and Installation -- quick overview",
      "2 Running the keeper", "2 Reporting Bugs -- where and how"}},
    {"names-over-blocks.txt",
     "names alone at the margin, each over a blank line and its block set in, are a command "
     "help's sections however short the help",
     {"1 keeper - hands out the keys of the store", "2 Usage", "2 Options", "2 Files",
      "2 Exit Status"}},
    {"markdown-title.txt",
     "the first line of a Markdown document, title mark and all, is its title; the titles it "
     "marks below, set apart, are its sections however short the document",
     {"1 # Box Keeper Guide", "2 ## Counting", "2 ## Naming"}},
    {"underlined-few-titles.txt",
     "titles underlined exactly and set apart are headings in a document that underlines too "
     "few lines for underlined headings to be expected; a column header with its rows below "
     "it and a line underlined short are not",
     {"1 A Small Tool", "2 Installing the Tool", "2 Authors & Credits"}},
    {"fenced-listings.txt",
     "the last line of a listing fenced by rows of dashes is no heading: the closing fence "
     "stands under a line with text directly above it",
     {"1 Listing Tool", "2 Use", "2 Bugs"}},
    {"fraction-bars.txt",
     "the numerator over a fraction's bar is no heading: the line directly below the bar is "
     "set in from its start and ends within it",
     {"1 Rates of Flow", "2 Measuring", "2 Reporting"}},
    {"capital-labels.txt",
     "labels in capitals ending in a colon at the margin, each directly above its body set in "
     "further, are headings though the document sets too few of them for headings in capitals "
     "to be expected; a glossary's term and a label set in with the text are not",
     {"1 Name Printer 2.1", "2 DESCRIPTION:", "2 REQUIREMENTS:", "2 INSTALLATION:",
      "2 WEB SITE:", "2 AUTHORS:"}},
    {"capital-titles-apart.txt",
     "titles in capitals at the margin, set apart by blank lines, five at one column for 26 "
     "paragraphs: a pattern that makes them the memo's headings, the one over text at the "
     "margin as well",
     {"2 STATUS OF THIS MEMO", "2 DISCUSSION", "2 NOTICE", "2 EXAMPLE", "2 REFERENCES"}},
    {"lettered-underlined-sections.txt",
     "lettered sections underlined under a numbered chapter are headings below it, though "
     "lettered items are expected; the lettered items of a list are not",
     {"1 1. Introduction", "1 2. Recovering Files", "2 a. Finding an Unlinked Open File",
      "2 b. Copying the File Back", "2 c. Checking the Copy", "2 d. Cleaning Up",
      "1 3. Further Reading", "1 4. Last Words"}},
    {"title-mode-line.txt",
     "the first line is the document's title, its editor's mode line set apart at its end "
     "included; the outline below it is none of the program's kinds of heading",
     {"1 Label Tool NEWS -*- outline -*-"}},
    {"title-over-paragraph.txt",
     "a first line that reads as a title but heads a paragraph of three lines or more is no "
     "title, though the lines below it open with capitals",
     {}},
    {"centred-title-block.txt",
     "a centred first line above a blank line is the title; the centred lines below it are not, "
     "and the underlined title below them is a heading though it follows lines kept as laid out",
     {"1 Label Store, Release 1.2", "2 Copyright and Other Notices", "2 Building and Installing"}},
    {"title-row-under-text.txt",
     "a title over a row of '*' is a heading at the first level though a block of three lines "
     "stands directly above it",
     {"1 Getting Started", "2 Installing", "2 Running", "2 Printing", "2 Settings", "2 Trouble",
      "2 Removing"}},
};

}  // namespace

// The heading paragraphs, level and text, of documents that set their headings in one shape.
TEST(HeadingShapes, EachShapeGivesItsHeadings) {
  // A single folder serves every case; each conversion writes into it under its own fixture's
  // name.
  TempFolder dir("heading-shapes");
  // All cases run in one test, so one failing shape does not hide the others.
  for (const ShapeCase& c : kShapeCases) {
    // The trace carries the fixture name and its sentence, so a failure report says which shape
    // broke.
    SCOPED_TRACE(std::string(c.fixture) + ": " + c.shows);
    // EXPECT_EQ rather than an assertion, so the loop goes on after a failing case. Vector
    // equality fails on a missing, extra or reordered heading as well as on a wrong level or text.
    EXPECT_EQ(HeadingsOf(c.fixture, dir), c.headings);
  }
}

// The lines of a listing fenced by two equal rules keep their lines: each ends its own line in
// the RTF, none runs on into the next.
TEST(HeadingShapes, AListingBetweenTwoRulesKeepsItsLines) {
  // The folder's name matches the first test's, but this test makes its own TempFolder.
  TempFolder dir("heading-shapes");
  // The same fixture as the fenced-listings shape case. There the closing fence must give no
  // heading; here the lines inside the fences must keep their breaks.
  const std::string rtf = ConvertQuietly(kFixtures / "fenced-listings.txt", dir);
  // Each literal is copied into a std::string, whose size is needed for the offset below. The
  // first two lines are commands of the listing, and the other two are numbered lines of its
  // output.
  for (const std::string line : {"list-changes notes.txt", "list-changes --numbered notes.txt",
                                 "12: the first changed line", "13: the second changed line"}) {
    // The trace names the line being checked, since the four checks otherwise look alike in a
    // failure report.
    SCOPED_TRACE(line);
    // Only the first occurrence of each line is checked; a line that appeared earlier in the RTF
    // would be tested there.
    const std::size_t at = rtf.find(line);
    // An assertion, because the compare below would use npos as an offset; a missing line ends
    // this test at once.
    ASSERT_NE(at, std::string::npos);
    // Exactly the four characters after the line must be "\par"; text from the next line, or fewer
    // than four characters left in the RTF, makes compare non-zero. A failure shows the line and
    // the 20 characters that follow it.
    EXPECT_EQ(rtf.compare(at + line.size(), 4, "\\par"), 0) << rtf.substr(at, line.size() + 20);
  }
}
