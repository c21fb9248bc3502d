#include "structure/LabelledEvaluation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A document with a title set in bold by escape codes, a contents list that repeats the
// headings of the body, and headings of each form and of none.
constexpr const char kDocument[] =
    "\n"
    "   \x1b[1mA Manual of Things\x1b[0m\n"  // 2
    "\n"
    "Contents\n"                                // 4
    "  1. Getting started\n"                    // 5
    "  2. Questions\n"                          // 6
    "\n"
    "1. Getting started\n"                      // 8
    "\n"
    "Some text on getting started.\n"
    "\n"
    "Installing\n"                              // 12
    "----------\n"
    "\n"
    "  Chapter\xC2\xA0" "2. Questions\n"        // 15
    "\n"
    "REQUIREMENTS:\n"                           // 17
    "* Noteworthy changes in release 2.1\n";    // 18

constexpr const char kLabels[] =
    "# a manual: title, contents list, numbered and underlined sections\n"
    "2\t1\tA Manual of Things\n"
    "8\t2\t1. Getting started\n"
    "12\t3\tInstalling\n"
    "15\t2\t  Chapter\xC2\xA0" "2. Questions\n"
    "17\t3\tREQUIREMENTS:\n"
    "18\t2\t* Noteworthy changes in release 2.1\n";

OutputParagraph Paragraph(const std::string& text, int level = 0) {
  OutputParagraph paragraph;
  paragraph.text = text;
  paragraph.key = Key(text);
  paragraph.outlineLevel = level;
  return paragraph;
}

TEST(LabelledEvaluation, TellsEachLabelsFormsFromTheDocument) {
  const LabelFile file = ReadLabels(kLabels, kDocument);
  ASSERT_TRUE(file.error.empty()) << file.error;
  const std::vector<std::string> expected = {"T", "N", "U", "N", "C", "-"};
  ASSERT_EQ(file.labels.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(file.labels[i].text);
    EXPECT_EQ(FormLetters(file.labels[i].forms), expected[i]);
  }
}

TEST(LabelledEvaluation, NamesTheLineOfAFaultyLabel) {
  struct Case {
    const char* tsv;
    const char* error;
  };
  const Case cases[] = {
      {"# head\n2\t1\n", "line 2: "},             // no text
      {"# head\n99\t2\tBeyond\n", "line 2: "},    // after the last line
      {"# head\n2\t1\tA\n8\t7\tDeep\n", "line 3: "},  // no level 7
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tsv);
    EXPECT_EQ(ReadLabels(c.tsv, kDocument).error.rfind(c.error, 0), 0u);
  }
}

// The conversion drops one escape sequence whole and keeps another without its ESC, and
// writes the contents entries before the body headings that repeat them.
std::vector<OutputParagraph> Converted() {
  return {
      Paragraph("A Manual of Things[0m", 2),
      Paragraph("Contents"),
      Paragraph("1. Getting started", 1),  // the contents entry taken for a heading
      Paragraph("2. Questions"),
      Paragraph("1. Getting started", 1),
      Paragraph("Some text on getting started."),
      Paragraph("Installing", 3),
      Paragraph("Chapter\xC2\xA0" "2. Questions", 1),
      Paragraph("REQUIREMENTS:"),
      Paragraph("\xE2\x80\xA2 Noteworthy changes in release 2.1", 1),
      Paragraph("Converted by a program"),
  };
}

TEST(LabelledEvaluation, PlacesEachParagraphAtTheLineItBeginsAt) {
  const std::vector<int> expected = {2, 4, 5, 6, 8, 10, 12, 15, 17, 18, 0};
  EXPECT_EQ(PlaceParagraphs(kDocument, Converted()), expected);
}

TEST(LabelledEvaluation, CountsFoundFalseAndLevelsAgainstTheLabels) {
  const LabelFile file = ReadLabels(kLabels, kDocument);
  const std::vector<OutputParagraph> output = Converted();
  const LabelledScore score =
      ScoreLabelled(file.labels, output, PlaceParagraphs(kDocument, output));
  EXPECT_EQ(score.labels, 6);
  EXPECT_EQ(score.formLabels, 5);
  EXPECT_EQ(score.formFound, 4);  // REQUIREMENTS: is missing
  EXPECT_EQ(score.found, 5);        // and the release line, of no form looked for, is found
  EXPECT_EQ(score.headingParagraphs, 6);
  EXPECT_EQ(score.trueHeadings, 5);  // the contents entry is false
  // Sections "1." and "Chapter 2." at Heading 1 and the release line give the offset -1;
  // "Installing" (label 3) at Heading 3 is a level too deep, and the title at Heading 2
  // stands below the top sections.
  EXPECT_EQ(score.levelOffset, -1);
  EXPECT_EQ(score.atLevel, 3);
  ASSERT_EQ(score.wrongLevelTexts.size(), 2u);
  EXPECT_EQ(score.wrongLevelTexts[0].rfind("2 T ", 0), 0u) << score.wrongLevelTexts[0];
  EXPECT_EQ(score.wrongLevelTexts[1].rfind("12 U ", 0), 0u) << score.wrongLevelTexts[1];
}

