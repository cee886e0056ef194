// The view's window procedure: the timer tick, and a close that must wait for running handlers.
#include "host/VornithView.h"

LRESULT CVornithView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    ++m_nHandlerDepth;
    LRESULT result = 0;
    if (message == WM_MMTIMER)
        OnMMTimer(wParam);
    else
        result = CView::WindowProc(message, wParam, lParam);
    --m_nHandlerDepth;
    if (m_nHandlerDepth == 0 && m_hDeferredCloseTarget != 0) {
        const HWND target = m_hDeferredCloseTarget;
        m_hDeferredCloseTarget = 0;
        PostMessage(target, WM_CLOSE);
    }
    return result;
}

void CVornithView::DeferClose(HWND frame) {
    // Loops inside the running handler stop at their next step; ticks are dropped from now on.
    g_bShutdown = TRUE;
    m_hDeferredCloseTarget = frame;
}
