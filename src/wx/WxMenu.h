/*
 * WxMenu is one Menu wrapper for either the menu bar or a single drop-down, working against the
 * WxMenuSet of its window. The wrapper keeps only raw pointers to framework objects and a
 * reference to the set. It owns nothing, so the menus and the set must outlive it. Wrappers for
 * drop-downs are created and held by the set's Wrap.
 */
#pragma once

#include <string>

#include "platform/Menu.h"

struct WxMenuSet;
class wxMenu;
class wxMenuBar;
class wxMenuItem;

// A drop-down menu (bar_ null) or the menu bar itself (menu_ null).
class WxMenu : public Menu {
 public:
  // The set is held by reference. The caller picks which of bar or menu is null, and that choice
  // decides the branch every method takes.
  WxMenu(wxMenuBar* bar, wxMenu* menu, WxMenuSet& set) : bar_(bar), menu_(menu), set_(set) {}

  void AppendItem(int commandId, const std::string& text, MenuEntryKind kind) override;
  void AppendSeparator() override;
  Menu* AppendDropDown(const std::string& text) override;
  int GetEntryCount() const override;
  bool GetEntryKind(int position, MenuEntryKind& kind) const override;
  int GetEntryId(int position) const override;
  std::string GetEntryText(int position) const override;
  bool SetEntryText(int position, const std::string& text) override;
  Menu* GetDropDown(int position) override;
  bool RemoveEntry(int position) override;
  bool SetRightJustified(int position) override;
  bool HasCommand(int commandId) const override { return FindItem(commandId) != nullptr; }
  bool SetCommandText(int commandId, const std::string& text) override;
  std::string GetCommandText(int commandId) const override;
  bool CheckCommand(int commandId, bool checked) override;
  bool IsCommandChecked(int commandId) const override;
  bool EnableCommand(int commandId, bool enable) override;
  bool IsCommandEnabled(int commandId) const override;
  bool RemoveCommand(int commandId) override;

 private:
  // Valid positions run from 0 to GetEntryCount() − 1. A negative position or one past the end
  // makes each method return its failure value.
  bool Inside(int position) const { return position >= 0 && position < GetEntryCount(); }
  wxMenuItem* ItemAt(int position) const;
  // The item (not a drop-down entry) with the id here or in a nested menu.
  wxMenuItem* FindItem(int commandId) const;

  wxMenuBar* bar_;
  wxMenu* menu_;
  WxMenuSet& set_;
};
