#pragma once
// A thread that waits for any of the view's three events and tells the view of the first two;
// nothing starts it and nothing makes the events.
#include "platform/msg/Event.h"
#include "platform/msg/Messages.h"

class CVornithView;

// Posted to the view by the event-wait thread: wParam 0 for the first event, 1 for the second.
constexpr UINT WM_EVENTSIGNAL = WM_USER + 1000;

// The thread body (param: the view): waits without time-out; the first or second event posts
// WM_EVENTSIGNAL to the view, the third or a failed wait ends the thread with code 0.
UINT EventWaitThreadProc(void* param);
// WM_EVENTSIGNAL: nothing to do. 0.
LRESULT OnEventSignal(CVornithView& v, WPARAM wParam, LPARAM lParam);
