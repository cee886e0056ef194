#pragma once
// Menus as data: a menu resource is a template of items (command items, separators and pop-ups
// that hold items of their own), loaded into a CMenu that keeps each item's enable state. No
// backend draws a menu; a menu loaded here is looked at and updated, and its commands reach a
// window as WM_COMMAND like any other.
#include <memory>
#include <vector>

#include "platform/core/CString.h"
#include "platform/msg/CmdUI.h"

class CWnd;

// Item flags (as MF_* of the old API). MF_BYPOSITION selects an item by its index, otherwise
// (MF_BYCOMMAND) by its command id, searched through the pop-ups too.
enum : UINT {
    MF_STRING = 0x0000,
    MF_ENABLED = 0x0000,
    MF_BYCOMMAND = 0x0000,
    MF_GRAYED = 0x0001,
    MF_DISABLED = 0x0002,
    MF_POPUP = 0x0010,
    MF_BYPOSITION = 0x0400,
    MF_SEPARATOR = 0x0800,
};
// What EnableMenuItem and GetMenuState give for an item that is not there.
constexpr UINT kNoMenuItem = 0xFFFFFFFFu;

// One item of a menu resource: a command (text, id), a separator (MF_SEPARATOR) or a pop-up
// (MF_POPUP, with its items).
struct MenuItemTemplate {
    CString text;  // Shift-JIS
    UINT id = 0;
    UINT flags = MF_STRING;
    std::vector<MenuItemTemplate> items;
};
using MenuTemplate = std::vector<MenuItemTemplate>;

MenuItemTemplate MenuCommand(const char* text, UINT id);
MenuItemTemplate MenuSeparator();
MenuItemTemplate MenuPopup(const char* text, std::vector<MenuItemTemplate> items);

class CMenu {
public:
    CMenu() = default;
    ~CMenu() { DestroyMenu(); }
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // Builds the menu from a resource; FALSE for a null resource or when a menu is already held.
    BOOL LoadMenu(const MenuTemplate* resource);
    // Frees the menu and its pop-ups; FALSE when none was held.
    BOOL DestroyMenu();
    bool IsLoaded() const { return m_bLoaded; }

    // -1 without a menu.
    int GetMenuItemCount() const;
    // The command id at pos; 0 for a separator, kNoMenuItem for a pop-up or a bad position.
    UINT GetMenuItemID(int pos) const;
    // The pop-up at pos, or null.
    CMenu* GetSubMenu(int pos) const;
    // The item's text (empty when it is not there).
    CString GetMenuString(UINT item, UINT flags) const;
    // The item's flags (MF_GRAYED, MF_DISABLED, MF_SEPARATOR, MF_POPUP), kNoMenuItem when it is
    // not there.
    UINT GetMenuState(UINT item, UINT flags) const;
    // Sets MF_GRAYED and MF_DISABLED of the item from flags; returns its previous MF_GRAYED |
    // MF_DISABLED bits, kNoMenuItem when it is not there.
    UINT EnableMenuItem(UINT item, UINT flags);

private:
    struct Item {
        CString text;
        UINT id = 0;
        UINT flags = 0;
        std::unique_ptr<CMenu> popup;
    };
    void Build(const MenuTemplate& items);
    Item* Find(UINT item, UINT flags);
    const Item* Find(UINT item, UINT flags) const;

    bool m_bLoaded = false;
    std::vector<Item> m_items;
};

// Runs the update handler of target for every command item of menu (not the pop-ups' items)
// through a command-UI object that stands for the item: what happens before a pop-up opens.
void UpdateMenuCmdUI(CMenu& menu, CWnd& target);
