// The pages of the analysis sheet on the headless backend: their policy keys, value mappings,
// records, enable rules, mirrored switches, the heading-level dialogs and a round trip of
// every control of every page.
#include <functional>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "app/MainDialogSheets.h"
#include "lang/InterfaceTexts.h"
#include "lang/ToolTips.h"
#include "pages/HeadingDialogs.h"
#include "pages/OptionSheets.h"
#include "pages/PageDefinitions.h"
#include "platform/DialogTemplate.h"
#include "policy/CorePolicy.h"
#include "policy/FileControl.h"
#include "policy/HeadDetails.h"
#include "policy/PolicyTable.h"
#include "policy/TableAnalysisPolicies.h"

namespace {

// The tab of each page of the analysis sheet.
enum AnalysisTab : int {
  // Tab indices follow the order of kPages, so kPages[tab] is the definition of the page shown at
  // that tab. The round-trip test relies on this when it walks tabs 0 to 7.
  kTabLookFor = 0,
  kTabAnalysis = 1,
  kTabBullets = 2,
  kTabContents = 3,
  kTabFileStruct = 4,
  kTabHeading = 5,
  kTabPreFormat = 6,
  kTabTables = 7,
};

// Indexed by AnalysisTab, with eight entries, one per tab, in tab order. kTabAnalPage is the page
// of the tables tab.
const PageDefinition* const kPages[] = {&kLookForPage,    &kAnalysisPage,  &kBulletsPage,
                                        &kContentsPage,   &kFileStructPage, &kHeadingPage,
                                        &kPreFormatPage,  &kTabAnalPage};

// Each test starts with the main dialog made by the constructor. Set() is the FileControl the
// sheet loads from and saves into, so a check on Set() after Apply or OK reads what the pages
// wrote.
class AnalysisPagesTest : public DesktopTest {
 protected:
  AnalysisPagesTest() { MakeDialog(); }

