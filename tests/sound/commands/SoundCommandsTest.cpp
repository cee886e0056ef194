// The sound commands on assembled scripts, with the virtual clock and the memory sound output:
// fades and their tick counts, the waiting commands, skipping, and the shared level-fade pair.
#include "host/EngineKeyboard.h"
#include "platform/msg/Messages.h"
#include "sound/SoundManager.h"
#include "sound/Volumes.h"
#include "tests/script/runloop/RunLoopFixture.h"
#include "tests/sound/SoundFixtures.h"

namespace tessel::test {
namespace {

// Half a second of a quiet 16-bit mono tone at 22050 Hz.
Bytes HalfSecondEffect() {
    Bytes pcm(22050);  // 11025 samples
    for (size_t i = 0; i < pcm.size(); i += 2) pcm[i] = static_cast<BYTE>((i / 2) % 64);
    return PcmWave(pcm);
}

class SoundCommands : public ScriptRun {
protected:
    void RunWithSounds(const std::string& text, DWORD ms = 20) {
        WriteArchive(dir, "sound/03", {{"s0001.wav", HalfSecondEffect()}, {"bgm01.wav", HalfSecondEffect()}});
        WriteArchive(dir, "sound/02", {{"voice01.wav", HalfSecondEffect()}});
        Run(text, ms);
    }
    CSoundPart& Sound() { return view->m_sound; }
    void HoldCtrl(bool down) { platform->headless->InjectKey(VK_CONTROL, down); }
};

TEST_F(SoundCommands, EffectLevelFadeTakesThirtyTicksOfElevenMilliseconds) {
    RunWithSounds("se_level_fade 4\n" + std::string(kHalt), 1);
    EXPECT_TRUE(Halted());
    EXPECT_EQ(Sound().m_nLevelFadeStart, 10);
    EXPECT_EQ(Sound().m_nLevelFades, 1);
    RunFor(29 * 11);
    EXPECT_TRUE(IsTimerRunning(TMR_SE_LEVEL_FADE));
    EXPECT_NEAR(Sound().m_dSELevel, 4.2, 1e-9);
    RunFor(11);
    EXPECT_EQ(Sound().m_dSELevel, 4.0);
    EXPECT_EQ(Sound().m_nLevelFades, 0);
    EXPECT_FALSE(IsTimerRunning(TMR_SE_LEVEL_FADE));
}

TEST_F(SoundCommands, MusicFadeOutWithWaitResumesAfter133Ticks) {
    // n = 36: a tick every trunc(36 x 5/36) = 5 ms.
    RunWithSounds("bgm \"bgm01\"\nbgm_fadeout_wait 36\n" + std::string(kHalt), 1);
    EXPECT_EQ(g_nGameState, GS_WAIT_TIMER);
    RunFor(132 * 5);
    EXPECT_EQ(g_nGameState, GS_WAIT_TIMER);
    RunFor(5);
    EXPECT_TRUE(Halted());
    EXPECT_EQ(Sound().m_dBGMFade, 0.0);
    EXPECT_TRUE(Sound().m_bFadedOut);
    EXPECT_EQ(Sound().m_nLevelFades, 0);
    EXPECT_EQ(Sound().GetBGMVolume(), kSilentVolume);
}

TEST_F(SoundCommands, FadeInAfterAFadeOutClimbsBackInTheSameTicks) {
    RunWithSounds("bgm_fadeout_wait 36\nbgm_fadein_wait 36\n" + std::string(kHalt), 1);
    RunFor(133 * 5);
    EXPECT_EQ(g_nGameState, GS_WAIT_TIMER);
    EXPECT_FALSE(Sound().m_bFadedOut);
    RunFor(132 * 5);
    EXPECT_EQ(g_nGameState, GS_WAIT_TIMER);
    RunFor(5);
    EXPECT_TRUE(Halted());
    EXPECT_EQ(Sound().m_dBGMFade, 1.0);
}

TEST_F(SoundCommands, EffectWaitEndsWhenTheEffectHasPlayed) {
    RunWithSounds("se_wait 1\n" + std::string(kHalt), 1);
    EXPECT_EQ(g_nGameState, GS_WAIT_TIMER);
    RunFor(450);  // the first poll at 300 ms, then every 100 ms
    EXPECT_EQ(g_nGameState, GS_WAIT_TIMER);
    RunFor(200);
    EXPECT_TRUE(Halted());
}

TEST_F(SoundCommands, AMissingEffectDoesNotWait) {
    RunWithSounds("se_wait 9\n" + std::string(kHalt), 5);
    EXPECT_TRUE(Halted());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], Sjis("SEファイルの読み込みに失敗"));
}

