#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/ConsoleConvert.h"
#include "support/LineDecisions.h"
#include "support/RtfHeadings.h"
#include "support/TestFiles.h"
#include "text/LineRules.h"
#include "text/StatementTypes.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(KELVANE_FIXTURES_DIR) / "headings";

// The RTF that the console program makes of fixture (in folder) with its default settings.
std::string Convert(const std::string& fixture, const TempFolder& dir,
                    const fs::path& folder = kFixtures) {
  return ConvertQuietly(folder / fixture, dir);
}

// "level number" for each heading paragraph, e.g. "2 3.1".
std::vector<std::string> Outline(const std::string& rtf) {
  std::vector<std::string> outline;
  for (const RtfHeading& heading : HeadingParagraphs(rtf))
    outline.push_back(std::to_string(heading.level) + " " + SectionNumberOf(heading));
  return outline;
}

// The text of each heading paragraph of the RTF.
std::vector<std::string> HeadingTexts(const std::string& rtf) {
  std::vector<std::string> texts;
  for (const RtfHeading& heading : HeadingParagraphs(rtf))
    texts.push_back(heading.text);
  return texts;
}

// A line and the rule expected to have decided it: the rule of its type, or, for a heading
// that a plan over the whole document placed (a part title, a section set in), the rule of its
// outline level.
struct LineWhy {
  int line;
  LineRule rule;
};

// Whether the line of decision was decided as why says.
::testing::AssertionResult DecidedAs(const WrittenLine& decision, const LineWhy& why) {
  const bool placed = decision.outline.level > 0 && decision.outline.rule == why.rule;
  if (decision.rule == why.rule || placed)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "line " << why.line << " typed by " << LineRuleName(decision.rule) << ", placed by "
         << LineRuleName(decision.outline.rule) << "; expected " << LineRuleName(why.rule);
}

// Each line of whys was decided by its rule; the dump of every decision shows where not.
void ExpectRules(const DocumentDecisions& decisions, std::initializer_list<LineWhy> whys) {
  for (const LineWhy& why : whys) {
    SCOPED_TRACE(why.line);
    const WrittenLine* decision = DecisionOfLine(decisions, why.line);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_TRUE(DecidedAs(*decision, why)) << DumpLineDecisions(decisions);
  }
}

struct OutlineCase {
  const char* fixture;
  const char* shows;
  std::vector<std::string> outline;
};

const std::vector<std::string> kLabelsOutline = {"1 1", "1 2",   "2 2.1", "2 2.2",
                                                 "1 3", "2 3.1", "2 3.2", "1 4"};

// A title over twenty numbered questions, each a heading.
const std::vector<std::string> kTwentyQuestionsOutline = {
    "1 Questions", "1 1",  "1 2",  "1 3",  "1 4",  "1 5",  "1 6",  "1 7",  "1 8",  "1 9", "1 10",
    "1 11",        "1 12", "1 13", "1 14", "1 15", "1 16", "1 17", "1 18", "1 19", "1 20"};

// A title over a contents list of eight chapters, and the eight chapters.
const std::vector<std::string> kBeekeepingOutline = {"1 The", "1 1", "1 2", "1 3", "1 4",
                                                     "1 5",   "1 6", "1 7", "1 8"};

