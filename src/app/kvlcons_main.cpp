// The console program: converts the files named on its command line.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "app/ConsoleRun.h"
#include "platform/FileSystem.h"
#include "platform/MemoryReserve.h"
#include "platform/TemporaryFiles.h"

int main(int argc, char** argv) {
  // Memory that runs out, even now, is reported rather than an abort.
  (void)KeepMemoryReserve();
  // Messages go to the standard error, never into a file that took its descriptor.
  OpenClosedStandardDescriptors();
  // Ctrl-C, a hang-up or a termination request leaves no part of a document behind.
  RemoveTemporaryFilesOnSignals();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i)
    args.emplace_back(argv[i]);
  int status = 1;
  try {
    status = RunConversion(args);
  } catch (const std::bad_alloc&) {
    // Memory ran out outside a conversion (which reports it and goes on): what the run held
    // is freed by now.
    std::fputs("ERROR: out of memory\n", stderr);
  }
  // Every file the run finished is in place by now: a temporary file still registered is one
  // whose owner never got it, memory having run out between its making and its handing over.
  RemoveTemporaryFilesNow();
  return status;
}
