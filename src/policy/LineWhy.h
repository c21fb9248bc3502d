#pragma once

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