const OutlineCase kOutlineCases[] = {
    {"numbered-sections.txt", "numbered sections alone are found without being asked for",
     kLabelsOutline},
    {"contents-page-break.txt",
     "a contents list goes on across a page break and an appendix entry; its title is a heading, "
     "its entries are none and the body's are",
     {"1 Table", "1 1", "1 2", "2 2.1", "2 2.2", "1 3", "2 3.1", "2 3.2", "1 4", "2 Appendix"}},
    {"early-chapter-one.txt",
     "a lone chapter 1 before a centred contents list does not use up the contents list",
     {"1 Table", "1 2", "2 2.1", "2 2.2", "1 3", "2 3.1", "2 3.2", "1 4"}},
    {"numbered-definitions.txt",
     "a numbered definition whose text runs on is no heading, and the chapters after it are "
     "still found",
     {"1 5", "1 6", "1 7", "1 8"}},
    {"lettered-appendices.txt",
     "lettered appendices after numbered chapters are headings at the depth of their label; a "
     "lettered line out of order is not",
     {"1 1", "1 2", "2 2.1", "2 2.2", "1 3", "2 3.1", "2 3.2", "1 4", "1 Appendix", "2 A.1",
      "2 A.2", "3 A.2.1", "1 APPENDIX", "2 B.1"}},
    {"lettered-appendices-set-in.txt",
     "lettered appendices set in at the column of the numbered chapters are headings as they "
     "are at the margin",
     {"1 1", "1 2", "2 2.1", "2 2.2", "1 3", "2 3.1", "2 3.2", "1 4", "1 Appendix", "2 A.1",
      "2 A.2", "3 A.2.1", "1 APPENDIX", "2 B.1"}},
    {"definitions-before-contents-end.txt",
     "chapters that go on after a contents list has ended are not refused as contents lines",
     {"1 6", "1 7", "1 8", "1 9"}},
    {"unnumbered-chapters.txt",
     "where the chapters are unnumbered titles under a numbered contents list, the appendices "
     "that name themselves on lines of their own are headings",
     {"1 Appendix", "1 Appendix"}},
    {"table-row-labels.txt",
     "titles in capitals are headings; the labels in capitals over a table's rows are not",
     {"2 INTRODUCTION", "2 NAMES", "2 DATES", "2 NUMBERS", "2 COLOURS", "2 READING", "2 OLDER",
      "2 SECURITY", "2 REFERENCES"}},
    {"centred-licence-headings.txt",
     "in a licence that opens with a centred title, short titles centred alone between blank "
     "lines, in capitals or in title case, are headings a level below the title, where the "
     "policy turned headings in capitals off; the centred line under the title, a centred "
     "sentence and the centred line that closes the terms over the next centred title are none",
     {"1 THE", "2 Foreword", "2 TERMS", "1 0", "1 1", "1 2", "1 3", "1 4", "1 5", "2 Putting"}},
    {"numbered-license-terms.txt",
     "a title underlined with '=' at the top is a heading, not below the chapters; an "
     "underlined chapter 1 is no "
     "contents entry; numbered terms are headings of their own without the text under them, "
     "numbered paragraphs whose first line runs on are none, an underlined chapter whose "
     "number jumps past chapters set in boxes is a heading, a numbered title wrapped onto a "
     "second line at its number's column is one, and exhibits underlined as the chapters are "
     "headings at the chapters' level",
     {"1 Mozilla", "1 1",   "2 1.1", "2 1.2", "2 1.3", "2 1.4",  "2 1.5",  "2 1.6",
      "2 1.7",     "2 1.8", "2 1.9", "2 1.10", "2 1.11", "2 1.12", "2 1.13", "2 1.14",
      "1 2",       "2 2.1", "2 2.2", "2 2.3", "2 2.4",  "2 2.5",  "2 2.6",  "2 2.7",
      "1 3",       "2 3.1", "2 3.2", "2 3.3", "2 3.4",  "2 3.5",  "1 4",    "1 5",
      "1 8",       "1 9",   "1 10",  "2 10.1", "2 10.2", "2 10.3", "2 10.4", "1 Exhibit",
      "1 Exhibit"}},
    {"capitals-and-a-label.txt",
     "titles in capitals at the margin are headings; a word in capitals set in alone, at an "
     "indent none of them has, is a label",
     {"2 A", "2 B", "2 PYTHON", "2 BEOPEN.COM", "2 BEOPEN", "2 CNRI", "2 CWI"}},
    {"capitals-glossary-index.txt",
     "titles in capitals standing apart are headings; the entries in capitals of an index, "
     "set with blank lines between them or without, and a note in brackets, are not",
     {"2 THE", "2 GLOSSARY", "2 SHORT", "2 THE", "2 HISTORY", "2 ACKNOWLEDGEMENTS",
      "2 LICENCE"}},
    {"chapters-listed-first-lost.txt",
     "a help file whose first chapter's line is lost keeps its other chapters: the contents "
     "list still confirms them, and the second chapter, under a rule and followed by its tags, "
     "opens the numbering",
     {"2 MAKING", "2 KEEPING", "2 NAMING", "1 2", "2 SOWING", "2 THINNING", "2 MOVING", "1 3",
      "2 SETTING", "2 WATERING", "2 SKIPPING", "1 4", "2 READING", "2 SHARING", "2 CLEARING"}},
    {"module-page-first-name-lost.txt",
     "a module's page that lost its first section's name still names its sections at the "
     "margin: the titles in other case beside the names in capitals are its sections, and the "
     "names set in a little its subsections",
     {"1 SYNOPSIS", "1 DESCRIPTION", "1 Making", "2 Naming", "2 Moving", "1 Sowing",
      "2 Thinning", "1 Reading", "1 Writing", "1 Limits", "1 Exportable", "1 Older", "1 Tips",
      "1 Troubleshooting", "1 AUTHOR", "1 COPYRIGHT"}},
    {"named-chapters.txt",
     "two chapters named by the word before their number are headings, under the title at the "
     "top",
     {"1 Users", "1 Table", "1 Chapter", "1 Chapter"}},
    {"underlined-title-contents.txt",
     "the title underlined with '=' over a contents list is a heading, not below the chapters",
     {"1 The", "1 0", "2 0.1", "2 0.2", "2 0.3", "1 1", "2 1.1"}},
    {"titled-contents-unnumbered-entries.txt",
     "a titled contents list goes on over the unnumbered entries set in under its chapters: its "
     "later chapters are no headings, and the body's chapters are (under the title at the top)",
     {"1 The", "1 Table", "1 Chapter", "1 Chapter", "1 Chapter", "1 Chapter", "1 Chapter"}},
    {"titled-contents-two-chapters.txt",
     "two chapters that a titled contents list names are headings in the body, and the list's "
     "entries are none (under the title at the top)",
     {"1 The", "1 Table", "1 Chapter", "1 Chapter"}},
    {"numbered-questions-set-apart.txt",
     "numbered questions set apart over short answers are headings: the first is no contents "
     "list, the answers are no reason to refuse the next question as too close, the numbers "
     "below 10 are right-aligned with the others, and a question wraps onto a second line",
     {"1 Questions", "1 1",  "1 2",  "1 3",  "1 4",  "1 5",  "1 6",  "1 7",  "1 8",  "1 9",  "1 10", "1 11",
      "1 12", "1 13", "1 14", "1 15", "1 16", "1 17", "1 18", "1 19", "1 20", "1 21", "1 22"}},
    {"numbering-starts-again.txt",
     "a part whose chapters are numbered from 1 again, set apart at the chapters' column as "
     "titles, goes on with headings; the steps of a numbered list in a chapter do not",
     {"1 Notes", "1 1", "1 2", "2 2.1", "2 2.2", "1 3", "1 1", "1 2", "1 1", "1 2"}},
    {"parts-numbered-again.txt",
     "parts underlined with '=', each with chapters numbered from 1 again and their sections, "
     "stand above their chapters, and the sections below them; every part's chapters are "
     "headings, not a list under the part's underlined title",
     {"1 The", "1 PART", "2 1", "3 1.1", "3 1.2", "2 2", "3 2.1", "2 3", "1 PART", "2 1",
      "3 1.1", "3 1.2", "2 2", "1 PART", "2 1", "3 1.1"}},
    {"numbered-steps-under-underlined-sections.txt",
     "the numbered steps of a list under an underlined section are no chapters above it; the "
     "sections are headings, a level below the title underlined with '=' at the first level",
     {"1 The", "2 Overview", "2 Taking", "2 Putting", "2 Lost", "2 Broken", "2 The", "2 Opening"}},
    {"two-chapters.txt",
     "the two chapters of a document that has only two are headings with their sections, though "
     "too few chapters stand at the margin for their column to be learnt",
     {"1 The", "1 1", "2 1.1", "2 1.2", "1 2", "2 2.1", "2 2.2"}},
    {"empty-chapter.txt",
     "a chapter with no text of its own, directly followed by the next chapter, is a heading, "
     "and so is every chapter and section after it",
     {"1 The", "1 1", "2 1.1", "2 1.2", "1 2", "2 2.1", "2 2.2", "1 3", "2 3.1", "2 3.2", "1 4",
      "1 5", "2 5.1", "2 5.2", "1 6", "2 6.1", "2 6.2", "1 7", "2 7.1", "2 7.2", "1 8", "2 8.1",
      "2 8.2"}},
    {"options-numbered-in-a-chapter.txt",
     "the options of a command numbered from 1 under a chapter, written otherwise than the "
     "chapters (\"1 -q\" under \"9.\"), start no new numbering: they are the chapter's "
     "sections, and the chapters after them are headings",
     {"1 The", "1 1", "1 2", "1 3", "1 4", "1 5", "1 6", "1 7", "1 8", "1 9", "2 1", "2 2",
      "2 3", "1 10", "1 11", "1 12", "1 13"}},
    {"items-numbered-under-a-chapter.txt",
     "steps numbered from 1 under a chapter that end as sentences, and items labelled \"1)\", "
     "are no sections of the chapter: the chapters around them are the headings",
     {"1 The", "1 1", "1 2", "1 3", "1 4", "1 5", "1 6", "1 7", "1 8"}},
    {"steps-under-prose.txt",
     "numbered steps set in under a paragraph, ending as sentences and numbered from 1 again "
     "under each paragraph, are no chapters; the lesson titles framed by rules are the headings",
     {"1 Welcome", "2 Lesson", "2 Lesson", "2 Lesson", "2 Lesson"}},
    {"contents-in-titled-groups.txt",
     "a contents list in groups under titles in capitals, whose entries wrap onto a second line, "
     "is a contents list to its end: the questions of the body are the headings, each once",
     {"1 Questions", "2 1.1", "2 1.2", "2 1.3", "2 2.1", "2 2.2", "2 2.3", "2 2.4", "2 2.5",
      "2 2.6", "2 2.7", "2 3.1", "2 3.2", "2 3.3", "2 3.4", "2 3.5", "2 3.6", "2 3.7", "2 3.8",
      "2 3.9", "2 3.10"}},
    {"lesson-titles-between-rules.txt",
     "titles centred between two rules of '~' across the page are the headings of a lesson; "
     "its numbered steps are none",
     {"1 Lesson", "1 Lesson", "1 Lesson", "1 SUMMARY", "1 Lesson", "1 SUMMARY"}},
    {"chapter-number-restated.txt",
     "a chapter's number restated with its dot under that chapter (\"3.\" quoting its third rule "
     "under \"3. Boxes\") moves no numbering on and makes no heading; the chapters after it do",
     {"1 The", "1 1", "1 2", "1 3", "1 4", "1 5"}},
    {"contents-over-its-list.txt",
     "the title of a contents list alone on its line, over the list, is a heading beside the "
     "chapters; the list's entries are none",
     {"1 The", "1 Contents:", "1 1", "1 2", "1 3"}},
    {"contents-over-marked-list.txt",
     "the title of a contents list or an index alone on its line, directly over its items "
     "marked with '-', is a heading; a sentence that leads into a list so is none",
     {"1 The", "1 Contents:", "2 Plots", "2 Water", "2 Tools", "1 Index"}},
    {"contents-marked-over-chapters.txt",
     "a contents list the author marked is the whole contents list: its last entry is an entry "
     "as the others are, and the chapters after it, numbered as its entries, are headings",
     kBeekeepingOutline},
    {"contents-unmarked-over-chapters.txt",
     "the same list without the author's marks is found as a contents list, and the same "
     "chapters are headings",
     kBeekeepingOutline},
    {"short-note-of-numbered-chapters.txt",
     "four numbered chapters of a note under twenty lines are its outline: a short file whose "
     "headings show their pattern is no simple one",
     {"1 Booking", "1 1", "1 2", "1 3", "1 4"}},
    {"numbered-headings-in-bold-escapes.txt",
     "numbered headings set in bold by terminal escapes are headings in every pass",
     {"1 1", "2 1.1", "3 1.1.1", "2 1.2", "1 2", "2 2.1", "3 2.1.1", "2 2.2", "1 3"}},
    {"questions-wrapped-over-three-lines.txt",
     "questions numbered as sections and wrapped over three lines, at the title's column or at "
     "the margin, are headings at their sections' level beside the questions of one and two "
     "lines; a numbered item set in under an answer that ends in a question mark is none",
     {"1 Questions", "1 1", "2 1.1", "2 1.2", "2 1.3", "2 1.4", "1 2", "2 2.1", "2 2.2", "2 2.3",
      "2 2.4", "1 3", "2 3.1", "2 3.2", "2 3.3", "2 3.4", "1 4", "2 4.1", "2 4.2", "2 4.3",
      "2 4.4"}},
    {"questions-under-right-aligned-numbers.txt",
     "questions numbered below 10 one column in, right-aligned with the numbers of two digits, "
     "and wrapped onto a second line at the margin are headings, and so are all the questions "
     "after them",
     {"1 Common", "1 1",  "1 2",  "1 3",  "1 4",  "1 5",  "1 6",  "1 7",  "1 8",
      "1 9",      "1 10", "1 11", "1 12", "1 13", "1 14", "1 15", "1 16"}},
    {"questions-set-in-over-answers.txt",
     "questions set in over answers at the margin are headings however much of the line they "
     "fill (63 to 69 characters in a text 66 wide), each the next after the one before",
     {"1 Questions", "1 1", "1 2", "1 3", "1 4", "1 5", "1 6", "1 7", "1 8", "1 9", "1 10",
      "1 11", "1 12"}},
    {"answers-set-in-ending-in-one-word.txt",
     "questions at the margin over answers set in, each answer ending on a line of one word, "
     "are headings: the answer under the first question shows that it heads text, and no list "
     "of contents runs on over the questions below it",
     {"1 Questions", "1 1",  "1 2",  "1 3",  "1 4",  "1 5",  "1 6",  "1 7",  "1 8",  "1 9",
      "1 10",        "1 11", "1 12", "1 13", "1 14", "1 15", "1 16", "1 17"}},
    {"answers-kept-on-one-line.txt",
     "questions over answers each kept on one long line, as a text saved without wrapping "
     "holds its paragraphs, are headings, the first as well as the rest",
     kTwentyQuestionsOutline},
    {"long-first-question.txt",
     "a first question standing apart over prose is a heading however much of its line it "
     "fills (75 characters over answers 71 wide), and the questions after it with it",
     kTwentyQuestionsOutline},
    {"sections-as-wrapped-questions.txt",
     "where most numbered sections end as questions, a section wrapped over two to four lines "
     "to its blank line is a heading however it ends, and so is a full line ending in a colon "
     "over a sample set in at neither its number's column nor its title's",
     {"1 Questions", "1 1", "2 1.1", "2 1.2", "2 1.3", "1 2", "2 2.1", "2 2.2", "2 2.3", "2 2.4",
      "2 2.5", "2 2.6"}},
    {"clauses-wrapped-without-questions.txt",
     "numbered clauses that run on over lines, in a document whose sections are no questions, "
     "stay paragraphs; its one question is a heading",
     {"1 Rules", "1 1", "2 1.3", "1 2", "2 2.3"}},
    {"chapter-underlined-with-stars.txt",
     "a chapter numbered above the first number, underlined exactly with '*', is a heading over "
     "its sections underlined with '=' and '-', where numbered headings alone are expected",
     {"1 14", "2 14.1", "3 14.1.1", "3 14.1.2", "2 14.2", "3 14.2.1"}},
    {"changelog-entries.txt",
     "each entry line of a package changelog, closed by the maintainer's line, heads its entry",
     {"1 lamphouse", "1 lamphouse", "1 lamphouse"}},
    {"changelog-entry-lines-alone.txt",
     "an entry line that no maintainer's line closes is no heading",
     {"1 Notes"}},
};

}  // namespace

// The heading paragraphs of the RTF, level and number, for documents whose structure the
// default settings must find.
TEST(DocumentHeadings, NumberedSectionsBecomeHeadingParagraphsAtTheirLevel) {
  TempFolder dir("headings");
  for (const OutlineCase& c : kOutlineCases) {
    SCOPED_TRACE(std::string(c.fixture) + ": " + c.shows);
    const std::string rtf = Convert(c.fixture, dir);
    EXPECT_EQ(Outline(rtf), c.outline);
    // A heading holds its title only, never the first line of the text under it.
    for (const RtfHeading& heading : HeadingParagraphs(rtf))
      EXPECT_EQ(heading.text.find(" means"), std::string::npos) << heading.text;
  }
}

// Each entry of a contents list, the unnumbered and lettered ones included, ends its own
// paragraph.
TEST(DocumentHeadings, ContentsEntriesStandOnLinesOfTheirOwn) {
  TempFolder dir("headings");
  const struct {
    const char* fixture;
    std::vector<const char*> entries;
  } kCases[] = {
      {"contents-page-break.txt",
       {"Introduction ....", "Names ....", "From Afar ....", "Security Considerations ....",
        "Appendix A.1. Label Samples ...."}},
      {"lettered-contents-entries.txt", {"A.  Label Samples ....", "B.  Older Labels ...."}},
  };
  for (const auto& c : kCases) {
    const std::string rtf = Convert(c.fixture, dir);
    for (const char* entry : c.entries) {
      SCOPED_TRACE(std::string(c.fixture) + ": " + entry);
      const std::size_t at = rtf.find(entry);
      ASSERT_NE(at, std::string::npos);
      const std::size_t lineEnd = rtf.find('\n', at);
      const std::string rest = rtf.substr(at, lineEnd - at);
      EXPECT_NE(rest.find("\\par"), std::string::npos) << rest;
    }
  }
}

// The marks an author puts round a contents list are no text of the document: the list's
// entries and the chapters they name are written, the marks are not.
TEST(DocumentHeadings, TheMarksRoundAContentsListAreNotWritten) {
  TempFolder dir("headings");
  const std::string rtf = Convert("contents-marked-over-chapters.txt", dir);
  EXPECT_EQ(rtf.find("BEGIN_CONTENTS"), std::string::npos);
  EXPECT_EQ(rtf.find("END_CONTENTS"), std::string::npos);
  for (const char* title : {"Choosing a site", "Winter care"}) {
    SCOPED_TRACE(title);
    const std::size_t entry = rtf.find(title);
    ASSERT_NE(entry, std::string::npos);
    EXPECT_NE(rtf.find(title, entry + 1), std::string::npos) << "the chapter under its entry";
  }
}

