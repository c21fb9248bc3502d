#pragma once

#include <string_view>

class FileControl;
class PreHTML;
class Proposer;

// The code detectors: which lines are program source, listings, command lines, differences
// between files, stack traces or examples, kept as laid out line for line. The line
// analyser's steps for them are defined in CodeListings.cpp with these, those of scripts,
// command lines and stack traces in ScriptLines.cpp.

// The indented lines between a code line and the blank line or code line above it (a statement
// run over several lines, the attributes of an element) are part of the same piece of code.
// Proposes each of them, the nearest first.
void JoinCodeAbove(const Proposer& propose, const PreHTML& code);

// The rule that opens a listing fenced by rules, when a rule repeating fence would close it:
// a rule of the same text above last (the line directly above the closing rule) with only
// lines of text between them, no blank line. Null when there is none. The opening rule lies
// within the window.
PreHTML* FindOpeningFence(PreHTML& last, std::string_view fence);

// A rule that repeats a rule above it with only lines of text between them, each within the
// rules' columns, closes a listing that the two rules fence ("-------" over "-foo(buf,
// size);" and "+foo(obj->buf);" over "-------"): the lines between are kept as laid out, line
// for line. A box whose text runs out past its rules is a drawing, left to the drawing's
// tests. last is the line directly above the closing rule; fence its text. The lines are
// proposed in a round of their own, settled at once; without the run's Context none is kept.
void KeepFencedListing(FileControl& fc, PreHTML& last, std::string_view fence);
