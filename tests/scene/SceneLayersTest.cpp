/*
 * Checks the layers of a scene: background, overlays, characters, animation layer, window image
 * and move picture. Each test loads them by name from the test archives, then compares slots,
 * counts, delays, rectangles and pixels of the present surface. StepAnim ties these together: it
 * advances one layer's animation, returns the delay until the next step or -1 when there is
 * nothing to step, and reports the area it touched. The playing flags are set by hand, since a
 * fresh load leaves the background's animation stopped.
 */
#include <gtest/gtest.h>

#include "scene/SceneMessages.h"
#include "tests/scene/SceneImages.h"
#include "tests/support/MessageBoxRecorder.h"

using namespace tessel::test;

namespace {

class SceneLayers : public testing::Test {
protected:
    void SetUp() override {
        UseSceneFormat(Fmt::BGRX32);
        OpenSceneArchives(host);
        scene.CreateSurfaces();
    }
    COLORREF At(int x, int y) { return PixelAt(scene.m_pPresentSurface, x, y); }

    TestSceneHost host;
    // Declared after the host it points to, so it is built later and destroyed earlier.
    CScene scene{&host};
};

}  // namespace

TEST_F(SceneLayers, BackgroundAnimationStepsAndReportsBothFrames) {
    ASSERT_TRUE(scene.LoadBG("bganim", 1));
    ASSERT_TRUE(scene.m_animBG.HasSheet());
    EXPECT_FALSE(scene.m_animBG.m_bPlaying);
    scene.m_animBG.m_bPlaying = TRUE;
    RECT rc{1, 1, 1, 1};
    // The step goes from frame 0 to frame 1 and returns frame 1's delay. Durations 1, 2 and 3 come
    // back in these tests as 16, 33 and 50, which is n * 1000 / 60 rounded down.
    EXPECT_EQ(scene.StepAnim(-1, &rc, 0), 50);
    // The reported area is the union of both frames, (5,5)-(15,15) and (50,60)-(70,70), so a
    // single present covers the erased frame as well as the new one.
    EXPECT_EQ(rc, (RECT{5, 5, 70, 70}));  // frame 0 at (5,5) 10 x 10, frame 1 at (50,60) 20 x 10
    EXPECT_EQ(At(50, 60), RGB(0, 0, 255));
    // No Compose was called here, yet the background shows where frame 0 lay: stepping the
    // background recomposes the picture by itself.
    EXPECT_EQ(At(5, 5), Stored(kTop));
    // While text is typed the animation rests on frame 0.
    EXPECT_EQ(scene.StepAnim(-1, &rc, CScene::kTypingState), 16);
    EXPECT_EQ(scene.m_animBG.m_nFrame, 0);
    EXPECT_EQ(At(5, 5), RGB(255, 0, 0));
    // The place of frame 1 is background again, so going back to frame 0 erases it too.
    EXPECT_EQ(At(50, 60), Stored(kTop));
}

TEST_F(SceneLayers, CharacterAnimationDrawsWithoutRecomposing) {
    ASSERT_TRUE(scene.LoadBG("bg480", 1));
    ASSERT_TRUE(scene.AddCharacter("girla", 1, 1));  // "girl.asq", x = -40
    ASSERT_TRUE(scene.m_aChar[0].m_animA.HasSheet());
    scene.m_aChar[0].m_animA.m_bPlaying = TRUE;
    scene.Compose(SL_BACKGROUND, -1);
    RECT rc;
    EXPECT_EQ(scene.StepAnim(0, &rc, 0), 33);
    // The frames sit at 0 and 20 relative to the character: -40..-30 and -20..-10. Their union is
    // reported unclipped, so a caller can get negative coordinates.
    EXPECT_EQ(rc, (RECT{-40, 0, -10, 10}));
    // With the picture at x = -40, screen column 0 is picture column 40, well past the ten keyed
    // columns.
    EXPECT_EQ(At(0, 0), Stored(kGirl));  // frame 1 lies at -20..-10, off the screen
    scene.m_aChar[0].m_nX = 0;
    // Frame 1 was the last, so this step wraps to loop frame 0 with its delay of 16. Both frame
    // rectangles are worked out from the new x of 0, giving 0..10 and 20..30.
    EXPECT_EQ(scene.StepAnim(0, &rc, 0), 16);
    EXPECT_EQ(rc, (RECT{0, 0, 30, 10}));
    EXPECT_EQ(At(0, 0), RGB(255, 0, 0));
}

