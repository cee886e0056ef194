#pragma once
// Writing ASQ animation files, from a frame table or from a short text description, and the
// dump of a file as the engine reads it.
#include <string>
#include <vector>

#include "platform/core/Types.h"

struct AsqWriteFrame {
    RECT rcSource;
    INT32 nOffsetX = 0;
    INT32 nOffsetY = 0;
    INT32 nDuration = 0;
};

// A frame: sheet rectangle (l, t)-(r, b), offset (dx, dy), duration in sixtieths of a second.
inline AsqWriteFrame AsqFrameOf(int l, int t, int r, int b, int dx, int dy, int duration) {
    AsqWriteFrame f;
    f.rcSource = RECT{l, t, r, b};
    f.nOffsetX = dx;
    f.nOffsetY = dy;
    f.nDuration = duration;
    return f;
}

// Every field can be set, so that tests can write files the engine must refuse. A count or
// length of -1 is taken from the frames or the sheet name.
struct AsqLayout {
    DWORD dwHeaderSize = 32;
    char achMagic[4] = {'A', 'S', 'E', 'Q'};
    INT32 nFrameCount = -1;
    INT32 nLoopFrame = 0;
    INT32 nRecordSize = 32;
    INT32 nSheetNameLength = -1;
    std::vector<AsqWriteFrame> frames;
    std::string strSheet;
};

// Header (its first dwHeaderSize bytes, at most 32), each frame's first nRecordSize bytes (at
// most 32) and the sheet name.
std::vector<BYTE> BuildAsq(const AsqLayout& layout);

// A description, one statement a line ('#' starts a comment):
//   loop N                               the loop frame (default 0, the whole sequence repeats)
//   frame LEFT TOP RIGHT BOTTOM DX DY T  a frame: sheet rectangle, offset, T sixtieths of a second
// False with a message naming the line for anything else.
bool ParseAsqDescription(const std::string& text, AsqLayout* pLayout, std::string* pError);

// The header and frame table as the engine reads them, or the engine's own message (in UTF-8)
// when it refuses the file.
bool DumpAsq(const std::vector<BYTE>& data, std::string* pOut);
