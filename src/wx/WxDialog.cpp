#include "wx/WxDialog.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include "platform/AccessKeys.h"
#include "platform/PropertySheetWindow.h"
#include "wx/ClosingButtonSizer.h"
#include "wx/PlainShowDialog.h"
#include "wx/WxCanvas.h"
#include "wx/WxFileDrop.h"
#include "wx/WxMenu.h"
#include "wx/WxMenuSet.h"
#include "wx/WxScreen.h"
#include "wx/WxStrings.h"

// The room a widget's content asks of the toolkit, through its size queries looked up in the
// libraries the framework loaded; (0, 0) without them. The framework pins each child to the
// size it was given, and the toolkit counts that pin as the widget's own request: measured with
// it, a widget asks for the room it has, and a window fitted again would never give back the
// room a longer text once took (each language switch would widen it). The pin is lifted for
// the query and put back.
static wxSize ContentSize(const wxWindow* w) {
  struct Requisition {
    int width;
    int height;
  };
  using GetPreferred = void (*)(void*, Requisition*, Requisition*);
  using GetRequest = void (*)(void*, int*, int*);
  using SetRequest = void (*)(void*, int, int);
  static const auto getPreferred =
      reinterpret_cast<GetPreferred>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_size"));
  static const auto getRequest =
      reinterpret_cast<GetRequest>(dlsym(RTLD_DEFAULT, "gtk_widget_get_size_request"));
  static const auto setRequest =
      reinterpret_cast<SetRequest>(dlsym(RTLD_DEFAULT, "gtk_widget_set_size_request"));
  void* widget = w->GetHandle();
  if (getPreferred == nullptr || getRequest == nullptr || setRequest == nullptr || widget == nullptr)
    return wxSize(0, 0);
  int pinnedWidth = -1, pinnedHeight = -1;
  getRequest(widget, &pinnedWidth, &pinnedHeight);
  setRequest(widget, -1, -1);
  Requisition least{0, 0}, natural{0, 0};
  getPreferred(widget, &least, &natural);
  setRequest(widget, pinnedWidth, pinnedHeight);
  return wxSize(natural.width, natural.height);
}

namespace {

// A group's frame asks for the room of its caption, whatever room it was given.
class GroupFrame : public wxStaticBox {
 public:
  using wxStaticBox::wxStaticBox;

 protected:
  wxSize DoGetBestSize() const override {
    const wxSize content = ContentSize(this);
    return content.x > 0 ? content : wxStaticBox::DoGetBestSize();
  }
};

}  // namespace

WxDialog::WxDialog(const DialogTemplate& dialog, wxWindow* parent, const int& codePage)
    : window_(new PlainShowDialog(parent, wxID_ANY, UiText(dialog.caption, codePage), wxDefaultPosition,
                           wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)),
      dialog_(static_cast<wxDialog*>(window_)),
      templateId_(dialog.id),
      codePage_(codePage) {
  Build(dialog);
  window_->Bind(wxEVT_CLOSE_WINDOW, &WxDialog::OnClose, this);
  // The toolkit looks for its own Cancel id, which the templates' buttons do not carry.
  dialog_->SetEscapeId(wxID_NONE);
  window_->Bind(wxEVT_CHAR_HOOK, &WxDialog::OnCharHook, this);
  // The window manager's frame can be known only after the window was placed, on a busy
  // machine even after the showing's events: the window grows then and is kept inside again.
  window_->Bind(wxEVT_SIZE, &WxDialog::OnSize, this);
  WatchPlace();
}

WxDialog::WxDialog(const DialogTemplate& dialog, PageOf page, const int& codePage)
    : window_(new wxPanel(page.tabs)), dialog_(nullptr), templateId_(dialog.id), codePage_(codePage) {
  Build(dialog);
}

void WxDialog::SetTitle(const std::string& title) { window_->SetLabel(Text(title)); }

std::string WxDialog::GetTitle() const { return FromWx(window_->GetLabel()); }

bool WxDialog::IsShown() const { return window_->IsShown(); }

void WxDialog::BringToTop() { window_->Raise(); }

void WxDialog::Move(int left, int top) {
  window_->Move(left, top);
  moved_ = true;
}

wxString WxDialog::Text(std::string_view text) const { return UiText(text, codePage_); }

void WxDialog::SetColours(int id, unsigned background, unsigned text) {
  wxWindow* w = Find(id);
  if (w == nullptr)
    return;
  auto toColour = [](unsigned rgb) {
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  };
  w->SetBackgroundColour(toColour(background));
  w->SetForegroundColour(toColour(text));
  w->Refresh();
}

WxDialog::~WxDialog() {
  SaveScreenshotIfAsked();
  *self_ = nullptr;
  handler_ = nullptr;
  // A page's panel belongs to the tabs of its sheet, which destroy it.
  if (dialog_ == nullptr)
    return;
  window_->Unbind(wxEVT_CLOSE_WINDOW, &WxDialog::OnClose, this);
  window_->Unbind(wxEVT_CHAR_HOOK, &WxDialog::OnCharHook, this);
  window_->Unbind(wxEVT_SIZE, &WxDialog::OnSize, this);
  window_->Destroy();
}

wxWindow* WxDialog::MakeControl(const ControlTemplate& row, wxWindow* parent) {
  const wxString text = Text(row.text);
  switch (row.kind) {
    case ControlKind::Label:
      return new wxStaticText(parent, row.id, text);
    case ControlKind::Edit:
      return new wxTextCtrl(parent, row.id, text);
    case ControlKind::MultiLineEdit: {
      // A text the user edits keeps its lines and scrolls sideways; one the program writes
      // (the status window's messages) breaks its long lines, at a blank where one is, so
      // that nothing is cut, whether or not the toolkit shows its scroll bars.
      long style = wxTE_MULTILINE;
      if ((row.flags & kControlEditable) == 0)
        style |= wxTE_READONLY | wxTE_BESTWRAP;
      else
        style |= wxTE_DONTWRAP | wxHSCROLL;
      return new wxTextCtrl(parent, row.id, text, wxDefaultPosition, wxDefaultSize, style);
    }
    case ControlKind::Button:
      return new wxButton(parent, row.id, text);
    case ControlKind::CheckBox:
      return new wxCheckBox(parent, row.id, text);
    case ControlKind::Radio:
      return new wxRadioButton(parent, row.id, text);
    case ControlKind::Group:
      return nullptr;  // made by the layout
    case ControlKind::ComboEdit:
      return new wxComboBox(parent, row.id, text, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                            (row.flags & kControlSorted) ? wxCB_SORT : 0);
    case ControlKind::DropList:
      return new wxChoice(parent, row.id);
    case ControlKind::ListBox:
      return new wxListBox(parent, row.id, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                           (row.flags & kControlSorted) ? wxLB_SORT : 0);
    case ControlKind::Slider:
      return new wxSlider(parent, row.id, 0, 0, 100);
    case ControlKind::Canvas:
      return MakeCanvas(parent, row.id);
    case ControlKind::Link:
      return MakeLink(parent, row.id, std::string(row.text));
  }
  return nullptr;
}

// Fields take the width of their line; labels sit beside the field that follows them.
static bool IsField(ControlKind kind) {
  return kind == ControlKind::Edit || kind == ControlKind::ComboEdit ||
         kind == ControlKind::DropList || kind == ControlKind::Slider ||
         kind == ControlKind::Link;
}