TEST_F(SceneLayers, SlotsWithoutASheetStopTheirTimer) {
    RECT rc{1, 2, 3, 4};
    // -1 is the background and 0 to 9 are the character slots; 10 and -3 lie outside them and must
    // be turned down in the same way.
    for (int which : {-2, -1, 0, 9, 10, -3}) {
        // Refilled before each call, so that a rectangle emptied by the call before cannot hide
        // one that was left alone.
        rc = RECT{1, 2, 3, 4};
        EXPECT_EQ(scene.StepAnim(which, &rc, 0), -1) << which;
        EXPECT_EQ(rc, RECT{}) << which;
    }
    // Frames without a sheet (released before a reload) neither step nor recompose.
    ASSERT_TRUE(scene.LoadBG("bganim", 1));
    scene.m_animBG.m_bPlaying = TRUE;
    scene.m_animBG.ReleaseSurface(0);
    ASSERT_TRUE(scene.m_animBG.HasFrames());
    rc = RECT{1, 2, 3, 4};
    EXPECT_EQ(scene.StepAnim(-1, &rc, 0), -1);
    EXPECT_EQ(rc, RECT{});
    EXPECT_EQ(scene.m_animBG.m_nFrame, 0);
    // A character whose animation entry is missing has no frames.
    ASSERT_TRUE(scene.AddCharacter("boya", 0, 1));
    EXPECT_FALSE(scene.m_aChar[0].m_animA.HasFrames());
    EXPECT_EQ(scene.StepAnim(0, &rc, 0), -1);
}

TEST_F(SceneLayers, LayersWithoutAnAnimationDropTheOldFrames) {
    ASSERT_TRUE(scene.LoadBG("bganim", 0));
    scene.m_animBG.m_bPlaying = TRUE;
    ASSERT_TRUE(scene.LoadBG("bg480", 0));
    EXPECT_FALSE(scene.m_animBG.HasFrames());
    // The rectangle is optional: a null pointer is accepted here.
    EXPECT_EQ(scene.StepAnim(-1, nullptr, 0), -1);

    ASSERT_TRUE(scene.AddBGSabun("ov1"));
    EXPECT_TRUE(scene.m_aSabun[0].m_anim.HasFrames());
    scene.ClearBGSabun();
    ASSERT_TRUE(scene.AddBGSabun("ov2"));
    // After the clear, ov2 lands in slot 0, where ov1 had frames. It has no animation entry of its
    // own, so leftover frames would show up here.
    EXPECT_FALSE(scene.m_aSabun[0].m_anim.HasFrames());

    ASSERT_TRUE(scene.LoadAnimLayer("layer"));
    MessageBoxRecorder boxes;
    EXPECT_FALSE(scene.LoadAnimLayer("nolayer"));
    EXPECT_EQ(boxes.texts(), std::vector<CString>{kMsgAnimeLoadFailed});
    EXPECT_FALSE(scene.m_animLayer.HasFrames());
    // The requested name is kept even though the load failed and the old frames are gone.
    EXPECT_EQ(scene.m_strAnimName, CString("nolayer"));
}

// The second argument of LoadBG decides the flag: 0 keeps a running animation running over the
// reload, 1 stops it.
TEST_F(SceneLayers, PlayingFlagsAcrossABackgroundReload) {
    ASSERT_TRUE(scene.LoadBG("bganim", 1));
    scene.m_animBG.m_bPlaying = TRUE;
    ASSERT_TRUE(scene.LoadBG("bganim", 0));
    EXPECT_TRUE(scene.m_animBG.m_bPlaying);
    ASSERT_TRUE(scene.LoadBG("bganim", 1));
    EXPECT_FALSE(scene.m_animBG.m_bPlaying);
}

TEST_F(SceneLayers, OverlayLimitAndPlaceholder) {
    ASSERT_TRUE(scene.LoadBG("bg480", 1));
    MessageBoxRecorder boxes;
    ASSERT_TRUE(scene.AddBGSabun("missing"));  // the placeholder has no origin: top-left
    EXPECT_EQ(scene.m_aSabun[0].m_rcDest, (RECT{0, 0, 640, 480}));
    // Nine more after the placeholder fill slots 1 to 9. The eleventh overlay is refused without a
    // message box, and slot 9 keeps its name.
    for (int i = 1; i < 10; ++i) ASSERT_TRUE(scene.AddBGSabun("ov1"));
    EXPECT_FALSE(scene.AddBGSabun("ov2"));
    EXPECT_EQ(scene.m_nSabunCount, 10);
    EXPECT_EQ(scene.m_aSabun[9].m_strName, CString("ov1"));
    EXPECT_TRUE(boxes.texts().empty());

    // A new background empties all ten slots but leaves the count to its callers.
    ASSERT_TRUE(scene.LoadBG("bg240", 1));
    EXPECT_TRUE(scene.m_aSabun[9].m_strName.IsEmpty());
    EXPECT_FALSE(scene.m_aSabun[3].m_pSurface);
    EXPECT_EQ(scene.m_nSabunCount, 10);
}

