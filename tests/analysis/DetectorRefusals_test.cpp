#include <gtest/gtest.h>

#include <string>

#include "support/AnalysedWindow.h"

// A detector that saw a line of its shape and turned it down says so under the line in --why,
// with the rule it refused and the check that failed: each row a window of text, the line
// looked at, its dump line and its --why lines (support/AnalysedWindow.h).

namespace {

TEST(DetectorRefusals, ARefusalNamesTheDetectorItsRuleAndTheCheck) {
  const WindowCase cases[] = {
      // ContentsTitle: a contents list's title with no list directly under it.
      {"Contents:\n"
       "\n"
       "  1. Opening hours\n"
       "  2. Keys\n"
       "\n"
       "The keeper opens the store.\n",
       1, "1 0 None . None 0 - - - Contents:",
       "refused by ContentsTitle: - (a contents list's title that opens no list under it)\n"
       "winner: None (type 0)"},
      // TitleUnderRuleOfEquals: a title under a rule of '=' that does not cross the page.
      {"The text of the first section ends here.\n"
       "\n"
       "====================\n"
       "Opening a session\n"
       "\n"
       "The session opens when the keeper comes.\n",
       4, "4 0 None . None 0 - - - Opening a session",
       "refused by TitleUnderRuleOfEquals: TitleUnderRuleOfEquals (a line under a rule of '=' "
       "too short to cross the page)\n"
       "winner: None (type 0)"},
      // TitleInBox: a bottom row under words between marks, with no top row over them.
      {"Text above the box.\n"
       "\n"
       "*  The Harbour Notes  *\n"
       "***********************\n"
       "\n"
       "Text below the box.\n",
       4, "4 0 BoxEdge | BoxEdge 10 - - - ***********************",
       "refused by TitleInBox: BoxedTitle (words between a box's marks with no like row over "
       "them set apart)\n"
       "proposed by Underline: BoxEdge (type 0)\n"
       "proposed by Underline: - (layout 10)\n"
       "proposed by LayoutMarkReview: - (layout 10)\n"
       "winner: BoxEdge (type 0)"},
      // CommandsOneALine: commands of a keyword and a number, then a line of words.
      {"Send these to the tracker.\n"
       "\n"
       "retitle 123456 new title\n"
       "severity 123456 important\n"
       "please close it\n"
       "\n"
       "The end.\n",
       5, "5 0 None . None 0 - - - please close it",
       "refused by CommandsOneALine: ControlCommands (commands of a keyword and a number, a "
       "line among them of another shape or indent)\n"
       "winner: None (type 0)"},
      // CommandsOneALine: one such command over a closing word.
      {"Send these to the tracker.\n"
       "\n"
       "retitle 123456 new title\n"
       "thanks\n"
       "\n"
       "The end.\n",
       4, "4 0 None . None 0 - - - thanks",
       "refused by CommandsOneALine: ControlCommands (one command of a keyword and a number "
       "over a closing word: commands one a line are two or more)\n"
       "winner: None (type 0)"},
      // CommentOverCommand: a script's comment over a line of words.
      {"The keeper's notes.\n"
       "\n"
       "# Start the lamps\n"
       "the lamps are lit at dusk\n"
       "\n"
       "The end of the notes.\n",
       4, "4 0 None . None 0 - - - the lamps are lit at dusk",
       "refused by CommentOverCommand: CommentOverCommand (a script's comment over a last line "
       "that is no command of a script at its indent)\n"
       "winner: None (type 0)"},
      // TitleAtTop: a title's shape over a line of text; the block's end takes it whole.
      {"The Keeper's Handbook\n"
       "The keeper hands out the keys of the store each morning.\n"
       "\n"
       "The end.\n",
       1, "1 111 TitleAtTop . Heading 0 - o1 - - The Keeper's Handbook",
       "refused by TitleAtTop: TitleAtTop (a title's shape at the top, over a line of text)\n"
       "proposed by TitleOverBlock: TitleAtTop (type 111)\n"
       "proposed by TitleOverBlock: - (layout 0)\n"
       "winner: TitleAtTop (type 111)"},
      // ChangelogEntry: an entry line that no maintainer's line closes.
      {"cscope (15.8b-3) unstable; urgency=medium\n"
       "\n"
       "  * Fixed the keys.\n"
       "\n"
       "The end of the notes.\n",
       1, "1 0 None . None 0 - - - cscope (15.8b-3) unstable; urgency=medium",
       "refused by NumberedHeading: - (a number after the first word, and numbers after a word "
       "are off)\n"
       "refused by ChangelogEntry: - (too few of the document's changelog entries are closed by "
       "a maintainer's line, and fewer than 2 lines of a date and an author head them)\n"
       "winner: None (type 0)"},
      // CommentLine: a line behind the comment mark the document stands behind, set in from
      // the margin.
      {"#======================= Opening Hours =======================\n"
       "# The hour the store opens, on a 24-hour clock.\n"
       "open = 9\n"
       "   # Before nine the doors stay locked.\n"
       "\n"
       "# The hour it closes.\n"
       "close = 17\n"
       "\n"
       "#======================= Lending Rules =======================\n"
       "# How long a member may keep a box.\n"
       "weeks = 4\n",
       4, "4 0 None | Score 6 - - - # Before nine the doors stay locked.",
       "refused by CommentLine: CommentLine (a line behind the document's comment mark, set in "
       "from the margin)\n"
       "refused by CommentOverCommand: CommentOverCommand (a script's comment over a last line "
       "that is no command of a script at its indent)\n"
       "proposed by LayoutMarkReview: - (layout 6)\n"
       "winner: None (type 0)"},
      // QuotedText: a '>' that ends an arrow.
      {"The keeper counts the keys.\n"
       "\n"
       "==> the keeper is here\n"
       "\n"
       "The end of the notes.\n",
       3, "3 0 None | SourceLine 10 - - - ==> the keeper is here",
       "refused by QuotedText: - (a '>' after an arrow or a tag, no quotation mark)\n"
       "proposed by CodeSample: - (layout 10)\n"
       "proposed by LayoutMarkReview: - (layout 10)\n"
       "winner: None (type 0)"},
      // CommentedCommands: a commented-out command under a line of words.
      {"The keeper counts the keys.\n"
       "\n"
       "the keeper says\n"
       "# make install\n"
       "\n"
       "The end of the notes.\n",
       4, "4 0 None . None 0 - - - # make install",
       "refused by MarkedTitle: - (a title mark at the margin of a document that marks no "
       "titles so)\n"
       "refused by CommentedCommands: - (a commented-out command under a line that is none)\n"
       "winner: None (type 0)"},
      // IntroducedExample: a sentence under the line that introduces an example.
      {"For example:\n"
       "\n"
       "    The keeper reads this as prose, and it goes on like a sentence.\n"
       "\n"
       "The end.\n",
       3, "3 0 None . None 0 - - - The keeper reads this as prose, and it goes on like a se",
       "refused by IntroducedExample: - (under an example or its introduction, a line that "
       "reads as prose or opens a paragraph)\n"
       "winner: None (type 0)"},
      // TitleUnderRule: a title centred under a closing rule, with a line of text directly
      // under it.
      {"The text of the lesson before ends here, and the keeper closes the store\n"
       "at six every evening, when the last of the keepers has gone home.\n"
       "\n"
       "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n"
       "                            Carrying the Boxes\n"
       "  The keeper carries each box with both hands.\n"
       "\n"
       "The end.\n",
       5, "5 0 None | Score 1 - - - Carrying the Boxes",
       "refused by TitleUnderRule: TitleUnderRule (a title centred under a closing rule, with a "
       "line directly under it)\n"
       "proposed by LayoutMarkReview: - (layout 1)\n"
       "winner: None (type 0)"},
      // LongToShort: a short line under a long one, both rows of a list of two columns, in a
      // document with no blank lines between its paragraphs.
      {"The keepers of the store, with the addresses the ledger holds for each of them:\n"
       "Ann Barrow                          ann.barrow@keepers.store.example.org\n"
       "Bob Keel                            bob@store.org\n"
       "Cid Lamb                            cid.lamb@keepers.store.example.org\n"
       "Dee Marsh                           dee@store.org\n"
       "Eve Nash                            eve.nash@keepers.store.example.org\n"
       "The ledger is kept in the hall of the store, by the door, with the keys.\n",
       3, "3 0 None | Score 9 - - - Bob Keel bob@store.org",
       "refused by LongToShort: AfterShortLine (a short line under a long one, both of a "
       "laid-out block)\n"
       "proposed by LayoutMarkReview: - (layout 9)\n"
       "proposed by TwoColumnList: - (layout 9)\n"
       "winner: None (type 0)"},
      // AnnouncedLines: lines under a colon that fill a width.
      {"Notes:\n"
       "\n"
       "   the keeper hands out the keys of the store each morning at the hall and\n"
       "   then goes home.\n"
       "\n"
       "The end.\n",
       4, "4 0 None . None 0 - - - then goes home.",
       "refused by AnnouncedLines: - (lines announced by a colon, filled to a width)\n"
       "winner: None (type 0)"},
      // NameOverBlock: a name over a block set in, in a document of paragraphs at the margin
      // that names no other part so.
      {"The keeper opens the store each morning\n"
       "and hands out the keys of the hall.\n"
       "\n"
       "The keeper closes the store at night\n"
       "and counts the keys on their hooks.\n"
       "\n"
       "Examples\n"
       "\n"
       "    keeper -v ledger\n"
       "    keeper -q\n"
       "\n"
       "The keeper writes the day in the ledger\n"
       "before the lamps are lit.\n",
       7, "7 0 None . None 0 - - - Examples",
       "refused by NameOverBlock: NameOverBlock (a name at the margin over a block set in, and "
       "the document names too few of its sections so)\n"
       "winner: None (type 0)"},
  };
  ExpectDumpLines(cases);
}

// The entries of a document that hangs its paragraphs at column 10, each entry a word with
// its text at that column, then tail.
std::string HangingEntriesThen(const std::string& tail) {
  const char* const entries[][3] = {
      {"alpha", "The keeper hands out the keys of the store each morning at the",
       "hall, and he counts them again each evening."},
      {"beta", "The clerk writes each key in the ledger by the door of the",
       "hall, and signs the page when the store closes."},
      {"gamma", "The porter carries the boxes up from the yard to the shelves",
       "of the store, three at a time."},
      {"delta", "The guard walks round the store at night with a lamp and",
       "a bell, and rings it at every hour."},
      {"epsilon", "The cook makes the meals of the staff in the kitchen behind",
       "the hall, at noon and at six."},
      {"zeta", "The cleaner sweeps the floors of the store each evening after",
       "the doors are locked."},
  };
  std::string text = "The staff of the store, and what each of them does:\n\n";
  for (const auto& entry : entries) {
    std::string label = entry[0];
    label.resize(10, ' ');
    text += label + entry[1] + "\n          " + entry[2] + "\n\n";
  }
  return text + tail;
}

// Refusals that read the hanging positions of a document that hangs its paragraphs: each row's
// line, under the entries (line 21), is of a detector's shape and turned down.
TEST(DetectorRefusals, ARefusalUnderHangingEntriesNamesItsRule) {
  const WindowCase cases[] = {
      // FixedHangingPositions: a stroke of a drawing before the hanging position.
      {HangingEntriesThen("|         the hall of the store\n+---------+\n\nThe end.\n"),
       21, "21 0 OpensDrawing | OpensDrawing 7 - - - | the hall of the store",
       "refused by FixedHangingPositions: HangingPosition (a stroke or a mark of a drawing "
       "before a hanging position)\n"
       "proposed by OneLineEntry: AlignedEntryHangs (type 160)\n"
       "proposed by JoinDrawingOpening: OpensDrawing (type 0)\n"
       "proposed by JoinDrawingOpening: - (layout 7)\n"
       "winner: OpensDrawing (type 0)"},
      // OneLineEntry: a bracketed label of one line, under entries whose labels are words.
      {HangingEntriesThen("[1]  The keys are counted twice a day.\n\nThe end.\n"),
       21, "21 0 None . None 0 - - - [1] The keys are counted twice a day.",
       "refused by OneLineEntry: OneLineEntryHangs (a bracketed label with no hanging entry "
       "above laid out alike)\n"
       "winner: None (type 0)"},
  };
  ExpectDumpLines(cases);
}

// The gates that a title meets before its detector reads it whole: each row a line of a
// detector's shape that a whole-document verdict or a neighbour turned down, in any script.
TEST(DetectorRefusals, AGateNamesItsDetectorAndItsRule) {
  const std::string body =
      "The keeper hands out the keys of the store to the staff each morning, and he\n"
      "counts them again when the store closes in the evening so that none are lost.\n";
  const WindowCase cases[] = {
      // NumberedHeading: a numbered title in Cyrillic, in a document that expects no numbered
      // headings, as its Latin twin below.
      {body + "\n1. Открытие магазина\n\n" + body + "\n2. Ключи хранителя\n\n" + body,
       4, "4 0 None . None 0 - - - 1. Открытие магазина",
       "refused by NumberedHeading: NumberedHeading (a number before a title, and numbered "
       "headings are not expected)\n"
       "winner: None (type 0)"},
      {body + "\n1. Opening the store\n\n" + body + "\n2. Keys of the keeper\n\n" + body,
       4, "4 0 None . None 0 - - - 1. Opening the store",
       "refused by NumberedHeading: NumberedHeading (a number before a title, and numbered "
       "headings are not expected)\n"
       "winner: None (type 0)"},
      // Underline: a row of '^' shorter than the title over it.
      {body + "\nCounting the Keys Again\n^^^^^^^\n\n" + body,
       5, "5 0 None . None 0 - - - ^^^^^^^",
       "refused by Underline: UnderlinedHeading (a row of one mark under a line of another "
       "width, or not set apart)\n"
       "winner: None (type 0)"},
      // CapitalisedHeading and MarginTitleAbove: a title in capitals at the margin over its
      // body set in, under a line of text.
      {body + "DATA TRANSFER\n\n    The data is sent in blocks of the keeper's own size.\n\n" +
           body,
       3, "3 0 None . None 0 - - - DATA TRANSFER",
       "refused by CapitalisedHeading: CapitalisedHeading (a title in capitals under a line of "
       "text, set apart by no blank line)\n"
       "refused by MarginTitleAbove: MarginTitleAbove (a title in capitals at the margin over "
       "its body, with no blank line above it)\n"
       "winner: None (type 0)"},
      // TitleOverBlock: a title's shape over a line that goes on in small letters.
      {"The Keeper's Handbook\nof the store goes on here in small letters\n\n" + body,
       1, "1 0 None . None 0 - - - The Keeper's Handbook",
       "refused by TitleAtTop: TitleAtTop (a title's shape at the top, over a line of text)\n"
       "refused by TitleOverBlock: - (a title's shape, but a line of its block goes on with no "
       "title)\n"
       "winner: None (type 0)"},
      // IntroductionAbove: the first line, ending in a colon, is a contents list's title.
      {"Table of contents:\n\n  1. Opening hours\n  2. Keys\n\n" + body,
       1, "1 0 None . None 0 - - - Table of contents:",
       "refused by ContentsTitle: - (a contents list's title that opens no list under it)\n"
       "refused by IntroductionAbove: TitleAtTop (a title ending in a colon that a contents "
       "list goes by: left to its list)\n"
       "winner: None (type 0)"},
      // ManualSectionName: a section's name in other case over text set in, in a document that
      // does not open as a manual page.
      {body + "\nDescription\n       The keeper hands out the keys.\n\n" + body,
       4, "4 0 None . None 0 - - - Description",
       "refused by ManualSectionName: - (a section's name in other case, and the document does "
       "not open as a manual page)\n"
       "winner: None (type 0)"},
      // OutlineHeading: an outline mark in a document whose marks set out no outline.
      {"* Keys\n\n" + body + "\n* Locks\n\n" + body + "\n*** Lamps\n\n" + body,
       1, "1 0 None . None 0 - - - * Keys",
       "refused by OutlineHeading: - (an outline mark of depth 1, deeper than the outline (0))\n"
       "winner: None (type 0)"},
      // ManualSubsectionName: a subsection's name of a manual page directly under a line of
      // text, which names no section.
      {"NAME\n       box - keep the boxes of the store\n\n"
       "SYNOPSIS\n       box [options] name\n\n"
       "DESCRIPTION\n       The box program hands out the boxes of the store each morning.\n"
       "   Valid Names\n       Historically, a box was named by its keeper.\n\n"
       "NOTES\n   Old Boxes\n       The old boxes are kept in the hall.\n\n"
       "SEE ALSO\n       ledger(1)\n",
       9, "9 0 None . None 0 - - - Valid Names",
       "refused by ManualSubsectionName: - (a subsection's name under a line of text that names "
       "no section)\n"
       "winner: None (type 0)"},
      // QuestionOverLines: a question's last line over a blank line, under no title.
      {"Why does the keeper count the keys of the store each evening when\nhe closes?\n\n" +
           body,
       2, "2 0 None . None 0 - - - he closes?",
       "refused by QuestionOverLines: - (the last line of a question over a blank line, its "
       "block above no title over lines)\n"
       "winner: None (type 0)"},
  };
  ExpectDumpLines(cases);
}

// A document of four numbered chapters under its title, then text, set out as the whole
// document's verdicts (numbered headings expected, no "simple" file) let the detectors of the
// lines after it read them.
std::string Chapters(int first, int last) {
  std::string text;
  for (int n = first; n <= last; ++n)
    text += std::to_string(n) + ". Keeping\n\n"
            "The keeper hands out the boxes of the store each morning at the hall,\n"
            "one box to each member who has signed the ledger by the door.\n\n";
  return text;
}

std::string NumberedChaptersThen(const std::string& tail) {
  return "Rules of the Box Store\n\n" + Chapters(1, 4) + tail;
}

// Refusals that read the verdicts of a document with an outline: each row's line, past the
// numbered chapters (line 23 onwards), is of a detector's shape and turned down.
TEST(DetectorRefusals, ARefusalUnderAnOutlineNamesItsCheck) {
  const std::string body = "The keeper locks the doors of the store at six every evening.\n";
  const WindowCase cases[] = {
      // AppendixHeading: a lettered label whose title opens in small letters.
      {NumberedChaptersThen("A. table of charges\n\n" + body),
       23, "23 0 None . None 0 - - - A. table of charges",
       "refused by AppendixHeading: - (a lettered label whose title opens with no capital)\n"
       "winner: None (type 0)"},
      // AppendixHeading: a lettered label out of the order of the appendices.
      {NumberedChaptersThen("C. Table of charges\n\n" + body),
       23, "23 0 None . None 0 - - - C. Table of charges",
       "refused by AppendixHeading: - (a lettered label out of the order of the appendices, and "
       "no word names it an appendix)\n"
       "refused by ItemInSequence: - (an item's label with no item before it in its sequence)\n"
       "winner: None (type 0)"},
      // JoinIntoHeading: a line under a numbered title, away from its title's column.
      {NumberedChaptersThen("5. Keeping the boxes of the store and the keys of the\ndoors\n\n" +
                            body),
       24, "24 0 None . None 0 - - - doors",
       "refused by JoinIntoHeading: - (under a heading, away from its title's column)\n"
       "winner: None (type 0)"},
      // JoinIntoHeading: a line set one column past the title's column.
      {NumberedChaptersThen("5. Keeping the boxes of the\n    store dry\n\n" + body),
       24, "24 0 None . None 0 - - - store dry",
       "refused by JoinIntoHeading: - (by a heading's title column, opening neither in small "
       "letters at the column nor in capitals under capitals: the body under the heading, no "
       "part of its title)\n"
       "winner: None (type 0)"},
      // MarkedCapitalsAbove: capitals behind an item's mark, ending in a colon.
      {NumberedChaptersThen("- LOCKS:\n\n" + body),
       23, "23 210 Bullet . Bullet 0 - - - - LOCKS:",
       "proposed by Bullet: Bullet (type 210)\n"
       "proposed by Bullet: - (layout 0)\n"
       "refused by MarkedCapitalsAbove: MarkedCapitalsAbove (capitals behind an item's mark "
       "that end in a colon: an item that introduces the text below)\n"
       "winner: Bullet (type 210)"},
      // MarkedCapitalsAbove: capitals behind an item's mark, over another item.
      {NumberedChaptersThen("- LOCKS\n\n- " + body),
       23, "23 210 Bullet . Bullet 0 - - - - LOCKS",
       "proposed by Bullet: Bullet (type 210)\n"
       "proposed by Bullet: - (layout 0)\n"
       "refused by MarkedCapitalsAbove: MarkedCapitalsAbove (capitals behind an item's mark "
       "over another item)\n"
       "winner: Bullet (type 210)"},
      // BulletContinuation: a line under a bullet, set out left of the bullet's mark.
      {NumberedChaptersThen("  - The keeper hands out the boxes of the store each morning at "
                            "the hall,\n one box to each member.\n\n" + body),
       24, "24 0 None . None 0 - - - one box to each member.",
       "refused by BulletContinuation: - (under a bullet, set out left of it)\n"
       "winner: None (type 0)"},
      // HangingByIndent: a line set in under a label, where hanging paragraphs are not looked
      // for.
      {NumberedChaptersThen("  * The keeper hands out the boxes of the store each morning at "
                            "the hall,\n    one box to each member.\n\n" + body),
       24, "24 0 None . None 0 - - - one box to each member.",
       "refused by HangingByIndent: - (set in under a label, and hanging paragraphs are not "
       "looked for)\n"
       "winner: None (type 0)"},
      // NumberedRow: a row of columns headed by a number, inside a contents list.
      {"Contents\n\n"
       "   1      Keeping the boxes      3\n"
       "   2      Keeping the keys       4\n"
       "   3      Keeping the ledger     5\n\n" +
           NumberedChaptersThen(body),
       3, "3 151 NumberedHeading . Heading 0 ContentsEntryAlone - - 1 Keeping the boxes 3",
       "refused by NumberedRow: NumberedRow (a numbered row inside a contents list)\n"
       "proposed by NumberedHeading: NumberedHeading (type 151)\n"
       "proposed by NumberedHeading: - (layout 0)\n"
       "winner: NumberedHeading (type 151)"},
      // CodeSample: one line of program source among more than thirty lines of text, in a
      // document that therefore expects no code samples.
      {NumberedChaptersThen("    x = y + 1;\n\n" + Chapters(5, 8)),
       23, "23 0 None . None 0 - - - x = y + 1;",
       "refused by CodeSample: - (a line of program source, and the document expects no code "
       "samples)\n"
       "winner: None (type 0)"},
      // ShortLine: a short line that breaks a sentence off, which the line under it goes on
      // with.
      {NumberedChaptersThen("The keeper hands out the boxes of the store each morning at the "
                            "hall,\nand he counts the boxes again in\nthe evening when the "
                            "store closes so that none of the boxes are lost.\n\n" + body),
       24, "24 0 None . None 0 - - - and he counts the boxes again in",
       "refused by ShortLine: - (a short line that breaks a sentence off, which the line under "
       "it goes on with)\n"
       "winner: None (type 0)"},
      // OpenCode: a line of text under a comment left open, across a blank line.
      {NumberedChaptersThen("    /* the keeper's note on the boxes\n\n" + body),
       25, "25 0 None . None 0 - - - The keeper locks the doors of the store at six every evening",
       "refused by OpenCode: - (under program source left open, a line that goes on with no "
       "code of it, or after too many blank lines)\n"
       "winner: None (type 0)"},
  };
  ExpectDumpLines(cases);
}

}  // namespace

