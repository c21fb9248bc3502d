// The main dialog's menu commands on the headless backend: each sheet command reaches its
// sheet and page, the Settings toggles, the Language menu, tooltips across a language switch,
// the help and web links and Exit's question.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "DesktopFixture.h"
#include "app/MainDialogSheets.h"
#include "app/MainMenu.h"
#include "app/PolicyFileDialogs.h"
#include "lang/InterfaceTexts.h"
#include "lang/Messages.h"
#include "lang/ToolTips.h"
#include "pages/OptionSheets.h"
#include "policy/FileControl.h"

namespace {

class MainCommandsTest : public DesktopTest {
 protected:
  // The interface language is set to English before MakeDialog, so the dialog is made while
  // English is in force. The destructor sets English again, so a test that switches the language
  // through the menu leaves English for the next test.
  MainCommandsTest() {
    SelectInterfaceLanguage(kLanguageEnglish);
    MakeDialog();
  }
  ~MainCommandsTest() override { SelectInterfaceLanguage(kLanguageEnglish); }

  // Runs the main dialog with script as the user's actions; the dialog's result.
  int Run(const std::function<void(HeadlessDialog&)>& script) {
    // The script runs inside the main dialog's modal loop, and the lambda then returns 2. Run
    // hands back whatever RunModal returns. The entry for kDialogMain is replaced on each call, so
    // a test that calls Run twice runs its newest script.
    platform.modalScripts[kDialogMain] = [script](HeadlessDialog& window) {
      script(window);
      return 2;
    };
    return dialog->RunModal();
  }

