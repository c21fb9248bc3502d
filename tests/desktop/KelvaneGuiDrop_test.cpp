// The real desktop program under a virtual display: files dropped on its main dialog are
// converted, and View starts the viewer the desktop associates with ".rtf".
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "GuiRun.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// The fields of the main dialog that take dropped files: "File(s) to convert" and "Output
// filename".
constexpr int kInputField = 1122;
constexpr int kOutputNameField = 1080;

// A desktop of the test's own: home, data and config folders inside the test's folder, so
// the machine's settings and associations play no part. Its ".rtf" files open in a script
// that writes its arguments, one per line, to "viewer-args.txt".
std::vector<std::pair<std::string, std::string>> PrivateDesktop(const TempFolder& folder) {
  const auto write = [&folder](const std::string& name, const std::string& text) {
    fs::create_directories((folder.path / name).parent_path());
    WriteBytes(folder.File(name), text);
  };
  write("data/mime/globs2", "50:text/rtf:*.rtf\n");
  write("data/applications/kv-record.desktop",
        "[Desktop Entry]\nType=Application\nName=Recorder\nExec=kv-record-args --view %f\n");
  write("config/mimeapps.list", "[Default Applications]\ntext/rtf=kv-record.desktop\n");
  // The record is written whole under another name first, so a reader never sees half.
  write("bin/kv-record-args", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + folder.File("args.part") +
                                  "\"\nmv \"" + folder.File("args.part") + "\" \"" +
                                  folder.File("viewer-args.txt") + "\"\n");
  fs::permissions(folder.path / "bin" / "kv-record-args", fs::perms::owner_all);
  fs::create_directories(folder.path / "home");
  const char* path = std::getenv("PATH");
  return {
      {"HOME", folder.File("home")},
      {"XDG_DATA_HOME", folder.File("data")},
      {"XDG_DATA_DIRS", folder.File("no-system-data")},
      {"XDG_CONFIG_DIRS", folder.File("no-system-config")},
      {"PATH", folder.File("bin") + ":" + (path != nullptr ? path : "/usr/bin:/bin")},
  };
}

// The started viewer runs on its own: its record is awaited, as long as the live scripts
// wait for a window (three minutes) at the most.
std::string AwaitViewerRecord(const TempFolder& folder) {
  const std::string record = folder.File("viewer-args.txt");
  for (int i = 0; i < 9000 && !fs::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return ReadBytes(record);
}

}  // namespace

TEST(KelvaneGuiDrop, DroppedFileIsConvertedAndViewOpensTheAssociatedViewer) {
  REQUIRE_GUI();
  TempFolder folder("guidrop");
  // Results are viewed only when View is clicked.
  gui::WriteSettings(folder, "SOFTWARE\\Norvane\\Kelvane\\BrowserCommand\t/bin/true\n"
                        "SOFTWARE\\Norvane\\Kelvane\\AutoDDEUpdates\tNo\n"
                        "SOFTWARE\\Norvane\\Kelvane\\Dialogs\\ShowTipsOnStartup\tNo\n");
  const std::string input = folder.File("in put/doc.txt");
  fs::create_directories(folder.path / "in put");
  WriteBytes(input, ReadBytes(std::string(KELVANE_FIXTURES_DIR) + "/driver/short-document.txt"));
  auto environment = PrivateDesktop(folder);
  environment.emplace_back("KELVANE_TEST_ACTIONS", "drop\t" + input + "\nclick\t1198\nclose\n");

  const gui::GuiRun run = gui::RunKelvane(folder, {}, gui::EnvironmentWords(environment));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string output = folder.File("in put/doc.rtf");
  EXPECT_EQ(ReadBytes(output).rfind("{\\rtf", 0), 0u) << run.err;
  EXPECT_EQ(AwaitViewerRecord(folder), output + "\n") << run.err;
  // No message box was shown (each would be a line "[caption] text").
  EXPECT_NE(run.err.rfind('[', 0), 0u) << run.err;
  EXPECT_EQ(run.err.find("\n["), std::string::npos) << run.err;
}

