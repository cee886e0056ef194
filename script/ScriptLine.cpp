#include "script/ScriptLine.h"

void CScriptLine::Clear() {
    for (int i = 0; i < m_nArgCount && i < kMaxScriptArgs; ++i) m_astrArg[i].Empty();
    for (int i = 0; i < m_nExprCount && i < kMaxScriptArgs; ++i) m_astrExpr[i].Empty();
}
