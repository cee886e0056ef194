#include "host/MenuCommands.h"

#include "display/view/Display.h"
#include "host/EngineGlobals.h"
#include "host/HostSteps.h"
#include "host/InputRouting.h"
#include "host/StepTrace.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "platform/msg/CmdUI.h"
#include "platform/ui/WindowBackend.h"
#include "save/view/Save.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"
#include "sound/view/Sound.h"

namespace {

// The slot saved and loaded by the back-to-choice command: one blank.
constexpr const char kChoiceSlot[] = " ";

}  // namespace

void OnRestart(CVornithView& v) {
    TraceStep("OnRestart");
    if (g_nGameState == GS_MOVIE) EndMovie(v);
    g_nGameState = GS_RUN;
    // The script's slots and the others alike (the CD loop, the town map's): their jobs would run
    // on an engine that is being rebuilt.
    StopAllTimers(v);
    ReleaseSurfaces(v);
    v.m_display.m_pPrimary.reset();
    ReleaseEngine(v);
    // Start-up makes both again.
    ReleaseSoundDevice(v);
    ReleaseKeyboard(v);
    v.m_display.m_bKeepDirectDraw = TRUE;
    v.OnInitialUpdate();
    v.m_display.m_bKeepDirectDraw = FALSE;
}

void OnBackToChoice(CVornithView& v) {
    TraceStep("OnBackToChoice");
    LoadGame(v, kChoiceSlot);
    PresentScreen(v);
    CHostPart& h = v.m_host;
    if (h.m_hSnapshot) {
        // The copy back deletes the context.
        RestoreTextFromBitmap(v, h.m_hSnapshot, h.m_hSnapshotOld);
        h.m_hSnapshot = nullptr;
        DeleteSnapshot(v);
    }
    RunScript(v);
}

void DeleteSnapshot(CVornithView& v) {
    CHostPart& h = v.m_host;
    if (h.m_hSnapshot) {
        if (h.m_hSnapshotOld) SelectObject(h.m_hSnapshot, h.m_hSnapshotOld);
        DeleteDC(h.m_hSnapshot);
    }
    h.m_hSnapshot = nullptr;
    h.m_hSnapshotOld = nullptr;
    h.m_bmpSnapshot.DeleteObject();
}

void OnUpdateBackToChoice(CVornithView& v, CCmdUI* pCmdUI) {
    pCmdUI->Enable(v.m_host.m_hSnapshot != nullptr && v.m_script.m_bRunning);
}

void OnAutoPlayStart(CVornithView& v) {
    v.m_host.m_bSkipping = TRUE;
    POINT pt{0, 0};
    GetCursorPos(&pt);
    ScreenToClient(&pt);
    OnClick(v, pt);
}

void OnAutoPlayStop(CVornithView& v) { v.m_host.m_bSkipping = FALSE; }

void OnUpdateAutoPlayStart(CVornithView& v, CCmdUI* pCmdUI) { pCmdUI->Enable(!IsSkipKeyHeld(v)); }

void OnUpdateAutoPlayStop(CVornithView& v, CCmdUI* pCmdUI) { pCmdUI->Enable(IsSkipKeyHeld(v)); }
