/*
 * Gives each option page its own handling of the policies and controls. LoadPolicies copies policy
 * records into the page's numbers_ and texts_ slots, found by FindValue, but only for slots the
 * user has not changed. SavePolicies writes changed slots back, either field by field or through
 * SaveValue, and reports each hand-written change through NoteChange. UpdateControls enables or
 * hides dependent controls from the current values. OnDialogEvent keeps the switches that
 * LookForPage shares with the bullets, analysis and table pages equal through MirrorTo, then
 * refreshes the controls with PutToControls.
 */
#include "pages/AnalysisPages.h"

#include <array>
#include <string>

#include "lang/InterfaceTexts.h"
#include "pages/BaseSheet.h"
#include "pages/SheetHost.h"
#include "policy/FileControl.h"

// Kind of change a page notes for a value it keeps outside the policies.
static constexpr int kNotedKind = 2;

static void EnableAll(DialogWindow& window, std::span<const int> ids, bool enable) {
  for (const int id : ids)
    window.Enable(id, enable);
}

// Sets a switch of another page of the sheet, marked changed there.
static void MirrorTo(BaseSheet* sheet, std::string_view pageClass, int controlId, int value) {
  // sheet_ is null for a page the sheet built without a tab, so such a page mirrors nothing and
  // notes nothing.
  if (sheet == nullptr)
    return;
  // A sheet without a page of that class ignores the mirror.
  if (OptionPage* page = sheet->FindPage(pageClass))
    page->SetFromOutside(controlId, value);
}

static void NoteChange(BaseSheet* sheet) {
  if (sheet != nullptr)
    (void)sheet->GetHost().NotePolicyChange(kNotedKind);
}

// ---- AnalysisPage ----

enum : int {
  // Control ids of the analysis page, which FindValue also takes to locate a value's slot.
  kAnalysisSearchDefinitions = 1200,
  kAnalysisHyphen = 1051,
  kAnalysisHyphenStrong = 1053,
  kAnalysisColon = 1052,
  kAnalysisColonStrong = 1054,
  kAnalysisOtherChars = 1055,
  kAnalysisIndentLevels = 1024,
  kAnalysisIndentPositions = 2022,
};

// The positions of the record as the text shows them: each number followed by a blank.
static std::string IndentPositionsText(const FileControl::IndentPositions& record) {
  std::string text;
  // Bounded by both count and the array size. For example, positions {4, 8} with count 2 give "4 8
  // ".
  for (int i = 0; i < record.count && i < FileControl::kMaxPositions; ++i)
    text += std::to_string(record.positions[i]) + " ";
  return text;
}

// Up to six blank-separated words into the record: a word that is no number leaves -1 in
// its slot.
static void ReadIndentPositions(const std::string& text, FileControl::IndentPositions& record) {
  // The record is cleared first, so slots past the words read stay -1.
  record.count = 0;
  for (int& position : record.positions)
    position = -1;
  std::size_t at = 0;
  // Words beyond the array's capacity are ignored.
  while (record.count < FileControl::kMaxPositions) {
    at = text.find_first_not_of(' ', at);
    if (at == std::string::npos)
      break;
    // find gives npos for the last word, and min clamps it to the text's end. For example, "4 x
    // 12" gives {4, -1, 12} with count 3.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    int number = -1;
    // The number is reset so that a failed parse leaves -1, whatever the parser wrote.
    if (!ParsePageInteger(text.substr(at, end - at), number))
      number = -1;
    record.positions[record.count++] = number;
    at = end;
  }
  // Marked present and set even for an empty text, which gives count 0.
  record.present = 1;
  record.setExplicitly = 1;
}

