#pragma once
// Window handles and the message queue of the UI thread. A window is a CWnd; its handle (HWND) is
// a small number that stays valid after the window is gone, so messages posted to a destroyed
// window are dropped instead of reaching freed memory.
#include <map>
#include <vector>
#include <string>

#include "platform/core/CString.h"
#include "platform/msg/Messages.h"

using HWND = std::uint32_t;  // 0 is no window

struct MSG {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
};

// Base of every window: the handle, the window procedure, properties and a few attributes that
// the backends and the engine read.
class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Registers the window and gives it a handle; WM_CREATE is sent. parent may be null.
    // Returns FALSE when OnCreate refuses (-1); the window then has no handle.
    virtual BOOL CreateWnd(CWnd* parent, const char* caption, const RECT& rect);
    // Sends WM_DESTROY, unregisters the handle (pending messages to it are then dropped).
    virtual void DestroyWindow();

    HWND GetSafeHwnd() const { return m_hWnd; }
    CWnd* GetParent() const { return m_pParent; }

    // The window procedure. The default one calls the virtual handlers below.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual int OnCreate() { return 0; }
    virtual void OnDestroy() {}
    // WM_CLOSE: the default destroys the window.
    virtual void OnClose() { DestroyWindow(); }

    void SetWindowText(const char* text) { m_strCaption = text; }
    const CString& GetWindowText() const { return m_strCaption; }
    RECT GetWindowRect() const { return m_rect; }
    void MoveWindow(const RECT& rect) { m_rect = rect; }

    // Named integer properties (SetProp/GetProp).
    void SetProp(const std::string& name, std::intptr_t value) { m_props[name] = value; }
    std::intptr_t GetProp(const std::string& name) const;
    bool HasProp(const std::string& name) const { return m_props.count(name) != 0; }

    // The window of a handle, or null when there is none (any more).
    static CWnd* FromHandle(HWND hwnd);

protected:
    HWND m_hWnd = 0;
    CWnd* m_pParent = nullptr;
    CString m_strCaption;
    RECT m_rect{};
    std::map<std::string, std::intptr_t> m_props;
};

// Every live top-level window (no parent), in creation order.
std::vector<CWnd*> EnumTopLevelWindows();

// Posts a message to the queue of the UI thread. Safe from any thread. FALSE for hwnd 0.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Calls the window procedure at once (UI thread only); 0 when the window is gone.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Posts WM_QUIT.
void PostQuitMessage(int exitCode);

enum : UINT { PM_NOREMOVE = 0, PM_REMOVE = 1 };
// Looks at the queue without waiting (input from the window backend is collected first).
// TRUE when a message was there.
BOOL PeekMessage(MSG* msg, UINT remove);
// Waits for the next message (time passes as the clock decides); FALSE for WM_QUIT.
BOOL GetMessage(MSG* msg);
// Turns key presses into WM_CHAR where the engine would see one.
void TranslateMessage(const MSG* msg);
// Hands the message to its window's procedure; 0 when the window is gone.
LRESULT DispatchMessage(const MSG* msg);

// One message: if one is waiting, remove, translate and dispatch it and return the dispatch
// result; 0 when none was waiting. A WM_QUIT taken here is posted again so the main loop still ends.
LRESULT PumpOneMessage();

// The main loop: get, translate, dispatch until WM_QUIT; returns its exit code.
int RunMessageLoop();

// True once WM_QUIT has been posted and not yet taken by the main loop.
bool IsQuitPending();
