#pragma once
// Click maps: a picture the size of the screen that paints each clickable area in its own colour,
// and the cursor to show over each area. The ".cmp" file (little-endian):
//
//   0    8    header, not read
//   8    4    u32 image offset O
//   12   256  64 x INT32: the cursor number (0 to 15) of each area index 0 to 63
//   O    ...  the picture as a GPS image, to the end of the file
#include <array>
#include <vector>

#include "display/DibImage.h"
#include "display/GpsFormat.h"
#include "platform/core/CString.h"

inline constexpr int kClickMapAreas = 64;
inline constexpr int kClickMapCursors = 16;
inline constexpr size_t kCmpOffsetField = 8;
inline constexpr size_t kCmpCursorTable = 12;
inline constexpr size_t kCmpHeaderSize = kCmpCursorTable + kClickMapAreas * 4;  // 268
// The largest ".cmp" entry: the header and the largest picture's GPS image right behind it.
inline constexpr DWORD kMaxCmpEntrySize = kCmpHeaderSize + kMaxGpsEntrySize;

// The cursor number of each area (g_clickRegionTable).
class CClickRegionTable {
public:
    // The view's cursor for an area: a number outside 0..15, or an area outside 0..63, is cursor 0.
    int CursorForArea(int nArea) const;
    void Set(int nArea, INT32 nCursor);
    void Clear() { m_anCursor.fill(0); }
    INT32 RawEntry(int nArea) const { return nArea >= 0 && nArea < kClickMapAreas ? m_anCursor[static_cast<size_t>(nArea)] : 0; }

private:
    std::array<INT32, kClickMapAreas> m_anCursor{};
};

// The loaded click map: its picture and region table, one for the whole engine (the view holds it).
class CClickMap {
public:
    // Reads a ".cmp" entry. FALSE, with nothing loaded, for an entry shorter than its header and
    // cursor table; a picture that does not decode, or an image offset at or past the end of the
    // entry, leaves the image empty, with the cursor table read.
    BOOL Load(const BYTE* pData, size_t nSize);
    void Free();
    BOOL IsLoaded() const { return !m_image.IsEmpty(); }

    // The area index under a point: 0 (no area) outside the picture or with no map loaded.
    int AreaAt(int x, int y) const;
    int CursorAt(int x, int y) const { return m_regions.CursorForArea(AreaAt(x, y)); }

    CDibImage m_image;             // g_clickMapImage
    CClickRegionTable m_regions;   // g_clickRegionTable
};

// The fatal message of a click map that is missing or unreadable: "ファイル読み込みエラー\n" + name +
// ".cmp が見つかりません\n\n復帰できないエラーのためプログラムは強制終了されます".
CString ClickMapErrorMessage(const CString& strName);

// A ".cmp" file of a picture and its cursor table (for the click-map tool and tests); empty when
// the picture cannot be encoded.
std::vector<BYTE> BuildClickMapFile(const CDibImage& image, const std::array<INT32, kClickMapAreas>& cursors);
