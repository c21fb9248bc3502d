/*
 * Keeps menus, dialogs, property sheets and platform services as plain data in memory, so that a
 * program's window code can be driven and inspected without a window system. HeadlessPlatform
 * creates HeadlessDialog and HeadlessSheet objects. They add themselves to its dialogs and sheets
 * lists and take themselves out when destroyed, so FindDialog and FindSheet only reach windows
 * that still exist. A dialog builds one HeadlessControl per template row and passes events to its
 * handler through Fire. Services such as message boxes, choosers, process starts and DDE record
 * each request and take their reply from a queued answer, with a fixed fallback when the queue is
 * empty.
 */
#include "platform/HeadlessPlatform.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/FileSystem.h"

// ---- HeadlessMenu ----

void HeadlessMenu::AppendItem(int commandId, const std::string& text, MenuEntryKind kind) {
  // Only kind, id and text are set; the other fields keep Entry's defaults, and the kind is used
  // as given.
  Entry entry;
  entry.kind = kind;
  entry.id = commandId;
  entry.text = text;
  entries.push_back(std::move(entry));
}

void HeadlessMenu::AppendSeparator() {
  // A separator gets no id or text; FindItem and RemoveCommand skip separators, so its default id
  // never matches a command.
  Entry entry;
  entry.kind = MenuEntryKind::Separator;
  entries.push_back(std::move(entry));
}

Menu* HeadlessMenu::AppendDropDown(const std::string& text) {
  // The nested menu lives on the heap, so the pointer returned stays valid as more entries are
  // added, until this entry is removed.
  Entry entry;
  entry.kind = MenuEntryKind::DropDown;
  entry.text = text;
  entry.dropDown = std::make_unique<HeadlessMenu>();
  entries.push_back(std::move(entry));
  return entries.back().dropDown.get();
}

const HeadlessMenu::Entry* HeadlessMenu::At(int position) const {
  // Every positional method checks its position here; -1 or the entry count give null rather than
  // touching the vector.
  if (position < 0 || position >= GetEntryCount())
    return nullptr;
  return &entries[static_cast<std::size_t>(position)];
}

bool HeadlessMenu::GetEntryKind(int position, MenuEntryKind& kind) const {
  const Entry* entry = At(position);
  if (entry == nullptr)
    return false;
  kind = entry->kind;
  return true;
}

int HeadlessMenu::GetEntryId(int position) const {
  const Entry* entry = At(position);
  return entry != nullptr ? entry->id : 0;
}

std::string HeadlessMenu::GetEntryText(int position) const {
  const Entry* entry = At(position);
  return entry != nullptr ? entry->text : std::string();
}

bool HeadlessMenu::SetEntryText(int position, const std::string& text) {
  const Entry* entry = At(position);
  // Separators refuse text; a drop-down's caption can be changed.
  if (entry == nullptr || entry->kind == MenuEntryKind::Separator)
    return false;
  entries[static_cast<std::size_t>(position)].text = text;
  return true;
}

Menu* HeadlessMenu::GetDropDown(int position) {
  if (At(position) == nullptr)
    return nullptr;
  // Only AppendDropDown fills dropDown, so any other entry gives null here.
  return entries[static_cast<std::size_t>(position)].dropDown.get();
}

bool HeadlessMenu::RemoveEntry(int position) {
  if (At(position) == nullptr)
    return false;
  // Later entries move down one position; removing a drop-down destroys its nested menu and the
  // pointer AppendDropDown returned.
  entries.erase(entries.begin() + position);
  return true;
}

bool HeadlessMenu::SetRightJustified(int position) {
  if (At(position) == nullptr)
    return false;
  entries[static_cast<std::size_t>(position)].rightJustified = true;
  return true;
}

