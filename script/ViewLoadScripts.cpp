// The start-up load: every script of archive "01", then "autorun.acd" from its first line.
#include "host/EngineConfig.h"
#include "host/VornithView.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/MessageBox.h"
#include "script/ViewMessages.h"

void CVornithView::LoadScripts() {
    BOOL bStartable = FALSE;
    try {
        bStartable = m_scripts.LoadScripts(g_strScriptDir);
    } catch (const CException&) {
        // A read error of the archive itself: nothing can run.
        m_scripts.FreeScripts();
        AfxMessageBox(kMsgException, MB_ICONERROR);
    }
    // Without a start script nothing runs (the set has shown why).
    if (!bStartable) return;

    IsSkipKeyHeld();
    g_nGameState = GS_RUN;
    m_bPaused = FALSE;
    m_nCurScript = m_scripts.m_nAutorunScript;
    m_nPC = 0;
    m_bForStep = FALSE;
    // The drawing and display virtual VRAM numbers and the drawing hold go back to 0 with the
    // scene subsystem's members; the backlog file is recreated by the text subsystem.
    if (m_scripts[m_scripts.m_nAutorunScript].m_nLines > 0) RunScript();
}
