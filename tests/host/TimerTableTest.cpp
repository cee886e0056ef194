// The timer table as one table of cases: each arranges slots on a started engine, runs the
// virtual clock and checks what the jobs did. Resuming jobs are checked with the pause flag set,
// so the run loop they enter stops at once.
#include <algorithm>
#include <functional>

#include "host/HostMessages.h"
#include "tests/host/HostFixture.h"

namespace tessel::test {
namespace {

// One row of the table. The test calls arrange, clears the recorded steps, runs the clock for
// runMs and calls check, so check sees the steps of that last stretch and none from a RunFor
// inside arrange.
struct TimerCase {
    // Becomes part of the GoogleTest test name, so it may hold letters, digits and underscores and
    // has to be unique in the table.
    const char* name;
    std::function<void(CVornithView&)> arrange;
    // Virtual milliseconds, added to what arrange has already run.
    DWORD runMs;
    std::function<void(CVornithView&, const std::vector<std::string>& steps)> check;
};

// Adds each comparison as 0 or 1, so a step that was not recorded gives 0.
int count(const std::vector<std::string>& steps, const char* step) {
    int n = 0;
    for (auto& s : steps) n += s == step;
    return n;
}

const TimerCase kCases[] = {
    {"StoppedSlotsPostedTickIsDropped",
     [](CVornithView& v) {
         v.m_script.m_bPaused = TRUE;
         StartTimer(v, TMR_WAIT, 5);
         AdvanceVirtualClock(5);  // the tick is posted, not yet dispatched
         // The stop falls between posting and dispatching. The 20 ms that follow give the posted
         // tick its chance, and it has to find its slot stopped: the job would have cleared the
         // pause and resumed the script.
         StopTimer(v, TMR_WAIT);
     },
     20,
     [](CVornithView& v, auto& steps) {
         EXPECT_TRUE(v.m_script.m_bPaused);
         EXPECT_EQ(count(steps, "ResumeScript"), 0);
     }},
    {"StartingARunningSlotLeavesOneTimer",
     [](CVornithView& v) {
         g_nGameState = GS_WAIT_TIMER;
         v.m_script.m_bPaused = TRUE;
         // Taken as a base, so timers the started engine may already have do not disturb the
         // count.
         const int before = RunningTimerCount();
         StartTimer(v, TMR_SE_WAIT, 300);
         // The second start has to replace the first timer. Two timers of 300 ms would both come
         // due within the 350 ms run.
         StartTimer(v, TMR_SE_WAIT, 300);
         EXPECT_EQ(RunningTimerCount(), before + 1);
     },
     350,
     [](CVornithView&, auto& steps) {
         EXPECT_EQ(count(steps, "ResumeScript"), 1);  // one job, one resume
         EXPECT_EQ(g_nGameState, GS_RUN);
         EXPECT_FALSE(IsTimerRunning(TMR_SE_WAIT));
     }},
    {"PeriodZeroRunsAtOneMillisecond",
     [](CVornithView& v) {
         g_nGameState = GS_WAIT_TIMER;
         v.m_script.m_bPaused = TRUE;
         // The job moves the script from 1 to 2, and the pause set above keeps the resumed run
         // loop from going further.
         v.m_script.m_nPC = 1;
         StartTimer(v, TMR_SE_WAIT, 0);
     },
     1,
     [](CVornithView& v, auto& steps) {
         EXPECT_EQ(g_nGameState, GS_RUN);
         EXPECT_EQ(v.m_script.m_nPC, 2);
         EXPECT_EQ(count(steps, "ResumeScript"), 1);
     }},
    {"WaitSlotClearsThePauseAndAdvances",
     [](CVornithView& v) {
         // Another wait holds the run loop, so the resumed script stays on the next line.
         g_nGameState = GS_WAIT_CLICK;
         v.m_script.m_bPaused = TRUE;
         v.m_script.m_nPC = 1;
         StartTimer(v, TMR_WAIT, 0);
     },
     1,
     [](CVornithView& v, auto& steps) {
         // This slot's job lifts the pause itself, unlike the TMR_SE_WAIT cases, which is why
         // GS_WAIT_CLICK has to hold the run loop here.
         EXPECT_FALSE(v.m_script.m_bPaused);
         EXPECT_EQ(v.m_script.m_nPC, 2);
         EXPECT_EQ(count(steps, "ResumeScript"), 1);
         EXPECT_FALSE(IsTimerRunning(TMR_WAIT));
     }},
    {"TimerThatCannotBeCreatedStillEndsItsWait",
     [](CVornithView& v) {
         g_nGameState = GS_WAIT_TIMER;
         v.m_script.m_bPaused = TRUE;
         // Set just before StartTimer, so the refusal meets that slot. The slot has to count as
         // running all the same, or its job would never come and the script would wait for good.
         FailNextTimerCreations(1);
         StartTimer(v, TMR_SE_WAIT, 50);
         EXPECT_TRUE(IsTimerRunning(TMR_SE_WAIT));
     },
     100,
     [](CVornithView&, auto& steps) {
         EXPECT_EQ(g_nGameState, GS_RUN);
         EXPECT_EQ(count(steps, "ResumeScript"), 1);
         EXPECT_FALSE(IsTimerRunning(TMR_SE_WAIT));
     }},
    {"RefusedTimerRunsItsJobOnlyAfterItsPeriod",
     [](CVornithView& v) {
         // Three refusals: the retries back off (0, 1, 2 ms), then the 50 ms timer runs.
         g_nGameState = GS_WAIT_TIMER;
         v.m_script.m_bPaused = TRUE;
         FailNextTimerCreations(4);
         StartTimer(v, TMR_SE_WAIT, 50);
         // Time spent on the refused tries comes on top of the period, so at 50 ms the wait still
         // stands. The 10 ms run afterwards cover the rest.
         RunFor(50);
         EXPECT_EQ(g_nGameState, GS_WAIT_TIMER);
         EXPECT_TRUE(IsTimerRunning(TMR_SE_WAIT));
     },
     10,
     [](CVornithView&, auto& steps) {
         EXPECT_EQ(g_nGameState, GS_RUN);
         EXPECT_EQ(count(steps, "ResumeScript"), 1);
     }},
    {"PeriodLongerThanTheClockTakesFiresAfterItsWholePeriod",
     [](CVornithView& v) {
         // 20 minutes, beyond the clock's 1,000,000 ms: nothing may happen before it has passed.
         v.m_script.m_bPaused = TRUE;
         g_nGameState = GS_WAIT_CLICK;
         StartTimer(v, TMR_WAIT, 1'200'000);
         // Stops one millisecond short, and runMs adds the last one: firing early fails in
         // arrange, firing late fails in check.
         RunFor(1'199'999);
         EXPECT_TRUE(v.m_script.m_bPaused);
         EXPECT_TRUE(IsTimerRunning(TMR_WAIT));
     },
     1,
     [](CVornithView& v, auto& steps) {
         EXPECT_FALSE(v.m_script.m_bPaused);
         EXPECT_EQ(count(steps, "ResumeScript"), 1);
     }},
    {"PeriodicSlotLongerThanTheClockTakesRepeatsAtItsPeriod",
     [](CVornithView& v) {
         v.m_scene.m_bTalkAnimating = TRUE;
         // Ticks would fall at 1,500,000 and 3,000,000 ms, both within the run, but the first one
         // already ends the poll.
         StartTimer(v, TMR_VOICE_POLL, 1'500'000);
     },
     3'000'000,
     [](CVornithView& v, auto&) {
         // Tick 1 (1.5 M ms): voice silent and animating -> stops the poll; no tick before it.
         EXPECT_FALSE(IsTimerRunning(TMR_VOICE_POLL));
         // Ending the poll leaves the flag set by arrange as it was.
         EXPECT_TRUE(v.m_scene.m_bTalkAnimating);
     }},
    {"MusicFadeThatCannotCreateItsTimerStillEnds",
     [](CVornithView& v) {
         g_nGameState = GS_WAIT_TIMER;
         v.m_script.m_bPaused = TRUE;
         v.m_sound.m_dBGMFade = 1.0;
         v.m_sound.m_nLevelFades = 1;
         FailNextTimerCreations(1);
         // A full fade takes 133 ticks, here 665 ms, so 2000 ms leaves room for the creation that
         // has to be tried again.
         StartTimer(v, TMR_BGM_FADE_OUT_WAIT, 5);
     },
     2000,
     [](CVornithView& v, auto& steps) {
         EXPECT_EQ(g_nGameState, GS_RUN);
         EXPECT_EQ(v.m_sound.m_dBGMFade, 0.0);
         EXPECT_EQ(v.m_sound.m_nLevelFades, 0);
         EXPECT_EQ(count(steps, "ResumeScript"), 1);
     }},
    {"LevelFadeTakesThirtyTicksToItsTarget",
     [](CVornithView& v) {
         v.m_sound.m_dSELevel = 10.0;
         v.m_sound.m_nLevelFadeStart = 10;
         v.m_sound.m_nLevelFadeTarget = 4;
         v.m_sound.m_nLevelFades = 1;
         StartTimer(v, TMR_SE_LEVEL_FADE, 11);
         // Ends at 324 ms, between tick 29 at 319 and tick 30 at 330. Each tick moves (4 - 10) /
         // 30 = -0.2, so the level is 10 - 29 * 0.2 = 4.2. The 11 ms run afterwards bring tick 30.
         RunFor(29 * 11 + 5);
         EXPECT_TRUE(IsTimerRunning(TMR_SE_LEVEL_FADE));
         EXPECT_NEAR(v.m_sound.m_dSELevel, 4.2, 1e-9);
     },
     11,
     [](CVornithView& v, auto&) {
         // Compared exactly, although the steps gather rounding errors, because the last tick has
         // to leave the target itself in the level.
         EXPECT_EQ(v.m_sound.m_dSELevel, 4.0);
         EXPECT_EQ(v.m_sound.m_nLevelFades, 0);
         EXPECT_FALSE(IsTimerRunning(TMR_SE_LEVEL_FADE));
     }},
    {"LevelFadesShareStartAndTargetAndEndTogether",
     [](CVornithView& v) {
         v.m_sound.m_dBGMLevel = 0.0;
         v.m_sound.m_dSELevel = 0.0;
         v.m_sound.m_nLevelFadeStart = 0;
         v.m_sound.m_nLevelFadeTarget = 6;
         v.m_sound.m_nLevelFades = 2;
         StartTimer(v, TMR_BGM_LEVEL_FADE, 2);
         // Both fades move 6 / 30 = 0.2 a tick, but at different periods: the music needs 30 * 2 =
         // 60 ms, and the effects have had five ticks by then, which puts them at about 1.0.
         StartTimer(v, TMR_SE_LEVEL_FADE, 11);
     },
     200,
     [](CVornithView& v, auto&) {
         // The music fade (2 ms) reaches 6 first and stops both slots; the count drops once.
         EXPECT_EQ(v.m_sound.m_dBGMLevel, 6.0);
         // The effect level stays where the shared end caught it, neither at its start nor moved
         // on to the target.
         EXPECT_GT(v.m_sound.m_dSELevel, 0.0);
         EXPECT_LT(v.m_sound.m_dSELevel, 6.0);
         EXPECT_FALSE(IsTimerRunning(TMR_BGM_LEVEL_FADE));
         EXPECT_FALSE(IsTimerRunning(TMR_SE_LEVEL_FADE));
         EXPECT_EQ(v.m_sound.m_nLevelFades, 1);
     }},
    {"LevelFadeFromAFractionalLevelStopsAtItsTarget",
     [](CVornithView& v) {
         // Start is the level truncated (9); steps of 4/30 from 9.5 never land near 5.
         v.m_sound.m_dBGMLevel = 9.5;
         v.m_sound.m_nLevelFadeStart = 9;
         v.m_sound.m_nLevelFadeTarget = 5;
         v.m_sound.m_nLevelFades = 1;
         // From 9.5 down to 5 takes 4.5 / (4 / 30) = 33.75 steps, so tick 34, at 68 ms, passes the
         // target at about 4.97. The fade has to notice the crossing and set 5 exactly; waiting
         // for a level close to 5 would let it run on.
         StartTimer(v, TMR_BGM_LEVEL_FADE, 2);
     },
     200,
     [](CVornithView& v, auto&) {
         EXPECT_EQ(v.m_sound.m_dBGMLevel, 5.0);
         EXPECT_EQ(v.m_sound.m_nLevelFades, 0);
         EXPECT_FALSE(IsTimerRunning(TMR_BGM_LEVEL_FADE));
     }},
    {"LevelFadeWithEqualStartAndTargetEndsOnFirstTickAndLowersTheCountByOne",
     [](CVornithView& v) {
         // Start and target are equal, so the step is 0 and the level could never get from 7.003
         // to 7 by stepping.
         v.m_sound.m_dSELevel = 7.003;
         v.m_sound.m_nLevelFadeStart = 7;
         v.m_sound.m_nLevelFadeTarget = 7;
         v.m_sound.m_nLevelFades = 2;
         // The first tick comes at 11 ms and the run lasts 12, so one tick has to do it all.
         StartTimer(v, TMR_SE_LEVEL_FADE, 11);
     },
     12,
     [](CVornithView& v, auto&) {
         EXPECT_EQ(v.m_sound.m_dSELevel, 7.0);
         EXPECT_EQ(v.m_sound.m_nLevelFades, 1);
         EXPECT_FALSE(IsTimerRunning(TMR_SE_LEVEL_FADE));
     }},
    {"LevelFadeCountNeverGoesBelowZero",
     [](CVornithView& v) {
         v.m_sound.m_nLevelFadeStart = 3;
         v.m_sound.m_nLevelFadeTarget = 3;
         // The fade ends on its first tick with nothing counted, so lowering the count without a
         // check would give -1.
         v.m_sound.m_nLevelFades = 0;
         StartTimer(v, TMR_SE_LEVEL_FADE, 11);
     },
     12,
     [](CVornithView& v, auto&) { EXPECT_EQ(v.m_sound.m_nLevelFades, 0); }},
    {"LevelAlreadyPastTheTargetOfTheOtherFadeKeepsThatFadeRunning",
     [](CVornithView& v) {
         // The effect fade (0 -> 9) has reached 3 when a music fade 10 -> 4 takes the shared
         // pair over: the effect level is already below 4 and moving down, which is no crossing.
         v.m_sound.m_dSELevel = 3.0;
         v.m_sound.m_dBGMLevel = 10.0;
         v.m_sound.m_nLevelFadeStart = 10;
         v.m_sound.m_nLevelFadeTarget = 4;
         v.m_sound.m_nLevelFades = 2;
         StartTimer(v, TMR_SE_LEVEL_FADE, 11);
         // With the pair 10 and 4 both slots now step by -0.2 a tick. The music needs 60 ms to
         // reach 4, while the first effect tick comes at 11 ms.
         StartTimer(v, TMR_BGM_LEVEL_FADE, 2);
     },
     200,
     [](CVornithView& v, auto&) {
         // If the effect level of 3 counted as arrived, its first tick would stop both slots with
         // the music at about 9. Reaching 4.0 shows that the fade went on.
         EXPECT_EQ(v.m_sound.m_dBGMLevel, 4.0);
         EXPECT_FALSE(IsTimerRunning(TMR_BGM_LEVEL_FADE));
         EXPECT_FALSE(IsTimerRunning(TMR_SE_LEVEL_FADE));
     }},
    {"MusicFadeOutWithWaitResumesOnTick133",
     [](CVornithView& v) {
         g_nGameState = GS_WAIT_TIMER;
         v.m_script.m_bPaused = TRUE;
         v.m_sound.m_dBGMFade = 1.0;
         v.m_sound.m_nLevelFades = 1;
         v.m_script.m_nPC = 3;
         StartTimer(v, TMR_BGM_FADE_OUT_WAIT, 10);
         // Ends between tick 132 at 1320 ms and tick 133 at 1330. The fade falls by 0.0075 a tick,
         // so 1 - 132 * 0.0075 = 0.01 is left and the script still waits.
         RunFor(1325);
         EXPECT_EQ(g_nGameState, GS_WAIT_TIMER);
         EXPECT_NEAR(v.m_sound.m_dBGMFade, 0.01, 1e-9);
     },
     10,
     [](CVornithView& v, auto& steps) {
         EXPECT_EQ(g_nGameState, GS_RUN);
         EXPECT_EQ(v.m_script.m_nPC, 4);
         // Another full step from 0.01 would leave 0.0025; the last tick sets 0 instead.
         EXPECT_EQ(v.m_sound.m_dBGMFade, 0.0);
         EXPECT_EQ(v.m_sound.m_nLevelFades, 0);
         EXPECT_EQ(count(steps, "ResumeScript"), 1);
         EXPECT_FALSE(IsTimerRunning(TMR_BGM_FADE_OUT_WAIT));
         EXPECT_FALSE(IsTimerRunning(TMR_BGM_FADE_OUT));
     }},
    {"MusicFadeInEndsAtOneWithoutResuming",
     [](CVornithView& v) {
         v.m_sound.m_dBGMFade = 0.0;
         // No fade is counted at the start, and the end of this one must not take the count below
         // 0.
         v.m_sound.m_nLevelFades = 0;
         StartTimer(v, TMR_BGM_FADE_IN, 1);
     },
     300,
     [](CVornithView& v, auto& steps) {
         EXPECT_EQ(v.m_sound.m_dBGMFade, 1.0);
         EXPECT_EQ(v.m_sound.m_nLevelFades, 0);
         EXPECT_EQ(count(steps, "ResumeScript"), 0);
         EXPECT_FALSE(IsTimerRunning(TMR_BGM_FADE_IN));
     }},
    {"NoJobRunsAfterShutdown",
     [](CVornithView& v) {
         v.m_script.m_bPaused = TRUE;
         v.m_sound.m_dBGMFade = 1.0;
         StartTimer(v, TMR_WAIT, 1);
         StartTimer(v, TMR_BGM_FADE_OUT, 1);
         // Set after both timers were started, so their ticks still come due and have to be
         // ignored. Either job would leave a mark: a cleared pause or a fade below 1.0.
         g_bShutdown = TRUE;
     },
     50,
     [](CVornithView& v, auto& steps) {
         EXPECT_TRUE(v.m_script.m_bPaused);
         EXPECT_EQ(v.m_sound.m_dBGMFade, 1.0);
         EXPECT_TRUE(steps.empty());
         // The flag is global and would outlive this case, leaving the jobs of later tests undone.
         g_bShutdown = FALSE;
     }},
    {"VoicePollStopsTheTalkAnimationWhenTheVoiceHasEnded",
     [](CVornithView& v) {
         v.m_scene.m_bTalkAnimating = FALSE;
         // Its own period is far longer than the 450 ms run, so if this slot has stopped, the poll
         // stopped it. The polls fall at 200 and 400 ms.
         StartTimer(v, TMR_TALK_ANIM, 100000);
         StartTimer(v, TMR_VOICE_POLL, 200);
     },
     450,
     [](CVornithView&, auto&) {
         // First tick: not animating yet, so it polls again; second: voice silent, stops.
         EXPECT_FALSE(IsTimerRunning(TMR_VOICE_POLL));
         EXPECT_FALSE(IsTimerRunning(TMR_TALK_ANIM));
     }},
};

// GoogleTest builds a new fixture object for each row, so the rows do not share an engine object.
class TimerTable : public StartedEngine, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTable, Case) {
    const TimerCase& c = GetParam();
    c.arrange(*view);
    platform->steps.clear();
    RunFor(c.runMs);
    c.check(*view, platform->steps);
}

INSTANTIATE_TEST_SUITE_P(Slots, TimerTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TimerCase>& info) { return info.param.name; });

