#pragma once

#include <string_view>

#include "analysis/LineAnalyser.h"
#include "analysis/PreHTML.h"
#include "text/CharacterUtils.h"

// The tests of a title in capitals that the round of headings (LineAnalyserHeadings.cpp) and
// the titles in capitals shown by the lines around them (CapitalsInContext.cpp) share.

// The fewest columns by which a definition is set in under its term.
inline constexpr int kDefinitionIndent = 3;

// Whether text holds two words of letters or more and none of more than two letters: codes
// and abbreviations ("O  PR", "DTR TA"), which no title is made of.
inline bool HoldsOnlyCodes(std::string_view text, const CharacterSet& characters) {
  constexpr int kLongestCode = 2;
  int words = 0;
  int run = 0;
  for (const Character c : CharactersOf(text, characters)) {
    if (c.IsLetter()) {
      ++run;
      continue;
    }
    if (run > kLongestCode)
      return false;
    words += run > 0 ? 1 : 0;
    run = 0;
  }
  if (run > kLongestCode)
    return false;
  return words + (run > 0 ? 1 : 0) >= 2;
}

// Whether text opens with the mark of a list item, a dash or a star and a blank ("- PHP:").
inline bool OpensWithItemMark(std::string_view text) {
  return text.size() > 2 && (text[0] == '-' || text[0] == '*') && text[1] == ' ';
}

// Whether a title's letters are capitals: one at least, of any script with case, and no small
// letter.
inline bool InCapitals(std::string_view title, const CharacterSet& characters) {
  return !AnyCharacter(title, characters, [](Character c) { return c.IsLower(); }) &&
         AnyCharacter(title, characters, [](Character c) { return c.IsUpper(); });
}

// Whether a title without its help-file marks reads as a title in capitals: no small letter,
// a letter at least, none of '/', '|' and a backslash, no columns set apart, not codes alone,
// and no user HTML. The marks set apart at its right made the line laid out: the title is
// measured without them.
inline bool IsMarkedCapitalsTitle(const PreHTML& line, std::string_view title) {
  const CharacterSet& characters = line.Characters();
  return InCapitals(title, characters) &&
         title.find_first_of("/|\\<>=") == std::string_view::npos &&
         title.find(kColumnGap) == std::string_view::npos &&
         !HoldsOnlyCodes(title, characters) &&
         !line.HasFlag(kFlagUserHtml);
}

// Whether the line with text below a title in capitals at the margin is its body: set in
// further, with small letters (a sentence, not another line of capitals or codes).
inline bool IsBodyBelow(const PreHTML& title, const PreHTML* body) {
  return body != nullptr && body->GetLineLength() > 0 &&
         body->GetIndent() >= title.GetIndent() + kDefinitionIndent && !body->HasNoLowerCase();
}

// A title at the margin (column 0) directly above its body set in further.
inline bool StandsAtMarginOverBody(const PreHTML& title, const PreHTML* body) {
  return title.GetIndent() == 0 && IsBodyBelow(title, body);
}

// A title in capitals at the margin over its body ("NAME" over "\tparse_date - ...", "DATA
// TRANSFER" over "   The data is ..."): the shape in which a manual page, and a document laid
// out as one, name their sections.
inline bool IsCapitalsTitleAtMargin(const PreHTML& title, const PreHTML* body) {
  return StandsAtMarginOverBody(title, body) && IsCapitalsTitle(title);
}
