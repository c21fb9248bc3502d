// The program-settings and configuration-file pages on the real desktop program under a
// virtual display: each page opened by its code and pictured in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>

#include "GuiRun.h"

namespace fs = std::filesystem;

namespace {

struct PageOnScreen {
  const char* sheet;
  int sheetId;
  int code;
  int activeTab;
  const char* picture;
};
const PageOnScreen kPagesOnScreen[] = {
    {"settings", 688, 33, 0, "settings-documentation"},
    {"settings", 688, 32, 1, "settings-drag"},
    {"settings", 688, 36, 2, "settings-messages"},
    {"settings", 688, 37, 3, "settings-policy"},
    {"settings", 688, 35, 4, "settings-viewers"},
    {"config", 687, 21, 0, "config-link-dictionary"},
    {"config", 687, 31, 1, "config-styles"},
    {"config", 687, 42, 2, "config-table-definitions"},
    {"config", 687, 51, 3, "config-text-commands"},
};

void PrintTo(const PageOnScreen& page, std::ostream* out) { *out << page.picture; }

// Each page a test of its own: one program run each, so a busy machine slows each page, never
// the sum of them.
class SettingsConfigGui : public ::testing::TestWithParam<PageOnScreen> {};

TEST_P(SettingsConfigGui, PageIsPictured) {
  REQUIRE_GUI();
  const PageOnScreen& page = GetParam();
  TempFolder folder(std::string("gui-page-") + page.picture);
  gui::WriteSettings(folder, gui::kQuietSettings +
                                 "SOFTWARE\\Norvane\\Kelvane\\Dialogs\\ShowTipsOnStartup\tNo\n");
  const std::string picture =
      std::string(KELVANE_BINARY_DIR) + "/kelvane-page-" + page.picture + ".png";
  fs::remove(picture);
  const gui::GuiRun run = gui::RunKelvane(
      folder, {},
      gui::PictureEnvironment(picture, page.sheetId) + " KELVANE_PREVIEW_SHEET=" +
          page.sheet + ":" + std::to_string(page.code));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("active: " + std::to_string(page.activeTab)), std::string::npos)
      << run.out;
  gui::ExpectPictureOfAWindow(picture, 300, 150, 1000);
}

INSTANTIATE_TEST_SUITE_P(EveryPage, SettingsConfigGui, ::testing::ValuesIn(kPagesOnScreen),
                         [](const ::testing::TestParamInfo<PageOnScreen>& info) {
                           std::string name = info.param.picture;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// The chooser of the RTF viewer lists the programs of the folder of the viewer set now:
// a file that may be run and has no extension, not a data file, a script with an extension
// or a file without an extension that may not be run.
TEST(SettingsConfigGui, ViewerChooserListsOnlyPrograms) {
  REQUIRE_GUI();
  TempFolder folder("gui-viewer-chooser");
  fs::create_directories(folder.path / "bin");
  const auto write = [&folder](const std::string& name, bool runnable) {
    WriteBytes(folder.File("bin/" + name), "#!/bin/sh\n");
    if (runnable)
      fs::permissions(folder.path / "bin" / name, fs::perms::owner_all);
  };
  write("viewer", true);
  write("notes.txt", false);
  write("run.sh", true);
  write("data", false);
  gui::WriteSettings(folder, gui::kQuietSettings + "SOFTWARE\\Norvane\\Kelvane\\ViewRTFCommand\t" +
                                 folder.File("bin/viewer") + "\n");
  const std::string picture = std::string(KELVANE_BINARY_DIR) + "/kelvane-chooser-viewer.png";
  const gui::GuiRun run = gui::RunKelvane(
      folder, {},
      gui::EnvironmentWords({{"KELVANE_SCREENSHOT", picture},
                             {"KELVANE_SCREENSHOT_DIALOG", "files"},
                             {"KELVANE_PREVIEW_SHEET", "settings:35"},
                             {"KELVANE_PREVIEW_CHOOSER", "viewer"}}));
  ASSERT_EQ(run.status, 0) << run.err;
  for (const auto& [name, listed] : {std::pair{"viewer", 1}, std::pair{"notes.txt", 0},
                                     std::pair{"run.sh", 0}, std::pair{"data", 0}}) {
    SCOPED_TRACE(name);
    EXPECT_NE(run.out.find(std::string("chooser lists\t") + name + "\t" + std::to_string(listed) + "\n"),
              std::string::npos)
        << run.out;
  }
}

}  // namespace
