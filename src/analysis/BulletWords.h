#pragma once

#include "text/TextString.h"

class Context;
class FileControl;

// Takes the first word of a line that may start a list item (the bullet word) and classifies
// it. Returns the line type (text/StatementTypes.h): kTypeBullet for a bullet character,
// kTypeNumberedBullet for a number of one or two digits, kTypeLowerAlphaBullet or
// kTypeUpperAlphaBullet for a single letter, kTypeLowerRomanBullet or kTypeUpperRomanBullet for
// a roman numeral (i, v, x only), or kTypeUntyped (0) when the word is no bullet.
//
// allowNumbered, allowRoman and allowAlphabetic count only where the current pass's tracker
// permits the same kind too; with none left the result is 0 and bulletWord is empty. The
// in-line tags (between "Start tag delimiter" and "End tag delimiter") are ignored; the word
// ends at a blank (a bullet is followed by one: "1)Text" and "(*)Name" are no bullets) or
// just after the first "</SUP>" (or "</SUB>"); "&nbsp;" counts as a blank. The word is given
// in bulletWord without "<SUP>", "</SUP>", "<SUB>" and "</SUB>".
//
// A classified word has optional leading "(", "[" or "{", then ASCII letters or digits only,
// then a non-empty closing run of ")", ".", "/", "]" and "}". "(*)" (any case) and the
// entity of a bullet character ("&bull;", "&#149;", "&#8226;", "&middot;", ...) are bullet
// characters; other entities ("&#125;") are text. An entity other than "&#149;" is reported
// ("INFO: Treating entity ... as unordered bullet", level 10). Under rule
// set 1 or 2 any one-character word is a bullet character, and on the output pass a word that
// stays unclassified is reported (level 7).
//
// On the output pass, with "List markup code" 0, a bullet word that follows leading markup is
// moved to the front of line ("INFO: Re-ordering tags on bullet line", level 1): the word, a
// blank and the rest of the line, runs of blanks collapsed.
[[nodiscard]] int TidyBulletLine(FileControl& fc, Context& ctx, TextString& line,
                                 int allowNumbered, int allowRoman, int allowAlphabetic,
                                 TextString& bulletWord);

// False when TidyBulletLine would classify no bullet word in line and would change neither the
// line nor report anything, whatever kinds are allowed and whichever the pass: the line's first
// word holds no '<', '&' or first byte of the start tag delimiter and does not end in a
// closing mark (')', '.', '/', ']', '}'). Most lines are decided by this look at their first
// word alone; true means only that the word has to be classified. Always true under rule set
// 1 or 2 and for a start tag delimiter that begins with a blank or a letter.
[[nodiscard]] bool MayOpenWithBulletWord(const FileControl& fc, const TextString& line);
