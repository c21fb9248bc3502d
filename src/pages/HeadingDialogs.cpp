/*
 * Two modal dialogs. HeadingLevels edits a HeadingLevelValues: the numbered flag, the heading and
 * contents counts, and four heading and four contents texts. HeadDtlsDialog edits one HeadDetails.
 * The level dialog's edit buttons open the details dialog on a copy of a recognised heading from
 * the policies, then write its formatted text into that level's field. Each dialog builds its
 * window from an editor template, registers itself as the event handler for the modal loop, and
 * detaches afterwards and in its destructor. User changes set change flags in values_ and enable
 * the sheet's Apply.
 */
#include "pages/HeadingDialogs.h"

#include "lang/DialogTexts.h"
#include "lang/ToolTips.h"
#include "pages/BaseSheet.h"
#include "pages/SheetHost.h"
#include "platform/DesktopPlatform.h"
#include "policy/FileControl.h"
#include "policy/HeadDetails.h"

// ---- HeadingLevels ----

enum : int {
  kLevelsOk = 1,
  kLevelsCancel = 2,
  kLevelsNumbered = 2015,
  kLevelsCount = 2028,
  kLevelsContentsCount = 1400,
  // The upper bound the level count may take when OK is pressed.
  kLevelsMaximum = FileControl::kHeadingLevels,
};

// One level's controls in both lists: its label, its text and its edit button.
struct LevelRow {
  int label;
  int text;
  int button;
};
// Level k uses entry k-1. The same index in both tables is the same level.
static constexpr LevelRow kHeadingRows[HeadingLevelValues::kLevels] = {
    {1031, 1035, 1165}, {1032, 2036, 1166}, {1033, 1037, 1167}, {1034, 1038, 9001}};
static constexpr LevelRow kContentsRows[HeadingLevelValues::kLevels] = {
    {1042, 1046, 9002}, {1043, 1047, 9003}, {1044, 1048, 9004}, {1045, 1049, 9005}};

// The program-wide mark of an open heading-levels dialog.
static bool gHeadingLevelsOpen = false;

HeadingLevels::HeadingLevels(BaseSheet& sheet, FileControl* policies,
                             const HeadingLevelValues& values)
    : sheet_(sheet), policies_(policies), values_(values) {}

// Detaching keeps the window from calling back into a destroyed dialog.
HeadingLevels::~HeadingLevels() {
  if (window_ != nullptr)
    window_->SetEventHandler(nullptr);
}

// True only while the modal loop runs.
bool HeadingLevels::IsOpen() { return gHeadingLevelsOpen; }

int HeadingLevels::DoModal(DialogWindow* parent) {
  window_ = sheet_.GetHost().GetPlatform().CreateDialog(*FindEditorTemplate(kDialogHeadingLevels),
                                                         parent);
  window_->SetEventHandler(this);
  // The texts of the language in force, and the tooltips when they are shown.
  window_->CreateToolTipControl();
  SetDialogToolTips(kToolTipSetTexts, window_.get(), kDialogHeadingLevels,
                    sheet_.GetHost().AreToolTipsShown() != 0);
  // Enabling comes before the values are written; both rest only on values_.
  UpdateControls();
  PutToControls();
  gHeadingLevelsOpen = true;
  const int result = window_->RunModal();
  gHeadingLevelsOpen = false;
  window_->SetEventHandler(nullptr);
  return result;
}

// The count fields follow the numbered flag. Level k's label and button are enabled only when
// headings are numbered and levels is at least k, so levels 2 enables levels 1 and 2 only. The
// text fields are always disabled, so a text changes only through its edit button.
void HeadingLevels::UpdateControls() {
  const bool numbered = values_.numbered != 0;
  window_->Enable(kLevelsCount, numbered);
  window_->Enable(kLevelsContentsCount, numbered);
  for (int k = 1; k <= HeadingLevelValues::kLevels; ++k) {
    const bool enabled = numbered && values_.levels >= k;
    for (const LevelRow* rows : {kHeadingRows, kContentsRows}) {
      const LevelRow& row = rows[k - 1];
      window_->Enable(row.label, enabled);
      window_->Enable(row.button, enabled);
      window_->Enable(row.text, false);
    }
  }
}

