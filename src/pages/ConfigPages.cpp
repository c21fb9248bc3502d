/*
 * Option pages that let the user pick a configuration file by name, from a combo box holding
 * recent names or from the platform's file chooser. Each page kind is a constant ConfigPageKind
 * giving its combo and browse control ids, its policy key, its recent-name list, its chooser
 * filter message and two flags. ConfigFilePage keeps the name in name_ and marks a user change in
 * nameFlag_. Save writes the name into a text policy and loads the configuration files of its
 * folder. LinkDictPage adds buttons that create a dictionary and open a modal editor, guarded by
 * one program-wide flag; SDFPage adds a scope choice of three radio buttons.
 */
#include "pages/ConfigPages.h"

#include <vector>

#include "lang/InterfaceTexts.h"
#include "pages/BaseSheet.h"
#include "pages/ComboHelpers.h"
#include "pages/LinkDictEdit.h"
#include "pages/SheetHost.h"
#include "platform/DesktopPlatform.h"
#include "platform/PropertySheetWindow.h"
#include "policy/CorePolicy.h"
#include "policy/FileControl.h"
#include "policy/PolicyTable.h"
#include "text/PathUtils.h"
#include "text/TextFile.h"

// Message numbers of the chooser filters, and how many names Activate asks FillComboBox to place
// in the combo.
enum : int {
  kFilterStyleFiles = 93,
  kFilterIncludeFiles = 109,
  kRecentCount = 10,
};

// The three scope radio buttons have consecutive ids from kScopeFirst, and a button's index from 0
// to 2 is the scope value SDFPage keeps.
enum : int {
  kLinkDictCombo = 1098,
  kLinkDictBrowse = 1099,
  kLinkDictEdit = 1762,
  kLinkDictCreate = 1793,
  kScopeFirst = 1745,
  kScopeButtons = 3,
};

static constexpr ConfigPageKind kLinkDictKind = {
    kLinkDictCombo, kLinkDictBrowse, "Link Dictionary file", ConfigFile::LinkDictionary,
    kFilterIncludeFiles, false, false};
static constexpr ConfigPageKind kSDFKind = {
    1736, 1737, "Style file", ConfigFile::StyleDefinition, kFilterStyleFiles, false, false};
static constexpr ConfigPageKind kTDFKind = {
    1739, 1740, "Definitions file", ConfigFile::TableDefinition, kFilterIncludeFiles, false,
    false};
// Only the text-command kind sets its two flags, so its name is reloaded from the policy even
// after a user change, and a changed name is adopted when the page is left.
static constexpr ConfigPageKind kTextSubsKind = {
    1742, 1743, "Text command file", ConfigFile::TextSubstitution, kFilterIncludeFiles, true,
    true};

// The program-wide editor-open flag.
static int linkDictEditorOpen = 0;

// ---- ConfigFilePage ----

ConfigFilePage::ConfigFilePage(const PageDefinition& definition, BaseSheet* sheet,
                               const ConfigPageKind& kind)
    : OptionPage(definition, sheet), kind_(kind) {}

// Null when the page has no sheet; callers then leave the recent-name list and the current name
// alone.
PageServices* ConfigFilePage::Services() {
  return sheet_ != nullptr ? sheet_->GetHost().GetPageServices() : nullptr;
}

// name_ is replaced only when the kind always loads or the user has not changed the name, so a
// reload keeps an unapplied choice. With no policy row, name_ stays as it is; the controls are
// refreshed only when the page has a window.
void ConfigFilePage::LoadPolicies(FileControl& policies) {
  const PolicyRow* row = FindPolicyRow(kind_.policyKey);
  if (row != nullptr && (kind_.loadAlways || !nameFlag_))
    name_ = policies.GetText(row->id).GetText();
  if (window_ == nullptr)
    return;
  UpdateControls();
  PutToControls();
}

