// The start-up load: every script of archive "01", then "autorun.acd" from its first line.
#include "host/EngineConfig.h"
#include "host/EngineGlobals.h"
#include "host/VornithView.h"
#include "platform/core/Exceptions.h"
#include "platform/msg/MessageBox.h"
#include "script/view/CommandMessages.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"
#include "scene/view/SceneLifetime.h"
#include "text/view/Backlog.h"

void LoadScripts(CVornithView& v) {
    BOOL bStartable = FALSE;
    try {
        bStartable = v.m_script.m_scripts.LoadScripts(g_strScriptDir);
    } catch (const CException&) {
        // A read error of the archive itself: nothing can run.
        v.m_script.m_scripts.FreeScripts();
        AfxMessageBox(kMsgException, MB_ICONERROR);
    }
    // Without a start script nothing runs (the set has shown why).
    if (!bStartable) {
        v.m_script.m_bFatalEnd = TRUE;
        return;
    }

    IsSkipKeyHeld(v);
    g_nGameState = GS_RUN;
    v.m_script.m_bPaused = FALSE;
    v.m_script.m_nCurScript = v.m_script.m_scripts.m_nAutorunScript;
    v.m_script.m_nPC = 0;
    v.m_script.m_bForStep = FALSE;
    ResetSceneSelection(v);
    CreateBacklogFile(v);
    if (v.m_script.m_scripts[v.m_script.m_scripts.m_nAutorunScript].m_nLines > 0) RunScript(v);
}
