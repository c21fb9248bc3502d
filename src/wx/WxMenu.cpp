/*
 * WxMenu puts the platform's Menu interface over either a whole wxMenuBar or one wxMenu, and
 * WxMenuSet does the bookkeeping. Positions index the bar's drop-downs or the menu's own items.
 * Command ids reach the framework only through the set: FrameworkId makes an id when an item is
 * appended, and lookups use FindFrameworkId, so a command that was never appended is not found.
 * New drop-downs come from the set's MakeMenu and are handed back as wrappers the set owns.
 * Removing an entry tells the set to Forget those wrappers before the framework deletes the menus.
 */
#include "wx/WxMenu.h"

#include <dlfcn.h>

#include <wx/menu.h>

#include "wx/WxMenuSet.h"
#include "wx/WxStrings.h"

void WxMenu::AppendItem(int commandId, const std::string& text, MenuEntryKind kind) {
  if (menu_ == nullptr)
    return;  // the bar holds drop-down entries only
  // The same command appended twice gets the id it already has, so both items carry one framework
  // id.
  const int id = set_.FrameworkId(commandId);
  if (kind == MenuEntryKind::CheckItem)
    menu_->AppendCheckItem(id, set_.Text(text));
  else
    menu_->Append(id, set_.Text(text));
}

void WxMenu::AppendSeparator() {
  if (menu_ != nullptr)
    menu_->AppendSeparator();
}

Menu* WxMenu::AppendDropDown(const std::string& text) {
  // MakeMenu binds the handler that sends chosen items to the window. Under a bar the new menu
  // becomes a top-level entry; under a menu it becomes a nested submenu.
  wxMenu* dropDown = set_.MakeMenu();
  if (bar_ != nullptr)
    bar_->Append(dropDown, set_.Text(text));
  else
    menu_->AppendSubMenu(dropDown, set_.Text(text));
  return set_.Wrap(dropDown);
}

int WxMenu::GetEntryCount() const {
  // Exactly one of bar_ and menu_ must be non-null; the other branch dereferences its pointer
  // without checking.
  return static_cast<int>(bar_ != nullptr ? bar_->GetMenuCount() : menu_->GetMenuItemCount());
}

bool WxMenu::GetEntryKind(int position, MenuEntryKind& kind) const {
  if (!Inside(position))
    return false;
  if (bar_ != nullptr) {
    kind = MenuEntryKind::DropDown;
    return true;
  }
  const wxMenuItem* item = ItemAt(position);
  // Separator is tested first and submenu before checkable. A nested menu entry therefore reads as
  // DropDown, and only plain items can read as CheckItem.
  kind = item->IsSeparator()   ? MenuEntryKind::Separator
         : item->IsSubMenu()   ? MenuEntryKind::DropDown
         : item->IsCheckable() ? MenuEntryKind::CheckItem
                               : MenuEntryKind::Item;
  return true;
}

int WxMenu::GetEntryId(int position) const {
  if (bar_ != nullptr || !Inside(position))
    return 0;
  const wxMenuItem* item = ItemAt(position);
  // Returns 0 for bar entries, separators and submenus. It also returns 0 for an item whose
  // framework id the set did not hand out, because CommandId gives 0 for unknown ids.
  return item->IsSeparator() || item->IsSubMenu() ? 0 : set_.CommandId(item->GetId());
}

std::string WxMenu::GetEntryText(int position) const {
  if (!Inside(position))
    return {};
  if (bar_ != nullptr)
    return FromWx(bar_->GetMenuLabel(static_cast<size_t>(position)));
  const wxMenuItem* item = ItemAt(position);
  return item->IsSeparator() ? std::string() : FromWx(item->GetItemLabel());
}

bool WxMenu::SetEntryText(int position, const std::string& text) {
  if (!Inside(position))
    return false;
  if (bar_ != nullptr) {
    bar_->SetMenuLabel(static_cast<size_t>(position), set_.Text(text));
    return true;
  }
  wxMenuItem* item = ItemAt(position);
  if (item->IsSeparator())
    return false;
  item->SetItemLabel(set_.Text(text));
  return true;
}

Menu* WxMenu::GetDropDown(int position) {
  if (!Inside(position))
    return nullptr;
  if (bar_ != nullptr)
    return set_.Wrap(bar_->GetMenu(static_cast<size_t>(position)));
  wxMenuItem* item = ItemAt(position);
  return item->IsSubMenu() ? set_.Wrap(item->GetSubMenu()) : nullptr;
}

