/*
 * Copies, keys, stretches, fills and converts rectangles of raw pixels between PixelTargets. The
 * keyed and stretched paths work out masks and source positions, then hand each row to a helper
 * that picks a loop by bytes per pixel. Within one block of memory those two first take a
 * PixelCopy and call themselves on it, while CopyPixels copes with overlap through its row order.
 * ClipCopy is the step to run before an unscaled copy, because the loops themselves do not check
 * bounds.
 */
#include "platform/gfx/Blitter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Targets count as the same memory when their top rows start at the same address.
bool SameMemory(const PixelTarget& a, const PixelTarget& b) { return a.top == b.top; }

// Writes every pixel, keeping the destination's where the source is the key, so the loop has
// no branch and vectorises.
template <int BPP>
void KeyedRow(BYTE* d, const BYTE* s, int n, DWORD key, DWORD mask) {
    // The key must already be masked, or a stray bit in it would stop every match. With mask
    // 0x7FFF, pixel 0x801F becomes 0x001F and matches key 0x001F despite its extra top bit.
    for (int i = 0; i < n; ++i) {
        const DWORD v = ReadRaw(s + i * BPP, BPP);
        WriteRaw(d + i * BPP, BPP, (v & mask) == key ? ReadRaw(d + i * BPP, BPP) : v);
    }
}

// Three bytes compared and copied as bytes.
template <>
void KeyedRow<3>(BYTE* d, const BYTE* s, int n, DWORD key, DWORD) {
    // The lowest byte of the key is compared with the first byte in memory: key 0x123456 gives
    // 0x56, 0x34, 0x12.
    const BYTE k0 = static_cast<BYTE>(key), k1 = static_cast<BYTE>(key >> 8), k2 = static_cast<BYTE>(key >> 16);
    for (int i = 0; i < n; ++i, d += 3, s += 3)
        if (s[0] != k0 || s[1] != k1 || s[2] != k2) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
}

#ifdef __SSE2__
// Sixteen bytes at a time: 8 pixels of 16 bits or 4 of 32 bits; the scalar loop takes the tail.
template <int BPP>
int KeyedRowSse2(BYTE* d, const BYTE* s, int n, DWORD key, DWORD mask) {
    constexpr int kPer = 16 / BPP;
    const __m128i k = BPP == 2 ? _mm_set1_epi16(static_cast<short>(key)) : _mm_set1_epi32(static_cast<int>(key));
    const __m128i m = BPP == 2 ? _mm_set1_epi16(static_cast<short>(mask)) : _mm_set1_epi32(static_cast<int>(mask));
    int i = 0;
    // Stops while a whole block still fits, so nothing past the row is read or written. With 13
    // pixels of 16 bits it handles 8 and returns 8, leaving 5 for the scalar loop.
    for (; i + kPer <= n; i += kPer) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * BPP));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i * BPP));
        const __m128i masked = _mm_and_si128(sv, m);
        const __m128i isKey = BPP == 2 ? _mm_cmpeq_epi16(masked, k) : _mm_cmpeq_epi32(masked, k);
        // isKey is all ones in lanes that match the key, so those keep the destination and the
        // others take the source.
        const __m128i out = _mm_or_si128(_mm_and_si128(isKey, dv), _mm_andnot_si128(isKey, sv));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * BPP), out);
    }
    return i;
}
#endif

void KeyedRowAny(int bpp, BYTE* d, const BYTE* s, int n, DWORD key, DWORD mask) {
    int done = 0;
#ifdef __SSE2__
    if (bpp == 2) done = KeyedRowSse2<2>(d, s, n, key, mask);
    if (bpp == 4) done = KeyedRowSse2<4>(d, s, n, key, mask);
#endif
    // Skips the pixels the SSE2 loop has finished; done stays 0 for 24-bit pixels and in builds
    // without SSE2.
    d += static_cast<std::ptrdiff_t>(done) * bpp;
    s += static_cast<std::ptrdiff_t>(done) * bpp;
    n -= done;
    switch (bpp) {
        case 2: KeyedRow<2>(d, s, n, key, mask); break;
        case 3: KeyedRow<3>(d, s, n, key, mask); break;
        case 4: KeyedRow<4>(d, s, n, key, mask); break;
    }
}

