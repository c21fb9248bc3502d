#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "text/CharacterUtils.h"
#include "text/TextString.h"

// What a character is, in any script: the one place where the analysis asks it. A document's
// bytes are read as characters of its character set (CharacterSet), each character given one
// class (CharClass) and the columns it takes.

enum class CharClass : std::uint8_t {
  Other,        // a control, a symbol that is no punctuation, a byte the set cannot read
  Space,        // a blank: space, tab, no-break space, ideographic space, the other spaces
  Digit,        // 0-9 and the full-width digits U+FF10-U+FF19
  Upper,        // a capital of a script with case (Latin, Greek, Cyrillic, Armenian, ...)
  Lower,        // a small letter of a script with case
  Letter,       // a letter of a script without case (CJK ideographs, kana, Hangul, Hebrew, ...)
  Punctuation,  // ASCII punctuation and symbols, the punctuation of Unicode, box drawing
  Mark,         // a combining mark, drawn over the character before it
};

inline constexpr bool IsLetterClass(CharClass c) {
  return c == CharClass::Upper || c == CharClass::Lower || c == CharClass::Letter;
}

// The classes of the ASCII bytes, as the "C" locale has them, with the tab a blank.
inline constexpr std::array<CharClass, 128> kAsciiClasses = [] {
  std::array<CharClass, 128> classes{};
  for (int c = 0; c < 128; ++c) {
    if (c == ' ' || c == '\t')
      classes[c] = CharClass::Space;
    else if (IsAsciiDigit(c))
      classes[c] = CharClass::Digit;
    else if (IsAsciiUpper(c))
      classes[c] = CharClass::Upper;
    else if (IsAsciiLower(c))
      classes[c] = CharClass::Lower;
    else if (c > ' ' && c < 0x7F)
      classes[c] = CharClass::Punctuation;
    else
      classes[c] = CharClass::Other;
  }
  return classes;
}();

// The class of a Unicode code point. Cased scripts whose pairs alternate (Latin Extended,
// Cyrillic beyond the basic alphabet, Latin Extended Additional) are read by that alternation.
CharClass ClassOfCodePoint(char32_t c);
// The columns a code point takes in monospace: 2 for the wide characters of East Asian
// scripts and full-width forms, 0 for a combining mark or a format character, else 1.
int ColumnsOfCodePoint(char32_t c);

// The ASCII character a wide form stands for, as a reader of CJK text writes it: a full-width
// form U+FF01-U+FF5E its ASCII character, the ideographic space a space, the ideographic full
// stop a full stop; any other code point itself.
inline constexpr char32_t NarrowForm(char32_t c) {
  if (c >= 0xFF01 && c <= 0xFF5E)
    return c - 0xFEE0;
  if (c == 0x3000)
    return ' ';
  if (c == 0x3002)
    return '.';
  return c;
}

// One character read from text.
struct Character {
  char32_t codePoint = 0;
  CharClass kind = CharClass::Other;
  std::uint8_t bytes = 0;  // the bytes it takes; 0 only where there is no character
  // Its byte is an ASCII byte.
  bool IsAscii() const { return codePoint < 0x80 && bytes == 1; }
  // A letter, a capital, in any script.
  bool IsLetter() const { return IsLetterClass(kind); }
  bool IsUpper() const { return kind == CharClass::Upper; }
  bool IsLower() const { return kind == CharClass::Lower; }
  // The same of an ASCII byte alone: what a test that takes ASCII letters alone reads (a
  // byte from 0x80 is none, in any character set).
  bool IsAsciiLetter() const { return IsAscii() && IsLetter(); }
  bool IsAsciiUpper() const { return IsAscii() && IsUpper(); }
  bool IsAsciiLower() const { return IsAscii() && IsLower(); }
};

// A document's character set as the analysis reads it, chosen once for a file (Of). Reading
// keeps no state: one set serves every line.
class CharacterSet {
 public:
  enum class Encoding : std::uint8_t {
    Utf8,               // every byte beyond ASCII in a well-formed sequence; others are Other
    Windows1252,        // Western single-byte text (also ISO-8859-1 and ASCII)
    Windows1251,        // Cyrillic single-byte text
    Utf8ElseWindows1252,  // unknown: a well-formed UTF-8 sequence is read as such, a byte
                          // outside one as Windows-1252
    Opaque,             // a set the analysis cannot read: each byte beyond ASCII is Other
  };

  explicit constexpr CharacterSet(Encoding encoding)
      : encoding_(encoding),
        codePage_(encoding == Encoding::Windows1251 ? 1251
                  : encoding == Encoding::Opaque || encoding == Encoding::Utf8 ? 0
                                                                               : 1252) {}