void AnalysisPage::LoadPolicies(FileControl& policies) {
  const FileControl::DefinitionChars& chars = policies.GetDefinitionChars();
  const std::pair<int, int> fields[] = {
      {kAnalysisHyphen, chars.dashAccepted},
      {kAnalysisHyphenStrong, chars.dashStrong},
      {kAnalysisColon, chars.colonAccepted},
      {kAnalysisColonStrong, chars.colonStrong},
  };
  for (const auto& [id, field] : fields) {
    // Non-zero policy fields become 1, so a check box slot holds only 0 or 1.
    if (!IsChanged(id))
      numbers_[static_cast<std::size_t>(FindValue(id))] = field != 0 ? 1 : 0;
  }
  if (!IsChanged(kAnalysisIndentPositions))
    texts_[static_cast<std::size_t>(FindValue(kAnalysisIndentPositions))] =
        IndentPositionsText(policies.GetIndentPositions());
  OptionPage::LoadPolicies(policies);
}

void AnalysisPage::SavePolicies(FileControl& policies) {
  // The search-definitions slot splits the value list. Slots before it go through SaveValue, then
  // come the indent positions, then that slot itself. The definition characters that follow are
  // written field by field.
  const std::size_t definitions = static_cast<std::size_t>(FindValue(kAnalysisSearchDefinitions));
  for (std::size_t i = 0; i < definitions; ++i)
    SaveValue(policies, i);
  // Only a user's edit is parsed back into the record.
  if (IsChanged(kAnalysisIndentPositions)) {
    ReadIndentPositions(GetString(kAnalysisIndentPositions), policies.GetIndentPositions());
    NoteChange(sheet_);
  }
  SaveValue(policies, definitions);
  FileControl::DefinitionChars& chars = policies.GetDefinitionChars();
  const std::pair<int, int*> fields[] = {
      {kAnalysisColon, &chars.colonAccepted},
      {kAnalysisColonStrong, &chars.colonStrong},
      {kAnalysisHyphen, &chars.dashAccepted},
      {kAnalysisHyphenStrong, &chars.dashStrong},
  };
  for (const auto& [id, field] : fields) {
    if (!IsChanged(id))
      continue;
    *field = GetNumber(id);
    // Marks the record as set by the user, so it counts as given rather than defaulted.
    chars.setExplicitly = 1;
    NoteChange(sheet_);
  }
  if (IsChanged(kAnalysisOtherChars))
    NoteChange(sheet_);
}

void AnalysisPage::UpdateControls() {
  if (window_ == nullptr)
    return;
  // The strong variants need both the search switch and their own base switch. For example, with
  // definitions on and hyphen off, the strong hyphen box is disabled.
  const bool definitions = GetNumber(kAnalysisSearchDefinitions) != 0;
  static constexpr int kDependants[] = {1201, 1068, kAnalysisOtherChars, kAnalysisIndentLevels,
                                        kAnalysisHyphen, kAnalysisColon};
  EnableAll(*window_, kDependants, definitions);
  window_->Enable(kAnalysisHyphenStrong, definitions && GetNumber(kAnalysisHyphen) != 0);
  window_->Enable(kAnalysisColonStrong, definitions && GetNumber(kAnalysisColon) != 0);
}

bool AnalysisPage::OnDialogEvent(int controlId, DialogEvent event) {
  const bool result = OptionPage::OnDialogEvent(controlId, event);
  // Copies the new switch state to LookForPage's matching control 1245.
  if (controlId == kAnalysisSearchDefinitions && event == DialogEvent::Click) {
    MirrorTo(sheet_, "LookForPage", 1245, GetNumber(kAnalysisSearchDefinitions));
    PutToControls();
  }
  return result;
}

// ---- BulletsPage ----

enum : int {
  kBulletsLookFor = 1246,
  kBulletsCharacters = 2024,
  kBulletsMaxCharacters = 6,
};

void BulletsPage::LoadPolicies(FileControl& policies) {
  // Each bullet character is stored as a byte and shown as one char of the text.
  if (!IsChanged(kBulletsCharacters)) {
    const FileControl::BulletChars& record = policies.GetBulletChars();
    std::string text;
    for (int i = 0; i < record.count && i < FileControl::kMaxBulletChars; ++i)
      text += static_cast<char>(record.chars[i]);
    texts_[static_cast<std::size_t>(FindValue(kBulletsCharacters))] = text;
  }
  OptionPage::LoadPolicies(policies);
}

