/*
 * Alters a surface's pixels in place under a lock: one routine turns them grey, the other averages
 * square blocks into a mosaic. For 16-bit pixels the grey routine relies on the global channel
 * masks, shifts and widths, which must already describe the surface's format. The mosaic first
 * copies its source, if given, then works on the destination alone.
 */
#include <algorithm>
#include <cstring>

#include "display/PixelEffects.h"
#include "display/PixelFormat.h"
#include "display/SurfaceLock.h"
#include "display/Surfaces.h"

namespace {

// Scales a channel to 8 bits by shifting, so 5-bit 31 becomes 248. A width outside 1 to 8 gives 0,
// which avoids a negative shift.
int Expand(WORD v, DWORD mask, int shift2, int width) {
    if (width <= 0 || width > 8) return 0;
    return static_cast<int>(((v & mask) >> shift2) << (8 - width));
}

// Keeps the top bits of the grey: 249 becomes 31 in five bits and 62 in six.
DWORD Reduce(int grey, DWORD mask, int shift, int width) {
    if (width <= 0 || width > 8) return 0;
    return ((static_cast<DWORD>(grey) >> (8 - width)) << shift) & mask;
}

}  // namespace

void GraySurface(const SurfacePtr& pSurface) {
    SurfaceLock lock(pSurface);
    if (!lock.Locked()) return;
    const PixelView& v = lock.View();
    const int bpp = v.BytesPerPixel();
    for (int y = 0; y < v.height; ++y) {
        BYTE* p = v.Row(y);
        for (int x = 0; x < v.width; ++x, p += bpp) {
            if (bpp == 2) {
                WORD px;
                std::memcpy(&px, p, 2);
                const int grey = (Expand(px, g_dwRMask, g_nRShift2, g_nRWidth) +
                                  Expand(px, g_dwGMask, g_nGShift2, g_nGWidth) +
                                  Expand(px, g_dwBMask, g_nBShift2, g_nBWidth)) / 3;
                px = static_cast<WORD>(Reduce(grey, g_dwRMask, g_nRShift, g_nRWidth) |
                                       Reduce(grey, g_dwGMask, g_nGShift, g_nGWidth) |
                                       Reduce(grey, g_dwBMask, g_nBShift, g_nBWidth));
                std::memcpy(p, &px, 2);
            } else if (bpp == 3 || bpp == 4) {
                // The three bytes get one value, so their order does not matter; a fourth byte is
                // left alone.
                const BYTE grey = static_cast<BYTE>((p[0] + p[1] + p[2]) / 3);
                p[0] = p[1] = p[2] = grey;
            } else {
                return;
            }
        }
    }
}

int MosaicBlockSize(int nLevel) {
    static constexpr int kSizes[10] = {20, 18, 16, 14, 12, 10, 8, 6, 4, 2};
    const int q = nLevel / 10;
    // Level 45 gives 12 and 95 gives 2; 100 and above give 1.
    return q >= 0 && q <= 9 ? kSizes[q] : 1;
}

void MosaicSurface(const SurfacePtr& pDest, const SurfacePtr& pSource, int nLevel) {
    if (!pDest) return;
    // The copy comes before the lock, as a locked surface cannot be blitted to.
    if (pSource) pDest->Blt(nullptr, pSource, nullptr, DDBLT_WAIT, nullptr);
    if (nLevel == 100) return;
    const int s = MosaicBlockSize(nLevel);
    // A block of one pixel is the picture itself (and has no samples to average).
    if (s <= 1) return;
    // Every second pixel both ways is sampled: a block of 12 takes 6 x 6 = 36 of its 144.
    const int half = s / 2;

    SurfaceLock lock(pDest);
    if (!lock.Locked()) return;
    const PixelView& v = lock.View();
    const int bpp = v.BytesPerPixel();
    if (bpp < 2 || bpp > 4) return;
    for (int top = 0; top < v.height; top += s) {
        for (int left = 0; left < v.width; left += s) {
            int sumR = 0, sumG = 0, sumB = 0, count = 0;
            for (int j = 0; j < half; ++j) {
                const int y = top + 2 * j;
                if (y >= v.height) break;
                for (int i = 0; i < half; ++i) {
                    const int x = left + 2 * i;
                    if (x >= v.width) break;
                    BYTE r, g, b;
                    PixelAccess(x, y, &r, &g, &b, v.bits, bpp, v.pitch, 0, 0);
                    sumR += r;
                    sumG += g;
                    sumB += b;
                    ++count;
                }
            }
            // count is at least 1, because the block's top left pixel lies inside the surface.
            BYTE r = static_cast<BYTE>(sumR / count), g = static_cast<BYTE>(sumG / count),
                 b = static_cast<BYTE>(sumB / count);
            // The last column is cut to fit: at width 640 and blocks of 18, the one at 630 is 10
            // wide.
            const int w = std::min(s, v.width - left);
            for (int y = top; y < std::min(top + s, v.height); ++y)
                PixelAccess(left, y, &r, &g, &b, v.bits, bpp, v.pitch, 1, w);
        }
    }
}
