#pragma once

#include <string_view>

class TextString;
struct CodeNesting;

// The shapes of program source, of commands and their output, and of prose: what tells a line
// of code or of an example from a line of running text.

// Whether word (with the mark of punctuation after it) ends a sentence: a word of letters, or
// one closed by a bracket or a quote, before a full stop, a question or an exclamation mark.
// A dotted name ("MIT.EDU.") ends none.
bool EndsSentenceWord(std::string_view word);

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
