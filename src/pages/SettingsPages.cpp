/*
 * Implements the settings pages of an options sheet: the drag-and-drop boxes, the local
 * documentation path, the result viewer commands with their DDE service, the default policy file
 * and the message reporting level. Most pages follow one cycle: LoadPolicies reads the settings
 * through the sheet host's PageServices into members, PutToControls and TakeFromControls copy
 * between those members and the dialog, event handlers set per-value change flags and call
 * NoteChange, and SavePolicies writes back the values whose flags are set. The messages page
 * instead reads and writes its level in the FileControl passed in. Without a sheet, Services() is
 * null; without a window, the control copies do nothing, so loading and saving still work on the
 * members alone.
 */
#include "pages/SettingsPages.h"

#include <iterator>
#include <string_view>
#include <vector>

#include "lang/InterfaceTexts.h"
#include "pages/BaseSheet.h"
#include "pages/PageServices.h"
#include "pages/SheetHost.h"
#include "platform/DesktopPlatform.h"
#include "platform/FileSystem.h"
#include "policy/CorePolicy.h"
#include "policy/FileControl.h"
#include "policy/PolicyTable.h"

// The main menu's "Automatically display results" item.
static constexpr int kCmdDisplayResults = 32855;

// Message texts of the choosers' filters.
enum : int {
  kFilterPolicyFiles = 87,
  kFilterHtmlFiles = 88,
  kFilterProgramFiles = 89,
  // The DDE list's last entry, a service named in the field beside it.
  kMsgOtherService = 188,
};

// Null when the page has no sheet; every caller in this file checks for that before use.
PageServices* SettingsPage::Services() {
  return sheet_ != nullptr ? sheet_->GetHost().GetPageServices() : nullptr;
}

// held must be a member that TakeFromControls writes: it is copied, the controls are taken, and
// only a real difference sets flag to 1 and calls NoteChange. Returns true in every case.
bool SettingsPage::TakeNotingChange(const std::string& held, int& flag) {
  const std::string previous = held;
  (void)TakeFromControls();
  if (held != previous) {
    flag = 1;
    NoteChange();
  }
  return true;
}

// path changes only when the chooser returns a file; the filter text comes from the message
// numbered filterText.
bool SettingsPage::BrowseForFile(int filterText, std::string& path) {
  FileChooserRequest request;
  request.filter = GetMessageText(filterText);
  return Choose(request, path);
}

// Like BrowseForFile, but the request asks for programs and starts in the folder that
// CommandFolder derives from the current command.
bool SettingsPage::BrowseForProgram(const std::string& command, std::string& path) {
  FileChooserRequest request;
  request.filter = GetMessageText(kFilterProgramFiles);
  request.programs = true;
  request.folder = CommandFolder(command);
  return Choose(request, path);
}

// mustExist is forced on every request, and only the first chosen path is used. With no sheet, a
// failed chooser or an empty result, false is returned and path is left untouched.
bool SettingsPage::Choose(FileChooserRequest& request, std::string& path) {
  if (sheet_ == nullptr)
    return false;
  request.mustExist = true;
  std::vector<std::string> paths;
  if (!sheet_->GetHost().GetPlatform().ChooseFiles(request, paths) || paths.empty())
    return false;
  path = paths.front();
  return true;
}

// ---- SettingsDragPage ----

struct DragBox {
  // Dialog id of the check box.
  int controlId;
  SettingFlag setting;
};
// An entry's index is also its index in values_ and flags_, so this order ties each box to its
// value and change flag.
static constexpr DragBox kDragBoxes[] = {
    {1130, SettingFlag::DropViewStatusWindow},
    {1129, SettingFlag::DropViewResults},
    {1237, SettingFlag::DropStartProgram},
};

SettingsDragPage::SettingsDragPage(const PageDefinition& definition, BaseSheet* sheet)
    : SettingsPage(definition, sheet) {}

// With every flag cleared, SavePolicies writes nothing until a box is clicked.
void SettingsDragPage::ResetChangeFlags() { flags_.fill(0); }

// The policies argument is unused: the values come from the settings, and the controls are
// refreshed even when there are no services.
void SettingsDragPage::LoadPolicies(FileControl& /*policies*/) {
  if (PageServices* services = Services()) {
    for (std::size_t i = 0; i < std::size(kDragBoxes); ++i)
      values_[i] = services->GetSettingFlag(kDragBoxes[i].setting);
  }
  PutToControls();
}