// An underlined line that is no heading (its underline stops short of it) ends its paragraph:
// the text after it starts a new one.
TEST(DocumentHeadings, UnderlinedTextThatIsNoHeadingEndsItsParagraph) {
  TempFolder dir("headings");
  const std::string rtf = Convert("underlined-title.txt", dir);
  const std::string title = "A Worked Example of Reading a Label from the End of a Row";
  const std::size_t at = rtf.find(title);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(rtf.compare(at + title.size(), 4, "\\par"), 0)
      << rtf.substr(at, title.size() + 40);
  EXPECT_EQ(Outline(rtf), kLabelsOutline);
  // The title stays text; its underline is taken as the underline of text, not of a heading.
  const DocumentDecisions decisions =
      LineDecisionsOf(kFixtures / "underlined-title.txt", dir);
  const WrittenLine* text = DecisionOfLine(decisions, 61);
  const WrittenLine* underline = DecisionOfLine(decisions, 62);
  ASSERT_NE(text, nullptr) << DumpLineDecisions(decisions);
  ASSERT_NE(underline, nullptr) << DumpLineDecisions(decisions);
  EXPECT_FALSE(IsHeadingType(text->type)) << DumpLineDecisions(decisions);
  EXPECT_EQ(underline->rule, LineRule::UnderlineOfText) << DumpLineDecisions(decisions);
}

// The input's page ends inside its contents list: the list goes on in the RTF without a page
// break, which would follow an output page the entries had already filled.
TEST(DocumentHeadings, APageEndInsideTheContentsListBreaksNoPage) {
  TempFolder dir("headings");
  const std::string rtf = Convert("contents-page-break.txt", dir);
  const std::size_t before = rtf.find("From Near ....");
  const std::size_t after = rtf.find("From Afar ....");
  ASSERT_NE(before, std::string::npos);
  ASSERT_NE(after, std::string::npos);
  EXPECT_EQ(rtf.substr(before, after - before).find("\\page"), std::string::npos);
}

// Items of one list opened by the same bullet character are items whatever their length: the
// one-line items between and around those that run over two lines are bullets too.
TEST(DocumentLists, OneLineItemsAreBulletsLikeLongerOnes) {
  TempFolder dir("lists");
  const std::string rtf =
      Convert("one-line-star-items.txt", dir, fs::path(KELVANE_FIXTURES_DIR) / "lists");
  const std::string bullet = "{\\u8226\\'95\\tab}";
  for (const char* item : {"displayFontT1, displayFontTT", "psFont16: replaced",
                           "Patrick Voigt for help", "Patrick Moreau, Martin",
                           "Lawrence Lai for help"}) {
    SCOPED_TRACE(item);
    EXPECT_NE(rtf.find(bullet + item), std::string::npos);
    EXPECT_EQ(rtf.find(std::string("* ") + item), std::string::npos);
  }
}

// Each entry of a contents list of four levels is set in by its level, and its number links to
// the heading of that number, a chapter's as well as a section's; an entry whose number no
// heading of the document carries stays plain.
TEST(DocumentHeadings, ContentsEntriesLinkToTheirHeadingsAtTheirLevel) {
  TempFolder dir("headings");
  const std::string rtf = Convert("underlined-title-contents.txt", dir);
  const auto linked = [](const char* indent, const char* anchor) {
    return std::string("\\li") + indent + " {\\field{\\*\\fldinst {\\fs20  HYPERLINK  \\\\l \"" +
           anchor + "\"";
  };
  for (const std::string& entry :
       {linked("0", "Section_0"), linked("360", "Section_0_1"), linked("360", "Section_0_3"),
        linked("0", "Section_1"), linked("360", "Section_1_1"), std::string("\\li360 1.2. "),
        std::string("\\li720 2.1.1. "), std::string("\\li1080 2.1.1.1. ")}) {
    SCOPED_TRACE(entry);
    EXPECT_NE(rtf.find(entry), std::string::npos);
  }
}

// The two-column front block of a memo splits between its columns, at the run of blanks, not
// at single blanks of different lines that happen to fall side by side.
TEST(DocumentRegions, AFrontBlockSplitsAtItsRunOfBlanks) {
  TempFolder dir("regions");
  const std::string rtf = Convert("front-block-single-blanks.txt", dir,
                                  fs::path(KELVANE_FIXTURES_DIR) / "tables");
  for (const char* cell : {"{Internet Engineering Task Force (IETF)}\\cell",
                           "{M. Nottingham}\\cell", "{Request for Comments: 5785}\\cell",
                           "{E. Hammer-Lahav}\\cell"}) {
    SCOPED_TRACE(cell);
    EXPECT_NE(rtf.find(cell), std::string::npos);
  }
  EXPECT_EQ(rtf.find("{Internet Engineering}\\cell"), std::string::npos);
}

