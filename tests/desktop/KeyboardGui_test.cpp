// Keys sent to the real windows of the desktop program on a virtual display: the program runs
// without answering for the user, a window of it is found by its title, pictured, and given
// the key through the display's own input (xdotool); the test then sees whether the window
// went away.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>

#include "GuiRun.h"
#include "Inspection.h"
#include "WindowManagerRun.h"

namespace {

// Runs on the virtual display: starts the program, waits for a shown window with the title
// and for its frame to stand still, pictures the screen, focuses the window and types the
// keys, then waits for the window to go. Prints "gone" or "stayed" (the waits of
// kWindowScriptFunctions). With KELVANE_KEYS_AFTER set, the keys wait for the file it names
// (what the program's own test steps did first), with KELVANE_KEYS_THEN set, the keys are done
// once the file it names exists (what the keys made the program do); with KELVANE_KEYS_DONE
// set, the file it names is made once the keys are done (the program's test steps may wait
// for it).
// With KELVANE_KEYS_FIRST_TITLE set, the keys KELVANE_KEYS_FIRST go to the window of that
// title before the opener's; with KELVANE_KEYS_STAYS set, "lost" follows the answer when no
// window of that title is left shown.
constexpr const char* kKeyScript = R"(
program="$1"; title="$2"; keys="$3"; picture="$4"; output="$5"; openerTitle="$6"; openerKeys="$7"
"$program" $8 >"$output" 2>&1 &
pid=$!
stop() { kill $pid 2>/dev/null; wait $pid 2>/dev/null; exit 0; }
# Finds a window, waits until it stands still and types the keys into it.
type_into() {
  target=$(find_window "$1")
  if [ -z "$target" ]; then echo "no window"; stop; fi
  settle "$target"
  keys "$target" $2
}
[ -z "$KELVANE_KEYS_FIRST_TITLE" ] || type_into "$KELVANE_KEYS_FIRST_TITLE" "$KELVANE_KEYS_FIRST"
[ -z "$openerKeys" ] || type_into "$openerTitle" "$openerKeys"
window=$(find_window "$title")
if [ -z "$window" ]; then echo "no window"; stop; fi
[ -z "$KELVANE_KEYS_AFTER" ] || wait_file "$KELVANE_KEYS_AFTER"
settle "$window"
import -window root "$picture"
keys "$window" $keys
[ -z "$KELVANE_KEYS_THEN" ] || wait_file "$KELVANE_KEYS_THEN"
# The program's steps close it once the file of KELVANE_KEYS_DONE exists, made once the
# program has handled the keys (keys waits for that).
[ -z "$KELVANE_KEYS_DONE" ] || touch "$KELVANE_KEYS_DONE"
if wait_gone "$title"; then echo "gone"; else echo "stayed"; fi
if [ -n "$KELVANE_KEYS_STAYS" ] && ! is_shown "$KELVANE_KEYS_STAYS"; then
  echo "lost"
fi
# The program's steps close it once the keys were typed: it saves its settings as it goes.
program_ended() { ! kill -0 $pid 2>/dev/null; }
[ -z "$KELVANE_KEYS_DONE" ] || within $wait_limit program_ended
stop
)";

