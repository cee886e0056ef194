#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "platform/msg/Clock.h"
#include "platform/msg/EndRequest.h"
#include "platform/msg/ClockInternal.h"
#include "platform/msg/Window.h"
#include "platform/msg/WindowRegistry.h"

namespace {

struct Queue {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<MSG> posted;
    std::multimap<std::uint64_t, MSG> delayed;  // by due time in ms
    std::set<HWND> invalid;  // windows waiting for WM_PAINT
    bool quit = false;
    int quitCode = 0;
    int lastQuitCode = 0;
    int modal = 0;
    std::optional<std::uint64_t> deadline;  // virtual ms
    LoopEnd lastEnd = LoopEnd::Quit;
    EventSource eventSource;
    IdleSource idleSource;
    InputWaitQuery inputWait;
    EventWait eventWait;
    bool idleWaiting = false;  // GetMessage is in the backend's wait
    // Written under the lock; read without it too, so that a look costs one load.
    std::atomic<bool> endRequested{false};
    bool endTaken = false;     // the handler has run
    EndRequestHandler endHandler;

    // Needs the lock: whether a wait must end to let the UI thread take something.
    bool HasWork() const { return !posted.empty() || quit || !invalid.empty() || (endRequested && !endTaken); }

    // Needs the lock.
    void Wake() {
        cv.notify_all();
        if (idleWaiting && eventWait.wake) {
            idleWaiting = false;
            eventWait.wake();
        }
    }
};

Queue& Q() {
    static Queue queue;
    return queue;
}

thread_local bool t_polling = false;

// The longest real wait of a virtual-clock input wait between two looks at the backend's input.
constexpr DWORD kRealPaceSliceMs = 50;

void PollEventSource() {
    if (t_polling) return;
    EventSource source;
    {
        std::lock_guard lock(Q().mutex);
        source = Q().eventSource;
    }
    if (!source) return;
    t_polling = true;
    source();
    t_polling = false;
}

// Moves the delayed messages due at now (ms) to the end of the posted ones. Needs the lock; now
// is read before the lock is taken (the clock's thread posts while it holds its own).
void ReleaseDue(Queue& q, std::uint64_t now) {
    while (!q.delayed.empty() && q.delayed.begin()->first <= now) {
        q.posted.push_back(q.delayed.begin()->second);
        q.delayed.erase(q.delayed.begin());
    }
}

// Takes the next message as the system would: posted ones first, then a pending quit, then a
// repaint. Input is dropped while a modal box is up. Needs the lock.
bool Take(Queue& q, MSG* msg, bool remove) {
    while (!q.posted.empty()) {
        const MSG front = q.posted.front();
        if (q.modal > 0 && IsInputMessage(front.message)) {
            q.posted.pop_front();
            continue;
        }
        if (remove) q.posted.pop_front();
        *msg = front;
        return true;
    }
    if (q.quit) {
        *msg = MSG{0, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, GetTickCount()};
        if (remove) {
            q.quit = false;
            q.lastQuitCode = q.quitCode;
        }
        return true;
    }
    if (!q.invalid.empty()) {
        const HWND h = *q.invalid.begin();
        if (remove) q.invalid.erase(q.invalid.begin());
        *msg = MSG{h, WM_PAINT, 0, 0, GetTickCount()};
        return true;
    }
    return false;
}

bool Virtual() { return CurrentClock() == ClockKind::Virtual; }

}  // namespace

void TouchMessageQueue() { Q(); }

void DropInvalidWindow(HWND hwnd) {
    std::lock_guard lock(Q().mutex);
    Q().invalid.erase(hwnd);
}

void CWnd::Invalidate() {
    if (!m_hWnd) return;
    std::lock_guard lock(Q().mutex);
    Q().invalid.insert(m_hWnd);
    Q().Wake();
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(hwnd)) return FALSE;
    const DWORD now = GetTickCount();
    std::lock_guard lock(Q().mutex);
    Q().posted.push_back(MSG{hwnd, message, wParam, lParam, now});
    Q().Wake();
    return TRUE;
}

BOOL PostMessageAfter(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD delayMs) {
    if (!IsWindow(hwnd)) return FALSE;
    const std::uint64_t due = VirtualNowMs() + delayMs;
    std::lock_guard lock(Q().mutex);
    Q().delayed.emplace(due, MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(due)});
    Q().Wake();
    return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* w = CWnd::FromHandle(hwnd);
    return w ? w->WindowProc(message, wParam, lParam) : 0;
}

