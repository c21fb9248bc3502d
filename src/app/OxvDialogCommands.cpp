// The main dialog's menu commands: the option sheets on their pages, the policy-file
// commands and controls, the Settings toggles, the Language menu, help and web links, the
// about box and Exit.
#include "app/OxvDialog.h"

#include "app/AboutDialog.h"
#include "pages/ComboHelpers.h"
#include "app/DialogTemplates.h"
#include "app/LanguageDialogs.h"
#include "app/MainDialogSheets.h"
#include "app/MainMenu.h"
#include "app/PolicyFileDialogs.h"
#include "app/StatusDialog.h"
#include "app/TipsDialog.h"
#include "engine/Context.h"
#include "lang/InterfaceTexts.h"
#include "lang/Messages.h"
#include "lang/ToolTips.h"
#include "platform/DesktopPlatform.h"
#include "platform/DialogWindow.h"
#include "platform/Menu.h"
#include "policy/FileControl.h"
#include "text/ProductIdentity.h"
#include "text/TextString.h"

// Commands that the handlers below name; the sheet and language commands are in their
// tables.
enum DialogCommand : int {
  kCommandMessages = 32775,
  kCommandResults = 32776,
  kCommandHelpContents = 32777,
  kCommandAbout = 32778,
  kCommandReset = 32781,
  kCommandLocalDocumentation = 32785,
  kCommandWebDocumentation = 32786,
  kCommandReanalyse = 32789,
  kCommandReloadPolicies = 32830,
  kCommandLoadPolicyFileList = 32831,
  kCommandCheckVersion = 32850,
  // Has no action of its own: the switch answers it with a "no function" message box.
  kCommandFrameworkFileOpen = 57601,
};

enum PolicyFieldControl : int {
  kPolicyField = 1505,
  kPolicyFieldBrowse = 1506,
};

// ---- The option sheets ----

enum class SheetKind : int { Analysis, Output, Config, Settings };

// One menu command's sheet: which of the four sheets opens, the page code it opens on, and the
// caption handed to it. Several commands may share a page, such as the three rows that open the
// output sheet on page 1.
struct SheetCommand {
  int command;
  SheetKind sheet;
  int pageCode;
  const char* caption;
};

static constexpr const char* kAnalysisCaption = "Analysis Policies";
static constexpr const char* kOutputCaption = "Output Policies";
static constexpr const char* kConfigCaption = "Configuartion files";
static constexpr const char* kSettingsCaption = "Program Settings";

// Every command that opens a sheet, with its page code. Commands of entries that start-up
// removes keep their rows, as do the ids that no entry carries (32773, 32774, 32814, 32827).
static constexpr SheetCommand kSheetCommands[] = {
    {32797, SheetKind::Analysis, 20, kAnalysisCaption},
    {32773, SheetKind::Analysis, 20, kAnalysisCaption},
    {32798, SheetKind::Analysis, 2, kAnalysisCaption},
    {32800, SheetKind::Analysis, 3, kAnalysisCaption},
    {32801, SheetKind::Analysis, 5, kAnalysisCaption},
    {32838, SheetKind::Analysis, 14, kAnalysisCaption},
    {32799, SheetKind::Analysis, 17, kAnalysisCaption},
    {32802, SheetKind::Analysis, 27, kAnalysisCaption},
    {32803, SheetKind::Analysis, 39, kAnalysisCaption},
    {32774, SheetKind::Output, 1, kOutputCaption},
    {32821, SheetKind::Output, 1, kOutputCaption},
    {32816, SheetKind::Output, 1, kOutputCaption},
    {32806, SheetKind::Output, 4, kOutputCaption},
    {32826, SheetKind::Output, 5, kOutputCaption},
    {32808, SheetKind::Output, 6, kOutputCaption},
    {32809, SheetKind::Output, 9, kOutputCaption},
    {32828, SheetKind::Output, 10, kOutputCaption},
    {32832, SheetKind::Output, 12, kOutputCaption},
    {32819, SheetKind::Output, 12, kOutputCaption},
    {32818, SheetKind::Output, 13, kOutputCaption},
    {32807, SheetKind::Output, 15, kOutputCaption},
    {32847, SheetKind::Output, 16, kOutputCaption},
    {32810, SheetKind::Output, 19, kOutputCaption},
    {32811, SheetKind::Output, 21, kOutputCaption},
    {32827, SheetKind::Output, 21, kOutputCaption},
    {32851, SheetKind::Output, 23, kOutputCaption},
    {32839, SheetKind::Output, 24, kOutputCaption},
    {32869, SheetKind::Output, 25, kOutputCaption},
    {32868, SheetKind::Output, 26, kOutputCaption},
    {32812, SheetKind::Output, 28, kOutputCaption},
    {32864, SheetKind::Output, 29, kOutputCaption},
    {32845, SheetKind::Output, 30, kOutputCaption},
    {32813, SheetKind::Output, 38, kOutputCaption},
    {32814, SheetKind::Output, 38, kOutputCaption},
    {32815, SheetKind::Output, 40, kOutputCaption},
    {32860, SheetKind::Config, 18, kConfigCaption},
    {32861, SheetKind::Config, 21, "Configurtion files"},
    {32859, SheetKind::Config, 31, kConfigCaption},
    {32862, SheetKind::Config, 42, kConfigCaption},
    {32863, SheetKind::Config, 51, kConfigCaption},
    {32796, SheetKind::Settings, 32, kSettingsCaption},
    {32823, SheetKind::Settings, 33, kSettingsCaption},
    {32782, SheetKind::Settings, 34, kSettingsCaption},
    {32824, SheetKind::Settings, 36, kSettingsCaption},
    {32822, SheetKind::Settings, 37, kSettingsCaption},
};

