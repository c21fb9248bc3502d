#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The words that name what a heading number after them numbers ("Chapter 4.", "Kapitel 4.",
// "Anhang A."): the words for chapter, section, part and appendix in each language of the
// interface.

enum class ChapterWordKind : std::uint8_t { Chapter, Section, Part, Appendix };

struct ChapterWordRow {
  std::string_view language;
  ChapterWordKind kind;
  std::u32string_view word;  // in small letters
};

std::span<const ChapterWordRow> ChapterWordRows();

// The kind of the chapter word that word is, letter case ignored, as a document gives it: in
// ASCII, in UTF-8, or in a single-byte code page (Windows-1252, or Windows-1251 for Cyrillic);
// nothing when it is none. The word is whole: no mark stands before or after it.
std::optional<ChapterWordKind> ChapterWordKindOf(std::string_view word);
