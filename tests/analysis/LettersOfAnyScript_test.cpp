// The detectors read a letter's class (a letter, a capital, a small letter) in the document's
// character set: a line written in Cyrillic or Greek letters is read as its twin in Latin
// letters is.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/AnalysedWindow.h"
#include "support/DecisionDump.h"
#include "support/TestFiles.h"

namespace {

// A manual page whose DESCRIPTION holds a subsection named by subsection, set in 3 columns
// over its text set in at 7 (the line looked at is line 9).
std::string ManualPageWithSubsection(const std::string& subsection) {
  return "NAME\n"
         "       keeper - hand out the keys of the store\n"
         "\n"
         "DESCRIPTION\n"
         "       The keeper hands out the keys of the store each morning at the\n"
         "       hall, one key to each reader who has signed the ledger by the\n"
         "       door, and takes them back before the lamps are lit.\n"
         "\n" +
         subsection +
         "\n"
         "       A reader who loses a key tells the keeper the same day and\n"
         "       writes the loss in the ledger beside the door of the hall.\n"
         "\n"
         "SEE ALSO\n"
         "       ledger(1)\n";
}

}  // namespace

// A subsection's name ends no sentence: a line set in at the names' column that ends with a
// stop after a small letter is a sentence of the text, in any script with case, and no
// detector takes it.
TEST(LettersOfAnyScript, ASentenceEndsAfterASmallLetterOfAnyScript) {
  const char* const named =
      "proposed by ManualSubsectionName: ManualSubsectionName (type 132)\n"
      "proposed by ManualSubsectionName: - (layout 0)\n"
      "winner: ManualSubsectionName (type 132)";
  const WindowCase cases[] = {
      {ManualPageWithSubsection("   Keys of the Cellar"), 9,
       "9 132 ManualSubsectionName . Heading 0 - o2 - - Keys of the Cellar", named},
      {ManualPageWithSubsection("   Ключи от подвала"), 9,
       "9 132 ManualSubsectionName . Heading 0 - o2 - - Ключи от подвала", named},
      {ManualPageWithSubsection("   Keys are below."), 9,
       "9 0 None . None 0 - - - Keys are below.", ""},
      {ManualPageWithSubsection("   Ключи внизу."), 9,
       "9 0 None . None 0 - - - Ключи внизу.", ""},
      {ManualPageWithSubsection("   Είναι κάτω."), 9,
       "9 0 None . None 0 - - - Είναι κάτω.", ""},
  };
  ExpectDumpLines(cases);
}

namespace {

const std::string kLatinParagraph =
    "The keeper hands out the keys of the store each morning, one\n"
    "key to each reader who has signed the ledger by the door, and\n"
    "takes them back before the lamps are lit in the evening hall.\n";
const std::string kCyrillicParagraph =
    "Смотритель выдаёт ключи от склада каждое утро, по одному ключу\n"
    "каждому читателю, который расписался в книге у двери, и берёт\n"
    "их обратно до того, как вечером в зале зажигают все лампы.\n";


// Five numbered chapters, then an appendix labelled "A.", each title over a paragraph: the
// titles given in order, the appendix's last (its line is line 31).
std::string ChaptersThenAppendix(const std::array<std::string, 6>& titles,
                                 const std::string& paragraph) {
  std::string text;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const std::string label = i + 1 < titles.size() ? std::to_string(i + 1) + ". " : "A. ";
    text += label + titles[i] + "\n\n" + paragraph + "\n";
  }
  return text;
}

}  // namespace

// An appendix's title opens with a capital of any script with case; one that opens with a
// small letter is a lettered item of a list.
TEST(LettersOfAnyScript, AnAppendixTitleOpensWithACapitalOfAnyScript) {
  const std::array<std::string, 6> latin = {"Getting the Keys", "Returning the Keys",
                                            "Lost Keys",        "Spare Keys",
                                            "Keys of the Cellar", "Forms of the Ledger"};
  std::array<std::string, 6> cyrillic = {"Получение ключей", "Возврат ключей",
                                         "Потерянные ключи", "Запасные ключи",
                                         "Ключи от подвала", "Формы книги"};
  std::array<std::string, 6> small = cyrillic;
  small[5] = "формы книги";
  const char* const appendix =
      "proposed by AppendixHeading: AppendixHeading (type 101)\n"
      "proposed by AppendixHeading: - (layout 0)\n"
      "winner: AppendixHeading (type 101)";
  const WindowCase cases[] = {
      // A title in title case is looked at as a name under the title above it first.
      {ChaptersThenAppendix(latin, kLatinParagraph), 31,
       "31 101 AppendixHeading . Heading 0 - o1 - - A. Forms of the Ledger",
       "refused by TitleOverAuthors: - (a name apart under a line that is no name apart)\n"
       "proposed by AppendixHeading: AppendixHeading (type 101)\n"
       "proposed by AppendixHeading: - (layout 0)\n"
       "winner: AppendixHeading (type 101)"},
      {ChaptersThenAppendix(cyrillic, kCyrillicParagraph), 31,
       "31 101 AppendixHeading . Heading 0 - o1 - - A. Формы книги", appendix},
      {ChaptersThenAppendix(small, kCyrillicParagraph), 31,
       "31 0 None . None 0 - - - A. формы книги",
       "refused by AppendixHeading: - (a lettered label whose title opens with no capital)\n"
       "winner: None (type 0)"},
  };
  ExpectDumpLines(cases);
}
