#pragma once
// Window handles and the message queue of the UI thread. A window is a CWnd; its handle (HWND) is
// a small number that stays valid after the window is gone, so messages posted to a destroyed
// window are dropped instead of reaching freed memory.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/CString.h"
#include "platform/msg/CmdUI.h"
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
    // Sends WM_DESTROY to the window and then destroys its children; unregisters the handles
    // (pending messages to them are then dropped). Nothing happens for a window without handle.
    virtual void DestroyWindow();

    HWND GetSafeHwnd() const { return m_hWnd; }
    CWnd* GetParent() const { return m_pParent; }

    // The window procedure. The default one calls the virtual handlers below.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual int OnCreate() { return 0; }
    virtual void OnDestroy() {}
    // WM_CLOSE: the default destroys the window.
    virtual void OnClose() { DestroyWindow(); }
    // WM_PAINT, sent once the window was invalidated and nothing else waits; already validated.
    virtual void OnPaint() {}
    // Input, with the point in client coordinates (flags: MK_*; key flags: the lParam's high word).
    virtual void OnLButtonDown(UINT /*flags*/, POINT /*point*/) {}
    virtual void OnLButtonUp(UINT /*flags*/, POINT /*point*/) {}
    virtual void OnLButtonDblClk(UINT /*flags*/, POINT /*point*/) {}
    virtual void OnRButtonDown(UINT /*flags*/, POINT /*point*/) {}
    virtual void OnRButtonUp(UINT /*flags*/, POINT /*point*/) {}
    virtual void OnRButtonDblClk(UINT /*flags*/, POINT /*point*/) {}
    virtual void OnMouseMove(UINT /*flags*/, POINT /*point*/) {}
    virtual void OnKeyDown(UINT /*vk*/, UINT /*repeatCount*/, UINT /*flags*/) {}
    virtual void OnKeyUp(UINT /*vk*/, UINT /*repeatCount*/, UINT /*flags*/) {}
    // WM_SETCURSOR (sent before each mouse move over the window); TRUE when the window set one.
    virtual BOOL OnSetCursor(UINT /*hitTest*/, UINT /*mouseMessage*/) { return FALSE; }
    virtual void OnTimer(UINT /*id*/) {}
    // WM_COMMAND: the command id is the low word of wParam; TRUE when the window handled it.
    // A command not from a control (lParam 0: a menu, an accelerator, a posted command) is
    // offered to OnUpdateCmdUI first and dropped when the update handler disables it.
    virtual BOOL OnCommand(WPARAM /*wParam*/, LPARAM /*lParam*/) { return FALSE; }
    // The update handler of the command pCmdUI names: it may enable or disable the command.
    // TRUE when the window has one for the id.
    virtual BOOL OnUpdateCmdUI(CCmdUI* /*pCmdUI*/) { return FALSE; }
    // WM_ACTIVATE: the window became active (WA_ACTIVE, WA_CLICKACTIVE) or inactive (WA_INACTIVE).
    virtual void OnActivate(UINT /*state*/, BOOL /*minimized*/) {}
    // The window was moved or resized (MoveWindow).
    virtual void OnMove() {}

    // Window timers: WM_TIMER with wParam id every ms (0 runs at the shortest period, 10 ms),
    // coalesced so that at most one tick of a timer waits in the queue; a tick that was waiting
    // when its timer was killed or set again is dropped. Setting an id that runs restarts it.
    // Returns id (1 for id 0), 0 when no timer could be made (or the window has no handle). The
    // timers of a window end with it.
    UINT SetTimer(UINT id, UINT ms);
    BOOL KillTimer(UINT id);

    // Called after the caption changed (a frame passes it on to the real window).
    virtual void OnSetText() {}

    // Marks the whole window for repainting: WM_PAINT follows once no posted message waits.
    void Invalidate();

    void SetWindowText(const char* text) { m_strCaption = text ? text : ""; OnSetText(); }
    const CString& GetWindowText() const { return m_strCaption; }
    RECT GetWindowRect() const { return m_rect; }
    void MoveWindow(const RECT& rect) {
        m_rect = rect;
        OnMove();
    }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) {
        MoveWindow(RECT{x, y, x + width, y + height});
        if (repaint) Invalidate();
    }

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

private:
    bool m_bDestroying = false;
};

// Whether a window timer of hwnd runs.
bool HasWindowTimers(HWND hwnd);

// True while hwnd names a live window (safe from any thread).
bool IsWindow(HWND hwnd);

// Every live top-level window (no parent), in creation order.
std::vector<CWnd*> EnumTopLevelWindows();

// Posts a message to the queue of the UI thread. Safe from any thread. FALSE for hwnd 0.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Posts the message once delayMs have passed on the clock (a delay of 0 posts it at the next
// look at the queue). Safe from any thread. FALSE for a window that does not exist.
BOOL PostMessageAfter(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD delayMs);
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

// Mouse and keyboard messages (the ones a modal box keeps from the windows behind it).
bool IsInputMessage(UINT message);

// While one of these lives (a modal box is up), input messages taken from the queue are dropped
// instead of returned; every other message still reaches its window.
class ModalInputScope {
public:
    ModalInputScope();
    ~ModalInputScope();
    ModalInputScope(const ModalInputScope&) = delete;
    ModalInputScope& operator=(const ModalInputScope&) = delete;
};
bool IsModalInputActive();

// Hooks of the window backend. The event source is polled by PeekMessage and GetMessage and turns
// the backend's pending input into posted messages. Returns the hook it replaces.
using EventSource = std::function<void()>;
EventSource SetEventSource(EventSource source);

// With the real clock, an idle GetMessage lets the backend block in its own event wait (up to
// the given ms) instead of polling it; the waker is called by every post, from any thread, and
// must end such a wait at once. Both empty: GetMessage waits on the queue and polls the event
// source every millisecond.
struct EventWait {
    std::function<void(DWORD ms)> wait;
    std::function<void()> wake;
};
void SetEventWait(EventWait wait);

// Virtual clock: GetMessage with an empty queue calls the idle source before it moves time to
// the next due timer; true means the source posted something (or started a timer) and the queue
// is looked at again.
using IdleSource = std::function<bool()>;
IdleSource SetIdleSource(IdleSource source);

// Virtual clock: whether the program waits for input alone (a click, a choice), so that no timer
// of its own can end the wait. While it does and nothing drives the run (no run limit, no idle
// source), an idle GetMessage lets time pass at the real clock's pace instead of jumping from
// tick to tick: the wait costs no processor time, timers still fire and a message posted from
// any thread is taken at once. Such a wait never ends the loop as stalled. Returns the query it
// replaces.
using InputWaitQuery = std::function<bool()>;
InputWaitQuery SetInputWaitQuery(InputWaitQuery query);

// Virtual clock: once time has moved limitMs past the call, GetMessage returns FALSE as for
// WM_QUIT (0 removes the limit). Also FALSE when nothing can ever arrive: an empty queue, no
// timer and an idle source that posted nothing.
void SetVirtualRunLimit(DWORD limitMs);
enum class LoopEnd { Quit, Stalled, RunLimit };
// Why the last GetMessage returned FALSE.
LoopEnd LastLoopEnd();

// Exit code of the last WM_QUIT.
int LastQuitCode();

// For test fixtures: empties the queue, forgets a pending quit, invalid windows, the run limit,
// the modal state and a request to end. Windows and hooks stay.
void ResetMessageQueue();