// Linear scan of the table; the first row with the command wins. The pointer returned points into
// the static table, so it stays valid; it is null for a command with no row.
static const SheetCommand* FindSheetCommand(int command) {
  for (const SheetCommand& row : kSheetCommands) {
    if (row.command == command)
      return &row;
  }
  return nullptr;
}

// Each case returns after opening its sheet; a kind outside the four opens nothing.
static void OpenSheet(OxvDialog& dialog, const SheetCommand& row) {
  switch (row.sheet) {
    case SheetKind::Analysis: ShowAnalysisPolicies(dialog, row.pageCode, row.caption); return;
    case SheetKind::Output: ShowOutputPolicies(dialog, row.pageCode, row.caption); return;
    case SheetKind::Config: ShowConfigurationFiles(dialog, row.pageCode, row.caption); return;
    case SheetKind::Settings: ShowSettingsSheet(dialog, row.pageCode, row.caption); return;
  }
}

// ---- Languages ----

struct LanguageCommand {
  // A menu command and the language id that SetLanguage receives for it.
  int command;
  int language;
};

// The built-in languages of the menu; every one but English is followed by the
// translations dialog.
static constexpr LanguageCommand kLanguageCommands[] = {
    {kCmdEnglish, kLanguageEnglish},   {kCmdGerman, kLanguageGerman},
    {kCmdDutch, kLanguageDutch},       {kCmdFrench, kLanguageFrench},
    {kCmdItalian, kLanguageItalian},   {kCmdSpanish, kLanguageSpanish},
    {kCmdPortuguese, kLanguagePortuguese}, {kCmdSwedish, kLanguageSwedish},
    {kCmdRussian, kLanguageRussian},
};

// ---- Pages of the maker's site ----

struct SiteCommand {
  // The path is appended to kMakerWebSite to form the address opened.
  int command;
  const char* path;
};

// These pages open with mustHaveBrowser false, so they are tried even when no browser command is
// found, unlike the documentation and version-check pages.
static constexpr SiteCommand kSiteCommands[] = {
    {32835, "/doralith/?prod=oxv"},
    {32837, "/kelvane/?prod=kvl"},
    {32857, "/strivelle/?prod=zdt"},
    {32836, "/tessaway/index.html?prod=wqe"},
    {32834, "/?prod=nrv"},
};