  // The caption of the sheet's active tab; empty when the sheet has no window.
  std::string ActiveTab(int sheetId) {
    // A missing sheet and a hidden sheet both give an empty caption. An expected tab then fails
    // the comparison instead of dereferencing null.
    HeadlessSheet* sheet = platform.FindSheet(sheetId);
    if (sheet == nullptr || !sheet->IsShown())
      return {};
    return sheet->GetPageCaption(sheet->GetActivePage());
  }
};

// One row per command id. inMenu is what ChooseMenuCommand is expected to return; when it is
// false, the test sends the id to OnMenuCommand directly. sheetId and tab name the sheet and the
// caption of the page that must end up active.
struct SheetCommandCase {
  int command;
  bool inMenu;  // false: start-up removed the entry, or none carries the id
  int sheetId;
  const char* tab;
};

// The rows run in order within one run of the dialog, so each row checks a page switch from the
// state the row before left. For example, 32818 expects "Document details" right after 32819 left
// "File Generation", so that command must change the page and not just show the sheet.
constexpr SheetCommandCase kSheetCommandCases[] = {
    {32797, true, kSheetAnalysisId, "What to look for"},
    {32773, false, kSheetAnalysisId, "What to look for"},
    {32798, true, kSheetAnalysisId, "Analysis"},
    {32800, true, kSheetAnalysisId, "Bullets"},
    {32801, true, kSheetAnalysisId, "Contents List"},
    {32838, true, kSheetAnalysisId, "File structure"},
    {32799, true, kSheetAnalysisId, "Headings"},
    {32802, true, kSheetAnalysisId, "Pre-formatted text"},
    {32803, true, kSheetAnalysisId, "Table analysis"},
    {32774, false, kSheetOutputId, "Document details"},
    {32821, false, kSheetOutputId, "Document details"},
    {32816, false, kSheetOutputId, "Document details"},
    {32806, false, kSheetOutputId, "Document details"},
    {32826, false, kSheetOutputId, "Document details"},
    {32808, false, kSheetOutputId, "Document details"},
    {32809, false, kSheetOutputId, "Document details"},
    {32828, true, kSheetOutputId, "Document details"},
    {32832, true, kSheetOutputId, "File Generation"},
    {32819, false, kSheetOutputId, "File Generation"},
    {32818, false, kSheetOutputId, "Document details"},
    {32807, true, kSheetOutputId, "Fonts"},
    {32847, false, kSheetOutputId, "Document details"},
    {32810, true, kSheetOutputId, "Hyperlinks"},
    {32811, false, kSheetOutputId, "Document details"},
    {32827, false, kSheetOutputId, "Document details"},
    {32851, true, kSheetOutputId, "Make Help file"},
    {32839, false, kSheetOutputId, "Document details"},
    {32869, false, kSheetOutputId, "Document details"},
    {32868, false, kSheetOutputId, "Document details"},
    {32812, true, kSheetOutputId, "Preprocessor"},
    {32864, true, kSheetOutputId, "Formatting"},
    {32845, true, kSheetOutputId, "RTF Settings"},
    {32813, false, kSheetOutputId, "Document details"},
    {32814, false, kSheetOutputId, "Document details"},
    {32815, false, kSheetOutputId, "Document details"},
    {32860, false, kSheetConfigId, "Link Dictionary"},
    {32861, true, kSheetConfigId, "Link Dictionary"},
    {32859, true, kSheetConfigId, "Style Definition"},
    {32862, true, kSheetConfigId, "Table Definitions"},
    {32863, true, kSheetConfigId, "Text Commands"},
    {32796, true, kSheetSettingsId, "Drag'n'Drop"},
    {32823, true, kSheetSettingsId, "Documentation"},
    {32782, true, kSheetSettingsId, "Viewers"},
    {32824, true, kSheetSettingsId, "Messages"},
    {32822, true, kSheetSettingsId, "Policy files"},
};

// A command missing from the menu must still be handled when sent to OnMenuCommand. The closing
// check counts sheets: the table names four sheet ids, so exactly four sheets show that opening a
// sheet again reuses its window.
TEST_F(MainCommandsTest, EachSheetCommandOpensItsSheetOnItsPage) {
  Run([this](HeadlessDialog& window) {
    for (const SheetCommandCase& c : kSheetCommandCases) {
      SCOPED_TRACE(c.command);
      EXPECT_EQ(window.ChooseMenuCommand(c.command), c.inMenu);
      if (!c.inMenu) {
        EXPECT_TRUE(dialog->OnMenuCommand(c.command));
      }
      EXPECT_EQ(ActiveTab(c.sheetId), c.tab);
    }
  });
  // One sheet of each kind, however often it was opened.
  EXPECT_EQ(platform.sheets.size(), 4u);
}

TEST_F(MainCommandsTest, AnOpenSheetKeepsUnsavedChangesWhenOpenedAgain) {
  Run([this](HeadlessDialog& window) {
    // 32800 opens the analysis sheet on its Bullets page, so the active page is the one whose
    // first control is clicked.
    ASSERT_TRUE(window.ChooseMenuCommand(32800));
    HeadlessSheet* sheet = platform.FindSheet(kSheetAnalysisId);
    OptionPage& bullets = *dialog->Sheets().GetAnalysisSheet()->FindPage("BulletsPage");
    // The control taken is the first value in the page definition. The test relies on ClickCheck
    // accepting it, so that value must be a check box.
    const int id = bullets.Definition().values.front().controlId;
    EXPECT_TRUE(sheet->ActivePage()->ClickCheck(id));
    // Opening the same sheet through another command moves it to Table analysis. The click's
    // change flag still reads 1, which shows the sheet and its page were not made again.
    ASSERT_TRUE(window.ChooseMenuCommand(32803));
    EXPECT_EQ(bullets.IsChanged(id), 1);
    EXPECT_EQ(ActiveTab(kSheetAnalysisId), "Table analysis");
  });
}

TEST_F(MainCommandsTest, SettingsTogglesFlipTheSettingAndItsCheckMark) {
  ProgramSettings& settings = dialog->Settings();
  // Pointers to int members of ProgramSettings let one loop toggle four settings and read each
  // back.
  struct Case {
    int command;
    int ProgramSettings::*setting;
  };
  const Case cases[] = {
      {kCmdShowToolTips, &ProgramSettings::displayToolTips},
      {kCmdShowStatusDialog, &ProgramSettings::displayStatusDialog},
      {kCmdDisplayResults, &ProgramSettings::autoDdeUpdates},
      {kCmdRememberSettings, &ProgramSettings::rememberSettings},
  };
  Run([&](HeadlessDialog& window) {
    const Menu& bar = *window.GetMenuBar();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.command);
      // Each command is chosen twice, so the check works whatever value the setting starts with.
      // For example, a setting at 1 goes to 0 with its mark cleared, then back to 1 with its mark
      // set.
      const int before = settings.*c.setting;
      ASSERT_TRUE(window.ChooseMenuCommand(c.command));
      EXPECT_EQ(settings.*c.setting, before ? 0 : 1);
      EXPECT_EQ(bar.IsCommandChecked(c.command), before == 0);
      ASSERT_TRUE(window.ChooseMenuCommand(c.command));
      EXPECT_EQ(settings.*c.setting, before);
      EXPECT_EQ(bar.IsCommandChecked(c.command), before != 0);
    }
  });
}

