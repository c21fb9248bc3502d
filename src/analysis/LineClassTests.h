#pragma once

#include <string_view>

#include "analysis/LineContext.h"
#include "text/LineRules.h"

class AnalysisStatistics;
class FileControl;
class LogErrorHandler;
class PreHTML;
class Statement;
class TextString;
struct CodeNesting;

// The tests that the line analysis applies to one line or to a line and its neighbours. They
// read the policies of fc, the pass flags and the current pass's tracker of fc's Context, and
// return a line type, a score or a truth value. The line object's own tests
// (PreHTML::DetectBullet, PreHTML::PreformattedScore, PreHTML::SetRollOut) are defined with
// these. Without a Context attached to fc the tests that need one find nothing.

// Results of the definition and underline tests besides a line type.
inline constexpr int kNotClassified = kTagNone;          // -3: the test leaves the type alone
inline constexpr int kUnderlinesPrevious = kTypeHeaderNull;  // -2: the line underlines the one above

// The pre-formatted kind of a line of program source or markup.
inline constexpr int kCodeKind = 10;

// The last "Indent position(s)" entry; -1 when there is none.
int LastIndentPosition(const FileControl& fc);

// A line whose type is undecided: untyped, or still unset.
inline bool IsUntyped(int type) { return type == kTypeUntyped || type == kTagNone; }

// Whether word (with the mark of punctuation after it) ends a sentence: a word of letters, or
// one closed by a bracket or a quote, before a full stop, a question or an exclamation mark.
// A dotted name ("MIT.EDU.") ends none.
bool EndsSentenceWord(std::string_view word);

// Whether text ends a sentence: a full stop, colon, question or exclamation mark after a small
// letter.
bool EndsSentence(std::string_view text);

// True for the contents-list tag (241) and the directive tag types 1001-1045; false for any
// other type up to 1000. A type above 1045 is taken as tagged, and reported through handler
// (when given) as "UNSUPPORTED CASE: Probably tagged type in IsTaggedType" at level 10.
bool IsTaggedType(LogErrorHandler* handler, int type);

// A leading heading embedded in line's text: the bytes from the start up to the first ASCII
// lower-case letter or '<' (the run), cut back to the run's last blank or '.', when the run
// holds a capital from 'B' to 'Y' or ends at a '<', and the cut run is longer than 9 bytes.
// Then out receives the cut run and the result is 1; else 0 and out is untouched. In the
// analysis pass a line that begins with a double or single quote has none.
[[nodiscard]] int GetEmbeddedHeadingText(FileControl& fc, PreHTML& line, Statement& out);

// Whether an untyped line is a definition: a term, then " - ", ": " or "= " within its first
// 40 bytes (of the plain rendering). Runs with "Search for definitions" on, after a blank
// line, a heading or a definition; after a plain line only with "Expect blank lines between
// paras" off and a strong definition character; after anything else only with a strong
// definition character. " - " and ": " count when their character is accepted ("Definition
// Char"), the line starts with an ASCII letter or digit and the separator stands before a
// quarter of "Page Width" and not beyond column 40 (for a strong character before half the
// width and not beyond 50); "= " always counts. In the analysis pass the uses of '-' and ':'
// are counted in text and in definitions. A definition gets kFlagDefinitionCandidate; the
// result is 230, or kNotClassified when there is none or the line lies in a user region and
// "Allow definitions inside PRE" is off.
int TestDefinitionLine(FileControl& fc, PreHTML& line, int previousType);

