/*
 * Checks the band wipes and the stripe transitions in two ways: by the pixels they leave on a
 * target, and by the lists of blits they are built from. In the pixel tests each source picture is
 * filled with one number, so a target pixel's raw value tells which picture landed there.
 * BandModel gives the expected numbers for the band wipes, while the list tests spell out sizes
 * and rectangles.
 */
#include <gtest/gtest.h>

#include <functional>

#include "display/Wipes.h"
#include "tests/display/SurfaceFixture.h"
#include "tests/display/TransitionModels.h"

using namespace tessel::test;

namespace {

constexpr int W = 200, H = 160;  // bw = 10, bh = 8

struct Pictures {
    Pictures() : dst(Fmt::BGRX32, W, H) {
        for (int k = 0; k < 8; ++k) {
            // The vector holds pointers, so its growth does not move the pictures whose memory the
            // surfaces draw into.
            pics.emplace_back(std::make_unique<PictureSurface>(Fmt::BGRX32, W, H));
            pics.back()->pic.Fill(static_cast<DWORD>(k));
            surfaces[k] = pics.back()->surface;
        }
    }
    PictureSurface dst;
    std::vector<std::unique_ptr<PictureSurface>> pics;
    SurfacePtr surfaces[8];
};

}  // namespace

TEST(BandWipe, EveryTypeFollowsItsFormula) {
    UseDisplayFormat(Fmt::BGRX32);
    Pictures p;
    for (int type = 14; type <= 20; ++type) {
        for (int step : {0, 1, 7, 13, 19}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " step " << step);
            // The model describes one step on an empty target, so the bands of the step before
            // have to be cleared.
            p.dst.pic.Fill(0);
            BandWipe(p.dst.surface, p.surfaces, type, step);
            // Later bands lie over earlier ones. For type 14 at step 7, picture 1 is painted on
            // rows 56 to 62, then picture 2 on rows 53 to 59 over it.
            const Labels want = BandModel(W, H, type, step);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) ASSERT_EQ(p.dst.pic.Raw(x, y), static_cast<DWORD>(want[y][x])) << x << "," << y;
            EXPECT_TRUE(p.dst.pic.GuardsIntact());
        }
    }
}

TEST(BandWipe, CentredSquaresAtStepZero) {
    const std::vector<WipeBlit> blits = BandWipeBlits(640, 480, 16, 0);
    // The sides are 32 x (step + n) for n from 3 down to -3. At step 0 only n = 3, 2 and 1 give a
    // side above zero, so four of the seven squares yield no blit.
    ASSERT_EQ(blits.size(), 3u);
    const int sides[] = {96, 64, 32};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(blits[i].nSource, i + 1);
        EXPECT_EQ(blits[i].rcDest.right - blits[i].rcDest.left, sides[i]);
        EXPECT_EQ(blits[i].rcDest.bottom - blits[i].rcDest.top, sides[i]);
        EXPECT_EQ(blits[i].rcDest.left, (640 - sides[i]) / 2);
    }
}

TEST(StripeTransition, BlindsLinesAndDotsCoverThePictureInTenSteps) {
    UseDisplayFormat(Fmt::BGRX32);
    PictureSurface dst(Fmt::BGRX32, W, H), first(Fmt::BGRX32, W, H), second(Fmt::BGRX32, W, H);
    first.pic.Fill(1);
    for (int kind = 0; kind <= 3; ++kind) {
        SCOPED_TRACE(kind);
        dst.pic.Fill(0);
        // The target is not cleared between steps, because it is the ten steps together that must
        // cover it. The second picture stays 0, so a pixel taken from it would fail the check for
        // 1.
        for (int step = 0; step < 10; ++step) StripeTransition(dst.surface, kind, step, first.surface, second.surface);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) ASSERT_EQ(dst.pic.Raw(x, y), 1u) << x << "," << y;
        EXPECT_TRUE(dst.pic.GuardsIntact());
    }
}

// At 640 x 480 a step is 32 columns or 24 rows. Kind 4 at step 19 shows 19 x 32 = 608 columns,
// read from column 32 on. Kind 6 at step 3 opens 3 x 12 = 36 rows each way from row 240, which
// gives 204 to 276.
TEST(StripeTransition, SlidePushAndOpening) {
    // kind, step, W, H -> expected blits (destination, source picture, source rectangle)
    struct Case { int kind, step, w, h; std::vector<WipeBlit> want; } cases[] = {
        {4, 0, 640, 480, {}},
        {4, 19, 640, 480, {{RECT{0, 0, 608, 480}, 1, RECT{32, 0, 640, 480}}}},
        {5, 0, 640, 480, {{RECT{0, 0, 640, 456}, 2, RECT{0, 24, 640, 480}}, {RECT{0, 456, 640, 480}, 1, RECT{0, 0, 640, 24}}}},
        {6, 0, 640, 480, {}},
        {6, 3, 640, 480, {{RECT{0, 204, 640, 276}, 1, RECT{0, 204, 640, 276}}}},
        // The late dots of step 5 on 20 x 4: (0, 2) and (10, 0); the others fall outside.
        {3, 5, 20, 4, {{RECT{0, 2, 2, 4}, 1, RECT{0, 2, 2, 4}}, {RECT{10, 0, 12, 2}, 1, RECT{10, 0, 12, 2}}}},
    };
    for (const auto& c : cases) {
        const std::vector<WipeBlit> got = StripeBlits(c.w, c.h, c.kind, c.step);
        // The sizes must agree before the loop indexes both lists. The order of the blits is
        // checked as well.
        ASSERT_EQ(got.size(), c.want.size()) << c.kind << " " << c.step;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].rcDest, c.want[i].rcDest) << c.kind << " " << c.step << " #" << i;
            EXPECT_EQ(got[i].nSource, c.want[i].nSource);
            EXPECT_EQ(got[i].rcSource, c.want[i].rcSource);
        }
    }
}
