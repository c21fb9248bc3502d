/*
 * Measures a rendering once, keeping its bytes and length for Fits; width and first word are read
 * from the trimmed text when asked.
 */
#include "analysis/LineView.h"

#include "analysis/TextViews.h"

int LineView::Width() const { return CharacterCount(trimmed); }

std::string_view LineView::FirstWord() const { return ::FirstWord(trimmed); }

LineView MeasureLine(std::string_view text) {
  LineView view;
  view.measuredText = text.data();
  view.measuredLength = static_cast<int>(text.size());
  view.trimmed = Trimmed(text);
  if (view.trimmed.empty())
    return view;
  // For "  ab " the trimmed text starts two bytes in: indent 2, lastNonBlankColumn 4.
  view.indent = static_cast<int>(view.trimmed.data() - text.data());
  view.lastNonBlankColumn = view.indent + static_cast<int>(view.trimmed.size());
  return view;
}
