// Where the real program's dialogs open under a window manager: centred over the window they
// come from, however often they are opened and wherever that window stands; the link
// dictionary editor in the place of the sheet that opened it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GuiRun.h"
#include "Inspection.h"
#include "WindowManagerRun.h"

namespace {

// The main dialog is moved away from the screen's middle and its place printed; then each
// pair of arguments (a name and the keys typed in the main dialog) opens a window (the name
// "about": the About box, "policy": File > Load policy file, "save": File > Save policies
// to file), whose place is printed under the name, which is pictured at its first opening
// into the folder of $KELVANE_PICTURES, and which is closed with Escape.
constexpr const char* kPlacementSteps = R"script(
title_of() {
  case "$1" in
    about) echo "^About " ;;
    policy) echo "Policy File" ;;
    save) echo "^Save policies" ;;
  esac
}
main=$(find_window "Kelvane$")
[ -n "$main" ] || { echo "no main dialog"; finish; }
settle "$main"
xdotool windowmove --sync "$main" 300 40
settle "$main"
place main "$main"
while [ $# -gt 0 ]; do
  name="$1"; menu_keys="$2"; shift 2
  title=$(title_of "$name")
  keys "$main" $menu_keys
  opened=$(find_window "$title")
  [ -n "$opened" ] || { echo "no window $title"; finish; }
  settle "$opened"
  place "$name" "$opened"
  [ -e "$KELVANE_PICTURES/$name.png" ] || import -window root "$KELVANE_PICTURES/$name.png"
  keys "$opened" Escape
  wait_gone "$title"
done
)script";

// The places the run printed of the main dialog and of the windows it opened by the keys;
// rules: more of the window manager's configuration.
gui::WindowManagerRun RunPlacement(const std::string& name, const std::vector<std::string>& args,
                                   const std::string& rules = "") {
  TempFolder folder("dialogplacementgui-" + name);
  gui::WriteSettings(folder, gui::kQuietSettings);
  const std::string pictures = std::string(KELVANE_BINARY_DIR) + "/kelvane-placed-" + name;
  std::filesystem::remove_all(pictures);
  std::filesystem::create_directories(pictures);
  return gui::RunUnderWindowManager(
      folder,
      gui::EnvironmentWords({{"KELVANE_PICTURES", pictures}, {"KELVANE_WINDOW_MANAGER_RULES", rules}}),
      kPlacementSteps, args);
}

}  // namespace

// The About box opens centred over the main dialog each time, however often it is opened.
TEST(DialogPlacementGui, AboutOpensCentredOverTheMainDialogEachTime) {
  REQUIRE_WINDOW_MANAGER();
  std::vector<std::string> args;
  for (int i = 0; i < 6; ++i)
    args.insert(args.end(), {"about", "alt+h a"});
  const gui::WindowManagerRun run = RunPlacement("about", args);
  const std::vector<gui::ScreenPlace> main = gui::PlacesSaid(run.said, "main");
  ASSERT_EQ(main.size(), 1u) << run.said << run.log;
  const std::vector<gui::ScreenPlace> about = gui::PlacesSaid(run.said, "about");
  ASSERT_EQ(about.size(), 6u) << run.said << run.log;
  for (std::size_t i = 0; i < about.size(); ++i) {
    SCOPED_TRACE("About, opening " + std::to_string(i + 1));
    // Within the frame's title bar of the main dialog's middle.
    EXPECT_NEAR(about[i].CentreX(), main[0].CentreX(), 8) << run.said;
    EXPECT_NEAR(about[i].CentreY(), main[0].CentreY(), 30) << run.said;
  }
}

// A window manager may place a dialog by itself (the toolkit can map a window before it
// passes the program's place on, which a busy machine makes likely): here one that puts
// every dialog at the screen's top left corner. The About box is put back over the main
// dialog all the same.
TEST(DialogPlacementGui, AboutPlacedAwayByTheWindowManagerIsCentredAgain) {
  REQUIRE_WINDOW_MANAGER();
  const gui::WindowManagerRun run = RunPlacement(
      "about-placed-away", {"about", "alt+h a"},
      "<applications><application class=\"*\" type=\"dialog\"><position force=\"yes\">"
      "<x>0</x><y>0</y></position></application></applications>");
  const std::vector<gui::ScreenPlace> main = gui::PlacesSaid(run.said, "main");
  const std::vector<gui::ScreenPlace> about = gui::PlacesSaid(run.said, "about");
  ASSERT_EQ(main.size(), 1u) << run.said << run.log;
  ASSERT_EQ(about.size(), 1u) << run.said << run.log;
  EXPECT_NEAR(about[0].CentreX(), main[0].CentreX(), 8) << run.said;
  EXPECT_NEAR(about[0].CentreY(), main[0].CentreY(), 30) << run.said;
}

