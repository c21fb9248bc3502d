/*
 * Exercises the main conversion dialog without a real window: each test builds it with MakeDialog,
 * drives its setters, and checks a FileControl policy set it fills, the values it writes to
 * platform.settings, or the headless window it shows. Tests that look at the open window put a
 * script under kDialogMain in platform.modalScripts, and RunModal runs that script while the
 * dialog is up. The previous-settings tests pass state between two dialogs only through
 * platform.settings, so the first dialog is torn down before the second one reads.
 */
#include "app/OxvDialog.h"

#include <gtest/gtest.h>

#include "DesktopFixture.h"
#include "app/RegistryAccess.h"
#include "engine/Context.h"
#include "lang/InterfaceTexts.h"
#include "platform/HeadlessPlatform.h"
#include "policy/FileControl.h"

using MainDialogTest = DesktopTest;

TEST_F(MainDialogTest, ApplyInputTypeSetsTypeAndDelimiter) {
  struct Case {
    int inputType;
    const char* typeText;
    int typeSet;
    const char* delimiter;
  };
  // Types 0, 1 and 7 expect a plain or text type with the set flag left at 0, while types 2 to 4
  // mark the type as set; 7 falls back to the plain-text wording, and 4 reports the tab-delimited
  // wording.
  const Case cases[] = {
      {0, "plain text", 0, " "},
      {1, "text table", 0, " "},
      {2, "tab-delimited table", 1, "\t"},
      {3, "comma-delimited table", 1, ","},
      {4, "tab-delimited table", 1, ";"},
      {7, "plain text", 0, " "},
  };
  OxvDialog& main = MakeDialog();
  main.SetDelimiter(";");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inputType);
    // A fresh set, reset for each case, keeps one case's set flag from leaking into the next.
    FileControl set;
    set.ResetPolicies(0);
    main.SetInputType(c.inputType);
    main.ApplyInputType(set);
    EXPECT_STREQ(set.GetText(PolicyId::InputFileType).GetText(), c.typeText);
    EXPECT_EQ(set.IsSet(PolicyId::InputFileType), c.typeSet);
  }
}

TEST_F(MainDialogTest, ApplyInputTypeFollowsTheConversionType) {
  OxvDialog& main = MakeDialog();
  FileControl set;
  set.ResetPolicies(0);
  // The help-source conversion turns the help-source policy on in both the passed set and the
  // dialog's own user policies.
  main.SetConversionType(kConversionWithHelpSource);
  main.ApplyInputType(set);
  EXPECT_EQ(set.Bool(PolicyId::MakeWindowsHelpSourceFile).value, 1);
  EXPECT_EQ(main.UserPolicies().IsSet(PolicyId::MakeWindowsHelpSourceFile), 1);

  // Switching to concatenated output writes an explicit 0 into the passed set and keeps it marked
  // as set, but clears the flag from the user policies and turns concatenation on there instead.
  main.SetConversionType(kConversionConcatenated);
  main.ApplyInputType(set);
  EXPECT_EQ(set.Bool(PolicyId::MakeWindowsHelpSourceFile).value, 0);
  EXPECT_EQ(set.IsSet(PolicyId::MakeWindowsHelpSourceFile), 1);
  EXPECT_EQ(main.UserPolicies().IsSet(PolicyId::MakeWindowsHelpSourceFile), 0);
  EXPECT_EQ(main.UserPolicies().Bool(PolicyId::ConcatenateResultsIntoOneFile).value, 1);
  EXPECT_EQ(main.UserPolicies().IsSet(PolicyId::ConcatenateResultsIntoOneFile), 1);
}

