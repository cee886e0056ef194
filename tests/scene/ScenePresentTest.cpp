/*
 * Checks how the present modes turn the composed picture into the present surface, once for each
 * of three pixel formats. SetUp composes a two-coloured background; Show then sets mode and
 * parameter, presents and returns one pixel. Present leaves the composed picture usable, so a test
 * can show one mode after another without composing again.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/scene/SceneImages.h"

using namespace tessel::test;

namespace {

class ScenePresent : public testing::TestWithParam<Fmt> {
protected:
    void SetUp() override {
        UseSceneFormat(GetParam());
        OpenSceneArchives(host);
        scene.CreateSurfaces();
        ASSERT_TRUE(scene.LoadBG("bg480", 1));
        scene.Compose(SL_BACKGROUND, -1);
    }
    COLORREF Show(int mode, int param = 0) {
        scene.m_nPresentMode = mode;
        scene.m_nPresentParam = param;
        scene.Present();
        // Row 100 is in the upper half of the background, which changes colour at row 240, so an
        // unchanged picture gives kTop.
        return At(10, 100);
    }
    COLORREF At(int x, int y) { return PixelAt(scene.m_pPresentSurface, x, y); }
    // Within one step of the format's narrowest channel.
    static void ExpectNear(COLORREF got, int r, int g, int b) {
        // A 5-bit channel moves in steps of about 8 (255 / 31), so 9 allows one step; with 8 bits
        // a channel, 1 allows for rounding.
        const int tol = GetParam() == Fmt::BGRX32 || GetParam() == Fmt::BGR24 ? 1 : 9;
        EXPECT_LE(std::abs(GetRValue(got) - r), tol) << std::hex << got;
        EXPECT_LE(std::abs(GetGValue(got) - g), tol) << std::hex << got;
        EXPECT_LE(std::abs(GetBValue(got) - b), tol) << std::hex << got;
    }

    TestSceneHost host;
    CScene scene{&host};
};

}  // namespace

TEST_P(ScenePresent, PlainBlendsAndFills) {
    const COLORREF top = Stored(kTop);
    EXPECT_EQ(Show(PM_NORMAL), top);
    EXPECT_EQ(Show(PM_BLEND_BLACK, 0), top);
    EXPECT_EQ(Show(PM_BLEND_BLACK, 255), Stored(RGB(0, 0, 0)));
    ExpectNear(Show(PM_BLEND_BLACK, 128), GetRValue(top) / 2, GetGValue(top) / 2, GetBValue(top) / 2);
    EXPECT_EQ(Show(PM_WHITE), Stored(RGB(255, 255, 255)));
    EXPECT_EQ(Show(PM_RED), Stored(RGB(255, 0, 0)));
    scene.m_clrTint = RGB(0, 0, 248);
    EXPECT_EQ(Show(PM_BLEND_COLOR, 255), Stored(RGB(0, 0, 248)));
    EXPECT_EQ(Show(PM_BLEND_COLOR, 0), top);
    // At about half strength each channel meets the tint midway: with blue 40 and a tint of 248
    // that is 144, while red falls from 200 to 100.
    ExpectNear(Show(PM_BLEND_COLOR, 128), GetRValue(top) / 2, GetGValue(top) / 2, (GetBValue(top) + 248) / 2);
    // An unknown mode leaves the present surface as it was.
    Show(PM_WHITE);
    EXPECT_EQ(Show(9), Stored(RGB(255, 255, 255)));
    // Compose and Present leave the mode alone.
    scene.Compose(SL_BACKGROUND, -1);
    EXPECT_EQ(scene.m_nPresentMode, 9);
}

TEST_P(ScenePresent, GreyPictureAndMosaic) {
    const COLORREF grey = Show(PM_GRAY);
    // Red and blue have equal widths in all three formats and must match exactly. Green has one
    // bit more in 565, so it is only compared within the tolerance.
    EXPECT_EQ(GetRValue(grey), GetBValue(grey));
    const COLORREF top = Stored(kTop);
    const int mean = (GetRValue(top) + GetGValue(top) + GetBValue(top)) / 3;
    ExpectNear(grey, mean, mean, mean);

    scene.m_strPictureName = "pict";  // 100 x 50, centred at (270, 215)
    EXPECT_EQ(Show(PM_PICTURE), Stored(kTop));
    EXPECT_EQ(At(270, 215), Stored(kTop));  // keyed corner
    EXPECT_EQ(At(271, 215), Stored(kPicture));
    EXPECT_EQ(At(369, 264), Stored(kPicture));
    // The first column right of the picture, which covers 270..369; row 264 is already in the
    // lower half.
    EXPECT_EQ(At(370, 264), Stored(kBottom));
    EXPECT_EQ(At(269, 216), Stored(kTop));

    // Blocks of the plain background would be alike, so a gradient is needed to tell neighbours
    // apart.
    ASSERT_TRUE(scene.LoadBG("grad", 1));
    scene.Compose(SL_BACKGROUND, -1);
    Show(PM_MOSAIC, 0);
    std::vector<COLORREF> coarse;
    // 7 and 20 share no factor, so the samples fall on different places within the blocks.
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 7) coarse.push_back(At(x, y));
    // The parameter does not change the mosaic: 20-pixel blocks.
    Show(PM_MOSAIC, 90);
    std::vector<COLORREF> again;
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 7) again.push_back(At(x, y));
    EXPECT_EQ(coarse, again);
    EXPECT_EQ(At(20, 20), At(39, 39));
    EXPECT_NE(At(20, 20), At(40, 20));
    EXPECT_NE(At(20, 20), At(20, 40));
}

INSTANTIATE_TEST_SUITE_P(Formats, ScenePresent, testing::Values(Fmt::BGRX32, Fmt::R565, Fmt::BGR24),
                         [](const auto& info) { return std::string(InfoOf(info.param).name); });
