// Where the real program's dialogs open under a window manager: centred over the window they
// come from, however often they are opened and wherever that window stands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GuiRun.h"
#include "WindowManagerRun.h"

namespace {

// The main dialog is moved away from the screen's middle and its place printed; Help > About
// is opened and closed six times by keys, each place printed; then File > Load policy file
// and File > Save policies to file (pictured at $1 and $2).
constexpr const char* kPlacementSteps = R"script(
# open_and_place NAME TITLE PICTURE KEYS...: the keys typed in the main dialog open a window
# of that title, whose place is printed under the name and which is pictured, then closed.
open_and_place() {
  name="$1"; title="$2"; picture="$3"; shift 3
  keys "$main" "$@"
  opened=$(find_window "$title")
  [ -n "$opened" ] || { echo "no window $title"; finish; }
  sleep 0.5
  place "$name" "$opened"
  [ -z "$picture" ] || import -window root "$picture"
  keys "$opened" Escape
  wait_gone "$title"
}
main=$(find_window "Kelvane$")
[ -n "$main" ] || { echo "no main dialog"; finish; }
sleep 1
xdotool windowmove --sync "$main" 300 40
sleep 0.5
place main "$main"
for i in 1 2 3 4 5 6; do
  open_and_place about "^About " "" alt+h a
done
open_and_place policy "Policy File" "$1" alt+f l
open_and_place save "^Save policies" "$2" alt+f s
)script";

}  // namespace

TEST(DialogPlacementGui, DialogsOpenCentredOverTheMainDialog) {
  REQUIRE_WINDOW_MANAGER();
  TempFolder folder("dialogplacementgui");
  gui::WriteSettings(folder, gui::kQuietSettings);
  const std::string pictures = std::string(KELVANE_BINARY_DIR) + "/kelvane-placed-";
  const gui::WindowManagerRun run = gui::RunUnderWindowManager(
      folder, "", kPlacementSteps, {pictures + "policy-file.png", pictures + "save-policies.png"});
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
  for (const char* name : {"policy", "save"}) {
    SCOPED_TRACE(name);
    const std::vector<gui::ScreenPlace> dialog = gui::PlacesSaid(run.said, name);
    ASSERT_EQ(dialog.size(), 1u) << run.said << run.log;
    EXPECT_NEAR(dialog[0].CentreX(), main[0].CentreX(), 8) << run.said;
    EXPECT_NEAR(dialog[0].CentreY(), main[0].CentreY(), 30) << run.said;
  }
}
