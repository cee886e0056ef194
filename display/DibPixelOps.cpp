// Pixel-level operations of CDibImage: reads and writes of single pixels, copies, fills, the
// colour-keyed copy, brightness scaling and the two cross-fades. Same-depth images of 16, 24 or
// 32 bits are worked on in memory; mixed depths go through colours one pixel at a time. Every
// operation stays inside all the images it touches.
#include <algorithm>
#include <cstring>

#include "display/CrossFadePixels.h"
#include "display/DibDC.h"
#include "display/DibImage.h"
#include "display/PixelFormat.h"

namespace {

// A colour channel of a 16-bit pixel: shift is the position of the mask's lowest bit and width its
// number of bits. 0x07E0 has shift 5 and width 6.
struct Channel {
    DWORD mask;
    int shift;
    int width;
};

Channel ChannelOf(DWORD mask) {
    Channel c{mask, 0, 0};
    GetMaskShiftWidth(mask, &c.shift, &c.width);
    return c;
}

// Scales a channel up to 8 bits by shifting, which leaves the low bits zero: a full 5-bit channel,
// 31, becomes 31 << 3 = 248 and not 255. A channel without bits reads as 0.
BYTE Expand(DWORD raw, const Channel& c) {
    if (c.width == 0) return 0;
    DWORD v = (raw & c.mask) >> c.shift;
    return static_cast<BYTE>(c.width >= 8 ? v >> (c.width - 8) : v << (8 - c.width));
}

// The reverse of Expand. It drops the low bits: 255 becomes 31 in a 5-bit channel, and so does
// 248, so a value that came from Expand goes back unchanged.
DWORD Reduce(BYTE v, const Channel& c) {
    if (c.width == 0) return 0;
    DWORD r = c.width >= 8 ? static_cast<DWORD>(v) << (c.width - 8) : static_cast<DWORD>(v) >> (8 - c.width);
    return (r << c.shift) & c.mask;
}

// The 5-5-5 form of a key colour that 16-bit pixels are compared with.
WORD Key555(COLORREF key) {
    // Dividing by 8 keeps the top 5 bits, and 1024 and 32 move red and green to bits 10 and 5.
    // RGB(255, 0, 255) gives 31 * 1024 + 31 = 0x7C1F.
    return static_cast<WORD>((GetRValue(key) / 8) * 1024 + (GetGValue(key) / 8) * 32 + GetBValue(key) / 8);
}

bool SameDirectDepth(const CDibImage& a, const CDibImage& b) {
    return a.GetBitCount() == b.GetBitCount() &&
           (a.GetBitCount() == 16 || a.GetBitCount() == 24 || a.GetBitCount() == 32);
}

// A view whose row y is the image's row y from the top.
PixelView TopDownView(const CDibImage& img, DWORD r, DWORD g, DWORD b) {
    PixelView v;
    // The top row lies last in memory, so the view starts there and steps back with a negative
    // pitch. With 3 rows of 16 bytes, rows 0, 1 and 2 are at offsets 32, 16 and 0. The const_cast
    // is needed because the same view type serves the destination and the sources.
    v.bits = const_cast<BYTE*>(img.RowFromTop(0));
    v.width = img.GetWidth();
    v.height = img.GetHeight();
    v.pitch = -img.GetStride();
    v.bitCount = img.GetBitCount();
    v.rMask = r;
    v.gMask = g;
    v.bMask = b;
    return v;
}

// The branch keeps the unsigned difference from wrapping and makes the change round toward zero in
// both directions. At level 128, 5 to 10 gives 5 + 2 = 7, and 10 to 5 gives 10 - 2 = 8, where
// flooring would give 7. Level 0 returns a and level 256 exactly b.
inline unsigned MixTrunc(unsigned a, unsigned b, unsigned l) {
    return b >= a ? a + (((b - a) * l) >> 8) : a - (((a - b) * l) >> 8);
}

}  // namespace

COLORREF CDibImage::GetPixel(int x, int y) const {
    if (IsEmpty() || !InsideImage(x, y)) return 0;
    const BYTE* p = RowFromTop(y) + static_cast<std::ptrdiff_t>(x) * m_nBytesPerPixel;
    if (m_nBytesPerPixel == 2) {
        // The picture's own masks are used, so 5-5-5 and 5-6-5 pixels both read correctly here.
        DWORD raw = ReadLE16(p);
        return RGB(Expand(raw, ChannelOf(m_adwMask[0])), Expand(raw, ChannelOf(m_adwMask[1])),
                   Expand(raw, ChannelOf(m_adwMask[2])));
    }
    return RGB(p[2], p[1], p[0]);
}