// A label in front of one of these names it: its access key moves the focus to the field.
static bool IsNamedField(ControlKind kind) {
  return kind == ControlKind::Edit || kind == ControlKind::MultiLineEdit ||
         kind == ControlKind::ComboEdit || kind == ControlKind::DropList ||
         kind == ControlKind::ListBox || kind == ControlKind::Slider;
}

static bool HasCaption(ControlKind kind) {
  return kind == ControlKind::Label || kind == ControlKind::Button ||
         kind == ControlKind::CheckBox || kind == ControlKind::Radio ||
         kind == ControlKind::Group;
}

static bool IsStandardButton(int id) {
  return id == kSheetOk || id == kSheetCancel || id == kSheetApply;
}

void WxDialog::Build(const DialogTemplate& dialog) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  // The closing row: buttons of their own on the left, the standard ones in their order.
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* standardButtons = new ClosingButtonSizer();
  bool hasStandardButtons = false;
  std::map<int, wxStaticBoxSizer*> groups;
  std::set<int> fieldSeen;  // the groups whose first field was met
  wxBoxSizer* line = nullptr;  // the open line of a label and its field
  int lineGroup = -1;
  ControlKind lineLast = ControlKind::Label;  // the last control put on the open line
  wxBoxSizer* buttonLine = nullptr;           // the open line of buttons standing alone
  int buttonGroup = -1;
  const int gap = window_->FromDIP(6);
  for (std::size_t index = 0; index < dialog.controls.size(); ++index) {
    const ControlTemplate& row = dialog.controls[index];
    if (row.kind == ControlKind::Group) {
      // The box carries the group's id, so that its caption is a control text like others.
      auto* frame = new GroupFrame(window_, row.id, Text(row.text));
      controls_[row.id] = {row.kind, frame, Text(row.text)};
      captioned_.push_back(row.id);
      auto* box = new wxStaticBoxSizer(frame, wxVERTICAL);
      groups[row.id] = box;
      top->Add(box, 0, wxEXPAND | wxALL, gap);
      if (row.flags & kControlHidden)
        top->Hide(box);
      line = nullptr;
      continue;
    }
    wxSizer* parentSizer = top;
    wxWindow* parent = window_;
    const auto group = groups.find(row.group);
    if (group != groups.end()) {
      parentSizer = group->second;
      parent = group->second->GetStaticBox();
    }
    wxWindow* control = MakeControl(row, parent);
    if (control == nullptr)
      continue;
    // A group's first field with no label in front of it is named by the group's caption.
    if (group != groups.end() && IsNamedField(row.kind) && !fieldSeen.count(row.group)) {
      fieldSeen.insert(row.group);
      if (index == 0 || dialog.controls[index - 1].kind != ControlKind::Label ||
          dialog.controls[index - 1].group != row.group) {
        controls_[row.group].takesKey = true;
        controls_[row.group].namedField = row.id;
      }
    }
    controls_[row.id] = {row.kind, control};
    if (HasCaption(row.kind)) {
      controls_[row.id].text = Text(row.text);
      controls_[row.id].takesKey = row.kind != ControlKind::Label;
      controls_[row.id].spareKey = (row.flags & kControlSpareKey) != 0;
      captioned_.push_back(row.id);
    }
    if (row.flags & kControlHidden)
      control->Hide();
    if (row.flags & kControlDisabled)
      control->Disable();
    if (row.flags & kControlButtonRow) {
      if (standardButtons->PlaceStandardButton(row.id, control))
        hasStandardButtons = true;
      else
        buttons->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
      if (row.flags & kControlDefault) {
        defaultButton_ = static_cast<wxButton*>(control);
        defaultButton_->SetDefault();
      }
      continue;
    }
    if (row.kind == ControlKind::Edit || row.kind == ControlKind::ComboEdit ||
        (row.kind == ControlKind::MultiLineEdit && (row.flags & kControlEditable) != 0))
      hasTypingField_ = true;
    // A number takes a few digits' width, not the line's; a path at least the room to show
    // more than its end, whatever the length of the label beside it.
    const bool number = row.kind == ControlKind::Edit && (row.flags & kControlNumber) != 0;
    if (number)
      control->SetMinSize(wxSize(window_->GetTextExtent("0000000").x, -1));
    if ((row.flags & kControlPath) != 0)
      control->SetMinSize(
          wxSize(window_->GetTextExtent(wxString(static_cast<size_t>(kPathFieldChars), '0')).x, -1));
    const int stretch = IsField(row.kind) && !number ? 1 : 0;
    // A slider's end labels stand either side of it; a label that closes its group after a
    // field ends the field's sentence ("Headings at [n] different levels").
    const bool closesGroup = index + 1 == dialog.controls.size() ||
                             dialog.controls[index + 1].kind == ControlKind::Group ||
                             dialog.controls[index + 1].group != row.group;
    const bool endLabel = row.kind == ControlKind::Label &&
                          (lineLast == ControlKind::Slider || (IsField(lineLast) && closesGroup));
    // The toolkit hands the key of a label to the control made after it: the field.
    if (row.kind == ControlKind::Label && !endLabel && !closesGroup &&
        IsNamedField(dialog.controls[index + 1].kind))
      controls_[row.id].takesKey = true;
    const bool continuesLine = line != nullptr && lineGroup == row.group &&
                               (IsField(row.kind) || row.kind == ControlKind::Button || endLabel);
    lineLast = row.kind;
    if (row.kind != ControlKind::Button || continuesLine)
      buttonLine = nullptr;
    if (continuesLine && row.kind == ControlKind::Button) {
      // A button beside a field is as tall as the field.
      line->Add(control, 0, wxEXPAND | wxLEFT, gap);
      line = nullptr;
      continue;
    }
    if (continuesLine) {
      line->Add(control, stretch, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
      if (endLabel)
        line = nullptr;
      continue;
    }
    if (row.kind == ControlKind::Label || IsField(row.kind)) {
      line = new wxBoxSizer(wxHORIZONTAL);
      lineGroup = row.group;
      line->Add(control, stretch, wxALIGN_CENTER_VERTICAL);
      parentSizer->Add(line, 0, wxEXPAND | wxALL, gap);
      continue;
    }
    line = nullptr;
    if (row.kind == ControlKind::MultiLineEdit || row.kind == ControlKind::ListBox) {
      const wxSize chars = window_->GetTextExtent("M");
      const int width = dialog.minWidthChars > 0 ? dialog.minWidthChars : 40;
      const int height = dialog.minHeightLines > 0 ? dialog.minHeightLines : 8;
      control->SetMinSize(wxSize(chars.x * width, chars.y * height));
      parentSizer->Add(control, 1, wxEXPAND | wxALL, gap);
      continue;
    }
    // Buttons that stand on their own line share it.
    if (row.kind == ControlKind::Button) {
      if (buttonLine == nullptr || buttonGroup != row.group) {
        buttonLine = new wxBoxSizer(wxHORIZONTAL);
        buttonGroup = row.group;
        parentSizer->Add(buttonLine, 0, wxALL, gap);
        buttonLine->Add(control, 0, wxALIGN_CENTER_VERTICAL);
        continue;
      }
      buttonLine->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
      continue;
    }
    parentSizer->Add(control, 0, wxALL, gap);
  }
  auto* closingRow = new wxBoxSizer(wxHORIZONTAL);
  if (hasStandardButtons) {
    standardButtons->Realize();
    closingRow->Add(buttons, 0, wxALIGN_CENTER_VERTICAL);
    closingRow->Add(standardButtons, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
  } else {
    delete standardButtons;
    closingRow->AddStretchSpacer();
    closingRow->Add(buttons, 0, wxALIGN_CENTER_VERTICAL);
  }
  top->Add(closingRow, 0, wxEXPAND | wxALL, gap);
  // The template's least room, in characters of the dialog font; the fields take what the
  // controls leave.
  const wxSize chars = window_->GetTextExtent("M");
  top->SetMinSize(wxSize(chars.x * dialog.minWidthChars, chars.y * dialog.minHeightLines));
  window_->SetSizerAndFit(top);
  fittedSize_ = window_->GetSize();
  (void)std::stable_partition(captioned_.begin(), captioned_.end(), IsStandardButton);
  AssignAccessKeys();

  // The toolkit may deliver events (a focus change) while the window is being destroyed,
  // after this object is gone: the handlers reach it through a slot that the destructor
  // empties.
  const std::shared_ptr<WxDialog*> self = self_;
  auto deliver = [self](int id, DialogEvent event) {
    if (*self != nullptr)
      (*self)->Deliver(id, event);
  };
  auto deliverEdit = [self](int id) {
    if (*self != nullptr && (*self)->quiet_ == 0)
      (*self)->Deliver(id, DialogEvent::EditChange);
  };
  for (const auto& [id, control] : controls_) {
    const int controlId = id;
    wxWindow* w = control.window;
    switch (control.kind) {
      case ControlKind::Button:
      case ControlKind::CheckBox:
      case ControlKind::Radio:
        w->Bind(wxEVT_BUTTON, [deliver, controlId](wxCommandEvent&) { deliver(controlId, DialogEvent::Click); });
        w->Bind(wxEVT_CHECKBOX, [deliver, controlId](wxCommandEvent&) { deliver(controlId, DialogEvent::Click); });
        w->Bind(wxEVT_RADIOBUTTON, [deliver, controlId](wxCommandEvent&) { deliver(controlId, DialogEvent::Click); });
        break;
      case ControlKind::Edit:
      case ControlKind::MultiLineEdit:
        w->Bind(wxEVT_TEXT, [deliverEdit, controlId](wxCommandEvent&) { deliverEdit(controlId); });
        break;
      case ControlKind::ComboEdit:
        w->Bind(wxEVT_TEXT, [deliverEdit, controlId](wxCommandEvent&) { deliverEdit(controlId); });
        w->Bind(wxEVT_COMBOBOX, [deliver, controlId](wxCommandEvent&) { deliver(controlId, DialogEvent::SelectionChange); });
        w->Bind(wxEVT_COMBOBOX_CLOSEUP, [deliver, controlId](wxCommandEvent&) { deliver(controlId, DialogEvent::CloseUp); });
        break;
      case ControlKind::DropList:
        w->Bind(wxEVT_CHOICE, [deliver, controlId](wxCommandEvent&) { deliver(controlId, DialogEvent::SelectionChange); });
        break;
      case ControlKind::ListBox:
        w->Bind(wxEVT_LISTBOX, [deliver, controlId](wxCommandEvent&) { deliver(controlId, DialogEvent::SelectionChange); });
        break;
      case ControlKind::Slider:
        // Positions on the way of a drag are not reported: only where the slider ends up.
        for (const auto type : {wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
                                wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_TOP,
                                wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_CHANGED})
          w->Bind(type, [deliver, controlId](wxScrollEvent& event) {
            event.Skip();
            deliver(controlId, DialogEvent::Scroll);
          });
        break;
      case ControlKind::Link:
        // Handled here, so the link opens nothing of its own.
        w->Bind(wxEVT_HYPERLINK, [deliver, controlId](wxHyperlinkEvent&) { deliver(controlId, DialogEvent::Click); });
        break;
      case ControlKind::Label:
      case ControlKind::Group:
      case ControlKind::Canvas:
        break;
    }
    w->Bind(wxEVT_KILL_FOCUS, [deliver, controlId](wxFocusEvent& event) {
      event.Skip();
      deliver(controlId, DialogEvent::KillFocus);
    });
  }
}

void WxDialog::Deliver(int id, DialogEvent event) {
  if (handler_ != nullptr)
    (void)handler_->OnDialogEvent(id, event);
}

void WxDialog::OnClose(wxCloseEvent& event) {
  const bool allowed = handler_ == nullptr || handler_->OnDialogEvent(0, DialogEvent::CloseRequest);
  if (!allowed && event.CanVeto()) {
    event.Veto();
    return;
  }
  if (modal_) {
    EndModal(2);
    return;
  }
  window_->Hide();
}

bool WxDialog::FocusFieldOfGroupKey(const wxKeyEvent& event) {
  if (event.GetModifiers() != wxMOD_ALT)
    return false;
  const wxChar typed = event.GetUnicodeKey();
  if (typed == WXK_NONE)
    return false;
  const char32_t key = KeyOfCharacter(static_cast<char32_t>(typed));
  for (const auto& [id, control] : controls_) {
    if (control.namedField == 0 || key == 0 || ShownKey(control.window->GetLabel()) != key)
      continue;
    wxWindow* field = Find(control.namedField);
    if (field == nullptr || !field->IsShownOnScreen() || !field->IsEnabled())
      return false;
    field->SetFocus();
    return true;
  }
  return false;
}

void WxDialog::OnCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers() && handler_ != nullptr) {
    Deliver(0, DialogEvent::HelpRequest);
    return;
  }
  // The toolkit may hand a group caption's key to the group's frame, which takes no focus,
  // when another caption of the window shares the key's letter: the key is the field's.
  if (FocusFieldOfGroupKey(event))
    return;
  if (event.GetKeyCode() != WXK_ESCAPE || event.HasAnyModifiers() || menuBar_ != nullptr) {
    event.Skip();
    return;
  }
  for (const int id : {static_cast<int>(kSheetCancel), static_cast<int>(kSheetOk)}) {
    const Control* control = FindControl(id);
    if (handler_ != nullptr && control != nullptr && control->kind == ControlKind::Button &&
        control->window->IsEnabled() && control->window->IsShown()) {
      Deliver(id, DialogEvent::Click);
      return;
    }
  }
  window_->Close();
}

