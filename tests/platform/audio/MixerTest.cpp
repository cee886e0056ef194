// The mixer as the memory output pulls it on the virtual clock: gain, channels, resampling, loops,
// the playing status at each tick, owners of voices and the faults of the sound device.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioCapture.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "tests/platform/audio/AudioTestSupport.h"

namespace {

using namespace tessel::test;

using Mixer = AudioOutputTest;

TEST_F(Mixer, GainIsTenToTheVolumeOverTwoThousand) {
    // A full-scale tone at 22050 Hz plays without resampling.
    const auto tone = Pcm16(Cosine(22050, 50, 32767));
    // The tone is 441 whole periods of 50 samples, so looping it adds no jump that would disturb
    // the measured level.
    auto full = MakeBuffer(*device, 22050, 16, 1, tone);
    auto quiet = MakeBuffer(*device, 22050, 16, 1, tone);
    ASSERT_TRUE(full && quiet);
    // Starts at 1 so that the 0 must come from GetVolume.
    LONG v = 1;
    full->GetVolume(&v);
    EXPECT_EQ(v, 0) << "a fresh buffer plays at full volume";

    full->Play(0, 0, DSBPLAY_LOOPING);
    const double rmsFull = Rms(Channel(Run(500), 0));
    // The full buffer is stopped first, so the second measurement holds the quiet one alone.
    full->Stop();
    // Volumes are hundredths of a decibel: -860 gives a factor of 10^(-860/2000), about 0.37,
    // which is the 8.6 dB expected below.
    quiet->SetVolume(-860);
    quiet->Play(0, 0, DSBPLAY_LOOPING);
    const double rmsQuiet = Rms(Channel(Run(500), 0));
    EXPECT_NEAR(20 * std::log10(rmsFull / rmsQuiet), 8.6, 0.005);

    // Changed while the buffer plays, so the new gain must reach a running voice. At -10000 the
    // factor is 10^-5, which leaves a peak of about 0.33.
    quiet->SetVolume(DSBVOLUME_MIN);
    EXPECT_LT(Rms(Channel(Run(100), 0)), 1.0);
}

TEST_F(Mixer, VolumesAreClampedToTheBufferRange) {
    auto b = MakeBuffer(*device, 22050, 16, 1, Pcm16(Cosine(2205, 50, 10000)));
    ASSERT_TRUE(b);
    LONG v = 0;
    // The range runs from DSBVOLUME_MIN to 0: a buffer can only be made quieter, and values
    // outside are moved to the nearer end, not refused.
    b->SetVolume(1720);
    b->GetVolume(&v);
    EXPECT_EQ(v, 0);
    b->SetVolume(-20000);
    b->GetVolume(&v);
    EXPECT_EQ(v, DSBVOLUME_MIN);
    // The conversion limits its argument by itself too: anything above 0 gives 32768, the factor
    // 1.
    EXPECT_EQ(GainFromVolume(1720), 32768);
}

TEST_F(Mixer, MonoGoesToBothChannelsAtAnyRate) {
    std::vector<int> noise(4000);
    unsigned seed = 7;
    // A fixed seed gives the same noise in every run. The shift leaves 0 to 65535, the remainder 0
    // to 59999, so the samples lie between -30000 and 29999.
    for (int& s : noise) s = static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % 60000 - 30000;
    auto b = MakeBuffer(*device, 11025, 16, 1, Pcm16(noise));
    ASSERT_TRUE(b);
    b->Play(0, 0, 0);
    // 4000 samples at 11025 Hz last about 363 ms, so the run also covers the end of the sound.
    const auto mix = Run(400);
    EXPECT_EQ(Channel(mix, 0), Channel(mix, 1));
    // Two silent channels would be equal as well, so the level is checked too.
    EXPECT_GT(Rms(Channel(mix, 0)), 10000);
}

TEST_F(Mixer, StereoKeepsItsChannelsApart) {
    std::vector<int> frames;
    for (int i = 0; i < 2205; ++i) {
        frames.push_back(12000);
        frames.push_back(-5000);
    }
    auto b = MakeBuffer(*device, 22050, 16, 2, Pcm16(frames));
    ASSERT_TRUE(b);
    b->Play(0, 0, 0);
    const auto mix = Run(50);
    EXPECT_EQ(Channel(mix, 0).front(), 12000);
    EXPECT_EQ(Channel(mix, 1).front(), -5000);
}

TEST_F(Mixer, LoopedWholePeriodHasNoClickAtTheWrap) {
    // One period of 100 samples at 11025 Hz, peaking where the loop wraps: every output step of a
    // smooth tone stays below the steepest slope of the cosine.
    auto b = MakeBuffer(*device, 11025, 16, 1, Pcm16(Cosine(100, 100, 30000)));
    ASSERT_TRUE(b);
    b->Play(0, 0, DSBPLAY_LOOPING);
    const auto left = Channel(Run(1000), 0);
    ASSERT_EQ(left.size(), 22050u);
    // At twice the buffer's rate one period takes 200 output frames, so the steepest step is 30000
    // * 2 * pi / 200, about 942. The 10 added below allows for rounding. One second crosses the
    // wrap about 110 times.
    int worst = 0;
    for (size_t i = 1; i < left.size(); ++i) worst = std::max(worst, std::abs(left[i] - left[i - 1]));
    EXPECT_LE(worst, 30000 * 2 * 3.1416 / 200 + 10);
    EXPECT_NE(Status(*b) & DSBSTATUS_LOOPING, 0u);
}

TEST_F(Mixer, EightBitSilenceMixesToZero) {
    // Eight-bit samples are unsigned with 0x80 as their zero. The rate of 8000 Hz takes the
    // silence through resampling as well, which must not add an offset.
    auto silence = MakeBuffer(*device, 8000, 8, 2, std::vector<BYTE>(1600, 0x80));
    auto extremes = MakeBuffer(*device, 22050, 8, 1, {0x00, 0xFF, 0x00, 0xFF});
    ASSERT_TRUE(silence && extremes);
    silence->Play(0, 0, DSBPLAY_LOOPING);
    const auto mix = Run(300);
    EXPECT_TRUE(std::all_of(mix.begin(), mix.end(), [](std::int16_t s) { return s == 0; }));
    extremes->Play(0, 0, 0);
    const auto m2 = Run(10);
    // A byte b becomes (b - 128) * 256: 0x00 gives -32768 and 0xFF gives 127 * 256 = 32512. Each
    // value appears twice because mono goes to both channels. The silent buffer still loops and
    // must add nothing.
    EXPECT_EQ(std::vector<int>(m2.begin(), m2.begin() + 8), (std::vector<int>{-32768, -32768, 32512, 32512, -32768, -32768, 32512, 32512}));
}

TEST_F(Mixer, SumsClipToSixteenBits) {
    auto a = MakeBuffer(*device, 22050, 16, 1, Pcm16(std::vector<int>(2205, 30000)));
    auto b = MakeBuffer(*device, 22050, 16, 1, Pcm16(std::vector<int>(2205, 30000)));
    ASSERT_TRUE(a && b);
    a->Play(0, 0, 0);
    b->Play(0, 0, 0);
    // The sum is 60000. Kept to its low 16 bits it would turn into -5536, a loud crack, so it must
    // stop at 32767.
    EXPECT_EQ(Run(50).front(), 32767);
}

TEST_F(Mixer, OtherRatesKeepTheirDuration) {
    auto b = MakeBuffer(*device, 44100, 16, 2, Pcm16(std::vector<int>(2 * 44100, 1000)));
    ASSERT_TRUE(b);
    b->Play(0, 0, 0);
    // The buffer holds one second at its own rate, so it must still play at 999 ms and be over at
    // 1000 ms, though only 22050 frames come out.
    Run(999);
    EXPECT_NE(Status(*b) & DSBSTATUS_PLAYING, 0u);
    Run(1);
    EXPECT_EQ(Status(*b) & DSBSTATUS_PLAYING, 0u);
}

// A buffer holds only the bytes a lock reached: the part never locked plays as silence to the
// buffer's end, as it is and resampled, and a loop comes back to the written part.
TEST_F(Mixer, APartNeverLockedPlaysAsSilenceToTheBuffersEnd) {
    // The first rate is the output's own, the second needs resampling.
    for (const DWORD rate : {22050u, 11025u}) {
        SCOPED_TRACE(rate);
        // A second of sound of which the first tenth is written.
        auto b = MakeBuffer(*device, rate, 16, 1, Pcm16(std::vector<int>(rate / 10, 1000)), 0, 2 * rate);
        ASSERT_TRUE(b);
        b->Play(0, 0, 0);
        const auto written = Channel(Run(100), 0);
        ASSERT_EQ(written.size(), 2205u);
        EXPECT_EQ(written.front(), 1000);
        // Not the last frame of the run: at 11025 Hz the written part is 1102 samples, and output
        // frame 2202 falls on sample 1101, the last of them. The frames after it may already blend
        // into the silence.
        EXPECT_EQ(written[2202], 1000);
        const auto silence = Channel(Run(899), 0);
        EXPECT_TRUE(std::all_of(silence.begin(), silence.end(), [](int s) { return s == 0; }));
        // 999 ms have passed here. The unwritten part counts towards the duration, so the buffer
        // ends only with the next millisecond.
        EXPECT_NE(Status(*b) & DSBSTATUS_PLAYING, 0u);
        Run(1);
        EXPECT_EQ(Status(*b) & DSBSTATUS_PLAYING, 0u);

        b->Play(0, 0, DSBPLAY_LOOPING);
        Run(999);
        // This run ends 1009 ms after the start, 9 ms into the second pass and so within the
        // written tenth.
        const auto again = Channel(Run(10), 0);
        EXPECT_EQ(again.back(), 1000);
        b->Stop();
    }
}

// Filled by the timer callback. The buffer is borrowed, so both it and the log must outlive the
// timer.
struct TickLog {
    CAudioBuffer* buffer;
    std::vector<std::uint64_t> pulled;
    std::vector<bool> playing;
};

void RecordTick(UINT, UINT, std::uintptr_t user, std::uintptr_t, std::uintptr_t) {
    // The timer hands back the number given to timeSetEvent, here the address of the test's log.
    auto* log = reinterpret_cast<TickLog*>(user);
    // Read before the buffer is asked, which would pull by itself.
    log->pulled.push_back(AudioFramesPulled());
    log->playing.push_back((Status(*log->buffer) & DSBSTATUS_PLAYING) != 0);
}

TEST_F(Mixer, StatusIsExactAtEveryVirtualTick) {
    // 7717 frames end when floor(22050 t / 1000) reaches them: at 350 ms.
    auto b = MakeBuffer(*device, 22050, 16, 1, Pcm16(std::vector<int>(7717, 100)));
    ASSERT_TRUE(b);
    b->Play(0, 0, 0);
    TickLog log{b.get(), {}, {}};
    const UINT id = timeSetEvent(50, 1, RecordTick, reinterpret_cast<std::uintptr_t>(&log), TIME_PERIODIC);
    // One single advance of 400 ms must still run the ticks one by one, each seeing the sound as
    // far as its own time and not as far as 400 ms.
    AdvanceVirtualClock(400);
    timeKillEvent(id);
    ASSERT_EQ(log.pulled.size(), 8u);
    for (size_t i = 0; i < log.pulled.size(); ++i) {
        const std::uint64_t t = 50 * (i + 1);
        // Whole-number division drops the half frame: the tick at 50 ms expects 1102 frames, not
        // 1102.5.
        EXPECT_EQ(log.pulled[i], 22050 * t / 1000) << "tick at " << t << " ms";
        EXPECT_EQ(log.playing[i], t < 350) << "tick at " << t << " ms";
    }
}

TEST_F(Mixer, ReleasingTheDeviceDetachesOnlyItsOwnersVoices) {
    std::unique_ptr<CAudioDevice> cd;
    ASSERT_EQ(CAudioDevice::Create(AudioOwner::CdAudio, &cd), DS_OK);
    auto engineVoice = MakeBuffer(*device, 22050, 16, 1, Pcm16(std::vector<int>(22050, 1000)));
    auto cdVoice = MakeBuffer(*cd, 22050, 16, 1, Pcm16(std::vector<int>(22050, 2000)));
    ASSERT_TRUE(engineVoice && cdVoice);
    engineVoice->Play(0, 0, DSBPLAY_LOOPING);
    cdVoice->Play(0, 0, DSBPLAY_LOOPING);
    // Both voices sound: 1000 from the engine and 2000 from the CD audio.
    EXPECT_EQ(Run(10).back(), 3000);

    device.reset();
    EXPECT_EQ(Run(10).back(), 2000) << "CD audio goes on";
    // An exact comparison: the playing and looping bits must be gone as well. The buffer object
    // itself outlives its device and can still be asked.
    EXPECT_EQ(Status(*engineVoice), DSBSTATUS_BUFFERLOST);
    EXPECT_EQ(engineVoice->Play(0, 0, 0), DSERR_BUFFERLOST);
    // Restoring needs a device of the same owner, and the one for CD audio does not count.
    EXPECT_EQ(engineVoice->Restore(), DSERR_BUFFERLOST);

    ASSERT_EQ(CAudioDevice::Create(AudioOwner::Engine, &device), DS_OK);
    EXPECT_EQ(engineVoice->Restore(), DS_OK);
    EXPECT_EQ(engineVoice->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // The sum is 3000 again without another lock, so the restored buffer has kept its samples.
    EXPECT_EQ(Run(10).back(), 3000);
}

TEST_F(Mixer, BuffersItCannotPlayAreRefused) {
    struct Case {
        WAVEFORMATEX format;
        DWORD bytes;
        HRESULT result;
    };
    // A 16-bit stereo frame takes 4 bytes, so an alignment of 2 contradicts the other fields.
    WAVEFORMATEX badAlign = MakePcmFormat(22050, 16, 2);
    badAlign.nBlockAlign = 2;
    WAVEFORMATEX notPcm = MakePcmFormat(22050, 16, 1);
    notPcm.wFormatTag = WAVE_FORMAT_ADPCM;
    // Faults of size give DSERR_INVALIDPARAM, faults of format DSERR_BADFORMAT. Three bytes are
    // whole 8-bit mono frames but fewer than the smallest buffer, 4 bytes. The bad formats use 12
    // bytes, an acceptable size, so that only the format can be the reason.
    const Case cases[] = {
        {MakePcmFormat(22050, 16, 2), 4, DS_OK},
        {MakePcmFormat(22050, 8, 1), 3, DSERR_INVALIDPARAM},
        {MakePcmFormat(22050, 16, 2), 0, DSERR_INVALIDPARAM},
        {MakePcmFormat(22050, 16, 2), DSBSIZE_MAX + 1, DSERR_INVALIDPARAM},
        {MakePcmFormat(22050, 24, 1), 12, DSERR_BADFORMAT},
        {MakePcmFormat(22050, 16, 3), 12, DSERR_BADFORMAT},
        {MakePcmFormat(0, 16, 1), 12, DSERR_BADFORMAT},
        {badAlign, 12, DSERR_BADFORMAT},
        {notPcm, 12, DSERR_BADFORMAT},
    };
    for (const Case& c : cases) {
        DSBUFFERDESC desc;
        desc.dwBufferBytes = c.bytes;
        desc.lpwfxFormat = &c.format;
        std::unique_ptr<CAudioBuffer> b;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &b), c.result)
            << c.format.wBitsPerSample << " bits, " << c.format.nChannels << " channels, " << c.bytes << " bytes";
        // A refused request must leave the pointer empty.
        EXPECT_EQ(b != nullptr, c.result == DS_OK);
    }
}

