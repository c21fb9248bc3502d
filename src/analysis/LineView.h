#pragma once

#include <string_view>

// What the analysis reads of the shape of a line's tidy rendering, measured once (MeasureLine)
// instead of at every test that asks: where its text starts and ends and its trimmed text; its
// width in characters and its first word are read from the trimmed text when asked. The views lie in the rendering measured and serve
// only while that rendering stands unchanged (Fits).
struct LineView {
  // The rendering measured: its bytes and length.
  const char* measuredText = nullptr;
  int measuredLength = -1;
  // The blanks before its first non-blank byte; 0 for a text of blanks alone.
  int indent = 0;
  // The column after its last non-blank byte; 0 for a text of blanks alone.
  int lastNonBlankColumn = 0;
  // The text without its leading and trailing blanks.
  std::string_view trimmed;

  // Whether the view was measured of text as it stands: at the same bytes and length. A text
  // changed in place to the same length is measured again by whoever changes it.
  bool Fits(std::string_view text) const {
    return measuredText == text.data() && measuredLength == static_cast<int>(text.size());
  }
  // The characters the trimmed text shows (UTF-8 continuation bytes are no characters of their
  // own). Counted when asked: few tests ask, and the count walks the whole text.
  int Width() const;
  // The first blank-separated word of the trimmed text. Found when asked: most lines are
  // measured for their ends alone.
  std::string_view FirstWord() const;
};

// The view of text (blanks are spaces and tabs).
LineView MeasureLine(std::string_view text);
