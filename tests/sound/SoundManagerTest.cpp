// The sound manager: its four channels, entry names, messages, volumes, the saved state and the
// order of its steps, played on the memory output of the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "sound/SoundManager.h"
#include "sound/SoundMessages.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {

using namespace tessel::test;

// 16-bit mono at 22050 Hz of one level, ms long.
Bytes Level(int level, int ms) {
    Bytes b(static_cast<size_t>(22050 * ms / 1000) * 2);
    for (size_t i = 0; i < b.size(); i += 2) WriteLE16(&b[i], static_cast<WORD>(level));
    return PcmWave(b);
}

LONG Volume(CDSoundBuffer& b) {
    LONG v = 1;
    b.m_pBuffer->GetVolume(&v);
    return v;
}

DWORD Status(CDSoundBuffer& b) {
    DWORD s = 0;
    b.m_pBuffer->GetStatus(&s);
    return s;
}

// The newest left sample mixed after ms more of the clock.
int MixedAfter(DWORD ms) {
    AdvanceVirtualClock(ms);
    PullAudioToNow();
    const auto mix = TakeAudioCapture();
    return mix.empty() ? 0 : mix[mix.size() - 2];
}

class SoundManager : public ::testing::Test {
protected:
    void SetUp() override {
        StartVirtualAudio();
        WriteArchive(dir, "03",
                     {{"s0001.wav", Level(10000, 300)},
                      {"s0003.wav", Level(1000, 100)},
                      {"s0007.wav", Level(2000, 100)},
                      {"s0800.wav", Level(3000, 50)},
                      {"theme.wav", Level(4000, 200)},
                      {"night.wav", Level(5000, 200)}});
        WriteArchive(dir, "02", {{"hello.wav", PcmWave(Bytes(2205, 0xC0), 22050, 8, 1)}});
        ASSERT_TRUE(sound.m_arcSE.Open(dir.file("03").c_str()));
        ASSERT_TRUE(sound.m_arcVoice.Open(dir.file("02").c_str()));
        ASSERT_TRUE(sound.m_device.Create(0, 22050));
    }

    TempDir dir;
    MessageBoxRecorder boxes;
    CSoundManager sound;
};

TEST_F(SoundManager, EffectNumbersNameTheirEntries) {
    EXPECT_EQ(CSoundManager::SEFileName(7), CString("s0007"));
    EXPECT_EQ(CSoundManager::SEFileName(800), CString("s0800"));
    EXPECT_EQ(CSoundManager::SEFileName(12345), CString("s12345"));
}

TEST_F(SoundManager, AnEffectPlaysOnceOnTheScriptChannel) {
    EXPECT_EQ(sound.PlaySE(1, 0, 0), 0);
    EXPECT_TRUE(sound.IsSEPlaying());
    EXPECT_FALSE(sound.IsSE2Playing());
    EXPECT_EQ(MixedAfter(100), 10000);
    AdvanceVirtualClock(199);
    EXPECT_TRUE(sound.IsSEPlaying());
    AdvanceVirtualClock(1);
    EXPECT_FALSE(sound.IsSEPlaying()) << "0.3 s of sound ends 300 ms after it started";
    // Any channel but 1 is the script channel.
    EXPECT_EQ(sound.PlaySE(7, 2, 0), 0);
    EXPECT_TRUE(sound.IsSEPlaying());
    EXPECT_EQ(MixedAfter(10), 2000);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SoundManager, TheSystemChannelNeverLoopsAndKeepsTheLoopNumber) {
    EXPECT_EQ(sound.PlaySE(kSystemSoundHover, 1, 1), 0);
    EXPECT_TRUE(sound.IsSE2Playing());
    EXPECT_EQ(Status(sound.m_bufSE2) & DSBSTATUS_LOOPING, 0u);
    EXPECT_EQ(sound.GetLoopSE(), -1);
    AdvanceVirtualClock(50);
    EXPECT_FALSE(sound.IsSE2Playing());
}

TEST_F(SoundManager, TheLoopNumberStaysThroughStopsAndLaterEffects) {
    EXPECT_EQ(sound.PlaySE(3, 0, 1), 0);
    EXPECT_EQ(sound.GetLoopSE(), 3);
    EXPECT_NE(Status(sound.m_bufSE) & DSBSTATUS_LOOPING, 0u);
    AdvanceVirtualClock(1000);
    EXPECT_TRUE(sound.IsSEPlaying());
    sound.StopSE();
    EXPECT_FALSE(sound.IsSEPlaying());
    EXPECT_TRUE(sound.m_bufSE.m_pBuffer) << "stopping keeps the buffer";
    EXPECT_EQ(sound.PlaySE(7, 0, 0), 0);
    EXPECT_EQ(sound.GetLoopSE(), 3);
}

