/*
 * Composes a scene from backgrounds, overlays, characters and a window image, then reads single
 * pixels of the presented surface on both sides of each edge that matters. Compose redraws from
 * the layer it is given upwards, and its second argument picks one overlay, or all with -1. The
 * tests run once for each pixel format listed at the end.
 */
#include <gtest/gtest.h>

#include "tests/scene/SceneImages.h"
#include "tests/support/MessageBoxRecorder.h"

using namespace tessel::test;

namespace {

class SceneCompose : public testing::TestWithParam<Fmt> {
protected:
    // The pixel format has to be chosen before CreateSurfaces makes the surfaces that use it.
    void SetUp() override {
        UseSceneFormat(GetParam());
        OpenSceneArchives(host);
        scene.CreateSurfaces();
    }
    COLORREF At(int x, int y) { return PixelAt(scene.m_pPresentSurface, x, y); }
    // A 565 surface cannot hold eight bits a channel, so the expected colour passes through Stored
    // before it is compared.
    void ExpectAt(int x, int y, COLORREF cr) { EXPECT_EQ(At(x, y), Stored(cr)) << "(" << x << ", " << y << ")"; }

    TestSceneHost host;
    // Declared after host, whose address it takes, so it is built after the host and destroyed
    // before it.
    CScene scene{&host};
};

}  // namespace

TEST_P(SceneCompose, BackgroundHeights) {
    // 960 rows show their top 480; any other height is stretched to the screen.
    const std::tuple<const char*, COLORREF, COLORREF> cases[] = {
        {"bg480", kTop, kBottom}, {"bg960", kTop, kTop}, {"bg240", kTop, kBottom}};
    for (auto [name, upper, lower] : cases) {
        ASSERT_TRUE(scene.LoadBG(name, 1));
        scene.Compose(SL_BACKGROUND, -1);
        ExpectAt(10, 100, upper);
        ExpectAt(639, 300, lower);
        ExpectAt(0, 479, lower);
    }
    scene.ClearBG();
    // With no background the layer is painted black; otherwise the last picture would still show.
    scene.Compose(SL_BACKGROUND, -1);
    ExpectAt(320, 240, RGB(0, 0, 0));
}

TEST_P(SceneCompose, OverlaysByTheirOrigins) {
    ASSERT_TRUE(scene.LoadBG("bg480", 1));
    ASSERT_TRUE(scene.AddBGSabun("ov1"));
    ASSERT_TRUE(scene.AddBGSabun("ov2"));
    EXPECT_EQ(scene.m_aSabun[0].m_rcDest, (RECT{100, 50, 140, 80}));
    scene.Compose(SL_BACKGROUND, -1);
    ExpectAt(100, 50, kTop);  // keyed
    ExpectAt(101, 51, kOverlay);
    // The rectangle's right and bottom are exclusive: 139, 79 is its last pixel and column 140 is
    // already background.
    ExpectAt(139, 79, kOverlay);
    ExpectAt(140, 79, kTop);
    ExpectAt(305, 205, kOverlay2);

    // Only overlay 0, then overlay 1 alone from layer 2 over what is there.
    scene.Compose(SL_BACKGROUND, 0);
    ExpectAt(305, 205, kTop);
    ExpectAt(101, 51, kOverlay);
    scene.Compose(SL_SABUN, 1);
    ExpectAt(305, 205, kOverlay2);
    ExpectAt(101, 51, kOverlay);
}

TEST_P(SceneCompose, CharactersAtTheThreePositions) {
    ASSERT_TRUE(scene.LoadBG("bg480", 1));
    ASSERT_TRUE(scene.AddBGSabun("ov1"));
    ASSERT_TRUE(scene.AddCharacter("girla", 1, 1));  // x = 110 - 150 = -40
    ASSERT_TRUE(scene.AddCharacter("girla", 2, 1));  // 380, cut at 640
    EXPECT_EQ(scene.m_aChar[0].m_nX, -40);
    EXPECT_EQ(scene.m_aChar[1].m_nX, 380);
    EXPECT_FALSE(scene.m_aChar[0].m_pMask);
    scene.Compose(SL_BACKGROUND, -1);
    ASSERT_TRUE(scene.m_aChar[0].m_pWork);
    // Only the visible part is kept: -40 to 260 loses 40 columns on the left, 380 to 680 loses 40
    // on the right, and each leaves 260.
    EXPECT_EQ(scene.m_aChar[0].m_pWork->Width(), 260);
    EXPECT_EQ(scene.m_aChar[1].m_pWork->Width(), 260);
    ExpectAt(0, 10, kGirl);    // image column 40: the keyed columns are off the screen
    ExpectAt(120, 60, kGirl);  // over the overlay
    ExpectAt(259, 479, kGirl);
    ExpectAt(300, 100, kTop);
    ExpectAt(385, 100, kTop);  // keyed columns
    ExpectAt(390, 300, kGirl);
    ExpectAt(639, 100, kGirl);

    ASSERT_TRUE(scene.AddCharacter("odd", 0, 1));  // 320 - 301 / 2
    // Integer division makes 301 / 2 = 150, hence 170.
    EXPECT_EQ(scene.m_aChar[2].m_nX, 170);
    scene.Compose(SL_CHARA, -1);
    ExpectAt(300, 100, kGirl);
    // The image hangs from the top of the screen, so row 100 is covered and row 300 is not.
    ExpectAt(300, 300, kBottom);  // 200 rows high
}

