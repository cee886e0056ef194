#pragma once
// BMP rows whose BI_BITFIELDS masks are not those the DIB sections take (a 32-bit image in
// R, G, B byte order, a 16-bit one with blue highest): they are converted through the file's
// masks into masks the sections take, as the system's own blitter would read them.
#include "platform/core/Types.h"

// True when every mask is a non-empty run of bits inside the depth and no two overlap.
bool AreReadableMasks(int nBitCount, const DWORD* pMasks);

// Rewrites nHeight rows of nWidth 16- or 32-bit pixels in place from the masks pFrom to pTo.
void ConvertBitfieldRows(BYTE* pBits, int nStride, int nWidth, int nHeight, int nBitCount, const DWORD* pFrom,
                         const DWORD* pTo);
