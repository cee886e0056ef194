/*
 * Checks CDibImage pixel work at 16, 24 and 32 bits: reading, copying, colour-key blits, fades,
 * regions built from a key colour, and GDI drawing. Images are filled by hand or from a fixed
 * random seed, so a failure repeats with the same bytes. Results are compared with small reference
 * formulas, with a second way of getting the same answer, or with colours chosen to survive 5-bit
 * channels. The fade test reads raw rows, because the exact stored channel values matter there.
 */
#include <gtest/gtest.h>

#include <random>

#include "display/DibDC.h"
#include "display/DibImage.h"
#include "display/ImageUtilities.h"
#include "display/RgnDataBuilder.h"

namespace {

void FillRandom(CDibImage& img, std::mt19937& rng) {
    BYTE* p = img.GetBits();
    for (int i = 0; i < img.GetStride() * img.GetHeight(); ++i) p[i] = static_cast<BYTE>(rng());
}

// The two mixes differ only in rounding, and only when b is below a. For a = 10, b = 5, l = 100,
// TruncMix gives 10 + (-500 / 256) = 9, as division rounds toward zero, while FloorMix gives 2060
// >> 8 = 8. Swapping them would make the fade test fail by one.
int TruncMix(int a, int b, int l) { return a + (b - a) * l / 256; }
int FloorMix(int a, int b, int l) { return (a * (256 - l) + b * l) >> 8; }

}  // namespace

TEST(DibPixels, GetPixelOutsideAndFormats) {
    CDibImage img;
    ASSERT_TRUE(img.Create(3, 2, 16));
    img.SetPixel(2, 1, RGB(255, 128, 8));
    // 16-bit pixels keep 5 bits a channel and read back with the low three bits zero: 255 becomes
    // 31, then 248, while 128 and 8 come back unchanged.
    EXPECT_EQ(img.GetPixel(2, 1), RGB(248, 128, 8));
    BYTE r = 1, g = 1, b = 1;
    EXPECT_EQ(GetDibPixel(img, 2, 1, &r, &g, &b), RGB(248, 128, 8));
    EXPECT_EQ(r, 248);
    for (POINT p : {POINT{3, 0}, POINT{0, 2}, POINT{-1, 0}, POINT{0, -1}}) {
        // Reset for each point, so the check below shows that a failed read leaves the caller's
        // variable alone.
        r = 1;
        EXPECT_EQ(GetDibPixel(img, p.x, p.y, &r, &g, &b), CLR_INVALID);
        EXPECT_EQ(r, 1);
    }
    CDibImage empty;
    EXPECT_EQ(GetDibPixel(empty, 0, 0), CLR_INVALID);
}

TEST(DibPixels, CopiesAcrossDepthsAndSelfAssignment) {
    std::mt19937 rng(4);
    CDibImage a;
    ASSERT_TRUE(a.Create(9, 5, 24));
    FillRandom(a, rng);
    a.m_nOriginX = 5;
    CDibImage copy(a);
    EXPECT_EQ(copy.m_nOriginX, 0);
    // 27 is 9 pixels of 3 bytes; the padding byte at the end of each row is left out of the
    // comparison.
    for (int y = 0; y < 5; ++y) EXPECT_EQ(0, std::memcmp(copy.RowFromTop(y), a.RowFromTop(y), 27)) << y;
    const std::vector<BYTE> before(a.GetBits(), a.GetBits() + a.GetStride() * 5);
    CDibImage& self = a;
    a = self;
    EXPECT_EQ(0, std::memcmp(before.data(), a.GetBits(), before.size()));

    CDibImage c32;
    ASSERT_TRUE(c32.Create(4, 3, 32));
    c32.Blt(a, -1, 1, 9, 9, 2, 0);  // clipped at both ends
    // The left clip moves the source along with the target: column -1 pairs with source column 2,
    // so column 0 gets column 3 and column 3 gets column 6.
    EXPECT_EQ(c32.GetPixel(0, 1), a.GetPixel(3, 0));
    EXPECT_EQ(c32.GetPixel(3, 2), a.GetPixel(6, 1));
    EXPECT_EQ(c32.GetPixel(0, 0), 0u);
}

