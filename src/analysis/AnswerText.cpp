#include "analysis/AnswerText.h"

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
  return below != nullptr && !HoldsBlanksAlone(View(*below)) &&
         below->GetIndent() == line.GetIndent();
}
