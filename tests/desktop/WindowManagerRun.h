#pragma once

// Running the real desktop program as a user meets it: on a virtual display of its own, under
// a window manager (openbox), which places, frames and activates its windows, with keys typed
// through the display's own input (xdotool).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GuiRun.h"
#include "support/TestFiles.h"

namespace gui {

// Empty when the window manager and the tools to drive it are there, else what is missing.
inline std::string MissingWindowManagerTools() {
  if (std::system("command -v openbox >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && "
                  "command -v xprop >/dev/null 2>&1 && command -v import >/dev/null 2>&1") == 0)
    return {};
  return "openbox, xdotool, xprop or ImageMagick's import is not installed";
}

// Skips when the program, the virtual display or the window manager is missing; under CI
// that is a failure.
#define REQUIRE_WINDOW_MANAGER()                                                   \
  do {                                                                             \
    REQUIRE_GUI();                                                                 \
    if (const std::string missing = gui::MissingWindowManagerTools(); !missing.empty()) { \
      if (std::getenv("CI") != nullptr) FAIL() << missing;                         \
      GTEST_SKIP() << missing;                                                     \
    }                                                                              \
  } while (false)

// What the script of a run prints, and what the program wrote on its standard output and
// error.
struct WindowManagerRun {
  std::string said;
  std::string log;
};

// The start of every script: the window manager is started (with its own defaults: a
// configuration that sets nothing) and awaited, then the program
// (arguments 1 and 2: the program and the file of its output; the rest are the script's own).
// With KELVANE_WINDOW_MANAGER_LATER set, the program starts alone and the steps start the
// window manager, which then frames the windows already shown. KELVANE_WINDOW_MANAGER_RULES
// holds more of the window manager's configuration (its rules for some windows).
// The script's steps may call the functions of kWindowScriptFunctions (GuiRun.h) and
//   start_window_manager   starts the window manager and waits until it runs
//   finish                 makes the file of $KELVANE_KEYS_DONE (the program's test steps
//                          wait for it and close the window) and waits for the program
inline constexpr const char* kWindowManagerPrelude = R"script(
program="$1"; output="$2"; shift 2
printf '<openbox_config xmlns="http://openbox.org/3.4/rc">%s</openbox_config>\n' \
  "$KELVANE_WINDOW_MANAGER_RULES" >"$HOME/openbox-rc.xml"
wm=""
start_window_manager() {
  openbox --config-file "$HOME/openbox-rc.xml" >/dev/null 2>&1 &
  wm=$!
  within $wait_limit window_manager_runs || echo "no window manager within $wait_limit s" >&2
}
[ -n "$KELVANE_WINDOW_MANAGER_LATER" ] || start_window_manager
"$program" >"$output" 2>&1 &
pid=$!
# An ended program that was not yet collected (a zombie) has ended too.
program_runs() {
  state=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -c1)
  [ -n "$state" ] && [ "$state" != Z ]
}
program_ended() { ! program_runs; }
finish() {
  [ -n "$KELVANE_KEYS_DONE" ] && touch "$KELVANE_KEYS_DONE"
  within $wait_limit program_ended && ended=1
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
  status=$?
  # A program that ended by itself other than with success says so: a crash or a display
  # lost shows here, not only as the window that never came.
  [ -z "$ended" ] || [ "$status" = 0 ] || echo "the program ended with status $status" >&2
  [ -z "$wm" ] || kill $wm
  exit 0
}
)script";

// Runs the steps (shell commands after the prelude above) with the program on a display of
// its own. environment: words that set variables for the program and the script; args: the
// script's own arguments ($1 ...); serverOptions: more options of the display server, each
// after a blank. A step that finds no window should call finish.
inline WindowManagerRun RunUnderWindowManager(const TempFolder& folder, const std::string& environment,
                                              const std::string& steps,
                                              const std::vector<std::string>& args = {},
                                              const std::string& serverOptions = "") {
#ifdef KELVANE_DESKTOP_PROGRAM
  std::filesystem::create_directories(folder.path / "home");
  const std::string script = folder.File("window-manager-run.sh");
  WriteBytes(script, std::string(kWindowScriptFunctions) + kWindowManagerPrelude + steps + "\nfinish\n");
  const std::string output = folder.File("program.txt");
  const std::string answer = folder.File("said.txt");
  const std::string done = folder.File("keys-done");
  const std::string prefix =
      "XDG_CONFIG_HOME=" + Quote(folder.File("config")) + " HOME=" + Quote(folder.File("home")) +
      " LSAN_OPTIONS=suppressions=" +
      Quote(std::string(KELVANE_FIXTURES_DIR) + "/../desktop/lsan-desktop.supp") +
      ":print_suppressions=0" +
      EnvironmentWords({{"KELVANE_TEST_ACTIONS", "wait\t" + done + "\nclose\n"},
                        {"KELVANE_KEYS_DONE", done}}) +
      " " + environment;
  for (int attempt = 0; attempt < kDisplayAttempts; ++attempt) {
    std::string command = prefix + " " + VirtualDisplay(folder, attempt, serverOptions) +
                          " sh " + Quote(script) + " " + Quote(KELVANE_DESKTOP_PROGRAM) + " " +
                          Quote(output);
    for (const std::string& arg : args)
      command += " " + Quote(arg);
    command += " >" + Quote(answer) + " 2>&1";
    (void)std::system(command.c_str());
    if (!DisplayFailedToStart(ReadBytes(output)) && !ProgramEndedUnseen(ReadBytes(answer)))
      break;
  }
  return {ReadBytes(answer), ReadBytes(output)};
#else
  (void)folder;
  (void)environment;
  (void)steps;
  (void)args;
  (void)serverOptions;
  return {};
#endif
}

// A window's place as a script printed it ("NAME left top width height").
struct ScreenPlace {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int CentreX() const { return left + width / 2; }
  int CentreY() const { return top + height / 2; }
};

// Every place the script printed under the name, in order.
inline std::vector<ScreenPlace> PlacesSaid(const std::string& said, const std::string& name) {
  std::vector<ScreenPlace> places;
  const std::string key = name + " ";
  for (std::size_t at = said.find(key); at != std::string::npos; at = said.find(key, at + 1)) {
    if (at > 0 && said[at - 1] != '\n')
      continue;
    ScreenPlace place;
    if (std::sscanf(said.c_str() + at + key.size(), "%d %d %d %d", &place.left, &place.top,
                    &place.width, &place.height) == 4)
      places.push_back(place);
  }
  return places;
}

}  // namespace gui
