/*
 * Gives tests a surface and a second way into its pixels. The GuardedSurface constructor lays out
 * a buffer and hands its address and pitch to CreateSurface. A test then draws through the surface
 * and reads or writes the same bytes with Raw, Put and Pixels, and GuardsIntact is the closing
 * check.
 */
#pragma once
// Surfaces over test-owned memory: rows padded past the pixels and a guard tail after the last
// row, all filled with a guard byte, so a blit that strays outside its rectangle shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/DDraw.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/PixelTarget.h"

namespace gfxtest {

constexpr BYTE kGuard = 0xA5;
// Seven 24-bit pixels give a pitch of 21 + 6 = 27, so code that derives the pitch from the width
// goes astray.
constexpr int kRowPad = 6;
constexpr int kTail = 64;

inline const char* FormatName(DisplayFormat f) {
    switch (f) {
        case DF_RGB565: return "RGB565";
        case DF_RGB555: return "RGB555";
        case DF_BGR24: return "BGR24";
        case DF_BGRX32: return "BGRX32";
    }
    return "?";
}

inline const DisplayFormat kAllFormats[] = {DF_RGB565, DF_RGB555, DF_BGR24, DF_BGRX32};

// The surface points into mem, so mem must not be resized, and a copy's surface would still draw
// into the first one's buffer. Being declared last, surface is released first.
struct GuardedSurface {
    SurfaceFormat fmt;
    int width = 0, height = 0, pitch = 0;
    std::vector<BYTE> mem;
    SurfacePtr surface;

    GuardedSurface(DisplayFormat df, int w, int h) : fmt(FormatOf(df)), width(w), height(h) {
        pitch = w * fmt.BytesPerPixel() + kRowPad;
        mem.assign(static_cast<size_t>(pitch) * h + kTail, kGuard);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) Put(x, y, 0);
        DDSURFACEDESC2 d;
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_LPSURFACE | DDSD_PIXELFORMAT;
        d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        d.dwWidth = static_cast<DWORD>(w);
        d.dwHeight = static_cast<DWORD>(h);
        d.lPitch = pitch;
        d.lpSurface = mem.data();
        d.ddpfPixelFormat.dwFlags = DDPF_RGB;
        d.ddpfPixelFormat.dwRGBBitCount = static_cast<DWORD>(fmt.bitCount);
        d.ddpfPixelFormat.dwRBitMask = fmt.rMask;
        d.ddpfPixelFormat.dwGBitMask = fmt.gMask;
        d.ddpfPixelFormat.dwBBitMask = fmt.bMask;
        // EXPECT, because ASSERT can't return from a constructor.
        EXPECT_EQ(CreateSurface(&d, &surface), DD_OK);
    }

    // No bounds check: x and y must lie inside the surface.
    BYTE* At(int x, int y) { return mem.data() + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * fmt.BytesPerPixel(); }
    DWORD Raw(int x, int y) { return ReadRaw(At(x, y), fmt.BytesPerPixel()); }
    void Put(int x, int y, DWORD raw) { WriteRaw(At(x, y), fmt.BytesPerPixel(), raw); }
    COLORREF Color(int x, int y) { return fmt.ToColor(Raw(x, y)); }

    // A distinct, exactly representable colour per pixel (never 0, the usual key).
    DWORD Pattern(int x, int y) const { return fmt.FromColor(RGB(8 + x * 8, 4 + y * 8, 0x80)); }
    // Colours stay distinct up to x = 30 and y = 31; beyond that the byte wraps.
    void FillPattern() {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) Put(x, y, Pattern(x, y));
    }
    // Leaves out the padding, so pixel (x, y) is at index y * width + x.
    std::vector<DWORD> Pixels() {
        std::vector<DWORD> v;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) v.push_back(Raw(x, y));
        return v;
    }

    bool GuardsIntact() const {
        const int rowBytes = width * fmt.BytesPerPixel();
        for (int y = 0; y < height; ++y)
            for (int i = rowBytes; i < pitch; ++i)
                if (mem[static_cast<size_t>(y) * pitch + i] != kGuard) return false;
        for (size_t i = static_cast<size_t>(pitch) * height; i < mem.size(); ++i)
            if (mem[i] != kGuard) return false;
        return true;
    }
};

}  // namespace gfxtest
