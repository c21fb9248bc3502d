// The program-settings pages on the headless backend: what each page shows of the program
// settings and the message policies, and what OK and Apply store.
#include <filesystem>
#include <string>
#include <utility>

#include "DesktopFixture.h"
#include "app/MainDialogSheets.h"
#include "lang/InterfaceTexts.h"
#include "pages/OptionSheets.h"
#include "pages/SettingsPages.h"
#include "policy/CorePolicy.h"
#include "policy/FileControl.h"
#include "policy/PolicyTable.h"
#include "platform/FileSystem.h"
#include "platform/Menu.h"

namespace {

// Codes given to ShowSettingsSheet to pick the page that is active when the sheet opens; the
// on-screen test opens the same pages by the same numbers.
enum : int {
  kCodeDrag = 32,
  kCodeDoco = 33,
  kCodeViewer = 35,
  kCodeMessages = 36,
  kCodePolicy = 37,
};

// Each test starts from a fresh main dialog made by MakeDialog; Window() looks the sheet up on
// every call, so it is null whenever no settings sheet is open.
class SettingsPagesTest : public DesktopTest {
 protected:
  SettingsPagesTest() { MakeDialog(); }

  HeadlessSheet* Window() { return platform.FindSheet(kSheetSettingsId); }
  // Page() uses Window() without a check, so it may only be called while the sheet is open.
  HeadlessDialog* Page() { return Window()->ActivePage(); }
  ProgramSettings& Settings() { return dialog->Settings(); }
  // An ASSERT inside a helper returns only from the helper, so a test goes on after a failed Open
  // and then fails at its first use of Page().
  void Open(int code) {
    ShowSettingsSheet(*dialog, code);
    ASSERT_NE(Window(), nullptr);
  }
  // Text typed into a field, which then loses the focus.
  void TypeAndLeave(int id, const std::string& text) {
    // KillFocus after the text models leaving the field: the page reacts to the leave, not to the
    // new text alone.
    Page()->SetText(id, text);
    Page()->Fire(id, DialogEvent::KillFocus);
  }
  // Text typed into a field that keeps the focus: each key a change of its text.
  void TypeAndStay(int id, const std::string& text) {
    // Only EditChange is fired, never KillFocus, so a later OK or Apply must read the field on its
    // own to see the text.
    Page()->SetFocus(id);
    Page()->SetText(id, text);
    Page()->Fire(id, DialogEvent::EditChange);
  }
  std::string PolicyFile(const std::string& name) {
    // The single Analysis entry gives the loader a file it can read; the returned path lies in the
    // test folder.
    return WriteText(name, "[Analysis]\nPage Width = 72\n");
  }
};

TEST_F(SettingsPagesTest, OkAfterChangingOnlyADragBoxStoresIt) {
  // The box starts from whatever the settings hold, so the expectation flips the earlier value
  // instead of assuming one: before 1 expects 0, before 0 expects 1.
  const int before = Settings().dropStartProgram;
  Open(kCodeDrag);
  Page()->ClickCheck(1237);
  Window()->Press(kSheetOk);
  EXPECT_EQ(Settings().dropStartProgram, before ? 0 : 1);
}

// The program's own settings are no policies: changing them leaves nothing to save in a
// policy file, while a change of the messages page's policies does.
TEST_F(SettingsPagesTest, OnlyPolicyChangesAreLeftToSaveInAPolicyFile) {
  Open(kCodeDrag);
  Page()->ClickCheck(1237);
  Window()->Press(kSheetOk);
  EXPECT_FALSE(dialog->ArePolicyChangesUnsaved());
  Open(kCodeMessages);
  Page()->ClickCheck(1280);
  Window()->Press(kSheetOk);
  EXPECT_TRUE(dialog->ArePolicyChangesUnsaved());
}

TEST_F(SettingsPagesTest, OkAfterBrowsingForTheDocumentationStoresThePath) {
  Open(kCodeDoco);
  // fileAnswers queues the path the next file chooser returns, so it must be pushed before the
  // click; fileRequests records what the page asked for.
  platform.fileAnswers.push_back({"/usr/share/doc/kelvane/index.html"});
  Page()->Fire(1076, DialogEvent::Click);
  // Description and pattern alternate, separated by '|', and the string ends with one.
  EXPECT_EQ(platform.fileRequests.back().filter,
            "HTML files (*.htm,*.html)|*.htm;*.html|All files (*.*)|*.*|");
  Window()->Press(kSheetOk);
  EXPECT_EQ(Settings().htmlDoco, "/usr/share/doc/kelvane/index.html");
}

// The viewers' choosers list programs (files that may be run, without an extension) and
// start in the folder of the program set now; with none there, in the system's folder of
// programs, which the platform picks for an empty folder.
TEST_F(SettingsPagesTest, ViewerChoosersListProgramsFromTheFolderOfTheCommandSet) {
  // A case names an edit field, its browse button, the command typed into the field and the folder
  // the chooser must start in.
  struct Case {
    int field;
    int browse;
    std::string command;
    const char* folder;
  };
  // The folder comes from the program part of the command: quotes keep the spaces and drop the
  // arguments, so "\"/opt/my viewers/rtf view\" --new" gives "/opt/my viewers"; a bare name and an
  // empty command give "".
  const Case cases[] = {
      {1131, 2077, "/opt/viewers/bin/rtfview", "/opt/viewers/bin"},
      {1131, 2077, "\"/opt/my viewers/rtf view\" --new", "/opt/my viewers"},
      {1127, 1075, "/usr/local/bin/browser", "/usr/local/bin"},
      {1127, 1075, "browser", ""},
      {1131, 2077, "", ""},
  };
  // The page is opened once, and each case overwrites its field first, so the folder follows the
  // case's own command and not the "/usr/bin/chosen" a previous case left there.
  Open(kCodeViewer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    TypeAndLeave(c.field, c.command);
    platform.fileAnswers.push_back({"/usr/bin/chosen"});
    Page()->Fire(c.browse, DialogEvent::Click);
    const FileChooserRequest& request = platform.fileRequests.back();
    EXPECT_TRUE(request.programs);
    EXPECT_EQ(request.filter, "Program files|*|All files (*.*)|*.*|");
    EXPECT_EQ(request.folder, c.folder);
    EXPECT_TRUE(request.mustExist);
    // The chosen file replaces the whole field, arguments included.
    EXPECT_EQ(Page()->GetText(c.field), "/usr/bin/chosen");
  }
}

// IsProgramFile needs a runnable file whose own name has no extension: "viewer.sh" fails on the
// extension, "notes" on the permissions, while "v1.2/viewer" passes because the folder's dot is
// not part of the name.
TEST(ProgramFiles, AreFilesThatMayRunWithoutAnExtension) {
  TempFolder folder("programfiles");
  struct Case {
    const char* name;
    bool executable;
    bool program;
  };
  const Case cases[] = {
      {"viewer", true, true},
      {"viewer.sh", true, false},
      {"notes", false, false},
      {"v1.2/viewer", true, true},  // a dot in the folder does not count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(c.name);
    // Makes the folder for the cases with a slash, such as "v1.2".
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteBytes(path, "#!/bin/sh\n");
    // owner_all makes the file runnable; read and write alone leave it not runnable.
    std::filesystem::permissions(path, c.executable ? std::filesystem::perms::owner_all
                                                    : std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_write);
    EXPECT_EQ(IsProgramFile(path.c_str()), c.program);
  }
  // A folder carries the run permission yet is no program, and a missing file gives false as well.
  EXPECT_FALSE(IsProgramFile(folder.path.string().c_str())) << "a folder is no program";
  EXPECT_FALSE(IsProgramFile(folder.File("missing").c_str()));
}

// A text typed into a field and confirmed from there (Enter, or the key of OK or Apply, with
// the focus still in the field) is stored as one typed before clicking the button; Apply is
// there as soon as the field changes.
TEST_F(SettingsPagesTest, TextTypedIntoAFieldIsStoredWhenTheSheetIsConfirmedFromIt) {
  // Using a default policy is ticked so the policy field takes part, and PolicyFile makes the
  // typed file exist, so loading it succeeds.
  Settings().useDefaultPolicy = 1;
  const std::string policy = PolicyFile("typed.pol");
  struct Case {
    const char* name;
    int code;
    int field;
    std::string typed;
    // Pointer to the member of ProgramSettings that must end up holding the typed text, so one
    // loop checks four settings.
    std::string ProgramSettings::*stored;
  };
  const Case cases[] = {
      {"rtf viewer", kCodeViewer, 1131, "/opt/viewer/bin/rtfview --new", &ProgramSettings::viewRtfCommand},
      {"browser", kCodeViewer, 1127, "/opt/browser/bin/browse", &ProgramSettings::browserCommand},
      {"documentation", kCodeDoco, 1128, "/srv/doc/kelvane/index.html", &ProgramSettings::htmlDoco},
      {"default policy", kCodePolicy, 1125, policy, &ProgramSettings::defaultPolicyFile},
  };
  // Both buttons are pressed by key, as a keyboard confirms while the focus is still in the field.
  for (const int button : {kSheetOk, kSheetApply}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (button == kSheetOk ? " OK" : " Apply"));
      // Clearing the member first means a match can only come from the text typed in this round.
      Settings().*c.stored = "";
      Open(c.code);
      // A freshly opened sheet has Apply disabled; the single EditChange must be enough to enable
      // it.
      ASSERT_FALSE(Window()->IsEnabled(kSheetApply));
      TypeAndStay(c.field, c.typed);
      EXPECT_TRUE(Window()->IsEnabled(kSheetApply));
      Window()->PressByKey(button);
      EXPECT_EQ(Settings().*c.stored, c.typed);
      // The sheet can still be open after Apply, so Cancel closes it and the next case opens a new
      // one.
      if (Window() != nullptr && button == kSheetApply)
        Window()->PressByKey(kSheetCancel);
    }
  }
}