TEST(DibPixels, ColorKeyBlt) {
    const COLORREF key = RGB(0, 255, 0);
    for (int bits : {16, 24, 32}) {
        SCOPED_TRACE(bits);
        CDibImage src, dst;
        ASSERT_TRUE(src.Create(4, 2, bits));
        ASSERT_TRUE(dst.Create(4, 2, bits));
        src.FillRect(RECT{0, 0, 4, 2}, key);
        src.SetPixel(1, 0, RGB(8, 16, 24));
        dst.FillRect(RECT{0, 0, 4, 2}, RGB(200, 0, 0));
        // This is pixel (0, 1), which holds the key colour; the check on (0, 1) below proves it is
        // still skipped.
        if (bits == 32) src.RowFromTop(1)[3] = 0x55;  // the fourth byte does not matter
        dst.ColorKeyBlt(src, 0, 0, 4, 2, 0, 0, key);
        EXPECT_EQ(dst.GetPixel(1, 0), RGB(8, 16, 24));
        EXPECT_EQ(dst.GetPixel(0, 1), RGB(200, 0, 0) & (bits == 16 ? 0xF8F8F8u : 0xFFFFFFu));
        EXPECT_EQ(dst.GetPixel(3, 1), dst.GetPixel(0, 1));
    }
    // Mixed depths compare colours.
    CDibImage s24, d16;
    ASSERT_TRUE(s24.Create(2, 1, 24));
    ASSERT_TRUE(d16.Create(2, 1, 16));
    s24.SetPixel(0, 0, key);
    s24.SetPixel(1, 0, RGB(80, 80, 80));
    // The key is full green, 255, which a 16-bit pixel cannot hold. Pixel 0 must be matched by its
    // 24-bit source colour and leave the target black.
    d16.ColorKeyBlt(s24, 0, 0, 2, 1, 0, 0, key);
    EXPECT_EQ(d16.GetPixel(0, 0), 0u);
    EXPECT_EQ(d16.GetPixel(1, 0), RGB(80, 80, 80));
}

TEST(DibPixels, ScaleAndCrossFadeForms) {
    std::mt19937 rng(8);
    for (int bits : {16, 24, 32}) {
        SCOPED_TRACE(bits);
        // 6 pixels wide: at 16 bits not a whole number of 4-pixel units.
        CDibImage a, b, d;
        ASSERT_TRUE(a.Create(6, 3, bits));
        ASSERT_TRUE(b.Create(6, 3, bits));
        ASSERT_TRUE(d.Create(6, 3, bits));
        FillRandom(a, rng);
        FillRandom(b, rng);
        // The scale runs from 0 (black) to 256 (unchanged), so 256 must reproduce the source
        // exactly.
        d.ScaleColors(a, 256);
        for (int x = 0; x < 6; ++x) EXPECT_EQ(d.GetPixel(x, 2), a.GetPixel(x, 2));
        d.ScaleColors(a, 0);
        EXPECT_EQ(d.GetPixel(5, 0), 0u);
        d.CrossFade(a, b, 0);
        EXPECT_EQ(d.GetPixel(5, 0), a.GetPixel(5, 0));

        for (int level : {1, 100, 255}) {
            for (bool fast : {false, true}) {
                // The plain form must match TruncMix and the fast form FloorMix, including the two
                // pixels left over after one 4-pixel unit.
                fast ? d.CrossFadeMMX(a, b, level) : d.CrossFade(a, b, level);
                for (int y = 0; y < 3; ++y) {
                    for (int x = 0; x < 6; ++x) {
                        const BYTE* pa = a.RowFromTop(y) + x * a.GetBytesPerPixel();
                        const BYTE* pb = b.RowFromTop(y) + x * a.GetBytesPerPixel();
                        const BYTE* pd = d.RowFromTop(y) + x * a.GetBytesPerPixel();
                        if (bits == 16) {
                            const int va = pa[0] | pa[1] << 8, vb = pb[0] | pb[1] << 8, vd = pd[0] | pd[1] << 8;
                            for (int sh : {0, 5, 10}) {
                                // Each 5-bit channel is mixed by itself, so a carry from one into
                                // the next would show. Bit 15 holds random data and is not
                                // compared.
                                const int ca = (va >> sh) & 31, cb = (vb >> sh) & 31;
                                ASSERT_EQ((vd >> sh) & 31, fast ? FloorMix(ca, cb, level) : TruncMix(ca, cb, level))
                                    << x << "," << y << " level " << level << " fast " << fast;
                            }
                        } else {
                            for (int k = 0; k < 3; ++k)
                                ASSERT_EQ(pd[k], fast ? FloorMix(pa[k], pb[k], level) : TruncMix(pa[k], pb[k], level))
                                    << x << "," << y << " level " << level << " fast " << fast;
                        }
                    }
                }
            }
        }
    }
}