// "Automatically view results" is the setting the dialog's own conversions read: its tick
// says whether the result is opened, and the Viewers page shows the same state.
TEST_F(MainCommandsTest, AutomaticallyViewResultsDecidesWhetherTheDialogsRunIsViewed) {
  const std::string input = WriteText("doc.txt", kSampleText);
  ProgramSettings& settings = dialog->Settings();
  // With a viewer command set, a ticked setting shows up as exactly one started process per
  // conversion.
  settings.viewRtfCommand = "/usr/bin/viewer";
  Run([&](HeadlessDialog& window) {
    const Menu& bar = *window.GetMenuBar();
    // The loop expects the setting to start off: the first choice ticks it and the second clears
    // it.
    for (const bool ticked : {true, false}) {
      SCOPED_TRACE(ticked);
      ASSERT_TRUE(window.ChooseMenuCommand(kCmdDisplayResults));
      EXPECT_EQ(bar.IsCommandChecked(kCmdDisplayResults), ticked);
      EXPECT_EQ(settings.autoDdeUpdates, ticked ? 1 : 0);
      // The process list is cleared and the last result removed, so each round counts only its own
      // viewer start, against a fresh output file.
      platform.processes.clear();
      std::filesystem::remove(folder.File("doc.rtf"));
      dialog->SetInputFile(input);
      ASSERT_EQ(dialog->RunConversion(), 1);
      EXPECT_EQ(platform.processes.size(), ticked ? 1u : 0u);
    }
  });
}

TEST_F(MainCommandsTest, TipOfTheDayCheckMarkFollowsTheSettingAfterTheTips) {
  ProgramSettings& settings = dialog->Settings();
  settings.showTipsOnStartup = 1;
  int tipsShown = 0;
  // The tips dialog's script clears showTipsOnStartup itself. The mark read afterwards must
  // therefore follow the setting as the tips left it, not a plain flip made by the command.
  platform.modalScripts[kDialogTips] = [&](HeadlessDialog&) {
    ++tipsShown;
    settings.showTipsOnStartup = 0;
    return 1;
  };
  Run([&](HeadlessDialog& window) {
    EXPECT_TRUE(window.GetMenuBar()->IsCommandChecked(kCmdTipOfTheDay));
    ASSERT_TRUE(window.ChooseMenuCommand(kCmdTipOfTheDay));
    EXPECT_FALSE(window.GetMenuBar()->IsCommandChecked(kCmdTipOfTheDay));
  });
  // Exactly one showing of the tips dialog is counted over the whole test.
  EXPECT_EQ(tipsShown, 1);
}

TEST_F(MainCommandsTest, TheLanguageInForceChangesNothing) {
  Run([this](HeadlessDialog& window) {
    Menu& bar = *window.GetMenuBar();
    ASSERT_TRUE(bar.IsCommandChecked(kCmdEnglish));
    // A mark out of step with the language shows whether the menu was touched.
    (void)bar.CheckCommand(kCmdEnglish, false);
    const int redraws = window.MenuRedraws();
    // Both the language already in force and kCmdOtherLanguage must leave the menu, its redraw
    // count and the language as they were.
    for (int command : {kCmdEnglish, kCmdOtherLanguage}) {
      SCOPED_TRACE(command);
      ASSERT_TRUE(window.ChooseMenuCommand(command));
      EXPECT_FALSE(bar.IsCommandChecked(kCmdEnglish));
      EXPECT_EQ(window.MenuRedraws(), redraws);
      EXPECT_EQ(dialog->GetLanguage(), kLanguageEnglish);
    }
  });
}

