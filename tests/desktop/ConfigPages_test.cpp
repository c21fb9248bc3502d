// The configuration-file pages on the headless backend: choosing a file, the recent lists,
// the scope of font tags, and creating and editing a link dictionary.
#include <string>

#include "DesktopFixture.h"
#include "app/MainDialogSheets.h"
#include "pages/ConfigPages.h"
#include "pages/OptionSheets.h"
#include "policy/CorePolicy.h"
#include "policy/FileControl.h"
#include "policy/PolicyTable.h"

namespace {

// Tests of the configuration sheet driven through the headless platform. The fixture builds the
// dialog, and a test may seed pending sheet changes before opening the sheet at the page a code
// selects. It then sets controls by id, fires their events and presses Apply or OK, and checks the
// sheet's FileControl and the recent-file lists. Scripts keyed by window id answer modal windows,
// and queued answers reply to file choosers in order.
enum : int {
  kCodeLinkDict = 21,
  kCodeSDF = 31,
  kCodeTDF = 42,
  kCodeTextSubs = 51,
  kEditorId = 231,
};

class ConfigPagesTest : public DesktopTest {
 protected:
  // The dialog is built before any test body runs, so SetPending and Open can use it at once.
  ConfigPagesTest() { MakeDialog(); }

  // This is null until Open has shown the sheet, and Page dereferences it, so Page is only usable
  // after Open.
  HeadlessSheet* Window() { return platform.FindSheet(kSheetConfigId); }
  HeadlessDialog* Page() { return Window()->ActivePage(); }
  FileControl& Changes() { return dialog->SheetChanges(); }
  void Open(int code) {
    ShowConfigurationFiles(*dialog, code);
    ASSERT_NE(Window(), nullptr);
  }
  // Changes the sheet starts from, kept because they are pending.
  void SetPending(PolicyId id, int value) {
    // Pending is marked first so the sheet starts from these changes. The value is written while
    // set is cleared to 0, so it is present in the changes without being marked as set.
    dialog->SetSheetChangesPending(1);
    static_cast<ScalarPolicy&>(Changes().Policy(id)).value = value;
    Changes().Policy(id).set = 0;
  }
};

TEST_F(ConfigPagesTest, ScopeOutsideItsRangeClearsTheRadiosAndSavesNothing) {
  // 7 matches none of the three scope radios (1745–1747), so every one stays unchecked, and Apply
  // must leave both the value and its set flag untouched.
  SetPending(PolicyId::ScopeForFontTags, 7);
  Open(kCodeSDF);
  for (int id : {1745, 1746, 1747})
    EXPECT_EQ(Page()->GetCheck(id), 0) << id;
  Window()->Press(kSheetApply);
  EXPECT_EQ(Changes().Policy(PolicyId::ScopeForFontTags).set, 0);
  EXPECT_EQ(Changes().GetInt(PolicyId::ScopeForFontTags), 7);
}

TEST_F(ConfigPagesTest, ChangingOnlyTheScopeSetsItAndLeavesTheStyleFile) {
  SetPending(PolicyId::ScopeForFontTags, 1);
  Open(kCodeSDF);
  // A pending scope of 1 checks 1745. Moving the check to 1747 and firing its click turns into a
  // stored scope of 3 after OK, with only the scope marked set.
  EXPECT_EQ(Page()->GetCheck(1745), 1);
  Page()->SetCheck(1745, 0);
  Page()->SetCheck(1747, 1);
  Page()->Fire(1747, DialogEvent::Click);
  Window()->Press(kSheetOk);
  EXPECT_EQ(Changes().GetInt(PolicyId::ScopeForFontTags), 3);
  EXPECT_EQ(Changes().Policy(PolicyId::ScopeForFontTags).set, 1);
  EXPECT_EQ(Changes().Policy(PolicyId::StyleFile).set, 0);
}

TEST_F(ConfigPagesTest, CancelledBrowseStillAdoptsTheShownName) {
  // The first recent slot is seeded so that adopting the typed name shifts this entry down to slot
  // 1.
  dialog->Settings().Recent(RecentList::TableDefinitionFile)[0] = "older.inc";
  Open(kCodeTDF);
  EXPECT_EQ(Page()->GetItemCount(1739), 1);
  Page()->SetText(1739, "tables.inc");
  Page()->Fire(1739, DialogEvent::EditChange);
  Page()->Fire(1740, DialogEvent::Click);  // no answer: cancelled
  // The file request is recorded even though nothing answers it, so the last request shows the
  // filter offered.
  EXPECT_EQ(platform.fileRequests.back().filter,
            "Include files (*.inc)|*.inc|All files (*.*)|*.*||");
  EXPECT_TRUE(Window()->IsEnabled(kSheetApply));
  EXPECT_EQ(dialog->Settings().Recent(RecentList::TableDefinitionFile)[0], "tables.inc");
  EXPECT_EQ(dialog->Settings().Recent(RecentList::TableDefinitionFile)[1], "older.inc");
  Window()->Press(kSheetOk);
  EXPECT_EQ(Changes().Policy(PolicyId::DefinitionsFile).set, 1);
  EXPECT_STREQ(Changes().GetText(PolicyId::DefinitionsFile).GetText(), "tables.inc");
}

TEST_F(ConfigPagesTest, AReloadReplacesAnEditedTextCommandNameOnly) {
  Open(kCodeTextSubs);
  Page()->SetText(1742, "edited.inc");
  Page()->Fire(1742, DialogEvent::EditChange);
  Window()->ClickTab(2);  // the table definitions page
  Page()->SetText(1739, "tables.inc");
  Page()->Fire(1739, DialogEvent::EditChange);
  // Reloading from the sheet changes keeps the typed table name but clears the edited text-command
  // name back to empty.
  dialog->Sheets().GetConfigSheet()->LoadPolicies(Changes());
  EXPECT_EQ(Page()->GetText(1739), "tables.inc");
  Window()->ClickTab(3);
  EXPECT_EQ(Page()->GetText(1742), "");
}

TEST_F(ConfigPagesTest, CreateNewWritesANewDictionaryAndOpensTheEditorOnIt) {
  const std::string name = Dir() + "new-links.inc";
  Open(kCodeLinkDict);
  EXPECT_FALSE(Page()->IsEnabled(1762)) << "nothing to edit without a name";
  int editors = 0;
  bool sheetHidden = false;
  // The editor opens over the sheet that opened it, which is hidden meanwhile.
  Window()->Move(120, 90);
  const WindowRect sheet = Window()->GetRect();
  WindowRect editor{};
  // This runs when the editor window opens modally. It counts openings, records whether the sheet
  // was hidden at that moment and keeps the editor's rectangle. Returning 2 closes the editor.
  platform.modalScripts[kEditorId] = [&](HeadlessDialog& window) {
    ++editors;
    sheetHidden = !Window()->IsShown();
    editor = window.GetRect();
    return 2;
  };
  // Create New (1793) takes this queued answer as the name of the file to write.
  platform.fileAnswers.push_back({name});
  Page()->Fire(1793, DialogEvent::Click);
  EXPECT_EQ(ReadBytes(name), "! New dictionary\n");
  EXPECT_EQ(editors, 1);
  EXPECT_TRUE(sheetHidden);
  // A tolerance of 1 allows for integer halving, e.g. a width of 301 gives a half of 150.
  EXPECT_NEAR(editor.left + editor.width / 2, sheet.left + sheet.width / 2, 1);
  EXPECT_NEAR(editor.top + editor.height / 2, sheet.top + sheet.height / 2, 1);
  EXPECT_TRUE(Window()->IsShown());
  EXPECT_TRUE(Page()->IsEnabled(1762));
  // The static open flag must be back to 0 once the modal editor has returned.
  EXPECT_EQ(LinkDictPage::IsEditorOpen(), 0);
}

TEST_F(ConfigPagesTest, CreateNewKeepsAnExistingFile) {
  const std::string existing =
      WriteText("links.inc", "Link definition: \"a\" = \"b\" + \"http://c/\"\n");
  Open(kCodeLinkDict);
  platform.modalScripts[kEditorId] = [](HeadlessDialog&) { return 2; };
  platform.fileAnswers.push_back({existing});
  Page()->Fire(1793, DialogEvent::Click);
  EXPECT_EQ(ReadBytes(existing), "Link definition: \"a\" = \"b\" + \"http://c/\"\n");
}

TEST_F(ConfigPagesTest, EditWhileTheEditorIsOpenDoesNothingAndThePageStays) {
  const std::string name = WriteText("open.inc", "! empty\n");
  Open(kCodeLinkDict);
  Page()->SetText(1098, name);
  Page()->Fire(1098, DialogEvent::EditChange);
  int editors = 0;
  bool tabChanged = true;
  HeadlessDialog* page = Page();
  platform.modalScripts[kEditorId] = [&](HeadlessDialog&) {
    ++editors;
    // Clicking Edit again from inside the open editor must not open a second editor, so the count
    // stays at 1.
    page->Fire(1762, DialogEvent::Click);
    // ClickTab returns false when the sheet refuses to change page.
    tabChanged = Window()->ClickTab(1);
    return 2;
  };
  page->Fire(1762, DialogEvent::Click);
  EXPECT_EQ(editors, 1);
  EXPECT_FALSE(tabChanged) << "the page is not left while the editor is open";
  EXPECT_EQ(Window()->GetActivePage(), 0);
}

TEST_F(ConfigPagesTest, SavingANewDictionaryNameLoadsIt) {
  const std::string name =
      WriteText("saved.inc", "Link definition: \"Kelvane\" = \"home\" + \"http://k/\"\n");
  Open(kCodeLinkDict);
  Page()->SetText(1098, name);
  // The name reaches the front of the link-dictionary recent list on KillFocus, not on EditChange.
  Page()->Fire(1098, DialogEvent::KillFocus);
  EXPECT_EQ(dialog->Settings().Recent(RecentList::LinkDictionaryFile)[0], name);
  Window()->Press(kSheetOk);
  EXPECT_EQ(Changes().Policy(PolicyId::LinkDictionaryFile).set, 1);
  EXPECT_STREQ(Changes().GetText(PolicyId::LinkDictionaryFile).GetText(), name.c_str());
}

}  // namespace
