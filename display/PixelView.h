#pragma once
// A locked picture as the pixel routines see it: top-down rows at a pitch, 2 to 4 bytes a pixel.
#include <cstddef>

#include "platform/core/Types.h"

struct PixelView {
    BYTE* bits = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    int bitCount = 0;
    DWORD rMask = 0, gMask = 0, bMask = 0;

    int BytesPerPixel() const { return (bitCount + 7) / 8; }
    BYTE* Row(int y) const { return bits + static_cast<std::ptrdiff_t>(y) * pitch; }
    BYTE* At(int x, int y) const { return Row(y) + static_cast<std::ptrdiff_t>(x) * BytesPerPixel(); }
    bool Valid() const { return bits && width > 0 && height > 0; }
};
