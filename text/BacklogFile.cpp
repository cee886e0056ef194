/*
 * Keeps the run's story text in a file on disk and reads its tail back as one string.
 * CBacklogStream sends its three ways of opening through one checked open, and CBacklog raises its
 * count only for entries that were written. CloseForViewer and Reopen form a pair: between them
 * Append collects entries in memory, and Reopen writes them out. The reader needs the count along
 * with the path to find where the tail begins.
 */
#include "text/BacklogFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Archive.h"
#include "platform/core/EndingSignalActions.h"
#include "platform/core/Paths.h"
#include "platform/core/TemporaryFiles.h"

BOOL CBacklogStream::OpenNoFollow(const char* pszPath, int nFlags) {
    Abort();
    const std::string native = ToNativePath(pszPath);
    const int fd = ::open(native.c_str(), nFlags | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return FALSE;
    // The check looks at the descriptor already opened, so it concerns the very file that is used
    // afterwards. Folders, pipes and devices are refused.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FALSE;
    }
    // fdopen does not truncate, even with "wb", so OpenForAppend keeps the old contents. The
    // position starts at 0, which is why Reopen seeks to the end before writing.
    std::FILE* fp = ::fdopen(fd, (nFlags & O_ACCMODE) == O_RDONLY ? "rb" : "wb");
    if (!fp) {
        ::close(fd);
        return FALSE;
    }
    AttachStream(fp, pszPath);
    return TRUE;
}

BOOL CBacklogStream::CreateNew(const char* pszPath) { return OpenNoFollow(pszPath, O_WRONLY | O_CREAT | O_EXCL); }
BOOL CBacklogStream::OpenForAppend(const char* pszPath) { return OpenNoFollow(pszPath, O_WRONLY); }
BOOL CBacklogStream::OpenForReading(const char* pszPath) { return OpenNoFollow(pszPath, O_RDONLY); }

CBacklog::~CBacklog() {
    m_fileBacklog.Abort();
    UnlistTemporaryFile(m_nListed);
}

BOOL CBacklog::Create(const CString& strPath) {
    m_fileBacklog.Abort();
    m_bLent = FALSE;
    m_held.clear();
    m_strPath = strPath;
    // CreateNew uses O_EXCL and fails on an existing file, so the old one has to go first.
    DeleteFileQuiet(strPath);
    m_nBacklogCount = 0;
    UnlistTemporaryFile(m_nListed);
    m_nListed = -1;
    const std::string native = ToNativePath(strPath);
    // Made and listed as one, so that an end by signal in any thread cannot fall in between.
    const CMakingTemporaryFile making;
    if (!m_fileBacklog.CreateNew(strPath)) return FALSE;
    m_nListed = ListTemporaryFile(native);
    return TRUE;
}

void CBacklog::Append(const std::vector<CString>& entries) {
    if (m_bLent) {
        m_held.insert(m_held.end(), entries.begin(), entries.end());
        return;
    }
    Write(entries);
}

void CBacklog::Write(const std::vector<CString>& entries) {
    if (!m_fileBacklog.IsOpen() || entries.empty()) return;
    long long start = 0;
    try {
        start = m_fileBacklog.SeekToEnd();
        CArchive ar(&m_fileBacklog, CArchive::store, 4096);
        for (const CString& entry : entries) ar << entry;
        // Close writes out the buffered rest and may throw, so the count is raised only
        // afterwards: 3 entries on a count of 12 give 15, or still 12 after a failure.
        ar.Close();
        m_nBacklogCount += static_cast<int>(entries.size());
    } catch (const CException&) {
        // Cut what part of the entries reached the file, so that count and file still agree.
        try {
            m_fileBacklog.SetLength(start);
            m_fileBacklog.SeekToEnd();
        } catch (const CException&) {
            m_fileBacklog.Abort();
        }
    }
}

CBacklog::HandOver CBacklog::CloseForViewer() {
    try {
        m_fileBacklog.Flush();
    } catch (const CException&) {
    }
    m_fileBacklog.Abort();
    m_bLent = TRUE;
    return HandOver{m_strPath, m_nBacklogCount};
}

void CBacklog::Reopen() {
    // Moved to a local because Create clears m_held. With 40 entries in the file and 2 held, the
    // count becomes 42, or 2 when the file had to be made anew.
    std::vector<CString> held = std::move(m_held);
    m_held.clear();
    m_bLent = FALSE;
    if (m_strPath.IsEmpty()) return;
    bool open = false;
    if (m_fileBacklog.OpenForAppend(m_strPath)) {
        try {
            m_fileBacklog.SeekToEnd();
            open = true;
        } catch (const CException&) {
        }
    }
    if (!open) Create(m_strPath);
    Write(held);
}

void CBacklog::Delete() {
    m_fileBacklog.Abort();
    UnlistTemporaryFile(m_nListed);
    m_nListed = -1;
    if (!m_strPath.IsEmpty()) DeleteFileQuiet(m_strPath);
    m_nBacklogCount = 0;
}

BOOL ReadBacklogText(const CString& strPath, int nCount, CString& strText) {
    strText.Empty();
    CBacklogStream file;
    if (!file.OpenForReading(strPath)) return FALSE;
    strText = ReadBacklogForViewer(file, nCount);
    return TRUE;
}

CString ReadBacklogForViewer(CFile& file, int count, int last) {
    CString text;
    if (count <= 0 || last <= 0) return text;
    CArchive ar(&file, CArchive::load, 4096);
    try {
        CString entry;
        // Entries vary in length, so older ones must be read to get past them: count 520 with last
        // 500 skips 20.
        for (int skip = count > last ? count - last : 0; skip > 0; --skip) ar >> entry;
        for (int n = count > last ? last : count; n > 0; --n) {
            ar >> entry;
            text += entry;
        }
    } catch (const CException&) {
        // The end of the file came before the count: what was read stands.
    }
    ar.Abort();
    return text;
}