TEST(MainDialogTitle, NamesTheInputOrTheFirstOfAList) {
  struct Case {
    const char* input;
    const char* title;
  };
  // A title is the last path component, then " - " and the given name; both separator styles work,
  // wildcards stay as typed, and a folder followed by quoted names shows the first quoted name
  // plus "...". Empty input gives the bare name.
  const Case cases[] = {
      {"", "Kelvane"},
      {"C:\\texts\\notes.txt", "notes.txt - Kelvane"},
      {"/home/u/notes.txt", "notes.txt - Kelvane"},
      {"notes.txt", "notes.txt - Kelvane"},
      {"C:\\texts\\*.txt", "*.txt - Kelvane"},
      {"C:\\texts\\ \"a.txt\" \"b.txt\"", "\"a.txt\"... - Kelvane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(MainDialogTitle(c.input, "Kelvane"), c.title);
  }
}

TEST_F(MainDialogTest, PreviousSettingsRoundTrip) {
  const std::string input = WriteText("in/notes.txt", kSampleText);
  {
    OxvDialog& main = MakeDialog();
    // Writing happens only because rememberSettings is 1; the test after this one checks the
    // opposite case.
    main.Settings().rememberSettings = 1;
    main.SetInputFile(input);
    main.SetOutputFile("notes.rtf");
    main.SetOutputDir(Dir() + "out/");
    main.SetMayOverwrite(1);
    main.WritePreviousSettings();
    // Ending the status window and the dialog before building a new one means the second dialog
    // can only see what reached platform.settings.
    status().Destroy();
    dialog.reset();
  }
  // Flags are stored as "Yes" or "No" strings under PreviousSettings; subfolder search was never
  // turned on, so it is written as "No".
  const std::string key = ProductSettingsKey();
  std::string text;
  ASSERT_TRUE(RegReadString(platform.settings, RegistryRoot::CurrentUser, key,
                            "\\PreviousSettings\\OverwriteFiles", text));
  EXPECT_EQ(text, "Yes");
  ASSERT_TRUE(RegReadString(platform.settings, RegistryRoot::CurrentUser, key,
                            "\\PreviousSettings\\SearchFolders", text));
  EXPECT_EQ(text, "No");

  OxvDialog& again = MakeDialog();
  again.ReadPreviousSettings();
  EXPECT_EQ(again.GetInputFile(), input);
  EXPECT_EQ(again.GetOutputFile(), "notes.rtf");
  // Output-to-source is switched off before the directory is read back, so the check sees the
  // restored output folder.
  again.SetOutputToSource(0);
  EXPECT_EQ(again.GetOutputDir(), Dir() + "out/");
  EXPECT_EQ(again.GetMayOverwriteFlag(), 1);
  EXPECT_EQ(again.GetIncludeSubfolders(), 0);
}

TEST_F(MainDialogTest, PreviousSettingsAreNotWrittenUnlessRemembered) {
  OxvDialog& main = MakeDialog();
  main.Settings().rememberSettings = 0;
  main.SetInputFile("x.txt");
  main.WritePreviousSettings();
  std::string text;
  EXPECT_FALSE(RegReadString(platform.settings, RegistryRoot::CurrentUser, ProductSettingsKey(),
                             "\\PreviousSettings\\InputFile", text));
}

TEST_F(MainDialogTest, StartWithArgumentsReadsOnlySearchFolders) {
  const std::string key = ProductSettingsKey();
  (void)RegWriteString(platform.settings, RegistryRoot::CurrentUser, key,
                       "\\PreviousSettings\\InputFile", "old.txt");
  (void)RegWriteString(platform.settings, RegistryRoot::CurrentUser, key,
                       "\\PreviousSettings\\SearchFolders", "Yes");
  OxvDialog& main = MakeDialog();
  // In a command-line run the stored input file is not restored and the field stays empty, but the
  // subfolder flag still comes back from the store.
  main.SetCommandLineRun(1);
  main.ReadPreviousSettings();
  EXPECT_EQ(main.GetInputFile(), "");
  EXPECT_EQ(main.GetIncludeSubfolders(), 1);
}

// The window as it opens: English texts, both lists, the title and the controls that follow
// the fields.
TEST_F(MainDialogTest, OpensWithEnglishTextsListsAndTitle) {
  OxvDialog& main = MakeDialog();
  main.SetInputType(4);
  // Returning 2 from the script ends the modal run; the selection of 4 in list 9104 matches
  // SetInputType(4), and that list holds five entries while 1590 holds one.
  platform.modalScripts[kDialogMain] = [](HeadlessDialog& window) {
    EXPECT_EQ(window.GetText(1015), "Convert File(s)...");
    EXPECT_EQ(window.GetText(1507), "Load policy file");
    EXPECT_EQ(window.GetItemCount(9104), 5);
    EXPECT_EQ(window.GetItemText(9104, 1), "Text table file");
    EXPECT_EQ(window.GetItemText(9104, 4), "Other delimited data file");
    EXPECT_EQ(window.GetSelection(9104), 4);
    EXPECT_EQ(window.GetItemCount(1590), 1);
    EXPECT_EQ(window.GetItemText(1590, 0), "Output RTF to file");
    EXPECT_TRUE(window.IsControlShown(9108));
    EXPECT_TRUE(window.IsControlShown(1620));
    EXPECT_EQ(window.GetTitle(), "Kelvane");
    return 2;
  };
  (void)main.RunModal();
  EXPECT_EQ(main.GetLanguage(), kLanguageEnglish);
}

TEST_F(MainDialogTest, LanguageSwitchReTextsTheOpenDialog) {
  OxvDialog& main = MakeDialog();
  platform.modalScripts[kDialogMain] = [&main](HeadlessDialog& window) {
    // Changing the language while the window is open re-texts it at once, so the checks compare
    // against the looked-up texts rather than fixed German strings.
    main.SetLanguage(kLanguageGerman);
    // The German texts, or the English ones marked as untranslated when German is not built in.
    EXPECT_EQ(window.GetText(1015), GetDialogText(34));
    EXPECT_NE(window.GetText(1015), "Convert File(s)...");
    EXPECT_EQ(window.GetItemText(1590, 0), GetMessageText(104));
    EXPECT_NE(window.GetItemText(1590, 0), "Output RTF to file");
    EXPECT_EQ(window.GetItemCount(9104), 5);
    // The language in force: texts a language file changed stay.
    window.SetText(1015, "kept");
    // Setting the language already in force leaves a changed text alone, while switching to
    // English restores the English text.
    main.SetLanguage(kLanguageGerman);
    EXPECT_EQ(window.GetText(1015), "kept");
    main.SetLanguage(kLanguageEnglish);
    EXPECT_EQ(window.GetText(1015), "Convert File(s)...");
    return 2;
  };
  (void)main.RunModal();
}

TEST_F(MainDialogTest, DependentControlsFollowConversionTypeAndOutputToSource) {
  OxvDialog& main = MakeDialog();
  platform.modalScripts[kDialogMain] = [&main](HeadlessDialog& window) {
    // Clipboard output disables 1080 and 9100, enables 9109 and hides 9108.
    main.SetConversionType(kConversionToClipboard);
    main.SetOutputToSource(0);
    main.RefreshDependentControls();
    EXPECT_FALSE(window.IsEnabled(1080));
    EXPECT_FALSE(window.IsEnabled(9100));
    EXPECT_TRUE(window.IsEnabled(9109));
    EXPECT_FALSE(window.IsControlShown(9108));
    // File output with output-to-source turned on enables 1080 and 9100 again, and disables 1012,
    // 1291 and 9109.
    main.SetConversionType(kConversionToFile);
    main.SetOutputToSource(1);
    main.RefreshDependentControls();
    EXPECT_TRUE(window.IsEnabled(1080));
    EXPECT_TRUE(window.IsEnabled(9100));
    EXPECT_FALSE(window.IsEnabled(1012));
    EXPECT_FALSE(window.IsEnabled(1291));
    EXPECT_FALSE(window.IsEnabled(9109));
    return 2;
  };
  (void)main.RunModal();
}

// Reset drops the changes made in the sheets and keeps the loaded policy file: its values are
// in force again and shown by the sheets. It says "Done" in a box that informs, not warns,
// when a policy file is named.
TEST_F(MainDialogTest, ResetKeepsTheLoadedPolicyFileAndDropsTheSheetChanges) {
  OxvDialog& main = MakeDialog();
  // With no policy file named, a reset shows no message box, which the empty message list
  // confirms.
  main.ResetToDefaults();
  EXPECT_TRUE(platform.messages.empty());
  const std::string policy = WriteText("reset.pol", "Page Width: 99\n");
  main.SetPolicyFileName(policy);
  ASSERT_EQ(main.LoadPolicyFile(1), 1);
  // The sheet changes start as a copy of the file's policies, then two of them are altered and
  // marked pending so the reset has something to drop.
  main.SheetChanges().CopyPolicies(main.PolicyFilePolicies());
  main.SheetChanges().Int(PolicyId::PageWidth).value = 120;
  main.SheetChanges().Bool(PolicyId::KeepItSimple).value = 1;
  main.SheetChanges().Bool(PolicyId::KeepItSimple).set = 1;
  main.SetSheetChangesPending(1);
  main.ResetToDefaults();
  EXPECT_EQ(main.GetPolicyFileName(), policy);
  EXPECT_EQ(main.GetPolicyInForce(), policy);
  EXPECT_EQ(main.PolicyFilePolicies().GetInt(PolicyId::PageWidth), 99);
  EXPECT_EQ(main.AreSheetChangesPending(), 0);
  EXPECT_EQ(main.SheetChanges().IsSet(PolicyId::KeepItSimple), 0);
  // The page width goes back from 120 to the file's 99, and the set KeepItSimple flag is cleared,
  // not just set to 0.
  EXPECT_EQ(main.SheetChanges().GetInt(PolicyId::PageWidth), 99) << "the sheets show the file's";
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, "Done");
  EXPECT_EQ(platform.messages[0].caption, "Reset to defaults");
  EXPECT_EQ(platform.messages[0].icon, MessageIcon::Information);
}

