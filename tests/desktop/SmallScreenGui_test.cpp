// The real program's windows on a small screen (1024 x 768) under a window manager, in the
// languages with the longest texts: each option sheet and the status window, opened from
// the main dialog's menus by keys as a user does, stands with its whole frame (title bar and
// borders) inside the screen, where it opens by itself and where a place saved on a larger
// screen would put it.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "GuiRun.h"
#include "Inspection.h"
#include "WindowManagerRun.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// The steps' functions for a window's frame inside the screen ($SCREEN_WIDTH x $SCREEN_HEIGHT):
//   settled NAME WINDOW    prints "NAME left top width height" of the window's frame once it
//                          stands still inside the screen, or, when it never gets there, once
//                          it stands still (a window may be moved into the screen once the
//                          window manager has framed it)
constexpr const char* kFrameInsideFunctions = R"script(
inside() {
  [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -le "$SCREEN_WIDTH" ] &&
    [ $(($2 + $4)) -le "$SCREEN_HEIGHT" ]
}
still_inside() { frame_still "$1" && inside $frame_seen; }
settled() {
  frame_seen=""; frame_since=0
  within $wait_limit still_inside "$2" || settle "$2"
  echo "$1 $frame_seen"
}
)script";

// Each window by the path of its menu command among the main dialog's menus (as the
// inspection report numbers them): a sheet opens at its first page.
struct MenuWindow {
  const char* name;
  const char* path;
};
constexpr MenuWindow kWindows[] = {
    {"analysis", "1.0.0"}, {"output", "1.2.0.0"}, {"config", "1.4.0"},
    {"settings", "2.0"},   {"status", "4.0"},
};

// The key that chooses a menu entry of this text: its marked letter, small.
std::string EntryKey(const std::string& text) {
  const std::size_t mark = text.find('&');
  if (mark == std::string::npos || mark + 1 >= text.size())
    return {};
  const unsigned char letter = static_cast<unsigned char>(text[mark + 1]);
  if (letter < 0x80)
    return std::string(1, static_cast<char>(std::tolower(letter)));
  // A two-byte letter of Latin-1 by its key name.
  const unsigned point = ((letter & 0x1Fu) << 6) | (static_cast<unsigned char>(text[mark + 2]) & 0x3Fu);
  char name[16];
  std::snprintf(name, sizeof name, "U%04X", point);
  return name;
}

// The keys that choose the menu command at path ("1.2.0.0": the menu bar's second menu,
// its third entry, ...); empty when an entry of the way has no key.
std::string MenuKeys(const gui::Inspection& shown, const std::string& path) {
  const std::size_t dot = path.find('.');
  const std::size_t menu = static_cast<std::size_t>(std::stoi(path.substr(0, dot)));
  if (menu >= shown.menu.size())
    return {};
  std::string keys = "alt+" + EntryKey(shown.menu[menu]);
  for (std::size_t at = dot; at != std::string::npos; at = path.find('.', at + 1)) {
    const std::string prefix = path.substr(0, path.find('.', at + 1));
    const auto entry = shown.entries.find(prefix);
    if (entry == shown.entries.end() || EntryKey(entry->second).empty())
      return {};
    keys += " " + EntryKey(entry->second);
  }
  return keys;
}

// Each window named by its first argument is opened by the keys of the rest, typed in the
// main dialog; once it is the active window and its frame stands still, its frame's place
// ("NAME left top width height": the window with the frame the window manager put around it)
// is printed, the screen pictured into the folder $1, and the window closed with Escape. $2
// and $3 are the screen's width and height.
constexpr const char* kSmallScreenSteps = R"script(
pictures="$1"; SCREEN_WIDTH="$2"; SCREEN_HEIGHT="$3"; shift 3
main=$(find_window "Kelvane$")
[ -n "$main" ] || { echo "no main dialog"; finish; }
active_is_not_main() {
  active=$(xdotool getactivewindow 2>/dev/null)
  [ -n "$active" ] && [ "$active" != "$main" ]
}
active_other() {
  within "$1" active_is_not_main && echo "$active"
}
settled main "$main"
while [ $# -gt 0 ]; do
  name="$1"; menu_keys="$2"; shift 2
  keys "$main" $menu_keys
  opened=$(active_other $wait_limit)
  [ -n "$opened" ] || { echo "no window $name"; continue; }
  settled "$name" "$opened"
  import -window root "$pictures/$name.png"
  keys "$opened" Escape
  within $wait_limit has_focus "$main"
done
)script";

struct ScreenCase {
  const char* language;
  bool savedPlaces;  // each window's place saved beyond the screen's bottom right corner
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
  *out << c.language << (c.savedPlaces ? ", places saved" : "");
}