void WxDialog::FocusDefaultButton() {
  if (defaultButton_ != nullptr && !hasTypingField_ && defaultButton_->IsEnabled())
    defaultButton_->SetFocus();
}

// The window's place and size with the frame the window manager put round it, as the window
// system has them now (asked of it, not what the toolkit last heard); false when unknown.
static bool WindowSystemFrame(wxWindow* window, wxRect& frame) {
  struct FrameRect {
    int x, y, width, height;
  };
  using GetWindow = void* (*)(void*);
  using GetFrameExtents = void (*)(void*, FrameRect*);
  static const auto getWindow =
      reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
  static const auto getFrameExtents =
      reinterpret_cast<GetFrameExtents>(dlsym(RTLD_DEFAULT, "gdk_window_get_frame_extents"));
  if (getWindow == nullptr || getFrameExtents == nullptr || window->GetHandle() == nullptr)
    return false;
  void* shown = getWindow(window->GetHandle());
  if (shown == nullptr)
    return false;
  FrameRect extents{};
  getFrameExtents(shown, &extents);
  frame = wxRect(extents.x, extents.y, extents.width, extents.height);
  return true;
}

void WxDialog::KeepInsideWorkArea() {
  if (dialog_ == nullptr)
    return;
  // The toolkit knows the window's whole size (its frame, a layout grown after it was
  // placed) only once it shows.
  const wxRect area = wxDisplay(window_).GetClientArea();
  const wxRect rect = window_->GetScreenRect();
  // The frame as the window system has it: on a busy machine the window manager may have put
  // its frame on before the toolkit learns of it.
  wxRect frame = rect;
  wxRect extents;
  if (WindowSystemFrame(window_, extents) && extents.width >= rect.width &&
      extents.height >= rect.height)
    frame = extents;
  const int left = std::max(area.x, std::min(frame.x, area.x + area.width - frame.width));
  const int top = std::max(area.y, std::min(frame.y, area.y + area.height - frame.height));
  if (left != frame.x || top != frame.y) {
    placeLeft_ = rect.x + left - frame.x;
    placeTop_ = rect.y + top - frame.y;
    window_->Move(placeLeft_, placeTop_);
  }
}