TEST_F(SoundCommands, SkippingEndsFadesAtOnceAndPlaysNoEffect) {
    beforeLoad = [this] { HoldCtrl(true); };
    RunWithSounds("se 1\nse_wait 1\nbgm_fadeout_wait 600\n" + std::string(kHalt), 5);
    EXPECT_TRUE(Halted());
    EXPECT_FALSE(Sound().IsSEPlaying());
    EXPECT_EQ(Sound().m_dBGMFade, 0.0);
    EXPECT_FALSE(IsTimerRunning(TMR_BGM_FADE_OUT_WAIT));
}

TEST_F(SoundCommands, EffectsPlayWhileCtrlIsHeldButSkippingIsOff) {
    beforeLoad = [this] { HoldCtrl(true); };
    RunWithSounds("skip_off\nse 1\n" + std::string(kHalt), 5);
    EXPECT_TRUE(Halted());
    EXPECT_TRUE(Sound().IsSEPlaying());
}

TEST_F(SoundCommands, AnEffectFadeCompletesARunningMusicFadeBeforeTakingTheSharedPair) {
    // The music fade (10 -> 4) has just begun when the effect fade (10 -> 2) starts: the music
    // level jumps to its target instead of being re-targeted to 2.
    RunWithSounds("bgm_level_fade 4\nse_level_fade 2\n" + std::string(kHalt), 1);
    EXPECT_EQ(Sound().m_dBGMLevel, 4.0);
    EXPECT_FALSE(IsTimerRunning(TMR_BGM_LEVEL_FADE));
    RunFor(400);
    EXPECT_EQ(Sound().m_dSELevel, 2.0);
    EXPECT_EQ(Sound().m_dBGMLevel, 4.0);
    EXPECT_EQ(Sound().m_nLevelFades, 0);
}

TEST_F(SoundCommands, AMusicFadeCompletesARunningEffectFadeBeforeTakingTheSharedPair) {
    // Effect 0 -> 9 running, then music 10 -> 4: the music ends at 4, not where the effect's
    // target would have led it.
    RunWithSounds("se_level 0\nse_level_fade 9\nbgm_level_fade 4\n" + std::string(kHalt), 1);
    EXPECT_EQ(Sound().m_dSELevel, 9.0);
    RunFor(200);
    EXPECT_EQ(Sound().m_dBGMLevel, 4.0);
    EXPECT_EQ(Sound().m_nLevelFades, 0);
}

TEST_F(SoundCommands, SettingTheEffectLevelLeavesARunningMusicFadeAlone) {
    RunWithSounds("bgm_level_fade 4\nse_level 5\n" + std::string(kHalt), 1);
    EXPECT_EQ(Sound().m_dSELevel, 5.0);
    EXPECT_EQ(Sound().m_nLevelFades, 1);
    RunFor(200);
    EXPECT_EQ(Sound().m_dBGMLevel, 4.0);
    EXPECT_EQ(Sound().m_nLevelFades, 0);
}

TEST_F(SoundCommands, AStaleFadeCountDoesNotSilenceTheMusic) {
    // A count left over from slots a return to the title killed: no fade runs.
    beforeLoad = [this] { view->m_sound.m_nLevelFades = 1; };
    RunWithSounds("bgm \"bgm01\"\nbgm_fadein 36\n" + std::string(kHalt), 5);
    EXPECT_TRUE(Halted());
    EXPECT_EQ(Sound().m_dBGMFade, 1.0);
    EXPECT_NE(Sound().GetBGMVolume(), kSilentVolume);
}

TEST_F(SoundCommands, FadeInWithoutAFadeOutChangesNothing) {
    RunWithSounds("bgm_fadein_wait 36\n" + std::string(kHalt), 5);
    EXPECT_TRUE(Halted());
    EXPECT_EQ(Sound().m_dBGMFade, 1.0);
    EXPECT_EQ(Sound().m_nLevelFades, 0);
}

TEST_F(SoundCommands, TheSameMusicIsNotRestartedAndAVoiceNeedsItsEntry) {
    RunWithSounds("bgm \"bgm01\"\nbgm \"bgm01\"\nvoice \"voice01\"\nvoice \"nosuch\"\n" + std::string(kHalt), 5);
    EXPECT_TRUE(Halted());
    EXPECT_TRUE(Sound().IsBGMPlaying());
    EXPECT_TRUE(Sound().IsVoicePlaying());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SoundCommands, AFreshSettingsStoreGivesTheChannelVolumesOfSettingThree) {
    RunWithSounds(kHalt, 5);
    // No settings stored: 3 for every volume; default levels and fade.
    EXPECT_EQ(Sound().GetSEVolume(), -1720);
    EXPECT_EQ(Sound().GetBGMVolume(), -2236);
    EXPECT_EQ(Sound().GetVoiceVolume(), -1720);
}

}  // namespace
}  // namespace tessel::test
