/*
 * Keeps events in one table that maps handle numbers to shared objects, guarded by a single mutex.
 * Setting an event changes its flag under that lock and wakes the waiters; each looks at its own
 * events and sleeps again if none is set. Handles count up from 1, and closing one does not give
 * its number back.
 */
#include "platform/msg/Event.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct EventObject {
    bool bManualReset = false;
    bool bSignalled = false;
};

// One lock and one condition for every event: a wait for any of several sleeps on it and looks
// at its own events each time something is set.
struct EventTable {
    std::mutex lock;
    std::condition_variable changed;
    std::map<HANDLE, std::shared_ptr<EventObject>> events;
    HANDLE nNext = 1;
};

EventTable& Table() {
    static EventTable table;
    return table;
}

// Needs the lock. The result shares ownership, so the object outlives its table entry while a
// caller holds it.
std::shared_ptr<EventObject> Lookup(EventTable& t, HANDLE h) {
    auto it = t.events.find(h);
    return it == t.events.end() ? nullptr : it->second;
}

}  // namespace

HANDLE CreateEvent(BOOL bManualReset, BOOL bInitialState) {
    EventTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    const HANDLE h = t.nNext++;
    auto event = std::make_shared<EventObject>();
    event->bManualReset = bManualReset != FALSE;
    event->bSignalled = bInitialState != FALSE;
    t.events.emplace(h, std::move(event));
    return h;
}

namespace {

// Sets or clears the event's signal; a set one wakes the waits.
BOOL Signal(HANDLE hEvent, bool bSignalled) {
    EventTable& t = Table();
    {
        std::lock_guard<std::mutex> guard(t.lock);
        const std::shared_ptr<EventObject> event = Lookup(t, hEvent);
        if (!event) return FALSE;
        event->bSignalled = bSignalled;
    }
    // All waiters are woken because they share one condition: waking a single one might pick a
    // thread that waits for another event and leave the right one asleep.
    if (bSignalled) t.changed.notify_all();
    return TRUE;
}

}  // namespace

BOOL SetEvent(HANDLE hEvent) { return Signal(hEvent, true); }

BOOL ResetEvent(HANDLE hEvent) { return Signal(hEvent, false); }

BOOL CloseHandle(HANDLE hObject) {
    EventTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.events.erase(hObject) != 0 ? TRUE : FALSE;
}

DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL bWaitAll, DWORD dwMilliseconds) {
    if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS || !pHandles || bWaitAll) return WAIT_FAILED;
    EventTable& t = Table();
    std::unique_lock<std::mutex> guard(t.lock);
    std::vector<std::shared_ptr<EventObject>> events;
    for (DWORD i = 0; i < nCount; ++i) {
        std::shared_ptr<EventObject> event = Lookup(t, pHandles[i]);
        if (!event) return WAIT_FAILED;
        events.push_back(std::move(event));
    }
    auto firstSignalled = [&]() -> DWORD {
        for (DWORD i = 0; i < nCount; ++i)
            if (events[i]->bSignalled) return i;
        return nCount;
    };
    DWORD index = nCount;
    // Also stores the index it found, which stays valid after the wait because the lock is held
    // again. With three handles of which the last two are signalled, index is 1; with none it is 3
    // and the wait goes on.
    auto ready = [&] { return (index = firstSignalled()) < nCount; };
    if (dwMilliseconds == INFINITE)
        t.changed.wait(guard, ready);
    else if (!t.changed.wait_for(guard, std::chrono::milliseconds(dwMilliseconds), ready))
        return WAIT_TIMEOUT;
    // Done under the same lock that saw the signal, so one SetEvent on an auto-reset event lets
    // one waiter through. Other signalled events in the list keep their signal for a later wait.
    if (!events[index]->bManualReset) events[index]->bSignalled = false;
    return WAIT_OBJECT_0 + index;
}
