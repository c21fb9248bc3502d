// The language chooser, the language files dialog and the translations dialog on the
// headless backend, and the first start that asks for the language.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "app/LanguageDialogs.h"
#include "app/MainMenu.h"
#include "lang/InterfaceTexts.h"
#include "lang/MenuTexts.h"

namespace {

// Radio button ids of the language chooser, in the order of the chooser index as the tests below
// pair them: 1578 sits at position 6 and gives French, 1220 at position 9 gives English from the
// index.
constexpr int kRadios[] = {1514, 1515, 1516, 1517, 1577, 1579, 1578, 1580, 1518, 1220};

// A click on a radio button: it becomes the only one checked.
void ClickRadio(HeadlessDialog& dialog, int id) {
  // Sets every radio, not just the new one, so two clicks in a row still leave exactly one
  // checked; the Click event then lets the dialog's handler react, as 1220 opening the file
  // chooser does.
  for (int radio : kRadios)
    dialog.SetCheck(radio, radio == id ? 1 : 0);
  (void)dialog.Fire(id, DialogEvent::Click);
}

// The main dialog's window is open while the dialogs run, as when the menu opens them; the
// language was chosen at an earlier start.
class LanguageDialogsTest : public DesktopTest {
 protected:
  // Marks the language as already chosen so opening the main dialog does not first run the
  // chooser; the first-start test overwrites this with "No".
  LanguageDialogsTest() {
    (void)platform.settings.Write("SOFTWARE\\Norvane\\Kelvane\\Languages\\SelectedLanguage", "Yes");
  }
  // The interface texts are read through free functions such as GetDialogText, so a test that
  // switched them would otherwise hand its language to the next test.
  void TearDown() override { SelectInterfaceLanguage(kLanguageEnglish); }
  // Runs body from inside the main dialog's own modal script, so the code under test finds the
  // main window open, then returns 2 to close it. Body is held by reference, which holds because
  // RunModal runs the script before this call returns.
  void WithMainWindow(OxvDialog& main, const std::function<void()>& body) {
    platform.modalScripts[kDialogMain] = [&body](HeadlessDialog&) {
      body();
      return 2;
    };
    (void)main.RunModal();
  }
};

}  // namespace

// Index 9 (the file radio) and indices outside 0..9, such as -1 and 10, all fall back to English.
TEST(LanguageChooser, IndexGivesTheLanguageOfItsRadio) {
  struct Case {
    int index;
    int language;
  };
  const Case cases[] = {{0, kLanguageEnglish}, {1, kLanguageGerman},   {2, kLanguageSpanish},
                        {3, kLanguagePortuguese}, {4, kLanguageItalian}, {5, kLanguageSwedish},
                        {6, kLanguageFrench},  {7, kLanguageRussian},  {8, kLanguageDutch},
                        {9, kLanguageEnglish}, {-1, kLanguageEnglish}, {10, kLanguageEnglish}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(LanguageOfChooserIndex(c.index), c.language);
  }
}

// Each radio is clicked, then OK (id 1) is fired; the script's return value 1 is what
// ChooseInterfaceLanguage is expected to pass back.
TEST_F(LanguageDialogsTest, ChosenRadioSwitchesTheMainDialogsLanguage) {
  struct Case {
    int radio;
    int language;
  };
  const Case cases[] = {{1578, kLanguageFrench},
                        {1517, kLanguagePortuguese},
                        {1518, kLanguageDutch},
                        {1580, kLanguageRussian}};
  OxvDialog& main = MakeDialog();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    bool russianEnabled = false;
    platform.modalScripts[kDialogSelectLanguage] = [&](HeadlessDialog& dialog) {
      // Read before the click, so it reflects the dialog as first shown.
      russianEnabled = dialog.IsEnabled(1580);
      ClickRadio(dialog, c.radio);
      (void)dialog.Fire(1, DialogEvent::Click);
      return 1;
    };
    WithMainWindow(main, [&] {
      EXPECT_EQ(ChooseInterfaceLanguage(main), 1);
      EXPECT_EQ(main.GetLanguage(), c.language);
    });
    // Russian is offered like the others.
    EXPECT_TRUE(russianEnabled);
  }
}

