// The desktop program's very first start on a desktop where nothing is registered for web
// pages or RTF files (a fresh settings folder and an empty desktop database).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "GuiRun.h"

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
  EXPECT_NE(run.err.find("WARNING: Please use the Settings Menu to locate your browser manually"),
            std::string::npos)
      << run.err;
}

namespace {

// Runs on the virtual display under a window manager: starts the program on a fresh profile,
// waits for the language chooser, types the keys that choose a language, waits for the main
// dialog and prints its place and size ("main <left> <top> <width> <height>"), pictures the
// screen, then lets the program close the dialog (its test steps wait for the file "done").
constexpr const char* kFirstStartScript = R"script(
program="$1"; keys="$2"; picture="$3"; output="$4"; done="$5"
openbox --config-file /dev/null >/dev/null 2>&1 &
wm=$!
tries=0
while ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && [ $tries -lt 100 ]; do
  tries=$((tries + 1)); sleep 0.1
done
"$program" >"$output" 2>&1 &
pid=$!
find_window() {
  found=""
  tries=0
  while [ -z "$found" ] && [ $tries -lt 300 ]; do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    tries=$((tries + 1))
    sleep 0.2
  done
  echo "$found"
}
chooser=$(find_window "^Choose your language")
if [ -z "$chooser" ]; then echo "no chooser"; kill $pid; wait $pid; kill $wm; exit 0; fi
sleep 0.5
xdotool windowactivate --sync "$chooser" 2>/dev/null || xdotool windowfocus --sync "$chooser"
xdotool key --clearmodifiers $keys
main=$(find_window "Kelvane$")
if [ -z "$main" ]; then echo "no main dialog"; kill $pid; wait $pid; kill $wm; exit 0; fi
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$main")"
echo "main $X $Y $WIDTH $HEIGHT"
import -window root "$picture"
touch "$done"
tries=0
while kill -0 $pid 2>/dev/null && [ $tries -lt 300 ]; do tries=$((tries + 1)); sleep 0.2; done
kill $pid 2>/dev/null
wait $pid 2>/dev/null
kill $wm
exit 0
)script";

bool HasWindowManager() {
  return std::system("command -v openbox >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && "
                     "command -v xprop >/dev/null 2>&1 && command -v import >/dev/null 2>&1") == 0;
}

}  // namespace

// The very first start, as a user makes it under a window manager: the language chooser
// shows, the user picks a language with the keys, and the main dialog opens in it centred on
// the screen (also after German, whose longer texts make the window wider than it was built),
// without a complaint of the toolkit.
TEST(FirstStartGui, MainDialogOpensCentredInTheChosenLanguage) {
  REQUIRE_GUI();
  if (!HasWindowManager()) {
    if (std::getenv("CI") != nullptr)
      FAIL() << "openbox, xdotool, xprop or ImageMagick's import is not installed";
    GTEST_SKIP() << "openbox, xdotool, xprop or ImageMagick's import is not installed";
  }
  struct Case {
    const char* language;
    const char* keys;  // from English, the chooser's first choice
  };
  const Case cases[] = {{"English", "Return"}, {"German", "Down Return"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    TempFolder folder("firststartgui-centre");
    std::filesystem::create_directories(folder.File("home"));
    const std::string script = folder.File("first-start.sh");
    WriteBytes(script, kFirstStartScript);
    const std::string output = folder.File("program.txt");
    const std::string done = folder.File("done");
    const std::string picture =
        std::string(KELVANE_BINARY_DIR) + "/kelvane-first-start-" + c.language + ".png";
    const std::string answer = folder.File("answer.txt");
    const int firstDisplay =
        100 + static_cast<int>(std::hash<std::string>{}(folder.path.string()) % 800);
    const std::string command =
        "XDG_CONFIG_HOME=" + gui::Quote(folder.File("config")) + " HOME=" +
        gui::Quote(folder.File("home")) + " LSAN_OPTIONS=suppressions=" +
        gui::Quote(std::string(KELVANE_FIXTURES_DIR) + "/../desktop/lsan-desktop.supp") +
        ":print_suppressions=0" +
        gui::EnvironmentWords({{"KELVANE_TEST_ACTIONS", "wait\t" + done + "\nclose\n"}}) +
        " xvfb-run -a -n " + std::to_string(firstDisplay) + " -f " +
        gui::Quote(folder.File("Xauthority")) + " -s '-screen 0 1280x1024x24' sh " +
        gui::Quote(script) + " " + gui::Quote(KELVANE_DESKTOP_PROGRAM) + " " + gui::Quote(c.keys) +
        " " + gui::Quote(picture) + " " + gui::Quote(output) + " " + gui::Quote(done) + " >" +
        gui::Quote(answer) + " 2>&1";
    (void)std::system(command.c_str());
    const std::string said = ReadBytes(answer);
    const std::string log = ReadBytes(output);
    int left = 0, top = 0, width = 0, height = 0;
    const std::size_t at = said.find("main ");
    ASSERT_NE(at, std::string::npos) << said << log;
    ASSERT_EQ(std::sscanf(said.c_str() + at, "main %d %d %d %d", &left, &top, &width, &height), 4)
        << said;
    // Centred: the window's middle within its frame's title bar of the screen's middle.
    EXPECT_NEAR(left + width / 2, 1280 / 2, 8) << said;
    EXPECT_NEAR(top + height / 2, 1024 / 2, 40) << said;
    EXPECT_EQ(log.find("Gtk-CRITICAL"), std::string::npos) << log;
    EXPECT_EQ(log.find("Negative content height"), std::string::npos) << log;
    const std::string settings = ReadBytes(folder.File("config/kelvane/settings"));
    EXPECT_NE(settings.find(std::string("Languages\\Language\t") + c.language), std::string::npos)
        << settings;
  }
}
