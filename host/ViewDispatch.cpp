// The view's window procedure: the timer tick, the menu commands, the movie players'
// notifications, the event-wait thread's signal, and a close or restart that must wait for
// running handlers.
#include "host/EngineGlobals.h"
#include "host/EventWait.h"
#include "host/HostCommands.h"
#include "host/MenuCommands.h"
#include "host/StepTrace.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "sound/view/Movie.h"

LRESULT CVornithView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    ++m_host.m_nHandlerDepth;
    LRESULT result = 0;
    if (message == WM_MMTIMER)
        OnMMTimer(*this, wParam, lParam);
    else if (message == MM_MCINOTIFY)
        result = OnMciNotify(*this, wParam, lParam);
    else if (message == WM_GRAPHNOTIFY)
        result = OnGraphNotify(*this);
    else if (message == WM_EVENTSIGNAL)
        result = OnEventSignal(*this, wParam, lParam);
    else
        result = CView::WindowProc(message, wParam, lParam);
    --m_host.m_nHandlerDepth;
    if (m_host.m_nHandlerDepth == 0 && m_host.m_hDeferredCloseTarget != 0) {
        const HWND target = m_host.m_hDeferredCloseTarget;
        m_host.m_hDeferredCloseTarget = 0;
        m_host.m_bRestartDeferred = FALSE;
        PostMessage(target, WM_CLOSE);
    } else if (m_host.m_nHandlerDepth == 0 && m_host.m_bRestartDeferred) {
        m_host.m_bRestartDeferred = FALSE;
        ++m_host.m_nHandlerDepth;
        OnRestart(*this);
        --m_host.m_nHandlerDepth;
    }
    return result;
}

BOOL CVornithView::OnCommand(WPARAM wParam, LPARAM) {
    OnViewCommand(*this, LOWORD(static_cast<DWORD>(wParam)));
    return TRUE;
}

BOOL CVornithView::OnUpdateCmdUI(CCmdUI* pCmdUI) { return OnViewUpdateCmdUI(*this, pCmdUI); }

// Window timers of the framework run the same slot jobs.
void CVornithView::OnTimer(UINT timerId) { OnScriptTimer(*this, timerId); }

void CVornithView::DeferRestart() {
    TraceStep("RestartDeferred");
    g_bShutdown = TRUE;
    m_host.m_bRestartDeferred = TRUE;
}

void CVornithView::DeferClose(HWND frame) {
    // Loops inside the running handler stop at their next step; ticks are dropped from now on.
    g_bShutdown = TRUE;
    m_host.m_hDeferredCloseTarget = frame;
}
