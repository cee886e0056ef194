#pragma once
// The four pixel formats of surfaces and bitmaps, and the process's display format, which every
// new surface takes unless it asks for another.
#include "platform/core/Types.h"

enum DisplayFormat {
    DF_RGB565,  // 16 bits, 5-6-5
    DF_RGB555,  // 16 bits, 5-5-5, top bit unused
    DF_BGR24,   // bytes B, G, R
    DF_BGRX32,  // bytes B, G, R, X; X is always written 0
};

struct SurfaceFormat {
    int bitCount = 32;
    DWORD rMask = 0xFF0000, gMask = 0x00FF00, bMask = 0x0000FF;

    int BytesPerPixel() const { return bitCount / 8; }
    // The bits that hold colour; keys and raw pixels compare under it.
    DWORD ColorMask() const { return rMask | gMask | bMask; }
    bool operator==(const SurfaceFormat&) const = default;

    // The raw value a colour is stored as: each channel keeps its top bits (so pure green on
    // 5-6-5 is 0x07E0); X of a 32-bit pixel is 0.
    DWORD FromColor(COLORREF cr) const;
    // The colour of a raw value; the low bits of a narrow channel read 0 (white on 5-6-5 reads
    // 248, 252, 248).
    COLORREF ToColor(DWORD raw) const;
};

SurfaceFormat FormatOf(DisplayFormat df);
// The format for a bit count and masks; false for anything but the four supported formats
// (16-bit needs 5-6-5 or 5-5-5 masks, 24/32-bit needs B, G, R bytes; zero masks mean the default).
bool FormatFromMasks(int bitCount, DWORD rMask, DWORD gMask, DWORD bMask, SurfaceFormat* pOut);

// The display format new surfaces take; 32-bit until changed.
void SetDisplayFormat(DisplayFormat df);
DisplayFormat GetDisplayFormat();