TEST(DibRegions, BothBuildersGiveTheNonKeyPixels) {
    const COLORREF key = RGB(0, 255, 0);
    struct Case { const char* what; int w, h; int pattern; } cases[] = {
        {"all key", 5, 4, 0}, {"no key", 5, 4, 1}, {"checker, more than 256 runs", 40, 30, 2}};
    for (int bits : {16, 24, 32}) {
        // The checker has 1200 pixels, and each of its 600 non-key pixels is a run of its own.
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << bits << " " << c.what);
            CDibImage img;
            ASSERT_TRUE(img.Create(c.w, c.h, bits));
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    const bool isKey = c.pattern == 0 || (c.pattern == 2 && (x + y) % 2 == 0);
                    img.SetPixel(x, y, isKey ? key : RGB(10, 20, 30));
                }
            // Only the all-key image is sure to have a key pixel here, and its regions must stay
            // empty.
            if (bits == 32) img.GetBits()[3] = 0x7F;  // the fourth byte does not make a key pixel
            HRGN runs = img.CreateRgnFromRuns(key), excl = img.CreateRgnByExclusion(key);
            ASSERT_TRUE(runs && excl);
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    const bool inside = !img.IsKeyPixel(x, y, key);
                    ASSERT_EQ(PtInRegion(runs, x, y) != 0, inside) << x << "," << y;
                    ASSERT_EQ(PtInRegion(excl, x, y) != 0, inside) << x << "," << y;
                }
            // The loops above look only inside the image; this also catches area outside it.
            EXPECT_TRUE(EqualRgn(runs, excl));
            DeleteObject(runs);
            DeleteObject(excl);
        }
    }
}

TEST(DibRegions, BuilderGrowsByItsStep) {
    CRgnDataBuilder b(256);
    EXPECT_EQ(b.GetCapacity(), 256);
    for (int i = 0; i < 257; ++i) EXPECT_EQ(b.AddRect(i, 0, i + 1, 1), i + 1);
    EXPECT_EQ(b.GetCapacity(), 512);
    // The size counts capacity, not used rectangles: 512 of 16 bytes each, plus a 32-byte header
    // that equals two more, 8224 in all.
    EXPECT_EQ(b.Size(), (512u + 2) * 16);
    EXPECT_EQ(b.Header().rcBound, (RECT{0, 0, 257, 1}));
    HRGN r = b.CreateRegion();
    RECT box;
    GetRgnBox(r, &box);
    EXPECT_EQ(box, (RECT{0, 0, 257, 1}));
    DeleteObject(r);
}

TEST(DibPixels, DeviceContextDrawsIntoTheImage) {
    for (int bits : {16, 24, 32}) {
        CDibImage img;
        ASSERT_TRUE(img.Create(4, 3, bits));
        {
            // The inner scope destroys the device context before the pixels are read, since GDI
            // may hold back drawing while it is in use.
            CDibDC dc(img);
            ASSERT_TRUE(dc.GetSafeHdc());
            SetPixelV(dc.GetSafeHdc(), 3, 0, RGB(248, 8, 16));
        }
        EXPECT_EQ(img.GetPixel(3, 0), RGB(248, 8, 16)) << bits;
        EXPECT_EQ(img.GetPixel(0, 2), 0u) << bits;
        const CDibImage& ro = img;
        CDibDC readOnly(ro);
        EXPECT_EQ(GetPixel(readOnly.GetSafeHdc(), 3, 0), RGB(248, 8, 16)) << bits;
    }
    CDibImage empty;
    CDibDC none(empty);
    EXPECT_EQ(none.GetSafeHdc(), nullptr);
}
