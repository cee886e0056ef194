/*
 * Runs the pixel effects on small surfaces in several pixel formats and compares single pixels or
 * whole pictures with results worked out in the tests. Sources hold a fixed colour, a position
 * pattern or seeded random pixels, so a failure can be repeated. Expected channels go through the
 * format's own conversion, because 16-bit pixels cannot hold every 8-bit value. Sizes are often
 * odd or unequal, to reach partial blocks and the limits of the shared area, and the guards around
 * the destination are checked for stray writes.
 */
#include <gtest/gtest.h>

#include <random>

#include "display/DibImage.h"
#include "display/PixelEffects.h"
#include "tests/display/SurfaceFixture.h"

using namespace tessel::test;

namespace {

// Restores the fast-path flag after a test forces it.
struct MmxFlag {
    // The old value is saved before the global is overwritten; the destructor puts it back even
    // when a failed ASSERT leaves the test early.
    explicit MmxFlag(BYTE v) : saved(g_bMMX) { g_bMMX = v; }
    ~MmxFlag() { g_bMMX = saved; }
    BYTE saved;
};

// An 8-bit channel of a raw pixel as the pixel code reads it.
int Chan(const TestPicture& p, DWORD raw, int which) {
    const FmtInfo& f = p.Info();
    // Above 16 bits the bytes sit at fixed places, red at bit 16, green at 8 and blue at 0, so the
    // masks are not needed.
    if (f.bits > 16) return (raw >> (16 - 8 * which)) & 0xFF;  // 0 red, 1 green, 2 blue
    DWORD m = which == 0 ? f.r : which == 1 ? f.g : f.b;
    int s = MaskShift(m), w = 0;
    // Counts the mask's one bits: 0x07E0 shifted down by 5 is 0x3F, so the width is 6.
    for (DWORD x = m >> s; x & 1; x >>= 1) ++w;
    // The value moves to the top of 8 bits and the low bits stay 0. Full scale therefore reads 248
    // with five bits and 252 with six, never 255.
    return static_cast<int>(((raw & m) >> s) << (8 - w));
}

}  // namespace

TEST(CrossFadeSurface, EndsCopyAndTheFlagPicksTheRounding) {
    for (Fmt f : kAllFormats) {
        SCOPED_TRACE(InfoOf(f).name);
        PictureSurface a(f, 11, 3), b(f, 11, 3), d(f, 11, 3);
        std::mt19937 rng(5);
        a.pic.FillRandom(rng);
        b.pic.FillRandom(rng);
        // At the ends the raw pixel must be identical, not merely close. The pixel checked is the
        // last one of the last row.
        CrossFade(d.surface, a.surface, b.surface, 0);
        EXPECT_EQ(d.pic.Raw(10, 2), a.pic.Raw(10, 2));
        CrossFade(d.surface, a.surface, b.surface, 255);
        EXPECT_EQ(d.pic.Raw(10, 2), b.pic.Raw(10, 2));

        // a = full white, b = black, level 1: the plain form truncates at 24 bits (stays 255),
        // every other form and depth floors (254 at 32 bits).
        a.pic.Fill(a.pic.FromRGB(255, 255, 255));
        b.pic.Fill(0);
        for (BYTE mmx : {0, 1}) {
            MmxFlag flag(mmx);
            CrossFade(d.surface, a.surface, b.surface, 1);
            // 16 bits floor in both forms: one 5-bit unit below full blue.
            const int bits = InfoOf(f).bits;
            // At 16 bits blue falls from 31 units to 30, and 30 x 8 is 240.
            const int expect = bits == 16 ? 240 : (mmx || bits == 32 ? 254 : 255);
            EXPECT_EQ(Chan(d.pic, d.pic.Raw(10, 2), 2), expect) << int(mmx);
            EXPECT_TRUE(d.pic.GuardsIntact());
        }
    }
}

TEST(CrossFadeSurface, SurfacesOfDifferentSizes) {
    // A 480-row destination, a 960-row background and a smaller picture: every level writes only
    // the part all of them share, and the ends copy it.
    for (int level : {0, 128, 255}) {
        // The area common to all three is 6 x 3, so (5, 2) is its last pixel and (7, 3) lies
        // outside the small picture.
        PictureSurface d(Fmt::BGRX32, 8, 4), big(Fmt::BGRX32, 8, 8), small(Fmt::BGRX32, 6, 3);
        big.pic.Fill(0x00FFFFFF);
        small.pic.Fill(0x00FFFFFF);
        // The value 1 marks pixels that the fade has not touched.
        d.pic.Fill(1);
        CrossFade(d.surface, big.surface, small.surface, level);
        EXPECT_EQ(d.pic.Raw(5, 2), 0x00FFFFFFu) << level;
        // At level 0 only the first picture is copied, and it covers the whole destination; at the
        // other levels this pixel lies beyond the small one and keeps its 1.
        EXPECT_EQ(d.pic.Raw(7, 3), level == 0 ? 0x00FFFFFFu : 1u) << level;
        EXPECT_TRUE(d.pic.GuardsIntact());
    }
}