// Only clicked boxes are written, so an untouched box leaves its setting as it is.
void SettingsDragPage::SavePolicies(FileControl& /*policies*/) {
  PageServices* services = Services();
  if (services == nullptr)
    return;
  for (std::size_t i = 0; i < std::size(kDragBoxes); ++i) {
    if (flags_[i])
      services->SetSettingFlag(kDragBoxes[i].setting, values_[i]);
  }
}

void SettingsDragPage::PutToControls() {
  if (window_ == nullptr)
    return;
  for (std::size_t i = 0; i < std::size(kDragBoxes); ++i)
    window_->SetCheck(kDragBoxes[i].controlId, values_[i]);
}

// Each check state becomes 0 or 1; true is returned also when no window is attached.
bool SettingsDragPage::TakeFromControls() {
  if (window_ == nullptr)
    return true;
  for (std::size_t i = 0; i < std::size(kDragBoxes); ++i)
    values_[i] = window_->GetCheck(kDragBoxes[i].controlId) != 0 ? 1 : 0;
  return true;
}

// On a click, all boxes are taken again but only the clicked box's flag is set. A click on any
// other control returns true without reaching the base handler.
bool SettingsDragPage::OnDialogEvent(int controlId, DialogEvent event) {
  if (event != DialogEvent::Click)
    return OptionPage::OnDialogEvent(controlId, event);
  for (std::size_t i = 0; i < std::size(kDragBoxes); ++i) {
    if (kDragBoxes[i].controlId != controlId)
      continue;
    (void)TakeFromControls();
    flags_[i] = 1;
    NoteChange();
  }
  return true;
}

// ---- SettingsDocoPage ----

enum : int { kDocoPath = 1128, kDocoBrowse = 1076 };

SettingsDocoPage::SettingsDocoPage(const PageDefinition& definition, BaseSheet* sheet)
    : SettingsPage(definition, sheet) {}

// An empty stored path falls back to the local help path from the services.
void SettingsDocoPage::LoadPolicies(FileControl& /*policies*/) {
  if (PageServices* services = Services()) {
    path_ = services->GetSettingText(SettingText::HtmlDoco);
    if (path_.empty())
      path_ = services->GetLocalHelpPath();
  }
  PutToControls();
}

// path_ is saved unconditionally; flag_ is not consulted here.
void SettingsDocoPage::SavePolicies(FileControl& /*policies*/) {
  if (PageServices* services = Services())
    services->SetSettingText(SettingText::HtmlDoco, path_);
}

void SettingsDocoPage::PutToControls() {
  if (window_ != nullptr)
    window_->SetText(kDocoPath, path_);
}

bool SettingsDocoPage::TakeFromControls() {
  if (window_ != nullptr)
    path_ = window_->GetText(kDocoPath);
  return true;
}

// Leaving the page takes the typed path; flag_ and NoteChange follow only a real difference.
bool SettingsDocoPage::Deactivate() { return TakeNotingChange(path_, flag_); }

bool SettingsDocoPage::OnDialogEvent(int controlId, DialogEvent event) {
  // Leaving the field runs the same take-and-compare as leaving the page.
  if (controlId == kDocoPath && event == DialogEvent::KillFocus)
    return Deactivate();
  if (controlId == kDocoPath && event == DialogEvent::EditChange) {
    // Apply is there while the user types; the text itself is taken when the field or the
    // page is left, or the sheet confirmed.
    flag_ = 1;
    NoteChange();
    return true;
  }
  if (controlId == kDocoBrowse && event == DialogEvent::Click) {
    std::string chosen;
    // A cancelled chooser leaves the path and flag as they were.
    if (!BrowseForFile(kFilterHtmlFiles, chosen))
      return true;
    flag_ = 1;
    NoteChange();
    // The chosen file replaces whatever was typed in the field.
    path_ = chosen;
    PutToControls();
    return true;
  }
  return OptionPage::OnDialogEvent(controlId, event);
}

// ---- SettingsViewerPage ----

enum : int {
  kViewerAuto = 1288,
  kViewerHtml = 1127,
  kViewerHtmlBrowse = 1075,
  kViewerUseDde = 1283,
  kViewerServiceLabel = 1287,
  kViewerService = 1286,
  kViewerServiceName = 1289,
  kViewerUrlPrefix = 1452,
  kViewerRtf = 1131,
  kViewerRtfBrowse = 2077,
};

