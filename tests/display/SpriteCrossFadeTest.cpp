// The sprites' cross-fades against their rounding rules in every format, the fast form's whole
// blocks, sources that do not fit, and surfaces lost under a blend. The fast form keeps the 16-bit
// masks of its first call for the rest of the run, so every 16-bit fast fade in this program is
// 5-6-5 (the 5-5-5 one and the kept masks have a program of their own).
#include <gtest/gtest.h>

#include <random>

#include "tests/display/SpriteFixture.h"

using namespace tessel::test;

namespace {

int Floor(int a, int b, int l) { return a + static_cast<int>(std::floor((b - a) * l / 256.0)); }
int Trunc(int a, int b, int l) { return a + (b - a) * l / 256; }

struct Mask {
    DWORD mask;
    int shift, width;
};

Mask MaskOf(DWORD m) {
    int s = 0, w = 0;
    GetMaskShiftWidth(m, &s, &w);
    return {m, s, w};
}

// The plain form from its definition: each channel through 8 bits, from each source's format
// into the target's; 24 bits byte by byte, truncated.
DWORD PlainModel(const FmtInfo& d, const FmtInfo& fa, const FmtInfo& fb, DWORD a, DWORD b, int l) {
    if (d.bits == 24) {
        DWORD out = 0;
        for (int i = 0; i < 3; ++i) out |= static_cast<DWORD>(Trunc((a >> 8 * i) & 0xFF, (b >> 8 * i) & 0xFF, l)) << 8 * i;
        return out;
    }
    const DWORD md[3] = {d.r, d.g, d.b}, ma[3] = {fa.r, fa.g, fa.b}, mb[3] = {fb.r, fb.g, fb.b};
    DWORD out = 0;
    for (int i = 0; i < 3; ++i) {
        const Mask cd = MaskOf(md[i]), ca = MaskOf(ma[i]), cb = MaskOf(mb[i]);
        const int ea = static_cast<int>(((a & ca.mask) >> ca.shift) << (8 - ca.width));
        const int eb = static_cast<int>(((b & cb.mask) >> cb.shift) << (8 - cb.width));
        out |= ((static_cast<DWORD>(Floor(ea, eb, l)) >> (8 - cd.width)) << cd.shift) & cd.mask;
    }
    return out;
}

// The fast form on one pixel of a whole block: channels at their own width at 16 bits, every
// byte at 24 and 32.
DWORD FastModel(const FmtInfo& d, DWORD a, DWORD b, int l) {
    DWORD out = 0;
    if (d.bits == 16) {
        for (DWORD m : {d.r, d.g, d.b}) {
            const Mask c = MaskOf(m);
            out |= static_cast<DWORD>(Floor((a & m) >> c.shift, (b & m) >> c.shift, l)) << c.shift;
        }
        return out;
    }
    for (int i = 0; i < d.bits / 8; ++i) out |= static_cast<DWORD>(Floor((a >> 8 * i) & 0xFF, (b >> 8 * i) & 0xFF, l)) << 8 * i;
    return out;
}

const int kLevels[] = {0, 1, 77, 128, 200, 255, 256};

TEST_F(SpriteTest, ThePlainFadeFloorsAt16And32BitsTruncatesAt24AndClearsTheFourthByte) {
    std::mt19937 rng(11);
    for (Fmt f : kAllFormats) {
        const FmtInfo info = InfoOf(f);
        CDDScreen& screen = Screen(f);
        for (int w : {13, 21}) {
            auto a = MakeSprite(screen, w, 3), b = MakeSprite(screen, w, 3), d = MakeSprite(screen, w, 3);
            for (int level : kLevels) {
                SCOPED_TRACE(testing::Message() << info.name << " width " << w << " level " << level);
                FillRandom(*a, rng);
                FillRandom(*b, rng);
                FillRandom(*d, rng);
                ASSERT_EQ(d->CrossFade(*a, *b, level), 0);
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < w; ++x)
                        ASSERT_EQ(RawAt(*d, x, y), PlainModel(info, info, info, RawAt(*a, x, y), RawAt(*b, x, y), level))
                            << x << "," << y;
            }
        }
    }
}

