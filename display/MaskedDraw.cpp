/*
 * Two ways to lay a picture over a surface through the red channel of a mask, each mixing only
 * within the top-left area common to the three surfaces it locks. MaskedColorDraw picks its row
 * code by pixel size and mixes in integers straight into the destination. MaskBlend mixes in
 * floating point on a temporary copy of the target, copies the result into the layer's image and
 * blits that to the target. The 16-bit paths take their channel layout from the display record, so
 * SetDisplayPixelFormat has to run first.
 */
#include <algorithm>
#include <cstring>

#include "display/PixelEffects.h"
#include "display/PixelFormat.h"
#include "display/SurfaceLock.h"
#include "display/Surfaces.h"

namespace {
// The largest red a mask pixel can hold: 255, or the expanded top of a 16-bit red channel.
int FullRed(int bpp) { return bpp == 2 ? static_cast<int>(((g_dwRMask >> g_nRShift) << g_nRLoss) & 0xFF) : 255; }
}  // namespace

namespace {

// The two weights add up to 256, so with a in 0..255 the result fits a byte: d = 100, s = 200, a =
// 128 gives (12800 + 25600) >> 8 = 150.
BYTE Mix(BYTE d, BYTE s, int a) { return static_cast<BYTE>((d * (256 - a) + s * a) >> 8); }

// 24 and 32 bits: bytes B, G, R; the mask's red is its third byte.
void MaskRowsBytes(const PixelView& dv, const PixelView& sv, const PixelView& mv, int w, int h, int bpp) {
    for (int y = 0; y < h; ++y) {
        BYTE* d = dv.bits + static_cast<std::ptrdiff_t>(y) * dv.pitch;
        const BYTE* s = sv.bits + static_cast<std::ptrdiff_t>(y) * sv.pitch;
        const BYTE* m = mv.bits + static_cast<std::ptrdiff_t>(y) * mv.pitch;
        for (int x = 0; x < w; ++x, d += bpp, s += bpp, m += bpp) {
            const int alpha = m[2];
            if (alpha == 0) continue;
            // Mix would fall short here, as its full weight is 256: d = 0 and s = 255 would give
            // 65025 >> 8 = 254.
            if (alpha == 255) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                continue;
            }
            d[0] = Mix(d[0], s[0], alpha);
            d[1] = Mix(d[1], s[1], alpha);
            d[2] = Mix(d[2], s[2], alpha);
        }
    }
}

// One channel of a 16-bit format.
struct Channel16 {
    DWORD mask;
    int shift, loss;
    BYTE Get(WORD px) const { return Expand16(px, mask, shift, loss); }
    DWORD Put(BYTE v) const { return Pack16(v, mask, shift, loss); }
};

// 16 bits, channels through the display record; the two usual formats are spelled out so that
// their shifts are constants.
template <typename Channels>
void MaskRows16(const PixelView& dv, const PixelView& sv, const PixelView& mv, int w, int h, int full,
                const Channels& ch) {
    for (int y = 0; y < h; ++y) {
        BYTE* d = dv.bits + static_cast<std::ptrdiff_t>(y) * dv.pitch;
        const BYTE* s = sv.bits + static_cast<std::ptrdiff_t>(y) * sv.pitch;
        const BYTE* m = mv.bits + static_cast<std::ptrdiff_t>(y) * mv.pitch;
        for (int x = 0; x < w; ++x, d += 2, s += 2, m += 2) {
            WORD mp, sp;
            std::memcpy(&mp, m, 2);
            const int alpha = ch.red.Get(mp);
            if (alpha == 0) continue;
            std::memcpy(&sp, s, 2);
            const BYTE sr = ch.red.Get(sp), sg = ch.green.Get(sp), sb = ch.blue.Get(sp);
            DWORD out;
            // In a 565 format the mask's red tops out at 31 << 3 = 248, which is also full; mixing
            // at that weight would still let 8/256 of the destination through.
            if (alpha >= full) {
                out = ch.blue.Put(sb) | ch.red.Put(sr) | ch.green.Put(sg);  // the source's colour bits
            } else {
                WORD dp;
                std::memcpy(&dp, d, 2);
                out = ch.blue.Put(Mix(ch.blue.Get(dp), sb, alpha)) | ch.red.Put(Mix(ch.red.Get(dp), sr, alpha)) |
                      ch.green.Put(Mix(ch.green.Get(dp), sg, alpha));
            }
            const WORD px = static_cast<WORD>(out);
            std::memcpy(d, &px, 2);
        }
    }
}

