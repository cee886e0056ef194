// The turn frames of "rot0.arc": read whole at load, found by name.
#include "platform/core/Exceptions.h"
#include "platform/msg/MessageBox.h"
#include "townmap/MapMessages.h"
#include "townmap/MapWalk.h"

void CMapWalk::LoadRotFrames() {
    m_apRotFrames.reset();
    m_nRotFrames = 0;
    const CString path = Host().GetDataDir() + CString::Formatted("rot%d.arc", kMapRotArchiveNumber);
    try {
        // A missing archive leaves no turn frames; they are never drawn (turns are cross-fades).
        if (!m_rotArchive.Open(path)) return;
        const int count = m_rotArchive.GetEntryCount();
        m_apRotFrames = std::make_unique<CGpsImage[]>(static_cast<size_t>(count));
        m_nRotFrames = count;
        for (int i = 0; i < count; ++i) {
            const CString& entry = m_rotArchive.GetEntry(i).strName;
            m_apRotFrames[static_cast<size_t>(i)].Load(entry.Left(entry.GetLength() - 4), &m_rotArchive);
        }
    } catch (const CException&) {
        // A read error keeps the frames read so far.
    }
    m_rotArchive.Close();
}

int CMapWalk::FindRotNo(const CString& strName) const {
    for (int i = 0; i < m_nRotFrames; ++i)
        if (m_apRotFrames[static_cast<size_t>(i)].GetName() == strName) return i;
    AfxMessageBox(kMsgRotNameMissing);
    return -1;
}

void CMapWalk::BuildTurnPattern(int nDirection, int nShapeA, int nShapeB, int* pFirst, int* pSecond,
                                int* pJunction) const {
    int first = -1, second = -1, junction = -1;
    const char* prefix = nDirection == 0 ? kRotRightPrefix : kRotLeftPrefix;
    const char* other = nDirection == 0 ? kRotLeftPrefix : kRotRightPrefix;
    // The walk frame advances here for the names only; the turn itself advances the walker's.
    int walk = m_nWalkFrame;
    first = FindRotNo(CString(prefix) + CString::Formatted("%d", walk + 1));
    walk = (walk + 2) % 4;
    second = FindRotNo(CString(other) + CString::Formatted("%d", walk + 1));
    if (m_nX == 0 && m_nY == 0) {
        const char* const* names = nullptr;
        if (nShapeA == 2 && nShapeB == 1) names = kRotJunctionLeft;
        if (nShapeA == 1 && nShapeB == 2) names = kRotJunctionRight;
        for (int k = 0; names && k < 5; ++k) {
            const int index = FindRotNo(names[k]);
            if (k == 0) junction = index;
        }
    }
    if (pFirst) *pFirst = first;
    if (pSecond) *pSecond = second;
    if (pJunction) *pJunction = junction;
}
