// Commands on variables and on the interpreter's switches: let, dim, dim_clear, at_clear, wait,
// skip_on/off, flag_on/off and clock.
#include <algorithm>
#include <climits>

#include "display/view/Display.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "platform/core/Numbers.h"
#include "script/view/CommandMessages.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"
#include "script/view/ScriptCommands.h"

int CmdLet(CVornithView& v, const CScriptLine& line) {
    SetVar(v, line.m_astrArg[0], EvalLineValue(v, line, 0));
    NextLine(v);
    return 0;
}

int CmdDim(CVornithView& v, const CScriptLine& line) {
    const INT32 count = ParseAtoi(line.m_astrExpr[0]);
    // An array of no elements is not declared: the script goes on, and an access to it fails as
    // an access past the end of an array does.
    const int result = count > 0 ? v.m_script.m_vars.DeclareArray(line.m_astrArg[0], count) : DECLARE_OK;
    if (result == DECLARE_REFUSED) return FatalScriptError(v, NamedFatalText(kMsgDimRefused, line.m_astrArg[0]));
    // A name already declared keeps its array and values: the store outlives a return to the
    // title, so a script that declares its arrays at its start meets them again.
    NextLine(v);
    return result == DECLARE_OK ? 0 : -100;
}

int CmdClearArray(CVornithView& v, const CScriptLine& line) {
    const int n = v.m_script.m_vars.FindArray(line.m_astrExpr[0].str());
    if (n < 0) return FatalScriptError(v, NamedFatalText(kMsgDimClearMissing, line.m_astrExpr[0]));
    CValiable& array = *v.m_script.m_vars.m_apArray[static_cast<size_t>(n)];
    std::fill(array.m_pValues.get(), array.m_pValues.get() + array.m_nCount, 0);
    NextLine(v);
    return 0;
}

int CmdClearAtRange(CVornithView& v, const CScriptLine& line) {
    // Each bound is evaluated three times, as scripts with random bounds have always seen it.
    const CString& b0 = line.m_astrExpr[0];
    const CString& b1 = line.m_astrExpr[1];
    const bool firstIsLower = EvalValue(v, b0) < EvalValue(v, b1);
    const int e0 = EvalValue(v, b0), e1 = EvalValue(v, b1);
    const long long lo = firstIsLower ? e0 : e1;
    const int f0 = EvalValue(v, b0), f1 = EvalValue(v, b1);
    const long long hi = firstIsLower ? f1 : f0;
    for (long long i = lo; i <= hi; ++i) SetVar(v, CString::Formatted("@%lld", i), 0);
    NextLine(v);
    return 0;
}

int CmdWait(CVornithView& v, const CScriptLine& line) {
    if (IsSkipping(v)) {
        NextLine(v);
        return 0;
    }
    v.m_script.m_bPaused = TRUE;
    StartTimer(v, TMR_WAIT, SkipScaled(v, static_cast<long long>(EvalValue(v, line.m_astrExpr[0])) * 16));
    return 0;
}

void WaitJob(CVornithView& v, int) {
    StopTimer(v, TMR_WAIT);
    v.m_script.m_bPaused = FALSE;
    ResumeScript(v, TRUE);
}

bool WaitOutlastsTheClock(CVornithView& v) {
    // Every wait is a multiple of 16 ms: SkipScaled gives UINT_MAX only for one it had to cut.
    return v.m_script.m_bPaused && IsTimerRunning(TMR_WAIT) && v.m_host.m_nSlotPeriod[TMR_WAIT] == UINT_MAX;
}

int CmdSkipOn(CVornithView& v, const CScriptLine&) {
    v.m_script.m_bSkipAllowed = TRUE;
    NextLine(v);
    return 0;
}

int CmdSkipOff(CVornithView& v, const CScriptLine&) {
    v.m_script.m_bSkipAllowed = FALSE;
    NextLine(v);
    return 0;
}

int CmdFlagOn(CVornithView& v, const CScriptLine&) {
    v.m_script.m_bFlagOp5 = TRUE;
    PresentScreen(v);
    NextLine(v);
    return 0;
}

int CmdFlagOff(CVornithView& v, const CScriptLine&) {
    v.m_script.m_bFlagOp5 = FALSE;
    PresentScreen(v);
    NextLine(v);
    return 0;
}

int DaysInMonth(int nMonth) {
    switch (nMonth) {
        case 1: case 3: case 5: case 7: case 8: case 10: case 12:
            return 31;
        case 4: case 6: case 9: case 11:
            return 30;
        case 2:
            return 28;
        default:
            return 1;
    }
}

int ClockCarry(CVornithView& v, const CScriptLine&) {
    // D is month*100+day and T hours*100+minutes, read back from their four-digit text. A D that
    // is no date goes through the same arithmetic; the store clamps what comes out.
    const CString date = CString::Formatted("%04d", GetVar(v, "D"));
    const CString time = CString::Formatted("%04d", GetVar(v, "T"));
    const int month = ParseAtoi(date.Left(2)), day = ParseAtoi(date.Right(2));
    const int hour = ParseAtoi(time.Left(2)), minute = ParseAtoi(time.Right(2));

    const int h2 = hour + minute / 60;
    const int days = h2 / 24;
    SetVar(v, "T", (h2 % 24) * 100 + minute % 60);

    const int n = DaysInMonth(month);
    const int d2 = day + days;
    const int months = (d2 - 1) / n;
    SetVar(v, "D", (((month - 1 + months) % 12) + 1) * 100 + ((d2 - 1) % n) + 1);
    NextLine(v);
    return 0;
}
