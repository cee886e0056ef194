#include "text/BacklogFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Archive.h"
#include "platform/core/Paths.h"

BOOL CBacklogStream::OpenNoFollow(const char* pszPath, int nFlags) {
    Abort();
    const std::string native = ToNativePath(pszPath);
    const int fd = ::open(native.c_str(), nFlags | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return FALSE;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FALSE;
    }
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

BOOL CBacklog::Create(const CString& strPath) {
    m_fileBacklog.Abort();
    m_strPath = strPath;
    DeleteFileQuiet(strPath);
    m_nBacklogCount = 0;
    return m_fileBacklog.CreateNew(strPath);
}

void CBacklog::Append(const std::vector<CString>& entries) {
    if (!m_fileBacklog.IsOpen() || entries.empty()) return;
    long long start = 0;
    try {
        start = m_fileBacklog.SeekToEnd();
        CArchive ar(&m_fileBacklog, CArchive::store, 4096);
        for (const CString& entry : entries) ar << entry;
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
    return HandOver{m_strPath, m_nBacklogCount};
}

void CBacklog::Reopen() {
    if (m_strPath.IsEmpty()) return;
    if (m_fileBacklog.OpenForAppend(m_strPath)) {
        try {
            m_fileBacklog.SeekToEnd();
            return;
        } catch (const CException&) {
        }
    }
    Create(m_strPath);
}

void CBacklog::Delete() {
    m_fileBacklog.Abort();
    if (!m_strPath.IsEmpty()) DeleteFileQuiet(m_strPath);
    m_nBacklogCount = 0;
}

BOOL ReadBacklogText(const CString& strPath, int nCount, CString& strText) {
    strText.Empty();
    CBacklogStream file;
    if (!file.OpenForReading(strPath)) return FALSE;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        const int skip = nCount > kBacklogViewerEntries ? nCount - kBacklogViewerEntries : 0;
        for (int i = 0; i < nCount; ++i) {
            CString entry;
            ar >> entry;
            if (i >= skip) strText += entry;
        }
    } catch (const CException&) {
        // The file ends before its count: show what it holds.
    }
    return TRUE;
}