void CDibImage::SetPixel(int x, int y, COLORREF cr) {
    if (IsEmpty() || !InsideImage(x, y)) return;
    BYTE* p = RowFromTop(y) + static_cast<std::ptrdiff_t>(x) * m_nBytesPerPixel;
    if (m_nBytesPerPixel == 2) {
        DWORD raw = Reduce(static_cast<BYTE>(GetRValue(cr)), ChannelOf(m_adwMask[0])) |
                    Reduce(static_cast<BYTE>(GetGValue(cr)), ChannelOf(m_adwMask[1])) |
                    Reduce(static_cast<BYTE>(GetBValue(cr)), ChannelOf(m_adwMask[2]));
        WriteLE16(p, static_cast<WORD>(raw));
        return;
    }
    p[0] = static_cast<BYTE>(GetBValue(cr));
    p[1] = static_cast<BYTE>(GetGValue(cr));
    p[2] = static_cast<BYTE>(GetRValue(cr));
    // The fourth byte is cleared, so a pixel written this way keeps no alpha from before.
    if (m_nBytesPerPixel == 4) p[3] = 0;
}

namespace {
// Clips a copy of w x h from (sx, sy) of a source sw x sh to (x, y) of a destination dw x dh.
bool ClipCopy(int& x, int& y, int& w, int& h, int& sx, int& sy, int dw, int dh, int sw, int sh) {
    // A negative destination start shortens the copy and moves the source start by the same
    // amount: x = -3, w = 10, sx = 0 becomes x = 0, w = 7, sx = 3.
    if (x < 0) { w += x; sx -= x; x = 0; }
    if (y < 0) { h += y; sy -= y; y = 0; }
    // The same for the source side. This step can only raise x, so it does not undo the clipping
    // above.
    if (sx < 0) { w += sx; x -= sx; sx = 0; }
    if (sy < 0) { h += sy; y -= sy; sy = 0; }
    // The far edges are cut last because they depend on the final starts. A rectangle wholly
    // outside ends with a size of zero or less, and the caller then stops.
    w = std::min({w, dw - x, sw - sx});
    h = std::min({h, dh - y, sh - sy});
    return w > 0 && h > 0;
}
}  // namespace

void CDibImage::CopyPixels(const CDibImage& src) { Blt(src, 0, 0, src.GetWidth(), src.GetHeight(), 0, 0); }

void CDibImage::Blt(const CDibImage& src, int x, int y, int w, int h, int sx, int sy) {
    if (IsEmpty() || src.IsEmpty()) return;
    if (!ClipCopy(x, y, w, h, sx, sy, GetWidth(), GetHeight(), src.GetWidth(), src.GetHeight())) return;
    // Masks matter only at 16 bits, where 5-5-5 and 5-6-5 share a depth but not a layout. Such
    // pairs take the slower path through colours.
    const bool sameLayout = GetBitCount() == src.GetBitCount() &&
                            (GetBitCount() != 16 || std::equal(m_adwMask, m_adwMask + 3, src.m_adwMask));
    for (int i = 0; i < h; ++i) {
        if (sameLayout) {
            // Whole pixels are moved, so a 32-bit copy keeps the fourth byte, which the SetPixel
            // path sets to 0.
            std::memmove(RowFromTop(y + i) + static_cast<std::ptrdiff_t>(x) * m_nBytesPerPixel,
                         src.RowFromTop(sy + i) + static_cast<std::ptrdiff_t>(sx) * m_nBytesPerPixel,
                         static_cast<size_t>(w) * m_nBytesPerPixel);
        } else {
            for (int j = 0; j < w; ++j) SetPixel(x + j, y + i, src.GetPixel(sx + j, sy + i));
        }
    }
}

BOOL CDibImage::BltToDC(HDC hdc, int x, int y, int nWidth, int nHeight, int xSrc, int ySrc) const {
    if (IsEmpty() || !hdc) return FALSE;
    // Since this method is const, the read-only constructor is chosen and nothing is copied back.
    // The context has to live until BitBlt has returned.
    CDibDC src(*this);
    if (!src.GetSafeHdc()) return FALSE;
    return BitBlt(hdc, x, y, nWidth, nHeight, src.GetSafeHdc(), xSrc, ySrc, SRCCOPY);
}

