// The detectors read a letter's class (a letter, a capital, a small letter) in the document's
// character set: a line written in Cyrillic or Greek letters is read as its twin in Latin
// letters is, and a line of a script without case is never taken for one in capitals or in
// small letters.

#include <gtest/gtest.h>

#include <string>

#include "support/AnalysedWindow.h"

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