// The search is depth first and stops at the first match, so with duplicate ids the earliest one
// wins. A drop-down entry is only searched inside; its own id is never compared. For a bar [File
// drop-down holding id 5, item 5], id 5 finds the item inside File.
const HeadlessMenu::Entry* HeadlessMenu::FindItem(int commandId) const {
  for (const Entry& entry : entries) {
    if (entry.dropDown != nullptr) {
      if (const Entry* found = entry.dropDown->FindItem(commandId))
        return found;
      continue;
    }
    if (entry.kind != MenuEntryKind::Separator && entry.id == commandId)
      return &entry;
  }
  return nullptr;
}

HeadlessMenu::Entry* HeadlessMenu::FindItem(int commandId) {
  // The non-const form reuses the const search; the const_cast is sound because *this is not const
  // here.
  return const_cast<Entry*>(std::as_const(*this).FindItem(commandId));
}

bool HeadlessMenu::SetCommandText(int commandId, const std::string& text) {
  Entry* entry = FindItem(commandId);
  if (entry == nullptr)
    return false;
  entry->text = text;
  return true;
}

std::string HeadlessMenu::GetCommandText(int commandId) const {
  const Entry* entry = FindItem(commandId);
  return entry != nullptr ? entry->text : std::string();
}

bool HeadlessMenu::CheckCommand(int commandId, bool checked) {
  Entry* entry = FindItem(commandId);
  // Only a CheckItem takes a check; any other kind answers false and keeps its state.
  if (entry == nullptr || entry->kind != MenuEntryKind::CheckItem)
    return false;
  entry->checked = checked;
  return true;
}

bool HeadlessMenu::IsCommandChecked(int commandId) const {
  const Entry* entry = FindItem(commandId);
  // An unknown command reads as unchecked.
  return entry != nullptr && entry->checked;
}

bool HeadlessMenu::EnableCommand(int commandId, bool enable) {
  Entry* entry = FindItem(commandId);
  if (entry == nullptr)
    return false;
  entry->enabled = enable;
  return true;
}

bool HeadlessMenu::IsCommandEnabled(int commandId) const {
  const Entry* entry = FindItem(commandId);
  return entry != nullptr && entry->enabled;
}

// Uses FindItem's order and removes only the first match. It returns right after erase because the
// erase invalidates the iterator.
bool HeadlessMenu::RemoveCommand(int commandId) {
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->dropDown != nullptr) {
      if (it->dropDown->RemoveCommand(commandId))
        return true;
      continue;
    }
    if (it->kind != MenuEntryKind::Separator && it->id == commandId) {
      entries.erase(it);
      return true;
    }
  }
  return false;
}

// ---- HeadlessDialog ----

HeadlessDialog::HeadlessDialog(const DialogTemplate& dialog,
                               std::function<int(HeadlessDialog&)> modalScript,
                               HeadlessPlatform* owner, DialogWindow* parent)
    : templateId_(dialog.id), owner_(owner), parent_(parent), title_(dialog.caption),
      modalScript_(std::move(modalScript)) {
  for (const ControlTemplate& row : dialog.controls) {
    // Rows that share an id fill one control, and a later row overwrites kind, text, shown and
    // enabled.
    HeadlessControl& control = controls_[row.id];
    control.kind = row.kind;
    control.text = std::string(row.text);
    control.shown = (row.flags & kControlHidden) == 0;
    control.enabled = (row.flags & kControlDisabled) == 0;
  }
  // The owner must still exist when this dialog is destroyed, because the destructor edits its
  // list.
  if (owner_ != nullptr)
    owner_->dialogs.push_back(this);
}