TEST_F(MainCommandsTest, BuiltInLanguagesSwitchAndCheckTheirEntry) {
  struct Case {
    int command;
    int language;
    const char* name;
  };
  // English comes last, so the run ends in the language the fixture started with. Each row also
  // checks the name stored in Settings().language.
  const Case cases[] = {
      {kCmdGerman, kLanguageGerman, "German"},   {kCmdDutch, kLanguageDutch, "Dutch"},
      {kCmdFrench, kLanguageFrench, "French"},   {kCmdItalian, kLanguageItalian, "Italian"},
      {kCmdSpanish, kLanguageSpanish, "Spanish"}, {kCmdPortuguese, kLanguagePortuguese, "Portuguese"},
      {kCmdSwedish, kLanguageSwedish, "Swedish"}, {kCmdRussian, kLanguageRussian, "Russian"},
      {kCmdEnglish, kLanguageEnglish, "English"},
  };
  Run([&](HeadlessDialog& window) {
    const Menu& bar = *window.GetMenuBar();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      ASSERT_TRUE(window.ChooseMenuCommand(c.command));
      EXPECT_EQ(dialog->GetLanguage(), c.language);
      EXPECT_EQ(dialog->Settings().language, c.name);
      EXPECT_TRUE(bar.IsCommandChecked(c.command));
      // Another entry must be unticked: Swedish when English is chosen, English for every other
      // row.
      EXPECT_FALSE(bar.IsCommandChecked(c.command == kCmdEnglish ? kCmdSwedish : kCmdEnglish));
    }
  });
}

TEST_F(MainCommandsTest, TooltipsFollowTheToggleAcrossALanguageSwitch) {
  dialog->Settings().displayToolTips = 1;
  Run([this](HeadlessDialog& window) {
    // 1015 and 1039 are used only as control ids whose tool texts are compared.
    ASSERT_TRUE(window.ChooseMenuCommand(32798));  // the analysis page of the analysis sheet
    HeadlessDialog* page = platform.FindSheet(kSheetAnalysisId)->ActivePage();
    constexpr int kConvert = 1015;
    constexpr int kPageControl = 1039;
    EXPECT_GT(window.ToolCount(), 0);
    EXPECT_GT(page->ToolCount(), 0);
    // GetToolTipText gives the text for the language in force, so the main window's tool must
    // match the current table.
    EXPECT_EQ(window.GetToolText(kConvert), GetToolTipText(kConvert));
    const std::string englishTip = window.GetToolText(kConvert);
    const std::string englishPageTip = page->GetToolText(kPageControl);

    // After the switch to German, the tool texts on both the main window and the open sheet page
    // must differ from the English ones saved above.
    ASSERT_TRUE(window.ChooseMenuCommand(kCmdGerman));
    EXPECT_NE(window.GetToolText(kConvert), englishTip);
    EXPECT_EQ(window.GetToolText(kConvert), GetToolTipText(kConvert));
    EXPECT_NE(page->GetToolText(kPageControl), englishPageTip);

    // Off: every tool goes, and a language switch brings none back.
    ASSERT_TRUE(window.ChooseMenuCommand(kCmdShowToolTips));
    EXPECT_EQ(window.ToolCount(), 0);
    EXPECT_EQ(page->ToolCount(), 0);
    ASSERT_TRUE(window.ChooseMenuCommand(kCmdEnglish));
    EXPECT_EQ(window.ToolCount(), 0);
    EXPECT_EQ(page->ToolCount(), 0);

    // On again: the tools return with the texts of the language now in force.
    ASSERT_TRUE(window.ChooseMenuCommand(kCmdShowToolTips));
    EXPECT_EQ(window.GetToolText(kConvert), englishTip);
    EXPECT_EQ(page->GetToolText(kPageControl), englishPageTip);
  });
}

