/*
 * Keeps message boxes from waiting for an answer during a run, and tells whether two assembled
 * scripts are equal.
 */
#pragma once
// Shared by the script fuzz targets: silent message boxes and a line-by-line comparison.
#include <cstdlib>
#include <vector>

#include "platform/msg/MessageBox.h"
#include "script/ScriptLine.h"

inline void SilenceMessageBoxes() {
    // The initializer runs once per process, so calling this for every input is cheap.
    static const bool installed = [] {
        SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
        return true;
    }();
    (void)installed;
}

inline bool SameLines(const std::vector<CScriptLine>& a, const std::vector<CScriptLine>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const CScriptLine& x = a[i];
        const CScriptLine& y = b[i];
        // Equal counts are established first, so x's counts bound both lines in the loops below.
        if (x.m_nOpcode != y.m_nOpcode || x.m_nSrcLine != y.m_nSrcLine || x.m_nArgCount != y.m_nArgCount ||
            x.m_nExprCount != y.m_nExprCount)
            return false;
        for (int k = 0; k < x.m_nArgCount; ++k)
            if (x.m_astrArg[k] != y.m_astrArg[k]) return false;
        for (int k = 0; k < x.m_nExprCount; ++k)
            if (x.m_astrExpr[k] != y.m_astrExpr[k]) return false;
    }
    return true;
}