bool WxMenu::RemoveEntry(int position) {
  if (!Inside(position))
    return false;
  if (bar_ != nullptr) {
    // Forget walks the removed menu's items to drop its nested wrappers, so it has to run after
    // Remove and before the delete frees those items.
    wxMenu* removed = bar_->Remove(static_cast<size_t>(position));
    set_.Forget(removed);
    delete removed;
    return true;
  }
  wxMenuItem* item = ItemAt(position);
  // Destroy frees the submenu along with the item, so its wrappers are forgotten first while the
  // submenu can still be walked.
  if (item->IsSubMenu())
    set_.Forget(item->GetSubMenu());
  menu_->Destroy(item);
  return true;
}

bool WxMenu::SetCommandText(int commandId, const std::string& text) {
  wxMenuItem* item = FindItem(commandId);
  if (item == nullptr)
    return false;
  item->SetItemLabel(set_.Text(text));
  return true;
}

std::string WxMenu::GetCommandText(int commandId) const {
  const wxMenuItem* item = FindItem(commandId);
  return item != nullptr ? FromWx(item->GetItemLabel()) : std::string();
}

bool WxMenu::CheckCommand(int commandId, bool checked) {
  wxMenuItem* item = FindItem(commandId);
  if (item == nullptr || !item->IsCheckable())
    return false;
  item->Check(checked);
  return true;
}

bool WxMenu::IsCommandChecked(int commandId) const {
  const wxMenuItem* item = FindItem(commandId);
  return item != nullptr && item->IsCheckable() && item->IsChecked();
}

bool WxMenu::EnableCommand(int commandId, bool enable) {
  wxMenuItem* item = FindItem(commandId);
  if (item == nullptr)
    return false;
  item->Enable(enable);
  return true;
}

bool WxMenu::IsCommandEnabled(int commandId) const {
  const wxMenuItem* item = FindItem(commandId);
  return item != nullptr && item->IsEnabled();
}

bool WxMenu::RemoveCommand(int commandId) {
  const int id = set_.FindFrameworkId(commandId);
  if (id == wxID_NONE)
    return false;
  wxMenu* owner = nullptr;
  // The item may sit in a nested menu, and owner is the menu that actually holds it; Destroy is
  // called on that menu rather than on menu_.
  wxMenuItem* item = bar_ != nullptr ? bar_->FindItem(id, &owner) : menu_->FindItem(id, &owner);
  if (item == nullptr || owner == nullptr || item->IsSubMenu())
    return false;
  owner->Destroy(item);
  return true;
}

wxMenuItem* WxMenu::ItemAt(int position) const {
  // Callers check Inside first; this is only reached when menu_ is non-null.
  return menu_->FindItemByPosition(static_cast<size_t>(position));
}

wxMenuItem* WxMenu::FindItem(int commandId) const {
  const int id = set_.FindFrameworkId(commandId);
  if (id == wxID_NONE)
    return nullptr;
  wxMenuItem* item = bar_ != nullptr ? bar_->FindItem(id) : menu_->FindItem(id);
  // Drop-down entries and separators are not treated as commands, so every command operation
  // returns false or empty for them.
  return item != nullptr && !item->IsSubMenu() && !item->IsSeparator() ? item : nullptr;
}


// The toolkit's menu bar packs its entries from the left; its own right-justify flag, looked
// up in the libraries the framework loaded, moves an entry to the right end. Where the flag is
// not there the entry stays last on the bar.
bool WxMenu::SetRightJustified(int position) {
  // Works only on bar entries. It is resolved at run time, so if the GTK function is not loaded
  // the call returns false and changes nothing.
  if (bar_ == nullptr || !Inside(position))
    return false;
  using SetRight = void (*)(void*, int);
  auto setRight =
      reinterpret_cast<SetRight>(dlsym(RTLD_DEFAULT, "gtk_menu_item_set_right_justified"));
  wxMenu* menu = bar_->GetMenu(static_cast<size_t>(position));
  if (setRight == nullptr || menu == nullptr || menu->m_owner == nullptr)
    return false;
  // The drop-down's m_owner handle is what the toolkit call receives; the call returns false when
  // that handle is null.
  setRight(menu->m_owner, 1);
  return true;
}
