#pragma once
// The engine view: the one object where the subsystems meet. It holds one part per subsystem (the
// run-time state that subsystem keeps, declared in the subsystem's own folder), its lifetime and
// its message dispatch. Command handlers, timer jobs and the other engine functions are free
// functions of their subsystem (in its view/ folder) that take the view; they are reached through
// the tables each subsystem fills (host/EngineRegistry.h).
#include "display/DisplayPart.h"
#include "host/HostPart.h"
#include "platform/ui/Framework.h"
#include "save/SavePart.h"
#include "scene/ScenePart.h"
#include "script/ScriptPart.h"
#include "sound/SoundPart.h"
#include "text/TextPart.h"
#include "townmap/TownMapPart.h"

class CVornithView : public CView {
public:
    // Builds the parts, reads "aecfg", opens the archives and frees the timer table. When the
    // settings file cannot be read the view is not usable (IsConfigured() is false) and start-up
    // ends.
    CVornithView();
    ~CVornithView() override;
    BOOL IsConfigured() const { return m_host.m_bConfigured; }
    // Called after the frame and view windows exist, before the frame is shown; the restart
    // command calls it again to build the engine anew.
    void OnInitialUpdate() override;
    void OnDestroy() override;

    // The timer tick and a close that must wait for running handlers (host/ViewDispatch.cpp).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT timerId) override;
    // The menu commands and their update handlers (host/HostCommands.h).
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnUpdateCmdUI(CCmdUI* pCmdUI) override;

    // Input, routed by the game state (host/InputRouting.cpp).
    void OnLButtonDown(UINT nFlags, POINT point) override;
    void OnLButtonDblClk(UINT nFlags, POINT point) override;
    void OnLButtonUp(UINT nFlags, POINT point) override;
    void OnMouseMove(UINT nFlags, POINT point) override;
    void OnRButtonDown(UINT nFlags, POINT point) override;
    void OnRButtonDblClk(UINT nFlags, POINT point) override;
    void OnRButtonUp(UINT nFlags, POINT point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnSetCursor(UINT nHitTest, UINT message) override;
    // Painting and activation, with the rebuild of a display whose surfaces were lost
    // (host/ViewPaint.cpp).
    void OnDraw(CDC* pDC) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // True while one of the view's handlers runs; a message pumped inside it is nested.
    BOOL IsInHandler() const { return m_host.m_nHandlerDepth > 0; }
    // A close request that arrived while a handler of the view still runs: the shutdown flag ends
    // the handler's loops at their next step and the close is posted again to frame once the
    // outermost handler has returned, so the view is never destroyed under a running handler.
    void DeferClose(HWND frame);
    BOOL IsCloseDeferred() const { return m_host.m_hDeferredCloseTarget != 0; }
    // A restart asked for while another handler of the view runs: as with a close, the handler's
    // loops end at their next step, and the restart runs once the outermost handler has returned
    // (a close asked for meanwhile wins).
    void DeferRestart();
    BOOL IsRestartDeferred() const { return m_host.m_bRestartDeferred; }

    CHostPart m_host;
    CScriptPart m_script;
    CDisplayPart m_display;
    CScenePart m_scene;
    CTextPart m_text;
    CSoundPart m_sound;
    CSavePart m_save;
    CTownMapPart m_map;
};
