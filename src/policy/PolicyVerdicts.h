#pragma once

#include <string>
#include <vector>

// A verdict of the policy calculation that changes how the whole document is read (a kind of
// heading on or off, the document treated as simple, the sections named at the margin, the
// column and numbering learnt for a level of headings), with the figures or the setting that
// decided it. The calculation of the set that reports writes them once per file; the dump
// prints them above the lines.
struct PolicyVerdict {
  std::string what;    // the policy's key, or what the verdict is about
  bool on = false;
  std::string reason;  // the counts or the setting that decided it
};

using PolicyVerdicts = std::vector<PolicyVerdict>;

// "what: on (reason)" or "what: off (reason)".
std::string VerdictLine(const PolicyVerdict& verdict);