// An underlined title set over two or three lines is one heading that holds them all, whether
// its underline matches its last line or its first; a sentence set between rules is none.
TEST(DocumentHeadings, UnderlinedTitleBlocksAreOneHeading) {
  TempFolder dir("headings");
  const std::vector<std::string> titles =
      HeadingTexts(Convert("underlined-title-blocks.txt", dir));
  const std::vector<std::string> expected = {
      "What's New in IDLE 3.12.0 (since 3.11.0) Released on 2023-10-02",
      "What's New in IDLE 3.11.0 (since 3.10.0) Released on 2022-10-24",
      "What's New in IDLE 3.9.0 (since 3.8.0) Released on 2020-10-05?"};
  ASSERT_EQ(titles.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(titles[i].substr(0, expected[i].size()), expected[i]);

  // Why: the line over the underline is the heading, the lines of its block above it are
  // joined into it, and the underline is the one that made the heading.
  const DocumentDecisions decisions =
      LineDecisionsOf(kFixtures / "underlined-title-blocks.txt", dir);
  const struct {
    int line;
    LineRule rule;
  } kWhy[] = {
      {1, LineRule::TitleBlockJoined},       {2, LineRule::TitleBlockJoined},
      {3, LineRule::UnderlinedHeading},      {4, LineRule::UnderlineOfNewHeading},
      {33, LineRule::TitleBlockJoined},      {34, LineRule::UnderlinedHeading},
      {35, LineRule::UnderlineOfNewHeading},
  };
  for (const auto& why : kWhy) {
    SCOPED_TRACE(why.line);
    const WrittenLine* decision = DecisionOfLine(decisions, why.line);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_EQ(LineRuleName(decision->rule), LineRuleName(why.rule)) << DumpLineDecisions(decisions);
  }
  EXPECT_TRUE(IsUnderlinedHeadingType(DecisionOfLine(decisions, 3)->type));
}

// Terminal escapes that set a heading in bold or a word underlined are no text: the heading
// holds its title alone and the word arrives without them.
TEST(DocumentHeadings, TerminalEscapesLeaveTheirTextAlone) {
  TempFolder dir("headings");
  const std::string rtf = Convert("numbered-headings-in-bold-escapes.txt", dir);
  const std::vector<std::string> titles = HeadingTexts(rtf);
  ASSERT_FALSE(titles.empty());
  EXPECT_EQ(titles.front(), "1. Introduction");
  EXPECT_NE(rtf.find("names, in italic, what"), std::string::npos);
  EXPECT_EQ(rtf.find("[1m"), std::string::npos);
  EXPECT_EQ(rtf.find("[24m"), std::string::npos);
}

// A numbered title wrapped onto a second line at its number's column is one heading paragraph
// that holds the whole title.
TEST(DocumentHeadings, ATitleWrappedAtItsNumbersColumnIsOneHeading) {
  TempFolder dir("headings");
  const std::string title =
      "10.4. Distributing Source Code Form that is Incompatible With Secondary Licenses";
  int found = 0;
  for (const RtfHeading& heading : HeadingParagraphs(Convert("numbered-license-terms.txt", dir))) {
    if (SectionNumberOf(heading) == "10.4") {
      ++found;
      EXPECT_EQ(heading.text, title);
    }
  }
  EXPECT_EQ(found, 1);
  // Why: the numbered line is the heading, and the line under it continues its title.
  ExpectRules(LineDecisionsOf(kFixtures / "numbered-license-terms.txt", dir),
              {{348, LineRule::NumberedHeading}, {349, LineRule::JoinedIntoHeading}});
}

// The chapters of each part of a document numbered from 1 again are headings; a step of a
// numbered list under a chapter, set apart and numbered 1 too, is not, as it ends a sentence.
TEST(DocumentHeadings, ChaptersNumberedAgainAreHeadingsAndStepsAreNot) {
  TempFolder dir("headings");
  const std::vector<std::string> titles =
      HeadingTexts(Convert("numbering-starts-again.txt", dir));
  const std::vector<std::string> expected = {
      "Notes on the Box Store", "1. New Shelves", "2. New Labels", "2.1. Ink",      "2.2. Seals",    "3. Changes to the Rules",
      "1. New Shelves", "2. New Labels", "1. New Shelves", "2. New Labels"};
  EXPECT_EQ(titles, expected);
  // Why: a chapter numbered 1 again, written and set as the chapters are, by its own rule.
  ExpectRules(LineDecisionsOf(kFixtures / "numbering-starts-again.txt", dir),
              {{6, LineRule::NumberedHeading},
               {56, LineRule::NumberingStartsAgain},
               {82, LineRule::NumberingStartsAgain}});
}

// The title of a contents list alone on its line is a heading by its own rule (over a numbered
// list, or directly over a list of marked items), and an underlined section keeps the rule
// that made it a heading when the plan of the underlines moves its level.
TEST(DocumentHeadings, ContentsTitlesAndReorderedUnderlinesNameTheirRules) {
  TempFolder dir("headings");
  ExpectRules(LineDecisionsOf(kFixtures / "contents-over-its-list.txt", dir),
              {{6, LineRule::ContentsTitle}});
  ExpectRules(LineDecisionsOf(kFixtures / "contents-over-marked-list.txt", dir),
              {{6, LineRule::TitleOverItsList}, {36, LineRule::TitleOverItsList}});
  ExpectRules(LineDecisionsOf(kFixtures / "numbered-steps-under-underlined-sections.txt", dir),
              {{1, LineRule::UnderlinedHeading}, {8, LineRule::UnderlinedHeading}});
}

// A title set in a short step under a numbered chapter is its section, a level below it, and
// where titles in capitals set in under a chapter group its numbered sections, the sections
// stand under their group title; the title at the top stands above the chapters.
TEST(DocumentHeadings, SectionsSetInAndGroupTitlesStandUnderTheirChapter) {
  TempFolder dir("headings");
  const std::vector<std::string> expected = {
      "1 Questions", "1 1",    "1 2",       "2 a",    "2 b",    "1 3",   "2 SORTING",
      "3 3.1",       "3 3.2",  "2 READING", "3 3.10", "3 3.11", "1 4",   "2 4.1"};
  EXPECT_EQ(Outline(Convert("sections-set-in-and-grouped.txt", dir)), expected);
  ExpectRules(LineDecisionsOf(kFixtures / "sections-set-in-and-grouped.txt", dir),
              {{1, LineRule::TitleOverSections},
               {25, LineRule::SectionSetIn},
               {44, LineRule::GroupTitle},
               {46, LineRule::SectionInGroup},
               {84, LineRule::NumberedHeading}});
}

// A heading of another kind directly over a chapter numbered from 1 again titles a part, and
// so does the one over the document's first chapter; the document's title stays what it is.
TEST(DocumentHeadings, HeadingsOverChaptersNumberedAgainTitleTheirParts) {
  TempFolder dir("headings");
  ExpectRules(LineDecisionsOf(kFixtures / "parts-numbered-again.txt", dir),
              {{1, LineRule::TitleAtTop},
               {6, LineRule::PartTitle},
               {12, LineRule::NumberedHeading},
               {51, LineRule::PartTitle},
               {57, LineRule::NumberingStartsAgain},
               {83, LineRule::PartTitle},
               {89, LineRule::NumberingStartsAgain}});
}

// Questions set out from the answer above them, with no blank line between, over a blank line,
// are headings: a title moved out to a shallower column is no chapter embedded in running text.
// Each part numbers its questions from 1 again at the questions' column, where numbers of two
// digits stand one further out; an answer of one line set apart under its question ends before
// the next question and stays out of its heading; a question wrapped over three lines is one
// heading.
TEST(DocumentHeadings, QuestionsSetOutFromTheirAnswersAreHeadingsInEveryPart) {
  TempFolder dir("headings");
  const std::vector<std::string> expected = {
      "Questions about the Box Store",
      "1. Where are the boxes kept?",
      "2. Who may take a box out?",
      "3. How long may a box stay out?",
      "4. What if a label is lost?",
      "5. Can a box be moved to another shelf?",
      "6. Who writes the labels?",
      "7. Are old labels kept?",
      "8. What does a red seal mean?",
      "9. Where is the key to the store?",
      "10. Why are some shelves empty?",
      "11. How are the rows counted?",
      "1. Is the store open at night?",
      "2. May I bring a lamp of my own into the store, when the lamps that the store lends are "
      "all out with the boxes they were lent with, and the keeper is not there to ask?",
      "3. Who pays for a lost box?",
      "4. Where do broken boxes go?"};
  const std::string rtf = Convert("questions-set-out-in-parts.txt", dir);
  EXPECT_EQ(HeadingTexts(rtf), expected);
  // The answer of one line, set apart under its question, closes its paragraph before the
  // next question's heading opens: a reader would otherwise run its text into that heading.
  const std::size_t answer = rtf.find("The one who signed for it last");
  ASSERT_NE(answer, std::string::npos);
  const std::size_t nextHeading = rtf.find("\\outlinelevel", answer);
  ASSERT_NE(nextHeading, std::string::npos);
  EXPECT_NE(rtf.substr(answer, nextHeading - answer).find("\\par}"), std::string::npos)
      << rtf.substr(answer, nextHeading - answer);
  // Why: the question directly under the text of an answer is a heading by its own rule; the
  // first question, under a blank line, by the numbered-heading rule; the question over three
  // lines by the rule that sees where it ends.
  ExpectRules(LineDecisionsOf(kFixtures / "questions-set-out-in-parts.txt", dir),
              {{8, LineRule::NumberedHeading},
               {18, LineRule::NumberedTitleSetOut},
               {125, LineRule::QuestionOverLines},
               {126, LineRule::JoinedIntoHeading},
               {127, LineRule::JoinedIntoHeading}});
}

// A numbered question wrapped onto a second line at its title's column is one heading that
// holds the whole question, though the line it wraps onto starts with a small letter.
TEST(DocumentHeadings, AQuestionWrappedOntoASecondLineIsOneHeading) {
  TempFolder dir("headings");
  const std::vector<std::string> questions =
      HeadingTexts(Convert("numbered-questions-set-apart.txt", dir));
  // The first heading is the document's title, over the 22 questions.
  ASSERT_EQ(questions.size(), 23u);
  EXPECT_EQ(questions[7],
            "7. Will a box that was packed before the store opened, and never labelled, be given a "
            "label of the same kind as the others?");
  EXPECT_EQ(questions[12],
            "12. When a box comes back with a torn label and a broken seal, who checks what is in "
            "it?");
}

// A wrapped question is one heading that holds every word of it, whichever line it ends on and
// wherever its lines go on; the lines under its first are joined into it.
TEST(DocumentHeadings, AWrappedQuestionIsOneHeadingWithAllItsLines) {
  TempFolder dir("wrapped-questions");
  const struct {
    const char* fixture;
    const char* text;
    int line;  // the question's first line
    LineRule rule;
    int lines;  // that the question takes
  } kCases[] = {
      {"questions-wrapped-over-three-lines.txt",
       "1.3 Who decides when a lamp that has gone out in a storm is lit again, and who climbs "
       "the post when the wind is still too strong for the ladder?",
       20, LineRule::QuestionOverLines, 3},
      {"questions-wrapped-over-three-lines.txt",
       "2.2 Is it true that the keepers once kept a log of every ship that came into the harbour "
       "after dark, and that the old logs can still be read in the lamp house?",
       45, LineRule::QuestionOverLines, 3},
      {"questions-wrapped-over-three-lines.txt",
       "4.2 A lamp is taken down from its post when its glass is cracked or its frame has rusted "
       "through, and the post stands dark for a few days. What happens to the lamp?",
       95, LineRule::QuestionOverLines, 3},
      {"questions-wrapped-over-three-lines.txt",
       "1.2 Why are the lamps on the old sea wall lit an hour later than the lamps along the "
       "piers, even on the shortest days of the winter?",
       14, LineRule::NumberedHeading, 2},
      {"questions-under-right-aligned-numbers.txt",
       "4. May I keep hens or bees on my plot, if I put up a proper run or a hive that the "
       "neighbours on the plots around mine have agreed to?",
       22, LineRule::NumberedHeading, 2},
      {"questions-under-right-aligned-numbers.txt",
       "11. May my children help on the plot when I am there with them, and may they use the "
       "shared tools as long as I watch over them?",
       59, LineRule::NumberedHeading, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.fixture) + ": " + c.text);
    const std::vector<std::string> texts = HeadingTexts(Convert(c.fixture, dir));
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end());
    const DocumentDecisions decisions = LineDecisionsOf(kFixtures / c.fixture, dir);
    ExpectRules(decisions, {{c.line, c.rule}});
    for (int next = c.line + 1; next < c.line + c.lines; ++next)
      ExpectRules(decisions, {{next, LineRule::JoinedIntoHeading}});
  }
}

// A paragraph of prose under a numbered line is the text that line heads, not a space between
// the entries of a list of contents: no line of it stands alone as an entry, however its
// sentences end (a last line of one word, a first line that ends in a comma).
TEST(DocumentHeadings, ProseUnderANumberedLineIsNoContentsEntry) {
  TempFolder dir("prose-under-numbered-line");
  struct Case {
    const char* fixture;
    std::vector<int> lines;  // lines of the paragraph under the numbered line
  };
  const Case kCases[] = {
      {"answers-set-in-ending-in-one-word.txt", {9, 10, 15, 16}},
      {"early-chapter-one.txt", {10}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.fixture);
    const DocumentDecisions decisions = LineDecisionsOf(kFixtures / c.fixture, dir);
    for (const int line : c.lines) {
      SCOPED_TRACE(line);
      const WrittenLine* decision = DecisionOfLine(decisions, line);
      ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
      EXPECT_NE(decision->paragraphEnd, LineRule::ContentsEntryAlone)
          << DumpLineDecisions(decisions);
    }
  }
}

// A numbered title wrapped onto a second line at its title's column ("19.6.1.1 Changes to
// Simplify Multi-homed Web Servers and Conserve IP" over "Addresses") is a heading, though its
// first line is nearly full: a paragraph whose first line runs on is not.
TEST(DocumentHeadings, TitleWrappedOntoASecondLineIsAHeading) {
  const fs::path rfc = fs::path(KELVANE_CORPUS_DIR) / "rfc" / "rfc2616.txt";
  if (!fs::exists(rfc))
    GTEST_SKIP() << "the shared corpus is not beside the checkout: " << rfc;
  TempFolder dir("headings");
  const std::string rtf = ConvertQuietly(rfc, dir);
  bool found = false;
  for (const RtfHeading& heading : HeadingParagraphs(rtf))
    found |= SectionNumberOf(heading) == "19.6.1.1";
  EXPECT_TRUE(found);
}

// The chapter after an empty chapter is taken by the rule that sees the empty chapter end the
// chapter before it: a run of contents entries is still refused.
TEST(DocumentHeadings, AChapterAfterAnEmptyChapterSaysWhy) {
  TempFolder dir("headings");
  ExpectRules(LineDecisionsOf(kFixtures / "empty-chapter.txt", dir),
              {{66, LineRule::NumberedHeading}, {68, LineRule::ChapterAfterEmptyChapter},
               {89, LineRule::NumberedHeading}});
}

// Every entry of a contents list set out in groups under titles in capitals is an entry of the
// list, the entries of its later groups too: an entry wrapped onto a second line that ends as
// a sentence ("       kept in step.") is no running text between entries, which would end
// the list inside itself and leave its later entries to be taken for headings.
TEST(DocumentHeadings, EveryGroupOfAContentsListIsPartOfIt) {
  TempFolder dir("headings");
  const DocumentDecisions decisions =
      LineDecisionsOf(kFixtures / "contents-in-titled-groups.txt", dir);
  for (int line : {9, 15, 16, 23, 24, 26, 27, 32, 39}) {
    SCOPED_TRACE(line);
    const WrittenLine* entry = DecisionOfLine(decisions, line);
    ASSERT_NE(entry, nullptr) << DumpLineDecisions(decisions);
    EXPECT_TRUE(IsContentsHeadingType(entry->type)) << DumpLineDecisions(decisions);
  }
}

// A title framed by rules of '~' across the page is a heading by its own rule, the rule above
// it is taken into it, and the steps of the lesson under it stay items of a list.
TEST(DocumentHeadings, ATitleFramedByRulesIsAHeadingAndItsStepsAreNot) {
  TempFolder dir("headings");
  const std::string rtf = Convert("lesson-titles-between-rules.txt", dir);
  const std::vector<std::string> titles = HeadingTexts(rtf);
  ASSERT_FALSE(titles.empty());
  EXPECT_EQ(titles.front(), "Lesson 1.1: LABELLING A BOX");
  EXPECT_EQ(rtf.find("~~~~~"), std::string::npos);
  const DocumentDecisions decisions =
      LineDecisionsOf(kFixtures / "lesson-titles-between-rules.txt", dir);
  ExpectRules(decisions, {{12, LineRule::OverlineOfHeading},
                          {13, LineRule::FramedTitle},
                          {14, LineRule::UnderlineOfNewHeading},
                          {69, LineRule::FramedTitle}});
  for (int step : {18, 23, 26, 36, 41, 43}) {
    SCOPED_TRACE(step);
    const WrittenLine* decision = DecisionOfLine(decisions, step);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_FALSE(IsHeadingType(decision->type)) << DumpLineDecisions(decisions);
  }
}

