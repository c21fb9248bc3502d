#include "analysis/CodeListings.h"

#include <gtest/gtest.h>

#include <string>

#include "support/AnalysedWindow.h"

// The code detectors that weigh a run of lines alone between blank lines, decided on a few
// lines (support/AnalysedWindow.h): each case a window of text, the line of it looked at and
// that line's dump line, its runs of blanks made one. The cases stand on both sides of what a
// detector counts.

namespace {

TEST(CodeListings, StackTrace) {
  const std::string oneFrame =
      "The program stopped with this report.\n"
      "\n"
      "Traceback (most recent call last):\n"
      "File \"/usr/lib/keeper/main.py\", line 17, in main\n"
      "ValueError: no oil left\n"
      "\n"
      "The store was empty that night.\n";
  const WindowCase cases[] = {
      // Two frames under the error's heading and over the error.
      {"The program stopped with this report.\n"
       "\n"
       "Traceback (most recent call last):\n"
       "File \"/usr/lib/keeper/main.py\", line 17, in main\n"
       "File \"/usr/lib/keeper/lamps.py\", line 40, in light\n"
       "ValueError: no oil left\n"
       "\n"
       "The store was empty that night.\n",
       4,
       "4 0 StackTrace | StackTrace 10 - - - "
       "File \"/usr/lib/keeper/main.py\", line 17, in main",
       "proposed by StackTrace: StackTrace (type 0)\n"
       "proposed by StackTrace: - (layout 10)\n"
       "winner: StackTrace (type 0)"},
      // One frame is a sentence that names a file.
      {oneFrame, 4,
       "4 0 None . None 0 - - - File \"/usr/lib/keeper/main.py\", line 17, in main", ""},
      // Its last line says why the detector turned the piece down.
      {oneFrame, 5, "5 0 None . None 0 - - - ValueError: no oil left",
       "refused by StackTrace: StackTrace (one frame of a stack trace: a trace has two or more)\n"
       "winner: None (type 0)"},
      // Two lines over the frames are text, no heading of the trace.
      {"The program stopped with this report.\n"
       "\n"
       "The keeper ran the program at night\n"
       "Traceback (most recent call last):\n"
       "File \"/usr/lib/keeper/main.py\", line 17, in main\n"
       "File \"/usr/lib/keeper/lamps.py\", line 40, in light\n"
       "ValueError: no oil left\n"
       "\n"
       "The store was empty that night.\n",
       5, "5 0 None . None 0 - - - File \"/usr/lib/keeper/main.py\", line 17, in main", ""},
  };
  ExpectDumpLines(cases);
}

TEST(CodeListings, CommandsOneALine) {
  const WindowCase cases[] = {
      // Two commands of a keyword and a number, and the closing word.
      {"Send these lines to the tracker's control address.\n"
       "\n"
       "retitle 123456 lamps go out early\n"
       "severity 123456 important\n"
       "thanks\n"
       "\n"
       "The tracker answers each of them.\n",
       3, "3 0 ControlCommands | ControlCommands 10 - - - retitle 123456 lamps go out early",
       "refused by NumberedHeading: - (a number after the first word, and numbers after a "
       "word are off)\n"
       "proposed by CommandsOneALine: ControlCommands (type 0)\n"
       "proposed by CommandsOneALine: - (layout 10)\n"
       "winner: ControlCommands (type 0)"},
      // One is no list of commands.
      {"Send these lines to the tracker's control address.\n"
       "\n"
       "severity 123456 important\n"
       "thanks\n"
       "\n"
       "The tracker answers each of them.\n",
       3, "3 0 None . None 0 - - - severity 123456 important",
       "refused by NumberedHeading: - (a number after the first word, and numbers after a "
       "word are off)\n"
       "winner: None (type 0)"},
      // After a prompt, with the output between the commands.
      {"Build it with these commands.\n"
       "\n"
       "$ ./configure\n"
       "checking for a compiler... yes\n"
       "$ make\n"
       "\n"
       "The program is then in the folder.\n",
       4, "4 0 PromptedCommands | PromptedCommands 10 - - - checking for a compiler... yes",
       "proposed by CommandsOneALine: PromptedCommands (type 0)\n"
       "proposed by CommandsOneALine: - (layout 10)\n"
       "winner: PromptedCommands (type 0)"},
  };
  ExpectDumpLines(cases);
}

TEST(CodeListings, CommentOverCommand) {
  const WindowCase cases[] = {
      {"Count the lines of every log like this.\n"
       "\n"
       "# Count the lines of every log.\n"
       "awk 'END { print NR }' *.log\n"
       "\n"
       "The count is printed at the end.\n",
       3, "3 0 CommentOverCommand | CommentOverCommand 10 - - - # Count the lines of every log.",
       "refused by MarkedTitle: - (a title mark at the margin of a document that marks no "
       "titles so)\n"
       "proposed by CommentOverCommand: CommentOverCommand (type 0)\n"
       "proposed by CommentOverCommand: - (layout 10)\n"
       "winner: CommentOverCommand (type 0)"},
      // Text over the command is no comment of a script.
      {"Count the lines of every log like this.\n"
       "\n"
       "Count the lines of every log.\n"
       "awk 'END { print NR }' *.log\n"
       "\n"
       "The count is printed at the end.\n",
       3, "3 0 None . None 0 - - - Count the lines of every log.", ""},
  };
  ExpectDumpLines(cases);
}

TEST(CodeListings, ListingsBetweenFences) {
  static constexpr char kTicked[] =
      "Light the lamp so.\n"
      "\n"
      "```sh\n"
      "lamp --light\n"
      "\n"
      "lamp --dim\n"
      "```\n"
      "\n"
      "The lamp then burns low.\n";
  const WindowCase cases[] = {
      // A listing between fences of backticks: a line of it, and the closing fence, which
      // also notes that it closed a listing.
      {kTicked, 4, "4 0 TickedListing | TickedListing 10 - - - lamp --light",
       "refused by CommandLines: - (a program call under a line that is no program call at its "
       "indent)\n"
       "proposed by TickedListing: TickedListing (type 0)\n"
       "proposed by TickedListing: - (layout 10)\n"
       "winner: TickedListing (type 0)"},
      {kTicked, 5, "5 1 BlankLine | TickedListing 10 - - -",
       "proposed by BlankLine: BlankLine (type 1)\n"
       "proposed by TickedListing: - (layout 10)\n"
       "winner: BlankLine (type 1)"},
      {kTicked, 7, "7 0 TickedListing | TickedListing 10 - - L ```",
       "proposed by TickedListing: TickedListing (type 0)\n"
       "proposed by TickedListing: - (layout 10)\n"
       "proposed by TickedListing: - (facts)\n"
       "proposed by LayoutMarkReview: - (layout 10)\n"
       "winner: TickedListing (type 0)"},
      // Changes between two fences of one rule.
      {"Change the call so.\n"
       "\n"
       "----------------\n"
       "-light(oil, 3);\n"
       "+light(lamp->oil);\n"
       "----------------\n"
       "\n"
       "The lamp then finds its own oil.\n",
       4, "4 0 FencedListing | SourceLine 10 - - - -light(oil, 3);",
       "refused by NumberedHeading: - (a number after the first word, and numbers after a "
       "word are off)\n"
       "proposed by CodeSample: - (layout 10)\n"
       "proposed by LayoutMarkReview: - (layout 10)\n"
       "proposed by FencedListing: FencedListing (type 0)\n"
       "proposed by FencedListing: - (layout 10)\n"
       "winner: FencedListing (type 0)"},
      // Changes between two fences of a rule of another mark.
      {"Change the call so.\n"
       "\n"
       "^^^^^^^^^^^^^^^^\n"
       "-light(oil, 3);\n"
       "+light(lamp->oil);\n"
       "^^^^^^^^^^^^^^^^\n"
       "\n"
       "The lamp then finds its own oil.\n",
       4, "4 0 FencedListing | SourceLine 10 - - - -light(oil, 3);",
       "refused by NumberedHeading: - (a number after the first word, and numbers after a "
       "word are off)\n"
       "proposed by CodeSample: - (layout 10)\n"
       "proposed by LayoutMarkReview: - (layout 10)\n"
       "proposed by FencedListing: FencedListing (type 0)\n"
       "proposed by FencedListing: - (layout 10)\n"
       "winner: FencedListing (type 0)"},
      // One line between two rows of such a mark is the title they frame, whatever it holds.
      {"The keeper wrote this.\n"
       "\n"
       "^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^\n"
       "* Quick start - lamps/oil\n"
       "^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^\n"
       "\n"
       "Download the lamp and light it.\n",
       4, "4 112 FramedTitle . Heading 0 - o1 FramedTitle F * Quick start - lamps/oil",
       "refused by OutlineHeading: - (an outline mark of depth 1, deeper than the outline (0))\n"
       "proposed by Underline: FramedTitle (type 112)\n"
       "proposed by Underline: - (layout 0)\n"
       "proposed by Underline: - (facts)\n"
       "proposed by PlanLineOutline: FramedTitle (outline 1)\n"
       "winner: FramedTitle (type 112)"},
      // A row of backticks as wide as a box is its edge, no fence of a listing.
      {"``````````````````````````````\n"
       "*                            *\n"
       "*   The Lamp Keeper v1.0     *\n"
       "*                            *\n"
       "``````````````````````````````\n"
       "\n"
       "The keeper lights the lamps.\n",
       3, "3 0 None | Score 7 - - - * The Lamp Keeper v1.0 *",
       "refused by OutlineHeading: - (an outline mark of depth 1, deeper than the outline (0))\n"
       "proposed by LayoutMarkReview: - (layout 7)\n"
       "winner: None (type 0)"},
      // Lines between a rule and a rule that repeats it, directly under a drawing's box.
      {"The message is carried so.\n"
       "\n"
       "            ----------\n"
       "  From ==>  | Remove |\n"
       "            ----------\n"
       "                ||\n"
       "                \\/\n"
       "            ----------\n"
       "            | Impose |  ==> To\n"
       "            ----------\n"
       "\n"
       "The message then arrives.\n",
       6, "6 0 None | FencedByRules 10 - - - ||",
       "proposed by LayoutMarkReview: - (layout 8)\n"
       "proposed by FencedByRules: - (layout 10)\n"
       "winner: None (type 0)"},
  };
  ExpectDumpLines(cases);
}

}  // namespace