void HeadingLevels::PutToControls() {
  window_->SetCheck(kLevelsNumbered, values_.numbered);
  window_->SetText(kLevelsCount, std::to_string(values_.levels));
  window_->SetText(kLevelsContentsCount, values_.contentsCount);
  for (std::size_t i = 0; i < HeadingLevelValues::kLevels; ++i) {
    window_->SetText(kHeadingRows[i].text, values_.headings[i]);
    window_->SetText(kContentsRows[i].text, values_.contents[i]);
  }
}

void HeadingLevels::TakeFromControls() {
  values_.numbered = window_->GetCheck(kLevelsNumbered) != 0 ? 1 : 0;
  values_.contentsCount = window_->GetText(kLevelsContentsCount);
  for (std::size_t i = 0; i < HeadingLevelValues::kLevels; ++i) {
    values_.headings[i] = window_->GetText(kHeadingRows[i].text);
    values_.contents[i] = window_->GetText(kContentsRows[i].text);
  }
  // A count that does not parse leaves levels as it was. The range is checked only by
  // TakeLevelCount, on OK.
  int levels = 0;
  if (ParsePageInteger(window_->GetText(kLevelsCount), levels))
    values_.levels = levels;
}

bool HeadingLevels::TakeLevelCount() {
  int levels = 0;
  const bool parsed = ParsePageInteger(window_->GetText(kLevelsCount), levels);
  // Accepts 0 up to kLevelsMaximum. Anything else shows a warning, returns focus to the field and
  // returns false, which keeps the dialog open.
  if (parsed && levels >= 0 && levels <= kLevelsMaximum) {
    values_.levels = levels;
    return true;
  }
  (void)sheet_.GetHost().GetPlatform().ShowMessageBox(
      NumberFieldMessage(parsed, 0, kLevelsMaximum), window_->GetTitle(), MessageIcon::Warning,
      MessageButtons::Ok);
  window_->SetFocus(kLevelsCount);
  return false;
}

void HeadingLevels::EditLevel(int level, bool contents) {
  if (policies_ == nullptr)
    return;
  FileControl::RecognisedHeadings& headings = policies_->GetRecognisedHeadings();
  // The dialog edits a copy, so the policies' recognised headings are not written here; only the
  // formatted text goes into values_.
  HeadDetails copy = contents ? headings.contents[level - 1] : headings.headings[level - 1];
  HeadDtlsDialog details(copy, sheet_);
  if (details.DoModal(window_.get()) != 1)
    return;
  TextString form;
  (void)copy.Format(level - 1, form);
  std::string& text = (contents ? values_.contents : values_.headings)[static_cast<std::size_t>(level - 1)];
  text = form.GetText();
  values_.levelTextsChanged = 1;
  sheet_.EnableApply(1);
  PutToControls();
}

bool HeadingLevels::OnDialogEvent(int controlId, DialogEvent event) {
  // Closing the window counts as Cancel.
  if (event == DialogEvent::CloseRequest) {
    window_->EndModal(kLevelsCancel);
    return false;
  }
  if (event == DialogEvent::Click) {
    if (controlId == kLevelsOk) {
      // Every field is read before the count is validated, so a refused count still leaves the
      // other values taken.
      TakeFromControls();
      if (TakeLevelCount())
        window_->EndModal(kLevelsOk);
      return true;
    }
    if (controlId == kLevelsCancel) {
      window_->EndModal(kLevelsCancel);
      return true;
    }
    for (int k = 1; k <= HeadingLevelValues::kLevels; ++k) {
      if (controlId == kHeadingRows[k - 1].button)
        EditLevel(k, false);
      if (controlId == kContentsRows[k - 1].button)
        EditLevel(k, true);
    }
    // Clicks on OK, Cancel and edit buttons end here; only the numbered check box goes on to the
    // common steps below.
    if (controlId != kLevelsNumbered)
      return true;
    values_.numberedChanged = 1;
  } else if (event == DialogEvent::EditChange) {
    // A change in the contents count sets no flag but still enables Apply; edits in any other
    // field mark the level texts changed.
    if (controlId == kLevelsCount)
      values_.levelCountChanged = 1;
    else if (controlId != kLevelsContentsCount)
      values_.levelTextsChanged = 1;
  } else {
    return true;
  }
  // Controls are read before enabling is worked out, so the rows follow the check box and the
  // count as they now stand.
  sheet_.EnableApply(1);
  TakeFromControls();
  UpdateControls();
  return true;
}

