#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/ConsoleRun.h"
#include "support/TestFiles.h"

// The RTF that the console program makes of input with its default settings, written into dir;
// the program's messages are swallowed.
inline std::string ConvertQuietly(const std::filesystem::path& input, const TempFolder& dir) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  (void)RunConversion({input.string(), "/OUTPUT=" + (dir.path / "*.rtf").string()});
  (void)testing::internal::GetCapturedStdout();
  (void)testing::internal::GetCapturedStderr();
  return ReadBytes((dir.path / (input.stem().string() + ".rtf")).string());
}
