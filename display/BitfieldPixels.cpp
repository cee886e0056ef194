/*
 * Vets a bitmap's three channel masks and repacks its pixels in place from one set of masks to
 * another. The conversion checks nothing itself and walks any depth but 16 as 4-byte pixels.
 */
#include "display/BitfieldPixels.h"

#include <bit>

#include "platform/core/ByteOrder.h"
#include "platform/gfx/SurfaceFormat.h"

bool AreReadableMasks(int nBitCount, const DWORD* pMasks) {
    if (nBitCount != 16 && nBitCount != 32) return false;
    const DWORD depth = nBitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    DWORD seen = 0;
    for (int i = 0; i < 3; ++i) {
        const DWORD m = pMasks[i];
        if (m == 0 || (m & ~depth) != 0 || (m & seen) != 0) return false;
        // One run of bits: shifted down to its lowest bit it is 2^n - 1.
        const DWORD run = m >> std::countr_zero(m);
        // 0xF800 shifts down to 0x1F, and 0x1F & 0x20 is 0, so it passes; 0x0A00 becomes 5, and 5
        // & 6 leaves 4, so its gap is refused.
        if ((run & (run + 1)) != 0) return false;
        seen |= m;
    }
    return true;
}

void ConvertBitfieldRows(BYTE* pBits, int nStride, int nWidth, int nHeight, int nBitCount, const DWORD* pFrom,
                         const DWORD* pTo) {
    const SurfaceFormat from{nBitCount, pFrom[0], pFrom[1], pFrom[2]};
    const SurfaceFormat to{nBitCount, pTo[0], pTo[1], pTo[2]};
    for (int y = 0; y < nHeight; ++y) {
        // Widened before the multiplication, so the row offset of a large picture does not
        // overflow int.
        BYTE* p = pBits + static_cast<std::ptrdiff_t>(y) * nStride;
        for (int x = 0; x < nWidth; ++x) {
            if (nBitCount == 16) {
                BYTE* px = p + 2 * x;
                WriteLE16(px, static_cast<WORD>(to.FromColor(from.ToColor(ReadLE16(px)))));
            } else {
                BYTE* px = p + 4 * x;
                WriteLE32(px, to.FromColor(from.ToColor(ReadLE32(px))));
            }
        }
    }
}