TEST(GraySurface, MeanOfTheExpandedChannels) {
    for (Fmt f : kAllFormats) {
        SCOPED_TRACE(InfoOf(f).name);
        PictureSurface ps(f, 5, 2);
        // The top byte of a 4-byte pixel is set to a value the effect must carry over unchanged.
        const DWORD px = ps.pic.FromRGB(30, 60, 91) | (ps.pic.Bpp() == 4 ? 0x5A000000u : 0);
        ps.pic.Fill(px);
        GraySurface(ps.surface);
        // Taken from the channels as the format stores them: five bits cannot hold 91, so the
        // 16-bit mean need not be 60.
        const int grey = (Chan(ps.pic, px, 0) + Chan(ps.pic, px, 1) + Chan(ps.pic, px, 2)) / 3;
        DWORD want = ps.pic.FromRGB(grey, grey, grey) | (ps.pic.Bpp() == 4 ? 0x5A000000u : 0);
        EXPECT_EQ(ps.pic.Raw(4, 1), want);
        if (ps.pic.Bpp() >= 3) {
            // (30 + 60 + 91) / 3 = 60.33: every channel of the result reads 60.
            for (int c = 0; c < 3; ++c) EXPECT_EQ(Chan(ps.pic, ps.pic.Raw(4, 1), c), 60) << c;
        }
        EXPECT_TRUE(ps.pic.GuardsIntact());
    }
}

TEST(MosaicSurface, LevelsAndBlocks) {
    // Levels 5 and -5 share block size 20, while -10 and 110 already mean 1. The sizes listed are
    // even, which the halving below relies on.
    struct Case { int level; int block; } levels[] = {{5, 20}, {-5, 20}, {37, 14}, {95, 2}};
    EXPECT_EQ(MosaicBlockSize(110), 1);
    EXPECT_EQ(MosaicBlockSize(-10), 1);
    for (Fmt f : kAllFormats) {
        for (const auto& c : levels) {
            SCOPED_TRACE(testing::Message() << InfoOf(f).name << " level " << c.level);
            ASSERT_EQ(MosaicBlockSize(c.level), c.block);
            // 45 x 23 is no multiple of the larger blocks: at size 20 the last column of blocks is
            // 5 wide and the last row 3 high.
            PictureSurface src(f, 45, 23), dst(f, 45, 23);
            std::mt19937 rng(c.level + 100);
            src.pic.FillRandom(rng);
            MosaicSurface(dst.surface, src.surface, c.level);
            // A block's colour is the mean of every second pixel in both directions. A full block
            // of 20 takes 10 x 10 = 100 samples; one cut to 5 columns takes 3 x 10 = 30, so the
            // divisor is counted rather than fixed.
            const int s = c.block, h = s / 2;
            for (int top = 0; top < 23; top += s) {
                for (int left = 0; left < 45; left += s) {
                    int sum[3] = {0, 0, 0}, n = 0;
                    for (int j = 0; j < h && top + 2 * j < 23; ++j)
                        for (int i = 0; i < h && left + 2 * i < 45; ++i, ++n)
                            for (int k = 0; k < 3; ++k) sum[k] += Chan(src.pic, src.pic.Raw(left + 2 * i, top + 2 * j), k);
                    for (int y = top; y < std::min(top + s, 23); ++y)
                        for (int x = left; x < std::min(left + s, 45); ++x)
                            for (int k = 0; k < 3; ++k)
                                ASSERT_EQ(Chan(dst.pic, dst.pic.Raw(x, y), k), Chan(dst.pic, dst.pic.FromRGB(sum[0] / n, sum[1] / n, sum[2] / n), k))
                                    << x << "," << y;
                    if (dst.pic.Bpp() == 4) {
                        EXPECT_EQ(dst.pic.Raw(left, top) >> 24, src.pic.Raw(left, top) >> 24);
                    }
                }
            }
            EXPECT_TRUE(dst.pic.GuardsIntact());
        }
    }
}

TEST(MosaicSurface, NoChangeCases) {
    PictureSurface src(Fmt::BGR24, 8, 8), dst(Fmt::BGR24, 8, 8);
    std::mt19937 rng(1);
    src.pic.FillRandom(rng);
    // From level 100 up the source is copied as it is.
    for (int level : {100, 110, 1000}) {
        dst.pic.Fill(0);
        MosaicSurface(dst.surface, src.surface, level);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) ASSERT_EQ(dst.pic.Raw(x, y), src.pic.Raw(x, y)) << level;
    }
    // With no source the destination keeps its contents, here 7 in each pixel.
    dst.pic.Fill(7);
    MosaicSurface(dst.surface, nullptr, 100);
    EXPECT_EQ(dst.pic.Raw(3, 3), 7u);
}

