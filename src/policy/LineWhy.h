#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "text/LineRules.h"

// Why a line of the output pass became what it is, as the detectors that looked at it saw it:
// each one that proposed something for the line, and each one that refused it with its rule.
// Kept only where a caller asks (PolicyContext::Why, set by kvldump --why); the line's own
// decision, the winner, is the line's record.
enum class WhyKind {
  Proposes,  // the detector offered the line a type (the first offer asked wins)
  Refuses,   // the detector looked at the line and turned it down, for rule and detail
};

struct WhyNote {
  int block = 0;  // the line's place, as the line decisions give it
  int line = 0;
  const char* detector = "";  // a static name
  WhyKind kind = WhyKind::Refuses;
  LineRule rule = LineRule::None;
  std::string detail;  // what the detector saw: a type, the check that failed
};

using WhyNotes = std::vector<WhyNote>;

// The reader proposes for the line it reads (a directive's type, the type a text command
// gives) before the pass gives the line its place. Its notes are kept without a place (block
// and line -1): a directive's are made while the line names the line of its file, so the
// notes from index from on have their place taken off.
inline void UnplaceReadersNotes(WhyNotes& notes, std::size_t from) {
  for (std::size_t i = from; i < notes.size(); ++i) {
    notes[i].block = -1;
    notes[i].line = -1;
  }
}

// Gives the reader's notes for a line the line's place, block and line, once the pass gives
// it one: the notes without a place at the end of notes, past those made at that place since.
inline void PlaceReadersNotes(WhyNotes& notes, int block, int line) {
  auto note = notes.rbegin();
  while (note != notes.rend() && note->block == block && note->line == line)
    ++note;
  for (; note != notes.rend() && note->block == -1 && note->line == -1; ++note) {
    note->block = block;
    note->line = line;
  }
}

// Drops the reader's notes without a place at the end of notes: the line they were made for
// was read past and reaches no pass.
inline void DropReadersNotes(WhyNotes& notes) {
  while (!notes.empty() && notes.back().block == -1 && notes.back().line == -1)
    notes.pop_back();
}
