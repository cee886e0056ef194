/*
 * Dispatches the view's menu commands and runs the settings and backlog dialogs. Both dialog
 * handlers keep one order: take a CResumeHold, switch the game state to GS_RUN, run the dialog
 * modally, put m_nSavedGameState back, release the hold. They rely on m_nSavedGameState already
 * holding the state to return to, as neither of them sets it.
 */
#include "host/HostCommands.h"

#include "display/view/Display.h"
#include "display/view/MessageWindow.h"
#include "host/BacklogDlg.h"
#include "host/ConfigDlg.h"
#include "host/EngineGlobals.h"
#include "host/MenuCommands.h"
#include "host/ResumeHold.h"
#include "host/UserSettings.h"
#include "host/VornithApp.h"
#include "host/VornithView.h"
#include "platform/msg/CmdUI.h"
#include "platform/ui/WindowBackend.h"
#include "sound/view/Sound.h"
#include "text/view/Backlog.h"

namespace {

// A setting and the settings dialog's member that shows it; a speed shows as 3 minus its value.
struct DialogField {
    int HostStartValues::*setting;
    int CConfigDlg::*position;
    bool inverted;
};
// OnSettings walks this table in both directions, so a row added here is both shown by the dialog
// and taken back on OK.
constexpr DialogField kDialogFields[] = {
    {&HostStartValues::m_nVolBGM, &CConfigDlg::m_nBgmPos, false},
    {&HostStartValues::m_nVolSE, &CConfigDlg::m_nSePos, false},
    {&HostStartValues::m_nVolVoice, &CConfigDlg::m_nVoicePos, false},
    {&HostStartValues::m_nWaitNormal, &CConfigDlg::m_nNormalSpeedPos, true},
    {&HostStartValues::m_nWaitNovel, &CConfigDlg::m_nNovelSpeedPos, true},
    {&HostStartValues::m_nTransRate, &CConfigDlg::m_nTransPos, false},
    {&HostStartValues::m_nAutoSkip, &CConfigDlg::m_nAutoSkip, false},
    {&HostStartValues::m_nAutoEffect, &CConfigDlg::m_nAutoEffect, false},
    {&HostStartValues::m_nAutoStop, &CConfigDlg::m_nAutoStop, false},
};

}  // namespace

void OnViewCommand(CVornithView& v, UINT id) {
    if (g_bShutdown) return;
    switch (id) {
        case ID_SETTINGS: OnSettings(v); break;
        case ID_BACKLOG:
            // As the system menu's item does around it.
            v.m_host.m_bModalBusy = TRUE;
            // OnBacklog leaves m_bModalBusy alone, unlike OnSettings, so the flag is set and
            // cleared around the call.
            OnBacklog(v);
            v.m_host.m_bModalBusy = FALSE;
            break;
        case ID_RESTART:
            // Its own dispatch is the first level; deeper, another handler is still running.
            if (v.m_host.m_nHandlerDepth > 1)
                v.DeferRestart();
            else
                OnRestart(v);
            break;
        case ID_BACK_TO_CHOICE: OnBackToChoice(v); break;
        case ID_AUTOPLAY_START: OnAutoPlayStart(v); break;
        case ID_AUTOPLAY_STOP: OnAutoPlayStop(v); break;
        case ID_TOGGLE_SCREEN: ToggleScreenMode(v); break;
        default:
            // The cast gives null when the application object is absent or of another type; the id
            // is then dropped.
            if (auto* app = dynamic_cast<CVornithApp*>(AfxGetApp())) app->OnCmdMsg(id);
            break;
    }
}

BOOL OnViewUpdateCmdUI(CVornithView& v, CCmdUI* pCmdUI) {
    switch (pCmdUI->m_nID) {
        case ID_BACK_TO_CHOICE: OnUpdateBackToChoice(v, pCmdUI); return TRUE;
        case ID_AUTOPLAY_START: OnUpdateAutoPlayStart(v, pCmdUI); return TRUE;
        case ID_AUTOPLAY_STOP: OnUpdateAutoPlayStop(v, pCmdUI); return TRUE;
        default: return FALSE;
    }
}

void OnSettings(CVornithView& v) {
    CResumeHold hold(v);
    CHostPart& h = v.m_host;
    CConfigDlg dlg(&v);
    // An inverted field with setting 0 shows at position 3, and on OK 3 - 3 stores 0 again.
    for (const DialogField& f : kDialogFields) dlg.*f.position = f.inverted ? 3 - h.*f.setting : h.*f.setting;
    // Click and key routing has no case for GS_RUN, so no message is continued and no choice
    // confirmed beneath the dialog.
    g_nGameState = GS_RUN;
    h.m_bModalBusy = TRUE;
    if (dlg.DoModal() == IDOK) {
        // Reached on OK alone: a cancelled dialog leaves the settings, their store and the volumes
        // as they were.
        for (const DialogField& f : kDialogFields) h.*f.setting = f.inverted ? 3 - dlg.*f.position : dlg.*f.position;
        SaveSettings(v);
        UpdateVolumes(v);
    }
    g_nGameState = h.m_nSavedGameState;
    h.m_bModalBusy = FALSE;
    h.m_bSkipping = FALSE;
    UpdateMessageWindowBack(v);
    PresentScreen(v);
    // Released only now, because a held tick runs its job at once and that job must find the
    // restored game state.
    hold.Release();
}

void OnBacklog(CVornithView& v) {
    CResumeHold hold(v);
    const BacklogForViewer lent = LendBacklogToViewer(v);
    CBacklogDlg dlg(&v);
    dlg.m_strPath = lent.strPath;
    dlg.m_nCount = lent.nCount;
    // One pixel right of and below the view's top-left corner on the screen.
    POINT corner{0, 0};
    ClientToScreen(&corner);
    dlg.m_nX = corner.x + 1;
    dlg.m_nY = corner.y + 1;
    g_nGameState = GS_RUN;
    dlg.DoModal();
    g_nGameState = v.m_host.m_nSavedGameState;
    // Taken back before the hold ends, since a released tick can resume the script.
    ReturnBacklogFromViewer(v);
    hold.Release();
}
