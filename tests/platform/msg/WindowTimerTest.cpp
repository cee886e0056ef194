/*
 * Checks the timers a window sets for itself: period, restart, kill and their end with the window.
 * TimerWnd logs the id and clock time of each OnTimer call, so whole schedules can be compared.
 * RunFor moves the virtual clock and dispatches, while AdvanceVirtualClock lets ticks fall due
 * with nobody looking at the queue, which is how the stale-tick cases are set up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/msg/Clock.h"
#include "platform/msg/Window.h"
#include "tests/platform/msg/MsgTestSupport.h"

namespace tessel::test {
namespace {

class TimerWnd : public CWnd {
public:
    TimerWnd() { CreateWnd(nullptr, "timers", RECT{0, 0, 10, 10}); }
    void OnTimer(UINT id) override {
        ticks.push_back({id, GetTickCount()});
        if (onTick) onTick(id);
    }
    struct Tick {
        UINT id;
        DWORD at;
        bool operator==(const Tick&) const = default;
    };
    std::vector<Tick> ticks;
    std::function<void(UINT)> onTick;
};

using WindowTimer = VirtualClockTest;

TEST_F(WindowTimer, TicksAtItsPeriodAndZeroRunsAtTheShortestOne) {
    TimerWnd w;
    const DWORD start = GetTickCount();
    EXPECT_EQ(w.SetTimer(0, 0), 1u);  // id 0 still reports success
    EXPECT_EQ(w.SetTimer(7, 25), 7u);
    EXPECT_TRUE(HasWindowTimers(w.GetSafeHwnd()));
    RunFor(50);
    // A period of 0 runs at 10 ms. At +50 both timers are due and id 0 comes first.
    std::vector<TimerWnd::Tick> expected = {{0, start + 10}, {0, start + 20}, {7, start + 25}, {0, start + 30},
                                            {0, start + 40}, {0, start + 50}, {7, start + 50}};
    EXPECT_EQ(w.ticks, expected);
}

TEST_F(WindowTimer, AKilledTimersQueuedTickIsDroppedAndTicksDoNotPileUp) {
    TimerWnd w;
    w.SetTimer(1, 10);
    // The queue is not looked at for 35 ms: one tick waits, not three.
    AdvanceVirtualClock(35);
    // Ticks were due at 10, 20 and 30 but only one is kept. This run ends at 36, before the next
    // one at 40.
    RunFor(1);
    ASSERT_EQ(w.ticks.size(), 1u);
    EXPECT_TRUE(w.KillTimer(1));
    // A tick already queued when its timer is killed, or set again, does not arrive.
    w.ticks.clear();
    w.SetTimer(2, 10);
    w.SetTimer(4, 10);
    AdvanceVirtualClock(10);
    EXPECT_TRUE(w.KillTimer(2));
    // Setting the timer again discards its queued tick and counts 100 ms from now, which is past
    // the end of the 50 ms run.
    w.SetTimer(4, 100);
    RunFor(50);
    EXPECT_TRUE(w.ticks.empty());
    EXPECT_FALSE(w.KillTimer(2));
}

TEST_F(WindowTimer, SettingAgainRestartsAndTimersEndWithTheWindow) {
    TimerWnd w;
    const DWORD start = GetTickCount();
    w.SetTimer(3, 30);
    RunFor(20);
    w.SetTimer(3, 30);  // restarted at +20
    RunFor(40);
    ASSERT_EQ(w.ticks.size(), 1u);
    // The run ends at +60. Without the restart there would be ticks at +30 and +60; with it there
    // is one at 20 + 30 = 50, and the next would be at +80.
    EXPECT_EQ(w.ticks[0].at, start + 50);
    const HWND h = w.GetSafeHwnd();
    w.DestroyWindow();
    EXPECT_FALSE(HasWindowTimers(h));
    // The clock's own timers must go as well, not just the window's record of them.
    EXPECT_EQ(RunningTimerCount(), 0);
}

}  // namespace
}  // namespace tessel::test