// A lesson's title centred under the rule of '~' that closes the lesson before it, with blank
// lines below, is a heading, whether in capitals or numbered in its words; the rule stays a
// drawn rule of its own, and a fraction's short bar with its numerator above it stays a bar.
TEST(DocumentHeadings, ATitleCentredUnderAClosingRuleIsAHeading) {
  TempFolder dir("headings");
  const std::string fixture = "lesson-titles-under-closing-rules.txt";
  const std::vector<std::string> titles = HeadingTexts(Convert(fixture, dir));
  const std::vector<std::string> expected = {
      "Lesson 1.1: LIFTING A BOX", "Lesson 1.2: CARRYING A BOX", "LESSON 1 SUMMARY",
      "Lesson 2.1: STACKING BOXES"};
  EXPECT_EQ(titles, expected);
  const DocumentDecisions decisions = LineDecisionsOf(kFixtures / fixture, dir);
  ExpectRules(decisions, {{11, LineRule::RuleLine},
                          {12, LineRule::TitleUnderRule},
                          {30, LineRule::RuleLine},
                          {31, LineRule::TitleUnderRule},
                          {46, LineRule::TitleUnderRule},
                          {59, LineRule::TitleUnderRule}});
  for (int rule : {11, 30, 45, 58}) {
    SCOPED_TRACE(rule);
    EXPECT_EQ(DecisionOfLine(decisions, rule)->type, kTypeLine) << DumpLineDecisions(decisions);
  }
  const WrittenLine* bar = DecisionOfLine(decisions, 66);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->type, kTypeUntyped) << DumpLineDecisions(decisions);
}

// Every question of a FAQ underlined with '~' exactly as long as its text is a heading, in
// whatever way it meets the text around it: a long question whose answer starts directly under
// its underline (the underline is no fraction bar over the answer's first line), a question
// directly under the last sentence of the answer above it, and a question wrapped onto a
// second line at its title's column, underlined as long as its longer line or its last line
// (one heading, not a list item with its continuation). No underline is written as text.
TEST(DocumentHeadings, QuestionsUnderlinedWithTildesAreHeadingsInEveryShape) {
  TempFolder dir("headings");
  const std::string rtf = Convert("tilde-underlined-questions.txt", dir);
  const std::vector<std::string> titles = HeadingTexts(rtf);
  ASSERT_EQ(titles.size(), 35u);  // the title and 34 questions
  for (std::size_t i = 1; i < titles.size(); ++i) {
    SCOPED_TRACE(titles[i]);
    EXPECT_EQ(titles[i].rfind(std::to_string(i) + ". ", 0), 0u);
    EXPECT_EQ(titles[i].back(), '?');
  }
  EXPECT_EQ(titles[8], "8. How do I ask for a box that another reader has taken out of the store?");
  EXPECT_EQ(titles[19], "19. How do I mend a torn label so that the keeper will still accept it?");
  EXPECT_EQ(titles[27],
            "27. How do I report a box that is on the wrong shelf and has no label at all?");
  EXPECT_EQ(rtf.find("~~~"), std::string::npos);
  // The answer above a question that follows it directly still ends its paragraph there.
  const std::size_t answer = rtf.find("the first row nearest the window.");
  ASSERT_NE(answer, std::string::npos);
  EXPECT_LT(rtf.find("\\par", answer), rtf.find("14. How do I find", answer));
  // Why: each shape by the rule that sees it.
  ExpectRules(LineDecisionsOf(kFixtures / "tilde-underlined-questions.txt", dir),
              {{43, LineRule::UnderlinedHeading},
               {44, LineRule::UnderlineOverText},
               {72, LineRule::UnderlinedAfterText},
               {99, LineRule::TitleBlockJoined},
               {100, LineRule::UnderlinedWrappedItem},
               {122, LineRule::UnderlineOverText},
               {142, LineRule::TitleBlockJoined},
               {143, LineRule::UnderlinedWrappedItem}});
}

// A title between two rows of '=' is a heading, at the top and further down: set at the rows'
// start with rows longer than it, centred between rows across the page, or between rows of
// their own lengths that each reach its end. A sentence and a header of columns between such
// rows are no headings.
TEST(DocumentHeadings, TitlesBetweenRowsOfEqualsSignsAreHeadings) {
  TempFolder dir("headings");
  const std::string rtf = Convert("titles-between-rows-of-equals.txt", dir);
  const std::vector<std::string> expected = {"The Box Store Handbook", "Lending Boxes",
                                             "Bringing Boxes Back", "Losing and Mending"};
  EXPECT_EQ(HeadingTexts(rtf), expected);
  EXPECT_NE(rtf.find("Second edition, for the keepers"), std::string::npos);
  ExpectRules(LineDecisionsOf(kFixtures / "titles-between-rows-of-equals.txt", dir),
              {{1, LineRule::OverlineOfHeading},
               {2, LineRule::FramedTitle},
               {3, LineRule::UnderlineOfNewHeading},
               {11, LineRule::FramedTitle},
               {19, LineRule::FramedTitle},
               {27, LineRule::FramedTitle}});
}

// A title inside a box of '*' or '#', on one line or two, is a heading of the mark's kind,
// the box's rows and marks kept; a notice in a box, boxes joined by an arrow and a box of
// cells stay as drawn.
TEST(DocumentHeadings, TitlesInBoxesAreHeadingsAndDrawingsStayDrawn) {
  TempFolder dir("headings");
  const std::string fixture = "titles-in-boxes.txt";
  const std::string rtf = Convert(fixture, dir);
  const std::vector<std::string> expected = {"* The Harbour Ledger Notes *",
                                             "# Keeping the Ledger by Hand #",
                                             "# Boats, Crews and Their # # Harbour Dues #"};
  EXPECT_EQ(HeadingTexts(rtf), expected);
  const std::string stars(42, '*');
  const std::string hashes(42, '#');
  std::size_t rows = 0;
  for (std::size_t at = rtf.find(hashes); at != std::string::npos;
       at = rtf.find(hashes, at + hashes.size()))
    ++rows;
  EXPECT_EQ(rows, 4u);
  EXPECT_NE(rtf.find(stars + "\\par"), std::string::npos);
  const DocumentDecisions decisions = LineDecisionsOf(kFixtures / fixture, dir);
  ExpectRules(decisions, {{1, LineRule::BoxEdge},
                          {3, LineRule::BoxedTitle},
                          {5, LineRule::BoxEdge},
                          {18, LineRule::BoxedTitle},
                          {26, LineRule::BoxedTitle},
                          {27, LineRule::BoxedTitleLine}});
  for (int drawn : {12, 34, 38}) {
    SCOPED_TRACE(drawn);
    const WrittenLine* decision = DecisionOfLine(decisions, drawn);
    ASSERT_NE(decision, nullptr) << DumpLineDecisions(decisions);
    EXPECT_FALSE(IsHeadingType(decision->type)) << DumpLineDecisions(decisions);
  }
}

// A short title set apart over a rule of '-' drawn out to the page's width is a heading, its
// rule drawn with it; a rule that wide between two paragraphs, or under the last line of one,
// stays a rule.
TEST(DocumentHeadings, TitlesOverPageWideRulesAreHeadings) {
  TempFolder dir("headings");
  const std::string rtf = Convert("titles-over-page-wide-dashes.txt", dir);
  const std::vector<std::string> expected = {
      "The Lamp Keepers' Handbook", "When Are the Lamps Lit?", "Who Pays for the Oil",
      "What the Keeper Carries",    "How a Lamp Is Lit",       "When a Lamp Goes Out",
      "Complaints",                 "Changes to This Handbook"};
  EXPECT_EQ(HeadingTexts(rtf), expected);
  ExpectRules(LineDecisionsOf(kFixtures / "titles-over-page-wide-dashes.txt", dir),
              {{10, LineRule::TitleOverLongRule},
               {11, LineRule::UnderlineOfNewHeading},
               {21, LineRule::TitleOverLongRule},
               {31, LineRule::RuleLine},
               {39, LineRule::RuleLine}});
}

// The declarations of a protocol's types ("RINGCONTEXT: ID" over its description set in) are
// no headings, in capitals at the margin though they are; the numbered sections around them
// keep their levels.
TEST(DocumentHeadings, TypeDeclarationsAreNoHeadings) {
  TempFolder dir("headings");
  const std::string rtf = Convert("type-declarations.txt", dir);
  const std::vector<std::string> outline = {"1 1", "1 2",   "1 3", "2 3.1",
                                            "2 3.2", "2 3.3", "1 4"};
  std::vector<std::string> numbered = Outline(rtf);
  numbered.erase(numbered.begin());  // the document's title
  EXPECT_EQ(numbered, outline);
  for (const std::string& heading : HeadingTexts(rtf))
    EXPECT_EQ(heading.find(':'), std::string::npos) << heading;
}

// A help file opens each section with a rule of '=' across the page over the section's title,
// its tags at the right: the title is a heading and the rule goes with it. The commands and
// keys standing alone over their descriptions ("CTRL-W +", ":set fold") are no headings.
TEST(DocumentHeadings, HelpFileSectionsAreHeadingsAndTheirCommandsAreNot) {
  TempFolder dir("headings");
  const std::string rtf = Convert("help-file-sections.txt", dir);
  int sections = 0;
  for (const std::string& heading : HeadingTexts(rtf)) {
    for (const char* command : {"CTRL-", "ALT-", ":"})
      EXPECT_EQ(heading.find(command), std::string::npos) << heading;
    sections += heading.find("bells-") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(sections, 4);
  ExpectRules(LineDecisionsOf(kFixtures / "help-file-sections.txt", dir),
              {{14, LineRule::RuleAboveHeading},
               {15, LineRule::TitleUnderRuleOfEquals},
               {35, LineRule::TitleUnderRuleOfEquals},
               {55, LineRule::TitleUnderRuleOfEquals},
               {73, LineRule::TitleUnderRuleOfEquals}});
}

// The title on a document's first line is a heading: over a row of '*' or '-' longer than it,
// and at the head of a manual's front matter, over its author and its date or version lines,
// with a rule among them, or with the abstract directly below them. The lines under the title
// stay out of its heading.
TEST(DocumentHeadings, TitlesOnTheFirstLineAreHeadings) {
  TempFolder dir("headings");
  const struct {
    const char* fixture;
    LineRule titleRule;
    int row;  // the line of the row under the title, 0 for none
  } kCases[] = {
      {"title-over-long-row-of-stars.txt", LineRule::TitleAtTop, 2},
      {"title-over-long-row-of-dashes.txt", LineRule::TitleAtTop, 2},
      {"manual-title-over-author-and-version.txt", LineRule::TitleOverFrontMatter, 0},
      {"manual-title-by-author.txt", LineRule::TitleOverFrontMatter, 0},
      {"manual-title-rule-and-date.txt", LineRule::TitleOverFrontMatter, 0},
      {"title-long-over-authors.txt", LineRule::TitleOverAuthors, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.fixture);
    const std::vector<std::string> titles = HeadingTexts(Convert(c.fixture, dir));
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front().find("The Box Store"), 0u) << titles.front();
    EXPECT_EQ(titles.front().find_first_of("*-,"), std::string::npos) << titles.front();
    const DocumentDecisions decisions = LineDecisionsOf(kFixtures / c.fixture, dir);
    ExpectRules(decisions, {{1, c.titleRule}});
    if (c.row > 0) {
      ExpectRules(decisions, {{c.row, LineRule::RowUnderTitleAtTop}});
    }
  }
}

