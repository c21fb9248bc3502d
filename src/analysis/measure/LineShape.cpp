/*
 * Measures a line's rendering once so later tests can read it: Measure records the text's bytes
 * and length, trims its blanks, sets indent, end column and the first and last characters, and
 * looks for a rule mark only where the line opens with punctuation. Width, Columns and FirstWord
 * read the trimmed text each time they are asked, and MeasureLine builds a fresh shape.
 */
#include "analysis/measure/LineShape.h"

#include "analysis/measure/LineText.h"

int LineShape::Width() const { return CharacterCount(trimmed); }

int ColumnsOf(std::string_view text, const CharacterSet& characters) {
  // Text with no high byte takes one column per byte, so the character set is read only when one
  // appears: "abc" gives 3.
  if (!HoldsHighByte(text.data(), text.size()))
    return static_cast<int>(text.size());
  return characters.Columns(text);
}

int LineShape::Columns() const { return ColumnsOf(trimmed, *characters); }

std::string_view LineShape::FirstWord() const { return ::FirstWord(trimmed); }

void LineShape::Measure(std::string_view text, const CharacterSet& characterSet) {
  characters = &characterSet;
  measuredText = text.data();
  measuredLength = static_cast<int>(text.size());
  trimmed = Trimmed(text);
  ruleMark = RuleMark();
  // Blanks alone reset the positions and characters to none, and the rule mark stays no row.
  if (trimmed.empty()) {
    indent = 0;
    lastNonBlankColumn = 0;
    first = Character();
    last = Character();
    return;
  }
  // The indent is trimmed's byte offset into text: "  ab " gives indent 2 and lastNonBlankColumn
  // 4.
  indent = static_cast<int>(trimmed.data() - text.data());
  lastNonBlankColumn = indent + static_cast<int>(trimmed.size());
  first = characterSet.At(trimmed, 0);
  last = characterSet.Before(trimmed, trimmed.size());
  // Most lines open with a letter or a digit: only one that opens with punctuation is a row.
  if (first.kind == CharClass::Punctuation)
    ruleMark = MeasureRuleMark(trimmed, characterSet);
}

LineShape MeasureLine(std::string_view text, const CharacterSet& characters) {
  LineShape shape;
  shape.Measure(text, characters);
  return shape;
}
