#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "text/CharacterPairCounts.h"
#include "text/TextStats.h"

inline constexpr int kStatisticsLevels = 6;

// The marks that open a comment line in the files people explain by comments: configuration
// files and scripts ("#", ";"), program source ("//", "--"), typesetting ("%") and batch files
// ("REM"). A line stands behind one where the mark opens it at the margin and a blank, a mark
// or nothing follows.
inline constexpr int kCommentMarkKinds = 6;
inline constexpr std::string_view kCommentMarks[kCommentMarkKinds] = {"#", ";", "//", "--", "%",
                                                                      "REM"};

// What the analysis pass counted for one heading level, and the section-number state of the
// level that the heading detection carries through the three passes of a file.
struct HeadingLevelStats {
  TextStats indents;      // indentation of the headings of the level
  TextStats kinds;        // their line types
  TextStats further;
  TextStats secondWords;  // words before the heading number, labelled with the words seen
  // Section numbers of the level: the last one accepted, the one before it, and the lowest
  // and highest seen; -1 while unset.
  int lastNumber = -1;
  int previousNumber = -1;
  int lowestNumber = -1;
  int highestNumber = -1;
  // Whether the last heading accepted at the level was a contents line (1) or a heading (0),
  // and the same for the one before it.
  int contentsMark = 0;
  int previousContentsMark = 0;
  // Headings of the level the statistics took in.
  int headingCount = 0;
  int secondWordCount = 0;  // headings whose number was not their first word
  int numberedParagraphCount = 0;
  // Lines that continued a heading of the level and were (or, in the analysis pass, would
  // be) joined into it.
  int joinedLines = 0;

  // Every TextStats emptied, the ints back to the values above.
  void Reset();
};

// The counts of one file's analysis pass, read by the policy calculation and printed in the
// statistics file. Owns its TextStats; one per Context.
class AnalysisStatistics {
 public:
  AnalysisStatistics();
  AnalysisStatistics(const AnalysisStatistics&) = delete;
  AnalysisStatistics& operator=(const AnalysisStatistics&) = delete;

  // Every TextStats of the record and of its eighteen level entries emptied; the ints back
  // to their start values (-1 for the first and the six level marks, 0 for the rest).
  void Reset();

