/*
 * Lends the backlog file to a reader and takes it back. The caller owns the file and the count and
 * passes them in, while this class keeps the path, the lent flag and the entries that arrive
 * between Lend and Reclaim.
 */
#include "text/BacklogHandOver.h"

#include "platform/core/Archive.h"
#include "platform/core/Paths.h"

CString CBacklogHandOver::Lend(CFile& file, const CString& fallbackPath) {
    m_strPath = file.IsOpen() ? file.GetFilePath() : fallbackPath;
    if (file.IsOpen()) {
        try {
            file.Flush();
            file.Close();
        } catch (const CException&) {
            file.Abort();
        }
    }
    m_bLent = true;
    return m_strPath;
}

void CBacklogHandOver::Append(CFile& file, int& count, const std::vector<CString>& entries) {
    if (m_bLent) {
        m_held.insert(m_held.end(), entries.begin(), entries.end());
        return;
    }
    if (!file.IsOpen() || entries.empty()) return;
    CArchive ar(&file, CArchive::store, 4096);
    for (const CString& entry : entries) {
        ar << entry;
        ++count;
    }
    ar.Close();
}

BOOL CBacklogHandOver::Reclaim(CFile& file, int& count) {
    // Cleared before the Append below, which would otherwise put the entries back into m_held
    // instead of writing them.
    m_bLent = false;
    std::vector<CString> held;
    held.swap(m_held);
    // modeNoTruncate makes modeCreate keep an existing file's contents.
    constexpr UINT kAppend = CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareExclusive;
    if (file.Open(m_strPath, kAppend)) {
        file.SeekToEnd();
    } else {
        DeleteFileQuiet(m_strPath);
        if (!file.Open(m_strPath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) return FALSE;
        count = 0;
    }
    Append(file, count, held);
    return TRUE;
}