// ---- HeadDtlsDialog ----

enum : int {
  kDetailsOk = 1,
  kDetailsCancel = 2,
  kDetailsIndent = 1153,
  kDetailsPrefix = 1154,
  kDetailsBefore = 1155,
  kDetailsSeparator = 1157,
  kDetailsAfter = 1158,
  kDetailsTrailing = 1159,
};

// Each numbering button with the style its label names.
struct StyleButton {
  int id;
  int style;
};
// The order of the buttons does not matter: every lookup is by id or by style.
static constexpr StyleButton kStyleButtons[] = {
    {1160, HeadDetails::kDecimal},   {1161, HeadDetails::kLowerAlpha},
    {1162, HeadDetails::kLowerRoman}, {1163, HeadDetails::kUpperAlpha},
    {1164, HeadDetails::kUpperRoman},
};

HeadDtlsDialog::HeadDtlsDialog(HeadDetails& details, BaseSheet& sheet)
    : details_(details), sheet_(sheet) {}

HeadDtlsDialog::~HeadDtlsDialog() {
  if (window_ != nullptr)
    window_->SetEventHandler(nullptr);
}

// Returns 1 for OK and 2 for Cancel. The separator field always starts empty, and the radio button
// matching the current style is checked.
int HeadDtlsDialog::DoModal(DialogWindow* parent) {
  window_ = sheet_.GetHost().GetPlatform().CreateDialog(*FindEditorTemplate(kDialogHeadDetails),
                                                         parent);
  window_->SetEventHandler(this);
  ApplyDialogTexts(window_.get(), kDialogHeadDetails);
  // An unset indentation (-1) is shown as an empty field, not as a number.
  window_->SetText(kDetailsIndent, details_.indent >= 0 ? std::to_string(details_.indent) : "");
  window_->SetText(kDetailsPrefix, details_.prefixWords.GetText());
  window_->SetText(kDetailsBefore, details_.before.GetText());
  window_->SetText(kDetailsAfter, details_.after.GetText());
  window_->SetText(kDetailsSeparator, "");
  window_->SetCheck(kDetailsTrailing, details_.trailingX);
  for (const StyleButton& button : kStyleButtons)
    window_->SetCheck(button.id, button.style == details_.style ? 1 : 0);
  const int result = window_->RunModal();
  window_->SetEventHandler(nullptr);
  return result;
}

// The separator field is not read. An indentation that is not a number keeps the old value, and
// the style takes the last checked button.
void HeadDtlsDialog::TakeFromControls() {
  const std::string prefix = window_->GetText(kDetailsPrefix);
  details_.prefixWords = prefix.c_str();
  details_.before = window_->GetText(kDetailsBefore).c_str();
  details_.after = window_->GetText(kDetailsAfter).c_str();
  // An emptied field leaves the indentation unset; a text that is no number changes nothing.
  const std::string indentText = window_->GetText(kDetailsIndent);
  int indent = 0;
  if (indentText.find_first_not_of(" \t") == std::string::npos)
    details_.indent = -1;
  else if (ParsePageInteger(indentText, indent))
    details_.indent = indent;
  details_.trailingX = window_->GetCheck(kDetailsTrailing) != 0 ? 1 : 0;
  for (const StyleButton& button : kStyleButtons) {
    if (window_->GetCheck(button.id))
      details_.style = button.style;
  }
  // The prefix is not trimmed, so a prefix of only blanks still counts as a second word.
  details_.wordCount = prefix.empty() ? 1 : 2;
}

bool HeadDtlsDialog::OnDialogEvent(int controlId, DialogEvent event) {
  if (event == DialogEvent::CloseRequest) {
    window_->EndModal(kDetailsCancel);
    return false;
  }
  // Only clicks matter here: OK reads the controls before ending the dialog, while Cancel ends it
  // untouched.
  if (event != DialogEvent::Click)
    return true;
  if (controlId == kDetailsOk) {
    TakeFromControls();
    window_->EndModal(kDetailsOk);
  } else if (controlId == kDetailsCancel) {
    window_->EndModal(kDetailsCancel);
  }
  return true;
}