void WxDialog::OnSize(wxSizeEvent& event) {
  event.Skip();
  if (!window_->IsShown())
    return;
  const std::shared_ptr<WxDialog*> self = self_;
  window_->CallAfter([self] {
    if (*self != nullptr && (*self)->window_->IsShown())
      (*self)->KeepInsideWorkArea();
  });
}

void WxDialog::WatchPlace() {
  using Callback = void (*)();
  using FreeData = void (*)(void*, void*);
  using Connect = unsigned long (*)(void*, const char*, Callback, void*, FreeData, int);
  static const auto connect =
      reinterpret_cast<Connect>(dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
  if (connect == nullptr || window_->GetHandle() == nullptr)
    return;
  // Each handler holds the dialog's pointer until the window is destroyed, which the toolkit
  // may do after the dialog is gone.
  const FreeData freeSelf = [](void* data, void*) {
    delete static_cast<std::shared_ptr<WxDialog*>*>(data);
  };
  using Handler = int (*)(void*, void*, void*);
  const Handler mapped = [](void*, void*, void* data) {
    if (WxDialog* dialog = **static_cast<std::shared_ptr<WxDialog*>*>(data)) {
      dialog->placeMapped_ = true;
      dialog->PlaceReported();
    }
    return 0;
  };
  const Handler configured = [](void*, void*, void* data) {
    if (WxDialog* dialog = **static_cast<std::shared_ptr<WxDialog*>*>(data))
      dialog->PlaceReported();
    return 0;
  };
  connect(window_->GetHandle(), "map-event", reinterpret_cast<Callback>(mapped),
          new std::shared_ptr<WxDialog*>(self_), freeSelf, 0);
  connect(window_->GetHandle(), "configure-event", reinterpret_cast<Callback>(configured),
          new std::shared_ptr<WxDialog*>(self_), freeSelf, 0);
}

void WxDialog::PlaceReported() {
  if (!placing_ || placeCheckPending_)
    return;
  // Checked once the events at hand are handled: one look at the window system for the
  // several reports a showing brings.
  placeCheckPending_ = true;
  const std::shared_ptr<WxDialog*> self = self_;
  window_->CallAfter([self] {
    if (*self != nullptr)
      (*self)->CheckPlace();
  });
}

void WxDialog::CheckPlace() {
  placeCheckPending_ = false;
  // Before the window system shows the window, the window manager has not placed it: the
  // place reported then is only the one asked for.
  if (!placing_ || !placeMapped_ || !window_->IsShown())
    return;
  wxRect frame;
  if (!WindowSystemFrame(window_, frame))
    return;
  // Within a frame's border of the place: the window stands where it was put.
  constexpr int kSlack = 8;
  constexpr int kMostCorrections = 3;
  if ((std::abs(frame.x - placeLeft_) <= kSlack && std::abs(frame.y - placeTop_) <= kSlack) ||
      placeCorrections_ >= kMostCorrections) {
    placing_ = false;
    return;
  }
  ++placeCorrections_;
  // Asked of the window system itself: the toolkit moves nothing when the place it last
  // heard of is the one asked for, which it may have heard before the window manager
  // placed the window elsewhere. The window manager's report of the move is checked again.
  using MoveWindow = void (*)(void*, int, int);
  static const auto moveWindow =
      reinterpret_cast<MoveWindow>(dlsym(RTLD_DEFAULT, "gtk_window_move"));
  if (moveWindow != nullptr)
    moveWindow(window_->GetHandle(), placeLeft_, placeTop_);
  else
    window_->Move(placeLeft_, placeTop_);
}

void WxDialog::StandOverModalDialog(bool show) {
  using SetModal = void (*)(void*, int);
  using SetTransientFor = void (*)(void*, void*);
  static const auto setModal =
      reinterpret_cast<SetModal>(dlsym(RTLD_DEFAULT, "gtk_window_set_modal"));
  static const auto setTransientFor =
      reinterpret_cast<SetTransientFor>(dlsym(RTLD_DEFAULT, "gtk_window_set_transient_for"));
  if (setModal == nullptr || setTransientFor == nullptr || dialog_ == nullptr || modal_ ||
      dialog_->GetHandle() == nullptr)
    return;
  if (!show) {
    if (overModal_)
      setModal(dialog_->GetHandle(), 0);
    overModal_ = false;
    return;
  }
  auto* owner = dynamic_cast<wxDialog*>(InnermostModalWindow());
  if (owner == nullptr || owner == dialog_ || !owner->IsModal() || owner->GetHandle() == nullptr)
    return;
  setTransientFor(dialog_->GetHandle(), owner->GetHandle());
  setModal(dialog_->GetHandle(), 1);
  overModal_ = true;
}

void WxDialog::Show(bool show) {
  if (show)
    RefitIfChanged();
  StandOverModalDialog(show);
  window_->Show(show);
  if (show) {
    KeepInsideWorkArea();
    // The window manager's frame around it, and a layout that grows as the window shows,
    // are known only once the events of the showing are handled: kept inside again then.
    const std::shared_ptr<WxDialog*> self = self_;
    window_->CallAfter([self] {
      if (*self != nullptr && (*self)->window_->IsShown())
        (*self)->KeepInsideWorkArea();
    });
  }
  if (show)
    FocusDefaultButton();
  Deliver(0, show ? DialogEvent::Shown : DialogEvent::Hidden);
  if (show)
    PaintPending();
}

WindowRect WxDialog::GetRect() const {
  const wxRect rect = window_->GetRect();
  return {rect.x, rect.y, rect.width, rect.height};
}

void WxDialog::RepaintNow() {
  // The window system paints in its own order (a text scrolled to its end is moved first,
  // then drawn): drawing the window at once before that (wxWindow::Update) could leave a
  // line of the status window drawn twice.
  window_->Refresh();
  PaintPending();
}

void WxDialog::AcceptDroppedFiles(bool accept) {
  // Files are dropped on a dialog, not on a page of a sheet.
  if (dialog_ == nullptr)
    return;
  if (!accept) {
    SetFileDropHandler(dialog_, {});
    return;
  }
  const std::shared_ptr<WxDialog*> self = self_;
  SetFileDropHandler(dialog_, [self](const std::vector<std::string>& paths) {
    if (*self != nullptr && (*self)->handler_ != nullptr)
      (*self)->handler_->OnFilesDropped(paths);
  });
}

// The windows of the dialogs whose modal runs are going on, the innermost last: what the
// user is working in while a run that one of them started shows its boxes.
static std::vector<wxWindow*>& ModalWindows() {
  static std::vector<wxWindow*> windows;
  return windows;
}

wxWindow* WxDialog::InnermostModalWindow() {
  for (auto at = ModalWindows().rbegin(); at != ModalWindows().rend(); ++at) {
    if ((*at)->IsShown())
      return *at;
  }
  return nullptr;
}

int WxDialog::RunModal() {
  if (dialog_ == nullptr)
    return 2;
  // A modal dialog waits for the user: once it shows, it is pictured (and inspected) when
  // the tests ask for it, and it closes as if cancelled.
  const char* inspect = Env("KELVANE_INSPECT");
  const char* dialog = Env("KELVANE_SCREENSHOT_DIALOG");
  const bool pictured = dialog != nullptr && std::atoi(dialog) == templateId_;
  // A command chosen in a dialog with a menu may open another window to be pictured.
  const bool commanded =
      inspect != nullptr && Env("KELVANE_INSPECT_COMMAND") != nullptr && menuBar_ != nullptr;
  const bool galleried = GalleryWanted();
  if ((pictured && (inspect != nullptr || Env("KELVANE_SCREENSHOT") != nullptr)) || commanded ||
      galleried) {
    const std::shared_ptr<WxDialog*> self = self_;
    const std::string report = inspect != nullptr ? inspect : "";
    window_->CallAfter([self, report, pictured, galleried] {
      if (*self == nullptr)
        return;
      if (galleried)
        (*self)->AddToGallery("dialog-" + std::to_string((*self)->templateId_));
      const char* picture = Env("KELVANE_SCREENSHOT");
      if (pictured && picture != nullptr)
        (*self)->SavePicture(picture);
      if (!report.empty()) {
        (*self)->WriteInspection(report.c_str());
        if (const char* command = Env("KELVANE_INSPECT_COMMAND"))
          (*self)->ChooseForInspection(std::atoi(command), report);
      }
      if (*self != nullptr)
        (*self)->EndModal(2);
    });
  }
  if (window_->GetDropTarget() != nullptr)
    StartTestActions(dialog_);
  RefitIfChanged();
  if (!moved_) {
    // Where the window comes from, as a dialog of this desktop opens: centred over the
    // window it came from while that is shown, else over the desktop.
    const wxRect display = wxDisplay(window_).GetClientArea();
    const WindowRect area{display.x, display.y, display.width, display.height};
    wxWindow* parent = window_->GetParent();
    WindowRect over = area;
    if (parent != nullptr && parent->IsShown()) {
      const wxRect rect = parent->GetScreenRect();
      over = {rect.x, rect.y, rect.width, rect.height};
    }
    CentreWindowOver(*this, over, area);
    moved_ = false;
    const wxPoint placed = window_->GetPosition();
    placeLeft_ = placed.x;
    placeTop_ = placed.y;
    placing_ = true;
    placeMapped_ = false;
    placeCorrections_ = 0;
  }
  {
    const std::shared_ptr<WxDialog*> self = self_;
    window_->CallAfter([self] {
      if (*self == nullptr)
        return;
      (*self)->KeepInsideWorkArea();
      (*self)->FocusDefaultButton();
    });
  }
  modal_ = true;
  ModalWindows().push_back(window_);
  int result = 0;
  if (menuBar_ == nullptr) {
    result = dialog_->ShowModal();
  } else {
    // In the toolkit's own modal state the items of a menu bar inside the dialog cannot be
    // chosen: the dialog runs a loop of its own until EndModal. The dialog with a menu bar is
    // the program's main window: the windows already shown beside it (the status window of
    // a failed command-line run, an option sheet) stay usable.
    window_->Show();
    wxGUIEventLoop loop;
    modalLoop_ = &loop;
    result = loop.Run();
    modalLoop_ = nullptr;
    window_->Hide();
  }
  ModalWindows().erase(std::find(ModalWindows().begin(), ModalWindows().end(), window_));
  modal_ = false;
  placing_ = false;
  return result;
}

void WxDialog::EndModal(int code) {
  if (modalLoop_ != nullptr) {
    // The first request decides the result; later ones while the loop winds up do nothing.
    modalLoop_->Exit(code);
    modalLoop_ = nullptr;
    return;
  }
  if (dialog_ != nullptr && dialog_->IsModal())
    dialog_->EndModal(code);
}

wxWindow* WxDialog::Find(int id) const {
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second.window;
}

const WxDialog::Control* WxDialog::FindControl(int id) const {
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : &found->second;
}

void WxDialog::SetText(int id, const std::string& text) {
  wxWindow* w = Find(id);
  if (w == nullptr)
    return;
  ++quiet_;
  if (auto* edit = dynamic_cast<wxTextCtrl*>(w))
    edit->ChangeValue(Text(text));
  else if (auto* combo = dynamic_cast<wxComboBox*>(w))
    combo->ChangeValue(Text(text));
  else if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(w))
    SetLinkText(link, text);
  else if (Control& captioned = controls_.at(id); HasCaption(captioned.kind)) {
    captioned.text = Text(text);
    w->SetLabel(CaptionWithoutKey(captioned.text));
    keysPending_ = true;
  } else
    w->SetLabel(Text(text));
  --quiet_;
  // A caption of another length, in another language above all, needs other room: the
  // control takes it at once, as the toolkit must never see a control squeezed below its
  // text, and the window is laid out again once the program has set its texts.
  if (dynamic_cast<wxTextEntry*>(w) == nullptr) {
    w->InvalidateBestSize();
    const wxSize now = w->GetSize();
    const wxSize best = w->GetBestSize();
    if (best.x > now.x || best.y > now.y)
      w->SetSize(wxSize(std::max(now.x, best.x), std::max(now.y, best.y)));
    ScheduleRefit();
  }
}

