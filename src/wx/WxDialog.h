#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "platform/DialogTemplate.h"
#include "platform/DialogWindow.h"

class WxMenu;
struct WxMenuSet;
class wxButton;
class wxCloseEvent;
class wxDialog;
class wxGUIEventLoop;
class wxKeyEvent;
class wxMenuBar;
class wxSizeEvent;
class wxToolTip;
class wxWindow;

// A dialog window built from its template, or a page of a property sheet: the controls of
// the template laid out by sizers, their events delivered to the program's handler.
class WxDialog : public DialogWindow {
 public:
  // codePage: the platform's code page of interface texts, read whenever a text is shown.
  WxDialog(const DialogTemplate& dialog, wxWindow* parent, const int& codePage);
  // A page of a property sheet: the controls on a panel that the sheet's tabs own.
  struct PageOf {
    wxWindow* tabs;
  };
  WxDialog(const DialogTemplate& dialog, PageOf page, const int& codePage);
  ~WxDialog() override;

  int GetTemplateId() const override { return templateId_; }
  void SetEventHandler(DialogEventHandler* handler) override { handler_ = handler; }
  void Show(bool show) override;
  bool IsShown() const override;
  void BringToTop() override;
  void SetTitle(const std::string& title) override;
  std::string GetTitle() const override;
  WindowRect GetRect() const override;
  void Move(int left, int top) override;
  void RepaintNow() override;
  int RunModal() override;
  void EndModal(int code) override;
  void AcceptDroppedFiles(bool accept) override;

  bool HasControl(int id) const override { return controls_.count(id) != 0; }
  void SetText(int id, const std::string& text) override;
  std::string GetText(int id) const override;
  void SetCheck(int id, int state) override;
  int GetCheck(int id) const override;
  void Enable(int id, bool enable) override;
  bool IsEnabled(int id) const override;
  void ShowControl(int id, bool show) override;
  bool IsControlShown(int id) const override;
  void SetFocus(int id) override;
  bool CanScrollVertically(int id) const override;
  void ScrollToEnd(int id) override;
  void AppendText(int id, const std::string& text) override;
  int GetItemCount(int id) const override;
  std::string GetItemText(int id, int index) const override;
  void ClearItems(int id) override;
  void AddItem(int id, const std::string& text) override;
  void InsertItem(int id, int index, const std::string& text) override;
  void DeleteItem(int id, int index) override;
  int GetSelection(int id) const override;
  void SetSelection(int id, int index) override;
  void SetRange(int id, int low, int high) override;
  void SetValue(int id, int value) override;
  int GetValue(int id) const override;
  void CreateToolTipControl() override { toolTipControl_ = true; }
  bool HasToolTipControl() const override { return toolTipControl_; }
  void AddTool(int id) override;
  void SetToolText(int id, const std::string& text) override;
  bool HasTool(int id) const override { return FindTool(id) != nullptr; }
  std::string GetToolText(int id) const override;
  void RemoveTool(int id) override;
  int ToolCount() const override;
  void SetPainter(int id, Painter* painter, int width, int height) override;
  void Invalidate(int id) override;
  Menu& CreateMenuBar() override;
  Menu* GetMenuBar() override;
  void RedrawMenuBar() override;
  void SetColours(int id, unsigned background, unsigned text) override;

  wxWindow* GetWxWindow() { return window_; }
  // The window of the innermost dialog whose modal run is going on while it is shown (the
  // main dialog during a conversion started from it); null when there is none.
  static wxWindow* InnermostModalWindow();
  // Lays the window out again from its controls' present sizes when a caption changed since
  // the last layout; a page instead tells its sheet through onRefit.
  void RefitIfChanged();
  void FitToControls();
  void SetRefitHandler(std::function<void()> onRefit) { onRefit_ = std::move(onRefit); }
  // The page takes no key that the frame of its sheet has; the frame tells its pages when
  // its keys change.
  void SetKeyFrame(const WxDialog* frame) {
    keyFrame_ = frame;
    AssignAccessKeys();
  }
  void SetKeysChangedHandler(std::function<void()> onChanged) {
    onKeysChanged_ = std::move(onChanged);
  }

 protected:
  // Delivers an event to the handler; its answer (true without a handler).
  bool Ask(int id, DialogEvent event) {
    return handler_ == nullptr || handler_->OnDialogEvent(id, event);
  }
  wxWindow* window_;
  // The top-level window; null for a page.
  wxDialog* dialog_;

