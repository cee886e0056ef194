#include "archive/ArcFile.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "archive/ArchiveMessages.h"
#include "archive/Lzss.h"
#include "platform/core/ByteOrder.h"
#include "platform/msg/MessageBox.h"

namespace {

// Reads until count bytes are in or the file ends; the number read.
size_t ReadFully(CFile& file, BYTE* buffer, size_t count) {
    size_t done = 0;
    while (done < count) {
        size_t piece = count - done;
        if (piece > 0x40000000) piece = 0x40000000;
        UINT n = file.Read(buffer + done, static_cast<UINT>(piece));
        if (n == 0) break;
        done += n;
    }
    return done;
}

// The name up to its first NUL.
std::string_view NameKey(const CString& s) {
    std::string_view v(s.str());
    size_t nul = v.find('\0');
    return nul == std::string_view::npos ? v : v.substr(0, nul);
}

}  // namespace

CArcFile::~CArcFile() { Close(); }

void CArcFile::Close() {
    if (m_pFile) m_pFile->Abort();
    m_pFile.reset();
    m_lstEntries.clear();
    m_index.clear();
}

BOOL CArcFile::Open(const CString& strFileName) {
    Close();
    auto file = std::make_unique<CFile>();
    if (!file->Open(strFileName, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return FALSE;
    return OpenFile(std::move(file));
}

BOOL CArcFile::OpenNative(const std::string& nativePath) {
    Close();
    auto file = std::make_unique<CFile>();
    if (!file->OpenNative(nativePath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return FALSE;
    return OpenFile(std::move(file));
}

BOOL CArcFile::OpenFile(std::unique_ptr<CFile> file) {
    bool ok;
    try {
        ok = ReadDirectory(*file);
    } catch (...) {
        Close();
        throw;
    }
    if (!ok) {
        Close();
        file->Abort();
        AfxMessageBox(kMsgArcBadFormat, MB_OK);
        return FALSE;
    }
    m_pFile = std::move(file);
    return TRUE;
}

// Reads the header and directory; false when they are malformed. Every size is checked against
// the file before anything is allocated for it.
bool CArcFile::ReadDirectory(CFile& file) {
    const long long fileLength = file.GetLength();
    BYTE header[kHeaderSize] = {};
    size_t got = ReadFully(file, header, sizeof header);
    // The magic is a NUL-terminated string in an 8-byte field.
    if (got < 8 || std::memcmp(header, "arc", 4) != 0) return false;
    if (got < sizeof header) return false;

    const DWORD count = ReadLE32(header + 8);
    const DWORD dataBase = ReadLE32(header + 12);
    const DWORD packedSize = ReadLE32(header + 16);
    const DWORD unpackedSize = ReadLE32(header + 20);
    m_nCount = static_cast<int>(count);
    m_dwDataBase = dataBase;
    if (count > 0x7FFFFFFF) return false;

    const unsigned long long directorySize = static_cast<unsigned long long>(count) * kRecordSize;
    if (directorySize > unpackedSize) return false;
    if (packedSize > fileLength - kHeaderSize) return false;
    // Each packed byte yields at most 9 bytes (an 18-byte pair is two bytes).
    if (directorySize > static_cast<unsigned long long>(packedSize) * 9) return false;

    std::vector<BYTE> packed(packedSize);
    if (ReadFully(file, packed.data(), packed.size()) != packed.size()) return false;
    std::vector<BYTE> directory(static_cast<size_t>(directorySize));
    ByteStream in(packed.data(), static_cast<int>(packed.size()));
    ByteStream out(directory.data(), static_cast<int>(directory.size()));
    LzssDecode(in, out);
    if (static_cast<size_t>(out.pos) != directory.size()) return false;

    m_lstEntries.reserve(count);
    m_index.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        const BYTE* record = directory.data() + static_cast<size_t>(i) * kRecordSize;
        size_t nameLength = 0;
        while (nameLength < kNameSize && record[nameLength] != 0) ++nameLength;
        ArcEntry entry;
        entry.strName = CString(reinterpret_cast<const char*>(record), static_cast<int>(nameLength));
        entry.dwOffset = ReadLE32(record + kNameSize);
        entry.dwSize = ReadLE32(record + kNameSize + 4);
        // Sizes must fit the int results. An entry that runs past the end of the file (a
        // truncated archive) stays: reading it delivers what the file holds.
        if (entry.dwSize > kMaxEntrySize) return false;
        m_index.emplace(MakeLowerDBCS(entry.strName.str()), static_cast<int>(i));
        m_lstEntries.push_back(std::move(entry));
    }
    return true;
}

int CArcFile::Find(const CString& strName, DWORD& dwOffset, DWORD& dwSize) const {
    if (m_lstEntries.empty()) return -1;
    auto it = m_index.find(MakeLowerDBCS(NameKey(strName)));
    if (it == m_index.end()) return 0;
    const ArcEntry& entry = m_lstEntries[static_cast<size_t>(it->second)];
    dwOffset = entry.dwOffset;
    dwSize = entry.dwSize;
    return 1;
}

int CArcFile::GetSize(const CString& strName) const {
    DWORD offset, size;
    return Find(strName, offset, size) == 1 ? static_cast<int>(size) : 0;
}

int CArcFile::ReadAt(DWORD dwOffset, BYTE* pBuffer, size_t nCount) {
    m_pFile->Seek(static_cast<long long>(m_dwDataBase) + dwOffset, CFile::begin);
    return static_cast<int>(ReadFully(*m_pFile, pBuffer, nCount));
}

int CArcFile::Read(const CString& strName, BYTE* pBuffer, size_t nBufferSize) {
    DWORD offset, size;
    if (!m_pFile || Find(strName, offset, size) != 1) return 0;
    return ReadAt(offset, pBuffer, size < nBufferSize ? size : nBufferSize);
}

int CArcFile::ReadAlloc(const CString& strName, std::vector<BYTE>& out, DWORD nMaxSize, int nCount) {
    out.clear();
    DWORD offset, size;
    if (!m_pFile || Find(strName, offset, size) != 1) return -1;
    if (size > nMaxSize) return 0;
    const size_t wanted = nCount > 0 ? static_cast<size_t>(nCount) : size;
    // A size or count running past the end of the file (a damaged archive may claim 2 GB) gets
    // only the bytes the file holds.
    const long long left = m_pFile->GetLength() - (static_cast<long long>(m_dwDataBase) + offset);
    const size_t count = left <= 0 ? 0 : std::min(wanted, static_cast<size_t>(left));
    out.resize(count);
    out.resize(static_cast<size_t>(ReadAt(offset, out.data(), count)));
    return static_cast<int>(out.size());
}
