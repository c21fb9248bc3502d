#pragma once

#include "wx/WxDialog.h"

// A page of a sheet: a panel of controls whose handler also hears of its activation.
class WxSheetPage : public WxDialog {
 public:
  WxSheetPage(const DialogTemplate& page, wxWindow* tabs, const int& codePage)
      : WxDialog(page, PageOf{tabs}, codePage) {}
  // Asks the page's handler about an activation or deactivation; its answer.
  bool AskHandler(DialogEvent event);
};
