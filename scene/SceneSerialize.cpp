// A virtual VRAM's record in the state stream.
#include "platform/core/Exceptions.h"
#include "scene/Scene.h"

namespace {

// Returning the value lets ReadRecord take one field per statement, which fixes the order of the
// reads.
INT32 ReadInt(CArchive& ar) {
    INT32 v = 0;
    ar >> v;
    return v;
}

CString ReadString(CArchive& ar) {
    CString s;
    ar >> s;
    return s;
}

}  // namespace

// Gathers names, flags and numbers, never pixels. A character's position, its m_animB state and
// m_clrTint are not part of the record.
SceneRecord CScene::MakeRecord() const {
    SceneRecord r;
    r.strBGName = m_strBGName;
    r.bBGAnimPlaying = m_animBG.m_bPlaying;
    r.strAnimName = m_strAnimName;
    r.strWndName = m_strWndName;
    r.strMoveName = m_strMoveName;
    r.nMoveX = m_nMoveX;
    r.nMoveY = m_nMoveY;
    // The limit on i keeps the list within the count that ReadRecord accepts.
    for (int i = 0; i < m_nSabunCount && i < kMaxSabun; ++i) r.sabun.push_back(m_aSabun[static_cast<size_t>(i)].m_strName);
    for (int i = 0; i < m_nCharCount && i < kMaxChars; ++i) {
        const SceneCharacter& c = m_aChar[static_cast<size_t>(i)];
        r.chars.push_back({c.m_strName, c.m_animA.m_bPlaying});
    }
    r.nPresentMode = m_nPresentMode;
    r.nPresentParam = m_nPresentParam;
    r.strPictureName = m_strPictureName;
    return r;
}

// The order of fields must match ReadRecord exactly, as the stream carries no field names. Each
// list is preceded by its count as an INT32.
void CScene::WriteRecord(CArchive& ar, const SceneRecord& r) {
    ar << r.strBGName << r.bBGAnimPlaying << r.strAnimName << r.strWndName << r.strMoveName << r.nMoveX
       << r.nMoveY;
    ar << static_cast<INT32>(r.sabun.size());
    for (const CString& name : r.sabun) ar << name;
    ar << static_cast<INT32>(r.chars.size());
    for (const SceneRecord::Character& c : r.chars) ar << c.strName << c.bAnimPlaying;
    ar << r.nPresentMode << r.nPresentParam << r.strPictureName;
}

// Reads into a local record, so *pRecord is untouched on failure. A null pRecord still consumes
// the whole record, which passes over it in the stream.
bool CScene::ReadRecord(CArchive& ar, SceneRecord* pRecord) {
    SceneRecord r;
    r.strBGName = ReadString(ar);
    r.bBGAnimPlaying = ReadInt(ar);
    r.strAnimName = ReadString(ar);
    r.strWndName = ReadString(ar);
    r.strMoveName = ReadString(ar);
    r.nMoveX = ReadInt(ar);
    r.nMoveY = ReadInt(ar);
    const INT32 nSabun = ReadInt(ar);
    // The count is checked before it drives the loop; 0 and kMaxSabun are both accepted. A refusal
    // leaves the stream in the middle of the record, so nothing after it can be read in step.
    if (nSabun < 0 || nSabun > kMaxSabun) return false;
    for (INT32 i = 0; i < nSabun; ++i) r.sabun.push_back(ReadString(ar));
    const INT32 nChars = ReadInt(ar);
    if (nChars < 0 || nChars > kMaxChars) return false;
    for (INT32 i = 0; i < nChars; ++i) {
        SceneRecord::Character c;
        c.strName = ReadString(ar);
        c.bAnimPlaying = ReadInt(ar);
        r.chars.push_back(c);
    }
    r.nPresentMode = ReadInt(ar);
    r.nPresentParam = ReadInt(ar);
    r.strPictureName = ReadString(ar);
    if (pRecord) *pRecord = std::move(r);
    return true;
}

// Puts back the recorded state without loading an image or composing. The old content is cleared
// first, while the counts still describe it.
void CScene::ApplyRecord(const SceneRecord& r) {
    ClearBG();
    ClearBGSabun();
    RemoveAllCharacters();
    // Every slot is emptied, not just those in use, so that slots beyond the new count keep no old
    // name.
    for (SceneOverlay& o : m_aSabun) o.m_strName.Empty();
    for (SceneCharacter& c : m_aChar) c.m_strName.Empty();
    ClearMovePicture();
    ReleaseWindowImage();

    m_strBGName = r.strBGName;
    m_animBG.m_bPlaying = r.bBGAnimPlaying;
    m_strAnimName = r.strAnimName;
    m_strWndName = r.strWndName;
    m_strMoveName = r.strMoveName;
    m_nMoveX = r.nMoveX;
    m_nMoveY = r.nMoveY;
    // The counts are taken as they stand, so a record must obey the limits that ReadRecord checks.
    m_nSabunCount = static_cast<int>(r.sabun.size());
    for (size_t i = 0; i < r.sabun.size() && i < m_aSabun.size(); ++i) m_aSabun[i].m_strName = r.sabun[i];
    m_nCharCount = static_cast<int>(r.chars.size());
    for (size_t i = 0; i < r.chars.size() && i < m_aChar.size(); ++i) {
        m_aChar[i].m_strName = r.chars[i].strName;
        m_aChar[i].m_animA.m_bPlaying = r.chars[i].bAnimPlaying;
    }
    m_nPresentMode = r.nPresentMode;
    m_nPresentParam = r.nPresentParam;
    m_strPictureName = r.strPictureName;
}

void CScene::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        WriteRecord(ar, MakeRecord());
        return;
    }
    SceneRecord r;
    // A bad count throws before ApplyRecord runs, which leaves the scene as it was.
    if (!ReadRecord(ar, &r)) throw CArchiveException(CArchiveException::badIndex);
    ApplyRecord(r);
}
