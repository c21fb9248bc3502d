// The console program: converts the files named on its command line.
#include <string>
#include <vector>

#include "app/ConsoleRun.h"
#include "platform/FileSystem.h"
#include "platform/TemporaryFiles.h"

int main(int argc, char** argv) {
  // Messages go to the standard error, never into a file that took its descriptor.
  OpenClosedStandardDescriptors();
  // Ctrl-C, a hang-up or a termination request leaves no part of a document behind.
  RemoveTemporaryFilesOnSignals();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i)
    args.emplace_back(argv[i]);
  return RunConversion(args);
}
