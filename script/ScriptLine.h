#pragma once
// One line of a loaded script: an opcode and up to 20 string and 20 expression arguments.
#include <array>

#include "platform/core/CString.h"

constexpr int kMaxScriptArgs = 20;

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
    std::array<CString, kMaxScriptArgs> m_astrArg;   // A0..A19: names, labels, texts
    std::array<CString, kMaxScriptArgs> m_astrExpr;  // B0..B19: expressions, numbers, raw names
    BYTE m_nArgCount = 0;
    BYTE m_nExprCount = 0;
};
