// The queries every command asks the view: values, variables, the skip key and read state.
#include <climits>
#include <cmath>

#include "host/EngineKeyboard.h"
#include "host/VornithView.h"

int CVornithView::EvalValue(const char* szExpr) {
    return m_vars.Evaluate(szExpr);
}

void CVornithView::SetVar(const char* szName, int nValue) {
    m_vars.SetVal(szName, nValue);
}

int CVornithView::GetVar(const char* szName) {
    return m_vars.GetVal(szName);
}

BOOL CVornithView::IsSkipKeyHeld() {
    // A lost device is acquired again; this poll then sees the state of the last one.
    if (g_pKeyboard && !g_pKeyboard->GetDeviceState(sizeof(g_keyState), g_keyState)) g_pKeyboard->Acquire();
    m_bSkipping = ((g_keyState[DIK_LCONTROL] | g_keyState[DIK_RCONTROL]) & 0x80) ? TRUE : FALSE;
    return m_bSkipping;
}

UINT CVornithView::SkipScaled(long long nDuration) {
    if (IsSkipKeyHeld() && m_bSkipAllowed && m_nAutoEffect == 0) return 0;
    if (nDuration < 0) return 0;
    return nDuration > UINT_MAX ? UINT_MAX : static_cast<UINT>(nDuration);
}

UINT CVornithView::SkipScaledFloat(double dDuration) {
    if (std::isnan(dDuration)) return SkipScaled(0);
    const double t = std::trunc(dDuration);
    return SkipScaled(t < 0 ? 0 : t > static_cast<double>(UINT_MAX) ? static_cast<long long>(UINT_MAX) : static_cast<long long>(t));
}

BOOL CVornithView::IsLineRead() {
    if (m_nAutoSkip == 1) return TRUE;
    const CScript* script = CurrentScript();
    if (!script || m_nPC < 0 || static_cast<size_t>(m_nPC) >= script->m_pReadState.size()) return FALSE;
    return script->m_pReadState[static_cast<size_t>(m_nPC)].nState == 1;
}