  std::array<TextStats, 6> stats;
  int first = -1;
  std::array<int, 16> counts{};
  std::array<int, 6> levelMarks{-1, -1, -1, -1, -1, -1};
  // Per heading level 1-6 (index 0-5): headings, underlined headings, contents lines.
  std::array<HeadingLevelStats, kStatisticsLevels> headings;
  std::array<HeadingLevelStats, kStatisticsLevels> underlinedHeadings;
  std::array<HeadingLevelStats, kStatisticsLevels> contents;
  std::array<TextStats, 2> moreStats;
  // The indents of the lines in capitals the pass has taken for headings so far (the later
  // passes judge each by those before it, as underlined headings are).
  TextStats capitalisedIndents;
  // The indents of the lines in capitals the analysis pass counted as headings, less those a
  // run of entries withdrew again, and how many it withdrew: how consistent the document's
  // headings in capitals are, and how many of its candidates it refused.
  TextStats capitalisedCandidateIndents;
  int capitalisedWithdrawn = 0;
  // The short titles alone between blank lines (in capitals or in title case), each as its
  // indent times kTitleApartSpan plus its length in characters: the calculation counts those
  // centred on the running text once it knows the running text's margin and edge.
  static constexpr int kTitleApartSpan = 1024;
  TextStats titlesApart;
  // The first of those titles with the lines they stand on: those above where running text
  // begins belong to the block of lines at the top (a version, a date, an author, a notice),
  // not to the sections of the text. A block at the top holds a few such lines; a longer run
  // of them counts its later lines as titles of the text.
  struct TitleApart {
    int line = 0;
    int indent = 0;
    int length = 0;
  };
  static constexpr int kFirstTitlesApart = 8;
  std::array<TitleApart, kFirstTitlesApart> firstTitlesApart{};
  int firstTitlesApartCount = 0;
  // The indents of the lines of running text that hold text (the running text's indents
  // without its blank lines): the margin the text stands at, which a column of blank lines
  // does not move to 0 where every line is set in.
  TextStats textIndents;
  // The byte-pair census of the input, counted while the analysis pass reads it (the
  // Context's input state points here).
  CharacterPairCounts census;
  // No byte pairs are counted for windows-1250: its count stays 0 and its candidate never wins.
  int windows1250Pairs = 0;
  std::array<int, 3> countsC{};
  std::array<int, 5> countsD{};
  // Contents lists that began at their title line ("Table of Contents").
  int titledContentsLists = 0;
  // The lines at the margin that open with a mark of outline depth 1-6 ("* ", "** "), per
  // depth; those whose depth is more than one below the mark before them (a leap no outline
  // makes), and the depth of the last.
  std::array<int, kStatisticsLevels> outlineMarks{};
  int outlineLeaps = 0;
  int lastOutlineDepth = 0;
  // The lines at the margin that open with a title mark ("## Command Line": a run of one '#'
  // or '=' and a blank before text), and those of them set apart between blank lines (or the
  // document's ends), as a document that marks its titles so sets them; a script's comment
  // stands over its command.
  int markedTitleLines = 0;
  int markedTitlesApart = 0;
  // The lines of text, and those at the margin behind each comment mark (kCommentMarks):
  // whether the document stands mostly behind one mark, as a configuration file explained by
  // its comments does.
  int textLines = 0;
  std::array<int, kCommentMarkKinds> commentMarkLines{};
  // The titles behind a comment mark (a banner "#=== Name ===", a title framed by rows behind
  // the mark, capitals alone between bare marks), each kind's key (CommentTitleKey) in the
  // order the document first uses it: the kinds' levels. 0 past the last.
  std::array<int, kStatisticsLevels> commentTitleKinds{};
  // The numbered sections (depth 1 or more) set apart at the margin whose numbering the
  // checks took, and those of them whose text ends as a question within its first lines (a
  // list of questions numbered as sections). The line of the last such section while its
  // question is still looked for, 0 when none is.
  int numberedSectionsApart = 0;
  int numberedQuestions = 0;
  int openSectionLine = 0;
  // The entries of a package changelog ("name (1.2-3) unstable; urgency=low" at the margin)
  // and the maintainer's lines that close them (" -- Name <mail>  date").
  int changelogEntries = 0;
  int changelogTrailers = 0;
  // The lines at the margin that head an entry of a GNU-style ChangeLog: a date, the author and
  // the author's address ("2023-01-11  Anna Lind  <anna@example.org>").
  int authorDateLines = 0;
  // The numbered chapters (level-1 numbered headings) seen as steps of a list: set in from
  // the margin, each under a heading of another kind taken since the chapter before it; and
  // those of them that number no higher than that chapter (the numbering starts again). The
  // headings of another kind since the last chapter, and that chapter's number (0 before any).
  int chaptersUnderOtherHeadings = 0;
  int chapterRestarts = 0;
  int otherHeadingsSinceChapter = 0;
  int lastChapterNumber = 0;
  // The paragraphs that open at the margin (a line at column 0 first in the text or after a
  // blank line), and those of them that name a section in capitals over its text set in; the
  // titles in other case that stand so ("Exportable Methods" over "    The module ..."), and
  // the names set in a little over their text set in further after a blank line, where a
  // manual page names its subsections ("  Simple options" over "    The simplest ...").
  int marginParagraphs = 0;
  int marginSectionNames = 0;
  int marginTitlesInOtherCase = 0;
  int subsectionNames = 0;
  // The names alone at the margin over a blank line and a block set in below it, a command's
  // help naming its parts ("Options" over its options set in).
  int marginNamesOverBlocks = 0;
  // How the document opens, as the analysis pass reads its first lines (NoteOpening): the
  // document's first line of text (a running header above it aside; 0: none), its indent and
  // its length in characters, trimmed, and the running header above it (0: none).
  int firstTextLine = 0;
  int firstTextIndent = 0;
  int firstTextLength = 0;
  int runningHeaderLine = 0;
  // Whether the first text is a sentence, and the next line of text after it (0: none), its
  // indent, its length and whether it is a title after a blank line, in capitals or in title
  // case: one sentence alone above a centred title leaves the document opening with the title.
  int firstTextIsSentence = 0;
  int secondTextLine = 0;
  int secondTextIndent = 0;
  int secondTextLength = 0;
  int secondTextTitled = 0;
  // The lines of text under a line of text after the first text, each set in less than every
  // one before it, in the order read: running text begins at the first of them within the
  // running text's margin, which the calculation knows.
  struct TextUnderText {
    int line = 0;
    int indent = 0;
  };
  std::vector<TextUnderText> textUnderTextLows;
  // The first line of text named a section in capitals at the margin over its text set in, as
  // a manual page opens (ManualSectionName): its line, 0 when it did not.
  int manualPageOpening = 0;
  // The first such name in the document where no title stands above it (a note of running text,
  // a rule or text set in may): its line, 0 when a title does or the name stands further down.
  int firstSectionNameUnderNoTitle = 0;
  // Of the hanging paragraphs counted ("Hanging Para") whose label's text runs on into the
  // line set in under it as prose, the column the label's line would have ended at with the
  // first word of that line put on it: the calculation takes those that reach past the running
  // text's edge for paragraphs the author wrapped, not lines that happen to stand at the
  // column of a word above them.
  TextStats hangReaches;
  // The indent and type of the last line added (AddToStatistics of the line objects).
  int previousIndent = 0;
  int previousType = 0;
};