// The other shapes of a title on the first line: named by an outline document's keyword over
// its settings lines, ending in a colon over a document of sections, longer than three
// quarters of the page but centred, and centred over a second line that opens with a small
// letter. A letter's greeting ending in a colon over its running text stays a line of text,
// and so does a contents title ending in a colon over its list.
TEST(DocumentHeadings, TitlesOfEveryShapeOnTheFirstLineAreHeadings) {
  TempFolder dir("headings-title-shapes");
  const struct {
    const char* fixture;
    const char* title;  // the first heading's text, or the first line's that is no heading
    LineRule rule;      // None: the first line is no heading
  } kCases[] = {
      {"title-keyword-over-settings.txt", "#+TITLE: The Box Store Handbook",
       LineRule::MarkedTitleAtTop},
      {"title-ending-in-colon.txt", "Help on module boxstore:", LineRule::TitleAtTop},
      {"title-centred-wide.txt", "Lending and bringing back the boxes of the town store",
       LineRule::TitleAtTop},
      {"title-centred-over-two-lines.txt", "A Handbook for the Keepers", LineRule::TitleAtTop},
      {"letter-opening-with-colon.txt", "Dear keepers of the box store:", LineRule::None},
      {"contents-title-with-colon-at-top.txt", "Table of contents:", LineRule::None},
      {"long-first-line-over-text.txt",
       "The store keeps the boxes of the town and lends them out by the week", LineRule::None},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.fixture);
    const std::vector<std::string> titles = HeadingTexts(Convert(c.fixture, dir));
    const DocumentDecisions decisions = LineDecisionsOf(kFixtures / c.fixture, dir);
    if (c.rule == LineRule::None) {
      EXPECT_EQ(std::find(titles.begin(), titles.end(), c.title), titles.end());
      ExpectRules(decisions, {{1, LineRule::None}});
      continue;
    }
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front(), c.title);
    ExpectRules(decisions, {{1, c.rule}});
  }
}

// A centred heading set over two centred lines between blank lines is one heading of both
// lines, in a licence whose headings are centred; the lines of its title block at the top stay
// out of any heading.
TEST(DocumentHeadings, AHeadingCentredOverTwoLinesIsOneHeading) {
  TempFolder dir("headings-centred-two-lines");
  std::string text = ReadBytes((kFixtures / "centred-licence-headings.txt").string());
  const std::string terms = "                           TERMS OF SHARING\n";
  const std::size_t at = text.find(terms);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, terms.size(),
               "                    THE BOX STORE SHARING LICENCE\n"
               "              TERMS OF SHARING, LENDING AND CHANGING PLANS\n");
  const fs::path input = dir.path / "licence.txt";
  WriteBytes(input.string(), text);
  const std::vector<std::string> texts = HeadingTexts(ConvertQuietly(input, dir));
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "THE BOX STORE SHARING LICENCE TERMS OF SHARING, LENDING AND CHANGING PLANS"),
            texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Version 2, 3 May 2026"), texts.end());
}

// In a document of numbered sections that opens with a centred title, a centred line of the
// block at the top ("All Rights Reserved" under a copyright) is no heading, while a centred
// title after the numbered sections is one.
TEST(DocumentHeadings, ACentredLineAboveTheFirstNumberedSectionIsNoHeading) {
  TempFolder dir("headings-centred-notice");
  const std::string fixture = "centred-notice-over-numbered-sections.txt";
  const std::vector<std::string> texts = HeadingTexts(Convert(fixture, dir));
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "All Rights Reserved"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Glossary"), texts.end());
  ExpectRules(LineDecisionsOf(kFixtures / fixture, dir), {{2, LineRule::TitleAtTop},
                                                          {12, LineRule::None},
                                                          {18, LineRule::NumberedHeading},
                                                          {43, LineRule::CentredHeading}});
}

// ---- Whole documents of the second labelled set ----

// The path of a document of the second labelled set, or empty (with the test skipped by the
// caller) when the shared corpus is not beside the checkout.
static fs::path LabelledDocument(const char* name) {
  const fs::path path = fs::path(KELVANE_CORPUS_DIR) / "labelled-2" / "docs" / name;
  return fs::exists(path) ? path : fs::path();
}

// The outline entry ("level number") of each heading paragraph, as a set to look entries up in.
static std::vector<std::string> OutlineOfDocument(const fs::path& document, const TempFolder& dir) {
  return Outline(ConvertQuietly(document, dir));
}

static bool HasEntry(const std::vector<std::string>& outline, const std::string& entry) {
  return std::find(outline.begin(), outline.end(), entry) != outline.end();
}

struct WholeDocumentCase {
  const char* document;
  const char* shows;
  std::vector<std::string> entries;  // outline entries that must be there ("3 1.3.1")
  int headings;                      // the number of heading paragraphs; -1: any
  std::vector<LineWhy> whys;         // lines and the rule that decided them
  std::vector<std::string> absent{};  // outline entries that must not be there
};

const WholeDocumentCase kWholeDocumentCases[] = {
    {"exim4-readme-debian.txt",
     "numbered steps set in under the text of a chapter, and the numbered link targets under "
     "it, move no numbering on: the sections to five levels at column 0 after them are "
     "headings, under the title at the top",
     {"1 1", "2 1.2", "3 1.3.1", "4 2.1.1.1", "5 2.1.1.1.1", "4 2.1.1.12", "4 2.10.2.2", "2 2.6",
      "1 6"},
     -1,
     {{51, LineRule::ListStepSetIn},
      {56, LineRule::ListStepSetIn},
      {79, LineRule::NumberedLinkTarget},
      {972, LineRule::NumberedLinkTarget},
      {1, LineRule::TitleOverSections}}},
    {"multibuf-spec.txt",
     "the last row of an encoding block, under the values listed for the field above it, is a "
     "row of the block, no chapter; the title of a contents list is a heading; the first "
     "line, longer than three quarters of the page, over its authors' names is the title",
     {"1 Chapter1.Introduction", "1 Chapter7.Errors", "1 Chapter11.REQUESTS"},
     13,
     {{1045, LineRule::NumberedRow}, {1, LineRule::TitleOverAuthors}}},
    {"vim-tutor-fr-latin1.txt",
     "the numbered steps of a lesson, set in and numbered from 1 again under every lesson's "
     "title, give the document no numbered chapters: they are items of a list, also under a "
     "note whose lines hang under its first word; each lesson's title, centred under the rule "
     "that closes the lesson before it, is a heading",
     {},
     -1,
     {{58, LineRule::Bullet},
      {93, LineRule::Bullet},
      {361, LineRule::Bullet},
      {27, LineRule::RuleLine},
      {28, LineRule::TitleUnderRule},
      {168, LineRule::Bullet},
      {533, LineRule::Bullet},
      {688, LineRule::Bullet},
      {176, LineRule::TitleUnderRule},
      {993, LineRule::TitleUnderRule}},
     {"1 1", "1 2"}},
    {"vim-fold.txt",
     "the titles in capitals of a help file, tagged at the right or ending in its header mark, "
     "are headings, and the numbered sections that its contents list names stay headings "
     "among them",
     {"1 1", "1 2", "1 3", "1 4"},
     -1,
     {{20, LineRule::NumberedHeading},
      {38, LineRule::MarkedCapitalsTitle},
      {288, LineRule::MarkedCapitalsTitle},
      {473, LineRule::MarkedCapitalsTitle},
      {573, LineRule::CapitalisedHeading}}},
    {"jpegxr-dpk-spec.txt",
     "the options of a command numbered from 1 under the chapter that lists them (\"1 -q\", "
     "\"2 -d\" under \"9 Compression Choices\") are its sections, a level below the chapters, "
     "which go on around them",
     {"1 9", "2 1", "2 2", "2 3", "1 10", "2 4", "1 11", "1 12", "1 14", "1 18"},
     -1,
     {{561, LineRule::SectionOfChapter},
      {780, LineRule::SectionOfChapter},
      {861, LineRule::SectionOfChapter}}},
    {"randr-spec.txt",
     "sections whose numbers skip ahead under their chapter (\"1.99\" after \"1.6\", \"5.5\" "
     "after \"5.1\"), each a title between blank lines at the margin, are headings, and the "
     "sections numbered on from them too",
     {"2 1.6", "2 1.99", "1 2", "2 5.1", "2 5.5", "2 5.6", "2 5.7", "1 6"},
     -1,
     {{214, LineRule::SectionAfterSkippedNumbers}, {421, LineRule::SectionAfterSkippedNumbers}}},
    {"slang-guide.txt",
     "lettered appendices set in at the chapters' column, two columns from the margin, are "
     "headings at the depth of their label after the numbered chapters",
     {"1 22", "1 A", "2 A.1", "2 A.2", "2 A.3", "2 A.4", "1 B", "2 B.1", "2 B.2"},
     -1,
     {{5854, LineRule::AppendixHeading}, {6714, LineRule::AppendixHeading}}},
    {"lsof-faq.txt",
     "a question wrapped onto a second line at its title's column, ending in a quote closed "
     "after its question mark, is one heading",
     {"2 3.22", "2 3.23", "2 3.24", "2 4.9", "3 17.12.7"},
     -1,
     {{2341, LineRule::NumberedHeading},
      {2342, LineRule::JoinedIntoHeading},
      {7073, LineRule::JoinedIntoHeading}}},
    {"sed-faq.txt",
     "questions numbered in groups of ten (4.3, then 4.10, 4.20) are headings after the jump; "
     "the titles in capitals set in between them title the groups of the chapter, and the "
     "questions stand under their group, a level deeper than the questions of other chapters; a "
     "question wrapped to its question mark at the number's column, and a title wrapped inside "
     "the brackets it opened, are one heading each",
     {"1 4", "3 4.10", "3 4.20", "3 4.30", "3 4.40", "4 4.23.1", "1 5", "2 5.1"},
     -1,
     {{1409, LineRule::GroupTitle},
      {1411, LineRule::SectionInGroup},
      {2517, LineRule::GroupTitle},
      {2546, LineRule::SectionInGroup},
      {1527, LineRule::SectionInGroup},
      {1528, LineRule::JoinedIntoHeading},
      {2848, LineRule::NumberedHeading},
      {2849, LineRule::JoinedIntoHeading}}},
    {"lsof-quickstart.txt",
     "lettered sections set in under a numbered chapter, underlined as the chapters are, stand "
     "a level below it",
     {"1 3", "2 a", "2 b", "2 c", "2 d", "1 4", "1 17"},
     -1,
     {{109, LineRule::SectionSetIn}, {680, LineRule::SectionSetIn}, {160, LineRule::NumberedHeading}}},
    {"mdadm-faq.txt",
     "the title underlined at the top stands above the questions numbered below it, and the "
     "titles set in under a question are its sections",
     {"1 Frequently", "1 7", "2 \"near\"", "2 \"far\"", "1 8"},
     -1,
     {{1, LineRule::TitleOverSections}, {242, LineRule::SectionSetIn}}},
    {"gnupg-details.txt",
     "an outline of '*' marks at the margin to three depths sets every heading at the depth of "
     "its mark, also where the body below is set in at the title's column or no blank line "
     "stands above it",
     {"1 *", "2 **", "3 ***"},
     146,
     {{17, LineRule::OutlineHeading},
      {49, LineRule::OutlineHeading},
      {50, LineRule::OutlineHeading},
      {537, LineRule::OutlineHeading},
      {540, LineRule::OutlineHeading},
      {1587, LineRule::OutlineHeading}}},
    {"parse-date.txt",
     "a document that opens as a manual page names its sections in capitals at the margin over "
     "their text set in; the numbered chapters after them stay",
     {"1 NAME", "1 SYNOPSIS", "1 DESCRIPTION", "1 1", "2 1.1", "2 1.11"},
     15,
     {{2, LineRule::ManualSectionName},
      {5, LineRule::ManualSectionName},
      {13, LineRule::ManualSectionName}}},
    {"gdb-readme.txt",
     "a title underlined up to the aside it sets off with \" -- \" is a heading like the titles "
     "underlined whole",
     {},
     13,
     {{13, LineRule::UnderlinedBeforeAside}, {635, LineRule::UnderlinedBeforeAside}}},
    {"benchmark-user-guide.txt",
     "the first line of a Markdown document, after its title mark, is the document's title, "
     "and its lines marked \"##\" and \"###\" are its sections at those depths",
     {"1 #", "2 ##", "3 ###"},
     35,
     {{1, LineRule::MarkedTitleAtTop}}},
};

