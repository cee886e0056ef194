/*
 * Checks drawing through device contexts by writing with one view of the pixels and reading with
 * another: GDI calls on one side, the raw bytes of a DIB or a GuardedSurface on the other. Small
 * owners take a DC on construction and give it back on destruction, so a test declares the bitmap
 * before the DC that uses it. The format tests run once per display format, and the last two tests
 * cover handles whose object is selected, deleted or gone.
 */
#include <gtest/gtest.h>

#include "tests/platform/gfx/GfxTestSupport.h"

using namespace gfxtest;

namespace {

// Creates a DIB section and deletes it at the end of the scope. A selected bitmap can't be
// deleted, so a MemDC on it has to be declared after it: locals are destroyed in reverse order.
struct Dib {
    HBITMAP hbm = nullptr;
    BYTE* bits = nullptr;
    Dib(int w, int h, int bpp, DWORD compression = BI_RGB, DWORD r = 0, DWORD g = 0, DWORD b = 0) {
        BITMAPINFO bi;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = h;
        bi.bmiHeader.biBitCount = static_cast<WORD>(bpp);
        bi.bmiHeader.biCompression = compression;
        // BI_BITFIELDS takes its red, green and blue masks, in this order, from the place of the
        // colour table.
        const DWORD masks[3] = {r, g, b};
        std::memcpy(bi.bmiColors, masks, sizeof(masks));
        void* p = nullptr;
        hbm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<BYTE*>(p);
    }
    ~Dib() { DeleteObject(hbm); }
};

// A memory DC with a bitmap selected; deselects and deletes on the way out.
struct MemDC {
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = nullptr;
    explicit MemDC(HBITMAP bm) { old = SelectObject(hdc, bm); }
    ~MemDC() {
        // Putting the first bitmap back frees the caller's one for DeleteObject.
        SelectObject(hdc, old);
        DeleteDC(hdc);
    }
};

// Holds the surface pointer while the DC is out, so the destructor still has a surface to give it
// back to.
struct SurfaceDC {
    SurfacePtr s;
    HDC hdc = nullptr;
    explicit SurfaceDC(SurfacePtr surface) : s(std::move(surface)) { s->GetDC(&hdc); }
    ~SurfaceDC() { s->ReleaseDC(hdc); }
};

// Rows are padded to four bytes: three 16-bit pixels take 6 bytes and get 8, three 24-bit ones
// take 9 and get 12. With two rows, pixel (1, 0) lies one stride plus one pixel into the memory.
TEST(DibSection, RowsAreBottomUpWithFourByteStride) {
    struct Case { int bpp; DWORD compression; DWORD r, g, b; int stride; DWORD rawGreen; COLORREF readGreen; };
    const Case cases[] = {
        {16, BI_RGB, 0, 0, 0, 8, 0x03E0, RGB(0, 248, 0)},  // 5-5-5 by default
        {16, BI_BITFIELDS, 0xF800, 0x07E0, 0x001F, 8, 0x07E0, RGB(0, 252, 0)},
        {24, BI_RGB, 0, 0, 0, 12, 0x00FF00, RGB(0, 255, 0)},
        {32, BI_BITFIELDS, 0xFF0000, 0x00FF00, 0x0000FF, 12, 0x00FF00, RGB(0, 255, 0)},
    };
    for (const Case& c : cases) {
        Dib dib(3, 2, c.bpp, c.compression, c.r, c.g, c.b);
        ASSERT_NE(dib.hbm, nullptr) << c.bpp;
        DIBSECTION ds;
        ASSERT_EQ(GetObject(dib.hbm, sizeof(ds), &ds), static_cast<int>(sizeof(DIBSECTION)));
        EXPECT_EQ(ds.dsBm.bmWidthBytes, c.stride);
        EXPECT_EQ(ds.dsBm.bmBits, dib.bits);
        EXPECT_EQ(ds.dsBmih.biHeight, 2);
        MemDC dc(dib.hbm);
        EXPECT_TRUE(SetPixelV(dc.hdc, 1, 0, RGB(0, 255, 0)));
        // Row 0 is the last row in memory.
        EXPECT_EQ(ReadRaw(dib.bits + c.stride + c.bpp / 8, c.bpp / 8), c.rawGreen) << c.bpp;
        // Channels come back with zero low bits: five set bits give 31 * 8 = 248, six give 63 * 4
        // = 252.
        EXPECT_EQ(GetPixel(dc.hdc, 1, 0), c.readGreen);
    }
}

// In turn: no width, no height, 8 bits per pixel, masks that do not fit 16 bits, a compression
// that is neither BI_RGB nor BI_BITFIELDS, and a huge width.
TEST(DibSection, BadHeadersMakeNoBitmap) {
    struct Case { LONG w, h; WORD bpp; DWORD compression; DWORD r, g, b; };
    const Case cases[] = {
        {0, 4, 24, BI_RGB, 0, 0, 0}, {4, 0, 24, BI_RGB, 0, 0, 0}, {4, 4, 8, BI_RGB, 0, 0, 0},
        {4, 4, 16, BI_BITFIELDS, 0xFF, 0xFF00, 0xFF0000}, {4, 4, 24, 1, 0, 0, 0}, {100000, 4, 32, BI_RGB, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Dib dib(c.w, c.h, c.bpp, c.compression, c.r, c.g, c.b);
        EXPECT_EQ(dib.hbm, nullptr) << c.w << "x" << c.h << "x" << c.bpp;
        EXPECT_EQ(dib.bits, nullptr);
    }
}

class DcFormats : public ::testing::TestWithParam<DisplayFormat> {};
INSTANTIATE_TEST_SUITE_P(AllFormats, DcFormats, ::testing::ValuesIn(kAllFormats),
                         [](const auto& info) { return std::string(FormatName(info.param)); });

// SetPixel returns the colour as stored. A 3 becomes 0 because five- and six-bit channels drop the
// low three or two bits; the 24- and 32-bit formats give the input back.
TEST_P(DcFormats, SetPixelTruncatesToTheChannelWidth) {
    GuardedSurface s(GetParam(), 3, 1);
    struct Case { COLORREF in; DWORD raw565, raw555, raw24; COLORREF read565, read555; };
    const Case cases[] = {
        {RGB(0, 255, 0), 0x07E0, 0x03E0, 0x00FF00, RGB(0, 252, 0), RGB(0, 248, 0)},
        {RGB(255, 255, 255), 0xFFFF, 0x7FFF, 0xFFFFFF, RGB(248, 252, 248), RGB(248, 248, 248)},
        {RGB(255, 0, 0), 0xF800, 0x7C00, 0xFF0000, RGB(248, 0, 0), RGB(248, 0, 0)},
        {RGB(3, 3, 3), 0x0000, 0x0000, 0x030303, RGB(0, 0, 0), RGB(0, 0, 0)},
    };
    SurfaceDC dc(s.surface);
    for (const Case& c : cases) {
        const bool is565 = GetParam() == DF_RGB565, is555 = GetParam() == DF_RGB555;
        const DWORD raw = is565 ? c.raw565 : is555 ? c.raw555 : c.raw24;
        const COLORREF read = is565 ? c.read565 : is555 ? c.read555 : c.in;
        EXPECT_EQ(SetPixel(dc.hdc, 1, 0, c.in), read);
        EXPECT_EQ(s.Raw(1, 0), raw);
        EXPECT_EQ(GetPixel(dc.hdc, 1, 0), read);
    }
    // On a 3 by 1 surface, x = 3 and y = 1 are the first positions outside.
    EXPECT_EQ(SetPixel(dc.hdc, 3, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc.hdc, -1, 0), CLR_INVALID);
    EXPECT_FALSE(SetPixelV(dc.hdc, 0, 1, 0));
    EXPECT_TRUE(s.GuardsIntact());
}

TEST_P(DcFormats, BitBltIsClippedToBothTargetsAndConvertsFormats) {
    // A 24-bit DIB into a surface of each format, partly off both.
    Dib dib(4, 4, 24);
    MemDC src(dib.hbm);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) SetPixelV(src.hdc, x, y, RGB(8 + 64 * x, 8 + 64 * y, 0x80));
    GuardedSurface s(GetParam(), 5, 5);
    SurfaceDC dst(s.surface);
    struct Case { int x, y, w, h, sx, sy; };
    // The second case puts source row 1 on row 0, the fourth has one source pixel to offer, (3,
    // 3), and the last has extents that must be cut to both bitmaps.
    for (const Case& c : {Case{0, 0, 4, 4, 0, 0}, Case{3, -1, 4, 4, 0, 0}, Case{-2, 2, 9, 9, -1, 1},
                          Case{1, 1, 3, 3, 3, 3}, Case{0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0}}) {
        // Cleared each time, so a pixel left by the previous case can't pass for this one's.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) s.Put(x, y, 0);
        ASSERT_TRUE(BitBlt(dst.hdc, c.x, c.y, c.w, c.h, src.hdc, c.sx, c.sy, SRCCOPY));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                // Maps a destination pixel back to its source: with {-2, 2, 9, 9, -1, 1}, pixel
                // (0, 2) comes from (1, 1).
                const int sx = c.sx + x - c.x, sy = c.sy + y - c.y;
                const bool inside = x >= c.x && y >= c.y && x - c.x < c.w && y - c.y < c.h && sx >= 0 && sy >= 0 &&
                                    sx < 4 && sy < 4;
                const COLORREF want = inside ? s.fmt.ToColor(s.fmt.FromColor(RGB(8 + 64 * sx, 8 + 64 * sy, 0x80))) : 0;
                EXPECT_EQ(s.Color(x, y), want) << c.x << "," << c.y << " at " << x << "," << y;
            }
    }
    EXPECT_TRUE(s.GuardsIntact());
    EXPECT_FALSE(BitBlt(dst.hdc, 0, 0, 1, 1, src.hdc, 0, 0, 0x00EE0086));  // SRCPAINT: not offered
}

