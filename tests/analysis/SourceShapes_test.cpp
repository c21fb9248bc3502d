#include "analysis/SourceShapes.h"
#include "analysis/LayoutRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/EmphasisMarks.h"
#include "analysis/LineChainFixture.h"
#include "analysis/LineContext.h"
#include "analysis/PreHTML.h"
#include "engine/Context.h"
#include "engine/Tracker.h"
#include "policy/FileControl.h"
#include "policy/PolicyCalculation.h"
#include "support/ContextFixture.h"
#include "support/LineFlags.h"
#include "text/Statement.h"
#include "text/StatementTypes.h"

// The rules of analysis/SourceShapes, run over a chain of lines.
using SourceShapesTest = LineChainTest;

// ---- Program source ----

TEST(LooksLikeSourceCode, RecognisesSourceLines) {
  struct Case {
    const char* text;
    bool normal;
    bool strict;
  };
  const Case kCases[] = {
      // Statements and declarations.
      {"int x;", true, true},
      {"  x = 1;  ", true, true},
      {"i++;", true, true},
      {"print(a, b);", true, true},
      {"RETURN;", true, true},
      {"class Foo;", false, true},
      {"Don't stop;", false, true},
      // An entity at the end takes the ';' for itself.
      {"x = a &lt;", false, false},
      {"int a &amp;", false, false},
      // Blocks and control lines.
      {"}", true, true},
      {"while (x) {", true, true},
      {"  case 1:", true, true},
      {"if x > 0 then", true, true},
      {"CASE colour OF", true, true},
      {"until done or", true, true},
      {"end */", true, true},
      // The closing word of a control line after another first word is prose.
      {"We meet again then", false, false},
      {"One of", false, false},
      {"function area(r)", true, true},
      {"Begin", true, true},
      {"repeat", true, true},
      // Preprocessor lines.
      {"#include <stdio.h>", true, true},
      {"#include \"x.h\"", true, true},
      {"#define X 1", true, true},
      {"#ifdef X", true, true},
      {"# A heading", false, false},
      // Comparisons and comments.
      {"if (x)", true, true},
      {"a == b", true, true},
      {"a === b", false, false},
      {"// a comment", true, true},
      {"x /* a comment", true, true},
      {"see http://example.com for more", false, false},
      {"http://example.com // the site", true, true},
      // Only the strict test.
      {"call(x)", false, true},
      {"public void run", false, true},
      {"a != b", false, true},
      {"std::string", false, true},
      {"p-&gt;next", false, true},
      {"char *p", false, true},
      // Lines of markup, and addresses in angle brackets that are none.
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", true, true},
      {"  <entry uri=\"pidf-manipulation/\"/>", true, true},
      {"<element name=\"Title\" type=\"string\"/>", true, true},
      {"<sequence>", true, true},
      {"</complexType>", true, true},
      {"<s:package>presence</s:package>", true, true},
      {"<!-- a comment -->", true, true},
      {"</s:service></d:element>", true, true},
      {"&lt;list&gt;", true, true},
      {"sel=\"resource-lists/users/sip:joe@example.com/index\"/>", true, true},
      {"  ><s:service uri=\"sip:marketing@example.com\">", true, true},
      {"size=\"12\" is the default", false, false},
      {"<http://example.com/>", false, false},
      {"<joe@example.com>", false, false},
      {"<d:xcap-diff xmlns:d=\"urn:ietf:params:xml:ns:xcap-diff\"", false, false},
      {"<Title> is the element", false, false},
      {"a <b> c", false, false},
      // Text.
      {"An ordinary sentence.", false, false},
      {"", false, false},
      {"    ", false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const TextString text(c.text);
    EXPECT_EQ(LooksLikeSourceCode(text, false), c.normal);
    EXPECT_EQ(LooksLikeSourceCode(text, true), c.strict);
  }
}

TEST(FollowCodeNesting, CountsBracesAndCommentsOfSource) {
  struct Case {
    const char* text;
    int bracesBefore;
    bool commentBefore;
    int braces;
    bool comment;
  };
  const Case kCases[] = {
      {"int main(void) {", 0, false, 1, false},
      {"}", 2, false, 1, false},
      {"} else {", 1, false, 1, false},
      {"}}", 1, false, 0, false},  // never below 0
      // Comments: opened, closed, not nested; braces inside them do not count.
      {"/* Do any setup here, {", 0, false, 0, true},
      {"   png_process_data call). }", 1, true, 1, true},
      {"   /* a second opening */ {", 0, true, 1, false},
      {"/* one line */ x = 1;", 0, false, 0, false},
      {"*/ }", 1, true, 0, false},
      {"/**", 0, false, 0, true},
      // A "/*" inside a word is a path or a pattern.
      {"[MIME] specifies that a body of type `text/*' is a", 0, false, 0, false},
      {"~~/*/service%5b@uri='sip:marketing@example.com'%5d\"/>", 0, false, 0, false},
      {"x = 1; /*glued", 0, false, 0, false},
      // Strings and character constants hide what they hold, escapes included.
      {"s = \"{ /*\";", 0, false, 0, false},
      {"c = '{';", 0, false, 0, false},
      {"s = \"\\\" {\"; {", 0, false, 1, false},
      // A "//" comment ends the line; the "//" of an address is none.
      {"x = 1; // {", 0, false, 0, false},
      {"f(\"http://example.com/\"); {", 0, false, 1, false},
      {"url = http://example.com/ {", 0, false, 1, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    CodeNesting nesting;
    nesting.braces = c.bracesBefore;
    nesting.inComment = c.commentBefore;
    nesting.indent = 4;
    nesting.blanks = 2;
    FollowCodeNesting(nesting, c.text);
    EXPECT_EQ(nesting.braces, c.braces);
    EXPECT_EQ(nesting.inComment, c.comment);
    EXPECT_EQ(nesting.indent, 4);
    EXPECT_EQ(nesting.blanks, 2);
  }
}

// ---- Examples ----

// What an example under its sentence holds and what a paragraph holds: commands, paths,
// sessions, code and output show signs of code and read as no prose; sentences do.
TEST(ExampleLines, SignsOfCodeAndProse) {
  struct Case {
    const char* text;
    bool codeMark;  // StartsWithCodeMark
    bool sign;      // ShowsCodeSign
    bool prose;     // ReadsAsProse
  };
  const Case kCases[] = {
      // Commands, sessions, code and output.
      {"./configure --prefix=/usr/local", true, true, false},
      {"perl -pi.bak -e 's|foo|bar|g' files", false, true, false},
      {"% sh config.sub sun4", true, true, false},
      {"# the 'p' stands for print", true, true, true},
      {"-one", true, true, false},
      {".  tm before bp", false, false, false},  // goes on with an example, starts none
      {"HTTP/1.1 200 OK", false, true, false},
      {"Content-Type: text/plain", false, true, false},
      {"mount -o timeo=30 alex", false, true, false},
      {"Filesystem     1K-blocks     Used", false, true, false},
      {"6.0.0.10.IN-ADDR.ARPA.     PTR MULTICS.MIT.EDU.", false, true, false},
      // Items of a list start with a mark before a blank, no code mark.
      {"-  If the subagent supplies the time, it must be", false, false, true},
      {". By default, both shared and static libraries are", false, false, true},
      // Plain words: no sign.
      {"make install", false, false, false},
      {"Alex", false, false, false},
      {"jari.arkko@ericsson.com", false, false, false},  // an address of a list of people
      // Prose: a sentence or a clause ends, or plain words run on.
      {"The user's name.", false, false, true},
      {"Datatype/codec specific initialization. This includes such", false, true, true},
      {"Merge recent changes up to <local-commit> into the <prefix>", false, true, true},
      {"date now parses military time zones in accordance with common", false, false, true},
      {"as in the example above,", false, false, true},
      {"Two spaces follow a sentence.  Then another starts", false, false, true},
      {"[W]ith the simplified registration procedures described", false, true, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StartsWithCodeMark(c.text), c.codeMark);
    EXPECT_EQ(ShowsCodeSign(c.text), c.sign);
    EXPECT_EQ(ReadsAsProse(c.text), c.prose);
  }
}

// A line reads as prose when a sentence ends in it, or when it runs on for six words or more of
// which at most a quarter are not plain words (letters, with a mark of punctuation at each end
// at most) and fewer than half are of one character.
TEST(ReadsAsProse, CountsPlainWordsAndSentenceEnds) {
  struct Case {
    const char* text;
    bool prose;
  };
  const Case kCases[] = {
      // Six words or more, at most a quarter of them not plain.
      {"alpha beta gamma delta epsilon zeta", true},
      {"alpha beta gamma delta epsilon", false},
      {"alpha beta gamma delta epsilon x2", true},
      {"alpha beta gamma x1 epsilon x2", false},
      {"(alpha) \"beta\" it's well-known gamma; delta", true},
      {"a.b c.d alpha beta gamma delta", false},
      {"( \"\" alpha beta gamma delta", false},
      {"' alpha beta gamma delta epsilon", true},
      // Letters and marks standing alone, however many, are a row of marks: fewer than half
      // the words may be of one character.
      {"A  |  Y  Y  n  n", false},
      {"x  y  z  alpha beta gamma", false},
      {"I saw a cat and a dog", true},
      // A sentence ends: after a letter, a closing parenthesis or quote, with no dot before.
      {"it works!", true},
      {"really?", true},
      {"a.", true},
      {"see (above).", true},
      {"see e.g.", false},
      {"see the U.S.", false},
      {"see section 3.", false},
      {".", false},
      // One inside the line, followed by a capital, ends a sentence another follows.
      {"done. Then more", true},
      {"done. then more", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadsAsProse(c.text), c.prose);
  }
}

// A line that leaves an example (back at the sentence that introduced it, or reading as prose)
// does not take the example's pre-formatted mark; a line deeper in it does.
TEST_F(SourceShapesTest, PreformattedScoreEndsWithItsExample) {
  PreHTML& example = Add("    make install");
  KeepAsLaidOut(example, fc, LayoutStrength::Code, LayoutRule::Example);
  example.SetExampleIndent(0);
  const int carried = ScoreOf(LayoutStrength::Code) - 2;
  EXPECT_EQ(Add("    make clean").PreformattedScore(fc, &example, 0), carried);
  EXPECT_EQ(Add("and wait until it returns").PreformattedScore(fc, &example, 0), 0);
  EXPECT_EQ(Add("    This takes a while on a slow machine.").PreformattedScore(fc, &example, 0),
            0);
  example.SetExampleIndent(-1);
  EXPECT_EQ(Add("and wait until it returns").PreformattedScore(fc, &example, 0), carried);
}