// The fast form mixes whole 8-byte blocks of each row, a 24-bit pixel cut by the last block
// included, and leaves the rest of the row as it was.
TEST_F(SpriteTest, TheFastFadeFloorsEveryByteOfWholeBlocksAndLeavesTheRestOfTheRow) {
    std::mt19937 rng(12);
    for (Fmt f : {Fmt::R565, Fmt::BGR24, Fmt::BGRX32}) {
        const FmtInfo info = InfoOf(f);
        const int bpp = info.bits / 8;
        CDDScreen& screen = Screen(f);
        for (int w : {13, 22}) {
            auto a = MakeSprite(screen, w, 3), b = MakeSprite(screen, w, 3), d = MakeSprite(screen, w, 3);
            const int mixedBytes = bpp == 2 ? w / 4 * 8 : w * bpp / 8 * 8;
            for (int level : kLevels) {
                SCOPED_TRACE(testing::Message() << info.name << " width " << w << " level " << level);
                FillRandom(*a, rng);
                FillRandom(*b, rng);
                FillRandom(*d, rng);
                std::vector<DWORD> before;
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < w; ++x) before.push_back(RawAt(*d, x, y));
                ASSERT_EQ(d->CrossFadeMMX(*a, *b, level), 0);
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < w; ++x) {
                        const DWORD full = FastModel(info, RawAt(*a, x, y), RawAt(*b, x, y), level);
                        const DWORD old = before[static_cast<size_t>(y * w + x)];
                        DWORD want = 0;
                        for (int i = 0; i < bpp; ++i) {
                            const bool mixed = x * bpp + i < mixedBytes;
                            want |= ((mixed ? full : old) >> 8 * i & 0xFF) << 8 * i;
                        }
                        ASSERT_EQ(RawAt(*d, x, y), want) << x << "," << y;
                    }
            }
        }
    }
}

TEST_F(SpriteTest, ThePlainFadeConvertsSourcesOfAnotherLayout) {
    std::mt19937 rng(13);
    auto a = MakeSprite(Screen(Fmt::R555), 9, 2);
    CDDScreen& screen565 = Screen(Fmt::R565);
    auto b = MakeSprite(screen565, 9, 2), d = MakeSprite(screen565, 9, 2);
    for (int level : kLevels) {
        SCOPED_TRACE(level);
        FillRandom(*a, rng);
        FillRandom(*b, rng);
        ASSERT_EQ(d->CrossFade(*a, *b, level), 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 9; ++x)
                ASSERT_EQ(RawAt(*d, x, y), PlainModel(InfoOf(Fmt::R565), InfoOf(Fmt::R555), InfoOf(Fmt::R565),
                                                      RawAt(*a, x, y), RawAt(*b, x, y), level));
    }
}

// A source of another pixel size or smaller than the target's part would be read past its end.
TEST_F(SpriteTest, FadesRefuseSourcesThatDoNotCoverTheTarget) {
    CDDScreen& screen32 = Screen(Fmt::BGRX32);
    auto d = MakeSprite(screen32, 16, 8), fits = MakeSprite(screen32, 16, 8), narrow = MakeSprite(screen32, 15, 8),
         low = MakeSprite(screen32, 16, 7), large = MakeSprite(screen32, 40, 40);
    auto wide16 = MakeSprite(Screen(Fmt::R565), 32, 8);
    using Fade = HRESULT (CDDSprite::*)(CDDSprite&, CDDSprite&, int);
    for (Fade fade : {&CDDSprite::CrossFade, &CDDSprite::CrossFadeMMX}) {
        PutRaw(*d, 0, 0, 0x123456);
        EXPECT_EQ(((*d).*fade)(*fits, *narrow, 128), E_INVALIDARG);
        EXPECT_EQ(((*d).*fade)(*low, *fits, 128), E_INVALIDARG);
        EXPECT_EQ(((*d).*fade)(*fits, *wide16, 128), E_INVALIDARG);
        EXPECT_EQ(RawAt(*d, 0, 0), 0x123456u);
        // Larger sources are fine: the target's part is blended.
        EXPECT_EQ(((*d).*fade)(*large, *fits, 256), 0);
        CDDSprite none;
        EXPECT_EQ(((*d).*fade)(none, *fits, 128), E_FAIL);
    }
    // A part larger than the target's own surface is refused too.
    d->SetSize(17, 8);
    EXPECT_EQ(d->CrossFade(*large, *large, 1), E_INVALIDARG);
}

TEST_F(SpriteTest, FadesRestoreLostSurfacesAndGiveUpOnesThatStayLost) {
    CDDScreen& screen = Screen(Fmt::BGRX32);
    auto a = MakeSprite(screen, 4, 2), b = MakeSprite(screen, 4, 2), d = MakeSprite(screen, 4, 2);
    PutRaw(*d, 0, 0, 0x777777);
    screen.GetDirectDraw()->LoseSurfaces();
    EXPECT_EQ(d->CrossFade(*a, *b, 100), 0);
    for (auto* s : {&a, &b, &d}) EXPECT_EQ((*s)->GetSurface()->IsLost(), DD_OK);
    EXPECT_EQ(RawAt(*d, 0, 0), 0u);  // restored blank, blended from blank

    b->GetSurface()->MarkLost();
    screen.GetDirectDraw()->SetRestoreResult(DDERR_WRONGMODE);
    EXPECT_EQ(d->CrossFadeMMX(*a, *b, 100), E_FAIL);
    // The locks that were taken were given back.
    EXPECT_EQ(d->GetSurface()->Unlock(), DDERR_NOTLOCKED);
    EXPECT_EQ(a->GetSurface()->Unlock(), DDERR_NOTLOCKED);
}

}  // namespace
