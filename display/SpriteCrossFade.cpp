// The sprites' software blends. Where the three sprites share one format they run the display's
// cross-fade rows; the arithmetic they need beyond those (channels in different formats, the
// fast form's masks kept from its first 16-bit call) is here.
#include <algorithm>
#include <cstring>

#include "display/CrossFadePixels.h"
#include "display/DDSprite.h"
#include "display/PixelFormat.h"

namespace {

struct Channel {
    DWORD mask;
    int shift;
    int loss;
};

void ChannelsOf(const CDDSprite& s, Channel* ch) {
    const DDPIXELFORMAT& pf = s.GetPixelFormat();
    const DWORD masks[3] = {pf.dwRBitMask, pf.dwGBitMask, pf.dwBBitMask};
    for (int i = 0; i < 3; ++i) ch[i] = {masks[i], s.GetShift(i), s.GetLoss(i)};
}

inline DWORD ReadPixel(const BYTE* p, int bpp) {
    DWORD v = 0;
    std::memcpy(&v, p, static_cast<size_t>(bpp));
    return v;
}

inline void WritePixel(BYTE* p, int bpp, DWORD v) { std::memcpy(p, &v, static_cast<size_t>(bpp)); }

// A channel as an 8-bit value (low bits 0) and back; an empty mask holds nothing.
inline unsigned Expand(DWORD px, const Channel& c) {
    if (!c.mask || c.shift < 0) return 0;
    const DWORD v = (px & c.mask) >> c.shift;
    return (c.loss >= 0 ? v << c.loss : v >> -c.loss) & 0xFF;
}
inline DWORD Pack(unsigned v, const Channel& c) {
    if (!c.mask || c.shift < 0) return 0;
    return ((c.loss >= 0 ? v >> c.loss : v << -c.loss) << c.shift) & c.mask;
}

// a + floor((b - a) * l / 256); a * (256 - l) + b * l is never negative.
inline unsigned MixFloor(unsigned a, unsigned b, unsigned l) { return (a * (256 - l) + b * l) >> 8; }

// The plain form when the formats differ: every channel through 8 bits, from each source's own
// format into this sprite's.
void MixChannels(const PixelView& d, const PixelView& a, const PixelView& b, const Channel* cd, const Channel* ca,
                 const Channel* cb, unsigned l) {
    const int bpp = d.BytesPerPixel();
    for (int y = 0; y < d.height; ++y) {
        for (int x = 0; x < d.width; ++x) {
            const DWORD pa = ReadPixel(a.At(x, y), bpp), pb = ReadPixel(b.At(x, y), bpp);
            DWORD out = 0;
            for (int i = 0; i < 3; ++i) out |= Pack(MixFloor(Expand(pa, ca[i]), Expand(pb, cb[i]), l), cd[i]);
            WritePixel(d.At(x, y), bpp, out);
        }
    }
}

// Bits outside the three channels (the fourth byte of a 32-bit pixel) become 0.
void ClearOutsideChannels(const PixelView& d) {
    const DWORD keep = d.rMask | d.gMask | d.bMask;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) WritePixel(d.At(x, y), 4, ReadPixel(d.At(x, y), 4) & keep);
}

// The fast form's 16-bit channels: the masks kept from its first 16-bit call with this sprite's
// shifts. Each channel is va + ((vb - va) * l >> 8), arithmetic, shifted back; nothing is masked
// after, as the mix stays between va and vb.
void Lanes16(const PixelView& d, const PixelView& a, const PixelView& b, const DWORD* masks, const Channel* cd,
             unsigned l) {
    for (int y = 0; y < d.height; ++y) {
        for (int x = 0; x < d.width; ++x) {
            const DWORD pa = ReadPixel(a.At(x, y), 2), pb = ReadPixel(b.At(x, y), 2);
            DWORD out = 0;
            for (int i = 0; i < 3; ++i) {
                if (!masks[i] || cd[i].shift < 0) continue;
                const int va = static_cast<int>((pa & masks[i]) >> cd[i].shift);
                const int vb = static_cast<int>((pb & masks[i]) >> cd[i].shift);
                out |= static_cast<DWORD>(va + (((vb - va) * static_cast<int>(l)) >> 8)) << cd[i].shift;
            }
            WritePixel(d.At(x, y), 2, out & 0xFFFF);
        }
    }
}

bool SameMasks(const PixelView& x, const PixelView& y) {
    return x.rMask == y.rMask && x.gMask == y.gMask && x.bMask == y.bMask;
}

