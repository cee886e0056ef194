/*
 * Checks surfaces by their effect on memory: a test prepares pixels with Put or FillPattern, calls
 * the surface, then compares Raw or Pixels with a result computed pixel by pixel, and often ends
 * with GuardsIntact. Refused calls are checked by their error code. The later tests let
 * CreateSurface supply the memory, for primaries, back buffers and lost surfaces. The display
 * format and the primary display's callbacks are shared by the whole process, so a test that
 * changes them puts them back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/gfx/GfxTestSupport.h"

using namespace gfxtest;

namespace {

class SurfaceFormats : public ::testing::TestWithParam<DisplayFormat> {};

INSTANTIATE_TEST_SUITE_P(AllFormats, SurfaceFormats, ::testing::ValuesIn(kAllFormats),
                         [](const auto& info) { return std::string(FormatName(info.param)); });

// The surface must report the pitch it was given rather than one derived from the width: for seven
// 16-bit pixels that is 14 + 6 = 20.
TEST_P(SurfaceFormats, DescriptionReportsSizePitchAndMasks) {
    GuardedSurface s(GetParam(), 7, 3);
    DDSURFACEDESC2 d;
    ASSERT_EQ(s.surface->GetSurfaceDesc(&d), DD_OK);
    EXPECT_EQ(d.dwWidth, 7u);
    EXPECT_EQ(d.dwHeight, 3u);
    EXPECT_EQ(d.lPitch, s.pitch);
    EXPECT_EQ(d.ddpfPixelFormat.dwRGBBitCount, static_cast<DWORD>(s.fmt.bitCount));
    EXPECT_EQ(d.ddpfPixelFormat.dwRBitMask, s.fmt.rMask);
    EXPECT_EQ(d.ddpfPixelFormat.dwGBitMask, s.fmt.gMask);
    EXPECT_EQ(d.ddpfPixelFormat.dwBBitMask, s.fmt.bMask);

    RECT r{2, 1, 4, 3};
    ASSERT_EQ(s.surface->Lock(&r, &d, DDLOCK_WAIT), DD_OK);
    // Locking a rectangle returns the address of its top-left pixel, here one row and two pixels
    // in: 20 + 4 = 24 bytes for the 16-bit formats.
    EXPECT_EQ(d.lpSurface, s.At(2, 1));
    EXPECT_EQ(s.surface->Unlock(), DD_OK);
    // One Unlock ends the lock, so a second has nothing left to end.
    EXPECT_EQ(s.surface->Unlock(), DDERR_NOTLOCKED);
}

TEST_P(SurfaceFormats, BltFastCopiesRowsAndHonoursTheSourceKey) {
    GuardedSurface src(GetParam(), 5, 4), dst(GetParam(), 8, 6);
    src.FillPattern();
    // FillPattern writes no 0, so this is the one pixel the key can match. It is the top-left
    // pixel of part and lands on (2, 3).
    src.Put(1, 1, 0);  // key colour: black
    RECT part{1, 1, 4, 3};
    ASSERT_EQ(dst.surface->BltFast(2, 3, src.surface, &part, DDBLTFAST_WAIT), DD_OK);
    // Without the key flag the black pixel is copied like the others.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(dst.Raw(2 + x, 3 + y), src.Raw(1 + x, 1 + y));
    // The 3 by 2 copy covers x 2 to 4, so x = 1 and x = 5 are its neighbours and must stay 0.
    EXPECT_EQ(dst.Raw(1, 3), 0u);
    EXPECT_EQ(dst.Raw(5, 3), 0u);

    // Keyed: the black source pixel leaves the destination as it was.
    const DWORD marker = dst.fmt.FromColor(RGB(255, 255, 255));
    dst.Put(2, 3, marker);
    DDCOLORKEY key{0, 0};
    // The key belongs to the source surface. Asking for a keyed blit before one is set is an
    // error, not an opaque copy; the marker must outlive this call too.
    EXPECT_EQ(dst.surface->BltFast(2, 3, src.surface, &part, DDBLTFAST_SRCCOLORKEY), DDERR_NOCOLORKEY);
    ASSERT_EQ(src.surface->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    ASSERT_EQ(dst.surface->BltFast(2, 3, src.surface, &part, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(dst.Raw(2, 3), marker);
    EXPECT_EQ(dst.Raw(3, 3), src.Raw(2, 1));
    EXPECT_TRUE(dst.GuardsIntact());
    EXPECT_TRUE(src.GuardsIntact());
}

TEST_P(SurfaceFormats, KeyedBltSkipsOnlyPixelsEqualToTheKey) {
    // 13 pixels: whole 16-byte blocks and a tail in every format.
    constexpr int kW = 13;
    // 13 pixels take 26, 39 or 52 bytes, that is 16 + 10, 32 + 7 or 48 + 4, so both a block loop
    // and its remainder get work.
    GuardedSurface src(GetParam(), kW, 1), dst(GetParam(), kW, 1);
    const DWORD green = src.fmt.FromColor(RGB(0, 255, 0));
    // Differs from the key in blue alone: in RGB565 it is 0x07E2 against 0x07E0. A comparison of
    // only part of the pixel would skip it by mistake.
    const DWORD nearGreen = src.fmt.FromColor(RGB(0, 255, 0x10));
    const DWORD white = dst.fmt.FromColor(RGB(255, 255, 255));
    // Repeated over 13 pixels, this puts keyed pixels side by side at x = 3 and 4 and makes the
    // last one, x = 12, keyed as well.
    const DWORD row[4] = {green, nearGreen, 0, green};
    std::vector<DWORD> want;
    for (int x = 0; x < kW; ++x) {
        src.Put(x, 0, row[x % 4]);
        dst.Put(x, 0, white);
        want.push_back(row[x % 4] == green ? white : row[x % 4]);
    }
    // The high value is 0, below the low one, and yet green is skipped and the 0 pixels are
    // copied: the low value alone is compared.
    DDCOLORKEY key{green, 0};
    ASSERT_EQ(src.surface->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    ASSERT_EQ(dst.surface->Blt(nullptr, src.surface, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(dst.Pixels(), want);

    // Removing the key makes the same blit opaque.
    ASSERT_EQ(src.surface->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
    // A null key removes the old one, so the keyed form is refused again as if none had been set.
    EXPECT_EQ(dst.surface->Blt(nullptr, src.surface, nullptr, DDBLT_KEYSRC, nullptr), DDERR_NOCOLORKEY);
    ASSERT_EQ(dst.surface->Blt(nullptr, src.surface, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(dst.Pixels(), src.Pixels());
    EXPECT_TRUE(dst.GuardsIntact());
}

TEST_P(SurfaceFormats, StretchIsNearestNeighbour) {
    GuardedSurface src(GetParam(), 4, 2), big(GetParam(), 8, 4), small(GetParam(), 2, 1);
    src.FillPattern();
    ASSERT_EQ(big.surface->Blt(nullptr, src.surface, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // Twice the size: each source pixel fills a 2 by 2 block.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(big.Raw(x, y), src.Raw(x / 2, y / 2)) << x << "," << y;
    ASSERT_EQ(small.surface->Blt(nullptr, src.surface, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // Half the size picks pixels and does not average them: x = 1 reads source x = 1 * 4 / 2 = 2,
    // and the single row reads source row 0.
    EXPECT_EQ(small.Raw(0, 0), src.Raw(0, 0));
    EXPECT_EQ(small.Raw(1, 0), src.Raw(2, 0));
    EXPECT_TRUE(big.GuardsIntact());
    EXPECT_TRUE(small.GuardsIntact());
}

// Clipping must not change the scale: a pixel that survives shows what it would have shown without
// the clipper. The model surface is built that way and compared as a whole, so pixels drawn
// outside the clip show up too.
TEST_P(SurfaceFormats, ClipperClipsTheDestinationAndCropsTheSource) {
    GuardedSurface src(GetParam(), 4, 4), dst(GetParam(), 10, 10), model(GetParam(), 10, 10);
    src.FillPattern();
    ClipperPtr clipper;
    ASSERT_EQ(CreateClipper(0, &clipper), DD_OK);
    RECT clip{3, 2, 20, 5};  // reaches past the surface: the surface still bounds the blit
    ASSERT_EQ(clipper->SetClipRect(&clip), DD_OK);
    ASSERT_EQ(dst.surface->SetClipper(clipper), DD_OK);

    struct Case { RECT dest; };
    // The three destinations give scales of 1, 4 and 2. For the second, pixel (3, 2) reads source
    // x = (3 + 4) * 4 / 16 = 1 and y = (2 + 4) * 4 / 16 = 1.
    for (const Case& c : {Case{{1, 1, 5, 5}}, Case{{-4, -4, 12, 12}}, Case{{8, 0, 16, 8}}}) {
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) { dst.Put(x, y, 0); model.Put(x, y, 0); }
        // The unclipped result, drawn pixel by pixel where it falls inside clip and surface.
        const int dw = c.dest.right - c.dest.left, dh = c.dest.bottom - c.dest.top;
        // The bounds are the clip rectangle cut to the 10 by 10 surface: x from 3 to 10, y from 2
        // to 5, ends excluded.
        for (int y = c.dest.top; y < c.dest.bottom; ++y)
            for (int x = c.dest.left; x < c.dest.right; ++x)
                if (x >= 3 && x < 10 && y >= 2 && y < 5)
                    model.Put(x, y, src.Raw((x - c.dest.left) * 4 / dw, (y - c.dest.top) * 4 / dh));
        ASSERT_EQ(dst.surface->Blt(&c.dest, src.surface, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        EXPECT_EQ(dst.Pixels(), model.Pixels()) << c.dest.left << "," << c.dest.top;
    }
    EXPECT_TRUE(dst.GuardsIntact());

    // Detached, or attached without a clip list, the same partly outside rectangle is refused;
    // bound to a window, it is clipped to the surface.
    RECT outside{8, 0, 16, 8};
    ClipperPtr bare;
    ASSERT_EQ(CreateClipper(0, &bare), DD_OK);
    // The null pointer detaches the clipper. The bare one comes last and so stays attached for the
    // window case below.
    for (const ClipperPtr& c : {ClipperPtr(), bare}) {
        ASSERT_EQ(dst.surface->SetClipper(c), DD_OK);
        EXPECT_EQ(dst.surface->Blt(&outside, src.surface, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    }
    // No new SetClipper is needed: the surface sees the change in the clipper it already holds.
    ASSERT_EQ(bare->SetHWnd(0, 1), DD_OK);
    EXPECT_EQ(dst.surface->Blt(&outside, src.surface, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // The rectangle starts at x = 8 and doubles the source, so x = 9 reads (9 - 8) * 4 / 8 = 0.
    EXPECT_EQ(dst.Raw(9, 0), src.Raw(0, 0));
    EXPECT_TRUE(dst.GuardsIntact());
}

TEST_P(SurfaceFormats, ColorFillWritesTheRawValueInsideTheRectangle) {
    GuardedSurface s(GetParam(), 6, 4);
    DDBLTFX fx;
    // The fill value is a raw pixel in the surface's own format, not a COLORREF, hence the
    // conversion first.
    fx.dwFillColor = s.fmt.FromColor(RGB(255, 0, 0));
    RECT r{1, 1, 5, 3};
    ASSERT_EQ(s.surface->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(s.Raw(x, y), (x >= 1 && x < 5 && y >= 1 && y < 3) ? fx.dwFillColor : 0u);
    // A whole-surface fill; the X byte of a 32-bit pixel stays 0 whatever the value carries.
    fx.dwFillColor = 0xFFFFFFFF;
    // A null rectangle means the whole surface. Only the bits in ColorMask() are stored, although
    // the value has all 32 set.
    ASSERT_EQ(s.surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    EXPECT_EQ(s.Raw(0, 0), s.fmt.ColorMask());
    EXPECT_EQ(s.Color(5, 3), s.fmt.ToColor(s.fmt.ColorMask()));
    EXPECT_TRUE(s.GuardsIntact());
}

// A bad rectangle is refused as a whole, not clipped, since no clipper is attached. The pixels are
// compared at the end, so a blit that draws a part before failing is caught.
TEST_P(SurfaceFormats, OutOfRangeRectanglesAreRejectedWithoutTouchingMemory) {
    GuardedSurface src(GetParam(), 4, 4), dst(GetParam(), 6, 6);
    src.FillPattern();
    const auto before = dst.Pixels();
    DDBLTFX fx;
    // Fills with a value other than 0, so a stray fill would differ from the cleared pixels.
    fx.dwFillColor = dst.fmt.ColorMask();
    struct Case { RECT dest; RECT src; };
    const Case cases[] = {
        {{-1, 0, 3, 4}, {0, 0, 4, 4}},   // left of the destination
        {{3, 3, 7, 7}, {0, 0, 4, 4}},    // past its bottom-right
        {{4, 0, 2, 4}, {0, 0, 4, 4}},    // inverted
        {{0, 0, 4, 4}, {1, 1, 5, 5}},    // source past its edge
        {{0, 0, 4, 4}, {-1, 0, 3, 4}},   // source before its edge
        {{0, 0, 4, 4}, {3, 0, 1, 4}},    // source inverted
        {{0x7FFFFFF0, 0, 0x7FFFFFFF, 4}, {0, 0, 4, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dst.surface->Blt(&c.dest, src.surface, &c.src, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
        // BltFast gets only the corner and takes its size from the source rectangle. A left of -1
        // arrives as 0xFFFFFFFF, and the inverted destination fails here because 4 + 4 exceeds the
        // width of 6.
        EXPECT_EQ(dst.surface->BltFast(static_cast<DWORD>(c.dest.left), static_cast<DWORD>(c.dest.top), src.surface,
                                       &c.src, DDBLTFAST_WAIT),
                  DDERR_INVALIDRECT);
    }
    RECT badFill{5, 5, 7, 7};
    EXPECT_EQ(dst.surface->Blt(&badFill, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_INVALIDRECT);
    // One pixel wider than the surface: Lock must check its rectangle as blits do, or it would
    // hand out memory past the row.
    RECT badLock{0, 0, 7, 1};
    DDSURFACEDESC2 d;
    EXPECT_EQ(dst.surface->Lock(&badLock, &d, DDLOCK_WAIT), DDERR_INVALIDRECT);
    EXPECT_EQ(dst.Pixels(), before);
    EXPECT_TRUE(dst.GuardsIntact());
}

TEST_P(SurfaceFormats, OverlappingBlitWithinOneSurfaceReadsTheOriginalPixels) {
    GuardedSurface s(GetParam(), 6, 6), model(GetParam(), 6, 6);
    s.FillPattern();
    model.FillPattern();
    RECT from{0, 0, 4, 4};
    // Source and destination share the square from (1, 1) to (4, 4). A plain top-down copy would
    // overwrite (1, 1) before reading it for (2, 2), so model keeps the untouched pattern to
    // compare with.
    ASSERT_EQ(s.surface->BltFast(1, 1, s.surface, &from, DDBLTFAST_WAIT), DD_OK);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(s.Raw(x + 1, y + 1), model.Raw(x, y));
    // Stretched onto itself: every pixel comes from the picture as it was before the blit.
    const auto snapshot = s.Pixels();
    RECT quarter{0, 0, 3, 3};
    // The 3 by 3 corner grows to 6 by 6 over itself. The snapshot is a flat list of 6-pixel rows,
    // so destination (5, 3) expects index 1 * 6 + 2 = 8.
    ASSERT_EQ(s.surface->Blt(nullptr, s.surface, &quarter, DDBLT_WAIT, nullptr), DD_OK);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(s.Raw(x, y), snapshot[(y / 2) * 6 + x / 2]);
    EXPECT_TRUE(s.GuardsIntact());
}

// A lock and a DC exclude each other, and a locked surface can be neither the source nor the
// destination of a blit.
TEST(Surface, BusySurfacesRefuseBlitsAndDCs) {
    GuardedSurface a(DF_BGRX32, 4, 4), b(DF_BGRX32, 4, 4);
    DDSURFACEDESC2 d;
    ASSERT_EQ(a.surface->Lock(nullptr, &d, DDLOCK_WAIT), DD_OK);
    EXPECT_EQ(b.surface->Blt(nullptr, a.surface, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(a.surface->BltFast(0, 0, b.surface, nullptr, 0), DDERR_SURFACEBUSY);
    HDC hdc = nullptr;
    EXPECT_EQ(a.surface->GetDC(&hdc), DDERR_SURFACEBUSY);
    // A refused GetDC leaves no handle behind.
    EXPECT_EQ(hdc, nullptr);
    ASSERT_EQ(a.surface->Unlock(), DD_OK);
    ASSERT_EQ(a.surface->GetDC(&hdc), DD_OK);
    EXPECT_EQ(a.surface->Lock(nullptr, &d, 0), DDERR_SURFACEBUSY);
    // A DC can be given back only to the surface it came from. The refusal leaves it valid, so the
    // right surface still accepts it.
    EXPECT_EQ(b.surface->ReleaseDC(hdc), DDERR_INVALIDPARAMS);
    EXPECT_EQ(a.surface->ReleaseDC(hdc), DD_OK);
    EXPECT_EQ(GetPixel(hdc, 0, 0), CLR_INVALID);  // the released DC is gone
}

// With no pixel format in the description, the surface takes the current display format. Restore
// sets that back on any way out, a failed ASSERT included, because other tests count on DF_BGRX32.
TEST(Surface, CreationTakesTheDisplayFormatAndRefusesBadDescriptions) {
    struct Restore { ~Restore() { SetDisplayFormat(DF_BGRX32); } } restore;
    SurfacePtr s;
    DDSURFACEDESC2 d;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    d.dwWidth = 3;
    d.dwHeight = 2;
    EXPECT_EQ(GetDisplayFormat(), DF_BGRX32);
    for (DisplayFormat f : kAllFormats) {
        SetDisplayFormat(f);
        ASSERT_EQ(CreateSurface(&d, &s), DD_OK);
        EXPECT_EQ(s->Format(), FormatOf(f));
        // Width 3 makes this count: 6 bytes in the 16-bit formats and 9 in the 24-bit one both
        // need padding to a multiple of 4.
        EXPECT_EQ(s->Pitch() % 4, 0);
    }
    d.dwWidth = 0;
    EXPECT_EQ(CreateSurface(&d, &s), DDERR_INVALIDPARAMS);
    EXPECT_EQ(s, nullptr);  // the slot was emptied first
    d.dwWidth = 100000;
    EXPECT_EQ(CreateSurface(&d, &s), DDERR_INVALIDPARAMS);
    d.dwWidth = 3;
    // From here the description carries its own format, which is checked instead of falling back
    // to the display's.
    d.dwFlags |= DDSD_PIXELFORMAT;
    d.ddpfPixelFormat.dwRGBBitCount = 8;
    EXPECT_EQ(CreateSurface(&d, &s), DDERR_INVALIDPIXELFORMAT);
    d.ddpfPixelFormat = DDPIXELFORMAT{};
    d.ddpfPixelFormat.dwRGBBitCount = 16;
    // A valid depth is not enough: these are the 5-6-5 masks with red and blue exchanged, and that
    // order is refused.
    d.ddpfPixelFormat.dwRBitMask = 0x001F;
    d.ddpfPixelFormat.dwGBitMask = 0x07E0;
    d.ddpfPixelFormat.dwBBitMask = 0xF800;
    EXPECT_EQ(CreateSurface(&d, &s), DDERR_INVALIDPIXELFORMAT);

    DDSURFACEDESC2 primary;
    primary.dwFlags = DDSD_CAPS;
    primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    ASSERT_EQ(CreateSurface(&primary, &s), DD_OK);
    // The description gives no size, so the primary gets the default one.
    EXPECT_EQ(s->Width(), 640);
    EXPECT_EQ(s->Height(), 480);
}

// Draws into the back buffer, flips, and expects the value in the primary. The 4-byte read relies
// on the 32-bit display format being current.
TEST(Surface, FlippingPrimaryExchangesPixelsWithItsBackBuffer) {
    DDSURFACEDESC2 d;
    d.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    d.dwBackBufferCount = 1;
    SurfacePtr primary, back;
    ASSERT_EQ(CreateSurface(&d, &primary), DD_OK);
    DDSCAPS2 caps;
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
    ASSERT_NE(back, nullptr);
    DDBLTFX fx;
    fx.dwFillColor = 0x123456;
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    ASSERT_EQ(primary->Flip(), DD_OK);
    DDSURFACEDESC2 lock;
    ASSERT_EQ(primary->Lock(nullptr, &lock, DDLOCK_WAIT), DD_OK);
    DWORD px;
    std::memcpy(&px, lock.lpSurface, 4);
    EXPECT_EQ(px, 0x123456u);
    // The primary is still locked, and exchanging pixels under a pointer the caller holds is
    // refused.
    EXPECT_EQ(primary->Flip(), DDERR_SURFACEBUSY);
    primary->Unlock();
    // The chain goes one way: the back buffer can't flip and has no back buffer of its own.
    EXPECT_EQ(back->Flip(), DDERR_NOTFLIPPABLE);
    SurfacePtr none;
    EXPECT_EQ(back->GetAttachedSurface(&caps, &none), DDERR_NOTFOUND);
}

// Surface blits copy raw pixels and do not convert, even at equal size. Conversion is what BitBlt
// between DCs does.
TEST(Surface, BlitBetweenFormatsIsRefused) {
    GuardedSurface a(DF_RGB565, 2, 2), b(DF_BGRX32, 2, 2);
    EXPECT_EQ(b.surface->Blt(nullptr, a.surface, nullptr, 0, nullptr), DDERR_INVALIDPIXELFORMAT);
    EXPECT_EQ(b.surface->BltFast(0, 0, a.surface, nullptr, 0), DDERR_INVALIDPIXELFORMAT);
}

// A lost surface refuses every use until Restore gives its memory back, blank; a primary loses
// and gets back its back buffer with it.
TEST(Surface, LostSurfaceRefusesUseUntilRestoredBlank) {
    GuardedSurface a(DF_BGRX32, 4, 3), b(DF_BGRX32, 4, 3);
    a.Put(1, 1, 0x00ABCDEF);
    EXPECT_EQ(a.surface->IsLost(), DD_OK);
    a.surface->MarkLost();
    EXPECT_EQ(a.surface->IsLost(), DDERR_SURFACELOST);
    DDSURFACEDESC2 lock;
    EXPECT_EQ(a.surface->Lock(nullptr, &lock, DDLOCK_WAIT), DDERR_SURFACELOST);
    // One lost surface is enough to refuse a blit, whichever side it is on.
    EXPECT_EQ(b.surface->BltFast(0, 0, a.surface, nullptr, 0), DDERR_SURFACELOST);
    EXPECT_EQ(a.surface->BltFast(0, 0, b.surface, nullptr, 0), DDERR_SURFACELOST);
    EXPECT_EQ(b.surface->Blt(nullptr, a.surface, nullptr, 0, nullptr), DDERR_SURFACELOST);
    HDC hdc = nullptr;
    EXPECT_EQ(a.surface->GetDC(&hdc), DDERR_SURFACELOST);
    DDSURFACEDESC2 desc;
    EXPECT_EQ(a.surface->GetSurfaceDesc(&desc), DD_OK);  // its description stays readable

    EXPECT_EQ(a.surface->Restore(), DD_OK);
    EXPECT_EQ(a.surface->IsLost(), DD_OK);
    // Restoring does not bring back the value put there before the loss.
    EXPECT_EQ(a.Raw(1, 1), 0u);
    // Byte 16 is the first padding byte of row 0, so the memory has to be cleared row by row, not
    // as pitch times height.
    EXPECT_EQ(a.mem[static_cast<size_t>(a.width * 4)], kGuard);  // the row padding is not the surface's
    EXPECT_EQ(a.surface->Lock(nullptr, &lock, DDLOCK_WAIT), DD_OK);
    a.surface->Unlock();

    DDSURFACEDESC2 d;
    d.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT | DDSD_WIDTH | DDSD_HEIGHT;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    d.dwBackBufferCount = 1;
    d.dwWidth = 320;
    d.dwHeight = 200;
    SurfacePtr primary, back;
    ASSERT_EQ(CreateSurface(&d, &primary), DD_OK);
    EXPECT_EQ(primary->Width(), 320);  // a primary of a given size
    DDSCAPS2 caps;
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
    EXPECT_EQ(back->Height(), 200);
    primary->MarkLost();
    // Only the primary was marked; its back buffer follows it here and again on Restore.
    EXPECT_EQ(back->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(primary->Flip(), DDERR_SURFACELOST);
    EXPECT_EQ(primary->Restore(), DD_OK);
    EXPECT_EQ(back->IsLost(), DD_OK);
    EXPECT_EQ(primary->Flip(), DD_OK);
}

}  // namespace

namespace {

// A test marks a surface lost: everything that touches its pixels says so until it is restored.
TEST(SurfaceLost, EveryAccessReportsItUntilRestored) {
    // Only a is marked lost, so the refusals with b as the destination come from the source.
    GuardedSurface a(DF_BGRX32, 4, 4), b(DF_BGRX32, 4, 4);
    a.surface->SimulateLost();
    EXPECT_EQ(a.surface->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(a.surface->Blt(nullptr, b.surface, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(b.surface->Blt(nullptr, a.surface, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(b.surface->BltFast(0, 0, a.surface, nullptr, DDBLTFAST_WAIT), DDERR_SURFACELOST);
    DDSURFACEDESC2 d;
    EXPECT_EQ(a.surface->Lock(nullptr, &d, DDLOCK_WAIT), DDERR_SURFACELOST);
    HDC dc = nullptr;
    EXPECT_EQ(a.surface->GetDC(&dc), DDERR_SURFACELOST);
    EXPECT_EQ(a.surface->Restore(), DD_OK);
    EXPECT_EQ(a.surface->IsLost(), DD_OK);
    EXPECT_EQ(b.surface->BltFast(0, 0, a.surface, nullptr, DDBLTFAST_WAIT), DD_OK);
}

TEST(CooperativeLevel, ReportsWhatTheTestSetForTheGivenNumberOfCalls) {
    CDirectDraw dd;
    EXPECT_EQ(dd.TestCooperativeLevel(), DD_OK);
    // The count goes down with each call, so two calls report the error and the third is back to
    // DD_OK.
    dd.SimulateCooperativeLevel(DDERR_WRONGMODE, 2);
    EXPECT_EQ(dd.TestCooperativeLevel(), DDERR_WRONGMODE);
    EXPECT_EQ(dd.TestCooperativeLevel(), DDERR_WRONGMODE);
    EXPECT_EQ(dd.TestCooperativeLevel(), DD_OK);
}

// One call of the show callback. The surface pointer is kept for comparison only and owns nothing.
struct ShownPart {
    const CDDSurface* surface;
    RECT rect;
};

// Blits onto a primary are shown; a window-bound clipper makes destinations screen coordinates.
TEST(PrimarySurface, ShowsWhatIsBlittedOntoItInClientCoordinates) {
    std::vector<ShownPart> shown;
    // The first callback gives the client area's origin on the screen, the second records what is
    // shown. It refers to the local vector, so the old display has to be back in place before that
    // goes away.
    PrimaryDisplay old = SetPrimaryDisplay({[] { return POINT{100, 50}; },
                                            [&](const CDDSurface& s, const RECT& r) { shown.push_back({&s, r}); }});
    DDSURFACEDESC2 d;
    d.dwFlags = DDSD_CAPS;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    SurfacePtr primary;
    ASSERT_EQ(CreateSurface(&d, &primary), DD_OK);
    SurfacePtr src;
    // Without DDSD_CAPS the primary bit still in ddsCaps is not looked at, and a plain offscreen
    // surface results.
    d.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = 10;
    d.dwHeight = 10;
    ASSERT_EQ(CreateSurface(&d, &src), DD_OK);

    RECT screen{110, 70, 120, 80};
    ASSERT_EQ(primary->Blt(&screen, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    ASSERT_EQ(shown.size(), 1u);  // without a bound clipper the rectangle is the surface's own
    EXPECT_EQ(shown[0].rect, screen);

    ClipperPtr clipper;
    CreateClipper(0, &clipper);
    clipper->SetHWnd(0, 7);
    primary->SetClipper(clipper);
    ASSERT_EQ(primary->Blt(&screen, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    ASSERT_EQ(shown.size(), 2u);
    // The origin (100, 50) is subtracted from the destination: 110 - 100 = 10 and 70 - 50 = 20.
    EXPECT_EQ(shown[1].rect, (RECT{10, 20, 20, 30}));
    // Partly outside the window: clipped to the client area.
    RECT corner{95, 45, 105, 55};
    ASSERT_EQ(primary->Blt(&corner, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // In client coordinates the rectangle is {-5, -5, 5, 5}, and the part at negative positions is
    // cut off.
    EXPECT_EQ(shown.back().rect, (RECT{0, 0, 5, 5}));

    SurfacePtr flipping;
    // The width and height of 10 are still in d, but without their flags they do not count, so
    // this primary is 640 by 480.
    d.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    d.dwBackBufferCount = 1;
    ASSERT_EQ(CreateSurface(&d, &flipping), DD_OK);
    const size_t before = shown.size();
    ASSERT_EQ(flipping->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    ASSERT_EQ(shown.size(), before + 1);
    // A flip shows the whole primary, and the surface reported is the primary, not the back buffer
    // that was drawn into.
    EXPECT_EQ(shown.back().surface, flipping.get());
    EXPECT_EQ(shown.back().rect, (RECT{0, 0, 640, 480}));
    // Offscreen surfaces are never shown.
    src->Blt(nullptr, primary, &screen, DDBLT_WAIT, nullptr);
    // Here the primary is only read from, and reading it shows nothing.
    EXPECT_EQ(shown.size(), before + 1);
    SetPrimaryDisplay(std::move(old));
}

}  // namespace
