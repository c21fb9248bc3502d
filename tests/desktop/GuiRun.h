#pragma once

// Running the real desktop program under a virtual display, and reading the pictures it
// takes of its windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef KELVANE_HAVE_PNG
#include <png.h>
#endif

#include "support/TestFiles.h"

namespace gui {

// Skips when the program or the virtual display is missing; under CI that is a failure.
inline bool GuiCanRun(std::string& why) {
#ifndef KELVANE_DESKTOP_PROGRAM
  why = "the desktop program was not built (wxWidgets not found)";
  return false;
#else
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
    why = "xvfb-run is not installed";
    return false;
  }
  return true;
#endif
}

#define REQUIRE_GUI()                                                       \
  do {                                                                      \
    std::string why;                                                        \
    if (!gui::GuiCanRun(why)) {                                             \
      if (std::getenv("CI") != nullptr) FAIL() << "GUI test cannot run under CI: " << why; \
      GTEST_SKIP() << why;                                                  \
    }                                                                       \
  } while (false)

inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted.push_back(c);
  }
  return quoted + "'";
}

struct GuiRun {
  int status;
  std::string err;
  std::string out;
};

// The environment words that make the program save a picture of a dialog at path.
inline std::string PictureEnvironment(const std::string& path, int dialogId) {
  return "KELVANE_SCREENSHOT=" + Quote(path) +
         " KELVANE_SCREENSHOT_DIALOG=" + std::to_string(dialogId);
}

// The environment words that set each name to its value.
inline std::string EnvironmentWords(
    const std::vector<std::pair<std::string, std::string>>& variables) {
  std::string words;
  for (const auto& [name, value] : variables)
    words += " " + name + "=" + Quote(value);
  return words;
}

// A virtual display that another test's server took between xvfb-run's search and its own
// start leaves the program without a display; such a run is tried again on other numbers.
inline constexpr int kDisplayAttempts = 3;
inline int DisplayOfAttempt(int firstDisplay, int attempt) {
  return 100 + (firstDisplay - 100 + attempt * 271) % 800;
}
inline bool DisplayFailedToStart(const std::string& programOutput) {
  return programOutput.find("the window system cannot be started") != std::string::npos;
}

// What a script says when the program it waited for a window of had ended without one. A
// program that ends at start-up every time fails every attempt; one that ended once (seen
// rarely on a machine whose every core was busy: no word written, no window) is tried again,
// as a display that could not be had is.
inline constexpr const char* kProgramEndedUnseen = "the program had ended without a window";
inline bool ProgramEndedUnseen(const std::string& said) {
  return said.find(kProgramEndedUnseen) != std::string::npos;
}

// The words that run a command on a virtual display of the test's own, at attempt (0 up to
// kDisplayAttempts). Tests run in parallel: each starts its search for a free display at a
// number of its own, so two servers seldom race for one. The display's authority file lives
// in the test's folder: left to itself, xvfb-run makes and removes a folder of its own, and a
// failed removal under load turns the program's exit status into its own. serverOptions:
// more options of the display server, each after a blank.
inline std::string VirtualDisplay(const TempFolder& folder, int attempt,
                                  const std::string& serverOptions = "") {
  const int firstDisplay =
      100 + static_cast<int>(std::hash<std::string>{}(folder.path.string()) % 800);
  return "xvfb-run -a -n " + std::to_string(DisplayOfAttempt(firstDisplay, attempt)) + " -f " +
         Quote(folder.File("Xauthority")) + " -s '-screen 0 1280x1024x24" + serverOptions + "'";
}

