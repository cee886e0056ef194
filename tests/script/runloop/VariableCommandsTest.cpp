// Variable commands and the run-time queries: clock, the skip key and durations, wait, at_clear,
// dim and dim_clear, read state.
#include <climits>
#include <ctime>
#include <limits>

#include "display/Surfaces.h"
#include "host/EngineKeyboard.h"
#include "platform/msg/Messages.h"
#include "tests/script/runloop/RunLoopFixture.h"

namespace tessel::test {
namespace {

class Queries : public ScriptRun {
protected:
    void SetUp() override { Run(kHalt); }
    void Clock(int t, int d) {
        SetVar(*view, "T", t);
        SetVar(*view, "D", d);
        ClockCarry(*view, CScriptLine{});
    }
    void HoldCtrl(bool down) { platform->headless->InjectKey(VK_CONTROL, down); }
};

TEST_F(Queries, ClockCarriesOneDayLikeTheCalendar) {
    // Every day of a common year: 23:60 is midnight of the next day.
    for (int yday = 0; yday < 365; ++yday) {
        std::tm day{};
        day.tm_year = 2023 - 1900;
        day.tm_mday = 1 + yday;
        day.tm_hour = 12;
        std::mktime(&day);
        std::tm next = day;
        next.tm_mday += 1;
        std::mktime(&next);
        const int d = (day.tm_mon + 1) * 100 + day.tm_mday;
        Clock(2360, d);
        ASSERT_EQ(GetVar(*view, "D"), (next.tm_mon + 1) * 100 + next.tm_mday) << d;
        ASSERT_EQ(GetVar(*view, "T"), 0) << d;
    }
}

TEST_F(Queries, ClockCarriesMinutesAndHours) {
    struct Case {
        int t, d, tAfter, dAfter;
    } cases[] = {
        {2360, 131, 0, 201},   {2400, 1231, 0, 101}, {1200, 131, 1200, 131}, {1075, 505, 1115, 505},
        {2330, 228, 2330, 228}, {4800, 1230, 0, 101}, {0, 0, 0, 0},           {1200, 1315, 1200, 301},
    };
    // The last two are no dates: month 0 or 13 has one day, so each day carries into a month.
    for (const Case& c : cases) {
        Clock(c.t, c.d);
        EXPECT_EQ(GetVar(*view, "T"), c.tAfter) << c.t << " " << c.d;
        EXPECT_EQ(GetVar(*view, "D"), c.dAfter) << c.t << " " << c.d;
    }
}

TEST_F(Queries, DaysInMonth) {
    const int expected[] = {1, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 1};
    for (int m = 0; m <= 13; ++m) EXPECT_EQ(DaysInMonth(m), expected[m]) << m;
    EXPECT_EQ(DaysInMonth(-1), 1);
}

TEST_F(Queries, SkipScaledTruthTable) {
    struct Case {
        bool ctrl;
        BOOL allowed;
        int autoEffect;
        long long duration;
        UINT expected;
    } cases[] = {
        {false, TRUE, 0, 100, 100},  {true, TRUE, 0, 100, 0},     {true, FALSE, 0, 100, 100},
        {true, TRUE, 1, 100, 100},   {false, FALSE, 1, 100, 100}, {false, TRUE, 0, 0, 0},
        {false, TRUE, 0, -5, 0},     {true, FALSE, 0, -5, 0},     {false, TRUE, 0, 5000000000LL, UINT_MAX},
        {false, TRUE, 0, UINT_MAX, UINT_MAX},
    };
    for (const Case& c : cases) {
        HoldCtrl(c.ctrl);
        view->m_script.m_bSkipAllowed = c.allowed;
        view->m_host.m_nAutoEffect = c.autoEffect;
        EXPECT_EQ(SkipScaled(*view, c.duration), c.expected) << c.ctrl << c.allowed << c.autoEffect << " " << c.duration;
        EXPECT_EQ(view->m_host.m_bSkipping, c.ctrl ? TRUE : FALSE);
    }
    HoldCtrl(false);
    view->m_script.m_bSkipAllowed = TRUE;
    view->m_host.m_nAutoEffect = 0;
    EXPECT_EQ(SkipScaledFloat(*view, 16.9), 16u);
    EXPECT_EQ(SkipScaledFloat(*view, -0.5), 0u);
    EXPECT_EQ(SkipScaledFloat(*view, -20.0), 0u);
    EXPECT_EQ(SkipScaledFloat(*view, 1e12), UINT_MAX);
    // Durations computed from data can be anything a double holds.
    EXPECT_EQ(SkipScaledFloat(*view, std::numeric_limits<double>::quiet_NaN()), 0u);
    EXPECT_EQ(SkipScaledFloat(*view, std::numeric_limits<double>::infinity()), UINT_MAX);
    EXPECT_EQ(SkipScaledFloat(*view, -std::numeric_limits<double>::infinity()), 0u);
    HoldCtrl(true);
    EXPECT_EQ(SkipScaledFloat(*view, 16.9), 0u);
}

TEST_F(Queries, LostKeyboardIsAcquiredAgainAndItsPollKeepsTheLastState) {
    EXPECT_FALSE(IsSkipKeyHeld(*view));
    HoldCtrl(true);
    g_pKeyboard->Unacquire();
    EXPECT_FALSE(IsSkipKeyHeld(*view));  // the failed read leaves the buffer as it was
    EXPECT_TRUE(g_pKeyboard->IsAcquired());
    EXPECT_TRUE(IsSkipKeyHeld(*view));
    EXPECT_TRUE(view->m_host.m_bSkipping);
}

TEST_F(ScriptRun, LineCountsAsReadOnceReadOrWithAutoSkip) {
    Run("mes \"x\\s\"\n");  // the message waits for a click on its line
    ASSERT_EQ(g_nGameState, GS_WAIT_CLICK);
    EXPECT_FALSE(IsLineRead(*view));
    view->m_script.m_scripts[0].m_pReadState[0].nState = 1;
    EXPECT_TRUE(IsLineRead(*view));
    view->m_script.m_scripts[0].m_pReadState[0].nState = 0;
    view->m_host.m_nAutoSkip = 1;
    EXPECT_TRUE(IsLineRead(*view));
    view->m_host.m_nAutoSkip = 0;
    view->m_script.m_nPC = 5;  // no such line
    EXPECT_FALSE(IsLineRead(*view));
}

struct WaitCase {
    const char* name;
    const char* script;
    bool ctrl;
    DWORD pausedAt;  // still paused this long after the start-up load (0: never paused)
};

const WaitCase kWaits[] = {
    {"PausesForTenUnits", "wait 10\nlet \"A\" 1\n14\n", false, 150},
    {"CtrlWithSkippingAllowedDoesNotPause", "wait 10\nlet \"A\" 1\n14\n", true, 0},
    {"CtrlWithSkippingForbiddenPausesFully", "skip_off\nwait 10\nlet \"A\" 1\n14\n", true, 150},
    {"SkipOnAllowsItAgain", "skip_off\nskip_on\nwait 10\nlet \"A\" 1\n14\n", true, 0},
    {"NegativeWaitEndsAtOnce", "let \"A\" 0\nwait 0-10\nlet \"A\" 1\n14\n", false, 0},
};

class Wait : public ScriptRun, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(Wait, PausesOnSlotTwo) {
    const WaitCase& c = GetParam();
    beforeLoad = [&] {
        if (c.ctrl) platform->headless->InjectKey(VK_CONTROL, true);
    };
    Run(c.script, 1);
    if (c.pausedAt > 0) {
        RunFor(c.pausedAt);
        EXPECT_TRUE(view->m_script.m_bPaused);
        EXPECT_EQ(Var("A"), 0);
        RunFor(20);  // 160 ms after the wait started
    } else {
        RunFor(5);
    }
    EXPECT_FALSE(view->m_script.m_bPaused);
    EXPECT_EQ(Var("A"), 1);
    EXPECT_TRUE(Halted());
}

INSTANTIATE_TEST_SUITE_P(Commands, Wait, ::testing::ValuesIn(kWaits),
                         [](const auto& info) { return info.param.name; });

// A wait of units of 16 ms past what the clock counts in 32 bits of milliseconds is one that no run
// sees end; one unit less is a timed wait still.
class WaitLength : public ScriptRun, public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(WaitLength, OutlastsTheClockFromTwoToTheThirtySecondMilliseconds) {
    Run(std::string("wait ") + GetParam().first + "\n14\n", 1);
    ASSERT_TRUE(view->m_script.m_bPaused);
    EXPECT_EQ(WaitOutlastsTheClock(*view), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Commands, WaitLength,
                         ::testing::Values(std::pair{"10", false}, std::pair{"268435455", false},
                                           std::pair{"268435456", true}, std::pair{"2147483647", true}),
                         [](const auto& info) { return std::string("Units") + info.param.first; });

TEST_F(ScriptRun, AtClearZeroesTheRangeWhicheverBoundComesFirst) {
    Run("let \"@1\" 3\nlet \"@2\" 3\nlet \"@5\" 3\nlet \"@6\" 3\nlet \"@9\" 3\nat_clear 5 2\nat_clear 9 9\n14\n");
    ASSERT_TRUE(Halted());
    EXPECT_EQ(Var("@1"), 3);
    EXPECT_EQ(Var("@2"), 0);
    EXPECT_EQ(Var("@5"), 0);
    EXPECT_EQ(Var("@6"), 3);
    EXPECT_EQ(Var("@9"), 0);
}

TEST_F(ScriptRun, DimThenDimClearZeroesTheArrayAndAdvancesPastBoth) {
    Run("dim \"ar\" 4\nlet \"ar[1]\" 9\nlet \"ar[3]\" 8\ndim_clear ar\n14\n");
    ASSERT_TRUE(Halted());
    EXPECT_EQ(view->m_script.m_nPC, 4);
    EXPECT_EQ(Var("ar[1]"), 0);
    EXPECT_EQ(Var("ar[3]"), 0);
}

TEST_F(ScriptRun, DimOfADeclaredNameKeepsTheArrayAndGoesOn) {
    // The store outlives a return to the title, where the start script declares its arrays again.
    Run("dim \"ar\" 4\nlet \"ar[1]\" 9\ndim \"ar\" 4\n14\n");
    ASSERT_TRUE(Halted());
    EXPECT_EQ(view->m_script.m_nPC, 3);
    EXPECT_EQ(Var("ar[1]"), 9);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ScriptRun, DimOfNoElementsDeclaresNothingAndGoesOn) {
    int exits = 0;
    beforeLoad = [&] { view->m_script.m_vars.SetExitFunction([&](int) { ++exits; }); };
    // Never used: the script runs on.
    Run("dim \"none\" 0\ndim \"neg\" -3\nlet \"A\" 1\n14\nlet \"none[0]\" 5\n14\n");
    ASSERT_TRUE(Halted());
    EXPECT_EQ(view->m_script.m_nPC, 3);
    EXPECT_EQ(Var("A"), 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(view->m_script.m_vars.FindArray("none"), -1);
    EXPECT_EQ(view->m_script.m_vars.FindArray("neg"), -1);
    // Used: the access fails as one to an element that is not there.
    view->m_script.m_nPC = 4;
    RunScript(*view);
    EXPECT_EQ(Boxes(), std::vector<CString>{Sjis("変数への代入でエラー")});
    EXPECT_EQ(exits, 1);
}

// Each sets or clears the flag and presents: what the display scene holds but the screen does
// not show yet is on the screen after it.
TEST_F(ScriptRun, FlagCommandsSetAndClearTheFlagAndPresent) {
    Run("14\nflag_on\n14\nflag_off\n14\n");
    auto screen = [&] {
        const std::uint32_t px = platform->headless->Frame()[100 * 640 + 100];
        return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
    };
    const struct {
        int pc;
        bool flag;
        COLORREF drawn;
    } steps[] = {{1, true, RGB(255, 0, 0)}, {3, false, RGB(0, 0, 255)}};
    for (const auto& step : steps) {
        FillSurface(view->m_scene.m_pDisplayScene->m_pPresentSurface, step.drawn);
        ASSERT_NE(screen(), step.drawn);
        view->m_script.m_nPC = step.pc;
        RunScript(*view);
        EXPECT_EQ(view->m_script.m_bFlagOp5, step.flag ? TRUE : FALSE);
        EXPECT_EQ(view->m_script.m_nPC, step.pc + 1);
        EXPECT_EQ(screen(), step.drawn) << "after line " << step.pc;
    }
}

}  // namespace
}  // namespace tessel::test