// With no documentation path stored, the page shows the one from GetLocalHelpPath, and Apply
// stores that shown path instead of the empty value.
TEST_F(SettingsPagesTest, EmptyDocumentationPathShowsAndStoresTheDefault) {
  Settings().htmlDoco.clear();
  std::string expected;
  // The test needs GetLocalHelpPath to report success (1) so there is a default to compare with.
  ASSERT_EQ(dialog->GetLocalHelpPath(expected), 1);
  Open(kCodeDoco);
  EXPECT_EQ(Page()->GetText(1128), expected);
  Window()->Press(kSheetApply);
  EXPECT_EQ(Settings().htmlDoco, expected);
}

// An emptied field is tried as an empty name, which does not load, so the field, the dialog's
// policy file name and the setting all return to the good file; Apply stays enabled because the
// field was touched.
TEST_F(SettingsPagesTest, ClearingTheDefaultPolicyFileTriesAnEmptyNameAndRestoresIt) {
  const std::string good = PolicyFile("default.pol");
  Settings().useDefaultPolicy = 1;
  Settings().defaultPolicyFile = good;
  dialog->SetPolicyFileName(good);
  Open(kCodePolicy);
  ASSERT_EQ(Page()->GetText(1125), good);
  EXPECT_TRUE(Page()->IsEnabled(1125));
  TypeAndLeave(1125, "");
  EXPECT_EQ(Page()->GetText(1125), good);
  EXPECT_EQ(dialog->GetPolicyFileName(), good);
  EXPECT_EQ(Settings().defaultPolicyFile, good);
  EXPECT_TRUE(Window()->IsEnabled(kSheetApply));
}