// Runs the program with its own settings folder and the extra environment words; message
// boxes are answered and written to standard error.
inline GuiRun RunKelvane(const TempFolder& folder, const std::vector<std::string>& args,
                         const std::string& environment) {
#ifdef KELVANE_DESKTOP_PROGRAM
  const std::string errors = folder.File("stderr.txt");
  std::string command = "XDG_CONFIG_HOME=" + Quote(folder.File("config")) +
                        " KELVANE_NONINTERACTIVE=1 LSAN_OPTIONS=suppressions=" +
                        Quote(std::string(KELVANE_FIXTURES_DIR) + "/../desktop/lsan-desktop.supp") +
                        ":print_suppressions=0 " + environment;
  const std::string output = folder.File("stdout.txt");
  int status = -1;
  for (int attempt = 0; attempt < kDisplayAttempts; ++attempt) {
    std::string run = command + " " + VirtualDisplay(folder, attempt) + " " +
                      Quote(KELVANE_DESKTOP_PROGRAM);
    for (const std::string& arg : args)
      run += " " + Quote(arg);
    run += " >" + Quote(output) + " 2>" + Quote(errors);
    const int raw = std::system(run.c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (!DisplayFailedToStart(ReadBytes(errors)))
      break;
  }
  return {status, ReadBytes(errors), ReadBytes(output)};
#else
  (void)folder;
  (void)args;
  (void)environment;
  return {-1, "", ""};
#endif
}

// The settings file of a run: the language was chosen before and the tips do not show at
// start (both modal dialogs would wait for a user), then the test's own lines, which win.
inline void WriteSettings(const TempFolder& folder, const std::string& lines) {
  std::filesystem::create_directories(folder.path / "config" / "kelvane");
  WriteBytes(folder.File("config/kelvane/settings"),
             "# Kelvane settings 1\n"
             "SOFTWARE\\Norvane\\Kelvane\\Languages\\SelectedLanguage\tYes\n"
             "SOFTWARE\\Norvane\\Kelvane\\Dialogs\\ShowTipsOnStartup\tNo\n" +
                 lines);
}

// The shell functions of the scripts that drive the program through the display's own input.
// Each wait asks again and again for what the next step needs (a window shown, its frame
// settled, the focus in it, a window gone, a file made) and goes on as soon as it holds. Its
// limit only keeps a broken run from hanging the test, and is generous: on a machine whose
// every core is busy a program may take a minute or more to show a window. All waits of a
// script together end by its deadline (script_limit seconds after it started, below the time
// CTest gives a desktop test), so that a run in which one step went wrong ends with what it
// saw printed, not killed with nothing said.
//   within SECONDS COMMAND...  true once the command succeeds, false when it never did (said
//                              once, when the script's deadline cut the wait short)
//   find_window TITLE          prints the first shown window whose title matches (waited
//                              for; empty, and the titles shown instead said, when none came)
//   wait_gone TITLE            waits until no shown window's title matches
//   wait_file PATH             waits for the file to appear
//   frame_of WINDOW            prints "left top width height" of the window with the frame a
//                              window manager put round it
//   settle WINDOW              waits until the window shows, framed when a window manager
//                              runs, and its frame has stood still for a second and while
//                              its program and the window manager handled all they had
//   focus WINDOW               activates the window and waits until the display's keys go to it
//   quiet [PID [MS]]           waits until the program (PID, else $pid when the script set
//                              it) has handled what it was given: its main thread found
//                              asleep, waiting for input, at three looks in a row, and at
//                              every look for at least MS milliseconds when given
//   keys WINDOW KEYS...        focuses the window, waits until the program is quiet (a key
//                              typed while it still sets the window up would reach another
//                              control or none), then types the keys one at a time, each
//                              handed on and handled (the program quiet again) before the
//                              next: a menu opened by one key takes the next. A button
//                              pressed from the keyboard shows itself down and is clicked
//                              only when the toolkit's timer runs out, a quarter of a second
//                              later, while the program sleeps: after a key that may press
//                              one (an access key, Return, space) and after the last key,
//                              the program is quiet once it slept at every look for longer
//                              than that
//   place NAME WINDOW          prints "NAME left top width height" of the window on the screen
inline constexpr const char* kWindowScriptFunctions = R"script(
program_ended_unseen="the program had ended without a window"
wait_limit=180
script_limit=480
script_end=$(( $(date +%s) + script_limit ))
within() {
  within_end=$(( $(date +%s) + $1 )); shift
  [ "$within_end" -le "$script_end" ] || within_end=$script_end
  until "$@"; do
    if [ "$(date +%s)" -ge "$within_end" ]; then
      if [ "$within_end" -ge "$script_end" ] && [ -z "$script_late" ]; then
        script_late=1
        echo "the script's $script_limit s were over while waiting for: $*" >&2
      fi
      return 1
    fi
    sleep 0.1
  done
}
shown_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
is_shown() { [ -n "$(shown_window "$1")" ]; }
is_gone() { [ -z "$(shown_window "$1")" ]; }
shown_titles() {
  for shown in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    printf ' "%s"' "$(xdotool getwindowname "$shown" 2>/dev/null)"
  done
}
# The windows of the title that exist but do not show, each with its map state, and the state
# of the script's program: what a window that never showed was waiting for.
unshown_windows() {
  for unshown in $(xdotool search --name "$1" 2>/dev/null); do
    printf ' %s(%s)' "$unshown" "$(xwininfo -id "$unshown" 2>/dev/null | sed -n 's/.*Map State: *//p')"
  done
  [ -n "$pid" ] || return 0
  state=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -c1)
  case "$state" in
    Z | "") printf '; %s' "$program_ended_unseen" ;;
    *) printf '; program %s: %s, waiting in %s' "$pid" "$state" "$(cat "/proc/$pid/wchan" 2>/dev/null)" ;;
  esac
}
find_window() {
  if within $wait_limit is_shown "$1"; then
    shown_window "$1"
  else
    echo "no window \"$1\" within $wait_limit s; shown:$(shown_titles); not shown:$(unshown_windows "$1")" >&2
  fi
}
wait_gone() { within $wait_limit is_gone "$1"; }
wait_file() { within $wait_limit test -e "$1"; }
frame_of() {
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  X=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
  Y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
  WIDTH=$(echo "$info" | sed -n 's/.*Width: *//p')
  HEIGHT=$(echo "$info" | sed -n 's/.*Height: *//p')
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  [ -n "$extents" ] || extents="0,0,0,0"
  left=${extents%%,*}; rest=${extents#*,}
  right=${rest%%,*}; rest=${rest#*,}
  top=${rest%%,*}; bottom=${rest#*,}
  echo "$((X - left)) $((Y - top)) $((WIDTH + left + right)) $((HEIGHT + top + bottom))"
}
window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; }
# True once the frame read now is the one read a second or more ago.
frame_still() {
  xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 1
  if window_manager_runs; then
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q = || return 1
  fi
  frame_now=$(frame_of "$1") || return 1
  now=$(date +%s%N)
  if [ "$frame_now" != "$frame_seen" ]; then
    frame_seen="$frame_now"; frame_since=$now
    return 1
  fi
  [ $(( (now - frame_since) / 1000000 )) -ge 1000 ]
}
# A frame that stood still for a second may still be about to move: a busy machine can keep
# a program from handling its window's events (a window manager's placing it puts right)
# for longer. It has settled once, after that second, the program the window belongs to
# (when the window tells it) and then the window manager ($wm, when the script started one)
# have handled all they were given, and the frame is still the one that stood still; else
# it is watched again.
settle() {
  frame_seen=""; frame_since=0
  owner=$(xdotool getwindowpid "$1" 2>/dev/null)
  while within $wait_limit frame_still "$1"; do
    stood="$frame_seen"
    [ -z "$owner" ] || quiet "$owner"
    # Asked of the display: what the program asked for has reached the window manager.
    xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1
    [ -z "$wm" ] || quiet "$wm"
    [ "$(frame_of "$1")" = "$stood" ] && return 0
  done
  return 1
}
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
take_focus() {
  # A window that never becomes active (the window manager gone) must not hang the run.
  timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
    timeout 10 xdotool windowfocus --sync "$1" >/dev/null 2>&1
  has_focus "$1"
}
focus() { within $wait_limit take_focus "$1"; }
# True when the process is asleep or gone (ended, whether or not its end was collected).
asleep() {
  [ -z "$1" ] && return 0
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)
  [ "$state" = S ] || [ "$state" = Z ] || [ -z "$state" ]
}
asleep_again() {
  if asleep "$1"; then
    asleep_looks=$((asleep_looks + 1))
    [ $asleep_looks -gt 1 ] || asleep_since=$(date +%s%N)
  else
    asleep_looks=0
  fi
  [ $asleep_looks -ge 3 ] && [ $(( ($(date +%s%N) - asleep_since) / 1000000 )) -ge "$asleep_least" ]
}
quiet() {
  asleep_looks=0; asleep_since=0; asleep_least=${2:-0}
  within $wait_limit asleep_again "${1:-$pid}" ||
    echo "process ${1:-$pid} not quiet within $wait_limit s (last state: ${state:-none})" >&2
}
keys() {
  window="$1"; shift
  focus "$window"
  quiet
  keys_left=$#
  for key in "$@"; do
    keys_left=$((keys_left - 1))
    xdotool key --clearmodifiers "$key"
    # Asked of the display after the key: it has been handed on once it answers.
    xdotool getwindowfocus >/dev/null 2>&1
    case "$keys_left:$key" in
      0:* | *:*alt+* | *:Return | *:KP_Enter | *:space) quiet "" 300 ;;
      *) quiet ;;
    esac
  done
}
place() {
  eval "$(xdotool getwindowgeometry --shell "$2")"
  echo "$1 $X $Y $WIDTH $HEIGHT"
}
)script";
static_assert(std::string_view(kWindowScriptFunctions).find(kProgramEndedUnseen) !=
              std::string_view::npos);

