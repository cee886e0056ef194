/*
 * Turns an .acd image, taken from memory or from disk, into parsed lines, and keeps label and
 * function lines findable by name. Both loaders check the size and the magic, cut off the header
 * and meet in LoadBody, which descrambles and parses the rest, then fills the line lists and read
 * states. BuildIndex comes last, since the searches look only at its maps; after a change to the
 * lines or lists it has to run again.
 */
#include "script/Script.h"

#include "platform/core/File.h"
#include "platform/msg/MessageBox.h"
#include "script/AcdFormat.h"
#include "script/Opcodes.h"
#include "script/ScriptMessages.h"

namespace {

// FindLabels returns a reference even on a miss, so the empty result has to outlive the call.
const std::vector<int> kNoLines;

}  // namespace

CScript::~CScript() { FreeLines(); }

void CScript::FreeLines() {
    // clear() alone keeps the capacity; shrink_to_fit asks for the memory back as well.
    m_pLines.clear();
    m_pLines.shrink_to_fit();
    m_nLines = 0;
    m_pReadState.clear();
    m_pReadState.shrink_to_fit();
    m_pRaw.clear();
    m_pRaw.shrink_to_fit();
    m_nRawSize = 0;
    m_lstLabels.clear();
    m_lstFuncs.clear();
    BuildIndex();
}

int CScript::LoadFromMemory() {
    // The smaller of buffer and stated size counts, and a negative size counts as 0: 100 bytes
    // with m_nRawSize 80 give 80.
    const size_t nSize = std::min(m_pRaw.size(), static_cast<size_t>(m_nRawSize > 0 ? m_nRawSize : 0));
    if (nSize == 0) return 0;
    if (nSize < static_cast<size_t>(kAcdHeaderSize) || !HasAcdMagic(m_pRaw.data(), nSize)) {
        AfxMessageBox(kMsgAcdBadFormat, MB_OK);
        return 0;
    }
    // LoadBody descrambles in place, so it gets a copy and m_pRaw keeps the image as it was read.
    return LoadBody(std::vector<BYTE>(m_pRaw.begin() + kAcdHeaderSize, m_pRaw.begin() + static_cast<long>(nSize)),
                    ReadStateFill::messagesOnly);
}

int CScript::LoadFromFile() {
    const CString path = m_strDir + m_strName + ".acd";
    std::vector<BYTE> image;
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return 0;
        m_ftStamp = FILETIME{};
        GetFileTime(path, &m_ftStamp);
        const long long nLength = file.GetLength();
        if (nLength < 0 || nLength > 0x7FFFFFFF) return 0;
        image.resize(static_cast<size_t>(nLength));
        // Cut to the bytes really read, so that a short read does not leave zeros to be parsed as
        // script.
        image.resize(file.Read(image.data(), static_cast<UINT>(image.size())));
    } catch (CException&) {
        return 0;
    }
    if (image.size() < static_cast<size_t>(kAcdHeaderSize) || !HasAcdMagic(image.data(), image.size())) {
        AfxMessageBox(kMsgAcdBadFormat, MB_OK);
        return 0;
    }
    image.erase(image.begin(), image.begin() + kAcdHeaderSize);
    return LoadBody(std::move(image), ReadStateFill::othersUnread);
}

int CScript::LoadBody(std::vector<BYTE> body, ReadStateFill fill) {
    ScrambleAcdBody(body.data(), body.size());
    int nRead = 0;
    const bool ok = ReadAcdBody(body.data(), body.size(), m_pLines, nRead);
    m_nLines = static_cast<int>(m_pLines.size());
    m_lstLabels.clear();
    m_lstFuncs.clear();
    m_pReadState.assign(m_pLines.size(), LineReadState{});
    for (int i = 0; i < m_nLines; ++i) {
        const BYTE op = m_pLines[i].m_nOpcode;
        m_pReadState[i].nLine = i;
        // A label line followed by a mes line gets the states -1, 0 with othersUnread and 0, 0
        // with messagesOnly.
        m_pReadState[i].nState = (op == OP_MES || fill == ReadStateFill::messagesOnly) ? 0 : -1;
        // Lines the reading never reached are placeholders, not labels.
        if (i >= nRead) continue;
        if (op == OP_LABEL) m_lstLabels.push_back(static_cast<DWORD>(i));
        if (op == OP_FUNC) m_lstFuncs.push_back(static_cast<DWORD>(i));
    }
    // Runs after a failed parse too, so the lines read before the damage can be searched.
    BuildIndex();
    return ok ? 1 : 0;
}

void CScript::SerializeReadState(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<INT32>(m_ftStamp.dwHighDateTime) << static_cast<INT32>(m_ftStamp.dwLowDateTime);
        // No count is written: loading takes one pair for each line held at that time, so the
        // script must be loaded first.
        for (const LineReadState& s : m_pReadState) ar << static_cast<INT32>(s.nLine) << static_cast<INT32>(s.nState);
        return;
    }
    INT32 high = 0, low = 0;
    ar >> high >> low;
    const FILETIME stamp{static_cast<DWORD>(low), static_cast<DWORD>(high)};
    for (LineReadState& s : m_pReadState) {
        INT32 line = 0, state = 0;
        ar >> line >> state;
        // The pair is already read here, so the archive moves past it even when the stamps differ.
        if (stamp == m_ftStamp) s = LineReadState{line, state};
    }
}

void CScript::BuildIndex() {
    m_labelIndex.clear();
    m_funcIndex.clear();
    m_bLabelListValid = true;
    for (DWORD n : m_lstLabels) {
        // The range test must come first, as it guards the access to the line. A bad entry is left
        // out but marks the whole list invalid.
        if (n >= m_pLines.size() || m_pLines[n].m_nOpcode != OP_LABEL) {
            m_bLabelListValid = false;
            continue;
        }
        m_labelIndex[m_pLines[n].m_astrArg[0].str()].push_back(static_cast<int>(n));
    }
    for (DWORD n : m_lstFuncs)
        if (n < m_pLines.size()) m_funcIndex[m_pLines[n].m_astrArg[0].str()].push_back(static_cast<int>(n));
}

const std::vector<int>& CScript::FindLabels(const CString& name) const {
    auto it = m_labelIndex.find(name.str());
    return it == m_labelIndex.end() ? kNoLines : it->second;
}

int CScript::FindFirstLabel(const CString& name) const {
    const std::vector<int>& lines = FindLabels(name);
    return lines.empty() ? -1 : lines.front();
}

int CScript::FindLastLabel(const CString& name) const {
    const std::vector<int>& lines = FindLabels(name);
    return lines.empty() ? -1 : lines.back();
}

int CScript::FindFunction(const CString& name, int nArgCount, int nExprCount) const {
    auto it = m_funcIndex.find(name.str());
    if (it == m_funcIndex.end()) return -1;
    // Functions may share a name and differ in their counts: a search for 2 and 1 passes over a
    // line with 1 and 1.
    for (int n : it->second) {
        const CScriptLine& line = m_pLines[static_cast<size_t>(n)];
        if (line.m_nArgCount == nArgCount && line.m_nExprCount == nExprCount) return n;
    }
    return -1;
}
