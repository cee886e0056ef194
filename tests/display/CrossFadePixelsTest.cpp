#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <utility>

#include "display/CrossFadePixels.h"
#include "display/CrossFadeRowBytes.h"
#include "tests/display/TestPicture.h"

using namespace tessel::test;

namespace {

int FloorMix(int a, int b, int l) { return a + static_cast<int>(std::floor((b - a) * l / 256.0)); }
int TruncMix(int a, int b, int l) { return a + (b - a) * l / 256; }

// The expected raw pixel of a cross-fade, channel by channel, from the definition.
DWORD Model(const FmtInfo& f, DWORD a, DWORD b, int l, bool fast) {
    if (f.bits == 16) {
        DWORD out = 0;
        for (DWORD m : {f.r, f.g, f.b}) {
            int s = MaskShift(m);
            int ca = static_cast<int>((a & m) >> s), cb = static_cast<int>((b & m) >> s);
            out |= static_cast<DWORD>(FloorMix(ca, cb, l)) << s;
        }
        return out;
    }
    DWORD out = 0;
    const int bytes = f.bits == 32 && fast ? 4 : 3;  // the plain 32-bit form writes X = 0
    for (int i = 0; i < bytes; ++i) {
        int ca = (a >> (8 * i)) & 0xFF, cb = (b >> (8 * i)) & 0xFF;
        // Only the plain form at 24 bits truncates.
        const bool trunc = !fast && f.bits == 24;
        out |= static_cast<DWORD>(trunc ? TruncMix(ca, cb, l) : FloorMix(ca, cb, l)) << (8 * i);
    }
    return out;
}

}  // namespace

// Random pictures whose rows are not whole 8 or 16-byte units, in every format, both forms; the
// wider ones fill several vectors of every width before their tail. Rows with a gap between them,
// rows without (one long row), and a destination whose rows have a gap where the sources' do not.
TEST(CrossFadePixels, BothFormsMatchTheirRoundingOnEveryPixel) {
    std::mt19937 rng(7);
    for (Fmt f : kAllFormats) {
        for (bool fast : {false, true}) {
            for (int level : {1, 77, 128, 200, 255}) {
                for (auto [w, h, pad, dpad] : {std::tuple{13, 3, TestPicture::kPad, TestPicture::kPad}, std::tuple{150, 2, TestPicture::kPad, TestPicture::kPad},
                                               std::tuple{13, 3, 0, 0}, std::tuple{37, 4, 0, 0}, std::tuple{13, 3, 0, 4}}) {
                    SCOPED_TRACE(testing::Message() << InfoOf(f).name << (fast ? " fast" : " plain") << " level " << level
                                                    << " width " << w << " pads " << pad << "/" << dpad);
                    TestPicture a(f, w, h, pad), b(f, w, h, pad), d(f, w, h, dpad);
                    a.FillRandom(rng);
                    b.FillRandom(rng);
                    (fast ? CrossFadePixelsFast : CrossFadePixelsPlain)(d.View(), a.View(), b.View(), level);
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x)
                            ASSERT_EQ(d.Raw(x, y), Model(a.Info(), a.Raw(x, y), b.Raw(x, y), level, fast)) << x << "," << y;
                    EXPECT_TRUE(d.GuardsIntact());
                }
            }
        }
    }
}

TEST(CrossFadePixels, RoundingCases) {
    // a, b, level -> plain, fast (24-bit bytes); at 32 bits both forms give the fast value.
    struct Case { int a, b, level, plain, fast; } cases[] = {
        {0, 255, 128, 127, 127}, {255, 0, 1, 255, 254}, {255, 0, 255, 1, 0}, {10, 9, 128, 10, 9}, {7, 7, 99, 7, 7},
    };
    for (const auto& c : cases) {
        for (Fmt f : {Fmt::BGR24, Fmt::BGRX32}) {
            for (bool fast : {false, true}) {
                TestPicture a(f, 1, 1), b(f, 1, 1), d(f, 1, 1);
                a.Fill(0x010101u * static_cast<DWORD>(c.a));
                b.Fill(0x010101u * static_cast<DWORD>(c.b));
                (fast ? CrossFadePixelsFast : CrossFadePixelsPlain)(d.View(), a.View(), b.View(), c.level);
                const int want = fast || f == Fmt::BGRX32 ? c.fast : c.plain;
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(d.At(0, 0)[i], want) << c.a << " " << c.b << " " << c.level << " " << fast << " " << InfoOf(f).name;
            }
        }
    }
}

// 32-bit masks that reach into the top byte: the plain form mixes each channel shifted down.
TEST(CrossFadePixels, PlainFormFloorsUnderOtherThirtyTwoBitMasks) {
    TestPicture a(Fmt::BGRX32, 1, 1), b(Fmt::BGRX32, 1, 1), d(Fmt::BGRX32, 1, 1);
    a.Fill(0xFF0000FFu);
    b.Fill(0x00FF0000u);
    PixelView va = a.View(), vb = b.View(), vd = d.View();
    for (PixelView* v : {&va, &vb, &vd}) v->rMask = 0xFF000000u, v->gMask = 0xFF0000u, v->bMask = 0xFFu;
    CrossFadePixelsPlain(vd, va, vb, 1);
    // red 255 -> 0 floors to 254, green 0 -> 255 gives 0, blue 255 -> 0 gives 254.
    EXPECT_EQ(d.Raw(0, 0), 0xFE0000FEu);
}

