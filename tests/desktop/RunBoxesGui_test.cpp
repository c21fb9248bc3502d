// The boxes and choosers of the real program on a virtual display: whose they are and what
// their title says.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GuiRun.h"
#include "WindowManagerRun.h"

namespace {

// The hexadecimal window id after "key 0x" in what a script said; empty without one.
std::string WindowSaid(const std::string& said, const std::string& key) {
  const std::size_t at = said.find(key + "0x");
  if (at == std::string::npos)
    return {};
  const std::size_t from = at + key.size();
  return said.substr(from, said.find_first_not_of("0123456789abcdefx", from) - from);
}

}  // namespace

// A box raised by a conversion started from the main dialog belongs to the main dialog (the
// window manager keeps it above that window), not to the status window that the run brought
// to the top: a click on the main dialog then leaves the box in sight. The run is a drop of a
// file whose RTF exists while overwriting is off, which raises the "Output File Error" box.
TEST(RunBoxesGui, BoxOfARunBelongsToTheMainDialog) {
  REQUIRE_WINDOW_MANAGER();
  TempFolder folder("runboxesgui-owner");
  gui::WriteSettings(folder, gui::kQuietSettings +
                                 "SOFTWARE\\Norvane\\Kelvane\\Dialogs\\DisplayStatusDialog\tYes\n"
                                 "SOFTWARE\\Norvane\\Kelvane\\PreviousSettings\\OverwriteFiles\tNo\n"
                                 "SOFTWARE\\Norvane\\Kelvane\\RememberSettings\tYes\n");
  const std::string document = folder.File("doc.txt");
  WriteBytes(document, ReadBytes(std::string(KELVANE_FIXTURES_DIR) + "/driver/short-document.txt"));
  WriteBytes(folder.File("doc.rtf"), "{\\rtf1 earlier}");
  const std::string done = folder.File("keys-done");
  const std::string steps = R"script(
main=$(find_window "Kelvane$")
box=$(find_window "^Output File Error$")
if [ -z "$main" ] || [ -z "$box" ]; then echo "no window"; finish; fi
printf 'main 0x%x\n' "$main"
printf 'box %s\n' "$(xprop -id "$box" WM_TRANSIENT_FOR | sed 's/.*# //')"
keys "$box" Return
wait_gone "^Output File Error$"
)script";
  const gui::WindowManagerRun run = gui::RunUnderWindowManager(
      folder,
      gui::EnvironmentWords(
          {{"KELVANE_TEST_ACTIONS", "drop\t" + document + "\nwait\t" + done + "\nclose\n"}}),
      steps);
  const std::string main = WindowSaid(run.said, "main ");
  ASSERT_FALSE(main.empty()) << run.said << run.log;
  EXPECT_EQ(WindowSaid(run.said, "box "), main) << run.said << run.log;
  EXPECT_EQ(ReadBytes(folder.File("doc.rtf")), "{\\rtf1 earlier}");
}

// A file chooser that the program asks for without a title of its own shows one that says
// what it does, in the interface language: "File(s) to convert"'s Browse... chooses files.
struct ChooserTitleCase {
  const char* language;
  const char* title;
};

class RunBoxesGuiChooser : public ::testing::TestWithParam<ChooserTitleCase> {};

TEST_P(RunBoxesGuiChooser, ChooserOfTheMainDialogHasATitle) {
  REQUIRE_GUI();
  constexpr int kBrowseInput = 1001;
  const ChooserTitleCase& c = GetParam();
  TempFolder folder(std::string("runboxesgui-chooser-") + c.language);
  gui::WriteSettings(folder, gui::kQuietSettings + "SOFTWARE\\Norvane\\Kelvane\\Languages\\Language\t" +
                                 c.language + "\n");
  const std::string picture =
      std::string(KELVANE_BINARY_DIR) + "/kelvane-chooser-files-" + c.language + ".png";
  std::filesystem::remove(picture);
  const gui::GuiRun run = gui::RunKelvane(
      folder, {},
      gui::EnvironmentWords({{"KELVANE_SCREENSHOT", picture},
                             {"KELVANE_SCREENSHOT_DIALOG", "files"},
                             {"KELVANE_TEST_ACTIONS",
                              "click\t" + std::to_string(kBrowseInput) + "\nclose\n"}}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(std::string("chooser title\t") + c.title + "\n"), std::string::npos)
      << run.out;
  gui::ExpectPictureOfAWindow(picture, 200, 150, 1000);
}

INSTANTIATE_TEST_SUITE_P(Languages, RunBoxesGuiChooser,
                         ::testing::Values(ChooserTitleCase{"English", "Open Files"},
                                           ChooserTitleCase{"German", "Dateien öffnen"}),
                         [](const ::testing::TestParamInfo<ChooserTitleCase>& info) {
                           return std::string(info.param.language);
                         });
