#include "analysis/ChapterWords.h"

#include <algorithm>
#include <array>
#include <cstddef>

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

enum class Reading : std::uint8_t { Utf8, Windows1252, Windows1251 };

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

// The characters of word in small letters under a reading; false when the word is too long
// for a chapter word or is no text of that reading.
static bool Fold(std::string_view word, Reading reading, FoldedWord& out) {
  out.size = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(word.data());
  const int size = static_cast<int>(word.size());
  for (int i = 0; i < size;) {
    char32_t c = bytes[i];
    int length = 1;
    if (c >= 0x80) {
      switch (reading) {
        case Reading::Utf8: {
          int codePoint = 0;
          length = DecodeUtf8Sequence(bytes + i, size - i, codePoint);
          if (length == 0)
            return false;
          c = static_cast<char32_t>(codePoint);
          break;
        }
        case Reading::Windows1252:
          // The letters of the table lie at 0xC0-0xFF, where the code page is Latin-1.
          if (c < 0xC0)
            return false;
          break;
        case Reading::Windows1251:
          if (c < 0xC0)
            return false;
          c = 0x410 + (c - 0xC0);
          break;
      }
    }
    if (!out.Add(SmallLetter(c)))
      return false;
    i += length;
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
  for (const Reading reading : {Reading::Utf8, Reading::Windows1252, Reading::Windows1251}) {
    if (!Fold(word, reading, folded))
      continue;
    if (const std::optional<Kind> kind = KindOfFolded(folded.View()))
      return kind;
    if (ascii)
      break;
  }
  return std::nullopt;
}
