#pragma once
// The BMP file image inside GPS payloads and BMP files: a 14-byte file header, a 40-byte info
// header, three colour masks for BI_BITFIELDS images, then the rows bottom-up, each padded to a
// multiple of 4 bytes. All numbers little-endian.
#include <cstddef>
#include <cstring>

#include "platform/core/Types.h"
#include "platform/gfx/Gdi.h"

constexpr int kBmpFileHeaderSize = 14;
constexpr int kBITMAPINFOHEADERSize = 40;
constexpr int kBmpMaskBytes = 12;

inline DWORD ReadLE32(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}
inline WORD ReadLE16(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }
inline void WriteLE32(BYTE* p, DWORD v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}
inline void WriteLE16(BYTE* p, WORD v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

// The info header at p (40 bytes readable).
BITMAPINFOHEADER ReadBITMAPINFOHEADER(const BYTE* p);
void WriteBITMAPINFOHEADER(BYTE* p, const BITMAPINFOHEADER& bih);
