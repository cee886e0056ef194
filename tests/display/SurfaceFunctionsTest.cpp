/*
 * Checks the surface helpers: making, copying and filling surfaces, matching a colour, blitting a
 * moving window, and a few small lookups. The pixel tests draw through a PictureSurface, whose
 * surface writes straight into a TestPicture's memory, so results are read back as raw pixel
 * values and stray writes show in the guard bytes. Tests that expect message boxes create a
 * MessageBoxRecorder before the call and then read the texts it gathered.
 */
#include <gtest/gtest.h>

#include "display/Surfaces.h"
#include "platform/gfx/SurfaceFormat.h"
#include "tests/display/SurfaceFixture.h"
#include "tests/support/MessageBoxRecorder.h"

using namespace tessel::test;

// A width or height of 0 takes the screen's 640 or 480: 0 x 200 becomes 640 x 200, and 300 x 0
// becomes 300 x 480.
TEST(Surfaces, CreateOffscreenSizesAndSlot) {
    SurfacePtr s;
    struct Case { int w, h, cx, cy; } cases[] = {{0, 200, 640, 200}, {300, 0, 300, 480}, {0, 0, 640, 480}};
    for (const auto& c : cases) {
        // Holding the old surface keeps its address in use, so a different pointer afterwards
        // proves that a new surface was made.
        SurfacePtr old = s;
        ASSERT_EQ(CreateOffscreenSurface(&s, c.w, c.h), DD_OK);
        SIZE sz;
        GetSurfaceSize(&sz, s);
        EXPECT_EQ(sz.cx, c.cx);
        EXPECT_EQ(sz.cy, c.cy);
        EXPECT_NE(s, old);
    }
    // A failed creation leaves the slot null and says so twice.
    MessageBoxRecorder boxes;
    // The slot holds the last reference, since the loop's copy is gone. A weak pointer adds none,
    // so it shows whether the failed call released the earlier surface.
    std::weak_ptr<CDDSurface> previous = s;
    const HRESULT hr = CreateOffscreenSurface(&s, -5, 10);
    EXPECT_NE(hr, DD_OK);
    EXPECT_EQ(s, nullptr);
    EXPECT_TRUE(previous.expired());
    // This has to stop the test on failure, because the lines below index both texts.
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[0],
              "\x83\x49\x83\x74\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x83\x54\x81\x5b\x83\x74\x83\x46\x83\x58"
              "\x82\xcc\x8d\xec\x90\xac\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd");
    // The second box names the error: a size no surface can have is an invalid parameter.
    EXPECT_EQ(hr, DDERR_INVALIDPARAMS);
    EXPECT_EQ(boxes.texts()[1], "DDERR_INVALIDPARAMS");
}

TEST(Surfaces, ShowDDErrorNames) {
    MessageBoxRecorder boxes;
    ShowDDError(DD_OK);
    // A success code and a number that is no known error both open no box.
    ShowDDError(12345);
    EXPECT_TRUE(boxes.texts().empty());
    ShowDDError(DDERR_INVALIDRECT);
    ShowDDError(DDERR_NOMIPMAPHW);
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[0], "DDERR_INVALIDRECT");
    EXPECT_EQ(boxes.texts()[1], "DDERR_NOMIPMAPHW");
}

TEST(Surfaces, DuplicateCopyAndFill) {
    for (Fmt f : kAllFormats) {
        SCOPED_TRACE(InfoOf(f).name);
        PictureSurface src(f, 9, 4);
        FillSurface(src.surface, RGB(255, 0, 0));
        // (8, 3) is the last pixel of the 9 x 4 picture, so the fill must have reached the far
        // corner.
        EXPECT_EQ(src.pic.Raw(8, 3), src.pic.FromRGB(255, 0, 0));
        EXPECT_TRUE(src.pic.GuardsIntact());
        SurfacePtr dup;
        DuplicateSurface(&dup, src.surface);
        ASSERT_TRUE(dup);
        EXPECT_EQ(dup->Width(), 9);
        // With CLR_INVALID the match gives the raw value already at the top left, which shows that
        // the copy took the pixels and not just the size.
        EXPECT_EQ(SurfaceColorMatch(dup, CLR_INVALID), src.pic.FromRGB(255, 0, 0));
    }
}