void WxDialog::ScheduleRefit() {
  if (refitPending_)
    return;
  refitPending_ = true;
  const std::shared_ptr<WxDialog*> self = self_;
  window_->CallAfter([self] {
    if (*self != nullptr)
      (*self)->RefitIfChanged();
  });
}

wxString WxDialog::CaptionWithoutKey(const wxString& text) {
  const std::u32string points = CodePoints(text);
  const AccessKeyLabel label{points, false};
  std::u32string none;
  return FromCodePoints(::AssignAccessKeys({&label, 1}, none).front().shown);
}

char32_t WxDialog::ShownKey(const wxString& label) {
  return ShownAccessKey(CodePoints(label));
}

std::u32string WxDialog::TakenKeys() const {
  std::u32string taken = keyFrame_ != nullptr ? keyFrame_->keys_ : std::u32string();
  for (std::size_t i = 0; menuBar_ != nullptr && i < menuBar_->GetMenuCount(); ++i) {
    if (const char32_t key = ShownKey(menuBar_->GetMenuLabel(i)))
      taken.push_back(key);
  }
  return taken;
}

void WxDialog::AssignAccessKeys() {
  keysPending_ = false;
  std::vector<std::u32string> texts;
  texts.reserve(captioned_.size());
  std::vector<AccessKeyLabel> labels;
  labels.reserve(captioned_.size());
  for (const int id : captioned_) {
    const Control& control = controls_.at(id);
    texts.push_back(CodePoints(control.text));
    // The main action keeps a key however many of its letters the controls before it take.
    const KeyTurn turn = !control.window->IsShown() ? KeyTurn::Hidden
                         : control.window == static_cast<wxWindow*>(defaultButton_)
                             ? KeyTurn::MainAction
                             : (control.spareKey ? KeyTurn::Spare : KeyTurn::Shown);
    labels.push_back({texts.back(), control.takesKey, turn});
  }
  std::u32string taken = TakenKeys();
  const std::vector<MarkedLabel> marked = ::AssignAccessKeys(labels, taken);
  bool longer = false;
  for (std::size_t i = 0; i < captioned_.size(); ++i) {
    wxWindow* w = controls_.at(captioned_[i]).window;
    const wxString shown = FromCodePoints(marked[i].shown);
    if (w->GetLabel() == shown)
      continue;
    // A key shown after the text makes it longer: the window makes room for it.
    longer = longer || shown.length() > w->GetLabel().length();
    w->SetLabel(shown);
    w->InvalidateBestSize();
  }
  if (longer)
    ScheduleRefit();
  HandGroupKeysToFields();
  if (taken == keys_)
    return;
  keys_ = std::move(taken);
  if (onKeysChanged_)
    onKeysChanged_();
}

