#pragma once

#include <cstddef>

// Running out of memory is reported, never an abort: std::bad_alloc and the message that says
// so need memory of their own, which a program at the end of its memory no longer has (the
// C++ library then ends it with "terminate called"). A block of memory is kept aside from the
// start; when an allocation fails, the block is given back before std::bad_alloc is thrown,
// so that the exception, its handler's message and the cleaning up that follows have room.

// How much memory is kept aside.
inline constexpr std::size_t kMemoryReserveBytes = std::size_t{256} << 10;

// Makes every allocation of the program that fails give the reserve back and throw
// std::bad_alloc, and takes the reserve; called first of all, and again once a failure was
// handled, to take it anew. When there is no reserve to give back (memory ran out before it
// could be taken, or again before it was taken anew) a failed allocation writes "ERROR: out of
// memory" on the standard error, removes the temporary files of the run and ends the program
// with status 1. False when the reserve could not be taken.
bool KeepMemoryReserve();