TEST_F(Mixer, LockPastTheEndWrapsToTheStart) {
    auto b = MakeBuffer(*device, 22050, 16, 1, Pcm16(std::vector<int>(100, 0)));
    ASSERT_TRUE(b);
    void *p1, *p2;
    DWORD n1, n2;
    // The buffer has 200 bytes: from 150 there are 50 to its end, and the other 50 come from its
    // start. The first part therefore lies 150 bytes behind the second.
    ASSERT_EQ(b->Lock(150, 100, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 50u);
    EXPECT_EQ(n2, 50u);
    EXPECT_EQ(static_cast<BYTE*>(p1) - static_cast<BYTE*>(p2), 150);
    EXPECT_EQ(b->Lock(0, 2, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDCALL) << "already locked";
    EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    // One byte more than the buffer holds. It is tried after the unlock, so the refusal comes from
    // the size and not from a lock still held.
    EXPECT_EQ(b->Lock(0, 201, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
}

TEST_F(Mixer, StopEventNeedsThePositionNotifyControl) {
    std::atomic<int> stops{0};
    auto plain = MakeBuffer(*device, 22050, 16, 1, Pcm16(std::vector<int>(220, 5)));
    auto notifying = MakeBuffer(*device, 22050, 16, 1, Pcm16(std::vector<int>(220, 5)), DSBCAPS_CTRLPOSITIONNOTIFY);
    ASSERT_TRUE(plain && notifying);
    DSBPOSITIONNOTIFY stop{DSBPN_OFFSETSTOP, [&] { ++stops; }};
    EXPECT_EQ(plain->GetNotify()->SetNotificationPositions(1, &stop), DSERR_CONTROLUNAVAIL);
    ASSERT_EQ(notifying->GetNotify()->SetNotificationPositions(1, &stop), DS_OK);
    notifying->Play(0, 0, 0);
    // 220 frames last just under 10 ms, so the sound ends within this run.
    Run(20);
    EXPECT_EQ(stops.load(), 1) << "played to its end";
    notifying->Play(0, 0, DSBPLAY_LOOPING);
    // The clock does not move between Play and Stop, so this second event comes from the stop
    // itself and not from mixing.
    notifying->Stop();
    EXPECT_EQ(stops.load(), 2) << "stopped";
}

TEST(AudioCapture, KeepsTheNewestFrames) {
    // The capacity is 4 frames, that is 8 samples. Three frames and two of silence make five, so
    // the oldest, 1 and -1, drops out.
    CAudioCapture capture(4);
    const std::int16_t a[] = {1, -1, 2, -2, 3, -3};
    capture.Append(a, 3);
    capture.AppendSilence(2);
    EXPECT_EQ(capture.Take(), (std::vector<std::int16_t>{2, -2, 3, -3, 0, 0, 0, 0}));
    EXPECT_TRUE(capture.Take().empty());
    std::int16_t many[20];
    for (int i = 0; i < 20; ++i) many[i] = static_cast<std::int16_t>(i);
    // A single block larger than the whole capacity keeps only its last 4 frames, the samples 12
    // to 19.
    capture.Append(many, 10);
    EXPECT_EQ(capture.Take(), (std::vector<std::int16_t>{12, 13, 14, 15, 16, 17, 18, 19}));
}

// The sound device itself, on SDL's dummy driver (real time).
class SoundDevice : public ::testing::Test {
protected:
    void SetUp() override {
        UseClock(ClockKind::Real);
        if (!OpenAudioOutput(AudioOutputKind::Device)) GTEST_SKIP() << "no sound device (SDL_AUDIODRIVER=dummy gives one)";
        ASSERT_EQ(CAudioDevice::Create(AudioOwner::Engine, &device), DS_OK);
    }
    // Runs after a skipped test too, so later tests find the memory output and the virtual clock
    // again.
    void TearDown() override {
        device.reset();
        OpenAudioOutput(AudioOutputKind::Memory);
        UseClock(ClockKind::Virtual);
    }
    std::unique_ptr<CAudioDevice> device;
};

TEST_F(SoundDevice, ReleasingBuffersWhileTheCallbackMixesIsSafe) {
    // Under AddressSanitizer a voice freed while the mixing thread reads it shows up here.
    const auto tone = Pcm16(Cosine(4410, 44.1, 20000));
    for (int i = 0; i < 200; ++i) {
        // Each buffer is destroyed at the end of its pass while still looping, without a stop. The
        // rate grows from 22050 to 29413 Hz, so all but the first are resampled.
        auto b = MakeBuffer(*device, 22050 + 37 * i, 16, 1, tone);
        ASSERT_TRUE(b);
        b->Play(0, 0, DSBPLAY_LOOPING);
        if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Had the output fallen back to memory on the way, the loop would not have tested the device.
    EXPECT_EQ(CurrentAudioOutputKind(), AudioOutputKind::Device);
}

TEST_F(SoundDevice, ARemovedDeviceFallsBackSoWaitsStillEnd) {
    auto b = MakeBuffer(*device, 22050, 16, 1, Pcm16(std::vector<int>(11025, 100)));  // 0.5 s
    ASSERT_TRUE(b);
    b->Play(0, 0, 0);
    SimulateAudioDeviceRemoval();
    const auto start = std::chrono::steady_clock::now();
    // The limit of 3 seconds, far above the sound's half second, turns a voice that never ends
    // into a failed check instead of a hanging test.
    while ((Status(*b) & DSBSTATUS_PLAYING) && std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Status(*b) & DSBSTATUS_PLAYING, 0u) << "the sound ends in real time without a device";
    EXPECT_EQ(CurrentAudioOutputKind(), AudioOutputKind::Memory);
}

}  // namespace