TEST(MaskedColorDraw, MaskRedSelectsTheMix) {
    for (Fmt f : kAllFormats) {
        const bool is16 = InfoOf(f).bits == 16;
        // Destination black, source white; the mask's red decides (248 is full red at 16 bits).
        const int full = is16 ? 248 : 255;
        for (int red : {0, 128, full}) {
            SCOPED_TRACE(testing::Message() << InfoOf(f).name << " red " << red);
            // The three overlap in 6 x 3 pixels, so (5, 2) is the last pixel drawn and (6, 2) is
            // cut off by the mask's width.
            PictureSurface dst(f, 7, 3), src(f, 9, 3), mask(f, 6, 5);
            src.pic.Fill(src.pic.FromRGB(255, 255, 255));
            mask.pic.Fill(mask.pic.FromRGB(red, 0, 0));
            // White is read back because it depends on the format: green with six bits reads 252,
            // not 255.
            const int white = Chan(src.pic, src.pic.Raw(0, 0), 1);
            const int mixed = red == 0 ? 0 : red == full ? white : (white * 128) >> 8;  // 127 at 24/32 bits
            const int expect = Chan(dst.pic, dst.pic.FromRGB(0, mixed, 0), 1);
            // The top byte belongs to the destination and must survive the draw, whatever the mask
            // says.
            if (dst.pic.Bpp() == 4) dst.pic.Fill(0x33000000u);
            MaskedColorDraw(dst.surface, src.surface, mask.surface);
            EXPECT_EQ(Chan(dst.pic, dst.pic.Raw(5, 2), 1), expect);
            EXPECT_EQ(Chan(dst.pic, dst.pic.Raw(6, 2), 1), 0);  // beyond the mask
            if (dst.pic.Bpp() == 4) {
                EXPECT_EQ(dst.pic.Raw(5, 2) >> 24, 0x33u);
            }
            EXPECT_TRUE(dst.pic.GuardsIntact());
        }
    }
}

TEST(ClickMap, AreaIndexOfColours) {
    // The values fit two bits per channel, red lowest, counted down from white in steps of 64.
    // Green 127 is two steps of 4, giving 8, and black is 3 + 12 + 48 = 63.
    EXPECT_EQ(ColorToAreaIndex(RGB(255, 255, 255)), 0);
    EXPECT_EQ(ColorToAreaIndex(RGB(191, 255, 255)), 1);
    EXPECT_EQ(ColorToAreaIndex(RGB(255, 127, 255)), 8);
    EXPECT_EQ(ColorToAreaIndex(RGB(0, 0, 0)), 63);
    for (int n = 0; n < 64; ++n) EXPECT_EQ(ColorToAreaIndex(AreaColor(n)), n);
}

TEST(ClickMap, HighlightStaysInsideEverySurface) {
    for (Fmt f : kAllFormats) {
        SCOPED_TRACE(InfoOf(f).name);
        // Destination 10 x 8, source 10 x 12 (offset 6 reaches past its bottom from row 6 on),
        // click map 7 x 5 with area 5 everywhere.
        PictureSurface dst(f, 10, 8), src(f, 10, 12);
        // Steps of 8 survive five bits, so every position has its own colour and a wrong row or
        // column shows.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 10; ++x) src.pic.SetRaw(x, y, src.pic.FromRGB(8 * x, 8 * y, 200));
        CDibImage map;
        ASSERT_TRUE(map.Create(7, 5, 24));
        map.FillRect(RECT{0, 0, 7, 5}, AreaColor(5));
        // One map pixel of another area clears the whole 2 x 2 block at (2, 2).
        map.SetPixel(2, 2, AreaColor(6));
        HighlightArea(dst.surface, src.surface, map, 5, 6);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 10; ++x) {
                // The map is read at even coordinates only, and each 2 x 2 block follows its
                // corner. Column 7 is thus lit although the map ends at column 6.
                const int cx = x & ~1, cy = y & ~1;
                const bool inMap = cx < 7 && cy < 5 && !(cx == 2 && cy == 2);
                const bool inSource = y + 6 < 12;
                const DWORD want = inMap && inSource ? src.pic.Raw(x, y + 6) : 0;
                ASSERT_EQ(dst.pic.Raw(x, y), want) << x << "," << y;
            }
        }
        EXPECT_TRUE(dst.pic.GuardsIntact());
    }
}