// A table index is also the list box index, which is what service_ holds.
struct DdeService {
  std::string_view entry;    // the list's text
  std::string_view service;  // the name it stands for
};
static constexpr DdeService kDdeServices[] = {
    {"IExplore (Internet Explorer)", "IExplore"},
    {"Netscape (or Communicator)", "NETSCAPE"},
    {"Opera", "Opera"},
    {"Mozilla (Netscape 6)", "Mozilla"},
    {"Mozilla Firebird", "Mozilla Firebird"},
    {"Mozilla Firefox", "Firefox"},
    {"Other", ""},
};
// Ties the table's length to kServiceOther, so the last, empty-named entry is the one that stands
// for a typed name.
static_assert(std::size(kDdeServices) == kServiceOther + 1);

// Maps a stored server name to a list index: empty gives 0, a known service its own index, any
// other name kServiceOther. The match is exact, so "Opera" gives 2 while "opera" gives
// kServiceOther.
int ServiceIndexOf(const std::string& name) {
  if (name.empty())
    return 0;
  for (int i = 0; i < kServiceOther; ++i) {
    if (kDdeServices[i].service == name)
      return i;
  }
  return kServiceOther;
}

SettingsViewerPage::SettingsViewerPage(const PageDefinition& definition, BaseSheet* sheet)
    : SettingsPage(definition, sheet) {
  // The qualified call makes explicit that this class's version runs, setting every flag from the
  // start.
  SettingsViewerPage::ResetChangeFlags();
}

// Unlike the drag page, every flag starts set, so a save right after construction or a reset
// writes all viewer settings.
void SettingsViewerPage::ResetChangeFlags() { flags_.fill(1); }

void SettingsViewerPage::LoadPolicies(FileControl& /*policies*/) {
  if (PageServices* services = Services()) {
    html_ = services->GetSettingText(SettingText::BrowserCommand);
    if (html_.empty())
      html_ = services->FindBrowserCommand();
    rtf_ = services->GetSettingText(SettingText::ViewRtfCommand);
    if (rtf_.empty())
      rtf_ = services->FindRtfViewerCommand();
    useDde_ = services->GetSettingFlag(SettingFlag::UseDdeToViewHtml);
    autoView_ = services->GetSettingFlag(SettingFlag::AutoDdeUpdates);
    urlPrefix_ = services->GetSettingFlag(SettingFlag::AddUrlPrefix);
    const std::string name = services->GetSettingText(SettingText::DdeServerName);
    service_ = ServiceIndexOf(name);
    // An unknown server name is kept for the field beside the list; a known name leaves that field
    // empty.
    serviceName_ = service_ == kServiceOther ? name : std::string();
  }
  UpdateControls();
  PutToControls();
}

void SettingsViewerPage::SavePolicies(FileControl& /*policies*/) {
  PageServices* services = Services();
  if (services == nullptr)
    return;
  // Each value is written only under its own flag.
  if (flags_[kUseDde])
    services->SetSettingFlag(SettingFlag::UseDdeToViewHtml, useDde_);
  if (flags_[kAuto])
    services->SetSettingFlag(SettingFlag::AutoDdeUpdates, autoView_);
  if (flags_[kHtml])
    services->SetSettingText(SettingText::BrowserCommand, html_);
  if (flags_[kRtf])
    services->SetSettingText(SettingText::ViewRtfCommand, rtf_);
  if (flags_[kPrefix])
    services->SetSettingFlag(SettingFlag::AddUrlPrefix, urlPrefix_);
  // The list and the name field share one setting, so either flag writes it.
  if (flags_[kService] || flags_[kServiceName]) {
    // The first entry's name is the default, used for index 0 and any index below 0 or above
    // kServiceOther; kServiceOther writes the typed name.
    std::string name(kDdeServices[0].service);
    if (service_ == kServiceOther)
      name = serviceName_;
    else if (service_ >= 1 && service_ < kServiceOther)
      name = kDdeServices[static_cast<std::size_t>(service_)].service;
    services->SetSettingText(SettingText::DdeServerName, name);
  }
  // The menu check is read back from the stored setting rather than autoView_, so it matches what
  // is stored even when the flag was clear.
  services->CheckMenuCommand(kCmdDisplayResults,
                             services->GetSettingFlag(SettingFlag::AutoDdeUpdates) != 0);
}