// The three tables are searched before the switch, so an id that appears in a table is never
// handled by the switch below. Handled commands return true even when the user cancels the dialog
// they open; only an unknown id gives false.
bool OxvDialog::OnMenuCommand(int commandId) {
  if (const SheetCommand* row = FindSheetCommand(commandId)) {
    OpenSheet(*this, *row);
    return true;
  }
  for (const LanguageCommand& row : kLanguageCommands) {
    if (row.command != commandId)
      continue;
    SetLanguage(row.language);
    // The language is switched before the translations dialog opens, so that dialog already shows
    // the new language's texts; English is the one built-in row without it.
    if (row.language != kLanguageEnglish)
      OnLanguageOther();
    return true;
  }
  for (const SiteCommand& row : kSiteCommands) {
    if (row.command == commandId) {
      OpenSiteAddress(std::string(kMakerWebSite) + row.path, false);
      return true;
    }
  }
  switch (commandId) {
    case kCmdConvert:
      // Unlike the Convert button, which opens the chooser only when the input is empty, the menu
      // entry always asks for files first; a cancelled chooser converts nothing.
      if (ChooseInputFiles())
        (void)Convert();
      return true;
    case kCommandResults:
      ViewResults();
      return true;
    case kCommandMessages:
      // A single entry toggles the status window; it is raised only when it is being shown.
      if (status_.IsShown()) {
        status_.Hide();
      } else {
        status_.Show();
        status_.BringToTop();
      }
      return true;
    case kCmdLoadPolicyFile: {
      // The result is ignored: the name in force afterwards, changed or not, goes to the top of
      // the recent list, and the controls are repainted from the fields.
      OxvOptions options(*this);
      (void)options.RunModal();
      PushPolicyFile(policyFileName_);
      PutToControls();
      return true;
    }
    case kCommandLoadPolicyFileList: {
      OxvOptions options(*this);
      (void)options.RunModal();
      // This variant does not push one name; it refills the policy field's list from the recent
      // policy list.
      FillComboBox(window_.get(), kPolicyField, kRecentNames,
                   settings_.Recent(RecentList::Policy).data());
      PutToControls();
      return true;
    }
    case kCommandReloadPolicies:
      // With no policy file named, the load dialog runs first through this same method. The reload
      // and the "done" message follow whatever that dialog did.
      if (policyFileName_.empty())
        (void)OnMenuCommand(kCmdLoadPolicyFile);
      ReloadPolicyFile();
      ShowMessageText(platform_, kMsgReloadDone, kMsgCaptionReloadPolicies);
      return true;
    case kCmdSavePolicies:
      ShowSavePolicyDialog(*this);
      return true;
    case kCommandReanalyse:
      // The wait cursor surrounds the analysis. TakeFromControls comes first so the analysis reads
      // the input currently typed in the field, not the last one taken.
      platform_.SetWaitCursor(true);
      TakeFromControls();
      AnalyseInput(inputFile_);
      convertedOnce_ = 1;
      // CopyPolicies between the analysis-pass and output-pass sets runs after AnalyseInput, so it
      // sees the policies that analysis calculated.
      AnalysisPassPolicies().CopyPolicies(OutputPassPolicies());
      platform_.SetWaitCursor(false);
      ShowMessageText(platform_, kMsgReanalyseDone, kMsgCaptionReanalyse);
      return true;
    case kCommandReset:
      // The names typed in the fields are no policies: they stay.
      TakeFromControls();
      ResetToDefaults();
      return true;
    case kCmdShowToolTips:
      // The tooltips follow the toggled setting at once. The other toggles only flip their setting
      // and check mark, and take effect where the setting is read.
      ToggleSetting(commandId, settings_.displayToolTips);
      EnableTooltips(settings_.displayToolTips);
      return true;
    case kCmdShowStatusDialog:
      ToggleSetting(commandId, settings_.displayStatusDialog);
      return true;
    case kCmdDisplayResults:
      // The same setting as the Viewers page's "Automatically view results after each
      // conversion": the one the main dialog's conversions read.
      ToggleSetting(commandId, settings_.autoDdeUpdates);
      return true;
    case kCmdRememberSettings:
      ToggleSetting(commandId, settings_.rememberSettings);
      return true;
    case kCmdTipOfTheDay: {
      // The tips dialog can change showTipsOnStartup, so the check mark is set from the setting
      // after the dialog closes.
      TipsDialog tips(*this, window_.get());
      (void)tips.RunModal();
      if (Menu* menu = window_->GetMenuBar())
        (void)menu->CheckCommand(kCmdTipOfTheDay, settings_.showTipsOnStartup != 0);
      return true;
    }
    case kCmdOtherLanguage:
      // "Other..." always starts from English before the translations dialog opens, whatever
      // language was in force.
      SetLanguage(kLanguageEnglish);
      OnLanguageOther();
      return true;
    case kCmdLoadLanguage:
      OnLanguageLoad();
      return true;
    case kCommandHelpContents:
      // The program's help is its HTML documentation.
      OpenLocalDocumentation();
      return true;
    case kCommandLocalDocumentation:
      OpenLocalDocumentation();
      return true;
    case kCommandWebDocumentation: {
      // Built from base, page and a "?from=help" query. With mustHaveBrowser true, nothing opens
      // when no browser command is found.
      TextString base, page;
      GetDocumentationAddress(base, page);
      OpenSiteAddress(std::string(base.GetText()) + page.GetText() + "?from=help", true);
      return true;
    }
    case kCommandCheckVersion: {
      TextString product, shortVersion, fullVersion;
      GetProductNameAndVersion(product, shortVersion, fullVersion);
      // The query carries the product name and the full version, not the short one.
      OpenSiteAddress(std::string(kMakerWebSite) + "/cgi-local/checkversion.pl?p=" +
                          product.GetText() + "&v=" + fullVersion.GetText(),
                      true);
      return true;
    }
    case kCommandAbout: {
      MainDialogLinks links(*this);
      AboutDialog about(*this, links, window_.get());
      (void)about.RunModal();
      return true;
    }
    case kCmdExit:
      // The modal loop ends with 1 only when PrepareToClose agrees. A cancelled close still
      // returns true, because the command was handled.
      if (PrepareToClose())
        window_->EndModal(1);
      return true;
    case kCommandFrameworkFileOpen:
      ShowMessageText(platform_, kMsgBetaRelease, kMsgCaptionNoFunction);
      return true;
    default:
      return false;
  }
}

