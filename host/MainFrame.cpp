/*
 * Sizes the frame around the client area, marks the created window for the single-instance test
 * and defers a close that arrives inside a view handler.
 */
#include "host/MainFrame.h"

#include "host/EngineGlobals.h"
#include "host/StepTrace.h"
#include "host/VornithView.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/WindowBackend.h"

namespace {

// Outer size of a window with a caption, a thin border and a sunken client edge.
constexpr int kFrameBorder = 3;
constexpr int kCaptionHeight = 19;

}  // namespace

BOOL CMainFrame::PreCreateWindow() {
    g_nFrameWidth = kClientWidth + 2 * kFrameBorder;
    // A 640x480 client area gives 640 + 6 = 646 by 480 + 6 + 19 = 505.
    g_nFrameHeight = kClientHeight + 2 * kFrameBorder + kCaptionHeight;
    return TRUE;
}

int CMainFrame::OnCreate() {
    if (CFrameWnd::OnCreate() == -1) return -1;
    TraceStep("FrameCreate");
    MarkInstanceFrame(*this, m_strInstanceName);
    return 0;
}

void CMainFrame::OnClose() {
    // Without a view window, or outside its handlers, the close proceeds at once.
    if (m_pEngineView && m_pEngineView->GetSafeHwnd() && m_pEngineView->IsInHandler()) {
        TraceStep("CloseDeferred");
        m_pEngineView->DeferClose(GetSafeHwnd());
        return;
    }
    CFrameWnd::OnClose();
}
