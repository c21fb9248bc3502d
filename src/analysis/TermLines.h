#pragma once

class PreHTML;

// A term on a line of its own over its text set in deeper ("--output=FILE" over "      write
// the result to FILE"), as manual pages and glossaries set an option or a term: the term ends
// its paragraph, so that it does not run into its text (nor, with no blank line between the
// entries, the text of the entry above into it). line is the candidate, above the line above
// it (null when none) and next the line under it.
//
// A term is plain text that opens its paragraph (after a blank line, a heading, or text set
// in deeper than it: the text of the entry above). next is plain text set in two columns or
// more beyond it, not at the column of one of the term's words (that is a hanging paragraph's
// text), and its first two words would have fitted on the term's line within the text's right
// margin (where next ends; pageWidth when next is short, which then must not go on in small
// letters as the end of the term's sentence would): a line broken with room to go on was
// broken on purpose. A line that runs on (a comma or a hyphen at its end, a bracket left open)
// or begins its text after a separator (" - ", ": ", " = ") is no term.
bool IsTermOverText(const PreHTML& line, const PreHTML* above, const PreHTML& next,
                    int pageWidth);