struct KeyCase {
  const char* name;
  const char* environment;  // what the program shows
  const char* title;        // a pattern of the title of the window the keys go to
  const char* keys;
  const char* openerTitle = "";  // the window whose keys open that window, if any
  const char* openerKeys = "";
  const char* argument = "";     // a file of the test's folder given on the command line
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

// What the key did to the window ("gone", "stayed" or "no window"); the program's output in
// log.
std::string SendKeysOnce(const TempFolder& folder, const KeyCase& c, const std::string& picture,
                         std::string& log, int attempt) {
#ifdef KELVANE_DESKTOP_PROGRAM
  const std::string script = folder.File("keys.sh");
  WriteBytes(script, std::string(gui::kWindowScriptFunctions) + kKeyScript);
  const std::string output = folder.File("program.txt");
  const std::string answer = folder.File("answer.txt");
  const std::string command =
      "XDG_CONFIG_HOME=" + gui::Quote(folder.File("config")) + " HOME=" + gui::Quote(folder.File("home")) +
      " LSAN_OPTIONS=suppressions=" +
      gui::Quote(std::string(KELVANE_FIXTURES_DIR) + "/../desktop/lsan-desktop.supp") +
      ":print_suppressions=0 " + c.environment + " " + gui::VirtualDisplay(folder, attempt) + " sh " +
      gui::Quote(script) + " " + gui::Quote(KELVANE_DESKTOP_PROGRAM) + " " + gui::Quote(c.title) +
      " " + gui::Quote(c.keys) + " " + gui::Quote(picture) + " " + gui::Quote(output) + " " + gui::Quote(c.openerTitle) + " " +
      gui::Quote(c.openerKeys) + " " +
      (c.argument[0] != '\0' ? gui::Quote(folder.File(c.argument)) : std::string()) + " >" +
      gui::Quote(answer) + " 2>&1";
  (void)std::system(command.c_str());
  log = ReadBytes(output);
  std::string said = ReadBytes(answer);
  while (!said.empty() && (said.back() == '\n' || said.back() == ' '))
    said.pop_back();
  const std::size_t lastLine = said.find_last_of('\n');
  return lastLine == std::string::npos ? said : said.substr(lastLine + 1);
#else
  (void)folder;
  (void)c;
  (void)picture;
  (void)log;
  (void)attempt;
  return {};
#endif
}

// As SendKeysOnce. Virtual displays of tests that run at the same time may race for a
// number: a display that could not be had is tried again on another, as is a run whose
// program ended without showing a window.
std::string SendKeys(const TempFolder& folder, const KeyCase& c, const std::string& picture,
                     std::string& log) {
  const auto startFailed = [&] {
    return gui::DisplayFailedToStart(log) ||
           gui::ProgramEndedUnseen(ReadBytes(folder.File("answer.txt")));
  };
  std::string result = SendKeysOnce(folder, c, picture, log, 0);
  for (int attempt = 1; attempt < gui::kDisplayAttempts && startFailed(); ++attempt)
    result = SendKeysOnce(folder, c, picture, log, attempt);
  return result;
}

// The name xdotool knows a key by: the letter itself, or its code point beyond ASCII.
std::string KeyName(const std::string& utf8) {
  if (utf8.size() == 1)
    return utf8;
  unsigned point = 0;
  if (utf8.size() == 2)
    point = ((static_cast<unsigned char>(utf8[0]) & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[1]) & 0x3Fu);
  char name[16];
  std::snprintf(name, sizeof name, "U%04X", point);
  return name;
}

// The keys that type a text of letters, digits and the characters of a path.
std::string KeysOfText(const std::string& text) {
  std::string keys;
  for (const char c : text) {
    const char* name = c == '/' ? "slash" : c == '_' ? "underscore" : c == '.' ? "period"
                     : c == '-' ? "minus" : c == ' ' ? "space" : nullptr;
    keys += keys.empty() ? "" : " ";
    keys += name != nullptr ? std::string(name) : std::string(1, c);
  }
  return keys;
}

// The value of a setting in the settings file, without the blanks after it.
std::string SavedValue(const std::string& settings, const std::string& key) {
  const std::size_t at = settings.find(key + "\t");
  if (at == std::string::npos)
    return {};
  const std::size_t from = at + key.size() + 1;
  std::string value = settings.substr(from, settings.find('\n', from) - from);
  while (!value.empty() && value.back() == ' ')
    value.pop_back();
  return value;
}

// What the real program shows of a dialog (with a command of the main dialog's menu: of the
// window that command opens beside it), started with the folder's settings and the extra
// environment words; the report is empty when the run failed.
gui::Inspection InspectWindow(const TempFolder& folder, int dialogId, int command = 0,
                              const std::string& extra = "") {
  const std::string report = folder.File("report.txt");
  std::string environment = gui::PictureEnvironment(folder.File("inspected.png"), dialogId) +
                            " KELVANE_INSPECT=" + gui::Quote(report) + extra;
  if (command != 0)
    environment += " KELVANE_INSPECT_COMMAND=" + std::to_string(command);
  const gui::GuiRun run = gui::RunKelvane(folder, {}, environment);
  EXPECT_EQ(run.status, 0) << run.err;
  return gui::ReadInspection(report);
}

bool HasKeyTools() { return std::system("command -v xdotool >/dev/null 2>&1 && command -v import >/dev/null 2>&1") == 0; }

}  // namespace

// Escape is Cancel, or Close where there is none; Enter presses the default button, which
// has the focus rather than the first link of the box. Each case is a test of its own: one
// program run with its own display, so a busy machine slows each case, never a sum of them.
constexpr KeyCase kCloseCases[] = {
    {"about_escape", "KELVANE_SHOW_DIALOG=100", "^About ", "Escape"},
    {"about_enter", "KELVANE_SHOW_DIALOG=100", "^About ", "Return"},
    {"translations_escape", "KELVANE_SHOW_DIALOG=191", "^Translations$", "Escape"},
    {"translations_enter", "KELVANE_SHOW_DIALOG=191", "^Translations$", "Return"},
    {"tips_escape", "KELVANE_SHOW_DIALOG=233", "^Tip of the Day$", "Escape"},
    {"tips_enter", "KELVANE_SHOW_DIALOG=233", "^Tip of the Day$", "Return"},
    // Settings > Viewers from the main dialog's menu, by its access keys.
    {"settings_sheet_escape", "", "^Program Settings", "Escape", "Kelvane$", "alt+s v"},
    {"save_policies_escape", "", "^Save policies to file$", "Escape", "Kelvane$", "alt+f s"},
    {"status_window_escape", "", "^Status window$", "Escape", "Kelvane$", "alt+v m"},
    // Conversion options > Analysis policies > General layout, a letter typed into its first
    // field, Page width, which a number must fill: Escape throws the text away without a box
    // about it (a box would bear the sheet's title and stay).
    {"analysis_sheet_invalid_number_escape", "", "^Analysis policies", "x Escape", "Kelvane$",
     "alt+c a g"},
    // A command-line run that failed: its status window stays usable beside the main dialog
    // that opens after it (the failure's box answered by itself; unattended, only the
    // setting "\\DragAndDrop\\StartProgram" opens the main dialog after a failure).
    {"failed_run_status_escape", "KELVANE_NONINTERACTIVE=1", "^Status window$", "Escape", "", "",
     "binary.txt"},
};

