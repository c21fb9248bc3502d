/*
 * Gives the dialogs their drawn areas and their links. A Canvas window hands each paint to its
 * Painter through a PaintContext, which carries out the painter's operations on the paint
 * handler's drawing context. The painter and the area's size are set together through
 * SetCanvasPainter. Links take their label as their URL too. Every interface text passes through
 * TextToWx on its way to the toolkit.
 */
#include "wx/WxCanvas.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/hyperlink.h>
#include <wx/window.h>

#include "platform/DialogWindow.h"
#include "wx/ProgramIcon.h"

namespace {

// Interface texts are UTF-8 on this desktop; a text that is not is shown byte for byte as
// Latin-1 rather than dropped.
wxString TextToWx(const std::string& text) {
  wxString converted = wxString::FromUTF8(text.data(), text.size());
  // FromUTF8 gives an empty string for bytes that are not UTF-8, so an empty result of a non-empty
  // text means the conversion failed: "caf\xE9" is shown as "café".
  if (converted.empty() && !text.empty())
    converted = wxString(text.data(), wxConvISO8859_1, text.size());
  return converted;
}

wxColour ColourOf(unsigned rgb) {
  // The colour is packed as 0xRRGGBB: 0x336699 gives red 0x33, green 0x66 and blue 0x99.
  return wxColour(static_cast<unsigned char>((rgb >> 16) & 0xFF),
                  static_cast<unsigned char>((rgb >> 8) & 0xFF),
                  static_cast<unsigned char>(rgb & 0xFF));
}

// The painter's drawing operations on the paint handler's drawing context.
class PaintContext : public DrawingContext {
 public:
  PaintContext(wxDC& dc, wxSize size) : dc_(dc), size_(size) {
    dc_.SetTextForeground(*wxBLACK);
    // With a transparent background, text drawn over a FillRect keeps the fill around its letters.
    dc_.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  }
  int Width() const override { return size_.x; }
  int Height() const override { return size_.y; }
  void FillRect(int left, int top, int width, int height, unsigned colour) override {
    // Without a pen only the brush's fill is drawn, so the rectangle gets no outline.
    dc_.SetPen(*wxTRANSPARENT_PEN);
    dc_.SetBrush(wxBrush(ColourOf(colour)));
    dc_.DrawRectangle(left, top, width, height);
  }
  void SetFont(FontFamily family, bool bold, int pixelHeight) override {
    // A width of 0 picks the font by its pixel height alone.
    wxFontInfo info(wxSize(0, pixelHeight));
    info.Family(family == FontFamily::Serif ? wxFONTFAMILY_ROMAN : wxFONTFAMILY_SWISS);
    if (bold)
      info.Bold();
    dc_.SetFont(wxFont(info));
  }
  int TextExtent(const std::string& text) override {
    return dc_.GetTextExtent(TextToWx(text)).x;
  }
  void DrawText(int x, int y, const std::string& text) override {
    dc_.DrawText(TextToWx(text), x, y);
  }
  void DrawProgramIcon(int x, int y) override {
    // The true argument draws through the bitmap's mask, so the icon's transparent pixels keep
    // what lies under them.
    dc_.DrawBitmap(wxBitmap(kProgramIconXpm), x, y, true);
  }

 private:
  wxDC& dc_;
  wxSize size_;
};

class Canvas : public wxWindow {
 public:
  Canvas(wxWindow* parent, int id) : wxWindow(parent, id) {
    // The background is not erased before the paint handler runs.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &Canvas::OnPaint, this);
  }
  void SetPainter(Painter* painter, int width, int height) {
    painter_ = painter;
    // The minimum size keeps the sizer from squeezing the area below the painter's size. Refresh
    // repaints it with the new painter.
    SetMinSize(wxSize(width, height));
    SetSize(wxSize(width, height));
    Refresh();
  }

 private:
  void OnPaint(wxPaintEvent&) {
    // The paint DC is made even when there is no painter, as a wxWidgets paint handler must do.
    wxPaintDC dc(this);
    if (painter_ == nullptr)
      return;
    PaintContext context(dc, GetClientSize());
    // The canvas passes its id, so one painter can serve several canvases.
    painter_->Paint(GetId(), context);
  }

  Painter* painter_ = nullptr;
};

}  // namespace

wxWindow* MakeCanvas(wxWindow* parent, int id) { return new Canvas(parent, id); }

void SetCanvasPainter(wxWindow* canvas, Painter* painter, int width, int height) {
  // A window that MakeCanvas did not make is left alone.
  if (auto* area = dynamic_cast<Canvas*>(canvas))
    area->SetPainter(painter, width, height);
}

// A link needs a text: an empty one is shown as a blank.
static wxString LinkLabel(const std::string& text) {
  return TextToWx(text.empty() ? std::string(" ") : text);
}

wxWindow* MakeLink(wxWindow* parent, int id, const std::string& text) {
  const wxString label = LinkLabel(text);
  // The label doubles as the URL. WxDialog binds the link's click, so the link opens nothing of
  // its own.
  return new wxHyperlinkCtrl(parent, id, label, label, wxDefaultPosition, wxDefaultSize,
                             wxHL_ALIGN_LEFT | wxNO_BORDER);
}

void SetLinkText(wxHyperlinkCtrl* link, const std::string& text) {
  const wxString label = LinkLabel(text);
  link->SetLabel(label);
  // The URL is kept equal to the label, as in MakeLink.
  link->SetURL(label);
}
