#include "host/HostCommands.h"

#include "display/view/Display.h"
#include "host/BacklogDlg.h"
#include "host/ConfigDlg.h"
#include "host/EngineGlobals.h"
#include "host/ResumeHold.h"
#include "host/UserSettings.h"
#include "host/VornithView.h"
#include "platform/ui/WindowBackend.h"
#include "sound/view/Sound.h"
#include "text/view/Backlog.h"

void OnViewCommand(CVornithView& v, UINT id) {
    if (g_bShutdown) return;
    switch (id) {
        case ID_SETTINGS: OnSettings(v); break;
        case ID_BACKLOG:
            // As the system menu's item does around it.
            v.m_host.m_bModalBusy = TRUE;
            OnBacklog(v);
            v.m_host.m_bModalBusy = FALSE;
            break;
        default: break;
    }
}

void OnSettings(CVornithView& v) {
    CResumeHold hold(v);
    CHostPart& h = v.m_host;
    CConfigDlg dlg(&v);
    dlg.m_nBgmPos = h.m_nVolBGM;
    dlg.m_nSePos = h.m_nVolSE;
    dlg.m_nVoicePos = h.m_nVolVoice;
    dlg.m_nNormalSpeedPos = 3 - h.m_nWaitNormal;
    dlg.m_nNovelSpeedPos = 3 - h.m_nWaitNovel;
    dlg.m_nTransPos = h.m_nTransRate;
    dlg.m_nAutoSkip = h.m_nAutoSkip;
    dlg.m_nAutoEffect = h.m_nAutoEffect;
    dlg.m_nAutoStop = h.m_nAutoStop;
    g_nGameState = GS_RUN;
    h.m_bModalBusy = TRUE;
    if (dlg.DoModal() == IDOK) {
        h.m_nVolBGM = dlg.m_nBgmPos;
        h.m_nVolSE = dlg.m_nSePos;
        h.m_nVolVoice = dlg.m_nVoicePos;
        h.m_nWaitNormal = 3 - dlg.m_nNormalSpeedPos;
        h.m_nWaitNovel = 3 - dlg.m_nNovelSpeedPos;
        h.m_nTransRate = dlg.m_nTransPos;
        h.m_nAutoSkip = dlg.m_nAutoSkip;
        h.m_nAutoEffect = dlg.m_nAutoEffect;
        h.m_nAutoStop = dlg.m_nAutoStop;
        SaveSettings(v);
        UpdateVolumes(v);
    }
    g_nGameState = h.m_nSavedGameState;
    h.m_bModalBusy = FALSE;
    h.m_bSkipping = FALSE;
    UpdateMessageWindowBack(v);
    PresentScreen(v);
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
    ReturnBacklogFromViewer(v);
    hold.Release();
}