TEST(Surfaces, ColorMatchRestoresTheTopLeftPixel) {
    struct Case { Fmt f; DWORD green; } cases[] = {
        {Fmt::R565, 0x07E0}, {Fmt::R555, 0x03E0}, {Fmt::BGR24, 0x00FF00}, {Fmt::BGRX32, 0x00FF00}};
    for (const auto& c : cases) {
        PictureSurface ps(c.f, 3, 2);
        // The start colour is not black in any of the formats (in 5-6-5 it is 0x0883), so a pixel
        // left cleared or left green would be noticed.
        ps.pic.SetRaw(0, 0, ps.pic.FromRGB(8, 16, 24));
        const DWORD before = ps.pic.Raw(0, 0);
        // The mask drops the top byte of a 32-bit pixel, which holds no colour.
        EXPECT_EQ(SurfaceColorMatch(ps.surface, RGB(0, 255, 0)) & 0xFFFFFF, c.green) << InfoOf(c.f).name;
        EXPECT_EQ(ps.pic.Raw(0, 0), before) << InfoOf(c.f).name;
        EXPECT_TRUE(ps.pic.GuardsIntact());
    }
}

TEST(Surfaces, MoveBlitWindow) {
    UseDisplayFormat(Fmt::BGRX32);
    PictureSurface src(Fmt::BGRX32, 200, 10);
    // Each value names its source position: x stays below 200, so x + 1000 * y is different for
    // every pixel.
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 10; ++y) src.pic.SetRaw(x, y, static_cast<DWORD>(x + 1000 * y));
    PictureSurface dst(Fmt::BGRX32, 20, 5);
    // progress, total, x0, y0, x1, y1 -> expected top-left in the source
    struct Case { float p; int total, x0, y0, x1, y1, ex, ey; } cases[] = {
        {0.0f, 10, 7, 2, 100, 5, 7, 2},
        {1.0f, 1, 0, 0, 100, 5, 100, 5},
        {200.0f, 400, 0, 0, 100, 0, 50, 0},
        {2.9f, 3, 0, 0, 10, 0, 6, 0},  // progress truncated to 2, offset trunc(10 / 3 * 2) = 6
        {2.0f, 3, 10, 5, 0, 0, 4, 2},  // trunc(-10 / 3 * 2) = -6 and trunc(-5 / 3 * 2) = -3: toward zero
        {49.0f, 49, 0, 0, 1, 0, 1, 0},  // at n = total exactly the target
        {5.0f, 0, 7, 2, 100, 5, 7, 2},  // a total of 0 stays at the start
        {500.0f, 400, 0, 0, 100, 0, 125, 0},  // the progress is not capped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p << " of " << c.total);
        ASSERT_EQ(MoveBlit(dst.surface, src.surface, c.x0, c.y0, c.x1, c.y1, c.p, c.total), DD_OK);
        EXPECT_EQ(dst.pic.Raw(0, 0), static_cast<DWORD>(c.ex + 1000 * c.ey));
        // The opposite corner shows that the whole 20 x 5 window was copied one to one from the
        // same offset.
        EXPECT_EQ(dst.pic.Raw(19, 4), static_cast<DWORD>(c.ex + 19 + 1000 * (c.ey + 4)));
    }
    // At n = total the window reaches the target for every distance and total.
    for (int total = 1; total <= 120; ++total) {
        // A quotient such as 1 / 49 multiplied back by 49 can land just under 1 and be truncated
        // to 0, so every pair is tried.
        for (int dx = 0; dx <= 120; ++dx) {
            ASSERT_EQ(MoveBlit(dst.surface, src.surface, 0, 0, dx, 5, static_cast<float>(total), total), DD_OK);
            ASSERT_EQ(dst.pic.Raw(0, 0), static_cast<DWORD>(dx + 5000)) << dx << " at " << total;
        }
    }
}

TEST(Surfaces, SmallHelpers) {
    EXPECT_EQ(ColorKeyBySlot(1), &g_ckGreen);
    EXPECT_EQ(ColorKeyBySlot(3), &g_ckWhite);
    EXPECT_EQ(ColorKeyBySlot(0), nullptr);
    EXPECT_EQ(ColorKeyBySlot(4), nullptr);
    DDBLTFX fx;
    // A value other than the one asked for, so that InitBltFx has to overwrite it.
    fx.dwFillColor = 9;
    EXPECT_EQ(InitBltFx(&fx, 0x1234), &fx);
    EXPECT_EQ(fx.dwFillColor, 0x1234u);

    ClipperPtr clip;
    RECT rc{0, 0, 640, 480};
    ASSERT_EQ(SetSurfaceClipRect(&clip, &rc), DD_OK);
    RECT got;
    ASSERT_EQ(clip->GetClipRect(&got), DD_OK);
    EXPECT_EQ(got, rc);
}
