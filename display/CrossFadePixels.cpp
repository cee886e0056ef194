#include "display/CrossFadePixels.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "display/CrossFadeRow16.h"
#include "display/CrossFadeRowBytes.h"
#include "display/PixelFormat.h"


namespace {

struct Area {
    int width = 0;
    int height = 0;
    int bpp = 0;
};

Area SharedArea(const PixelView& d, const PixelView& a, const PixelView& b) {
    if (!d.Valid() || !a.Valid() || !b.Valid()) return {};
    int bpp = d.BytesPerPixel();
    if (bpp < 2 || bpp > 4 || a.BytesPerPixel() != bpp || b.BytesPerPixel() != bpp) return {};
    return {std::min({d.width, a.width, b.width}), std::min({d.height, a.height, b.height}), bpp};
}

// a + floor((b - a) * l / 256), as a * (256 - l) + b * l never goes below 0.
inline unsigned MixFloor(unsigned a, unsigned b, unsigned l) { return (a * (256 - l) + b * l) >> 8; }

struct Channel16 {
    DWORD mask;
    int shift;
};

inline WORD Mix16(WORD pa, WORD pb, const Channel16* ch, unsigned l) {
    unsigned out = 0;
    for (int i = 0; i < 3; ++i) {
        unsigned ca = (pa & ch[i].mask) >> ch[i].shift;
        unsigned cb = (pb & ch[i].mask) >> ch[i].shift;
        out |= (MixFloor(ca, cb, l) << ch[i].shift) & ch[i].mask;
    }
    return static_cast<WORD>(out);
}

// An empty mask is a channel that stays 0.
void Channels16(const PixelView& v, Channel16* ch) {
    const DWORD masks[3] = {v.rMask & 0xFFFF, v.gMask & 0xFFFF, v.bMask & 0xFFFF};
    for (int i = 0; i < 3; ++i) ch[i] = {masks[i], masks[i] ? MaskShift(masks[i]) : 0};
}

void Row16Scalar(WORD* d, const WORD* a, const WORD* b, int n, const Channel16* ch, unsigned l) {
    for (int x = 0; x < n; ++x) {
        WORD pa, pb;
        std::memcpy(&pa, a + x, 2);
        std::memcpy(&pb, b + x, 2);
        WORD r = Mix16(pa, pb, ch, l);
        std::memcpy(d + x, &r, 2);
    }
}

// The truncating byte row (the plain form at 24 bits) is a plain loop that the compiler turns into
// vector code, with an AVX2 clone picked at load time where the processor has it.
// Not under ThreadSanitizer: the clones' resolver runs at load time, instrumented, before the
// sanitizer's runtime is up, and crashes the loader.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TESSEL_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(TESSEL_THREAD_SANITIZER)
#define TESSEL_FAST_ROW
#elif defined(__x86_64__) && defined(__clang__)
#define TESSEL_FAST_ROW __attribute__((target_clones("avx2", "default")))
#elif defined(__x86_64__) && defined(__GNUC__)
#define TESSEL_FAST_ROW __attribute__((target_clones("avx2", "default"), optimize("tree-vectorize")))
#else
#define TESSEL_FAST_ROW
#endif

// The display layouts, whichever channel sits where.
bool StandardLayout(const Channel16* ch, Layout16* layout) {
    const DWORD r = ch[0].mask, g = ch[1].mask, b = ch[2].mask;
    const auto is = [&](DWORD top, DWORD mid) {
        const auto one = [&](DWORD m) { return m == top || m == mid || m == 0x001F; };
        return one(r) && one(g) && one(b) && (r | g | b) == (top | mid | 0x001F);
    };
    if (is(0xF800, 0x07E0)) *layout = Layout16::R565;
    else if (is(0x7C00, 0x03E0)) *layout = Layout16::R555;
    else return false;
    return true;
}

// Both forms floor at 16 bits, so they share the row code.
void Row16(WORD* d, const WORD* a, const WORD* b, int n, const Channel16* ch, unsigned l) {
    Layout16 layout;
    if (!StandardLayout(ch, &layout)) return Row16Scalar(d, a, b, n, ch, l);
    CrossFadeRow16(reinterpret_cast<BYTE*>(d), reinterpret_cast<const BYTE*>(a), reinterpret_cast<const BYTE*>(b),
                   n, layout, l);
}

// a + trunc((b - a) * l / 256) of every byte without a branch, so that it too becomes vector code.
TESSEL_FAST_ROW
void RowBytesTrunc(BYTE* d, const BYTE* a, const BYTE* b, int n, unsigned l) {
    // |b - a| * l stays below 65536, so 16-bit lanes hold it.
    const WORD lw = static_cast<WORD>(l);
    for (int i = 0; i < n; ++i) {
        const WORD hi = a[i] > b[i] ? a[i] : b[i], lo = a[i] > b[i] ? b[i] : a[i];
        const WORD step = static_cast<WORD>(static_cast<WORD>((hi - lo) * lw) >> 8);
        d[i] = static_cast<BYTE>(b[i] >= a[i] ? a[i] + step : a[i] - step);
    }
}

// The plain form at 32 bits floors like the fast one; it differs in writing only the colour bits.
void Row32Floor(BYTE* d, const BYTE* a, const BYTE* b, int n, const PixelView& dst, unsigned l) {
    const DWORD masks[3] = {dst.rMask, dst.gMask, dst.bMask};
    const bool standard = masks[0] == 0xFF0000u && masks[1] == 0xFF00u && masks[2] == 0xFFu;
    if (standard || (masks[0] | masks[1] | masks[2]) == 0) {
        // Every byte mixed and the fourth of each pixel cleared: no byte depends on another.
        CrossFadeRowBytes(d, a, b, n * 4, l, true);
        return;
    }
    // Other masks: each channel shifted down, mixed and shifted back; bits outside them become 0.
    int shifts[3];
    DWORD lows[3];
    for (int i = 0; i < 3; ++i) {
        shifts[i] = masks[i] ? MaskShift(masks[i]) : 0;
        lows[i] = masks[i] >> shifts[i];
    }
    for (int x = 0; x < n; ++x, d += 4, a += 4, b += 4) {
        DWORD pa, pb, out = 0;
        std::memcpy(&pa, a, 4);
        std::memcpy(&pb, b, 4);
        for (int i = 0; i < 3; ++i) {
            const unsigned long long ca = (pa >> shifts[i]) & lows[i], cb = (pb >> shifts[i]) & lows[i];
            out |= (static_cast<DWORD>((ca * (256 - l) + cb * l) >> 8) & lows[i]) << shifts[i];
        }
        std::memcpy(d, &out, 4);
    }
}

// Runs rowFn(d, a, b, area, channels, level) over the rows the three pictures share.
template <typename RowFn>
void EachRow(const PixelView& dst, const PixelView& a, const PixelView& b, int nLevel, RowFn rowFn) {
    const Area ar = SharedArea(dst, a, b);
    if (ar.bpp == 0) return;
    const unsigned l = static_cast<unsigned>(std::clamp(nLevel, 0, 256));
    Channel16 ch[3];
    Channels16(dst, ch);
    // Where the rows of all three pictures follow each other without a gap, the area is one long
    // row: every pixel is mixed on its own.
    const long long rowBytes = static_cast<long long>(ar.width) * ar.bpp;
    if (ar.height > 1 && dst.pitch == rowBytes && a.pitch == rowBytes && b.pitch == rowBytes &&
        rowBytes * ar.height <= INT_MAX) {
        rowFn(dst.Row(0), a.Row(0), b.Row(0), Area{ar.width * ar.height, 1, ar.bpp}, ch, l);
        return;
    }
    for (int y = 0; y < ar.height; ++y) rowFn(dst.Row(y), a.Row(y), b.Row(y), ar, ch, l);
}

WORD* Words(BYTE* p) { return reinterpret_cast<WORD*>(p); }
const WORD* Words(const BYTE* p) { return reinterpret_cast<const WORD*>(p); }

}  // namespace

void CrossFadePixelsPlain(const PixelView& dst, const PixelView& a, const PixelView& b, int nLevel) {
    EachRow(dst, a, b, nLevel,
            [&dst](BYTE* d, const BYTE* pa, const BYTE* pb, const Area& ar, const Channel16* ch, unsigned l) {
                switch (ar.bpp) {
                    case 2: Row16(Words(d), Words(pa), Words(pb), ar.width, ch, l); break;
                    case 3: RowBytesTrunc(d, pa, pb, ar.width * 3, l); break;
                    default: Row32Floor(d, pa, pb, ar.width, dst, l); break;
                }
            });
}

void CrossFadePixelsFast(const PixelView& dst, const PixelView& a, const PixelView& b, int nLevel) {
    EachRow(dst, a, b, nLevel,
            [](BYTE* d, const BYTE* pa, const BYTE* pb, const Area& ar, const Channel16* ch, unsigned l) {
                if (ar.bpp == 2) {
                    Row16(Words(d), Words(pa), Words(pb), ar.width, ch, l);
                } else {
                    // Every byte of the row, the fourth byte of 32-bit pixels included.
                    CrossFadeRowBytes(d, pa, pb, ar.width * ar.bpp, l, false);
                }
            });
}
