/*
 * Builds menus from templates and lets a window's update handler grey their items. Loading copies
 * the template into a tree in which each pop-up is a menu object of its own. One lookup serves the
 * text, state and enable calls. An update pass offers the commands to the window one by one, and
 * the handler's answer is written back to the same menu by position.
 */
#include "platform/msg/Menu.h"

#include "platform/msg/Window.h"

namespace {

constexpr UINT kEnableBits = MF_GRAYED | MF_DISABLED;

}  // namespace

MenuItemTemplate MenuCommand(const char* text, UINT id) { return MenuItemTemplate{CString(text), id, MF_STRING, {}}; }

MenuItemTemplate MenuSeparator() { return MenuItemTemplate{CString(), 0, MF_SEPARATOR, {}}; }

MenuItemTemplate MenuPopup(const char* text, std::vector<MenuItemTemplate> items) {
    return MenuItemTemplate{CString(text), 0, MF_POPUP, std::move(items)};
}

void CCmdUI::Enable(BOOL bOn) {
    m_bEnableChanged = TRUE;
    // By position, so that of two items sharing an id the one this object stands for is changed.
    if (m_pMenu) m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
}

BOOL CMenu::LoadMenu(const MenuTemplate* resource) {
    if (!resource || m_bLoaded) return FALSE;
    Build(*resource);
    return TRUE;
}

void CMenu::Build(const MenuTemplate& items) {
    // Set here and not in LoadMenu, because pop-ups are built directly and must count as loaded
    // too; otherwise their item count would be -1.
    m_bLoaded = true;
    m_items.clear();
    for (const MenuItemTemplate& t : items) {
        Item item{t.text, t.id, t.flags & (kEnableBits | MF_POPUP | MF_SEPARATOR), nullptr};
        if (t.flags & MF_POPUP) {
            item.id = 0;
            item.popup = std::make_unique<CMenu>();
            item.popup->Build(t.items);
        }
        m_items.push_back(std::move(item));
    }
}

BOOL CMenu::DestroyMenu() {
    if (!m_bLoaded) return FALSE;
    m_items.clear();
    m_bLoaded = false;
    return TRUE;
}

int CMenu::GetMenuItemCount() const { return m_bLoaded ? static_cast<int>(m_items.size()) : -1; }

UINT CMenu::GetMenuItemID(int pos) const {
    if (pos < 0 || pos >= static_cast<int>(m_items.size()) || m_items[static_cast<size_t>(pos)].popup) return kNoMenuItem;
    return m_items[static_cast<size_t>(pos)].id;
}

CMenu* CMenu::GetSubMenu(int pos) const {
    if (pos < 0 || pos >= static_cast<int>(m_items.size())) return nullptr;
    return m_items[static_cast<size_t>(pos)].popup.get();
}

const CMenu::Item* CMenu::Find(UINT item, UINT flags) const {
    // A position refers to this menu's own items, pop-ups included. A command id is searched depth
    // first and the first match wins, so a later item with the same id is not reached; a pop-up
    // itself is never the match.
    if (flags & MF_BYPOSITION) return item < m_items.size() ? &m_items[item] : nullptr;
    for (const Item& i : m_items) {
        if (i.popup) {
            if (const Item* found = i.popup->Find(item, flags)) return found;
        } else if (!(i.flags & MF_SEPARATOR) && i.id == item) {
            return &i;
        }
    }
    return nullptr;
}

CMenu::Item* CMenu::Find(UINT item, UINT flags) {
    return const_cast<Item*>(static_cast<const CMenu*>(this)->Find(item, flags));
}

CString CMenu::GetMenuString(UINT item, UINT flags) const {
    const Item* i = Find(item, flags);
    return i ? i->text : CString();
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
    const Item* i = Find(item, flags);
    return i ? i->flags : kNoMenuItem;
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags) {
    Item* i = Find(item, flags);
    if (!i) return kNoMenuItem;
    const UINT old = i->flags & kEnableBits;
    // Both bits are cleared before the requested ones are set: a greyed item (1) given MF_ENABLED
    // (0) ends at 0 and the call returns 1. The mask keeps MF_BYPOSITION out of the stored flags
    // and leaves MF_POPUP and MF_SEPARATOR as they were.
    i->flags = (i->flags & ~kEnableBits) | (flags & kEnableBits);
    return old;
}

void UpdateMenuCmdUI(CMenu& menu, CWnd& target) {
    const int count = menu.GetMenuItemCount();
    for (int pos = 0; pos < count; ++pos) {
        const UINT id = menu.GetMenuItemID(pos);
        if (id == 0 || id == kNoMenuItem) continue;
        CCmdUI state(id);
        state.m_pMenu = &menu;
        state.m_nIndex = static_cast<UINT>(pos);
        target.OnUpdateCmdUI(&state);
    }
}
