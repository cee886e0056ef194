// The real clock: a timer thread fires the callbacks. These tests check ordering guarantees
// only, never durations.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/platform/msg/MsgTestSupport.h"

namespace tessel::test {
namespace {

// The counter and the flag are written on the timer thread and read by the test, hence atomic.
std::atomic<int> g_calls{0};
auto SteadyClock() { return std::chrono::steady_clock::now(); }
std::atomic<bool> g_inside{false};

// Sleeps while g_inside is set, which leaves 20 ms in which the test can catch the callback
// running. The count goes up before the flag falls.
void SlowCallback(UINT, UINT, std::uintptr_t, std::uintptr_t, std::uintptr_t) {
    g_inside = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ++g_calls;
    g_inside = false;
}

TEST(RealClockTest, NoCallbackRunsAfterKillReturns) {
    UseClock(ClockKind::Real);
    g_calls = 0;
    const UINT id = timeSetEvent(1, 1, SlowCallback, 0, TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    while (!g_inside) std::this_thread::yield();
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);  // waits for the running callback
    // The kill was made while the callback was inside its sleep, so a kill that returned at once
    // would find the flag still set.
    EXPECT_FALSE(g_inside);
    const int after = g_calls;
    // Long enough for many 1 ms periods, so a timer that had survived would raise the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(g_calls, after);
}

TEST(RealClockTest, CallbackKillingItsOwnTimerDoesNotWaitForItself) {
    UseClock(ClockKind::Real);
    // Static, because the callback lambda captures nothing; reset below so that a repeated run
    // starts from zero.
    static std::atomic<int> s_calls;
    s_calls = 0;
    const UINT id = timeSetEvent(1, 1, [](UINT own, UINT, std::uintptr_t, std::uintptr_t, std::uintptr_t) {
        ++s_calls;
        timeKillEvent(own);
    }, 0, TIME_PERIODIC);
    while (RunningTimerCount() != 0) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(s_calls, 1);
    // The callback has already removed the timer, so its id is no longer known.
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOCANDO);
}

TEST(RealClockTest, TicksPostedFromTheTimerThreadReachTheMainLoop) {
    UseClock(ClockKind::Real);
    ResetMessageQueue();
    RecordingWnd wnd;
    static UINT s_id;
    s_id = timeSetEvent(2, 1, PostTickProc, wnd.GetSafeHwnd(), TIME_PERIODIC);
    int ticks = 0;
    wnd.onMessage = [&](UINT m, WPARAM) -> LRESULT {
        // The fifth tick stops the timer and then ends the loop. Ticks may already be queued by
        // then, which is why the log is checked for at least 5 entries and not for an exact count.
        if (m == WM_TICK && ++ticks == 5) {
            timeKillEvent(s_id);
            PostQuitMessage(9);
        }
        return 0;
    };
    std::thread other([&] { PostMessage(wnd.GetSafeHwnd(), WM_USER, 1); });
    other.join();
    EXPECT_EQ(RunMessageLoop(), 9);
    ASSERT_GE(wnd.log.size(), 5u);
    ResetMessageQueue();
}

// A backend wait that only a wake ends (or five seconds): a post that forgot to wake it shows.
TEST(RealClockTest, PostsFromOtherThreadsEndTheBackendsWait) {
    UseClock(ClockKind::Real);
    ResetMessageQueue();
    RecordingWnd wnd;
    std::mutex m;
    std::condition_variable cv;
    bool woken = false;
    int waits = 0;
    // The wait ignores the timeout it is given, so only the wake function or the five seconds can
    // end it.
    SetEventWait({[&](DWORD) {
                      std::unique_lock lock(m);
                      ++waits;
                      cv.wait_for(lock, std::chrono::seconds(5), [&] { return woken; });
                      // Cleared under the lock, so one wake ends one wait. A wake that comes
                      // before the wait stays set and ends the next wait at once.
                      woken = false;
                  },
                  [&] {
                      std::lock_guard lock(m);
                      woken = true;
                      cv.notify_all();
                  }});
    const auto start = SteadyClock();
    std::thread poster([&] {
        for (int i = 0; i < 20; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            PostMessage(wnd.GetSafeHwnd(), WM_USER, i);
        }
        PostQuitMessage(4);
    });
    EXPECT_EQ(RunMessageLoop(), 4);
    poster.join();
    // The hooks refer to locals of this test, so they are removed before it returns, and after the
    // join, since the poster's messages trigger the wake.
    SetEventWait({});
    EXPECT_EQ(wnd.log.size(), 20u);
    // Without this the test could pass with the loop never having waited.
    EXPECT_GT(waits, 0);
    // One missed wake would cost the full five seconds.
    EXPECT_LT(SteadyClock() - start, std::chrono::seconds(4));
    ResetMessageQueue();
}

}  // namespace
}  // namespace tessel::test