void BulletsPage::SavePolicies(FileControl& policies) {
  const std::size_t characters = static_cast<std::size_t>(FindValue(kBulletsCharacters));
  for (std::size_t i = 0; i < characters; ++i)
    SaveValue(policies, i);
  // changed_ and texts_ are indexed by the same slot number that FindValue returns.
  if (changed_[characters]) {
    // The field takes at most six characters.
    const std::string text = texts_[characters].substr(0, kBulletsMaxCharacters);
    FileControl::BulletChars& record = policies.GetBulletChars();
    record.count = static_cast<int>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
      record.chars[i] = static_cast<unsigned char>(text[i]);
    record.given = 1;
    record.setExplicitly = 1;
    NoteChange(sheet_);
  }
  // Unlike AnalysisPage, the slots after the characters are saved generically.
  for (std::size_t i = characters + 1; i < definition_.values.size(); ++i)
    SaveValue(policies, i);
}

void BulletsPage::UpdateControls() {
  if (window_ == nullptr)
    return;
  static constexpr int kDependants[] = {1019, 1020, 2021, 1022, 1023, kBulletsCharacters,
                                        1247, 1248, 1069};
  EnableAll(*window_, kDependants, GetNumber(kBulletsLookFor) != 0);
}

bool BulletsPage::OnDialogEvent(int controlId, DialogEvent event) {
  const bool result = OptionPage::OnDialogEvent(controlId, event);
  if (controlId == kBulletsLookFor && event == DialogEvent::Click) {
    MirrorTo(sheet_, "LookForPage", 1244, GetNumber(kBulletsLookFor));
    PutToControls();
  }
  return result;
}

// ---- ContentsPage ----

enum : int {
  kContentsExisting = 1057,
  kContentsGenerate = 1058,
  kContentsFileName = 1082,
  kContentsCalculate = 1187,
};

void ContentsPage::LoadPolicies(FileControl& policies) {
  // The base load runs first, so a file name it supplies is kept. The record's name fills only an
  // unchanged, empty slot.
  OptionPage::LoadPolicies(policies);
  const std::size_t name = static_cast<std::size_t>(FindValue(kContentsFileName));
  if (changed_[name] || !texts_[name].empty())
    return;
  texts_[name] = policies.GetContentsFileName().GetText();
  PutToControls();
}

void ContentsPage::UpdateControls() {
  // With "existing" off, the calculate slot is forced to 0 without a change mark. This happens
  // even without a window.
  const bool existing = GetNumber(kContentsExisting) != 0;
  if (!existing) {
    // Not a change of the user's: nothing about the choice is saved.
    numbers_[static_cast<std::size_t>(FindValue(kContentsCalculate))] = 0;
  }
  if (window_ == nullptr)
    return;
  // Checks 1187 and unchecks its neighbour 1188 to match the forced value.
  if (!existing) {
    window_->SetCheck(kContentsCalculate, 1);
    window_->SetCheck(kContentsCalculate + 1, 0);
  }
  // Only the two main choices stay enabled; the listed controls are disabled and then hidden.
  window_->Enable(kContentsExisting, true);
  window_->Enable(kContentsGenerate, true);
  static constexpr int kDisabled[] = {1189, 1187, 1188, 1190, kContentsFileName, 1223, 1119, 1120};
  EnableAll(*window_, kDisabled, false);
  const bool generate = GetNumber(kContentsGenerate) != 0;
  window_->Enable(1251, generate);
  window_->Enable(1250, generate);
  static constexpr int kHidden[] = {1407, 1058, 1189, 1187, 1188, 1250, 1251,
                                    1190, 1082, 1223, 1119, 1120};
  for (const int id : kHidden)
    window_->ShowControl(id, false);
}

// ---- FileStructPage ----

enum : int {
  kFileStructPageMarkers = 1316,
  kFileStructMarkerSize = 1318,
  kFileStructJustification = 1042,
};