void WxDialog::HandGroupKeysToFields() {
  // The toolkit gives a group's caption no field of its own to move to: it is told which.
  using FrameLabel = void* (*)(void*);
  using SetTextWithMnemonic = void (*)(void*, const char*);
  using SetMnemonicWidget = void (*)(void*, void*);
  static const auto frameLabel =
      reinterpret_cast<FrameLabel>(dlsym(RTLD_DEFAULT, "gtk_frame_get_label_widget"));
  static const auto setTextWithMnemonic = reinterpret_cast<SetTextWithMnemonic>(
      dlsym(RTLD_DEFAULT, "gtk_label_set_text_with_mnemonic"));
  static const auto setMnemonicWidget =
      reinterpret_cast<SetMnemonicWidget>(dlsym(RTLD_DEFAULT, "gtk_label_set_mnemonic_widget"));
  if (frameLabel == nullptr || setTextWithMnemonic == nullptr || setMnemonicWidget == nullptr)
    return;
  for (const auto& [id, control] : controls_) {
    if (control.namedField == 0)
      continue;
    wxWindow* field = Find(control.namedField);
    void* label = control.window->GetHandle() != nullptr ? frameLabel(control.window->GetHandle())
                                                         : nullptr;
    if (field == nullptr || label == nullptr || field->GetHandle() == nullptr)
      continue;
    // The caption as the toolkit marks a key: "_" before the letter, "__" for an underscore.
    wxString marked;
    const wxString shown = control.window->GetLabel();
    for (std::size_t i = 0; i < shown.length(); ++i) {
      if (shown[i] == '&' && i + 1 < shown.length()) {
        ++i;
        marked += shown[i] == '&' ? wxString("&") : wxString("_") + shown[i];
        continue;
      }
      marked += shown[i] == '_' ? wxString("__") : wxString(shown[i]);
    }
    setTextWithMnemonic(label, marked.utf8_str().data());
    setMnemonicWidget(label, field->GetHandle());
  }
}

void WxDialog::RefitIfChanged() {
  if (keysPending_)
    AssignAccessKeys();
  if (!refitPending_)
    return;
  refitPending_ = false;
  window_->InvalidateBestSize();
  if (dialog_ == nullptr) {
    if (onRefit_)
      onRefit_();
    // The page takes its new room at once: laid out in the room it had, its controls would
    // be squeezed until the tabs give it more.
    const wxSize now = window_->GetSize();
    const wxSize best = window_->GetBestSize();
    window_->SetSize(wxSize(std::max(now.x, best.x), std::max(now.y, best.y)));
    window_->Layout();
    return;
  }
  FitToControls();
}

void WxDialog::FitToControls() {
  // The window takes the room its controls need, and gives back room a longer text took; a
  // window the user made larger keeps the size the user gave it.
  const wxSize before = window_->GetSize();
  if (before != fittedSize_)
    chosenSize_ = before;
  window_->GetSizer()->SetSizeHints(window_);
  const wxSize least = window_->GetSize();
  window_->SetSize(wxSize(std::max(chosenSize_.x, least.x), std::max(chosenSize_.y, least.y)));
  window_->Layout();
  fittedSize_ = window_->GetSize();
}

std::string WxDialog::GetText(int id) const {
  wxWindow* w = Find(id);
  if (w == nullptr)
    return {};
  if (auto* edit = dynamic_cast<wxTextCtrl*>(w))
    return FromWx(edit->GetValue());
  if (auto* combo = dynamic_cast<wxComboBox*>(w))
    return FromWx(combo->GetValue());
  if (auto* choice = dynamic_cast<wxChoice*>(w))
    return FromWx(choice->GetStringSelection());
  if (const Control* control = FindControl(id); HasCaption(control->kind))
    return FromWx(control->text);
  return FromWx(w->GetLabel());
}

void WxDialog::SetCheck(int id, int state) {
  wxWindow* w = Find(id);
  if (auto* check = dynamic_cast<wxCheckBox*>(w))
    check->SetValue(state != 0);
  else if (auto* radio = dynamic_cast<wxRadioButton*>(w))
    radio->SetValue(state != 0);
}

int WxDialog::GetCheck(int id) const {
  wxWindow* w = Find(id);
  if (auto* check = dynamic_cast<wxCheckBox*>(w))
    return check->GetValue() ? 1 : 0;
  if (auto* radio = dynamic_cast<wxRadioButton*>(w))
    return radio->GetValue() ? 1 : 0;
  return 0;
}

void WxDialog::Enable(int id, bool enable) {
  if (wxWindow* w = Find(id))
    w->Enable(enable);
}

bool WxDialog::IsEnabled(int id) const {
  wxWindow* w = Find(id);
  return w != nullptr && w->IsEnabled();
}

void WxDialog::ShowControl(int id, bool show) {
  wxWindow* w = Find(id);
  if (w == nullptr)
    return;
  const bool changed = w->IsShown() != show;
  w->Show(show);
  window_->Layout();
  // Hidden controls are served last: a control that shows or hides may change the keys.
  if (changed && FindControl(id)->takesKey)
    AssignAccessKeys();
}

bool WxDialog::IsControlShown(int id) const {
  wxWindow* w = Find(id);
  return w != nullptr && w->IsShown();
}

void WxDialog::SetFocus(int id) {
  if (wxWindow* w = Find(id))
    w->SetFocus();
}

bool WxDialog::CanScrollVertically(int id) const {
  const Control* control = FindControl(id);
  return control != nullptr && control->kind == ControlKind::MultiLineEdit;
}

void WxDialog::ScrollToEnd(int id) {
  if (auto* edit = dynamic_cast<wxTextCtrl*>(Find(id))) {
    edit->SetInsertionPointEnd();
    edit->ShowPosition(edit->GetLastPosition());
  }
}

void WxDialog::AppendText(int id, const std::string& text) {
  auto* edit = dynamic_cast<wxTextCtrl*>(Find(id));
  if (edit == nullptr)
    return;
  ++quiet_;
  edit->AppendText(Text(text));
  --quiet_;
}

