/*
 * Writes and empties a line's argument slots, with storage reaching only to the highest slot
 * written.
 */
#include "script/ScriptLine.h"

#include <stdexcept>

const CString& CScriptArgs::Blank() {
    static const CString blank;
    return blank;
}

void CScriptArgs::Set(int i, CString value) {
    if (i < 0 || i >= kMaxScriptArgs) throw std::out_of_range("script argument index");
    // Writing slot 3 first creates four slots, of which 0 to 2 are empty.
    if (static_cast<size_t>(i) >= m_slots.size()) m_slots.resize(static_cast<size_t>(i) + 1);
    m_slots[static_cast<size_t>(i)] = std::move(value);
}

void CScriptLine::Clear() {
    for (int i = 0; i < m_nArgCount; ++i) m_astrArg.Empty(i);
    for (int i = 0; i < m_nExprCount; ++i) m_astrExpr.Empty(i);
}