// The combo is read first, so a name typed but not yet left is what gets saved. Nothing is written
// unless nameFlag_ marks a change. Once the policy is set, the name's folder is loaded, and
// AdoptName then records the name as current and at the top of the recent list. AdoptName also
// sets nameFlag_ and enables Apply again.
void ConfigFilePage::SavePolicies(FileControl& policies) {
  (void)TakeFromControls();
  if (!nameFlag_)
    return;
  const PolicyRow* row = FindPolicyRow(kind_.policyKey);
  if (row == nullptr)
    return;
  CorePolicy& policy = policies.Policy(row->id);
  // This downcast holds only while the row's policy is a TextValuePolicy.
  static_cast<TextValuePolicy&>(policy).value = name_.c_str();
  policy.set = 1;
  TextString folder;
  TextString baseName;
  TextString extension;
  // Only the folder part goes on to LoadConfigFiles; the base name and extension are not used.
  SplitPath(TextString(name_.c_str()), folder, baseName, extension);
  // A file that fails to load is reported by the loading itself; the name stays chosen.
  TextString result;
  (void)policies.LoadConfigFiles(folder, result);
  AdoptName();
}

void ConfigFilePage::PutToControls() {
  if (window_ != nullptr)
    window_->SetText(kind_.combo, name_);
}

bool ConfigFilePage::TakeFromControls() {
  if (window_ != nullptr)
    name_ = window_->GetText(kind_.combo);
  return true;
}

// The order is fixed: mark the change, push name_ into the recent list, record it as the current
// name, show it and refresh the controls, enable Apply, and read the combo back. Without services
// the recent list is left alone, but Apply is still enabled.
void ConfigFilePage::AdoptName() {
  nameFlag_ = 1;
  if (PageServices* services = Services()) {
    std::span<std::string> recent = services->RecentNames(kind_.file);
    // PushComboValue gets the whole recent list's size, not kRecentCount.
    PushComboValue(window_, kind_.combo, static_cast<int>(recent.size()), recent.data(), name_);
    services->SetCurrentName(kind_.file, name_);
  }
  if (window_ != nullptr) {
    PutToControls();
    UpdateControls();
  }
  EnableApply(1);
  (void)TakeFromControls();
  UpdateControls();
}

// The chooser demands an existing file. name_ changes only when the chooser returns a non-empty
// first path.
void ConfigFilePage::Browse() {
  FileChooserRequest request;
  request.filter = GetMessageText(kind_.filterText);
  request.mustExist = true;
  std::vector<std::string> paths;
  if (sheet_ != nullptr && sheet_->GetHost().GetPlatform().ChooseFiles(request, paths) &&
      !paths.empty() && !paths.front().empty()) {
    name_ = paths.front();
    PutToControls();
  }
  // Cancelled too: the shown name goes to the top of the recent list.
  AdoptName();
}

void ConfigFilePage::Activate() {
  OptionPage::Activate();
  if (window_ == nullptr)
    return;
  if (PageServices* services = Services()) {
    std::span<std::string> recent = services->RecentNames(kind_.file);
    (void)FillComboBox(window_, kind_.combo, kRecentCount, recent.data());
  }
  // Written after the combo is filled, so the edit part shows the current name and not a list
  // entry.
  PutToControls();
  UpdateControls();
}

// Leaving the page never fails. Example: name_ "a.sdf" and the combo now "b.sdf" sets nameFlag_
// and enables Apply; only kinds with adoptOnLeave also push "b.sdf" into the recent list.
bool ConfigFilePage::Deactivate() {
  const std::string previous = name_;
  (void)TakeFromControls();
  if (name_ == previous)
    return true;
  nameFlag_ = 1;
  EnableApply(1);
  if (kind_.adoptOnLeave)
    AdoptName();
  return true;
}

