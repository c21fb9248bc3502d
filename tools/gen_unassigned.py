#!/usr/bin/env python3
"""Writes src/text/UnassignedRangeData.h: the code points of the Basic Multilingual Plane that
Unicode assigns no character (general category Cn, the noncharacters among them), as ranges,
from the Unicode data of the Python that runs it.

Run once and commit the output, so the build needs no Unicode data:
  tools/gen_unassigned.py > src/text/UnassignedRangeData.h
"""
import unicodedata

PER_LINE = 5


def ranges():
    found = []
    start = None
    for point in range(0x10000):
        unassigned = unicodedata.category(chr(point)) == "Cn"
        if unassigned and start is None:
            start = point
        if not unassigned and start is not None:
            found.append((start, point - 1))
            start = None
    if start is not None:
        found.append((start, 0xFFFF))
    return found


def main():
    rows = ["{0x%04X, 0x%04X}" % pair for pair in ranges()]
    print("// Written by tools/gen_unassigned.py from the Unicode %s character database: do not edit."
          % unicodedata.unidata_version)
    print("#pragma once")
    print()
    print('#include "text/UnassignedTable.h"')
    print()
    print("// Every range of unassigned code points below U+10000, in order.")
    print("inline constexpr CodePointRange kUnassignedRanges[] = {")
    for i in range(0, len(rows), PER_LINE):
        print("    " + ", ".join(rows[i:i + PER_LINE]) + ",")
    print("};")


if __name__ == "__main__":
    main()
