/*
 * Checks the channel-mask helpers, the shift, loss and width globals worked out from three masks,
 * and raw pixel access in four layouts. The format is state shared by the whole process, so a test
 * that depends on it sets it first, through SetDisplayPixelFormat or UseDisplayFormat. Pixel
 * results are checked against a TestPicture, whose raw values and guards show what was written.
 */
#include <gtest/gtest.h>

#include "display/PixelFormat.h"
#include "tests/display/TestPicture.h"

using namespace tessel::test;

TEST(PixelFormat, MaskShiftAndWidth) {
    // shift is what MaskShift gives and shift2 what GetMaskShiftWidth gives; they part only at
    // mask 0, with -1 against 0.
    struct Case { DWORD mask; int shift; int shift2; int width; } cases[] = {
        {0, -1, 0, 0}, {0xF800, 11, 11, 5}, {0x07E0, 5, 5, 6}, {0x001F, 0, 0, 5},
        {0xFF0000, 16, 16, 8}, {0x80000000u, 31, 31, 1},
    };
    for (const auto& c : cases) {
        // Starting at 7 proves that an empty mask really stores 0 in both outputs.
        int s = 7, w = 7;
        EXPECT_EQ(MaskShift(c.mask), c.shift) << std::hex << c.mask;
        EXPECT_EQ(GetMaskShiftWidth(c.mask, &s, &w), S_OK);
        EXPECT_EQ(s, c.shift2) << std::hex << c.mask;
        EXPECT_EQ(w, c.width) << std::hex << c.mask;
    }
    int s = 0;
    EXPECT_EQ(GetMaskShiftWidth(0xF800, &s, nullptr), E_INVALIDARG);
    EXPECT_EQ(GetMaskShiftWidth(0xF800, nullptr, &s), E_INVALIDARG);
}

TEST(PixelFormat, RecordFromMasks) {
    SetDisplayPixelFormat(0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(g_nRShift, 11);
    EXPECT_EQ(g_nGShift, 5);
    EXPECT_EQ(g_nBShift, 0);
    // Loss is 8 minus the channel's width: 8 - 5 = 3 here, and 8 - 0 = 8 for the empty mask below.
    EXPECT_EQ(g_nRLoss, 3);
    EXPECT_EQ(g_nGLoss, 2);
    EXPECT_EQ(g_nBLoss, 3);
    EXPECT_EQ(g_nGWidth, 6);
    // An empty mask leaves harmless shifts instead of -1.
    SetDisplayPixelFormat(0, 0xFF00, 0xFF);
    EXPECT_EQ(g_nRShift, 0);
    EXPECT_EQ(g_nRLoss, 8);
}

TEST(PixelFormat, PixelAccessReadsAndWritesEachFormat) {
    // Writing pure red and reading back full white, per format.
    struct Case { Fmt f; DWORD redRaw; BYTE whiteR, whiteG, whiteB; } cases[] = {
        {Fmt::R565, 0xF800, 248, 252, 248},
        {Fmt::R555, 0x7C00, 248, 248, 248},
        {Fmt::BGR24, 0xFF0000, 255, 255, 255},
        {Fmt::BGRX32, 0xFF0000, 255, 255, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(InfoOf(c.f).name);
        UseDisplayFormat(c.f);
        TestPicture pic(c.f, 5, 2);
        if (pic.Bpp() == 4) pic.SetRaw(1, 1, 0x77000000);  // the fourth byte survives a write
        BYTE r = 255, g = 0, b = 0;
        // The last two arguments are 1 to write and a run of 3 pixels, so columns 1 to 3 change
        // and 0 and 4 must stay zero.
        PixelAccess(1, 1, &r, &g, &b, pic.Row(0), pic.Bpp(), pic.View().pitch, 1, 3);
        for (int x = 1; x <= 3; ++x) EXPECT_EQ(pic.Raw(x, 1) & 0xFFFFFF, c.redRaw);
        if (pic.Bpp() == 4) {
            EXPECT_EQ(pic.Raw(1, 1) >> 24, 0x77u);
        }
        EXPECT_EQ(pic.Raw(0, 1), 0u);
        EXPECT_EQ(pic.Raw(4, 1), 0u);

        // A full channel reads back without its lost low bits filled: 31 << 3 = 248, 63 << 2 =
        // 252.
        pic.SetRaw(0, 0, pic.Bpp() == 2 ? (InfoOf(c.f).r | InfoOf(c.f).g | InfoOf(c.f).b) : 0xFFFFFF);
        PixelAccess(0, 0, &r, &g, &b, pic.Row(0), pic.Bpp(), pic.View().pitch, 0, 0);
        EXPECT_EQ(r, c.whiteR);
        EXPECT_EQ(g, c.whiteG);
        EXPECT_EQ(b, c.whiteB);

        // A count of 0 or less writes nothing.
        PixelAccess(0, 0, &r, &g, &b, pic.Row(0), pic.Bpp(), pic.View().pitch, 1, 0);
        PixelAccess(0, 1, &r, &g, &b, pic.Row(0), pic.Bpp(), pic.View().pitch, 1, -2);
        EXPECT_EQ(pic.Raw(0, 1), 0u);
        EXPECT_TRUE(pic.GuardsIntact());
    }
    // Other pixel sizes are left alone.
    BYTE mem[4] = {1, 2, 3, 4}, r = 9, g = 9, b = 9;
    PixelAccess(0, 0, &r, &g, &b, mem, 1, 4, 1, 1);
    PixelAccess(0, 0, &r, &g, &b, mem, 1, 4, 0, 1);
    EXPECT_EQ(mem[0], 1);
    EXPECT_EQ(r, 9);
}

TEST(PixelFormat, Replicate16x4) {
    // Only the low 16 bits are repeated; the leading 1 is dropped.
    EXPECT_EQ(Replicate16x4(0x12345u), 0x2345234523452345ull);
}
