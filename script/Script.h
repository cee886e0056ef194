#pragma once
// One loaded script: its lines, the indexes of its label and function lines, and the read
// state of its message lines.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/CString.h"
#include "platform/core/FileTime.h"
#include "script/ScriptLine.h"

// Read state of one line: for a message line 0 until the player has read it, then 1.
struct LineReadState {
    int nLine = 0;
    int nState = 0;
};

class CScript {
public:
    CScript() = default;
    CScript(CScript&&) = default;
    CScript& operator=(CScript&&) = default;
    virtual ~CScript();

    // Parses the file image in m_pRaw (m_nRawSize bytes). 1 on success; 0 on failure, after
    // the box "ACDファイルの形式が不正です" for a wrong magic field. A body that ends early or
    // is malformed leaves the lines read before it and fails without a box of its own.
    int LoadFromMemory();
    // Loads m_strDir + m_strName + ".acd" from disk and remembers its last-write time; 1 or 0.
    int LoadFromFile();
    // Stores or loads the read-state array, guarded by the file time: a stamp that does not
    // match the loaded file skips the stored states.
    void SerializeReadState(CArchive& ar);
    // Destroys the lines, the read states and the file image; the script is empty afterwards.
    void FreeLines();

    // The read state of line nLine (1 once a message line has been read); 0 outside the script.
    int GetReadState(int nLine) const {
        return nLine >= 0 && nLine < static_cast<int>(m_pReadState.size()) ? m_pReadState[static_cast<size_t>(nLine)].nState : 0;
    }
    // Records line nLine as read; nothing outside the script.
    void MarkLineRead(int nLine) {
        if (nLine >= 0 && nLine < static_cast<int>(m_pReadState.size())) m_pReadState[static_cast<size_t>(nLine)].nState = 1;
    }

    // Whether every entry of the label list is a label line. Lists are built at load time and
    // checked with them; a search over a broken list is an internal error for the caller.
    bool HasValidLabelList() const { return m_bLabelListValid; }
    // The last label line named name, or -1 (calmess and change with a label).
    int FindLastLabel(const CString& name) const;
    // The first label line named name, or -1.
    int FindFirstLabel(const CString& name) const;
    // Every label line named name, in line order (empty when there is none).
    const std::vector<int>& FindLabels(const CString& name) const;
    // The first function line whose A0 is name and whose argument counts are the given ones
    // (fcall), or -1.
    int FindFunction(const CString& name, int nArgCount, int nExprCount) const;
    // Rebuilds the name indexes from m_lstLabels and m_lstFuncs.
    void BuildIndex();

    int m_nLines = 0;
    std::vector<CScriptLine> m_pLines;
    CString m_strDir;
    CString m_strName;
    std::vector<BYTE> m_pRaw;
    int m_nRawSize = 0;
    std::vector<DWORD> m_lstLabels;  // label lines (opcode 0), in line order
    std::vector<DWORD> m_lstFuncs;   // function lines (func), in line order
    std::vector<LineReadState> m_pReadState;
    // Last-write time of a loose file; zero until LoadFromFile.
    FILETIME m_ftStamp;

private:
    enum class ReadStateFill { messagesOnly, othersUnread };
    int LoadBody(std::vector<BYTE> body, ReadStateFill fill);

    std::unordered_map<std::string, std::vector<int>> m_labelIndex;
    std::unordered_map<std::string, std::vector<int>> m_funcIndex;
    bool m_bLabelListValid = true;
};