TEST_P(DcFormats, CompatibleBitmapKeepsASurfaceExactly) {
    // The text layer's way across a display rebuild: surface -> compatible bitmap -> new surface.
    // The bitmap follows the DC, not the process's display format, which is set to another one.
    struct Restore { ~Restore() { SetDisplayFormat(DF_BGRX32); } } restore;
    // A bitmap made in this other format would lose bits: for RGB565, a pattern green of 4 needs
    // the sixth green bit, which RGB555 lacks.
    SetDisplayFormat(GetParam() == DF_RGB555 ? DF_RGB565 : DF_RGB555);
    GuardedSurface a(GetParam(), 9, 5), b(GetParam(), 9, 5);
    a.FillPattern();
    HDC src = nullptr, dst = nullptr;
    ASSERT_EQ(a.surface->GetDC(&src), DD_OK);
    CBitmap keep;
    ASSERT_TRUE(keep.CreateCompatibleBitmap(src, 9, 5));
    {
        MemDC mem(keep);
        ASSERT_TRUE(BitBlt(mem.hdc, 0, 0, 9, 5, src, 0, 0, SRCCOPY));
        // From here on the bitmap alone carries the picture.
        a.surface->ReleaseDC(src);
        ASSERT_EQ(b.surface->GetDC(&dst), DD_OK);
        ASSERT_TRUE(BitBlt(dst, 0, 0, 9, 5, mem.hdc, 0, 0, SRCCOPY));
        b.surface->ReleaseDC(dst);
    }
    EXPECT_EQ(b.Pixels(), a.Pixels());
    EXPECT_TRUE(b.GuardsIntact());
}

