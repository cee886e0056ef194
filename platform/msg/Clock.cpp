/*
 * Provides tick counts, sleeping and callback timers on either the real clock or a virtual one
 * that moves only when told to. Everything goes through one TimerService, whose mutex guards the
 * timer map and virtual time. On the real clock a worker thread waits for the earliest due timer;
 * on the virtual clock Sleep and AdvanceVirtualClock fire due timers on the calling thread. Both
 * paths end in Fire, which reschedules or removes the timer first and then runs the callback
 * unlocked, so callbacks can create and kill timers themselves.
 */
#include "platform/msg/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/msg/ClockInternal.h"

namespace {

using Micros = std::int64_t;
using SteadyClock = std::chrono::steady_clock;

struct Timer {
    UINT id = 0;
    UINT delay = 1;
    LPTIMECALLBACK callback = nullptr;
    std::uintptr_t user = 0;
    bool periodic = true;
    // Periodic due times are computed from this instant and the tick count, not from the last
    // firing, so delays do not add up.
    Micros start = 0;
    std::uint64_t ticks = 0;  // ticks fired so far
    Micros due = 0;
};

// Ticks more than this far behind the schedule are dropped instead of fired in a burst (the
// process was stopped or starved); the schedule itself stays aligned to its start.
constexpr Micros kMaxLateUs = 1'000'000;

// Timers of both clocks. With the real clock one thread fires them on an absolute schedule; with
// the virtual clock they fire inside the call that moves time.
class TimerService {
public:
    TimerService() { TouchMessageQueue(); }
    ~TimerService() {
        {
            // Setting the flag under the lock keeps the worker from missing it between its test
            // and its wait.
            std::lock_guard lock(m_mutex);
            m_bStop = true;
        }
        m_cvSchedule.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }

    // Drops the timers of the previous clock and waits for a running callback before switching.
    // startTick sets virtual time only; the real clock does not use it.
    void Use(ClockKind kind, DWORD startTick) {
        std::unique_lock lock(m_mutex);
        m_timers.clear();
        WaitUntilIdle(lock, 0);
        m_kind = kind;
        m_virtualNowUs = static_cast<Micros>(startTick) * 1000;
        m_cvSchedule.notify_all();
    }

    ClockKind Kind() const { return m_kind.load(); }

    void SetObserver(VirtualTickObserver observer) { m_observer.store(observer); }

    // Locks the mutex on the virtual clock, so code that already holds it must read m_virtualNowUs
    // directly, as Create does.
    Micros NowUs() {
        if (m_kind.load() == ClockKind::Virtual) {
            std::lock_guard lock(m_mutex);
            return m_virtualNowUs;
        }
        return RealNowUs();
    }

    UINT Create(UINT delay, LPTIMECALLBACK callback, std::uintptr_t user, UINT flags) {
        // Bad arguments are rejected first, so they do not use up one of the failures requested
        // through FailNext.
        if (!callback || delay > TIMECAPS{}.wPeriodMax) return 0;
        std::lock_guard lock(m_mutex);
        if (m_nFailNext > 0) {
            --m_nFailNext;
            return 0;
        }
        Timer t;
        t.id = m_nNextId++;
        // A delay of 0 becomes 1 ms; a zero period would never move the schedule on and would
        // divide by zero in Fire.
        t.delay = delay == 0 ? 1 : delay;
        t.callback = callback;
        t.user = user;
        t.periodic = (flags & TIME_PERIODIC) != 0;
        t.start = m_kind == ClockKind::Virtual ? m_virtualNowUs : RealNowUs();
        t.due = t.start + Micros{t.delay} * 1000;
        m_timers.emplace(t.id, t);
        // The worker starts with the first real timer and is kept for later ones; a virtual clock
        // alone never starts it.
        if (m_kind == ClockKind::Real && !m_thread.joinable()) m_thread = std::thread([this] { RunThread(); });
        m_cvSchedule.notify_all();
        return t.id;
    }

