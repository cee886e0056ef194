// The engine's device and channel buffers: making them, and loading a WAVE entry into a buffer in
// its order (the old buffer stays until the new sound is known to be usable).
#include <gtest/gtest.h>

#include "archive/ArcFile.h"
#include "sound/DSoundDevice.h"
#include "sound/DSoundNotify.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/AllocationTracker.h"

namespace {

using namespace tessel::test;

class SoundBuffer : public ::testing::Test {
protected:
    // What a 48-byte file's "data" chunk may state: just under the largest buffer.
    static constexpr DWORD kClaimed = 268435440;

    void SetUp() override {
        StartVirtualAudio();
        ASSERT_TRUE(device.Create(0, 22050));
        WAVEFORMATEX mp3;
        mp3.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
        mp3.nChannels = 1;
        mp3.nSamplesPerSec = 22050;
        mp3.nBlockAlign = 1;
        WAVEFORMATEX alaw = mp3;
        alaw.wFormatTag = WAVE_FORMAT_ALAW;
        alaw.wBitsPerSample = 8;
        ASSERT_TRUE(archive.Open(WriteArchive(dir, "03",
                                              {{"a.wav", PcmWave(Counting(1000))},
                                               {"b.wav", PcmWave(Counting(400), 11025, 8, 1)},
                                               {"tiny.wav", PcmWave(Counting(2))},
                                               {"broken.wav", Bytes(40, 'x')},
                                               {"noframes.wav", Wave({Fmt(mp3, Bytes(12, 0)), Data(Bytes(300, 0x11))})},
                                               {"alaw.wav", Wave({Fmt(alaw), Data(Bytes(300, 0xD5))})},
                                               {"claims.wav", Wave({Fmt(MakePcmFormat(22050, 16, 1)), {"data", Counting(40), kClaimed}})}})
                                     .c_str()));
    }

    // The first bytes of the buffer, read through a lock.
    static Bytes Contents(CDSoundBuffer& b, DWORD size) {
        void *p1, *p2;
        DWORD n1, n2;
        if (b.m_pBuffer->Lock(0, size, &p1, &n1, &p2, &n2, 0) != DS_OK) return {};
        Bytes out(static_cast<BYTE*>(p1), static_cast<BYTE*>(p1) + n1);
        b.m_pBuffer->Unlock(p1, n1, p2, n2);
        return out;
    }

