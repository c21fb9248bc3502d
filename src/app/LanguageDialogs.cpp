/*
 * Handles the interface language. It finds the language-file folder relative to the program's
 * path, loads, exports and chooses .lng files, and runs three modal dialogs: language files,
 * language chooser and translations. Each dialog creates its window from FindDialogTemplate,
 * registers itself as the event handler, runs modally and then drops the window. Events that
 * arrive after that see a null window and are ignored. Choices are written into the main dialog's
 * Settings or applied through SetLanguage, and the entry points parent each dialog to the main
 * dialog's window.
 */
#include "app/LanguageDialogs.h"

#include <iterator>
#include <vector>

#include "app/DialogTemplates.h"
#include "app/OxvDialog.h"
#include "lang/DialogTexts.h"
#include "lang/InterfaceTexts.h"
#include "lang/LanguageFiles.h"
#include "lang/Messages.h"
#include "platform/DesktopPlatform.h"

// ---- Language files ----

std::string LanguageFileFolder(const std::string& modulePath) {
  // For example, "/usr/bin/kelvane" gives the folder "/usr/bin", which ends in "/bin", so the
  // result is "/usr/share/kelvane/lang". "/opt/k/kelvane" gives "/opt/k/lang", and a bare
  // "kelvane" with no slash gives "./lang".
  const std::size_t separator = modulePath.find_last_of('/');
  const std::string folder =
      separator == std::string::npos ? std::string(".") : modulePath.substr(0, separator);
  static constexpr std::string_view kBin = "/bin";
  if (folder.ends_with(kBin))
    return folder.substr(0, folder.size() - kBin.size()) + "/share/kelvane/lang";
  return folder + "/lang";
}

// The file is read with the current interface code page. Only when it opens does the platform
// switch to the file's code page and the language become kLanguageOther; otherwise nothing
// changes.
bool LoadLanguageFile(OxvDialog& main, const std::string& name) {
  DesktopPlatform& platform = main.GetPlatform();
  const LanguageFileRead read = ReadLanguageFile(name, platform.GetInterfaceCodePage());
  if (!read.opened)
    return false;
  platform.SetInterfaceCodePage(read.codePage);
  main.SetLanguage(kLanguageOther);
  return true;
}

// A cancelled chooser or an empty selection returns false without a message. The chosen path goes
// through LanguageFileExportName before writing.
bool ExportLanguageFile(DesktopPlatform& platform) {
  FileChooserRequest request;
  request.save = true;
  request.filter = GetMessageText(kMsgFilterLanguageFiles);
  std::vector<std::string> paths;
  if (!platform.ChooseFiles(request, paths) || paths.empty())
    return false;
  const std::string name = LanguageFileExportName(paths.front());
  if (WriteLanguageFile(name))
    return true;
  // Leaving the user to believe the texts were saved would lose their work later.
  ShowMessageText(platform, MessageWithPlaceholder(kMsgFileNotLocated, "ffffff", name),
                  kMsgCaptionFileLocation);
  return false;
}

// name is written only when a path was chosen, so on cancel the caller's value stays as it was.
bool ChooseLanguageFile(DesktopPlatform& platform, std::string& name) {
  FileChooserRequest request;
  request.folder = LanguageFileFolder(platform.ModuleFileName());
  request.proposedName = "*.lng";
  request.filter = GetMessageText(kMsgFilterLanguageFiles);
  request.mustExist = true;
  std::vector<std::string> paths;
  if (!platform.ChooseFiles(request, paths) || paths.empty())
    return false;
  name = paths.front();
  return true;
}

// ---- The language files dialog ----

LanguagesFiles::LanguagesFiles(OxvDialog& main, DialogWindow* parent)
    : main_(main),
      parent_(parent),
      fileName_(main.Settings().languageFile),
      useFile_(main.Settings().useLanguageFile) {}

LanguagesFiles::~LanguagesFiles() {
  if (window_ != nullptr)
    window_->SetEventHandler(nullptr);
}

// Needs a template for kDialogLanguageFiles. The handler is set before OnInitDialog so that the
// controls it fills belong to a window that already routes events here.
int LanguagesFiles::RunModal() {
  window_ = main_.GetPlatform().CreateDialog(*FindDialogTemplate(kDialogLanguageFiles), parent_);
  window_->SetEventHandler(this);
  OnInitDialog();
  const int result = window_->RunModal();
  window_.reset();
  return result;
}

void LanguagesFiles::OnInitDialog() {
  PutToControls();
  EnableFileControls();
  ApplyDialogTexts(window_.get(), kDialogLanguageFiles);
}