TEST_P(SceneCompose, MaskedAndOffScreenCharacters) {
    ASSERT_TRUE(scene.LoadBG("bg480", 1));
    scene.m_aChar[1].m_nX = 700;  // a code other than 0-2 keeps the slot's x
    ASSERT_TRUE(scene.AddCharacter("boya", 0, 1));
    ASSERT_TRUE(scene.AddCharacter("girla", 7, 1));
    ASSERT_TRUE(scene.m_aChar[0].m_pMask);
    EXPECT_EQ(scene.m_aChar[1].m_nX, 700);
    scene.Compose(SL_BACKGROUND, -1);
    ExpectAt(171, 10, kBoy);
    ExpectAt(319, 10, kBoy);
    // The character starts at x = 170. Its mask lets column 149 through here and hides column 150,
    // so the scene shows from x = 320 on.
    ExpectAt(320, 10, kTop);
    ExpectAt(469, 470, kBottom);
    // At x = 700 no column falls within the 640 of the screen, so no work surface is made.
    EXPECT_FALSE(scene.m_aChar[1].m_pWork);
    ExpectAt(639, 10, kTop);
}

TEST_P(SceneCompose, WindowImageOpaqueAndCentred) {
    ASSERT_TRUE(scene.LoadBG("bg480", 1));
    ASSERT_TRUE(scene.AddCharacter("girla", 0, 1));
    ASSERT_TRUE(scene.LoadWindowImage("wnd"));
    scene.Compose(SL_BACKGROUND, -1);
    ExpectAt(28, 172, kGreen);  // not keyed
    ExpectAt(29, 172, kWindow);
    ExpectAt(200, 200, kWindow);  // over the character
    ExpectAt(611, 306, kWindow);
    // The image covers columns 28 to 611, which leaves 28 free on either side.
    ExpectAt(612, 306, kBottom);
    ExpectAt(27, 172, kTop);
    ExpectAt(200, 171, kGirl);

    scene.ReleaseWindowImage();
    EXPECT_EQ(scene.m_strWndName, CString("wnd"));
    scene.Compose(SL_CHARA, -1);  // layers below 4 stay as composed
    ExpectAt(200, 200, kGirl);
}

TEST_P(SceneCompose, ScreenSizeOfTheSettingsFile) {
    ASSERT_TRUE(scene.LoadBG("bg480", 1));
    ASSERT_TRUE(scene.AddCharacter("girla", 2, 1));
    // A larger screen is cut to 640 x 480: the scene under the character is still copied.
    host.screen = SIZE{800, 600};
    scene.Compose(SL_BACKGROUND, -1);
    // The cut is at 640, not 800: 640 - 380 = 260, where a width of 800 would have kept all 300
    // columns.
    EXPECT_EQ(scene.m_aChar[0].m_pWork->Width(), 260);
    ExpectAt(385, 100, kTop);
    ExpectAt(639, 100, kGirl);
    // Nothing of a character lies on an empty screen.
    ASSERT_TRUE(scene.AddCharacter("girla", 1, 1));
    host.screen = SIZE{0, 0};
    MessageBoxRecorder boxes;
    scene.Compose(SL_BACKGROUND, -1);
    // This slot had a work surface from the compose above; it must be dropped, or the old picture
    // would be drawn again.
    EXPECT_FALSE(scene.m_aChar[0].m_pWork);
    EXPECT_FALSE(scene.m_aChar[1].m_pWork);
    EXPECT_TRUE(boxes.texts().empty());
    ExpectAt(639, 100, kTop);
    ExpectAt(0, 100, kTop);
}

// The format's name becomes the end of the test's name. GoogleTest wants it unique and made of
// letters, digits and underscores, which also binds any format added here.
INSTANTIATE_TEST_SUITE_P(Formats, SceneCompose, testing::Values(Fmt::BGRX32, Fmt::R565, Fmt::BGR24),
                         [](const auto& info) { return std::string(InfoOf(info.param).name); });
