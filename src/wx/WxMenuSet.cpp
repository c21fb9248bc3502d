/*
 * WxMenuSet keeps two-way maps between program command ids and ids reserved from the framework,
 * plus one wrapper per wxMenu. Menus made by MakeMenu route a chosen item back through these maps
 * to deliver.
 */
#include "wx/WxMenuSet.h"

#include <wx/menu.h>
#include <wx/window.h>

#include "wx/WxMenu.h"
#include "wx/WxStrings.h"

WxMenuSet::WxMenuSet(const int& page, std::function<void(int)> send)
    : codePage(page), deliver(std::move(send)) {}

WxMenuSet::~WxMenuSet() {
  // NewControlId reserves each id, so the destructor releases every id this set handed out.
  for (const auto& [command, id] : frameworkIds)
    wxWindow::UnreserveControlId(id);
}

int WxMenuSet::FrameworkId(int commandId) {
  const auto found = frameworkIds.find(commandId);
  if (found != frameworkIds.end())
    return found->second;
  const int id = wxWindow::NewControlId();
  // Both maps are filled together and stay inverse to each other; CommandId relies on that.
  frameworkIds[commandId] = id;
  commandIds[id] = commandId;
  return id;
}

int WxMenuSet::FindFrameworkId(int commandId) const {
  const auto found = frameworkIds.find(commandId);
  return found != frameworkIds.end() ? found->second : wxID_NONE;
}

int WxMenuSet::CommandId(int frameworkId) const {
  const auto found = commandIds.find(frameworkId);
  return found != commandIds.end() ? found->second : 0;
}

wxString WxMenuSet::Text(const std::string& text) const { return UiText(text, codePage); }

Menu* WxMenuSet::Wrap(wxMenu* menu) {
  if (menu == nullptr)
    return nullptr;
  // operator[] makes an empty slot on first lookup. Wrapping the same wxMenu again therefore
  // returns the same wrapper.
  std::unique_ptr<WxMenu>& wrapper = wrappers[menu];
  if (wrapper == nullptr)
    wrapper = std::make_unique<WxMenu>(nullptr, menu, *this);
  return wrapper.get();
}

void WxMenuSet::Forget(wxMenu* menu) {
  if (menu == nullptr)
    return;
  for (const wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSubMenu())
      Forget(item->GetSubMenu());
  }
  wrappers.erase(menu);
}

wxMenu* WxMenuSet::MakeMenu() {
  auto* menu = new wxMenu();
  // A chosen item is handled by the menu that holds it, so each menu passes its own on.
  // The menus go with the window, which the framework destroys after this set is gone.
  const std::weak_ptr<WxMenuSet> set = weak_from_this();
  menu->Bind(wxEVT_MENU, [set](wxCommandEvent& event) {
    const std::shared_ptr<WxMenuSet> alive = set.lock();
    if (alive == nullptr)
      return;
    if (const int command = alive->CommandId(event.GetId()))
      alive->deliver(command);
  });
  return menu;
}
