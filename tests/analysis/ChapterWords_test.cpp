#include "analysis/ChapterWords.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace {

using Kind = ChapterWordKind;

struct WordCase {
  std::string_view word;
  std::optional<Kind> kind;
};

// The words as documents give them: ASCII, UTF-8, Windows-1252 and Windows-1251 bytes, in
// small letters, capitals and mixed case.
const WordCase kWordCases[] = {
    // ASCII, any case
    {"Chapter", Kind::Chapter},
    {"APPENDIX", Kind::Appendix},
    {"Kapitel", Kind::Chapter},
    {"Anhang", Kind::Appendix},
    {"abschnitt", Kind::Section},
    {"Teil", Kind::Part},
    {"Hoofdstuk", Kind::Chapter},
    {"Bijlage", Kind::Appendix},
    {"Bilaga", Kind::Appendix},
    {"Del", Kind::Part},
    {"Chapitre", Kind::Chapter},
    {"Annexe", Kind::Appendix},
    {"Capitolo", Kind::Chapter},
    {"Appendice", Kind::Appendix},
    // UTF-8: "Capítulo", "CAPÍTULO", "Apéndice", "Secção", "Seção"
    {"Cap\xC3\xADtulo", Kind::Chapter},
    {"CAP\xC3\x8DTULO", Kind::Chapter},
    {"Ap\xC3\xA9ndice", Kind::Appendix},
    {"Ap\xC3\xAAndice", Kind::Appendix},
    {"Sec\xC3\xA7\xC3\xA3o", Kind::Section},
    {"Se\xC3\xA7\xC3\xA3o", Kind::Section},
    // Windows-1252: the same words a byte a letter
    {"Cap\xEDtulo", Kind::Chapter},
    {"CAP\xCDTULO", Kind::Chapter},
    {"Secci\xF3n", Kind::Section},
    // Russian in UTF-8: "Глава", "ГЛАВА", "Приложение"; in Windows-1251: "Глава", "Часть"
    {"\xD0\x93\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xB0", Kind::Chapter},
    {"\xD0\x93\xD0\x9B\xD0\x90\xD0\x92\xD0\x90", Kind::Chapter},
    {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBB\xD0\xBE\xD0\xB6\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5",
     Kind::Appendix},
    {"\xC3\xEB\xE0\xE2\xE0", Kind::Chapter},
    {"\xD7\xE0\xF1\xF2\xFC", Kind::Part},
    // No chapter word: whole words only, the letters exactly, no mark around the word
    {"", std::nullopt},
    {"Chapters", std::nullopt},
    {"Teilnehmer", std::nullopt},
    {"Model", std::nullopt},
    {"Kapitel:", std::nullopt},
    {"(Anhang", std::nullopt},
    {"Capitulo", std::nullopt},
    {"Cap\xC3\xADtulos", std::nullopt},
    {"Cap\xC3tulo", std::nullopt},
    {"Apendixes-and-more-words-beyond-any", std::nullopt},
};

TEST(ChapterWords, KnowsEachLanguagesWordsInEveryEncoding) {
  for (const WordCase& c : kWordCases) {
    SCOPED_TRACE(std::string(c.word));
    EXPECT_EQ(ChapterWordKindOf(c.word), c.kind);
  }
}

TEST(ChapterWords, EachLanguageNamesTheFourKinds) {
  std::set<std::pair<std::string_view, Kind>> seen;
  for (const ChapterWordRow& row : ChapterWordRows())
    seen.insert({row.language, row.kind});
  for (const std::string_view language : {"English", "German", "Spanish", "French", "Portuguese",
                                          "Italian", "Swedish", "Russian", "Dutch"}) {
    for (const Kind kind : {Kind::Chapter, Kind::Section, Kind::Part, Kind::Appendix}) {
      SCOPED_TRACE(std::string(language));
      EXPECT_EQ(seen.count({language, kind}), 1u);
    }
  }
}

}  // namespace