TEST(MaskBlend, FloatingPointMixThroughTheLayerImage) {
    for (Fmt f : {Fmt::BGR24, Fmt::BGRX32}) {
        SCOPED_TRACE(InfoOf(f).name);
        PictureSurface target(f, 6, 2), image(f, 3, 2), mask(f, 3, 2);
        target.pic.Fill(target.pic.FromRGB(100, 100, 100));
        image.pic.Fill(image.pic.FromRGB(200, 200, 200));
        // The mask's red runs through none, half and full over the three columns.
        mask.pic.SetRaw(0, 0, mask.pic.FromRGB(0, 0, 0));
        mask.pic.SetRaw(1, 0, mask.pic.FromRGB(128, 0, 0));
        mask.pic.SetRaw(2, 0, mask.pic.FromRGB(255, 0, 0));
        DDCOLORKEY key{1, 1};  // a colour the pictures do not hold
        image.surface->SetColorKey(DDCKEY_SRCBLT, &key);
        MaskBlend(target.surface, MaskBlendLayer{image.surface, mask.surface, 3, 2});
        EXPECT_EQ(target.pic.Raw(0, 0) & 0xFFFFFF, target.pic.FromRGB(100, 100, 100));
        EXPECT_EQ(target.pic.Raw(1, 0) & 0xFFFFFF, target.pic.FromRGB(150, 150, 150));  // trunc(128/255*200 + 127/255*100)
        EXPECT_EQ(target.pic.Raw(2, 0) & 0xFFFFFF, target.pic.FromRGB(200, 200, 200));
        // The layer is 3 pixels wide, so this column stays as it was.
        EXPECT_EQ(target.pic.Raw(3, 0) & 0xFFFFFF, target.pic.FromRGB(100, 100, 100));
        // The mix is made in the layer's own image, which therefore no longer holds its original
        // 200 afterwards.
        EXPECT_EQ(image.pic.Raw(1, 0) & 0xFFFFFF, target.pic.FromRGB(150, 150, 150));
        EXPECT_TRUE(target.pic.GuardsIntact());
    }
}

TEST(MaskedColorDraw, EqualsThePerPixelFormOnRandomPictures) {
    std::mt19937 rng(5);
    for (Fmt f : kAllFormats) {
        SCOPED_TRACE(InfoOf(f).name);
        PictureSurface dst(f, 37, 11), src(f, 37, 11), mask(f, 37, 11);
        dst.pic.FillRandom(rng);
        src.pic.FillRandom(rng);
        mask.pic.FillRandom(rng);
        // Plenty of empty and full mask pixels besides the mixed ones.
        for (int x = 0; x < 37; x += 3) mask.pic.SetRaw(x, 2, 0);
        for (int x = 1; x < 37; x += 3) mask.pic.SetRaw(x, 3, mask.pic.FromRGB(255, 255, 255));
        TestPicture want(f, 37, 11);
        const int bpp = dst.pic.Bpp();
        // A 5-bit red expands to 248 at most, so at 16 bits that already means fully opaque.
        const int full = bpp == 2 ? 248 : 255;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 37; ++x) {
                // Starts from the destination's old pixel, so this loop has to finish before
                // MaskedColorDraw changes the surface.
                want.SetRaw(x, y, dst.pic.Raw(x, y));
                BYTE a, g, b, sr, sg, sb, dr, dg, db;
                // Only red is used as the weight; the mask's green and blue are read and ignored.
                PixelAccess(x, y, &a, &g, &b, mask.pic.Row(0), bpp, mask.pic.View().pitch, 0, 0);
                if (a == 0) continue;
                PixelAccess(x, y, &sr, &sg, &sb, src.pic.Row(0), bpp, src.pic.View().pitch, 0, 0);
                PixelAccess(x, y, &dr, &dg, &db, dst.pic.Row(0), bpp, dst.pic.View().pitch, 0, 0);
                // The weights add up to 256: 100 under 200 at 128 gives (12800 + 25600) >> 8 =
                // 150. Full red skips the mix, since white over black at 255 would come to 254.
                if (a < full) {
                    sr = static_cast<BYTE>((dr * (256 - a) + sr * a) >> 8);
                    sg = static_cast<BYTE>((dg * (256 - a) + sg * a) >> 8);
                    sb = static_cast<BYTE>((db * (256 - a) + sb * a) >> 8);
                }
                // The two trailing ones make this call write the pixel, where the zeros above read
                // it.
                PixelAccess(x, y, &sr, &sg, &sb, want.Row(0), bpp, want.View().pitch, 1, 1);
            }
        MaskedColorDraw(dst.surface, src.surface, mask.surface);
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 37; ++x) ASSERT_EQ(dst.pic.Raw(x, y), want.Raw(x, y)) << x << "," << y;
        EXPECT_TRUE(dst.pic.GuardsIntact());
    }
}