TEST_F(MainCommandsTest, TooltipsOffAtTheStartShowNone) {
  dialog->Settings().displayToolTips = 0;
  Run([this](HeadlessDialog& window) {
    // The tooltip control exists even when tooltips start off; it simply holds no tools. A sheet
    // page opened afterwards also gets none.
    EXPECT_TRUE(window.HasToolTipControl());
    EXPECT_EQ(window.ToolCount(), 0);
    ASSERT_TRUE(window.ChooseMenuCommand(32798));
    EXPECT_EQ(platform.FindSheet(kSheetAnalysisId)->ActivePage()->ToolCount(), 0);
  });
}

TEST_F(MainCommandsTest, ExitAsksAboutPendingChangesWithNoAsDefault) {
  // Each row gives the pending flag, the queued message answers, the number of question boxes
  // expected, the number of save dialogs expected, and whether Exit ends the modal loop.
  struct Case {
    int pending;
    std::deque<int> answers;
    std::size_t questions;
    int saveDialogs;
    bool closes = true;
  };
  const Case cases[] = {
      {0, {}, 0, 0},
      {1, {}, 1, 0},  // unanswered: the default button, No
      {1, {kAnswerNo}, 1, 0},
      {1, {kAnswerYes}, 1, 1},
      {1, {kAnswerCancel}, 1, 0, false},  // the window stays open
  };
  for (const Case& c : cases) {
    // The trace value is pending times ten plus the number of answers, so pending 1 with one
    // queued answer traces as 11.
    SCOPED_TRACE(c.pending * 10 + static_cast<int>(c.answers.size()));
    int saveDialogs = 0;
    // saveDialogs is a new local in each round, so the save-dialog script is installed again each
    // time to capture the current variable by reference.
    platform.modalScripts[kDialogSavePolicies] = [&](HeadlessDialog&) {
      ++saveDialogs;
      return 2;
    };
    platform.messages.clear();
    platform.messageAnswers = c.answers;
    dialog->SetSheetChangesPending(c.pending);
    bool closed = false;
    // The main script reads IsInModalLoop straight after Exit. A loop still running means Exit
    // left the window open, as Cancel must.
    platform.modalScripts[kDialogMain] = [&closed](HeadlessDialog& window) {
      EXPECT_TRUE(window.ChooseMenuCommand(kCmdExit));
      closed = !window.IsInModalLoop();
      return 2;
    };
    (void)dialog->RunModal();
    EXPECT_EQ(closed, c.closes);
    ASSERT_EQ(platform.messages.size(), c.questions);
    EXPECT_EQ(saveDialogs, c.saveDialogs);
    // With nothing pending, Exit asks no question and there is no box to inspect.
    if (c.questions == 0)
      continue;
    const ShownMessage& question = platform.messages.front();
    // The question text is followed by "\n\r" and the policy-in-force line. No policy is loaded in
    // this test, so that line names the built-in policies.
    EXPECT_EQ(question.text, std::string(GetMessageText(kMsgSaveChangesQuestion)) +
                                 "\n\rPolicy in force: none loaded (built-in policies)");
    EXPECT_EQ(question.caption, GetMessageText(kMsgCaptionSaveChanges));
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(question.buttons, MessageButtons::YesNoCancelDefaultNo);
  }
}

TEST_F(MainCommandsTest, WebLinksCarryTheirQueries) {
  struct Case {
    int command;
    const char* part;
  };
  // 32786 appears twice, so two separate parts of one link's argument are checked.
  const Case cases[] = {
      {32786, "/doco/"},
      {32786, "?from=help"},
      {32835, "/doralith/?prod=oxv"},
      {32837, "/kelvane/?prod=kvl"},
      {32857, "/strivelle/?prod=zdt"},
      {32836, "/tessaway/index.html?prod=wqe"},
      {32834, "/?prod=nrv"},
      {32850, "/cgi-local/checkversion.pl?p=Kelvane&v="},
  };
  Run([&](HeadlessDialog& window) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.command);
      // The process list is cleared before each command, so each command must start exactly one
      // process. The program expected is /bin/true, and the argument must contain the part listed.
      platform.processes.clear();
      ASSERT_TRUE(window.ChooseMenuCommand(c.command));
      ASSERT_EQ(platform.processes.size(), 1u);
      EXPECT_EQ(platform.processes.front().program, "/bin/true");
      EXPECT_NE(platform.processes.front().argument.find(c.part), std::string::npos)
          << platform.processes.front().argument;
    }
  });
}