TEST(KelvaneGuiDrop, FilesOfSeveralFoldersAreEachConvertedInTheirOwn) {
  REQUIRE_GUI();
  TempFolder folder("guidrop");
  gui::WriteSettings(folder, "SOFTWARE\\Norvane\\Kelvane\\BrowserCommand\t/bin/true\n"
                        "SOFTWARE\\Norvane\\Kelvane\\AutoDDEUpdates\tNo\n");
  const std::string text = ReadBytes(std::string(KELVANE_FIXTURES_DIR) + "/driver/short-document.txt");
  for (const char* sub : {"one", "two"})
    fs::create_directories(folder.path / sub);
  WriteBytes(folder.File("one/a.txt"), text);
  WriteBytes(folder.File("two/b.txt"), text);
  auto environment = PrivateDesktop(folder);
  environment.emplace_back("KELVANE_TEST_ACTIONS", "drop\t" + folder.File("one/a.txt") + "\t" +
                                                       folder.File("two/b.txt") + "\nclose\n");
  const gui::GuiRun run = gui::RunKelvane(folder, {}, gui::EnvironmentWords(environment));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes(folder.File("one/a.rtf")).rfind("{\\rtf", 0), 0u) << run.err;
  EXPECT_EQ(ReadBytes(folder.File("two/b.rtf")).rfind("{\\rtf", 0), 0u) << run.err;
}

// A file dropped on a field of the main dialog, "File(s) to convert" or "Output filename", is
// converted as one dropped on the dialog's background: a text field is a drop site of its own.
TEST(KelvaneGuiDrop, FileDroppedOnAFieldIsConverted) {
  REQUIRE_GUI();
  TempFolder folder("guidrop");
  gui::WriteSettings(folder, gui::kQuietSettings);
  const std::string text = ReadBytes(std::string(KELVANE_FIXTURES_DIR) + "/driver/short-document.txt");
  WriteBytes(folder.File("on-input.txt"), text);
  WriteBytes(folder.File("on-output.txt"), text);
  auto environment = PrivateDesktop(folder);
  environment.emplace_back(
      "KELVANE_TEST_ACTIONS",
      "dropon\t" + std::to_string(kInputField) + "\t" + folder.File("on-input.txt") + "\ndropon\t" +
          std::to_string(kOutputNameField) + "\t" + folder.File("on-output.txt") + "\nclose\n");
  const gui::GuiRun run = gui::RunKelvane(folder, {}, gui::EnvironmentWords(environment));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes(folder.File("on-input.rtf")).rfind("{\\rtf", 0), 0u) << run.err;
  EXPECT_EQ(ReadBytes(folder.File("on-output.rtf")).rfind("{\\rtf", 0), 0u) << run.err;
}

#ifdef KELVANE_WX_DRAG_PROBE
namespace {

// Runs on the virtual display: starts the program, finds its main dialog, starts the drag
// source probe with the file at the screen's lower right, and drags the file with the mouse,
// through the display's own input, to the point (dx, dy) of the main dialog. The button is
// pressed on the probe, the pointer moved once the probe's title says the drag has begun, and
// the button let go once the program and the probe have handled the moves (the program has
// answered whether it takes the file). A drag the program refused is made again, three
// times at the most. Waits for the result file (the conversion the drop starts), then lets
// the program close.
constexpr const char* kDragScript = R"script(
program="$1"; probe="$2"; file="$3"; dx="$4"; dy="$5"; output="$6"; result="$7"; done="$8"
"$program" >"$output" 2>&1 &
pid=$!
prober=""
stop() {
  [ -z "$prober" ] || kill $prober 2>/dev/null
  kill $pid 2>/dev/null
  wait 2>/dev/null
  exit 0
}
main=$(find_window "Kelvane$")
[ -n "$main" ] || { echo "no main dialog"; stop; }
settle "$main"
eval "$(xdotool getwindowgeometry --shell "$main")"
"$probe" "$file" 1000 800 &
prober=$!
source=$(find_window "^drag source$")
[ -n "$source" ] || { echo "no drag source"; stop; }
settle "$source"
quiet "$prober"
quiet
titled() { [ "$(xdotool getwindowname "$source" 2>/dev/null)" = "drag source $1" ]; }
drag_over() { titled copied || titled refused; }
program_ended() { ! kill -0 $pid 2>/dev/null; }
tx=$((X + dx)); ty=$((Y + dy))
attempt=0
while [ $attempt -lt 3 ] && ! titled copied; do
  attempt=$((attempt + 1))
  xdotool mousemove --sync 1060 850
  xdotool mousedown 1
  if within $wait_limit titled dragging; then
    for i in 1 2 3 4 5 6 7 8 9 10; do
      xdotool mousemove --sync $((1060 + (tx - 1060) * i / 10)) $((850 + (ty - 850) * i / 10))
      quiet "$prober"
    done
    quiet
    quiet "$prober"
  else
    echo "no drag"
  fi
  xdotool mouseup 1
  within $wait_limit drag_over
  echo "attempt $attempt: $(xdotool getwindowname "$source" 2>/dev/null)"
done
wait_file "$result"
[ -e "$result" ] && echo "converted" || echo "not converted"
touch "$done"
within $wait_limit program_ended
stop
)script";

