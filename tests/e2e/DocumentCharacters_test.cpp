// The characters check itself (support/DocumentCharacters.h): which characters of an input it
// counts as lost against the HTML a reader's text is read from.

#include "support/DocumentCharacters.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

struct CharacterCase {
  const char* what;
  const char* input;
  const char* html;
  std::size_t lost;
};

void ExpectLost(const CharacterCase& c) {
  SCOPED_TRACE(c.what);
  const CharacterFigures figures = CompareCharacters(c.input, c.html);
  EXPECT_EQ(figures.lost, c.lost);
}

}  // namespace

// An underscore struck over a character by a backspace is that character's underline: let off
// where the reader's text underlines the character, counted where it shows neither.
TEST(DocumentCharacters, OverstruckUnderlineCountsOnlyWhenNotShown) {
  const CharacterCase kCases[] = {
      {"underscore before or after its letter", "T\b__\bh_\be end\n",
       "<body><p><u>The</u> end</p>", 0},
      {"underline not shown", "T\b__\bh_\be end\n", "<body><p>The end</p>", 3},
      {"an underscore of its own beside the underline", "n\b__-\b_ end\n",
       "<body><p><u>n_-</u> end</p>", 0},
      {"the underscore of its own lost", "n\b__-\b_ end\n", "<body><p><u>n-</u> end</p>", 1},
      {"an underscore without a backspace", "a_b end\n", "<body><p><u>ab</u> end</p>", 1},
  };
  for (const CharacterCase& c : kCases)
    ExpectLost(c);
}

// A rule or underline line arrives whole or not at all: its strokes never take a '-' or '*' of
// the text after it, so the '-' of "-q" or of "&#00; - &#08;" is found where it stands.
TEST(DocumentCharacters, RuleLineTakesNoStrokeOfTheTextAfterIt) {
  const CharacterCase kCases[] = {
      {"underline of a heading dropped", "OPTIONS\n-------\n-q::\n--quiet::\n",
       "<body><h2>OPTIONS</h2><p>-q::<br/>--quiet::</p>", 0},
      {"rule under column heads dropped",
       "REFERENCE  DESCRIPTION\n---------  -----------\n&#00; - &#08;   Unused\n",
       "<body><p>REFERENCE\tDESCRIPTION</p><p>&amp;#00; - &amp;#08;\tUnused</p>", 0},
      {"dropped rule, its strokes a few characters on", "x\n***\n<***> flow\n",
       "<body><p>x</p><p>&lt;***&gt; flow</p>", 0},
      {"rule kept as text", "a\n----\n-q\n", "<body><pre>a\n----\n-q</pre>", 0},
      {"the text's own stroke lost", "OPTIONS\n-------\n-q::\n",
       "<body><h2>OPTIONS</h2><p>q::</p>", 1},
  };
  for (const CharacterCase& c : kCases)
    ExpectLost(c);
}