void CDibImage::FillRect(const RECT& rc, COLORREF cr) {
    if (IsEmpty()) return;
    // The rectangle is clipped to the picture first; right and bottom are exclusive, so an empty
    // or inverted one draws nothing.
    const int left = std::max<int>(rc.left, 0), top = std::max<int>(rc.top, 0);
    const int right = std::min<int>(rc.right, GetWidth()), bottom = std::min<int>(rc.bottom, GetHeight());
    if (left >= right || top >= bottom) return;
    // SetPixel converts the colour to the picture's format once, and the resulting bytes are then
    // repeated over the rectangle, including the fourth byte of 32-bit pixels.
    SetPixel(left, top, cr);
    const BYTE* model = RowFromTop(top) + static_cast<std::ptrdiff_t>(left) * m_nBytesPerPixel;
    BYTE px[4];
    std::memcpy(px, model, static_cast<size_t>(m_nBytesPerPixel));
    for (int y = top; y < bottom; ++y) {
        BYTE* p = RowFromTop(y) + static_cast<std::ptrdiff_t>(left) * m_nBytesPerPixel;
        for (int x = left; x < right; ++x, p += m_nBytesPerPixel) std::memcpy(p, px, static_cast<size_t>(m_nBytesPerPixel));
    }
}

bool CDibImage::IsKeyPixel(int x, int y, COLORREF crKey) const {
    if (IsEmpty() || !InsideImage(x, y)) return false;
    const BYTE* p = RowFromTop(y) + static_cast<std::ptrdiff_t>(x) * m_nBytesPerPixel;
    // The whole 16-bit word is compared. Key555 gives at most 0x7FFF, so a pixel with its top bit
    // set does not match any key.
    if (m_nBytesPerPixel == 2) return ReadLE16(p) == Key555(crKey);
    // Compares blue, green and red only; the fourth byte of a 32-bit pixel has no say.
    return p[0] == GetBValue(crKey) && p[1] == GetGValue(crKey) && p[2] == GetRValue(crKey);
}

void CDibImage::ColorKeyBlt(const CDibImage& src, int x, int y, int w, int h, int sx, int sy, COLORREF crKey) {
    if (IsEmpty() || src.IsEmpty()) return;
    if (!ClipCopy(x, y, w, h, sx, sy, GetWidth(), GetHeight(), src.GetWidth(), src.GetHeight())) return;
    const bool direct = SameDirectDepth(*this, src);
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            if (direct) {
                // Skipping the pixel is what makes it transparent: the destination keeps what it
                // had there.
                if (src.IsKeyPixel(sx + j, sy + i, crKey)) continue;
                std::memcpy(RowFromTop(y + i) + static_cast<std::ptrdiff_t>(x + j) * m_nBytesPerPixel,
                            src.RowFromTop(sy + i) + static_cast<std::ptrdiff_t>(sx + j) * m_nBytesPerPixel,
                            static_cast<size_t>(m_nBytesPerPixel));
            } else {
                COLORREF c = src.GetPixel(sx + j, sy + i);
                if (c != crKey) SetPixel(x + j, y + i, c);
            }
        }
    }
}