void OxvDialog::ToggleSetting(int commandId, int& setting) {
  // Any nonzero value becomes 0 and zero becomes 1, so a stored 2 turns off. Without a window or
  // menu bar only the setting changes.
  setting = setting != 0 ? 0 : 1;
  if (Menu* menu = window_ != nullptr ? window_->GetMenuBar() : nullptr)
    (void)menu->CheckCommand(commandId, setting != 0);
}

void OxvDialog::OnLanguageOther() { (void)RunTranslationsDialog(*this); }

void OxvDialog::OnLanguageLoad() { (void)RunLanguageFilesDialog(*this); }

// The result of GetBrowserCommand is ignored; only whether the browser string came back empty
// matters. When empty and not required, the empty command is passed on as it is.
void OxvDialog::OpenSiteAddress(const std::string& address, bool mustHaveBrowser) {
  std::string browser;
  (void)GetBrowserCommand(browser);
  if (mustHaveBrowser && browser.empty())
    return;
  OpenUrlInBrowser(address, browser, true);
}

bool OxvDialog::PrepareToClose() {
  // With no unsaved policy changes the window closes without a question.
  if (!ArePolicyChangesUnsaved())
    return true;
  // The question names the policy the changes were made to, as the line under the policy
  // file's field does.
  const std::string question =
      std::string(GetMessageText(kMsgSaveChangesQuestion)) + "\n\r" + PolicyInForceText();
  const int answer = platform_.ShowMessageBox(question, GetMessageText(kMsgCaptionSaveChanges),
                                              MessageIcon::Question,
                                              MessageButtons::YesNoCancelDefaultNo);
  // Only Cancel stops the closing. Yes runs the save dialog and then closes whatever that dialog
  // did; No closes without saving.
  if (answer == kAnswerCancel)
    return false;
  if (answer == kAnswerYes)
    ShowSavePolicyDialog(*this);
  return true;
}

// ---- The policy-file field and its button ----

