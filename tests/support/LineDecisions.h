#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "support/DecisionDump.h"
#include "support/TestFiles.h"

// The decisions of a converted text for tests (support/DecisionDump.h): tests state the rule
// beside the type, so that a line that changes type for another reason than the one meant
// shows, and print DumpLineDecisions when it does.

// Converts input with the default settings as the console program does (the RTF goes into
// dir; the messages are dropped) and returns the decisions of the lines and regions written.
inline DocumentDecisions LineDecisionsOf(const std::filesystem::path& input,
                                         const TempFolder& dir) {
  DocumentDecisions decisions;
  EXPECT_EQ(RecordDecisions(input, dir.path, decisions), 1) << input;
  return decisions;
}
