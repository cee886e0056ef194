/*
 * Relays two events to the view's window as posted messages, so the waiting thread does not stop
 * until the view has handled them.
 */
#include "host/EventWait.h"

#include "host/VornithView.h"

UINT EventWaitThreadProc(void* param) {
    auto* view = static_cast<CVornithView*>(param);
    // Read once: the view's handles and window do not change while the thread runs.
    const HWND target = view->GetSafeHwnd();
    HANDLE events[CHostPart::kEventCount];
    for (int i = 0; i < CHostPart::kEventCount; ++i) events[i] = view->m_host.m_hEvents[i];
    for (;;) {
        // With several events set, the lowest index is returned, so the first event goes before
        // the one that ends the thread.
        const DWORD result = WaitForMultipleObjects(CHostPart::kEventCount, events, FALSE, INFINITE);
        if (result == WAIT_OBJECT_0)
            PostMessage(target, WM_EVENTSIGNAL, 0, 0);
        else if (result == WAIT_OBJECT_0 + 1)
            PostMessage(target, WM_EVENTSIGNAL, 1, 0);
        else
            return 0;
    }
}

LRESULT OnEventSignal(CVornithView&, WPARAM, LPARAM) { return 0; }
