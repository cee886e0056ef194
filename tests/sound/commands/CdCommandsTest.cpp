// The CD commands and the loop slot on a fake CD device (headless, virtual clock): the track
// played, the loop period from the track's length, what happens without a drive or a length, a
// second play command, and the CD volume control driven by the music volume.
#include "platform/audio/AudioTestHooks.h"
#include "platform/audio/MixerControls.h"
#include "sound/CdVolume.h"
#include "sound/view/CdAudio.h"
#include "tests/script/runloop/RunLoopFixture.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/sound/commands/FakeCdDevice.h"

namespace tessel::test {
namespace {

// The first virtual mixer's compact-disc volume.
DWORD CdControlValue() {
    // A failed open returns a value above the control's 16-bit range, so it cannot match a volume
    // that a test expects.
    HMIXER h = 0;
    if (mixerOpen(&h, 0, MIXER_OBJECTF_MIXER) != MMSYSERR_NOERROR) return 0xFFFFFFFF;
    MIXERCONTROLDETAILS_UNSIGNED v;
    MIXERCONTROLDETAILS d;
    d.dwControlID = 1;
    // One channel treats the control as uniform, so a single value stands for all its channels.
    d.cChannels = 1;
    d.cbDetails = sizeof v;
    d.paDetails = &v;
    mixerGetControlDetails(h, &d, MIXER_GETCONTROLDETAILSF_VALUE);
    mixerClose(h);
    return v.dwValue;
}

// Runs scripts in CD mode against the fake drive. The drive belongs to the fixture and outlives
// each run, so its log keeps growing over a TearDown in the middle of a test unless the test
// clears it.
class CdCommands : public ScriptRun {
protected:
    void SetUp() override {
        SetVirtualMixerCount(1);
        config.bCdAudio = 1;
    }
    // Also called by tests between two runs, so it leaves one mixer in place for the next.
    void TearDown() override {
        ScriptRun::TearDown();
        SetVirtualMixerCount(1);
    }
    void RunCd(const std::string& text, DWORD ms = 20) { Run(text + kHalt, ms); }
    CSoundPart& Sound() { return view->m_sound; }
    // Compared before and after a wait, the id shows whether the loop timer was set anew.
    UINT CdLoopTimer() const { return g_nTimerId[TMR_CD_LOOP]; }