void SettingsViewerPage::UpdateControls() {
  if (window_ == nullptr)
    return;
  // The service controls are enabled only with DDE on; the name field also needs the last entry
  // selected.
  window_->Enable(kViewerServiceLabel, useDde_ != 0);
  window_->Enable(kViewerService, useDde_ != 0);
  window_->Enable(kViewerServiceName, useDde_ != 0 && service_ == kServiceOther);
}

// The DDE list's entries: the browsers' names, then "Other" in the interface language.
static void FillServiceList(DialogWindow& window) {
  // Entries go in table order so list and table indices match; only the empty-named entry shows
  // the translated text.
  for (const DdeService& service : kDdeServices) {
    window.AddItem(kViewerService, service.service.empty() ? std::string(GetMessageText(kMsgOtherService))
                                                           : std::string(service.entry));
  }
}

void SettingsViewerPage::Attach(DialogWindow* window) {
  // The list is filled only while empty, so attaching again does not duplicate entries.
  if (window != nullptr && window->GetItemCount(kViewerService) == 0)
    FillServiceList(*window);
  OptionPage::Attach(window);
}

void SettingsViewerPage::SetLanguage() {
  OptionPage::SetLanguage();
  if (window_ == nullptr)
    return;
  // The list is rebuilt so the last entry shows the new language's text, then the selection that
  // clearing drops is restored from service_.
  window_->ClearItems(kViewerService);
  FillServiceList(*window_);
  window_->SetSelection(kViewerService, service_);
}

void SettingsViewerPage::PutToControls() {
  if (window_ == nullptr)
    return;
  window_->SetCheck(kViewerAuto, autoView_);
  window_->SetText(kViewerHtml, html_);
  window_->SetCheck(kViewerUseDde, useDde_);
  window_->SetSelection(kViewerService, service_);
  window_->SetText(kViewerServiceName, serviceName_);
  window_->SetCheck(kViewerUrlPrefix, urlPrefix_);
  window_->SetText(kViewerRtf, rtf_);
}

bool SettingsViewerPage::TakeFromControls() {
  if (window_ == nullptr)
    return true;
  autoView_ = window_->GetCheck(kViewerAuto) != 0 ? 1 : 0;
  html_ = window_->GetText(kViewerHtml);
  useDde_ = window_->GetCheck(kViewerUseDde) != 0 ? 1 : 0;
  // Taking the list's selection is what later moves service_ to kServiceOther and enables the name
  // field.
  service_ = window_->GetSelection(kViewerService);
  serviceName_ = window_->GetText(kViewerServiceName);
  urlPrefix_ = window_->GetCheck(kViewerUrlPrefix) != 0 ? 1 : 0;
  rtf_ = window_->GetText(kViewerRtf);
  return true;
}

// Marks the flag and enables Apply, then refreshes enabling and controls from the members, so
// callers must take the controls first or lose what is shown.
void SettingsViewerPage::Changed(Flag flag) {
  flags_[flag] = 1;
  NoteChange();
  UpdateControls();
  PutToControls();
}

// Only the three text fields are compared here; the checks and the list set their flags when
// clicked. NoteChange runs at most once.
bool SettingsViewerPage::Deactivate() {
  const std::string html = html_;
  const std::string rtf = rtf_;
  const std::string serviceName = serviceName_;
  (void)TakeFromControls();
  bool changed = false;
  const auto compare = [this, &changed](const std::string& now, const std::string& before, Flag flag) {
    if (now == before)
      return;
    flags_[flag] = 1;
    changed = true;
  };
  compare(html_, html, kHtml);
  compare(rtf_, rtf, kRtf);
  compare(serviceName_, serviceName, kServiceName);
  if (changed)
    NoteChange();
  return true;
}