  // The set of a "Character encoding" policy value (case ignored; empty when unknown) and
  // whether the input arrived as UTF-8 (a byte-order mark): one of the sets of Encoding,
  // shared and constant.
  static const CharacterSet& Of(const TextString& encodingName, bool utf8Input);
  static constexpr const CharacterSet& Of(Encoding encoding);

  Encoding GetEncoding() const { return encoding_; }
  // The character that starts at byte at of text (at < text.size()). Inlined for an ASCII
  // byte: every line's ends are read.
  Character At(std::string_view text, std::size_t at) const {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80)
      return {byte, kAsciiClasses[byte], 1};
    return AtBeyondAscii(text, at);
  }
  // The character that ends at byte end of text (0 < end <= text.size()).
  Character Before(std::string_view text, std::size_t end) const {
    const auto byte = static_cast<unsigned char>(text[end - 1]);
    if (byte < 0x80)
      return {byte, kAsciiClasses[byte], 1};
    return BeforeBeyondAscii(text, end);
  }
  // The columns text takes in monospace.
  int Columns(std::string_view text) const;
  // The characters text holds, each counted once however many bytes and columns it takes.
  int Count(std::string_view text) const;

 private:
  Character Single(unsigned char byte) const;
  Character AtBeyondAscii(std::string_view text, std::size_t at) const;
  Character BeforeBeyondAscii(std::string_view text, std::size_t end) const;

  Encoding encoding_;
  int codePage_;  // 1252 or 1251 for the single-byte reads; 0 where bytes have none
};

// The sets of Encoding, one each, constant.
inline constexpr CharacterSet kUtf8Characters(CharacterSet::Encoding::Utf8);
inline constexpr CharacterSet kWindows1252Characters(CharacterSet::Encoding::Windows1252);
inline constexpr CharacterSet kWindows1251Characters(CharacterSet::Encoding::Windows1251);
// The set of a document whose character set is not known.
inline constexpr CharacterSet kUnknownCharacters(CharacterSet::Encoding::Utf8ElseWindows1252);
inline constexpr CharacterSet kOpaqueCharacters(CharacterSet::Encoding::Opaque);

// The last character of text (not empty) as NarrowForm reads it: an ASCII byte itself, else
// the character read as UTF-8 (or as Windows-1252 outside a UTF-8 sequence), so that a text
// that ends in a full-width stop ends in a stop.
inline char32_t NarrowEnd(std::string_view text) {
  const auto last = static_cast<unsigned char>(text.back());
  if (last < 0x80)
    return last;
  return NarrowForm(kUnknownCharacters.Before(text, text.size()).codePoint);
}

constexpr const CharacterSet& CharacterSet::Of(Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8: return kUtf8Characters;
    case Encoding::Windows1252: return kWindows1252Characters;
    case Encoding::Windows1251: return kWindows1251Characters;
    case Encoding::Utf8ElseWindows1252: return kUnknownCharacters;
    case Encoding::Opaque: return kOpaqueCharacters;
  }
  return kUnknownCharacters;
}

// The characters of a text one after another, read in a set as a loop goes over them
// (for (const Character c : CharactersOf(text, characters))).
class CharactersOf {
 public:
  CharactersOf(std::string_view text, const CharacterSet& characters)
      : text_(text), characters_(&characters) {}

  class Iterator {
   public:
    Iterator(std::string_view text, const CharacterSet* characters)
        : text_(text), characters_(characters) {
      Read();
    }
    const Character& operator*() const { return current_; }
    Iterator& operator++() {
      at_ += current_.bytes;
      Read();
      return *this;
    }
    bool operator!=(std::default_sentinel_t) const { return at_ < text_.size(); }
    // The byte the current character starts at.
    std::size_t Offset() const { return at_; }

   private:
    void Read() {
      if (at_ < text_.size())
        current_ = characters_->At(text_, at_);
    }
    std::string_view text_;
    const CharacterSet* characters_;
    std::size_t at_ = 0;
    Character current_;
  };

  Iterator begin() const { return {text_, characters_}; }
  std::default_sentinel_t end() const { return {}; }

 private:
  std::string_view text_;
  const CharacterSet* characters_;
};

// Whether some character of text, read in characters, passes test.
template <class Test>
bool AnyCharacter(std::string_view text, const CharacterSet& characters, Test test) {
  for (const Character c : CharactersOf(text, characters))
    if (test(c))
      return true;
  return false;
}

// Whether every character of text, read in characters, passes test (true for no text).
template <class Test>
bool EveryCharacter(std::string_view text, const CharacterSet& characters, Test test) {
  for (const Character c : CharactersOf(text, characters))
    if (!test(c))
      return false;
  return true;
}
