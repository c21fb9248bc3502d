#include "app/PolicyFileDialogs.h"

#include <iterator>

#include "app/BaseDialog.h"
#include "pages/ComboHelpers.h"
#include "engine/Context.h"
#include "lang/DialogTexts.h"
#include "lang/InterfaceTexts.h"
#include "lang/Messages.h"
#include "lang/ToolTips.h"
#include "platform/DesktopPlatform.h"
#include "platform/DialogTemplate.h"
#include "policy/CorePolicy.h"
#include "policy/FileControl.h"
#include "policy/TableAnalysisPolicies.h"
#include "text/PathUtils.h"
#include "text/ProductIdentity.h"
#include "text/TextFile.h"

using CK = ControlKind;

static constexpr ControlTemplate kPolicyFileControls[] = {
    {1018, CK::Label, 0, "Get options from a policy file", 0},
    {1391, CK::Label, 0, "Load policy file", 0},
    {kPolicyFileCombo, CK::ComboEdit, kControlEditable, "", 0},
    {kPolicyFileBrowse, CK::Button, 0, "Browse...", 0},
    {1, CK::Button, kControlButtonRow | kControlDefault, "OK", 0},
    {2, CK::Button, kControlButtonRow, "Cancel", 0},
};
static constexpr DialogTemplate kPolicyFileTemplate = {kDialogPolicyFile, "Qvarnel Policy File",
                                                       kPolicyFileControls, 60, 0};

static constexpr ControlTemplate kSavePoliciesControls[] = {
    {1393, CK::Label, 0, "File name", 0},
    {kSavePoliciesName, CK::Edit, 0, "", 0},
    {kSavePoliciesBrowse, CK::Button, 0, "Browse...", 0},
    {kSavePoliciesChanged, CK::Radio, 0, "Save changed policies only (recommended)", 0},
    {kSavePoliciesAll, CK::Radio, 0, "Save all policies (useful for creating a sample policy file)", 0},
    {1, CK::Button, kControlButtonRow | kControlDefault, "Save", 0},
    {2, CK::Button, kControlButtonRow, "Cancel", 0},
};
static constexpr DialogTemplate kSavePoliciesTemplate = {kDialogSavePolicies, "Save policies to file",
                                                         kSavePoliciesControls, 60, 0};

static constexpr DialogTemplate kPolicyFileTemplates[] = {kPolicyFileTemplate, kSavePoliciesTemplate};
std::span<const DialogTemplate> PolicyFileTemplates() { return kPolicyFileTemplates; }

// Dialog text of the policy-file dialog's caption, whose "Qvarnel" names the product.
static constexpr int kTextPolicyFileCaption = 300;

// ---- OxvOptions ----

OxvOptions::OxvOptions(BaseDialog& owner) : policyFile_(owner.GetPolicyFileName()), owner_(owner) {}

OxvOptions::~OxvOptions() = default;

int OxvOptions::RunModal() {
  window_ = owner_.GetPlatform().CreateDialog(kPolicyFileTemplate, owner_.GetMainWindow());
  window_->SetEventHandler(this);
  window_->CreateToolTipControl();
  InitDialog();
  // The tooltips are registered, with their texts, whenever the window shows.
  if (owner_.Settings().displayToolTips != 0)
    SetLanguage();
  const int result = window_->RunModal();
  window_->SetEventHandler(nullptr);
  window_.reset();
  return result;
}

void OxvOptions::InitDialog() {
  if (owner_.GetLanguage() != language_) {
    language_ = owner_.GetLanguage();
    SetLanguage();
  }
  // The window opens centred over the main dialog, as every dialog does.
  FillComboBox(window_.get(), kPolicyFileCombo, kRecentNames,
               owner_.Settings().Recent(RecentList::Policy).data());
  RefreshControls();
  RefreshTitle();
}

void OxvOptions::SetLanguage() {
  if (window_ == nullptr)
    return;
  // The dialog's texts, and its tooltips' texts when tooltips are shown.
  SetDialogToolTips(kToolTipSetTexts, window_.get(), kDialogPolicyFile,
                    owner_.Settings().displayToolTips != 0);
  RefreshTitle();
}

void OxvOptions::RefreshTitle() {
  if (window_ == nullptr)
    return;
  std::string title = GetDialogText(kTextPolicyFileCaption);
  TextString product, shortVersion, fullVersion;
  GetProductNameAndVersion(product, shortVersion, fullVersion);
  const std::size_t at = title.find("Qvarnel");
  if (at != std::string::npos)
    title.replace(at, 7, product.GetText());
  window_->SetTitle(title);
}

void OxvOptions::RefreshControls() {
  if (window_ != nullptr)
    window_->SetText(kPolicyFileCombo, policyFile_);
}

void OxvOptions::SetPolicyFile(const std::string& name) {
  auto& recent = owner_.Settings().Recent(RecentList::Policy);
  if (window_ != nullptr) {
    MoveComboStringToTop(window_.get(), kPolicyFileCombo, name);
    ReadComboStrings(window_.get(), kPolicyFileCombo, kRecentNames, recent.data());
  } else {
    PushComboValue(nullptr, kPolicyFileCombo, kRecentNames, recent.data(), name);
  }
  policyFile_ = name;
  owner_.SetPolicyFileName(name);
}

