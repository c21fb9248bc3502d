// The boxes and choosers of the real program on a virtual display: whose they are and what
// their title says.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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

// A document in a folder whose path is longer than the screen is wide, whose RTF exists.
std::filesystem::path FolderOfALongPath(const TempFolder& folder) {
  std::filesystem::path deep = folder.path;
  for (int i = 0; i < 7; ++i)
    deep /= "a-rather-long-folder-name-for-the-test-" + std::to_string(i);
  std::filesystem::create_directories(deep);
  WriteBytes((deep / "doc.txt").string(),
             ReadBytes(std::string(KELVANE_FIXTURES_DIR) + "/driver/short-document.txt"));
  WriteBytes((deep / "doc.rtf").string(), "{\\rtf1 earlier}");
  return deep;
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

// A path longer than the screen is wide: the main dialog keeps its size when a file of it is
// dropped (its field scrolls), and the "Output File Error" box that names the file breaks its
// text so that the whole of it stands within the screen: the box as the user sees it (its
// report tells the room its widest line needs and the room the box gives it) is as wide as
// it needs, and no wider than the screen. The pictures are kelvane-long-path-<language>.png in
// the build folder.
struct LongPathCase {
  const char* language;
  const char* boxTitle;
};

class RunBoxesGuiLongPath : public ::testing::TestWithParam<LongPathCase> {};

TEST_P(RunBoxesGuiLongPath, DialogKeepsItsSizeAndTheBoxStaysWithinTheScreen) {
  REQUIRE_WINDOW_MANAGER();
  constexpr int kScreenWidth = 1280;
  const LongPathCase& c = GetParam();
  TempFolder folder(std::string("runboxesgui-long-path-") + c.language);
  gui::WriteSettings(folder, gui::kQuietSettings +
                                 "SOFTWARE\\Norvane\\Kelvane\\Languages\\Language\t" + c.language +
                                 "\n"
                                 "SOFTWARE\\Norvane\\Kelvane\\PreviousSettings\\OverwriteFiles\tNo\n"
                                 "SOFTWARE\\Norvane\\Kelvane\\RememberSettings\tYes\n");
  const std::filesystem::path deep = FolderOfALongPath(folder);
  const std::string document = (deep / "doc.txt").string();
  const std::string go = folder.File("go");
  const std::string done = folder.File("keys-done");
  const std::string picture =
      std::string(KELVANE_BINARY_DIR) + "/kelvane-long-path-" + c.language + ".png";
  std::filesystem::remove(picture);
  const std::string steps = R"script(
main=$(find_window "Kelvane$")
if [ -z "$main" ]; then echo "no window"; finish; fi
place before "$main"
touch "$1"
box=$(find_window "^$2$")
if [ -z "$box" ]; then echo "no box"; finish; fi
settle "$box"
place after "$main"
place box "$box"
import -window root "$3"
keys "$box" Return
wait_gone "^$2$"
)script";
  const std::string boxReport = folder.File("box.txt");
  const gui::WindowManagerRun run = gui::RunUnderWindowManager(
      folder,
      gui::EnvironmentWords({{"KELVANE_TEST_ACTIONS", "wait\t" + go + "\ndrop\t" + document +
                                                          "\nwait\t" + done + "\nclose\n"},
                             {"KELVANE_BOX_REPORT", boxReport}}),
      steps, {go, c.boxTitle, picture});
  const std::vector<gui::ScreenPlace> before = gui::PlacesSaid(run.said, "before");
  const std::vector<gui::ScreenPlace> after = gui::PlacesSaid(run.said, "after");
  const std::vector<gui::ScreenPlace> box = gui::PlacesSaid(run.said, "box");
  ASSERT_TRUE(before.size() == 1 && after.size() == 1 && box.size() == 1) << run.said << run.log;
  EXPECT_EQ(after[0].width, before[0].width) << run.said;
  EXPECT_EQ(after[0].height, before[0].height) << run.said;
  EXPECT_GE(box[0].left, 0) << run.said;
  EXPECT_LE(box[0].left + box[0].width, kScreenWidth) << run.said;
  EXPECT_EQ(ReadBytes((deep / "doc.rtf").string()), "{\\rtf1 earlier}");
  const std::string report = ReadBytes(boxReport);
  int needed = 0;
  int given = 0;
  const std::size_t room = report.find("\ntext room\t");
  ASSERT_NE(room, std::string::npos) << report << run.said;
  ASSERT_EQ(std::sscanf(report.c_str() + room, "\ntext room\t%d\t%d", &needed, &given), 2) << report;
  EXPECT_LE(needed, given) << report << run.said;
  EXPECT_NE(report.find("doc.rtf"), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(Languages, RunBoxesGuiLongPath,
                         ::testing::Values(LongPathCase{"English", "Output File Error"},
                                           LongPathCase{"German", "Fehler bei der Ausgabedatei"}),
                         [](const ::testing::TestParamInfo<LongPathCase>& info) {
                           return std::string(info.param.language);
                         });

// The toolkit keeps a box wider than the screen on it by cutting its text: the box of a long
// path breaks its lines, and each line has the room it needs (the gallery's report of the
// box gives the widest line's room and the room it was given).
TEST(RunBoxesGui, BoxOfALongPathShowsItsWholeText) {
  REQUIRE_GUI();
  TempFolder folder("runboxesgui-long-path-text");
  gui::WriteSettings(folder, gui::kQuietSettings);
  const std::filesystem::path deep = FolderOfALongPath(folder);
  const std::string document = (deep / "doc.txt").string();
  const std::string gallery = folder.File("gallery");
  std::filesystem::create_directories(gallery);
  const gui::GuiRun run =
      gui::RunKelvane(folder, {document}, gui::EnvironmentWords({{"KELVANE_GALLERY", gallery}}));
  ASSERT_NE(run.err.find((deep / "doc.rtf").string()), std::string::npos) << run.err;
  std::string report;
  for (const auto& entry : std::filesystem::directory_iterator(gallery)) {
    if (entry.path().extension() == ".txt" && entry.path().filename().string().rfind("message-", 0) == 0)
      report = ReadBytes(entry.path().string());
  }
  int needed = 0;
  int given = 0;
  int width = 0;
  int height = 0;
  const std::size_t text = report.find("\ntext room\t");
  const std::size_t extent = report.find("extent\t");
  ASSERT_TRUE(text != std::string::npos && extent != std::string::npos) << report;
  ASSERT_EQ(std::sscanf(report.c_str() + text, "\ntext room\t%d\t%d", &needed, &given), 2) << report;
  ASSERT_EQ(std::sscanf(report.c_str() + extent, "extent\t%d\t%d", &width, &height), 2) << report;
  EXPECT_LE(needed, given) << report;
  EXPECT_LE(width, 1280) << report;
}
