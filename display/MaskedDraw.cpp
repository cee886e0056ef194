#include <algorithm>

#include "display/PixelEffects.h"
#include "display/PixelFormat.h"
#include "display/SurfaceLock.h"
#include "display/Surfaces.h"

namespace {
// The largest red a mask pixel can hold: 255, or the expanded top of a 16-bit red channel.
int FullRed(int bpp) { return bpp == 2 ? static_cast<int>(((g_dwRMask >> g_nRShift) << g_nRLoss) & 0xFF) : 255; }
}  // namespace

void MaskedColorDraw(const SurfacePtr& pDest, const SurfacePtr& pSource, const SurfacePtr& pMask) {
    if (!pDest || !pSource || !pMask) return;
    SurfaceLock d(pDest), s(pSource, DDLOCK_READONLY), m(pMask, DDLOCK_READONLY);
    if (!d.Locked() || !s.Locked() || !m.Locked()) return;
    const PixelView &dv = d.View(), &sv = s.View(), &mv = m.View();
    const int bpp = sv.BytesPerPixel();
    if (bpp < 2 || bpp > 4 || dv.BytesPerPixel() != bpp || mv.BytesPerPixel() != bpp) return;
    const int full = FullRed(bpp);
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

void MaskBlend(const SurfacePtr& pTarget, const MaskBlendLayer& layer) {
    if (!pTarget || !layer.pImage || !layer.pMask || layer.nWidth <= 0 || layer.nHeight <= 0) return;
    SurfacePtr temp;
    if (CreateOffscreenSurface(&temp, layer.nWidth, layer.nHeight) != DD_OK) return;
    const RECT rc{0, 0, layer.nWidth, layer.nHeight};
    if (temp->Blt(nullptr, pTarget, &rc, DDBLT_WAIT, nullptr) != DD_OK) return;
    {
        SurfaceLock t(temp), img(layer.pImage, DDLOCK_READONLY), m(layer.pMask, DDLOCK_READONLY);
        if (!t.Locked() || !img.Locked() || !m.Locked()) return;
        const PixelView &tv = t.View(), &iv = img.View(), &mv = m.View();
        const int bpp = tv.BytesPerPixel();
        if (bpp < 2 || bpp > 4 || iv.BytesPerPixel() != bpp || mv.BytesPerPixel() != bpp) return;
        const int full = FullRed(bpp);
        const int w = std::min({tv.width, iv.width, mv.width}), h = std::min({tv.height, iv.height, mv.height});
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                BYTE alpha, mg, mb, ir, ig, ib;
                PixelAccess(x, y, &alpha, &mg, &mb, mv.bits, bpp, mv.pitch, 0, 0);
                if (alpha == 0) continue;
                PixelAccess(x, y, &ir, &ig, &ib, iv.bits, bpp, iv.pitch, 0, 0);
                if (alpha < full) {
                    BYTE tr, tg, tb;
                    PixelAccess(x, y, &tr, &tg, &tb, tv.bits, bpp, tv.pitch, 0, 0);
                    const double k = static_cast<double>(alpha) / full;
                    ir = static_cast<BYTE>(k * ir + (1 - k) * tr);
                    ig = static_cast<BYTE>(k * ig + (1 - k) * tg);
                    ib = static_cast<BYTE>(k * ib + (1 - k) * tb);
                }
                PixelAccess(x, y, &ir, &ig, &ib, tv.bits, bpp, tv.pitch, 1, 1);
            }
        }
    }
    layer.pImage->Blt(nullptr, temp, nullptr, DDBLT_WAIT, nullptr);
    pTarget->Blt(&rc, layer.pImage, nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
}