    MMRESULT Kill(UINT id) {
        std::unique_lock lock(m_mutex);
        if (m_timers.erase(id) == 0) return TIMERR_NOCANDO;
        // After removing a timer, waits for its callback if that runs on another thread, so the
        // caller can release what the callback uses. Calls from inside the callback do not wait
        // for themselves.
        WaitUntilIdle(lock, id);
        m_cvSchedule.notify_all();
        return TIMERR_NOERROR;
    }

    void FailNext(int n) {
        std::lock_guard lock(m_mutex);
        m_nFailNext = std::max(0, n);
    }

    int Count() {
        std::lock_guard lock(m_mutex);
        return static_cast<int>(m_timers.size());
    }

    void AdvanceVirtual(Micros byUs) {
        std::unique_lock lock(m_mutex);
        if (m_kind != ClockKind::Virtual) return;
        const Micros target = m_virtualNowUs + byUs;
        // Looked up afresh each round, because Fire releases the lock and callbacks may change the
        // map. With a 10 ms timer created at 0, advancing 35 ms fires at 10, 20 and 30, and time
        // ends at 35.
        while (Timer* t = Earliest()) {
            if (t->due > target) break;
            m_virtualNowUs = std::max(m_virtualNowUs, t->due);
            Fire(lock, *t, m_virtualNowUs);
        }
        // A callback may itself have advanced time beyond target; max keeps the clock from
        // stepping back.
        m_virtualNowUs = std::max(m_virtualNowUs, target);
    }

    bool NextDue(Micros* due) {
        std::lock_guard lock(m_mutex);
        if (m_kind != ClockKind::Virtual) return false;
        Timer* t = Earliest();
        if (!t) return false;
        *due = t->due;
        return true;
    }

private:
    static Micros RealNowUs() {
        // Real time counts from the first call, so it starts near 0 and not at system start.
        static const SteadyClock::time_point base = SteadyClock::now();
        return std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - base).count();
    }

    // The next tick to fire: earliest due time, ties by the lower id.
    Timer* Earliest() {
        Timer* best = nullptr;
        // The map runs in id order and the comparison is strict, so on equal due times the lower
        // id stays chosen.
        for (auto& [id, t] : m_timers)
            if (!best || t.due < best->due) best = &t;
        return best;
    }

    // Reschedules (or removes) the timer and runs its callback without the lock held.
    void Fire(std::unique_lock<std::mutex>& lock, Timer& t, Micros now) {
        // Copied because a one-shot timer is erased below, and another thread may erase a periodic
        // one once the lock is released.
        const UINT id = t.id;
        const LPTIMECALLBACK callback = t.callback;
        const std::uintptr_t user = t.user;
        if (t.periodic) {
            ++t.ticks;
            // The first tick falls at start + delay, so after n ticks the next is due at start +
            // (n + 1) * delay.
            t.due = t.start + static_cast<Micros>(t.ticks + 1) * t.delay * 1000;
            if (now - t.due > kMaxLateUs) {
                // For a 100 ms timer started at 0 whose first tick runs at 5,050 ms, the next due
                // time of 200 ms is too far back; behind becomes 50 and the next tick falls at
                // 5,100 ms.
                const std::uint64_t behind = static_cast<std::uint64_t>((now - t.start) / (Micros{t.delay} * 1000));
                t.ticks = behind;
                t.due = t.start + static_cast<Micros>(t.ticks + 1) * t.delay * 1000;
            }
        } else {
            m_timers.erase(id);
        }
        // Recorded before unlocking, so a thread calling Kill can see that this callback is in
        // progress.
        m_nRunning = id;
        m_runningThread = std::this_thread::get_id();
        lock.unlock();
        // The observer sees the virtual time in milliseconds before the callback runs, also
        // without the lock.
        if (m_kind.load() == ClockKind::Virtual)
            if (VirtualTickObserver observer = m_observer.load()) observer(static_cast<std::uint64_t>(now) / 1000);
        callback(id, 0, user, 0, 0);
        lock.lock();
        m_nRunning = 0;
        m_cvIdle.notify_all();
    }

    // Waits while a callback of id (any id for 0) runs on another thread.
    void WaitUntilIdle(std::unique_lock<std::mutex>& lock, UINT id) {
        m_cvIdle.wait(lock, [&] {
            return m_nRunning == 0 || (id != 0 && m_nRunning != id) || m_runningThread == std::this_thread::get_id();
        });
    }

