#pragma once

#include <string>

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

// A message box that shows its icon (the toolkit's own box leaves it out) and is wide enough
// for its caption, which the window system would otherwise cut.
class WxMessageBox : public wxGenericMessageDialog {
 public:
  using wxGenericMessageDialog::wxGenericMessageDialog;

  // The width the caption takes in the title bar, with room for the bar's own buttons.
  int CaptionRoom() const;

  // Breaks each line of the message that is wider than the screen's work area leaves room
  // for (a long path above all) after a blank or a folder separator, else where it reaches
  // the edge, so that the box shows its whole text within the screen.
  void WrapMessageToScreen();

  // For the gallery: the box's caption, the room it takes and the room its caption needs, and
  // the size of its icon ("icon 0 0" without one).
  void WriteReport(const std::string& path) const;

 protected:
  void AddMessageDialogDetails(wxSizer* sizer) override;

 private:
  // The title bar's close button and its margins.
  static constexpr int kTitleBarButtons = 96;
  // The room beside the text: the icon, the margins and the window's frame.
  static constexpr int kRoomBesideText = 160;
};

// The box pictured into the gallery as <name>.png, with its report as <name>.txt, then closed.
void AddMessageBoxToGallery(WxMessageBox& box, const std::string& name);
