#pragma once
// The completion rate of the save and load pages: the share of the pictures named in "pnl" (the
// data folder's list, one image name per line) that are in the list of images seen.
#include <vector>

#include "platform/core/CString.h"

inline constexpr char kPictureListName[] = "pnl";

struct PictureCount {
    long long nFound = 0;
    long long nLines = 0;
};

// Counts the lines of a "pnl" image (each ends in a line feed or a carriage return and line
// feed; a last line without one counts, a final line feed adds none; an empty line is a picture)
// and those whose name, letter case aside, is in the list. With an empty list no line is counted.
PictureCount CountSeenPictures(const BYTE* pnl, size_t size, const std::vector<CString>& seen);
// The whole-number percentage found / lines, in integers: 0 only when nothing was found (or no
// line counted), 100 only when everything was, else between 1 and 99.
int CompletionRate(const PictureCount& count);
// The rate right-aligned in three characters followed by "％".
CString FormatCompletionRate(int nRate);
