/*
 * Carries a window through its life and dispatches its messages. CreateWnd registers the object
 * and sends WM_CREATE through the virtual WindowProc; DestroyWindow sends WM_DESTROY, takes the
 * children down and gives up the handle. WindowProc unpacks the parameters and calls the handler
 * for the message, filtering out disabled commands and outdated timer ticks on the way.
 */
#include "platform/msg/Window.h"

#include "platform/msg/WindowRegistry.h"
#include "platform/msg/WindowTimers.h"

CWnd::CWnd() = default;

// Deleting a window that still has its handle sends no WM_DESTROY and leaves its children alive,
// merely without a parent.
CWnd::~CWnd() {
    if (!m_hWnd) return;
    // Children that outlive this object must not keep a pointer to it.
    for (CWnd* child : WindowsWithParent(this)) child->m_pParent = nullptr;
    UnregisterWindow(m_hWnd);
}

BOOL CWnd::CreateWnd(CWnd* parent, const char* caption, const RECT& rect) {
    if (m_hWnd) return FALSE;
    m_pParent = parent;
    m_strCaption = caption ? caption : "";
    m_rect = rect;
    // Registered before WM_CREATE, so OnCreate can already use the handle, for instance to set
    // timers; a refusal unregisters it, which ends those timers too.
    m_hWnd = RegisterWindow(this);
    if (WindowProc(WM_CREATE, 0, 0) == -1) {
        UnregisterWindow(m_hWnd);
        m_hWnd = 0;
        return FALSE;
    }
    return TRUE;
}

void CWnd::DestroyWindow() {
    if (!m_hWnd || m_bDestroying) return;
    // Stops re-entry: the handle is still valid during OnDestroy, which may call DestroyWindow
    // again.
    m_bDestroying = true;
    WindowProc(WM_DESTROY, 0, 0);
    for (CWnd* child : WindowsWithParent(this)) child->DestroyWindow();
    UnregisterWindow(m_hWnd);
    m_hWnd = 0;
    m_bDestroying = false;
}

std::intptr_t CWnd::GetProp(const std::string& name) const {
    auto it = m_props.find(name);
    return it == m_props.end() ? 0 : it->second;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The halves of lParam are signed for a point, so 0xFFFF gives -1, but unsigned for key data.
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const UINT flags = static_cast<UINT>(wParam);
    const UINT keyRepeat = LOWORD(static_cast<DWORD>(lParam));
    const UINT keyFlags = HIWORD(static_cast<DWORD>(lParam));
    switch (message) {
        case WM_CREATE: return OnCreate();
        case WM_DESTROY: OnDestroy(); return 0;
        case WM_CLOSE: OnClose(); return 0;
        case WM_PAINT: OnPaint(); return 0;
        case WM_LBUTTONDOWN: OnLButtonDown(flags, pt); return 0;
        case WM_LBUTTONUP: OnLButtonUp(flags, pt); return 0;
        case WM_LBUTTONDBLCLK: OnLButtonDblClk(flags, pt); return 0;
        case WM_RBUTTONDOWN: OnRButtonDown(flags, pt); return 0;
        case WM_RBUTTONUP: OnRButtonUp(flags, pt); return 0;
        case WM_RBUTTONDBLCLK: OnRButtonDblClk(flags, pt); return 0;
        case WM_MOUSEMOVE: OnMouseMove(flags, pt); return 0;
        case WM_KEYDOWN: OnKeyDown(flags, keyRepeat, keyFlags); return 0;
        case WM_KEYUP: OnKeyUp(flags, keyRepeat, keyFlags); return 0;
        // Here the halves of lParam hold the hit test and the mouse message.
        case WM_SETCURSOR: return OnSetCursor(keyRepeat, keyFlags);
        case WM_COMMAND: {
            if (lParam == 0) {
                const UINT id = LOWORD(static_cast<DWORD>(wParam));
                if (id == 0) return 0;
                // The command may have been disabled since it was sent.
                CTestCmdUI state(id);
                OnUpdateCmdUI(&state);
                if (!state.m_bEnabled) return 0;
            }
            return OnCommand(wParam, lParam);
        }
        case WM_ACTIVATE: OnActivate(LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam)) != 0); return 0;
        // Tags start at 1, so a WM_TIMER with lParam 0 belongs to no window timer and goes
        // straight to OnTimer.
        case WM_TIMER:
            // A window timer's tick that outlived its run of the timer is dropped.
            if (lParam != 0 && !TakeWindowTimerTick(m_hWnd, flags, lParam)) return 0;
            OnTimer(flags);
            return 0;
        default: return 0;
    }
}