HeadlessDialog::~HeadlessDialog() {
  if (owner_ == nullptr)
    return;
  auto& list = owner_->dialogs;
  // The remove-erase idiom takes out every copy of this pointer.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

HeadlessControl* HeadlessDialog::Find(int id) {
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : &found->second;
}

const HeadlessControl* HeadlessDialog::Control(int id) const {
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : &found->second;
}

void HeadlessDialog::Show(bool show) {
  // Shown and Hidden events fire only on a change, to control 0, and their result is ignored.
  if (shown_ == show)
    return;
  shown_ = show;
  if (handler_ != nullptr)
    (void)handler_->OnDialogEvent(0, show ? DialogEvent::Shown : DialogEvent::Hidden);
}

void HeadlessDialog::RepaintNow() {
  // Each repaint is counted, and the owner's duringPaint hook can act in the middle of it.
  ++repaints_;
  if (owner_ != nullptr && owner_->duringPaint)
    owner_->duringPaint();
}

void HeadlessDialog::Move(int left, int top) {
  rect_.left = left;
  rect_.top = top;
  moved_ = true;
}

int HeadlessDialog::RunModal() {
  // Unless Move was called, the dialog is centred over its parent's rectangle when the parent is
  // shown, otherwise over the owner's work area (1280 by 1024 without an owner). moved_ is then
  // cleared whatever CentreWindowOver set, so the next RunModal centres afresh.
  if (!moved_) {
    const WindowRect area = owner_ != nullptr ? owner_->workArea : WindowRect{0, 0, 1280, 1024};
    CentreWindowOver(*this, parent_ != nullptr && parent_->IsShown() ? parent_->GetRect() : area,
                     area);
    moved_ = false;
  }
  // inModal_ and shown_ are set directly, so no Shown or Hidden event fires around a modal run.
  inModal_ = true;
  shown_ = true;
  // Without a script the run returns 2. A script's return value replaces modalCode_, also when the
  // script called EndModal with another code.
  modalCode_ = 2;
  if (modalScript_)
    modalCode_ = modalScript_(*this);
  inModal_ = false;
  shown_ = false;
  return modalCode_;
}

void HeadlessDialog::EndModal(int code) {
  // Outside RunModal this only records the code and clears inModal_; the dialog is not hidden.
  modalCode_ = code;
  inModal_ = false;
}

void HeadlessDialog::SetText(int id, const std::string& text) {
  HeadlessControl* control = Find(id);
  if (control == nullptr)
    return;
  control->text = text;
  // charactersPut sums every character ever put by SetText and AppendText: SetText "abc" then
  // AppendText "de" adds 5.
  control->charactersPut += text.size();
}

void HeadlessDialog::AppendText(int id, const std::string& text) {
  HeadlessControl* control = Find(id);
  if (control == nullptr)
    return;
  control->text += text;
  control->charactersPut += text.size();
}

std::string HeadlessDialog::GetText(int id) const {
  const HeadlessControl* control = Control(id);
  return control != nullptr ? control->text : std::string();
}

void HeadlessDialog::SetCheck(int id, int state) {
  if (HeadlessControl* control = Find(id))
    control->check = state;
}

int HeadlessDialog::GetCheck(int id) const {
  const HeadlessControl* control = Control(id);
  return control != nullptr ? control->check : 0;
}

void HeadlessDialog::Enable(int id, bool enable) {
  if (HeadlessControl* control = Find(id))
    control->enabled = enable;
}

bool HeadlessDialog::IsEnabled(int id) const {
  const HeadlessControl* control = Control(id);
  return control != nullptr && control->enabled;
}

void HeadlessDialog::ShowControl(int id, bool show) {
  if (HeadlessControl* control = Find(id))
    control->shown = show;
}

bool HeadlessDialog::IsControlShown(int id) const {
  const HeadlessControl* control = Control(id);
  return control != nullptr && control->shown;
}

bool HeadlessDialog::CanScrollVertically(int id) const {
  const HeadlessControl* control = Control(id);
  if (control == nullptr || control->kind != ControlKind::MultiLineEdit)
    return false;
  // Only a multi-line edit scrolls, and only when it has more newlines than kVisibleLines. Text
  // with exactly kVisibleLines newlines gives false; one more newline gives true.
  return std::count(control->text.begin(), control->text.end(), '\n') > kVisibleLines;
}

void HeadlessDialog::ScrollToEnd(int id) {
  // Requests are only counted; the text is unchanged.
  if (HeadlessControl* control = Find(id))
    ++control->scrolledToEnd;
}

int HeadlessDialog::GetItemCount(int id) const {
  const HeadlessControl* control = Control(id);
  return control != nullptr ? static_cast<int>(control->items.size()) : 0;
}

std::string HeadlessDialog::GetItemText(int id, int index) const {
  const HeadlessControl* control = Control(id);
  // An index out of range gives the same empty string as an empty item.
  if (control == nullptr || index < 0 || index >= static_cast<int>(control->items.size()))
    return {};
  return control->items[static_cast<std::size_t>(index)];
}

void HeadlessDialog::ClearItems(int id) {
  if (HeadlessControl* control = Find(id)) {
    control->items.clear();
    // Clearing the list also drops the selection.
    control->selection = -1;
  }
}

void HeadlessDialog::AddItem(int id, const std::string& text) {
  HeadlessControl* control = Find(id);
  if (control == nullptr)
    return;
  control->items.push_back(text);
}

void HeadlessDialog::InsertItem(int id, int index, const std::string& text) {
  HeadlessControl* control = Find(id);
  if (control == nullptr)
    return;
  const int count = static_cast<int>(control->items.size());
  // The index is clamped, so -3 inserts at the front and anything past the count appends. The
  // selection is not moved, so it may now point at another item.
  index = std::clamp(index, 0, count);
  control->items.insert(control->items.begin() + index, text);
}

void HeadlessDialog::DeleteItem(int id, int index) {
  HeadlessControl* control = Find(id);
  if (control == nullptr || index < 0 || index >= static_cast<int>(control->items.size()))
    return;
  control->items.erase(control->items.begin() + index);
  // The selection is cleared only when it falls past the new end. Items a,b,c with selection 2:
  // deleting 0 leaves two items and selection -1. With selection 1 (b), deleting 0 leaves
  // selection 1, which is now c.
  if (control->selection >= static_cast<int>(control->items.size()))
    control->selection = -1;
}

int HeadlessDialog::GetSelection(int id) const {
  const HeadlessControl* control = Control(id);
  return control != nullptr ? control->selection : -1;
}

void HeadlessDialog::SetSelection(int id, int index) {
  HeadlessControl* control = Find(id);
  if (control == nullptr)
    return;
  // Any index outside the current items clears the selection.
  control->selection = index >= 0 && index < static_cast<int>(control->items.size()) ? index : -1;
}

void HeadlessDialog::SetRange(int id, int low, int high) {
  if (HeadlessControl* control = Find(id)) {
    // The bounds are stored as given, and SetValue does not clamp to them.
    control->low = low;
    control->high = high;
  }
}

void HeadlessDialog::SetValue(int id, int value) {
  if (HeadlessControl* control = Find(id))
    control->value = value;
}

int HeadlessDialog::GetValue(int id) const {
  const HeadlessControl* control = Control(id);
  return control != nullptr ? control->value : 0;
}

// A tool exists only while the dialog has its tooltip control and the control it belongs to.
HeadlessControl* HeadlessDialog::FindTool(int id) {
  HeadlessControl* control = Find(id);
  return control != nullptr && control->hasTool ? control : nullptr;
}

void HeadlessDialog::AddTool(int id) {
  // No tool can be added before the dialog has its tooltip control. Adding a tool that already
  // exists keeps its text.
  if (!toolTipControl_)
    return;
  HeadlessControl* control = Find(id);
  if (control == nullptr || control->hasTool)
    return;
  control->hasTool = true;
  control->toolTip.clear();
}

void HeadlessDialog::SetToolText(int id, const std::string& text) {
  if (HeadlessControl* control = FindTool(id))
    control->toolTip = text;
}

bool HeadlessDialog::HasTool(int id) const {
  const HeadlessControl* control = Control(id);
  return control != nullptr && control->hasTool;
}

std::string HeadlessDialog::GetToolText(int id) const {
  // HasTool has already found the control, so Control(id) is not null here.
  return HasTool(id) ? Control(id)->toolTip : std::string();
}

void HeadlessDialog::RemoveTool(int id) {
  if (HeadlessControl* control = FindTool(id)) {
    control->hasTool = false;
    control->toolTip.clear();
  }
}

void HeadlessDialog::SetColours(int id, unsigned background, unsigned text) {
  HeadlessControl* control = Find(id);
  if (control == nullptr)
    return;
  // coloured counts the calls; only the last colours are kept.
  ++control->coloured;
  control->background = background;
  control->textColour = text;
}

int HeadlessDialog::ToolCount() const {
  int count = 0;
  for (const auto& [id, control] : controls_)
    count += control.hasTool ? 1 : 0;
  return count;
}

void HeadlessDialog::SetPainter(int id, Painter* painter, int width, int height) {
  HeadlessControl* control = Find(id);
  if (control == nullptr)
    return;
  // The painter is not owned, and Paint calls it, so it must outlive its use there.
  control->painter = painter;
  control->paintWidth = width;
  control->paintHeight = height;
}

void HeadlessDialog::Invalidate(int id) {
  if (HeadlessControl* control = Find(id))
    ++control->invalidated;
}

int HeadlessTextExtent(const std::string& text, int fontHeight) {
  // Each byte is half the font height wide, multiplied before the integer division: "hello" at 16
  // is 40, and 3 bytes at height 5 give 15/2 = 7.
  return static_cast<int>(text.size()) * fontHeight / 2;
}

namespace {

// Records what a painter draws.
class RecordingContext : public DrawingContext {
 public:
  // Appends to the caller's vector through a reference, so it must not outlive that vector; Paint
  // keeps both local.
  RecordingContext(int width, int height, std::vector<DrawOp>& ops)
      : width_(width), height_(height), ops_(ops) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void FillRect(int left, int top, int width, int height, unsigned colour) override {
    // A fill leaves kind at DrawOp's default and records only its rectangle and colour.
    DrawOp op;
    op.x = left;
    op.y = top;
    op.width = width;
    op.height = height;
    op.colour = colour;
    ops_.push_back(op);
  }
  void SetFont(FontFamily family, bool bold, int pixelHeight) override {
    DrawOp op;
    op.kind = DrawKind::Font;
    op.family = family;
    op.bold = bold;
    // The font's pixel height is recorded in the op's height field.
    op.height = pixelHeight;
    ops_.push_back(op);
    // Later TextExtent calls measure at this height; before any SetFont the height is 16.
    fontHeight_ = pixelHeight;
  }
  int TextExtent(const std::string& text) override { return HeadlessTextExtent(text, fontHeight_); }
  void DrawText(int x, int y, const std::string& text) override {
    DrawOp op;
    op.kind = DrawKind::Text;
    op.x = x;
    op.y = y;
    op.text = text;
    ops_.push_back(op);
  }
  void DrawProgramIcon(int x, int y) override {
    DrawOp op;
    op.kind = DrawKind::Icon;
    op.x = x;
    op.y = y;
    ops_.push_back(op);
  }

 private:
  int width_;
  int height_;
  int fontHeight_ = 16;
  std::vector<DrawOp>& ops_;
};

}  // namespace

// The painter gets the control's id and the size given to SetPainter. A missing control or painter
// gives no ops.
std::vector<DrawOp> HeadlessDialog::Paint(int id) {
  std::vector<DrawOp> ops;
  HeadlessControl* control = Find(id);
  if (control == nullptr || control->painter == nullptr)
    return ops;
  RecordingContext dc(control->paintWidth, control->paintHeight, ops);
  control->painter->Paint(id, dc);
  return ops;
}

Menu& HeadlessDialog::CreateMenuBar() {
  // The bar is made once, and later calls return the same menu.
  if (menuBar_ == nullptr)
    menuBar_ = std::make_unique<HeadlessMenu>();
  return *menuBar_;
}

bool HeadlessDialog::ChooseMenuCommand(int commandId) {
  // A command missing from the bar reads as disabled, so it is refused here like a disabled one
  // and no event fires.
  if (menuBar_ == nullptr || !menuBar_->IsCommandEnabled(commandId))
    return false;
  return Fire(commandId, DialogEvent::MenuCommand);
}

bool HeadlessDialog::Fire(int controlId, DialogEvent event) {
  // With no handler every event counts as allowed.
  if (handler_ == nullptr)
    return true;
  return handler_->OnDialogEvent(controlId, event);
}

bool HeadlessDialog::DropFiles(const std::vector<std::string>& paths) {
  // Drops are refused unless accepted; once accepted, they count as taken even without a handler.
  if (!acceptsDrops_)
    return false;
  if (handler_ != nullptr)
    handler_->OnFilesDropped(paths);
  return true;
}

bool HeadlessDialog::ClickCheck(int id) {
  // Any nonzero state, such as 2, becomes 0, and 0 becomes 1. Click fires even when no such
  // control exists.
  if (HeadlessControl* control = Find(id))
    control->check = control->check ? 0 : 1;
  return Fire(id, DialogEvent::Click);
}

// ---- HeadlessSheet ----

HeadlessSheet::HeadlessSheet(const DialogTemplate& sheet, HeadlessPlatform* owner)
    : frame_(sheet, nullptr, nullptr), owner_(owner) {
  // The frame is built without an owner, so it is not in the platform's dialogs and FindDialog
  // never returns it; only the sheet is registered.
  if (owner_ != nullptr)
    owner_->sheets.push_back(this);
}

HeadlessSheet::~HeadlessSheet() {
  if (owner_ == nullptr)
    return;
  auto& list = owner_->sheets;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void HeadlessSheet::Show(bool show) {
  // A window hidden takes the focus from its focused control, which hears of it.
  if (!show && frame_.IsShown())
    LeaveFocusedControl();
  // On its first showing the sheet activates page 0, which hears PageActivate.
  if (show && active_ < 0 && !pages_.empty())
    (void)SetActivePage(0);
  frame_.Show(show);
}

DialogWindow& HeadlessSheet::AddPage(const DialogTemplate& page, const std::string& caption) {
  // Pages have no owner and no script, so they stay out of the platform's dialog list.
  pages_.push_back(std::make_unique<HeadlessDialog>(page, nullptr, nullptr));
  captions_.push_back(caption);
  return *pages_.back();
}

HeadlessDialog* HeadlessSheet::Page(int index) const {
  if (index < 0 || index >= static_cast<int>(pages_.size()))
    return nullptr;
  return pages_[static_cast<std::size_t>(index)].get();
}

std::string HeadlessSheet::GetPageCaption(int index) const {
  if (index < 0 || index >= static_cast<int>(captions_.size()))
    return {};
  return captions_[static_cast<std::size_t>(index)];
}

void HeadlessSheet::SetPageCaption(int index, const std::string& caption) {
  if (index >= 0 && index < static_cast<int>(captions_.size()))
    captions_[static_cast<std::size_t>(index)] = caption;
}

bool HeadlessSheet::SetActivePage(int index) {
  HeadlessDialog* next = Page(index);
  if (next == nullptr)
    return false;
  // Choosing the active page again succeeds without any event.
  if (index == active_)
    return true;
  if (HeadlessDialog* current = ActivePage()) {
    // The current page can veto the change by answering false to PageDeactivate; active_ then
    // stays as it was.
    if (!current->Fire(0, DialogEvent::PageDeactivate))
      return false;
  }
  active_ = index;
  (void)next->Fire(0, DialogEvent::PageActivate);
  return true;
}

void HeadlessSheet::LeaveFocusedControl() {
  HeadlessDialog* page = ActivePage();
  if (page == nullptr || page->FocusedControl() == 0)
    return;
  const int focused = page->FocusedControl();
  // Focus is cleared before KillFocus fires, so the handler already sees no focused control; id 0
  // means none.
  page->SetFocus(0);
  (void)page->Fire(focused, DialogEvent::KillFocus);
}

void HeadlessSheet::Press(int buttonId) {
  // The focused control's KillFocus runs before the button's Click on the frame.
  LeaveFocusedControl();
  (void)frame_.Fire(buttonId, DialogEvent::Click);
}

bool HeadlessSheet::ClickTab(int index) {
  LeaveFocusedControl();
  // The focus is left even when the page change is then refused.
  return SetActivePage(index);
}

// ---- HeadlessPlatform ----

std::unique_ptr<DialogWindow> HeadlessPlatform::CreateDialog(const DialogTemplate& dialog,
                                                             DialogWindow* parent) {
  std::function<int(HeadlessDialog&)> script;
  // The script is looked up by template id and copied, so each dialog runs its own copy.
  const auto found = modalScripts.find(dialog.id);
  if (found != modalScripts.end())
    script = found->second;
  return std::make_unique<HeadlessDialog>(dialog, std::move(script), this, parent);
}

std::unique_ptr<PropertySheetWindow> HeadlessPlatform::CreatePropertySheet(
    const DialogTemplate& sheet, DialogWindow* /*parent*/) {
  return std::make_unique<HeadlessSheet>(sheet, this);
}

HeadlessSheet* HeadlessPlatform::FindSheet(int templateId) const {
  // The newest entry is searched first, so with several live windows of one template the most
  // recently made is found.
  for (auto it = sheets.rbegin(); it != sheets.rend(); ++it) {
    if ((*it)->GetTemplateId() == templateId)
      return *it;
  }
  return nullptr;
}

HeadlessDialog* HeadlessPlatform::FindDialog(int templateId) const {
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
    if ((*it)->GetTemplateId() == templateId)
      return *it;
  }
  return nullptr;
}

// Calls nest: matched on/off pairs return to zero, and an extra off goes below zero.
void HeadlessPlatform::SetWaitCursor(bool on) { waitCursorDepth += on ? 1 : -1; }

void HeadlessPlatform::PaintWindows() {
  ++windowPaints;
  if (duringPaint)
    duringPaint();
}

int HeadlessPlatform::ShowMessageBox(const std::string& text, const std::string& caption,
                                     MessageIcon icon, MessageButtons buttons) {
  // The message is recorded and the hook runs before an answer is taken. With no queued answer,
  // the two default-No yes/no forms answer kAnswerNo and the rest answer kAnswerOk.
  messages.push_back({text, caption, icon, buttons});
  if (duringMessageBox)
    duringMessageBox();
  if (messageAnswers.empty())
    return buttons == MessageButtons::YesNoDefaultNo ||
                   buttons == MessageButtons::YesNoCancelDefaultNo
               ? kAnswerNo
               : kAnswerOk;
  const int answer = messageAnswers.front();
  messageAnswers.pop_front();
  return answer;
}

bool HeadlessPlatform::ChooseFiles(const FileChooserRequest& request,
                                   std::vector<std::string>& paths) {
  fileRequests.push_back(request);
  // paths is cleared even on a cancel, and a queued empty list also counts as a cancel.
  paths.clear();
  if (fileAnswers.empty())
    return false;
  paths = fileAnswers.front();
  fileAnswers.pop_front();
  return !paths.empty();
}

bool HeadlessPlatform::ChooseFolder(const std::string& /*title*/, std::string& folder) {
  // The title is ignored and no request is recorded; folder is left untouched when nothing is
  // queued.
  if (folderAnswers.empty())
    return false;
  folder = folderAnswers.front();
  folderAnswers.pop_front();
  return !folder.empty();
}

// Both choosers answer from their scripts; an empty script cancels.
bool HeadlessPlatform::ChooseFont(FontChoice& font) {
  fontRequests.push_back(font);
  if (fontAnswers.empty())
    return false;
  const FontChoice answer = fontAnswers.front();
  fontAnswers.pop_front();
  // A queued answer with an empty face cancels and leaves font as the caller gave it.
  if (answer.face.empty())
    return false;
  font = answer;
  return true;
}

bool HeadlessPlatform::ChooseColour(unsigned& colour) {
  colourRequests.push_back(colour);
  if (colourAnswers.empty())
    return false;
  const int answer = colourAnswers.front();
  colourAnswers.pop_front();
  // A negative answer cancels. Others keep their low 24 bits, so 0x1FF0000 becomes 0xFF0000.
  if (answer < 0)
    return false;
  colour = static_cast<unsigned>(answer) & 0xFFFFFFu;
  return true;
}

bool HeadlessPlatform::SetClipboardText(const std::string& text) {
  // When the clipboard fails, neither clipboard nor clipboardWrites changes.
  if (!clipboardWorks)
    return false;
  clipboard = text;
  clipboardWrites.push_back(text);
  return true;
}

bool HeadlessPlatform::StartProcess(const std::string& program, const std::string& argument,
                                    int& errorCode) {
  // A failed start reports processErrorCode and records nothing.
  if (!processStartWorks) {
    errorCode = processErrorCode;
    return false;
  }
  errorCode = 0;
  processes.push_back({program, argument});
  return true;
}

bool HeadlessPlatform::ShellOpen(const std::string& target) {
  // The target is recorded even when opening fails.
  shellOpened.push_back(target);
  return processStartWorks;
}

std::string HeadlessPlatform::ExpandEnvironment(const std::string& text) const {
  // %NAME% references, as registered command lines write them.
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    // A '%' with no closing '%' is copied as a plain character. A name is looked up in the
    // environment map first and then in the process environment. An unknown name is copied with
    // both of its '%' signs, and its closing '%' is used up: with A unknown, "%A%B%" gives "%A%B%"
    // even when B is known.
    const std::size_t end = text[i] == '%' ? text.find('%', i + 1) : std::string::npos;
    if (end == std::string::npos) {
      out.push_back(text[i++]);
      continue;
    }
    const std::string name = text.substr(i + 1, end - i - 1);
    const auto found = environment.find(name);
    if (found != environment.end()) {
      out += found->second;
    } else if (const char* value = std::getenv(name.c_str())) {
      out += value;
    } else {
      out += text.substr(i, end - i + 1);
    }
    i = end + 1;
  }
  return out;
}