bool ConfigFilePage::OnDialogEvent(int controlId, DialogEvent event) {
  if (controlId == kind_.browse && event == DialogEvent::Click) {
    Browse();
    return true;
  }
  if (controlId != kind_.combo)
    return OptionPage::OnDialogEvent(controlId, event);
  switch (event) {
    case DialogEvent::KillFocus: {
      const std::string previous = name_;
      (void)TakeFromControls();
      // Comparing with the name from before means that tabbing through an unchanged combo neither
      // enables Apply nor touches the recent list.
      if (name_ != previous) {
        nameFlag_ = 1;
        EnableApply(1);
        UpdateControls();
        AdoptName();
      }
      return true;
    }
    // Each keystroke marks the change and captures the text, but adopting waits until focus
    // leaves.
    case DialogEvent::EditChange:
      nameFlag_ = 1;
      (void)TakeFromControls();
      EnableApply(1);
      return true;
    case DialogEvent::SelectionEnd: {
      // The item's text is read from the list, because the edit part may not show the selection
      // yet. A negative index means nothing is selected.
      const int item = window_ != nullptr ? window_->GetSelection(kind_.combo) : -1;
      if (item < 0)
        return true;
      name_ = window_->GetItemText(kind_.combo, item);
      PutToControls();
      AdoptName();
      return true;
    }
    default:
      return OptionPage::OnDialogEvent(controlId, event);
  }
}

// ---- LinkDictPage ----

LinkDictPage::LinkDictPage(const PageDefinition& definition, BaseSheet* sheet)
    : ConfigFilePage(definition, sheet, kLinkDictKind) {}

int LinkDictPage::IsEditorOpen() { return linkDictEditorOpen; }

// The policies are kept for the editor; policies_ stays unset until the first load, and Edit
// passes it as it stands.
void LinkDictPage::LoadPolicies(FileControl& policies) {
  policies_ = &policies;
  ConfigFilePage::LoadPolicies(policies);
}

void LinkDictPage::UpdateControls() {
  // The Edit button is usable only while there is a name.
  if (window_ != nullptr)
    window_->Enable(kLinkDictEdit, !name_.empty());
}

// Leaving is refused while the editor runs. Unlike the base class, a changed name only enables
// Apply and sets no nameFlag_.
bool LinkDictPage::Deactivate() {
  if (linkDictEditorOpen)
    return false;
  const std::string previous = name_;
  (void)TakeFromControls();
  if (name_ != previous)
    EnableApply(1);
  return true;
}

// A save-style chooser; when it is cancelled, the current name is used. With no name, nothing
// happens. A file that cannot be opened for reading is created holding one comment line; an
// existing file is left untouched. The name is then adopted and the editor opened.
void LinkDictPage::CreateNew() {
  FileChooserRequest request;
  request.filter = GetMessageText(kFilterIncludeFiles);
  request.save = true;
  std::vector<std::string> paths;
  if (sheet_ != nullptr && sheet_->GetHost().GetPlatform().ChooseFiles(request, paths) &&
      !paths.empty() && !paths.front().empty()) {
    name_ = paths.front();
    PutToControls();
  }
  if (name_.empty())
    return;
  TextFile probe;
  const bool exists = probe.OpenForRead(name_.c_str(), 0);
  probe.CloseAll();
  if (!exists) {
    TextFile file;
    if (file.OpenForWrite(name_.c_str(), 0, 0))
      (void)WriteLine(&file, "! New dictionary");
    file.CloseAll();
  }
  AdoptName();
  Edit();
}

void LinkDictPage::Edit() {
  if (linkDictEditorOpen)
    return;
  // The flag is set before the modal loop, so a second Edit and Deactivate both refuse while it
  // runs. It is cleared at the end on every path, even when there is no name.
  linkDictEditorOpen = 1;
  (void)TakeFromControls();
  if (!name_.empty() && sheet_ != nullptr) {
    PageServices* services = Services();
    LinkDictEdit editor(sheet_->GetHost().GetPlatform());
    editor.Init(services != nullptr ? services->GetInputDir() : std::string(), policies_,
                TextString(name_.c_str()));
    if (window_ != nullptr)
      window_->Enable(kLinkDictEdit, false);
    PropertySheetWindow* sheetWindow = sheet_->GetWindow();
    if (sheetWindow != nullptr) {
      // The editor takes the sheet's place on the screen while the sheet is hidden.
      editor.PlaceOver(sheetWindow->GetRect());
      sheetWindow->Show(false);
    }
    (void)editor.DoModal(nullptr);
    // The sheet window is looked up again after the editor closes, before it is shown and raised.
    sheetWindow = sheet_->GetWindow();
    if (sheetWindow != nullptr)
      sheetWindow->Show(true);
    if (window_ != nullptr && sheetWindow != nullptr) {
      window_->Enable(kLinkDictEdit, true);
      sheetWindow->BringToTop();
    }
  }
  // This works out the Edit button from name_ again, overriding the enabling just done.
  UpdateControls();
  linkDictEditorOpen = 0;
}