// "Text justification" value of each list index (1 left, 2 center, 3 right, 4 justified).
static constexpr std::array<int, 5> kJustificationValues = {0, 1, 3, 4, 2};

// Searches from index 1, so the value 0 and any unknown value both give index 0. For example, the
// value 4 gives index 3.
int FileStructPage::ListIndexFromValue(int /*controlId*/, int value) const {
  for (std::size_t i = 1; i < kJustificationValues.size(); ++i) {
    if (kJustificationValues[i] == value)
      return static_cast<int>(i);
  }
  return 0;
}

int FileStructPage::ValueFromListIndex(int /*controlId*/, int index) const {
  // An out-of-range list index gives the value 0.
  if (index < 0 || index >= static_cast<int>(kJustificationValues.size()))
    return 0;
  return kJustificationValues[static_cast<std::size_t>(index)];
}

void FileStructPage::SavePolicies(FileControl& policies) {
  const std::size_t justification = static_cast<std::size_t>(FindValue(kFileStructJustification));
  // Every slot except justification goes through SaveValue. Justification is converted from list
  // index to value, and only when changed.
  for (std::size_t i = 0; i < definition_.values.size(); ++i) {
    if (i != justification) {
      SaveValue(policies, i);
      continue;
    }
    if (!changed_[i])
      continue;
    CorePolicy* policy = FindValuePolicy(policies, definition_.values[i]);
    if (policy == nullptr)
      continue;
    // The stored number is a list index, converted to the policy's value here.
    static_cast<ScalarPolicy*>(policy)->value =
        ValueFromListIndex(kFileStructJustification, numbers_[i]);
    policy->set = 1;
    NoteChange(sheet_);
  }
}

void FileStructPage::UpdateControls() {
  if (window_ == nullptr)
    return;
  const bool markers = GetNumber(kFileStructPageMarkers) != 0;
  window_->Enable(kFileStructMarkerSize, markers);
  window_->Enable(1317, markers);
}

void FileStructPage::SetLanguage() {
  OptionPage::SetLanguage();
  if (window_ == nullptr)
    return;
  // Refills the list with texts in the current language. PutToControls then restores the selection
  // from the stored index.
  window_->ClearItems(kFileStructJustification);
  for (const int text : kJustificationTexts)
    window_->AddItem(kFileStructJustification, GetMessageText(text));
  PutToControls();
}

bool FileStructPage::OnDialogEvent(int controlId, DialogEvent event) {
  // Edit changes on the marker size (1318) and on 1724 and 1726 end here without reaching the base
  // handler.
  if (event == DialogEvent::EditChange) {
    // Typing alone changes nothing; the loss of the focus compares the number.
    if (controlId == kFileStructMarkerSize)
      EnableApply(0);
    if (controlId == kFileStructMarkerSize || controlId == 1724 || controlId == 1726)
      return true;
  }
  // Only a selection that differs from the stored number when the focus leaves marks the value
  // changed.
  if (event == DialogEvent::KillFocus && controlId == kFileStructJustification) {
    const int before = GetNumber(controlId);
    (void)TakeFromControls();
    if (GetNumber(controlId) != before) {
      MarkChanged(FindValue(controlId));
      EnableApply(1);
      UpdateControls();
    }
    return true;
  }
  const bool result = OptionPage::OnDialogEvent(controlId, event);
  // Re-enables or disables the marker size controls after the switch is clicked.
  if (controlId == kFileStructPageMarkers && event == DialogEvent::Click)
    PutToControls();
  return result;
}

// ---- LookForPage ----

enum : int {
  kLookForRulers = 1241,
  kLookForPreformatted = 1257,
};

// The switches shared with other pages: this page's control, the page and its control.
struct MirroredSwitch {
  int controlId;
  std::string_view pageClass;
  int pageControlId;
};
// The reverse of the MirrorTo calls in the bullets, analysis and table pages. Each pair is written
// from both sides, and LookForPage's 1249 pairs with TabAnalPage's 1132.
static constexpr MirroredSwitch kMirroredSwitches[] = {
    {1244, "BulletsPage", kBulletsLookFor},
    {1245, "AnalysisPage", kAnalysisSearchDefinitions},
    {1249, "TabAnalPage", 1132},
};

