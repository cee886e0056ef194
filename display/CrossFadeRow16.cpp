#include "display/CrossFadeRow16.h"

#include <cstring>

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#endif

// Each channel is mixed as a signed change floor((b - a) * l / 256) that is added to the pixel of
// a: the sum stays inside its channel, so no change carries into a neighbour.
namespace {

constexpr unsigned RedShift(Layout16 layout) { return layout == Layout16::R565 ? 11 : 10; }
constexpr WORD GreenMask(Layout16 layout) { return layout == Layout16::R565 ? 0x07E0 : 0x03E0; }

template <Layout16 L>
inline WORD MixPixel(WORD pa, WORD pb, int l) {
    constexpr unsigned rs = RedShift(L);
    const int ra = (pa >> rs) & 0x1F, rb = (pb >> rs) & 0x1F;
    const int ga = (pa & GreenMask(L)) >> 5, gb = (pb & GreenMask(L)) >> 5;
    const int ba = pa & 0x1F, bb = pb & 0x1F;
    // >> 8 of a negative product rounds toward minus infinity, as the mix wants.
    const int r = ra + (((rb - ra) * l) >> 8), g = ga + (((gb - ga) * l) >> 8), bl = ba + (((bb - ba) * l) >> 8);
    return static_cast<WORD>((r << rs) | (g << 5) | bl);
}

template <Layout16 L>
void MixPixels(BYTE* d, const BYTE* a, const BYTE* b, int from, int n, int l) {
    for (int x = from; x < n; ++x) {
        WORD pa, pb;
        std::memcpy(&pa, a + 2 * x, 2);
        std::memcpy(&pb, b + 2 * x, 2);
        const WORD out = MixPixel<L>(pa, pb, l);
        std::memcpy(d + 2 * x, &out, 2);
    }
}

// Vector rows, one per instruction set; P is the intrinsic prefix, W the register width. Green is
// taken in place (32 (b - a)), so the high half of its product with 8 l is the floored change.
// Red and blue are shifted down first; the low half of the red product with 2^(shift - 8) l, cut
// below the channel, is the red change already in place. Two vectors a step keep more reads in
// flight; the processor's own prefetch follows the rows.
#define TESSEL_MIX16_ROW(NAME, ATTR, P, W)                                                               \
    template <Layout16 L>                                                                               \
    ATTR int NAME(BYTE* d, const BYTE* a, const BYTE* b, int n, int l) {                                \
        using V = __m##W##i;                                                                            \
        constexpr int kPixels = W / 16;                                                                 \
        constexpr unsigned rs = RedShift(L);                                                            \
        const V level = P##_set1_epi16(static_cast<short>(l));                                          \
        const V level8 = P##_set1_epi16(static_cast<short>(l * 8));                                     \
        const V redLevel = P##_set1_epi16(static_cast<short>(l << (rs - 8)));                           \
        const V redMask = P##_set1_epi16(static_cast<short>(L == Layout16::R565 ? 0xF800 : 0xFC00));    \
        const V greenMask = P##_set1_epi16(static_cast<short>(GreenMask(L)));                           \
        const V low5 = P##_set1_epi16(0x1F);                                                            \
        const V keep = P##_set1_epi16(static_cast<short>(L == Layout16::R565 ? 0xFFFF : 0x7FFF));       \
        int x = 0;                                                                                      \
        _Pragma("GCC unroll 2")                                                                         \
        for (; x + kPixels <= n; x += kPixels) {                                                        \
            const V pa = P##_loadu_si##W(reinterpret_cast<const V*>(a + 2 * x));                        \
            const V pb = P##_loadu_si##W(reinterpret_cast<const V*>(b + 2 * x));                        \
            const V ra = L == Layout16::R565 ? P##_srli_epi16(pa, rs) : P##_and_si##W(P##_srli_epi16(pa, rs), low5); \
            const V rb = L == Layout16::R565 ? P##_srli_epi16(pb, rs) : P##_and_si##W(P##_srli_epi16(pb, rs), low5); \
            const V dr = P##_sub_epi16(rb, ra);                                                         \
            const V dg = P##_sub_epi16(P##_and_si##W(pb, greenMask), P##_and_si##W(pa, greenMask));     \
            const V db = P##_sub_epi16(P##_and_si##W(pb, low5), P##_and_si##W(pa, low5));               \
            const V r = P##_and_si##W(P##_mullo_epi16(dr, redLevel), redMask);                          \
            const V g = P##_slli_epi16(P##_mulhi_epi16(dg, level8), 5);                                 \
            const V bl = P##_srai_epi16(P##_mullo_epi16(db, level), 8);                                 \
            const V base = L == Layout16::R565 ? pa : P##_and_si##W(pa, keep);                          \
            P##_storeu_si##W(reinterpret_cast<V*>(d + 2 * x),                                           \
                             P##_add_epi16(P##_add_epi16(base, r), P##_add_epi16(g, bl)));              \
        }                                                                                               \
        return x;                                                                                       \
    }

#if defined(__SSE2__)
TESSEL_MIX16_ROW(MixRowSse2, , _mm, 128)
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TESSEL_MIX16_WIDE 1
TESSEL_MIX16_ROW(MixRowAvx2, __attribute__((target("avx2"))), _mm256, 256)
TESSEL_MIX16_ROW(MixRowAvx512, __attribute__((target("avx512bw"))), _mm512, 512)
#endif
#endif

using RowFn = int (*)(BYTE*, const BYTE*, const BYTE*, int, int);

struct Rows {
    RowFn r565 = nullptr;
    RowFn r555 = nullptr;
};

// The widest vector rows this processor runs.
Rows PickRows() {
#if defined(TESSEL_MIX16_WIDE)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw")) return {MixRowAvx512<Layout16::R565>, MixRowAvx512<Layout16::R555>};
    if (__builtin_cpu_supports("avx2")) return {MixRowAvx2<Layout16::R565>, MixRowAvx2<Layout16::R555>};
#endif
#if defined(__SSE2__)
    return {MixRowSse2<Layout16::R565>, MixRowSse2<Layout16::R555>};
#else
    return {};
#endif
}

}  // namespace

void CrossFadeRow16(BYTE* d, const BYTE* a, const BYTE* b, int n, Layout16 layout, unsigned l) {
    static const Rows rows = PickRows();
    const int level = static_cast<int>(l);
    const RowFn vec = layout == Layout16::R565 ? rows.r565 : rows.r555;
    const int done = vec ? vec(d, a, b, n, level) : 0;
    if (layout == Layout16::R565) MixPixels<Layout16::R565>(d, a, b, done, n, level);
    else MixPixels<Layout16::R555>(d, a, b, done, n, level);
}
