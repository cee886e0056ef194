#pragma once
// The clock and periodic timers. Two clocks exist, chosen once at start: the real one (a steady
// clock, timers on their own thread) and a virtual one for tests, where time moves only when the
// engine waits: an idle GetMessage jumps to the next due timer, Sleep(n) adds n ms and a
// PumpOneMessage that finds nothing adds 1 ms. With the virtual clock a run gives the same
// sequence of messages every time.
#include <functional>

#include "platform/core/Types.h"

enum class ClockKind { Real, Virtual };
// Chooses the clock; call before any timer exists (running timers are killed). Choosing the
// virtual clock sets its time to startTick, so a test can start just before the 32-bit wrap.
void UseClock(ClockKind kind, DWORD startTick = 0);
ClockKind CurrentClock();

// Milliseconds since start, wrapping as unsigned 32-bit.
DWORD GetTickCount();
DWORD timeGetTime();
void Sleep(DWORD ms);

using MMRESULT = UINT;
enum : MMRESULT { TIMERR_NOERROR = 0, TIMERR_NOCANDO = 97 };
enum : UINT { TIME_ONESHOT = 0x0000, TIME_PERIODIC = 0x0001 };

struct TIMECAPS {
    UINT wPeriodMin = 1;
    UINT wPeriodMax = 1000000;
};
MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size);
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);

// The callback runs on the timer thread (real clock) or inside the waiting call (virtual clock);
// it may only post messages.
using LPTIMECALLBACK = void (*)(UINT timerId, UINT msg, std::uintptr_t user, std::uintptr_t dw1, std::uintptr_t dw2);

// Creates a timer due every delay ms (0 means 1 ms) on an absolute schedule: tick k is due at
// start + k * delay, so late ticks do not shift later ones. Returns its id (never 0, never reused
// in a run), or 0 when it cannot be created. After timeKillEvent returns, the callback is not
// called again for that id.
UINT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, std::uintptr_t user, UINT flags);
MMRESULT timeKillEvent(UINT timerId);

// Test hook: makes the next n timeSetEvent calls fail (returning 0).
void FailNextTimerCreations(int n);

// Virtual clock only. Moves time forward by ms, firing every timer that falls due on the way in
// due-time order (ties by id); the same as Sleep(ms).
void AdvanceVirtualClock(DWORD ms);
// The due time of the next timer tick; false when no timer runs (or the clock is real).
bool NextVirtualTimerDue(DWORD* due);
// Number of timers that currently run.
int RunningTimerCount();

// Virtual clock only: called just before every timer callback with the time the tick fires at
// (ms, without the 32-bit wrap). The audio layer mixes up to that time there, so that whatever
// the tick leads to sees the sound status of that very moment. Null removes it.
using VirtualTickObserver = void (*)(std::uint64_t nowMs);
void SetVirtualTickObserver(VirtualTickObserver observer);
