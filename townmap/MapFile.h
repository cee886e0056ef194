#pragma once
// The town map's ".mmp" file, little-endian:
//   0  8  magic "MMP", NUL-terminated (the bytes after the NUL are not looked at)
//   8  4  tag (kept, not used)
//  12  4  width in cells       16  4  height in cells
//  20  4  U: unpacked grid size (width x height)
//  24  4  P: packed grid size
//  28  P  the grid, row-major, packed with zlib's compress
// A cell byte: the low 4 bits are the kind, the high 4 bits the event direction.
#include <cstddef>
#include <vector>

#include "platform/core/Types.h"

constexpr int kMapFileHeaderSize = 28;
// The largest grid the engine takes: 16,777,216 cells (4096 x 4096, or any shape of as many). No
// town comes near it, and it bounds the grid a map file can make the engine hold.
constexpr unsigned long long kMaxMapCells = 1ull << 24;

struct MapFileData {
    DWORD dwTag = 0;
    int nWidth = 0;
    int nHeight = 0;
    std::vector<BYTE> cells;  // nWidth x nHeight bytes
};

enum MapFileResult {
    MMP_OK = 0,
    MMP_SHORT,       // shorter than its header or its packed grid
    MMP_BAD_MAGIC,   // not "MMP" (also fewer than its four bytes)
    MMP_BAD_SIZE,    // width or height not above 0, U not width x height, or above kMaxMapCells
    MMP_BAD_GRID,    // the packed grid does not unpack to exactly U bytes
};

// Reads a whole ".mmp" image. Only MMP_OK fills *pOut.
MapFileResult ParseMapFile(const BYTE* pData, size_t nSize, MapFileData* pOut);
// The largest ".mmp" file of a grid the engine takes: the header and the largest grid as zlib
// packs it at worst (compressBound, stored blocks); what lies past the packed grid is never read.
size_t MaxMapFileSize();
// The file image of a grid (cells must hold width x height bytes; both above 0).
std::vector<BYTE> BuildMapFile(const MapFileData& map);
// A short English reason, for the tools.
const char* MapFileResultText(MapFileResult result);