    void RunThread() {
        std::unique_lock lock(m_mutex);
        while (!m_bStop) {
            // With the virtual clock chosen the worker finds no timer and sleeps until notified.
            Timer* t = m_kind == ClockKind::Real ? Earliest() : nullptr;
            if (!t) {
                m_cvSchedule.wait(lock);
                continue;
            }
            const Micros now = RealNowUs();
            if (t->due > now) {
                // A new, earlier timer cuts this wait short. Every wake-up goes back to the top
                // and looks again, so spurious ones do no harm.
                m_cvSchedule.wait_for(lock, std::chrono::microseconds(t->due - now));
                continue;
            }
            Fire(lock, *t, now);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cvSchedule;
    std::condition_variable m_cvIdle;
    std::map<UINT, Timer> m_timers;
    // Written under the mutex but atomic, so Kind, NowUs and Fire can read it without the lock.
    std::atomic<ClockKind> m_kind{ClockKind::Real};
    std::atomic<VirtualTickObserver> m_observer{nullptr};
    Micros m_virtualNowUs = 0;
    // Starts at 1 because 0 means failure to callers of Create and "no callback running" in
    // m_nRunning.
    UINT m_nNextId = 1;
    int m_nFailNext = 0;
    UINT m_nRunning = 0;
    std::thread::id m_runningThread;
    bool m_bStop = false;
    std::thread m_thread;
};

TimerService& Service() {
    static TimerService service;
    return service;
}

}  // namespace

void UseClock(ClockKind kind, DWORD startTick) { Service().Use(kind, startTick); }
ClockKind CurrentClock() { return Service().Kind(); }

// Cut to 32 bits, so the value wraps to 0 after about 49.7 days; compare ticks by unsigned
// subtraction.
DWORD GetTickCount() { return static_cast<DWORD>(static_cast<std::uint64_t>(Service().NowUs()) / 1000); }
DWORD timeGetTime() { return GetTickCount(); }

// The same time without the cut to 32 bits; it follows whichever clock is in use, including the
// real one.
std::uint64_t VirtualNowMs() { return static_cast<std::uint64_t>(Service().NowUs()) / 1000; }

void Sleep(DWORD ms) {
    if (CurrentClock() == ClockKind::Virtual) {
        // Returns at once in real time, after running the callbacks that fall due in the interval
        // on this thread.
        Service().AdvanceVirtual(Micros{ms} * 1000);
        return;
    }
    if (ms == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size) {
    if (!caps || size < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
    *caps = TIMECAPS{};
    return TIMERR_NOERROR;
}

// Only checks the range; no timer resolution is changed, which is why timeEndPeriod can give the
// same answer.
MMRESULT timeBeginPeriod(UINT period) {
    const TIMECAPS caps;
    return period >= caps.wPeriodMin && period <= caps.wPeriodMax ? TIMERR_NOERROR : TIMERR_NOCANDO;
}
MMRESULT timeEndPeriod(UINT period) { return timeBeginPeriod(period); }

UINT timeSetEvent(UINT delay, UINT /*resolution*/, LPTIMECALLBACK callback, std::uintptr_t user, UINT flags) {
    return Service().Create(delay, callback, user, flags);
}
MMRESULT timeKillEvent(UINT timerId) { return Service().Kill(timerId); }

void FailNextTimerCreations(int n) { Service().FailNext(n); }

void AdvanceVirtualClock(DWORD ms) { Service().AdvanceVirtual(Micros{ms} * 1000); }

// Returns false on the real clock or when no timer is set, and leaves due untouched then. A null
// due just asks whether a timer is waiting.
bool NextVirtualTimerDue(DWORD* due) {
    Micros us = 0;
    if (!Service().NextDue(&us)) return false;
    if (due) *due = static_cast<DWORD>(static_cast<std::uint64_t>(us) / 1000);
    return true;
}

int RunningTimerCount() { return Service().Count(); }

void SetVirtualTickObserver(VirtualTickObserver observer) { Service().SetObserver(observer); }
