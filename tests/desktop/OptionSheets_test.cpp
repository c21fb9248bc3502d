// The option sheets on the headless backend: the page protocol (change flags kept across
// closings, what OK and Apply save), the sheets' pages and page codes, and their windows.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "DesktopFixture.h"
#include "app/MainDialogSheets.h"
#include "app/PolicyFileDialogs.h"
#include "lang/InterfaceTexts.h"
#include "pages/OptionSheets.h"
#include "pages/PageDefinitions.h"
#include "policy/CorePolicy.h"
#include "policy/FileControl.h"
#include "policy/PolicyTable.h"

namespace {

// Tab positions used below.
constexpr int kAnalysisTabAnalysis = 1;
constexpr int kAnalysisTabBullets = 2;
constexpr int kAnalysisTabTables = 7;

class OptionSheetsTest : public DesktopTest {
 protected:
  OptionSheetsTest() { MakeDialog(); }

  HeadlessSheet* AnalysisWindow() { return platform.FindSheet(kSheetAnalysisId); }
  SheetAnalysis& Analysis() { return *dialog->Sheets().GetAnalysisSheet(); }
  OptionPage& AnalysisPage(std::string_view name) { return *Analysis().FindPage(name); }

  const CorePolicy& Changes(PolicyId id) { return dialog->SheetChanges().Policy(id); }
  int ChangesValue(PolicyId id) { return dialog->SheetChanges().GetInt(id); }

  // A number typed into a field of the active page; with focus the field keeps the focus.
  void Type(int id, const std::string& text, bool focus) {
    HeadlessDialog* page = AnalysisWindow()->ActivePage();
    if (focus)
      page->SetFocus(id);
    page->SetText(id, text);
    page->Fire(id, DialogEvent::EditChange);
  }
};

TEST_F(OptionSheetsTest, ChangedCheckBoxSurvivesCancelAndOkSavesIt) {
  ShowAnalysisPolicies(*dialog, 3);
  HeadlessSheet* window = AnalysisWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->GetActivePage(), kAnalysisTabBullets);
  const int before = window->ActivePage()->GetCheck(1019);
  window->ActivePage()->ClickCheck(1019);
  EXPECT_TRUE(window->IsEnabled(kSheetApply));
  window->Press(kSheetCancel);
  EXPECT_FALSE(Analysis().HasWindow());
  EXPECT_EQ(Changes(PolicyId::ExpectNumberedBullets).set, 0) << "Cancel saves nothing";

  ShowAnalysisPolicies(*dialog, 3);
  window = AnalysisWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->ActivePage()->GetCheck(1019), before ? 0 : 1) << "the change is still shown";
  EXPECT_EQ(AnalysisPage("BulletsPage").IsChanged(1019), 1) << "and still marked";
  EXPECT_EQ(platform.sheets.size(), 1u);

  window->Press(kSheetOk);
  EXPECT_FALSE(Analysis().HasWindow());
  EXPECT_EQ(Changes(PolicyId::ExpectNumberedBullets).set, 1);
  EXPECT_EQ(ChangesValue(PolicyId::ExpectNumberedBullets), before ? 0 : 1);
  EXPECT_EQ(dialog->AreSheetChangesPending(), 1);
  // Only the changed value was saved.
  EXPECT_EQ(Changes(PolicyId::ExpectAlphabeticBullets).set, 0);
}

// Typing a number makes Apply possible without marking the sheet; Apply saves the number and,
// having found it changed as the page was left, keeps it as a change in force.
TEST_F(OptionSheetsTest, ApplySavesATypedNumberAsAChangeInForce) {
  ShowAnalysisPolicies(*dialog, 2);
  ASSERT_EQ(AnalysisWindow()->GetActivePage(), kAnalysisTabAnalysis);
  Type(1039, "100", false);
  EXPECT_TRUE(AnalysisWindow()->IsEnabled(kSheetApply));
  EXPECT_EQ(Analysis().IsModified(), 0);
  AnalysisWindow()->Press(kSheetApply);
  EXPECT_EQ(ChangesValue(PolicyId::PageWidth), 100);
  EXPECT_EQ(Changes(PolicyId::PageWidth).set, 1);
  EXPECT_EQ(Analysis().IsModified(), 1);
  EXPECT_EQ(dialog->AreSheetChangesPending(), 1);
  EXPECT_FALSE(AnalysisWindow()->IsEnabled(kSheetApply)) << "nothing is left to apply";
  EXPECT_TRUE(Analysis().HasWindow()) << "Apply keeps the sheet open";
}