// Each control has its own rule: the auto box, list selection, leaving the HTML field and the DDE
// box mark their flag unconditionally; leaving the RTF or name field and the prefix box mark it
// only when the value changed.
bool SettingsViewerPage::OnDialogEvent(int controlId, DialogEvent event) {
  const bool click = event == DialogEvent::Click;
  const bool left = event == DialogEvent::KillFocus;
  const bool typed = event == DialogEvent::EditChange;
  if (typed && (controlId == kViewerHtml || controlId == kViewerRtf || controlId == kViewerServiceName)) {
    // Apply is there while the user types; the text itself is taken when the field or the
    // page is left, or the sheet confirmed.
    NoteChange();
  } else if (click && controlId == kViewerAuto) {
    (void)TakeFromControls();
    Changed(kAuto);
  } else if (event == DialogEvent::SelectionChange && controlId == kViewerService) {
    (void)TakeFromControls();
    Changed(kService);
  } else if (left && controlId == kViewerHtml) {
    (void)TakeFromControls();
    Changed(kHtml);
  } else if (left && (controlId == kViewerRtf || controlId == kViewerServiceName)) {
    // text refers to the member that TakeFromControls is about to overwrite, so previous holds the
    // value shown before.
    std::string& text = controlId == kViewerRtf ? rtf_ : serviceName_;
    const std::string previous = text;
    (void)TakeFromControls();
    if (text != previous)
      Changed(controlId == kViewerRtf ? kRtf : kServiceName);
  } else if (click && controlId == kViewerUrlPrefix) {
    // A click that leaves the prefix box's state unchanged sets no flag.
    const int previous = urlPrefix_;
    (void)TakeFromControls();
    if (urlPrefix_ != previous)
      Changed(kPrefix);
  } else if (click && controlId == kViewerUseDde) {
    (void)TakeFromControls();
    // A user who touches the box wants DDE tried again, whatever happens to the sheet.
    if (PageServices* services = Services())
      services->SetSettingText(SettingText::DdeWorking, "Yes");
    Changed(kUseDde);
  } else if (click && (controlId == kViewerHtmlBrowse || controlId == kViewerRtfBrowse)) {
    std::string chosen;
    (void)TakeFromControls();
    // A reference into the just-taken member, so the chooser starts in the folder of the command
    // currently in the field.
    const std::string& command = controlId == kViewerHtmlBrowse ? html_ : rtf_;
    // Controls are taken again after the chooser, and chosen replaces only the command being
    // browsed; on cancel only the enabling is refreshed.
    if (BrowseForProgram(command, chosen)) {
      (void)TakeFromControls();
      (controlId == kViewerHtmlBrowse ? html_ : rtf_) = chosen;
      Changed(controlId == kViewerHtmlBrowse ? kHtml : kRtf);
    }
    UpdateControls();
  } else {
    return OptionPage::OnDialogEvent(controlId, event);
  }
  return true;
}

// ---- SettingsPolicyPage ----

enum : int { kPolicyUse = 1124, kPolicyFile = 1125, kPolicyBrowse = 1126, kPolicyReload = 1310 };

SettingsPolicyPage::SettingsPolicyPage(const PageDefinition& definition, BaseSheet* sheet)
    : SettingsPage(definition, sheet) {}

void SettingsPolicyPage::LoadPolicies(FileControl& /*policies*/) {
  // While the page is shown, a value the user changed and has not stored stays: loading a
  // typed default policy file reloads every page, this one included, before the page has
  // stored its choices.
  if (PageServices* services = Services()) {
    // Only while a window is attached can a user change be pending.
    const bool editing = window_ != nullptr;
    // A flagged value is kept, so a reload does not throw away a change that is not yet stored.
    if (!editing || !reloadFlag_)
      reload_ = services->GetSettingFlag(SettingFlag::AlwaysReloadPolicy);
    if (!editing || !useFlag_)
      use_ = services->GetSettingFlag(SettingFlag::UseDefaultPolicy);
    // The file depends on the use box, so it is kept if either was changed; with use off it is
    // cleared.
    if (!editing || (!useFlag_ && !fileFlag_))
      file_ = use_ ? services->GetSettingText(SettingText::DefaultPolicyFile) : std::string();
  }
  UpdateControls();
  PutToControls();
}