class KeyboardGuiClose : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyboardGuiClose, EscapeAndEnterCloseTheDialog) {
  REQUIRE_GUI();
  if (!HasKeyTools())
    GTEST_SKIP() << "xdotool or ImageMagick's import is not installed";
  const KeyCase& c = GetParam();
  TempFolder folder("keyboardgui");
  // A browser that leaves a mark: a link followed instead of the box closed shows in it.
  const std::string browser = folder.File("browser.sh");
  WriteBytes(browser, "#!/bin/sh\necho \"$@\" >>" + folder.File("browsed.txt") + "\n");
  std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
  gui::WriteSettings(folder, "SOFTWARE\\Norvane\\Kelvane\\BrowserCommand\t" + browser +
                                 "\nSOFTWARE\\Norvane\\Kelvane\\UseDDEToViewHTML\tNo\n"
                                 "SOFTWARE\\Norvane\\Kelvane\\DragAndDrop\\ViewStatusWindow\tYes\n"
                                 "SOFTWARE\\Norvane\\Kelvane\\DragAndDrop\\StartProgram\tYes\n");
  WriteBytes(folder.File("binary.txt"), std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0", 11));
  const std::string picture =
      std::string(KELVANE_BINARY_DIR) + "/kelvane-keys-" + c.name + ".png";
  std::filesystem::remove(picture);
  std::string log;
  const std::string result = SendKeys(folder, c, picture, log);
  EXPECT_EQ(result, "gone") << log;
  EXPECT_FALSE(std::filesystem::exists(folder.File("browsed.txt")))
      << ReadBytes(folder.File("browsed.txt"));
  EXPECT_TRUE(std::filesystem::exists(picture));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, KeyboardGuiClose, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                           return std::string(info.param.name);
                         });

// The closing row in the desktop's order, the affirmative button last: Cancel stands left
// of OK.
TEST(KeyboardGui, ClosingRowPutsTheAffirmativeButtonLast) {
  REQUIRE_GUI();
  TempFolder folder("keyboardgui");
  gui::WriteSettings(folder, gui::kQuietSettings);
  constexpr int kLanguageFilesDialog = 195;
  const std::string picture = std::string(KELVANE_BINARY_DIR) + "/kelvane-closing-row.png";
  const std::string report = folder.File("report.txt");
  const gui::GuiRun run = gui::RunKelvane(
      folder, {},
      "KELVANE_SHOW_DIALOG=" + std::to_string(kLanguageFilesDialog) + " " +
          gui::PictureEnvironment(picture, kLanguageFilesDialog) +
          " KELVANE_INSPECT=" + gui::Quote(report));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string lines = ReadBytes(report);
  const auto left = [&lines](int id) {
    const std::string key = "place\t" + std::to_string(id) + "\t";
    const std::size_t at = lines.find(key);
    return at == std::string::npos ? -1 : std::atoi(lines.c_str() + at + key.size());
  };
  ASSERT_GE(left(1), 0) << lines;
  ASSERT_GE(left(2), 0) << lines;
  EXPECT_LT(left(2), left(1)) << lines;
}

// A control is reached by the access key its caption shows, in English and in German: Alt
// and the key of a check box toggles it, Alt and the key of a field's label moves the focus
// to the field, where Down picks the next entry. The keys are read from the program's report
// of the window; what they did, from the settings the program saves as it closes. Each
// language is a test of its own, with the whole time a desktop test may take.
class KeyboardGuiAccessKeys : public ::testing::TestWithParam<const char*> {};

TEST_P(KeyboardGuiAccessKeys, AccessKeysReachTheMainDialogsControls) {
  REQUIRE_GUI();
  if (!HasKeyTools())
    GTEST_SKIP() << "xdotool or ImageMagick's import is not installed";
  constexpr int kMainDialog = 102;
  constexpr int kInputTypeLabel = 1005;
  constexpr int kUseSourceFolders = 9110;
  constexpr int kOutputFolderGroup = 1352;
  constexpr int kOutputFolderChooser = 1291;
  const std::string language = GetParam();
  TempFolder folder("keyboardgui-keys-" + language);
  gui::WriteSettings(folder, gui::kQuietSettings + "SOFTWARE\\Norvane\\Kelvane\\Languages\\Language\t" +
                                 language + "\n");
  const std::string report = folder.File("report.txt");
  const gui::GuiRun inspected =
      gui::RunKelvane(folder, {},
                      "KELVANE_SCREENSHOT_DIALOG=" + std::to_string(kMainDialog) +
                          " KELVANE_INSPECT=" + gui::Quote(report));
  ASSERT_EQ(inspected.status, 0) << inspected.err;
  const gui::Inspection shown = gui::ReadInspection(report);
  const auto keyOf = [&shown](int id) {
    const auto found = shown.keys.find(id);
    return found == shown.keys.end() ? std::string() : found->second;
  };
  const std::string checkKey = keyOf(kUseSourceFolders);
  const std::string labelKey = keyOf(kInputTypeLabel);
  const std::string groupKey = keyOf(kOutputFolderGroup);
  ASSERT_FALSE(checkKey.empty()) << "the check box shows no key\n" << ReadBytes(report);
  ASSERT_FALSE(labelKey.empty()) << "the label shows no key\n" << ReadBytes(report);
  // A button that opens a chooser, and the group caption that names an unlabelled field.
  ASSERT_FALSE(groupKey.empty()) << "the group shows no key\n" << ReadBytes(report);
  EXPECT_FALSE(keyOf(kOutputFolderChooser).empty()) << ReadBytes(report);

  const std::string done = folder.File("keys-done");
  const std::string environment = gui::EnvironmentWords(
      {{"KELVANE_TEST_ACTIONS", "wait\t" + done + "\nclose\n"}, {"KELVANE_KEYS_DONE", done}});
  const std::string keys = "alt+" + KeyName(checkKey) + " alt+" + KeyName(labelKey) + " Down";
  const KeyCase c{"main-dialog-access-keys", environment.c_str(), "Kelvane$", keys.c_str()};
  const std::string picture = std::string(KELVANE_BINARY_DIR) + "/kelvane-keys-main-" + language + ".png";
  std::string log;
  const std::string result = SendKeys(folder, c, picture, log);
  ASSERT_EQ(result, "gone") << log;
  const std::string settings = ReadBytes(folder.File("config/kelvane/settings"));
  EXPECT_EQ(SavedValue(settings, "\\OutputFile\\OutputToSource"), "No") << settings;
  EXPECT_EQ(SavedValue(settings, "\\InputFile\\Type"), "1") << settings;
}