// The item container of a list, combo or drop-down list.
static wxItemContainer* Items(wxWindow* w) { return dynamic_cast<wxItemContainer*>(w); }

int WxDialog::GetItemCount(int id) const {
  wxItemContainer* items = Items(Find(id));
  return items != nullptr ? static_cast<int>(items->GetCount()) : 0;
}

std::string WxDialog::GetItemText(int id, int index) const {
  wxItemContainer* items = Items(Find(id));
  if (items == nullptr || index < 0 || index >= static_cast<int>(items->GetCount()))
    return {};
  return FromWx(items->GetString(static_cast<unsigned>(index)));
}

void WxDialog::ClearItems(int id) {
  if (wxItemContainer* items = Items(Find(id))) {
    ++quiet_;
    // A combo's edit text is its own: clearing the list keeps it.
    auto* combo = dynamic_cast<wxComboBox*>(Find(id));
    const wxString text = combo != nullptr ? combo->GetValue() : wxString();
    items->Clear();
    if (combo != nullptr)
      combo->ChangeValue(text);
    --quiet_;
  }
}

void WxDialog::AddItem(int id, const std::string& text) {
  if (wxItemContainer* items = Items(Find(id)))
    items->Append(Text(text));
}

void WxDialog::InsertItem(int id, int index, const std::string& text) {
  wxItemContainer* items = Items(Find(id));
  if (items == nullptr)
    return;
  const int count = static_cast<int>(items->GetCount());
  index = index < 0 ? 0 : (index > count ? count : index);
  items->Insert(Text(text), static_cast<unsigned>(index));
}

void WxDialog::DeleteItem(int id, int index) {
  wxItemContainer* items = Items(Find(id));
  if (items == nullptr || index < 0 || index >= static_cast<int>(items->GetCount()))
    return;
  ++quiet_;
  auto* combo = dynamic_cast<wxComboBox*>(Find(id));
  const wxString text = combo != nullptr ? combo->GetValue() : wxString();
  items->Delete(static_cast<unsigned>(index));
  if (combo != nullptr)
    combo->ChangeValue(text);
  --quiet_;
}

int WxDialog::GetSelection(int id) const {
  wxItemContainer* items = Items(Find(id));
  return items != nullptr ? items->GetSelection() : -1;
}

void WxDialog::SetSelection(int id, int index) {
  if (wxItemContainer* items = Items(Find(id)))
    items->SetSelection(index);
}

void WxDialog::SetRange(int id, int low, int high) {
  if (auto* slider = dynamic_cast<wxSlider*>(Find(id)))
    slider->SetRange(low, high);
}

void WxDialog::SetValue(int id, int value) {
  if (auto* slider = dynamic_cast<wxSlider*>(Find(id))) {
    slider->SetValue(value);
    return;
  }
  SetText(id, std::to_string(value));
}

int WxDialog::GetValue(int id) const {
  if (auto* slider = dynamic_cast<wxSlider*>(Find(id)))
    return slider->GetValue();
  return std::atoi(GetText(id).c_str());
}

wxToolTip* WxDialog::FindTool(int id) const {
  wxWindow* w = Find(id);
  return w != nullptr ? w->GetToolTip() : nullptr;
}

void WxDialog::AddTool(int id) {
  if (!toolTipControl_)
    return;
  wxWindow* w = Find(id);
  if (w == nullptr || w->GetToolTip() != nullptr)
    return;
  // An empty tip shows nothing until the text is set.
  w->SetToolTip(new wxToolTip(wxString()));
}

void WxDialog::SetToolText(int id, const std::string& text) {
  if (wxToolTip* tool = FindTool(id))
    tool->SetTip(Text(text));
}

std::string WxDialog::GetToolText(int id) const {
  const wxToolTip* tool = FindTool(id);
  return tool != nullptr ? FromWx(tool->GetTip()) : std::string();
}

void WxDialog::RemoveTool(int id) {
  if (wxWindow* w = Find(id))
    w->UnsetToolTip();
}

int WxDialog::ToolCount() const {
  int count = 0;
  for (const auto& [id, control] : controls_)
    count += control.window->GetToolTip() != nullptr ? 1 : 0;
  return count;
}

void WxDialog::SetPainter(int id, Painter* painter, int width, int height) {
  wxWindow* w = Find(id);
  if (w == nullptr)
    return;
  SetCanvasPainter(w, painter, width, height);
  window_->GetSizer()->SetSizeHints(window_);
}

void WxDialog::Invalidate(int id) {
  if (wxWindow* w = Find(id))
    w->Refresh();
}

// The room the bar's entries need. The framework sizes a menu bar only inside a frame, so
// the toolkit is asked directly; without its answer the bar takes two text lines.
static wxSize MenuBarSize(wxMenuBar* bar) {
  const wxSize natural = ContentSize(bar);
  if (natural.y > 0)
    return natural;
  return wxSize(-1, bar->GetCharHeight() * 2);
}

Menu& WxDialog::CreateMenuBar() {
  if (barMenu_ != nullptr)
    return *barMenu_;
  // A dialog has no menu bar of its own in the framework: the bar is a child window at the
  // top of the dialog's layout, and each of its menus hands a chosen item to the window.
  const std::shared_ptr<WxDialog*> self = self_;
  auto deliver = [self](int commandId) {
    if (*self == nullptr)
      return;
    if (!(*self)->chosenReport_.empty()) {
      if (std::FILE* file = std::fopen((*self)->chosenReport_.c_str(), "a")) {
        std::fprintf(file, "chosen\t%d\n", commandId);
        std::fclose(file);
      }
    }
    (*self)->Deliver(commandId, DialogEvent::MenuCommand);
  };
  menuSet_ = std::make_shared<WxMenuSet>(codePage_, deliver);
  menuBar_ = new wxMenuBar();
  menuBar_->Reparent(window_);
  if (wxSizer* sizer = window_->GetSizer())
    sizer->Insert(0, menuBar_, 0, wxEXPAND);
  barMenu_ = std::make_unique<WxMenu>(menuBar_, nullptr, *menuSet_);
  keysPending_ = true;
  return *barMenu_;
}

Menu* WxDialog::GetMenuBar() { return barMenu_.get(); }

void WxDialog::RedrawMenuBar() {
  if (menuBar_ == nullptr)
    return;
  // The bar's keys are the window's: its captions take others.
  AssignAccessKeys();
  menuBar_->Refresh();
  // The bar's entries may need more room than the controls.
  menuBar_->SetMinSize(MenuBarSize(menuBar_));
  if (window_->GetSizer() != nullptr)
    FitToControls();
}

void WxDialog::SaveScreenshotIfAsked() {
  if (dialog_ != nullptr && window_->IsShown() && GalleryWanted())
    AddToGallery("dialog-" + std::to_string(templateId_));
  const char* path = Env("KELVANE_SCREENSHOT");
  const char* dialog = Env("KELVANE_SCREENSHOT_DIALOG");
  if (path == nullptr || dialog == nullptr || std::atoi(dialog) != templateId_ ||
      dialog_ == nullptr || !window_->IsShown())
    return;
  SavePicture(path);
  // A window that is not modal (the status window) is inspected as it goes, unless the
  // report is the dialog's whose menu command opened it.
  if (const char* report = Env("KELVANE_INSPECT");
      report != nullptr && !modal_ && Env("KELVANE_INSPECT_COMMAND") == nullptr)
    WriteInspection(report);
}

