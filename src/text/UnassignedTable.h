#pragma once

#include <array>
#include <cstdint>
#include <span>

// The code points below U+10000 that Unicode assigns no character: what text of any script
// hardly ever holds, and what bytes that are no UTF-16 text often make when read as units.
// Surrogates and private-use code points are not among them. The ranges are written into
// UnassignedRangeData.h by tools/gen_unassigned.py.

struct CodePointRange {
  char16_t first;
  char16_t last;  // included
};

// Every range, in order, none touching the next.
std::span<const CodePointRange> UnassignedRanges();

// True when unit (a UTF-16 code unit) names no character; false above 0xFFFF.
bool IsUnassignedUnit(unsigned unit);
