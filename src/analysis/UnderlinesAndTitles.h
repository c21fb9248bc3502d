#pragma once

#include <string_view>

#include "analysis/WindowLine.h"
#include "text/LineRules.h"
#include "text/StatementTypes.h"

class AnalysisStatistics;
class CharacterSet;
class FileControl;
class PreHTML;
class Proposer;
class Statement;

// The titles of the text: a heading embedded at the start of a line, and the lines that an
// underline (a rule of * + - / = _ ~ or ., or of any one punctuation mark as wide as its title)
// makes headings, underlined text or rules. The underline test is defined in
// UnderlinesAndTitles.cpp, the judgement of an underlined heading and the level an underline
// hints (UnderlineLevelHint) in UnderlinedHeadings.cpp, the shapes of a title over its rule both
// share in UnderlineShapes.h.

// The result of the underline test for a line that underlines the one above it.
inline constexpr int kUnderlinesPrevious = kTypeHeaderNull;  // -2

// A leading heading embedded in line's text: the bytes from the start up to the first ASCII
// lower-case letter or '<' (the run), cut back to the run's last blank or '.', when the run
// holds a capital from 'B' to 'Y' or ends at a '<', and the cut run is longer than 9 bytes.
// Then out receives the cut run and the result is 1; else 0 and out is untouched. In the
// analysis pass a line that begins with a double or single quote has none.
[[nodiscard]] int GetEmbeddedHeadingText(FileControl& fc, PreHTML& line, Statement& out);

// A row of one mark repeated, as a rule line is drawn: the mark (an ASCII punctuation
// character, or in UTF-8 a box-drawing character U+2500-U+257F or a full-width punctuation
// form U+FF01-U+FF5E), how often it stands and the columns the row takes on the screen (a
// full-width form two). count 0 where text (trimmed) is no such row of two marks or more.
struct MarkRow {
  std::string_view mark;
  int count = 0;
  int columns = 0;
};
[[nodiscard]] MarkRow RowOfOneMark(std::string_view text);

// The byte that tells a row's mark from every other as the outline ranks underlines: an ASCII
// mark itself, for a mark of several UTF-8 bytes its last byte (the marks RowOfOneMark reads
// differ in it). 0 for an empty row.
[[nodiscard]] char RuleMarkKey(std::string_view row);

// The columns text takes on a screen: a character of the wide East Asian forms (CJK
// ideographs, kana, Hangul syllables, full-width forms) two, a combining mark none, any other
// character one. Text that is not UTF-8 beyond ASCII takes a column a byte.
[[nodiscard]] int DisplayColumns(std::string_view text);

// Whether title (trimmed) is short enough for a title that a rule sets off: some text, at
// most 60 characters, and no columns set apart in it.
[[nodiscard]] bool IsShortTitle(std::string_view title);

// The heading level hint of the character that underlines or frames a title ('*' the first
// level, '-', '_' and '~' the third), for the heading-candidate test.
[[nodiscard]] int UnderlineLevelHint(char c);

// Whether text (trimmed) is a line of several words (parted by blanks or ideographic spaces)
// that ends in a full stop after a small letter, or in a full-width or ideographic full stop
// ("．", "。") after a letter; a line of a script written without blanks between its words
// that ends so is one when it is as wide as six such characters: a sentence, which no title
// is. Its characters are read in characters.
[[nodiscard]] bool IsSentence(std::string_view text, const CharacterSet& characters);

// Whether title, the line directly under rule, is a title centred under a rule that closes
// the section above: rule is a rule line of one character across half of pageWidth or more,
// under a blank line or none; title is short, no sentence, sets no columns apart, is set in
// from the rule's start and centred within its ends (within 3 columns).
bool IsTitleUnderRule(const PreHTML& rule, const PreHTML& title, int pageWidth);

// The verdict of the underline test on line (described by current, its first word
// firstWordLength bytes long) as a line of underline characters (* + - / = _ ~ .) under the
// effective previous line, or as a row of any other one mark (RowOfOneMark) that underlines
// the title above it as wide as the title shows (its columns, at its indent), or that closes
// the frame of a title with a like row over it, a blank line or nothing below it; another line
// opening with such a mark is no underline: the line's type and the rule that decided it. previous describes
// that line, beforePrevious the one before it and next the line after this one.
// No type when line is typed or is no underline. A line of one
// repeated character that the line above or below it closes into a box (that line starting and
// ending at the line's columns with the same character) is marked pre-formatted (kind 10) and
// the type is 0, with rule BoxEdge. Otherwise line becomes a rule line (one repeated character)
// or is marked pre-formatted (mixed characters, kind 10), and:
// - under a numbered, capitalised, embedded, key-phrase or contents heading: the heading is
//   marked underlined, an overline before it (type 4) becomes -2, kUnderlinesPrevious;
// - under an untyped or definition line that may be a heading (tracker permission, "Expect
//   Underlined Headings", neither it nor next scores 9 as pre-formatted) when the underline
//   ends close to it: its first word goes to PreHTML::TestHeadingCandidate with the level
//   hint of the underline character ('*' 0; '-', '_', '~' 2; '.' 3; others 1), whose result
//   (PreHTML::UnderlinedHeadingCandidate)
//   becomes its type, with the move of the heading state it makes; it is marked underlined
//   and counted; kUnderlinesPrevious;
// - untyped (0) and marked pre-formatted (kind 10) when it is not close, next is blank or
//   missing and the line directly above ends a roll-out block that holds a drawing mark or
//   opens with the same rule (a frame): the rule is a line of that drawing;
// - else 4 (a rule line) when "Look for underlined text" is off, the underline is not close
//   or as long as the page within 2; otherwise previous is marked underlined text and the
//   type is kUnderlinesPrevious.
// Each verdict, on the line and on the lines above it that it decides (the heading, the rule
// over it, the lines of a title block it takes in), is proposed to propose; the line's type
// among them, or none where the line is no underline.
void TestUnderlineLine(FileControl& fc, AnalysisStatistics& statistics, PreHTML& line,
                       const WindowLine& beforePrevious, const WindowLine& previous,
                       const WindowLine& current, const WindowLine& next, int firstWordLength,
                       const Proposer& propose);
