// The show and clear commands through each runner on the virtual clock, every present recorded:
// the fade levels pass by pass, the band and wipe pictures step by step, the step counts and the
// final picture.
#include "display/Transitions.h"
#include "host/TimerTable.h"
#include "tests/displayview/TransitionPictures.h"

namespace tessel::test {
namespace {

// Each pass of a runner costs the millisecond its empty pump lets pass on the virtual clock.
constexpr int kFrames = 12;
constexpr DWORD kSpan = 200;  // trunc(12 x 16.667)

struct FadeCase {
    const char* name;
    int type;
    bool clearing;
};

class FadeRunner : public TransitionTest, public ::testing::WithParamInterface<FadeCase> {};

// The colours at the probe (100, 100): show goes from "bg480" to "grad", clear empties "grad".
TEST_P(FadeRunner, EveryPassShowsTheLevelOfItsTime) {
    const FadeCase& c = GetParam();
    StartOn(c.clearing ? "grad" : "bg480");
    const COLORREF oldColor = c.clearing ? Stored(GradColor(100, 100)) : Stored(kTop);
    const COLORREF composed = c.clearing ? oldColor : Stored(GradColor(100, 100));
    COLORREF other = RGB(0, 0, 0);
    if (c.type == TR_WHITE) other = RGB(255, 255, 255);
    if (c.type == TR_GRAY) other = GreyOf(composed);
    if (c.type == TR_CROSSFADE) other = oldColor;
    if (!c.clearing) Exec("bg \"grad\"");

    PresentRecorder& rec = Record();
    rec.hashFrames = false;
    std::vector<int> blocks;
    rec.onPresent = [&](size_t) { blocks.push_back(BlockSideOnRow(platform->headless->Frame(), 100)); };
    const LineResult r = Run(std::string(c.clearing ? "clear " : "show ") + std::to_string(c.type) + " " +
                             std::to_string(kFrames));
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.passed);

