#pragma once

#include <string_view>

#include "analysis/measure/RuleMark.h"
#include "text/CharacterClasses.h"

// What the analysis reads of the shape of a line's tidy rendering, measured once (MeasureLine)
// instead of at every test that asks: where its text starts and ends and its trimmed text; the
// first and last characters of that text, read in the document's character set; its rule mark.
// Its width in characters and its first word are read from the trimmed text when asked. The
// views lie in the rendering measured and serve only while that rendering stands unchanged
// (Fits).
//
// "What a character is" is asked here: a test reads first or last (their class in any script,
// or their ASCII class for a test that takes ASCII letters alone), or the first character of
// one of the line's words (OpeningOf).
struct LineShape {
  // The rendering measured: its bytes and length.
  const char* measuredText = nullptr;
  int measuredLength = -1;
  // The blanks before its first non-blank byte; 0 for a text of blanks alone.
  int indent = 0;
  // The column after its last non-blank byte; 0 for a text of blanks alone.
  int lastNonBlankColumn = 0;
  // The text without its leading and trailing blanks.
  std::string_view trimmed;
  // The first and last characters of the trimmed text; no character (0 bytes, Other) for a
  // text of blanks alone.
  Character first;
  Character last;
  // The row of one punctuation character the trimmed text is; no row for most lines.
  RuleMark ruleMark;

  // Whether the view was measured of text as it stands: at the same bytes and length. A text
  // changed in place to the same length is measured again by whoever changes it.
  bool Fits(std::string_view text) const {
    return measuredText == text.data() && measuredLength == static_cast<int>(text.size());
  }
  // The character set the line was read in: where a test asks what a word's characters are.
  const CharacterSet* characters = &kUnknownCharacters;
  // The characters the trimmed text shows (UTF-8 continuation bytes are no characters of their
  // own). Counted when asked: few tests ask, and the count walks the whole text.
  int Width() const;
  // The columns the trimmed text takes in monospace, as a reader sees it: a wide character
  // (a CJK ideograph, kana, a full-width form) two, a combining mark none. A text of ASCII
  // alone is its bytes, found without reading its characters.
  int Columns() const;
  // The column after the trimmed text's last character, in the same columns.
  int EndColumn() const { return indent + Columns(); }
  // The first blank-separated word of the trimmed text. Found when asked: most lines are
  // measured for their ends alone.
  std::string_view FirstWord() const;
  // Measures text again in place (the view a line keeps is measured whenever its rendering
  // changes: no copy of the whole shape).
  void Measure(std::string_view text, const CharacterSet& characterSet);
  // The first character of word, a non-empty text of the line, read in its character set.
  Character OpeningOf(std::string_view word) const { return characters->At(word, 0); }
};

// The columns text takes in monospace, read in characters (CharacterSet::Columns): its bytes
// for a text of ASCII alone, found without reading its characters.
int ColumnsOf(std::string_view text, const CharacterSet& characters);

// The shape of text (blanks are spaces and tabs) read in characters.
LineShape MeasureLine(std::string_view text, const CharacterSet& characters);
