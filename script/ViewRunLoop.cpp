// The run loop, the dispatcher and the interpreter's own small commands.
#include "host/VornithView.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/MessageBox.h"
#include "script/ViewMessages.h"

namespace {

void PostCloseToMainFrame() {
    if (CWinApp* app = AfxGetApp())
        if (app->m_pMainWnd) PostMessage(app->m_pMainWnd->GetSafeHwnd(), WM_CLOSE);
}

}  // namespace

void CVornithView::NextLine() {
    if (!g_bShutdown) ++m_nPC;
}

CScript* CVornithView::CurrentScript() {
    return m_scripts.IsValidScript(m_nCurScript) ? &m_scripts[m_nCurScript] : nullptr;
}

int CVornithView::FatalScriptError(const CString& strText) {
    AfxMessageBox(strText, MB_OK);
    g_nGameState = GS_FATAL;
    return -1;
}

void CVornithView::RunScript() {
    // Without a start script (before the load, or after a load that found none) nothing runs.
    if (!m_scripts.IsValidScript(m_scripts.m_nAutorunScript)) return;
    try {
        for (;;) {
            if (g_nGameState != GS_RUN) {
                if (g_nGameState == GS_FATAL) {
                    PostCloseToMainFrame();
                    g_nGameState = GS_CLOSING;
                }
                return;
            }
            if (m_bPaused) return;
            m_bRunning = TRUE;
            ExecuteLine();
            if (m_bBadOpcode) return;
            if (g_bShutdown || g_nGameState == GS_CLOSING) return;
            const CScript* script = CurrentScript();
            if (script && m_nPC < script->m_nLines) continue;
            // Past the end: a resume frame carries on where it was pushed; without one the next
            // dispatch reports that there is no next command.
            if (!m_callStack.empty() && m_callStack.back().nKind == CF_RESUME) {
                m_nCurScript = m_callStack.back().nScript;
                m_nPC = m_callStack.back().nPC;
                m_callStack.pop_back();
            }
        }
    } catch (const CException&) {
        AfxMessageBox(kMsgException, MB_ICONERROR);
    }
}

int CVornithView::ExecuteLine() {
    m_bBadOpcode = FALSE;
    // A script index or program counter that came from a damaged save is checked here, so no
    // command reads outside the scripts.
    const CScript* script = CurrentScript();
    if (!script) return FatalScriptError(CString(kMsgBadRunningScript) + kMsgFatalTail);
    if (m_nPC < 0 || m_nPC >= script->m_nLines ||
        static_cast<size_t>(m_nPC) >= script->m_pLines.size()) {
        FatalScriptError(kMsgNoNextCommand);
        return 0;
    }
    const CScriptLine& line = script->m_pLines[static_cast<size_t>(m_nPC)];
    const ScriptCommand fn = Commands().Get(line.m_nOpcode);
    if (!fn) {
        m_bBadOpcode = TRUE;
        return -1;
    }
    return (this->*fn)(line);
}

int CVornithView::CmdNop(const CScriptLine&) {
    NextLine();
    return 0;
}

int CVornithView::CmdQuit(const CScriptLine&) {
    if (AfxMessageBox(kMsgQuitConfirm, MB_OKCANCEL) == IDOK) {
        PostCloseToMainFrame();
        g_nGameState = GS_CLOSING;
        return 0;
    }
    NextLine();
    return 0;
}

int CVornithView::CmdAdvSelect(const CScriptLine&) {
    const CScript* script = CurrentScript();
    const CString text = CString(kMsgAdvSelectHead) + kMsgScriptNameLabel + (script ? script->m_strName : CString()) +
                         "\n\n" + kMsgAdvSelectQuestion;
    if (AfxMessageBox(text, MB_YESNO) == IDYES) {
        NextLine();
        return 0;
    }
    g_nGameState = GS_FATAL;
    return -1;
}
