#pragma once
// Reading the backlog file for the viewer: the file is a plain run of archive strings, one per
// entry (a text run or a "\r\n"); the viewer shows the last entries of those the view counted.
#include "platform/core/File.h"

// The number of entries the viewer shows at most.
constexpr int kBacklogViewerEntries = 500;

// The concatenation of the last `last` of the `count` entries of an open file (all of them when
// there are no more than that), read through a loading archive from the file's position. A file
// that holds fewer entries than counted, or whose last entry is cut off, gives what was read
// before its end.
CString ReadBacklogForViewer(CFile& file, int count, int last = kBacklogViewerEntries);