// The chooser speaks the language in force, and its note names the language menu as the menu
// bar shows it in that language.
TEST_F(LanguageDialogsTest, ChooserSpeaksTheLanguageInForceAndNamesItsMenu) {
  // Only the menu text for this id is used, never a hard-coded word, so the check holds in every
  // language.
  constexpr int kLanguageMenu = 130;
  const int languages[] = {kLanguageEnglish, kLanguageGerman,    kLanguageSpanish,
                           kLanguageFrench,  kLanguagePortuguese, kLanguageItalian,
                           kLanguageSwedish, kLanguageRussian,   kLanguageDutch};
  OxvDialog& main = MakeDialog();
  for (const int language : languages) {
    SCOPED_TRACE(language);
    std::string title, note, german;
    // Returns 2 without touching a radio, so only what the dialog showed is recorded and nothing
    // is chosen.
    platform.modalScripts[kDialogSelectLanguage] = [&](HeadlessDialog& dialog) {
      title = dialog.GetTitle();
      note = dialog.GetText(kSelectLanguageLater);
      german = dialog.GetText(kSelectLanguageGerman);
      return 2;
    };
    WithMainWindow(main, [&] {
      // Set inside the main window so the chooser opened next is built in this language.
      main.SetLanguage(language);
      (void)ChooseInterfaceLanguage(main);
    });
    std::string menu = GetMenuText(kLanguageMenu);
    // Menu texts carry '&' accelerator marks; they are removed because the note names the menu
    // without them, e.g. "&Language" becomes "Language".
    menu.erase(std::remove(menu.begin(), menu.end(), '&'), menu.end());
    EXPECT_NE(note.find("\"" + menu + "\""), std::string::npos) << note;
    // English is checked word for word; for the other languages it is only required that the texts
    // were translated away from English.
    if (language == kLanguageEnglish) {
      EXPECT_EQ(title, "Choose your language");
      EXPECT_EQ(note, "(you can change this later on the \"Language\" menu)");
      EXPECT_EQ(german, "German");
      continue;
    }
    EXPECT_NE(title, "Choose your language");
    EXPECT_NE(german, "German");
  }
}

TEST_F(LanguageDialogsTest, CancelledFileChooserKeepsTheEarlierRadio) {
  OxvDialog& main = MakeDialog();
  // An empty answer stands for a cancelled file chooser, so clicking 1220 must put the check back
  // on 1515, the radio checked before.
  platform.fileAnswers.push_back({});
  platform.modalScripts[kDialogSelectLanguage] = [&](HeadlessDialog& dialog) {
    ClickRadio(dialog, 1515);
    ClickRadio(dialog, 1220);
    EXPECT_EQ(dialog.GetCheck(1515), 1);
    EXPECT_EQ(dialog.GetCheck(1220), 0);
    (void)dialog.Fire(1, DialogEvent::Click);
    return 1;
  };
  WithMainWindow(main, [&] {
    (void)ChooseInterfaceLanguage(main);
    EXPECT_EQ(main.GetLanguage(), kLanguageGerman);
  });
  // Exactly one request, made by the single click on 1220.
  ASSERT_EQ(platform.fileRequests.size(), 1u);
  // The program's installed data folder.
  EXPECT_EQ(platform.fileRequests[0].folder, "/usr/share/kelvane/lang");
}

TEST_F(LanguageDialogsTest, ChosenFileIsNamedToTheMainDialogWithoutSwitching) {
  OxvDialog& main = MakeDialog();
  // The chosen path is expected in field 1519 and in the settings, while the language in force
  // stays Spanish until the file is loaded.
  platform.fileAnswers.push_back({"/somewhere/mine.lng"});
  platform.modalScripts[kDialogSelectLanguage] = [&](HeadlessDialog& dialog) {
    ClickRadio(dialog, 1220);
    EXPECT_EQ(dialog.GetText(1519), "/somewhere/mine.lng");
    (void)dialog.Fire(1, DialogEvent::Click);
    return 1;
  };
  WithMainWindow(main, [&] {
    main.SetLanguage(kLanguageSpanish);
    (void)ChooseInterfaceLanguage(main);
    EXPECT_EQ(main.GetLanguage(), kLanguageSpanish);
  });
  EXPECT_EQ(main.Settings().useLanguageFile, 1);
  EXPECT_EQ(main.Settings().languageFile, "/somewhere/mine.lng");
}

