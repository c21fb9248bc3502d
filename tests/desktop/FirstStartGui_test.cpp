// The desktop program's very first start on a desktop where nothing is registered for web
// pages or RTF files (a fresh settings folder and an empty desktop database).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "GuiRun.h"
#include "WindowManagerRun.h"

// A file given on the command line is converted at once: no box asks for a browser first,
// and the missing viewer is only noted.
TEST(FirstStartGui, CommandLineConversionShowsNoBox) {
  REQUIRE_GUI();
  TempFolder folder("firststartgui");
  std::filesystem::create_directories(folder.File("home"));
  std::filesystem::create_directories(folder.File("data"));
  const std::string input = folder.File("doc.txt");
  WriteBytes(input, "A SHORT DOCUMENT\n\nThe only paragraph.\n");
  const gui::GuiRun run = gui::RunKelvane(
      folder, {input},
      "HOME=" + gui::Quote(folder.File("home")) + " XDG_DATA_HOME=" +
          gui::Quote(folder.File("data")) + " XDG_DATA_DIRS=" + gui::Quote(folder.File("data")));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes(folder.File("doc.rtf")).rfind("{\\rtf", 0), 0u) << run.err;
  // Boxes the program shows are written as "[caption] text" when nobody answers them.
  EXPECT_EQ(run.err.find("\n["), std::string::npos) << run.err;
  EXPECT_NE(run.err.rfind("[", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("WARNING: No program to view the results was found: choose one on the "
                         "'Viewers' page of the settings"),
            std::string::npos)
      << run.err;
}

namespace {

// The first start's steps: the language chosen by keys ($1) in the chooser, then the main
// dialog's place printed and the screen pictured ($2).
constexpr const char* kFirstStartSteps = R"script(
chooser=$(find_window "^Choose your language")
[ -n "$chooser" ] || { echo "no chooser"; finish; }
settle "$chooser"
keys "$chooser" $1
main=$(find_window "Kelvane$")
[ -n "$main" ] || { echo "no main dialog"; finish; }
# The dialog is centred once its texts are laid out: its place is taken once it stands still
# in the screen's middle, or, when it never gets there, once it stands still.
centred() {
  frame_still "$main" || return 1
  eval "$(xdotool getwindowgeometry --shell "$main")"
  off_x=$((X + WIDTH / 2 - 640)); off_y=$((Y + HEIGHT / 2 - 512))
  [ ${off_x#-} -le 8 ] && [ ${off_y#-} -le 40 ]
}
frame_seen=""; frame_since=0
within $wait_limit centred || settle "$main"
place main "$main"
import -window root "$2"
)script";

}  // namespace

// The very first start, as a user makes it under a window manager: the language chooser
// shows, the user picks a language with the keys, and the main dialog opens in it centred on
// the screen (also after German, whose longer texts make the window wider than it was built),
// without a complaint of the toolkit. Each language is a test of its own, with the whole time
// a desktop test may take.
struct FirstStartCase {
  const char* language;
  const char* keys;  // from English, the chooser's first choice
};

void PrintTo(const FirstStartCase& c, std::ostream* out) { *out << c.language; }

class FirstStartGui : public ::testing::TestWithParam<FirstStartCase> {};

TEST_P(FirstStartGui, MainDialogOpensCentredInTheChosenLanguage) {
  REQUIRE_WINDOW_MANAGER();
  const FirstStartCase& c = GetParam();
  TempFolder folder("firststartgui-centre");
  const std::string picture =
      std::string(KELVANE_BINARY_DIR) + "/kelvane-first-start-" + c.language + ".png";
  const gui::WindowManagerRun run =
      gui::RunUnderWindowManager(folder, "", kFirstStartSteps, {c.keys, picture});
  const std::vector<gui::ScreenPlace> main = gui::PlacesSaid(run.said, "main");
  ASSERT_EQ(main.size(), 1u) << run.said << run.log;
  // Centred: the window's middle within its frame's title bar of the screen's middle.
  EXPECT_NEAR(main[0].CentreX(), 1280 / 2, 8) << run.said;
  EXPECT_NEAR(main[0].CentreY(), 1024 / 2, 40) << run.said;
  EXPECT_EQ(run.log.find("Gtk-CRITICAL"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("Negative content height"), std::string::npos) << run.log;
  const std::string settings = ReadBytes(folder.File("config/kelvane/settings"));
  EXPECT_NE(settings.find(std::string("Languages\\Language\t") + c.language), std::string::npos)
      << settings;
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstStartGui,
                         ::testing::Values(FirstStartCase{"English", "Return"},
                                           FirstStartCase{"German", "Down Return"}),
                         [](const ::testing::TestParamInfo<FirstStartCase>& info) {
                           return std::string(info.param.language);
                         });
