#pragma once
// The backlog file while the viewer reads it. The view keeps the file open for appending; the
// viewer needs it closed (it opens it alone), so the file is lent: flushed and closed, and what
// the writers append meanwhile (a script resumed under the viewer) is held back instead of
// written to a closed file. When the viewer is done the file is taken back: opened again for
// appending at its end, and the held entries written. A file that cannot be opened again is made
// anew with no entries, so that later writes do not fail one after another.
#include <vector>

#include "platform/core/File.h"

class CBacklogHandOver {
public:
    // Flushes and closes the file and returns its path (fallbackPath when it was not open). From
    // now until Reclaim, Append holds what it is given.
    CString Lend(CFile& file, const CString& fallbackPath);
    bool IsLent() const { return m_bLent; }

    // The writers' one way into the file: each entry is stored as an archive string through a
    // store archive and counted; while the file is lent the entries are held; without an open
    // file they are dropped.
    void Append(CFile& file, int& count, const std::vector<CString>& entries);

    // Opens the path again for appending (created when missing, never truncated, exclusive) at
    // its end, or, when that fails, creates it anew with count 0; then writes the held entries.
    // FALSE when the file could not be opened at all (it stays closed; the held entries are lost).
    BOOL Reclaim(CFile& file, int& count);

private:
    bool m_bLent = false;
    CString m_strPath;
    std::vector<CString> m_held;
};
