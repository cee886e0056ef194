/*
 * Keeps the display's channel layout in globals and converts pixels by it. SetDisplayPixelFormat
 * derives each channel's shift, loss and width from its mask through FillChannel; PixelAccess then
 * uses that record for 16-bit pixels, so such calls must come after it. Pixels of 24 and 32 bits
 * are handled as plain bytes and do not read the record.
 */
#include "display/PixelFormat.h"

#include <cstring>

DWORD g_dwRMask = 0, g_dwGMask = 0, g_dwBMask = 0;
int g_nRShift = 0, g_nGShift = 0, g_nBShift = 0;
int g_nRLoss = 0, g_nGLoss = 0, g_nBLoss = 0;
int g_nRShift2 = 0, g_nGShift2 = 0, g_nBShift2 = 0;
int g_nRWidth = 0, g_nGWidth = 0, g_nBWidth = 0;

BYTE g_bMMX = IsMMXAvailable() ? 1 : 0;

int MaskShift(DWORD dwMask) {
    // Without this exit the loop below would never find a set bit and never end.
    if (dwMask == 0) return -1;
    int n = 0;
    while ((dwMask & 1u) == 0) {
        dwMask >>= 1;
        ++n;
    }
    return n;
}

std::int32_t GetMaskShiftWidth(DWORD dwMask, int* pShift, int* pWidth) {
    if (!pShift || !pWidth) return E_INVALIDARG;
    int shift = 0, width = 0;
    if (dwMask != 0) {
        shift = MaskShift(dwMask);
        // Stops at the first gap: 0x07E0 has shift 5, leaving 0x3F, so width becomes 6.
        for (DWORD m = dwMask >> shift; m & 1u; m >>= 1) ++width;
    }
    *pShift = shift;
    *pWidth = width;
    return S_OK;
}

namespace {
void FillChannel(DWORD mask, int& shift, int& loss, int& shift2, int& width) {
    shift = MaskShift(mask);
    // An empty mask has no channel: keep the shifts harmless instead of shifting by -1.
    if (shift < 0) {
        shift = 0;
        loss = 8;
    } else {
        // The lowest zero bit above the channel gives its width: 0xF800 >> 11 is 0x1F, whose
        // complement starts at bit 5, so loss is 3. A 10-bit channel gives -2, which Expand16 and
        // Pack16 treat as a shift the other way.
        loss = 8 - MaskShift(~(mask >> shift));
    }
    GetMaskShiftWidth(mask, &shift2, &width);
}
}  // namespace

void SetDisplayPixelFormat(DWORD dwRMask, DWORD dwGMask, DWORD dwBMask) {
    g_dwRMask = dwRMask;
    g_dwGMask = dwGMask;
    g_dwBMask = dwBMask;
    FillChannel(dwRMask, g_nRShift, g_nRLoss, g_nRShift2, g_nRWidth);
    FillChannel(dwGMask, g_nGShift, g_nGLoss, g_nGShift2, g_nGWidth);
    FillChannel(dwBMask, g_nBShift, g_nBLoss, g_nBShift2, g_nBWidth);
}

bool IsMMXAvailable() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();  // may run from a static initialiser
    return __builtin_cpu_supports("mmx");
#else
    return true;  // the fast path is portable 64-bit code
#endif
}


// Does not check x and y against the picture; the caller keeps them, and the whole run of nCount
// pixels, inside it.
void PixelAccess(int x, int y, BYTE* pRed, BYTE* pGreen, BYTE* pBlue, BYTE* pBits,
                 int nBytesPerPixel, int nPitch, int nMode, int nCount) {
    if (nBytesPerPixel < 2 || nBytesPerPixel > 4) return;
    BYTE* p = pBits + static_cast<std::ptrdiff_t>(y) * nPitch +
              static_cast<std::ptrdiff_t>(x) * nBytesPerPixel;
    if (nBytesPerPixel == 2) {
        if (nMode == 1) {
            WORD v = static_cast<WORD>(Pack16(*pBlue, g_dwBMask, g_nBShift, g_nBLoss) |
                                       Pack16(*pRed, g_dwRMask, g_nRShift, g_nRLoss) |
                                       Pack16(*pGreen, g_dwGMask, g_nGShift, g_nGLoss));
            for (int i = 0; i < nCount; ++i) std::memcpy(p + 2 * i, &v, 2);
        } else {
            WORD v;
            std::memcpy(&v, p, 2);
            *pRed = Expand16(v, g_dwRMask, g_nRShift, g_nRLoss);
            *pGreen = Expand16(v, g_dwGMask, g_nGShift, g_nGLoss);
            *pBlue = Expand16(v, g_dwBMask, g_nBShift, g_nBLoss);
        }
        return;
    }
    if (nMode == 1) {
        for (int i = 0; i < nCount; ++i, p += nBytesPerPixel) {
            p[0] = *pBlue;
            p[1] = *pGreen;
            p[2] = *pRed;
        }
    } else {
        *pBlue = p[0];
        *pGreen = p[1];
        *pRed = p[2];
    }
}

std::uint64_t Replicate16x4(DWORD dwValue) {
    // Widened to 64 bits first, since shifting a 32-bit value by 32 or 48 is undefined. 0x1234F800
    // yields 0xF800F800F800F800.
    std::uint64_t w = dwValue & 0xFFFFu;
    return w | (w << 16) | (w << 32) | (w << 48);
}