TEST_F(OptionSheetsTest, OkSavesATypedNumberWhetherOrNotItsFieldLostTheFocus) {
  // Typed in a field that keeps the focus (OK pressed by Enter or by its key): saved.
  ShowAnalysisPolicies(*dialog, 2);
  Type(1039, "120", false);
  AnalysisWindow()->PressByKey(kSheetOk);
  EXPECT_EQ(Changes(PolicyId::PageWidth).set, 1);
  EXPECT_EQ(ChangesValue(PolicyId::PageWidth), 120);

  // Typed in the focused field: pressing OK takes the focus first, which marks the sheet.
  ShowAnalysisPolicies(*dialog, 2);
  Type(1039, "130", true);
  AnalysisWindow()->Press(kSheetOk);
  EXPECT_EQ(Changes(PolicyId::PageWidth).set, 1);
  EXPECT_EQ(ChangesValue(PolicyId::PageWidth), 130);
}

TEST_F(OptionSheetsTest, NumberOutsideItsRangeKeepsThePageAndSavesNothing) {
  ShowAnalysisPolicies(*dialog, 2);
  Type(1039, "30", false);
  AnalysisWindow()->Press(kSheetApply);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, "Page width: Please enter an integer between 40 and 256.");
  EXPECT_EQ(Changes(PolicyId::PageWidth).set, 0);
  EXPECT_FALSE(AnalysisWindow()->ClickTab(kAnalysisTabBullets)) << "the page stays active";
  EXPECT_EQ(AnalysisWindow()->GetActivePage(), kAnalysisTabAnalysis);
  AnalysisWindow()->Press(kSheetOk);
  EXPECT_TRUE(Analysis().HasWindow()) << "OK is refused too";
}

// The box that refuses a number speaks the interface's language, the field's label included.
TEST_F(OptionSheetsTest, NumberOutsideItsRangeIsRefusedInTheInterfacesLanguage) {
  const std::pair<int, const char*> cases[] = {
      {kLanguageGerman, "Seitenbreite: Bitte geben Sie eine ganze Zahl zwischen 40 und 256 ein."},
      {kLanguageFrench,
       "Largeur de page: Veuillez entrer un nombre entier compris entre 40 et 256."},
  };
  for (const auto& [language, text] : cases) {
    SCOPED_TRACE(text);
    SelectInterfaceLanguage(language);
    platform.messages.clear();
    ShowAnalysisPolicies(*dialog, 2);
    Type(1039, "30", false);
    AnalysisWindow()->Press(kSheetApply);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, text);
    Type(1039, "3x", false);
    AnalysisWindow()->Press(kSheetApply);
    ASSERT_GE(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages.back().text.find("Please"), std::string::npos)
        << platform.messages.back().text;
    AnalysisWindow()->Press(kSheetCancel);
  }
  SelectInterfaceLanguage(kLanguageEnglish);
}

TEST_F(OptionSheetsTest, ShortLineLengthZeroSavesUnsetAndUnsetShowsZero) {
  dialog->SheetChanges().Int(PolicyId::ShortLineLength).value = -1;
  dialog->SetSheetChangesPending(1);
  ShowAnalysisPolicies(*dialog, 2);
  EXPECT_EQ(AnalysisWindow()->ActivePage()->GetText(1040), "0");
  Type(1040, "0", false);
  AnalysisWindow()->Press(kSheetApply);
  EXPECT_EQ(ChangesValue(PolicyId::ShortLineLength), -1);
}

TEST_F(OptionSheetsTest, OpeningTheAnalysisSheetTwiceKeepsOneSheetAndChangesThePage) {
  ShowAnalysisPolicies(*dialog, 3);
  ShowAnalysisPolicies(*dialog, 39);
  EXPECT_EQ(platform.sheets.size(), 1u);
  EXPECT_EQ(AnalysisWindow()->GetActivePage(), kAnalysisTabTables);
  EXPECT_EQ(AnalysisWindow()->TimesBroughtToTop(), 1);
  // A code the sheet does not map leaves the active page.
  ShowAnalysisPolicies(*dialog, 12);
  EXPECT_EQ(AnalysisWindow()->GetActivePage(), kAnalysisTabTables);
}