// Without a browser set or found, a web link says so and opens the Viewers page, where one
// is chosen; the version check goes no further.
TEST_F(MainCommandsTest, WebLinkWithoutABrowserOpensTheViewersPage) {
  // The settings command, the file-type table and the type commands are all cleared, so no browser
  // can be found by any of these routes.
  dialog->Settings().browserCommand.clear();
  platform.fileTypes.clear();
  platform.typeCommands.clear();
  Run([this](HeadlessDialog& window) {
    ASSERT_TRUE(window.ChooseMenuCommand(32850));
    ASSERT_FALSE(platform.messages.empty());
    EXPECT_EQ(platform.messages[0].text, GetMessageText(kMsgLocateBrowser));
    EXPECT_EQ(platform.messages[0].caption, GetMessageText(kMsgCaptionBrowserNotFound));
    // After the message, the settings sheet must be open on Viewers, and no process may have
    // started.
    EXPECT_EQ(ActiveTab(kSheetSettingsId), "Viewers");
    EXPECT_TRUE(platform.processes.empty());
  });
}

TEST_F(MainCommandsTest, MissingLocalDocumentationReportsAndOpensItsSettingsPage) {
  // The documentation path names a file that is never written. The message must name it, and the
  // settings sheet opens on Documentation.
  dialog->Settings().htmlDoco = Dir() + "no-such-manual.html";
  Run([this](HeadlessDialog& window) {
    ASSERT_TRUE(window.ChooseMenuCommand(32785));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].text.find("no-such-manual.html"), std::string::npos);
    EXPECT_EQ(platform.messages[0].caption, GetMessageText(kMsgCaptionFileLocation));
    EXPECT_EQ(ActiveTab(kSheetSettingsId), "Documentation");
    EXPECT_TRUE(platform.processes.empty());
  });
}

// The program's help is its HTML documentation: the local documentation command, Help >
// Contents, and F1 in the main dialog or in a sheet all open it.
TEST_F(MainCommandsTest, LocalDocumentationOpensInTheBrowser) {
  // The documentation file exists, so every way of asking must start one process whose argument
  // names it, with no message shown.
  dialog->Settings().htmlDoco = WriteText("manual.html", "<html></html>");
  const std::pair<const char*, std::function<void(HeadlessDialog&)>> asks[] = {
      {"HTML Documentation > Local", [](HeadlessDialog& w) { ASSERT_TRUE(w.ChooseMenuCommand(32785)); }},
      {"Help > Contents", [](HeadlessDialog& w) { ASSERT_TRUE(w.ChooseMenuCommand(32777)); }},
      {"F1 in the main dialog", [](HeadlessDialog& w) { (void)w.Fire(0, DialogEvent::HelpRequest); }},
      {"F1 in a sheet",
       [this](HeadlessDialog& w) {
         // F1 in a sheet needs a sheet first; 32803 opens the analysis sheet, which the lambda
         // then fires the help request on.
         ASSERT_TRUE(w.ChooseMenuCommand(32803));
         HeadlessSheet* sheet = platform.FindSheet(kSheetAnalysisId);
         ASSERT_NE(sheet, nullptr);
         (void)sheet->Fire(0, DialogEvent::HelpRequest);
       }},
  };
  // One run of the main dialog: its window keeps the script of its first run.
  Run([&](HeadlessDialog& window) {
    // Processes are cleared each round but messages are not, so a message shown in any round fails
    // every later round too.
    for (const auto& [name, ask] : asks) {
      SCOPED_TRACE(name);
      platform.processes.clear();
      ask(window);
      EXPECT_TRUE(platform.messages.empty());
      ASSERT_EQ(platform.processes.size(), 1u);
      EXPECT_NE(platform.processes[0].argument.find("manual.html"), std::string::npos);
    }
  });
}

