#include "scene/AsqFile.h"

#include <algorithm>
#include <cstring>

#include "archive/ArcFile.h"
#include "platform/msg/MessageBox.h"
#include "scene/SceneMessages.h"

namespace {

bool ReadExactly(CFile& file, void* pBuffer, long long nCount) {
    if (nCount <= 0) return true;
    return file.Read(pBuffer, static_cast<UINT>(nCount)) == static_cast<UINT>(nCount);
}

long long BytesLeft(CFile& file) { return file.GetLength() - file.GetPosition(); }

bool Refuse(const char* pszMessage) {
    AfxMessageBox(pszMessage);
    return false;
}

}  // namespace

void CAsqFile::Clear() {
    m_hdr = AsqHeader{};
    m_pFrames.clear();
    m_pFrames.shrink_to_fit();
    m_strSheet.Empty();
}

bool CAsqFile::IsFrameTableInRange(const AsqHeader& header) {
    const INT32 nFrames = header.nFrameCount;
    const INT32 nRecord = header.nRecordSize;
    if (nFrames < 0 || nRecord < 0 || nRecord > kRecordSlot) return false;
    if (nFrames > 0 && nRecord == 0) return false;
    return nFrames == 0 || (header.nLoopFrame >= 0 && header.nLoopFrame < nFrames);
}

BOOL CAsqFile::Parse(CFile& file) {
    // What was read before a refusal stays: the header area as far as it was read, the frame
    // table once it was made; header fields past the header size keep their values.
    bool ok = false;
    try {
        ok = ReadAll(file);
    } catch (CException&) {
        ok = Refuse(kMsgAsqOpenFailed);
    }
    return ok ? TRUE : FALSE;
}

bool CAsqFile::ReadAll(CFile& file) {
    DWORD dwHeaderSize = 0;
    if (!ReadExactly(file, &dwHeaderSize, 4)) return Refuse(kMsgAsqOpenFailed);
    // The header area holds 32 bytes, and the magic lies inside the first eight.
    if (dwHeaderSize < kMinHeaderSize || dwHeaderSize > kHeaderArea) return Refuse(kMsgAsqNotAsq);
    file.Seek(-4, CFile::current);
    if (!ReadExactly(file, &m_hdr, dwHeaderSize)) return Refuse(kMsgAsqOpenFailed);
    if (std::memcmp(m_hdr.achMagic, "ASEQ", 4) != 0) return Refuse(kMsgAsqNotAsq);

    if (!IsFrameTableInRange(m_hdr)) return Refuse(kMsgAsqNotAsq);
    const long long nFrames = m_hdr.nFrameCount;
    const long long nRecord = m_hdr.nRecordSize;

    // Slots only for the records the file holds, whole or in part: a count larger than the file
    // allocates no more than the file, and a table cut short keeps what it had.
    const long long nHeld = nFrames > 0 ? (BytesLeft(file) + nRecord - 1) / nRecord : 0;
    m_pFrames.assign(static_cast<size_t>(std::min(nFrames, nHeld)), AsqFrame{});
    for (AsqFrame& frame : m_pFrames)
        if (!ReadExactly(file, &frame, nRecord)) return Refuse(kMsgAsqOpenFailed);
    if (nHeld < nFrames) return Refuse(kMsgAsqOpenFailed);

    // A name cut short is read as far as it goes.
    const long long nName = m_hdr.nSheetNameLength;
    if (nName < 0) return Refuse(kMsgAsqOpenFailed);
    std::vector<char> name(static_cast<size_t>(std::min(nName, BytesLeft(file))));
    if (!ReadExactly(file, name.data(), static_cast<long long>(name.size()))) return Refuse(kMsgAsqOpenFailed);
    m_strSheet = CString(std::string(name.begin(), std::find(name.begin(), name.end(), '\0')));
    return true;
}

BOOL CAsqFile::LoadFromPack(const CString& strName, CArcFile* pArchive) {
    std::vector<BYTE> data;
    int nRead = -1;
    try {
        if (pArchive) nRead = pArchive->ReadAlloc(strName, data, kMaxEntrySize);
    } catch (CException&) {
        nRead = -1;
    }
    if (nRead < 0) {
        AfxMessageBox(CString(kMsgAsqEntryMissing) + strName);
        return FALSE;
    }
    data.resize(static_cast<size_t>(nRead));
    CMemFile mem(data.data(), static_cast<UINT>(data.size()));
    return Parse(mem);
}

BOOL CAsqFile::LoadFromFile(const CString& strPath) {
    CFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        AfxMessageBox(kMsgAsqOpenFailed);
        return FALSE;
    }
    return Parse(file);
}
