#include <gtest/gtest.h>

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
       "a maintainer's line)\n"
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
  };
  ExpectDumpLines(cases);
}

}  // namespace
