#pragma once

#include <wx/sizer.h>

class wxButton;
class wxWindow;

// The toolkit's row of standard buttons in the desktop's order (on this desktop the
// affirmative button last: Apply, Cancel, OK). The toolkit knows the Apply button only by
// its own id; this row takes it by its role, as it takes OK and Cancel.
class ClosingButtonSizer : public wxStdDialogButtonSizer {
 public:
  void SetApplyButton(wxButton* button) { m_buttonApply = button; }
  // Places a button of the closing row by the role its id gives it (1 OK or Close, 2 Cancel,
  // Apply); false for a button of no standard role.
  bool PlaceStandardButton(int id, wxWindow* control);
};
