#pragma once

#include <wx/dialog.h>

// A dialog window that shows at once when asked. Left to itself, the framework holds back
// the first showing of a window that was sized while hidden (as a window is when the
// program switches it to another language before it first shows) until the window manager
// has told the size of its frame; on that way it lays the window out at a size of two by
// one pixels, which the window manager then places (its corner at the middle of the
// screen) and the toolkit warns about ("Negative content height", and a failed assertion
// of gtk_distribute_natural_allocation). Shown at once, the window is laid out at its own
// size, and the frame's size is taken into account when the window manager tells it.
class PlainShowDialog : public wxDialog {
 public:
  PlainShowDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                  const wxSize& size, long style);
};
