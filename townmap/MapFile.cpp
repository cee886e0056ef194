/*
 * Reads and writes map files in memory, with zlib packing the grid. ParseMapFile goes from cheap
 * header checks to the costly unpacking, so no grid is allocated before its size is bounded, and
 * the caller's structure is filled only on success. BuildMapFile packs first and writes the header
 * last, since the packed size is known only then.
 */
#include "townmap/MapFile.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

#include "platform/core/ByteOrder.h"

namespace {

// Deflate never packs more than 1032 bytes into one, so a larger U cannot be what P holds: the
// grid is refused before U bytes are reserved for it.
constexpr unsigned long long kMaxDeflateRatio = 1032;

}  // namespace

MapFileResult ParseMapFile(const BYTE* pData, size_t nSize, MapFileData* pOut) {
    // The magic first: bytes that do not begin "MMP" and its NUL are no map file, however long.
    if (!pData || nSize < 4 || std::memcmp(pData, "MMP", 4) != 0) return MMP_BAD_MAGIC;
    if (nSize < static_cast<size_t>(kMapFileHeaderSize)) return MMP_SHORT;
    const DWORD tag = ReadLE32(pData + 8);
    const int width = static_cast<INT32>(ReadLE32(pData + 12));
    const int height = static_cast<INT32>(ReadLE32(pData + 16));
    const DWORD unpacked = ReadLE32(pData + 20);
    const DWORD packed = ReadLE32(pData + 24);
    // The sizes are read as signed, so a field with its top bit set is refused here and the
    // product below, made in 64 bits, cannot wrap.
    if (width <= 0 || height <= 0) return MMP_BAD_SIZE;
    const unsigned long long cells = static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height);
    if (cells != unpacked || cells > kMaxMapCells) return MMP_BAD_SIZE;
    // The subtraction cannot wrap, because nSize is known to be at least the header size.
    if (packed > nSize - kMapFileHeaderSize) return MMP_SHORT;
    // With 100 packed bytes at most 103,200 cells pass; a packed size of 0 always fails.
    if (cells > kMaxDeflateRatio * packed) return MMP_BAD_GRID;

    std::vector<BYTE> grid(static_cast<size_t>(cells));
    // Goes in as the room available and comes back as the bytes written. A stream that unpacks to
    // fewer bytes still returns Z_OK, so the count is compared as well.
    uLongf got = static_cast<uLongf>(grid.size());
    if (uncompress(grid.data(), &got, pData + kMapFileHeaderSize, packed) != Z_OK || got != grid.size())
        return MMP_BAD_GRID;
    // A null pOut makes the call a pure check of the file.
    if (pOut) {
        pOut->dwTag = tag;
        pOut->nWidth = width;
        pOut->nHeight = height;
        pOut->cells = std::move(grid);
    }
    return MMP_OK;
}

size_t MaxMapFileSize() { return kMapFileHeaderSize + compressBound(static_cast<uLong>(kMaxMapCells)); }

std::vector<BYTE> BuildMapFile(const MapFileData& map) {
    const unsigned long long cells =
        static_cast<unsigned long long>(map.nWidth > 0 ? map.nWidth : 0) * (map.nHeight > 0 ? map.nHeight : 0);
    // A width or height of 0 or below has been counted as 0 cells and ends here; the upper limit
    // is what the 32-bit size field can hold.
    if (cells == 0 || cells != map.cells.size() || cells > 0xFFFFFFFFull)
        throw std::invalid_argument("grid size does not match width x height");
    // The worst case reserves enough room; compress then replaces it with the real size, to which
    // the buffer is cut.
    uLongf packedSize = compressBound(static_cast<uLong>(cells));
    std::vector<BYTE> out(kMapFileHeaderSize + packedSize);
    if (compress(out.data() + kMapFileHeaderSize, &packedSize, map.cells.data(), static_cast<uLong>(cells)) != Z_OK)
        throw std::runtime_error("zlib could not pack the grid");
    out.resize(kMapFileHeaderSize + packedSize);
    std::memcpy(out.data(), "MMP\0\0\0\0\0", 8);
    WriteLE32(out.data() + 8, map.dwTag);
    WriteLE32(out.data() + 12, static_cast<DWORD>(map.nWidth));
    WriteLE32(out.data() + 16, static_cast<DWORD>(map.nHeight));
    WriteLE32(out.data() + 20, static_cast<DWORD>(cells));
    WriteLE32(out.data() + 24, static_cast<DWORD>(packedSize));
    return out;
}

const char* MapFileResultText(MapFileResult result) {
    switch (result) {
        case MMP_OK: return "ok";
        case MMP_SHORT: return "the file is shorter than its header or its packed grid";
        case MMP_BAD_MAGIC: return "not an MMP file";
        case MMP_BAD_SIZE:
            return "width or height not above 0, the unpacked size is not width x height, or the grid has more than "
                   "16777216 cells";
        case MMP_BAD_GRID: return "the packed grid does not unpack to width x height bytes";
    }
    return "unknown";
}
