// Window timers: each runs on a clock timer whose callback posts WM_TIMER to its window. The
// tick carries a tag (lParam) that names this run of the timer, so that a tick still queued when
// the timer was killed or set again is recognised and dropped on dispatch.
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/msg/Clock.h"
#include "platform/msg/Window.h"
#include "platform/msg/WindowTimers.h"

namespace {

// The shortest period of a window timer, as the system gives it.
constexpr UINT kMinimumPeriodMs = 10;

struct WindowTimer {
    UINT clockId = 0;
    std::uintptr_t tag = 0;
    bool pending = false;  // a tick waits in the queue
};

struct Timers {
    std::mutex mutex;
    std::map<std::pair<HWND, UINT>, WindowTimer> byWindow;
    std::map<std::uintptr_t, std::pair<HWND, UINT>> byTag;
    std::uintptr_t nextTag = 1;
};

Timers& T() {
    static Timers timers;
    return timers;
}

void PostTick(UINT, UINT, std::uintptr_t tag, std::uintptr_t, std::uintptr_t) {
    auto& t = T();
    std::pair<HWND, UINT> key;
    {
        std::lock_guard lock(t.mutex);
        auto it = t.byTag.find(tag);
        if (it == t.byTag.end()) return;
        key = it->second;
        WindowTimer& w = t.byWindow[key];
        if (w.pending) return;
        w.pending = true;
    }
    PostMessage(key.first, WM_TIMER, key.second, static_cast<LPARAM>(tag));
}

// Removes the timer from the tables; the clock timer to kill, or 0.
UINT Forget(Timers& t, HWND hwnd, UINT id) {
    auto it = t.byWindow.find({hwnd, id});
    if (it == t.byWindow.end()) return 0;
    const UINT clockId = it->second.clockId;
    t.byTag.erase(it->second.tag);
    t.byWindow.erase(it);
    return clockId;
}

}  // namespace

UINT CWnd::SetTimer(UINT id, UINT ms) {
    if (!m_hWnd) return 0;
    KillTimer(id);
    auto& t = T();
    std::uintptr_t tag;
    {
        std::lock_guard lock(t.mutex);
        tag = t.nextTag++;
        t.byWindow[{m_hWnd, id}] = WindowTimer{0, tag, false};
        t.byTag[tag] = {m_hWnd, id};
    }
    const UINT clockId = timeSetEvent(ms < kMinimumPeriodMs ? kMinimumPeriodMs : ms, 1, PostTick, tag, TIME_PERIODIC);
    bool kept = false;
    {
        std::lock_guard lock(t.mutex);
        auto it = t.byWindow.find({m_hWnd, id});
        // Killed or set again meanwhile (by a tick's handler): this run is over.
        const bool current = it != t.byWindow.end() && it->second.tag == tag;
        if (current && clockId) {
            it->second.clockId = clockId;
            kept = true;
        } else if (current) {
            Forget(t, m_hWnd, id);
        }
    }
    // Killed outside the lock: the clock waits for a running callback, which may wait for it.
    if (!kept && clockId) timeKillEvent(clockId);
    return kept ? (id ? id : 1) : 0;
}

BOOL CWnd::KillTimer(UINT id) {
    UINT clockId;
    {
        std::lock_guard lock(T().mutex);
        if (!T().byWindow.count({m_hWnd, id})) return FALSE;
        clockId = Forget(T(), m_hWnd, id);
    }
    if (clockId) timeKillEvent(clockId);
    return TRUE;
}

bool HasWindowTimers(HWND hwnd) {
    std::lock_guard lock(T().mutex);
    auto it = T().byWindow.lower_bound({hwnd, 0});
    return it != T().byWindow.end() && it->first.first == hwnd;
}

bool TakeWindowTimerTick(HWND hwnd, UINT id, LPARAM tag) {
    std::lock_guard lock(T().mutex);
    auto it = T().byWindow.find({hwnd, id});
    if (it == T().byWindow.end() || it->second.tag != static_cast<std::uintptr_t>(tag)) return false;
    it->second.pending = false;
    return true;
}

void KillWindowTimers(HWND hwnd) {
    std::vector<UINT> clockIds;
    {
        auto& t = T();
        std::lock_guard lock(t.mutex);
        auto it = t.byWindow.lower_bound({hwnd, 0});
        while (it != t.byWindow.end() && it->first.first == hwnd) {
            clockIds.push_back(it->second.clockId);
            t.byTag.erase(it->second.tag);
            it = t.byWindow.erase(it);
        }
    }
    for (UINT id : clockIds)
        if (id) timeKillEvent(id);
}