TEST(CrossFadePixels, WritesOnlyTheSharedArea) {
    for (Fmt f : kAllFormats) {
        TestPicture a(f, 20, 6), b(f, 9, 4), d(f, 12, 5);
        a.Fill(a.FromRGB(255, 255, 255));
        d.Fill(1);
        for (bool fast : {false, true}) {
            (fast ? CrossFadePixelsFast : CrossFadePixelsPlain)(d.View(), a.View(), b.View(), 128);
            EXPECT_TRUE(d.GuardsIntact());
            EXPECT_EQ(d.Raw(9, 0), 1u);   // right of b
            EXPECT_EQ(d.Raw(0, 4), 1u);   // below b
            EXPECT_NE(d.Raw(8, 3), 1u);
        }
    }
}

TEST(CrossFadePixels, EmptyMasksStayZero) {
    TestPicture a(Fmt::R565, 10, 1), b(Fmt::R565, 10, 1), d(Fmt::R565, 10, 1);
    a.Fill(0xFFFF);
    PixelView va = a.View(), vb = b.View(), vd = d.View();
    va.rMask = vb.rMask = vd.rMask = 0;
    CrossFadePixelsFast(vd, va, vb, 255);
    EXPECT_EQ(d.Raw(9, 0), Model(InfoOf(Fmt::R565), 0x07FF, 0, 255, true));
    CrossFadePixelsPlain(vd, va, vb, 255);
    EXPECT_EQ(d.Raw(0, 0), Model(InfoOf(Fmt::R565), 0x07FF, 0, 255, true));
}

// Rows long enough for the vector code and a tail, at an odd pitch; channels in either order
// (red and blue swapped), the unused top bit of 5-5-5 set in the sources, and the destination
// the same picture as a.
TEST(CrossFadePixels, WideSixteenBitRowsInEveryChannelOrder) {
    std::mt19937 rng(11);
    for (Fmt f : {Fmt::R565, Fmt::R555}) {
        for (bool swapped : {false, true}) {
            FmtInfo info = InfoOf(f);
            if (swapped) std::swap(info.r, info.b);
            for (int level : {1, 77, 128, 254, 256}) {
                for (bool inPlace : {false, true}) {
                    const bool fast = level % 2 == 0;  // both forms floor at 16 bits
                    SCOPED_TRACE(testing::Message() << info.name << (swapped ? " swapped" : "") << " level " << level
                                                    << (inPlace ? " in place" : ""));
                    TestPicture a(f, 77, 2), b(f, 77, 2), d(f, 77, 2);
                    a.FillRandom(rng);
                    b.FillRandom(rng);
                    for (int y = 0; y < 2; ++y)
                        for (int x = 0; x < 77; ++x) a.SetRaw(x, y, a.Raw(x, y) | 0x8000);
                    TestPicture before = a;
                    PixelView va = a.View(), vb = b.View(), vd = inPlace ? a.View() : d.View();
                    for (PixelView* v : {&va, &vb, &vd}) v->rMask = info.r, v->bMask = info.b;
                    (fast ? CrossFadePixelsFast : CrossFadePixelsPlain)(vd, va, vb, level);
                    TestPicture& out = inPlace ? a : d;
                    for (int y = 0; y < 2; ++y)
                        for (int x = 0; x < 77; ++x)
                            ASSERT_EQ(out.Raw(x, y), Model(info, before.Raw(x, y), b.Raw(x, y), level, fast)) << x << "," << y;
                    EXPECT_TRUE(out.GuardsIntact());
                }
            }
        }
    }
}

// The byte rows in every form the processor runs, against the definition: rows of every length
// up to a few vectors, every level, with and without the fourth byte cleared, and in place.
TEST(CrossFadeRowBytes, EveryFormMatchesTheFloorOnEveryByte) {
    std::mt19937 rng(13);
    for (RowIsa isa : {RowIsa::scalar, RowIsa::ssse3, RowIsa::avx2}) {
        if (!RowIsaSupported(isa)) continue;
        for (int n = 0; n <= 140; n += (n < 70 ? 1 : 13)) {
            for (unsigned l = 0; l <= 256; l += (n % 7 == 0 ? 1 : 37)) {
                for (bool clear : {false, true}) {
                    for (bool inPlace : {false, true}) {
                        SCOPED_TRACE(testing::Message() << "isa " << static_cast<int>(isa) << " n " << n << " level " << l
                                                        << (clear ? " clear" : "") << (inPlace ? " in place" : ""));
                        std::vector<BYTE> a(static_cast<size_t>(n) + 1), b(a.size()), d(a.size(), 0xEE);
                        for (auto* v : {&a, &b})
                            for (auto& x : *v) x = static_cast<BYTE>(rng());
                        const std::vector<BYTE> before = a;
                        BYTE* out = inPlace ? a.data() : d.data();
                        CrossFadeRowBytesWith(isa, out, a.data(), b.data(), n, l, clear);
                        for (int i = 0; i < n; ++i) {
                            const int want = clear && i % 4 == 3 ? 0 : FloorMix(before[static_cast<size_t>(i)], b[static_cast<size_t>(i)], static_cast<int>(l));
                            ASSERT_EQ(out[i], want) << i;
                        }
                        ASSERT_EQ(out[n], inPlace ? before[static_cast<size_t>(n)] : 0xEE);  // nothing written past the row
                    }
                }
            }
        }
    }
}
