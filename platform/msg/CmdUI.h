#pragma once
// The command-UI object an update handler receives: it names one command and, when it stands
// for a menu item, enables or disables that item. A command that does not come from a control
// (a menu, an accelerator or a posted WM_COMMAND with lParam 0) is first offered to its window's
// update handler on a test object; a command the handler disables is not run.
#include "platform/core/Types.h"

class CMenu;

class CCmdUI {
public:
    explicit CCmdUI(UINT id = 0) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    // Enables or disables the command: on a menu item, the item's state (MF_GRAYED).
    virtual void Enable(BOOL bOn = TRUE);

    UINT m_nID;
    // The menu and the position of the item this object stands for (null: no menu).
    CMenu* m_pMenu = nullptr;
    UINT m_nIndex = 0;
    // Whether a handler called Enable.
    BOOL m_bEnableChanged = FALSE;
};

// Records the handler's answer instead of acting on a menu.
class CTestCmdUI : public CCmdUI {
public:
    explicit CTestCmdUI(UINT id = 0) : CCmdUI(id) {}
    void Enable(BOOL bOn = TRUE) override {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }

    BOOL m_bEnabled = TRUE;
};
