#include "display/CrossFadeRowBytes.h"

#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TESSEL_ROW_BYTES_VECTOR 1
#endif

namespace {

void RowScalar(BYTE* d, const BYTE* a, const BYTE* b, int from, int n, unsigned l, bool bClearFourth) {
    const unsigned la = 256 - l;
    for (int i = from; i < n; ++i)
        d[i] = bClearFourth && i % 4 == 3 ? 0 : static_cast<BYTE>((a[i] * la + b[i] * l) >> 8);
}

#if defined(TESSEL_ROW_BYTES_VECTOR)
// With both bytes taken 128 lower (signed), pmaddubsw forms a' (256 - l) + b' l exactly, as both
// weights fit an unsigned byte for l in 1..255 and the sum stays inside 16 bits; that is the mix
// less 128 * 256, so its arithmetic shift by 8 is the result less 128. The pack keeps the byte
// order, since both unpacks and the pack work within the same 128-bit lanes.
#define TESSEL_ROW_BYTES(NAME, ATTR, P, W)                                                               \
    ATTR int NAME(BYTE* d, const BYTE* a, const BYTE* b, int n, unsigned l, bool bClearFourth) {         \
        using V = __m##W##i;                                                                            \
        constexpr int kBytes = W / 8;                                                                   \
        const V weights = P##_set1_epi16(static_cast<short>((l << 8) | (256 - l)));                     \
        const V bias = P##_set1_epi8(static_cast<char>(0x80));                                          \
        const V keep = bClearFourth ? P##_set1_epi32(0x00FFFFFF) : P##_set1_epi32(-1);                  \
        int i = 0;                                                                                      \
        for (; i + kBytes <= n; i += kBytes) {                                                          \
            const V x = P##_xor_si##W(P##_loadu_si##W(reinterpret_cast<const V*>(a + i)), bias);         \
            const V y = P##_xor_si##W(P##_loadu_si##W(reinterpret_cast<const V*>(b + i)), bias);         \
            const V lo = P##_srai_epi16(P##_maddubs_epi16(weights, P##_unpacklo_epi8(x, y)), 8);        \
            const V hi = P##_srai_epi16(P##_maddubs_epi16(weights, P##_unpackhi_epi8(x, y)), 8);        \
            const V mixed = P##_xor_si##W(P##_packs_epi16(lo, hi), bias);                               \
            P##_storeu_si##W(reinterpret_cast<V*>(d + i), P##_and_si##W(mixed, keep));                  \
        }                                                                                               \
        return i;                                                                                       \
    }

TESSEL_ROW_BYTES(RowSsse3, __attribute__((target("ssse3"))), _mm, 128)
TESSEL_ROW_BYTES(RowAvx2, __attribute__((target("avx2"))), _mm256, 256)
#endif

using VectorRow = int (*)(BYTE*, const BYTE*, const BYTE*, int, unsigned, bool);

VectorRow RowFor(RowIsa isa) {
#if defined(TESSEL_ROW_BYTES_VECTOR)
    if (isa == RowIsa::avx2) return RowAvx2;
    if (isa == RowIsa::ssse3) return RowSsse3;
#else
    (void)isa;
#endif
    return nullptr;
}

// The widest form this processor runs.
RowIsa BestIsa() {
    if (RowIsaSupported(RowIsa::avx2)) return RowIsa::avx2;
    if (RowIsaSupported(RowIsa::ssse3)) return RowIsa::ssse3;
    return RowIsa::scalar;
}

}  // namespace

bool RowIsaSupported(RowIsa isa) {
#if defined(TESSEL_ROW_BYTES_VECTOR)
    __builtin_cpu_init();
    if (isa == RowIsa::avx2) return __builtin_cpu_supports("avx2");
    if (isa == RowIsa::ssse3) return __builtin_cpu_supports("ssse3");
#endif
    return isa == RowIsa::scalar;
}

void CrossFadeRowBytesWith(RowIsa isa, BYTE* d, const BYTE* a, const BYTE* b, int n, unsigned l, bool bClearFourth) {
    int done = 0;
    // The ends do not fit the byte weights; they are plain copies.
    if (l == 0 || l >= 256) {
        if (!bClearFourth) {
            std::memmove(d, l == 0 ? a : b, static_cast<size_t>(n > 0 ? n : 0));
            return;
        }
    } else if (const VectorRow row = RowFor(isa)) {
        done = row(d, a, b, n, l, bClearFourth);
    }
    RowScalar(d, a, b, done, n, l > 256 ? 256 : l, bClearFourth);
}

void CrossFadeRowBytes(BYTE* d, const BYTE* a, const BYTE* b, int n, unsigned l, bool bClearFourth) {
    static const RowIsa isa = BestIsa();
    CrossFadeRowBytesWith(isa, d, a, b, n, l, bClearFourth);
}
