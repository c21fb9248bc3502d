/*
 * Returns one file's analysis record to its start state so that it can be used again, and the
 * constructor builds a new record through the same Reset. Each heading level entry resets its own
 * TextStats and section-number state. The record then resets its own fields and the entries of its
 * three level arrays.
 */
#include "policy/AnalysisStatistics.h"

void HeadingLevelStats::Reset() {
  indents.Clear();
  kinds.Clear();
  further.Clear();
  secondWords.Clear();
  // The number fields go back to -1, the mark for unset; the counts and contents marks go back to
  // 0.
  lastNumber = -1;
  previousNumber = -1;
  lowestNumber = -1;
  highestNumber = -1;
  contentsMark = 0;
  previousContentsMark = 0;
  headingCount = 0;
  secondWordCount = 0;
  numberedParagraphCount = 0;
  joinedLines = 0;
}

// A new record gets its start values from Reset, the same path a record that is used again takes.
AnalysisStatistics::AnalysisStatistics() { Reset(); }

void AnalysisStatistics::Reset() {
  for (TextStats& s : stats) s.Clear();
  first = -1;
  counts.fill(0);
  // The six level marks start at -1 and the counts at 0, as for the number fields of a level.
  levelMarks.fill(-1);
  // A pointer to each of the three level arrays lets one loop reset all 3 × 6 = 18 heading level
  // entries.
  for (auto* levels : {&headings, &underlinedHeadings, &contents})
    for (HeadingLevelStats& level : *levels) level.Reset();
  for (TextStats& s : moreStats) s.Clear();
  capitalisedIndents.Clear();
  capitalisedCandidateIndents.Clear();
  capitalisedWithdrawn = 0;
  titlesApart.Clear();
  // Every slot goes back to a zeroed TitleApart and the count to 0, so no title noted for an
  // earlier file is left behind.
  firstTitlesApart.fill(TitleApart());
  firstTitlesApartCount = 0;
  textIndents.Clear();
  // The byte-pair census is replaced by a freshly built object rather than cleared member by
  // member.
  census = CharacterPairCounts();
  windows1250Pairs = 0;
  countsC.fill(0);
  countsD.fill(0);
  titledContentsLists = 0;
  outlineMarks.fill(0);
  outlineLeaps = 0;
  lastOutlineDepth = 0;
  markedTitleLines = 0;
  markedTitlesApart = 0;
  textLines = 0;
  commentMarkLines.fill(0);
  commentTitleKinds.fill(0);
  numberedSectionsApart = 0;
  numberedQuestions = 0;
  openSectionLine = 0;
  changelogEntries = 0;
  changelogTrailers = 0;
  authorDateLines = 0;
  chaptersUnderOtherHeadings = 0;
  chapterRestarts = 0;
  otherHeadingsSinceChapter = 0;
  lastChapterNumber = 0;
  marginParagraphs = 0;
  marginSectionNames = 0;
  marginTitlesInOtherCase = 0;
  marginNamesOverBlocks = 0;
  subsectionNames = 0;
  firstTextLine = 0;
  firstTextIsSentence = 0;
  secondTextLine = 0;
  secondTextIndent = 0;
  secondTextLength = 0;
  secondTextTitled = 0;
  firstTextIndent = 0;
  firstTextLength = 0;
  runningHeaderLine = 0;
  textUnderTextLows.clear();
  manualPageOpening = 0;
  firstSectionNameUnderNoTitle = 0;
  hangReaches.Clear();
  previousIndent = 0;
  previousType = 0;
}