void SettingsPolicyPage::SavePolicies(FileControl& /*policies*/) {
  PageServices* services = Services();
  if (services == nullptr)
    return;
  // A name typed in a field the focus is still in (Enter pressed OK there) counts as typed.
  const std::string shown = file_;
  (void)TakeFromControls();
  // A field that differs from the member after taking the controls counts as changed.
  if (file_ != shown)
    fileFlag_ = 1;
  // The reload setting is stored before a policy file is loaded: the load reloads the sheets,
  // this page included, from the settings.
  if (reloadFlag_)
    services->SetSettingFlag(SettingFlag::AlwaysReloadPolicy, reload_);
  if (useFlag_ || fileFlag_) {
    services->SetSettingFlag(SettingFlag::UseDefaultPolicy, use_);
    const std::string previous = services->GetPolicyFileName();
    // Three cases: use off clears the stored default; a name equal to the current policy file is
    // just stored; any other name is set, stored and loaded.
    if (!use_) {
      services->SetSettingText(SettingText::DefaultPolicyFile, "");
    } else if (file_ == previous) {
      services->SetSettingText(SettingText::DefaultPolicyFile, file_);
    } else {
      services->SetPolicyFileName(file_);
      services->SetSettingText(SettingText::DefaultPolicyFile, file_);
      // On a failed load the previous name is restored in the services, the setting and the field.
      if (!services->LoadPolicyFile(1)) {
        // The file that failed is no default: the setting goes back with the name.
        file_ = previous;
        services->SetPolicyFileName(previous);
        services->SetSettingText(SettingText::DefaultPolicyFile, previous);
        PutToControls();
      }
    }
  }
}

// Unlike SavePolicies, the file is loaded with argument 0 and stored as the default only after a
// successful load; use_ itself is not consulted. A failed load restores the previous name and
// returns before the reload setting is stored.
void SettingsPolicyPage::OnApply() {
  PageServices* services = Services();
  if (services == nullptr)
    return;
  (void)TakeFromControls();
  if (fileFlag_ || useFlag_) {
    const std::string previous = services->GetPolicyFileName();
    services->SetPolicyFileName(file_);
    if (!services->LoadPolicyFile(0)) {
      file_ = previous;
      services->SetPolicyFileName(previous);
      PutToControls();
      return;
    }
    services->SetSettingText(SettingText::DefaultPolicyFile, file_);
  }
  if (reloadFlag_)
    services->SetSettingFlag(SettingFlag::AlwaysReloadPolicy, reload_);
}

void SettingsPolicyPage::UpdateControls() {
  if (window_ == nullptr)
    return;
  window_->Enable(kPolicyFile, use_ != 0);
  window_->Enable(kPolicyBrowse, use_ != 0);
}

void SettingsPolicyPage::PutToControls() {
  if (window_ == nullptr)
    return;
  window_->SetCheck(kPolicyUse, use_);
  window_->SetText(kPolicyFile, file_);
  window_->SetCheck(kPolicyReload, reload_);
}

bool SettingsPolicyPage::TakeFromControls() {
  if (window_ == nullptr)
    return true;
  use_ = window_->GetCheck(kPolicyUse) != 0 ? 1 : 0;
  file_ = window_->GetText(kPolicyFile);
  reload_ = window_->GetCheck(kPolicyReload) != 0 ? 1 : 0;
  return true;
}

// Leaving the page takes the typed name; fileFlag_ and NoteChange follow only a real difference.
bool SettingsPolicyPage::Deactivate() { return TakeNotingChange(file_, fileFlag_); }

// Loads as soon as the field is left with a new name differing from the current policy file.
// Success returns without setting fileFlag_. For example, with "a.pol" shown and "b.pol" typed, a
// failed load puts "a.pol" back and sets fileFlag_ with Apply enabled.
void SettingsPolicyPage::OnFileLeft() {
  const std::string previous = file_;
  (void)TakeFromControls();
  PageServices* services = Services();
  if (file_ == previous || services == nullptr || file_ == services->GetPolicyFileName())
    return;
  services->SetPolicyFileName(file_);
  services->SetSettingText(SettingText::DefaultPolicyFile, file_);
  if (services->LoadPolicyFile(1))
    return;
  file_ = previous;
  services->SetPolicyFileName(previous);
  services->SetSettingText(SettingText::DefaultPolicyFile, previous);
  fileFlag_ = 1;
  NoteChange();
  UpdateControls();
  PutToControls();
}

void SettingsPolicyPage::OnBrowse() {
  std::string chosen;
  // Choosing the name already in file_ changes nothing.
  if (BrowseForFile(kFilterPolicyFiles, chosen) && chosen != file_) {
    (void)TakeFromControls();
    file_ = chosen;
    fileFlag_ = 1;
    NoteChange();
    UpdateControls();
    PutToControls();
  }
  UpdateControls();
}

