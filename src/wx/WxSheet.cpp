#include "wx/WxSheet.h"

#include <algorithm>

#include <wx/notebook.h>
#include <wx/sizer.h>

#include "wx/WxScreen.h"
#include "wx/WxSheetPage.h"
#include "wx/WxStrings.h"

WxSheet::WxSheet(const DialogTemplate& sheet, wxWindow* parent, const int& codePage)
    : codePage_(codePage), frame_(std::make_unique<WxDialog>(sheet, parent, codePage)) {
  wxWindow* window = frame_->GetWxWindow();
  tabs_ = new wxNotebook(window, wxID_ANY);
  const int gap = window->FromDIP(6);
  window->GetSizer()->Insert(0, tabs_, 1, wxEXPAND | wxALL, gap);
  const std::shared_ptr<WxSheet*> self = self_;
  frame_->SetKeysChangedHandler([self] {
    if (WxSheet* sheet = *self) {
      for (const std::unique_ptr<WxDialog>& page : sheet->pages_)
        page->SetKeyFrame(sheet->frame_.get());
    }
  });
  // Ctrl+PageDown and Ctrl+PageUp change the page wherever the focus is, as this desktop's
  // notebooks do; Ctrl+Tab and Ctrl+Shift+Tab do the same in every sheet, rather than move
  // the focus to whatever the toolkit finds next.
  window->Bind(wxEVT_CHAR_HOOK, [self](wxKeyEvent& event) {
    WxSheet* sheet = *self;
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    const bool pageKey = (key == WXK_PAGEDOWN || key == WXK_PAGEUP || key == WXK_NUMPAD_PAGEDOWN ||
                          key == WXK_NUMPAD_PAGEUP) &&
                         modifiers == wxMOD_CONTROL;
    const bool tabKey =
        key == WXK_TAB && (modifiers == wxMOD_CONTROL || modifiers == (wxMOD_CONTROL | wxMOD_SHIFT));
    if (sheet == nullptr || (!pageKey && !tabKey) || sheet->tabs_->GetPageCount() < 2) {
      event.Skip();
      return;
    }
    const bool forward = pageKey ? (key == WXK_PAGEDOWN || key == WXK_NUMPAD_PAGEDOWN)
                                 : (modifiers & wxMOD_SHIFT) == 0;
    sheet->tabs_->AdvanceSelection(forward);
  });
  tabs_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [self](wxBookCtrlEvent& event) {
    WxSheet* sheet = *self;
    if (sheet == nullptr || sheet->changing_)
      return;
    if (!sheet->AskPage(sheet->active_, DialogEvent::PageDeactivate))
      event.Veto();
  });
  tabs_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [self](wxBookCtrlEvent& event) {
    WxSheet* sheet = *self;
    if (sheet == nullptr || sheet->changing_)
      return;
    sheet->active_ = event.GetSelection();
    (void)sheet->AskPage(sheet->active_, DialogEvent::PageActivate);
    sheet->RefitPage(sheet->active_);
  });
}

WxSheet::~WxSheet() {
  *self_ = nullptr;
  // The page objects go before the window whose tabs own their panels.
  pages_.clear();
  frame_.reset();
}

bool WxSheet::AskPage(int index, DialogEvent event) {
  DialogWindow* page = GetPage(index);
  if (page == nullptr)
    return true;
  return static_cast<WxSheetPage*>(page)->AskHandler(event);
}

DialogWindow& WxSheet::AddPage(const DialogTemplate& page, const std::string& caption) {
  auto window = std::make_unique<WxSheetPage>(page, tabs_, codePage_);
  window->SetKeyFrame(frame_.get());
  // The tabs grow to hold the page before they lay it out: a page squeezed into less room
  // than its controls need upsets the toolkit.
  pageRoom_.IncTo(tabs_->CalcSizeFromPage(window->GetWxWindow()->GetBestSize()));
  FitTabs();
  // A page whose captions change (a language) may need more room than the tabs give.
  const std::shared_ptr<WxSheet*> self = self_;
  wxWindow* panel = window->GetWxWindow();
  window->SetRefitHandler([self, panel] {
    if (WxSheet* sheet = *self) {
      sheet->pageRoom_.IncTo(sheet->tabs_->CalcSizeFromPage(panel->GetBestSize()));
      sheet->FitTabs();
    }
  });
  changing_ = true;
  tabs_->AddPage(window->GetWxWindow(), UiText(caption, codePage_), false);
  changing_ = false;
  pages_.push_back(std::move(window));
  FitTabs();
  return *pages_.back();
}

void WxSheet::FitTabs() {
  // Every tab in view (the tabs scroll instead of showing all when they are wider than the
  // pages), as long as the sheet still fits a small screen; beyond that the tabs scroll.
  wxWindow* frame = frame_->GetWxWindow();
  int width = 0;
  for (std::size_t i = 0; i < tabs_->GetPageCount(); ++i)
    width += frame->GetTextExtent(tabs_->GetPageText(i)).x + frame->FromDIP(kTabPadding);
  width = std::min(width, frame->FromDIP(kWidestTabs));
  tabs_->SetMinSize(wxSize(std::max(width, pageRoom_.x), pageRoom_.y));
  frame->GetSizer()->SetSizeHints(frame);
}

std::string WxSheet::GetPageCaption(int index) const {
  if (index < 0 || index >= static_cast<int>(tabs_->GetPageCount()))
    return {};
  return FromWx(tabs_->GetPageText(static_cast<std::size_t>(index)));
}

void WxSheet::SetPageCaption(int index, const std::string& caption) {
  if (index < 0 || index >= static_cast<int>(tabs_->GetPageCount()))
    return;
  tabs_->SetPageText(static_cast<std::size_t>(index), UiText(caption, codePage_));
  FitTabs();
}

bool WxSheet::SetActivePage(int index) {
  if (GetPage(index) == nullptr)
    return false;
  if (index == active_)
    return true;
  if (!AskPage(active_, DialogEvent::PageDeactivate))
    return false;
  changing_ = true;
  (void)tabs_->ChangeSelection(static_cast<std::size_t>(index));
  changing_ = false;
  active_ = index;
  (void)AskPage(active_, DialogEvent::PageActivate);
  RefitPage(active_);
  return true;
}

void WxSheet::Show(bool show) {
  if (show && active_ < 0 && !pages_.empty())
    (void)SetActivePage(0);
  if (show) {
    for (const std::unique_ptr<WxDialog>& page : pages_)
      page->RefitIfChanged();
  }
  frame_->Show(show);
  if (show && GalleryWanted())
    AddPagesToGallery();
}

void WxSheet::AddPagesToGallery() {
  frame_->WriteInspection(
      GalleryPath("dialog-" + std::to_string(GetTemplateId()), ".txt").c_str());
  const int shown = active_;
  for (int i = 0; i < GetPageCount(); ++i) {
    if (!SetActivePage(i))
      continue;
    WxDialog& page = *pages_[static_cast<std::size_t>(i)];
    const std::string name = "page-" + std::to_string(page.GetTemplateId());
    // The window is on the screen already once the first page is taken.
    frame_->SavePicture(GalleryPath(name, ".png").c_str(), i == 0 ? 20 : 6);
    page.WriteInspection(GalleryPath(name, ".txt").c_str());
  }
  (void)SetActivePage(shown);
}