bool OxvDialog::OnPolicyFieldEvent(int controlId, DialogEvent event) {
  // The "..." button is handled before the check that the control is the field itself.
  if (controlId == kPolicyFieldBrowse && event == DialogEvent::Click) {
    BrowsePolicyFile();
    return true;
  }
  if (controlId != kPolicyField)
    return false;
  // The window backends report a chosen entry as either event.
  if (event == DialogEvent::SelectionEnd || event == DialogEvent::SelectionChange) {
    ChoosePolicyEntry();
    return true;
  }
  // Focus loss is ignored while ChoosePolicyEntry is applying a list entry, so TakeFromControls
  // there does not load the same file a second time. Other events on the field return false.
  if (event != DialogEvent::KillFocus || applyingPolicySelection_)
    return false;
  const std::string before = policyFileName_;
  TakeFromControls();
  // A file is loaded only when the typed name differs; the name in force before becomes the
  // fallback if the load fails.
  if (policyFileName_ != before)
    LoadFieldPolicyFile(before);
  return true;
}

void OxvDialog::LoadFieldPolicyFile(const std::string& fallback) {
  // LoadPolicyFile(0) loads the file now named in policyFileName_. On failure a non-empty name is
  // replaced by the fallback, while an empty name stays empty either way.
  if (LoadPolicyFile(0))
    PushPolicyFile(policyFileName_);
  else if (!policyFileName_.empty())
    policyFileName_ = fallback;
  // An emptied field unloads the policy file: the built-in policies are in force.
  PutToControls();
}

void OxvDialog::BrowsePolicyFile() {
  TakeFromControls();
  FileChooserRequest request;
  // The chooser opens in the folder of the current policy name, or in the current folder when the
  // name has none. For example, "/data/a.pol" gives "/data", then "/data/" once the separator is
  // added.
  const std::size_t cut = policyFileName_.find_last_of("\\/");
  request.folder = cut == std::string::npos ? settings_.currentDir : policyFileName_.substr(0, cut);
  if (!request.folder.empty() && request.folder.back() != '/' && request.folder.back() != '\\')
    request.folder += '/';
  request.proposedName = "*.pol";
  request.filter = GetMessageText(kMsgFilterPolicyFiles);
  request.mustExist = true;
  std::vector<std::string> paths;
  // A cancelled or empty choice changes nothing. Of several files returned, only the first is
  // used.
  if (!platform_.ChooseFiles(request, paths) || paths.empty())
    return;
  const std::string before = policyFileName_;
  policyFileName_ = paths.front();
  LoadFieldPolicyFile(before);
}

void OxvDialog::ChoosePolicyEntry() {
  const int index = window_->GetSelection(kPolicyField);
  // A negative index means no entry is selected; the field and the policies stay as they were.
  if (index < 0)
    return;
  // Set for the whole change so the focus loss that the rewrite can cause does not trigger a load;
  // it is cleared at the end.
  applyingPolicySelection_ = 1;
  TakeFromControls();
  policyFileName_ = window_->GetItemText(kPolicyField, index);
  // The policy-file, sheet-change and output-pass sets and both flags are cleared, so the chosen
  // file loads over the defaults alone, with no earlier sheet changes.
  PolicyFilePolicies().ResetPolicies(0);
  SheetChanges().ResetPolicies(0);
  OutputPassPolicies().ResetPolicies(0);
  policyFileLoaded_ = 0;
  sheetChangesPending_ = 0;
  // The fallback is empty, so a file that fails to load leaves the field empty and no policy file
  // loaded.
  LoadFieldPolicyFile(std::string());
  // Reads the field's list back into the recent policy list after the load has pushed the chosen
  // name.
  ReadComboStrings(window_.get(), kPolicyField, kRecentNames,
                   settings_.Recent(RecentList::Policy).data());
  applyingPolicySelection_ = 0;
}

// ---- Tooltips and the sheets ----

void OxvDialog::EnableTooltips(int on) {
  // Without a window only the sheets are told; the sheets receive the same value in both cases.
  if (window_ != nullptr)
    SetDialogToolTips(on ? kToolTipSetTexts : kToolTipRemove, window_.get(), kDialogMain,
                      on != 0);
  Sheets().EnableTooltips(on);
}

void OxvDialog::RefreshAnalysisSheet() { Sheets().RefreshAnalysisSheet(); }

// The global scope operator calls the free function of the same name instead of this member, which
// would recurse.
void OxvDialog::ShowProgramSettings(int page) { ::ShowProgramSettings(*this, page); }