void CheckWindowsInsideTheScreen(const ScreenCase& c) {
  SCOPED_TRACE(c.language);
  TempFolder folder(std::string("smallscreengui-") + c.language + (c.savedPlaces ? "-saved" : ""));
  std::string settings = gui::kQuietSettings + "SOFTWARE\\Norvane\\Kelvane\\Languages\\Language\t" +
                         c.language + "\n";
  if (c.savedPlaces) {
    for (const char* window : {"Analysis", "Output", "Config", "Settings", "Status"}) {
      settings += std::string("SOFTWARE\\Norvane\\Kelvane\\Dialogs\\") + window + "\\Left\t1000\n";
      settings += std::string("SOFTWARE\\Norvane\\Kelvane\\Dialogs\\") + window + "\\Top\t740\n";
    }
  }
  gui::WriteSettings(folder, settings);
  // The keys of the menus in the language, as the program gives them.
  const std::string report = folder.File("report.txt");
  const gui::GuiRun inspected = gui::RunKelvane(
      folder, {}, "KELVANE_INSPECT=" + gui::Quote(report) + " KELVANE_SCREENSHOT_DIALOG=102");
  ASSERT_EQ(inspected.status, 0) << inspected.err;
  const gui::Inspection shown = gui::ReadInspection(report);
  const std::string pictures =
      std::string(KELVANE_BINARY_DIR) + "/small-screen-" + c.language + (c.savedPlaces ? "-saved" : "");
  std::filesystem::create_directories(pictures);
  std::vector<std::string> args{pictures, std::to_string(kScreenWidth), std::to_string(kScreenHeight)};
  for (const MenuWindow& window : kWindows) {
    const std::string keys = MenuKeys(shown, window.path);
    ASSERT_FALSE(keys.empty()) << window.name << ": no keys\n" << ReadBytes(report);
    args.push_back(window.name);
    args.push_back(keys);
  }
  const gui::WindowManagerRun run = gui::RunUnderWindowManager(
      folder, "", std::string(kFrameInsideFunctions) + kSmallScreenSteps, args,
      " -screen 0 " + std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24");
  for (const char* name : {"main", "analysis", "output", "config", "settings", "status"}) {
    SCOPED_TRACE(name);
    const std::vector<gui::ScreenPlace> places = gui::PlacesSaid(run.said, name);
    ASSERT_EQ(places.size(), 1u) << run.said << run.log;
    const gui::ScreenPlace& frame = places[0];
    EXPECT_GE(frame.left, 0) << run.said;
    EXPECT_GE(frame.top, 0) << run.said;
    EXPECT_LE(frame.left + frame.width, kScreenWidth) << run.said;
    EXPECT_LE(frame.top + frame.height, kScreenHeight) << run.said;
  }
}

}  // namespace

// Each case its own test, so that each has the whole time a desktop test may take.
class SmallScreenGui : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(SmallScreenGui, WindowsStandInsideASmallScreen) {
  REQUIRE_WINDOW_MANAGER();
  CheckWindowsInsideTheScreen(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, SmallScreenGui,
                         ::testing::Values(ScreenCase{"German", false}, ScreenCase{"French", false},
                                           ScreenCase{"German", true}, ScreenCase{"French", true}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                           return std::string(info.param.language) +
                                  (info.param.savedPlaces ? "PlacesSaved" : "PlacesFree");
                         });

namespace {

// The window manager starts only once the settings sheet (opened by the keys $3 in the main
// dialog, title $4) stands at the screen's bottom right corner without a frame: its frame is
// printed before ("unframed ...") and after the window manager framed it ("framed ...", once
// it stands still inside the screen, or, when it never gets there, once it stands still).
// $1 and $2 are the screen's width and height, $5 the picture of the screen at the end.
constexpr const char* kLateFrameSteps = R"script(
SCREEN_WIDTH="$1"; SCREEN_HEIGHT="$2"
main=$(find_window "Kelvane$")
[ -n "$main" ] || { echo "no main dialog"; finish; }
settle "$main"
keys "$main" $3
sheet=$(find_window "$4")
[ -n "$sheet" ] || { echo "no sheet"; finish; }
settled unframed "$sheet"
start_window_manager
extents_known() { xprop -id "$sheet" _NET_FRAME_EXTENTS 2>/dev/null | grep -q =; }
within $wait_limit extents_known || echo "no frame"
settled framed "$sheet"
import -window root "$5"
keys "$sheet" Escape
wait_gone "$4"
)script";

}  // namespace

// A window the window manager frames only after it showed (on a busy machine the frame can
// come that late) is kept inside the work area again: a sheet placed at the screen's corner
// grows by its frame and moves back inside.
TEST(SmallScreenGuiLateFrame, SheetFramedAfterItShowedStaysInsideTheScreen) {
  REQUIRE_WINDOW_MANAGER();
  TempFolder folder("smallscreengui-late-frame");
  gui::WriteSettings(folder, gui::kQuietSettings +
                                 "SOFTWARE\\Norvane\\Kelvane\\Dialogs\\Settings\\Left\t1000\n"
                                 "SOFTWARE\\Norvane\\Kelvane\\Dialogs\\Settings\\Top\t740\n");
  const std::string picture = std::string(KELVANE_BINARY_DIR) + "/small-screen-late-frame.png";
  const gui::WindowManagerRun run = gui::RunUnderWindowManager(
      folder, gui::EnvironmentWords({{"KELVANE_WINDOW_MANAGER_LATER", "1"}}),
      std::string(kFrameInsideFunctions) + kLateFrameSteps,
      {std::to_string(kScreenWidth), std::to_string(kScreenHeight), "alt+s v",
       "^Program Settings", picture},
      " -screen 0 " + std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24");
  const std::vector<gui::ScreenPlace> unframed = gui::PlacesSaid(run.said, "unframed");
  const std::vector<gui::ScreenPlace> framed = gui::PlacesSaid(run.said, "framed");
  ASSERT_EQ(unframed.size(), 1u) << run.said << run.log;
  ASSERT_EQ(framed.size(), 1u) << run.said << run.log;
  // The sheet stood at the corner, and the window manager's frame made it larger.
  EXPECT_EQ(unframed[0].left + unframed[0].width, kScreenWidth) << run.said;
  EXPECT_EQ(unframed[0].top + unframed[0].height, kScreenHeight) << run.said;
  EXPECT_GT(framed[0].width * framed[0].height, unframed[0].width * unframed[0].height) << run.said;
  EXPECT_GE(framed[0].left, 0) << run.said;
  EXPECT_GE(framed[0].top, 0) << run.said;
  EXPECT_LE(framed[0].left + framed[0].width, kScreenWidth) << run.said;
  EXPECT_LE(framed[0].top + framed[0].height, kScreenHeight) << run.said;
}
