#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DesktopPlatform.h"

class SettingsStore;

// The platform of the real program: its dialogs are windows of the toolkit, its questions the
// toolkit's boxes and choosers, its operating system this desktop's.
class WxPlatform : public DesktopPlatform {
 public:
  explicit WxPlatform(SettingsStore& settings) : settings_(settings) {}

  std::unique_ptr<DialogWindow> CreateDialog(const DialogTemplate& dialog,
                                             DialogWindow* parent) override;
  std::unique_ptr<PropertySheetWindow> CreatePropertySheet(const DialogTemplate& sheet,
                                                           DialogWindow* parent) override;
  WindowRect GetWorkArea() const override;
  void SetWaitCursor(bool on) override;
  void PaintWindows() override;
  int ShowMessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                     MessageButtons buttons) override;
  bool ChooseFiles(const FileChooserRequest& request, std::vector<std::string>& paths) override;
  bool ChooseFolder(const std::string& title, std::string& folder) override;
  // The toolkit's chooser lists the fonts installed on this system.
  bool ChooseFont(FontChoice& font) override;
  bool ChooseColour(unsigned& colour) override;
  bool SetClipboardText(const std::string& text) override;
  bool StartProcess(const std::string& program, const std::string& argument,
                    int& errorCode) override;
  bool ShellOpen(const std::string& target) override;
  std::string ExpandEnvironment(const std::string& text) const override;
  // The desktop's MIME database: an extension's MIME type is its file type, whose one verb
  // is "open" (its default application).
  bool FindFileType(const std::string& extension, std::string& fileType) const override;
  std::string FindFileTypeCommand(const std::string& fileType,
                                  const std::string& verb) const override;
  DdeResult DdeRequest(const std::string&, const std::string&, const std::string&, int,
                       int& error) override;
  std::string ModuleFileName() const override;
  bool FileExists(const std::string& path) const override;
  std::int64_t Milliseconds() const override;
  // KELVANE_NONINTERACTIVE=1: the boxes are answered with their default buttons.
  bool IsUnattended() const override;
  SettingsStore& Settings() override { return settings_; }
  void SetInterfaceCodePage(int codePage) override { codePage_ = codePage; }
  int GetInterfaceCodePage() const override { return codePage_; }

 private:
  SettingsStore& settings_;
  int codePage_ = kCodePageWesternEurope;
};
