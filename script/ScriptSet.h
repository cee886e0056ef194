#pragma once
// Every script of archive "01", loaded once at start-up, with the name indexes the jump and
// call commands search: labels across all scripts, and scripts by name.
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/CString.h"
#include "script/AcdFormat.h"
#include "script/Script.h"

class CArcFile;

// One hit of a label search.
struct LabelMatch {
    int nScript = -1;
    int nLine = -1;
};

enum class LabelSearch {
    found,
    missing,       // no label of that name in any script
    ambiguous,     // several, none of them in the running script
    badLabelList,  // a script's label list names a line that is not a label (internal error)
};

class CScriptSet {
public:
    CScriptSet() = default;
    CScriptSet(const CScriptSet&) = delete;
    CScriptSet& operator=(const CScriptSet&) = delete;
    virtual ~CScriptSet() = default;

    // Loads every entry of the archive strScriptDir + "01" in directory order (at most
    // kMaxScripts; the first entry beyond gets the load-error box). A script that fails shows
    // "<name>の読み込み中にエラーが発生しました" and loading goes on. No entries at all:
    // "ACDファイルがありません". No "autorun.acd": its load-error box. TRUE when the start script
    // m_nAutorunScript is there to run; the caller then resets the interpreter and runs it.
    BOOL LoadScripts(const CString& strScriptDir);
    // The same from an archive opened by the caller (closed: none there), its scripts taken as
    // lying in strScriptDir; the archive is closed afterwards.
    BOOL LoadScripts(CArcFile& arc, const CString& strScriptDir);
    // Empties the set (every script freed, indexes -1).
    void FreeScripts();
    // Rebuilds the cross-script indexes; LoadScripts does it. Call it after changing scripts.
    void BuildIndex();

    // The label search of jmp, jmp_pop and call: exactly one match is taken; of several, the
    // first in nRunningScript; names compare byte for byte.
    LabelSearch FindLabel(const CString& name, int nRunningScript, LabelMatch& match) const;
    // The first (calmess, callmes) or last (change) script whose m_strName is name; -1 for none.
    int FindScriptFirst(const CString& name) const;
    int FindScriptLast(const CString& name) const;

    bool IsValidScript(int nScript) const { return nScript >= 0 && nScript < m_nScriptCount; }
    CScript& operator[](int nScript) { return m_pScripts[static_cast<size_t>(nScript)]; }
    const CScript& operator[](int nScript) const { return m_pScripts[static_cast<size_t>(nScript)]; }

    std::vector<CScript> m_pScripts;
    int m_nScriptCount = 0;
    std::array<CString, kMaxScripts> m_strScriptFiles;  // lower-cased entry names, archive order
    int m_nAutorunScript = -1;
    int m_nSystemScript = -1;

private:
    struct ScriptRange {
        int nFirst;
        int nLast;
    };
    std::unordered_map<std::string, std::vector<LabelMatch>> m_labels;
    std::unordered_map<std::string, ScriptRange> m_scriptsByName;
    bool m_bLabelListsValid = true;
};
