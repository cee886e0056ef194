/*
 * Checks the timer functions on the virtual clock: due times, firing order, ids, kill results and
 * the wrap of the tick count. A tick made by StartTicks goes through two stages: its callback
 * posts WM_TICK as the clock moves, and the window logs it when a loop dispatches it. RunFor does
 * both, while Sleep and AdvanceVirtualClock leave the messages queued for a later RunFor. Tests
 * that need to see the callback itself pass their own and count in static variables.
 */
#include <algorithm>
#include <map>

#include "tests/platform/msg/MsgTestSupport.h"

namespace tessel::test {
namespace {

using TimerTest = VirtualClockTest;

TEST_F(TimerTest, PeriodicTicksFollowAnAbsoluteScheduleAndZeroMeansOneMs) {
    struct Case { UINT delay; DWORD runMs; size_t ticks; DWORD firstAt; };
    // Delay 0 behaves as 1. A period of 5 fits 133 times into 665 ms, and 16 fits 6 times into 100
    // ms, the last tick at 96.
    for (const Case c : {Case{0, 10, 10, 1}, Case{1, 10, 10, 1}, Case{5, 665, 133, 5}, Case{16, 100, 6, 16}}) {
        SCOPED_TRACE(c.delay);
        wnd.log.clear();
        const DWORD start = GetTickCount();
        const UINT id = StartTicks(c.delay);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(RunFor(c.runMs), LoopEnd::RunLimit);
        EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
        ASSERT_EQ(wnd.log.size(), c.ticks);
        const DWORD period = c.delay ? c.delay : 1;
        // Each due time is reckoned from the start and not from the previous tick, so no drift
        // builds up: with a delay of 16 the third tick (k = 2) is at 16 + 2 * 16 = 48.
        for (size_t k = 0; k < wnd.log.size(); ++k) EXPECT_EQ(wnd.log[k].tick - start, c.firstAt + k * period);
    }
}

TEST_F(TimerTest, DueTicksFireInTimeOrderWithTiesByIdAndOneShotsOnce) {
    const UINT a = StartTicks(2);
    const UINT b = StartTicks(3);
    const UINT once = timeSetEvent(4, 1, PostTickProc, wnd.GetSafeHwnd(), TIME_ONESHOT);
    RunFor(6);
    // a is due at 2, 4 and 6, b at 3 and 6, once at 4. At 4 and at 6 two are due together, and the
    // lower id, a, goes first.
    EXPECT_EQ(TickIds(), (std::vector<WPARAM>{a, b, a, once, a, b}));
    // A one-shot is gone once it has fired, so killing it reports failure.
    EXPECT_EQ(timeKillEvent(once), TIMERR_NOCANDO);
    timeKillEvent(a);
    timeKillEvent(b);
}

// A slot table as the engine keeps it: a tick of a stopped slot must still arrive (it was posted
// before the stop) but with an id the table no longer holds, and nothing follows it.
TEST_F(TimerTest, StoppedTimersPostedTickArrivesWithAnIdNoSlotHolds) {
    std::map<int, UINT> slots{{2, StartTicks(16)}};
    AdvanceVirtualClock(16);  // the tick is posted, not yet dispatched
    const UINT stopped = slots[2];
    EXPECT_EQ(timeKillEvent(stopped), TIMERR_NOERROR);
    slots.erase(2);
    // Its first tick at 300 ms lies beyond the run of 100 ms, so the one tick logged can only come
    // from the stopped timer.
    slots[6] = StartTicks(300);
    RunFor(100);
    ASSERT_EQ(TickIds(), std::vector<WPARAM>{stopped});
    EXPECT_TRUE(std::none_of(slots.begin(), slots.end(), [&](auto& s) { return s.second == stopped; }));
    timeKillEvent(slots[6]);
}

TEST_F(TimerTest, IdsAreNeverReusedAndFailuresReturnZero) {
    std::vector<UINT> ids;
    for (int i = 0; i < 5; ++i) {
        ids.push_back(StartTicks(10));
        timeKillEvent(ids.back());
    }
    // Choosing the clock again must not restart the numbering; the id taken next still has to be
    // higher than the earlier ones.
    UseClock(ClockKind::Virtual);
    ids.push_back(StartTicks(10));
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    // Sorted alone would allow equal neighbours; with none of those, the ids rise strictly.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 0u), 0);

    FailNextTimerCreations(2);
    EXPECT_EQ(StartTicks(10), 0u);
    EXPECT_EQ(StartTicks(10), 0u);
    const UINT ok = StartTicks(10);
    EXPECT_GT(ok, ids.back());
    EXPECT_EQ(timeSetEvent(10, 1, nullptr, 0, TIME_PERIODIC), 0u);
    // Running are the timer started after the clock was chosen again and ok. The first five were
    // killed, and the failed creations add nothing.
    EXPECT_EQ(RunningTimerCount(), 2);
    UseClock(ClockKind::Virtual);  // choosing the clock kills what runs
    EXPECT_EQ(RunningTimerCount(), 0);
    EXPECT_EQ(timeKillEvent(ok), TIMERR_NOCANDO);
}

TEST_F(TimerTest, TickCountWrapsAndTimersRunAcrossTheWrap) {
    // Starts the tick count 8 ms before it wraps to 0.
    UseClock(ClockKind::Virtual, 0xFFFFFFF8u);
    const UINT id = StartTicks(5);
    RunFor(20);
    EXPECT_EQ(GetTickCount(), 12u);
    // Ticks fall 5, 10, 15 and 20 ms after the start. The first is still before the wrap at
    // 0xFFFFFFFD, the others read 2, 7 and 12.
    ASSERT_EQ(wnd.log.size(), 4u);
    EXPECT_EQ(wnd.log[0].tick, 0xFFFFFFFDu);
    EXPECT_EQ(wnd.log[1].tick, 2u);
    EXPECT_EQ(wnd.log[3].tick, 12u);
    timeKillEvent(id);
}

TEST_F(TimerTest, SleepMovesTimeAndFiresTheTimersOnTheWay) {
    const UINT id = StartTicks(4);
    const DWORD start = GetTickCount();
    Sleep(10);
    EXPECT_EQ(GetTickCount() - start, 10u);
    // Runs the queue to log the waiting ticks. The clock goes from 10 to 11 only, short of the
    // next tick at 12.
    RunFor(0 + 1);
    EXPECT_EQ(TickIds().size(), 2u);  // due at 4 and 8, posted during the sleep
    timeKillEvent(id);
}

TEST_F(TimerTest, CallbackMayKillItsOwnTimer) {
    static UINT s_id;
    static int s_calls;
    s_calls = 0;
    s_id = timeSetEvent(1, 1, [](UINT id, UINT, std::uintptr_t, std::uintptr_t, std::uintptr_t) {
        ++s_calls;
        timeKillEvent(id);
    }, 0, TIME_PERIODIC);
    // Leaves time for ten calls, so a count of 1 shows that the kill took effect from inside the
    // callback.
    Sleep(10);
    EXPECT_EQ(s_calls, 1);
    EXPECT_EQ(timeKillEvent(s_id), TIMERR_NOCANDO);
}

TEST_F(TimerTest, TheTickObserverSeesEachTickJustBeforeItsCallback) {
    static std::vector<std::uint64_t> s_seen;
    static std::vector<std::uint64_t> s_called;
    s_seen.clear();
    s_called.clear();
    SetVirtualTickObserver([](std::uint64_t nowMs) { s_seen.push_back(nowMs); });
    const UINT id = timeSetEvent(30, 1, [](UINT, UINT, std::uintptr_t, std::uintptr_t, std::uintptr_t) {
        // Notes how many ticks the observer had seen by now: 1, 2, 3 means it ran before each
        // callback, while 0, 1, 2 would mean after.
        s_called.push_back(s_seen.size());
    }, 0, TIME_PERIODIC);
    Sleep(100);
    timeKillEvent(id);
    SetVirtualTickObserver(nullptr);
    // Times count from the clock the fixture has just started; the next tick, at 120, lies past
    // the sleep of 100 ms.
    EXPECT_EQ(s_seen, (std::vector<std::uint64_t>{30, 60, 90}));
    EXPECT_EQ(s_called, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST(TimerCaps, PeriodRangeAndCaps) {
    TIMECAPS caps;
    EXPECT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
    EXPECT_EQ(caps.wPeriodMin, 1u);
    EXPECT_EQ(timeGetDevCaps(nullptr, sizeof caps), TIMERR_NOCANDO);
    EXPECT_EQ(timeBeginPeriod(16), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(16), TIMERR_NOERROR);
    // 0 lies below the shortest period of 1 and is refused.
    EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
}

}  // namespace
}  // namespace tessel::test
