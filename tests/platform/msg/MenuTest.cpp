/*
 * Checks menus built from a static template: looking items up, changing their enabled state, and
 * tying that state to a window's update handler. The handler is consulted on two paths, once when
 * UpdateMenuCmdUI refreshes a menu and once when a WM_COMMAND message arrives. CommandWnd serves
 * both, with a set of disabled ids that steers the handler and a log of the commands that got
 * through.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/msg/Menu.h"
#include "platform/msg/Window.h"

namespace tessel::test {
namespace {

constexpr UINT kOpen = 100, kSave = 101, kQuit = 102, kHelp = 200;

const MenuTemplate& FileMenu() {
    // Static, because the tests pass its address to LoadMenu and it has to stay valid after this
    // function returns.
    static const MenuTemplate menu = {
        MenuPopup("File", {MenuCommand("Open", kOpen), MenuSeparator(), MenuCommand("Save", kSave),
                           MenuCommand("Quit", kQuit)}),
        MenuCommand("Help", kHelp),
    };
    return menu;
}

// A window whose update handler disables the ids in disabled and that records the commands it
// runs.
class CommandWnd : public CWnd {
public:
    CommandWnd() { CreateWnd(nullptr, "commands", RECT{0, 0, 10, 10}); }
    BOOL OnUpdateCmdUI(CCmdUI* pCmdUI) override {
        // FALSE means the window has no update handler for the id. kOpen and kHelp take this path,
        // so their state is left as it was.
        if (pCmdUI->m_nID != kSave && pCmdUI->m_nID != kQuit) return FALSE;
        pCmdUI->Enable(!disabled.count(pCmdUI->m_nID));
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // The id is the low word of wParam. lParam is logged too, so that a control's notification
        // can be told from a menu command.
        ran.push_back({LOWORD(static_cast<DWORD>(wParam)), lParam});
        return TRUE;
    }
    std::set<UINT> disabled;
    std::vector<std::pair<UINT, LPARAM>> ran;
};

TEST(Menu, LoadsItsResourceAndFindsItemsByPositionAndThroughThePopups) {
    CMenu menu;
    EXPECT_EQ(menu.GetMenuItemCount(), -1);
    EXPECT_FALSE(menu.LoadMenu(nullptr));
    ASSERT_TRUE(menu.LoadMenu(&FileMenu()));
    EXPECT_FALSE(menu.LoadMenu(&FileMenu()));  // one resource per menu
    ASSERT_EQ(menu.GetMenuItemCount(), 2);
    EXPECT_EQ(menu.GetMenuItemID(0), kNoMenuItem);  // the pop-up
    EXPECT_EQ(menu.GetMenuItemID(1), kHelp);
    EXPECT_EQ(menu.GetMenuItemID(2), kNoMenuItem);
    EXPECT_EQ(menu.GetMenuString(0, MF_BYPOSITION), "File");
    EXPECT_EQ(menu.GetMenuState(0, MF_BYPOSITION), MF_POPUP);
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(menu.GetSubMenu(1), nullptr);
    ASSERT_EQ(file->GetMenuItemCount(), 4);
    EXPECT_EQ(file->GetMenuItemID(1), 0u);  // the separator
    EXPECT_EQ(file->GetMenuState(1, MF_BYPOSITION), MF_SEPARATOR);
    // Lookup by command descends into the pop-ups, so the top-level menu finds an item that
    // belongs to "File".
    EXPECT_EQ(menu.GetMenuString(kSave, MF_BYCOMMAND), "Save");
    EXPECT_EQ(menu.GetMenuState(999, MF_BYCOMMAND), kNoMenuItem);

    // Enable states, by command through the pop-up and by position.
    EXPECT_EQ(menu.EnableMenuItem(kQuit, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(file->GetMenuState(3, MF_BYPOSITION), MF_GRAYED);
    // EnableMenuItem returns the state before the call, hence grayed here although the item is now
    // enabled.
    EXPECT_EQ(file->EnableMenuItem(3, MF_BYPOSITION | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(menu.GetMenuState(kQuit, MF_BYCOMMAND), MF_ENABLED);
    // MF_BYCOMMAND is zero, so leaving it out still means a search by id.
    EXPECT_EQ(menu.EnableMenuItem(999, MF_GRAYED), kNoMenuItem);

    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_FALSE(menu.DestroyMenu());
    EXPECT_EQ(menu.GetMenuItemCount(), -1);
    EXPECT_EQ(menu.GetMenuState(kSave, MF_BYCOMMAND), kNoMenuItem);
}

TEST(Menu, TheUpdatePassSetsEachCommandItemThroughItsHandler) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(&FileMenu()));
    CMenu& file = *menu.GetSubMenu(0);
    CommandWnd wnd;
    wnd.disabled = {kSave};
    UpdateMenuCmdUI(file, wnd);
    EXPECT_EQ(file.GetMenuState(kSave, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(file.GetMenuState(kQuit, MF_BYCOMMAND), MF_ENABLED);
    EXPECT_EQ(file.GetMenuState(kOpen, MF_BYCOMMAND), MF_ENABLED);  // no handler: left alone
    // The second pass swaps the disabled id, which shows that a pass also enables items again and
    // does not only gray them.
    wnd.disabled = {kQuit};
    UpdateMenuCmdUI(file, wnd);
    EXPECT_EQ(file.GetMenuState(kSave, MF_BYCOMMAND), MF_ENABLED);
    EXPECT_EQ(file.GetMenuState(kQuit, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_TRUE(wnd.ran.empty());
}

TEST(Menu, ACommandNotFromAControlIsDroppedWhileItsUpdateHandlerDisablesIt) {
    CommandWnd wnd;
    wnd.disabled = {kSave};
    for (UINT id : {kOpen, kSave, kQuit}) SendMessage(wnd.GetSafeHwnd(), WM_COMMAND, id, 0);
    // A control's notification is not checked; id 0 is no command.
    SendMessage(wnd.GetSafeHwnd(), WM_COMMAND, kSave, 7);
    SendMessage(wnd.GetSafeHwnd(), WM_COMMAND, 0, 0);
    // In order of arrival: kOpen runs because no handler objects, kQuit because its handler
    // enables it. The first kSave and id 0 leave no entry.
    const std::vector<std::pair<UINT, LPARAM>> expected = {{kOpen, 0}, {kQuit, 0}, {kSave, 7}};
    EXPECT_EQ(wnd.ran, expected);

    // The probe asks the handler directly. m_bEnableChanged separates "enabled by the handler"
    // from "never touched", which m_bEnabled alone cannot do.
    CTestCmdUI probe(kSave);
    EXPECT_TRUE(wnd.OnUpdateCmdUI(&probe));
    EXPECT_FALSE(probe.m_bEnabled);
    EXPECT_TRUE(probe.m_bEnableChanged);
    CTestCmdUI other(kOpen);
    EXPECT_FALSE(wnd.OnUpdateCmdUI(&other));
    EXPECT_TRUE(other.m_bEnabled);
    EXPECT_FALSE(other.m_bEnableChanged);
}

}  // namespace
}  // namespace tessel::test