void OxvOptions::LoadTyped(const std::string& name, std::string previous) {
  policyFile_ = name;
  owner_.SetPolicyFileName(policyFile_);
  // An emptied name unloads the policy file (the load of no name resets its policies).
  if (owner_.LoadPolicyFile(0))
    SetPolicyFile(name);
  else if (!name.empty())
    policyFile_ = previous;
  owner_.SetPolicyFileName(policyFile_);
  RefreshControls();
}

void OxvOptions::Browse() {
  FileChooserRequest request;
  request.filter = GetMessageText(kMsgFilterPolicyFiles);
  request.mustExist = true;
  std::vector<std::string> paths;
  if (!owner_.GetPlatform().ChooseFiles(request, paths) || paths.empty())
    return;
  LoadTyped(paths.front(), policyFile_);
}

void OxvOptions::ChooseListEntry() {
  const int index = window_->GetSelection(kPolicyFileCombo);
  if (index < 0)
    return;
  const std::string name = window_->GetItemText(kPolicyFileCombo, index);
  policyFile_ = name;
  owner_.SetPolicyFileName(name);
  owner_.PolicyFilePolicies().ResetPolicies(0);
  owner_.SheetChanges().ResetPolicies(0);
  owner_.OutputPassPolicies().ResetPolicies(0);
  owner_.SetPolicyFileLoaded(0);
  owner_.SetSheetChangesPending(0);
  loading_ = 1;
  if (owner_.LoadPolicyFile(0))
    SetPolicyFile(name);
  else
    policyFile_.clear();
  owner_.SetPolicyFileName(policyFile_);
  loading_ = 0;
  RefreshControls();
  owner_.PutToControls();
}

void OxvOptions::LeaveCombo() {
  if (loading_)
    return;
  const std::string remembered = policyFile_;
  const std::string typed = window_->GetText(kPolicyFileCombo);
  if (typed == remembered)
    return;
  LoadTyped(typed, remembered);
}

bool OxvOptions::OnDialogEvent(int controlId, DialogEvent event) {
  if (window_ == nullptr)
    return true;
  if (event == DialogEvent::Shown || event == DialogEvent::Hidden) {
    RefreshTitle();
    return true;
  }
  if (controlId == kPolicyFileCombo) {
    if (event == DialogEvent::SelectionEnd || event == DialogEvent::SelectionChange)
      ChooseListEntry();
    else if (event == DialogEvent::KillFocus)
      LeaveCombo();
    return true;
  }
  if (event != DialogEvent::Click)
    return true;
  switch (controlId) {
    case kPolicyFileBrowse:
      Browse();
      return true;
    case 1:
      // Enter in the field presses OK while the field keeps the focus: what was typed there
      // is taken as leaving the field takes it.
      LeaveCombo();
      ReadComboStrings(window_.get(), kPolicyFileCombo, kRecentNames,
                       owner_.Settings().Recent(RecentList::Policy).data());
      window_->EndModal(1);
      return true;
    case 2:
      window_->EndModal(2);
      return true;
    default:
      return true;
  }
}

// ---- SavePolicyFile ----

SavePolicyFile::SavePolicyFile(BaseDialog& owner)
    : fileName_(owner.GetPolicyFileName()), owner_(owner) {}

SavePolicyFile::~SavePolicyFile() = default;

int SavePolicyFile::RunModal() {
  window_ = owner_.GetPlatform().CreateDialog(kSavePoliciesTemplate, owner_.GetMainWindow());
  window_->SetEventHandler(this);
  if (owner_.GetLanguage() != language_) {
    language_ = owner_.GetLanguage();
    SetLanguage();
  }
  PutToControls();
  const int result = window_->RunModal();
  window_->SetEventHandler(nullptr);
  window_.reset();
  return result;
}

void SavePolicyFile::SetLanguage() {
  if (window_ != nullptr)
    ApplyDialogTexts(window_.get(), kDialogSavePolicies);
}

void SavePolicyFile::TakeFromControls() {
  if (window_ == nullptr)
    return;
  fileName_ = window_->GetText(kSavePoliciesName);
  choice_ = window_->GetCheck(kSavePoliciesAll) ? 1 : 0;
}

void SavePolicyFile::PutToControls() {
  if (window_ == nullptr)
    return;
  window_->SetText(kSavePoliciesName, fileName_);
  window_->SetCheck(kSavePoliciesChanged, choice_ == 0 ? 1 : 0);
  window_->SetCheck(kSavePoliciesAll, choice_ == 1 ? 1 : 0);
}

void SavePolicyFile::Browse() {
  TakeFromControls();
  FileChooserRequest request;
  request.proposedName = fileName_;
  request.filter = GetMessageText(kMsgFilterPolicyFiles);
  request.save = true;
  std::vector<std::string> paths;
  if (!owner_.GetPlatform().ChooseFiles(request, paths) || paths.empty())
    return;
  fileName_ = paths.front();
  if (fileName_.find('.') == std::string::npos)
    fileName_ += ".pol";
  PutToControls();
}