// srcX holds columns counted from the start of srow, not from the source rectangle, so srow must
// be a full row pointer.
template <int BPP>
void StretchRow(BYTE* d, const BYTE* srow, const int* srcX, int n, bool keyed, DWORD key, DWORD mask) {
    for (int i = 0; i < n; ++i, d += BPP) {
        const DWORD v = ReadRaw(srow + static_cast<std::ptrdiff_t>(srcX[i]) * BPP, BPP);
        if (keyed) WriteRaw(d, BPP, (v & mask) == key ? ReadRaw(d, BPP) : v);
        else WriteRaw(d, BPP, v);
    }
}

void StretchRowAny(int bpp, BYTE* d, const BYTE* srow, const int* srcX, int n, bool keyed, DWORD key, DWORD mask) {
    switch (bpp) {
        case 2: StretchRow<2>(d, srow, srcX, n, keyed, key, mask); break;
        case 3: StretchRow<3>(d, srow, srcX, n, keyed, key, mask); break;
        case 4: StretchRow<4>(d, srow, srcX, n, keyed, key, mask); break;
    }
}

// A private copy of a source rectangle, for blits whose source and destination share memory.
struct PixelCopy {
    // Backs target, which points into this buffer. A copied PixelCopy would still refer to the
    // first one's bytes, so keep it where it was built.
    std::vector<BYTE> bytes;
    PixelTarget target;
    RECT rc;
    PixelCopy(const PixelTarget& src, const RECT& srcRc) {
        int w = srcRc.right - srcRc.left, h = srcRc.bottom - srcRc.top, bpp = src.Bpp();
        bytes.resize(static_cast<size_t>(w) * h * bpp);
        target = PixelTarget{bytes.data(), w, h, static_cast<std::ptrdiff_t>(w) * bpp, src.format};
        for (int r = 0; r < h; ++r)
            std::memcpy(target.Row(r), src.At(srcRc.left, srcRc.top + r), static_cast<size_t>(w) * bpp);
        rc = RECT{0, 0, w, h};
    }
};

}  // namespace

void CopyPixels(const PixelTarget& dst, int x, int y, const PixelTarget& src, const RECT& srcRc) {
    const int h = srcRc.bottom - srcRc.top;
    const size_t n = static_cast<size_t>(srcRc.right - srcRc.left) * dst.Bpp();
    if (h <= 0 || n == 0) return;
    // Within one target, walk rows away from the overlap.
    const bool upwards = SameMemory(dst, src) && y > srcRc.top;
    for (int i = 0; i < h; ++i) {
        // Moving rows 0 to 2 down by one goes 2 to 3, 1 to 2, 0 to 1; starting at the top would
        // spread row 0 over all of them. Overlap inside a single row is left to memmove.
        int r = upwards ? h - 1 - i : i;
        std::memmove(dst.At(x, y + r), src.At(srcRc.left, srcRc.top + r), n);
    }
}

void CopyPixelsKeyed(const PixelTarget& dst, int x, int y, const PixelTarget& src, const RECT& srcRc,
                     DWORD key) {
    // The copy has its own memory, so the nested call takes the direct path and the recursion ends
    // after one level.
    if (SameMemory(dst, src)) {
        PixelCopy copy(src, srcRc);
        CopyPixelsKeyed(dst, x, y, copy.target, copy.rc, key);
        return;
    }
    const DWORD mask = dst.format.ColorMask();
    // Drops bits outside the colour mask, as the row loops compare masked pixels with this value.
    key &= mask;
    const int w = srcRc.right - srcRc.left;
    for (int r = srcRc.top; r < srcRc.bottom; ++r)
        KeyedRowAny(dst.Bpp(), dst.At(x, y + r - srcRc.top), src.At(srcRc.left, r), w, key, mask);
}

