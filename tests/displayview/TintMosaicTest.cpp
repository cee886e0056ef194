// The tint commands fade the drawing scene into a lasting present mode and back, pass by pass;
// the mosaic commands do it with blocks and let no message through.
#include "display/Transitions.h"
#include "host/TimerTable.h"
#include "tests/displayview/TransitionPictures.h"

namespace tessel::test {
namespace {

// 6 x 1000 / 60 = 100 ms. The fades present once per millisecond, so this is also the expected
// number of passes.
constexpr DWORD kSpan = 100;  // 6 frames
constexpr POINT kProbe{320, 240};  // inside the centred picture "pict"; the lower half of "bg480"

struct TintCase {
    const char* name;
    const char* out;
    const char* in;
    int mode;
    // The level at which the fade ends, and which the out-command leaves in m_nPresentParam.
    int level;
    COLORREF tint;  // the tint picture at the probe
};

class TintPair : public TransitionTest, public ::testing::WithParamInterface<TintCase> {
protected:
    // Every pass of the fade at the level of its time: out from 0 up, in from the level down.
    void ExpectFade(const PresentRecorder& rec, COLORREF composed, bool in) {
        const TintCase& c = GetParam();
        const std::vector<PresentRecord> steps = rec.Direct();
        ASSERT_EQ(steps.size(), kSpan);
        for (size_t i = 0; i < steps.size(); ++i) {
            // The subtraction comes before the truncation. One millisecond into a fade to 255, x
            // is 2.55: going out the level is 2, coming in it is 252.45 cut to 252, not 255 - 2 =
            // 253.
            const double x = static_cast<double>(steps[i].tick - steps[0].tick) / kSpan * c.level;
            const int level = in ? static_cast<int>(c.level - x) : static_cast<int>(x);
            // The tint is first reduced to what the display format can store, since the mix is
            // made from stored colours.
            ASSERT_EQ(steps[i].probe, FadeOf(composed, Stored(c.tint), level)) << "pass " << i;
        }
    }
};

TEST_P(TintPair, FadesIntoItsModeAndBack) {
    const TintCase& c = GetParam();
    StartOn("bg480");
    const COLORREF composed = Stored(kBottom);
    // Set by hand so that the check after the run can see the out-command hide the message window.
    v->m_text.m_bMsgWindowShown = TRUE;
    {
        PresentRecorder& rec = Record(kProbe);
        rec.hashFrames = false;
        EXPECT_TRUE(Run(c.out).passed);
        EXPECT_FALSE(v->m_text.m_bMsgWindowShown);
        EXPECT_EQ(DrawScene().m_nPresentMode, c.mode);
        EXPECT_EQ(DrawScene().m_nPresentParam, c.level);
        // The screen as it was first, then the fade, then the scene in its mode.
        ASSERT_GE(rec.all.size(), 2u);
        EXPECT_TRUE(rec.all.front().screen);
        ExpectFade(rec, composed, false);
        EXPECT_TRUE(rec.all.back().screen);
        // The lasting grey mode is expected as the grey of the scene's own pixel. The other modes
        // are a mix at the final level, so at 127 about half of the scene still shows.
        const COLORREF tinted = c.mode == PM_GRAY ? GreyOf(composed) : FadeOf(composed, Stored(c.tint), c.level);
        EXPECT_EQ(Screen(kProbe.x, kProbe.y), tinted);
        // Later presents keep the mode.
        Exec("bg \"bg480\"\nshow 0");
        EXPECT_EQ(Screen(kProbe.x, kProbe.y), tinted);
        // The out-command's recording ends here; the in-command below gets a recorder of its own,
        // so their passes are not mixed.
        recorder.reset();
    }
    PresentRecorder& rec = Record(kProbe);
    rec.hashFrames = false;
    EXPECT_TRUE(Run(c.in).passed);
    EXPECT_EQ(DrawScene().m_nPresentMode, PM_NORMAL);
    EXPECT_EQ(DrawScene().m_nPresentParam, c.level);  // the in-commands leave the level
    ExpectFade(rec, composed, true);
    // The in-command presents the screen once, while the out-command does so both before and after
    // its fade.
    EXPECT_EQ(rec.ScreenPresents(), 1);
    EXPECT_EQ(Screen(kProbe.x, kProbe.y), composed);
}

// Every command here lasts 6 frames, because ExpectFade works with kSpan; a case of another length
// would not fit.
const TintCase kTints[] = {
    {"Black", "black_out 6", "black_in 6", PM_BLEND_BLACK, 255, RGB(0, 0, 0)},
    {"Picture", "picture_out \"pict\" 6", "picture_in 6", PM_PICTURE, 255, kPicture},
    {"Grey", "gray_out 6", "gray_in 6", PM_GRAY, 255, GreyOf(kBottom)},
    {"Red", "red_out 6", "red_in 6", PM_RED, 255, RGB(255, 0, 0)},
    {"White", "white_out 6", "white_in 6", PM_WHITE, 255, RGB(255, 255, 255)},
    // The shade at half: 50 x 0.01f x 255 = 127.49..., and the colour at 60 %: 152.99...
    {"Shade", "shade_out 6 50", "shade_in 6", PM_BLEND_BLACK, 127, RGB(0, 0, 0)},
    {"Colour", "color_out 6 0 128 255 60", "color_in 6", PM_BLEND_COLOR, 152, RGB(0, 128, 255)},
};
// The name becomes part of the test's name, so it must be unique in the table and made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(Commands, TintPair, ::testing::ValuesIn(kTints),
                         [](const auto& info) { return std::string(info.param.name); });

struct LevelCase {
    const char* line;
    int level;
};
// GoogleTest finds this by its name and uses it to show the script line when a case fails, instead
// of the bytes of the struct.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.line; }

class ShadeLevel : public TransitionTest, public ::testing::WithParamInterface<LevelCase> {};

// One expression gives the full 255 and two give the percentage: 50 becomes 127, and 100 becomes
// 254 because of the single-precision hundredth. A third expression brings 255 back.
TEST_P(ShadeLevel, ComesFromTheSecondExpressionOnlyWhenThereAreTwo) {
    StartOn("bg480");
    Run(GetParam().line);
    EXPECT_EQ(DrawScene().m_nPresentParam, GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(Lines, ShadeLevel,
                         ::testing::Values(LevelCase{"shade_out 6", 255}, LevelCase{"shade_out 6 50", 127},
                                           LevelCase{"shade_out 6 100", 254}, LevelCase{"shade_out 6 50 1", 255},
                                           LevelCase{"shade_out 6 0", 0}, LevelCase{"color_out 6 1 2 3 100", 254}));

TEST_F(TransitionTest, ColourTintStoresItsColourAndThePictureTintItsName) {
    StartOn("bg480");
    Run("color_out 6 255 0 0 100");
    // A COLORREF keeps red in its lowest byte, so 255 0 0 is stored as 255.
    EXPECT_EQ(DrawScene().m_clrTint, 255u);  // pure red
    Run("color_in 6");
    EXPECT_EQ(DrawScene().m_clrTint, 255u);
    Run("picture_out \"pict\" 6");
    EXPECT_EQ(DrawScene().m_strPictureName, CString("pict"));
}

TEST_F(TransitionTest, TintsRestTheAnimationTimersUntilTheirInCommand) {
    Start("bg \"bg480\"\nshow 0\nchara \"girla\"");
    // The timer has to be running first, or the check that the tint stops it would prove nothing.
    ASSERT_TRUE(IsTimerRunning(TMR_CHARA_ANIM));
    Run("black_out 6");
    EXPECT_FALSE(IsTimerRunning(TMR_CHARA_ANIM));
    Run("black_in 6");
    EXPECT_TRUE(IsTimerRunning(TMR_CHARA_ANIM));
    Run("mosaic_out 6");
    EXPECT_FALSE(IsTimerRunning(TMR_CHARA_ANIM));
    Run("mosaic_in 6");
    EXPECT_TRUE(IsTimerRunning(TMR_CHARA_ANIM));
}

TEST_F(TransitionTest, WithCtrlHeldTintsShowTheirEndAtOnceButTheMosaicRunsItsShortestTime) {
    StartOn("bg480");
    platform->headless->InjectKey(VK_CONTROL, true);
    RunFor(1);
    PresentRecorder& rec = Record(kProbe);
    rec.hashFrames = false;
    DWORD t0 = GetTickCount();
    Run("black_out 60");
    // 60 frames would take 1000 ms. With no direct pass and no movement of the clock, the command
    // must have gone straight to its end.
    EXPECT_TRUE(rec.Direct().empty());
    EXPECT_EQ(GetTickCount(), t0);
    EXPECT_EQ(Screen(kProbe.x, kProbe.y), RGB(0, 0, 0));
    Run("black_in 60");
    // Drops the presents of the two black commands, so that only the mosaic's passes are counted
    // below.
    rec.all.clear();
    t0 = GetTickCount();
    Run("mosaic_out 60");
    // The 1000 ms asked for shrink to 100 ms, still with one pass per millisecond.
    EXPECT_EQ(rec.Direct().size(), 100u);
    EXPECT_EQ(GetTickCount() - t0, 100u);
    platform->headless->InjectKey(VK_CONTROL, false);
}

class MosaicCommand : public TransitionTest, public ::testing::WithParamInterface<bool> {};

// 52 goes from the plain picture to 20-pixel blocks, 53 the other way; no message gets through.
TEST_P(MosaicCommand, StepsItsBlocksByTheClockAndLetsNoMessageThrough) {
    const bool into = GetParam();
    StartOn("grad");
    // The way back needs a scene already in mosaic mode. This runs before the recorder exists, so
    // its passes are not counted.
    if (!into) Run("mosaic_out 6");
    PresentRecorder& rec = Record();
    rec.hashFrames = false;
    std::vector<int> blocks;
    // The block size is measured during each present, since the frame is overwritten by the next.
    // One entry is added per present of either kind, so blocks[i] belongs to all[i].
    rec.onPresent = [&](size_t) { blocks.push_back(BlockSideOnRow(platform->headless->Frame(), 100)); };
    // Posted before the command runs, this action would be carried out during it if messages were
    // let through.
    actions->Post([] {});
    EXPECT_TRUE(Run(into ? "mosaic_out 6" : "mosaic_in 6").passed);
    EXPECT_EQ(actions->ran, 0);
    const std::vector<PresentRecord> all = rec.all;
    std::vector<int> steps;
    DWORD start = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        // Screen presents are skipped as passes, but i still counts them, which keeps the two
        // lists in step.
        if (all[i].screen) continue;
        // The time is counted from the first direct pass, not from the start of the command.
        if (steps.empty()) start = all[i].tick;
        double p = static_cast<double>(all[i].tick - start) / kSpan * 100.0;
        if (into) p = 100.0 - p;
        // The percentage is cut down to tens. At 35 ms, going in leaves 100 - 35 = 65 and uses 60,
        // while coming back uses 30.
        ASSERT_EQ(blocks[i], MosaicModelSize(static_cast<int>(p * 0.1) * 10)) << "pass " << steps.size();
        steps.push_back(blocks[i]);
    }
    EXPECT_EQ(steps.size(), kSpan);
    EXPECT_EQ(DrawScene().m_nPresentMode, into ? PM_MOSAIC : PM_NORMAL);
    EXPECT_EQ(BlockSideOnRow(platform->headless->Frame(), 100), into ? 20 : 1);
    RunFor(1);
    // The action was held back, not lost: it runs as soon as the loop turns again after the
    // command.
    EXPECT_EQ(actions->ran, 1);
}

INSTANTIATE_TEST_SUITE_P(Directions, MosaicCommand, ::testing::Bool());

}  // namespace
}  // namespace tessel::test
