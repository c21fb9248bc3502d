/*
 * WxMessageBox measures and wraps the message box's text and caption, and writes a report of the
 * resulting layout. WrapMessageToScreen runs before showing and rewrites the message with line
 * breaks. AddMessageDialogDetails adds a spacer that widens the box to its caption.
 * AddMessageBoxToGallery shows the box modally, pictures it and reports it from inside its own
 * loop, then ends the loop.
 */
#include "wx/WxMessageBox.h"

#include <algorithm>
#include <cstdio>

#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "wx/WxScreen.h"
#include "wx/WxStrings.h"

int WxMessageBox::CaptionRoom() const {
  int width = 0;
  int height = 0;
  const wxFont titleFont = GetFont().Bold().Scaled(1.1f);
  GetTextExtent(GetTitle(), &width, &height, nullptr, nullptr, &titleFont);
  // The caption is measured in a bold font scaled by 1.1. Example: a 200-pixel title at 1× scale
  // gives 200 + 96 = 296.
  return width + FromDIP(kTitleBarButtons);
}

void WxMessageBox::WrapMessageToScreen() {
  const int owner = GetParent() != nullptr ? wxDisplay::GetFromWindow(GetParent()) : wxNOT_FOUND;
  const wxRect area = wxDisplay(owner != wxNOT_FOUND ? static_cast<unsigned>(owner) : 0u).GetClientArea();
  // Text never gets less than half the work area. Example: at 1920 wide, max(1760, 960) = 1760; at
  // 300 wide, max(140, 150) = 150.
  const int room = std::max(area.width - FromDIP(kRoomBesideText, GetParent()), area.width / 2);
  // The box makes its window only once it shows: its text is measured in the font it takes.
  wxScreenDC measure;
  measure.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  const auto width = [&measure](const wxString& text) { return measure.GetTextExtent(text).x; };
  const wxString message = GetMessage();
  wxString wrapped;
  std::size_t lineStart = 0;
  // The loop uses <= and breaks only at the final segment, so a message ending in '\n' keeps its
  // empty last line.
  while (lineStart <= message.length()) {
    std::size_t lineEnd = message.find('\n', lineStart);
    if (lineEnd == wxString::npos)
      lineEnd = message.length();
    wxString rest = message.substr(lineStart, lineEnd - lineStart);
    while (width(rest) > room) {
      // The longest start that fits, cut after its last blank or separator when it has one.
      std::size_t fits = 1;
      while (fits < rest.length() && width(rest.substr(0, fits + 1)) <= room)
        ++fits;
      std::size_t cut = fits;
      // Only the back half of the fitting part is searched for a break. Example: "abc def" with
      // fits = 6 checks positions 6, 5 and 4, finds the blank at 4, and gives "abc" and "def".
      // Since fits ≥ 1, each pass takes at least one character.
      for (std::size_t at = fits; at > fits / 2; --at) {
        const wxUniChar c = rest[at - 1];
        if (c == ' ' || c == '/' || c == '\\') {
          cut = at;
          break;
        }
      }
      wxString head = rest.substr(0, cut);
      head.Trim();
      wrapped += head + "\n";
      rest = rest.substr(cut);
    }
    wrapped += rest;
    if (lineEnd == message.length())
      break;
    wrapped += "\n";
    lineStart = lineEnd + 1;
  }
  if (wrapped != message)
    SetMessage(wrapped);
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
  // The room the widest line of the text needs, and the room the box gave it.
  wxSize needed(0, 0);
  wxSize given(0, 0);
  for (wxWindow* child : GetChildren()) {
    if (dynamic_cast<wxStaticText*>(child) == nullptr || !child->IsShown())
      continue;
    // Invalidating first makes GetBestSize reflect the current text rather than a cached size. A
    // given width smaller than the needed width means the text got less room than it asks.
    child->InvalidateBestSize();
    if (child->GetBestSize().x > needed.x) {
      needed = child->GetBestSize();
      given = child->GetSize();
    }
  }
  std::fprintf(file, "text room\t%d\t%d\n", needed.x, given.x);
  // The text as the box shows it, its lines joined by blanks.
  wxString text = GetMessage();
  text.Replace("\n", " ");
  std::fprintf(file, "text\t%s\n", FromWx(text).c_str());
  std::fclose(file);
}

// Adds a spacer as wide as the caption and 0 high, so the box is never narrower than its title.
void WxMessageBox::AddMessageDialogDetails(wxSizer* sizer) { sizer->Add(CaptionRoom(), 0); }

void AddMessageBoxToGallery(WxMessageBox& box, const std::string& name) {
  // CallAfter runs once ShowModal's loop is going. About one second of painting comes before the
  // picture, and EndModal then lets ShowModal return with the box still alive.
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
