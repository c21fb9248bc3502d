#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "analysis/HeadingChecks.h"
#include "analysis/LineShapes.h"
#include "analysis/measure/LineShape.h"
#include "analysis/measure/LineText.h"
#include "support/AnalysedWindow.h"
#include "text/CharacterClasses.h"

// Titles written as a reader of Chinese or Japanese sees them: Latin letters and digits in
// full-width forms (two columns each, three bytes in UTF-8), an ideographic space between the
// words, a full-width or ideographic stop. A title so written is as long as in ASCII, its
// number is read as a number, its stops end a sentence as ASCII stops do, and a line's width
// is counted in the columns it shows.

namespace {

// "１．　Ｓｅｃｔｉｏｎ" and the like: each ASCII character of text in its full-width form, a
// space an ideographic space.
std::string FullWidth(std::string_view text) {
  std::string wide;
  for (const char c : text) {
    const char32_t code = c == ' ' ? 0x3000 : static_cast<char32_t>(c) + 0xFEE0;
    wide += static_cast<char>(0xE0 | (code >> 12));
    wide += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    wide += static_cast<char>(0x80 | (code & 0x3F));
  }
  return wide;
}

TEST(NarrowForm, ReadsEachWideFormAsTheAsciiCharacterItStandsFor) {
  struct Case {
    char32_t wide;
    char32_t narrow;
  };
  constexpr Case kCases[] = {
      {0xFF01, '!'}, {0xFF0E, '.'}, {0xFF10, '0'}, {0xFF19, '9'}, {0xFF21, 'A'},
      {0xFF41, 'a'}, {0xFF5E, '~'}, {0x3000, ' '}, {0x3002, '.'},
      // Neither side of the block, and what is already narrow, stays.
      {0xFF00, 0xFF00}, {0xFF5F, 0xFF5F}, {0x3001, 0x3001}, {'.', '.'}, {0xE9, 0xE9},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<unsigned>(c.wide));
    EXPECT_EQ(NarrowForm(c.wide), c.narrow);
  }
}

TEST(LineShape, CountsColumnsAsTheLineShowsThem) {
  struct Case {
    std::string text;
    int columns;
    int endColumn;
  };
  const Case kCases[] = {
      {"  Plain title  ", 11, 13},
      {"  " + FullWidth("Title"), 10, 12},             // five wide letters, 15 bytes
      {FullWidth("1. A"), 8, 8},                       // the ideographic space is wide too
      {"  Caf\xC3\xA9 au lait", 12, 14},               // a letter of two bytes, one column
      {"e\xCC\x81t\xC3\xA9", 3, 3},                    // a combining mark takes none
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const LineShape shape = MeasureLine(c.text, kUtf8Characters);
    EXPECT_EQ(shape.Columns(), c.columns);
    EXPECT_EQ(shape.EndColumn(), c.endColumn);
  }
}

TEST(BlankBytesBefore, FindsTheBlankThatEndsWhereBlankBytesAtFindsItStarting) {
  struct Case {
    std::string_view text;
    std::size_t bytes;
  };
  constexpr Case kCases[] = {
      {"1. ", 1}, {"1.\t", 1}, {"1.\xC2\xA0", 2}, {"1.\xE3\x80\x80", 3},
      {"1.", 0}, {"\xEF\xBC\x8E", 0}, {"\xA0", 0}, {"\x80\x80", 0}, {"x\xE3\x80", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BlankBytesBefore(c.text, c.text.size()), c.bytes);
    if (c.bytes > 0) {
      EXPECT_EQ(BlankBytesAt(c.text, c.text.size() - c.bytes), c.bytes);
    }
  }
}

TEST(EndsSentence, KnowsTheFullWidthAndIdeographicStops) {
  struct Case {
    std::string text;
    bool ends;
  };
  const Case kCases[] = {
      {"Open the box.", true},
      {FullWidth("Open the box."), true},
      {FullWidth("Is it open?"), true},
      {FullWidth("Open it!"), true},
      {FullWidth("Read this:"), true},
      {"\xE7\xAE\xB1\xE3\x82\x92\xE9\x96\x8B\xE3\x81\x91\xE3\x82\x8B\xE3\x80\x82", true},  // 箱を開ける。
      // A stop after a capital or a digit ends an abbreviation or a number, no sentence.
      {FullWidth("Version 2."), false},
      {FullWidth("U.S.A."), false},
      // A title ends in a letter; the ideographic comma ends no sentence.
      {FullWidth("Installing the tool"), false},
      {"\xE7\xAE\xB1\xE3\x80\x81", false},  // 箱、
      {"\xEF\xBC\x8E", false},              // a stop alone
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EndsSentence(c.text, kUtf8Characters), c.ends);
  }
}