  // The same set is returned on each call, so a reference taken before Apply sees the values saved
  // by it.
  FileControl& Set() { return dialog->SheetChanges(); }
  // The set's values as the sheet loads them.
  void Pending() { dialog->SetSheetChangesPending(1); }
  // The sheet loads the set as it stands (opening it applies the main dialog's derived
  // defaults first).
  void Reload() { Sheet().LoadPolicies(Set()); }
  // Finds the sheet on the headless platform by its id. Tests open the sheet through Open or
  // ShowAnalysisPolicies before they use this.
  HeadlessSheet* Window() { return platform.FindSheet(kSheetAnalysisId); }
  SheetAnalysis& Sheet() { return *dialog->Sheets().GetAnalysisSheet(); }
  OptionPage& Page(std::string_view name) { return *Sheet().FindPage(name); }
  // Shows the sheet, clicks the given tab and returns the page that is then active. A failed click
  // is only an EXPECT failure, so the page returned is whichever one is active.
  HeadlessDialog* Open(int tab) {
    ShowAnalysisPolicies(*dialog, 0);
    EXPECT_TRUE(Window()->ClickTab(tab));
    return Window()->ActivePage();
  }
  // Sends the whole sequence a user's typing produces (focus, new text, edit change, lost focus),
  // so the page handles the text as it would from a keyboard.
  void Type(HeadlessDialog* page, int id, const std::string& text) {
    page->SetFocus(id);
    page->SetText(id, text);
    page->Fire(id, DialogEvent::EditChange);
    page->Fire(id, DialogEvent::KillFocus);
  }
  // Pressing Apply writes the changed pages into Set() and keeps the sheet open.
  void Apply() { Window()->Press(kSheetApply); }
  // A value of the loaded set, set explicitly so no derived default replaces it.
  static void Given(ScalarPolicy& policy, int value) {
    policy.value = value;
    policy.set = 1;
  }
};

// Maps each way a page shows a value to the policy kind it must bind to. Check boxes and radio
// pairs map to Bool, each numeric edit and the slider to Int, text edits to Text, and the drop
// list to Align.
PolicyKind ExpectedKind(PageValueKind kind) {
  switch (kind) {
    case PageValueKind::Check:
    case PageValueKind::InvertedCheck:
    case PageValueKind::Radio:
    case PageValueKind::RadioFirstYes:
      return PolicyKind::Bool;
    case PageValueKind::Number:
    case PageValueKind::NumberUnset:
    case PageValueKind::NumberFloored:
    case PageValueKind::Slider:
      return PolicyKind::Int;
    case PageValueKind::Text:
      return PolicyKind::Text;
    case PageValueKind::DropList:
      return PolicyKind::Align;
  }
  // Reached only by a kind outside the enumerators, since the switch covers each of them.
  return PolicyKind::Int;
}

// The registry's kind of a value's key: the set's own policies or the table policies.
PolicyKind RegisteredKind(const PageValue& value) {
  // A value flagged kValueTablePolicy names a key of the table-policy registry. Any other value is
  // looked up among the main policy rows.
  if (!(value.flags & kValueTablePolicy))
    return FindPolicyRow(value.policyKey)->kind;
  // A linear search for the row whose key matches.
  for (const TablePolicyRow& row : TablePolicyRows()) {
    if (row.key == value.policyKey)
      return row.kind;
  }
  // An unknown table key fails the test, and the function still returns, so the caller's
  // comparison runs.
  ADD_FAILURE() << "no table policy " << value.policyKey;
  return PolicyKind::Int;
}

// For each page value that has a key, the set must hold a policy under that key. The registry's
// kind for it must also match the kind the page's control implies. Values with an empty key are
// left out.
TEST_F(AnalysisPagesTest, EveryKeyResolvesToAPolicyOfTheKindThePageExpects) {
  for (const PageDefinition* page : kPages) {
    for (const PageValue& value : page->values) {
      if (value.policyKey.empty())
        continue;
      SCOPED_TRACE(std::string(page->className) + ": " + std::string(value.policyKey));
      const CorePolicy* policy = FindValuePolicy(Set(), value);
      ASSERT_NE(policy, nullptr);
      EXPECT_EQ(policy->key.GetText(), value.policyKey);
      EXPECT_EQ(RegisteredKind(value), ExpectedKind(value.kind));
    }
  }
}

// Needs no dialog. It checks each page definition against its own dialog template: each value's
// control id must be present, and its kind must fit. Numeric edits must also carry kControlNumber.
TEST(AnalysisPageDefinitions, EveryValueIsAControlOfItsTemplateOfAFittingKind) {
  for (const PageDefinition* page : kPages) {
    for (const PageValue& value : page->values) {
      SCOPED_TRACE(::testing::Message() << page->className << " " << value.controlId);
      const ControlTemplate* found = nullptr;
      for (const ControlTemplate& control : page->dialog->controls) {
        // There is no break, so if two controls shared an id, the last one is the one checked.
        if (control.id == value.controlId)
          found = &control;
      }
      ASSERT_NE(found, nullptr);
      switch (value.kind) {
        case PageValueKind::Check:
        case PageValueKind::InvertedCheck: EXPECT_EQ(found->kind, ControlKind::CheckBox); break;
        case PageValueKind::Radio:
        case PageValueKind::RadioFirstYes: EXPECT_EQ(found->kind, ControlKind::Radio); break;
        case PageValueKind::Number:
        case PageValueKind::NumberUnset:
        case PageValueKind::NumberFloored:
          EXPECT_EQ(found->kind, ControlKind::Edit);
          EXPECT_NE(found->flags & kControlNumber, 0u);
          break;
        case PageValueKind::Text: EXPECT_EQ(found->kind, ControlKind::Edit); break;
        case PageValueKind::Slider: EXPECT_EQ(found->kind, ControlKind::Slider); break;
        case PageValueKind::DropList: EXPECT_EQ(found->kind, ControlKind::DropList); break;
      }
    }
  }
}

// ---- AnalysisPage ----

struct IndentCase {
  const char* text;
  int count;
  std::vector<int> positions;  // the six slots
};
// Reading the cases: "4 8 x 12" keeps 4 and 8, leaves the slot of the word that is no number at -1
// and puts 12 in the fourth slot, counting four words. Eight words keep only the first six. Runs
// of blanks just separate words. An empty text counts zero. In every case -1 marks an empty slot.
const IndentCase kIndentCases[] = {
    {"4 8 x 12", 4, {4, 8, -1, 12, -1, -1}},
    {"1 2 3 4 5 6 7 8", 6, {1, 2, 3, 4, 5, 6}},
    {"  10   20 ", 2, {10, 20, -1, -1, -1, -1}},
    {"", 0, {-1, -1, -1, -1, -1, -1}},
};

// The sheet is cancelled at the end of each pass, so the next pass opens it afresh on the record
// that the last Apply wrote.
TEST_F(AnalysisPagesTest, IndentationPositionsSaveUpToSixWords) {
  for (const IndentCase& c : kIndentCases) {
    SCOPED_TRACE(c.text);
    HeadlessDialog* page = Open(kTabAnalysis);
    // Control 2022 is the field whose text this record holds.
    Type(page, 2022, c.text);
    Apply();
    const FileControl::IndentPositions& record = Set().GetIndentPositions();
    EXPECT_EQ(record.count, c.count);
    EXPECT_EQ(std::vector<int>(record.positions, record.positions + 6), c.positions);
    EXPECT_EQ(record.present, 1);
    // Even an empty text marks the record present and explicitly set.
    EXPECT_EQ(record.setExplicitly, 1);
    Window()->Press(kSheetCancel);
  }
}

// Loading writes each of the first count positions followed by a blank, so three positions show
// with a trailing blank.
TEST_F(AnalysisPagesTest, IndentationPositionsShowEachFollowedByABlank) {
  FileControl::IndentPositions& record = Set().GetIndentPositions();
  record.count = 3;
  record.positions[0] = 4;
  record.positions[1] = 8;
  record.positions[2] = 16;
  // Pending makes the sheet load the record written above when it opens.
  Pending();
  EXPECT_EQ(Open(kTabAnalysis)->GetText(2022), "4 8 16 ");
}

TEST_F(AnalysisPagesTest, UncheckingDefinitionsDisablesItsDependantsAndClearsTheMirroredSwitch) {
  Given(Set().Bool(PolicyId::SearchForDefinitions), 1);
  Pending();
  HeadlessDialog* page = Open(kTabAnalysis);
  // ClickCheck toggles, so the switch is clicked only when it is off, which leaves it on before it
  // is unchecked below.
  if (!page->GetCheck(1200))
    page->ClickCheck(1200);
  // Each of these must be disabled once 1200 is off.
  const int dependants[] = {1051, 1052, 1053, 1054, 1055, 1024, 1201, 1068};
  // Checking 1051 first enables 1053, which shows that the later uncheck is what disables it.
  page->SetCheck(1051, 1);
  page->Fire(1051, DialogEvent::Click);
  EXPECT_TRUE(page->IsEnabled(1053));
  page->ClickCheck(1200);
  for (const int id : dependants) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(page->IsEnabled(id));
  }
  // The look-for page's copy of the switch follows at once and is marked changed, even before that
  // page is shown.
  OptionPage& lookFor = Page("LookForPage");
  EXPECT_EQ(lookFor.GetNumber(1245), 0);
  EXPECT_EQ(lookFor.IsChanged(1245), 1);
  ASSERT_TRUE(Window()->ClickTab(kTabLookFor));
  EXPECT_EQ(Window()->ActivePage()->GetCheck(1245), 0);
  // OK saves the switch as off, which clears the policy given as 1 above.
  Window()->Press(kSheetOk);
  EXPECT_EQ(Set().GetInt(PolicyId::SearchForDefinitions), 0);
}