INSTANTIATE_TEST_SUITE_P(Languages, KeyboardGuiAccessKeys, ::testing::Values("English", "German"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

// On a page of a sheet as on the main dialog: Alt and the key of a check box of the Viewers
// page toggles it, Alt and the key of OK takes the sheet's settings and closes it.
TEST(KeyboardGui, AccessKeysReachTheControlsOfASheet) {
  REQUIRE_GUI();
  if (!HasKeyTools())
    GTEST_SKIP() << "xdotool or ImageMagick's import is not installed";
  constexpr int kSettingsSheet = 688;
  constexpr int kViewersCommand = 32782;
  constexpr int kUrlPrefix = 1452;
  constexpr int kOk = 1;
  TempFolder folder("keyboardgui-sheet-keys");
  gui::WriteSettings(folder, gui::kQuietSettings);
  const std::string report = folder.File("report.txt");
  const gui::GuiRun inspected = gui::RunKelvane(
      folder, {},
      gui::PictureEnvironment(folder.File("sheet.png"), kSettingsSheet) + " KELVANE_INSPECT=" +
          gui::Quote(report) + " KELVANE_INSPECT_COMMAND=" + std::to_string(kViewersCommand));
  ASSERT_EQ(inspected.status, 0) << inspected.err;
  const gui::Inspection shown = gui::ReadInspection(report);
  const auto check = shown.windowKeys.find(kUrlPrefix);
  const auto ok = shown.windowKeys.find(kOk);
  ASSERT_TRUE(check != shown.windowKeys.end() && ok != shown.windowKeys.end()) << ReadBytes(report);
  ASSERT_EQ(SavedValue(ReadBytes(folder.File("config/kelvane/settings")), "\\AddURLPrefix"), "Yes");

  const std::string done = folder.File("keys-done");
  const std::string environment = gui::EnvironmentWords(
      {{"KELVANE_TEST_ACTIONS", "wait\t" + done + "\nclose\n"}, {"KELVANE_KEYS_DONE", done}});
  const std::string keys = "alt+" + KeyName(check->second) + " alt+" + KeyName(ok->second);
  const KeyCase c{"sheet-access-keys", environment.c_str(), "^Program Settings", keys.c_str(),
                  "Kelvane$", "alt+s v"};
  std::string log;
  const std::string result = SendKeys(
      folder, c, std::string(KELVANE_BINARY_DIR) + "/kelvane-keys-sheet.png", log);
  ASSERT_EQ(result, "gone") << log;
  const std::string settings = ReadBytes(folder.File("config/kelvane/settings"));
  EXPECT_EQ(SavedValue(settings, "\\AddURLPrefix"), "No") << settings;
}

// Ctrl+PageDown and Ctrl+PageUp, Ctrl+Tab and Ctrl+Shift+Tab change the page of a sheet
// wherever the focus is: the access key of a check box of the Viewers page does nothing once
// the next page shows, and toggles the box again once the page before is brought back. Each
// case is a test of its own: one inspection and one run with keys.
struct PageKeysCase {
  const char* name;
  const char* keys;   // CHECK and OK stand for the access keys of the check box and of OK
  const char* saved;  // the setting "AddURLPrefix" once the sheet closed
};

void PrintTo(const PageKeysCase& c, std::ostream* out) { *out << c.name; }

constexpr PageKeysCase kPageKeysCases[] = {
    {"next_page", "ctrl+Next CHECK ctrl+Prior OK", "Yes"},
    {"next_and_back", "ctrl+Next ctrl+Prior CHECK OK", "No"},
    {"tab_next_page", "ctrl+Tab CHECK ctrl+shift+Tab OK", "Yes"},
    {"tab_next_and_back", "ctrl+Tab ctrl+shift+Tab CHECK OK", "No"},
};

class KeyboardGuiSheetPages : public ::testing::TestWithParam<PageKeysCase> {};

TEST_P(KeyboardGuiSheetPages, ControlPageKeysChangeTheSheetsPage) {
  REQUIRE_GUI();
  if (!HasKeyTools())
    GTEST_SKIP() << "xdotool or ImageMagick's import is not installed";
  constexpr int kSettingsSheet = 688;
  constexpr int kViewersCommand = 32782;
  constexpr int kUrlPrefix = 1452;
  constexpr int kOk = 1;
  const PageKeysCase& p = GetParam();
  TempFolder folder(std::string("keyboardgui-sheet-pages-") + p.name);
  gui::WriteSettings(folder, gui::kQuietSettings);
  const std::string report = folder.File("report.txt");
  const gui::GuiRun inspected = gui::RunKelvane(
      folder, {},
      gui::PictureEnvironment(folder.File("sheet.png"), kSettingsSheet) + " KELVANE_INSPECT=" +
          gui::Quote(report) + " KELVANE_INSPECT_COMMAND=" + std::to_string(kViewersCommand));
  ASSERT_EQ(inspected.status, 0) << inspected.err;
  const gui::Inspection shown = gui::ReadInspection(report);
  const auto check = shown.windowKeys.find(kUrlPrefix);
  const auto ok = shown.windowKeys.find(kOk);
  ASSERT_TRUE(check != shown.windowKeys.end() && ok != shown.windowKeys.end()) << ReadBytes(report);
  std::string keys;
  std::istringstream words(p.keys);
  for (std::string key; words >> key;) {
    if (key == "CHECK" || key == "OK")
      key = "alt+" + KeyName((key == "OK" ? ok : check)->second);
    keys += (keys.empty() ? "" : " ") + key;
  }

  gui::WriteSettings(folder, gui::kQuietSettings);
  const std::string done = folder.File("keys-done");
  const std::string environment = gui::EnvironmentWords(
      {{"KELVANE_TEST_ACTIONS", "wait\t" + done + "\nclose\n"}, {"KELVANE_KEYS_DONE", done}});
  const KeyCase c{p.name, environment.c_str(), "^Program Settings", keys.c_str(), "Kelvane$",
                  "alt+s v"};
  std::string log;
  const std::string result = SendKeys(
      folder, c, std::string(KELVANE_BINARY_DIR) + "/kelvane-keys-" + p.name + ".png", log);
  ASSERT_EQ(result, "gone") << log;
  const std::string settings = ReadBytes(folder.File("config/kelvane/settings"));
  EXPECT_EQ(SavedValue(settings, "\\AddURLPrefix"), p.saved) << settings;
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardGuiSheetPages, ::testing::ValuesIn(kPageKeysCases),
                         [](const ::testing::TestParamInfo<PageKeysCase>& info) {
                           return std::string(info.param.name);
                         });

// Enter in "File(s) to convert" converts what was typed there, under a name that follows it:
// after a drop of b/beta.txt (b/beta.rtf written), the full path of a/alpha.txt typed into
// the field and Enter write a/alpha.rtf, and no beta.rtf in a/, although overwriting is on.
TEST(KeyboardGui, EnterInTheInputFieldConvertsUnderTheTypedInputsName) {
  REQUIRE_GUI();
  if (!HasKeyTools())
    GTEST_SKIP() << "xdotool or ImageMagick's import is not installed";
  constexpr int kMainDialog = 102;
  constexpr int kInputLabel = 1349;
  TempFolder folder("keyboardgui-enter");
  // Overwriting is on: a wrong name would overwrite a file of that name.
  gui::WriteSettings(folder, gui::kQuietSettings +
                                 "SOFTWARE\\Norvane\\Kelvane\\Dialogs\\DisplayStatusDialog\tNo\n"
                                 "SOFTWARE\\Norvane\\Kelvane\\PreviousSettings\\OverwriteFiles\tYes\n"
                                 "SOFTWARE\\Norvane\\Kelvane\\RememberSettings\tYes\n");
  const std::string report = folder.File("report.txt");
  const gui::GuiRun inspected = gui::RunKelvane(
      folder, {}, "KELVANE_SCREENSHOT_DIALOG=" + std::to_string(kMainDialog) + " KELVANE_INSPECT=" +
                      gui::Quote(report));
  ASSERT_EQ(inspected.status, 0) << inspected.err;
  const gui::Inspection shown = gui::ReadInspection(report);
  const auto key = shown.keys.find(kInputLabel);
  ASSERT_TRUE(key != shown.keys.end()) << ReadBytes(report);

  const std::string text = ReadBytes(std::string(KELVANE_FIXTURES_DIR) + "/driver/short-document.txt");
  for (const char* sub : {"a", "b"})
    std::filesystem::create_directories(folder.path / sub);
  WriteBytes(folder.File("b/beta.txt"), text);
  WriteBytes(folder.File("a/alpha.txt"), text);
  const std::string done = folder.File("keys-done");
  const std::string environment = gui::EnvironmentWords(
      {{"KELVANE_TEST_ACTIONS", "drop\t" + folder.File("b/beta.txt") + "\nwait\t" + done + "\nclose\n"},
       {"KELVANE_KEYS_AFTER", folder.File("b/beta.rtf")},
       {"KELVANE_KEYS_THEN", folder.File("a/alpha.rtf")},
       {"KELVANE_KEYS_DONE", done}});
  const std::string keys = "alt+" + KeyName(key->second) + " ctrl+a " +
                           KeysOfText(folder.File("a/alpha.txt")) + " Return";
  const KeyCase c{"main-dialog-enter", environment.c_str(), "Kelvane$", keys.c_str()};
  std::string log;
  const std::string result = SendKeys(folder, c, std::string(KELVANE_BINARY_DIR) + "/kelvane-keys-enter.png", log);
  ASSERT_EQ(result, "gone") << log;
  EXPECT_TRUE(std::filesystem::exists(folder.File("b/beta.rtf"))) << log;
  EXPECT_TRUE(std::filesystem::exists(folder.File("a/alpha.rtf"))) << log;
  EXPECT_FALSE(std::filesystem::exists(folder.File("a/beta.rtf"))) << log;
  const std::string settings = ReadBytes(folder.File("config/kelvane/settings"));
  EXPECT_EQ(SavedValue(settings, "\\PreviousSettings\\OutputFile"), "alpha.rtf") << settings;
}

// The Viewers page that the Translations box opens when no browser is found takes the keys
// while that box still runs: Escape closes the sheet and leaves the box.
TEST(KeyboardGui, ViewersPageOpenedFromAModalBoxTakesTheKeys) {
  REQUIRE_GUI();
  if (!HasKeyTools())
    GTEST_SKIP() << "xdotool or ImageMagick's import is not installed";
  constexpr int kTranslations = 191;
  constexpr int kTranslationsLink = 1447;
  TempFolder folder("keyboardgui-modal-sheet");
  // No browser set, none the desktop knows of, no DDE.
  gui::WriteSettings(folder, "SOFTWARE\\Norvane\\Kelvane\\UseDDEToViewHTML\tNo\n");
  const std::string desktop = gui::EnvironmentWords(
      {{"XDG_DATA_HOME", folder.File("data")},
       {"XDG_DATA_DIRS", folder.File("no-system-data")},
       {"XDG_CONFIG_DIRS", folder.File("no-system-config")}});
  const gui::Inspection shown = InspectWindow(
      folder, kTranslations, 0, " KELVANE_SHOW_DIALOG=" + std::to_string(kTranslations) + desktop);
  const auto link = shown.keys.find(kTranslationsLink);
  ASSERT_TRUE(link != shown.keys.end()) << ReadBytes(folder.File("report.txt"));

  const std::string environment =
      "KELVANE_SHOW_DIALOG=" + std::to_string(kTranslations) + desktop +
      gui::EnvironmentWords({{"KELVANE_KEYS_FIRST_TITLE", "^Translations$"},
                             {"KELVANE_KEYS_FIRST", "alt+" + KeyName(link->second)},
                             {"KELVANE_KEYS_STAYS", "^Translations$"}});
  const KeyCase c{"modal-box-sheet", environment.c_str(), "^Program Settings", "Escape",
                  "^Failed to auto-detect", "Return"};
  std::string log;
  const std::string result = SendKeys(
      folder, c, std::string(KELVANE_BINARY_DIR) + "/kelvane-keys-modal-sheet.png", log);
  EXPECT_EQ(result, "gone") << log;
}

// The access key a group's caption shows moves the focus to the field under it: with "Use
// the source directories" off, Alt and the key of "Output Directory", the keys of a folder
// and Tab put that folder into the output folder's field, not into "File(s) to convert".
TEST(KeyboardGui, GroupCaptionsKeyMovesTheFocusToItsField) {
  REQUIRE_GUI();
  if (!HasKeyTools())
    GTEST_SKIP() << "xdotool or ImageMagick's import is not installed";
  constexpr int kMainDialog = 102;
  constexpr int kUseSourceFolders = 9110;
  constexpr int kOutputFolderGroup = 1352;
  TempFolder folder("keyboardgui-group-key");
  const std::string settingsLines = gui::kQuietSettings +
                                    "SOFTWARE\\Norvane\\Kelvane\\RememberSettings\tYes\n"
                                    "SOFTWARE\\Norvane\\Kelvane\\OutputFile\\OutputToSource\tYes\n";
  gui::WriteSettings(folder, settingsLines);
  const gui::Inspection shown = InspectWindow(folder, kMainDialog);
  const auto check = shown.keys.find(kUseSourceFolders);
  const auto group = shown.keys.find(kOutputFolderGroup);
  ASSERT_TRUE(check != shown.keys.end() && group != shown.keys.end())
      << ReadBytes(folder.File("report.txt"));

  gui::WriteSettings(folder, settingsLines);
  const std::string target = folder.File("outfolder");
  std::filesystem::create_directories(target);
  const std::string done = folder.File("keys-done");
  const std::string environment = gui::EnvironmentWords(
      {{"KELVANE_TEST_ACTIONS", "wait\t" + done + "\nclose\n"}, {"KELVANE_KEYS_DONE", done}});
  const std::string keys = "alt+" + KeyName(check->second) + " alt+" + KeyName(group->second) +
                           " ctrl+a " + KeysOfText(target) + " Tab";
  const KeyCase c{"group-caption-key", environment.c_str(), "Kelvane$", keys.c_str()};
  std::string log;
  const std::string result =
      SendKeys(folder, c, std::string(KELVANE_BINARY_DIR) + "/kelvane-keys-group.png", log);
  ASSERT_EQ(result, "gone") << log;
  const std::string settings = ReadBytes(folder.File("config/kelvane/settings"));
  EXPECT_NE(SavedValue(settings, "\\PreviousSettings\\OutputDirectory").find("outfolder"),
            std::string::npos)
      << settings;
  EXPECT_EQ(SavedValue(settings, "\\PreviousSettings\\InputFile").find("outfolder"), std::string::npos)
      << settings;
}

// A command typed into a field of the Viewers page is kept when Enter confirms the sheet with
// the focus still in that field: the field is reached by its group's key, typed into, and
// Enter pressed at once.
TEST(KeyboardGui, EnterInAFieldOfASheetKeepsWhatWasTyped) {
  REQUIRE_GUI();
  if (!HasKeyTools())
    GTEST_SKIP() << "xdotool or ImageMagick's import is not installed";
  constexpr int kSettingsSheet = 688;
  constexpr int kViewersCommand = 32782;
  constexpr int kRtfViewerGroup = 1236;
  TempFolder folder("keyboardgui-sheet-enter");
  gui::WriteSettings(folder, gui::kQuietSettings);
  const gui::Inspection shown = InspectWindow(folder, kSettingsSheet, kViewersCommand);
  const auto group = shown.windowKeys.find(kRtfViewerGroup);
  ASSERT_TRUE(group != shown.windowKeys.end()) << ReadBytes(folder.File("report.txt"));

  gui::WriteSettings(folder, gui::kQuietSettings);
  const std::string typed = "/opt/kv-viewer/bin/view";
  const std::string done = folder.File("keys-done");
  const std::string environment = gui::EnvironmentWords(
      {{"KELVANE_TEST_ACTIONS", "wait\t" + done + "\nclose\n"}, {"KELVANE_KEYS_DONE", done}});
  const std::string keys = "alt+" + KeyName(group->second) + " ctrl+a " + KeysOfText(typed) + " Return";
  const KeyCase c{"sheet-enter", environment.c_str(), "^Program Settings", keys.c_str(), "Kelvane$",
                  "alt+s v"};
  std::string log;
  const std::string result =
      SendKeys(folder, c, std::string(KELVANE_BINARY_DIR) + "/kelvane-keys-sheet-enter.png", log);
  ASSERT_EQ(result, "gone") << log;
  const std::string settings = ReadBytes(folder.File("config/kelvane/settings"));
  EXPECT_EQ(SavedValue(settings, "\\ViewRTFCommand"), typed) << settings;
}

namespace {

// F1 is typed into the main dialog, then into the settings sheet opened by keys ($2); after
// each, the browser's record ($1) is awaited and its lines counted.
constexpr const char* kHelpKeySteps = R"script(
lines_at_least() { [ -e "$1" ] && [ "$(wc -l <"$1")" -ge "$2" ]; }
main=$(find_window "Kelvane$")
[ -n "$main" ] || { echo "no main dialog"; finish; }
settle "$main"
keys "$main" F1
within 60 lines_at_least "$1" 1 && echo "guide from the main dialog"
keys "$main" $2
sheet=$(find_window "^Program Settings")
[ -n "$sheet" ] || { echo "no sheet"; finish; }
settle "$sheet"
keys "$sheet" F1
within 60 lines_at_least "$1" 2 && echo "guide from the sheet"
keys "$sheet" Escape
wait_gone "^Program Settings"
)script";

}  // namespace

// F1 typed as a user types it, in the main dialog and in an option sheet, opens the user guide
// in the browser.
TEST(KeyboardGui, F1OpensTheUserGuide) {
  REQUIRE_WINDOW_MANAGER();
  TempFolder folder("keyboardgui-f1");
  const std::string browsed = folder.File("browsed.txt");
  const std::string browser = folder.File("browser.sh");
  WriteBytes(browser, "#!/bin/sh\necho \"$@\" >>" + gui::Quote(browsed) + "\n");
  std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
  const std::string guide = folder.File("guide.html");
  WriteBytes(guide, "<!DOCTYPE html><title>Guide</title>\n");
  gui::WriteSettings(folder, "SOFTWARE\\Norvane\\Kelvane\\BrowserCommand\t" + browser +
                                 "\nSOFTWARE\\Norvane\\Kelvane\\UseDDEToViewHTML\tNo\n"
                                 "SOFTWARE\\Norvane\\Kelvane\\HTMLDoco\t" + guide + "\n");
  const gui::WindowManagerRun run =
      gui::RunUnderWindowManager(folder, "", kHelpKeySteps, {browsed, "alt+s v"});
  EXPECT_NE(run.said.find("guide from the main dialog"), std::string::npos) << run.said << run.log;
  EXPECT_NE(run.said.find("guide from the sheet"), std::string::npos) << run.said << run.log;
  const std::string lines = ReadBytes(browsed);
  EXPECT_NE(lines.find("guide.html"), std::string::npos) << lines;
}

namespace {

// A sheet opened by keys from the main dialog ($2, its title $3), a value typed into it and
// the sheet confirmed by keys ($4); then the policies saved by keys into the file $1 (its
// name typed as the keys $5). The program's own steps then convert a document and close.
constexpr const char* kConfirmBySteps = R"script(
main=$(find_window "Kelvane$")
[ -n "$main" ] || { echo "no main dialog"; finish; }
settle "$main"
keys "$main" $2
sheet=$(find_window "$3")
[ -n "$sheet" ] || { echo "no sheet"; finish; }
settle "$sheet"
keys "$sheet" $4
wait_gone "$3" && echo "sheet confirmed"
keys "$main" alt+f s
save=$(find_window "^Save policies to file$")
[ -n "$save" ] || { echo "no save dialog"; finish; }
settle "$save"
keys "$save" ctrl+a $5 Return
wait_file "$1" && echo "saved"
wait_gone "^Save policies to file$"
)script";

struct ConfirmKeysCase {
  const char* name;
  int sheetId;
  int command;         // the menu command whose page the sheet opens on
  const char* opener;  // the keys of that command in the main dialog
  const char* title;
  int label;           // the label whose key reaches the field; 0: the field has the focus
  const char* typed;
  bool byEnter;        // else OK's access key
  const char* key;     // the policy the value is saved as
};

void PrintTo(const ConfirmKeysCase& c, std::ostream* out) { *out << c.name; }

constexpr ConfirmKeysCase kConfirmKeysCases[] = {
    {"author_enter", 686, 32828, "alt+c o p", "^Output policies", 1298, "Ann Author", true,
     "Document Author"},
    {"author_alt_ok", 686, 32828, "alt+c o p", "^Output policies", 1298, "Ann Author", false,
     "Document Author"},
    {"page_width_enter", 685, 32798, "alt+c a g", "^Analysis policies", 0, "120", true,
     "Page Width"},
    {"page_width_alt_ok", 685, 32798, "alt+c a g", "^Analysis policies", 0, "120", false,
     "Page Width"},
};

// The value of the line of a policy file that starts with key, trimmed; "?" when none does.
std::string SavedPolicy(const std::string& file, const std::string& key) {
  std::istringstream lines(file);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t colon = line.find(':');
    if (line.rfind(key, 0) != 0 || colon == std::string::npos)
      continue;
    const std::size_t first = line.find_first_not_of(' ', colon + 1);
    const std::size_t last = line.find_last_not_of(" \r");
    return first == std::string::npos ? "" : line.substr(first, last + 1 - first);
  }
  return "?";
}

}  // namespace

