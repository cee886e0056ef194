// The sample game's sound area, played headless on the virtual clock over a copy of the built game
// folder started at that area: its effects, voice, music, levels and fades, and the missing effect.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Encoding.h"
#include "script/view/RunLoop.h"
#include "tests/host/HostFixture.h"
#include "tests/host/SampleScripts.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

bool InScript(CVornithView& v, const char* name) {
    const CScript* script = CurrentScript(v);
    return script && script->m_strName == CString(name);
}

TEST(SampleGame, SoundAreaPlaysItsEffectsVoiceAndMusicAndLeavesTheLevelsWhole) {
    const char* binary = std::getenv("TESSEL_BINARY_DIR");
    ASSERT_TRUE(binary);
    TempDir dir;
    fs::copy(fs::path(binary) / "sample" / "game", dir.path(), fs::copy_options::recursive);
    StartSampleAt(dir, TESSEL_SAMPLE_SCRIPTS, "sounds");
    PlatformForTest platform(dir);
    std::unique_ptr<CVornithApp> app;
    ASSERT_TRUE(LaunchEngine(dir, "test_e2e", app));
    CVornithView& v = *app->GetEngineView();
    bool voiceWithItsMessage = false;
    bool musicPlayed = false;
    // What the area left, seen on its last step before the next area starts.
    CString music;
    int loopEffect = -1;
    SoundStartValues levels;
    for (int i = 0; i < 600 && !InScript(v, "saves"); ++i) {
        if (g_nGameState == GS_WAIT_CLICK) {
            voiceWithItsMessage = v.m_sound.IsVoicePlaying();
            platform.headless->InjectClick(320, 200);
        }
        RunFor(100);
        musicPlayed = musicPlayed || v.m_sound.IsBGMPlaying();
        if (!InScript(v, "sounds")) continue;
        music = v.m_sound.GetBGMName();
        loopEffect = v.m_sound.GetLoopSE();
        levels = v.m_sound;
    }
    ASSERT_TRUE(InScript(v, "saves"));
    // The one missing effect, s0009.
    ASSERT_EQ(platform.headless->Boxes.size(), 1u);
    EXPECT_EQ(platform.headless->Boxes[0].text, CString(Utf8ToCp932("SEファイルの読み込みに失敗")));
    EXPECT_TRUE(voiceWithItsMessage);
    EXPECT_TRUE(musicPlayed);
    EXPECT_EQ(music, CString("bgm02"));
    EXPECT_EQ(loopEffect, 3);
    // Every fade has ended at its target and no fade is counted as running.
    EXPECT_EQ(levels.m_dBGMLevel, 10.0);
    EXPECT_EQ(levels.m_dSELevel, 10.0);
    EXPECT_EQ(levels.m_dBGMFade, 1.0);
    EXPECT_FALSE(levels.m_bFadedOut);
    EXPECT_EQ(levels.m_nLevelFades, 0);
    app->ExitInstance();
}

}  // namespace
}  // namespace tessel::test