TEST_F(MainCommandsTest, PolicyFileButtonLoadsOrKeepsTheOldName) {
  // Each click on 1506 takes the next queued chooser answer. A good file must fill field 1505, its
  // first list item and the dialog's policy file name, and the chooser must have been asked with
  // the policy-files filter.
  const std::string good = WriteText("good.pol", "Keep it simple: Yes\n");
  const std::string missing = Dir() + "missing.pol";
  Run([&](HeadlessDialog& window) {
    platform.fileAnswers.push_back({good});
    ASSERT_TRUE(window.Fire(1506, DialogEvent::Click));
    EXPECT_EQ(window.GetText(1505), good);
    EXPECT_EQ(dialog->GetPolicyFileName(), good);
    EXPECT_EQ(window.GetItemText(1505, 0), good);
    EXPECT_EQ(platform.fileRequests.back().filter, GetMessageText(kMsgFilterPolicyFiles));

    // A chosen file that cannot be loaded leaves the field with the name that was already there.
    platform.fileAnswers.push_back({missing});
    ASSERT_TRUE(window.Fire(1506, DialogEvent::Click));
    EXPECT_EQ(window.GetText(1505), good);
  });
}

TEST_F(MainCommandsTest, ChoosingAnUnloadablePolicyFileEmptiesTheField) {
  const std::string missing = Dir() + "gone.pol";
  // The first recent policy entry names a file that does not exist. Selecting list item 0 tries to
  // load it.
  dialog->Settings().Recent(RecentList::Policy)[0] = missing;
  Run([&](HeadlessDialog& window) {
    for (DialogEvent event : {DialogEvent::SelectionChange, DialogEvent::SelectionEnd}) {
      SCOPED_TRACE(static_cast<int>(event));
      // Pending changes are set to 1 before each event, so the 0 read afterwards shows that the
      // failed load cleared them in both the SelectionChange and SelectionEnd paths.
      dialog->SetSheetChangesPending(1);
      window.SetText(1505, "typed.pol");
      window.SetSelection(1505, 0);
      ASSERT_TRUE(window.Fire(1505, event));
      EXPECT_EQ(window.GetText(1505), "");
      EXPECT_EQ(dialog->GetPolicyFileName(), "");
      EXPECT_EQ(dialog->AreSheetChangesPending(), 0);
    }
  });
}

// Emptying the policy-file field unloads the policy file: the field stays empty, the line
// under it says the built-in policies are in force, and a later run uses none of the file
// (nor fails on its error).
TEST_F(MainCommandsTest, EmptyingThePolicyFieldUnloadsThePolicyFile) {
  // bad.pol holds a value that is not a number, yet after focus leaves the field the test expects
  // it to count as loaded.
  const std::string bad = WriteText("bad.pol", "Page Width: banana\n");
  const std::string input = WriteText("doc.txt", kSampleText);
  Run([&](HeadlessDialog& window) {
    window.SetText(1505, bad);
    ASSERT_TRUE(window.Fire(1505, DialogEvent::KillFocus));
    EXPECT_EQ(dialog->IsPolicyFileLoaded(), 1);
    EXPECT_EQ(window.GetText(kMainPolicyInForce), "Policy in force: bad.pol");

    // An empty field with focus leaving must unload the file and switch the status line to the
    // built-in policies.
    window.SetText(1505, "");
    ASSERT_TRUE(window.Fire(1505, DialogEvent::KillFocus));
    EXPECT_EQ(window.GetText(1505), "");
    EXPECT_EQ(dialog->GetPolicyFileName(), "");
    EXPECT_EQ(dialog->IsPolicyFileLoaded(), 0);
    EXPECT_EQ(window.GetText(kMainPolicyInForce), "Policy in force: none loaded (built-in policies)");

    // The conversion after unloading must succeed. StatusLines is printed only if it fails.
    window.SetText(1122, input);
    window.Fire(1122, DialogEvent::KillFocus);
    EXPECT_EQ(dialog->Convert(), 1) << StatusLines();
  });
}

