#include "wx/WxFileDrop.h"

#include <cstdlib>
#include <functional>
#include <memory>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/dnd.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "wx/WxMenuPicture.h"

// A text field is a drop site of its own, for dropped text: a drop on it never reaches the
// window around it.
static bool IsTextField(wxWindow* window) {
  return dynamic_cast<wxTextCtrl*>(window) != nullptr ||
         dynamic_cast<wxComboBox*>(window) != nullptr;
}

// The target that a drop on a window reaches: its own, else, unless the window is a drop site
// of the toolkit's own, that of the nearest window around it; null when the drop is not the
// program's.
static wxDropTarget* TargetOfDropOn(wxWindow* window) {
  for (; window != nullptr; window = window->GetParent()) {
    if (window->GetDropTarget() != nullptr)
      return window->GetDropTarget();
    if (IsTextField(window))
      return nullptr;
  }
  return nullptr;
}

namespace {

class FileDropTarget : public wxFileDropTarget {
 public:
  FileDropTarget(wxDialog* window, DroppedFilesHandler handler)
      : window_(window), handler_(std::move(handler)) {}

  bool OnDropFiles(wxCoord /*x*/, wxCoord /*y*/, const wxArrayString& names) override {
    std::vector<std::string> paths;
    for (const wxString& name : names) {
      const wxScopedCharBuffer utf8 = name.utf8_str();
      paths.emplace_back(utf8.data(), utf8.length());
    }
    // The drop is finished first; the handler runs from the event loop.
    DroppedFilesHandler handler = handler_;
    window_->CallAfter([handler, paths] { handler(paths); });
    return !paths.empty();
  }

 private:
  wxDialog* window_;
  DroppedFilesHandler handler_;
};

// Runs a step again a moment later, and goes once it has.
class LookAgainLater : public wxTimer {
 public:
  explicit LookAgainLater(std::function<void()> step) : step_(std::move(step)) { StartOnce(100); }
  void Notify() override {
    const std::function<void()> step = std::move(step_);
    delete this;
    step();
  }

 private:
  std::function<void()> step_;
};

// The remaining steps of KELVANE_TEST_ACTIONS, one per line.
void RunTestSteps(wxDialog* window, std::shared_ptr<std::vector<wxString>> steps,
                  std::size_t next) {
  if (next >= steps->size())
    return;
  const wxArrayString parts = wxSplit((*steps)[next], '\t', '\0');
  const wxString verb = parts.empty() ? wxString() : parts[0];
  if (verb == "drop" || (verb == "dropon" && parts.size() > 1)) {
    // "dropon" names the control the files are dropped on.
    const std::size_t first = verb == "drop" ? 1 : 2;
    wxWindow* site = window;
    long id = 0;
    if (verb == "dropon")
      site = parts[1].ToLong(&id) ? window->FindWindow(static_cast<int>(id)) : nullptr;
    wxArrayString names;
    for (std::size_t i = first; i < parts.size(); ++i)
      names.Add(parts[i]);
    if (auto* target = dynamic_cast<FileDropTarget*>(TargetOfDropOn(site)))
      (void)target->OnDropFiles(0, 0, names);
  } else if (verb == "click" && parts.size() > 1) {
    long id = 0;
    if (parts[1].ToLong(&id)) {
      if (auto* button = dynamic_cast<wxButton*>(window->FindWindow(static_cast<int>(id)))) {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
      }
    }
  } else if (verb == "menu" && parts.size() > 2) {
    long position = -1;
    (void)parts[1].ToLong(&position);
    // The next step waits for the picture and the menu to close.
    PictureOpenMenu(window, static_cast<int>(position), parts[2],
                    [window, steps, next] { RunTestSteps(window, steps, next + 1); });
    return;
  } else if (verb == "wait" && parts.size() > 1) {
    // The window goes on taking the user's input: the file is looked for now and then.
    if (!wxFileExists(parts[1])) {
      new LookAgainLater([window, steps, next] { RunTestSteps(window, steps, next); });
      return;
    }
  } else if (verb == "close") {
    window->Close();
    return;
  }
  // Queued behind what this step queued (a drop's conversion), so it runs after it.
  window->CallAfter([window, steps, next] { RunTestSteps(window, steps, next + 1); });
}

}  // namespace

// Each text field of the window, at any depth, takes dropped files as the window does.
static void SetFieldDropTargets(wxDialog* dialog, wxWindow* parent,
                                const DroppedFilesHandler& handler) {
  for (wxWindow* child : parent->GetChildren()) {
    if (IsTextField(child))
      child->SetDropTarget(handler ? new FileDropTarget(dialog, handler) : nullptr);
    SetFieldDropTargets(dialog, child, handler);
  }
}

void SetFileDropHandler(wxDialog* window, DroppedFilesHandler handler) {
  SetFieldDropTargets(window, window, handler);
  if (!handler) {
    window->SetDropTarget(nullptr);
    return;
  }
  window->SetDropTarget(new FileDropTarget(window, std::move(handler)));
}

void StartTestActions(wxDialog* window) {
  const char* text = std::getenv("KELVANE_TEST_ACTIONS");
  if (text == nullptr || text[0] == '\0')
    return;
  auto steps = std::make_shared<std::vector<wxString>>();
  for (const wxString& line : wxSplit(wxString::FromUTF8(text), '\n', '\0')) {
    if (!line.empty())
      steps->push_back(line);
  }
  unsetenv("KELVANE_TEST_ACTIONS");
  window->CallAfter([window, steps] { RunTestSteps(window, steps, 0); });
}
