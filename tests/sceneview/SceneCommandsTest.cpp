// The scene commands on assembled scripts, the animation slots they start and the portrait board.
#include "tests/sceneview/ViewFixture.h"

#include "host/EngineArchives.h"
#include "host/EngineGlobals.h"
#include "host/TimerTable.h"
#include "scene/PortraitBoard.h"
#include "scene/view/SceneAnimation.h"
#include "scene/view/SceneCommandMessages.h"
#include "script/view/Queries.h"

namespace tessel::test {
namespace {

int ScriptVar(CVornithView& v, const char* name) { return GetVar(v, name); }

TEST_F(ViewTest, CharactersComposeAndPresentAtTheirPositionsOverTheLayers) {
    Start("bg \"bg960\"\nsabun \"ov1\"\nmove_clear\ndisp_vram 0");
    // The tall background shows its top half; the overlay lies at its origin.
    EXPECT_EQ(Screen(320, 100), Stored(kTop));
    EXPECT_EQ(Screen(320, 470), Stored(kTop));
    EXPECT_EQ(Screen(110, 60), Stored(kOverlay));
    Exec("chara \"girla\" 1\nchara \"boya\" 2\nchara \"odd\" 1 2");
    // girla at 110 - 150 = -40: its ten keyed columns are off the screen, the rest shows.
    EXPECT_EQ(DrawScene().m_aChar[0].m_nX, -40);
    EXPECT_EQ(Screen(0, 300), Stored(kGirl));
    // boya at 530 - 150 with its mask: opaque on its left half only.
    EXPECT_EQ(Screen(390, 300), Stored(kBoy));
    EXPECT_EQ(Screen(560, 300), Stored(kTop));
    EXPECT_EQ(Screen(320, 100), Stored(kGirl));  // "odd", 301 x 200 in the middle
    // Two expressions: the position is not read, the character goes to the centre.
    EXPECT_EQ(DrawScene().m_aChar[2].m_nX, 320 - 301 / 2);
    EXPECT_EQ(DrawScene().m_nCharCount, 3);
    EXPECT_EQ(v->m_scene.m_layerAnims.size(), 3u);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ViewTest, ImagesSeenAreRememberedLowerCasedOnce) {
    Start("bg \"BG480\"\nbg \"bg480\"\nchara \"GirlA\"\nchara_del 0\nchara \"girla\"");
    EXPECT_EQ(v->m_scene.m_seenNames, (std::vector<CString>{"bg480", "girla"}));
}

TEST_F(ViewTest, HoldKeepsCharactersOffTheScreenUntilTheNextComposition) {
    Start("bg \"bg480\"\nmove_clear\nhold_on\nchara \"boya\" 0");
    EXPECT_TRUE(v->m_scene.m_bHoldDrawing);
    EXPECT_EQ(Screen(320, 300), RGB(0, 0, 0));  // nothing presented yet
    EXPECT_EQ(PixelAt(DrawScene().m_pPresentSurface, 200, 300), Stored(kBottom));  // nor composed
}

TEST_F(ViewTest, SabunComposesWhileHeldAndFreezeHoldsEveryPresentUntilItThaws) {
    Start("bg \"bg480\"\nmove_clear\nhold_on\nsabun \"ov1\"\nhold_off\nfreeze_on\nchara \"boya\" 0\nlet \"X\" 1");
    EXPECT_EQ(PixelAt(DrawScene().m_pPresentSurface, 110, 60), Stored(kOverlay));
    EXPECT_EQ(ScriptVar(*v, "X"), 1);
    EXPECT_TRUE(v->m_scene.m_bFreezeDisplay);
    EXPECT_EQ(Screen(200, 300), RGB(0, 0, 0));
    Exec("freeze_off");
    EXPECT_EQ(Screen(200, 300), Stored(kBoy));
}

struct DelCase {
    int mode;
    bool charaLeftOnScreen;
    int minPresents;
};

class CharaDel : public ViewTest, public ::testing::WithParamInterface<DelCase> {};

TEST_P(CharaDel, RemovesTheLastCharacterAndRedrawsByMode) {
    Start("bg \"bg480\"\nmove_clear\nchara \"boya\" 0");
    ASSERT_EQ(Screen(200, 300), Stored(kBoy));
    const int before = Presents();
    Exec(CString::Formatted("chara_del %d", GetParam().mode).c_str());
    EXPECT_EQ(DrawScene().m_nCharCount, 0);
    EXPECT_TRUE(v->m_scene.m_layerAnims.empty());
    EXPECT_EQ(Screen(200, 300), GetParam().charaLeftOnScreen ? Stored(kBoy) : Stored(kBottom));
    EXPECT_GE(Presents() - before, GetParam().minPresents);
    EXPECT_FALSE(IsTimerRunning(TMR_CHARA_ANIM));
}

// Mode 1 shows the ten steps of the wipe, then the scene; mode 2 leaves the screen as it was.
INSTANTIATE_TEST_SUITE_P(Modes, CharaDel,
                         ::testing::Values(DelCase{0, false, 1}, DelCase{1, false, 11}, DelCase{2, true, 0}));

// After a game load the characters come back but their animation records do not.
TEST_F(ViewTest, CharaDelAfterALoadRemovesOnlyWhatExists) {
    Start("chara \"girla\"\nchara \"boya\"");
    v->m_scene.m_layerAnims.clear();
    Exec("chara_del 0\nchara_del 2\nchara_del 0");
    EXPECT_EQ(DrawScene().m_nCharCount, 0);
    EXPECT_TRUE(v->m_scene.m_layerAnims.empty());
}

TEST_F(ViewTest, AnEleventhCharacterIsIgnored) {
    std::string script;
    for (int i = 0; i < 11; ++i) script += "chara \"odd\"\n";
    Start(script);
    EXPECT_EQ(DrawScene().m_nCharCount, 10);
    EXPECT_EQ(v->m_scene.m_layerAnims.size(), 10u);
}

TEST_F(ViewTest, SceneNumbersOutsideTheTableAreRefusedWithTheirMessages) {
    Start("draw_vram 1\ndraw_vram 7\ndisp_vram 1\ndisp_vram -1\nlet \"X\" 1");
    EXPECT_EQ(Boxes(), (std::vector<CString>{kMsgNoSuchDrawScene, kMsgNoSuchDisplayScene}));
    EXPECT_EQ(platform->headless->Boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(v->m_scene.m_nDrawSceneNo, 1);
    EXPECT_EQ(v->m_scene.m_nDisplaySceneNo, 1);
    EXPECT_EQ(ScriptVar(*v, "X"), 1);
}

TEST_F(ViewTest, DispVramPresentsEvenAfterARefusedNumber) {
    Start();
    PaintShown(RGB(0, 0, 200));
    Exec("disp_vram 5");
    EXPECT_EQ(Screen(1, 1), RGB(0, 0, 200));
}

TEST_F(ViewTest, DrawingSceneIsChangedWhileTheDisplaySceneIsShown) {
    Start("bg \"bg480\"\nmove_clear\nchara \"boya\" 0\ndraw_vram 1\nbg \"grad\"\nmove_clear\nchara \"girla\" 0");
    EXPECT_EQ(Screen(200, 300), Stored(kBoy));  // scene 0 is still shown
    Exec("draw_vram 1\nbg \"bg240\"\nmove_clear\ndisp_vram 1");
    EXPECT_EQ(Screen(600, 470), Stored(kBottom));  // the 240-row background stretched
    EXPECT_EQ(Screen(600, 10), Stored(kTop));
}

TEST_F(ViewTest, MoveToScrollsTheWindowToItsTargetAndLeavesItOnTheScene) {
    Start("move \"move\" 0 0\nmove_to 320 200 30");
    EXPECT_EQ(DrawScene().m_nMoveX, 320);
    EXPECT_EQ(DrawScene().m_nMoveY, 200);
    EXPECT_EQ(Screen(0, 0), Stored(MoveColor(320, 200)));
    EXPECT_EQ(Screen(639, 479), Stored(MoveColor(959, 679)));
}

// The scene keeps the target as the script gave it; the window drawn stops at the picture's edge,
// and the next scroll starts from there.
TEST_F(ViewTest, MoveToATargetOutsideThePictureIsKeptAndDrawnAtItsEdge) {
    Start("move \"move\" 0 0\nmove_to 5000 -30 0");
    EXPECT_EQ(DrawScene().m_nMoveX, 5000);
    EXPECT_EQ(DrawScene().m_nMoveY, -30);
    EXPECT_EQ(Screen(0, 0), Stored(MoveColor(640, 0)));
    EXPECT_EQ(Screen(639, 479), Stored(MoveColor(1279, 479)));
    Exec("move_to 600 100 0");
    EXPECT_EQ(DrawScene().m_nMoveX, 600);
    EXPECT_EQ(Screen(0, 0), Stored(MoveColor(600, 100)));
}

// After a load the Move picture's name and window are back but not its image: it is loaded again.
TEST_F(ViewTest, MoveToWithoutItsImageReloadsItByName) {
    Start("move \"move\" 0 0");
    DrawScene().m_pMoveSurface.reset();
    Exec("move_to 640 480 0");
    EXPECT_EQ(Screen(0, 0), Stored(MoveColor(640, 480)));
}

TEST_F(ViewTest, MoveToWithNoPictureOnlyStoresThePositionAndShowsTheScene) {
    Start("bg \"bg480\"\nmove_clear\nmove_to 100 50 0");
    EXPECT_EQ(DrawScene().m_nMoveX, 100);
    EXPECT_EQ(DrawScene().m_nMoveY, 50);
    EXPECT_EQ(Screen(10, 10), Stored(kTop));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ViewTest, ShakeShowsItsStepsAndEndsOnTheScene) {
    Start("bg \"bg480\"\nmove_clear\nchara \"boya\" 0");
    const int before = Presents();
    Exec("shake 1");
    EXPECT_GT(Presents() - before, 12);
    EXPECT_EQ(Screen(200, 300), Stored(kBoy));
    EXPECT_EQ(Screen(600, 470), Stored(kBottom));
}

class WindowImageEffect : public ViewTest, public ::testing::WithParamInterface<int> {};

// Effects 0 to 11 show the image and take it away again; 12 does neither at once.
TEST_P(WindowImageEffect, ShowsAndErasesTheWindowImage) {
    const int e = GetParam();
    Start(CString::Formatted("bg \"bg480\"\nmove_clear\ndisp_vram 0\nwnd \"wnd\" %d\nlet \"S\" 1", e).c_str(), 50);
    ASSERT_EQ(ScriptVar(*v, "S"), 1);
    const bool known = e <= 11;
    EXPECT_EQ(Screen(320, 240), known ? Stored(kWindow) : Stored(kBottom));
    EXPECT_FALSE(DrawScene().m_strWndName.IsEmpty());
    Exec(CString::Formatted("wnd_erase %d\nlet \"E\" 1", e).c_str());
    EXPECT_EQ(ScriptVar(*v, "E"), 1);
    EXPECT_TRUE(DrawScene().m_strWndName.IsEmpty());
    if (known) {
        EXPECT_EQ(Screen(320, 240), Stored(kBottom));
        EXPECT_FALSE(DrawScene().m_pWndSurface);
    } else {
        EXPECT_TRUE(DrawScene().m_pWndSurface);  // an unknown effect keeps the image composed
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, WindowImageEffect, ::testing::Range(0, 13));

TEST_F(ViewTest, WndEraseWithoutAWindowImageOnlyAdvances) {
    Start("wnd_erase 1\nlet \"E\" 1");
    EXPECT_EQ(ScriptVar(*v, "E"), 1);
}

// Effect loops that let messages through stop at their next step once the view closes.
TEST_F(ViewTest, WindowEffectsStopOnShutdownWithoutAdvancing) {
    Start("bg \"bg480\"\nmove_clear");
    for (int effect : {1, 5}) {
        g_nGameState = GS_RUN;
        v->m_host.m_bDisplayReady = TRUE;
        g_bShutdown = TRUE;
        EXPECT_EQ(Exec(CString::Formatted("wnd \"wnd\" %d", effect).c_str()), -1) << effect;
        EXPECT_EQ(g_nGameState, GS_CLOSING) << effect;
        g_bShutdown = FALSE;
    }
    g_nGameState = GS_RUN;
}

TEST_F(ViewTest, AnimationSlotsRunOnTheirFramesTimesAndStopWithTheirAnimations) {
    Start("bg \"bganim\"\nanim \"layer\"\nanim_play\nchara \"girla\"\nchara \"boya\"");
    // The layer's first frame lasts one sixtieth: 16 ms; girl.asq is shared by the "girla" pose.
    EXPECT_TRUE(IsTimerRunning(TMR_LAYER_ANIM));
    EXPECT_EQ(v->m_host.m_nSlotPeriod[TMR_LAYER_ANIM], 16u);
    EXPECT_TRUE(IsTimerRunning(TMR_CHARA_ANIM));
    EXPECT_FALSE(IsTimerRunning(TMR_CHARA_ANIM + 1));  // boya has no animation
    // bg alone starts no background animation; StartBGAnim does (unless novel mode holds it).
    EXPECT_FALSE(IsTimerRunning(TMR_BG_ANIM));
    v->m_text.m_bNovelMode = TRUE;
    StartBGAnim(*v);
    EXPECT_FALSE(IsTimerRunning(TMR_BG_ANIM));
    EXPECT_TRUE(DrawScene().m_animBG.m_bPlaying);
    v->m_text.m_bNovelMode = FALSE;
    StartBGAnim(*v);
    EXPECT_TRUE(IsTimerRunning(TMR_BG_ANIM));
    RunFor(20);
    EXPECT_EQ(DrawScene().m_animBG.m_nFrame, 1);
    EXPECT_EQ(v->m_host.m_nSlotPeriod[TMR_BG_ANIM], 50u);  // frame 1 lasts three sixtieths
    // chara_del stops the slot of the character it removes.
    Exec("chara_del 0\nchara_del 0");
    EXPECT_FALSE(IsTimerRunning(TMR_CHARA_ANIM));
    // A new background stops the layer's slot and drops its sheet; the name stays.
    Exec("bg \"bg480\"");
    EXPECT_FALSE(IsTimerRunning(TMR_LAYER_ANIM));
    EXPECT_FALSE(DrawScene().m_animLayer.HasSheet());
    EXPECT_EQ(DrawScene().m_strAnimName, CString("layer"));
}

TEST_F(ViewTest, APlayOnceLayerStopsItsSlotAndEqualFramesKeepTheTimer) {
    Start("anim \"once\"\nanim_play", 5, {},
          {{"once.asq", AsqOf("cells", {Frame(0, 0, 10, 10, 0, 0, 2), Frame(0, 0, 10, 10, 0, 0, 2),
                                        Frame(10, 0, 20, 10, 0, 0, 1)}, 2)}});
    EXPECT_TRUE(IsTimerRunning(TMR_LAYER_ANIM));
    const UINT id = g_nTimerId[TMR_LAYER_ANIM];
    RunFor(40);  // the second frame lasts as long as the first: the same timer runs on
    EXPECT_EQ(DrawScene().m_animLayer.m_nFrame, 1);
    EXPECT_EQ(g_nTimerId[TMR_LAYER_ANIM], id);
    RunFor(100);
    EXPECT_FALSE(IsTimerRunning(TMR_LAYER_ANIM));
    EXPECT_FALSE(DrawScene().m_animLayer.m_bPlaying);
}

// The talking animation (the speaking character's second animation) holds still while the player
// skips: Ctrl held and skipping allowed. Ctrl alone, where the script forbids skipping, or no
// Ctrl, lets it step.
TEST_F(ViewTest, TalkAnimationStepsUnlessThePlayerSkips) {
    Start("chara \"girla\"");
    v->m_scene.m_nTalkLayer = 0;
    CAsqPlayer& talk = ShownScene().m_aChar[0].m_animB;
    ASSERT_TRUE(talk.Load("girl.asq", &g_arcAnim, &g_arcImage));
    talk.m_bPlaying = TRUE;
    const struct {
        bool ctrl, skipAllowed, steps;
    } cases[] = {{false, true, true}, {true, false, true}, {true, true, false}, {false, false, true}};
    for (const auto& c : cases) {
        platform->headless->InjectKey(VK_CONTROL, c.ctrl);
        v->m_script.m_bSkipAllowed = c.skipAllowed ? TRUE : FALSE;
        talk.m_nFrame = 0;
        TalkAnimJob(*v, TMR_TALK_ANIM);
        EXPECT_EQ(talk.m_nFrame != 0, c.steps) << "ctrl " << c.ctrl << ", skipping allowed " << c.skipAllowed;
    }
    platform->headless->InjectKey(VK_CONTROL, false);
}

TEST_F(ViewTest, ModeSwitchRestartsThePlayingAnimations) {
    Start("anim \"layer\"\nanim_play\nchara \"girla\"");
    ToggleScreenMode(*v);
    EXPECT_TRUE(DrawScene().m_animLayer.m_bPlaying);
    EXPECT_TRUE(IsTimerRunning(TMR_LAYER_ANIM));
    EXPECT_TRUE(IsTimerRunning(TMR_CHARA_ANIM));
    ToggleScreenMode(*v);
}

TEST_F(ViewTest, MugSetFillsARowWithTheNextLinesCaption) {
    Start("mug_clear\nmug_set \"bst0101\" 2 1\nlet \"Y\" 1\nlet \"X\" 1");
    const PortraitBoardRow& row = g_portraitBoard[2];
    EXPECT_EQ(row.m_strImage, CString("bst0101"));
    EXPECT_EQ(row.m_nFrame, 1);
    EXPECT_EQ(row.m_strCaption, CString("Y"));
    EXPECT_EQ(ScriptVar(*v, "Y"), 0);  // the caption's line is not run
    EXPECT_EQ(ScriptVar(*v, "X"), 1);
}

// Rows outside the table are refused; a frame that is neither half is kept.
TEST_F(ViewTest, MugSetRefusesRowsOutsideTheBoardButKeepsAnyFrameAndSkipsBothLines) {
    Start("mug_clear\nmug_set \"a\" 8 0\nlet \"Y\" 1\nmug_set \"b\" -1 0\nlet \"Y\" 1\nmug_set \"c\" 0 2\nlet \"Y\" 1\n"
          "mug_set \"d\" 1 -1\nlet \"Y\" 1\nlet \"X\" 1");
    EXPECT_EQ(g_portraitBoard[0].m_strImage, CString("c"));
    EXPECT_EQ(g_portraitBoard[0].m_nFrame, 2);
    EXPECT_EQ(g_portraitBoard[1].m_strImage, CString("d"));
    EXPECT_EQ(g_portraitBoard[1].m_nFrame, -1);
    for (size_t i = 2; i < g_portraitBoard.size(); ++i) EXPECT_TRUE(g_portraitBoard[i].m_strImage.IsEmpty());
    EXPECT_EQ(ScriptVar(*v, "Y"), 0);
    EXPECT_EQ(ScriptVar(*v, "X"), 1);
}

TEST_F(ViewTest, MugSetOnTheLastLineTakesAnEmptyCaption) {
    Start("mug_clear\nmug_set \"bst0101\" 0 0", 5, {}, {}, false);
    EXPECT_EQ(g_portraitBoard[0].m_strImage, CString("bst0101"));
    EXPECT_TRUE(g_portraitBoard[0].m_strCaption.IsEmpty());
}

constexpr COLORREF kHall = RGB(20, 20, 20), kFaceTop = RGB(200, 0, 0), kFaceBottom = RGB(0, 0, 200);

// A board background and a portrait whose halves have colours of their own.
std::vector<ArcWriteEntry> BoardImages() {
    return {{"hallmugbg.gps", SolidGps(640, 480, kHall)},
            {"face.gps", GpsOf(80, 160, [](int, int y) { return y < 80 ? kFaceTop : kFaceBottom; })}};
}

// Three rows of that portrait in these frames, captioned "A", "WWW" and "C", drawn into a board.
std::string BoardOfThree(int f0, int f1, int f2) {
    return "mug_clear\nmug_set \"face\" 0 " + std::to_string(f0) + "\nnop10 \"A\"\nmug_set \"face\" 1 " +
           std::to_string(f1) + "\nnop10 \"WWW\"\nmug_set \"face\" 2 " + std::to_string(f2) +
           "\nnop10 \"C\"\nbg \"hallmugbg\"\nmove_clear\ndisp_vram 0";
}

TEST_F(ViewTest, MugbgBackgroundsDrawTheBoardFromItsRows) {
    Start(BoardOfThree(1, 0, 0), 5, BoardImages());
    // Three portraits in one row at y 136: the first shows its bottom half.
    EXPECT_EQ(Screen(103 + 40, 136 + 40), Stored(kFaceBottom));
    EXPECT_EQ(Screen(280 + 40, 136 + 40), Stored(kFaceTop));
    EXPECT_EQ(Screen(457 + 40, 136 + 40), Stored(kFaceTop));
    EXPECT_EQ(Screen(320, 400), Stored(kHall));
}

// A frame that is neither half keeps its row: its caption is drawn without a portrait, and the
// others sit where a board of three puts them.
TEST_F(ViewTest, AFrameOutsideThePortraitDrawsOnlyItsCaption) {
    Start(BoardOfThree(0, 2, 1), 5, BoardImages());
    EXPECT_EQ(Screen(103 + 40, 136 + 40), Stored(kFaceTop));
    EXPECT_EQ(Screen(457 + 40, 136 + 40), Stored(kFaceBottom));
    int portrait = 0, caption = 0;
    for (int y = 136; y < 136 + 80; ++y)
        for (int x = 280; x < 280 + 80; ++x) portrait += Screen(x, y) != Stored(kHall);
    for (int y = 136 + 83; y < 136 + 128; ++y)
        for (int x = 280 - 20; x < 280 + 90; ++x) caption += Screen(x, y) != Stored(kHall);
    EXPECT_EQ(portrait, 0);
    EXPECT_GT(caption, 0);
}

TEST(PortraitBoard, PositionsByCountAndPortraitNumbers) {
    EXPECT_EQ(PortraitBoardPos(5, 3), (POINT{191, 201}));
    EXPECT_EQ(PortraitBoardPos(7, 4), (POINT{153, 201}));
    EXPECT_EQ(PortraitBoardPos(8, 7), (POINT{472, 201}));
    EXPECT_EQ(PortraitBoardPos(4, 0), (POINT{88, 136}));
    // One and two portraits: in the middle of the one-row layout.
    EXPECT_EQ(PortraitBoardPos(1, 0), (POINT{280, 136}));
    EXPECT_EQ(PortraitBoardPos(2, 1), (POINT{344, 136}));
    EXPECT_EQ(BustIndexFromName("bst0521"), 26);
    EXPECT_EQ(BustIndexFromName("bst2001"), 34);
    EXPECT_EQ(BustIndexFromName("bst7201"), 31);
    EXPECT_EQ(BustIndexFromName("bst1201"), -1);
    EXPECT_EQ(BustIndexFromName("ab"), -1);
}

}  // namespace
}  // namespace tessel::test
