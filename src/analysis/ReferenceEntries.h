#pragma once

#include <string_view>

class PreHTML;

// Entries of a list whose labels are bracketed ("   [RFC2141]  Moats, R., ..."), as a
// reference list sets them. An entry that runs over several lines becomes a hanging paragraph
// by the indentation of its second line; these tests let an entry of one line, which has no
// second line to show its hang, take the treatment of the hanging entries around it.

// Where the parts of a line with a bracketed label stand, in columns from the line's start.
struct BracketLabel {
  int indent = 0;      // the column of the '['
  int labelEnd = 0;    // the column after the ']'
  int textColumn = 0;  // the column of the first byte of the text after the label
};

// True when text (a whole line, its indent included) starts, after blanks, with a word that
// opens with '[' and ends with ']' and holds something between them, and a text follows it
// after blanks; out then receives the columns. False for a line without such a label or with
// nothing after it.
[[nodiscard]] bool FindBracketLabel(std::string_view text, BracketLabel& out);

// True when entry is laid out as an entry of the list that neighbour heads: the same indent,
// and its text at the neighbour's text column, or set apart from its own label by the same
// blanks as the neighbour's text is from its label, or, when its label reaches the
// neighbour's text column, after it by no more blanks than the neighbour's.
[[nodiscard]] bool SharesEntryLayout(const BracketLabel& entry, const BracketLabel& neighbour);

// Whether line keeps a firm layout (the running header and footer of a page carry one); such
// a line is no entry.
[[nodiscard]] bool HasFixedLayout(const PreHTML& line);

// The nearest line above line that holds text, passing over blank lines and page breaks: form
// feeds, lines taken out of the text, and the fixed-layout running header and footer lines
// next to a form feed. Null when the window holds none.
[[nodiscard]] PreHTML* EntryLineAbove(const PreHTML& line);

// The first line of the hanging paragraph (type 160) that ends just above line (over blank
// lines and page breaks, then back over its continuation lines), or null.
[[nodiscard]] PreHTML* HangingEntryAbove(const PreHTML& line);

// True when line carries on the text of a bracketed entry that runs on above it: above (the
// line just before it) is that entry's first line, untyped or hanging, or a continuation of it
// at line's indent; line starts at the entry's text column; and above ends in neither '.' nor
// ':', so no list opens under it. "R. Zhang" there is an author's initial, not a lettered item.
[[nodiscard]] bool ContinuesEntryText(const PreHTML& line, const PreHTML& above);