TEST_F(AnalysisPagesTest, DefinitionCharactersLoadAndSaveTheirRecord) {
  // The sheet is opened before the record is written, so Reload is what brings these values into
  // the page.
  HeadlessDialog* page = Open(kTabAnalysis);
  FileControl::DefinitionChars& chars = Set().GetDefinitionChars();
  chars = FileControl::DefinitionChars{1, 0, 0, 1, 0};
  Given(Set().Bool(PolicyId::SearchForDefinitions), 1);
  Reload();
  EXPECT_EQ(page->GetCheck(1051), 1);
  EXPECT_EQ(page->GetCheck(1053), 0);
  EXPECT_EQ(page->GetCheck(1052), 0);
  EXPECT_FALSE(page->IsEnabled(1054)) << "colon strong needs the colon";
  page->ClickCheck(1053);
  page->ClickCheck(1052);
  Apply();
  EXPECT_EQ(chars.dashAccepted, 1);
  EXPECT_EQ(chars.dashStrong, 1);
  EXPECT_EQ(chars.colonAccepted, 1);
  // The strong-colon box was disabled and never clicked, so the 1 saved here is the value that was
  // loaded.
  EXPECT_EQ(chars.colonStrong, 1) << "an unchanged field keeps its value";
  EXPECT_EQ(chars.setExplicitly, 1);
}

// ---- BulletsPage and LookForPage ----

TEST_F(AnalysisPagesTest, BulletCharactersAreARecordOfAtMostSixCharacters) {
  // Two characters are given, and the page shows them joined, with no separator.
  FileControl::BulletChars& record = Set().GetBulletChars();
  record.count = 2;
  record.chars[0] = '*';
  record.chars[1] = '+';
  Given(Set().Bool(PolicyId::LookForBullets), 1);
  Pending();
  HeadlessDialog* page = Open(kTabBullets);
  EXPECT_EQ(page->GetText(2024), "*+");
  // Seven characters are typed, and only the first six are kept in the record.
  page->SetText(2024, "#=~!@$%");
  page->Fire(2024, DialogEvent::EditChange);
  Apply();
  EXPECT_EQ(record.count, 6);
  EXPECT_EQ(std::string(record.chars, record.chars + 6), "#=~!@$");
  EXPECT_EQ(record.setExplicitly, 1);
}