// The tab each sheet reopens on after a tab was active when it closed.
struct ReopenCase {
  int sheetId;
  int closedOnTab;
  int reopensOnTab;
};
constexpr ReopenCase kReopenCases[] = {
    {kSheetAnalysisId, 7, 7},  // TabAnalPage, code 39
    {kSheetAnalysisId, 5, 5},  // HeadingPage, code 17
    {kSheetOutputId, 2, 2},    // FontPage, code 15
    {kSheetOutputId, 4, 4},    // HyperlinksPage, code 19
    {kSheetOutputId, 1, 0},    // FileGenRTFPage records 11: not mapped
    {kSheetOutputId, 3, 0},    // RTFFormatPage records 38: not mapped
    {kSheetOutputId, 6, 0},    // RTFSettingsPage records 9: the default page
    {kSheetConfigId, 2, 2},    // TDFPage, code 42
    {kSheetSettingsId, 2, 2},  // SettingsMessagesPage, code 36
    {kSheetSettingsId, 1, 1},  // SettingsDragPage, code 32
    {kSheetSettingsId, 0, 0},  // SettingsDocoPage, code 33
};

TEST_F(OptionSheetsTest, ReopensOnTheLastPageOnlyWhenItsCodeIsMapped) {
  MainDialogSheets& sheets = dialog->Sheets();
  for (const ReopenCase& c : kReopenCases) {
    SCOPED_TRACE(::testing::Message() << "sheet " << c.sheetId << " tab " << c.closedOnTab);
    BaseSheet* sheet = nullptr;
    switch (c.sheetId) {
      case kSheetAnalysisId: ShowAnalysisPolicies(*dialog, 0); sheet = sheets.GetAnalysisSheet(); break;
      case kSheetOutputId: ShowOutputPolicies(*dialog, 0); sheet = sheets.GetOutputSheet(); break;
      case kSheetConfigId: ShowConfigurationFiles(*dialog, 0); sheet = sheets.GetConfigSheet(); break;
      default: ShowSettingsSheet(*dialog, 0); sheet = sheets.GetSettingsSheet(); break;
    }
    HeadlessSheet* window = platform.FindSheet(c.sheetId);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->ClickTab(c.closedOnTab));
    window->Press(kSheetCancel);
    // The window's own initialisation, without an opener's page.
    sheet->Open();
    EXPECT_EQ(platform.FindSheet(c.sheetId)->GetActivePage(), c.reopensOnTab);
    platform.FindSheet(c.sheetId)->Press(kSheetCancel);
  }
}

// Where a sheet opens for a saved position (work area 1280x1024, windows 400x300).
struct PlacementCase {
  int sheetId;
  WindowPosition saved;
  int left;
  int top;
};
constexpr PlacementCase kPlacementCases[] = {
    {kSheetAnalysisId, {50, 60}, 50, 60},
    {kSheetAnalysisId, {0, 0}, 0, 0},
    {kSheetAnalysisId, {50, -1}, 30, 694},
    {kSheetAnalysisId, {-1, 60}, 30, 694},
    {kSheetOutputId, {50, -5}, 850, 694},
    {kSheetConfigId, {-1, -1}, 30, 694},
    {kSheetSettingsId, {10, -1}, 540, 412},
};

TEST_F(OptionSheetsTest, SavedPositionWithANegativeCoordinateOpensAtTheDefault) {
  for (const PlacementCase& c : kPlacementCases) {
    SCOPED_TRACE(::testing::Message() << "sheet " << c.sheetId << " saved " << c.saved.left
                                      << "," << c.saved.top);
    ProgramSettings& settings = dialog->Settings();
    switch (c.sheetId) {
      case kSheetAnalysisId: settings.analysisSheet = c.saved; ShowAnalysisPolicies(*dialog, 0); break;
      case kSheetOutputId: settings.outputSheet = c.saved; ShowOutputPolicies(*dialog, 0); break;
      case kSheetConfigId: settings.configSheet = c.saved; ShowConfigurationFiles(*dialog, 0); break;
      default: settings.settingsSheet = c.saved; ShowSettingsSheet(*dialog, 0); break;
    }
    HeadlessSheet* window = platform.FindSheet(c.sheetId);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetRect().left, c.left);
    EXPECT_EQ(window->GetRect().top, c.top);
    // Closing stores where the window stood.
    window->Move(c.left + 7, c.top + 3);
    window->Press(kSheetCancel);
    const WindowPosition stored = c.sheetId == kSheetAnalysisId ? settings.analysisSheet
                                  : c.sheetId == kSheetOutputId ? settings.outputSheet
                                  : c.sheetId == kSheetConfigId ? settings.configSheet
                                                                : settings.settingsSheet;
    EXPECT_EQ(stored.left, c.left + 7);
    EXPECT_EQ(stored.top, c.top + 3);
  }
}

