#pragma once
// A picture in one of the four display formats, with a padded pitch and guard bytes after every
// row, so that tests see both the pixels and any write outside them.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "display/PixelFormat.h"
#include "display/PixelView.h"
#include "platform/gfx/SurfaceFormat.h"

namespace tessel::test {

// A colour as the display format stores it (narrow channels lose their low bits).
inline COLORREF Stored(COLORREF cr) {
    const SurfaceFormat fmt = FormatOf(GetDisplayFormat());
    return fmt.ToColor(fmt.FromColor(cr));
}

enum class Fmt { R565, R555, BGR24, BGRX32 };

struct FmtInfo {
    const char* name;
    int bits;
    DWORD r, g, b;
};

inline FmtInfo InfoOf(Fmt f) {
    switch (f) {
        case Fmt::R565: return {"565", 16, 0xF800, 0x07E0, 0x001F};
        case Fmt::R555: return {"555", 16, 0x7C00, 0x03E0, 0x001F};
        case Fmt::BGR24: return {"24", 24, 0xFF0000, 0xFF00, 0xFF};
        default: return {"32", 32, 0xFF0000, 0xFF00, 0xFF};
    }
}

inline const Fmt kAllFormats[] = {Fmt::R565, Fmt::R555, Fmt::BGR24, Fmt::BGRX32};

// Makes the display format of new surfaces and the pixel-format record match the format.
inline void UseDisplayFormat(Fmt f) {
    FmtInfo i = InfoOf(f);
    SetDisplayPixelFormat(i.r, i.g, i.b);
    static constexpr DisplayFormat kGfx[] = {DF_RGB565, DF_RGB555, DF_BGR24, DF_BGRX32};
    SetDisplayFormat(kGfx[static_cast<int>(f)]);
}

class TestPicture {
public:
    static constexpr BYTE kGuard = 0xA5;
    static constexpr int kPad = 7;

    // pad 0 makes the rows follow each other without a gap (and leaves no guard between them).
    TestPicture(Fmt f, int w, int h, int pad = kPad) : m_info(InfoOf(f)), m_w(w), m_h(h) {
        m_bpp = m_info.bits / 8;
        m_pitch = w * m_bpp + pad;
        m_mem.assign(static_cast<size_t>(m_pitch) * h, kGuard);
        for (int y = 0; y < h; ++y) std::memset(Row(y), 0, static_cast<size_t>(w * m_bpp));
    }

    PixelView View() {
        PixelView v;
        v.bits = m_mem.data();
        v.width = m_w;
        v.height = m_h;
        v.pitch = m_pitch;
        v.bitCount = m_info.bits;
        v.rMask = m_info.r;
        v.gMask = m_info.g;
        v.bMask = m_info.b;
        return v;
    }
    BYTE* Row(int y) { return m_mem.data() + static_cast<size_t>(y) * m_pitch; }
    BYTE* At(int x, int y) { return Row(y) + x * m_bpp; }

    DWORD Raw(int x, int y) {
        DWORD v = 0;
        std::memcpy(&v, At(x, y), static_cast<size_t>(m_bpp));
        return v;
    }
    void SetRaw(int x, int y, DWORD v) { std::memcpy(At(x, y), &v, static_cast<size_t>(m_bpp)); }

    void FillRandom(std::mt19937& rng) {
        for (int y = 0; y < m_h; ++y)
            for (int i = 0; i < m_w * m_bpp; ++i) Row(y)[i] = static_cast<BYTE>(rng());
        if (m_bpp == 2)  // the unused top bit of 5-5-5 stays 0
            for (int y = 0; y < m_h; ++y)
                for (int x = 0; x < m_w; ++x) SetRaw(x, y, Raw(x, y) & (m_info.r | m_info.g | m_info.b));
    }
    void Fill(DWORD raw) {
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) SetRaw(x, y, raw);
    }
    bool GuardsIntact() {
        for (int y = 0; y < m_h; ++y)
            for (int i = m_w * m_bpp; i < m_pitch; ++i)
                if (Row(y)[i] != kGuard) return false;
        return true;
    }
    // Raw value of an 8-bit colour in this format (channels keep their top bits).
    DWORD FromRGB(int r, int g, int b) const {
        if (m_bpp > 2) return static_cast<DWORD>(b | g << 8 | r << 16);
        return Pack(r, m_info.r) | Pack(g, m_info.g) | Pack(b, m_info.b);
    }

    int Width() const { return m_w; }
    int Height() const { return m_h; }
    int Bpp() const { return m_bpp; }
    const FmtInfo& Info() const { return m_info; }

private:
    static DWORD Pack(int v, DWORD mask) {
        int s = MaskShift(mask), w = 0;
        for (DWORD m = mask >> s; m & 1; m >>= 1) ++w;
        return (static_cast<DWORD>(v) >> (8 - w)) << s;
    }

    FmtInfo m_info;
    int m_w, m_h, m_bpp = 0, m_pitch = 0;
    std::vector<BYTE> m_mem;
};

}  // namespace tessel::test