TEST(IsTitleShaped, MeasuresATitleInCharactersAndReadsItsWideEnd) {
  struct Case {
    std::string text;
    bool title;
  };
  const Case kCases[] = {
      // 23 characters, 69 bytes: as long as the same title in ASCII.
      {FullWidth("New Features in the Shell"), true},
      {FullWidth(std::string(60, 'x')), true},
      {FullWidth(std::string(61, 'x')), false},
      {std::string(61, 'x'), false},
      // Ends of a sentence or a clause, full-width as in ASCII.
      {FullWidth("Open the box."), false},
      {FullWidth("The steps are:"), false},
      {FullWidth("First, then;"), false},
      {FullWidth("One, two,"), false},
      {"\xE7\xAE\xB1\xE3\x80\x82", false},  // 箱。
      {FullWidth("Is it open?"), true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsTitleShaped(c.text), c.title);
  }
}

// Five sections numbered in full-width digits, an ideographic space after each number: every
// one is a numbered heading, as the same lines in ASCII are; the chapters-too-close check
// reads the full-width number as a plain chapter number.
std::string NumberedSections(std::string_view fourth) {
  std::string text;
  for (int i = 1; i <= 5; ++i) {
    text += i == 4 ? std::string(fourth)
                   : FullWidth(std::to_string(i) + ". Title number " + std::to_string(i) + " here");
    text += "\n\nThis is running text of the section, written as ordinary prose in a paragraph\n"
            "that wraps over two lines of text in the usual way.\n\n";
  }
  return text;
}

// The dump line of line of window without its text, which the dump cuts within a character.
std::string DecisionOf(const AnalysedWindow& window, int line, std::string_view title) {
  const std::string dump = window.DumpLine(line);
  const std::size_t text = dump.find(title.substr(0, 3));
  return text == std::string::npos ? dump : dump.substr(0, text);
}

TEST(WideTitles, ANumberInFullWidthDigitsOpensANumberedHeading) {
  const std::string title = FullWidth("4. Title number 4 here");
  const AnalysedWindow window(NumberedSections(title));
  EXPECT_EQ(DecisionOf(window, 16, title), "16 101 NumberedHeading . Heading 0 - o1 - - ");
  EXPECT_EQ(window.WhyLines(16),
            "proposed by NumberedHeading: NumberedHeading (type 101)\n"
            "proposed by NumberedHeading: - (layout 0)\n"
            "winner: NumberedHeading (type 101)");
}

// A title of 23 full-width characters shows 46 columns: a rule drawn to about that width
// underlines it, one as long as its characters ends halfway under it.
std::string TitleOverRule(const std::string& title, int rule) {
  return "Some text above the title that ends here.\n\n" + title + "\n" +
         std::string(static_cast<std::size_t>(rule), '-') +
         "\n\nThe cursor moves over the text when the keys are pressed, as the\n"
         "next lessons show in a few short steps of their own.\n\nMore text of the section.\n";
}

TEST(WideTitles, ARuleUnderlinesTheColumnsATitleShows) {
  const std::string title = FullWidth("Moving the cursor about");
  const AnalysedWindow near(TitleOverRule(title, 48));
  EXPECT_EQ(DecisionOf(near, 3, title), "3 113 UnderlinedHeading . Heading 0 - o1 UnderlinedHeading - ");
  EXPECT_EQ(near.WhyLines(3),
            "proposed by Underline: UnderlinedHeading (type 113)\n"
            "proposed by Underline: - (layout 0)\n"
            "proposed by PlanLineOutline: UnderlinedHeading (outline 1)\n"
            "winner: UnderlinedHeading (type 113)");
  const AnalysedWindow half(TitleOverRule(title, 23));
  EXPECT_EQ(DecisionOf(half, 3, title), "3 0 None . None 0 - - - ");
  EXPECT_EQ(half.DumpLine(4), "4 4 RuleLine | Score 7 - - - -----------------------");
}

// Titles in full-width forms between paragraphs whose running text spans 76 columns, each set
// in so that its middle stands at the text's middle, counted in the columns it shows or, as a
// reader of its bytes might, in its characters.
std::string CentredTitles(bool inColumns) {
  const std::string paragraph =
      "The keeper of the harbour writes these notes for the boats that come in each\n"
      "morning and for those that leave at night, so that every crew knows the tide\n"
      "and the berths that stand free along the quay before the pilots come aboard.\n";
  std::string text;
  for (const std::string_view name : {"The Harbour Notes", "Tides", "The Berths", "Pilots"}) {
    const int width = static_cast<int>(name.size()) * (inColumns ? 2 : 1);
    text += std::string(static_cast<std::size_t>((76 - width) / 2), ' ') + FullWidth(name) +
            "\n\n" + paragraph + "\n";
  }
  return text;
}

