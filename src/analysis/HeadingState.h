#pragma once

#include "engine/SectionNumbers.h"
#include "policy/FileControl.h"
#include "text/TextPosition.h"

#include <memory>

// What the heading detection of one pass over a file has found so far. A contents list
// goes from not seen to in progress to ended, and does not start again within the file; a
// list begun by a numbered line that ends holding nothing but that line counts as not seen.
struct HeadingState final : PassState {
  int inContentsList = 0;
  int contentsListEnded = 0;
  // No contents list is looked for any more.
  int contentsSearchClosed = 0;
  TextPosition lastContentsLine;
  // Lines with text read since the last contents line, and whether a form feed came
  // among them: across a page break only lines with text count towards the gap that ends
  // the list, as the page break's own blank lines, footer and header are no end of it.
  int linesAfterContentsLine = 0;
  int pageBreakAfterContentsLine = 0;
  // Contents lines noted since the list began, the line that began it included, and
  // whether a title line ("Table of Contents") began it.
  int contentsLines = 0;
  int contentsTitled = 0;
  // Between the marks the author put round a contents list, as far as the analysis has come.
  // The pass's tracker is no measure of it: the reader moves it on as it reads lines ahead
  // of the one analysed, and the writer of the output pass as it writes lines behind.
  int inMarkedContents = 0;
  TextPosition lastLevel1Heading;
  // The indent of the last chapter (a level-1 numbered heading) the pass took, and the column
  // where its title starts after its number; -1: no chapter taken.
  int lastChapterIndent = -1;
  int lastChapterTitleColumn = -1;
  // The character after the last chapter's number ('.' in "9. Tools", ' ' in "9 Tools").
  char lastChapterNumberEnd = 0;
  // The underlined headings the pass has taken, and the level of the last; whether a
  // numbered heading has been taken since it, and whether the numbered lines after it were
  // found to be a list inside its section.
  int underlinedHeadings = 0;
  int lastUnderlinedLevel = 0;
  int numberedSinceUnderlined = 0;
  int listUnderUnderlined = 0;
  // The sections of the last chapter are numbered on their own, from 1, at the chapters'
  // column ("1 -q ..." under "9 Tools"): how far their numbering has come; 0: no such run.
  int sectionsOfChapter = 0;
  // Some level heading has been accepted.
  int headingAccepted = 0;
  // The line type of the last heading the line analysis found (0: none so far).
  int lastHeadingType = 0;
  // The letter of the last lettered appendix heading ("Appendix B", "B.2."); 0: none so far.
  char lastAppendixLetter = 0;
  // The character that underlines the numbered headings of the document ('-' under "1.
  // Definitions"), 0 while none is known; how many numbered headings in a row it has
  // underlined, and the level of the last.
  char numberedUnderline = 0;
  int numberedUnderlines = 0;
  int numberedUnderlineLevel = 0;
  // Where the last two lines taken for headings in capitals stand (counted, in the analysis
  // pass), the last first: the lines after them may show them to be entries of a list and
  // withdraw them.
  TextPosition capitalisedHeadings[2];
  // The last number that passed the checks of the numbering but was refused for its column
  // (a page of the document set in further than the rest), its depth (-1: none since the last
  // heading taken): the numbers after it may follow on from it.
  SectionNumberFields columnRefused{};
  int columnRefusedDepth = -1;
  void Restart() override { *this = HeadingState(); }
  void NoteUnderlinedHeading(int level) {
    ++underlinedHeadings;
    lastUnderlinedLevel = level;
    numberedSinceUnderlined = 0;
    listUnderUnderlined = 0;
  }
  // A heading in capitals is taken at position: the one taken before it becomes the second.
  void NoteCapitalisedHeading(const TextPosition& position) {
    capitalisedHeadings[1] = capitalisedHeadings[0];
    capitalisedHeadings[0] = position;
  }
  // A numbered heading at outline level is underlined with mark: the count of numbered
  // headings underlined with the same mark in a row goes on or starts again.
  void NoteNumberedUnderline(char mark, int level) {
    numberedUnderlines = numberedUnderline == mark ? numberedUnderlines + 1 : 1;
    numberedUnderline = mark;
    numberedUnderlineLevel = level;
  }
  void BeginContentsList(int titled) {
    inContentsList = 1;
    contentsLines = 0;
    contentsTitled = titled;
  }
  void NoteContentsLine(const TextPosition& position) {
    lastContentsLine = position;
    linesAfterContentsLine = 0;
    pageBreakAfterContentsLine = 0;
    ++contentsLines;
  }
};

// The heading state of fc's pass, made fresh on first use after the per-file reset.
inline HeadingState& HeadingStateOf(FileControl& fc) {
  std::unique_ptr<PassState>& slot = fc.HeadingStateSlot();
  if (slot == nullptr) slot = std::make_unique<HeadingState>();
  // The slot holds nothing but the heading state.
  return static_cast<HeadingState&>(*slot);
}

// The heading state of fc's pass for reading; a fresh state's values when none has been made.
inline const HeadingState& HeadingStateOf(const FileControl& fc) {
  static const HeadingState kFresh;
  const PassState* state = fc.pGetHeadingState();
  return state != nullptr ? static_cast<const HeadingState&>(*state) : kFresh;
}