// A message of a mailbox opens with its "From " line over its header: the header's "Date:"
// dates the message, and shows no manual's front matter whose title would be the "From " line.
TEST(DetectorRefusals, DateOfAMailHeaderTitlesNoLineAbove) {
  const std::string message =
      "From keeper Thu Feb 23 23:20:38 1995\n"
      "From: anna@store.example\n"
      "Date: Fri Feb 24 13:40:45 1995\n"
      "Subject: So you want to borrow a box from the store\n"
      "Message-ID: <keeper-note1@store.example>\n"
      "\n"
      "The store lends its boxes to every member who has signed the ledger\n"
      "by the door.  The keeper hands them out at the hall each morning.\n"
      "\n"
      "A member may keep a box for four weeks, and may ask for another week\n"
      "when no other member has asked for it.  The keeper writes each loan\n"
      "into the ledger, with the day the box is due back at the store.\n"
      "\n"
      "The boxes come in three sizes, and the keeper will help any member\n"
      "who is not sure which of them will hold what the member wants to\n"
      "store in it.  The largest boxes are kept in the back room.\n";
  const WindowCase cases[] = {
      {message, 1, "1 0 None . None 0 - - - From keeper Thu Feb 23 23:20:38 1995",
       "refused by TitleAtTop: TitleAtTop (a title's shape at the top, over a line of text)\n"
       "winner: None (type 0)"},
      {message, 3, "3 0 None | MailHeader 7 - - - Date: Fri Feb 24 13:40:45 1995",
       "refused by TitleOverFrontMatter: - (a date line of a mail header, under another of its "
       "lines)\n"
       "proposed by LayoutMarkReview: - (layout 7)\n"
       "proposed by MailHeaderBlock: - (layout 7)\n"
       "winner: None (type 0)"},
  };
  ExpectDumpLines(cases);
}