// Each sheet's caption, and its tabs in order: the page template and the tab's caption.
struct TabRow {
  int templateId;
  const char* caption;
};
struct SheetTabsCase {
  int sheetId;
  const char* caption;
  std::vector<TabRow> tabs;
};

TEST_F(OptionSheetsTest, EachSheetShowsItsPagesInOrder) {
  const SheetTabsCase cases[] = {
      {kSheetOutputId, "Output policies for generated RTF file(s)",
       {{184, "Document details"}, {218, "File Generation"}, {173, "Fonts"}, {229, "Formatting"},
        {138, "Hyperlinks"}, {142, "Preprocessor"}, {193, "RTF Settings"}, {204, "Make Help file"}}},
      {kSheetAnalysisId, "Analysis policies for input text file(s)",
       {{171, "What to look for"}, {140, "Analysis"}, {129, "Bullets"}, {143, "Contents List"},
        {187, "File structure"}, {136, "Headings"}, {146, "Pre-formatted text"},
        {163, "Table analysis"}}},
      {kSheetConfigId, "Configuration Files",
       {{149, "Link Dictionary"}, {226, "Style Definition"}, {227, "Table Definitions"},
        {228, "Text Commands"}}},
      {kSheetSettingsId, "Program Settings",
       {{179, "Documentation"}, {176, "Drag'n'Drop"}, {180, "Messages"}, {178, "Policy files"},
        {177, "Viewers"}}},
  };
  SelectInterfaceLanguage(kLanguageEnglish);
  dialog->SetLanguage(kLanguageEnglish);
  ShowOutputPolicies(*dialog, 0);
  ShowAnalysisPolicies(*dialog, 0);
  ShowConfigurationFiles(*dialog, 0);
  ShowSettingsSheet(*dialog, 0);
  for (const SheetTabsCase& c : cases) {
    SCOPED_TRACE(c.caption);
    HeadlessSheet* window = platform.FindSheet(c.sheetId);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(window->GetTitle(), c.caption);
    EXPECT_EQ(window->GetText(kSheetOk), "OK");
    ASSERT_EQ(window->GetPageCount(), static_cast<int>(c.tabs.size()));
    for (std::size_t i = 0; i < c.tabs.size(); ++i) {
      EXPECT_EQ(window->Page(static_cast<int>(i))->GetTemplateId(), c.tabs[i].templateId);
      EXPECT_EQ(window->GetPageCaption(static_cast<int>(i)), c.tabs[i].caption);
    }
  }
}

