#include "analysis/ChapterWords.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "analysis/TextViews.h"
#include "text/CharacterClasses.h"
#include "text/CharacterUtils.h"

using Kind = ChapterWordKind;

static constexpr ChapterWordRow kChapterWordRows[] = {
    {"English", Kind::Chapter, U"chapter"},
    {"English", Kind::Section, U"section"},
    {"English", Kind::Part, U"part"},
    {"English", Kind::Appendix, U"appendix"},
    {"German", Kind::Chapter, U"kapitel"},
    {"German", Kind::Section, U"abschnitt"},
    {"German", Kind::Part, U"teil"},
    {"German", Kind::Appendix, U"anhang"},
    {"Spanish", Kind::Chapter, U"cap\u00EDtulo"},
    {"Spanish", Kind::Section, U"secci\u00F3n"},
    {"Spanish", Kind::Part, U"parte"},
    {"Spanish", Kind::Appendix, U"ap\u00E9ndice"},
    {"French", Kind::Chapter, U"chapitre"},
    {"French", Kind::Section, U"section"},
    {"French", Kind::Part, U"partie"},
    {"French", Kind::Appendix, U"annexe"},
    {"Portuguese", Kind::Chapter, U"cap\u00EDtulo"},
    {"Portuguese", Kind::Section, U"se\u00E7\u00E3o"},
    {"Portuguese", Kind::Section, U"sec\u00E7\u00E3o"},
    {"Portuguese", Kind::Part, U"parte"},
    {"Portuguese", Kind::Appendix, U"ap\u00EAndice"},
    {"Italian", Kind::Chapter, U"capitolo"},
    {"Italian", Kind::Section, U"sezione"},
    {"Italian", Kind::Part, U"parte"},
    {"Italian", Kind::Appendix, U"appendice"},
    {"Swedish", Kind::Chapter, U"kapitel"},
    {"Swedish", Kind::Section, U"avsnitt"},
    {"Swedish", Kind::Part, U"del"},
    {"Swedish", Kind::Appendix, U"bilaga"},
    {"Russian", Kind::Chapter, U"\u0433\u043B\u0430\u0432\u0430"},
    {"Russian", Kind::Section, U"\u0440\u0430\u0437\u0434\u0435\u043B"},
    {"Russian", Kind::Part, U"\u0447\u0430\u0441\u0442\u044C"},
    {"Russian", Kind::Appendix, U"\u043F\u0440\u0438\u043B\u043E\u0436\u0435\u043D\u0438\u0435"},
    {"Dutch", Kind::Chapter, U"hoofdstuk"},
    {"Dutch", Kind::Section, U"sectie"},
    {"Dutch", Kind::Part, U"deel"},
    {"Dutch", Kind::Appendix, U"bijlage"},
    // Words that number the articles, clauses and annexes of legal texts, contracts and
    // standards in any language, and the appendices of Chinese and Japanese documents.
    {"", Kind::Section, U"article"},
    {"", Kind::Section, U"artikel"},
    {"", Kind::Section, U"clause"},
    {"", Kind::Appendix, U"annex"},
    {"", Kind::Appendix, U"\u9644\u5F55"},  // Chinese
    {"", Kind::Appendix, U"\u4ED8\u9332"},  // Japanese
};

std::span<const ChapterWordRow> ChapterWordRows() { return kChapterWordRows; }

namespace {

// The longest word of the table, in characters.
constexpr std::size_t kLongestWord = 10;

// A word read as characters in small letters.
struct FoldedWord {
  std::array<char32_t, kLongestWord> at{};
  std::size_t size = 0;

  std::u32string_view View() const { return {at.data(), size}; }
  // False when the word grows longer than any of the table.
  bool Add(char32_t c) {
    if (size == at.size())
      return false;
    at[size++] = c;
    return true;
  }
};

}  // namespace

// The small letter of c for ASCII, Latin-1 and the basic Cyrillic capitals; c itself otherwise.
static char32_t SmallLetter(char32_t c) {
  if (IsAsciiUpper(static_cast<int>(c)))
    return c - U'A' + U'a';
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
    return c + 0x20;
  if (c >= 0x410 && c <= 0x42F)
    return c + 0x20;
  return c;
}

// The characters of word in small letters as characters reads them; false when the word is
// too long for a chapter word or holds a character that is no letter.
static bool Fold(std::string_view word, const CharacterSet& characters, FoldedWord& out) {
  out.size = 0;
  for (std::size_t i = 0; i < word.size();) {
    const Character c = characters.At(word, i);
    if (!c.IsLetter() || !out.Add(SmallLetter(c.codePoint)))
      return false;
    i += c.bytes;
  }
  return true;
}

static std::optional<Kind> KindOfFolded(std::u32string_view folded) {
  for (const ChapterWordRow& row : kChapterWordRows) {
    if (row.word == folded)
      return row.kind;
  }
  return std::nullopt;
}