// Clicking a look-for switch checks the matching switch on its own page and enables that page's
// dependants, as seen when those tabs are shown.
TEST_F(AnalysisPagesTest, LookForSwitchesCheckTheirPagesAndEnableTheirDependants) {
  Given(Set().Bool(PolicyId::LookForBullets), 0);
  Given(Set().Bool(PolicyId::AttemptTABLEGeneration), 0);
  Given(Set().Bool(PolicyId::LookForPreformattedText), 1);
  Pending();
  HeadlessDialog* page = Open(kTabLookFor);
  // Both switches start off, since the policies behind them were given as 0, so each click turns
  // one on.
  page->ClickCheck(1244);
  page->ClickCheck(1249);
  ASSERT_TRUE(Window()->ClickTab(kTabBullets));
  EXPECT_EQ(Window()->ActivePage()->GetCheck(1246), 1);
  EXPECT_TRUE(Window()->ActivePage()->IsEnabled(1019));
  ASSERT_TRUE(Window()->ClickTab(kTabTables));
  EXPECT_EQ(Window()->ActivePage()->GetCheck(1132), 1);
  EXPECT_TRUE(Window()->ActivePage()->IsEnabled(1784));

  // Unchecking the pre-formatted regions disables the two switches without changing them.
  ASSERT_TRUE(Window()->ClickTab(kTabLookFor));
  page = Window()->ActivePage();
  // Pre-formatted text was given as 1, so this click turns it off.
  page->ClickCheck(1257);
  EXPECT_FALSE(page->IsEnabled(1249));
  EXPECT_FALSE(page->IsEnabled(1250));
  // The switch is still checked, even though it is disabled.
  EXPECT_EQ(page->GetCheck(1249), 1);
}

// ---- ContentsPage ----

TEST_F(AnalysisPagesTest, ContentsPageShowsOnlyItsDiagnosticsAndResetsTheChoiceUnmarked) {
  // The page is opened before the values are given, so Reload is what loads them.
  HeadlessDialog* page = Open(kTabContents);
  Given(Set().Bool(PolicyId::ExpectContentsList), 1);
  Given(Set().Bool(PolicyId::UseAnyExistingContentsList), 1);
  // The value stays 1 but is marked as not set, so the choice shows without counting as given.
  Set().Policy(PolicyId::UseAnyExistingContentsList).set = 0;
  Reload();
  EXPECT_EQ(page->GetCheck(1188), 1);
  // None of these controls is shown on this page.
  for (const int id : {1407, 1058, 1187, 1188, 1251, 1082, 1119, 1120})
    EXPECT_FALSE(page->IsControlShown(id)) << id;
  EXPECT_TRUE(page->IsControlShown(1057));
  // This click turns the contents list off, as the saved 0 below shows. That puts the choice back
  // on its first button without marking it changed, so Apply leaves the choice unset.
  page->ClickCheck(1057);
  EXPECT_EQ(page->GetCheck(1187), 1) << "back to the first choice";
  EXPECT_EQ(Page("ContentsPage").IsChanged(1187), 0);
  Apply();
  EXPECT_EQ(Set().Policy(PolicyId::UseAnyExistingContentsList).set, 0);
  EXPECT_EQ(Set().GetInt(PolicyId::ExpectContentsList), 0);
}

// ---- FileStructPage ----

struct JustificationCase {
  int value;
  int shownIndex;
  const char* shown;
};
// The list order differs from the stored values. Value 2 is shown fifth as Center, 3 at index 2 as
// Right and 4 at index 3 as Justified. A value with no entry, such as 7, shows Auto-Detect.
const JustificationCase kJustificationCases[] = {
    {0, 0, "Auto-Detect"}, {1, 1, "Left"},      {2, 4, "Center"},
    {3, 2, "Right"},       {4, 3, "Justified"}, {7, 0, "Auto-Detect"},
};

TEST_F(AnalysisPagesTest, JustificationListMapsIndexAndValue) {
  for (const JustificationCase& c : kJustificationCases) {
    SCOPED_TRACE(c.value);
    HeadlessDialog* page = Open(kTabFileStruct);
    Given(Set().Align(PolicyId::TextJustification), c.value);
    Reload();
    // The list always holds five items, whatever value is loaded.
    ASSERT_EQ(page->GetItemCount(1042), 5);
    EXPECT_EQ(page->GetSelection(1042), c.shownIndex);
    EXPECT_EQ(page->GetItemText(1042, c.shownIndex), c.shown);
    Window()->Press(kSheetCancel);
  }
}

