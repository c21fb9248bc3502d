// The real desktop program in each interface language: the main dialog, started with the
// language stored in its settings, shows its controls and menus with the texts of the tables
// of that language, and leaves a picture of itself in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GuiRun.h"
#include "Inspection.h"
#include "app/DialogTemplates.h"
#include "app/MainMenu.h"
#include "lang/DialogTexts.h"
#include "lang/InterfaceTexts.h"
#include "lang/MenuTexts.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Menu.h"
#include "text/CodePageText.h"

namespace {

struct ShownLanguage {
  const char* name;  // as the settings store it
  int id;
};
constexpr ShownLanguage kShownLanguages[] = {
    {"English", kLanguageEnglish}, {"German", kLanguageGerman},
    {"Spanish", kLanguageSpanish}, {"French", kLanguageFrench},
    {"Portuguese", kLanguagePortuguese}, {"Italian", kLanguageItalian},
    {"Swedish", kLanguageSwedish}, {"Russian", kLanguageRussian},
    {"Dutch", kLanguageDutch},
};

// The letters of a UTF-8 text, each as its own text.
std::vector<std::string> Utf8Letters(const std::string& text) {
  std::vector<std::string> letters;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80 && !letters.empty())
      letters.back().push_back(c);
    else
      letters.emplace_back(1, c);
  }
  return letters;
}

int CodePageOf(int language) { return language == kLanguageRussian ? 1251 : 1252; }

// Every entry of the drop-down menus below menu by its path of positions, in UTF-8.
void CollectEntries(Menu& menu, const std::string& path, int codePage,
                    std::map<std::string, std::string>& entries) {
  for (int i = 0; i < menu.GetEntryCount(); ++i) {
    const std::string position = path.empty() ? std::to_string(i) : path + "." + std::to_string(i);
    if (!path.empty())
      entries[position] = CodePageToUtf8(menu.GetEntryText(i), codePage);
    if (Menu* dropDown = menu.GetDropDown(i))
      CollectEntries(*dropDown, position, codePage, entries);
  }
}

// The main dialog's menu as the tables of the language in force make it.
std::map<std::string, std::string> ExpectedMenuEntries(int codePage, std::vector<std::string>& bar) {
  HeadlessPlatform platform;
  std::unique_ptr<DialogWindow> window = platform.CreateDialog(*FindDialogTemplate(kDialogMain), nullptr);
  Menu& menuBar = window->CreateMenuBar();
  BuildMenu(menuBar, MainMenuRows());
  PruneMainMenu(menuBar);
  ApplyMenuTexts(window.get());
  for (int i = 0; i < menuBar.GetEntryCount(); ++i)
    bar.push_back(CodePageToUtf8(menuBar.GetEntryText(i), codePage));
  std::map<std::string, std::string> entries;
  CollectEntries(menuBar, "", codePage, entries);
  return entries;
}

}  // namespace

TEST(KelvaneGuiLanguages, MainDialogShowsTheTextsOfEachLanguage) {
  REQUIRE_GUI();
  for (const ShownLanguage& language : kShownLanguages) {
    SCOPED_TRACE(language.name);
    TempFolder folder(std::string("gui-language-") + language.name);
    gui::WriteSettings(folder, gui::kQuietSettings + "SOFTWARE\\Norvane\\Kelvane\\Languages\\Language\t" +
                                   language.name + "\n");
    const std::string picture =
        std::string(KELVANE_BINARY_DIR) + "/kelvane-main-dialog-" + language.name + ".png";
    std::filesystem::remove(picture);
    const std::string report = folder.File("inspection.txt");
    const gui::GuiRun run = gui::RunKelvane(
        folder, {}, gui::PictureEnvironment(picture, kDialogMain) + " KELVANE_INSPECT=" + gui::Quote(report));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(std::filesystem::exists(report)) << "the main dialog did not open: " << run.err;
    const gui::Inspection shown = gui::ReadInspection(report);

    // The program starts in English, then switches: a gap of a language's filler keeps the
    // English text.
    SelectInterfaceLanguage(kLanguageEnglish);
    SelectInterfaceLanguage(language.id);
    const int codePage = CodePageOf(language.id);
    for (const DialogTextStep& step : DialogTextSteps()) {
      if (step.dialogId != kDialogMain || step.controlId == kCaptionStep)
        continue;
      const auto found = shown.controls.find(step.controlId);
      if (found == shown.controls.end())
        continue;
      EXPECT_EQ(found->second.second, CodePageToUtf8(GetDialogText(step.textIndex), codePage))
          << "control " << step.controlId;
    }
    std::vector<std::string> bar;
    const std::map<std::string, std::string> entries = ExpectedMenuEntries(codePage, bar);
    EXPECT_EQ(shown.menu, bar);
    for (const auto& [path, text] : entries) {
      const auto found = shown.entries.find(path);
      ASSERT_NE(found, shown.entries.end()) << "no menu entry " << path;
      EXPECT_EQ(found->second, text) << "menu entry " << path;
    }
    EXPECT_EQ(shown.entries.size(), entries.size());
    // The main action has an access key of its own, however many of its letters the
    // controls before it and the menus take, and no key is shown twice.
    EXPECT_NE(shown.keys.count(1015), 0u) << "\"" << shown.controls.at(1015).second << "\"";
    std::set<std::string> keys;
    for (const std::string& key : Utf8Letters(shown.takenKeys))
      keys.insert(key);
    for (const auto& [id, key] : shown.keys)
      EXPECT_TRUE(keys.insert(key).second) << "a second control with the key " << key << ": " << id;
    // In German and French every shown control's key is a letter every keyboard has: none
    // with a mark.
    if (language.id == kLanguageGerman || language.id == kLanguageFrench) {
      for (const auto& [id, key] : shown.keys) {
        if (shown.controls.at(id).first) {
          EXPECT_EQ(key.size(), 1u) << "a key with a mark, " << key << ": \""
                                    << shown.controls.at(id).second << "\"";
        }
      }
    }
    gui::ExpectPictureOfAWindow(picture, 300, 400);
  }
}

