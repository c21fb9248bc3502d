#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "structure/StructureEvaluation.h"

// Passages of documents whose line layout carries meaning, against the text a reader sees in
// the documents converted from them.
//
// A passage file holds one passage a line: "<doc>\t<first line>\t<last line>\t<mode>\t<what
// it is>" (lines 1-based, both ends included; lines beginning with '#' are comments).

enum class PassageMode {
  Lines,     // each non-blank line comes back as one whole output line, in order
  Verbatim,  // the same, with the spacing inside each line kept (tabs expanded to 8): a drawing
  Prose,     // the lines' words run on within one output line
};

struct LayoutPassage {
  std::string document;  // relative to the passage file's folder
  int first = 0;
  int last = 0;
  PassageMode mode = PassageMode::Lines;
  std::string what;
};

// The passages of a passage file, or the first fault of the file (named with its line).
struct PassageFile {
  std::vector<LayoutPassage> passages;
  std::string error;
};

PassageFile ReadLayoutPassages(std::string_view tsv);

// A line of the converted document as a reader sees it: a paragraph's lines (split at its line
// breaks), or a table row, its cells' texts joined by tabs.
struct ReaderLine {
  std::string text;
  bool row = false;
};

std::vector<ReaderLine> ReaderLines(const std::vector<OutputParagraph>& paragraphs);

// Judges the passages of one document against the reader's lines of its conversion. A line
// is judged by its words (Key), a line without words by its text with blank runs made one, a
// line of a drawing by its text with the blanks inside it kept; a table row may go on with the
// lines set in deeper than its first that continue its cells. Returns one message per passage
// that does not come back in its mode (empty when it does), naming the passage and the first
// line that fails.
std::vector<std::string> JudgePassages(std::string_view input,
                                       const std::vector<ReaderLine>& output,
                                       const std::vector<LayoutPassage>& passages);

// The text of a line as it stands on the page: tabs expanded to every eighth column (columns
// counted in characters of UTF-8), blanks at both ends removed. Text that is not UTF-8 is read
// as Latin-1.
std::string ShownLine(std::string_view line);
