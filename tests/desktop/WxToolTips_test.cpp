// The tooltips of the real window backend, under a virtual display: tools exist from the
// first mode 1 until mode 3, and mode 2 sets their texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GuiRun.h"
#include "support/TestFiles.h"

TEST(WxToolTips, ToolsLiveFromModeOneUntilModeThree) {
#ifndef KELVANE_WX_TOOLTIP_PROBE
  GTEST_SKIP() << "the window backend was not built (wxWidgets not found)";
#else
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
    // Where the CI variable is set, a missing xvfb-run fails the test instead of skipping it.
    if (std::getenv("CI") != nullptr)
      FAIL() << "xvfb-run is not installed";
    GTEST_SKIP() << "xvfb-run is not installed";
  }
  TempFolder folder("wxtips");
  const std::string output = folder.File("out.txt");
  const std::string errors = folder.File("err.txt");
  // Points the leak sanitizer at the desktop suppressions file beside the fixtures folder, and
  // keeps its list of used suppressions out of the captured stderr.
  const std::string program = "LSAN_OPTIONS=suppressions='" + std::string(KELVANE_FIXTURES_DIR) +
                              "/../desktop/lsan-desktop.supp':print_suppressions=0 ";
  int status = -1;
  // Each attempt passes its number to gui::VirtualDisplay and stops once the probe's stderr no
  // longer shows a display that failed to start; status keeps the last run's exit code.
  for (int attempt = 0; attempt < gui::kDisplayAttempts; ++attempt) {
    const std::string command = program + gui::VirtualDisplay(folder, attempt) + " '" +
                                KELVANE_WX_TOOLTIP_PROBE + "' >'" + output + "' 2>'" + errors +
                                "'";
    status = std::system(command.c_str());
    if (!gui::DisplayFailedToStart(ReadBytes(errors)))
      break;
  }
  ASSERT_EQ(status, 0) << ReadBytes(errors);
  // The tool count is 0 before the first mode 1 and after mode 3, and 17 in between, while control
  // 1349 keeps its text throughout.
  const std::string expected =
      "mode 1 without tooltip control: tools 0; 1015 []; 1078 []; 1349 [template]\n"
      "mode 2 while off: tools 0; 1015 []; 1078 []; 1349 [File(s) to convert]\n"
      "mode 1: tools 17; 1015 []; 1078 []; 1349 [File(s) to convert]\n"
      "mode 2: tools 17; 1015 [Start the conversion]; 1078 [Select the output file extension]; "
      "1349 [File(s) to convert]\n"
      "mode 2 after a change: tools 17; 1015 [changed]; 1078 [Select the output file "
      "extension]; 1349 [File(s) to convert]\n"
      "mode 3: tools 0; 1015 []; 1078 []; 1349 [File(s) to convert]\n"
      "mode 3 again: tools 0; 1015 []; 1078 []; 1349 [File(s) to convert]\n"
      "mode 2 on: tools 17; 1015 [changed]; 1078 [Select the output file extension]; "
      "1349 [File(s) to convert]\n";
  // Compared byte for byte, so any extra or reordered line fails.
  EXPECT_EQ(ReadBytes(output), expected);
#endif
}