// Whole real documents keep the headings that the policy calculation learns from them: a rule
// that refuses a line, or takes one, holds only when the whole document comes out right.
TEST(DocumentHeadings, WholeDocumentsKeepTheirNumberedLevels) {
  for (const WholeDocumentCase& c : kWholeDocumentCases) {
    SCOPED_TRACE(std::string(c.document) + ": " + c.shows);
    const fs::path document = LabelledDocument(c.document);
    if (document.empty())
      GTEST_SKIP() << "the shared corpus is not beside the checkout: " << KELVANE_CORPUS_DIR;
    TempFolder dir("whole-headings");
    const std::vector<std::string> outline = OutlineOfDocument(document, dir);
    std::string shown;
    for (const std::string& entry : outline)
      shown += entry + ", ";
    for (const std::string& entry : c.entries) {
      EXPECT_TRUE(HasEntry(outline, entry)) << entry << " missing from the outline: " << shown;
    }
    for (const std::string& entry : c.absent) {
      EXPECT_FALSE(HasEntry(outline, entry)) << entry << " in the outline: " << shown;
    }
    if (c.headings >= 0) {
      EXPECT_EQ(static_cast<int>(outline.size()), c.headings) << shown;
    }
    if (c.whys.empty())
      continue;
    const DocumentDecisions decisions = LineDecisionsOf(document, dir);
    for (const LineWhy& why : c.whys) {
      SCOPED_TRACE(why.line);
      const WrittenLine* decision = DecisionOfLine(decisions, why.line);
      ASSERT_NE(decision, nullptr);
      EXPECT_TRUE(DecidedAs(*decision, why));
    }
  }
}


// Every paragraph ends before a heading paragraph opens: text left open runs, in a reader, into
// the heading below it and takes its style. One-line bodies directly under a heading, with
// another heading directly under them (the status codes of gnupg-details), are the shape that
// showed it.
TEST(DocumentHeadings, TheParagraphAboveAHeadingEndsBeforeIt) {
  const fs::path folder = fs::path(KELVANE_CORPUS_DIR) / "labelled-2" / "docs";
  if (!fs::exists(folder))
    GTEST_SKIP() << "the shared corpus is not beside the checkout: " << KELVANE_CORPUS_DIR;
  std::vector<fs::path> documents;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".txt")
      documents.push_back(entry.path());
  }
  std::sort(documents.begin(), documents.end());
  ASSERT_FALSE(documents.empty());
  for (const fs::path& document : documents) {
    SCOPED_TRACE(document.filename().string());
    TempFolder dir("heading-paragraph-ends");
    const std::string rtf = ConvertQuietly(document, dir);
    const std::string open = "{\\pard";
    std::size_t previous = rtf.find(open);
    while (previous != std::string::npos) {
      const std::size_t next = rtf.find(open, previous + open.size());
      if (next == std::string::npos)
        break;
      const bool heading = rtf.substr(next, 80).find("\\outlinelevel") != std::string::npos;
      if (heading) {
        // The paragraph above ends by a paragraph mark, a table row's end or a break.
        const std::string above = rtf.substr(previous, next - previous);
        bool ended = false;
        for (const char* end : {"\\par", "\\row", "\\page", "\\sect"}) {
          for (std::size_t at = above.find(end); at != std::string::npos && !ended;
               at = above.find(end, at + 1)) {
            const std::size_t after = at + std::string(end).size();
            ended = after >= above.size() || !(above[after] >= 'a' && above[after] <= 'z');
          }
        }
        EXPECT_TRUE(ended) << above.substr(above.size() > 160 ? above.size() - 160 : 0);
      }
      previous = next;
    }
  }
}

namespace {

// The first word of each heading paragraph ("Kapitel", "4.1"); the characters beyond ASCII
// drop out of the heading texts.
std::vector<std::string> HeadingFirstWords(const std::string& rtf) {
  std::vector<std::string> words;
  for (const RtfHeading& heading : HeadingParagraphs(rtf))
    words.push_back(SectionNumberOf(heading));
  return words;
}

struct FirstWordsCase {
  const char* fixture;
  const char* shows;
  std::vector<std::string> firstWords;
};

const FirstWordsCase kChapterWordCases[] = {
    {"chapter-words-german.txt",
     "a chapter named by the word of another interface language is a chapter, and its sections "
     "and appendices are headings under it",
     {"Geschichte", "Kapitel", "Kapitel", "Kapitel", "Kapitel", "4.1", "4.2", "4.3", "4.4", "4.5",
      "4.5.1", "4.5.2", "4.5.3", "4.6", "Anhang", "Anhang"}},
    {"chapter-words-spanish-latin1.txt",
     "the words with letters beyond ASCII name their chapters and appendix in a single-byte "
     "code page as in UTF-8",
     {"Historia", "Captulo", "Captulo", "2.1", "2.2", "Captulo", "3.1", "3.2", "3.3",
      "Apndice"}},
    {"sections-of-chapters-without-numbers.txt",
     "the sections of a chapter whose line holds no number are headings, the first too: the "
     "missing chapter refuses none of them",
     {"Geschichte", "4.1", "4.2", "4.3", "4.4", "4.5", "4.5.1", "4.5.2", "4.5.3", "4.6"}},
    {"chapters-after-a-lost-first.txt",
     "the second chapter set apart as a title under no first chapter is a heading: the first "
     "chapter's line is what is missing, and the chapters after it follow it",
     {"2", "2.1", "2.2", "3", "4"}},
};

TEST(DocumentHeadings, ChaptersNamedInEachLanguageAndTheirSections) {
  TempFolder dir("chapter-words");
  for (const FirstWordsCase& c : kChapterWordCases) {
    SCOPED_TRACE(c.fixture);
    SCOPED_TRACE(c.shows);
    EXPECT_EQ(HeadingFirstWords(Convert(c.fixture, dir)), c.firstWords);
  }
  // Why: the first section is taken though no chapter above it was.
  ExpectRules(LineDecisionsOf(kFixtures / "sections-of-chapters-without-numbers.txt", dir),
              {{5, LineRule::None}, {47, LineRule::SectionOfUnseenChapter},
               {54, LineRule::NumberedHeading}});
  ExpectRules(LineDecisionsOf(kFixtures / "chapters-after-a-lost-first.txt", dir),
              {{4, LineRule::ChapterAfterUnseenFirst}, {17, LineRule::NumberedHeading}});
}

// Underlines are drawn under the characters a title shows: a title with typographic quotes in
// UTF-8 is underlined by as many characters as it shows, not as its bytes, and a row drawn from
// the title's first column a few characters past its end still underlines it.
TEST(DocumentHeadings, UnderlinesMeasureTitlesInCharacters) {
  TempFolder dir("underlined-characters");
  const std::vector<std::string> texts =
      HeadingTexts(Convert("underlined-titles-in-characters.txt", dir));
  const std::vector<std::string> expected = {
      "Lantern Tools Manual",    "Overview",
      "What the tools do",       "lantern: Draw a map from survey files",
      "Reading the measurements", "Where the maps go",
      "Common options",          "--scale: Set the scale",
      "Colours of the passages", "Legends and symbols"};
  EXPECT_EQ(texts, expected);
  ExpectRules(LineDecisionsOf(kFixtures / "underlined-titles-in-characters.txt", dir),
              {{19, LineRule::UnderlinedHeading}, {31, LineRule::UnderlinedPastTitleEnd},
               {49, LineRule::UnderlinedPastTitleEnd}});
}

}  // namespace

namespace {

// The numbered questions of a list of questions are headings whether they take one line or two,
// wrapped at the margin as the document wraps its text, however long the question's second
// line: one question wrapped so is neither a paragraph nor a reason to refuse the questions
// after it.
TEST(DocumentHeadings, QuestionsWrappedAtTheMarginAreHeadings) {
  TempFolder dir("questions-at-margin");
  const std::vector<std::string> texts =
      HeadingTexts(Convert("questions-wrapped-at-the-margin.txt", dir));
  ASSERT_EQ(texts.size(), 25u);
  EXPECT_EQ(texts[8],
            "8. Where do I send a report when the library draws a tunnel in the wrong place, far "
            "from where it was measured?");
  for (std::size_t i = 1; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    EXPECT_EQ(texts[i].substr(0, texts[i].find('.')), std::to_string(i));
  }
  ExpectRules(LineDecisionsOf(kFixtures / "questions-wrapped-at-the-margin.txt", dir),
              {{16, LineRule::NumberedHeading}, {17, LineRule::JoinedIntoHeading},
               {40, LineRule::NumberedHeading}, {41, LineRule::JoinedIntoHeading}});
}

}  // namespace

namespace {

// Whether a heading paragraph of rtf holds part.
bool HasHeadingWith(const std::string& rtf, const std::string& part) {
  for (const RtfHeading& heading : HeadingParagraphs(rtf))
    if (heading.text.find(part) != std::string::npos)
      return true;
  return false;
}

// Whole documents: the questions of a FAQ wrapped at the margin over two lines are headings,
// and so is a title in UTF-8 with letters of two and three bytes over an underline as long as
// its characters.
TEST(DocumentHeadings, WholeDocumentsKeepWrappedQuestionsAndTitlesInCharacters) {
  const fs::path misc = fs::path(KELVANE_CORPUS_DIR) / "misc";
  if (!fs::exists(misc / "debian-faq.txt"))
    GTEST_SKIP() << "the shared corpus is not beside the checkout: " << KELVANE_CORPUS_DIR;
  TempFolder dir("whole-questions");
  const std::string faq = ConvertQuietly(misc / "debian-faq.txt", dir);
  for (const char* question :
       {"How does the Debian project fit in or compare with the Free Software Foundation",
        "Why is it that testing could be broken for months? Won't the fixes introduced in "
        "unstable flow directly down into testing?",
        "How can I have my locally-built package included in the list of available packages"}) {
    SCOPED_TRACE(question);
    EXPECT_TRUE(HasHeadingWith(faq, question));
  }
  EXPECT_TRUE(HasHeadingWith(ConvertQuietly(misc / "dedication-vi-utf8.txt", dir),
                             "Thiemo Seufer"));
}

}  // namespace

