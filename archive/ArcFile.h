#pragma once
// Resource archives: a 24-byte header ("arc" magic, entry count, data base, packed and unpacked
// directory sizes), the LZSS-packed directory of 38-byte records (30-byte NUL-padded name, offset
// from the data base, size) and the entries' bytes. CArcFile keeps the directory in memory and the
// file open; every read seeks first, since all reads share the file position.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/File.h"

struct ArcEntry {
    CString strName;
    DWORD dwOffset = 0;
    DWORD dwSize = 0;
};

class CArcFile {
public:
    static constexpr int kHeaderSize = 24;
    static constexpr int kRecordSize = 38;
    static constexpr int kNameSize = 30;
    // The largest entry the reader takes: sizes must fit its int results.
    static constexpr DWORD kMaxEntrySize = 0x7FFFFFFF;

    CArcFile() = default;
    virtual ~CArcFile();
    CArcFile(const CArcFile&) = delete;
    CArcFile& operator=(const CArcFile&) = delete;

    // Closes what is open, then opens the archive. FALSE when the file cannot be opened (silently)
    // or is not a well-formed archive ("arcファイルの形式が不正です" shown); it stays closed then.
    // Read errors of the file come up as CFileException, also leaving it closed.
    BOOL Open(const CString& strFileName);
    // The same for a path of the file system, opened as it is given: a "\" is part of a name and
    // letter case counts (the tools open the archives they are named so).
    BOOL OpenNative(const std::string& nativePath);
    void Close();
    bool IsOpen() const { return m_pFile != nullptr; }

    // 1 with the entry's offset and size, 0 when the name is not in the directory, -1 when the
    // directory is empty. Names compare lower-cased; of equal names the first in the directory wins.
    int Find(const CString& strName, DWORD& dwOffset, DWORD& dwSize) const;
    // The entry's size, 0 when it is not found.
    int GetSize(const CString& strName) const;
    // Reads the entry into a buffer of nBufferSize bytes (at most that many); bytes read, 0 when
    // not found.
    int Read(const CString& strName, BYTE* pBuffer, size_t nBufferSize);
    // Reads the entry's size, or nCount bytes when nCount > 0, from the entry's start (also past
    // its end) into out, which holds just the bytes the file delivered: what lies past the end of
    // the file is neither read nor allocated. Returns their number, or -1 when the entry is not
    // found (out is left empty then). An entry larger than nMaxSize, the most its reader can use,
    // is not read at all: 0, as for an entry whose bytes the file does not hold, since a sparse
    // file holds whatever size it claims.
    int ReadAlloc(const CString& strName, std::vector<BYTE>& out, DWORD nMaxSize, int nCount = 0);

    // The directory in file order.
    int GetEntryCount() const { return static_cast<int>(m_lstEntries.size()); }
    const ArcEntry& GetEntry(int index) const { return m_lstEntries[static_cast<size_t>(index)]; }
    const std::vector<ArcEntry>& GetEntries() const { return m_lstEntries; }

private:
    BOOL OpenFile(std::unique_ptr<CFile> file);
    bool ReadDirectory(CFile& file);
    int ReadAt(DWORD dwOffset, BYTE* pBuffer, size_t nCount);

    std::unique_ptr<CFile> m_pFile;
    std::vector<ArcEntry> m_lstEntries;
    // Lower-cased name -> index of its first entry.
    std::unordered_map<std::string, int> m_index;
    int m_nCount = 0;
    DWORD m_dwDataBase = 0;
};
