#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/PreHTML.h"
#include "engine/SectionNumbers.h"
#include "policy/AnalysisStatistics.h"
#include "engine/Context.h"
#include "policy/FileControl.h"
#include "rtf/RtfHelpers.h"
#include "support/ContextFixture.h"
#include "support/LineFlags.h"
#include "text/LineRules.h"
#include "text/StatementTypes.h"
#include "text/ProductIdentity.h"

namespace {

// A document whose analysis pass saw chapters 1-4 with sections 1-5, and whose headings
// include 2.1 and chapter 3.
void AddDocumentHeadings(Context& ctx, FileControl& fc) {
  HeadingLevelStats& chapters = SectionLevelState(ctx, 0);
  chapters.lowestNumber = 1;
  chapters.highestNumber = 4;
  HeadingLevelStats& sections = SectionLevelState(ctx, 1);
  sections.lowestNumber = 1;
  sections.highestNumber = 5;
  const TextString none;
  ctx.Headings.AddHeading(ctx, fc, kTypeHeading2, "2.1 Scope", "2.1 Scope", "Section_2.1",
                          TextPosition(0, 10), none, none, none);
  ctx.Headings.AddHeading(ctx, fc, kTypeHeading1, "3. Results", "3. Results", "Section_3",
                          TextPosition(0, 20), none, none, none);
}

class SectionReferencesTest : public ContextFixture {
 protected:
  void SetUp() override {
    ContextFixture::SetUp();
    SetPass(0, 0, 1);
    AddDocumentHeadings(ctx, fc);
  }
  std::string Convert(const char* text, int* links = nullptr) {
    PreHTML line;
    line.SetText(text);
    const int made = line.ConvertReferences(fc, ctx);
    if (links != nullptr) *links = made;
    return line.GetText();
  }
  std::string Link(const char* anchor, const char* text) {
    TextString out;
    BuildHyperlinkField(fc, 1, anchor, text, out);
    return out.GetText();
  }
  int CountMessages(const std::string& text) const {
    int n = 0;
    for (const std::string& m : messages) n += m.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
};

TEST_F(SectionReferencesTest, NumbersOfKnownHeadingsBecomeLinks) {
  int links = 0;
  EXPECT_EQ(Convert("See (2.1) for details.", &links),
            "See (" + Link("Section_2.1", "2.1") + ") for details.");
  EXPECT_EQ(links, 1);
  EXPECT_EQ(Convert("as 2.1, and 2.1.", &links),
            "as " + Link("Section_2.1", "2.1") + ", and " + Link("Section_2.1", "2.1") + ".");
  EXPECT_EQ(links, 2);
  // Words run between blanks of either kind; the words around a reference keep their bytes.
  EXPECT_EQ(Convert("e.g.\tsee\t(2.1);\tthen", &links),
            "e.g.\tsee\t(" + Link("Section_2.1", "2.1") + ");\tthen");
  EXPECT_EQ(links, 1);
  // A word may start where an in-line tag ends, though its run of non-blank bytes does not.
  EXPECT_EQ(Convert("see [[B]]2.1 there", &links),
            "see [[B]]" + Link("Section_2.1", "2.1") + " there");
  EXPECT_EQ(links, 1);
  // A chapter is a level-1 reference: linked once "Cross-refs at level" reaches level 1, to
  // the chapter's heading also when written "3.0".
  EXPECT_EQ(Convert("in 3.0 we"), "in 3.0 we");
  fc.Int(PolicyId::CrossRefsAtLevel).value = 1;
  EXPECT_EQ(Convert("in 3.0 we"), "in " + Link("Section_3", "3.0") + " we");
}

struct UntouchedCase {
  const char* line;
  const char* why;
};

constexpr UntouchedCase kUntouchedCases[] = {
    {"Release 9.1 is out", "the chapter number lies outside the range seen"},
    {"Release 2.8 is out", "the section number lies outside the range seen"},
    {"Version 2 of 3", "no word holds a dot"},
    {"end of chapter 2.", "level 1 lies above the lowest level linked"},
    {"see [[REF 2.1]] there", "inside an in-line tag"},
    {"v2.1a or 2.1.x", "not a number"},
    {"(.) and ...", "nothing left of the word"},
    // A version number is no section, though a heading carries the same number.
    {"Version 2.1 of the program", "after \"Version\""},
    {"Lesser General Public License, version 2.1 applies", "after \"version\""},
    {"the tool v 2.1 was first", "after \"v\""},
    // A number of a formula, or one that measures, is no section either.
    {"the flow q = v / 2.1 of the pump", "after an operator"},
    {"2.1 * v and more", "before an operator"},
    {"below 2.1 bar the valve opens", "before a unit"},
    {"a pipe 2.1 m long", "before a unit of one letter"},
    {"delays of 2.1 ms.", "before a unit that ends the sentence"},
    {"Version  2.1 with two blanks", "after \"Version\", blanks between"},
    {"Version 2.1.0 is out", "after \"Version\", more parts"},
    {"Versions 2.1 and 2.2", "after \"Versions\""},
    // A number after a name counts that thing's releases (or its figures), alone or as the
    // second of a pair.
    {"* buzz (Debian 2.1) was the spaceman", "after a name"},
    {"started from zsh 2.1 on login", "after a name in lower case"},
    {"with zsh 2.0 and 2.1 alike", "the second of a pair after a name"},
    {"Debian GNU/Linux 2.1 (slink)", "after a name with a slash"},
    {"as the conversion 2.1 shows", "after a noun"},
    {"release 2.1.0 is out", "more parts than any heading number"},
    {"see 3.1.4.1 there", "more parts than any heading number"},
};

// A section number after a section word, a word of the sentence's grammar or a label in
// brackets, is still linked.
TEST_F(SectionReferencesTest, OnlyNamesAndVersionWordsStopALink) {
  for (const char* line : {"see 2.1 and", "(v) 2.1 and", "described in 2.1 and",
                           "Section 2.1 and", "is 2.1 and", "the 2.1 and",
                           "Sections 1.1 and/or 2.1 of", "see question 2.1 and"}) {
    SCOPED_TRACE(line);
    int links = 0;
    (void)Convert(line, &links);
    EXPECT_EQ(links, 1);
  }
}

TEST_F(SectionReferencesTest, OtherWordsStayAsTheyAre) {
  for (const UntouchedCase& c : kUntouchedCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Convert(c.line), c.line);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(SectionReferencesTest, AMissingHeadingIsReportedForEachOccurrence) {
  EXPECT_EQ(Convert("3.4 and again 3.4"), "3.4 and again 3.4");
  EXPECT_EQ(CountMessages("WARNING: Can't find section for possible hyperlink \"3.4\""), 2);
}

// The number that opens a heading line is the heading's own, no reference worth a warning; a
// pair of numbers in the text is still linked.
TEST_F(SectionReferencesTest, AHeadingsOwnNumberGivesNoWarning) {
  const struct {
    const char* line;
    int type;
    int links;
  } kCases[] = {
      {"3.4 When the -X option is given", kTypeUnderlinedHeading2, 0},
      {"  3.4. What is new", kTypeHeading2, 0},
      {"see 2.1 and 2.1 below", kTypeUntyped, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    messages.clear();
    PreHTML line;
    line.SetText(c.line);
    SetLineType(line, c.type, LineRule::None);
    EXPECT_EQ(line.ConvertReferences(fc, ctx), c.links);
    EXPECT_EQ(CountMessages("WARNING: Can't find section"), 0);
  }
  // A number that follows other words is still reported.
  messages.clear();
  (void)Convert("see 3.4 and the next");
  EXPECT_EQ(CountMessages("WARNING: Can't find section for possible hyperlink \"3.4\""), 1);
}

// A number that names no heading is reported where it reads as a reference to a section: alone,
// led by a section word, or in a pair with a number that names a heading. A version, a number
// after a name, a pair or a range of numbers none of which names a heading, and the number a
// line opens with as a heading's does, are no references. The document has the headings 2.1
// and 3, chapters 1-4 and sections 1-5.
TEST_F(SectionReferencesTest, AMissingSectionIsReportedWhereTheNumberReadsAsAReference) {
  const struct {
    const char* line;
    int warnings;
    int links;
  } kCases[] = {
      // Reported: references whose section is missing.
      {"section 4.3 says", 1, 0},
      {"see 4.3 and 3.4 below", 2, 0},
      {"(see 4.3 or 3.4)", 2, 0},
      {"Sections 4.3 through 4.5 say", 2, 0},
      {"See 2.1 and 3.4", 1, 1},
      {"as 2.1 and 3.4 say", 1, 1},
      {"as 3.4 and 2.1 say", 1, 1},
      {"the 4.3 there", 1, 0},
      // A number opening its line and running on as a sentence, or alone on it, is a reference
      // a line break moved there.
      {"3.4 of the book says so", 1, 0},
      {"3.4, and the next", 1, 0},
      {"  (3.4) says so", 1, 0},
      {"  3.4.", 1, 0},
      {"described in 4.3 above", 1, 0},
      {"See subsection 4.3 and 3.4", 2, 0},
      {"In 4.3 the boxes", 1, 0},
      {"the default is 4.3 here", 1, 0},
      // Not reported: versions, and pairs and ranges of numbers that name no heading.
      {"fixed in 3.4 and 4.3 of the library", 0, 0},
      {"either 4.3 or 3.4 will do", 0, 0},
      {"from 1.2 to 1.4 hours", 0, 0},
      {"values 3.4 through 4.5 are kept", 0, 0},
      {"versions 4.3 and 4.4 differ", 0, 0},
      {"for release 1.1, rex for release 1.2", 0, 0},
      {"Release:    4.3", 0, 0},
      {"document SDN.401, Revision 1.2, 12 July", 0, 0},
      // Not reported: a number that opens its line as a heading's or a numbered paragraph's
      // does, though no heading was taken there.
      {"3.4. The rights granted under this book end", 0, 0},
      {"  4.3: Length of a label", 0, 0},
      {"3.4 When the -X option is given", 0, 0},
      {"sizes 2.2 to 2.4 fit", 0, 0},
      {"2.6.2 through 4.5.2 are kept", 0, 0},
      // Not reported: a number after a name counts that thing's releases.
      {"* buzz (Debian 1.1) was the spaceman", 0, 0},
      {"built with gcc 4.3 and later", 0, 0},
      {"Description: Debian GNU/Linux 4.3 (wheezy)", 0, 0},
      {"HTTP 1.1 permits the transfer", 0, 0},
      {"S %box V-1.5 Store Server 4.3.1", 0, 0},
      {"the Debian 3.4 and 4.3 releases", 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    messages.clear();
    int links = 0;
    (void)Convert(c.line, &links);
    EXPECT_EQ(CountMessages("WARNING: Can't find section for possible hyperlink"), c.warnings);
    EXPECT_EQ(links, c.links);
  }
}

TEST_F(SectionReferencesTest, NothingHappensOutsideTheOutputPassOrWithoutNumberedHeadings) {
  SetPass(0, 1, 0);
  EXPECT_EQ(Convert("see 2.1"), "see 2.1");
  SetPass(0, 0, 1);
  fc.Bool(PolicyId::ExpectNumberedHeadings).value = 0;
  EXPECT_EQ(Convert("see 2.1"), "see 2.1");
}

TEST_F(SectionReferencesTest, ParsingAReferenceLeavesTheHeadingNumberStateAlone) {
  HeadingLevelStats& third = SectionLevelState(ctx, 2);
  third.lowestNumber = -1;
  Convert("see 2.1.0 here");
  EXPECT_EQ(third.lowestNumber, -1);
}

// A Context of another output format in the output pass, with the document's headings.
struct OutputContext {
  explicit OutputContext(int outputType) : ctx(2, outputType) {
    fc.AttachContext(&ctx);
    ctx.OutputPass = 1;
    ctx.CodeLocation = kLocationOutput;
    AddDocumentHeadings(ctx, fc);
  }
  Context ctx;
  FileControl fc;
};

TEST(SectionReferencesFormats, HtmlAnchorsAndMarkersDropped) {
  OutputContext html(kOutputHtml);
  PreHTML line;
  line.SetText("See (2.1).");
  EXPECT_EQ(line.ConvertReferences(html.fc, html.ctx), 1);
  EXPECT_STREQ(line.GetText(), "See (<A HREF=\"#Section_2.1\">2.1</A>).");

  OutputContext plain(kOutputTextMarkersDropped);
  line.SetText("See (2.1).");
  EXPECT_EQ(line.ConvertReferences(plain.fc, plain.ctx), 0);
  EXPECT_STREQ(line.GetText(), "See (2.1).");
}

}  // namespace