    // Track 5 is 3:25:40 long, track 2 12 s, track 3 under a second; track 4 has no length.
    FakeCdDrive cd{{{2, MCI_MAKE_MSF(0, 12, 0)}, {3, MCI_MAKE_MSF(0, 0, 40)}, {5, MCI_MAKE_MSF(3, 25, 40)}}};
};

TEST_F(CdCommands, TrackFiveOfThreeMinutesTwentyFiveLoopsEvery205Seconds) {
    RunCd("cd_play 5\n");
    EXPECT_TRUE(Halted());
    EXPECT_EQ(cd.log.Count("play 5"), 1);
    EXPECT_TRUE(Sound().m_bCdPlaying && Sound().m_bCdLoop);
    EXPECT_FALSE(Sound().m_bCdStopped);
    EXPECT_EQ(Sound().m_nCdTrack, 5);
    // The script has already used 20 ms, so this stops at 204990 ms, just short of 205 s; the next
    // 20 ms cross it. The 40 frames of the length do not count.
    RunFor(205000 - 30);
    EXPECT_EQ(cd.log.Count("play 5"), 1);
    RunFor(20);
    EXPECT_EQ(cd.log.Count("play 5"), 2);
    EXPECT_EQ(cd.log.Count("stop"), 1) << "the loop's (the start-up's stop came before the device was open)";
    RunFor(205000);
    EXPECT_EQ(cd.log.Count("play 5"), 3);
}

TEST_F(CdCommands, TheTrackIsTheLowByteOfTheDecimalText) {
    // 261 is 256 + 5, so the low byte is 5.
    RunCd("cd_play 261\n");
    EXPECT_EQ(cd.log.Count("play 5"), 1);
    EXPECT_EQ(Sound().m_nCdTrack, 5);
    TearDown();
    RunCd("cd_play 2+3\n");
    EXPECT_EQ(Sound().m_nCdTrack, 2) << "read with atoi, not evaluated";
}

// Track 3 has 40 frames and so 0 whole seconds, which would make a period of 0. Track 4's status
// fails and leaves 0xDEADBEEF in the answer, which must not be taken as a length. Both fall back
// to the retry period.
TEST_F(CdCommands, ATrackWithoutALengthOrUnderASecondIsTriedAgainEveryFiveSeconds) {
    for (const char* track : {"4", "3"}) {
        RunCd(std::string("cd_play ") + track + "\n");
        const std::string play = std::string("play ") + track;
        EXPECT_EQ(cd.log.Count(play), 1);
        const UINT timer = CdLoopTimer();
        RunFor(kCdRetryPeriodMs - 30);
        EXPECT_EQ(CdLoopTimer(), timer) << "no replay every millisecond";
        EXPECT_EQ(cd.log.Count(play), 1);
        RunFor(20);
        EXPECT_EQ(cd.log.Count(play), 2) << "nor a loop that never comes back";
        TearDown();
        cd.log.calls.clear();
    }
}

TEST_F(CdCommands, WithoutADriveTheGameGoesOnSilently) {
    // Takes the place of the fixture's drive until the end of the test, then puts it back.
    FakeCdDrive none({}, false);
    RunCd("cd_play 2\ncd_stop\ncd_play 2\n");
    EXPECT_TRUE(Halted());
    EXPECT_FALSE(Sound().m_bCdOpen);
    // The second play command does not try to open the device again.
    EXPECT_EQ(none.log.Count("open"), 1);
    EXPECT_TRUE(Boxes().empty());
    const UINT timer = CdLoopTimer();
    RunFor(kCdRetryPeriodMs - 30);
    EXPECT_EQ(CdLoopTimer(), timer);
}

TEST_F(CdCommands, ASecondPlaySwitchesToItsOwnTrack) {
    RunCd("cd_play 2\ncd_play 5\n");
    // The device is opened once and kept; the old track is stopped before the new length is asked
    // for.
    EXPECT_EQ(cd.log.calls, (std::vector<std::string>{"open", "status 2", "play 2", "stop", "status 5", "play 5"}));
    EXPECT_EQ(Sound().m_nCdTrack, 5);
    EXPECT_TRUE(Sound().m_bCdLoop);
    // The loop runs on track 5's length, not track 2's.
    RunFor(12000);
    // By now 12 s have passed since the start, when a timer left over from track 2 would have
    // fired.
    EXPECT_EQ(cd.log.Count("play 5"), 1);
    EXPECT_EQ(cd.log.Count("play 2"), 1);
}

// Only a track whose loop is still running makes the command a no-op; the stop command ends the
// loop, so the same number plays again.
TEST_F(CdCommands, TheTrackThatLoopsAlreadyGoesOnAndAStoppedOneStartsAgain) {
    RunCd("cd_play 2\ncd_play 2\n");
    EXPECT_EQ(cd.log.Count("play 2"), 1);
    TearDown();
    cd.log.calls.clear();
    RunCd("cd_play 2\ncd_stop\ncd_play 2\n");
    EXPECT_EQ(cd.log.Count("play 2"), 2) << "after the stop command the same track plays from its start";
    EXPECT_TRUE(IsTimerRunning(TMR_CD_LOOP));
}

TEST_F(CdCommands, TheStopCommandKeepsTheFlagsAndStopsTheLoop) {
    RunCd("cd_play 2\ncd_stop\n");
    EXPECT_FALSE(IsTimerRunning(TMR_CD_LOOP));
    EXPECT_EQ(cd.log.calls.back(), "stop");
    EXPECT_TRUE(Sound().m_bCdPlaying && Sound().m_bCdLoop);
    EXPECT_FALSE(Sound().m_bCdStopped);
    // More than two periods of the 12 s track, so a loop still alive would have replayed it.
    RunFor(30000);
    EXPECT_EQ(cd.log.Count("play 2"), 1);
}

TEST_F(CdCommands, OutsideCdModeTheCdCommandsOnlyAdvanceAndTheMusicCommandsPlay) {
    // Set before the run; the music file is there so that the bgm command has something to play
    // outside CD mode, and the second run finds the same file in CD mode.
    config.bCdAudio = 0;
    WriteArchive(dir, "sound/03", {{"bgm01.wav", PcmWave(Bytes(22050))}});
    RunCd("cd_play 2\ncd_stop\nbgm \"bgm01\"\n");
    EXPECT_TRUE(Halted());
    EXPECT_TRUE(cd.log.calls.empty());
    EXPECT_FALSE(IsTimerRunning(TMR_CD_LOOP));
    EXPECT_TRUE(Sound().IsBGMPlaying());
    TearDown();
    config.bCdAudio = 1;
    RunCd("bgm \"bgm01\"\n");
    EXPECT_FALSE(Sound().IsBGMPlaying()) << "in CD-audio mode the music commands do nothing";
}

TEST_F(CdCommands, ShutdownStopsAndClosesTheCd) {
    RunCd("cd_play 2\n");
    app->ExitInstance();
    app.reset();
    ASSERT_GE(cd.log.calls.size(), 2u);
    // Stop has to come before close, which the fake logs from its destructor when the device is
    // released.
    EXPECT_EQ(cd.log.calls[cd.log.calls.size() - 2], "stop");
    EXPECT_EQ(cd.log.calls.back(), "close");
}

TEST_F(CdCommands, TheMusicVolumeDrivesTheCdVolumeFromSixtyPercentOfTheStartValue) {
    // No settings stored: vol_bgm 3.
    RunCd("");
    ASSERT_EQ(g_nCdMixerCount, 1);
    // The reference is 65535 x 0.6 = 39321, taken from the control's value at the start.
    EXPECT_EQ(g_cdMixerValue[0], 39321u);
    // b = trunc(3 x 0.2f x 5 x 10) = 30; 192 x 30 - 9600 = -3840; v = trunc(5760 x 10.4167) = 60000.
    EXPECT_EQ(CdControlValue(), 23592u);
    // Shutdown must put back 65535. If 39321 stayed, the next run would take 60 percent of that,
    // 23592, as its reference, and the CD would get quieter with each start.
    app->ExitInstance();
    app.reset();
    EXPECT_EQ(CdControlValue(), 65535u) << "the value of the start goes back, not the scaled reference";
    // So the next run scales from the same start.
    platform.reset();
    RunCd("");
    EXPECT_EQ(g_cdMixerValue[0], 39321u);
}

// Levels out of range are clamped at both ends: -5 gives 0, and 20 gives the reference of 39321,
// not the control's maximum of 65535.
TEST_F(CdCommands, AMusicLevelBelowSilenceSilencesTheCd) {
    RunCd("bgm_level -5\n");
    EXPECT_EQ(CdControlValue(), 0u);
    TearDown();
    RunCd("bgm_level 20\n");
    EXPECT_EQ(CdControlValue(), 39321u) << "and one above full stays at the reference";
}

}  // namespace
}  // namespace tessel::test
