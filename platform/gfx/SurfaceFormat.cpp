/*
 * Converts colours between COLORREF and the raw pixel values of a surface, and turns named formats
 * or bitmap masks into format descriptions. FromColor and ToColor first test for the usual mask
 * sets and shift directly; other masks go through PackChannel and UnpackChannel, which work out a
 * channel's position and width from its mask. FormatFromMasks answers with values from FormatOf,
 * so a bitmap's format compares equal to the surface format it matches.
 */
#include "platform/gfx/SurfaceFormat.h"

#include <atomic>

namespace {

// A zero mask has no low bit and would keep the loop running forever, hence the early return.
int LowBit(DWORD m) {
    if (!m) return 0;
    int n = 0;
    while (!(m & 1)) { m >>= 1; ++n; }
    return n;
}

// Counts the unbroken run of ones from the lowest set bit, so a mask's bits must be contiguous:
// 0x07E0 gives 6.
int Width(DWORD m) {
    m >>= LowBit(m);
    int n = 0;
    while (m & 1) { m >>= 1; ++n; }
    return n;
}

DWORD PackChannel(int v, DWORD mask) {
    int w = Width(mask);
    if (w == 0) return 0;
    // Narrow channels drop low bits, wide ones are shifted up: 200 under mask 0xF800 (5 bits)
    // becomes 25, stored as 0xC800.
    DWORD c = w >= 8 ? static_cast<DWORD>(v) << (w - 8) : static_cast<DWORD>(v) >> (8 - w);
    return (c << LowBit(mask)) & mask;
}

int UnpackChannel(DWORD raw, DWORD mask) {
    int w = Width(mask);
    if (w == 0) return 0;
    DWORD c = (raw & mask) >> LowBit(mask);
    return static_cast<int>(w >= 8 ? c >> (w - 8) : c << (8 - w)) & 0xFF;
}

// Atomic, so threads can read and change it without a lock; held as int and cast back in
// GetDisplayFormat.
std::atomic<int> g_displayFormat{DF_BGRX32};

}  // namespace

DWORD SurfaceFormat::FromColor(COLORREF cr) const {
    const DWORD r = GetRValue(cr), g = GetGValue(cr), b = GetBValue(cr);
    if (bitCount >= 24 && rMask == 0xFF0000 && gMask == 0xFF00 && bMask == 0xFF) return (r << 16) | (g << 8) | b;
    if (bitCount == 16 && rMask == 0xF800 && gMask == 0x07E0 && bMask == 0x1F)
        return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    if (bitCount == 16 && rMask == 0x7C00 && gMask == 0x03E0 && bMask == 0x1F)
        return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    return PackChannel(GetRValue(cr), rMask) | PackChannel(GetGValue(cr), gMask) |
           PackChannel(GetBValue(cr), bMask);
}

COLORREF SurfaceFormat::ToColor(DWORD raw) const {
    if (bitCount >= 24 && rMask == 0xFF0000 && gMask == 0xFF00 && bMask == 0xFF)
        return ((raw >> 16) & 0xFF) | (raw & 0xFF00) | ((raw & 0xFF) << 16);
    if (bitCount == 16 && rMask == 0xF800 && gMask == 0x07E0 && bMask == 0x1F)
        return RGB(((raw >> 11) & 0x1F) << 3, ((raw >> 5) & 0x3F) << 2, (raw & 0x1F) << 3);
    if (bitCount == 16 && rMask == 0x7C00 && gMask == 0x03E0 && bMask == 0x1F)
        return RGB(((raw >> 10) & 0x1F) << 3, ((raw >> 5) & 0x1F) << 3, (raw & 0x1F) << 3);
    return RGB(UnpackChannel(raw, rMask), UnpackChannel(raw, gMask), UnpackChannel(raw, bMask));
}

SurfaceFormat FormatOf(DisplayFormat df) {
    switch (df) {
        case DF_RGB565: return SurfaceFormat{16, 0xF800, 0x07E0, 0x001F};
        case DF_RGB555: return SurfaceFormat{16, 0x7C00, 0x03E0, 0x001F};
        case DF_BGR24: return SurfaceFormat{24, 0xFF0000, 0x00FF00, 0x0000FF};
        // Leaves the switch for the 32-bit return below, which also answers for a value outside
        // the enum.
        case DF_BGRX32: break;
    }
    return SurfaceFormat{32, 0xFF0000, 0x00FF00, 0x0000FF};
}

bool FormatFromMasks(int bitCount, DWORD rMask, DWORD gMask, DWORD bMask, SurfaceFormat* pOut) {
    const bool noMasks = rMask == 0 && gMask == 0 && bMask == 0;
    SurfaceFormat f;
    switch (bitCount) {
        case 16:
            // Zero masks mean 5-5-5 here, not 5-6-5. A bit count of 0 marks masks that match
            // neither, and is turned into false after the switch.
            f = noMasks || (rMask == 0x7C00 && gMask == 0x03E0 && bMask == 0x001F) ? FormatOf(DF_RGB555)
                : (rMask == 0xF800 && gMask == 0x07E0 && bMask == 0x001F)          ? FormatOf(DF_RGB565)
                                                                                   : SurfaceFormat{0, 0, 0, 0};
            break;
        case 24:
        case 32:
            if (!noMasks && !(rMask == 0xFF0000 && gMask == 0x00FF00 && bMask == 0x0000FF)) return false;
            f = FormatOf(bitCount == 24 ? DF_BGR24 : DF_BGRX32);
            break;
        default:
            return false;
    }
    if (f.bitCount == 0) return false;
    // Written only on success; a null pOut just asks whether the format is supported.
    if (pOut) *pOut = f;
    return true;
}

void SetDisplayFormat(DisplayFormat df) { g_displayFormat = df; }
DisplayFormat GetDisplayFormat() { return static_cast<DisplayFormat>(g_displayFormat.load()); }