TEST(WideTitles, ATitleIsCentredInTheColumnsItShows) {
  const std::string title = FullWidth("Tides");
  const AnalysedWindow centred(CentredTitles(true));
  EXPECT_EQ(DecisionOf(centred, 7, title), "7 120 CentredHeading . Heading 0 - o2 - C ");
  EXPECT_EQ(centred.WhyLines(7),
            "proposed by CentredHeading: CentredHeading (type 120)\n"
            "proposed by CentredHeading: - (layout 0)\n"
            "proposed by CentredHeading: - (facts)\n"
            "winner: CentredHeading (type 120)");
  // Set in by half its characters, the title stands right of the middle.
  const AnalysedWindow offCentre(CentredTitles(false));
  EXPECT_EQ(DecisionOf(offCentre, 7, title), "7 0 None | Score 1 - - - ");
  EXPECT_EQ(offCentre.WhyLines(7),
            "refused by CentredHeading: CentredHeading (the document neither opens with a "
            "centred title nor sets most of its titles apart centred)\n"
            "proposed by LayoutMarkReview: - (layout 1)\n"
            "winner: None (type 0)");
}

// An outline of eight chapters, each with a section and a subsection, every title opening with
// its marks in full-width forms and an ideographic space ("＊＊　Ｆｉｅｌｄ　ｎｕｍｂｅｒ　２");
// line 21 holds the second chapter's section. extra goes in as a line of the paragraph under
// the first chapter (line 3).
std::string OutlineOfWideMarks(std::string_view extra) {
  const std::string paragraph =
      "The fields of a record are set apart by colons, one record a line, as the\n"
      "listing below shows for each kind of record that the program writes out.\n\n";
  std::string text;
  for (int i = 1; i <= 8; ++i) {
    const std::string n = std::to_string(i);
    text += FullWidth("* Format number " + n) + "\n\n" +
            (i == 1 ? std::string(extra) : std::string()) + paragraph;
    text += FullWidth("** Field number " + n) + "\n\n" + paragraph;
    text += FullWidth("*** Value number " + n) + "\n\n" + paragraph;
  }
  return text;
}

TEST(WideTitles, AnOutlineMarkInFullWidthFormsOpensAHeading) {
  const std::string title = FullWidth("** Field number 2");
  const AnalysedWindow outline(OutlineOfWideMarks(""));
  EXPECT_EQ(DecisionOf(outline, 21, title), "21 132 OutlineHeading . Heading 0 - o2 - - ");
  EXPECT_EQ(outline.WhyLines(21),
            "proposed by OutlineHeading: OutlineHeading (type 132)\n"
            "proposed by OutlineHeading: - (layout 0)\n"
            "winner: OutlineHeading (type 132)");
  // Marks run into the word after them are no outline mark.
  const std::string joined = "\xEF\xBC\x8A\xEF\xBC\x8A" + FullWidth("Field") + "\n";
  const AnalysedWindow text(OutlineOfWideMarks(joined));
  EXPECT_EQ(DecisionOf(text, 3, joined), "3 0 None . None 0 - - - ");
  EXPECT_EQ(text.WhyLines(3), "");
  EXPECT_EQ(DecisionOf(text, 22, title), "22 132 OutlineHeading . Heading 0 - o2 - - ");
}

// A document that opens with title over four paragraphs.
std::string UnderTitle(const std::string& title) {
  std::string text = title + "\n\n";
  for (int i = 0; i < 4; ++i)
    text += "The keeper of the harbour writes these notes for the boats that come in each\n"
            "morning and for those that leave at night, so that every crew knows the tide\n"
            "and the berths that stand free along the quay before the pilots come aboard.\n\n";
  return text;
}

TEST(WideTitles, ATitleOfWordsApartByIdeographicSpacesTitlesTheDocument) {
  const std::string title = FullWidth("The Harbour Notes");
  const AnalysedWindow titled(UnderTitle(title));
  EXPECT_EQ(DecisionOf(titled, 1, title), "1 111 TitleAtTop . Heading 0 - o1 - - ");
  EXPECT_EQ(titled.WhyLines(1),
            "proposed by TitleAtTop: TitleAtTop (type 111)\n"
            "proposed by TitleAtTop: - (layout 0)\n"
            "winner: TitleAtTop (type 111)");
  // A full-width full stop ends it as a sentence.
  const std::string sentence = FullWidth("The Harbour Notes.");
  const AnalysedWindow opening(UnderTitle(sentence));
  EXPECT_EQ(DecisionOf(opening, 1, sentence), "1 0 None . None 0 - - - ");
}


