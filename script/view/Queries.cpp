// The queries every command asks the view: values, variables, the skip key and read state.
#include <climits>
#include <cmath>

#include "host/EngineKeyboard.h"
#include "host/VornithView.h"
#include "script/PreparedExpression.h"
#include "script/view/Queries.h"
#include "script/view/RunLoop.h"

int EvalValue(CVornithView& v, const char* szExpr) {
    return v.m_script.m_vars.Evaluate(szExpr);
}

int EvalLineValue(CVornithView& v, const CScriptLine& line, int nExpr) {
    if (nExpr < 0 || nExpr >= kMaxScriptArgs) return EvalValue(v, line.m_astrExpr[nExpr]);
    // The list of prepared forms grows only as far as the argument asked for: a first call with
    // nExpr 2 makes three slots, and each form keeps the index of its text.
    if (line.m_aPreparedExpr.size() <= static_cast<size_t>(nExpr)) line.m_aPreparedExpr.resize(static_cast<size_t>(nExpr) + 1);
    return v.m_script.m_vars.EvaluatePrepared(line.m_astrExpr[nExpr], line.m_aPreparedExpr[static_cast<size_t>(nExpr)]);
}

void SetVar(CVornithView& v, const char* szName, int nValue) {
    v.m_script.m_vars.SetVal(szName, nValue);
}

int GetVar(CVornithView& v, const char* szName) {
    return v.m_script.m_vars.GetVal(szName);
}

BOOL IsSkipKeyHeld(CVornithView& v) {
    // A lost device is acquired again; this poll then sees the state of the last one.
    if (g_pKeyboard && !g_pKeyboard->GetDeviceState(sizeof(g_keyState), g_keyState)) g_pKeyboard->Acquire();
    // The top bit of a DirectInput key byte means the key is down, so joining both bytes before
    // the mask lets either key count.
    v.m_host.m_bSkipping = ((g_keyState[DIK_LCONTROL] | g_keyState[DIK_RCONTROL]) & 0x80) ? TRUE : FALSE;
    return v.m_host.m_bSkipping;
}

// The poll stands first so that m_bSkipping is refreshed even while the script forbids skipping.
BOOL IsSkipping(CVornithView& v) { return IsSkipKeyHeld(v) && v.m_script.m_bSkipAllowed; }

UINT SkipScaled(CVornithView& v, long long nDuration) {
    if (IsSkipping(v) && v.m_host.m_nAutoEffect == 0) return 0;
    // Cast to UINT, -1 would become 4294967295, a near endless wait instead of none.
    if (nDuration < 0) return 0;
    return nDuration > UINT_MAX ? UINT_MAX : static_cast<UINT>(nDuration);
}

UINT SkipScaledFloat(CVornithView& v, double dDuration) {
    // NaN fails both comparisons below and would reach the integer cast, which is undefined for
    // it.
    if (std::isnan(dDuration)) return SkipScaled(v, 0);
    const double t = std::trunc(dDuration);
    // The range is checked as a double before the cast: 12.9 gives 12, and 1e30 gives UINT_MAX.
    return SkipScaled(v, t < 0 ? 0 : t > static_cast<double>(UINT_MAX) ? static_cast<long long>(UINT_MAX) : static_cast<long long>(t));
}

BOOL IsLineRead(CVornithView& v) {
    if (v.m_host.m_nAutoSkip == 1) return TRUE;
    const CScript* script = CurrentScript(v);
    // A position without a read entry counts as unread.
    if (!script || v.m_script.m_nPC < 0 || static_cast<size_t>(v.m_script.m_nPC) >= script->m_pReadState.size()) return FALSE;
    return script->m_pReadState[static_cast<size_t>(v.m_script.m_nPC)].nState == 1;
}
