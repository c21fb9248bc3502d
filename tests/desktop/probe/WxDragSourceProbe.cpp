// A drag source for the tests that drop files on the real program as a user does: a small
// window at the place given, from which a press of the left mouse button drags the file
// given, as a file manager's drag does. Its title tells a script what goes on: "drag source"
// while it waits for a press, "drag source dragging" once a drag has begun (the toolkit
// follows the pointer from then on), then "drag source copied" when the target took the file
// or "drag source refused" when it did not; the result is printed too ("drag copied"). After
// a drag the window waits for the next press.
//
//   wx_drag_probe <file> <left> <top>
#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>

namespace {

// Tells in the window's title that the drag has begun: it runs in the toolkit's loop of the
// drag, which starts once the drag holds the pointer.
class DragBegun : public wxTimer {
 public:
  explicit DragBegun(wxFrame* frame) : frame_(frame) {}
  void Notify() override { frame_->SetTitle("drag source dragging"); }

 private:
  wxFrame* frame_;
};

class SourceFrame : public wxFrame {
 public:
  SourceFrame(const wxString& file, const wxPoint& at)
      : wxFrame(nullptr, wxID_ANY, "drag source", at, wxSize(160, 120)), file_(file), begun_(this) {
    auto* area = new wxPanel(this);
    area->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { Drag(); });
  }

 private:
  void Drag() {
    wxFileDataObject data;
    data.AddFile(file_);
    wxDropSource source(data, this);
    begun_.StartOnce(1);
    const wxDragResult result = source.DoDragDrop(wxDrag_CopyOnly);
    begun_.Stop();
    const bool copied = result == wxDragCopy;
    SetTitle(copied ? "drag source copied" : "drag source refused");
    std::printf("drag %s\n", copied ? "copied" : "refused");
    std::fflush(stdout);
  }

  wxString file_;
  DragBegun begun_;
};

class ProbeApp : public wxApp {
 public:
  bool OnInit() override {
    if (argc < 4)
      return false;
    const wxPoint at(std::atoi(argv[2].c_str()), std::atoi(argv[3].c_str()));
    (new SourceFrame(argv[1], at))->Show();
    return true;
  }
};

}  // namespace

wxIMPLEMENT_APP(ProbeApp);