TEST_F(MainCommandsTest, ResetClearsTheSheetsChangeFlags) {
  Run([this](HeadlessDialog& window) {
    // 32800 opens the Bullets page. Its first control is clicked to raise a change flag, which the
    // reset command 32781 must clear.
    ASSERT_TRUE(window.ChooseMenuCommand(32800));
    OptionPage& bullets = *dialog->Sheets().GetAnalysisSheet()->FindPage("BulletsPage");
    const int id = bullets.Definition().values.front().controlId;
    EXPECT_TRUE(platform.FindSheet(kSheetAnalysisId)->ActivePage()->ClickCheck(id));
    ASSERT_EQ(bullets.IsChanged(id), 1);
    ASSERT_TRUE(window.ChooseMenuCommand(32781));
    EXPECT_EQ(bullets.IsChanged(id), 0);
  });
}

// Reset, by its button or its menu command, puts the policies back to their defaults and
// keeps the names the user typed, also while the cursor still stands in their field.
TEST_F(MainCommandsTest, ResetKeepsTheTypedNames) {
  // The input name is only a path and no file is written, because Reset must keep the text as
  // typed without checking it.
  const std::string input = folder.File("typed.txt");
  // Both rounds use the same dialog: the button 1520 first, then the menu command, each after
  // typing into 1122 and 1080 with no focus loss.
  for (const bool button : {true, false}) {
    SCOPED_TRACE(button ? "button" : "menu");
    Run([&](HeadlessDialog& window) {
      window.SetText(1122, input);
      window.SetText(1080, "typed-output.rtf");
      if (button)
        EXPECT_TRUE(window.Fire(1520, DialogEvent::Click));
      else
        ASSERT_TRUE(window.ChooseMenuCommand(32781));
      EXPECT_EQ(window.GetText(1122), input);
      EXPECT_EQ(window.GetText(1080), "typed-output.rtf");
    });
  }
}

TEST_F(MainCommandsTest, LoadPolicyFileCommandPutsTheLoadedNameInTheField) {
  const std::string good = WriteText("chosen.pol", "Keep it simple: Yes\n");
  // The menu command and 32831 must both open the policy-file dialog.
  for (int command : {static_cast<int>(kCmdLoadPolicyFile), 32831}) {
    SCOPED_TRACE(command);
    // The name is cleared before each round, so the second round cannot pass on the first round's
    // result.
    dialog->SetPolicyFileName("");
    // The options dialog's script types the name into its combo, lets focus leave so it loads, and
    // returns 1. The main field and its first list item must then hold that name.
    platform.modalScripts[kDialogPolicyFile] = [&](HeadlessDialog& options) {
      options.SetText(kPolicyFileCombo, good);
      EXPECT_TRUE(options.Fire(kPolicyFileCombo, DialogEvent::KillFocus));
      return 1;
    };
    Run([&](HeadlessDialog& window) {
      ASSERT_TRUE(window.ChooseMenuCommand(command));
      EXPECT_EQ(window.GetText(1505), good);
      EXPECT_EQ(window.GetItemText(1505, 0), good);
    });
  }
}

TEST_F(MainCommandsTest, ReloadAndReanalyseSayDone) {
  const std::string policy = WriteText("reload.pol", "Keep it simple: Yes\n");
  const std::string input = WriteText("reanalyse.txt", kSampleText);
  // The policy file is set up front, so reload (32830) has a file to load again.
  dialog->SetPolicyFileName(policy);
  Run([&](HeadlessDialog& window) {
    ASSERT_TRUE(window.ChooseMenuCommand(32830));
    ASSERT_FALSE(platform.messages.empty());
    EXPECT_EQ(platform.messages.back().text, GetMessageText(kMsgReloadDone));
    EXPECT_EQ(platform.messages.back().caption, GetMessageText(kMsgCaptionReloadPolicies));

    // The input is typed without a focus loss. Reanalyse (32789) must still use it, mark the
    // dialog as converted once, and leave the wait-cursor depth at 0.
    window.SetText(1122, input);
    ASSERT_TRUE(window.ChooseMenuCommand(32789));
    EXPECT_EQ(platform.messages.back().text, GetMessageText(kMsgReanalyseDone));
    EXPECT_EQ(platform.messages.back().caption, GetMessageText(kMsgCaptionReanalyse));
    EXPECT_EQ(dialog->IsConvertedOnce(), 1);
    EXPECT_EQ(platform.waitCursorDepth, 0);
  });
}

}  // namespace