// The language dialogs on the real screen in German: the language files and translations
// dialogs and the chooser take the German texts.
struct LanguageDialogOnScreen {
  int dialogId;
  const char* picture;  // in the build folder
};
const LanguageDialogOnScreen kLanguageDialogsOnScreen[] = {
    {191, "kelvane-translations-German.png"},
    {195, "kelvane-language-files-German.png"},
    {196, "kelvane-language-chooser-German.png"},
};

TEST(KelvaneGuiLanguages, LanguageDialogsArePicturedWithTheirTexts) {
  REQUIRE_GUI();
  for (const LanguageDialogOnScreen& shot : kLanguageDialogsOnScreen) {
    SCOPED_TRACE(shot.dialogId);
    TempFolder folder("gui-language-dialog-" + std::to_string(shot.dialogId));
    gui::WriteSettings(folder, gui::kQuietSettings + "SOFTWARE\\Norvane\\Kelvane\\Languages\\Language\tGerman\n");
    const std::string picture = std::string(KELVANE_BINARY_DIR) + "/" + shot.picture;
    std::filesystem::remove(picture);
    const std::string report = folder.File("inspection.txt");
    const gui::GuiRun run = gui::RunKelvane(
        folder, {},
        "KELVANE_SHOW_DIALOG=" + std::to_string(shot.dialogId) + " " +
            gui::PictureEnvironment(picture, shot.dialogId) + " KELVANE_INSPECT=" + gui::Quote(report));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(std::filesystem::exists(report)) << run.err;
    const gui::Inspection shown = gui::ReadInspection(report);
    const DialogTemplate* dialog = FindDialogTemplate(shot.dialogId);
    ASSERT_NE(dialog, nullptr);
    for (const ControlTemplate& row : dialog->controls)
      EXPECT_EQ(shown.controls.count(row.id), 1u) << "no control " << row.id;

    SelectInterfaceLanguage(kLanguageEnglish);
    SelectInterfaceLanguage(kLanguageGerman);
    for (const DialogTextStep& step : DialogTextSteps()) {
      if (step.dialogId != shot.dialogId)
        continue;
      const std::string text = CodePageToUtf8(GetDialogText(step.textIndex), 1252);
      if (step.controlId == kCaptionStep) {
        EXPECT_EQ(shown.title, text);
        continue;
      }
      const auto found = shown.controls.find(step.controlId);
      ASSERT_NE(found, shown.controls.end()) << step.controlId;
      EXPECT_EQ(found->second.second, text) << "control " << step.controlId;
    }
    EXPECT_NE(shown.title, dialog->caption) << "the English caption";
    SCOPED_TRACE(run.err);
    gui::ExpectPictureOfAWindow(picture, 200, 100, 1000);
  }
  // The tables of this process go back to English for the tests after it.
  SelectInterfaceLanguage(kLanguageEnglish);
}

// "File(s) to convert" gives a path the same room in every language: a longer label beside it
// (German's) widens the window, not narrows the field.
TEST(KelvaneGuiLanguages, InputFieldKeepsItsRoomBesideALongerLabel) {
  REQUIRE_GUI();
  constexpr int kMainDialog = 102;
  constexpr int kInputField = 1122;
  std::map<std::string, int> widths;
  for (const char* language : {"English", "German"}) {
    SCOPED_TRACE(language);
    TempFolder folder("guilanguages-field");
    gui::WriteSettings(folder, gui::kQuietSettings +
                                   "SOFTWARE\\Norvane\\Kelvane\\Languages\\Language\t" + language + "\n");
    const std::string report = folder.File("report.txt");
    const gui::GuiRun run = gui::RunKelvane(
        folder, {},
        "KELVANE_SCREENSHOT_DIALOG=" + std::to_string(kMainDialog) + " KELVANE_INSPECT=" +
            gui::Quote(report));
    ASSERT_EQ(run.status, 0) << run.err;
    // "size <id> <width> <height> ...": the room the field was given.
    const std::string lines = ReadBytes(report);
    const std::string key = "size\t" + std::to_string(kInputField) + "\t";
    const std::size_t at = lines.find(key);
    ASSERT_NE(at, std::string::npos) << lines;
    widths[language] = std::atoi(lines.c_str() + at + key.size());
  }
  EXPECT_GE(widths["German"], widths["English"]);
  EXPECT_GE(widths["English"], 250);
}
