#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

class Menu;
class WxMenu;
class wxMenu;
class wxString;

// The menus of one window's menu bar: wrappers made on demand, the code page of their texts
// and the way a chosen item reaches the window.
struct WxMenuSet : std::enable_shared_from_this<WxMenuSet> {
  WxMenuSet(const int& page, std::function<void(int)> send);
  ~WxMenuSet();
  WxMenuSet(const WxMenuSet&) = delete;  // the menus' handlers reach this very set
  WxMenuSet& operator=(const WxMenuSet&) = delete;

  const int& codePage;
  std::function<void(int)> deliver;
  std::map<wxMenu*, std::unique_ptr<WxMenu>> wrappers;
  // The framework takes item ids below 0x7FFF, the program's command ids go above: each
  // command gets an id of the framework's own.
  std::map<int, int> frameworkIds;
  std::map<int, int> commandIds;

  // The framework's id of a command, made on first use.
  int FrameworkId(int commandId);
  // The framework's id of a command that has one; wxID_NONE otherwise.
  int FindFrameworkId(int commandId) const;
  int CommandId(int frameworkId) const;

  wxString Text(const std::string& text) const;
  Menu* Wrap(wxMenu* menu);
  // A menu about to be deleted, with the menus nested in it.
  void Forget(wxMenu* menu);
  // A new menu: its chosen items go to the window.
  wxMenu* MakeMenu();
};
