/*
 * Drives posted messages, timer ticks, paint and quit through the queue and checks what reaches a
 * recording window, in what order and at what clock time. Most tests use the fixture's virtual
 * clock, freshly chosen with an emptied queue, so elapsed times can be compared exactly; one lets
 * time follow the real clock while a second thread posts. Handlers are put in through
 * wnd.onMessage, and results are read from wnd.log, return values and LastLoopEnd(). The last test
 * works on parent and child windows directly, without the fixture.
 */
#include "tests/platform/msg/MsgTestSupport.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace tessel::test {
namespace {

using QueueTest = VirtualClockTest;

// An effect loop inside a handler: steps until its duration has passed, pumping one message per
// step, as the engine's fades do.
void RunEffect(DWORD durationMs, int* steps) {
    const DWORD start = GetTickCount();
    // Unsigned subtraction keeps the elapsed time right across a wrap of the tick count. On the
    // virtual clock the pump in the body is what moves time, so without it this loop would not
    // end.
    while (GetTickCount() - start < durationMs) {
        ++*steps;
        PumpOneMessage();
    }
}

TEST_F(QueueTest, QuitTakenByANestedPumpStillEndsTheMainLoop) {
    int steps = 0;
    // The quit is already pending when this handler runs, so the pumps inside RunEffect meet it
    // before the outer loop does. The exit code 3 must still come out of RunMessageLoop.
    wnd.onMessage = [&](UINT m, WPARAM) -> LRESULT {
        if (m == WM_USER) RunEffect(50, &steps);
        return 0;
    };
    const UINT id = StartTicks(10);
    PostMessage(wnd.GetSafeHwnd(), WM_USER);
    PostQuitMessage(3);
    EXPECT_TRUE(IsQuitPending());
    EXPECT_EQ(RunMessageLoop(), 3);
    EXPECT_EQ(LastLoopEnd(), LoopEnd::Quit);
    EXPECT_FALSE(IsQuitPending());
    EXPECT_GT(steps, 0);
    // The effect spans 50 ms and the period is 10 ms, so ticks are due at 10, 20, 30, 40 and 50.
    EXPECT_EQ(TickIds().size(), 5u);  // ticks kept arriving inside the effect
    timeKillEvent(id);
}

TEST_F(QueueTest, PumpOneMessageDispatchesOneOrReturnsZeroAndLetsTimePass) {
    // Echoing wParam makes the return value of PumpOneMessage show which message was dispatched.
    wnd.onMessage = [](UINT m, WPARAM w) -> LRESULT { return m == WM_USER ? static_cast<LRESULT>(w) : 0; };
    const DWORD start = GetTickCount();
    EXPECT_EQ(PumpOneMessage(), 0);
    // An empty pump costs 1 ms of virtual time, which is what lets a pumping wait loop finish.
    EXPECT_EQ(GetTickCount() - start, 1u);
    PostMessage(wnd.GetSafeHwnd(), WM_USER, 42);
    PostMessage(wnd.GetSafeHwnd(), WM_USER, 43);
    EXPECT_EQ(PumpOneMessage(), 42);
    EXPECT_EQ(PumpOneMessage(), 43);
    // The two dispatches took no virtual time: the clock still stands where the first empty pump
    // left it.
    EXPECT_EQ(GetTickCount() - start, 1u);
    EXPECT_EQ(PumpOneMessage(), 0);
}

TEST_F(QueueTest, GetMessageEndsWhenNothingCanArriveOrTheRunLimitIsReached) {
    MSG m;
    // With no message, timer or idle source nothing could ever arrive, so GetMessage returns false
    // instead of blocking. Stalled tells this end apart from a quit.
    EXPECT_FALSE(GetMessage(&m));
    EXPECT_EQ(LastLoopEnd(), LoopEnd::Stalled);

    int idleCalls = 0;
    // Asked when the queue has run dry; true means it is worth looking again. Calls 1 and 2 post
    // their own number, and call 3 gives up. The source stays installed for the rest of the test
    // and goes on answering false, as idleCalls does not go back down.
    SetIdleSource([&] {
        if (++idleCalls > 2) return false;
        PostMessage(wnd.GetSafeHwnd(), WM_USER, idleCalls);
        return true;
    });
    EXPECT_TRUE(GetMessage(&m));
    EXPECT_EQ(m.wParam, 1u);
    EXPECT_TRUE(GetMessage(&m));
    EXPECT_EQ(m.wParam, 2u);
    EXPECT_FALSE(GetMessage(&m));
    EXPECT_EQ(LastLoopEnd(), LoopEnd::Stalled);

    const UINT id = StartTicks(1000);
    const DWORD start = GetTickCount();
    // The running timer keeps the loop from stalling, but its first tick at 1000 ms lies past the
    // limit. The clock must stop at 250 exactly and not jump on to that tick.
    EXPECT_EQ(RunFor(250), LoopEnd::RunLimit);
    EXPECT_EQ(GetTickCount() - start, 250u);
    timeKillEvent(id);
}

// While the program waits for input alone and nothing drives the run, time follows the real
// clock: nothing ends the loop as stalled, a post from another thread is taken at once, and a
// timer still fires, at its real pace. With a run limit the clock jumps from tick to tick again.
TEST_F(QueueTest, AnInputWaitThatNothingDrivesFollowsTheRealClock) {
    SetInputWaitQuery([] { return true; });
    const HWND h = wnd.GetSafeHwnd();
    auto ticks = [&] { return std::count_if(wnd.log.begin(), wnd.log.end(), [](auto& r) { return r.message == WM_TICK; }); };
    // The first pass has only the other thread to end the wait; the second adds a timer that must
    // fire during the same wait.
    for (const bool withTimer : {false, true}) {
        wnd.log.clear();
        const UINT id = withTimer ? StartTicks(100) : 0;
        // The handle is copied into the thread. The post comes after about 250 ms and the quit
        // about 100 ms later, so the loop has to sit through a real wait twice.
        std::thread poster([h] {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            PostMessage(h, WM_USER, 7);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            PostQuitMessage(0);
        });
        const auto start = std::chrono::steady_clock::now();
        const DWORD tickStart = GetTickCount();
        EXPECT_EQ(RunMessageLoop(), 0);
        const auto realMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        // Joined in each pass, since destroying a std::thread that is still joinable ends the
        // program.
        poster.join();
        EXPECT_EQ(LastLoopEnd(), LoopEnd::Quit) << withTimer;
        EXPECT_TRUE(std::any_of(wnd.log.begin(), wnd.log.end(), [](auto& r) { return r.message == WM_USER && r.wParam == 7; }));
        // The clock may lag behind real time but must not run ahead of it, as it would if it
        // jumped from tick to tick.
        EXPECT_LE(static_cast<long long>(GetTickCount() - tickStart), realMs) << withTimer;
        if (!withTimer) continue;
        EXPECT_GE(ticks(), 1) << "the timer stopped";
        // An upper bound only, since a loaded machine can stretch the wait: 350 ms of real time
        // allows at most 4 ticks.
        EXPECT_LE(ticks(), realMs / 100 + 1);
        const auto before = ticks();
        // The run limit makes the test drive time again, so the count is exact: 1000 ms at a
        // period of 100 ms gives 10 ticks.
        EXPECT_EQ(RunFor(1000), LoopEnd::RunLimit);
        EXPECT_EQ(ticks() - before, 10);
        timeKillEvent(id);
    }
}

TEST_F(QueueTest, SameRunGivesTheSameMessagesEveryTime) {
    auto run = [this] {
        // Choosing the clock also kills running timers, so nothing left over from the previous run
        // can tick into this one.
        UseClock(ClockKind::Virtual);
        ResetMessageQueue();
        wnd.log.clear();
        int n = 0;
        // A handler that restarts a timer and pumps, as the engine's jobs do.
        UINT restarted = 0;
        wnd.onMessage = [&](UINT m, WPARAM) -> LRESULT {
            // Each third tick replaces the 7 ms timer and pumps from inside the handler. Nested
            // dispatches raise n as well, so the outcome depends on the exact order of messages,
            // which is what the two runs compare.
            if (m == WM_TICK && ++n % 3 == 0) {
                if (restarted) timeKillEvent(restarted);
                restarted = StartTicks(7);
                for (int i = 0; i < 3; ++i) PumpOneMessage();
            }
            return 0;
        };
        StartTicks(2);
        StartTicks(5);
        RunFor(200);
        std::vector<Received> log = wnd.log;
        // Timer ids go on rising when the clock is chosen again, so they have to be blanked;
        // message and dispatch time are still compared.
        for (auto& r : log) r.wParam = 0;  // ids differ between runs, their order must not
        return log;
    };
    const auto first = run();
    // Guards against two empty logs comparing equal. The 2 ms timer is due 100 times in 200 ms and
    // the 5 ms timer 40 times.
    EXPECT_GT(first.size(), 100u);
    EXPECT_EQ(run(), first);
}

TEST_F(QueueTest, MessagesToDestroyedWindowsAreDroppedAndPostingToThemFails) {
    auto gone = std::make_unique<RecordingWnd>();
    const HWND h = gone->GetSafeHwnd();
    // Accepted while the window still exists, so this message is in the queue when the window
    // goes.
    EXPECT_TRUE(PostMessage(h, WM_USER));
    gone->DestroyWindow();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(PostMessage(h, WM_USER));
    EXPECT_FALSE(PostMessage(0, WM_USER));
    MSG m;
    // The queue still hands the message out with its old handle; the drop happens in
    // DispatchMessage, which returns 0 without reaching the window.
    ASSERT_TRUE(PeekMessage(&m, PM_REMOVE));
    EXPECT_EQ(m.hwnd, h);
    EXPECT_EQ(DispatchMessage(&m), 0);
    EXPECT_TRUE(gone->log.empty());
    EXPECT_EQ(SendMessage(h, WM_USER), 0);
}

TEST_F(QueueTest, ModalScopeDropsInputButKeepsEverythingElse) {
    // Queued before the scope opens, yet dropped too: the filter acts when messages are taken out,
    // not when they are posted.
    PostMessage(wnd.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
    PostMessage(wnd.GetSafeHwnd(), WM_TICK, 7);
    {
        ModalInputScope modal;
        PostMessage(wnd.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN);
        PostMessage(wnd.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
        // A pump returns 0 for an empty queue but also when the handler returned 0, so the first
        // zero does not prove the queue is drained. The extra pumps take what may be left while
        // the scope is still open.
        while (PumpOneMessage()) {}
        PumpOneMessage();
        PumpOneMessage();
    }
    PostMessage(wnd.GetSafeHwnd(), WM_RBUTTONDOWN);
    PumpOneMessage();
    // Of the five messages posted, the button press, key and mouse move are gone. The tick
    // survives, and so does the right button, posted after the scope closed.
    ASSERT_EQ(wnd.log.size(), 2u);
    EXPECT_EQ(wnd.log[0].message, static_cast<UINT>(WM_TICK));
    EXPECT_EQ(wnd.log[1].message, static_cast<UINT>(WM_RBUTTONDOWN));
}

TEST_F(QueueTest, PaintComesOnceAfterPostedMessagesAndQuitBeforeIt) {
    wnd.Invalidate();
    // The second call must not queue a second paint.
    wnd.Invalidate();
    PostMessage(wnd.GetSafeHwnd(), WM_USER);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    // Posted after the window was invalidated but delivered before the paint, which waits until
    // nothing else is left.
    PostQuitMessage(0);
    ASSERT_TRUE(PeekMessage(&m, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    ASSERT_TRUE(PeekMessage(&m, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(m.hwnd, wnd.GetSafeHwnd());
    EXPECT_FALSE(PeekMessage(&m, PM_REMOVE));
}

TEST_F(QueueTest, EnterBecomesACharacterRightAfterTheKey) {
    MSG key{wnd.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0};
    // Posted before the key is translated, yet the character must come out first: TranslateMessage
    // puts it ahead of what already waits.
    PostMessage(wnd.GetSafeHwnd(), WM_USER);
    TranslateMessage(&key);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(m.wParam, static_cast<WPARAM>('\r'));
    MSG arrow{wnd.GetSafeHwnd(), WM_KEYDOWN, VK_LEFT, 0, 0};
    // An arrow key has no character, so nothing is added and the waiting WM_USER is next.
    TranslateMessage(&arrow);
    ASSERT_TRUE(PeekMessage(&m, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
}

// Writes its tag to a shared list when destroyed, so the list shows the order of destruction. A
// createResult of -1 makes OnCreate refuse the window.
class Child : public CWnd {
public:
    explicit Child(std::vector<int>* order, int tag, int createResult = 0) : m_order(order), m_tag(tag), m_result(createResult) {}
    int OnCreate() override { return m_result; }
    void OnDestroy() override { m_order->push_back(m_tag); }

private:
    // Not owned; the list has to outlive the windows that write to it.
    std::vector<int>* m_order;
    int m_tag;
    int m_result;
};

TEST(WindowTest, DestroyReachesTheParentThenItsChildrenAndRefusedCreationLeavesNoHandle) {
    std::vector<int> order;
    Child frame(&order, 1), view(&order, 2), refused(&order, 3, -1);
    ASSERT_TRUE(frame.CreateWnd(nullptr, "frame", RECT{}));
    ASSERT_TRUE(view.CreateWnd(&frame, "view", RECT{}));
    EXPECT_FALSE(refused.CreateWnd(nullptr, "x", RECT{}));
    EXPECT_EQ(refused.GetSafeHwnd(), 0u);
    auto top = EnumTopLevelWindows();
    EXPECT_NE(std::find(top.begin(), top.end(), &frame), top.end());
    // A window with a parent is not listed as top level.
    EXPECT_EQ(std::find(top.begin(), top.end(), &view), top.end());
    frame.SetProp("Tessel", 1);
    EXPECT_EQ(frame.GetProp("Tessel"), 1);
    EXPECT_EQ(frame.GetProp("other"), 0);
    // Kept beforehand, so that the handle itself can be tested after the window is gone.
    const HWND v = view.GetSafeHwnd();
    frame.DestroyWindow();
    // The parent hears of its destruction before its child does. Tag 3 is absent because the
    // refused window was not destroyed as a live one.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(IsWindow(v));
    frame.DestroyWindow();  // a second destroy does nothing
    EXPECT_EQ(order.size(), 2u);

    auto parent = std::make_unique<Child>(&order, 4);
    Child orphan(&order, 5);
    parent->CreateWnd(nullptr, "p", RECT{});
    orphan.CreateWnd(parent.get(), "c", RECT{});
    parent.reset();  // deleted without a destroy: the child forgets it
    EXPECT_EQ(orphan.GetParent(), nullptr);
}

}  // namespace
}  // namespace tessel::test