inline const std::string kQuietSettings =
    "SOFTWARE\\Norvane\\Kelvane\\BrowserCommand\t/bin/true\n"
    "SOFTWARE\\Norvane\\Kelvane\\DragAndDrop\\ViewResults\tNo\n";

// The picture exists, is at least minWidth x minHeight, and is not blank: the window's
// background and text of its own, not one colour.
// textShare: at least one pixel in textShare is dark.
inline void ExpectPictureOfAWindow(const std::string& picture, unsigned minWidth,
                                   unsigned minHeight, std::size_t textShare = 200) {
  ASSERT_TRUE(std::filesystem::exists(picture)) << picture;
#ifdef KELVANE_HAVE_PNG
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, picture.c_str())) << image.message;
  image.format = PNG_FORMAT_GRAY;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
  EXPECT_GT(image.width, minWidth);
  EXPECT_GT(image.height, minHeight);
  std::set<unsigned char> shades(pixels.begin(), pixels.end());
  std::size_t dark = 0;
  for (unsigned char p : pixels)
    dark += p < 96 ? 1 : 0;
  EXPECT_GT(shades.size(), 8u);
  EXPECT_GT(dark, pixels.size() / textShare) << "no text in the picture";
  EXPECT_LT(dark, pixels.size() / 2) << "the picture is mostly dark";
#else
  (void)minWidth;
  (void)minHeight;
  (void)textShare;
#endif
}

}  // namespace gui
