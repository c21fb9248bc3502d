/*
 * Puts a control of the closing row into the standard-button sizer by its sheet id; any other id,
 * or a control that is no button, is left to the caller.
 */
#include "wx/ClosingButtonSizer.h"

#include <wx/button.h>

#include "platform/PropertySheetWindow.h"

bool ClosingButtonSizer::PlaceStandardButton(int id, wxWindow* control) {
  auto* button = dynamic_cast<wxButton*>(control);
  if (button == nullptr)
    return false;
  switch (id) {
    case kSheetOk: SetAffirmativeButton(button); return true;
    case kSheetCancel: SetCancelButton(button); return true;
    case kSheetApply: SetApplyButton(button); return true;
    default: return false;
  }
}
