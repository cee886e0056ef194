// The typewriter on the view's text surfaces: one character per call, shown and paced by the
// text speed while the message loop keeps running.
#include "display/view/Display.h"
#include "host/EngineGlobals.h"
#include "host/VornithView.h"
#include "platform/msg/Clock.h"
#include "scene/PortraitBoard.h"
#include "script/view/Queries.h"
#include "text/TextLayout.h"
#include "text/Typewriter.h"
#include "text/view/Message.h"
#include "text/view/TextSurfaceCanvas.h"

int PutMessageChar(CVornithView& v, int) {
    if (g_bShutdown) return 2;
    CTextPart& t = v.m_text;
    CDisplayPart& d = v.m_display;
    int delay = TypewriterDelay(t.m_bNovelMode ? v.m_host.m_nWaitNovel : v.m_host.m_nWaitNormal);
    TypedChars typed;
    {
        CTextSurfaceCanvas canvas(t.m_bNovelMode ? d.m_pMsgSurfaceFull : d.m_pMsgSurface,
                                  t.m_bNovelMode ? d.m_fontMessage.GetSafeHandle() : t.m_fontBold20.GetSafeHandle(),
                                  g_fontSmall);
        typed = TypeMessageChar(t, SIZE{d.m_nMsgWndW, d.m_nMsgWndH}, canvas);
    }
    if (typed.nChars > 0) d.m_rcDirty = typed.rcDirty;
    if (IsSkipping(v)) delay = 0;
    if (delay != 0) {
        d.m_nDirtyMode = 1;
        PresentScreen(v);
    }
    WaitPumping(v, static_cast<DWORD>(delay));
    if (g_bShutdown) return 2;
    return typed.bFinished ? 1 : 0;
}

int WaitPumping(CVornithView&, DWORD ms) {
    if (ms == 0) return 0;
    const DWORD start = GetTickCount();
    // The difference, not start + ms, so that a tick count wrapping round ends the wait on time.
    while (GetTickCount() - start < ms) {
        if (g_bShutdown) return 0;
        MSG msg;
        if (!PeekMessage(&msg, PM_REMOVE)) continue;
        if (msg.message == WM_DESTROY) return -1;
        if (msg.message == WM_QUIT) {
            // Only the main loop ends the program: the request goes back for it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return 0;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}