bool LinkDictPage::OnDialogEvent(int controlId, DialogEvent event) {
  // Edit and Create clicks are handled here; all other events go to the shared file-page handling.
  if (event == DialogEvent::Click && controlId == kLinkDictEdit) {
    Edit();
    return true;
  }
  if (event == DialogEvent::Click && controlId == kLinkDictCreate) {
    CreateNew();
    return true;
  }
  return ConfigFilePage::OnDialogEvent(controlId, event);
}

// ---- SDFPage ----

SDFPage::SDFPage(const PageDefinition& definition, BaseSheet* sheet)
    : ConfigFilePage(definition, sheet, kSDFKind) {}

void SDFPage::ResetChangeFlags() {
  ConfigFilePage::ResetChangeFlags();
  // The scope's change mark is cleared along with the base class's marks.
  scopeFlag_ = 0;
}

void SDFPage::LoadPolicies(FileControl& policies) {
  if (!scopeFlag_)
    scope_ = policies.GetInt(PolicyId::ScopeForFontTags) - 1;
  ConfigFilePage::LoadPolicies(policies);
}

void SDFPage::SavePolicies(FileControl& policies) {
  ConfigFilePage::SavePolicies(policies);
  if (!scopeFlag_)
    return;
  CorePolicy& policy = policies.Policy(PolicyId::ScopeForFontTags);
  // Only a changed scope is written. A scope_ of -1 (no button checked) is stored as 0.
  static_cast<ScalarPolicy&>(policy).value = scope_ + 1;
  policy.set = 1;
}

void SDFPage::PutToControls() {
  ConfigFilePage::PutToControls();
  if (window_ == nullptr)
    return;
  // Only the button whose index equals scope_ is checked; a scope outside 0..2 leaves all three
  // unchecked.
  for (int button = 0; button < kScopeButtons; ++button)
    window_->SetCheck(kScopeFirst + button, button == scope_ ? 1 : 0);
}

bool SDFPage::TakeFromControls() {
  (void)ConfigFilePage::TakeFromControls();
  if (window_ == nullptr)
    return true;
  // -1 stands when no button is checked; if more than one is checked, the last one wins.
  scope_ = -1;
  for (int button = 0; button < kScopeButtons; ++button) {
    if (window_->GetCheck(kScopeFirst + button))
      scope_ = button;
  }
  return true;
}

bool SDFPage::OnDialogEvent(int controlId, DialogEvent event) {
  // A click on any of the three buttons reads them, marks the scope changed and enables Apply.
  if (event == DialogEvent::Click && controlId >= kScopeFirst &&
      controlId < kScopeFirst + kScopeButtons) {
    (void)TakeFromControls();
    scopeFlag_ = 1;
    EnableApply(1);
    return true;
  }
  return ConfigFilePage::OnDialogEvent(controlId, event);
}

// ---- Factories ----

std::unique_ptr<OptionPage> CreateLinkDictPage(const PageDefinition& definition,
                                               BaseSheet* sheet) {
  return std::make_unique<LinkDictPage>(definition, sheet);
}
std::unique_ptr<OptionPage> CreateSDFPage(const PageDefinition& definition, BaseSheet* sheet) {
  return std::make_unique<SDFPage>(definition, sheet);
}
std::unique_ptr<OptionPage> CreateTDFPage(const PageDefinition& definition, BaseSheet* sheet) {
  // The definitions and text-command pages need no extra controls, so they are plain file pages
  // with their kind.
  return std::make_unique<ConfigFilePage>(definition, sheet, kTDFKind);
}
std::unique_ptr<OptionPage> CreateTextSubsPage(const PageDefinition& definition,
                                               BaseSheet* sheet) {
  return std::make_unique<ConfigFilePage>(definition, sheet, kTextSubsKind);
}
