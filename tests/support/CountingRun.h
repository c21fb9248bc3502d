#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/Soffice.h"

// Converts input with program (kvlcons_counting: kvlcons with an allocator that counts the
// bytes held) into rtf; the most bytes it held at once, -1 when the run failed or left no
// count. Counted bytes hold in every build type, where the resident size is inflated by the
// sanitizers.
inline long long PeakBytesConverting(const std::string& program, const std::string& input,
                                     const std::string& rtf) {
  const std::string peak = rtf + ".peak";
  const std::string command = "KELVANE_ALLOCATION_PEAK=" + ShellQuoted(peak) + " " +
                              ShellQuoted(program) + " " + ShellQuoted(input) + " " +
                              ShellQuoted("/OUTPUT=" + rtf) + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return -1;
  std::ifstream in(peak);
  long long bytes = -1;
  in >> bytes;
  return bytes;
}