// The File generation page shows the sample policy file a conversion of the main dialog's
// input writes: named after the input, in the output folder when one is chosen.
TEST_F(OptionSheetsTest, SamplePolicyNameIsTheNameAConversionWrites) {
  struct Case {
    const char* input;
    const char* outputFolder;
    const char* shown;
  };
  const Case cases[] = {
      {"/data/texts/doc.txt", "", "/data/texts/doc.pol"},
      {"/data/texts/doc.txt", "/data/rtf", "/data/rtf/doc.pol"},
      {"/data/texts/*.txt", "", "/data/texts/*.pol"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    MakeDialog();
    dialog->SetInputFile(c.input);
    dialog->SetOutputDir(c.outputFolder);
    ShowOutputPolicies(*dialog, 12);
    HeadlessDialog* fileGeneration = platform.FindSheet(kSheetOutputId)->ActivePage();
    ASSERT_EQ(fileGeneration->GetTemplateId(), kPageFileGenRTF);
    EXPECT_EQ(fileGeneration->GetText(1108), c.shown);
  }
}

TEST_F(OptionSheetsTest, PagesCarryTheirTemplatesControlsAndTexts) {
  SelectInterfaceLanguage(kLanguageEnglish);
  ShowOutputPolicies(*dialog, 12);
  HeadlessDialog* fileGeneration = platform.FindSheet(kSheetOutputId)->ActivePage();
  ASSERT_EQ(fileGeneration->GetTemplateId(), kPageFileGenRTF);
  // Built from 218, re-texted with the texts of 235.
  EXPECT_EQ(fileGeneration->GetText(1107), "Filename");
  EXPECT_TRUE(fileGeneration->HasControl(1108));
  EXPECT_FALSE(fileGeneration->IsControlShown(1510));
  // The first analysis page carries no note that names another product.
  ShowAnalysisPolicies(*dialog, 20);
  HeadlessDialog* lookFor = AnalysisWindow()->ActivePage();
  EXPECT_FALSE(lookFor->HasControl(1387));
  EXPECT_TRUE(lookFor->IsEnabled(1238));
}

TEST_F(OptionSheetsTest, LanguageSwitchRetextsAnOpenSheet) {
  SelectInterfaceLanguage(kLanguageEnglish);
  ShowConfigurationFiles(*dialog, 0);
  HeadlessSheet* window = platform.FindSheet(kSheetConfigId);
  window->SetPageCaption(1, "stale");
  SelectInterfaceLanguage(kLanguageGerman);
  dialog->Sheets().SetLanguage(kLanguageGerman);
  EXPECT_NE(window->GetPageCaption(1), "stale");
  EXPECT_NE(window->GetPageCaption(1), "Style Definition");
  SelectInterfaceLanguage(kLanguageEnglish);
  dialog->Sheets().SetLanguage(kLanguageEnglish);
  EXPECT_EQ(window->GetPageCaption(1), "Style Definition");
}

TEST_F(OptionSheetsTest, LoadingKeepsChangedValuesAndResetClearsTheFlags) {
  ShowAnalysisPolicies(*dialog, 2);
  Type(1199, "4", true);
  AnalysisWindow()->ActivePage()->SetFocus(0);
  AnalysisWindow()->ActivePage()->Fire(1199, DialogEvent::KillFocus);
  // The calculated policies of a run reach the open sheet; the typed value stays.
  dialog->AnalysisPassPolicies().Int(PolicyId::TABSize).value = 12;
  dialog->AnalysisPassPolicies().Int(PolicyId::PageWidth).value = 99;
  dialog->Sheets().RefreshAnalysisSheet();
  EXPECT_EQ(AnalysisWindow()->ActivePage()->GetText(1199), "4");
  EXPECT_EQ(AnalysisWindow()->ActivePage()->GetText(1039), "99");
  dialog->Sheets().ResetChangeFlags();
  EXPECT_EQ(Analysis().IsModified(), 1) << "only the settings sheet clears its modified flag";
  dialog->Sheets().RefreshAnalysisSheet();
  EXPECT_EQ(AnalysisWindow()->ActivePage()->GetText(1199), "12");
}

TEST_F(OptionSheetsTest, TitleBarCloseActsAsCancel) {
  ShowAnalysisPolicies(*dialog, 3);
  AnalysisWindow()->ActivePage()->ClickCheck(1020);
  EXPECT_FALSE(AnalysisWindow()->Close());
  EXPECT_FALSE(Analysis().HasWindow());
  EXPECT_EQ(Changes(PolicyId::ExpectAlphabeticBullets).set, 0);
}

// Escape (Cancel from the keyboard) or the title bar's close while the focused field holds a
// number that is no number: the sheet closes, the value is thrown away, and nothing complains
// about it as the field loses the focus with its window.
TEST_F(OptionSheetsTest, CancelByKeyOrCloseThrowsAwayAnInvalidNumberSilently) {
  for (const bool byClose : {false, true}) {
    SCOPED_TRACE(byClose ? "close" : "Escape");
    ShowAnalysisPolicies(*dialog, 2);
    Type(1039, "abc", true);
    if (byClose)
      (void)AnalysisWindow()->Close();
    else
      AnalysisWindow()->PressByKey(kSheetCancel);
    EXPECT_FALSE(Analysis().HasWindow());
    EXPECT_TRUE(platform.messages.empty()) << platform.messages[0].text;
    EXPECT_EQ(Changes(PolicyId::PageWidth).set, 0);
  }
}

// Every way a user confirms a sheet keeps what was typed: OK clicked (the field loses the
// focus first), OK by Enter or by its access key (the focus stays in the field), Apply by its
// key and then OK by Enter, the next page by keys (Ctrl+PageDown) and then OK by Enter. The
// value is in force (a conversion uses it), kept when the sheet opens again, and saved.
enum class Confirming { ClickOk, KeyOk, KeyApplyThenKeyOk, KeyPageThenKeyOk };

struct ConfirmCase {
  const char* name;
  bool output;  // Document properties' Author, else the analysis sheet's Page width
  Confirming how;
};

void PrintTo(const ConfirmCase& c, std::ostream* out) { *out << c.name; }

constexpr ConfirmCase kConfirmCases[] = {
    {"AuthorClickOk", true, Confirming::ClickOk},
    {"AuthorKeyOk", true, Confirming::KeyOk},
    {"AuthorKeyApplyThenKeyOk", true, Confirming::KeyApplyThenKeyOk},
    {"AuthorKeyPageThenKeyOk", true, Confirming::KeyPageThenKeyOk},
    {"PageWidthClickOk", false, Confirming::ClickOk},
    {"PageWidthKeyOk", false, Confirming::KeyOk},
    {"PageWidthKeyApplyThenKeyOk", false, Confirming::KeyApplyThenKeyOk},
    {"PageWidthKeyPageThenKeyOk", false, Confirming::KeyPageThenKeyOk},
};

class ConfirmingASheet : public OptionSheetsTest,
                         public ::testing::WithParamInterface<ConfirmCase> {
 protected:
  void Open(bool output) {
    if (output)
      ShowOutputPolicies(*dialog, 9);
    else
      ShowAnalysisPolicies(*dialog, 2);
  }
  HeadlessSheet* Window(bool output) {
    return platform.FindSheet(output ? kSheetOutputId : kSheetAnalysisId);
  }
};

TEST_P(ConfirmingASheet, KeepsTheTypedValueInForce) {
  const ConfirmCase& c = GetParam();
  const int field = c.output ? 1303 : 1039;
  const std::string typed = c.output ? "Ann Author" : "120";
  Open(c.output);
  HeadlessSheet* window = Window(c.output);
  ASSERT_NE(window, nullptr);
  HeadlessDialog* page = window->ActivePage();
  ASSERT_TRUE(page->HasControl(field));
  page->SetFocus(field);
  page->SetText(field, typed);
  page->Fire(field, DialogEvent::EditChange);
  EXPECT_TRUE(window->IsEnabled(kSheetApply)) << "Apply is possible while typing";
  switch (c.how) {
    case Confirming::ClickOk:
      window->Press(kSheetOk);
      break;
    case Confirming::KeyOk:
      window->PressByKey(kSheetOk);
      break;
    case Confirming::KeyApplyThenKeyOk:
      window->PressByKey(kSheetApply);
      window->PressByKey(kSheetOk);
      break;
    case Confirming::KeyPageThenKeyOk:
      ASSERT_TRUE(window->SetActivePage(window->GetActivePage() + 1));
      window->PressByKey(kSheetOk);
      break;
  }
  ASSERT_FALSE(platform.FindSheet(c.output ? kSheetOutputId : kSheetAnalysisId)->IsShown());
  EXPECT_EQ(dialog->AreSheetChangesPending(), 1) << "the change is in force";
  const PolicyId id = c.output ? PolicyId::DocumentAuthor : PolicyId::PageWidth;
  EXPECT_EQ(Changes(id).set, 1);
  if (c.output)
    EXPECT_STREQ(dialog->SheetChanges().GetText(id).GetText(), typed.c_str());
  else
    EXPECT_EQ(ChangesValue(id), 120);

  // Opened again, the sheet shows the value and the changes in force still hold it.
  Open(c.output);
  EXPECT_EQ(Window(c.output)->ActivePage()->GetText(field), typed);
  EXPECT_EQ(Changes(id).set, 1);
  Window(c.output)->PressByKey(kSheetCancel);

  // Saved, and used by a conversion.
  const std::string saved = folder.File("confirmed.pol");
  platform.modalScripts[kDialogSavePolicies] = [&saved](HeadlessDialog& save) {
    save.SetText(kSavePoliciesName, saved);
    save.Fire(1, DialogEvent::Click);
    return 1;
  };
  ShowSavePolicyDialog(*dialog);
  const std::string written = ReadBytes(saved);
  EXPECT_NE(written.find(c.output ? "Document Author" : "Page Width"), std::string::npos)
      << written;
  EXPECT_NE(written.find(typed), std::string::npos) << written;
  if (!c.output)
    return;
  dialog->SetInputFile(WriteText("doc.txt", kSampleText));
  ASSERT_EQ(dialog->RunConversion(), 1);
  const std::string rtf = ReadBytes(folder.File("doc.rtf"));
  EXPECT_NE(rtf.find("{\\author Ann Author}"), std::string::npos) << rtf.substr(0, 600);
}

INSTANTIATE_TEST_SUITE_P(Ways, ConfirmingASheet, ::testing::ValuesIn(kConfirmCases),
                         [](const ::testing::TestParamInfo<ConfirmCase>& info) {
                           return std::string(info.param.name);
                         });

// A value the user changed on the RTF settings page stays when the sheet is cancelled and
// opened again (a margin, a list, a box), as on every page; OK then saves it.
TEST_F(OptionSheetsTest, RtfSettingsKeepTheirChangesAcrossCancel) {
  constexpr int kRtfSettingsCode = 30;
  constexpr int kTopMargin = 1475;
  constexpr int kMirrorMargins = 1562;
  ShowOutputPolicies(*dialog, kRtfSettingsCode);
  HeadlessSheet* window = platform.FindSheet(kSheetOutputId);
  ASSERT_NE(window, nullptr);
  HeadlessDialog* page = window->ActivePage();
  ASSERT_TRUE(page->HasControl(kTopMargin));
  const int mirrored = page->GetCheck(kMirrorMargins);
  page->SetText(kTopMargin, "1,5");
  page->Fire(kTopMargin, DialogEvent::EditChange);
  page->ClickCheck(kMirrorMargins);
  window->PressByKey(kSheetCancel);

  ShowOutputPolicies(*dialog, kRtfSettingsCode);
  window = platform.FindSheet(kSheetOutputId);
  page = window->ActivePage();
  EXPECT_EQ(page->GetText(kTopMargin), "1.5");
  EXPECT_EQ(page->GetCheck(kMirrorMargins), mirrored ? 0 : 1);
  window->PressByKey(kSheetOk);
  EXPECT_STREQ(dialog->SheetChanges().GetText(PolicyId::TopMarginInCm).GetText(), "1.500");
  EXPECT_EQ(ChangesValue(PolicyId::MirrorMargins), mirrored ? 0 : 1);
  EXPECT_EQ(dialog->AreSheetChangesPending(), 1);
}

// A number refused as OK is pressed by a key, with the focus in another field, names its
// field and gives that field the focus back.
TEST_F(OptionSheetsTest, RefusedNumberTakesTheFocusBack) {
  ShowAnalysisPolicies(*dialog, 2);
  Type(1039, "30", false);
  AnalysisWindow()->ActivePage()->SetFocus(1040);
  AnalysisWindow()->PressByKey(kSheetOk);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, "Page width: Please enter an integer between 40 and 256.");
  EXPECT_EQ(AnalysisWindow()->ActivePage()->FocusedControl(), 1039);
  EXPECT_TRUE(Analysis().HasWindow());
}