// Chapters numbered between a section's marks or after the section sign, a short paragraph
// apart, are the document's chapters as plain numbers are: the next chapter set apart is no
// chapter too close to the last.
TEST(WideTitles, ChaptersBetweenSectionMarksFollowOneAnother) {
  for (const std::string& mark : {std::string("\xE7\xAC\xAC{}\xE7\xAB\xA0"),  // 第{}章
                                  std::string("\xC2\xA7{}"), std::string("{}.")}) {
    SCOPED_TRACE(mark);
    std::string text = "The Keeper's Guide\n\n";
    const char* const titles[] = {"Opening", "The keys", "The ledger", "Closing"};
    for (int i = 1; i <= 4; ++i) {
      std::string number = mark;
      number.replace(number.find("{}"), 2, std::to_string(i));
      text += number + " " + titles[i - 1] +
              "\n\nThe keeper opens the store each morning and hands out the keys of the\n"
              "hall to the readers who have signed the ledger beside its door.\n\n";
    }
    const AnalysedWindow window(text);
    for (const int line : {3, 8, 13, 18})
      EXPECT_EQ(window.DumpLine(line).rfind(std::to_string(line) + " 101 NumberedHeading ", 0), 0u)
          << window.DumpLine(line);
  }
}

// A script written without blanks between its words: a title of ideographs is a title of
// words, and one ending in an ideographic full stop is a sentence.
TEST(WideTitles, ATitleOfIdeographsTitlesTheDocument) {
  const std::string title =
      "\xE7\xA8\x8B\xE5\xBA\x8F\xE4\xBD\xBF\xE7\x94\xA8\xE6\x8C\x87\xE5\x8D\x97";
  const AnalysedWindow titled(UnderTitle(title));
  EXPECT_EQ(DecisionOf(titled, 1, title), "1 111 TitleAtTop . Heading 0 - o1 - - ");
  const std::string sentence = title + "\xE3\x80\x82";
  const AnalysedWindow opening(UnderTitle(sentence));
  EXPECT_EQ(DecisionOf(opening, 1, sentence), "1 0 None . None 0 - - - ");
}

// A title is as long as its characters: in full-width forms it takes twice their columns, wider
// than three quarters of the page the text sets, and titles the document still; a line of more
// characters than the page holds is none.
TEST(WideTitles, ATitleInFullWidthFormsIsAsLongAsItsCharacters) {
  const std::string title = FullWidth("Harbour Notes - The Tides and Berths of the Quay");
  const AnalysedWindow titled(UnderTitle(title));
  EXPECT_EQ(DecisionOf(titled, 1, title), "1 111 TitleAtTop . Heading 0 - o1 - - ");
  const std::string sentence = FullWidth(
      "The keeper of the harbour writes these notes for the boats that come in each morning "
      "and for those");
  const AnalysedWindow opening(UnderTitle(sentence));
  EXPECT_EQ(DecisionOf(opening, 1, sentence).substr(0, 9), "1 0 None ");
}

// A line's length is the columns it shows, not its bytes: a document written in Cyrillic
// letters (two bytes each) sets the page its Latin twin sets, and its centred title at the top
// stands in the middle of that page.
TEST(WideTitles, TextInLettersOfTwoBytesSetsThePageItsLatinTwinSets) {
  const auto document = [](const std::string& title, const std::string& line) {
    std::string text = "                        " + title + "\n\n";
    for (int i = 0; i < 6; ++i)
      text += line + "\n" + line + "\n\n";
    return text;
  };
  const std::string latin = document(
      "Zametki o gavani",
      "Khranitel gavani pishet eti zametki dlya lodok, chto prikhodyat utrom");
  const std::string cyrillic = document(
      "\xD0\x97\xD0\xB0\xD0\xBC\xD0\xB5\xD1\x82\xD0\xBA\xD0\xB8 \xD0\xBE "
      "\xD0\xB3\xD0\xB0\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xB8",
      "\xD0\xA5\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x82\xD0\xB5\xD0\xBB\xD1\x8C "
      "\xD0\xB3\xD0\xB0\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xB8 \xD0\xBF\xD0\xB8\xD1\x88\xD0\xB5\xD1\x82 "
      "\xD1\x8D\xD1\x82\xD0\xB8 \xD0\xB7\xD0\xB0\xD0\xBC\xD0\xB5\xD1\x82\xD0\xBA\xD0\xB8 "
      "\xD0\xB4\xD0\xBB\xD1\x8F \xD0\xBB\xD0\xBE\xD0\xB4\xD0\xBE\xD0\xBA, \xD1\x87\xD1\x82\xD0\xBE "
      "\xD0\xBF\xD1\x80\xD0\xB8\xD1\x85\xD0\xBE\xD0\xB4\xD1\x8F\xD1\x82 "
      "\xD1\x83\xD1\x82\xD1\x80\xD0\xBE\xD0\xBC");
  for (const std::string& text : {latin, cyrillic}) {
    const AnalysedWindow window(text);
    SCOPED_TRACE(text.substr(0, 60));
    EXPECT_EQ(window.DumpLine(1).substr(0, 6), "1 111 ");
  }
}
}  // namespace