// A value typed into a field of an option sheet and confirmed by a key that leaves the focus
// in the field (Enter, or OK's access key) is the value in force: saved to the policy file the
// user then saves, and used by the next conversion. Typed and confirmed as a user does, under
// a window manager; each case is a program run of its own.
class KeyboardGuiConfirm : public ::testing::TestWithParam<ConfirmKeysCase> {};

TEST_P(KeyboardGuiConfirm, ValueConfirmedByAKeyIsSavedAndUsed) {
  REQUIRE_WINDOW_MANAGER();
  const ConfirmKeysCase& c = GetParam();
  TempFolder folder(std::string("keyboardgui-confirm-") + c.name);
  gui::WriteSettings(folder, gui::kQuietSettings);
  const gui::Inspection shown = InspectWindow(folder, c.sheetId, c.command);
  const auto ok = shown.windowKeys.find(1);
  const auto label = shown.windowKeys.find(c.label);
  ASSERT_TRUE(ok != shown.windowKeys.end()) << ReadBytes(folder.File("report.txt"));
  ASSERT_TRUE(c.label == 0 || label != shown.windowKeys.end())
      << ReadBytes(folder.File("report.txt"));

  gui::WriteSettings(folder, gui::kQuietSettings +
                                 "SOFTWARE\\Norvane\\Kelvane\\Dialogs\\DisplayStatusDialog\tNo\n");
  const std::string document = folder.File("doc.txt");
  WriteBytes(document,
             ReadBytes(std::string(KELVANE_FIXTURES_DIR) + "/driver/short-document.txt"));
  const std::string saved = folder.File("saved.pol");
  std::string sheetKeys = c.label != 0 ? "alt+" + KeyName(label->second) + " " : "";
  sheetKeys += "ctrl+a " + KeysOfText(c.typed) + " " +
               (c.byEnter ? std::string("Return") : "alt+" + KeyName(ok->second));
  const std::string done = folder.File("keys-done");
  const std::string environment = gui::EnvironmentWords(
      {{"KELVANE_TEST_ACTIONS", "wait\t" + done + "\ndrop\t" + document + "\nclose\n"},
       {"KELVANE_NONINTERACTIVE", "1"}});
  const gui::WindowManagerRun run = gui::RunUnderWindowManager(
      folder, environment, kConfirmBySteps,
      {saved, c.opener, c.title, sheetKeys, KeysOfText(saved)});
  ASSERT_NE(run.said.find("sheet confirmed"), std::string::npos) << run.said << run.log;
  ASSERT_NE(run.said.find("saved"), std::string::npos) << run.said << run.log;
  const std::string written = ReadBytes(saved);
  EXPECT_EQ(SavedPolicy(written, c.key), c.typed) << written << run.log;
  const std::string rtf = ReadBytes(folder.File("doc.rtf"));
  ASSERT_FALSE(rtf.empty()) << run.said << run.log;
  if (c.label != 0) {
    EXPECT_NE(rtf.find("{\\author " + std::string(c.typed) + "}"), std::string::npos)
        << rtf.substr(0, 800);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardGuiConfirm, ::testing::ValuesIn(kConfirmKeysCases),
                         [](const ::testing::TestParamInfo<ConfirmKeysCase>& info) {
                           return std::string(info.param.name);
                         });
