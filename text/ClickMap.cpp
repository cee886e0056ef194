/*
 * Turns a ".cmp" entry into a picture and a cursor table, then answers point lookups from the two.
 * A lookup goes from the pixel's colour to an area index, and from there to a cursor number. Table
 * entries are stored as read and checked against the cursor range only when a cursor is asked for.
 * The builder writes the same layout that loading reads.
 */
#include "text/ClickMap.h"

#include "display/ImageUtilities.h"
#include "display/PixelEffects.h"
#include "platform/core/ByteOrder.h"
#include "script/ScriptMessages.h"
#include "text/TextMessages.h"

int CClickRegionTable::CursorForArea(int nArea) const {
    // An entry of 16 or -1 stays in the table as it is but gives cursor 0 here.
    const INT32 n = RawEntry(nArea);
    return n >= 0 && n < kClickMapCursors ? n : 0;
}

void CClickRegionTable::Set(int nArea, INT32 nCursor) {
    if (nArea >= 0 && nArea < kClickMapAreas) m_anCursor[static_cast<size_t>(nArea)] = nCursor;
}

BOOL CClickMap::Load(const BYTE* pData, size_t nSize) {
    // Drops the previous map first, so a refused entry leaves no old areas behind.
    Free();
    if (!pData || nSize < kCmpHeaderSize) return FALSE;
    for (int n = 0; n < kClickMapAreas; ++n)
        m_regions.Set(n, static_cast<INT32>(ReadLE32(pData + kCmpCursorTable + 4 * static_cast<size_t>(n))));
    // A picture the GPS reader refuses, or one that would start at or past the end of the entry,
    // leaves the image empty: no point is on an area.
    const DWORD offset = ReadLE32(pData + kCmpOffsetField);
    // Also keeps the subtraction below from wrapping around.
    if (offset >= nSize) return TRUE;
    const size_t imageSize = nSize - offset;
    // The reader takes an int, so a larger size would turn negative in the cast.
    if (imageSize <= static_cast<size_t>(INT32_MAX)) m_image.LoadGps(pData + offset, static_cast<int>(imageSize));
    return TRUE;
}

void CClickMap::Free() {
    m_image.Free();
    m_regions.Clear();
}

int CClickMap::AreaAt(int x, int y) const {
    const COLORREF c = GetDibPixel(m_image, x, y);
    if (c == CLR_INVALID) return 0;
    return ColorToAreaIndex(c);
}

CString ClickMapErrorMessage(const CString& strName) {
    return CString(kMsgClickMapErrorHead) + strName + kMsgClickMapErrorTail + kMsgFatalTail;
}

std::vector<BYTE> BuildClickMapFile(const CDibImage& image, const std::array<INT32, kClickMapAreas>& cursors) {
    int coding = -1;
    const std::vector<BYTE> gps = image.BuildGpsImage(&coding, FILETIME{});
    if (gps.empty()) return {};
    std::vector<BYTE> out(kCmpHeaderSize);
    const char header[8] = {'C', 'M', 'P', 0, 0, 0, 0, 0};
    std::copy(header, header + 8, out.begin());
    // The picture follows the header directly, so its offset is 12 + 64 * 4 = 268.
    WriteLE32(out.data() + kCmpOffsetField, static_cast<DWORD>(kCmpHeaderSize));
    for (int n = 0; n < kClickMapAreas; ++n)
        WriteLE32(out.data() + kCmpCursorTable + 4 * static_cast<size_t>(n), static_cast<DWORD>(cursors[static_cast<size_t>(n)]));
    out.insert(out.end(), gps.begin(), gps.end());
    return out;
}