void CDibImage::ScaleColors(const CDibImage& src, int nLevel) {
    if (IsEmpty() || src.IsEmpty()) return;
    // Limiting the level to 256 means a channel can only be darkened or kept, so no result
    // overflows: 200 at level 128 gives 100, and at 256 stays 200.
    const unsigned l = static_cast<unsigned>(std::clamp(nLevel, 0, 256));
    const int w = std::min(GetWidth(), src.GetWidth()), h = std::min(GetHeight(), src.GetHeight());
    const bool direct = SameDirectDepth(*this, src);
    for (int y = 0; y < h; ++y) {
        BYTE* d = RowFromTop(y);
        const BYTE* s = src.RowFromTop(y);
        for (int x = 0; x < w; ++x) {
            if (!direct) {
                COLORREF c = src.GetPixel(x, y);
                SetPixel(x, y, RGB(GetRValue(c) * l / 256, GetGValue(c) * l / 256, GetBValue(c) * l / 256));
            } else if (m_nBytesPerPixel == 2) {
                unsigned v = ReadLE16(s + 2 * x), out = 0;
                // The shifts 0, 5 and 10 visit blue, green and red of a 5-5-5 pixel, each scaled
                // apart so that nothing carries into its neighbour. 0x7FFF at level 128 has 31 *
                // 128 / 256 = 15 in each channel, giving 0x3DEF.
                for (int sh = 0; sh <= 10; sh += 5) out |= ((((v >> sh) & 31) * l / 256) & 31) << sh;
                WriteLE16(d + 2 * x, static_cast<WORD>(out));
            } else {
                const int off = x * m_nBytesPerPixel;
                // Three bytes are scaled, so the destination's fourth byte at 32 bits stays as it
                // was. Each byte is read before it is written, so src may be this picture.
                for (int k = 0; k < 3; ++k) d[off + k] = static_cast<BYTE>(s[off + k] * l / 256);
            }
        }
    }
}

void CDibImage::CrossFade(const CDibImage& a, const CDibImage& b, int nLevel) {
    if (IsEmpty() || a.IsEmpty() || b.IsEmpty()) return;
    const unsigned l = static_cast<unsigned>(std::clamp(nLevel, 0, 256));
    // Only the area common to all three pictures, measured from the top left, is blended; the rest
    // of this picture is left alone.
    const int w = std::min({GetWidth(), a.GetWidth(), b.GetWidth()});
    const int h = std::min({GetHeight(), a.GetHeight(), b.GetHeight()});
    // Both sources must have this picture's depth for the direct path; a single odd one sends
    // every pixel through colours.
    const bool direct = SameDirectDepth(*this, a) && SameDirectDepth(*this, b);
    for (int y = 0; y < h; ++y) {
        BYTE* d = RowFromTop(y);
        const BYTE* pa = a.RowFromTop(y);
        const BYTE* pb = b.RowFromTop(y);
        for (int x = 0; x < w; ++x) {
            if (!direct) {
                COLORREF ca = a.GetPixel(x, y), cb = b.GetPixel(x, y);
                SetPixel(x, y,
                         RGB(MixTrunc(GetRValue(ca), GetRValue(cb), l), MixTrunc(GetGValue(ca), GetGValue(cb), l),
                             MixTrunc(GetBValue(ca), GetBValue(cb), l)));
            } else if (m_nBytesPerPixel == 2) {
                unsigned va = ReadLE16(pa + 2 * x), vb = ReadLE16(pb + 2 * x), out = 0;
                // Each 5-bit channel is taken out and mixed by itself, then put back in its place;
                // bit 15 of the result is zero.
                for (int sh = 0; sh <= 10; sh += 5)
                    out |= (MixTrunc((va >> sh) & 31, (vb >> sh) & 31, l) & 31) << sh;
                WriteLE16(d + 2 * x, static_cast<WORD>(out));
            } else {
                const int off = x * m_nBytesPerPixel;
                for (int k = 0; k < 3; ++k) d[off + k] = static_cast<BYTE>(MixTrunc(pa[off + k], pb[off + k], l));
            }
        }
    }
}

void CDibImage::CrossFadeMMX(const CDibImage& a, const CDibImage& b, int nLevel) {
    if (IsEmpty() || a.IsEmpty() || b.IsEmpty()) return;
    // There is no path through colours here: with a source of another depth the picture is left
    // unchanged, whereas CrossFade would convert.
    if (!SameDirectDepth(*this, a) || !SameDirectDepth(*this, b)) return;
    // The fast form always works on fixed 5-5-5 channels at 16 bits.
    const bool is16 = GetBitCount() == 16;
    // Masks are given only at 16 bits; for 24 and 32 bits they are zero.
    const DWORD r = is16 ? 0x7C00 : 0, g = is16 ? 0x03E0 : 0, bl = is16 ? 0x001F : 0;
    // All three views are top-down, so equal row numbers mean the same height in each picture even
    // when their strides or heights differ. The level stops at 255, one below CrossFade's top, so
    // 256 is passed on as 255.
    CrossFadePixelsFast(TopDownView(*this, r, g, bl), TopDownView(a, r, g, bl), TopDownView(b, r, g, bl),
                        std::clamp(nLevel, 0, 255));
}