TEST_F(StartedEngine, KillScriptTimersStopsExactlyItsSetAndLeaves46To49) {
    // The long period keeps the slots from firing, so a slot found stopped was stopped by the call
    // under test.
    for (int slot = 0; slot < kTimerSlotCount; ++slot) StartTimer(*view, slot, 100000);
    KillScriptTimers(*view);
    // Written out as numbers rather than taken from the code under test, so a change to the set
    // has to be made here too. The gaps count as well: 13, 45 and 46 to 49, for example, have to
    // keep running.
    const std::vector<int> killed = {2, 4, 6, 7, 8, 9, 10, 11, 12, 14, 20, 21, 22, 23, 24, 25, 26,
                                     27, 28, 29, 30, 31, 40, 41, 42, 43, 44};
    for (int slot = 0; slot < kTimerSlotCount; ++slot) {
        const bool shouldStop = std::find(killed.begin(), killed.end(), slot) != killed.end();
        EXPECT_EQ(IsTimerRunning(slot), !shouldStop) << "slot " << slot;
    }
    // Every slot was started above, so the timers left are the slot count minus the 27 listed.
    EXPECT_EQ(RunningTimerCount(), kTimerSlotCount - static_cast<int>(killed.size()));
    StopAllTimers(*view);
    EXPECT_EQ(RunningTimerCount(), 0);
}

