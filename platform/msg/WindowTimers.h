#pragma once
// The window timers' side of the message queue and the window table.
#include "platform/msg/Window.h"

// A WM_TIMER tick of a window timer (tag in lParam) that is about to be dispatched: true when its
// timer still runs as it did when the tick was posted; the next tick may then be posted.
bool TakeWindowTimerTick(HWND hwnd, UINT id, LPARAM tag);
// Ends every timer of a window that goes away.
void KillWindowTimers(HWND hwnd);