TEST(LabelledEvaluation, TakesTheOutlineUpToAShiftOfAllLevels) {
  const LabelFile file = ReadLabels(kLabels, kDocument);
  std::vector<OutputParagraph> output = Converted();
  // Every heading a level deeper than its label: the title at Heading 2 heads the outline.
  for (OutputParagraph& paragraph : output) {
    if (paragraph.IsHeading())
      paragraph.outlineLevel = 0;
  }
  output[0].outlineLevel = 2;
  output[4].outlineLevel = 3;
  output[6].outlineLevel = 4;
  output[7].outlineLevel = 3;
  const LabelledScore score =
      ScoreLabelled(file.labels, output, PlaceParagraphs(kDocument, output));
  EXPECT_EQ(score.levelOffset, 1);
  EXPECT_EQ(score.found, 4);
  EXPECT_EQ(score.atLevel, 4);

  // The title found alone stands at the top of what was found, whatever its level.
  for (std::size_t i = 1; i < output.size(); ++i)
    output[i].outlineLevel = 0;
  const LabelledScore alone =
      ScoreLabelled(file.labels, output, PlaceParagraphs(kDocument, output));
  EXPECT_EQ(alone.found, 1);
  EXPECT_EQ(alone.atLevel, 1);
}

// A flat outline, every heading at one level, keeps no label deeper than another: the labels
// above the level the most of them were found at are not at their level, nor those below it.
TEST(LabelledEvaluation, AFlatOutlineIsNotAtItsLevels) {
  const char labels[] =
      "# a specification: chapters, sections, subsections\n"
      "8\t1\t1. Getting started\n"
      "12\t2\tInstalling\n"
      "15\t2\t  Chapter\xC2\xA0" "2. Questions\n"
      "17\t3\tREQUIREMENTS:\n";
  const LabelFile file = ReadLabels(labels, kDocument);
  ASSERT_TRUE(file.error.empty()) << file.error;
  std::vector<OutputParagraph> output = Converted();
  for (OutputParagraph& paragraph : output) {
    if (paragraph.IsHeading())
      paragraph.outlineLevel = 1;
  }
  output[2].outlineLevel = 0;  // no contents entry
  output[8].outlineLevel = 1;  // REQUIREMENTS: found
  output[9].outlineLevel = 0;
  const LabelledScore score =
      ScoreLabelled(file.labels, output, PlaceParagraphs(kDocument, output));
  EXPECT_EQ(score.found, 4);
  EXPECT_EQ(score.levelOffset, -1);
  EXPECT_EQ(score.atLevel, 2);  // the two sections only
}

// The title stands above the top sections: found at their level, where a level above them
// was there to take, it is not at its level. Only at Heading 1 can it stand no higher.
TEST(LabelledEvaluation, ATitleBesideItsSectionsIsNotAtItsLevel) {
  const LabelFile file = ReadLabels(kLabels, kDocument);
  std::vector<OutputParagraph> output = Converted();
  output[2].outlineLevel = 0;  // no contents entry
  // The sections at Heading 2 (offset 0): the title is at its level at Heading 1 only.
  output[4].outlineLevel = 2;
  output[6].outlineLevel = 3;
  output[7].outlineLevel = 2;
  output[9].outlineLevel = 2;
  for (const int title : {1, 2}) {
    SCOPED_TRACE(title);
    output[0].outlineLevel = title;
    const LabelledScore score =
        ScoreLabelled(file.labels, output, PlaceParagraphs(kDocument, output));
    EXPECT_EQ(score.levelOffset, 0);
    EXPECT_EQ(score.found, 5);
    EXPECT_EQ(score.atLevel, title == 1 ? 5 : 4);
  }
}

}  // namespace