// Any nonzero check state is stored as 1.
void LanguagesFiles::TakeFromControls() {
  useFile_ = window_->GetCheck(kLanguageFilesUse) != 0 ? 1 : 0;
  fileName_ = window_->GetText(kLanguageFilesName);
}

void LanguagesFiles::PutToControls() {
  window_->SetCheck(kLanguageFilesUse, useFile_);
  window_->SetText(kLanguageFilesName, fileName_);
}

void LanguagesFiles::EnableFileControls() {
  window_->Enable(kLanguageFilesName, useFile_ != 0);
  window_->Enable(kLanguageFilesBrowse, useFile_ != 0);
}

// The file is loaded only when the box is checked. The settings take the dialog's values whatever
// LoadLanguageFile returns.
void LanguagesFiles::OnOk() {
  TakeFromControls();
  if (useFile_ != 0)
    (void)LoadLanguageFile(main_, fileName_);
  main_.Settings().useLanguageFile = useFile_;
  main_.Settings().languageFile = fileName_;
  window_->EndModal(1);
}

bool LanguagesFiles::OnDialogEvent(int controlId, DialogEvent event) {
  if (window_ == nullptr)
    return true;
  // Control 1 is the OK button and control 2 the Cancel button; the modal result is 1 or 2
  // accordingly. Every event reports handled.
  if (event == DialogEvent::Ok || (event == DialogEvent::Click && controlId == 1)) {
    OnOk();
    return true;
  }
  if (event == DialogEvent::Cancel || event == DialogEvent::CloseRequest ||
      (event == DialogEvent::Click && controlId == 2)) {
    window_->EndModal(2);
    return true;
  }
  if (event != DialogEvent::Click)
    return true;
  switch (controlId) {
    case kLanguageFilesUse:
      // Re-reading the controls first makes the enabled state follow the new check.
      TakeFromControls();
      EnableFileControls();
      break;
    case kLanguageFilesBrowse:
      TakeFromControls();
      // The name field is replaced only when a file was chosen.
      if (ChooseLanguageFile(main_.GetPlatform(), fileName_))
        window_->SetText(kLanguageFilesName, fileName_);
      break;
    case kLanguageFilesExport:
      TakeFromControls();
      (void)ExportLanguageFile(main_.GetPlatform());
      // Puts the member values back into the controls after the export's file chooser.
      PutToControls();
      break;
    default:
      break;
  }
  return true;
}

// ---- The language chooser ----

// The radio buttons in the dialog's order; a button's position is its index.
static constexpr int kChooserRadios[] = {
    kSelectLanguageEnglish, kSelectLanguageGerman,  kSelectLanguageSpanish,
    kSelectLanguagePortuguese, kSelectLanguageItalian, kSelectLanguageSwedish,
    kSelectLanguageFrench,  kSelectLanguageRussian, kSelectLanguageDutch,
    kSelectLanguageOther,
};
// These are built-in languages in the same order as the radios, without Other. The static_asserts
// make kChooserFileIndex both the count of built-ins and the index of the Other radio.
static constexpr int kChooserLanguages[] = {
    kLanguageEnglish, kLanguageGerman, kLanguageSpanish, kLanguagePortuguese, kLanguageItalian,
    kLanguageSwedish, kLanguageFrench, kLanguageRussian, kLanguageDutch,
};
static_assert(std::size(kChooserLanguages) == kChooserFileIndex, "one language per built-in radio");
static_assert(std::size(kChooserRadios) == kChooserFileIndex + 1, "the built-in radios and Other");

// For example, index 2 gives kLanguageSpanish. Negative indexes and kChooserFileIndex, which is
// the file entry, fall back to English.
int LanguageOfChooserIndex(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kChooserLanguages)))
    return kLanguageEnglish;
  return kChooserLanguages[index];
}

static bool IsChooserRadio(int controlId) {
  for (int radio : kChooserRadios) {
    if (radio == controlId)
      return true;
  }
  return false;
}

SelectLanguage::SelectLanguage(OxvDialog& main, DialogWindow* parent) : main_(main), parent_(parent) {}

SelectLanguage::~SelectLanguage() {
  if (window_ != nullptr)
    window_->SetEventHandler(nullptr);
}

int SelectLanguage::RunModal() {
  window_ = main_.GetPlatform().CreateDialog(*FindDialogTemplate(kDialogSelectLanguage), parent_);
  window_->SetEventHandler(this);
  // In the language in force: English at a first start, the user's own when the chooser is
  // shown again.
  ApplyDialogTexts(window_.get(), kDialogSelectLanguage);
  PutToControls();
  const int result = window_->RunModal();
  window_.reset();
  return result;
}

