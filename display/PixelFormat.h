#pragma once
// The display pixel-format record: what every pixel routine knows about the display's format.
// It is filled once per display creation from the composition surface's masks; 16-bit pixel
// code reads it instead of the surface's own description.
#include <cstdint>

#include "platform/core/Types.h"

extern DWORD g_dwRMask, g_dwGMask, g_dwBMask;
// Index of the lowest set bit of each mask.
extern int g_nRShift, g_nGShift, g_nBShift;
// 8 minus the width of each mask: the left shift that turns a channel into an 8-bit value.
extern int g_nRLoss, g_nGLoss, g_nBLoss;
// Shift and width as GetMaskShiftWidth gives them (the grey conversion reads these).
extern int g_nRShift2, g_nGShift2, g_nBShift2;
extern int g_nRWidth, g_nGWidth, g_nBWidth;

// 1 when the fast blend path may run; set before any engine code runs. Tests flip it to force
// either path.
extern BYTE g_bMMX;

// Index (0..31) of the lowest set bit; -1 for 0.
int MaskShift(DWORD dwMask);

enum : std::int32_t {
    S_OK = 0,
    E_FAIL = static_cast<std::int32_t>(0x80004005),
    E_INVALIDARG = static_cast<std::int32_t>(0x80070057),
};
// Shift = zero bits below the lowest set bit, width = consecutive set bits from there; a mask of
// 0 gives 0 and 0. E_INVALIDARG for a null out-pointer.
std::int32_t GetMaskShiftWidth(DWORD dwMask, int* pShift, int* pWidth);

// Fills the whole record from the three masks of the display format.
void SetDisplayPixelFormat(DWORD dwRMask, DWORD dwGMask, DWORD dwBMask);

// True when the processor offers the fast blend path (on x86-64 it always does).
bool IsMMXAvailable();

// A channel of a 16-bit pixel as an 8-bit value; the low bits stay 0.
inline BYTE Expand16(WORD px, DWORD mask, int shift, int loss) {
    if (loss < 0) return static_cast<BYTE>(((px & mask) >> shift) >> -loss);
    return static_cast<BYTE>((((px & mask) >> shift) << loss) & 0xFF);
}
// An 8-bit channel value in its place of a 16-bit pixel.
inline DWORD Pack16(BYTE v, DWORD mask, int shift, int loss) {
    DWORD c = loss >= 0 ? (static_cast<DWORD>(v) >> loss) : (static_cast<DWORD>(v) << -loss);
    return (c << shift) & mask;
}

// Mode 1 writes nCount pixels of one colour from (x, y) rightwards; any other mode reads the
// pixel at (x, y). 16-bit pixels go through the record; 24/32-bit pixels are bytes B, G, R
// (the fourth byte of a 32-bit pixel is never written). Other sizes do nothing.
void PixelAccess(int x, int y, BYTE* pRed, BYTE* pGreen, BYTE* pBlue, BYTE* pBits,
                 int nBytesPerPixel, int nPitch, int nMode, int nCount);

// The low 16 bits of the value in all four 16-bit lanes.
std::uint64_t Replicate16x4(DWORD dwValue);