TEST_F(SceneLayers, CharacterSlotsAndRemoval) {
    ASSERT_TRUE(scene.AddCharacter("girla", 0, 1));
    ASSERT_TRUE(scene.AddCharacter("boya", 2, 1));
    // 380 mirrors the -40 of position 1: a picture 300 wide covers 380..680 and hangs 40 pixels
    // over the right edge of the 640 screen.
    EXPECT_EQ(scene.m_aChar[1].m_nX, 380);
    scene.RemoveLastCharacter();
    EXPECT_EQ(scene.m_nCharCount, 1);
    EXPECT_TRUE(scene.m_aChar[1].m_strName.IsEmpty());
    EXPECT_FALSE(scene.m_aChar[1].m_pImage);
    scene.RemoveAllCharacters();
    EXPECT_EQ(scene.m_nCharCount, 0);
    EXPECT_EQ(scene.m_aChar[0].m_strName, CString("girla"));  // names stay for Reload
    EXPECT_FALSE(scene.m_aChar[0].m_animA.HasFrames());
    // Removing from an empty scene must not take the count below zero.
    scene.RemoveLastCharacter();
    EXPECT_EQ(scene.m_nCharCount, 0);
}

TEST_F(SceneLayers, SavePageAndPortraitBoardHooks) {
    SurfacePtr page;
    ASSERT_EQ(CreateOffscreenSurface(&page, 640, 480), DD_OK);
    FillSurface(page, RGB(255, 255, 255));
    const RECT slot{100, 100, 200, 150};
    DDBLTFX fx;
    // A black field on a white page. White is the keyed colour when the page is laid over the
    // background, so only this field may show in the composed picture.
    page->Blt(&slot, static_cast<CDDSurface*>(nullptr), nullptr, DDBLT_COLORFILL, InitBltFx(&fx, 0));
    host.savePage = page;

    // The images are missing: the placeholders stand in for the save screens.
    ASSERT_TRUE(scene.LoadBG("ssv2", 1));
    scene.Compose(SL_BACKGROUND, -1);
    // The digit in the name less one gives the page: "ssv2" asks for page 1.
    EXPECT_EQ(host.drawnPages, std::vector<int>{1});
    EXPECT_EQ(At(150, 120), RGB(0, 0, 0));
    EXPECT_EQ(At(50, 300), RGB(0, 0, 128));  // white keyed away: the navy placeholder
    ASSERT_TRUE(scene.LoadBG("SSV2", 1));
    scene.Compose(SL_BACKGROUND, -1);
    // The list has not grown: the prefix is compared with its case, so "SSV2" is an ordinary
    // background and the black field is missing as well.
    EXPECT_EQ(host.drawnPages, std::vector<int>{1});
    EXPECT_NE(At(150, 120), RGB(0, 0, 0));

    ASSERT_TRUE(scene.LoadBG("hallMUGBG", 1));
    ASSERT_TRUE(scene.LoadBG("hallmugbg", 1));
    ASSERT_TRUE(scene.LoadBG("mugbgx", 1));
    // Two of the three names bring a board. No Compose runs in between, so the boards are drawn
    // while the background loads.
    EXPECT_EQ(host.boardsDrawn, 2);
}

TEST_F(SceneLayers, WindowAndMovePictures) {
    ASSERT_TRUE(scene.LoadWindowImage("wnd"));
    ASSERT_TRUE(scene.SetMovePicture("bg960", 10, 20));
    EXPECT_EQ(scene.m_nMoveY, 20);
    // The move picture keeps its full height of 960 and is not cut to the 480 lines of the screen.
    EXPECT_EQ(scene.m_pMoveSurface->Height(), 960);
    scene.ClearMovePicture();
    EXPECT_TRUE(scene.m_strMoveName.IsEmpty());
    EXPECT_EQ(scene.m_nMoveX, 0);
    EXPECT_FALSE(scene.m_pMoveSurface);
}
