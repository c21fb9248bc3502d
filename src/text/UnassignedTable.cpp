#include "text/UnassignedTable.h"

#include "text/UnassignedRangeData.h"

// One bit a code point, so that a unit is looked up in one step: a sample of a file is
// judged unit by unit.
static constexpr std::array<std::uint64_t, 0x10000 / 64> kUnassignedBits = [] {
  std::array<std::uint64_t, 0x10000 / 64> bits{};
  for (const CodePointRange& range : kUnassignedRanges) {
    for (unsigned point = range.first; point <= range.last; ++point)
      bits[point / 64] |= std::uint64_t{1} << (point % 64);
  }
  return bits;
}();

std::span<const CodePointRange> UnassignedRanges() { return kUnassignedRanges; }

bool IsUnassignedUnit(unsigned unit) {
  return unit < 0x10000 && ((kUnassignedBits[unit / 64] >> (unit % 64)) & 1) != 0;
}
