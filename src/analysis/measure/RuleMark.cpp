#include "analysis/measure/RuleMark.h"

#include "analysis/measure/LineText.h"
#include "text/CharacterClasses.h"

// The comment marks a rule may stand behind, longest first where one opens another.
static constexpr std::string_view kCommentMarks[] = {"//", "/*", "--", "#", ";", "%"};

// The row that text is wholly; no row when any character is not the first mark or a blank
// between two marks.
static RuleMark Row(std::string_view text, const CharacterSet& characters) {
  RuleMark row;
  if (text.empty())
    return row;
  const Character first = characters.At(text, 0);
  if (first.kind != CharClass::Punctuation)
    return row;
  const std::string_view mark = text.substr(0, first.bytes);
  int run = 0;
  bool spaced = false;
  for (std::size_t at = 0; at < text.size();) {
    if (text.compare(at, mark.size(), mark) != 0)
      return row;
    ++run;
    at += mark.size();
    if (at < text.size() && IsBlank(text[at])) {
      spaced = true;
      ++at;
      if (at >= text.size() || IsBlank(text[at]))
        return row;
    }
  }
  row.mark = first.codePoint;
  row.markBytes = first.bytes;
  row.run = run;
  row.spaced = spaced;
  return row;
}

RuleMark MeasureRuleMark(std::string_view trimmed, const CharacterSet& characters) {
  if (trimmed.empty() || characters.At(trimmed, 0).kind != CharClass::Punctuation)
    return {};
  if (RuleMark row = Row(trimmed, characters); row.IsRow())
    return row;
  for (const std::string_view comment : kCommentMarks) {
    if (!trimmed.starts_with(comment))
      continue;
    std::string_view rest = LeftTrimmed(trimmed.substr(comment.size()));
    if (comment == "/*" && rest.ends_with("*/"))
      rest = Trimmed(rest.substr(0, rest.size() - 2));
    RuleMark row = Row(rest, characters);
    if (!row.IsRow())
      continue;
    row.comment = comment;
    return row;
  }
  return {};
}