static bool EndsWithSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

// What the main dialog puts into the policy layers as its own state (the conversion type and
// the input type), left out of a save of the changed policies where it says no more than the
// defaults: "Make Windows Help source file" and "Concatenate results into one file" when No,
// "Input file type" when plain text, and a table delimiter that is empty or a blank (the
// plain-text types' own, never one the user may type). Given to kvlcons, such lines would
// override its own qualifiers (a saved blank delimiter beats /COMMA) and the file would no
// longer give the desktop's result.
static void LeaveOutDialogDefaults(FileControl& policies) {
  for (const PolicyId id : {PolicyId::MakeWindowsHelpSourceFile,
                            PolicyId::ConcatenateResultsIntoOneFile}) {
    BoolPolicy& policy = policies.Bool(id);
    if (policy.set && policy.value == policy.defaultValue)
      policy.set = 0;
  }
  TextPolicy& type = policies.Text(PolicyId::InputFileType);
  if (type.set && type.value.Compare(type.defaultValue.GetText(), 0, 0))
    type.set = 0;
  if (TableAnalysisPolicies* table = policies.GetDefaultTabPolicy()) {
    TextPolicy& delimiter = table->Text(TablePolicyId::DelimiterCharacter);
    if (delimiter.set && (delimiter.value.IsEmpty() || delimiter.value.Compare(" ", 1, 0)))
      delimiter.set = 0;
  }
}

// The box of a policy file that could not be written: its name and why (an errno or a
// FileRefusal).
static void ReportNotSaved(DesktopPlatform& platform, const std::string& name, int error) {
  std::string text =
      MessageWithPlaceholder(kMsgPolicyFileNotSaved, "rrrrrr", DescribeFileError(error));
  const std::size_t at = text.find("ffffff");
  if (at != std::string::npos)
    text.replace(at, 6, name);
  ShowMessageText(platform, text, kMsgCaptionPolicyFile);
}

int SavePolicyFile::Save() {
  DesktopPlatform& platform = owner_.GetPlatform();
  TakeFromControls();
  if (fileName_.empty()) {
    ShowMessageText(platform, kMsgChooseFileName, kMsgCaptionOutputFile);
    Browse();
    if (fileName_.empty())
      return 0;
  }
  TextString folder, base, extension;
  SplitPath(TextString(fileName_.c_str()), folder, base, extension);
  std::string folderText = folder.GetText();
  if (folderText.empty()) {
    folderText = owner_.GetInputDir();
    if (!folderText.empty() && !EndsWithSeparator(folderText))
      folderText += '/';
    fileName_ = folderText + base.GetText() + extension.GetText();
    PutToControls();
  }
  if (extension.IsEmpty()) {
    fileName_ = folderText + base.GetText() + ".pol";
    PutToControls();
  }
  TextFile file;
  if (!file.OpenForWrite(fileName_.c_str(), 0, 0)) {
    ReportNotSaved(platform, fileName_, file.GetOpenError());
    return 0;
  }
  auto policies = std::make_unique<FileControl>();
  if (choice_ == 1 && owner_.IsConvertedOnce())
    policies->CopyPolicies(owner_.AnalysisPassPolicies());
  if (owner_.IsPolicyFileLoaded())
    policies->MergePolicies(owner_.PolicyFilePolicies(), 1);
  // The layers as a conversion stacks them: the user layer holds the sheet changes as they
  // were when it was last made, so the changes pending (a sheet just confirmed) go over it.
  policies->MergePolicies(owner_.UserPolicies(), 1);
  if (owner_.AreSheetChangesPending())
    policies->MergePolicies(owner_.SheetChanges(), 1);
  policies->AttachContext(owner_.GetContext());
  if (choice_ == 0)
    LeaveOutDialogDefaults(*policies);
  policies->WritePolicyFile(file, choice_ == 1 ? 1 : 0);
  // The file takes its name only when written whole; an earlier one stays otherwise.
  if (file.FinishReplacement(true) != TextFile::Replacement::kReplaced) {
    ReportNotSaved(platform, fileName_, file.GetReplacementError());
    return 0;
  }
  // The file holds the policies in force and is named in the policy file's field, which the
  // next start loads: it is the policy in force from now on, as the line under the field says.
  owner_.SetPolicyFileName(fileName_);
  owner_.PushPolicyFile(fileName_);
  (void)owner_.LoadPolicyFile(1);
  owner_.PutToControls();
  owner_.NotePolicyChangesSaved();
  return 1;
}

bool SavePolicyFile::OnDialogEvent(int controlId, DialogEvent event) {
  if (window_ == nullptr || event != DialogEvent::Click)
    return true;
  switch (controlId) {
    case kSavePoliciesBrowse:
      Browse();
      return true;
    case 1:
      if (Save())
        window_->EndModal(1);
      return true;
    case 2:
      window_->EndModal(2);
      return true;
    default:
      return true;
  }
}

void ShowSavePolicyDialog(BaseDialog& owner) {
  SavePolicyFile dialog(owner);
  (void)dialog.RunModal();
}
