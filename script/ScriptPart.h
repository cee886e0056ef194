#pragma once
// The script engine's share of the engine view: the loaded scripts, the variable store, the two
// interpreter stacks, the program counter and the run loop's switches.
#include "script/ScriptSet.h"
#include "script/Stacks.h"
#include "script/Variables.h"

// The fields OnInitialUpdate sets to their start values (a fresh copy of this struct).
struct ScriptStartValues {
    BOOL m_bSkipAllowed = TRUE;
    BOOL m_bPaused = FALSE;
};

struct CScriptPart : ScriptStartValues {
    void ResetStartValues() { static_cast<ScriptStartValues&>(*this) = ScriptStartValues{}; }

    CScriptSet m_scripts;
    CValiableList m_vars;
    CallStack m_callStack;
    BlockStack m_blockStack;
    int m_nCurScript = 0;
    int m_nPC = 0;
    BOOL m_bRunning = FALSE;
    BOOL m_bBadOpcode = FALSE;
    BOOL m_bForStep = FALSE;
    BOOL m_bFlagOp5 = FALSE;
    // The game ended on a script error, or the start-up load found nothing to run: the program
    // exits with a failure code.
    BOOL m_bFatalEnd = FALSE;
};