// Leaving the field with a file that loads updates the dialog and the setting at once, before any
// OK or Apply.
TEST_F(SettingsPagesTest, ANewDefaultPolicyFileThatLoadsIsKeptAtOnce) {
  const std::string first = PolicyFile("first.pol");
  const std::string second = PolicyFile("second.pol");
  Settings().useDefaultPolicy = 1;
  Settings().defaultPolicyFile = first;
  dialog->SetPolicyFileName(first);
  Open(kCodePolicy);
  TypeAndLeave(1125, second);
  EXPECT_EQ(dialog->GetPolicyFileName(), second);
  EXPECT_EQ(Settings().defaultPolicyFile, second);
}

// Browse button 1126 puts a path that does not exist into field 1125; Apply tries it, the load
// fails, and field, dialog and setting all go back to kept.pol.
TEST_F(SettingsPagesTest, ApplyingADefaultPolicyFileThatFailsRevertsTheSettingToo) {
  const std::string good = PolicyFile("kept.pol");
  Settings().useDefaultPolicy = 1;
  Settings().defaultPolicyFile = good;
  dialog->SetPolicyFileName(good);
  Open(kCodePolicy);
  // The file is never written, so any load of it fails.
  const std::string missing = Dir() + "missing.pol";
  platform.fileAnswers.push_back({missing});
  Page()->Fire(1126, DialogEvent::Click);
  ASSERT_EQ(Page()->GetText(1125), missing);
  Window()->Press(kSheetApply);
  EXPECT_EQ(Page()->GetText(1125), good);
  EXPECT_EQ(dialog->GetPolicyFileName(), good);
  EXPECT_EQ(Settings().defaultPolicyFile, good) << "no default the program cannot load";
}