// A GNU-style ChangeLog heads each entry with its date, its author and the author's address at
// the margin, the date in ISO form or as a clock writes it (its zone and its day and month in
// any language): each such line heads its entry. One such line alone is no changelog.
TEST(DetectorRefusals, DateAuthorAndAddressHeadTheEntriesOfAChangeLog) {
  const std::string changeLog =
      "2023-01-11  Anna Lind  <anna@store.example>\n"
      "\n"
      "\t* ledger.c (open_ledger): Open the ledger read-only when asked.\n"
      "\n"
      "Mon Mar 21 21:58:11 PST 1994 Per Berg  <per@store.example>\n"
      "\n"
      "\t* keys.c (hand_out): Count the keys handed out.\n";
  const std::string note =
      "2023-01-11  Anna Lind  <anna@store.example>\n"
      "\n"
      "The keeper wrote this note for the members of the store, and it tells them\n"
      "where the ledger is kept and when the store opens each morning.\n";
  const WindowCase cases[] = {
      {changeLog, 1,
       "1 131 ChangelogEntry . Heading 0 - o1 - - 2023-01-11 Anna Lind <anna@store.example>",
       "refused by NumberedHeading: NumberedHeading (a number before a title, and numbered "
       "headings are not expected)\n"
       "proposed by ChangelogEntry: ChangelogEntry (type 131)\n"
       "proposed by ChangelogEntry: - (layout 0)\n"
       "winner: ChangelogEntry (type 131)"},
      {changeLog, 5,
       "5 131 ChangelogEntry . Heading 0 - o1 - - Mon Mar 21 21:58:11 PST 1994 Per Berg "
       "<per@store.example>",
       "proposed by ChangelogEntry: ChangelogEntry (type 131)\n"
       "proposed by ChangelogEntry: - (layout 0)\n"
       "winner: ChangelogEntry (type 131)"},
      {note, 1, "1 0 None . None 0 - - - 2023-01-11 Anna Lind <anna@store.example>",
       "refused by NumberedHeading: NumberedHeading (a number before a title, and numbered "
       "headings are not expected)\n"
       "refused by ChangelogEntry: - (too few of the document's changelog entries are closed by "
       "a maintainer's line, and fewer than 2 lines of a date and an author head them)\n"
       "winner: None (type 0)"},
  };
  ExpectDumpLines(cases);
}