// Index 2 (Right) must save 3.
TEST_F(AnalysisPagesTest, ChoosingRightSavesThreeAndALanguageSwitchKeepsTheChoice) {
  HeadlessDialog* page = Open(kTabFileStruct);
  page->SetSelection(1042, 2);
  page->Fire(1042, DialogEvent::SelectionChange);
  // Switching the language refills the list, and the selection must survive that.
  Sheet().SetLanguage(0);
  EXPECT_EQ(page->GetItemCount(1042), 5);
  EXPECT_EQ(page->GetSelection(1042), 2);
  Apply();
  EXPECT_EQ(Set().GetInt(PolicyId::TextJustification), 3);
  EXPECT_EQ(Set().Policy(PolicyId::TextJustification).set, 1);
}

// ---- PreFormatPage ----

TEST_F(AnalysisPagesTest, PreFormatMinimumShowsZeroForUnsetAndSavesNothingUnchanged) {
  // An unset minimum (-1) shows as 0. Apply with nothing edited must leave the policy unset.
  HeadlessDialog* page = Open(kTabPreFormat);
  Given(Set().Int(PolicyId::MinimumAutomaticPRESize), -1);
  Set().Int(PolicyId::MinimumAutomaticPRESize).set = 0;
  Reload();
  EXPECT_EQ(page->GetText(1097), "0");
  // Control 2056 is not shown on this page.
  EXPECT_FALSE(page->IsControlShown(2056));
  Apply();
  EXPECT_EQ(Set().Policy(PolicyId::MinimumAutomaticPRESize).set, 0);
}

// ---- TabAnalPage ----

TEST_F(AnalysisPagesTest, SliderPutBackWhereItStartedChangesNothing) {
  HeadlessDialog* page = Open(kTabTables);
  const int start = page->GetValue(1489);
  // Setting the slider to its own position and firing a scroll must not count as a change, so
  // Apply stays disabled.
  page->SetValue(1489, start);
  page->Fire(1489, DialogEvent::Scroll);
  EXPECT_EQ(Page("TabAnalPage").IsChanged(1489), 0);
  EXPECT_FALSE(Window()->IsEnabled(kSheetApply));
  // A new position on 1494 is a real change, and it is saved into the default table policy's
  // column merging factor.
  page->SetValue(1494, 9);
  page->Fire(1494, DialogEvent::Scroll);
  EXPECT_EQ(Page("TabAnalPage").IsChanged(1494), 1);
  Apply();
  EXPECT_EQ(Set().GetDefaultTabPolicy()->Int(TablePolicyId::ColumnMergingFactor).value, 9);
}

TEST_F(AnalysisPagesTest, LayoutBoxStaysEnabledWhileALayoutIsTypedAndFollowsTableSwitch) {
  Given(Set().Bool(PolicyId::AttemptTABLEGeneration), 1);
  Pending();
  HeadlessDialog* page = Open(kTabTables);
  EXPECT_TRUE(page->IsEnabled(1204));
  EXPECT_FALSE(page->IsEnabled(1782));
  // One character typed into the layout box enables 1746 and 1782 and disables the controls listed
  // below, while the box itself stays enabled.
  page->SetText(9107, "3");
  page->Fire(9107, DialogEvent::EditChange);
  EXPECT_TRUE(page->IsEnabled(9107)) << "the first character keeps the box enabled";
  EXPECT_TRUE(page->IsEnabled(1746));
  EXPECT_TRUE(page->IsEnabled(1782));
  for (const int id : {1204, 1496, 1783, 9006, 1494})
    EXPECT_FALSE(page->IsEnabled(id)) << id;
  // Table generation was given as 1, so this click turns it off. That disables the layout box and
  // 1746, and it clears the look-for page's copy of the switch (1249).
  page->ClickCheck(1132);
  EXPECT_FALSE(page->IsEnabled(9107));
  EXPECT_FALSE(page->IsEnabled(1746));
  EXPECT_TRUE(page->IsEnabled(1489)) << "the extending slider stays";
  EXPECT_EQ(Page("LookForPage").GetNumber(1249), 0);
}

TEST_F(AnalysisPagesTest, ZeroWidthColumnsCheckedAloneIsSavedByOk) {
  HeadlessDialog* page = Open(kTabTables);
  Given(Set().Bool(PolicyId::AttemptTABLEGeneration), 1);
  // A layout text in the default table policy is what enables 1782 once the sheet reloads.
  Set().GetDefaultTabPolicy()->Text(TablePolicyId::Layout).value = "3, 10,20,30";
  Reload();
  ASSERT_TRUE(page->IsEnabled(1782));
  // Nothing is modified before the click, so this one change is all that OK can save.
  ASSERT_EQ(Sheet().IsModified(), 0);
  page->ClickCheck(1782);
  // The state after the click is what must be saved, whichever way the click turned it.
  const int checked = page->GetCheck(1782);
  Window()->Press(kSheetOk);
  // OK saves and closes the sheet.
  EXPECT_FALSE(Sheet().HasWindow());
  EXPECT_EQ(Set().GetDefaultTabPolicy()->Bool(TablePolicyId::ZeroWidthBoundaries).value, checked);
}