// Ticking "Use a default" and typing a file not loaded before keeps both, whether the field
// was left before OK (which loads the file, and with it every page) or not.
TEST_F(SettingsPagesTest, TypedDefaultPolicyFileIsKept) {
  // With leaveField, KillFocus loads the file before OK; without it only the text is set, so OK
  // itself must read the field, load the file and store both.
  for (const bool leaveField : {true, false}) {
    SCOPED_TRACE(leaveField ? "field left" : "OK from the field");
    const std::string typed = PolicyFile(leaveField ? "left.pol" : "entered.pol");
    Settings().useDefaultPolicy = 0;
    Settings().defaultPolicyFile.clear();
    dialog->SetPolicyFileName("");
    Open(kCodePolicy);
    Page()->ClickCheck(1124);
    // Guards that the box started unticked, so the click really ticked it.
    ASSERT_NE(Page()->GetCheck(1124), 0);
    if (leaveField)
      TypeAndLeave(1125, typed);
    else
      Page()->SetText(1125, typed);
    Window()->Press(kSheetOk);
    EXPECT_EQ(Settings().useDefaultPolicy, 1);
    EXPECT_EQ(Settings().defaultPolicyFile, typed);
    EXPECT_EQ(dialog->GetPolicyFileName(), typed);
    // A loaded file, not only a stored name, is required.
    EXPECT_EQ(dialog->IsPolicyFileLoaded(), 1);
  }
}

// Unticking disables both the field and its browse button, and OK stores 0 together with an empty
// name instead of the old path.
TEST_F(SettingsPagesTest, UntickingTheDefaultPolicyEmptiesTheStoredName) {
  Settings().useDefaultPolicy = 1;
  Settings().defaultPolicyFile = PolicyFile("old.pol");
  Open(kCodePolicy);
  Page()->ClickCheck(1124);
  EXPECT_FALSE(Page()->IsEnabled(1125));
  EXPECT_FALSE(Page()->IsEnabled(1126));
  Window()->Press(kSheetOk);
  EXPECT_EQ(Settings().useDefaultPolicy, 0);
  EXPECT_EQ(Settings().defaultPolicyFile, "");
}

// ServiceIndexOf matches whole names with their case: "NETSCAPE" is 1 but "netscape" is 6, the
// Other entry, as is any unknown name; an empty name and "IExplore" both give 0.
TEST(SettingsViewerService, IndexComesFromTheExactName) {
  struct Case {
    const char* name;
    int index;
  };
  const Case cases[] = {
      {"", 0},        {"IExplore", 0},         {"NETSCAPE", 1}, {"netscape", 6},
      {"Opera", 2},   {"Mozilla", 3},          {"Mozilla Firebird", 4},
      {"Firefox", 5}, {"firefox", 6},          {"Konqueror", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ServiceIndexOf(c.name), c.index);
  }
}

