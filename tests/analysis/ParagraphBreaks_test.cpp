#include "analysis/ParagraphBreaks.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/AnalysedWindow.h"

// The paragraph-break rules decided on a few lines (support/AnalysedWindow.h): each case a
// window of text, the line of it looked at and that line's dump line, its runs of blanks made
// one: number, type, line rule, '|' or '.' and layout rule, strength, the rule that ends its
// paragraph ('-' none), outline, facts, text. The cases stand on both sides of what a rule
// counts, so that a count off by one shows.

namespace {

TEST(ParagraphBreaks, NamesOneALine) {
  const std::string mostWithNotes =
      "\n"
      "CONFIG_DEVTMPFS (the device files)\n"
      "CONFIG_CGROUPS (it is OK to disable all controllers)\n"
      "CONFIG_SIGNALFD\n"
      "\n";
  const WindowCase cases[] = {
      // Three names, most of them alone, between blank lines: each ends its paragraph.
      {"Build the kernel with these set.\n"
       "\n"
       "CONFIG_DEVTMPFS\n"
       "CONFIG_CGROUPS (it is OK to disable all controllers)\n"
       "CONFIG_SIGNALFD\n"
       "\n"
       "The keeper starts when the kernel is up.\n",
       4,
       "4 0 NamesOneALine . NamesOneALine 0 NamesOneALine - - "
       "CONFIG_CGROUPS (it is OK to disable all controllers)",
       "proposed by NamesOneALine: NamesOneALine (type 0)\n"
       "proposed by NamesOneALine: - (layout 0)\n"
       "proposed by NamesOneALine: NamesOneALine (ends paragraph)\n"
       "winner: NamesOneALine (type 0)"},
      // Two are no list.
      {"Build the kernel with these set.\n"
       "\n"
       "CONFIG_DEVTMPFS\n"
       "CONFIG_SIGNALFD\n"
       "\n"
       "The keeper starts when the kernel is up.\n",
       3, "3 0 None . None 0 - - - CONFIG_DEVTMPFS",
       "refused by CapitalisedHeading: - (a title in capitals, and headings in capitals are not "
       "expected)\n"
       "winner: None (type 0)"},
      // Under the line that leads into them with a colon, which ends there too.
      {"Build the kernel with these set:\n"
       "CONFIG_DEVTMPFS\n"
       "CONFIG_CGROUPS\n"
       "CONFIG_SIGNALFD\n"
       "\n",
       1, "1 0 None . None 0 TextAboveEnds - - Build the kernel with these set:",
       "proposed by NamesOneALine: TextAboveEnds (ends paragraph)\n"
       "winner: None (type 0)"},
      {"Build the kernel with these set:\n"
       "CONFIG_DEVTMPFS\n"
       "CONFIG_CGROUPS\n"
       "CONFIG_SIGNALFD\n"
       "\n",
       3, "3 0 NamesOneALine . NamesOneALine 0 NamesOneALine - - CONFIG_CGROUPS",
       "proposed by NamesOneALine: NamesOneALine (type 0)\n"
       "proposed by NamesOneALine: - (layout 0)\n"
       "proposed by NamesOneALine: NamesOneALine (ends paragraph)\n"
       "winner: NamesOneALine (type 0)"},
      // Under a sentence that runs into them, they are its words.
      {"Build the kernel with these set to yes\n"
       "CONFIG_DEVTMPFS\n"
       "CONFIG_CGROUPS\n"
       "CONFIG_SIGNALFD\n"
       "\n",
       3, "3 0 None . None 0 - - - CONFIG_CGROUPS", ""},
      // Most of them with a note: no list of names.
      {mostWithNotes, 3,
       "3 0 None . None 0 - - - CONFIG_CGROUPS (it is OK to disable all controllers)", ""},
      // The last line of the run says why; over the blank line, it is also a title in
      // capitals with no blank line above it.
      {mostWithNotes, 4, "4 0 None . None 0 - - - CONFIG_SIGNALFD",
       "refused by CapitalisedHeading: CapitalisedHeading (a title in capitals under a line of "
       "text, set apart by no blank line)\n"
       "refused by NamesOneALine: - (a name in a run too short or too long, or of more notes "
       "than names alone)\n"
       "winner: None (type 0)"},
  };
  ExpectDumpLines(cases);
}

TEST(ParagraphBreaks, Legend) {
  const std::string twoKeys =
      "The letters of the table say who may change a field.\n"
      "\n"
      "R: read by the server\n"
      "W: written by the client\n"
      "\n"
      "The server checks every record.\n";
  const WindowCase cases[] = {
      {"The letters of the table say who may change a field.\n"
       "\n"
       "R: read by the server\n"
       "W: written by the client\n"
       "S: set once\n"
       "\n"
       "The server checks every record.\n",
       4, "4 0 Legend . Legend 0 Legend - - W: written by the client",
       "proposed by Legend: Legend (type 0)\n"
       "proposed by Legend: - (layout 0)\n"
       "proposed by Legend: Legend (ends paragraph)\n"
       "winner: Legend (type 0)"},
      {twoKeys, 3, "3 0 None . None 0 - - - R: read by the server", ""},
      // The last line of the two says why.
      {twoKeys, 4, "4 0 None . None 0 - - - W: written by the client",
       "refused by Legend: - (a legend's line in a run too short or too long, or of long lines "
       "under text)\n"
       "winner: None (type 0)"},
  };
  ExpectDumpLines(cases);
}

TEST(ParagraphBreaks, SharedKeyLines) {
  const std::string underText =
      "Questions about the keeper's program go to the lists.\n"
      "e-mail: keepers@lists.harbour.example (lamps, wicks and the oil store ledger)\n"
      "e-mail: harbour@lists.harbour.example (the harbour and its boats, and the rest)\n"
      "\n"
      "Both lists are read by the keepers.\n";
  // A word broken over the lines ("Lamp-" over "Colour:") runs a sentence on through them.
  const std::string brokenWord =
      "The lamp carries a mark of its own (for example, a green light of the harbour\n"
      "entrance (Lamp-\n"
      "Colour: green) and the old red light of the pier (Lamp-\n"
      "Colour: red)).\n"
      "\n";
  const std::string underBrokenWord =
      "The lamps are painted as the harbour office has them in its book of Lamp-\n"
      "Colour: green at the harbour entrance\n"
      "Colour: red at the end of the pier\n"
      "\n";
  const WindowCase cases[] = {
      // Two lines opening with one key keep their lines, the text line above ends there.
      {underText, 2, "2 0 SharedKeyLines . SharedKeyLines 0 SharedKeyLines - - "
                     "e-mail: keepers@lists.harbour.example (lamps, wicks and the",
       "proposed by SharedKeyLines: SharedKeyLines (type 0)\n"
       "proposed by SharedKeyLines: - (layout 0)\n"
       "proposed by SharedKeyLines: SharedKeyLines (ends paragraph)\n"
       "winner: SharedKeyLines (type 0)"},
      {underText, 1, "1 0 None . None 0 TextAboveEnds - - "
                     "Questions about the keeper's program go to the lists.",
       "proposed by SharedKeyLines: TextAboveEnds (ends paragraph)\n"
       "winner: None (type 0)"},
      // Two keys, one a line: a run of one key each, which the sentence may run through.
      {"The lists of the harbour.\n"
       "\n"
       "e-mail: keepers@lists.harbour.example\n"
       "web: http://harbour.example/lamps\n"
       "\n"
       "Both lists are read by the keepers.\n",
       3, "3 0 None . None 0 - - - e-mail: keepers@lists.harbour.example", ""},
      {brokenWord, 4, "4 0 None . None 0 - - - Colour: red)).", ""},
      {underBrokenWord, 3, "3 0 None . None 0 - - - Colour: red at the end of the pier",
       "refused by SharedKeyLines: - (lines opening with one key under a line that runs on)\n"
       "winner: None (type 0)"},
  };
  ExpectDumpLines(cases);
}

// A paragraph of full lines above the changes, as release notes open with, shows the width
// the text was written to.
constexpr std::string_view kReleaseNotesIntro =
    "The changes of each release of the lantern keeper's program are listed here\n"
    "under the release's version line, the newest release first, and each change\n"
    "stands on a line of its own. Where a change was asked for by a keeper of one\n"
    "of the harbours, the harbour is named in the ledger kept at the hall instead.\n"
    "\n";

TEST(ParagraphBreaks, ChangesOneALine) {
  const std::string sentences = std::string(kReleaseNotesIntro) +
                                "4.2 (14 March)\n"
                                "Keeper's log keeps the wind direction beside each lamp it "
                                "records.\n"
                                "Wicks are trimmed on the second day of each month instead of "
                                "the first day.\n"
                                "Faster start.\n"
                                "\n";
  const WindowCase cases[] = {
      // Three changes under their version line: a line on which the next one's first word
      // would have fit ends its paragraph.
      {std::string(kReleaseNotesIntro) +
           "4.2 (14 March)\n"
           "Keeper's log keeps the wind direction beside each lamp it records\n"
           "Wicks are trimmed on the second day of each month instead of the first day\n"
           "Faster start\n"
           "\n",
       7, "7 0 ChangesOneALine . None 0 ChangesOneALine - - "
          "Keeper's log keeps the wind direction beside each lamp it re",
       "proposed by ChangesOneALine: ChangesOneALine (type 0)\n"
       "proposed by ChangesOneALine: ChangesOneALine (ends paragraph)\n"
       "winner: ChangesOneALine (type 0)"},
      // Two are as often a paragraph broken after its first sentence.
      {std::string(kReleaseNotesIntro) +
           "4.2 (14 March)\n"
           "Keeper's log keeps the wind direction beside each lamp it records\n"
           "Wicks are trimmed on the second day of each month instead of the first day\n"
           "\n",
       7, "7 0 None . None 0 - - - "
          "Keeper's log keeps the wind direction beside each lamp it re", ""},
      // Three with no line standing over them are a paragraph.
      {std::string(kReleaseNotesIntro) +
           "Keeper's log keeps the wind direction beside each lamp it records\n"
           "Wicks are trimmed on the second day of each month instead of the first day\n"
           "Faster start\n"
           "\n",
       6, "6 0 None . None 0 - - - "
          "Keeper's log keeps the wind direction beside each lamp it re", ""},
      // Every line a sentence: a paragraph written one sentence a line.
      {sentences,
       7, "7 0 None . None 0 - - - "
          "Keeper's log keeps the wind direction beside each lamp it re", ""},
      // Its last line says why the detector turned the run down.
      {sentences,
       9, "9 0 None . None 0 - - - Faster start.",
       "refused by ChangesOneALine: - (a run of plain lines each ending a sentence: a paragraph "
       "written one sentence a line)\n"
       "refused by VerseLines: - (lines opening with capitals that end sentences more often "
       "than clauses: a paragraph written one sentence a line)\n"
       "winner: None (type 0)"},
  };
  ExpectDumpLines(cases);
}

TEST(ParagraphBreaks, CopyrightUnderTitle) {
  const WindowCase cases[] = {
      // The title, first line of its block, and the notice each end their paragraph.
      {"The lamps of the old town are kept by the guild.\n"
       "\n"
       "The Oil Store Ledger, kept at the hall by the keeper of the oil store\n"
       "Copyright (C) 1998 Anna Lind\n"
       "The ledger is kept by the keeper of the store.\n",
       3,
       "3 0 None . None 0 CopyrightUnderTitle - - "
       "The Oil Store Ledger, kept at the hall by the keeper of the",
       "proposed by CopyrightUnderTitle: CopyrightUnderTitle (ends paragraph)\n"
       "winner: None (type 0)"},
      {"The lamps of the old town are kept by the guild.\n"
       "\n"
       "The Oil Store Ledger, kept at the hall by the keeper of the oil store\n"
       "Copyright (C) 1998 Anna Lind\n"
       "The ledger is kept by the keeper of the store.\n",
       4, "4 0 CopyrightUnderTitle . None 0 CopyrightUnderTitle - - Copyright (C) 1998 Anna Lind",
       "refused by TitleOverFrontMatter: - (a date or version line under a line of no front "
       "matter)\n"
       "proposed by CopyrightUnderTitle: CopyrightUnderTitle (type 0)\n"
       "proposed by CopyrightUnderTitle: CopyrightUnderTitle (ends paragraph)\n"
       "winner: CopyrightUnderTitle (type 0)"},
      // A notice that runs on ends nothing of its own.
      {"The lamps of the old town are kept by the guild.\n"
       "\n"
       "The Oil Store Ledger, kept at the hall by the keeper of the oil store\n"
       "Copyright (C) 1998 Anna Lind, Lars Berg,\n"
       "and the other keepers of the lamps.\n",
       4, "4 0 CopyrightUnderTitle . None 0 - - - Copyright (C) 1998 Anna Lind, Lars Berg,",
       "proposed by CopyrightUnderTitle: CopyrightUnderTitle (type 0)\n"
       "winner: CopyrightUnderTitle (type 0)"},
      // Under a line of text, the line over the notice is no title.
      {"The lamps of the old town are kept by the guild.\n"
       "The Oil Store Ledger, kept at the hall by the keeper of the oil store\n"
       "Copyright (C) 1998 Anna Lind\n"
       "The ledger is kept by the keeper of the store.\n",
       3, "3 0 None . None 0 - - - Copyright (C) 1998 Anna Lind",
       "refused by TitleOverFrontMatter: - (a date or version line under a line of no front "
       "matter)\n"
       "refused by CopyrightUnderTitle: - (a copyright notice under no title alone at its "
       "indent)\n"
       "winner: None (type 0)"},
  };
  ExpectDumpLines(cases);
}

// Verses are written as their author broke them: a stanza under its title, alone between blank
// lines or separators.
constexpr const char kStanza[] =
    "The Lamplighter\n"
    "He climbs the ladder every evening in the rain,\n"
    "And sets the little flames alight along the lane;\n"
    "The street below him shines with puddles wet and grey,\n"
    "He hums an old sea tune and slowly goes his way.\n";

TEST(ParagraphBreaks, VerseLines) {
  const WindowCase cases[] = {
      // Each line of the stanza ends its paragraph.
      {std::string(kStanza) + "\n",
       3,
       "3 0 VerseLines . VerseLines 0 VerseLines - - "
       "And sets the little flames alight along the lane;",
       "proposed by VerseLines: VerseLines (type 0)\n"
       "proposed by VerseLines: - (layout 0)\n"
       "proposed by VerseLines: VerseLines (ends paragraph)\n"
       "winner: VerseLines (type 0)"},
      {std::string(kStanza) + "\n",
       5,
       "5 0 VerseLines . VerseLines 0 VerseLines - - "
       "He hums an old sea tune and slowly goes his way.",
       "refused by ChangesOneALine: - (a run of plain lines with a line that ends a clause "
       "running on)\n"
       "proposed by VerseLines: VerseLines (type 0)\n"
       "proposed by VerseLines: - (layout 0)\n"
       "proposed by VerseLines: VerseLines (ends paragraph)\n"
       "winner: VerseLines (type 0)"},
      // The title over the stanza ends its paragraph there.
      {std::string(kStanza) + "\n",
       1, "1 0 None . None 0 TextAboveEnds - - The Lamplighter",
       "refused by TitleAtTop: TitleAtTop (a title's shape at the top, over a line of text)\n"
       "proposed by VerseLines: TextAboveEnds (ends paragraph)\n"
       "winner: None (type 0)"},
      // A separator line ends a run as a blank line does, and is a break of its own.
      {std::string(kStanza) + "%\nThe Ferry\n",
       5,
       "5 0 VerseLines . VerseLines 0 VerseLines - - "
       "He hums an old sea tune and slowly goes his way.",
       "proposed by VerseLines: VerseLines (type 0)\n"
       "proposed by VerseLines: - (layout 0)\n"
       "proposed by VerseLines: VerseLines (ends paragraph)\n"
       "proposed by SeparatorLine: TextAboveEnds (ends paragraph)\n"
       "winner: VerseLines (type 0)"},
      {std::string(kStanza) + "%\nThe Ferry\n",
       6, "6 0 SeparatorLine . None 0 SeparatorLine - - %",
       "proposed by SeparatorLine: SeparatorLine (type 0)\n"
       "proposed by SeparatorLine: SeparatorLine (ends paragraph)\n"
       "winner: SeparatorLine (type 0)"},
      // Lines opening with capitals (names) filled to their widest line are prose: they run on.
      {"Anna Lind keeps the lamps of the north quay and the oil store beside it,\n"
       "Lars Berg the lamps of the south quay and the two bridges over the river,\n"
       "Peter Holm the lamps of the old market and the streets that lead to it,\n"
       "Eva Strand the lamps along the harbour wall out to the end of the pier.\n"
       "\n",
       4, "4 0 None . None 0 - - - "
          "Eva Strand the lamps along the harbour wall out to the end o",
       "refused by VerseLines: - (lines opening with capitals filled to their widest "
       "line: prose, no verses)\n"
       "winner: None (type 0)"},
      // Names wrapped with each initial kept beside its name fill the lines as prose does.
      {"Many thanks to C. Jacquenet, R. Maglione, D. Thaler, T. Mrugalski,\n"
       "T. Reddy, S. Cheshire, M. Wasserman, C. Holmberg, A. Farrel,\n"
       "S. Farrel, B. Haberman, and P. Resnick for their review and comments.\n"
       "\n",
       3, "3 0 None . None 0 - - - "
          "S. Farrel, B. Haberman, and P. Resnick for their review and",
       "refused by ItemInSequence: - (an item's label with no item before it in its sequence)\n"
       "refused by VerseLines: - (lines opening with capitals filled to their widest line: "
       "prose, no verses)\n"
       "winner: None (type 0)"},
      // Lines each ending a sentence are a paragraph written one sentence a line.
      {"The Store\n"
       "The store opens at six.\n"
       "The keeper counts the cans.\n"
       "The ledger is signed at noon.\n"
       "\n",
       4, "4 0 None . None 0 - - - The ledger is signed at noon.",
       "refused by ChangesOneALine: - (a run of plain lines each ending a sentence: a paragraph "
       "written one sentence a line)\n"
       "refused by VerseLines: - (lines opening with capitals that end sentences more often than "
       "clauses: a paragraph written one sentence a line)\n"
       "winner: None (type 0)"},
  };
  ExpectDumpLines(cases);
}

TEST(ParagraphBreaks, ItemsInSequence) {
  const WindowCase cases[] = {
      {"The installer offers three kinds of mirror:\n"
       "a) the nearest mirror, found by asking each one in turn\n"
       "b) a mirror named on the command line\n"
       "c) the main site itself, which is slow at busy times\n",
       3, "3 3 ItemInSequence . None 0 - - - b) a mirror named on the command line",
       "proposed by ItemInSequence: ItemInSequence (type 3)\n"
       "winner: ItemInSequence (type 3)"},
      {"The choice is kept for the next run, unless the mirror of\n"
       "b) above is gone, in which case the installer asks again.\n",
       2, "2 0 None . None 0 - - - b) above is gone, in which case the installer asks again.",
       "refused by ItemInSequence: - (an item's label with no item before it in its sequence)\n"
       "winner: None (type 0)"},
  };
  ExpectDumpLines(cases);
}

}  // namespace