TEST(DeviceContext, HandlesAreCheckedAndSelectedObjectsSurviveDeletion) {
    Dib dib(2, 2, 32);
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ first = SelectObject(hdc, dib.hbm);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(DeleteObject(dib.hbm));  // still selected
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, dib.hbm), nullptr);  // one DC at a time
    EXPECT_TRUE(DeleteDC(other));
    // Returns the bitmap it replaces and releases it, so the Dib destructor can delete it.
    EXPECT_EQ(SelectObject(hdc, first), dib.hbm);
    EXPECT_TRUE(DeleteDC(hdc));
    EXPECT_FALSE(DeleteDC(hdc));
    EXPECT_EQ(GetPixel(hdc, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetTextColor(hdc, 0), CLR_INVALID);
    EXPECT_EQ(SetBkMode(hdc, TRANSPARENT), 0);

    HBITMAP gone = CreateCompatibleBitmap(nullptr, 2, 2);
    EXPECT_TRUE(DeleteObject(gone));
    EXPECT_FALSE(DeleteObject(gone));
    // In GDI a null buffer asks a live bitmap for its size, so the 0 comes from the dead handle.
    EXPECT_EQ(GetObject(gone, sizeof(BITMAP), nullptr), 0);
}

TEST(DeviceContext, SurfaceDCDrawsStraightIntoTheSurface) {
    GuardedSurface s(DF_RGB565, 4, 4);
    HDC hdc = nullptr;
    ASSERT_EQ(s.surface->GetDC(&hdc), DD_OK);
    SetPixelV(hdc, 2, 3, RGB(0, 255, 0));
    HDC second = nullptr;
    EXPECT_EQ(s.surface->GetDC(&second), DDERR_SURFACEBUSY);
    EXPECT_EQ(s.surface->ReleaseDC(hdc), DD_OK);
    EXPECT_EQ(s.Raw(2, 3), 0x07E0u);

    // A DC still out when its surface goes is withdrawn with it.
    ASSERT_EQ(s.surface->GetDC(&hdc), DD_OK);
    s.surface.reset();
    EXPECT_EQ(GetPixel(hdc, 0, 0), CLR_INVALID);
}

}  // namespace
