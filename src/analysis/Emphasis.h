#pragma once

#include "text/TextString.h"

class Context;
class FileControl;
class PreHTML;

// Plain-text emphasis turned into output markup: a word or phrase between "*" marks is bold,
// between "_" marks italic, between "*_" and "_*" (or "_*" and "*_") bold italic; a single
// word that starts and ends with "_" and holds more than two "_" is underlined, its outer "_"
// becoming the underline and its inner ones kept. In-line tags, HTML anchors and RTF fields
// (analysis/ProtectedSpans.h) are never searched for marks.

// The kinds of markup, each with its opening and closing text per output format.
enum class EmphasisKind : int {
  BoldItalicWord,
  BoldItalicPhrase,
  BoldWord,
  BoldPhrase,
  Italic,
  Underline,
};

// The opening and closing markup of kind for the output format of fc's Context (RTF without
// one): HTML as "Use <EM> and <STRONG> markup" asks (phrases in the policy set's bold texts),
// RTF groups such as "{\b " ... "\b0}", nothing for output with the markers dropped. False
// (both emptied) for plain-text output and any other format.
bool GetEmphasisMarkup(const FileControl& fc, EmphasisKind kind, TextString& opening,
                       TextString& closing);

// One word. Nothing when changed is already set, for a word of two bytes or fewer, with "Look
// for *this* and _that_ emphasis" off, or inside a contents list. One leading and one
// trailing quote (double or single) stay outside the markup. Otherwise, on the word within
// them, whose marked body must begin and end with a word byte (an ASCII letter or digit, or a
// byte above 127): "*_word_*" (7 bytes at least, a "_" before any "*" after the opening pair;
// likewise "_*word*_") is bold italic; "*word*" with exactly two "*" in the whole word bold;
// "_word_" (4 bytes at least) with more than two "_" underlined (the outer "_" dropped, the
// inner ones kept), with exactly two italic. A marked word sets changed to 1 and out to its
// marked form. An unsupported output format is reported ("UNSUPPORTED CASE: Output Format in
// TidyEmphasisWord (<n>)", level 10; n 1 bold italic, 2 bold, 3 underline, 4 italic) and
// counts as changed with out the word as it was.
void TidyEmphasisWord(FileControl& fc, TextString& word, int& changed, TextString& out);

// Marks up the emphasis of line in place; lineObject is the document line it belongs to (null
// for a text that is no line of the window: phrases then never reach back to earlier lines).
// Acts only during a pass, not in the analysis pass inside a tagged user table, and not on a
// pre-formatted (rolled-out) or sample-code line object. With more than one "*" or more than
// one "_" every word (separated by tab, blank, ",", ";", "<", ">", "&lt;" and "&gt;") goes
// through TidyEmphasisWord; then, with "Look for *this* and _that_ emphasis" on,
// ApplyEmphasisPair runs for bold italic ("*_" "_*", then "_*" "*_"; only when the line holds
// both marks), italic ("_") and bold ("*"). An unsupported output format is reported as
// "UNSUPPORTED CASE: Output Format in TidyEmphasisLine (<n>)" (level 10; n 1 and 2 the
// bold-italic orders, 3 italic, 4 bold).
void TidyEmphasisLine(FileControl& fc, Context& ctx, TextString& line, PreHTML* lineObject);

// One kind of pair over line (case-sensitive). A mark counts only where it hugs a word. A
// start mark stands at the line's start or after a blank, '"', '\'', '(', ',', '-', '<', '[',
// '{', 0xA1 or 0xBF, and is followed by a word byte (an ASCII letter or digit, or a byte above
// 127); an end mark follows a word byte and ends the line or is followed by a tab, blank or
// one of ! " ' ) , - . : ; > ? ] }. A start is closed by the next end of the line: the marks
// become opening and closing markup unless the trimmed text between is empty, or holds markup
// already ("INFO: Ignoring potential emphasis phrase because it contains other markup", level
// 7). An end without a start on its line looks back through at most 20 earlier lines of
// lineObject's window that are untyped, blank or new paragraphs and not rolled out: a line
// holding a phrase start already is passed over, a line holding markup is searched after its
// last '>' (HTML) or '}' (RTF) only and ends the search, and so does a blank line. The last
// start mark found there opens the phrase: both lines record their part
// (analysis/EmphasisMarks.h), the closing markup goes into line and the earlier line's text is
// left as it is (its opening markup is put in from the record when it is written). An end
// mark of lineObject whose pair is recorded already is left for that record. No phrase is
// paired back while the Context's line stage is the output (the lines before are written
// already), and a line closes at most one phrase of earlier lines: a second is refused with
// "WARNING: Overlapping emphasis discarded" (level 10), since its opening would stay without
// a closing. Refusals are INFO messages: no start found (level 1), a start on a blank line
// (7), the closing line rolled out (7), an end mark that is not a valid end (1).
void ApplyEmphasisPair(FileControl& fc, const char* startMark, const char* endMark,
                       const TextString& opening, const TextString& closing, TextString& line,
                       PreHTML* lineObject);

// Puts the phrases over several lines that reference (the line being written) records into
// text, its output copy, where its marks stand (from their recorded columns on, outside
// in-line tags, anchors and fields). A closing is put in only while ctx counts a phrase open
// (EmphasisPhrasesOpen), so none is written without its opening; an opening only when the
// lines after reference up to its phrase's end are running text of the same paragraph, so
// its group closes where it opened. Each opening put in counts a phrase open, each closing
// one closed. A mark the text no longer holds stays unconverted.
void RestoreEmphasisRecords(FileControl& fc, Context& ctx, const PreHTML& reference,
                            TextString& text);