TEST(LanguageFileFolder, InstalledBesideBinElseBesideTheProgram) {
  // A program in a folder named bin finds its files in the sibling share/kelvane/lang; anywhere
  // else lang sits beside the program, and a bare name gives ./lang.
  EXPECT_EQ(LanguageFileFolder("/usr/local/bin/kelvane"), "/usr/local/share/kelvane/lang");
  EXPECT_EQ(LanguageFileFolder("/home/me/build/kelvane"), "/home/me/build/lang");
  EXPECT_EQ(LanguageFileFolder("kelvane"), "./lang");
}

// ---- The language files dialog ----

TEST_F(LanguageDialogsTest, LanguageFileOfTheDialogIsLoadedAndKept) {
  OxvDialog& main = MakeDialog();
  // Entries are "number : text"; as the checks below show, entry 30 becomes dialog text 30 while
  // entry 15053 becomes message 53.
  const std::string file = WriteText("mine.lng", "! mine\n30  : Durchsuchen...\n15053  : Fertig\n");
  platform.modalScripts[kDialogLanguageFiles] = [&](HeadlessDialog& dialog) {
    // The file field 1501 and control 1502 stay disabled until checkbox 1499 is ticked.
    EXPECT_FALSE(dialog.IsEnabled(1501));
    EXPECT_FALSE(dialog.IsEnabled(1502));
    (void)dialog.ClickCheck(1499);
    EXPECT_TRUE(dialog.IsEnabled(1501));
    dialog.SetText(1501, file);
    (void)dialog.Fire(1, DialogEvent::Click);
    return 1;
  };
  WithMainWindow(main, [&] {
    EXPECT_EQ(RunLanguageFilesDialog(main), 1);
    // Loading a file switches the main dialog to kLanguageOther.
    EXPECT_EQ(main.GetLanguage(), kLanguageOther);
  });
  EXPECT_STREQ(GetDialogText(30), "Durchsuchen...");
  EXPECT_STREQ(GetMessageText(53), "Fertig");
  EXPECT_EQ(main.Settings().useLanguageFile, 1);
  EXPECT_EQ(main.Settings().languageFile, file);
}

TEST_F(LanguageDialogsTest, CancelChangesNothing) {
  OxvDialog& main = MakeDialog();
  // Even with the box ticked and a path typed, Cancel (id 2) must leave useLanguageFile at 0 and
  // languageFile empty.
  platform.modalScripts[kDialogLanguageFiles] = [&](HeadlessDialog& dialog) {
    (void)dialog.ClickCheck(1499);
    dialog.SetText(1501, "/somewhere/mine.lng");
    (void)dialog.Fire(2, DialogEvent::Click);
    return 2;
  };
  WithMainWindow(main, [&] { (void)RunLanguageFilesDialog(main); });
  EXPECT_EQ(main.Settings().useLanguageFile, 0);
  EXPECT_EQ(main.Settings().languageFile, "");
}

TEST_F(LanguageDialogsTest, ExportAddsTheExtensionAndReportsAFileItCannotWrite) {
  OxvDialog& main = MakeDialog();
  // Each export click takes the next queued answer in order: the first is writable, the second
  // lies in a folder that does not exist.
  platform.fileAnswers.push_back({folder.File("exported")});
  platform.fileAnswers.push_back({folder.File("no such folder/exported")});
  platform.modalScripts[kDialogLanguageFiles] = [&](HeadlessDialog& dialog) {
    (void)dialog.Fire(1504, DialogEvent::Click);
    (void)dialog.Fire(1504, DialogEvent::Click);
    return 2;
  };
  WithMainWindow(main, [&] { (void)RunLanguageFilesDialog(main); });
  // The extension is added to a name given without one, e.g. "exported" becomes "exported.lng".
  EXPECT_TRUE(std::filesystem::exists(folder.File("exported.lng")));
  // Only the failed write reports a message, and it names the full path with the added extension.
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_NE(platform.messages[0].text.find(folder.File("no such folder/exported.lng")),
            std::string::npos)
      << platform.messages[0].text;
  ASSERT_EQ(platform.fileRequests.size(), 2u);
  EXPECT_TRUE(platform.fileRequests[0].save);
  EXPECT_EQ(platform.fileRequests[0].filter, "Language files (*.lng)|*.lng|All files (*.*)|*.*|");
}

