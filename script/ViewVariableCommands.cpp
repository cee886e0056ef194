// Commands on variables and on the interpreter's switches: let, dim, dim_clear, at_clear, wait,
// skip_on/off, flag_on/off and clock.
#include <algorithm>

#include "host/VornithView.h"
#include "platform/core/Numbers.h"
#include "script/ViewMessages.h"

int CVornithView::CmdLet(const CScriptLine& line) {
    SetVar(line.m_astrArg[0], EvalValue(line.m_astrExpr[0]));
    NextLine();
    return 0;
}

int CVornithView::CmdDim(const CScriptLine& line) {
    const INT32 count = ParseAtoi(line.m_astrExpr[0]);
    // An array of no elements is not declared: the script goes on, and an access to it fails as
    // an access past the end of an array does.
    const int result = count > 0 ? m_vars.DeclareArray(line.m_astrArg[0], count) : DECLARE_OK;
    if (result == DECLARE_REFUSED) return FatalScriptError(NamedFatalText(kMsgDimRefused, line.m_astrArg[0]));
    // A name already declared keeps its array and values: the store outlives a return to the
    // title, so a script that declares its arrays at its start meets them again.
    NextLine();
    return result == DECLARE_OK ? 0 : -100;
}

int CVornithView::CmdClearArray(const CScriptLine& line) {
    const int n = m_vars.FindArray(line.m_astrExpr[0].str());
    if (n < 0) return FatalScriptError(NamedFatalText(kMsgDimClearMissing, line.m_astrExpr[0]));
    CValiable& array = *m_vars.m_apArray[static_cast<size_t>(n)];
    std::fill(array.m_pValues.get(), array.m_pValues.get() + array.m_nCount, 0);
    NextLine();
    return 0;
}

int CVornithView::CmdClearAtRange(const CScriptLine& line) {
    // Each bound is evaluated three times, as scripts with random bounds have always seen it.
    const CString& b0 = line.m_astrExpr[0];
    const CString& b1 = line.m_astrExpr[1];
    const bool firstIsLower = EvalValue(b0) < EvalValue(b1);
    const int e0 = EvalValue(b0), e1 = EvalValue(b1);
    const long long lo = firstIsLower ? e0 : e1;
    const int f0 = EvalValue(b0), f1 = EvalValue(b1);
    const long long hi = firstIsLower ? f1 : f0;
    for (long long i = lo; i <= hi; ++i) SetVar(CString::Formatted("@%lld", i), 0);
    NextLine();
    return 0;
}

int CVornithView::CmdWait(const CScriptLine& line) {
    if (IsSkipKeyHeld() && m_bSkipAllowed) {
        NextLine();
        return 0;
    }
    m_bPaused = TRUE;
    StartTimer(TMR_WAIT, SkipScaled(static_cast<long long>(EvalValue(line.m_astrExpr[0])) * 16));
    return 0;
}

int CVornithView::CmdSkipOn(const CScriptLine&) {
    m_bSkipAllowed = TRUE;
    NextLine();
    return 0;
}

int CVornithView::CmdSkipOff(const CScriptLine&) {
    m_bSkipAllowed = FALSE;
    NextLine();
    return 0;
}

int CVornithView::CmdFlagOn(const CScriptLine&) {
    m_bFlagOp5 = TRUE;
    // The screen is presented here once the display's PresentScreen is in the view.
    NextLine();
    return 0;
}

int CVornithView::CmdFlagOff(const CScriptLine&) {
    m_bFlagOp5 = FALSE;
    NextLine();
    return 0;
}

int CVornithView::DaysInMonth(int nMonth) {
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

int CVornithView::ClockCarry(const CScriptLine&) {
    // D is month*100+day and T hours*100+minutes, read back from their four-digit text. A D that
    // is no date goes through the same arithmetic; the store clamps what comes out.
    const CString date = CString::Formatted("%04d", GetVar("D"));
    const CString time = CString::Formatted("%04d", GetVar("T"));
    const int month = ParseAtoi(date.Left(2)), day = ParseAtoi(date.Right(2));
    const int hour = ParseAtoi(time.Left(2)), minute = ParseAtoi(time.Right(2));

    const int h2 = hour + minute / 60;
    const int days = h2 / 24;
    SetVar("T", (h2 % 24) * 100 + minute % 60);

    const int n = DaysInMonth(month);
    const int d2 = day + days;
    const int months = (d2 - 1) / n;
    SetVar("D", (((month - 1 + months) % 12) + 1) * 100 + ((d2 - 1) % n) + 1);
    NextLine();
    return 0;
}