void PlainFade(const CDDSprite& sd, const CDDSprite& sa, const CDDSprite& sb, const PixelView& d, const PixelView& a,
               const PixelView& b, unsigned l) {
    const int level = static_cast<int>(l);
    switch (d.bitCount) {
        case 24:
            CrossFadePixelsPlain(d, a, b, level);
            break;
        case 16:
        case 32:
            if (!SameMasks(d, a) || !SameMasks(d, b)) {
                Channel cd[3], ca[3], cb[3];
                ChannelsOf(sd, cd);
                ChannelsOf(sa, ca);
                ChannelsOf(sb, cb);
                MixChannels(d, a, b, cd, ca, cb, l);
            } else if (d.bitCount == 16) {
                CrossFadePixelsPlain(d, a, b, level);
            } else {
                CrossFadePixelsFast(d, a, b, level);
                ClearOutsideChannels(d);
            }
            break;
        default:
            break;
    }
}

void FastFade(const CDDSprite& sd, PixelView d, PixelView a, PixelView b, unsigned l) {
    const int level = static_cast<int>(l);
    if (d.bitCount == 16) {
        // All 16-bit sprites of a run share the display's format: the masks are taken once.
        static bool s_bMasksKept = false;
        static DWORD s_adwMasks[3];
        if (!s_bMasksKept) {
            s_adwMasks[0] = d.rMask;
            s_adwMasks[1] = d.gMask;
            s_adwMasks[2] = d.bMask;
            s_bMasksKept = true;
        }
        // Whole blocks of four pixels.
        d.width = a.width = b.width = d.width / 4 * 4;
        if (d.width == 0) return;
        Channel cd[3];
        ChannelsOf(sd, cd);
        bool kernelFits = true;
        for (int i = 0; i < 3; ++i) kernelFits = kernelFits && s_adwMasks[i] && cd[i].shift == MaskShift(s_adwMasks[i]);
        if (!kernelFits) return Lanes16(d, a, b, s_adwMasks, cd, l);
        for (PixelView* v : {&d, &a, &b}) {
            v->rMask = s_adwMasks[0];
            v->gMask = s_adwMasks[1];
            v->bMask = s_adwMasks[2];
        }
        CrossFadePixelsFast(d, a, b, level);
    } else if (d.bitCount == 24 || d.bitCount == 32) {
        // Whole 8-byte blocks of a row, whatever pixels they cut: as 32-bit pixels the fast rows
        // mix every byte alike.
        const int blockBytes = d.width * d.BytesPerPixel() / 8 * 8;
        for (PixelView* v : {&d, &a, &b}) {
            v->bitCount = 32;
            v->width = blockBytes / 4;
        }
        if (d.width > 0) CrossFadePixelsFast(d, a, b, level);
    }
}

// Locks the three surfaces (this sprite's first) and runs the blend on the sprite's part of them.
template <typename Blend>
HRESULT FadeSprites(CDDSprite& sd, CDDSprite& sa, CDDSprite& sb, int nLevel, Blend blend) {
    CSurfaceLock ld(sd.GetSurface().get()), la(sa.GetSurface().get()), lb(sb.GetSurface().get());
    if (!ld.Locked() || !la.Locked() || !lb.Locked()) return E_FAIL;
    PixelView d = ld.View(sd.GetPixelFormat()), a = la.View(sa.GetPixelFormat()), b = lb.View(sb.GetPixelFormat());
    const int w = sd.GetWidth(), h = sd.GetHeight();
    // Every surface must hold the part in one pixel size, or the rows run past one of them.
    for (const PixelView* v : {&d, &a, &b})
        if (v->bitCount != d.bitCount || v->width < w || v->height < h) return E_INVALIDARG;
    if (w <= 0 || h <= 0) return 0;
    for (PixelView* v : {&d, &a, &b}) {
        v->width = w;
        v->height = h;
    }
    blend(d, a, b, static_cast<unsigned>(std::clamp(nLevel, 0, 256)));
    return 0;
}

}  // namespace

HRESULT CDDSprite::CrossFade(CDDSprite& a, CDDSprite& b, int nLevel) {
    return FadeSprites(*this, a, b, nLevel, [&](const PixelView& vd, const PixelView& va, const PixelView& vb, unsigned l) {
        PlainFade(*this, a, b, vd, va, vb, l);
    });
}

HRESULT CDDSprite::CrossFadeMMX(CDDSprite& a, CDDSprite& b, int nLevel) {
    return FadeSprites(*this, a, b, nLevel, [&](const PixelView& vd, const PixelView& va, const PixelView& vb, unsigned l) {
        FastFade(*this, vd, va, vb, l);
    });
}