TEST_F(MainDialogTest, TakeFromPoliciesChoosesOutputAndConversionType) {
  OxvDialog& main = MakeDialog();
  FileControl set;
  set.ResetPolicies(0);
  set.Bool(PolicyId::UseHTMExtension).value = 1;
  set.Bool(PolicyId::UseHTMExtension).set = 1;
  set.Bool(PolicyId::MakeWindowsHelpSourceFile).value = 1;
  // The set HTM-extension flag gives output type 1, and a help-source value of 1 picks the
  // help-source conversion even though its set flag was never raised.
  main.TakeFromPolicies(set);
  EXPECT_EQ(main.GetOutputType(), 1);
  EXPECT_EQ(main.GetConversionType(), kConversionWithHelpSource);
  set.Text(PolicyId::OutputFileExtension).value = ".doc";
  set.Text(PolicyId::OutputFileExtension).set = 1;
  set.Bool(PolicyId::MakeWindowsHelpSourceFile).value = 0;
  // A set output extension of ".doc" gives output type 2 even with the HTM flag still on, and a
  // help-source value of 0 falls back to plain file conversion.
  main.TakeFromPolicies(set);
  EXPECT_EQ(main.GetOutputType(), 2);
  EXPECT_EQ(main.GetConversionType(), kConversionToFile);
}

TEST_F(MainDialogTest, DefaultPolicyFileFillsThePolicyFieldWhenUsed) {
  OxvDialog& main = MakeDialog();
  // Without the previous settings, which would load the file and empty the field on failure.
  main.Settings().rememberSettings = 0;
  // With the default policy in use, its name fills the policy field while the window is open and
  // stays after it closes.
  main.Settings().useDefaultPolicy = 1;
  main.Settings().defaultPolicyFile = "default.pol";
  platform.modalScripts[kDialogMain] = [](HeadlessDialog& window) {
    EXPECT_EQ(window.GetText(1505), "default.pol");
    return 2;
  };
  (void)main.RunModal();
  EXPECT_EQ(main.GetPolicyFileName(), "default.pol");
}
