// What stops or shortens an effect: the skip key, shutdown, a lost or missing primary surface, a
// display rebuilt by a message let through, a slow pass, the tick counter's wrap; and the
// animation timers that rest while a transition runs.
#include "display/Transitions.h"
#include "display/view/Display.h"
#include "host/TimerTable.h"
#include "tests/displayview/TransitionPictures.h"

namespace tessel::test {
namespace {

struct SkipCase {
    const char* name;
    const char* line;
    int autoEffect;
    BOOL skipAllowed;
    size_t directPresents;
    DWORD elapsed;
};

class SkipKey : public TransitionTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipKey, HeldCtrlShortensTheRunnersByAutoEffect) {
    const SkipCase& c = GetParam();
    StartOn("grad");
    Exec("bg \"bg480\"");
    v->m_host.m_nAutoEffect = c.autoEffect;
    v->m_script.m_bSkipAllowed = c.skipAllowed;
    platform->headless->InjectKey(VK_CONTROL, true);
    RunFor(1);  // the key's message is taken before the effect
    PresentRecorder& rec = Record();
    const DWORD t0 = GetTickCount();
    EXPECT_TRUE(Run(c.line).passed);
    EXPECT_EQ(rec.Direct().size(), c.directPresents);
    EXPECT_EQ(GetTickCount() - t0, c.elapsed);
    EXPECT_EQ(Screen(100, 100), Stored(kTop));
    platform->headless->InjectKey(VK_CONTROL, false);
}

const SkipCase kSkips[] = {
    // auto_effect 0: only the closing steps (the band's shows its new picture directly first).
    {"FadeSkipped", "show 1 12", 0, TRUE, 0, 0},
    {"BandSkipped", "show 14 12", 0, TRUE, 1, 0},
    {"WipeSkipped", "show 5 12", 0, TRUE, 0, 0},
    {"TileSkipped", "show 12 12", 0, TRUE, 0, 0},
    // The runners' own test of the key ignores the script's permission to skip.
    {"FadeSkippedWithoutPermission", "show 11 12", 0, FALSE, 0, 0},
    {"WipeSkippedWithoutPermission", "show 7 12", 0, FALSE, 0, 0},
    // auto_effect 1: the fade stops at its first pass, the band draws its twenty steps one after
    // another, the wipe runs its whole time.
    {"FadeStopsAtOnce", "show 1 12", 1, TRUE, 0, 0},
    {"BandDrawsEveryStepWithoutWaiting", "show 14 12", 1, TRUE, 21, 20},
    {"WipeRunsItsTime", "show 5 12", 1, TRUE, 201, 201},  // and its last step once more
};
INSTANTIATE_TEST_SUITE_P(Runners, SkipKey, ::testing::ValuesIn(kSkips),
                         [](const auto& info) { return std::string(info.param.name); });

class Shutdown : public TransitionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(Shutdown, InTheMiddleEndsTheEffectAtItsNextPassWithoutPassingTheLine) {
    StartOn("grad");
    Exec("bg \"bg480\"");
    PresentRecorder& rec = Record();
    rec.hashFrames = false;
    size_t closedAt = 0;
    rec.onPresent = [&](size_t i) {
        if (i == 5) {
            g_bShutdown = TRUE;
            closedAt = i;
        }
    };
    const LineResult r = Run(GetParam());
    EXPECT_EQ(r.result, -1);
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(g_nGameState, GS_CLOSING);
    ASSERT_EQ(closedAt, 5u);
    EXPECT_EQ(rec.all.size(), 6u);  // nothing shown after it
}

INSTANTIATE_TEST_SUITE_P(Effects, Shutdown,
                         ::testing::Values("show 1 12", "clear 3 12", "show 16 12", "show 6 12", "clear 10 12",
                                           "show 21 60", "black_out 12", "gray_in 12", "mosaic_out 12", "mosaic_in 12"));

struct RefusalCase {
    const char* line;
    COLORREF shown;  // the drawing scene's picture at (100, 100) afterwards
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.line; }

// A refused present (here: no primary surface) ends the steps; only shutdown closes the game.
class RefusedPresent : public TransitionTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedPresent, EndsTheStepsAndPassesTheLine) {
    StartOn("grad");
    Exec("bg \"bg480\"");
    const SurfacePtr primary = v->m_display.m_pPrimary;
    v->m_display.m_pPrimary.reset();
    const DWORD t0 = GetTickCount();
    const LineResult r = Run(GetParam().line);
    v->m_display.m_pPrimary = primary;
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.passed);
    EXPECT_EQ(g_nGameState, GS_RUN);
    EXPECT_LE(GetTickCount() - t0, 2u);  // one pass
    // The scene is rendered as it ends: the next present shows it.
    EXPECT_EQ(PixelAt(DrawScene().m_pPresentSurface, 100, 100), Stored(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Effects, RefusedPresent,
                         ::testing::Values(RefusalCase{"show 1 12", kTop}, RefusalCase{"show 14 12", kTop},
                                           RefusalCase{"show 5 12", kTop},
                                           RefusalCase{"white_out 12", RGB(255, 255, 255)},
                                           RefusalCase{"red_in 12", GradColor(100, 100)}));

TEST_F(TransitionTest, ALostPrimaryEndsTheFadeAndClearStillLeavesTheEmptiedScene) {
    StartOn("grad");
    v->m_display.m_pPrimary->SimulateLost();
    const DWORD t0 = GetTickCount();
    const LineResult r = Run("clear 1 12");
    v->m_display.m_pPrimary->SimulateLost(false);
    EXPECT_TRUE(r.passed);
    EXPECT_EQ(g_nGameState, GS_RUN);
    EXPECT_LT(GetTickCount() - t0, 200u);
    EXPECT_EQ(PixelAt(DrawScene().m_pPresentSurface, 100, 100), RGB(0, 0, 0));
    PresentScreen(*v);
    EXPECT_EQ(Screen(100, 100), RGB(0, 0, 0));
}

class RebuiltDisplay : public TransitionTest, public ::testing::WithParamInterface<const char*> {};

// A message let through that rebuilds the display ends the steps drawn on the old display's
// pictures; the closing steps show the scene from the rebuilt one.
TEST_P(RebuiltDisplay, EndsTheStepsAndClosesOnTheNewSurfaces) {
    StartOn("grad");
    Exec("bg \"bg480\"");
    PresentRecorder& rec = Record();
    rec.hashFrames = false;
    size_t directBefore = 0;
    bool rebuilt = false;
    rec.onPresent = [&](size_t i) {
        if (i != 3) return;
        actions->Post([&] {
            RebuildDisplaySameMode(*v);
            rebuilt = true;
            directBefore = rec.Direct().size();
        });
    };
    const DWORD t0 = GetTickCount();
    EXPECT_TRUE(Run(GetParam()).passed);
    ASSERT_TRUE(rebuilt);
    EXPECT_LT(GetTickCount() - t0, 50u);  // of 200
    EXPECT_EQ(rec.Direct().size(), directBefore);
    EXPECT_EQ(Screen(100, 100), Stored(kTop));
}

INSTANTIATE_TEST_SUITE_P(Effects, RebuiltDisplay,
                         ::testing::Values("show 11 12", "show 14 12", "show 5 12", "black_in 12"));

struct SlowCase {
    const char* line;
    int type;
};
void PrintTo(const SlowCase& c, std::ostream* os) { *os << c.line; }

class SlowPass : public TransitionTest, public ::testing::WithParamInterface<SlowCase> {};

// A pass that takes long (here a message that sleeps) makes the wipe leave no step out.
TEST_P(SlowPass, LeavesNoWipeStepOut) {
    StartOn("grad");
    Exec("bg \"bg480\"");
    const SurfacePtr before = CopyOf(DrawScene().m_pComposeSurface);
    PresentRecorder& rec = Record();
    rec.onPresent = [&](size_t i) {
        if (i == 30) actions->Post([] { Sleep(150); });
    };
    EXPECT_TRUE(Run(GetParam().line).passed);
    const SurfacePtr after = CopyOf(DrawScene().m_pComposeSurface);
    EXPECT_TRUE(ShowsInOrder(rec.Direct(), WipePictures(before, after, GetParam().type, 10, false)));
}

INSTANTIATE_TEST_SUITE_P(Wipes, SlowPass, ::testing::Values(SlowCase{"show 5 12", TR_VBLINDS}, SlowCase{"show 13 12", TR_LINES}));

TEST_F(TransitionTest, ASlowPassLeavesNoBandStepOut) {
    Start("bg \"solidold\"\nshow 0", 5, TransitionImages());
    actions.emplace();
    Exec("bg \"solidnew\"");
    PresentRecorder& rec = Record();
    rec.onPresent = [&](size_t i) {
        if (i == 2) actions->Post([] { Sleep(150); });
    };
    EXPECT_TRUE(Run("show 17 12").passed);
    const std::vector<std::uint64_t> want = BandPictures(17, Stored(kSolidOld), Stored(kSolidNew));
    const std::vector<PresentRecord> steps = rec.Direct();
    ASSERT_EQ(steps.size(), want.size() + 1);
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(steps[i].hash, want[i]) << "step " << i;
}

class TickWrap : public TransitionTest, public ::testing::WithParamInterface<const char*> {};

// The clock passes 0xFFFFFFFF during the effect: it still runs its whole time.
TEST_P(TickWrap, DoesNotEndTheEffect) {
    startTick = 0xFFFFFFFFu - 100;
    StartOn("grad");
    PresentRecorder& rec = Record();
    rec.hashFrames = false;
    const DWORD t0 = GetTickCount();
    EXPECT_TRUE(Run(GetParam()).passed);
    EXPECT_LT(t0, 0xFFFFFFFFu - 50);
    EXPECT_LT(GetTickCount(), 1000u);  // wrapped
    EXPECT_GE(rec.Direct().size(), 200u);
}

INSTANTIATE_TEST_SUITE_P(Effects, TickWrap, ::testing::Values("show 1 12", "clear 9 12", "red_out 12", "mosaic_out 12"));

// Animation ticks would recompose the drawing scene and present between the steps.
TEST_F(TransitionTest, AnimationTimersRestDuringATransitionAndRunAgainAfterIt) {
    Start("bg \"bg480\"\nshow 0\nanim \"layer\"\nanim_play\nchara \"girla\"");
    ASSERT_TRUE(IsTimerRunning(TMR_CHARA_ANIM));
    ASSERT_TRUE(IsTimerRunning(TMR_LAYER_ANIM));
    for (const char* line : {"clear 1 12", "show 14 12", "show 5 12"}) {
        SCOPED_TRACE(line);
        PresentRecorder& rec = Record();
        rec.hashFrames = false;
        EXPECT_TRUE(Run(line).passed);
        ASSERT_FALSE(rec.all.empty());
        EXPECT_EQ(rec.ScreenPresents(), 1);
        EXPECT_TRUE(rec.all.back().screen);
        EXPECT_TRUE(IsTimerRunning(TMR_CHARA_ANIM));
        EXPECT_TRUE(IsTimerRunning(TMR_LAYER_ANIM));
        recorder.reset();
    }
    // Novel mode holds them.
    v->m_text.m_bNovelMode = TRUE;
    Run("show 1 6");
    EXPECT_FALSE(IsTimerRunning(TMR_CHARA_ANIM));
    EXPECT_FALSE(IsTimerRunning(TMR_LAYER_ANIM));
}

}  // namespace
}  // namespace tessel::test