// An animation tick's slot is looked up from its id once more: an id no slot holds is told to the
// player, while the dispatch itself drops such a tick without a word.
TEST_F(StartedEngine, AnAnimationTickWhoseIdNoSlotHoldsIsToldByItsLookup) {
    const UINT id = StartTimer(*view, TMR_CHARA_ANIM + 3, 100000);
    EXPECT_EQ(FindAnimTimerSlot(id), TMR_CHARA_ANIM + 3);
    EXPECT_TRUE(platform->headless->Boxes.empty());
    // Frees the id, which the test keeps as a stale one for the two calls below.
    StopTimer(*view, TMR_CHARA_ANIM + 3);
    // Goes before the lookup, while the box list is still empty, so a box from the dispatch could
    // not be mistaken for the lookup's.
    OnScriptTimer(*view, id);
    EXPECT_TRUE(platform->headless->Boxes.empty());
    EXPECT_EQ(FindAnimTimerSlot(id), -1);
    // ASSERT rather than EXPECT, because the lines below read the first box.
    ASSERT_EQ(platform->headless->Boxes.size(), 1u);
    EXPECT_EQ(platform->headless->Boxes[0].text, CString(kMsgTimerIdNotConverted));
    EXPECT_EQ(platform->headless->Boxes[0].type, static_cast<UINT>(MB_OK));
}

}  // namespace
}  // namespace tessel::test