// ---- HeadingPage and its dialogs ----

class HeadingLevelsTest : public AnalysisPagesTest {
 protected:
  // Each heading test starts with two recognised levels and numbered headings expected, loaded as
  // pending so that the sheet shows them on opening.
  HeadingLevelsTest() {
    FileControl::RecognisedHeadings& headings = Set().GetRecognisedHeadings();
    headings.count = 2;
    Given(Set().Bool(PolicyId::ExpectNumberedHeadings), 1);
    Pending();
  }
  // Opens the heading-levels dialog, running script inside it.
  void Advanced(std::function<int(HeadlessDialog&)> script) {
    // The script runs when the platform opens the heading-levels dialog, and its return value ends
    // that dialog.
    platform.modalScripts[kDialogHeadingLevels] = std::move(script);
    HeadlessDialog* page = Open(kTabHeading);
    // Clicking 1592 on the heading page is what opens the heading-levels dialog.
    page->Fire(1592, DialogEvent::Click);
  }
};

TEST_F(HeadingLevelsTest, RowsFollowTheCountAndTheNumberedSwitch) {
  Advanced([](HeadlessDialog& d) {
    EXPECT_TRUE(d.IsEnabled(1166));
    EXPECT_FALSE(d.IsEnabled(1167));
    EXPECT_FALSE(d.IsEnabled(9004));
    EXPECT_FALSE(d.IsEnabled(1033));
    // Typing 3 into the count enables the row controls beyond the second.
    d.SetText(2028, "3");
    d.Fire(2028, DialogEvent::EditChange);
    EXPECT_TRUE(d.IsEnabled(1167));
    EXPECT_TRUE(d.IsEnabled(9004));
    EXPECT_FALSE(d.IsEnabled(1037)) << "level texts are never edited directly";
    // Numbered headings were given as on, so this click turns the switch off, which disables the
    // count field and the controls listed below.
    d.ClickCheck(2015);
    for (const int id : {2028, 1400, 1165, 9002})
      EXPECT_FALSE(d.IsEnabled(id)) << id;
    return 2;
  });
}

// The dialog's controls show their tooltips, in the language in force, unless the user turned
// tooltips off.
TEST_F(HeadingLevelsTest, RegistersItsTooltipsWhenTheyAreShown) {
  // German is selected so the test can check that the tooltip texts follow the language in force.
  SelectInterfaceLanguage(kLanguageGerman);
  for (const int shown : {1, 0}) {
    SCOPED_TRACE(shown);
    // The setting is changed before each opening, since the dialog registers its tooltips when it
    // opens.
    dialog->Settings().displayToolTips = shown;
    Advanced([shown](HeadlessDialog& d) {
      for (const int id : {2028, 1400, 1035, 1038}) {
        EXPECT_EQ(d.HasTool(id), shown != 0) << id;
        if (shown != 0) {
          EXPECT_EQ(d.GetToolText(id), GetToolTipText(id)) << id;
        }
      }
      // The text for 2028 must never contain the placeholder for a control that has no tooltip.
      EXPECT_EQ(d.GetToolText(2028).find("*** No Tool Tip"), std::string::npos);
      return 2;
    });
  }
  // English is selected again, so the tests that follow see English texts.
  SelectInterfaceLanguage(kLanguageEnglish);
}

TEST_F(HeadingLevelsTest, LevelCountOutsideZeroToSixIsRefused) {
  Advanced([this](HeadlessDialog& d) {
    d.SetText(2028, "7");
    d.Fire(2028, DialogEvent::EditChange);
    // Clicking control 1 with 7 in the field shows one message and keeps the dialog in its modal
    // loop. With 6 in the field, the same click ends the loop.
    d.Fire(1, DialogEvent::Click);
    EXPECT_TRUE(d.IsInModalLoop()) << "the dialog stays";
    EXPECT_EQ(platform.messages.size(), 1u);
    if (!platform.messages.empty()) {
      EXPECT_EQ(platform.messages.back().text, "Please enter an integer between 0 and 6.");
    }
    d.SetText(2028, "6");
    d.Fire(1, DialogEvent::Click);
    EXPECT_FALSE(d.IsInModalLoop());
    return 1;
  });
  // The count is saved only by Apply, once the dialog has closed. It also marks
  // ExpectSecondWordHeadings as set.
  Apply();
  EXPECT_EQ(Set().GetRecognisedHeadings().count, 6);
  EXPECT_EQ(Set().Policy(PolicyId::ExpectSecondWordHeadings).set, 1);
}

