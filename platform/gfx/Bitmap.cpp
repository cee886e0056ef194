/*
 * Creates in-memory bitmaps and reports their properties in GDI's structures. Both creation calls
 * settle a pixel format and pass it to MakeBitmap, which allocates zeroed pixels and moves the
 * object into the gdi table, so callers hold only a handle. GetObject looks that handle up again
 * and rebuilds the header fields from what was stored at creation, row order and compression
 * included.
 */
#include <cstring>
#include <limits>
#include <new>

#include "platform/gfx/GdiTable.h"

namespace {

constexpr int kMaxSide = 16384;

HBITMAP MakeBitmap(int width, int height, const SurfaceFormat& fmt, bool bottomUp, bool dib, DWORD compression) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    auto bm = std::make_unique<GdiBitmap>();
    bm->width = width;
    bm->height = height;
    bm->format = fmt;
    // Rows are padded to whole 32-bit words: 3 pixels of 24 bits make 72 bits, (72 + 31) / 32
    // gives 3 words, so the stride is 12 bytes. The side limit above keeps this int arithmetic
    // from overflowing.
    bm->stride = ((width * fmt.bitCount + 31) / 32) * 4;
    bm->bottomUp = bottomUp;
    bm->isDibSection = dib;
    bm->compression = compression;
    try {
        bm->bits.assign(static_cast<size_t>(bm->stride) * height, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return static_cast<HBITMAP>(gdi::Add(std::move(bm)));
}

}  // namespace

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, void*, DWORD) {
    // Cleared before any check, so a failure leaves the caller with null instead of a stale
    // pointer.
    if (ppvBits) *ppvBits = nullptr;
    if (!pbmi || usage != DIB_RGB_COLORS) return nullptr;
    BITMAPINFOHEADER h;
    std::memcpy(static_cast<void*>(&h), static_cast<const void*>(pbmi), sizeof(h));
    // A negative height means top-down rows and is negated below. LONG's minimum has no positive
    // counterpart, so it is refused here.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight == std::numeric_limits<LONG>::min())
        return nullptr;
    DWORD masks[3] = {0, 0, 0};
    if (h.biCompression == BI_BITFIELDS)
        std::memcpy(masks, reinterpret_cast<const BYTE*>(pbmi) + h.biSize, sizeof(masks));
    else if (h.biCompression != BI_RGB)
        return nullptr;
    SurfaceFormat fmt;
    if (!FormatFromMasks(h.biBitCount, masks[0], masks[1], masks[2], &fmt)) return nullptr;
    const bool bottomUp = h.biHeight > 0;
    HBITMAP hbm = MakeBitmap(h.biWidth, bottomUp ? h.biHeight : -h.biHeight, fmt, bottomUp, true, h.biCompression);
    // Points into the bitmap's own storage, so it must not be used once the bitmap is deleted.
    if (hbm && ppvBits) *ppvBits = hbm->bits.data();
    return hbm;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight) {
    SurfaceFormat fmt = FormatOf(GetDisplayFormat());
    // Without a DC the display format stands, which is how CreateCompatibleDC calls this with
    // null.
    if (GdiDC* dc = gdi::FindDC(hdc)) fmt = gdi::TargetOf(*dc).format;
    return MakeBitmap(nWidth, nHeight, fmt, false, false, BI_RGB);
}

int GetObject(HGDIOBJ h, int nSize, void* pv) {
    GdiObject* obj = gdi::Find(h);
    if (!obj || nSize <= 0) return 0;
    if (GdiFont* f = gdi::FindFont(h)) {
        if (!pv) return static_cast<int>(sizeof(LOGFONT));
        if (nSize < static_cast<int>(sizeof(LOGFONT))) return 0;
        std::memcpy(pv, &f->lf, sizeof(LOGFONT));
        return static_cast<int>(sizeof(LOGFONT));
    }
    GdiBitmap* bm = gdi::FindBitmap(h);
    if (!bm) return 0;
    DIBSECTION ds;
    ds.dsBm.bmWidth = bm->width;
    ds.dsBm.bmHeight = bm->height;
    ds.dsBm.bmWidthBytes = bm->stride;
    ds.dsBm.bmBitsPixel = static_cast<WORD>(bm->format.bitCount);
    ds.dsBm.bmBits = bm->bits.data();
    if (!pv) return static_cast<int>(bm->isDibSection ? sizeof(DIBSECTION) : sizeof(BITMAP));
    // A DIB section queried with a buffer too small for DIBSECTION falls through to the plain
    // BITMAP answer.
    if (bm->isDibSection && nSize >= static_cast<int>(sizeof(DIBSECTION))) {
        ds.dsBmih.biWidth = bm->width;
        // The sign carries the row order back: a top-down bitmap of 480 rows reports -480.
        ds.dsBmih.biHeight = bm->bottomUp ? bm->height : -bm->height;
        ds.dsBmih.biBitCount = static_cast<WORD>(bm->format.bitCount);
        ds.dsBmih.biCompression = bm->compression;
        ds.dsBmih.biSizeImage = static_cast<DWORD>(bm->stride) * static_cast<DWORD>(bm->height);
        if (bm->compression == BI_BITFIELDS) {
            ds.dsBitfields[0] = bm->format.rMask;
            ds.dsBitfields[1] = bm->format.gMask;
            ds.dsBitfields[2] = bm->format.bMask;
        }
        std::memcpy(pv, &ds, sizeof(ds));
        return static_cast<int>(sizeof(DIBSECTION));
    }
    if (nSize < static_cast<int>(sizeof(BITMAP))) return 0;
    std::memcpy(pv, &ds.dsBm, sizeof(BITMAP));
    return static_cast<int>(sizeof(BITMAP));
}
