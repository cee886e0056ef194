// The fast sprite fade takes its 16-bit masks on its first 16-bit call and keeps them for the run
// (every 16-bit sprite of a run has the display's format). A program of its own, so that its first
// call is the 5-5-5 one below.
#include <gtest/gtest.h>

#include <random>

#include "tests/display/SpriteFixture.h"

using namespace tessel::test;

namespace {

// One channel of the fast form: the kept mask, this sprite's shift, floor of the mix.
DWORD Lane(DWORD a, DWORD b, DWORD mask, int shift, int l) {
    const int va = static_cast<int>((a & mask) >> shift), vb = static_cast<int>((b & mask) >> shift);
    return static_cast<DWORD>(va + static_cast<int>(std::floor((vb - va) * l / 256.0))) << shift;
}

TEST_F(SpriteTest, TheFastFadeKeepsTheMasksOfItsFirst16BitCall) {
    std::mt19937 rng(21);
    const DWORD masks555[3] = {0x7C00, 0x03E0, 0x001F};
    const int shifts555[3] = {10, 5, 0}, shifts565[3] = {11, 5, 0};
    struct Step {
        Fmt fmt;
        const int* shifts;
    };
    // 5-5-5 first: its own masks are kept, and a later 5-6-5 sprite is mixed with them.
    for (const Step& step : {Step{Fmt::R555, shifts555}, Step{Fmt::R565, shifts565}}) {
        SCOPED_TRACE(InfoOf(step.fmt).name);
        CDDScreen& screen = Screen(step.fmt);
        auto a = MakeSprite(screen, 8, 2), b = MakeSprite(screen, 8, 2), d = MakeSprite(screen, 8, 2);
        FillRandom(*a, rng);
        FillRandom(*b, rng);
        ASSERT_EQ(d->CrossFadeMMX(*a, *b, 100), 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 8; ++x) {
                DWORD want = 0;
                for (int i = 0; i < 3; ++i) want |= Lane(RawAt(*a, x, y), RawAt(*b, x, y), masks555[i], step.shifts[i], 100);
                ASSERT_EQ(RawAt(*d, x, y), want & 0xFFFF) << x << "," << y;
            }
    }
}

}  // namespace
