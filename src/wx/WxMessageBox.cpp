#include "wx/WxMessageBox.h"

#include <cstdio>

#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/utils.h>

#include "wx/WxScreen.h"
#include "wx/WxStrings.h"

int WxMessageBox::CaptionRoom() const {
  int width = 0;
  int height = 0;
  const wxFont titleFont = GetFont().Bold().Scaled(1.1f);
  GetTextExtent(GetTitle(), &width, &height, nullptr, nullptr, &titleFont);
  return width + FromDIP(kTitleBarButtons);
}

void WxMessageBox::WriteReport(const std::string& path) const {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr)
    return;
  std::fprintf(file, "title\t%s\n", FromWx(GetTitle()).c_str());
  const wxRect outer = GetScreenRect();
  std::fprintf(file, "extent\t%d\t%d\n", outer.width, outer.height);
  std::fprintf(file, "caption\t%d\n", CaptionRoom());
  wxSize icon(0, 0);
  for (const wxWindow* child : GetChildren()) {
    if (dynamic_cast<const wxStaticBitmap*>(child) != nullptr && child->IsShown())
      icon = child->GetSize();
  }
  std::fprintf(file, "icon\t%d\t%d\n", icon.x, icon.y);
  std::fclose(file);
}

void WxMessageBox::AddMessageDialogDetails(wxSizer* sizer) { sizer->Add(CaptionRoom(), 0); }

void AddMessageBoxToGallery(WxMessageBox& box, const std::string& name) {
  box.CallAfter([&box, name] {
    for (int i = 0; i < 20; ++i) {
      box.Update();
      PaintPending();
      wxMilliSleep(50);
    }
    if (!SaveWindowPicture(&box, GalleryPath(name, ".png").c_str()))
      std::fprintf(stderr, "kelvane: could not save the picture of %s\n", name.c_str());
    box.WriteReport(GalleryPath(name, ".txt"));
    box.EndModal(wxID_CANCEL);
  });
  (void)box.ShowModal();
}