TEST_F(HeadingLevelsTest, DetailsDialogEditsACopyOfOneLevel) {
  // This script runs inside the details dialog. It changes the level's check boxes and text, then
  // clicks control 1.
  platform.modalScripts[kDialogHeadDetails] = [](HeadlessDialog& d) {
    d.SetCheck(1160, 0);
    d.SetCheck(1163, 1);
    d.SetText(1154, "Part");
    d.Fire(1, DialogEvent::Click);
    return 1;
  };
  std::string shown;
  Advanced([&shown](HeadlessDialog& d) {
    // Clicking 1166 opens the details dialog for the level at index 1. Afterwards the summary in
    // 2036 shows the edited copy of that level.
    d.Fire(1166, DialogEvent::Click);
    shown = d.GetText(2036);
    EXPECT_TRUE(HeadingLevels::IsOpen());
    d.Fire(1, DialogEvent::Click);
    return 1;
  });
  EXPECT_NE(shown.find("\"Part\""), std::string::npos) << shown;
  EXPECT_NE(shown.find("A"), std::string::npos) << shown;
  EXPECT_EQ(Set().GetRecognisedHeadings().headings[1].style, HeadDetails::kDecimal)
      << "the set is changed by saving only";
  Apply();
  EXPECT_EQ(Set().GetRecognisedHeadings().headings[1].style, HeadDetails::kUpperAlpha);
  // The levels dialog has closed by the time its caller goes on, so it is not open after Apply.
  EXPECT_FALSE(HeadingLevels::IsOpen());
}

// "Indentation on section line" shows an unset indentation (-1) as an empty field, and an
// emptied field leaves the indentation unset.
TEST_F(HeadingLevelsTest, DetailsShowAnUnsetIndentationAsAnEmptyField) {
  struct Case {
    int indent;
    const char* shown;
    const char* typed;  // null: the field is left as shown
    int saved;
  };
  // An empty typed text saves -1 (unset). A field left as shown saves the value it showed.
  const Case cases[] = {
      {-1, "", nullptr, -1},
      {-1, "", "4", 4},
      {3, "3", nullptr, 3},
      {3, "3", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.indent) + " [" + (c.typed != nullptr ? c.typed : "-") + "]");
    // Index 1 is the level that clicking 1166 edits.
    Set().GetRecognisedHeadings().headings[1].indent = c.indent;
    std::string shown = "not shown";
    // The lambda captures c and shown by reference, so it reads the current case and reports what
    // the field showed.
    platform.modalScripts[kDialogHeadDetails] = [&](HeadlessDialog& d) {
      shown = d.GetText(1153);
      if (c.typed != nullptr)
        d.SetText(1153, c.typed);
      d.Fire(1, DialogEvent::Click);
      return 1;
    };
    // Opens the details dialog through 1166, then closes the levels dialog with control 1, so that
    // Apply saves the edited level.
    Advanced([](HeadlessDialog& d) {
      d.Fire(1166, DialogEvent::Click);
      d.Fire(1, DialogEvent::Click);
      return 1;
    });
    Apply();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(Set().GetRecognisedHeadings().headings[1].indent, c.saved);
  }
}

TEST_F(HeadingLevelsTest, SecondClickWhileOpenDoesNothing) {
  int opened = 0;
  platform.modalScripts[kDialogHeadingLevels] = [&](HeadlessDialog&) {
    ++opened;
    // The click reaches the heading page while the levels dialog is still in its modal loop. The
    // count staying at 1 shows that the second opening is refused.
    Window()->ActivePage()->Fire(1592, DialogEvent::Click);
    return 2;
  };
  Open(kTabHeading)->Fire(1592, DialogEvent::Click);
  EXPECT_EQ(opened, 1);
}

// ---- Round trip: every control of every page changed and saved ----

// The changed control's value, and the policy value it must save.
struct Change {
  int shown;
  int saved;
};

