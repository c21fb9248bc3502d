#pragma once

#include <cstdint>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

// The words that name what a heading number after them numbers ("Chapter 4.", "Kapitel 4.",
// "Anhang A."): the words for chapter, section, part and appendix in each language of the
// interface, and the words that number the articles, clauses and annexes of legal texts and
// standards in any language (language empty).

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

// Whether word introduces a section number after it ("Article 5", "Art. 5", "§ 3", "第 3 章"):
// a chapter word (ChapterWordKindOf), the abbreviation "Art." in either case, the section sign
// (in UTF-8 or a single-byte code page) or "第", which opens the CJK forms of a section's
// number. The word is whole.
bool IntroducesSectionNumber(std::string_view word);

// The section number a word writes in a form other than ASCII digits alone: between the CJK
// marks of a section ("第3章", "第１２条", "第4節", or with one of the marks alone), after the
// section sign ("§3"), or in full-width digits ("２", "２．１"). The number is written to out in
// ASCII digits and dots; its length is returned. 0 where word is none of these forms or its
// number does not fit out.
std::size_t SectionNumberText(std::string_view word, std::span<char> out);
// Room for the longest section number SectionNumberText reads.
inline constexpr std::size_t kLongestSectionNumber = 16;
