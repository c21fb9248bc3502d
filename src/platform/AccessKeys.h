#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Access keys (Alt+letter) for the labelled controls of one window.
//
// A text marks its key with '&' before the letter, and writes a literal ampersand as "&&",
// as menu texts do. Texts here come as code points, one per element, so that a German umlaut
// or a Cyrillic letter is a letter like any other.

// The key a letter is pressed with: its small letter, so that a capital and its small letter
// are one key. 0 for a character that is no letter (digits, punctuation, blanks, and letters
// of scripts other than Latin, Greek and Cyrillic).
char32_t AccessKeyOf(char32_t c);
// The key a character is pressed with: a letter's (AccessKeyOf), or a digit itself, which is
// a key only for a text none of whose letters is free.
char32_t KeyOfCharacter(char32_t c);

// The key a text for the toolkit shows: that of the letter or digit after a lone '&'; 0 for
// none.
char32_t ShownAccessKey(std::u32string_view shown);

// One labelled control of a window, in the order the window shows them.
// When a label is served: the window's main action (its default button) first, then the
// other shown labels, then the shown labels a user needs a key for least, the hidden ones
// last.
enum class KeyTurn : int { MainAction, Shown, Spare, Hidden };

struct AccessKeyLabel {
  std::u32string_view text;  // as the program gives it
  bool takesKey;             // false: shown without a key (a note, a group's caption)
  KeyTurn turn = KeyTurn::Shown;
};

// What the toolkit is given for a label: the key's letter marked by one '&', every literal
// '&' doubled; key is the key (AccessKeyOf of the marked letter), 0 when the text has none.
struct MarkedLabel {
  std::u32string shown;
  char32_t key = 0;
};

// Gives each label that takes a key a key of its own on the window, none of them in taken
// (the keys of what the window shows beside these labels: buttons the toolkit labels
// itself, the frame around a page). A text's own mark is kept when its key is still free;
// every other text takes the first letter of one of its words whose key is free, else any
// free letter of it, letters every keyboard of their script has (no Latin letter with a
// mark) before the others, and a digit of it only when no letter is free. Own marks are served before the other texts; then each turn in its
// order, and within it the labels in theirs. A text that finds every letter taken then gets
// one of them when the texts that hold them can take other free letters of their own (as few
// of them change as can), else, before the spare turn, when a label of that turn gives its
// key up; a shown text none of whose letters can be freed so shows a free key after it,
// " (&X)": the first free Latin letter, else a digit. A label of the
// spare turn takes no letter with a mark (it goes without a key instead), and a spare or
// hidden label moves no label onto one. Before the hidden turn, a label left with a letter
// with a mark takes a plain letter in the same ways when it can. On return taken holds the
// given keys too.
// A label that takes no key is shown without its mark; its literal ampersands are shown.
std::vector<MarkedLabel> AssignAccessKeys(std::span<const AccessKeyLabel> labels,
                                          std::u32string& taken);
