/*
 * Fills the script table from one archive and answers searches for labels and script names across
 * all of it. Loading frees the old set, parses entry after entry and builds the two cross-script
 * indexes once at the end, so searches are only meaningful after that. A script that fails to load
 * keeps its place, which keeps script numbers equal to archive entry numbers.
 */
#include "script/ScriptSet.h"

#include <algorithm>

#include "archive/ArcFile.h"
#include "platform/core/Exceptions.h"
#include "platform/msg/MessageBox.h"
#include "script/AcdFormat.h"
#include "script/ScriptMessages.h"

namespace {

void ShowLoadError(const CString& strLowerName) {
    AfxMessageBox(strLowerName + kMsgAcdLoadErrorSuffix, MB_ICONERROR);
}

}  // namespace

BOOL CScriptSet::LoadScripts(const CString& strScriptDir) {
    CArcFile arc;
    try {
        arc.Open(strScriptDir + "01");
    } catch (CException&) {
        // an unreadable archive is a missing one: it stays closed
    }
    return LoadScripts(arc, strScriptDir);
}

BOOL CScriptSet::LoadScripts(CArcFile& arc, const CString& strScriptDir) {
    // Also sets the autorun and system numbers back to -1, so the checks at the end speak of this
    // archive alone.
    FreeScripts();
    if (arc.IsOpen() && arc.GetEntryCount() > 0) {
        const int nEntries = arc.GetEntryCount();
        m_nScriptCount = std::min(nEntries, kMaxScripts);
        // Sized once before the loop, so the reference to each script stays valid while it is
        // loaded.
        m_pScripts.resize(static_cast<size_t>(m_nScriptCount));
        for (int i = 0; i < m_nScriptCount; ++i) {
            const ArcEntry& entry = arc.GetEntry(i);
            const CString lower(MakeLowerDBCS(entry.strName.str()));
            m_strScriptFiles[static_cast<size_t>(i)] = lower;
            if (lower == "autorun.acd") m_nAutorunScript = i;
            if (lower == "system.acd") m_nSystemScript = i;

            CScript& script = m_pScripts[static_cast<size_t>(i)];
            script.m_strDir = strScriptDir;
            // Drops the four characters of the extension: "autorun.acd" has 11, which leaves
            // "autorun". The by-name index uses this short form.
            script.m_strName = lower.Left(lower.GetLength() - 4);
            int nRead = 0;
            try {
                nRead = arc.ReadAlloc(entry.strName, script.m_pRaw, kMaxAcdEntrySize, static_cast<int>(entry.dwSize));
            } catch (CException&) {
                nRead = 0;  // a read error fails this script like a damaged one
            }
            // A failed read gives size 0, which LoadFromMemory turns down without a box, so only
            // the load-error box below appears.
            script.m_nRawSize = nRead > 0 ? std::min(nRead, static_cast<int>(entry.dwSize)) : 0;
            if (!script.LoadFromMemory()) ShowLoadError(lower);
        }
        // The table holds kMaxScripts; what lies beyond is reported, never loaded.
        if (nEntries > kMaxScripts) ShowLoadError(CString(MakeLowerDBCS(arc.GetEntry(kMaxScripts).strName.str())));
    }
    arc.Close();
    BuildIndex();

    if (m_nScriptCount == 0) {
        AfxMessageBox(kMsgAcdNoScripts, MB_ICONERROR);
        return FALSE;
    }
    if (m_nAutorunScript < 0) {
        ShowLoadError("autorun.acd");
        return FALSE;
    }
    return TRUE;
}

void CScriptSet::FreeScripts() {
    m_pScripts.clear();
    m_nScriptCount = 0;
    for (CString& s : m_strScriptFiles) s.Empty();
    m_nAutorunScript = -1;
    m_nSystemScript = -1;
    BuildIndex();
}

void CScriptSet::BuildIndex() {
    m_labels.clear();
    m_scriptsByName.clear();
    m_bLabelListsValid = true;
    // Going through scripts and lines in ascending order leaves each label's hits sorted by
    // script, which the bisection in FindLabel needs.
    for (int s = 0; s < m_nScriptCount; ++s) {
        const CScript& script = m_pScripts[static_cast<size_t>(s)];
        for (DWORD n : script.m_lstLabels) {
            if (n >= script.m_pLines.size() || script.m_pLines[n].m_nOpcode != 0) {
                // One bad entry in one script makes FindLabel answer badLabelList for every name.
                m_bLabelListsValid = false;
                continue;
            }
            m_labels[script.m_pLines[n].m_astrArg[0].str()].push_back(LabelMatch{s, static_cast<int>(n)});
        }
        // try_emplace leaves an existing entry alone, so nFirst stays and only nLast moves on: the
        // same name at 2 and 5 ends as {2, 5}.
        auto [it, added] = m_scriptsByName.try_emplace(script.m_strName.str(), ScriptRange{s, s});
        if (!added) it->second.nLast = s;
    }
}

LabelSearch CScriptSet::FindLabel(const CString& name, int nRunningScript, LabelMatch& match) const {
    match = LabelMatch{};
    if (!m_bLabelListsValid) return LabelSearch::badLabelList;
    auto it = m_labels.find(name.str());
    if (it == m_labels.end()) return LabelSearch::missing;
    const std::vector<LabelMatch>& hits = it->second;
    // A single hit is taken whichever script it lies in; the running script matters only when
    // there are several.
    if (hits.size() == 1) {
        match = hits.front();
        return LabelSearch::found;
    }
    // Hits are in script order: the first one of the running script is found by bisection.
    auto first = std::lower_bound(hits.begin(), hits.end(), nRunningScript,
                                  [](const LabelMatch& m, int s) { return m.nScript < s; });
    // lower_bound may stop at a later script. With hits in scripts 1, 4 and 4, running script 4
    // gets the first hit in 4, while running script 2 also lands on 4 and is ambiguous.
    if (first == hits.end() || first->nScript != nRunningScript) return LabelSearch::ambiguous;
    match = *first;
    return LabelSearch::found;
}

int CScriptSet::FindScriptFirst(const CString& name) const {
    auto it = m_scriptsByName.find(name.str());
    return it == m_scriptsByName.end() ? -1 : it->second.nFirst;
}

int CScriptSet::FindScriptLast(const CString& name) const {
    auto it = m_scriptsByName.find(name.str());
    return it == m_scriptsByName.end() ? -1 : it->second.nLast;
}