// ---- The translations dialog ----

TEST_F(LanguageDialogsTest, TranslationsDialogSpeaksTheLanguageAndOpensThePage) {
  OxvDialog& main = MakeDialog();
  std::string title;
  // Button 1447 is expected to start a process whose argument contains dialog text 680 of the
  // language in force.
  platform.modalScripts[kDialogTranslations] = [&](HeadlessDialog& dialog) {
    title = dialog.GetTitle();
    (void)dialog.Fire(1447, DialogEvent::Click);
    return 1;
  };
  WithMainWindow(main, [&] {
    main.SetLanguage(kLanguageGerman);
    (void)RunTranslationsDialog(main);
  });
  EXPECT_EQ(title, GetDialogText(675));
  ASSERT_FALSE(platform.processes.empty());
  EXPECT_NE(platform.processes.back().argument.find(GetDialogText(680)), std::string::npos);
}

// Every choice of the language menu ends in the translations dialog, whose first line says
// which language the windows now show: "Other..." goes back to English and says so.
TEST_F(LanguageDialogsTest, TranslationsDialogSaysWhichLanguageIsInForce) {
  struct Case {
    int command;
    int language;
    const char* line;
  };
  // Each literal is split after its hex escape so the escape ends there and does not swallow the
  // letters that follow.
  const Case cases[] = {
      {kCmdOtherLanguage, kLanguageEnglish, "The interface is now in English."},
      {kCmdFrench, kLanguageFrench, "L'interface est maintenant en fran\xe7" "ais."},
      {kCmdGerman, kLanguageGerman, "Die Oberfl\xe4" "che ist jetzt auf Deutsch."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // A fresh main dialog per case, so the expected single line comes from this command alone.
    OxvDialog& main = MakeDialog();
    std::vector<std::string> lines;
    platform.modalScripts[kDialogTranslations] = [&](HeadlessDialog& dialog) {
      lines.push_back(dialog.GetText(kTranslationsLanguage));
      return 1;
    };
    // Each command starts from German, so the "Other..." case shows the return to English.
    WithMainWindow(main, [&] {
      main.SetLanguage(kLanguageGerman);
      (void)main.OnMenuCommand(c.command);
    });
    EXPECT_EQ(main.GetLanguage(), c.language);
    EXPECT_EQ(lines, std::vector<std::string>{c.line});
  }
}

// ---- The first start ----

TEST_F(LanguageDialogsTest, FirstStartAsksForTheLanguageOnce) {
  (void)platform.settings.Write("SOFTWARE\\Norvane\\Kelvane\\Languages\\SelectedLanguage", "No");
  // With SelectedLanguage set to "No", opening the main dialog itself must run the chooser, once.
  int asked = 0;
  platform.modalScripts[kDialogSelectLanguage] = [&](HeadlessDialog& dialog) {
    ++asked;
    // Radio 1577 gives Italian, which the settings keep both as the flag 1 and by name.
    ClickRadio(dialog, 1577);
    (void)dialog.Fire(1, DialogEvent::Click);
    return 1;
  };
  OxvDialog& main = MakeDialog();
  (void)main.RunModal();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(main.GetLanguage(), kLanguageItalian);
  EXPECT_EQ(main.Settings().selectedLanguage, 1);
  EXPECT_EQ(main.Settings().language, "Italian");
}

TEST_F(LanguageDialogsTest, StoredLanguageFileIsReadAtStart) {
  // The stored language "Other" with this file is applied at start without asking, since the
  // fixture left SelectedLanguage at "Yes".
  const std::string file = WriteText("mine.lng", "30  : Parcourir...\n");
  (void)platform.settings.Write("SOFTWARE\\Norvane\\Kelvane\\Languages\\Language", "Other");
  (void)platform.settings.Write("SOFTWARE\\Norvane\\Kelvane\\Languages\\LanguageFile", file);
  int asked = 0;
  // Returns the incremented count so any call, whatever it returns, is counted.
  platform.modalScripts[kDialogSelectLanguage] = [&](HeadlessDialog&) { return ++asked; };
  OxvDialog& main = MakeDialog();
  (void)main.RunModal();
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(main.GetLanguage(), kLanguageOther);
  EXPECT_STREQ(GetDialogText(30), "Parcourir...");
}