// The list holds seven entries; "netscape" is no known spelling, so Other (6) is selected, its
// field shows the name and is enabled, and Apply stores the field's text as typed.
TEST_F(SettingsPagesTest, LowerCaseNetscapeShowsOtherAndIsStoredAsTyped) {
  Settings().useDdeToViewHtml = 1;
  Settings().ddeServerName = "netscape";
  Open(kCodeViewer);
  EXPECT_EQ(Page()->GetItemCount(1286), 7);
  EXPECT_EQ(Page()->GetSelection(1286), 6);
  EXPECT_EQ(Page()->GetText(1289), "netscape");
  EXPECT_TRUE(Page()->IsEnabled(1289));
  Window()->Press(kSheetApply);
  EXPECT_EQ(Settings().ddeServerName, "netscape");
  TypeAndLeave(1289, "");
  Window()->Press(kSheetApply);
  EXPECT_EQ(Settings().ddeServerName, "") << "an empty Other name is stored as it is";
}

// With DDE off, the list and the Other field are disabled and the field is empty although a name
// is stored; ticking the box enables only the list, and choosing Other (6) enables the field.
TEST_F(SettingsPagesTest, ViewerServiceFieldFollowsTheDdeBoxAndTheList) {
  Settings().useDdeToViewHtml = 0;
  Settings().ddeServerName = "Opera";
  Open(kCodeViewer);
  EXPECT_FALSE(Page()->IsEnabled(1286));
  EXPECT_FALSE(Page()->IsEnabled(1289));
  EXPECT_EQ(Page()->GetText(1289), "");
  Page()->ClickCheck(1283);
  EXPECT_TRUE(Page()->IsEnabled(1286));
  EXPECT_FALSE(Page()->IsEnabled(1289));
  Page()->SetSelection(1286, 6);
  // SetSelection alone sends no notice; the fired SelectionChange is what the page reacts to.
  Page()->Fire(1286, DialogEvent::SelectionChange);
  EXPECT_TRUE(Page()->IsEnabled(1289));
}

// ddeWorking becomes "Yes" at the click on the box, so Cancel does not undo it.
TEST_F(SettingsPagesTest, TouchingTheDdeBoxMarksDdeWorkingEvenWhenCancelled) {
  Settings().ddeWorking = "No";
  Open(kCodeViewer);
  Page()->ClickCheck(1283);
  Window()->Press(kSheetCancel);
  EXPECT_EQ(Settings().ddeWorking, "Yes");
}

// Leaving either command field without changing it: the RTF field leaves Apply disabled, the HTML
// field enables it.
TEST_F(SettingsPagesTest, LeavingTheHtmlCommandEnablesApplyLeavingTheSameRtfCommandDoesNot) {
  Open(kCodeViewer);
  ASSERT_FALSE(Window()->IsEnabled(kSheetApply));
  Page()->Fire(1131, DialogEvent::KillFocus);
  EXPECT_FALSE(Window()->IsEnabled(kSheetApply));
  Page()->Fire(1127, DialogEvent::KillFocus);
  EXPECT_TRUE(Window()->IsEnabled(kSheetApply));
}

// With no browser stored, the page fills field 1127 from the platform's "open" command for the
// .html file type, taking the quoted program and dropping "%1"; Apply stores it and, with
// automatic DDE updates on, command 32855 must be checked in the main menu bar.
TEST_F(SettingsPagesTest, ApplyingTheViewerPageStoresTheFoundCommandAndSetsTheMenuMark) {
  Settings().browserCommand.clear();
  Settings().autoDdeUpdates = 1;
  const std::string browser = WriteText("bin/browser", "");
  platform.fileTypes[".html"] = "htmlfile";
  platform.typeCommands[{"htmlfile", "open"}] = "\"" + browser + "\" \"%1\"";
  bool checked = false;
  // The script runs while the main dialog is modal, so its menu bar exists during the check;
  // returning from it ends RunModal.
  platform.modalScripts[kDialogMain] = [&](HeadlessDialog& main) {
    Open(kCodeViewer);
    EXPECT_EQ(Page()->GetText(1127), browser);
    Window()->Press(kSheetApply);
    const Menu* bar = main.GetMenuBar();
    checked = bar != nullptr && bar->IsCommandChecked(32855);
    return 2;
  };
  (void)dialog->RunModal();
  EXPECT_EQ(Settings().browserCommand, browser);
  EXPECT_TRUE(checked);
}

