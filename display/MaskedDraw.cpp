#include <algorithm>

#include "display/PixelEffects.h"
#include "display/PixelFormat.h"
#include "display/SurfaceLock.h"

void MaskedColorDraw(const SurfacePtr& pDest, const SurfacePtr& pSource, const SurfacePtr& pMask) {
    if (!pDest || !pSource || !pMask) return;
    SurfaceLock d(pDest), s(pSource, DDLOCK_READONLY), m(pMask, DDLOCK_READONLY);
    if (!d.Locked() || !s.Locked() || !m.Locked()) return;
    const PixelView &dv = d.View(), &sv = s.View(), &mv = m.View();
    const int bpp = sv.BytesPerPixel();
    if (bpp < 2 || bpp > 4 || dv.BytesPerPixel() != bpp || mv.BytesPerPixel() != bpp) return;
    // The largest red a mask pixel can hold: 255, or the expanded top of a 16-bit red channel.
    const int full = bpp == 2 ? static_cast<int>(((g_dwRMask >> g_nRShift) << g_nRLoss) & 0xFF) : 255;
    const int w = std::min({mv.width, dv.width, sv.width});
    const int h = std::min({mv.height, dv.height, sv.height});
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            BYTE alpha, mg, mb;
            PixelAccess(x, y, &alpha, &mg, &mb, mv.bits, bpp, mv.pitch, 0, 0);
            if (alpha == 0) continue;
            BYTE sr, sg, sb;
            PixelAccess(x, y, &sr, &sg, &sb, sv.bits, bpp, sv.pitch, 0, 0);
            if (alpha >= full) {
                PixelAccess(x, y, &sr, &sg, &sb, dv.bits, bpp, dv.pitch, 1, 1);
                continue;
            }
            BYTE dr, dg, db;
            PixelAccess(x, y, &dr, &dg, &db, dv.bits, bpp, dv.pitch, 0, 0);
            const int a = alpha, na = 256 - alpha;
            BYTE r = static_cast<BYTE>((dr * na + sr * a) >> 8), g = static_cast<BYTE>((dg * na + sg * a) >> 8),
                 b = static_cast<BYTE>((db * na + sb * a) >> 8);
            PixelAccess(x, y, &r, &g, &b, dv.bits, bpp, dv.pitch, 1, 1);
        }
    }
}