TEST_F(SoundManager, AMissingEffectShowsItsMessageAndFails) {
    ASSERT_EQ(sound.PlaySE(1, 0, 1), 0);
    CAudioBuffer* old = sound.m_bufSE.m_pBuffer.get();
    EXPECT_EQ(sound.PlaySE(99, 0, 0), -1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, CString(kMsgSELoadFailed));
    EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_OK)) << "OK, no icon";
    EXPECT_EQ(sound.m_bufSE.m_pBuffer.get(), old) << "the channel keeps its old buffer";
    EXPECT_FALSE(sound.IsSEPlaying()) << "the old sound was stopped first";
}

TEST_F(SoundManager, MusicLoopsAndKeepsTheNameOfTheLastThatLoaded) {
    sound.PlayBGM("theme");
    EXPECT_EQ(sound.GetBGMName(), CString("theme"));
    EXPECT_NE(Status(sound.m_bufBGM) & DSBSTATUS_LOOPING, 0u);
    AdvanceVirtualClock(1000);
    EXPECT_TRUE(sound.IsBGMPlaying());

    sound.PlayBGM("nowhere");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, CString("nowhere") + kMsgBGMLoadFailed);
    EXPECT_EQ(sound.GetBGMName(), CString("theme"));
    EXPECT_FALSE(sound.IsBGMPlaying());

    sound.PlayBGM("night");
    EXPECT_EQ(sound.GetBGMName(), CString("night"));
    sound.StopBGM();
    EXPECT_EQ(sound.GetBGMName(), CString("night")) << "kept when the music stops";
}

TEST_F(SoundManager, AMissingVoiceIsSilent) {
    sound.PlayVoice("hello");
    EXPECT_TRUE(sound.IsVoicePlaying());
    AdvanceVirtualClock(100);
    EXPECT_FALSE(sound.IsVoicePlaying());
    sound.PlayVoice("goodbye");
    EXPECT_FALSE(sound.IsVoicePlaying());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SoundManager, VolumesReachEveryBufferOfTheirChannel) {
    sound.SetSEVolume(-860);
    sound.SetBGMVolume(-1548);
    sound.SetVoiceVolume(-2580);
    sound.PlaySE(1, 0, 0);
    sound.PlaySE(kSystemSoundHover, 1, 0);
    sound.PlayBGM("theme");
    sound.PlayVoice("hello");
    EXPECT_EQ(Volume(sound.m_bufSE), -860);
    EXPECT_EQ(Volume(sound.m_bufSE2), -860);
    EXPECT_EQ(Volume(sound.m_bufBGM), -1548);
    EXPECT_EQ(Volume(sound.m_bufVoice), -2580);
    // Changing the volume while a system sound plays sets that buffer too.
    sound.SetSEVolume(-1720);
    EXPECT_EQ(Volume(sound.m_bufSE2), -1720);
    EXPECT_EQ(sound.GetSEVolume(), -1720);
}

TEST_F(SoundManager, AnEffectIsMixedAtItsChannelVolume) {
    sound.SetSEVolume(-860);
    sound.PlaySE(1, 0, 0);
    EXPECT_NEAR(MixedAfter(50), 10000 * std::pow(10.0, -860 / 2000.0), 1);
}

TEST_F(SoundManager, InCdAudioModeTheMusicVolumeGoesToTheCd) {
    std::vector<int> cd;
    sound.SetCDVolumeHandler([&](int v) { cd.push_back(v); });
    sound.PlayBGM("theme");
    sound.SetCdAudio(TRUE);
    sound.SetBGMVolume(-860);
    EXPECT_EQ(cd, (std::vector<int>{91041}));
    EXPECT_EQ(Volume(sound.m_bufBGM), 0) << "the music buffer is left alone";
    sound.SetBGMVolume(-9600);
    sound.SetSEVolume(-100);
    EXPECT_EQ(cd, (std::vector<int>{91041, 0, 0}));
}

TEST_F(SoundManager, StopAllAndReleaseBuffers) {
    sound.PlaySE(1, 0, 0);
    sound.PlaySE(kSystemSoundHover, 1, 0);
    sound.PlayBGM("theme");
    sound.PlayVoice("hello");
    sound.StopAll();
    EXPECT_FALSE(sound.IsSEPlaying() || sound.IsSE2Playing() || sound.IsBGMPlaying() || sound.IsVoicePlaying());
    sound.ReleaseBuffers();
    EXPECT_FALSE(sound.m_bufSE.m_pBuffer || sound.m_bufSE2.m_pBuffer || sound.m_bufBGM.m_pBuffer ||
                 sound.m_bufVoice.m_pBuffer);
    // Asking after everything a buffer-less channel can be asked.
    sound.StopAll();
    sound.ApplyVolumes();
    EXPECT_FALSE(sound.IsBGMPlaying());
}