// The ASCII letters, in either case, that open a word of the table: a word that opens with
// another ASCII byte is none of them.
static constexpr std::array<bool, 128> kOpeningLetters = [] {
  std::array<bool, 128> opening{};
  for (const ChapterWordRow& row : kChapterWordRows) {
    const char32_t first = row.word.front();
    if (first < U'a' || first > U'z')
      continue;
    opening[first] = true;
    opening[first - U'a' + U'A'] = true;
  }
  return opening;
}();

std::optional<ChapterWordKind> ChapterWordKindOf(std::string_view word) {
  // Most words tested are words of running text: the shortest and longest words of the table
  // in bytes (a character takes up to two bytes in UTF-8) and their opening letters keep them
  // from being folded.
  constexpr std::size_t kShortest = 3;
  if (word.size() < kShortest || word.size() > 2 * kLongestWord)
    return std::nullopt;
  const auto opening = static_cast<unsigned char>(word.front());
  if (opening < 0x80 && !kOpeningLetters[opening])
    return std::nullopt;
  FoldedWord folded;
  // A word of ASCII alone reads the same in every reading.
  const bool ascii = std::none_of(word.begin(), word.end(),
                                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  for (const CharacterSet* characters :
       {&kUtf8Characters, &kWindows1252Characters, &kWindows1251Characters}) {
    if (!Fold(word, *characters, folded))
      continue;
    if (const std::optional<Kind> kind = KindOfFolded(folded.View()))
      return kind;
    if (ascii)
      break;
  }
  return std::nullopt;
}

// The section sign in UTF-8 and in the single-byte code pages, and the CJK mark that opens a
// section's number ("第").
inline constexpr std::string_view kSectionSignUtf8 = "\xC2\xA7";
inline constexpr std::string_view kSectionSignByte = "\xA7";
inline constexpr std::string_view kOrdinalMark = "\xE7\xAC\xAC";  // 第

// The CJK marks that close a section's number: chapter, article (simplified and traditional),
// section (traditional and simplified).
inline constexpr std::string_view kSectionKindMarks[] = {
    "\xE7\xAB\xA0",  // 章
    "\xE6\x9D\xA1",  // 条
    "\xE6\xA2\x9D",  // 條
    "\xE7\xAF\x80",  // 節
    "\xE8\x8A\x82",  // 节
};

bool IntroducesSectionNumber(std::string_view word) {
  if (word == kSectionSignUtf8 || word == kSectionSignByte || word == kOrdinalMark ||
      EqualsNoCase(word, "art."))
    return true;
  return ChapterWordKindOf(word).has_value();
}

std::size_t SectionNumberText(std::string_view word, std::span<char> out) {
  // Most words are words of running text or plain numbers: a word that opens with an ASCII
  // byte other than a digit, or opens and ends with ASCII bytes, is none of the forms, each of
  // which has a mark or a digit beyond ASCII at one end at least.
  if (word.empty())
    return 0;
  const auto opening = static_cast<unsigned char>(word.front());
  if (opening < 0x80 &&
      (!IsAsciiDigit(opening) || static_cast<unsigned char>(word.back()) < 0x80))
    return 0;
  bool marked = false;
  for (const std::string_view sign : {kSectionSignUtf8, kOrdinalMark}) {
    if (word.starts_with(sign)) {
      word.remove_prefix(sign.size());
      marked = true;
      break;
    }
  }
  for (const std::string_view mark : kSectionKindMarks) {
    if (word.ends_with(mark)) {
      word.remove_suffix(mark.size());
      marked = true;
      break;
    }
  }
  // The digits and dots, ASCII or full-width (U+FF10-U+FF19, U+FF0E: EF BC 90-99, EF BC 8E).
  constexpr std::string_view kFullWidthLead = "\xEF\xBC";
  std::size_t size = 0;
  bool wide = false;
  for (std::size_t i = 0; i < word.size();) {
    char c = word[i];
    std::size_t bytes = 1;
    if (word.substr(i, kFullWidthLead.size()) == kFullWidthLead && i + 2 < word.size()) {
      const auto last = static_cast<unsigned char>(word[i + 2]);
      if (last >= 0x90 && last <= 0x99)
        c = static_cast<char>('0' + (last - 0x90));
      else if (last == 0x8E)
        c = '.';
      else
        return 0;
      bytes = 3;
      wide = true;
    }
    if (!IsAsciiDigit(c) && c != '.')
      return 0;
    if (size == out.size())
      return 0;
    out[size++] = c;
    i += bytes;
  }
  // A number of ASCII digits alone is read as it stands; it opens with a digit.
  if ((!marked && !wide) || size == 0 || !IsAsciiDigit(out[0]))
    return 0;
  return size;
}
