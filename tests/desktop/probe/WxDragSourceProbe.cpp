// A drag source for the tests that drop files on the real program as a user does: a small
// window at the place given, from which a press of the left mouse button drags the file
// given, as a file manager's drag does. Prints the result of the drag ("drag copied" when the
// target took the file) and ends.
//
//   wx_drag_probe <file> <left> <top>
#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/panel.h>

namespace {

class SourceFrame : public wxFrame {
 public:
  SourceFrame(const wxString& file, const wxPoint& at)
      : wxFrame(nullptr, wxID_ANY, "drag source", at, wxSize(160, 120)), file_(file) {
    auto* area = new wxPanel(this);
    area->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { Drag(); });
  }

 private:
  void Drag() {
    wxFileDataObject data;
    data.AddFile(file_);
    wxDropSource source(data, this);
    const wxDragResult result = source.DoDragDrop(wxDrag_CopyOnly);
    std::printf("drag %s\n", result == wxDragCopy ? "copied" : "refused");
    std::fflush(stdout);
    Close();
  }

  wxString file_;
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