// Offers the same Get and Put as Channel16, which is all MaskRows16 needs of a channel, so either
// kind can fill Channels16.
template <DWORD Mask, int Shift, int Loss>
struct FixedChannel16 {
    BYTE Get(WORD px) const { return Expand16(px, Mask, Shift, Loss); }
    DWORD Put(BYTE v) const { return Pack16(v, Mask, Shift, Loss); }
};
template <typename R, typename G, typename B>
struct Channels16 {
    R red;
    G green;
    B blue;
};
using Rgb565 = Channels16<FixedChannel16<0xF800, 11, 3>, FixedChannel16<0x07E0, 5, 2>, FixedChannel16<0x001F, 0, 3>>;
using Rgb555 = Channels16<FixedChannel16<0x7C00, 10, 3>, FixedChannel16<0x03E0, 5, 3>, FixedChannel16<0x001F, 0, 3>>;

// Takes one parameter fewer than the template, so the calls below resolve to the template and not
// back to this function.
void MaskRows16(const PixelView& dv, const PixelView& sv, const PixelView& mv, int w, int h, int full) {
    auto is = [](DWORD r, DWORD g, DWORD b) { return g_dwRMask == r && g_dwGMask == g && g_dwBMask == b; };
    if (is(0xF800, 0x07E0, 0x001F)) return MaskRows16(dv, sv, mv, w, h, full, Rgb565{});
    if (is(0x7C00, 0x03E0, 0x001F)) return MaskRows16(dv, sv, mv, w, h, full, Rgb555{});
    const Channels16<Channel16, Channel16, Channel16> record{
        {g_dwRMask, g_nRShift, g_nRLoss}, {g_dwGMask, g_nGShift, g_nGLoss}, {g_dwBMask, g_nBShift, g_nBLoss}};
    MaskRows16(dv, sv, mv, w, h, full, record);
}

}  // namespace

void MaskedColorDraw(const SurfacePtr& pDest, const SurfacePtr& pSource, const SurfacePtr& pMask) {
    if (!pDest || !pSource || !pMask) return;
    SurfaceLock d(pDest), s(pSource, DDLOCK_READONLY), m(pMask, DDLOCK_READONLY);
    if (!d.Locked() || !s.Locked() || !m.Locked()) return;
    const PixelView &dv = d.View(), &sv = s.View(), &mv = m.View();
    const int bpp = sv.BytesPerPixel();
    if (bpp < 2 || bpp > 4 || dv.BytesPerPixel() != bpp || mv.BytesPerPixel() != bpp) return;
    const int w = std::min({mv.width, dv.width, sv.width});
    const int h = std::min({mv.height, dv.height, sv.height});
    if (bpp == 2) MaskRows16(dv, sv, mv, w, h, FullRed(bpp));
    else MaskRowsBytes(dv, sv, mv, w, h, bpp);
}

// Overwrites the layer's image: a second call with the same layer starts from the already mixed
// picture.
void MaskBlend(const SurfacePtr& pTarget, const MaskBlendLayer& layer) {
    if (!pTarget || !layer.pImage || !layer.pMask || layer.nWidth <= 0 || layer.nHeight <= 0) return;
    SurfacePtr temp;
    if (CreateOffscreenSurface(&temp, layer.nWidth, layer.nHeight) != DD_OK) return;
    const RECT rc{0, 0, layer.nWidth, layer.nHeight};
    if (temp->Blt(nullptr, pTarget, &rc, DDBLT_WAIT, nullptr) != DD_OK) return;
    {
        // These locks live only inside the braces, because DirectDraw refuses to blit a surface
        // that is still locked.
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
                // temp already holds the target's pixel here.
                if (alpha == 0) continue;
                PixelAccess(x, y, &ir, &ig, &ib, iv.bits, bpp, iv.pitch, 0, 0);
                if (alpha < full) {
                    BYTE tr, tg, tb;
                    PixelAccess(x, y, &tr, &tg, &tb, tv.bits, bpp, tv.pitch, 0, 0);
                    // With 24-bit pixels, alpha = 128 and full = 255 give k of about 0.502; image
                    // 200 over target 100 is then 150.2, stored as 150.
                    const double k = static_cast<double>(alpha) / full;
                    ir = static_cast<BYTE>(k * ir + (1 - k) * tr);
                    ig = static_cast<BYTE>(k * ig + (1 - k) * tg);
                    ib = static_cast<BYTE>(k * ib + (1 - k) * tb);
                }
                PixelAccess(x, y, &ir, &ig, &ib, tv.bits, bpp, tv.pitch, 1, 1);
            }
        }
    }
    // Null rectangles mean whole surfaces, so an image that is not nWidth x nHeight gets the mix
    // stretched to its own size.
    layer.pImage->Blt(nullptr, temp, nullptr, DDBLT_WAIT, nullptr);
    // Image pixels that match its source colour key are skipped, so the target keeps its own
    // there.
    pTarget->Blt(&rc, layer.pImage, nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
}
