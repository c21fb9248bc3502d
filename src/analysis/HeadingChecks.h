#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "analysis/PreHTML.h"
#include "analysis/measure/LineText.h"
#include "engine/SectionNumbers.h"

class Context;
class FileControl;
class Statement;
struct HeadingState;

// The numbering checks in the parts the heading-candidate test runs apart (the judgement, which
// writes nothing, and the writer that carries it out), and the shapes of a numbered line that
// the checks and the test both read. Defined in analysis/HeadingChecks.cpp, HasTitleShape in
// analysis/HeadingDetection.cpp.

// A blank line, or none.
bool IsBlankLine(const Statement* line);

// The column where the title of line starts: after the word at wordIndex (from 1) and the
// blanks after it, a no-break or an ideographic space a blank as a space is ("１．　タイトル").
// The column is the byte the title starts at.
inline int TitleColumnOf(const PreHTML& line, int wordIndex) {
  const std::string_view text(line.GetText(), static_cast<std::size_t>(line.GetLength()));
  std::size_t at = static_cast<std::size_t>(std::max(line.GetIndent(), 0));
  // The blank at i: a space, or a no-break or an ideographic space; a tab is none.
  const auto blank = [&text](std::size_t i) -> std::size_t {
    if (text[i] == ' ')
      return 1;
    return static_cast<unsigned char>(text[i]) >= 0x80 ? BlankBytesAt(text, i) : 0;
  };
  for (int word = 1; word <= wordIndex && at < text.size(); ++word) {
    while (at < text.size() && blank(at) == 0)
      ++at;
    while (at < text.size() && blank(at) > 0)
      at += blank(at);
  }
  return static_cast<int>(at);
}

// The line stands apart: blank lines above and below it.
bool StandsApart(const PreHTML& line);
// The line opens with a chapter number written plainly ("9.", "9"), no item's label.
bool IsPlainChapterNumber(const PreHTML& line);
// A title after its number: a few words that end no sentence or clause.
bool HasTitleShape(const PreHTML& line);
// The same for a title's text, trimmed.
bool IsTitleShaped(std::string_view text);
// A line of running text.
bool IsRunningTextLine(const PreHTML& line);
// A line of the open contents list that ends in its page number.
bool IsOpenContentsListEntry(const HeadingState& state, const PreHTML& line);
// The line opens the sections of a chapter the pass has not seen.
bool OpensSectionsOfUnseenChapter(const PreHTML& line, const SectionNumberFields& numbers,
                                  int depth);
// The line is the second chapter of a document whose first chapter's line the pass has not seen.
bool OpensAfterUnseenFirstChapter(const PreHTML& line, const SectionNumberFields& numbers,
                                  int depth, int firstNumber);
// A chapter number too large is no objection to a line underlined as a heading.
int UnlessUnderlined(int result, const PreHTML& line);
// A progression result as an objection: a repeated or a missing number is none.
int ProgressionObjection(int result);
// Takes the contents list of the pass to its end.
void EndContentsList(HeadingState& state, PreHTML& line);

// What the chapters-too-close check decided: its result, the chapter above that it withdraws
// (null: none), and whether the line follows an empty chapter.
struct ChaptersTooClose {
  int result = kHeadingNoObjection;
  PreHTML* withdrawn = nullptr;
  bool afterEmptyChapter = false;
};

// The chapters-too-close check's decision on line (CheckChaptersTooClose), without a write:
// chapter is the line's chapter number as the judgement reads it, before it is the line's.
ChaptersTooClose JudgeChaptersTooClose(Context& ctx, FileControl& fc, const PreHTML& line,
                                       int chapter, int depth, int contentsLike,
                                       PreHTML* previous);
// Carries out that decision; returns its result.
int ApplyChaptersTooClose(Context& ctx, FileControl& fc, PreHTML& line,
                          const ChaptersTooClose& verdict, int report);

// What the level check decided: its result and, where the progression check decided it, that
// check's own result and whether its message is told.
struct HeadingLevelCheck {
  int result = kHeadingNoObjection;
  bool byProgression = false;
  int progression = kHeadingNoObjection;
  bool tellProgression = false;
};

// The level check's decision on line (CheckHeadingLevel), without a write.
HeadingLevelCheck JudgeHeadingLevel(Context& ctx, FileControl& fc, const PreHTML& line,
                                    const SectionNumberFields& numbers, int depth,
                                    int contentsLike, int tooSmall,
                                    const SectionComparison& comparison);
// Whether the contents list is open once that decision is carried out, open before it.
bool ContentsListOpenAfter(const HeadingLevelCheck& check, bool open);
// Carries out that decision; returns its result.
int ApplyHeadingLevel(Context& ctx, FileControl& fc, PreHTML& line,
                      const SectionNumberFields& numbers, int depth,
                      const HeadingLevelCheck& check, int report);
