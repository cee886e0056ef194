/*
 * Numbers click-map areas by colour, two bits per channel, and copies one area's pixels from a
 * source picture onto a destination, leaving the rest untouched. The map is sampled once per 2x2
 * block, at its top left pixel.
 */
#include <algorithm>
#include <cstring>

#include "display/DibImage.h"
#include "display/ImageUtilities.h"
#include "display/PixelEffects.h"
#include "display/SurfaceLock.h"

// Undoes AreaColor for 0 to 63: area 5 is RGB(191, 191, 255), whose top bits invert to 1, 1, 0,
// giving 1 + 4.
int ColorToAreaIndex(DWORD dwPixel) {
    const int r = ((dwPixel >> 6) & 3) ^ 3;
    const int g = ((dwPixel >> 14) & 3) ^ 3;
    const int b = ((dwPixel >> 22) & 3) ^ 3;
    return r | g << 2 | b << 4;
}

COLORREF AreaColor(int n) {
    return RGB(255 - 64 * (n % 4), 255 - 64 * ((n / 4) % 4), 255 - 64 * ((n / 16) % 4));
}

void HighlightArea(const SurfacePtr& pDest, const SurfacePtr& pSource, const CDibImage& clickMap, int nArea,
                   int nRowOffset) {
    if (!pDest || !pSource || clickMap.IsEmpty()) return;
    SurfaceLock d(pDest), s(pSource, DDLOCK_READONLY);
    if (!d.Locked() || !s.Locked()) return;
    const PixelView &dv = d.View(), &sv = s.View();
    const int bpp = dv.BytesPerPixel();
    if (sv.BytesPerPixel() != bpp) return;
    const COLORREF want = AreaColor(nArea);
    for (int y = 0; y < dv.height; y += 2) {
        for (int x = 0; x < dv.width; x += 2) {
            if (GetDibPixel(clickMap, x, y) != want) continue;
            for (int dy = 0; dy < 2; ++dy) {
                const int ty = y + dy, sy = y + dy + nRowOffset;
                if (ty >= dv.height || sy < 0 || sy >= sv.height) continue;
                // At an odd right edge one pixel is left; past a narrower source n is negative and
                // must not reach the size_t cast.
                const int n = std::min({2, dv.width - x, sv.width - x});
                if (n > 0) std::memcpy(dv.At(x, ty), sv.At(x, sy), static_cast<size_t>(n) * bpp);
            }
        }
    }
}
