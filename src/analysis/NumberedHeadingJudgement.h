#pragma once

#include <cstdint>
#include <string_view>

#include "analysis/HeadingChecks.h"
#include "analysis/HeadingState.h"
#include "analysis/PreHTML.h"
#include "analysis/TextViews.h"
#include "engine/SectionNumbers.h"

class Context;
class FileControl;

// The judgement of a numbered heading candidate that the heading-candidate test
// (HeadingDetection.cpp: the number parsed, the judgement carried out) and the judgement itself
// (NumberedHeadingJudgement.cpp: the line's place, its numbering and the lines around it) share,
// internal to src/analysis.

// A heading line at least this long may have its title wrapped onto the next line; the first
// line of a paragraph is as long.
constexpr int kFullLine = 60;

// The line's number or its title starts where the last chapter's did.
inline bool AtChaptersColumn(const PreHTML& line, const HeadingState& state,
                             int wordIndex) {
  return line.GetIndent() == state.lastChapterIndent ||
         TitleColumnOf(line, wordIndex) == state.lastChapterTitleColumn;
}

// The character that ends the number at wordIndex: '.' in "9. Tools" and in "９．　Ｔｏｏｌｓ"
// (a full-width full stop), ' ' in "9 Tools".
inline char NumberEndOf(const PreHTML& line, int wordIndex) {
  constexpr std::string_view kFullWidthStop = "\xEF\xBC\x8E";  // U+FF0E
  const int titleColumn = TitleColumnOf(line, wordIndex);
  std::size_t at = static_cast<std::size_t>(titleColumn);
  const std::string_view text = View(line);
  // The blank that ends at end: a space, or a no-break or an ideographic space.
  const auto blank = [&text](std::size_t end) -> std::size_t {
    if (text[end - 1] == ' ')
      return 1;
    return static_cast<unsigned char>(text[end - 1]) >= 0x80 ? BlankBytesBefore(text, end) : 0;
  };
  while (at > 0 && at <= text.size() && blank(at) > 0)
    at -= blank(at);
  if (at == 0 || at >= text.size())
    return ' ';
  if (text[at - 1] == '.')
    return '.';
  return text.substr(0, at).ends_with(kFullWidthStop) ? '.' : ' ';
}

// A heading word's number as parsed: its fields (-1 below depth), its depth, and the level
// whose unset lowest number a chapter written as "3." or "3.0" opens at 0 (-1: none).
struct HeadingNumber {
  SectionNumberFields numbers{};
  int depth = 0;
  bool valid = false;
  int opensLevel = -1;
};

// What the heading test decided of a numbered line, in the order the writer carries it out.
enum class HeadingOutcome : std::uint8_t {
  Refused,              // no heading, and nothing moves on
  ListUnderUnderlined,  // a step of the list inside the last underlined section
  SectionOfChapter,     // the next of the sections numbered on their own under the chapter
  FailedChecks,         // refused by the numbering checks: the line is ambiguous
  WrongIndent,          // refused for its indent
  Embedded,             // a chapter inside running text, outside the analysis pass
  NumberOnly,           // no heading, but the numbering moves on to it
  Taken,                // a heading or a contents-list entry
};

struct HeadingJudgement {
  HeadingOutcome outcome = HeadingOutcome::Refused;
  // The heading taken, or the step of a list refused; none otherwise.
  HeadingVerdict verdict;
  // The type the number has in its place (before an embedded or run-on line is refused), and
  // whether the place fits only as the margin of the heading's own text, the page set in.
  int type = 0;
  bool atTextMargin = false;
  bool inContentsSection = false;
  // The numbering checks that ran and what they decided; their messages and moves are the
  // writer's.
  bool checkedTooClose = false;
  ChaptersTooClose tooClose;
  bool checkedLevel = false;
  HeadingLevelCheck level;
  // WrongIndent: the message's lead and the column the level keeps to, and whether the line
  // stood where a heading (not a contents entry) would.
  const char* wrongIndentLead = nullptr;
  int expectedIndent = 0;
  bool headingRefused = false;
};

// Whether line's number is a heading, a contents-list entry or neither, judged over the
// numbering and heading state as they stand, with the number's own writes (the level it opens,
// the line's section number) read from number: reads them, writes nothing. previous is the line
// above, which the chapters-too-close check may withdraw. Defined in
// NumberedHeadingJudgement.cpp.
HeadingJudgement JudgeNumberedHeading(Context& ctx, FileControl& fc, const PreHTML& line,
                                      PreHTML* previous, const HeadingNumber& number,
                                      int wordIndex, int breakBefore);