void WxDialog::WriteInspection(const char* path) {
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr)
    return;
  std::fprintf(file, "title\t%s\n", GetTitle().c_str());
  // The room the window takes on the screen, with its frame when the window system gives it.
  const wxWindow* top = wxGetTopLevelParent(window_);
  const wxRect outer = top != nullptr ? top->GetScreenRect() : window_->GetScreenRect();
  std::fprintf(file, "extent\t%d\t%d\n", outer.width, outer.height);
  for (const auto& [id, control] : controls_) {
    std::fprintf(file, "control\t%d\t%d\t%s\n", id, IsControlShown(id) ? 1 : 0,
                 GetText(id).c_str());
    std::fprintf(file, "class\t%d\t%s\n", id,
                 FromWx(control.window->GetClassInfo()->GetClassName()).c_str());
    // The room a control was given and the room its content asks for: less is a cut text.
    const wxSize given = control.window->GetSize();
    const wxSize best = control.window->GetBestSize();
    std::fprintf(file, "size\t%d\t%d\t%d\t%d\t%d\n", id, given.x, given.y, best.x, best.y);
    for (int i = 0; i < GetItemCount(id); ++i)
      std::fprintf(file, "item\t%d\t%d\t%s\n", id, i, GetItemText(id, i).c_str());
    // How far the longest line of a text of several lines runs past the field's right edge
    // as it shows now: more than 0 is a line cut unless the user scrolls.
    if (control.kind == ControlKind::MultiLineEdit) {
      auto* text = static_cast<wxTextCtrl*>(control.window);
      int past = 0;
      for (int line = 0; line < text->GetNumberOfLines(); ++line) {
        const long end = text->XYToPosition(text->GetLineLength(line), line);
        const wxPoint at = text->PositionToCoords(end);
        if (end >= 0 && at != wxDefaultPosition)
          past = std::max(past, at.x - text->GetClientSize().x);
      }
      std::fprintf(file, "cut\t%d\t%d\n", id, past);
    }
    // The access key the control shows, as its small letter.
    if (const char32_t key = HasCaption(control.kind) ? ShownKey(control.window->GetLabel()) : 0)
      std::fprintf(file, "key\t%d\t%s\n", id, FromWx(FromCodePoints({&key, 1})).c_str());
  }
  // The keys the captions must leave alone: the menu bar's, and on a page its frame's.
  const std::u32string taken = TakenKeys();
  if (!taken.empty())
    std::fprintf(file, "taken keys\t%s\n", FromWx(FromCodePoints(taken)).c_str());
  // Where each control stands in the window, so the order of a row can be checked and a
  // test can drop files on a field.
  for (const auto& [id, control] : controls_) {
    const wxPoint at = window_->ScreenToClient(control.window->GetScreenPosition());
    std::fprintf(file, "place\t%d\t%d\t%d\n", id, at.x, at.y);
  }
  if (barMenu_ != nullptr) {
    for (int i = 0; i < barMenu_->GetEntryCount(); ++i)
      std::fprintf(file, "menu\t%d\t%s\n", i, barMenu_->GetEntryText(i).c_str());
    WriteMenuEntries(file, *barMenu_, "");
  }
  std::fclose(file);
}

// Every entry of the drop-down menus below menu, as "entry\t<path>\t<text>" with the path of
// positions from the bar ("2.0" is the first entry of the bar's third menu).
void WxDialog::WriteMenuEntries(std::FILE* file, Menu& menu, const std::string& path) {
  for (int i = 0; i < menu.GetEntryCount(); ++i) {
    const std::string position = path.empty() ? std::to_string(i) : path + "." + std::to_string(i);
    if (!path.empty())
      std::fprintf(file, "entry\t%s\t%s\n", position.c_str(), menu.GetEntryText(i).c_str());
    if (Menu* dropDown = menu.GetDropDown(i))
      WriteMenuEntries(file, *dropDown, position);
  }
}

void WxDialog::ChooseForInspection(int commandId, const std::string& report) {
  if (menuBar_ == nullptr)
    return;
  wxMenuItem* item = menuBar_->FindItem(menuSet_->FindFrameworkId(commandId));
  using Activate = void (*)(void*);
  auto activate = reinterpret_cast<Activate>(dlsym(RTLD_DEFAULT, "gtk_menu_item_activate"));
  if (item == nullptr || activate == nullptr || item->GetMenuItem() == nullptr)
    return;
  chosenReport_ = report;
  activate(item->GetMenuItem());
  chosenReport_.clear();
  WriteOtherWindows(report);
}

void WxDialog::WriteShownKeys(std::FILE* file, const wxWindow* window) {
  for (const wxWindow* child : window->GetChildren()) {
    if (!child->IsShown())
      continue;
    const bool captioned = dynamic_cast<const wxButton*>(child) != nullptr ||
                           dynamic_cast<const wxCheckBox*>(child) != nullptr ||
                           dynamic_cast<const wxRadioButton*>(child) != nullptr ||
                           dynamic_cast<const wxStaticText*>(child) != nullptr ||
                           dynamic_cast<const wxStaticBox*>(child) != nullptr;
    if (const char32_t key = captioned ? ShownKey(child->GetLabel()) : 0)
      std::fprintf(file, "window key\t%d\t%s\n", child->GetId(),
                   FromWx(FromCodePoints({&key, 1})).c_str());
    WriteShownKeys(file, child);
  }
}

void WxDialog::WriteOtherWindows(const std::string& report) {
  std::FILE* file = std::fopen(report.c_str(), "a");
  if (file == nullptr)
    return;
  for (wxWindow* top : wxTopLevelWindows) {
    if (top == window_ || !top->IsShown())
      continue;
    std::fprintf(file, "window\t%s\n", FromWx(top->GetLabel()).c_str());
    wxNotebook* tabs = nullptr;
    for (wxWindow* child : top->GetChildren()) {
      if ((tabs = dynamic_cast<wxNotebook*>(child)) != nullptr)
        break;
    }
    WriteShownKeys(file, top);
    if (tabs == nullptr)
      continue;
    for (std::size_t i = 0; i < tabs->GetPageCount(); ++i)
      std::fprintf(file, "tab\t%zu\t%s\n", i, FromWx(tabs->GetPageText(i)).c_str());
    std::fprintf(file, "active\t%d\n", tabs->GetSelection());
  }
  std::fclose(file);
}

void WxDialog::SavePicture(const char* path, int settleRounds) {
  RefitIfChanged();
  window_->Raise();
  // The pointer goes to the screen's corner, so that no tooltip it raises lies over the window.
  const wxPoint corner = window_->ScreenToClient(wxPoint(0, 0));
  window_->WarpPointer(corner.x, corner.y);
  // The window system maps and paints the window in its own time: give it a moment.
  for (int i = 0; i < settleRounds; ++i) {
    window_->Update();
    PaintPending();
    wxMilliSleep(50);
  }
  if (!SaveWindowPicture(window_, path))
    std::fprintf(stderr, "kelvane: could not save the picture %s\n", path);
}

void WxDialog::AddToGallery(const std::string& name) {
  SavePicture(GalleryPath(name, ".png").c_str());
  WriteInspection(GalleryPath(name, ".txt").c_str());
}

