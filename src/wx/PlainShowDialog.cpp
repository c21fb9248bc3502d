/*
 * Builds the dialog with the framework's held-back first showing turned off.
 */
#include "wx/PlainShowDialog.h"

PlainShowDialog::PlainShowDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
  m_deferShow = false;
}
