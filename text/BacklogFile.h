#pragma once
// The backlog file "rbtmp" in the program folder: the story text shown in this run, a plain
// sequence of ArchiveStrings (text runs and "\r\n" line breaks) with no header or count. The
// view keeps it open for writing the whole time, except while the backlog viewer reads it.
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/File.h"

inline constexpr char kBacklogFileName[] = "rbtmp";
inline constexpr char kBacklogLineBreak[] = "\r\n";
// The viewer shows at most the last this many entries.
inline constexpr int kBacklogViewerEntries = 500;

// The file itself. It is created only where no file (and no link) of its name exists, and never
// opened through a symbolic link, so a link planted under its name cannot redirect the writes.
class CBacklogStream : public CFile {
public:
    // Creates the file, write-only; FALSE when anything is in the way.
    BOOL CreateNew(const char* pszPath);
    // Opens the existing file write-only without truncating it.
    BOOL OpenForAppend(const char* pszPath);
    // Opens the file read-only.
    BOOL OpenForReading(const char* pszPath);

private:
    BOOL OpenNoFollow(const char* pszPath, int nFlags);
};

class CBacklog {
public:
    ~CBacklog();

    // Closes the file, deletes it and creates it anew with no entries (script load, game load).
    // When it cannot be created the backlog is off until the next Create: writers do nothing and
    // the game goes on. The file lives only while the game runs: it is listed among the program's
    // temporary files until Delete, so that an abrupt end (the display gone) removes it too.
    BOOL Create(const CString& strPath);
    // Appends entries through one store archive; each counts once. A write that fails leaves the
    // file as it was before the call and the count unchanged.
    void Append(const std::vector<CString>& entries);
    void AppendLineBreak() { Append({CString(kBacklogLineBreak)}); }

    // Hand-over to the viewer: flushes and closes the file and gives its path and count. Until
    // Reopen, Append holds what it is given (a script resumed under the viewer writes on).
    struct HandOver {
        CString strPath;
        int nCount = 0;
    };
    HandOver CloseForViewer();
    // After the viewer: opens the file again at its end and writes what was held. When it is
    // gone or cannot be opened it is created anew (count 0), so the count never claims entries
    // the file lacks.
    void Reopen();
    // The engine's release: closes the file and deletes it.
    void Delete();

    BOOL IsOn() const { return m_fileBacklog.IsOpen(); }
    const CString& GetPath() const { return m_strPath; }

    CBacklogStream m_fileBacklog;
    int m_nBacklogCount = 0;

private:
    void Write(const std::vector<CString>& entries);

    CString m_strPath;
    int m_nListed = -1;  // the file's slot among the program's temporary files
    BOOL m_bLent = FALSE;
    std::vector<CString> m_held;
};

// The viewer's text: the last kBacklogViewerEntries of the nCount entries of the file,
// concatenated. A file that holds fewer entries gives what it has. FALSE when the file cannot be
// opened (strText empty).
BOOL ReadBacklogText(const CString& strPath, int nCount, CString& strText);
// The same from an open file, from its position: the last `last` of `count` entries.
CString ReadBacklogForViewer(CFile& file, int count, int last = kBacklogViewerEntries);