// Whether line (described by current, its first word firstWordLength bytes long) is a line of
// underline characters (* + - / = _ ~ .) under the effective previous line. previous describes
// that line, beforePrevious the one before it and next the line after this one.
// kNotClassified when line is typed or is no underline. A line of one repeated character
// that the line above or below it closes into a box (that line starting and ending at the
// line's columns with the same character) is marked pre-formatted (kind 10) and the result is
// 0, with rule BoxEdge. Otherwise line becomes a rule line (one repeated character) or is
// marked pre-formatted (mixed characters, kind 10), and:
// - under a numbered, capitalised, embedded, key-phrase or contents heading: the heading is
//   marked underlined, an overline before it (type 4) becomes -2, kUnderlinesPrevious;
// - under an untyped or definition line that may be a heading (tracker permission, "Expect
//   Underlined Headings", neither it nor next scores 9 as pre-formatted) when the underline
//   ends close to it: its first word goes to PreHTML::TestHeadingCandidate with the level
//   hint of the underline character ('*' 0; '-', '_', '~' 2; '.' 3; others 1), whose result
//   becomes its type; it is marked underlined and counted; kUnderlinesPrevious;
// - untyped (0) and marked pre-formatted (kind 10) when it is not close, next is blank or
//   missing and the line directly above ends a roll-out block that holds a drawing mark or
//   opens with the same rule (a frame): the rule is a line of that drawing;
// - else 4 (a rule line) when "Look for underlined text" is off, the underline is not close
//   or as long as the page within 2; otherwise previous is marked underlined text and the
//   result is kUnderlinesPrevious.
// The records of re-typed lines are filled again. rule receives the rule of the result
// (untouched with kNotClassified).
int TestUnderlineLine(FileControl& fc, AnalysisStatistics& statistics, PreHTML& line,
                      LineContext& beforePrevious, LineContext& previous, LineContext& current,
                      LineContext& next, int firstWordLength, LineRule& rule);

// Over the common length of a and b: runs = the blank runs of a; ratio = the share of them
// that meet at least one blank of b (0 when there are none).
void BlankAlignmentRatio(const char* a, const char* b, double& ratio, int& runs);

// True when text (trimmed) looks like a line of program source: statement and block ends,
// declarations, control words, preprocessor lines, comparisons and comments. A "//" after a
// ':' (a web address) is no comment, and a ';' that ends an entity ("&lt;") ends no statement.
// strict adds the weaker signs (a final ')' or ';', qualifiers, operators, "::"). A line of
// markup (an element's tag, a declaration, a comment) counts as source in both modes.
bool LooksLikeSourceCode(const TextString& text, bool strict);

// True when text (its leading blanks aside) starts with a mark of code, a prompt, a comment or
// a path: one of . / - + % $ # \ < > * | ~ ! @ {; a dash, a star, a plus or a dot before a
// blank marks an item of a list instead (and a '[' opens a reference or an editor's insertion
// as often as code).
bool StartsWithCodeMark(std::string_view text);

// True when text shows a sign of code, of a command or of its output: a mark that starts
// code, a prompt, a comment or a path at its start ("./configure", "% make", "# note",
// "-one"); a character of code or of a grammar inside ("s|a|b|", "x = 1", "<file>", "a_b");
// an option after a blank ("-n", "--prefix"); or columns set apart by two blanks that end
// no sentence.
bool ShowsCodeSign(std::string_view text);

// True when text reads as prose: it ends a sentence or a clause after a word ("returns.",
// "see below,"; a dotted name such as "MIT.EDU." ends none), a sentence ends inside it before
// a capital ("initialization. This"), or it runs to six words or more of which at most a
// quarter are other than plain words.
bool ReadsAsProse(std::string_view text);

// Follows the "/*" and "*/" of a line of program source and its '{' and '}' outside comments,
// strings and character constants into nesting (its braces and inComment; the rest is left
// alone). A comment opens with a "/*" that starts a word and is followed by a blank, a '*', a
// '!', a backslash or the line's end ("text/*" opens none); comments do not nest; a "//" that
// follows no ':' ends what is read of the line; a quote left open ends at the line's end; a
// '}' never takes the count below 0.
void FollowCodeNesting(CodeNesting& nesting, std::string_view text);

// Whether text (without leading blanks) starts with the "/*" that opens a comment.
bool StartsWithComment(std::string_view text);

// After a bullet (210-215): when the first line above the blank lines right above it (at most
// three) is a bullet of any kind (210-219), those blank lines become bullet blank lines (217).
// Returns the line above the bullet (null when there is none).
PreHTML* MarkBulletBlankLines(FileControl& fc, PreHTML& bulletLine);
