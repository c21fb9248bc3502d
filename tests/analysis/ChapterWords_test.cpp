#include "analysis/ChapterWords.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <utility>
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
    // The words of articles, clauses and annexes, and the CJK words of appendices
    {"Article", Kind::Section},
    {"ARTIKEL", Kind::Section},
    {"Clause", Kind::Section},
    {"Annex", Kind::Appendix},
    {"\xE9\x99\x84\xE5\xBD\x95", Kind::Appendix},  // 附录
    {"\xE4\xBB\x98\xE9\x8C\xB2", Kind::Appendix},  // 付録
    // No chapter word: whole words only, the letters exactly, no mark around the word
    {"", std::nullopt},
    {"Chapters", std::nullopt},
    {"Teilnehmer", std::nullopt},
    {"Model", std::nullopt},
    {"Kapitel:", std::nullopt},
    {"(Anhang", std::nullopt},
    {"Capitulo", std::nullopt},
    {"Articles", std::nullopt},
    {"Art.", std::nullopt},  // introduces a number, but names no kind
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

// The words that introduce a number as a chapter word does, whole, and those that do not.
TEST(ChapterWords, KnowsTheWordsThatIntroduceASectionNumber) {
  const std::pair<std::string_view, bool> cases[] = {
      {"Article", true},  {"Art.", true},         {"ART.", true},
      {"\xC2\xA7", true},  // § in UTF-8
      {"\xA7", true},       // § in Windows-1252
      {"\xE7\xAC\xAC", true},  // 第
      {"Kapitel", true},  {"Art", false},         {"Art.5", false},
      {"Artist", false},  {"\xC2\xA7\xC2\xA7", false}, {"", false},
  };
  for (const auto& [word, introduces] : cases) {
    SCOPED_TRACE(std::string(word));
    EXPECT_EQ(IntroducesSectionNumber(word), introduces);
  }
}

// A number between the CJK marks of a section, after the section sign or in full-width digits
// is read as ASCII digits; a number of ASCII digits alone, and any other word, gives none.
TEST(ChapterWords, ReadsTheNumberOfASectionWrittenInOtherForms) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"\xE7\xAC\xAC" "3" "\xE7\xAB\xA0", "3"},                   // 第3章
      {"\xE7\xAC\xAC\xEF\xBC\x91\xEF\xBC\x92\xE6\x9D\xA1", "12"},  // 第１２条
      {"\xE7\xAC\xAC" "4" "\xE7\xAF\x80", "4"},                   // 第4節
      {"12" "\xE6\x9D\xA1", "12"},                                // 12条
      {"\xC2\xA7" "3", "3"},                                      // §3
      {"\xEF\xBC\x92", "2"},                                      // ２
      {"\xEF\xBC\x92\xEF\xBC\x8E\xEF\xBC\x91", "2.1"},             // ２．１
      // None: ASCII digits alone, no number between the marks, a word, a number too long
      {"3", ""},
      {"2.1", ""},
      {"\xE7\xAC\xAC\xE7\xAB\xA0", ""},                        // 第章
      {"\xE7\xAC\xAC" "A" "\xE7\xAB\xA0", ""},                 // 第A章
      {"\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0", ""},         // 第一章
      {"\xC2\xA7", ""},
      {"\xEF\xBC\xA1", ""},                                      // Ａ
      {"Chapter", ""},
      {"\xC2\xA7" "12345678901234567", ""},
  };
  for (const auto& [word, number] : cases) {
    SCOPED_TRACE(std::string(word));
    std::array<char, 16> out{};
    const std::size_t size = SectionNumberText(word, out);
    EXPECT_EQ(std::string_view(out.data(), size), number);
  }
}

}  // namespace
