#pragma once

#include <string_view>

#include "engine/SectionNumbers.h"

class Context;
class FileControl;
class PreHTML;

// The checks that decide whether a numbered line is a heading, a contents-list entry or
// neither (PreHTML::TestHeadingCandidate runs them). Each returns a HeadingCheckResult and,
// where report is set, explains a refusal on the line; most messages appear only in the
// output pass, as the earlier passes raise the same ones. Defined in analysis/HeadingChecks.cpp;
// the tests of a title wrapped under its number (WrapsAtNumbersColumn, IsWrappedTitleTail) with
// the judgement of a numbered heading candidate in analysis/NumberedHeadingJudgement.cpp; the
// questions and titles over lines (EndsAsQuestion, IsTitleOverLines, NoteSectionQuestion) in
// analysis/HeadingDetection.cpp.

// The progression of line's numbers over the last numbers (SectionProgression). With report
// set, in the output pass, the result's message is reported on line at level 7. A repeated
// number (14) and a missing number (15) are reported but come back as 0.
int CheckSectionProgression(Context& ctx, FileControl& fc, PreHTML& line,
                            const SectionNumberFields& numbers, int contentsLike, int depth,
                            int report);

// Whether line, a chapter (depth 0), follows another chapter too closely. Going back from
// previous over blank, null and discarded lines (at most the lines that have a previous
// line): 4 when line is not contents-like and the line reached is a chapter (101) or a
// numbered bullet (211) at the same indent, at most two lines back; a chapter reached is
// withdrawn (the heading-number state goes back one step, the line becomes a numbered bullet
// when numbered bullets are expected, else untyped) and told so. Otherwise, in the analysis
// pass, 5 when line lies past line 15 and fewer than "Min chapter size" lines after the last
// level-1 heading, which line then becomes. 0 otherwise. A chapter at the same indent right
// after a chapter whose section holds nothing is no objection either: then *afterEmptyChapter
// (when given) becomes true, the rule that takes line as a chapter.
int CheckChaptersTooClose(Context& ctx, FileControl& fc, PreHTML& line, int depth,
                          int contentsLike, int report, PreHTML* previous,
                          bool* afterEmptyChapter = nullptr);

// The level check: whether a number may begin or end a contents list, comes too early or
// too late, or else what the progression check says (with report). Results 6, 7, 9 and 10
// move the contents list on (6 starts it; 7, 9 and 10 end it and take line out of it).
int CheckHeadingLevel(Context& ctx, FileControl& fc, PreHTML& line,
                      const SectionNumberFields& numbers, int depth, int contentsLike,
                      int tooSmall, const SectionComparison& comparison, int report);

// Whether tail, the line under the numbered line heading, goes on at the number's column: at
// the same indent, or at the margin under a number of one digit set one column in,
// right-aligned with the numbers of two (" 9. Why ..." over "question?", as "10. How ..."
// over "question?").
bool WrapsAtNumbersColumn(const PreHTML& heading, const PreHTML& tail);

// Whether tail, the line directly below heading, is the end of heading's numbered title
// wrapped onto a second line, the title starting at titleColumn: heading is of nearly full
// width, and tail ends the block (the line after it, where already read, is blank) and stands
// at the title's column, starting with a capital or ending a question, or, as a short tail of
// a few words that starts with a capital and ends no sentence or clause, at the number's.
bool IsWrappedTitleTail(const PreHTML& heading, const PreHTML& tail, int titleColumn);

// Whether text ends a question: its last mark is '?', before any closing quotes or brackets
// ("... say, \"can't read namelist from /dev/ksyms?\"").
bool EndsAsQuestion(std::string_view text);

// Whether the numbered line first, the line second under it and the lines under that down to
// last (lines in all) are one title wrapped over lines, as the line after last (blank) shows
// only once last is read: first is a full line that stands apart above, the heading test
// moved the numbering on to its number and refused it only as running on into its next line
// (a chapter's number stands at the chapters' column); second runs on at the title's column
// or at the number's, and every line down to last at the same column, last above a blank
// line. A question over three lines ends at its question mark; where the document's numbered
// sections are questions (RecognisedHeadings::questionSections), a title runs over two to
// five lines however it ends.
bool IsTitleOverLines(Context& ctx, FileControl& fc, const PreHTML& first, const PreHTML& second,
                      const PreHTML& last, int lines);

// In the analysis pass, under a numbered section set apart at the margin whose question is
// still looked for: counts the section as a question when line, within its first lines and
// with no blank line between, ends as one.
void NoteSectionQuestion(Context& ctx, const PreHTML& line);
