/*
 * Keeps one process-wide, mutex-guarded map from handle to live window, which creation,
 * destruction, lookup and enumeration all go through. RegisterWindow enters a handle and
 * UnregisterWindow removes it, together with the pending repaint and the timers tied to it. The
 * lock covers the table alone, so a returned pointer is not protected once the call is over.
 */
#include "platform/msg/WindowRegistry.h"

#include <map>
#include <mutex>

#include "platform/msg/WindowTimers.h"

namespace {

struct Registry {
    std::mutex mutex;
    std::map<HWND, CWnd*> windows;  // ordered by handle, which is creation order
    HWND next = 1;
};

Registry& Reg() {
    static Registry registry;
    return registry;
}

}  // namespace

HWND RegisterWindow(CWnd* wnd) {
    auto& r = Reg();
    std::lock_guard lock(r.mutex);
    const HWND h = r.next++;
    r.windows.emplace(h, wnd);
    return h;
}

void UnregisterWindow(HWND hwnd) {
    {
        auto& r = Reg();
        std::lock_guard lock(r.mutex);
        r.windows.erase(hwnd);
    }
    // Runs after the lock is released, so the registry mutex is not held while the timer tables
    // are locked.
    DropInvalidWindow(hwnd);
    KillWindowTimers(hwnd);
}

CWnd* LookupWindow(HWND hwnd) {
    auto& r = Reg();
    std::lock_guard lock(r.mutex);
    auto it = r.windows.find(hwnd);
    return it == r.windows.end() ? nullptr : it->second;
}

std::vector<CWnd*> WindowsWithParent(const CWnd* parent) {
    auto& r = Reg();
    std::lock_guard lock(r.mutex);
    std::vector<CWnd*> out;
    for (auto& [h, w] : r.windows)
        if (w->GetParent() == parent) out.push_back(w);
    return out;
}

bool IsWindow(HWND hwnd) { return hwnd != 0 && LookupWindow(hwnd) != nullptr; }
CWnd* CWnd::FromHandle(HWND hwnd) { return LookupWindow(hwnd); }
std::vector<CWnd*> EnumTopLevelWindows() { return WindowsWithParent(nullptr); }