 private:
  struct Control {
    ControlKind kind;
    wxWindow* window;
    // A control with a caption: the program's text, before its access key is marked.
    wxString text = {};
    // A button, check box, radio button, a label in front of a field, or the caption of a
    // group whose first field has no label of its own: it has a key.
    bool takesKey = false;
    // For such a group caption: the field its key moves the focus to.
    int namedField = 0;
    // Served after the other shown labels: the first to go without a key.
    bool spareKey = false;
  };
  wxWindow* Find(int id) const;
  const Control* FindControl(int id) const;
  wxToolTip* FindTool(int id) const;
  void Build(const DialogTemplate& dialog);
  // The caption of each group that names a field hands its key to that field.
  void HandGroupKeysToFields();
  // Alt and the key a group's caption shows: the focus moves to the field under it. false
  // for any other key.
  bool FocusFieldOfGroupKey(const wxKeyEvent& event);
  // A window shown while a dialog runs modally stands over that dialog and takes the keys
  // and clicks until it is hidden: the toolkit would otherwise give that dialog every key.
  void StandOverModalDialog(bool show);
  // A shown dialog is moved, as little as it takes, to stand inside the screen's work area.
  void KeepInsideWorkArea();
  wxWindow* MakeControl(const ControlTemplate& row, wxWindow* parent);
  void Deliver(int id, DialogEvent event);
  void OnClose(wxCloseEvent& event);
  // A caption changed: the window is laid out again once the program has set its texts.
  void ScheduleRefit();
  void SaveScreenshotIfAsked();
  // The picture of the window, after the window system had settleRounds moments to paint it.
  void SavePicture(const char* path, int settleRounds = 20);
  // The picture and the inspection report of the window into the gallery, as <name>.png and
  // <name>.txt.
  void AddToGallery(const std::string& name);
  // The sheet pictures its pages and reports their controls.
  friend class WxSheet;
  // The report takes the other shown windows: a line "window" with the title of each, a
  // line "window key" with the id and access key of each shown control that has one, and,
  // for a sheet, a line "tab" per tab and a line "active" with the selected tab.
  void WriteOtherWindows(const std::string& report);
  static void WriteShownKeys(std::FILE* file, const wxWindow* window);
  // What the window shows, one line per control and per menu bar entry, into a file.
  void WriteInspection(const char* path);
  static void WriteMenuEntries(std::FILE* file, Menu& menu, const std::string& path);
  // Chooses a menu item through the toolkit, as a click does; a command that reaches the
  // window's handler is added to the report as "chosen".
  void ChooseForInspection(int commandId, const std::string& report);
  wxString Text(std::string_view text) const;

  // Access keys for the captions of the window (and, on a page, none that its sheet's frame
  // has): given again whenever a caption changed.
  void AssignAccessKeys();
  // The keys of the frame around a page, or of the window's menu bar.
  std::u32string TakenKeys() const;
  // The caption as the toolkit takes it: the text with its literal ampersands doubled and
  // no key (the keys are given once the program has set its texts).
  static wxString CaptionWithoutKey(const wxString& text);
  // The key a caption shows, from the toolkit's label; 0 for none.
  static char32_t ShownKey(const wxString& label);

  // Escape presses Cancel, else OK or Close, else closes the window; a window with a menu
  // bar is the program's main window and stays.
  void OnCharHook(wxKeyEvent& event);
  void OnSize(wxSizeEvent& event);
  // The window system's reports of the window's showing and of its place go to
  // PlaceReported while the dialog lives.
  void WatchPlace();
  // The window system showed the window or told its place: while the window is being
  // placed, CheckPlace runs once the events at hand are handled.
  void PlaceReported();
  // A window the window manager placed away from where the program put it as it opened is
  // put back there (see placing_).
  void CheckPlace();
  // A window without a field to type in starts with its default button focused, so that
  // Enter closes it instead of following a link.
  void FocusDefaultButton();

  int templateId_;
  const int& codePage_;
  wxButton* defaultButton_ = nullptr;
  bool hasTypingField_ = false;
  DialogEventHandler* handler_ = nullptr;
  std::map<int, Control> controls_;
  bool modal_ = false;
  bool overModal_ = false;  // shown modally over another modal dialog
  wxGUIEventLoop* modalLoop_ = nullptr;  // the loop of a modal run with a menu bar
  std::string chosenReport_;             // where ChooseForInspection notes a delivered command
  // Text put by the program raises no change event of its own.
  int quiet_ = 0;
  // A caption changed since the window was last laid out.
  bool refitPending_ = false;
  // The size the window was last fitted to, and the size the user gave it (none: 0 x 0).
  wxSize fittedSize_;
  wxSize chosenSize_{0, 0};
  // The program moved the window: it opens where it was put, not centred over its parent.
  bool moved_ = false;
  // Where the window was put as it opened, until it is first seen there. The toolkit can
  // show a window before it tells the window manager that place (when it first waits for the
  // frame's size, which a busy machine makes likely), and the window manager then places the
  // window by itself, as far as the screen's corner. Moves after the window stood at its
  // place are the user's.
  bool placing_ = false;
  int placeLeft_ = 0;
  int placeTop_ = 0;
  int placeCorrections_ = 0;
  // The window system showed the window since it was put at its place: only from then on
  // does the place it reports tell where the window manager put it.
  bool placeMapped_ = false;
  bool placeCheckPending_ = false;
  std::function<void()> onRefit_;
  // The toolkit gives each control its own tooltip object; these objects are the tools of
  // the window's tooltip control, which exists from CreateToolTipControl on.
  bool toolTipControl_ = false;
  std::shared_ptr<WxDialog*> self_ = std::make_shared<WxDialog*>(this);
  // The controls with captions, the standard buttons first, then in the template's order.
  std::vector<int> captioned_;
  // A caption changed since the keys were given.
  bool keysPending_ = false;
  // The keys the window's captions show (for a page, with its frame's).
  std::u32string keys_;
  // A page: the frame of its sheet, whose keys it leaves alone.
  const WxDialog* keyFrame_ = nullptr;
  // A frame: told when its keys changed, so that its pages give theirs again.
  std::function<void()> onKeysChanged_;
  // The menu bar's wrappers; the bar and its menus belong to the window.
  std::shared_ptr<WxMenuSet> menuSet_;
  std::unique_ptr<WxMenu> barMenu_;
  wxMenuBar* menuBar_ = nullptr;
};