// Box 1280 starts unticked because URL messages are suppressed by default; ticking it stores the
// suppress value 0 and marks only that policy as set, so SuppressINFOMessages stays unset.
TEST_F(SettingsPagesTest, ShowUrlMessagesTickedSavesTheSuppressPolicyOff) {
  Open(kCodeMessages);
  EXPECT_EQ(Page()->GetCheck(1280), 0) << "URL messages are suppressed by default";
  EXPECT_EQ(Page()->GetCheck(1276), 1);
  Page()->ClickCheck(1280);
  Window()->Press(kSheetOk);
  const CorePolicy& policy = dialog->SheetChanges().Policy(PolicyId::SuppressURLMessages);
  EXPECT_EQ(dialog->SheetChanges().GetInt(PolicyId::SuppressURLMessages), 0);
  EXPECT_EQ(policy.set, 1);
  EXPECT_EQ(dialog->SheetChanges().Policy(PolicyId::SuppressINFOMessages).set, 0);
}

// The slider starts at 5; the value 8 survives a Cancel and a reopen, and OK then stores it and
// marks the policy as set.
TEST_F(SettingsPagesTest, AMovedSliderSurvivesAReloadAndIsSaved) {
  Open(kCodeMessages);
  EXPECT_EQ(Page()->GetValue(1217), 5);
  Page()->SetValue(1217, 8);
  // The page reads the slider on the Scroll event; SetValue alone is not seen.
  Page()->Fire(1217, DialogEvent::Scroll);
  Window()->Press(kSheetCancel);
  Open(kCodeMessages);
  EXPECT_EQ(Page()->GetValue(1217), 8);
  Window()->Press(kSheetOk);
  EXPECT_EQ(dialog->SheetChanges().GetInt(PolicyId::ErrorReportingLevel), 8);
  EXPECT_EQ(dialog->SheetChanges().Policy(PolicyId::ErrorReportingLevel).set, 1);
}

}  // namespace

namespace {

// Browsing picks the second file and the click on 1310 turns alwaysReloadPolicy from 1 to 0; Apply
// then loads the second file and stores both changes.
TEST_F(SettingsPagesTest, ApplyLoadsTheChosenDefaultPolicyFile) {
  const std::string first = PolicyFile("applied-first.pol");
  const std::string second = PolicyFile("applied-second.pol");
  Settings().useDefaultPolicy = 1;
  Settings().defaultPolicyFile = first;
  Settings().alwaysReloadPolicy = 1;
  dialog->SetPolicyFileName(first);
  Open(kCodePolicy);
  platform.fileAnswers.push_back({second});
  Page()->Fire(1126, DialogEvent::Click);
  Page()->ClickCheck(1310);
  Window()->Press(kSheetApply);
  EXPECT_EQ(dialog->GetPolicyFileName(), second);
  EXPECT_EQ(Settings().defaultPolicyFile, second);
  EXPECT_EQ(Settings().alwaysReloadPolicy, 0);
  EXPECT_EQ(dialog->IsPolicyFileLoaded(), 1);
}

}  // namespace

// The DDE list's last entry speaks the interface language, also once it changes while the
// page shows; the service chosen stays.
TEST_F(SettingsPagesTest, OtherServiceSpeaksTheInterfaceLanguage) {
  // The label of entry 6 follows the interface language; relabelling it must keep the chosen entry
  // 2.
  Open(kCodeViewer);
  ASSERT_EQ(Page()->GetItemCount(1286), 7);
  EXPECT_EQ(Page()->GetItemText(1286, 6), "Other");
  Page()->SetSelection(1286, 2);
  Page()->Fire(1286, DialogEvent::SelectionChange);
  const std::pair<int, const char*> others[] = {{kLanguageGerman, "Andere"},
                                                {kLanguageFrench, "Autre"}};
  for (const auto& [language, other] : others) {
    dialog->SetLanguage(language);
    // Both the dialog and the open settings sheet are told the language before the label is read.
    dialog->Sheets().GetSettingsSheet()->SetLanguage(language);
    EXPECT_EQ(Page()->GetItemText(1286, 6), other);
    EXPECT_EQ(Page()->GetSelection(1286), 2);
  }
  // Puts the dialog back to English after the loop.
  dialog->SetLanguage(kLanguageEnglish);
}
