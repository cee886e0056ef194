#pragma once
// A window that records what reaches it, and a fixture on a fresh virtual clock.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/msg/Clock.h"
#include "platform/msg/Window.h"

namespace tessel::test {

constexpr UINT WM_TICK = WM_USER + 10;

struct Received {
    UINT message;
    WPARAM wParam;
    DWORD tick;  // clock when dispatched
    bool operator==(const Received&) const = default;
};

class RecordingWnd : public CWnd {
public:
    RecordingWnd() { CreateWnd(nullptr, "rec", RECT{0, 0, 640, 480}); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_CREATE && message != WM_DESTROY) {
            log.push_back({message, wParam, GetTickCount()});
            if (onMessage) return onMessage(message, wParam);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<Received> log;
    std::function<LRESULT(UINT, WPARAM)> onMessage;
};

// The engine's timer callback: posts the id to the window given as user data.
inline void PostTickProc(UINT id, UINT, std::uintptr_t user, std::uintptr_t, std::uintptr_t) {
    PostMessage(static_cast<HWND>(user), WM_TICK, id, 0);
}

class VirtualClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseClock(ClockKind::Virtual);
        ResetMessageQueue();
        SetIdleSource({});
        SetInputWaitQuery({});
    }
    void TearDown() override {
        SetIdleSource({});
        SetInputWaitQuery({});
        ResetMessageQueue();
        UseClock(ClockKind::Real);
    }
    UINT StartTicks(UINT delay) { return timeSetEvent(delay, 1, PostTickProc, wnd.GetSafeHwnd(), TIME_PERIODIC); }
    // Runs the main loop for ms of virtual time (everything due by then is dispatched).
    LoopEnd RunFor(DWORD ms) {
        SetVirtualRunLimit(ms);
        RunMessageLoop();
        SetVirtualRunLimit(0);
        return LastLoopEnd();
    }
    std::vector<WPARAM> TickIds() const {
        std::vector<WPARAM> ids;
        for (auto& r : wnd.log)
            if (r.message == WM_TICK) ids.push_back(r.wParam);
        return ids;
    }

    RecordingWnd wnd;
};

}  // namespace tessel::test