// The last checked radio wins. If none is checked, selected_ keeps its value.
void SelectLanguage::TakeFromControls() {
  for (int i = 0; i < static_cast<int>(std::size(kChooserRadios)); ++i) {
    if (window_->GetCheck(kChooserRadios[i]) != 0)
      selected_ = i;
  }
  fileName_ = window_->GetText(kSelectLanguageFileName);
}

void SelectLanguage::PutToControls() {
  for (int i = 0; i < static_cast<int>(std::size(kChooserRadios)); ++i)
    window_->SetCheck(kChooserRadios[i], i == selected_ ? 1 : 0);
  window_->SetText(kSelectLanguageFileName, fileName_);
}

// choosingFile_ stops a second click from opening another chooser while one is open. If the
// chooser is cancelled, the earlier selection is restored and PutToControls unchecks the Other
// radio that the click had set.
void SelectLanguage::OnOther() {
  if (choosingFile_)
    return;
  choosingFile_ = true;
  const int earlier = selected_;
  TakeFromControls();
  std::string name;
  if (ChooseLanguageFile(main_.GetPlatform(), name)) {
    fileName_ = name;
    selected_ = kChooserFileIndex;
    chosen_ = 1;
  } else {
    selected_ = earlier;
  }
  PutToControls();
  choosingFile_ = false;
}

void SelectLanguage::OnOk() {
  // The file choice only records the settings and loads nothing here. A built-in language takes
  // effect at once through SetLanguage.
  if (selected_ == kChooserFileIndex) {
    main_.Settings().useLanguageFile = 1;
    main_.Settings().languageFile = fileName_;
  } else {
    main_.SetLanguage(LanguageOfChooserIndex(selected_));
  }
  window_->EndModal(1);
}

bool SelectLanguage::OnDialogEvent(int controlId, DialogEvent event) {
  if (window_ == nullptr)
    return true;
  if (event == DialogEvent::Ok || (event == DialogEvent::Click && controlId == 1)) {
    OnOk();
    return true;
  }
  if (event == DialogEvent::Cancel || event == DialogEvent::CloseRequest) {
    window_->EndModal(2);
    return true;
  }
  // Clicks on anything but the chooser radios are ignored. A built-in radio records its index and
  // sets chosen_.
  if (event != DialogEvent::Click || !IsChooserRadio(controlId))
    return true;
  if (controlId == kSelectLanguageOther) {
    OnOther();
    return true;
  }
  TakeFromControls();
  chosen_ = 1;
  return true;
}

// ---- The translations dialog ----

// The dialog text that holds the translations page's address (the button's label).
static constexpr int kTranslationsAddressText = 680;

TranslationsDialog::TranslationsDialog(OxvDialog& main, DialogWindow* parent)
    : main_(main), parent_(parent) {}

TranslationsDialog::~TranslationsDialog() {
  if (window_ != nullptr)
    window_->SetEventHandler(nullptr);
}

int TranslationsDialog::RunModal() {
  window_ = main_.GetPlatform().CreateDialog(*FindDialogTemplate(kDialogTranslations), parent_);
  window_->SetEventHandler(this);
  language_ = main_.GetLanguage();
  ApplyDialogTexts(window_.get(), kDialogTranslations);
  const int result = window_->RunModal();
  window_.reset();
  return result;
}

// Nothing happens when GetBrowserCommand returns 0 or an empty command. The address is the dialog
// text in the language in force.
void TranslationsDialog::OpenTranslationsPage() {
  std::string browser;
  if (main_.GetBrowserCommand(browser) == 0 || browser.empty())
    return;
  main_.OpenUrlInBrowser(GetDialogText(kTranslationsAddressText), browser, true);
}

bool TranslationsDialog::OnDialogEvent(int controlId, DialogEvent event) {
  if (window_ == nullptr)
    return true;
  // Every way of closing ends the dialog with result 1.
  if (event == DialogEvent::Ok || event == DialogEvent::Cancel ||
      event == DialogEvent::CloseRequest || (event == DialogEvent::Click && controlId == 1)) {
    window_->EndModal(1);
    return true;
  }
  if (event == DialogEvent::Click && controlId == kTranslationsLink)
    OpenTranslationsPage();
  return true;
}

// ---- Entry points ----

int RunLanguageFilesDialog(OxvDialog& main) {
  LanguagesFiles dialog(main, main.GetWindow());
  return dialog.RunModal();
}

int ChooseInterfaceLanguage(OxvDialog& main) {
  SelectLanguage dialog(main, main.GetWindow());
  return dialog.RunModal();
}

int RunTranslationsDialog(OxvDialog& main) {
  TranslationsDialog dialog(main, main.GetWindow());
  return dialog.RunModal();
}
