// The run loop, the dispatcher and the interpreter's own small commands.
#include <new>

#include "host/EngineGlobals.h"
#include "host/EngineRegistry.h"
#include "host/StepTrace.h"
#include "host/VornithView.h"
#include "platform/core/Exceptions.h"
#include "platform/msg/EndRequest.h"
#include "platform/msg/MessageBox.h"
#include "script/view/CommandMessages.h"
#include "script/view/RunLoop.h"
#include "script/view/ScriptCommands.h"

namespace {

void PostCloseToMainFrame() {
    if (CWinApp* app = AfxGetApp())
        if (app->m_pMainWnd) PostMessage(app->m_pMainWnd->GetSafeHwnd(), WM_CLOSE);
}

// A fatal error ends the game: the main frame closes and the program exits with a failure code.
void CloseOnFatalError(CVornithView& v) {
    v.m_script.m_bFatalEnd = TRUE;
    PostCloseToMainFrame();
    g_nGameState = GS_CLOSING;
}

}  // namespace

void NextLine(CVornithView& v) {
    if (!g_bShutdown) ++v.m_script.m_nPC;
}

int Advance(CVornithView& v) {
    NextLine(v);
    return 0;
}

void ResumeScript(CVornithView& v, BOOL advance) {
    TraceStep("ResumeScript");
    if (advance) NextLine(v);
    RunScript(v);
}

CScript* CurrentScript(CVornithView& v) {
    return v.m_script.m_scripts.IsValidScript(v.m_script.m_nCurScript) ? &v.m_script.m_scripts[v.m_script.m_nCurScript] : nullptr;
}

int FatalScriptError(CVornithView&, const CString& strText) {
    AfxMessageBox(strText, MB_OK);
    g_nGameState = GS_FATAL;
    return -1;
}

void RunScript(CVornithView& v) {
    // Without a start script (before the load, or after a load that found none) nothing runs.
    if (!v.m_script.m_scripts.IsValidScript(v.m_script.m_scripts.m_nAutorunScript)) return;
    try {
        for (;;) {
            if (g_nGameState != GS_RUN) {
                if (g_nGameState == GS_FATAL) CloseOnFatalError(v);
                return;
            }
            if (v.m_script.m_bPaused) return;
            v.m_script.m_bRunning = TRUE;
            ExecuteLine(v);
            if (v.m_script.m_bBadOpcode) return;
            // Lines that never wait let no message through: the request to end is looked at after
            // each, so that the script stops at its next line however it loops.
            if (g_bShutdown || g_nGameState == GS_CLOSING || TakeProgramEndRequest()) return;
            const CScript* script = CurrentScript(v);
            if (script && v.m_script.m_nPC < script->m_nLines) continue;
            // Past the end: a resume frame carries on where it was pushed; without one the next
            // dispatch reports that there is no next command.
            if (!v.m_script.m_callStack.empty() && v.m_script.m_callStack.back().nKind == CF_RESUME) {
                v.m_script.m_nCurScript = v.m_script.m_callStack.back().nScript;
                v.m_script.m_nPC = v.m_script.m_callStack.back().nPC;
                v.m_script.m_callStack.pop_back();
            }
        }
    } catch (const CException&) {
        AfxMessageBox(kMsgException, MB_ICONERROR);
    } catch (const std::bad_alloc&) {
        // A command that ran out of memory cannot go on: the game closes as after a script error.
        AfxMessageBox(kMsgException, MB_ICONERROR);
        CloseOnFatalError(v);
    }
}

int ExecuteLine(CVornithView& v) {
    v.m_script.m_bBadOpcode = FALSE;
    // A script index or program counter that came from a damaged save is checked here, so no
    // command reads outside the scripts.
    const CScript* script = CurrentScript(v);
    if (!script) return FatalScriptError(v, CString(kMsgBadRunningScript) + kMsgFatalTail);
    if (v.m_script.m_nPC < 0 || v.m_script.m_nPC >= script->m_nLines ||
        static_cast<size_t>(v.m_script.m_nPC) >= script->m_pLines.size()) {
        FatalScriptError(v, kMsgNoNextCommand);
        return 0;
    }
    const CScriptLine& line = script->m_pLines[static_cast<size_t>(v.m_script.m_nPC)];
    const ScriptCommand fn = EngineRegistry().commands.Get(line.m_nOpcode);
    if (!fn) {
        v.m_script.m_bBadOpcode = TRUE;
        return -1;
    }
    return fn(v, line);
}

int CmdNop(CVornithView& v, const CScriptLine&) {
    NextLine(v);
    return 0;
}

int CmdQuit(CVornithView& v, const CScriptLine&) {
    if (AfxMessageBox(kMsgQuitConfirm, MB_OKCANCEL) == IDOK) {
        PostCloseToMainFrame();
        g_nGameState = GS_CLOSING;
        return 0;
    }
    NextLine(v);
    return 0;
}

int CmdAdvSelect(CVornithView& v, const CScriptLine&) {
    const CScript* script = CurrentScript(v);
    const CString text = CString(kMsgAdvSelectHead) + kMsgScriptNameLabel + (script ? script->m_strName : CString()) +
                         "\n\n" + kMsgAdvSelectQuestion;
    if (AfxMessageBox(text, MB_YESNO) == IDYES) {
        NextLine(v);
        return 0;
    }
    g_nGameState = GS_FATAL;
    return -1;
}
