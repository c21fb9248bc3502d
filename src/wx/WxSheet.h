#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/gdicmn.h>

#include "platform/PropertySheetWindow.h"
#include "wx/WxDialog.h"

class wxNotebook;
class wxWindow;

// The sheet's template gives the closing row; the tabs sit above it. Page changes are
// delivered to the pages as PageDeactivate (which may veto) and PageActivate, whether the
// user or the program changes the tab.
class WxSheet : public PropertySheetWindow {
 public:
  WxSheet(const DialogTemplate& sheet, wxWindow* parent, const int& codePage);
  ~WxSheet() override;

  int GetTemplateId() const override { return frame_->GetTemplateId(); }
  void SetEventHandler(DialogEventHandler* handler) override { frame_->SetEventHandler(handler); }
  void Show(bool show) override;
  bool IsShown() const override { return frame_->IsShown(); }
  void BringToTop() override { frame_->BringToTop(); }
  void SetTitle(const std::string& title) override { frame_->SetTitle(title); }
  std::string GetTitle() const override { return frame_->GetTitle(); }
  WindowRect GetRect() const override { return frame_->GetRect(); }
  void Move(int left, int top) override { frame_->Move(left, top); }
  void RepaintNow() override { frame_->RepaintNow(); }
  int RunModal() override { return frame_->RunModal(); }
  void EndModal(int code) override { frame_->EndModal(code); }
  bool HasControl(int id) const override { return frame_->HasControl(id); }
  void SetText(int id, const std::string& text) override { frame_->SetText(id, text); }
  std::string GetText(int id) const override { return frame_->GetText(id); }
  void SetCheck(int id, int state) override { frame_->SetCheck(id, state); }
  int GetCheck(int id) const override { return frame_->GetCheck(id); }
  void Enable(int id, bool enable) override { frame_->Enable(id, enable); }
  bool IsEnabled(int id) const override { return frame_->IsEnabled(id); }
  void ShowControl(int id, bool show) override { frame_->ShowControl(id, show); }
  bool IsControlShown(int id) const override { return frame_->IsControlShown(id); }
  void SetFocus(int id) override { frame_->SetFocus(id); }
  bool CanScrollVertically(int id) const override { return frame_->CanScrollVertically(id); }
  void ScrollToEnd(int id) override { frame_->ScrollToEnd(id); }
  void AppendText(int id, const std::string& text) override { frame_->AppendText(id, text); }
  int GetItemCount(int id) const override { return frame_->GetItemCount(id); }
  std::string GetItemText(int id, int index) const override {
    return frame_->GetItemText(id, index);
  }
  void ClearItems(int id) override { frame_->ClearItems(id); }
  void AddItem(int id, const std::string& text) override { frame_->AddItem(id, text); }
  void InsertItem(int id, int index, const std::string& text) override {
    frame_->InsertItem(id, index, text);
  }
  void DeleteItem(int id, int index) override { frame_->DeleteItem(id, index); }
  int GetSelection(int id) const override { return frame_->GetSelection(id); }
  void SetSelection(int id, int index) override { frame_->SetSelection(id, index); }
  void SetRange(int id, int low, int high) override { frame_->SetRange(id, low, high); }
  void SetValue(int id, int value) override { frame_->SetValue(id, value); }
  int GetValue(int id) const override { return frame_->GetValue(id); }
  void AcceptDroppedFiles(bool accept) override { frame_->AcceptDroppedFiles(accept); }
  void CreateToolTipControl() override { frame_->CreateToolTipControl(); }
  bool HasToolTipControl() const override { return frame_->HasToolTipControl(); }
  void AddTool(int id) override { frame_->AddTool(id); }
  void SetToolText(int id, const std::string& text) override { frame_->SetToolText(id, text); }
  bool HasTool(int id) const override { return frame_->HasTool(id); }
  std::string GetToolText(int id) const override { return frame_->GetToolText(id); }
  void RemoveTool(int id) override { frame_->RemoveTool(id); }
  int ToolCount() const override { return frame_->ToolCount(); }
  void SetPainter(int id, Painter* painter, int width, int height) override {
    frame_->SetPainter(id, painter, width, height);
  }
  void Invalidate(int id) override { frame_->Invalidate(id); }
  Menu& CreateMenuBar() override { return frame_->CreateMenuBar(); }
  Menu* GetMenuBar() override { return frame_->GetMenuBar(); }
  void RedrawMenuBar() override { frame_->RedrawMenuBar(); }
  void SetColours(int id, unsigned background, unsigned text) override {
    frame_->SetColours(id, background, text);
  }

  DialogWindow& AddPage(const DialogTemplate& page, const std::string& caption) override;
  int GetPageCount() const override { return static_cast<int>(pages_.size()); }
  DialogWindow* GetPage(int index) override {
    return index >= 0 && index < GetPageCount() ? pages_[static_cast<std::size_t>(index)].get()
                                                : nullptr;
  }
  std::string GetPageCaption(int index) const override;
  void SetPageCaption(int index, const std::string& caption) override;
  int GetActivePage() const override { return active_; }
  bool SetActivePage(int index) override;

 private:
  bool AskPage(int index, DialogEvent event);
  // A page takes its texts as it is activated: it and the sheet are laid out again before
  // the page is seen.
  void RefitPage(int index) {
    if (index < 0 || index >= GetPageCount())
      return;
    pages_[static_cast<std::size_t>(index)]->RefitIfChanged();
    frame_->RefitIfChanged();
  }
  void FitTabs();
  // Each page in turn brought to the front for the gallery: the sheet's picture as
  // page-<page id>.png and the page's controls as page-<page id>.txt; the sheet's own
  // controls as dialog-<sheet id>.txt.
  void AddPagesToGallery();
  // The room a tab takes beside its caption.
  static constexpr int kTabPadding = 36;
  // The widest row of tabs kept all in view: with the sheet's margins and frame, a screen
  // 1024 wide holds it.
  static constexpr int kWidestTabs = 980;

  const int& codePage_;
  std::unique_ptr<WxDialog> frame_;
  wxNotebook* tabs_;
  std::vector<std::unique_ptr<WxDialog>> pages_;
  int active_ = -1;
  // Set while the program itself changes the tab.
  bool changing_ = false;
  // The room the largest page needs, tabs included.
  wxSize pageRoom_{0, 0};
  std::shared_ptr<WxSheet*> self_ = std::make_shared<WxSheet*>(this);
};
