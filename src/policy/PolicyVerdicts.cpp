/*
 * Formats a verdict as its subject, on or off, and an optional reason in parentheses.
 */
#include "policy/PolicyVerdicts.h"

std::string VerdictLine(const PolicyVerdict& verdict) {
  std::string line = verdict.what;
  line += verdict.on ? ": on" : ": off";
  if (!verdict.reason.empty())
    line += " (" + verdict.reason + ")";
  return line;
}