bool SettingsPolicyPage::OnDialogEvent(int controlId, DialogEvent event) {
  // The flag is set before taking the controls; the refresh then enables the file controls to
  // match the use box.
  if (event == DialogEvent::Click && (controlId == kPolicyUse || controlId == kPolicyReload)) {
    (controlId == kPolicyUse ? useFlag_ : reloadFlag_) = 1;
    NoteChange();
    (void)TakeFromControls();
    UpdateControls();
    PutToControls();
    return true;
  }
  if (event == DialogEvent::Click && controlId == kPolicyBrowse) {
    OnBrowse();
    return true;
  }
  if (event == DialogEvent::KillFocus && controlId == kPolicyFile) {
    OnFileLeft();
    return true;
  }
  // Typing in the field only enables Apply here.
  if (event == DialogEvent::EditChange && controlId == kPolicyFile) {
    // Apply is there while the user types; OK and Apply take the typed name.
    NoteChange();
    return true;
  }
  return OptionPage::OnDialogEvent(controlId, event);
}

// ---- SettingsMessagesPage ----

enum : int { kMessagesLevel = 1217 };

SettingsMessagesPage::SettingsMessagesPage(const PageDefinition& definition, BaseSheet* sheet)
    : OptionPage(definition, sheet) {}

// The level flag is cleared along with the base page's flags.
void SettingsMessagesPage::ResetChangeFlags() {
  OptionPage::ResetChangeFlags();
  levelFlag_ = 0;
}

void SettingsMessagesPage::LoadPolicies(FileControl& policies) {
  // A pending level change survives a reload; otherwise the level comes from the policies passed
  // in.
  if (!levelFlag_)
    level_ = policies.GetInt(PolicyId::ErrorReportingLevel);
  OptionPage::LoadPolicies(policies);
}

void SettingsMessagesPage::SavePolicies(FileControl& policies) {
  // Only a changed level is written: the value goes into the policy object, which is marked set
  // and reported to the host.
  if (levelFlag_) {
    CorePolicy& policy = policies.Policy(PolicyId::ErrorReportingLevel);
    // The cast relies on this policy being held as a ScalarPolicy.
    static_cast<ScalarPolicy&>(policy).value = level_;
    policy.set = 1;
    if (sheet_ != nullptr)
      sheet_->GetHost().OnPolicyChanged(policy);
  }
  OptionPage::SavePolicies(policies);
}

void SettingsMessagesPage::Activate() {
  OptionPage::Activate();
  if (window_ == nullptr)
    return;
  // The 0 to 10 range and the position are set on each activation, from level_.
  window_->SetRange(kMessagesLevel, 0, 10);
  window_->SetValue(kMessagesLevel, level_);
}

bool SettingsMessagesPage::OnDialogEvent(int controlId, DialogEvent event) {
  // Only a scroll of the level control is handled here; any other event, or no window, goes to the
  // base handler.
  if (controlId != kMessagesLevel || event != DialogEvent::Scroll || window_ == nullptr)
    return OptionPage::OnDialogEvent(controlId, event);
  (void)TakeFromControls();
  const int position = window_->GetValue(kMessagesLevel);
  // A scroll that ends at the stored level changes nothing; otherwise Apply is enabled through
  // EnableApply rather than NoteChange.
  if (position != level_) {
    level_ = position;
    levelFlag_ = 1;
    EnableApply(1);
  }
  return true;
}

// ---- Factories ----

std::unique_ptr<OptionPage> CreateSettingsDragPage(const PageDefinition& definition,
                                                   BaseSheet* sheet) {
  // Each factory returns a new page owned by the caller.
  return std::make_unique<SettingsDragPage>(definition, sheet);
}
std::unique_ptr<OptionPage> CreateSettingsDocoPage(const PageDefinition& definition,
                                                   BaseSheet* sheet) {
  return std::make_unique<SettingsDocoPage>(definition, sheet);
}
std::unique_ptr<OptionPage> CreateSettingsViewerPage(const PageDefinition& definition,
                                                     BaseSheet* sheet) {
  return std::make_unique<SettingsViewerPage>(definition, sheet);
}
std::unique_ptr<OptionPage> CreateSettingsPolicyPage(const PageDefinition& definition,
                                                     BaseSheet* sheet) {
  return std::make_unique<SettingsPolicyPage>(definition, sheet);
}
std::unique_ptr<OptionPage> CreateSettingsMessagesPage(const PageDefinition& definition,
                                                       BaseSheet* sheet) {
  return std::make_unique<SettingsMessagesPage>(definition, sheet);
}
