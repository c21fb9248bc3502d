#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "structure/StructureEvaluation.h"

// The headings of documents labelled by hand against the heading paragraphs a word processor
// finds in the documents converted from them.
//
// A label file has a first line "# " describing the document, then one line per heading in
// document order: "<line number>\t<level>\t<text as on that line>" (line numbers 1-based;
// level 1 the title, 2 the top sections, 3-6 deeper).

// The documents of a labelled set's docs folder (its *.txt files), sorted by name.
std::vector<std::filesystem::path> LabelledDocuments(const std::filesystem::path& docs);

// The lines of text, split at each '\n' (a last line without one is a line too).
std::vector<std::string_view> TextLines(std::string_view text);

// text without the blanks (blank, tab, form feed, CR, vertical tab) at both ends.
std::string_view WithoutEndBlanks(std::string_view text);

// The forms of heading the program's detectors look for, told from the document around a
// label; a label may have several forms, or none (a Markdown "#" line, a release line of a
// NEWS file, a title-case line standing alone).
enum LabelForm : unsigned {
  kTitleForm = 1,        // a level-1 label on the first line that is not blank
  kUnderlinedForm = 2,   // the next line is a rule: one sign repeated, three times or more
  kNumberedForm = 4,     // "2", "2.1", "2.1.3.", "A.1", "Chapter 3", "Appendix B"
  kCapitalisedForm = 8,  // two letters or more, every one a capital
};

struct Label {
  int line = 0;
  int level = 0;
  std::string text;    // as the label file gives it
  unsigned forms = 0;  // LabelForm bits
};

// The labels of one document, or the first fault of the label file (named with its line).
struct LabelFile {
  std::vector<Label> labels;
  std::string error;
};

// Reads a label file and tells each label's forms from the document's text.
LabelFile ReadLabels(std::string_view tsv, std::string_view document);

// The forms as letters for the report ("TU", "N", "-" for none).
std::string FormLetters(unsigned forms);

// text without the terminal escape sequences that set bold, underline and colour
// (ESC [ digits and semicolons m). The sequence is removed with or without its ESC, since a
// conversion may drop the ESC and keep the rest as text.
std::string WithoutTerminalEscapes(std::string_view text);

// The input line (1-based) at which each output paragraph begins; 0 for a paragraph whose
// words are not found in the input (text the conversion made, or changed beyond its words).
// Paragraphs are placed in order, each after the words of the one before, so a contents
// entry and the heading it repeats each find their own line.
std::vector<int> PlaceParagraphs(std::string_view input,
                                 const std::vector<OutputParagraph>& output);

// The evaluation of one labelled document.
struct LabelledScore {
  int labels = 0;
  int formLabels = 0;      // labels of a form the detectors look for
  int formFound = 0;       // of them, found
  int found = 0;             // labels of any form that a heading paragraph begins at
  int atLevel = 0;           // of them, at their level (see ScoreLabelled)
  int headingParagraphs = 0;
  int trueHeadings = 0;      // heading paragraphs that begin at a labelled line
  int unplaced = 0;          // heading paragraphs not found in the input (counted false)
  int levelOffset = 0;       // output level minus label level for most found headings
  std::vector<std::string> missingTexts;  // the first few of each, for the report
  std::vector<std::string> falseTexts;
  std::vector<std::string> wrongLevelTexts;
};

// Matches heading paragraphs to labels by the input line they begin at.
//
// Levels: the program numbers its levels from 1 for what it takes as the top of the
// document's outline, and the labels from 1 for the title, so the two differ by a constant
// that depends on the detector (a numbered top section "1." is Heading 1, as the RFC
// evaluation expects, a section underlined under a title underlined with "=" is Heading 3).
// A reader sees the outline, not the numbers: a found heading is at its level when its output
// level is its label's level plus the document's offset (the difference most found headings
// other than the title show; on a tie the one nearest -1, the numbered sections' offset),
// limited to 1-6. The title at the top is at its level when it stands no deeper than the top
// sections (level 2 plus the offset), since a title beside its sections is still at the top;
// found alone, it is at its level whatever its level.
LabelledScore ScoreLabelled(const std::vector<Label>& labels,
                            const std::vector<OutputParagraph>& output,
                            const std::vector<int>& paragraphLines);
