#pragma once

#include "analysis/UnderlinesAndTitles.h"
#include "analysis/WindowLine.h"
#include "text/LineRules.h"
#include "text/StatementTypes.h"

class AnalysisStatistics;
class FileControl;
class PreHTML;
class Proposer;

// The shapes of a title over the rule below it that the underline test (UnderlinesAndTitles.cpp)
// and the judgement of an underlined heading (UnderlinedHeadings.cpp) share, internal to
// src/analysis.

// A rule line among the lines around it, as the shapes of a title over it are judged: the
// line above it (with a line, previous.Line()), the line above that, the rule itself and the
// line below, the rule's character and whether it repeats that one character.
struct UnderlineScene {
  const FileControl& fc;
  const WindowLine& beforePrevious;
  const WindowLine& previous;
  const WindowLine& current;
  const WindowLine& next;
  char mark;
  bool repeated;
};

// A shape of a title over the rule below it (UnderlinesAndTitles.cpp).
struct TitleShape;

// An item of a list opened by a number, a letter or a Roman numeral ("a.  Finding an Unlinked
// Open File"). Underlined whole with one character it is the title of a section so numbered,
// not an item: no item of a list is underlined.
inline bool IsLabelledItemType(int type) {
  return type >= kTypeNumberedBullet && type <= kTypeUpperRomanBullet;
}

// An overline (a rule line above the heading) becomes part of the heading.
void AbsorbOverline(const WindowLine& beforePrevious, const Proposer& propose);

// The lines above a heading line that continue a numbered item up to the item itself; 0 when
// there is no such item.
int ItemBlockAbove(const PreHTML& heading);

// Whether a rule underlines a numbered title wrapped onto further lines, whole.
bool UnderlinesItemBlock(const PreHTML& heading, const WindowLine& current);

// The lines of a title block of untyped lines above the heading, whatever its own type.
int UntypedTitleBlockAbove(const PreHTML& heading);

// Whether heading is a title framed by the rule over it and the rule current under it.
bool IsFramedTitle(const PreHTML& heading, const WindowLine& current);

// Whether title stands in a frame of two like rows of any mark, the row current under it.
bool IsFramedInColumns(const PreHTML& title, const WindowLine& current);

// The first near shape (exact set: the first exact shape) that the title over the rule fits;
// null when it fits none, or no line stands above the rule.
const TitleShape* FittingTitleShape(const UnderlineScene& scene, bool exact);

// Tries to make the effective previous line an underlined heading (UnderlinedHeadings.cpp). When
// it was given to the heading-candidate test, proposes the type the test decided (0 when it
// refused) with the rule of the heading's shape, and returns that type; kNotClassified when it
// was not given.
int TryUnderlinedHeading(FileControl& fc, AnalysisStatistics& statistics,
                         const WindowLine& beforePrevious, const WindowLine& previous,
                         const WindowLine& current, const WindowLine& next, char mark,
                         bool repeated, bool close, LineRule headingRule,
                         const Proposer& propose);