// Changes one control the way a user would, and returns both what the control then shows and what
// its policy must hold after Apply.
Change ChangeControl(HeadlessDialog& page, const PageValue& value) {
  const int id = value.controlId;
  switch (value.kind) {
    case PageValueKind::Check:
    case PageValueKind::InvertedCheck: {
      page.ClickCheck(id);
      const int checked = page.GetCheck(id);
      // An inverted check saves the opposite of what it shows.
      return {checked, value.kind == PageValueKind::Check ? checked : 1 - checked};
    }
    case PageValueKind::Radio:
    case PageValueKind::RadioFirstYes: {
      // A radio value is a pair of buttons at id and id + 1. The one not checked now is checked
      // and clicked, and button is its index. For Radio, choosing id + 1 saves 1; RadioFirstYes
      // saves the opposite.
      const int button = page.GetCheck(id) ? 1 : 0;
      page.SetCheck(id, button == 0);
      page.SetCheck(id + 1, button == 1);
      page.Fire(id + button, DialogEvent::Click);
      const int yes = value.kind == PageValueKind::Radio ? button : 1 - button;
      return {button, yes};
    }
    case PageValueKind::Number:
    case PageValueKind::NumberUnset:
    case PageValueKind::NumberFloored: {
      // A ranged value gets low + 3 (a low of 1 gives 4), and any other value gets 42.
      const int number = (value.flags & kValueRanged) ? value.low + 3 : 42;
      page.SetFocus(id);
      page.SetText(id, std::to_string(number));
      page.Fire(id, DialogEvent::EditChange);
      page.Fire(id, DialogEvent::KillFocus);
      return {number, number};
    }
    case PageValueKind::Slider: {
      // The position moves to 8 when it is at 2 and to 2 otherwise, so it always changes.
      const int position = page.GetValue(id) == 2 ? 8 : 2;
      page.SetValue(id, position);
      page.Fire(id, DialogEvent::Scroll);
      return {position, position};
    }
    case PageValueKind::DropList:
      page.SetSelection(id, 3);
      page.Fire(id, DialogEvent::SelectionChange);
      // Index 3 is Justified, whose stored value is 4, as the justification cases show.
      return {3, 4};
    case PageValueKind::Text:
      // The caller types into text fields itself, so no value here is ever used for them.
      break;
  }
  return {0, 0};
}

TEST_F(AnalysisPagesTest, EveryPageSavesEveryChangedControl) {
  // The sheet is opened first, so Reload is what loads the values given below.
  ShowAnalysisPolicies(*dialog, 0);
  // A loaded set whose values differ from the defaults where they can; the contents list is
  // expected once clicked, so its choice is kept.
  Given(Set().Int(PolicyId::PageWidth), 100);
  Given(Set().Bool(PolicyId::LookForPreformattedText), 1);
  Given(Set().Bool(PolicyId::LookForHorizontalRulers), 1);
  Given(Set().Bool(PolicyId::SearchForDefinitions), 1);
  // The contents list is given as off so that its click turns it on, which keeps its choice.
  Given(Set().Bool(PolicyId::ExpectContentsList), 0);
  Set().Text(PolicyId::HeadingKeyPhrases).value = "Chapter";
  Reload();
  // Tabs are walked in order, so kPages[tab] is the definition of the active page.
  for (int tab = 0; tab < 8; ++tab) {
    ASSERT_TRUE(Window()->ClickTab(tab));
    const PageDefinition& definition = *kPages[tab];
    SCOPED_TRACE(definition.className);
    HeadlessDialog& page = *Window()->ActivePage();
    std::vector<Change> changes;
    for (const PageValue& value : definition.values) {
      if (value.kind == PageValueKind::Text) {
        page.SetText(value.controlId, "t" + std::to_string(value.controlId));
        page.Fire(value.controlId, DialogEvent::EditChange);
        page.Fire(value.controlId, DialogEvent::KillFocus);
        // An empty Change keeps changes aligned with definition.values by index.
        changes.push_back({});
        continue;
      }
      // Controls made disabled by others stay reachable for the test: their values still
      // belong to the page.
      changes.push_back(ChangeControl(page, value));
    }
    // Each page is applied on its own, before its values are read back.
    Apply();
    for (std::size_t i = 0; i < definition.values.size(); ++i) {
      const PageValue& value = definition.values[i];
      SCOPED_TRACE(value.controlId);
      const CorePolicy* policy = FindValuePolicy(Set(), value);
      // Values with no policy behind them are skipped.
      if (policy == nullptr)
        continue;
      // Every changed control must mark its policy as explicitly set.
      EXPECT_EQ(policy->set, 1);
      if (value.kind == PageValueKind::Text) {
        EXPECT_EQ(static_cast<const TextValuePolicy*>(policy)->value.GetText(),
                  "t" + std::to_string(value.controlId));
        continue;
      }
      // Mirrored switches are changed twice over; the last change wins on both pages.
      if (value.policyKey == "Search for definitions" || value.policyKey == "Look for bullets" ||
          value.policyKey == "Attempt TABLE generation")
        continue;
      // The saved value must be the one ChangeControl worked out for this control.
      EXPECT_EQ(static_cast<const ScalarPolicy*>(policy)->value, changes[i].saved);
    }
  }
}

}  // namespace
