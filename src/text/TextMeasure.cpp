/*
 * Measures the printed width of text using the program's own font metric table. TextWidth adds up
 * per-byte widths in thousandths of an em. Fixed pitch counts 600 per byte; otherwise the widths
 * come from a metric record, with optional entity collapsing and kerning. The twips functions
 * scale that sum by point size and widen it by percent and by 2 %. The point functions turn twips
 * into points.
 */
#include "text/TextMeasure.h"

#include "text/FontMetricTable.h"

namespace {

constexpr int kFixedPitchWidth = 600;
constexpr int kEstimatedWidth = 500;
// The longest entity counted as one character, "&" and ";" included.
constexpr int kMaxEntityLength = 8;

const FontMetrics* PickRecord(int bold, int italic, int record) {
  const FontMetricTable& table = GetFontMetricTable();
  if (record >= 0 && record < table.GetCount()) return table.GetRecord(record);
  // Falls back to the style's record when record is out of range: bold adds 1 and italic adds 2,
  // so bold italic picks record 3.
  return table.GetRecord((bold ? 1 : 0) + (italic ? 2 : 0));
}

// Offset of the ";" that closes an entity starting at text[0] ("&"), or 0 when none does
// within kMaxEntityLength bytes (a blank or the end stops the search).
int EntityEnd(const char* text) {
  // The scan stops at a blank or at the end; a ";" at offset 8 or beyond yields 0. For example,
  // "&amp;" yields 4.
  for (int i = 1; text[i] != '\0' && text[i] != ' '; ++i) {
    if (text[i] != ';') continue;
    return i < kMaxEntityLength ? i : 0;
  }
  return 0;
}

int WidenByPercent(int twips, int percent) {
  if (percent == 0) return twips;
  // Example: percent 10 turns 1000 twips into 1.1 × 1000 = 1100. A negative percent narrows the
  // width.
  return static_cast<int>((percent + 100) / 100.0 * twips);
}

}  // namespace

int TextWidth(const char* text, int fixedPitch, int bold, int italic, int entities, int kerning,
              int record) {
  if (text == nullptr) return 0;
  if (fixedPitch) {
    int length = 0;
    while (text[length] != '\0') ++length;
    return length * kFixedPitchWidth;
  }
  const FontMetrics* metrics = PickRecord(bold, italic, record);
  if (metrics == nullptr) return 0;
  const int* widths = metrics->GetWidths();
  const int defaultWidth = metrics->GetDefaultWidth();
  int sum = 0;
  for (int i = 0; text[i] != '\0'; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A width of 0 or less in the table means the byte has no width, so the record's default width
    // counts instead.
    sum += widths[c] > 0 ? widths[c] : defaultWidth;
    if (entities && c == '&') {
      // After this skip, the loop's ++i steps past the ";". The continue also means "&" never adds
      // kerning.
      i += EntityEnd(text + i);
      continue;
    }
    if (kerning && text[i + 1] != '\0') sum += metrics->GetKerning(text[i], text[i + 1]);
  }
  return sum;
}

// Twips of a width in thousandths of an em at pointSize, widened by percent and by 2 %.
static int WidthToTwips(int width, int pointSize, int percent) {
  // Dividing by 50 is width/1000 em × pointSize × 20 twips. Example: 600 at 12 pt gives 144 twips,
  // and 144 × 1.02 = 146.88 truncates to 146.
  int twips = static_cast<int>(pointSize * static_cast<double>(width) / 50.0);
  twips = WidenByPercent(twips, percent);
  return static_cast<int>(twips * 1.02);
}

int TextWidthTwips(const char* text, int pointSize, int percent, int fixedPitch, int bold,
                   int italic, int entities) {
  // Kerning is always on here, and record -1 lets the style choose the metric record.
  return WidthToTwips(TextWidth(text, fixedPitch, bold, italic, entities, 1, -1), pointSize,
                      percent);
}

int FixedPitchWidthTwips(int characters, int pointSize, int percent) {
  return WidthToTwips(characters * kFixedPitchWidth, pointSize, percent);
}

int TextWidthTwips(const TextString& text, int pointSize, int percent, int fixedPitch, int bold,
                   int italic, int entities) {
  return TextWidthTwips(text.GetText(), pointSize, percent, fixedPitch, bold, italic, entities);
}

int TextWidthInPoints(const char* text, int pointSize, int percent, int fixedPitch, int bold,
                      int italic, int entities) {
  // Example: 146 twips / 20 = 7, plus 1 gives 8 points.
  return TextWidthTwips(text, pointSize, percent, fixedPitch, bold, italic, entities) / 20 + 1;
}

int StringWidthInPoints(const TextString& text, int pointSize, int percent, int fixedPitch,
                        int bold, int italic, int entities) {
  return TextWidthInPoints(text.GetText(), pointSize, percent, fixedPitch, bold, italic,
                           entities);
}

int EstimateTextWidth(int useMetrics, const TextString& text, int pointSize, int percent) {
  if (useMetrics) return TextWidthTwips(text, pointSize, percent, 0, 0, 0, 0);
  const double twips =
      static_cast<double>(text.GetLength()) * pointSize * kEstimatedWidth / 50.0;
  return WidenByPercent(static_cast<int>(twips), percent);
}