    const std::vector<PresentRecord> steps = rec.Direct();
    ASSERT_EQ(steps.size(), kSpan);  // one pass a millisecond for the whole time
    const DWORD start = steps.front().tick;
    for (size_t i = 0; i < steps.size(); ++i) {
        double x = static_cast<double>(steps[i].tick - start) / kSpan * 255.0;
        if (c.clearing) x = 255.0 - x;
        if (c.type == TR_MOSAIC) {
            const int level = static_cast<int>(x * 100.0 / 255.0 / 15.0) * 15;
            ASSERT_EQ(blocks[i], MosaicModelSize(level)) << "pass " << i;
            continue;
        }
        const COLORREF want = c.type == TR_CROSSFADE ? FadeOf(other, composed, static_cast<int>(x))
                                                     : FadeOf(composed, other, static_cast<int>(255.0 - x));
        ASSERT_EQ(steps[i].probe, want) << "pass " << i;
    }
    // The closing present shows the scene as it now is.
    ASSERT_EQ(rec.all.size(), steps.size() + 1);
    EXPECT_TRUE(rec.all.back().screen);
    EXPECT_EQ(Screen(100, 100), c.clearing ? RGB(0, 0, 0) : Stored(GradColor(100, 100)));
    EXPECT_EQ(g_nGameState, GS_RUN);
}

const FadeCase kFades[] = {
    {"ShowFromBlack", TR_BLACK, false},      {"ShowFromWhite", TR_WHITE, false},
    {"ShowFromBlocks", TR_MOSAIC, false},    {"ShowFromGrey", TR_GRAY, false},
    {"ShowCrossFade", TR_CROSSFADE, false},  {"ClearToBlack", TR_BLACK, true},
    {"ClearToWhite", TR_WHITE, true},        {"ClearToBlocks", TR_MOSAIC, true},
    {"ClearToGrey", TR_GRAY, true},          {"ClearCrossFadeShowsNoChange", TR_CROSSFADE, true},
};
INSTANTIATE_TEST_SUITE_P(Types, FadeRunner, ::testing::ValuesIn(kFades),
                         [](const auto& info) { return std::string(info.param.name); });

class BandRunner : public TransitionTest, public ::testing::WithParamInterface<int> {};

TEST_P(BandRunner, DrawsTheTwentyBandStepsOfTheModelOnceEachThenTheNewPicture) {
    const int type = GetParam();
    Start("bg \"solidold\"\nshow 0", 5, TransitionImages());
    Exec("bg \"solidnew\"");
    PresentRecorder& rec = Record();
    const LineResult r = Run("show " + std::to_string(type) + " " + std::to_string(kFrames));
    EXPECT_TRUE(r.passed);
    const std::vector<PresentRecord> steps = rec.Direct();
    const std::vector<std::uint64_t> want = BandPictures(type, Stored(kSolidOld), Stored(kSolidNew));
    ASSERT_EQ(steps.size(), want.size() + 1);
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(steps[i].hash, want[i]) << "step " << i;
    // The steps follow the clock: step k not before k / 20 of the time.
    for (size_t i = 0; i < want.size(); ++i) EXPECT_GE((steps[i].tick - steps[0].tick) * 20, i * kSpan) << i;
    const std::uint64_t newPicture = PaintedHash([](int, int) { return Stored(kSolidNew); });
    EXPECT_EQ(steps.back().hash, newPicture);
    EXPECT_TRUE(rec.all.back().screen);
    EXPECT_EQ(rec.all.back().hash, newPicture);
}

// 19 is drawn as 18.
INSTANTIATE_TEST_SUITE_P(Types, BandRunner, ::testing::Range(14, 21));

struct WipeCase {
    const char* name;
    int type;
    bool clearing;
    int frames;
    int steps;
};

class WipeRunner : public TransitionTest, public ::testing::WithParamInterface<WipeCase> {};

// Show goes from "grad" to "bg480", clear empties "grad".
TEST_P(WipeRunner, ShowsEveryStepInOrderThenTheScene) {
    const WipeCase& c = GetParam();
    StartOn("grad");
    if (!c.clearing) Exec("bg \"bg480\"");
    const SurfacePtr before = CopyOf(DrawScene().m_pComposeSurface);
    PresentRecorder& rec = Record();
    const DWORD t0 = GetTickCount();
    const LineResult r = Run(std::string(c.clearing ? "clear " : "show ") + std::to_string(c.type) + " " +
                             std::to_string(c.frames));
    EXPECT_TRUE(r.passed);
    const DWORD span = static_cast<DWORD>(c.frames * 16.667);
    EXPECT_GE(GetTickCount() - t0, span);
    const SurfacePtr after = CopyOf(DrawScene().m_pComposeSurface);
    ASSERT_EQ(WipeStepCount(c.type, static_cast<float>(c.frames)), c.steps);
    const std::vector<std::uint64_t> want =
        c.type == TR_SHAKE ? ShakePictures(c.steps) : WipePictures(before, after, c.type, c.steps, c.clearing);
    EXPECT_TRUE(ShowsInOrder(rec.Direct(), want));
    EXPECT_GE(rec.Direct().size(), span);
    EXPECT_TRUE(rec.all.back().screen);
    EXPECT_EQ(rec.all.back().hash, c.clearing ? PaintedHash([](int, int) { return RGB(0, 0, 0); })
                                              : PaintedHash([](int, int y) { return Stored(y < 240 ? kTop : kBottom); }));
}

const WipeCase kWipes[] = {
    {"VerticalBlinds", TR_VBLINDS, false, 12, 10},  {"Dots", TR_DOTS, false, 12, 10},
    {"Slide", TR_SLIDE, false, 12, 20},            {"PushUp", TR_PUSH_UP, false, 12, 20},
    {"HorizontalBlinds", TR_HBLINDS, false, 12, 10}, {"CentreOpens", TR_CENTER_OPEN, false, 12, 20},
    {"Tiles", TR_TILES, false, 12, 20},            {"Lines", TR_LINES, false, 12, 10},
    {"ClearBlinds", TR_VBLINDS, true, 12, 10},      {"ClearCentreCloses", TR_CENTER_OPEN, true, 20, 20},
    {"ClearTiles", TR_TILES, true, 12, 20},
    // The shake moves the old picture over black margins by every offset; 60 frames are ten steps.
    {"Shake", TR_SHAKE, false, 60, 10},            {"ClearShake", TR_SHAKE, true, 30, 5},
};
INSTANTIATE_TEST_SUITE_P(Types, WipeRunner, ::testing::ValuesIn(kWipes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransitionTest, TilesCoverTheScreenAfterNineOfTheirTwentySteps) {
    StartOn("grad");
    Exec("bg \"bg480\"");
    const SurfacePtr before = CopyOf(DrawScene().m_pComposeSurface);
    Exec("show 0");
    const SurfacePtr after = CopyOf(DrawScene().m_pComposeSurface);
    const std::vector<std::uint64_t> steps = WipePictures(before, after, TR_TILES, 20, false);
    EXPECT_NE(steps[7], SurfaceHash(after));
    for (int i = 8; i < 20; ++i) EXPECT_EQ(steps[static_cast<size_t>(i)], SurfaceHash(after)) << i;
}

// An unknown type waits out its time showing the old picture, then presents.
TEST_F(TransitionTest, AnUnknownTypeDrawsNothingForItsDuration) {
    StartOn("grad");
    Exec("bg \"bg480\"");
    const std::uint64_t oldPicture = PaintedHash([](int x, int y) { return Stored(GradColor(x, y)); });
    PresentRecorder& rec = Record();
    EXPECT_TRUE(Run("show 22 6").passed);
    const std::vector<PresentRecord> steps = rec.Direct();
    EXPECT_EQ(steps.size(), 101u);  // its one step a pass, and once more after the time
    for (const PresentRecord& s : steps) ASSERT_EQ(s.hash, oldPicture);
    EXPECT_EQ(Screen(100, 100), Stored(kTop));
}

struct DurationCase {
    const char* line;
    DWORD ms;
    DWORD after = 1;  // passes after the time: the last step again, none without steps
};
void PrintTo(const DurationCase& c, std::ostream* os) { *os << c.line; }

class TransitionDuration : public TransitionTest, public ::testing::WithParamInterface<DurationCase> {};

// The runners share their timing; an unknown type (drawing nothing) shows it cheaply: a pass a
// millisecond, and its last step once more after the time.
TEST_P(TransitionDuration, FollowsTheFrameCount) {
    StartOn("bg480");
    PresentRecorder& rec = Record();
    rec.hashFrames = false;
    const DWORD t0 = GetTickCount();
    EXPECT_TRUE(Run(GetParam().line).passed);
    EXPECT_EQ(rec.Direct().size(), GetParam().ms + GetParam().after);
    EXPECT_EQ(GetTickCount() - t0, GetParam().ms + GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Lines, TransitionDuration,
                         ::testing::Values(DurationCase{"show 22", 1000},     // one expression: 60 frames
                                           DurationCase{"show 22 6", 100},    // trunc(6 x 16.667)
                                           DurationCase{"show 22 7", 116},    // trunc(116.669)
                                           DurationCase{"show 22 0", 100, 0},    // no time runs for 100 ms
                                           DurationCase{"show 22 -30", 100, 0},  // nor does a negative one
                                           DurationCase{"clear 22 9 99", 1000}));  // three: 60 frames

TEST_F(TransitionTest, TypeZeroComposesAndPresentsUnlessShowIsHeld) {
    StartOn("bg480");
    Exec("bg \"grad\"\nhold_on");
    PresentRecorder& rec = Record();
    EXPECT_TRUE(Run("show 0").passed);
    EXPECT_TRUE(rec.all.empty());
    EXPECT_EQ(PixelAt(DrawScene().m_pPresentSurface, 100, 100), Stored(GradColor(100, 100)));
    EXPECT_EQ(Screen(100, 100), Stored(kTop));
    // Clear presents whatever the hold.
    EXPECT_TRUE(Run("clear 0").passed);
    ASSERT_EQ(rec.all.size(), 1u);
    EXPECT_EQ(Screen(100, 100), RGB(0, 0, 0));
    EXPECT_TRUE(DrawScene().m_strBGName.IsEmpty());
}

TEST_F(TransitionTest, ShowHidesTheWindowAndChoicesAndClearHidesTheNovelText) {
    StartOn("bg480");
    CTextPart& t = v->m_text;
    t.m_bMsgWindowShown = t.m_bChoiceBoxActive = TRUE;
    Run("show 5 6");
    EXPECT_FALSE(t.m_bMsgWindowShown);
    EXPECT_FALSE(t.m_bChoiceBoxActive);
    t.m_bMsgWindowShown = t.m_bChoiceBoxActive = TRUE;
    t.m_bNovelMode = TRUE;
    Run("clear 0");
    EXPECT_FALSE(t.m_bMsgWindowShown);
    EXPECT_TRUE(t.m_bChoiceBoxActive);  // clear leaves the choice box
    EXPECT_TRUE(t.m_bNovelTextHidden);
    t.m_bNovelMode = FALSE;
    Run("clear 0");
    EXPECT_FALSE(t.m_bNovelTextHidden);
    t.m_bChoiceBoxActive = FALSE;
}

TEST_F(TransitionTest, ShowStartsTheBackgroundAnimationAgainAndClearStopsTheShownOne) {
    StartOn("bg480");
    Exec("bg \"bganim\"");
    Run("show 1 6");
    EXPECT_TRUE(DrawScene().m_animBG.m_bPlaying);
    EXPECT_TRUE(IsTimerRunning(TMR_BG_ANIM));
    Run("clear 1 6");
    EXPECT_FALSE(ShownScene().m_animBG.m_bPlaying);
    EXPECT_FALSE(IsTimerRunning(TMR_BG_ANIM));
}

}  // namespace
}  // namespace tessel::test