// The file choosers of the File menu open centred over the main dialog.
TEST(DialogPlacementGui, FileDialogsOpenCentredOverTheMainDialog) {
  REQUIRE_WINDOW_MANAGER();
  const gui::WindowManagerRun run =
      RunPlacement("files", {"policy", "alt+f l", "save", "alt+f s"});
  const std::vector<gui::ScreenPlace> main = gui::PlacesSaid(run.said, "main");
  ASSERT_EQ(main.size(), 1u) << run.said << run.log;
  for (const char* name : {"policy", "save"}) {
    SCOPED_TRACE(name);
    const std::vector<gui::ScreenPlace> dialog = gui::PlacesSaid(run.said, name);
    ASSERT_EQ(dialog.size(), 1u) << run.said << run.log;
    EXPECT_NEAR(dialog[0].CentreX(), main[0].CentreX(), 8) << run.said;
    EXPECT_NEAR(dialog[0].CentreY(), main[0].CentreY(), 30) << run.said;
  }
}

namespace {

// The configuration sheet is opened on its Link Dictionary page ($1: the keys of the menu
// command), moved away from the screen's middle and its place printed; the key of "Edit..."
// ($2) opens the editor, whose place is printed and which is pictured ($3).
constexpr const char* kEditorSteps = R"script(
main=$(find_window "Kelvane$")
[ -n "$main" ] || { echo "no main dialog"; finish; }
settle "$main"
keys "$main" $1
sheet=$(find_window "^Configuration Files")
[ -n "$sheet" ] || { echo "no sheet"; finish; }
settle "$sheet"
xdotool windowmove --sync "$sheet" 620 380
settle "$sheet"
place sheet "$sheet"
keys "$sheet" "$2"
editor=$(find_window "^Link Dictionary Edit")
[ -n "$editor" ] || { echo "no editor"; finish; }
settle "$editor"
place editor "$editor"
import -window root "$3"
keys "$editor" Escape
wait_gone "^Link Dictionary Edit"
)script";

}  // namespace

// The link dictionary editor takes the place of the sheet that opened it (hidden while the
// editor runs), wherever the user moved the sheet: not the middle of the screen.
TEST(DialogPlacementGui, LinkDictionaryEditorOpensOverItsSheet) {
  REQUIRE_WINDOW_MANAGER();
  constexpr int kLinkDictionaryCommand = 32861;
  constexpr int kEditButton = 1762;
  TempFolder folder("dialogplacementgui-editor");
  const std::string dictionary = folder.File("links.txt");
  WriteBytes(dictionary, "! Links\n");
  // The default policy file names the dictionary: "Edit..." can be pressed at once.
  const std::string policy = folder.File("links.pol");
  WriteBytes(policy, "Link Dictionary file: " + dictionary + "\n");
  gui::WriteSettings(folder, gui::kQuietSettings + "SOFTWARE\\Norvane\\Kelvane\\DefaultPolicy\\Used\tYes\n" +
                                 "SOFTWARE\\Norvane\\Kelvane\\DefaultPolicy\\File\t" + policy + "\n");
  // The key of "Edit..." on the page, as the program gives it.
  const std::string report = folder.File("report.txt");
  const gui::GuiRun inspected = gui::RunKelvane(
      folder, {},
      "KELVANE_INSPECT=" + gui::Quote(report) +
          " KELVANE_INSPECT_COMMAND=" + std::to_string(kLinkDictionaryCommand));
  ASSERT_EQ(inspected.status, 0) << inspected.err;
  const gui::Inspection shown = gui::ReadInspection(report);
  const auto edit = shown.windowKeys.find(kEditButton);
  ASSERT_NE(edit, shown.windowKeys.end()) << ReadBytes(report);

  const std::string picture = std::string(KELVANE_BINARY_DIR) + "/kelvane-placed-link-editor.png";
  const gui::WindowManagerRun run = gui::RunUnderWindowManager(
      folder, "", kEditorSteps, {"alt+c f l", "alt+" + edit->second, picture});
  const std::vector<gui::ScreenPlace> sheet = gui::PlacesSaid(run.said, "sheet");
  const std::vector<gui::ScreenPlace> editor = gui::PlacesSaid(run.said, "editor");
  ASSERT_EQ(sheet.size(), 1u) << run.said << run.log;
  ASSERT_EQ(editor.size(), 1u) << run.said << run.log;
  // The sheet stands well away from the screen's middle (1280 x 1024).
  EXPECT_GT(sheet[0].CentreX() - 640, 100) << run.said;
  EXPECT_NEAR(editor[0].CentreX(), sheet[0].CentreX(), 8) << run.said;
  EXPECT_NEAR(editor[0].CentreY(), sheet[0].CentreY(), 30) << run.said;
}
