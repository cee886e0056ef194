#pragma once
// One line of a loaded script: an opcode and up to 20 string and 20 expression arguments.
#include <memory>
#include <vector>

#include "platform/core/CString.h"

struct CPreparedExpression;

constexpr int kMaxScriptArgs = 20;

// The 20 argument slots of one kind. Slots never written read as empty strings and cost no
// memory, so that long scripts stay small (most lines use one or two slots).
class CScriptArgs {
public:
    // Slot i; an empty string for a slot never written (also for i outside 0..19).
    const CString& operator[](int i) const {
        return i >= 0 && static_cast<size_t>(i) < m_slots.size() ? m_slots[static_cast<size_t>(i)] : Blank();
    }
    // Writes slot i (0..19; other indices throw std::out_of_range).
    void Set(int i, CString value);
    // Empties slot i when it was ever written.
    void Empty(int i) {
        if (i >= 0 && static_cast<size_t>(i) < m_slots.size()) m_slots[static_cast<size_t>(i)].Empty();
    }
    // Slots in use: one past the last slot written.
    int GetSize() const { return static_cast<int>(m_slots.size()); }
    void Reserve(int n) { m_slots.reserve(static_cast<size_t>(n)); }

private:
    static const CString& Blank();
    std::vector<CString> m_slots;
};

class CScriptLine {
public:
    CScriptLine() = default;
    CScriptLine(const CScriptLine&) = default;
    CScriptLine& operator=(const CScriptLine&) = default;
    CScriptLine(CScriptLine&&) = default;
    CScriptLine& operator=(CScriptLine&&) = default;
    virtual ~CScriptLine() = default;

    // Empties the string and expression arguments in use; opcode and counts stay.
    void Clear();

    BYTE m_nOpcode = 0;
    INT32 m_nSrcLine = 0;
    int m_nIndex = 0;
    CScriptArgs m_astrArg;   // A0..A19: names, labels, texts
    CScriptArgs m_astrExpr;  // B0..B19: expressions, numbers, raw names
    BYTE m_nArgCount = 0;
    BYTE m_nExprCount = 0;
    // The expression arguments made ready for evaluation, by slot, on first use (see
    // CValiableList::EvaluatePrepared); each remembers the text it was made from.
    mutable std::vector<std::shared_ptr<const CPreparedExpression>> m_aPreparedExpr;
};
