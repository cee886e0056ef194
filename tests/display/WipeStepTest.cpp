/*
 * Compares DrawWipeStep pixel by pixel with models that say, for each target pixel, which picture
 * and position it comes from. CheckAgainst labels the source pixels with their own origin, draws a
 * single step over a known fill and checks the result against the model. Separate tests cover the
 * shake's offset and the tile order. The tile order is global state: it must be built before the
 * tile wipe is checked, since the model looks tiles up in it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "display/Surfaces.h"
#include "display/WipeStep.h"
#include "tests/display/SurfaceFixture.h"
#include "tests/display/TransitionModels.h"

using namespace tessel::test;

namespace {

// What a model says lands on a target pixel: a source (1 new, 2 old) and where in it, or
// nothing (the pixel keeps what it had).
struct Origin {
    // Source 0 means a black pixel, and its x and y are then ignored.
    int source, x, y;
};
using Model = std::function<std::optional<Origin>(int x, int y)>;

// Pixels that say where they come from: bit 23 new, bit 22 old, then y << 10 | x.
DWORD Label(int source, int x, int y) { return (source == 1 ? 0x800000u : 0x400000u) | static_cast<DWORD>(y << 10 | x); }
// Bits 22 and 23 are both clear here, so this fill can never be mistaken for a label, nor for
// black.
constexpr DWORD kUntouched = 0x123456;

// The old picture has a height of its own because the shake reads from one taller than the target;
// the other callers pass H for both.
void CheckAgainst(int type, int step, BOOL reverse, int W, int H, int oldH, const Model& model) {
    PictureSurface target(Fmt::BGRX32, W, H), pNew(Fmt::BGRX32, W, H), pOld(Fmt::BGRX32, W, oldH);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) pNew.pic.SetRaw(x, y, Label(1, x, y));
    for (int y = 0; y < oldH; ++y)
        for (int x = 0; x < W; ++x) pOld.pic.SetRaw(x, y, Label(2, x, y));
    target.pic.Fill(kUntouched);
    DrawWipeStep(target.surface, pOld.surface, pNew.surface, type, step, reverse);
    int wrong = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::optional<Origin> o = model(x, y);
            // Where the model returns nothing the fill must survive, so drawing too much fails
            // just as drawing too little does.
            const DWORD want = o ? (o->source == 0 ? 0 : Label(o->source, o->x, o->y)) : kUntouched;
            // The counter goes up only on a mismatch: all of them are counted, but just the first
            // three are printed.
            if (target.pic.Raw(x, y) != want && wrong++ < 3)
                ADD_FAILURE() << "type " << type << " step " << step << " at " << x << "," << y;
        }
    EXPECT_EQ(wrong, 0) << "type " << type << " step " << step;
    EXPECT_TRUE(target.pic.GuardsIntact());
}

}  // namespace

TEST(ShakeOffset, TwelveStepsThenRest) {
    // The range runs past both ends, where the offset must be 0. Inside it, step 0 gives 15, step
    // 1 gives -15 and step 11 gives -1.
    for (int step = -3; step < 20; ++step) EXPECT_EQ(ShakeOffset(step), ShakeModel(step)) << step;
}

TEST(DrawWipeStep, StripesSlidePushAndOpening) {
    // Both sizes divide evenly by 20, and the height by 40 too, so a step is 10 columns, 8 rows,
    // or 4 rows each way from the centre.
    static constexpr int W = 200, H = 160;
    const std::function<Model(int)> models[] = {
        // 5: two-pixel vertical blinds every 20 columns, from the new picture.
        [](int a) -> Model { return [a](int x, int y) -> std::optional<Origin> {
            // At a = 3 this takes columns 6, 7, 26, 27 and so on. The second condition is needed
            // because the remainder is negative left of the start: x = 4 gives -2, which is also
            // below 2.
            if ((x - 2 * a) % 20 < 2 && x >= 2 * a) return Origin{1, x, y};
            return std::nullopt; }; },
        // 9: the same across.
        [](int a) -> Model { return [a](int x, int y) -> std::optional<Origin> {
            if (y >= 2 * a && (y - 2 * a) % 20 < 2 && y < 2 * a + 20 * (H / 20)) return Origin{1, x, y};
            return std::nullopt; }; },
        // 13: one-pixel lines every 10 rows.
        [](int a) -> Model { return [a](int x, int y) -> std::optional<Origin> {
            if (y >= a && (y - a) % 10 == 0) return Origin{1, x, y};
            return std::nullopt; }; },
        // 7: the right part of the new picture, a / 20 of it, slides in at the left.
        [](int a) -> Model { return [a](int x, int y) -> std::optional<Origin> {
            // At a = 3 the strip is 30 wide, and target column 0 shows source column 170.
            const int w = a * (W / 20);
            if (x < w) return Origin{1, x + W - w, y};
            return std::nullopt; }; },
        // 8: the new picture pushes the old one up.
        [](int a) -> Model { return [a](int x, int y) -> std::optional<Origin> {
            // Step 0 already moves the pictures by 8 rows, and step 19 reaches the full 160.
            const int n = std::min<int>(H, (H / 20) * (a + 1));
            if (y < H - n) return Origin{2, x, y + n};
            return Origin{1, x, y - (H - n)}; }; },
        // 10: a band opening from the centre.
        [](int a) -> Model { return [a](int x, int y) -> std::optional<Origin> {
            // At a = 3 the band covers rows 68 to 91; at a = 0 it is empty.
            const int h = a * (H / 40);
            if (y >= H / 2 - h && y < H / 2 + h) return Origin{1, x, y};
            return std::nullopt; }; },
    };
    const int types[] = {5, 9, 13, 7, 8, 10};
    for (size_t i = 0; i < std::size(types); ++i)
        for (int step : {0, 3, 9, 19}) CheckAgainst(types[i], step, FALSE, W, H, H, models[i](step));

    // The clear command closes the old picture's band onto black.
    for (int step : {0, 7}) {
        // With reverse set, the band is read from the picture passed as new, and the rest must be
        // black instead of untouched. Step 7 gives rows 52 to 107.
        CheckAgainst(10, step, TRUE, W, H, H, [step](int x, int y) -> std::optional<Origin> {
            const int h = step * (H / 40);
            if (y >= H / 2 - h && y < H / 2 + h) return Origin{1, x, y};
            return Origin{0, 0, 0};
        });
    }
    // Unknown types draw nothing.
    for (int type : {0, 4, 11, 14, 22}) CheckAgainst(type, 3, FALSE, W, H, H, [](int, int) { return std::nullopt; });
}

TEST(DrawWipeStep, ShakeReadsTheTallPictureAtItsOffset) {
    // The offset 15 + ShakeModel runs from 0 to 30, so the last row read is 479 + 30 = 509, which
    // is why the old picture needs 510 rows.
    for (int step : {0, 1, 5, 11, 12, 13})
        CheckAgainst(21, step, FALSE, 640, 480, 510, [step](int x, int y) -> std::optional<Origin> {
            return Origin{2, x, y + 15 + ShakeModel(step)};
        });
}

TEST(TileOrder, SeededDrawWithoutReplacement) {
    BuildTileOrderSeeded(7);
    // A copy is needed, because the next build changes the order that g_pTileOrder points to.
    const std::vector<int> first(g_pTileOrder, g_pTileOrder + kTileCount);
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    // A sorted list equal to 0, 1, 2 and so on proves that no tile is missing or drawn twice.
    for (int i = 0; i < kTileCount; ++i) ASSERT_EQ(sorted[static_cast<size_t>(i)], i);
    BuildTileOrderSeeded(7);
    EXPECT_EQ(std::vector<int>(g_pTileOrder, g_pTileOrder + kTileCount), first);
    BuildTileOrderSeeded(8);
    EXPECT_NE(std::vector<int>(g_pTileOrder, g_pTileOrder + kTileCount), first);
    BuildTileOrder();
    sorted.assign(g_pTileOrder, g_pTileOrder + kTileCount);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.back(), 255);
}

TEST(DrawWipeStep, TilesThirtyAStepInTheRunOrder) {
    BuildTileOrderSeeded(1234);
    auto placedBy = [](int step) {
        return [step](int x, int y) -> std::optional<Origin> {
            // Tiles are 40 x 30, 16 to a row: pixel (85, 65) lies in column 2 of row 2, which is
            // tile 34.
            const int t = (y / 30) * 16 + x / 40;
            const int* at = std::find(g_pTileOrder, g_pTileOrder + kTileCount, t);
            if ((at - g_pTileOrder) / 30 == step) return Origin{1, x, y};
            return std::nullopt;
        };
    };
    // Steps 0 to 7 place 240 of the 256 tiles, step 8 places the last 16, and step 9 must draw
    // nothing.
    for (int step : {0, 4, 8, 9}) CheckAgainst(12, step, FALSE, 640, 480, 480, placedBy(step));
}