    TempDir dir;
    CArcFile archive;
    CDSoundDevice device;
};

TEST_F(SoundBuffer, TheDeviceHoldsThePrimaryFormat) {
    ASSERT_TRUE(device.m_pDS && device.m_primary.m_pBuffer);
    WAVEFORMATEX f;
    device.m_primary.m_pBuffer->GetFormat(&f);
    EXPECT_EQ(f.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(f.nChannels, 2);
    EXPECT_EQ(f.nSamplesPerSec, 22050u);
    EXPECT_EQ(f.wBitsPerSample, 16);
    EXPECT_EQ(f.nBlockAlign, 4);
    EXPECT_EQ(f.nAvgBytesPerSec, 88200u);
    EXPECT_EQ(device.m_primary.m_dwFrequency, 22050u);
    device.Release();
    EXPECT_FALSE(device.m_pDS);
    EXPECT_FALSE(device.m_primary.m_pBuffer);
    EXPECT_TRUE(device.Create(0, 22050));
}

TEST_F(SoundBuffer, LoadingFillsAFreshBufferInTheSoundsOwnFormat) {
    CDSoundBuffer b;
    ASSERT_TRUE(b.LoadWave(archive, device, "a.wav"));
    EXPECT_EQ(Contents(b, 1000), Counting(1000));
    ASSERT_TRUE(b.LoadWave(archive, device, "b.wav"));
    WAVEFORMATEX f;
    b.m_pBuffer->GetFormat(&f);
    EXPECT_EQ(f.nChannels, 1) << "a mono 8-bit sound gets a mono 8-bit buffer, not the primary format";
    EXPECT_EQ(f.wBitsPerSample, 8);
    EXPECT_EQ(f.nSamplesPerSec, 11025u);
    EXPECT_EQ(Contents(b, 400), Counting(400));
    DWORD status = 1;
    b.m_pBuffer->GetStatus(&status);
    EXPECT_EQ(status, 0u) << "loading does not play";
}

// A data chunk stating more than the entry holds plays as long as it states, the rest silence, but
// the buffer holds only the bytes the entry has.
TEST_F(SoundBuffer, ADataSizeTheEntryDoesNotHoldCostsNoMemory) {
    CDSoundBuffer b;
    {
        AllocationWatch watch;
        ASSERT_TRUE(b.LoadWave(archive, device, "claims.wav"));
        EXPECT_LT(watch.largest(), size_t{1} << 20);
    }
    Bytes expected = Counting(40);
    expected.resize(100, 0);
    EXPECT_EQ(Contents(b, 100), expected);
    EXPECT_EQ(b.m_pBuffer->SetCurrentPosition(kClaimed - 2), DS_OK);
    EXPECT_EQ(b.m_pBuffer->SetCurrentPosition(kClaimed), DSERR_INVALIDPARAM);
}

TEST_F(SoundBuffer, AnEntryThatCannotBeUsedKeepsTheOldBuffer) {
    CDSoundBuffer b;
    ASSERT_TRUE(b.LoadWave(archive, device, "a.wav"));
    CAudioBuffer* old = b.m_pBuffer.get();
    for (const char* name : {"missing.wav", "broken.wav", "noframes.wav"}) {
        EXPECT_FALSE(b.LoadWave(archive, device, name)) << name;
        EXPECT_EQ(b.m_pBuffer.get(), old) << name;
    }
}

TEST_F(SoundBuffer, WithoutLibavcodecAnALawSoundCannotBeUsed) {
    CDSoundBuffer b;
    ASSERT_TRUE(b.LoadWave(archive, device, "a.wav"));
    CAudioBuffer* old = b.m_pBuffer.get();
    {
        MissingFfmpegLibrary missing("libavcodec");
        EXPECT_FALSE(b.LoadWave(archive, device, "alaw.wav"));
        EXPECT_EQ(b.m_pBuffer.get(), old);
    }
    EXPECT_TRUE(b.LoadWave(archive, device, "alaw.wav")) << "with the library back";
}

TEST_F(SoundBuffer, ABufferThatCannotBeMadeLeavesTheChannelEmpty) {
    CDSoundBuffer b;
    ASSERT_TRUE(b.LoadWave(archive, device, "a.wav"));
    EXPECT_FALSE(b.LoadWave(archive, device, "tiny.wav")) << "2 bytes are under the smallest buffer";
    EXPECT_FALSE(b.m_pBuffer);

    CDSoundDevice none;
    const WAVEFORMATEX f = MakePcmFormat(22050, 16, 1);
    EXPECT_FALSE(b.Create(none, &f, 100)) << "no device";
    EXPECT_FALSE(b.Create(device, &f, 3));
    EXPECT_TRUE(b.Create(device, &f, 4));
    EXPECT_EQ(CDSoundBuffer().Restore(), 0);
}

TEST_F(SoundBuffer, ALostBufferIsRestoredOnceDuringTheFill) {
    CDSoundBuffer b;
    LoseNextAudioLocks(1);
    ASSERT_TRUE(b.LoadWave(archive, device, "a.wav"));
    EXPECT_EQ(Contents(b, 1000), Counting(1000));
    LoseNextAudioLocks(2);
    EXPECT_FALSE(b.LoadWave(archive, device, "a.wav")) << "a second loss fails the load";
    ASSERT_TRUE(b.m_pBuffer) << "the new buffer stays, unfilled";
    EXPECT_EQ(Contents(b, 1000), Bytes(1000, 0));
    LoseNextAudioLocks(0);
}

TEST_F(SoundBuffer, AStopNotifyCannotBeArmedOnTheEnginesBuffers) {
    CDSoundBuffer b;
    ASSERT_TRUE(b.LoadWave(archive, device, "a.wav"));
    CDSoundNotify notify;
    EXPECT_FALSE(notify.SetStopNotify(b.m_pBuffer.get(), [] {}));
    EXPECT_EQ(notify.m_pNotify, b.m_pBuffer->GetNotify());
    EXPECT_FALSE(notify.SetStopNotify(nullptr, [] {}));
}

}  // namespace