TEST_F(SoundManager, WithoutADeviceEveryPlayFailsWithItsMessage) {
    sound.StopAll();
    sound.ReleaseBuffers();
    sound.m_device.Release();
    EXPECT_EQ(sound.PlaySE(1, 0, 0), -1);
    sound.PlayBGM("theme");
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, CString(kMsgSELoadFailed));
    EXPECT_EQ(boxes.boxes[1].text, CString("theme") + kMsgBGMLoadFailed);
    ASSERT_TRUE(sound.m_device.Create(0, 22050));
    EXPECT_EQ(sound.PlaySE(1, 0, 0), 0);
}

TEST_F(SoundManager, TheSavedStateIsTheMusicNameThenTheLoopNumber) {
    sound.PlayBGM("theme");
    sound.PlaySE(3, 0, 1);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        sound.Serialize(ar);
        ar.Close();
    }
    EXPECT_EQ(file.Detach(), (Bytes{5, 't', 'h', 'e', 'm', 'e', 3, 0, 0, 0}));

    Bytes stored{5, 'n', 'i', 'g', 'h', 't', 0xFF, 0xFF, 0xFF, 0xFF};
    CMemFile in(stored.data(), static_cast<UINT>(stored.size()));
    CArchive ar(&in, CArchive::load);
    sound.Serialize(ar);
    EXPECT_EQ(sound.GetBGMName(), CString("night"));
    EXPECT_EQ(sound.GetLoopSE(), -1);
    EXPECT_TRUE(sound.IsBGMPlaying()) << "loading plays nothing and stops nothing";
}

TEST_F(SoundManager, ResumingAfterALoadPlaysTheMusicThenTheLoop) {
    Bytes stored{5, 'n', 'i', 'g', 'h', 't', 7, 0, 0, 0};
    CMemFile in(stored.data(), static_cast<UINT>(stored.size()));
    CArchive ar(&in, CArchive::load);
    sound.Serialize(ar);
    EXPECT_EQ(sound.ResumeAfterLoad(), 0);
    EXPECT_TRUE(sound.IsBGMPlaying());
    EXPECT_NE(Status(sound.m_bufSE) & DSBSTATUS_LOOPING, 0u);

    CSoundManager fresh;
    EXPECT_EQ(fresh.ResumeAfterLoad(), -1) << "nothing remembered";
}

}  // namespace

namespace {

using namespace tessel::test;

// The sound archives of the sample game the build made.
TEST(SampleGameSounds, EveryOnePlays) {
    const char* binary = std::getenv("TESSEL_BINARY_DIR");
    if (!binary) GTEST_SKIP() << "TESSEL_BINARY_DIR is not set (ctest sets it)";
    const std::string folder = std::string(binary) + "/sample/game/sound/";
    StartVirtualAudio();
    MessageBoxRecorder boxes;
    CSoundManager sound;
    if (!sound.m_arcSE.Open((folder + "03").c_str()) || sound.m_arcSE.GetEntryCount() == 0)
        GTEST_SKIP() << "the sample game has no sounds (sox was missing when it was built)";
    ASSERT_TRUE(sound.m_arcVoice.Open((folder + "02").c_str()));
    ASSERT_TRUE(sound.m_device.Create(0, 22050));
    for (int number : {kSystemSoundHover, kSystemSoundMenu}) EXPECT_EQ(sound.PlaySE(number, 1, 0), 0) << number;
    for (int number : {1, 2, 3}) EXPECT_EQ(sound.PlaySE(number, 0, number == 3), 0) << number;
    EXPECT_NE(Status(sound.m_bufSE) & DSBSTATUS_LOOPING, 0u);
    for (const char* music : {"bgm01", "bgm02"}) {
        sound.PlayBGM(music);
        EXPECT_TRUE(sound.IsBGMPlaying()) << music;
    }
    for (const char* voice : {"voice01", "voice02"}) {
        sound.PlayVoice(voice);
        EXPECT_TRUE(sound.IsVoicePlaying()) << voice;
        WAVEFORMATEX f;
        sound.m_bufVoice.m_pBuffer->GetFormat(&f);
        EXPECT_EQ(f.wBitsPerSample, 8);
        EXPECT_EQ(f.nChannels, 1);
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
