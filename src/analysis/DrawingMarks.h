#pragma once

#include <string_view>

// Marks by which a line of plain text shows itself a line of a drawing: arrows drawn with
// strokes and the corners of boxes.

// True when text holds an arrow: a head after two strokes ("-->", "==>") or before them
// ("<--", "<=="), or a head on one stroke that touches a stroke or joint of a drawing ("+->",
// "->|", "|<-"), or a head pointing right between blanks ("X -> Y", "A => B"). A member
// access ("p->next"), a comparison ("a <= b") and an assignment ("x <- 1") are none.
bool HoldsDrawnArrow(std::string_view text);

// True when text (UTF-8) holds a box-drawing character, U+2500-U+257F ("─", "│", "╰", "┬").
bool HoldsBoxDrawing(std::string_view text);

// True when text holds a mark that only a drawing holds: a box corner ("+--", "--+", "+==",
// "==+"), a box-drawing character, or an arrow that touches a stroke or joint ("->|", "+->", "|<-", "<-+") or runs
// three strokes long ("--->", "<---"). Stricter than HoldsDrawnArrow: prose and list items
// that name a mapping ("A -> B") hold none.
bool HoldsDrawingMark(std::string_view text);

// True when word (a run of non-blank characters) is drawn with strokes and joints alone
// ("|", "+", "||", "+-+"): a piece of a drawing, never the label of an item.
bool IsStrokeWord(std::string_view word);

// True when text is drawn as a row of cells: three '|' strokes or more, two of them beside a
// blank or the text's edge ("N1|3 |  |  |", "| a | b |"). A '|' inside words ("a|b|c|d", a
// pattern's alternatives) makes no row.
bool HoldsCellRow(std::string_view text);

// The longest run of words in text joined by single blanks, a word being a run of non-blank
// characters that holds a letter: a sentence runs long, the labels of a drawing do not ("one
// of the", "(a) Identity" count 3 and 2).
int LongestWordRun(std::string_view text);
