#include "analysis/LineAnalyser.h"

#include <gtest/gtest.h>

#include <string_view>

#include "text/CharacterClasses.h"

namespace {

struct TitleCaseCase {
  std::string_view text;
  bool title;
};

// Titles in title case, and the lines of other kinds that stand centred as they do.
constexpr TitleCaseCase kCases[] = {
    // Titles: capitalised words, short joining words between them, numbers.
    {"Preamble", true},
    {"How to Apply These Terms to Your New Programs", true},
    {"Appendix: How to Apply These Terms", true},
    {"Version 3, 29 June 2007", true},
    {"\"Incompatible With Secondary Licenses\" Notice", true},
    // A joining word may not open the title, nor a long word stay small.
    {"to Your New Programs", false},
    {"How to apply these terms", false},
    // Joining words may not outnumber the capitalised ones.
    {"Terms of use and the end", false},
    // A sentence, a list of words, a line of code or of a drawing.
    {"Share what you were given.", false},
    {"Apples, Pears,", false},
    {"Table | Row", false},
    {"X = Y", false},
    {"Read_Me_First", false},
    // A page number, or numbers alone.
    {"12", false},
    {"2026 12", false},
    // Case is read in every script that has it; a script without case has no title case.
    {"\xC3\x9C" "bersicht", true},
    {"Руководство по Установке", true},
    {"Руководство по установке", false},
    {"Οδηγός Χρήσης", true},
    {"使用指南", false},
    {"«Guide»", false},
    {"", false},
};

TEST(TitleCaseText, TellsTitlesFromOtherCentredLines) {
  for (const TitleCaseCase& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsTitleCaseText(c.text, CharacterSet::Of(CharacterSet::Encoding::Utf8)), c.title);
  }
}

}  // namespace

// The run of help-file tags at a title's right: each a word between two '*', the run read
// from the end of the text, and nothing taken from a text that ends otherwise.
TEST(TrailingTagsStart, FindsTheTagsAtTheEndOfTheText) {
  struct Case {
    const char* text;
    std::size_t start;
  };
  const Case kCases[] = {
      {"Opening a session\t\t*bells-open*", 19},
      {"Folds *fold* *E490*", 6},
      {"*E490*", 0},
      {"Stars *a* in the middle", 23},
      {"A title*", 8},
      {"Two ** stars", 12},
      {"A title **", 10},
      {"Spaced * tag*", 13},
      {"", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TrailingTagsStart(c.text), c.start);
  }
}
