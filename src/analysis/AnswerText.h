#pragma once

class PreHTML;

// Whether line opens a paragraph of prose between numbered lines: set apart by a blank line
// above, as long as a line of running text, not opening with a number, and carried on by a
// second line of text directly under it at its indent ("Show a card at the desk and choose"
// over "any bicycle from the rack; the lock opens with the code on your" over "card."), or
// alone on its line with more words than an entry of a list holds. The entries of a list of
// contents follow one another with no such text between them; a numbered line with
// paragraphs under it heads them, whether or not a sentence of the paragraph ends on a line
// long enough to be told for running text on its own.
bool OpensProseParagraph(const PreHTML& line);
