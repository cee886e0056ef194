#pragma once
// Internal: a rectangle of pixels the blitters and text code write into, top row first. The
// pitch is negative for bottom-up bitmaps.
#include <cstddef>
#include <cstring>

#include "platform/core/Types.h"
#include "platform/gfx/SurfaceFormat.h"

struct PixelTarget {
    BYTE* top = nullptr;  // first byte of row 0
    int width = 0;
    int height = 0;
    std::ptrdiff_t pitch = 0;
    SurfaceFormat format;

    int Bpp() const { return format.bitCount / 8; }
    BYTE* Row(int y) const { return top + static_cast<std::ptrdiff_t>(y) * pitch; }
    BYTE* At(int x, int y) const { return Row(y) + static_cast<std::ptrdiff_t>(x) * Bpp(); }
    RECT Bounds() const { return RECT{0, 0, width, height}; }
    bool Valid() const { return top && width > 0 && height > 0; }
};

inline DWORD ReadRaw(const BYTE* p, int bpp) {
    switch (bpp) {
        case 2: { WORD w; std::memcpy(&w, p, 2); return w; }
        case 3: return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16);
        case 4: { DWORD d; std::memcpy(&d, p, 4); return d; }
    }
    return 0;
}

inline void WriteRaw(BYTE* p, int bpp, DWORD v) {
    switch (bpp) {
        case 2: { WORD w = static_cast<WORD>(v); std::memcpy(p, &w, 2); break; }
        case 3: p[0] = static_cast<BYTE>(v); p[1] = static_cast<BYTE>(v >> 8); p[2] = static_cast<BYTE>(v >> 16); break;
        case 4: std::memcpy(p, &v, 4); break;
    }
}