// The place of a control in the main dialog as the program's report of the window says it:
// "place <id> <x> <y>" and "size <id> <width> <height> ...".
bool FieldPoint(const std::string& report, int id, int& x, int& y) {
  const std::string place = "place\t" + std::to_string(id) + "\t";
  const std::string size = "size\t" + std::to_string(id) + "\t";
  const std::size_t at = report.find(place);
  const std::size_t sized = report.find(size);
  int left = 0, top = 0, width = 0, height = 0;
  if (at == std::string::npos || sized == std::string::npos ||
      std::sscanf(report.c_str() + at + place.size(), "%d\t%d", &left, &top) != 2 ||
      std::sscanf(report.c_str() + sized + size.size(), "%d\t%d", &width, &height) != 2)
    return false;
  // Inside the field, left of where a combo box has its button.
  x = left + std::min(30, width / 2);
  y = top + height / 2;
  return true;
}

}  // namespace
#endif

// A file dragged with the mouse from another program and dropped on a field of the main
// dialog, "File(s) to convert" or "Output filename", is converted. Each field is a test of
// its own, with the whole time a desktop test may take.
class KelvaneGuiDrag : public ::testing::TestWithParam<int> {};

TEST_P(KelvaneGuiDrag, FileDraggedOntoAFieldWithTheMouseIsConverted) {
  REQUIRE_GUI();
#ifndef KELVANE_WX_DRAG_PROBE
  GTEST_SKIP() << "the drag source probe was not built";
#else
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xdotool is not installed";
  constexpr int kMainDialog = 102;
  const int field = GetParam();
  TempFolder folder("guidrag-" + std::to_string(field));
  gui::WriteSettings(folder, gui::kQuietSettings +
                                 "SOFTWARE\\Norvane\\Kelvane\\Dialogs\\DisplayStatusDialog\tNo\n");
  const std::string report = folder.File("report.txt");
  const gui::GuiRun inspected = gui::RunKelvane(
      folder, {}, "KELVANE_SCREENSHOT_DIALOG=" + std::to_string(kMainDialog) +
                      " KELVANE_INSPECT=" + gui::Quote(report));
  ASSERT_EQ(inspected.status, 0) << inspected.err;
  int dx = 0, dy = 0;
  ASSERT_TRUE(FieldPoint(ReadBytes(report), field, dx, dy)) << ReadBytes(report);

  WriteBytes(folder.File("dragged.txt"),
             ReadBytes(std::string(KELVANE_FIXTURES_DIR) + "/driver/short-document.txt"));
  const std::string script = folder.File("drag.sh");
  WriteBytes(script, std::string(gui::kWindowScriptFunctions) + kDragScript);
  const std::string done = folder.File("done");
  const std::string said = folder.File("said.txt");
  const std::string program = folder.File("program.txt");
  const std::string environment =
      "XDG_CONFIG_HOME=" + gui::Quote(folder.File("config")) + " HOME=" +
      gui::Quote(folder.File("home")) + " KELVANE_NONINTERACTIVE=1 LSAN_OPTIONS=suppressions=" +
      gui::Quote(std::string(KELVANE_FIXTURES_DIR) + "/../desktop/lsan-desktop.supp") +
      ":print_suppressions=0" +
      gui::EnvironmentWords({{"KELVANE_TEST_ACTIONS", "wait\t" + done + "\nclose\n"}});
  const std::string arguments =
      " sh " + gui::Quote(script) + " " + gui::Quote(KELVANE_DESKTOP_PROGRAM) + " " +
      gui::Quote(KELVANE_WX_DRAG_PROBE) + " " + gui::Quote(folder.File("dragged.txt")) + " " +
      std::to_string(dx) + " " + std::to_string(dy) + " " + gui::Quote(program) + " " +
      gui::Quote(folder.File("dragged.rtf")) + " " + gui::Quote(done) + " >" + gui::Quote(said) +
      " 2>&1";
  for (int attempt = 0; attempt < gui::kDisplayAttempts; ++attempt) {
    const std::string command =
        environment + " " + gui::VirtualDisplay(folder, attempt) + arguments;
    (void)std::system(command.c_str());
    if (!gui::DisplayFailedToStart(ReadBytes(program)) &&
        !gui::ProgramEndedUnseen(ReadBytes(said)))
      break;
  }
  EXPECT_NE(ReadBytes(said).find("\nconverted"), std::string::npos)
      << ReadBytes(said) << ReadBytes(program);
  EXPECT_EQ(ReadBytes(folder.File("dragged.rtf")).rfind("{\\rtf", 0), 0u);
#endif
}

INSTANTIATE_TEST_SUITE_P(Fields, KelvaneGuiDrag, ::testing::Values(kInputField, kOutputNameField),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == kInputField ? std::string("InputField")
                                                            : std::string("OutputNameField");
                         });
