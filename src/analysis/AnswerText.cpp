#include "analysis/AnswerText.h"

#include <algorithm>
#include <string_view>

#include "analysis/PreHTML.h"
#include "analysis/TextViews.h"
#include "text/CharacterUtils.h"

bool OpensProseParagraph(const PreHTML& line) {
  constexpr std::size_t kShortestProseLine = 40;
  const std::string_view text = Trimmed(View(line));
  if (text.size() < kShortestProseLine || IsAsciiDigit(text.front()))
    return false;
  const PreHTML* above = AsLine(line.GetPrevious());
  if (above == nullptr || !HoldsBlanksAlone(View(*above)))
    return false;
  const PreHTML* below = AsLine(line.GetNext());
  if (below != nullptr && !HoldsBlanksAlone(View(*below)))
    return below->GetIndent() == line.GetIndent();
  // A paragraph kept on one line, as a text saved without wrapping holds it, has more words
  // than any entry of a list.
  constexpr long kFewestParagraphWords = 16;
  return std::count(text.begin(), text.end(), ' ') + 1 >= kFewestParagraphWords;
}