TEST(PageDefinitions, EveryValueNamesARegisteredPolicyAndAControlOfItsTemplate) {
  const PageDefinition* pages[] = {&kAnalysisPage, &kBulletsPage};
  for (const PageDefinition* page : pages) {
    for (const PageValue& value : page->values) {
      SCOPED_TRACE(::testing::Message() << page->className << " " << value.controlId);
      // A value without a key is a record the page keeps or saves in a way of its own.
      if (!value.policyKey.empty()) {
        EXPECT_NE(FindPolicyRow(value.policyKey), nullptr) << value.policyKey;
      }
      bool found = false;
      for (const ControlTemplate& control : page->dialog->controls)
        found = found || control.id == value.controlId;
      EXPECT_TRUE(found);
    }
  }
}

}  // namespace

namespace {

// A page of one value of each kind, on a window of its own and without a sheet.
constexpr ControlTemplate kMappingControls[] = {
    {10, ControlKind::CheckBox, 0, "check", 0},
    {11, ControlKind::CheckBox, 0, "inverted", 0},
    {12, ControlKind::Edit, kControlNumber, "", 0},
    {13, ControlKind::Edit, kControlNumber, "", 0},
    {14, ControlKind::Edit, 0, "", 0},
    {15, ControlKind::Radio, 0, "first", 0},
    {16, ControlKind::Radio, 0, "second", 0},
    {17, ControlKind::Radio, 0, "third", 0},
};
constexpr DialogTemplate kMappingTemplate = {900, "Mapping", kMappingControls};
constexpr PageValue kMappingValues[] = {
    {10, "Keep it simple", PageValueKind::Check, 0, 0, 0},
    {11, "Suppress INFO messages", PageValueKind::InvertedCheck, 0, 0, 0},
    {12, "Error reporting level", PageValueKind::Number, 0, 0, 0},
    {13, "Page Width", PageValueKind::NumberUnset, 0, 0, 0},
    {14, "Style file", PageValueKind::Text, 0, 0, 0},
    {15, "Scope for font tags", PageValueKind::Radio, 1, 3, 0},
};
constexpr PageDefinition kMappingPage = {"MappingPage", 99, 0, 900, &kMappingTemplate, kMappingValues};

TEST(OptionPage, MapsEachKindOfValueOntoItsControlsAndBack) {
  auto policies = std::make_unique<FileControl>();
  policies->Bool(PolicyId::KeepItSimple).value = 1;
  policies->Bool(PolicyId::SuppressINFOMessages).value = 1;
  policies->Int(PolicyId::ErrorReportingLevel).value = 7;
  policies->Int(PolicyId::PageWidth).value = -1;
  policies->Text(PolicyId::StyleFile).value = "a.sty";
  policies->Int(PolicyId::ScopeForFontTags).value = 2;
  OptionPage page(kMappingPage, nullptr);
  HeadlessDialog window(kMappingTemplate, nullptr, nullptr);
  page.Attach(&window);
  page.LoadPolicies(*policies);
  EXPECT_EQ(window.GetCheck(10), 1);
  EXPECT_EQ(window.GetCheck(11), 0) << "shown when the suppression is off";
  EXPECT_EQ(window.GetText(12), "7");
  EXPECT_EQ(window.GetText(13), "0") << "unset shows 0";
  EXPECT_EQ(window.GetText(14), "a.sty");
  EXPECT_EQ(window.GetCheck(16), 1);
  EXPECT_EQ(window.GetCheck(15) + window.GetCheck(17), 0);

  // The user changes every value.
  window.ClickCheck(10);
  window.ClickCheck(11);
  window.SetText(12, "3");
  window.Fire(12, DialogEvent::EditChange);
  window.SetText(13, "0");
  window.Fire(13, DialogEvent::EditChange);
  window.SetText(14, "b.sty");
  window.Fire(14, DialogEvent::EditChange);
  window.SetCheck(16, 0);
  window.SetCheck(17, 1);
  window.Fire(17, DialogEvent::Click);
  ASSERT_TRUE(page.Deactivate());
  page.SavePolicies(*policies);
  EXPECT_EQ(policies->GetInt(PolicyId::KeepItSimple), 0);
  EXPECT_EQ(policies->GetInt(PolicyId::SuppressINFOMessages), 0);
  EXPECT_EQ(policies->GetInt(PolicyId::ErrorReportingLevel), 3);
  EXPECT_EQ(policies->GetInt(PolicyId::PageWidth), -1) << "0 saves unset";
  EXPECT_STREQ(policies->GetText(PolicyId::StyleFile).GetText(), "b.sty");
  EXPECT_EQ(policies->GetInt(PolicyId::ScopeForFontTags), 3);
  for (PolicyId id : {PolicyId::KeepItSimple, PolicyId::SuppressINFOMessages,
                      PolicyId::ErrorReportingLevel, PolicyId::PageWidth, PolicyId::StyleFile,
                      PolicyId::ScopeForFontTags})
    EXPECT_EQ(policies->IsSet(id), 1);
}

TEST(OptionPage, NumberThatIsNoNumberIsRefusedAndTheValueKept) {
  auto policies = std::make_unique<FileControl>();
  policies->Int(PolicyId::ErrorReportingLevel).value = 6;
  OptionPage page(kMappingPage, nullptr);
  HeadlessDialog window(kMappingTemplate, nullptr, nullptr);
  page.Attach(&window);
  page.LoadPolicies(*policies);
  window.SetText(12, "six");
  EXPECT_FALSE(page.Deactivate());
  EXPECT_EQ(page.GetNumber(12), 6);
  window.SetText(12, " 8 ");
  EXPECT_TRUE(page.Deactivate());
  EXPECT_EQ(page.GetNumber(12), 8);
}

}  // namespace