bool HeadlessPlatform::FindFileType(const std::string& extension, std::string& fileType) const {
  const auto found = fileTypes.find(extension);
  // When the extension is not found, fileType is left untouched.
  if (found == fileTypes.end())
    return false;
  fileType = found->second;
  return true;
}

std::string HeadlessPlatform::FindFileTypeCommand(const std::string& fileType,
                                                  const std::string& verb) const {
  const auto found = typeCommands.find({fileType, verb});
  // A missing command and an empty one both give an empty string.
  return found == typeCommands.end() ? std::string() : found->second;
}

DdeResult HeadlessPlatform::DdeRequest(const std::string& service, const std::string& topic,
                                       const std::string& item, int timeoutMs, int& error) {
  // The call is recorded and its hook runs before the answer. error is kDdeNoError when the answer
  // is Shown and ddeError otherwise.
  ddeCalls.push_back({service, topic, item, timeoutMs});
  if (duringDdeRequest)
    duringDdeRequest();
  error = ddeAnswer == DdeResult::Shown ? kDdeNoError : ddeError;
  return ddeAnswer;
}

bool HeadlessPlatform::FileExists(const std::string& path) const {
  // Only an ordinary file counts; a folder or device of that name gives false.
  return GetFileKind(path.c_str()) == FileKind::Regular;
}