void StretchPixels(const PixelTarget& dst, const RECT& dstRc, const RECT& dstFull, const PixelTarget& src,
                   const RECT& srcRc, bool keyed, DWORD key) {
    if (SameMemory(dst, src)) {
        PixelCopy copy(src, srcRc);
        StretchPixels(dst, dstRc, dstFull, copy.target, copy.rc, keyed, key);
        return;
    }
    // Scaling uses the unclipped dstFull, in 64 bits so the products below cannot overflow. If
    // dstFull runs from 0 to 100 over 50 source columns and clipping leaves dstRc.left at 30, the
    // first column is 30 * 50 / 100 = 15.
    const long long dw = static_cast<long long>(dstFull.right) - dstFull.left;
    const long long dh = static_cast<long long>(dstFull.bottom) - dstFull.top;
    const long long sw = srcRc.right - srcRc.left, sh = srcRc.bottom - srcRc.top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    const int bpp = dst.Bpp();
    const DWORD mask = dst.format.ColorMask();
    key &= mask;
    const int w = dstRc.right - dstRc.left;
    // Column positions are the same for every row, so they are worked out once.
    std::vector<int> srcX(static_cast<size_t>(std::max(w, 0)));
    for (int i = 0; i < w; ++i)
        srcX[i] = srcRc.left + static_cast<int>((static_cast<long long>(dstRc.left) + i - dstFull.left) * sw / dw);
    // No valid source row is -1, so the first row is always drawn in full.
    int lastSy = -1;
    for (int py = dstRc.top; py < dstRc.bottom; ++py) {
        const int sy = srcRc.top + static_cast<int>((static_cast<long long>(py) - dstFull.top) * sh / dh);
        BYTE* d = dst.At(dstRc.left, py);
        // Keyed rows cannot reuse the row above: where the key was skipped, it holds the
        // destination's own pixels from that row.
        if (!keyed && sy == lastSy) {
            // An enlarged row repeats the one above it.
            std::memcpy(d, dst.At(dstRc.left, py - 1), static_cast<size_t>(w) * bpp);
            continue;
        }
        StretchRowAny(bpp, d, src.Row(sy), srcX.data(), w, keyed, key, mask);
        lastSy = sy;
    }
}

void FillPixels(const PixelTarget& dst, const RECT& rc, DWORD raw) {
    const int bpp = dst.Bpp();
    const int w = rc.right - rc.left;
    if (w <= 0 || rc.bottom <= rc.top) return;
    // Build one row, then copy it.
    BYTE* first = dst.At(rc.left, rc.top);
    for (int i = 0; i < w; ++i) WriteRaw(first + static_cast<std::ptrdiff_t>(i) * bpp, bpp, raw);
    for (int r = rc.top + 1; r < rc.bottom; ++r)
        std::memcpy(dst.At(rc.left, r), first, static_cast<size_t>(w) * bpp);
}

void ConvertPixels(const PixelTarget& dst, int x, int y, const PixelTarget& src, const RECT& srcRc) {
    // Equal formats need no trip through colour, and CopyPixels also handles a source and
    // destination in the same memory.
    if (dst.format == src.format) {
        CopyPixels(dst, x, y, src, srcRc);
        return;
    }
    const int sb = src.Bpp(), db = dst.Bpp();
    const int w = srcRc.right - srcRc.left;
    for (int r = srcRc.top; r < srcRc.bottom; ++r) {
        const BYTE* s = src.At(srcRc.left, r);
        BYTE* d = dst.At(x, y + r - srcRc.top);
        for (int i = 0; i < w; ++i, s += sb, d += db)
            WriteRaw(d, db, dst.format.FromColor(src.format.ToColor(ReadRaw(s, sb))));
    }
}

bool ClipCopy(const PixelTarget& dst, int* x, int* y, const PixelTarget& src, RECT* rc) {
    RECT s;
    const RECT sb = src.Bounds();
    // Trimming the source's left or top edge moves the destination point by the same amount, so
    // pixels stay paired.
    if (!IntersectRect(&s, rc, &sb)) return false;
    *x += s.left - rc->left;
    *y += s.top - rc->top;
    // Now the destination side.
    RECT d{*x, *y, *x + (s.right - s.left), *y + (s.bottom - s.top)};
    RECT dc;
    const RECT db = dst.Bounds();
    // On this failure x and y have already moved while rc has not, so callers must use none of
    // them after false.
    if (!IntersectRect(&dc, &d, &db)) return false;
    // Carries the destination's trim back to the source. Copying columns 0 to 20 to x = -5 on a
    // target 10 wide leaves destination 0 to 10 and source 5 to 15.
    s.left += dc.left - d.left;
    s.top += dc.top - d.top;
    s.right = s.left + (dc.right - dc.left);
    s.bottom = s.top + (dc.bottom - dc.top);
    *x = dc.left;
    *y = dc.top;
    *rc = s;
    return true;
}
