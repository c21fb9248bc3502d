#include "platform/MemoryReserve.h"

#include <unistd.h>

#include <cstdlib>
#include <new>

#include "platform/TemporaryFiles.h"

// The block kept aside; null once given back.
static void* gReserve = nullptr;

// The new handler: called by an allocation that failed, before it fails for good.
static void GiveBackReserve() {
  if (gReserve != nullptr) {
    std::free(gReserve);
    gReserve = nullptr;
    throw std::bad_alloc();
  }
  // No room for an exception: only calls that take no memory.
  static constexpr char kMessage[] = "ERROR: out of memory\n";
  (void)!write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  RemoveTemporaryFilesNow();
  _exit(1);
}

bool KeepMemoryReserve() {
  std::set_new_handler(GiveBackReserve);
  if (gReserve == nullptr)
    gReserve = std::malloc(kMemoryReserveBytes);
  return gReserve != nullptr;
}