void PostQuitMessage(int exitCode) {
    std::lock_guard lock(Q().mutex);
    Q().quit = true;
    Q().quitCode = exitCode;
    Q().Wake();
}

bool IsQuitPending() {
    std::lock_guard lock(Q().mutex);
    return Q().quit;
}

int LastQuitCode() {
    std::lock_guard lock(Q().mutex);
    return Q().lastQuitCode;
}

BOOL PeekMessage(MSG* msg, UINT remove) {
    PollEventSource();
    TakeProgramEndRequest();
    {
        const std::uint64_t now = VirtualNowMs();
        std::lock_guard lock(Q().mutex);
        ReleaseDue(Q(), now);
        if (Take(Q(), msg, remove == PM_REMOVE)) return TRUE;
    }
    if (Virtual()) AdvanceVirtualClock(1);
    return FALSE;
}

BOOL GetMessage(MSG* msg) {
    auto& q = Q();
    for (;;) {
        PollEventSource();
        TakeProgramEndRequest();
        const std::uint64_t nowMs = VirtualNowMs();
        std::unique_lock lock(q.mutex);
        q.idleWaiting = false;
        ReleaseDue(q, nowMs);
        if (Take(q, msg, true)) {
            if (msg->message != WM_QUIT) return TRUE;
            q.lastEnd = LoopEnd::Quit;
            return FALSE;
        }
        // The first delayed message bounds every wait.
        std::optional<std::uint64_t> nextDelayed;
        if (!q.delayed.empty()) nextDelayed = q.delayed.begin()->first;
        if (!Virtual()) {
            DWORD maxWait = 50;
            if (nextDelayed) maxWait = static_cast<DWORD>(std::min<std::uint64_t>(maxWait, *nextDelayed - nowMs));
            if (q.eventWait.wait) {
                // The backend waits for its input and for the waker a post calls.
                const auto wait = q.eventWait.wait;
                q.idleWaiting = true;  // set with the queue seen empty, so no post goes unnoticed
                lock.unlock();
                wait(maxWait);
                continue;
            }
            // Posted messages wake the wait at once; backend input is polled every millisecond.
            const auto wait = std::chrono::milliseconds(q.eventSource ? std::min<DWORD>(1, maxWait) : maxWait);
            q.cv.wait_for(lock, wait, [&] { return q.HasWork(); });
            continue;
        }
        const auto deadline = q.deadline;
        const IdleSource idle = q.idleSource;
        const InputWaitQuery inputWait = q.inputWait;
        lock.unlock();

        auto end = [&](LoopEnd why) {
            *msg = MSG{0, WM_QUIT, 0, 0, GetTickCount()};
            std::lock_guard relock(q.mutex);
            q.lastEnd = why;
            return FALSE;
        };
        const std::uint64_t now = VirtualNowMs();
        if (deadline && now >= *deadline) return end(LoopEnd::RunLimit);
        if (idle && idle()) continue;
        DWORD due = 0;
        const bool timerDue = NextVirtualTimerDue(&due);
        DWORD step = timerDue ? due - static_cast<DWORD>(now) : kRealPaceSliceMs;
        if (nextDelayed) {
            const std::uint64_t delayedIn = *nextDelayed > now ? *nextDelayed - now : 0;
            if (!timerDue || delayedIn < step) step = static_cast<DWORD>(delayedIn);
        }
        if (!deadline && !idle && inputWait && inputWait()) {
            // Only input can end the engine's wait and nothing drives the run: time follows the
            // real clock, so the wait costs no processor time, timers still fire at their pace
            // and a message posted from any thread is taken at once.
            const DWORD slice = std::min(step, kRealPaceSliceMs);
            std::unique_lock relock(q.mutex);
            const bool posted = q.cv.wait_for(relock, std::chrono::milliseconds(slice), [&] { return q.HasWork(); });
            relock.unlock();
            if (!posted) AdvanceVirtualClock(slice);
            continue;
        }
        if (!timerDue && !nextDelayed) return end(LoopEnd::Stalled);
        if (deadline && now + step > *deadline) {
            AdvanceVirtualClock(static_cast<DWORD>(*deadline - now));
            return end(LoopEnd::RunLimit);
        }
        AdvanceVirtualClock(step);
    }
}

void TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return;
    WPARAM ch = 0;
    switch (msg->wParam) {
        case VK_BACK: case VK_TAB: case VK_RETURN: case VK_ESCAPE: case VK_SPACE: ch = msg->wParam; break;
        default: return;
    }
    // The character comes before anything posted after the key.
    std::lock_guard lock(Q().mutex);
    Q().posted.push_front(MSG{msg->hwnd, WM_CHAR, ch, msg->lParam, msg->time});
    Q().Wake();
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT PumpOneMessage() {
    MSG msg;
    if (!PeekMessage(&msg, PM_REMOVE)) return 0;
    if (msg.message == WM_QUIT) {
        // Only the main loop may end the program: hand the request back, and let time move as
        // for an empty queue so a timed loop still reaches its end.
        PostQuitMessage(static_cast<int>(msg.wParam));
        if (Virtual()) AdvanceVirtualClock(1);
        return 0;
    }
    TranslateMessage(&msg);
    return DispatchMessage(&msg);
}

int RunMessageLoop() {
    MSG msg;
    while (GetMessage(&msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

bool IsInputMessage(UINT message) {
    return (message >= WM_KEYDOWN && message <= WM_SYSKEYUP) ||
           (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL);
}

ModalInputScope::ModalInputScope() {
    std::lock_guard lock(Q().mutex);
    ++Q().modal;
}
ModalInputScope::~ModalInputScope() {
    std::lock_guard lock(Q().mutex);
    --Q().modal;
}
bool IsModalInputActive() {
    std::lock_guard lock(Q().mutex);
    return Q().modal > 0;
}

EventSource SetEventSource(EventSource source) {
    std::lock_guard lock(Q().mutex);
    std::swap(Q().eventSource, source);
    return source;
}

void SetEventWait(EventWait wait) {
    std::lock_guard lock(Q().mutex);
    Q().eventWait = std::move(wait);
}

IdleSource SetIdleSource(IdleSource source) {
    std::lock_guard lock(Q().mutex);
    std::swap(Q().idleSource, source);
    return source;
}

InputWaitQuery SetInputWaitQuery(InputWaitQuery query) {
    std::lock_guard lock(Q().mutex);
    std::swap(Q().inputWait, query);
    return query;
}

void SetVirtualRunLimit(DWORD limitMs) {
    const std::uint64_t now = VirtualNowMs();
    std::lock_guard lock(Q().mutex);
    if (limitMs == 0)
        Q().deadline.reset();
    else
        Q().deadline = now + limitMs;
}

LoopEnd LastLoopEnd() {
    std::lock_guard lock(Q().mutex);
    return Q().lastEnd;
}

void RequestProgramEnd() {
    std::lock_guard lock(Q().mutex);
    Q().endRequested = true;
    Q().Wake();
}

bool IsProgramEndRequested() { return Q().endRequested.load(); }

bool TakeProgramEndRequest() {
    if (!Q().endRequested.load()) return false;
    EndRequestHandler handler;
    {
        std::lock_guard lock(Q().mutex);
        if (!Q().endRequested) return false;
        if (Q().endTaken) return true;
        Q().endTaken = true;
        handler = Q().endHandler;
    }
    if (handler) {
        handler();
    } else {
        const auto top = EnumTopLevelWindows();
        if (top.empty() || !PostMessage(top.front()->GetSafeHwnd(), WM_CLOSE)) PostQuitMessage(0);
    }
    return true;
}

EndRequestHandler SetEndRequestHandler(EndRequestHandler handler) {
    std::lock_guard lock(Q().mutex);
    std::swap(Q().endHandler, handler);
    return handler;
}

void ResetProgramEndRequest() {
    std::lock_guard lock(Q().mutex);
    Q().endRequested = false;
    Q().endTaken = false;
}

void ResetMessageQueue() {
    std::lock_guard lock(Q().mutex);
    auto& q = Q();
    q.posted.clear();
    q.delayed.clear();
    q.invalid.clear();
    q.quit = false;
    q.quitCode = 0;
    q.modal = 0;
    q.deadline.reset();
    q.lastEnd = LoopEnd::Quit;
    q.endRequested = false;
    q.endTaken = false;
}