// Underlined headings stand at the levels a reader gives their kinds of underline: the first
// kind met at the top, each new kind a level below, whatever the characters; a kind whose
// heading opens a group of another kind's headings stands above it though it came later,
// unless another kind opened that kind's groups before it first came; a rule drawn over a
// heading as well makes a kind of its own.
TEST(DocumentHeadings, UnderlinedHeadingsTakeTheLevelsOfTheirKindsInTheDocumentsOrder) {
  struct Case {
    const char* fixture;
    std::vector<std::string> outline;  // "level text" of each heading paragraph
  };
  const Case cases[] = {
      {"underline-kinds-in-order.txt",
       {"1 Garden Notes for the Patient Grower", "2 Soil and Water", "3 Clay beds",
        "3 Sandy beds", "2 Seeds and Seedlings"}},
      {"underline-kinds-grouped.txt",
       {"2 Contents", "1 TOOLS", "2 Hand tools", "2 Power tools", "1 TIMBER", "2 Hardwoods",
        "2 Softwoods"}},
      // A lone heading of a new kind among the sections, after the chapters have opened
      // groups of them, stands below the sections: their level is set by then.
      {"underline-kinds-lone-deeper.txt",
       {"1 TOOLS", "2 Hand tools", "2 Power tools", "3 Drill bits", "2 Sanders", "2 Clamps",
        "1 TIMBER", "2 Hardwoods"}},
      {"underline-kinds-framed.txt",
       {"1 Overview", "1 Reference", "2 Opening a store", "3 Opening for reading",
        "3 Opening for writing", "2 Finding records", "3 Finding by key",
        "3 Walking the keys"}},
  };
  TempFolder dir("headings");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    std::vector<std::string> outline;
    for (const RtfHeading& heading : HeadingParagraphs(Convert(c.fixture, dir)))
      outline.push_back(std::to_string(heading.level) + " " + heading.text);
    EXPECT_EQ(outline, c.outline);
  }
}

namespace {

// A question ends at its question mark: the program quoted directly under it, set in at
// neither its number's column nor its title's, is no sentence of the question run on, and
// leaves the question a heading of its own.
TEST(DocumentHeadings, AQuestionOverAQuotedSampleIsAHeadingOfItsOwn) {
  TempFolder dir("question-over-sample");
  const std::vector<std::string> texts =
      HeadingTexts(Convert("question-over-a-quoted-sample.txt", dir));
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "1.2. Why does the kiln log stop counting after this short schedule?"),
            texts.end());
  ExpectRules(LineDecisionsOf(kFixtures / "question-over-a-quoted-sample.txt", dir),
              {{11, LineRule::NumberedHeading}});
}

}  // namespace

namespace {

// The centred licence changed as a user's copy may be: every line set in by a few columns, a
// note of one sentence or a paragraph of two lines put above its title, a centred contents
// title over a list.
struct LicenceChange {
  const char* name;
  std::string (*change)(const std::string& text);
};

// Every line with text set in by columns blanks.
std::string SetIn(const std::string& text, int columns) {
  std::string changed;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    if (end > from)
      changed.append(static_cast<std::size_t>(columns), ' ');
    changed.append(text, from, end - from);
    changed += '\n';
    from = end + 1;
  }
  return changed;
}

const LicenceChange kLicenceChanges[] = {
    {"every line set in by three columns", [](const std::string& text) { return SetIn(text, 3); }},
    {"every line set in by five columns", [](const std::string& text) { return SetIn(text, 5); }},
    {"a note of one sentence above the title",
     [](const std::string& text) {
       return "This copy was saved from the keepers' pages and may be older than yours.\n\n" +
              text;
     }},
    {"a paragraph of two lines above the title",
     [](const std::string& text) {
       return "A plain paragraph stands at the top of this copy\n"
              "and it goes on over a second line of text here.\n\n" +
              text;
     }},
    {"a centred contents title over a list",
     [](const std::string& text) {
       const std::string contents =
           "                               Contents\n\n"
           "  - Terms of sharing\n"
           "  - Putting the terms on your work\n\n";
       std::string changed = text;
       changed.insert(changed.find("                           TERMS OF SHARING"), contents);
       return changed;
     }},
};

}  // namespace

// The centred titles of a licence (centred-licence-headings.txt) are headings measured on the
// licence's own margin, wherever its lines are set in, and under a note of one sentence above
// its centred title; a centred contents title is left to its list, no centred heading, and so
// is the centred line that closes the terms over the next centred title.
TEST(DocumentHeadings, CentredTitlesOfALicenceHoldWhenItIsChanged) {
  const std::string original = ReadBytes((kFixtures / "centred-licence-headings.txt").string());
  const std::vector<std::string> centred = {"Foreword", "TERMS OF SHARING",
                                            "Putting These Terms on Your Work"};
  for (const LicenceChange& change : kLicenceChanges) {
    SCOPED_TRACE(change.name);
    TempFolder dir("headings-changed-licence");
    const fs::path input = dir.path / "licence.txt";
    WriteBytes(input.string(), change.change(original));
    const std::vector<std::string> texts = HeadingTexts(ConvertQuietly(input, dir));
    for (const std::string& title : centred) {
      EXPECT_NE(std::find(texts.begin(), texts.end(), title), texts.end())
          << title << " is no heading";
    }
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Contents"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "END OF THE TERMS"), texts.end());
  }
}

// A document of some length with a few headings of one kind keeps them where they follow a
// pattern: four titles underlined with dashes, or four in capitals, each at the margin and one
// for every few paragraphs. Lines in capitals each set in by a column of its own in a short
// letter are no such pattern and stay text.
TEST(DocumentHeadings, AFewHeadingsInAPatternAreTheDocumentsHeadings) {
  struct Case {
    const char* fixture;
    std::vector<std::string> headings;
  };
  const Case cases[] = {
      {"underlined-headings-few.txt",
       {"Notes on the garden shed", "Before you start", "Tools on the wall", "The potting bench",
        "Locking up"}},
      {"capitals-headings-few.txt",
       {"Notes on the garden shed", "BEFORE YOU START", "TOOLS ON THE WALL", "THE POTTING BENCH",
        "LOCKING UP"}},
      {"short-capitals-no-pattern.txt", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    TempFolder dir("headings-few-in-a-pattern");
    EXPECT_EQ(HeadingTexts(Convert(c.fixture, dir)), c.headings);
  }
}

// A page set in further than the rest (a page of a document saved as text from a laid-out
// file) has its numbered sections refused for their column; the sections after it, of the
// chapter that page opened and of the next ones, follow on from their numbers and are
// headings: chapters 7 and 8 after a page holding chapters 5 and 6 are no skip from 4.
TEST(DocumentHeadings, SectionsAfterAPageSetInFollowOnFromItsNumbers) {
  struct Case {
    const char* fixture;
    std::vector<const char*> titles;
  };
  const std::vector<Case> cases = {
      {"numbered-page-set-in.txt",
       {"1. Keeping the lamp", "2.1 Wind and sea", "3.2 Ships in distress",
        "3.3 The signal book", "4. Storms", "4.1 When the lamp fails"}},
      {"chapters-page-set-in.txt",
       {"1. Purpose", "4. Readings", "7. Findings", "8. Costs", "9. Schedule", "10. Summary"}},
  };
  TempFolder dir("headings-page-set-in");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    const std::vector<std::string> texts = HeadingTexts(Convert(c.fixture, dir));
    for (const char* title : c.titles)
      EXPECT_NE(std::find(texts.begin(), texts.end(), title), texts.end()) << title;
  }
}

// A row of dashes after two blank lines, over a title, underlines no title above it: the
// blank line is none. The row stays a rule, and the paragraphs keep their text.
TEST(DocumentHeadings, ARowAfterTwoBlankLinesUnderlinesNoBlankLine) {
  TempFolder dir("headings-rule-after-blank-lines");
  const fs::path input = kFixtures / "rule-after-two-blank-lines.txt";
  const std::string rtf = ConvertQuietly(input, dir);
  EXPECT_NE(rtf.find("the oldest notes stand first."), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("a second can on the long nights."), std::string::npos) << rtf;
  ExpectRules(LineDecisionsOf(input, dir), {{8, LineRule::RuleLine}, {15, LineRule::RuleLine}});
}

namespace {

// A document of count numbered sections at the margin, each over a sentence set in on two
// lines, and after
// them a line that opens with a year; written into dir as name.
fs::path WriteNumberedSections(const TempFolder& dir, const std::string& name, int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    text += n + ". Section number " + n + "\n\n   The text of section " + n +
            " goes on\n   in a sentence.\n\n";
  }
  text += "1999. The year the shelves were moved.\n\n   The end of the notes.\n";
  const fs::path input = dir.File(name);
  WriteBytes(input.string(), text);
  return input;
}

}  // namespace

// The numbering of a long document goes on past the highest number that reads as a section on
// its own ("1701." after "1700."), while a lone number that high after the sections reads as a
// year and names its rule. The line of section n is 5 n - 4; the year's is 5 count + 1.
TEST(DocumentHeadings, NumberingGoesOnPastTheHighestLoneSectionNumber) {
  TempFolder dir("headings-past-highest-number");
  constexpr int kCount = 1710;
  const fs::path input = WriteNumberedSections(dir, "sections.txt", kCount);
  DocumentDecisions decisions;
  ASSERT_EQ(RecordDecisions(input, dir.path, decisions, {}, true), 1);
  ExpectRules(decisions, {{5 * 1700 - 4, LineRule::NumberedHeading},
                          {5 * 1701 - 4, LineRule::NumberedHeading},
                          {5 * kCount - 4, LineRule::NumberedHeading}});
  const int yearLine = 5 * kCount + 1;
  const bool yearRefused = std::any_of(decisions.why.begin(), decisions.why.end(),
                                       [&](const WhyNote& note) {
                                         return note.line == yearLine &&
                                                note.kind == WhyKind::Refuses &&
                                                note.rule == LineRule::NumberReadAsYear;
                                       });
  EXPECT_TRUE(yearRefused) << DumpLineDecisions(decisions);
  const WrittenLine* year = DecisionOfLine(decisions, yearLine);
  ASSERT_NE(year, nullptr);
  EXPECT_FALSE(IsHeadingType(year->type)) << year->text;
}

// Every section is a heading at 1,000 sections and at 16,000: no bound or check on the
// numbers stops the count short at either size.
TEST(DocumentHeadings, EverySectionOfALongDocumentIsAHeading) {
  TempFolder dir("headings-every-section-of-many");
  for (const int count : {1000, 16000}) {
    SCOPED_TRACE(count);
    const std::string name = "sections-" + std::to_string(count) + ".txt";
    const std::string rtf = ConvertQuietly(WriteNumberedSections(dir, name, count), dir);
    const std::vector<RtfHeading> headings = HeadingParagraphs(rtf);
    ASSERT_EQ(headings.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(SectionNumberOf(headings.back()), std::to_string(count));
  }
}
