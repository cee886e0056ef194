// The display of the engine view: its creation, presenting, the message-window layers, the mode
// switch and the rebuild after lost surfaces.
#include "tests/sceneview/ViewFixture.h"

#include "display/PixelFormat.h"
#include "host/EngineGlobals.h"
#include "host/TimerTable.h"
#include "scene/AsqPlayer.h"

namespace tessel::test {
namespace {

constexpr COLORREF kRed = RGB(200, 0, 0), kBlue = RGB(0, 0, 200);

TEST_F(ViewTest, StartUpBuildsTheWindowDisplayWithItsSystemImagesAndKeys) {
    Start();
    const CDisplayPart& d = v->m_display;
    ASSERT_TRUE(d.m_pPrimary);
    EXPECT_FALSE(d.m_pBackBuffer);
    EXPECT_FALSE(d.m_pClipper);  // handed to the primary
    ASSERT_TRUE(d.m_pPrimary->GetClipper());
    EXPECT_NE(d.m_pPrimary->GetClipper()->GetHWnd(), 0u);
    EXPECT_EQ(d.m_nMsgWndW, 584);
    EXPECT_EQ(d.m_nMsgWndH, 135);
    ASSERT_TRUE(d.m_pMsgSurface);
    EXPECT_EQ(d.m_pMsgSurface->Height(), 270);
    for (const SurfacePtr& s : {d.m_pComposeSurface, d.m_pChoiceSurface, d.m_pMenuBackSurface, d.m_pWorkSurface[0],
                                d.m_pWorkSurface[3], d.m_pMsgSurfaceFull, d.m_pMsgWndBack, d.m_pImgSmenu})
        EXPECT_TRUE(s);
    EXPECT_FALSE(d.m_pWorkSurface[4]);
    const SurfaceFormat fmt = FormatOf(GetDisplayFormat());
    EXPECT_EQ(g_ckGreen.dwColorSpaceLowValue, fmt.FromColor(RGB(0, 255, 0)));
    EXPECT_EQ(g_ckWhite.dwColorSpaceLowValue, fmt.FromColor(RGB(255, 255, 255)));
    EXPECT_EQ(g_dwRMask, fmt.rMask);
    ASSERT_TRUE(d.m_asqWait);
    EXPECT_TRUE(d.m_asqWait->m_bPlaying);
    EXPECT_EQ(d.m_asqWait->GetFrameCount(), 2);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(platform->headless->Caption(), CString(kAppTitle));
}

struct Refusal {
    const char* name;
    std::function<void(CVornithView&)> set;
};

const Refusal kRefusals[] = {
    {"Shutdown", [](CVornithView&) { g_bShutdown = TRUE; }},
    {"SystemMenu", [](CVornithView&) { g_nGameState = GS_SYSTEM_MENU; }},
    {"Movie", [](CVornithView&) { g_nGameState = GS_MOVIE; }},
    {"DisplayNotReady", [](CVornithView& v) { v.m_host.m_bDisplayReady = FALSE; }},
    {"Frozen", [](CVornithView& v) { v.m_scene.m_bFreezeDisplay = TRUE; }},
    {"NoPresent", [](CVornithView& v) { v.m_display.m_bNoPresent = TRUE; }},
};

class PresentRefusal : public ViewTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PresentRefusal, ShowsNothingAndKeepsTheDirtyMode) {
    Start();
    PaintShown(kRed);
    const int before = Presents();
    v->m_display.m_nDirtyMode = 2;
    GetParam().set(*v);
    PresentScreen(*v);
    EXPECT_EQ(Presents(), before);
    EXPECT_EQ(v->m_display.m_nDirtyMode, 2);
    EXPECT_NE(Screen(320, 240), kRed);
    g_bShutdown = FALSE;
    g_nGameState = GS_RUN;
}

INSTANTIATE_TEST_SUITE_P(Flags, PresentRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

struct RegionCase {
    const char* name;
    std::function<void(CVornithView&)> set;
    RECT shown;
};

const RegionCase kRegions[] = {
    {"Whole", [](CVornithView&) {}, {0, 0, 640, 480}},
    {"MessageWindow", [](CVornithView& v) { v.m_display.m_nDirtyMode = 1; }, {28, 345, 612, 480}},
    {"MessageWindowInNovelMode",
     [](CVornithView& v) {
         v.m_display.m_nDirtyMode = 1;
         v.m_text.m_bNovelMode = TRUE;
     },
     {0, 0, 640, 480}},
    {"Rectangle",
     [](CVornithView& v) {
         v.m_display.m_nDirtyMode = 2;
         v.m_display.m_rcDirty = RECT{100, 50, 200, 90};
     },
     {100, 50, 200, 90}},
    // A rectangle partly off the screen shows its part on it.
    {"RectangleOffScreen",
     [](CVornithView& v) {
         v.m_display.m_nDirtyMode = 2;
         v.m_display.m_rcDirty = RECT{600, 440, 900, 700};
     },
     {600, 440, 640, 480}},
    {"CommandPanel",
     [](CVornithView& v) {
         v.m_display.m_nDirtyMode = 3;
         v.m_text.m_nChoiceStyle = 66;
         v.m_text.m_nChoiceButtonW = 100;
     },
     {10, 10, 210, 480}},
    {"OtherChoiceStyle",
     [](CVornithView& v) {
         v.m_display.m_nDirtyMode = 3;
         v.m_text.m_nChoiceStyle = 29;
     },
     {0, 0, 640, 480}},
};

class PresentRegion : public ViewTest, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(PresentRegion, PutsOnlyItsRegionOnTheScreen) {
    Start();
    PaintShown(kBlue);
    PresentScreen(*v);
    PaintShown(kRed);
    // The command panel shows what the composition surface holds; the scene is not copied.
    if (GetParam().shown.top == 10) FillSurface(v->m_display.m_pComposeSurface, kRed);
    GetParam().set(*v);
    PresentScreen(*v);
    EXPECT_EQ(v->m_display.m_nDirtyMode, 0);
    const RECT r = GetParam().shown;
    EXPECT_EQ(Screen(r.left, r.top), kRed);
    EXPECT_EQ(Screen(r.right - 1, r.bottom - 1), kRed);
    if (r.left > 0) { EXPECT_EQ(Screen(r.left - 1, r.top), kBlue); }
    if (r.bottom < 480) { EXPECT_EQ(Screen(r.left, r.bottom), kBlue); }
}

INSTANTIATE_TEST_SUITE_P(DirtyModes, PresentRegion, ::testing::ValuesIn(kRegions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewTest, PresentRectIsRefusedWhileAChoiceBoxIsShownOrTextIsTyped) {
    Start();
    PaintShown(kRed);
    const int before = Presents();
    v->m_text.m_bChoiceBoxActive = TRUE;
    PresentRect(*v, RECT{0, 0, 10, 10});
    v->m_text.m_bChoiceBoxActive = FALSE;
    g_nGameState = GS_TYPING;
    PresentRect(*v, RECT{0, 0, 10, 10});
    g_nGameState = GS_RUN;
    EXPECT_EQ(Presents(), before);
    PresentRect(*v, RECT{0, 0, 10, 10});
    EXPECT_EQ(Screen(5, 5), kRed);
    EXPECT_NE(Screen(15, 15), kRed);
}

TEST_F(ViewTest, WindowModePresentsAtTheClientOriginOnTheScreen) {
    Start();
    platform->headless->SetClientOrigin(POINT{200, 100});
    PaintShown(kRed);
    PresentScreen(*v);
    EXPECT_EQ(Screen(0, 0), kRed);
    EXPECT_EQ(Screen(639, 479), kRed);
    RECT client;
    GetScreenClientRect(*v, &client);
    EXPECT_EQ(client, (RECT{200, 100, 840, 580}));
}

// The message window lies over the choice box; a hidden window shows neither.
TEST_F(ViewTest, MessageWindowIsDrawnOverTheChoiceBoxUnlessThePlayerHidItsLayers) {
    Start();
    CDisplayPart& d = v->m_display;
    PaintShown(kBlue);
    FillSurface(d.m_pChoiceSurface, kRed);
    v->m_text.m_choices.aEntries.resize(2);
    v->m_text.m_nChoiceStyle = 61;
    v->m_text.m_bChoiceBoxActive = TRUE;
    v->m_text.m_bMsgWindowShown = TRUE;
    FillSurface(d.m_pMsgWndBack, RGB(0, 200, 0));
    PresentScreen(*v);
    EXPECT_EQ(Screen(320, 100), kRed);              // the choice box
    EXPECT_EQ(Screen(320, 400), RGB(0, 200, 0));    // the window's background over it
    v->m_host.m_bWindowHidden = TRUE;
    PresentScreen(*v);
    EXPECT_EQ(Screen(320, 100), kBlue);
    EXPECT_EQ(Screen(320, 400), kBlue);
    // An empty choice list leaves the composition as the scene made it.
    v->m_host.m_bWindowHidden = FALSE;
    v->m_text.m_choices.aEntries.clear();
    v->m_text.m_bMsgWindowShown = FALSE;
    PresentScreen(*v);
    EXPECT_EQ(Screen(320, 100), kBlue);
}

TEST_F(ViewTest, NovelTextLaysItsNonBlackPixelsOverTheScene) {
    Start();
    CDisplayPart& d = v->m_display;
    PaintShown(kBlue);
    v->m_text.m_bNovelMode = TRUE;
    RECT cell{50, 50, 60, 60};
    DDBLTFX fx;
    InitBltFx(&fx, d.m_pMsgSurfaceFull->Format().FromColor(RGB(250, 250, 250)));
    d.m_pMsgSurfaceFull->Blt(&cell, static_cast<CDDSurface*>(nullptr), nullptr, DDBLT_COLORFILL, &fx);
    PresentScreen(*v);
    EXPECT_EQ(Screen(55, 55), RGB(250, 250, 250));
    EXPECT_EQ(Screen(65, 55), kBlue);
    ClearNovelText(*v);
    EXPECT_EQ(v->m_text.m_nTextLine, 0);
    PresentScreen(*v);
    EXPECT_EQ(Screen(55, 55), kBlue);
}

// trans_rate 0 shows the panel, 4 only the screen behind it; the rates between mix the two.
TEST_F(ViewTest, WindowBackgroundMixesTheScreenWithThePanelByTheRate) {
    Start();
    CDisplayPart& d = v->m_display;
    PaintShown(RGB(240, 240, 240));
    const COLORREF panel = PixelAt(d.m_pImgStext, 100, 60);
    int previous = -1;
    for (int rate = 0; rate <= 4; ++rate) {
        v->m_host.m_nTransRate = rate;
        UpdateMessageWindowBack(*v);
        const COLORREF px = PixelAt(d.m_pMsgWndBack, 100, 60);
        if (rate == 0) { EXPECT_EQ(px, panel); }
        if (rate == 4) { EXPECT_EQ(px, RGB(240, 240, 240)); }
        EXPECT_GT(GetRValue(px), previous) << "rate " << rate;  // brighter as the panel fades
        previous = GetRValue(px);
    }
}

// A "stext" that does not fit the bottom of the screen still shows the part of the window on it.
TEST_F(ViewTest, AWindowTallerThanTheScreenBottomIsCutNotDropped) {
    Start("", 5, {{"stext.gps", SolidGps(584, 320, RGB(10, 20, 180))}});
    CDisplayPart& d = v->m_display;
    EXPECT_EQ(d.m_nMsgWndH, 160);
    PaintShown(kRed);
    v->m_host.m_nTransRate = 0;
    UpdateMessageWindowBack(*v);
    v->m_text.m_bMsgWindowShown = TRUE;
    PresentScreen(*v);
    EXPECT_EQ(Screen(300, 470), RGB(10, 20, 180));
    EXPECT_EQ(Screen(300, 300), kRed);
}

TEST_F(ViewTest, ALostCompositionSurfaceRebuildsTheDisplayInTheSameModeAndPresents) {
    Start();
    PaintShown(kRed);
    DrawScene().m_strBGName = "";
    const SurfacePtr old = v->m_display.m_pComposeSurface;
    old->SimulateLost();
    PresentScreen(*v);
    EXPECT_NE(v->m_display.m_pComposeSurface, old);
    EXPECT_FALSE(g_bFullScreen);
    EXPECT_TRUE(v->m_host.m_bDisplayReady);
    EXPECT_FALSE(v->m_host.m_bModalBusy);
    // The rebuild restored the scene from its description: an empty one is black.
    EXPECT_EQ(Screen(320, 240), RGB(0, 0, 0));
}

TEST_F(ViewTest, CooperativeLevelResultsRebuildGiveUpOrEndTheRebuildLoop) {
    Start();
    PaintShown(kRed);
    g_pDD->SimulateCooperativeLevel(DDERR_EXCLUSIVEMODEALREADYSET, 1);
    const int before = Presents();
    PresentScreen(*v);
    EXPECT_EQ(Presents(), before);

    // The old display object would answer "wrong mode" for good; the rebuilt one answers anew.
    g_pDD->SimulateCooperativeLevel(DDERR_WRONGMODE, 1 << 30);
    PresentScreen(*v);
    EXPECT_EQ(g_pDD->TestCooperativeLevel(), DD_OK);
    EXPECT_GT(Presents(), before);
}

// A display object that keeps reporting lost surfaces is rebuilt a bounded number of times.
TEST_F(ViewTest, ADisplayThatStaysLostEndsThePresent) {
    Start();
    int rebuilds = 0;
    platform->onStep = [&](const std::string& step) {
        // Traced by the system images, on the new display object.
        if (step != "DrawSaveLoadPage 0") return;
        ++rebuilds;
        // Every new display object reports lost surfaces again at once.
        if (g_pDD) g_pDD->SimulateCooperativeLevel(DDERR_SURFACELOST, 1 << 30);
    };
    g_pDD->SimulateCooperativeLevel(DDERR_SURFACELOST, 1 << 30);
    PresentScreen(*v);
    platform->onStep = nullptr;
    EXPECT_GT(rebuilds, 0);
    EXPECT_LE(rebuilds, 10);
}

TEST_F(ViewTest, ModeSwitchKeepsTheTypedTextAndCursorAndRenewsTheKeyboard) {
    Start();
    CDisplayPart& d = v->m_display;
    RECT glyph{30, 20, 40, 30};
    DDBLTFX fx;
    InitBltFx(&fx, d.m_pMsgSurface->Format().FromColor(RGB(250, 250, 250)));
    d.m_pMsgSurface->Blt(&glyph, static_cast<CDDSurface*>(nullptr), nullptr, DDBLT_COLORFILL, &fx);
    v->m_text.m_nTextLine = 2;
    v->m_text.m_nTextColumn = 5;
    platform->steps.clear();
    ToggleScreenMode(*v);
    EXPECT_TRUE(g_bFullScreen);
    EXPECT_TRUE(platform->headless->IsFullScreen());
    EXPECT_EQ(GetDisplayFormat(), DF_BGR24);
    ASSERT_TRUE(d.m_pBackBuffer);
    EXPECT_TRUE(d.m_pClipper);
    EXPECT_EQ(v->m_text.m_nTextLine, 2);
    EXPECT_EQ(v->m_text.m_nTextColumn, 5);
    EXPECT_EQ(PixelAt(d.m_pMsgSurface, 35, 25), RGB(250, 250, 250));
    EXPECT_EQ(PixelAt(d.m_pMsgSurface, 45, 25), RGB(0, 0, 0));
    EXPECT_TRUE(InOrder(platform->steps, {"ReleaseDisplay", "InitDisplay", "ReleaseKeyboard", "CreateKeyboard"}));
    // Full screen presents through the back buffer onto the primary.
    PaintShown(kRed);
    PresentScreen(*v);
    EXPECT_EQ(Screen(320, 240), kRed);

    ToggleScreenMode(*v);
    EXPECT_FALSE(g_bFullScreen);
    EXPECT_FALSE(platform->headless->IsFullScreen());
    EXPECT_EQ(GetDisplayFormat(), DF_BGRX32);
    EXPECT_EQ(PixelAt(d.m_pMsgSurface, 35, 25), RGB(250, 250, 250));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ViewTest, ModeSwitchIsRefusedWhileAMoviePlays) {
    Start();
    const SurfacePtr primary = v->m_display.m_pPrimary;
    g_nGameState = GS_MOVIE;
    ToggleScreenMode(*v);
    g_nGameState = GS_RUN;
    EXPECT_FALSE(g_bFullScreen);
    EXPECT_EQ(v->m_display.m_pPrimary, primary);
}

// The pixel-format record is filled before the scenes come back, so their masked characters
// (16-bit pixel code reads the record) are drawn with the new display's masks.
TEST_F(ViewTest, ScenesRestoredOnANewFormatDrawWithItsMasks) {
    // Scene 1 is not the drawing scene: the switch composes it only when it restores it.
    Start("draw_vram 1\nbg \"bg480\"\nmove_clear\nchara \"boya\" 0\ndraw_vram 0");
    ASSERT_EQ(g_dwRMask, 0xFF0000u);  // the record of the 32-bit display
    SetDisplayFormat(DF_RGB565);
    RebuildDisplaySameMode(*v);
    const SurfacePtr& picture = v->m_scene.m_pScene[1]->m_pPresentSurface;
    ASSERT_EQ(picture->Format(), FormatOf(DF_RGB565));
    EXPECT_EQ(PixelAt(picture, 200, 300), Stored(kBoy));
    EXPECT_EQ(PixelAt(picture, 400, 300), Stored(kBottom));
}

// Ticks that arrive while the display is being rebuilt (a box raised while its surfaces are made
// lets them through) neither step the animations nor draw.
TEST_F(ViewTest, AnimationTicksDoNothingWhileTheDisplayIsNotReady) {
    Start("anim \"layer\"\nanim_play\nchara \"girla\"");
    g_nGameState = GS_WAIT_CLICK;
    v->m_host.m_bDisplayReady = FALSE;
    const int layerFrame = DrawScene().m_animLayer.m_nFrame, charaFrame = DrawScene().m_aChar[0].m_animA.m_nFrame;
    const int before = Presents();
    for (int i = 0; i < 3; ++i)
        for (int slot : {TMR_BG_ANIM, TMR_CHARA_ANIM, TMR_LAYER_ANIM, TMR_CLICK_WAIT_ICON}) RunSlotJob(*v, slot);
    EXPECT_EQ(DrawScene().m_animLayer.m_nFrame, layerFrame);
    EXPECT_EQ(DrawScene().m_aChar[0].m_animA.m_nFrame, charaFrame);
    EXPECT_EQ(Presents(), before);
    g_nGameState = GS_RUN;
    v->m_host.m_bDisplayReady = TRUE;
}

TEST_F(ViewTest, WaitIconTicksStepAndShowItOnlyWhileWaitingForAClick) {
    Start();
    CAsqPlayer& icon = *v->m_display.m_asqWait;
    const int before = Presents();
    StartTimer(*v, TMR_CLICK_WAIT_ICON, static_cast<UINT>(icon.GetFrameTime(0)));
    RunFor(400);
    EXPECT_EQ(Presents(), before);  // the icon moves only while waiting for a click
    g_nGameState = GS_WAIT_CLICK;
    const int frame = icon.m_nFrame;
    RunFor(static_cast<DWORD>(icon.GetFrameTime(0)) + 1);
    EXPECT_NE(icon.m_nFrame, frame);
    EXPECT_GT(Presents(), before);
    EXPECT_EQ(Screen(575, 455), RGB(255, 220, 60));  // the icon's diamond at its anchor
    v->m_host.m_bWindowHidden = TRUE;
    const int hidden = Presents(), hiddenFrame = icon.m_nFrame;
    RunFor(400);
    EXPECT_EQ(Presents(), hidden);
    EXPECT_EQ(icon.m_nFrame, hiddenFrame);
    StopTimer(*v, TMR_CLICK_WAIT_ICON);
    g_nGameState = GS_RUN;
}

TEST_F(ViewTest, PresentBackBufferIsRefusedWithoutAPrimaryOrAfterShutdown) {
    Start();
    SurfacePtr s;
    CreateOffscreenSurface(&s, 0, 0);
    EXPECT_EQ(PresentBackBuffer(*v, s, RECT{0, 0, 640, 480}), 0);
    g_bShutdown = TRUE;
    EXPECT_EQ(PresentBackBuffer(*v, s, RECT{0, 0, 640, 480}), -1);
    g_bShutdown = FALSE;
    // It does not look at the freeze flag.
    v->m_scene.m_bFreezeDisplay = TRUE;
    FillSurface(s, kRed);
    EXPECT_EQ(PresentBackBuffer(*v, s, RECT{0, 0, 640, 480}), 0);
    EXPECT_EQ(Screen(1, 1), kRed);
    v->m_scene.m_bFreezeDisplay = FALSE;
}

}  // namespace
}  // namespace tessel::test

namespace tessel::test {
namespace {

// The save and load page is laid over screens whose background name begins, in these letters,
// with "ssv" or "sld"; the page drawn is the fourth character's number less one.
TEST_F(ViewTest, SaveScreensDrawTheirPageWhenTheNameMatchesExactly) {
    Start("bg \"ssv2\"\nmove_clear\nbg \"SLD3\"\nmove_clear");
    platform->steps.clear();
    ShownScene().m_strBGName = "ssv2";
    PresentScreen(*v);
    EXPECT_TRUE(InOrder(platform->steps, {"DrawSaveLoadPage 1"}));
    platform->steps.clear();
    ShownScene().m_strBGName = "SSV2";
    PresentScreen(*v);
    for (const std::string& step : platform->steps) EXPECT_EQ(step.rfind("DrawSaveLoadPage", 0), std::string::npos) << step;
}

// The restart rebuilds the display on the display object it has.
TEST_F(ViewTest, KeepingTheDisplayObjectRebuildsOnIt) {
    Start();
    CDirectDraw* dd = g_pDD.get();
    v->m_display.m_bKeepDirectDraw = TRUE;
    ReleaseSurfaces(*v);
    v->m_display.m_pPrimary.reset();
    InitDisplay(*v);
    v->m_display.m_bKeepDirectDraw = FALSE;
    EXPECT_EQ(g_pDD.get(), dd);
    EXPECT_TRUE(v->m_display.m_pPrimary);
    EXPECT_TRUE(v->m_display.m_pComposeSurface);
}

// The shadow is drawn in RGB(3,3,3), not in the text surfaces' transparent black.
TEST_F(ViewTest, ShadowTextLeavesAShadowThatIsNotTheTransparentBlack) {
    Start();
    CDisplayPart& d = v->m_display;
    v->m_text.m_crText = RGB(250, 250, 250);
    HDC dc = nullptr;
    ASSERT_EQ(d.m_pMsgSurfaceFull->GetDC(&dc), DD_OK);
    SelectObject(dc, d.m_fontMessage);
    SetBkMode(dc, TRANSPARENT);
    DrawShadowText(*v, dc, "\x81\xa1", 100, 100);  // "■"
    d.m_pMsgSurfaceFull->ReleaseDC(dc);
    int shadow = 0, text = 0;
    for (int y = 95; y < 150; ++y)
        for (int x = 95; x < 150; ++x) {
            const COLORREF px = PixelAt(d.m_pMsgSurfaceFull, x, y);
            shadow += px == RGB(3, 3, 3);
            text += px == RGB(250, 250, 250);
        }
    EXPECT_GT(shadow, 0);
    EXPECT_GT(text, 0);
}

}  // namespace
}  // namespace tessel::test
