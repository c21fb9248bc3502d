#include "analysis/CommentTitles.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/AnalysedWindow.h"

// A configuration file explained by its comments stands behind its comment mark: its titles
// stand there too, and its comment lines keep their lines.

namespace {

// The settings of a store's keeper, explained by comments, with a banner, a framed title and
// a title in capitals between bare marks (lines 4, 14 and 20).
const std::string kKeeperSettings =
    "# The settings of the box store's keeper. Each is read at start-up;\n"
    "# a change takes effect when the keeper starts again.\n"
    "#\n"
    "#======================= Opening Hours =======================\n"
    "[hours]\n"
    "\n"
    "# The hour the store opens, on a 24-hour clock.\n"
    "   open = 9\n"
    "\n"
    "# The hour it closes.\n"
    "   close = 17\n"
    "\n"
    "#############################################\n"
    "# Lending Rules\n"
    "#############################################\n"
    "# How long a member may keep a box.\n"
    "   weeks = 4\n"
    "\n"
    "#\n"
    "# LEDGER\n"
    "#\n"
    "# Where the ledger is kept.\n"
    "   ledger = /srv/store/ledger\n";

// Prose about the store, with the same banner in a sample of its settings: the document does
// not stand behind the mark.
const std::string kProseWithASample =
    "The keeper reads the settings of the store each morning before the doors open, and\n"
    "writes any change into the ledger by the door so that the members can see it.\n"
    "\n"
    "The settings of the store are few, and a member who asks is shown them at the desk\n"
    "together with the rules for borrowing boxes and the hours of the store.\n"
    "\n"
    "#======================= Opening Hours =======================\n"
    "open = 9\n"
    "\n"
    "A change to the hours is announced a week before it takes effect, on the board by\n"
    "the door and in the letter the keeper sends to every member each month.\n";

}  // namespace

// Which comment mark opens a line: "#" and ";" before anything, the other marks only before a
// blank, a row of their own character or nothing, so that a rule of dashes or an option is
// no comment.
TEST(CommentTitles, CommentMarkAtTheMargin) {
  const struct {
    std::string_view text;
    int mark;
  } cases[] = {
      {"# a comment", 0}, {"#", 0},       {"#======", 0},   {";[share]", 1}, {"; a", 1},
      {"// a", 2},        {"//////", 2},  {"//x", -1},      {"-- a", 3},     {"-----", -1},
      {"--option", -1},   {"% a", 4},     {"%%%%", 4},      {"%d", -1},      {"REM a", 5},
      {"REMARK", -1},     {"a # b", -1},  {"", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CommentMarkAt(c.text), c.mark) << c.text;
}

// A banner, a framed title and capitals between bare marks head the sections of a document
// that stands behind its comment mark, at the levels of the order it first uses each kind;
// its comment lines keep their lines as code. The same banner in a sample among prose is
// refused, and says why.
TEST(CommentTitlesWindow, TitlesBehindTheMarkHeadADocumentThatStandsBehindIt) {
  const WindowCase cases[] = {
      {kKeeperSettings, 4,
       "4 131 CommentTitle . Heading 0 - o1 - - "
       "#======================= Opening Hours =====================",
       "proposed by CommentTitle: CommentTitle (type 131)\n"
       "proposed by CommentTitle: - (layout 0)\n"
       "winner: CommentTitle (type 131)"},
      {kKeeperSettings, 14, "14 132 CommentTitle . Heading 0 - o2 - - # Lending Rules",
       "refused by MarkedTitle: - (a title mark at the margin of a document that marks no "
       "titles so)\n"
       "proposed by CommentTitle: CommentTitle (type 132)\n"
       "proposed by CommentTitle: - (layout 0)\n"
       "winner: CommentTitle (type 132)"},
      {kKeeperSettings, 20, "20 133 CommentTitle . Heading 0 - o3 - - # LEDGER",
       "refused by MarkedTitle: - (a title mark at the margin of a document that marks no "
       "titles so)\n"
       "proposed by CommentTitle: CommentTitle (type 133)\n"
       "proposed by CommentTitle: - (layout 0)\n"
       "winner: CommentTitle (type 133)"},
      {kKeeperSettings, 2,
       "2 0 CommentLine | CommentLine 10 - - - # a change takes effect when the keeper starts "
       "again.",
       "refused by MarkedTitle: - (a title mark at the margin of a document that marks no "
       "titles so)\n"
       "proposed by CommentLine: CommentLine (type 0)\n"
       "proposed by CommentLine: - (layout 10)\n"
       "proposed by LayoutMarkReview: - (layout 10)\n"
       "winner: CommentLine (type 0)"},
      {kProseWithASample, 7,
       "7 0 None | Score 7 - - - #======================= Opening Hours =====================",
       "refused by CommentTitle: CommentTitle (a title behind a comment mark, in a document "
       "that does not stand behind that mark)\n"
       "proposed by LayoutMarkReview: - (layout 7)\n"
       "winner: None (type 0)"},
  };
  ExpectDumpLines(cases);
}