// A sheet and the status window open inside the work area, wherever they stood when they
// were saved (on a larger screen): a saved place off the screen is brought in.
TEST_F(OptionSheetsTest, WindowsOpenInsideTheWorkAreaWhereverTheyWereSaved) {
  platform.workArea = {0, 0, 1024, 768};
  const auto inside = [this](const WindowRect& rect) {
    const WindowRect& area = platform.workArea;
    return rect.left >= area.left && rect.top >= area.top &&
           rect.left + rect.width <= area.left + area.width &&
           rect.top + rect.height <= area.top + area.height;
  };
  const WindowPosition saved[] = {{1100, 100}, {100, 900}, {4000, 3000}, {1000, 700}};
  for (const WindowPosition& place : saved) {
    SCOPED_TRACE(std::to_string(place.left) + "," + std::to_string(place.top));
    dialog->Settings().analysisSheet = place;
    dialog->Settings().statusWindow = place;
    ShowAnalysisPolicies(*dialog, 0);
    HeadlessSheet* sheet = platform.FindSheet(kSheetAnalysisId);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(inside(sheet->GetRect()));
    sheet->Press(kSheetCancel);
    status().Show();
    ASSERT_NE(status().GetWindow(), nullptr);
    EXPECT_TRUE(inside(status().GetWindow()->GetRect()));
  }
}
