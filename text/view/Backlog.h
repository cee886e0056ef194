#pragma once
// The backlog file "rbtmp" next to the program: every message is written to it while the game
// runs.
#include <vector>

#include "platform/core/CString.h"

class CVornithView;

// Deletes "rbtmp" and creates it anew with no entries (the start-up load and a game load).
void CreateBacklogFile(CVornithView& v);
// The engine's release: closes the file and deletes it.
void DeleteBacklogFile(CVornithView& v);
// Start-up: a failed variable access ends the process at once, so the file is deleted first.
void InstallBacklogFailureHook(CVornithView& v);

// What the backlog viewer is given: the file's full path and the number of entries written.
struct BacklogForViewer {
    CString strPath;
    int nCount = 0;
};
// Flushes and closes the file for the viewer; until ReturnBacklogFromViewer, entries written to
// the backlog are held back.
BacklogForViewer LendBacklogToViewer(CVornithView& v);
// Opens the file again for appending at its end (made anew with no entries when it cannot be
// opened) and writes what was held back.
void ReturnBacklogFromViewer(CVornithView& v);
// Appends entries (text runs and "\r\n") to the backlog, or holds them while the viewer has it.
void AppendBacklog(CVornithView& v, const std::vector<CString>& entries);