void LookForPage::UpdateControls() {
  if (window_ == nullptr)
    return;
  const bool rulers = GetNumber(kLookForRulers) != 0;
  window_->Enable(1242, rulers);
  window_->Enable(1243, rulers);
  const bool preformatted = GetNumber(kLookForPreformatted) != 0;
  // 1249 is also the table-attempt switch that is mirrored to TabAnalPage.
  window_->Enable(1249, preformatted);
  window_->Enable(1250, preformatted);
}

bool LookForPage::OnDialogEvent(int controlId, DialogEvent event) {
  const bool result = OptionPage::OnDialogEvent(controlId, event);
  if (event != DialogEvent::Click)
    return result;
  if (controlId == kLookForRulers || controlId == kLookForPreformatted)
    PutToControls();
  // Copies the clicked switch to each page that shares it.
  for (const MirroredSwitch& mirrored : kMirroredSwitches) {
    if (mirrored.controlId == controlId)
      MirrorTo(sheet_, mirrored.pageClass, mirrored.pageControlId, GetNumber(controlId));
  }
  return result;
}

// ---- PreFormatPage ----

void PreFormatPage::UpdateControls() {
  if (window_ != nullptr)
    window_->ShowControl(2056, false);
}

// ---- TabAnalPage ----

enum : int {
  kTabAttempt = 1132,
  kTabLayout = 9107,
  kTabExtending = 1489,
  kTabMerging = 1494,
  kTabSliderHigh = 10,
};

void TabAnalPage::UpdateControls() {
  if (window_ == nullptr)
    return;
  const bool tables = GetNumber(kTabAttempt) != 0;
  // A non-empty layout replaces the automatic column controls. For example, with tables on and
  // layout "x", 1782 is enabled and the automatic column controls are disabled.
  const bool layout = !GetString(kTabLayout).empty();
  static constexpr int kWithTables[] = {1784, 1785, 1754, 1755, 1205};
  EnableAll(*window_, kWithTables, tables);
  window_->Enable(1782, tables && layout);
  static constexpr int kAutomaticColumns[] = {1204, 1496, 1492, 1493, 1495, 1783,
                                              9006, 1206, kTabMerging};
  EnableAll(*window_, kAutomaticColumns, tables && !layout);
  // The layout is typed here: its own text must not disable it.
  window_->Enable(kTabLayout, tables);
  window_->Enable(1746, tables);
}

void TabAnalPage::Activate() {
  OptionPage::Activate();
  if (window_ == nullptr)
    return;
  // Range 0 to 10 is set again on each activation, then each slider is moved to its stored number.
  for (const int slider : {kTabExtending, kTabMerging}) {
    window_->SetRange(slider, 0, kTabSliderHigh);
    window_->SetValue(slider, GetNumber(slider));
  }
}

bool TabAnalPage::OnDialogEvent(int controlId, DialogEvent event) {
  // The layout field bypasses the base handler. Each keystroke marks the value changed and reads
  // it back. A text that differs enables Apply and refreshes the controls, so clearing the layout
  // re-enables the automatic column controls at once.
  if (controlId == kTabLayout && (event == DialogEvent::EditChange || event == DialogEvent::KillFocus)) {
    const std::string before = GetString(kTabLayout);
    const int index = FindValue(kTabLayout);
    if (event == DialogEvent::EditChange)
      MarkChanged(index);
    (void)TakeFromControls();
    if (GetString(kTabLayout) != before) {
      MarkChanged(index);
      EnableApply(1);
      UpdateControls();
    }
    return true;
  }
  const bool result = OptionPage::OnDialogEvent(controlId, event);
  if (controlId == kTabAttempt && event == DialogEvent::Click) {
    // Copies the table switch to LookForPage's control 1249.
    MirrorTo(sheet_, "LookForPage", 1249, GetNumber(kTabAttempt));
    PutToControls();
  }
  return result;
}
