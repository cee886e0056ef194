// Fed voices (CD audio, a movie's sound) in the mix, and the virtual mixers' compact-disc volume
// control that scales the CD audio's owner.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioStream.h"
#include "platform/audio/MixerControls.h"
#include "tests/platform/audio/AudioTestSupport.h"

namespace {

using namespace tessel::test;

using FedVoice = AudioOutputTest;

// frames of stereo: left counts up, right counts down.
std::vector<std::int16_t> Ramp(size_t first, size_t frames) {
    // Values run from 0 to 19999 and then start again, which keeps them inside 16 bits:
    // Ramp(19999, 2) is 19999, -19999, 0, 0. The opposite signs make swapped channels show.
    std::vector<std::int16_t> s(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        s[2 * i] = static_cast<std::int16_t>((first + i) % 20000);
        s[2 * i + 1] = static_cast<std::int16_t>(-static_cast<int>((first + i) % 20000));
    }
    return s;
}

TEST_F(FedVoice, PlaysWhatASlowProducerWritesWithoutGapsAndEndsAfterIt) {
    CAudioStream stream(AudioOwner::Movie, 2048);
    std::atomic<int> ends{0};
    stream.Start([&] { ++ends; });
    std::thread producer([&] {
        for (size_t at = 0; at < 22050; at += 1000) {
            // Slower than the virtual clock: the memory output waits for it.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // The last of the 23 chunks is short: at 22000 only 50 frames remain. Write counts
            // frames, so the size of the interleaved vector is halved.
            const auto chunk = Ramp(at, std::min<size_t>(1000, 22050 - at));
            ASSERT_TRUE(stream.Write(chunk.data(), chunk.size() / 2));
        }
        stream.EndOfData();
    });
    // 1500 ms are 33075 frames at 22050 Hz, so the sound's end falls inside this run.
    const auto mix = Run(1500);
    // Joined before the first assertion that may leave the test, because destroying a running
    // std::thread ends the program and the producer uses the stream by reference.
    producer.join();
    ASSERT_GE(mix.size(), 2 * 22050u);
    EXPECT_EQ(std::vector<std::int16_t>(mix.begin(), mix.begin() + 2 * 22050), Ramp(0, 22050));
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(stream.Ended());
    // Only fed frames count as played, not the silence after them: 22050 frames at 22050 Hz are
    // exactly 1000 ms.
    EXPECT_EQ(stream.PlayedFrames(), 22050u);
    EXPECT_DOUBLE_EQ(stream.PlayedMs(), 1000.0);
}

TEST_F(FedVoice, TheOwnersGainScalesItAndAStopSilencesItWithoutAnEnd) {
    CAudioStream stream(AudioOwner::CdAudio, 22050);
    const auto data = Ramp(0, 11025);
    // The whole half second is queued and closed before the start, so this test needs no producer
    // thread.
    ASSERT_TRUE(stream.Write(data.data(), 11025));
    stream.EndOfData();
    std::atomic<int> ends{0};
    TheAudioMixer().SetOwnerGain(AudioOwner::CdAudio, 16384);
    stream.Start([&] { ++ends; });
    const auto half = Run(100);
    // The gain belongs to the shared mixer, not to the stream, so full gain is put back before an
    // assertion can leave the test.
    TheAudioMixer().SetOwnerGain(AudioOwner::CdAudio, 32768);
    ASSERT_GT(half.size(), 2000u);
    // Frame 1000 holds 1000 and -1000, and a gain of 16384 out of 32768 halves both.
    EXPECT_EQ(half[2 * 1000], 500);
    EXPECT_EQ(half[2 * 1000 + 1], -500);
    stream.Stop();
    // Some 400 ms of queued sound were left at the stop. This run would contain them if the stop
    // had not silenced the voice.
    const auto after = Run(1000);
    EXPECT_LT(Rms(Channel(after, 0)), 1.0);
    EXPECT_EQ(ends, 0);
}

TEST_F(FedVoice, ASoundDeviceThatIsNotFedPlaysSilenceAndGoesOn) {
    CAudioStream stream(AudioOwner::Movie, 4096);
    std::atomic<int> ends{0};
    stream.Start([&] { ++ends; });
    // Filled with 7 so that the zeros expected below must have been written by the mixer.
    std::vector<std::int16_t> out(2 * 256, 7);
    TheAudioMixer().Mix(out.data(), 256, false);
    EXPECT_EQ(out, std::vector<std::int16_t>(2 * 256, 0));
    // Starting at 5 keeps every sample different from silence. The block must come out from its
    // first frame, so the starved block before it used up none of the data.
    const auto data = Ramp(5, 256);
    ASSERT_TRUE(stream.Write(data.data(), 256));
    TheAudioMixer().Mix(out.data(), 256, false);
    EXPECT_EQ(out, data);
    // The data has run out, but EndOfData was not called, so more may still come.
    EXPECT_FALSE(stream.Ended());
    // An aborted producer gives up at once; the voice is silent but has not ended (a stop that
    // aborts its producer must not look like the end of the sound).
    stream.Abort();
    EXPECT_FALSE(stream.Write(data.data(), 256));
    TheAudioMixer().Mix(out.data(), 256, true);
    EXPECT_EQ(out, std::vector<std::int16_t>(2 * 256, 0));
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(stream.Ended());
}

class VirtualMixers : public ::testing::Test {
protected:
    // The mixer count is global, so it is set on both sides: the test below leaves it at 0.
    void SetUp() override { SetVirtualMixerCount(1); }
    void TearDown() override { SetVirtualMixerCount(1); }
};

TEST_F(VirtualMixers, OneCompactDiscVolumeControlBehindTheSpeakers) {
    ASSERT_EQ(mixerGetNumDevs(), 1u);
    MIXERCAPS caps;
    ASSERT_EQ(mixerGetDevCaps(0, &caps), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.cDestinations, 1u);
    HMIXER h = 0;
    ASSERT_EQ(mixerOpen(&h, 0, MIXER_OBJECTF_MIXER), MMSYSERR_NOERROR);
    MIXERLINE dest;
    ASSERT_EQ(mixerGetLineInfo(h, &dest, MIXER_GETLINEINFOF_DESTINATION), MMSYSERR_NOERROR);
    EXPECT_EQ(dest.dwComponentType, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
    // Two connections mean that the source indices 0 and 1 used next exist.
    ASSERT_EQ(dest.cConnections, 2u);
    MIXERLINE wave, cd;
    wave.dwSource = 0;
    cd.dwSource = 1;
    ASSERT_EQ(mixerGetLineInfo(h, &wave, MIXER_GETLINEINFOF_SOURCE), MMSYSERR_NOERROR);
    ASSERT_EQ(mixerGetLineInfo(h, &cd, MIXER_GETLINEINFOF_SOURCE), MMSYSERR_NOERROR);
    EXPECT_EQ(wave.dwComponentType, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT);
    EXPECT_EQ(wave.cControls, 0u);
    EXPECT_EQ(cd.dwComponentType, MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC);
    EXPECT_TRUE(cd.fdwLine & MIXERLINE_LINEF_SOURCE);
    ASSERT_EQ(cd.cControls, 1u);
    MIXERCONTROL control;
    MIXERLINECONTROLS lc;
    lc.dwLineID = cd.dwLineID;
    lc.cControls = 1;
    lc.pamxctrl = &control;
    ASSERT_EQ(mixerGetLineControls(h, &lc, MIXER_GETLINECONTROLSF_ALL), MMSYSERR_NOERROR);
    EXPECT_EQ(control.dwControlType, MIXERCONTROL_CONTROLTYPE_VOLUME);

    MIXERCONTROLDETAILS_UNSIGNED v;
    MIXERCONTROLDETAILS d;
    d.dwControlID = control.dwControlID;
    d.cChannels = 1;
    d.cbDetails = sizeof v;
    // The same structure serves for reading and writing: each set call below sends whatever v
    // holds at that moment.
    d.paDetails = &v;
    ASSERT_EQ(mixerGetControlDetails(h, &d, MIXER_GETCONTROLDETAILSF_VALUE), MMSYSERR_NOERROR);
    EXPECT_EQ(v.dwValue, 65535u) << "every run starts at full";
    // One above the top of the 16-bit range is refused, while 0 is a valid value and reaches the
    // mixer as gain 0.
    v.dwValue = 65536;
    EXPECT_EQ(mixerSetControlDetails(h, &d, MIXER_SETCONTROLDETAILSF_VALUE), MMSYSERR_INVALPARAM);
    v.dwValue = 0;
    ASSERT_EQ(mixerSetControlDetails(h, &d, MIXER_SETCONTROLDETAILSF_VALUE), MMSYSERR_NOERROR);
    EXPECT_EQ(TheAudioMixer().OwnerGain(AudioOwner::CdAudio), 0);
    d.cbStruct = 40;
    EXPECT_EQ(mixerGetControlDetails(h, &d, MIXER_GETCONTROLDETAILSF_VALUE), MMSYSERR_INVALPARAM);
    EXPECT_EQ(mixerClose(h), MMSYSERR_NOERROR);
    // A closed handle is no longer known, and the failed second close must not upset the count of
    // open ones.
    EXPECT_EQ(mixerClose(h), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(OpenMixerHandles(), 0u);

    SetVirtualMixerCount(0);
    EXPECT_EQ(mixerGetNumDevs(), 0u);
    EXPECT_EQ(mixerOpen(&h, 0, MIXER_OBJECTF_MIXER), MMSYSERR_BADDEVICEID);
    // The control was left at 0, yet without a mixer the CD audio is back at full gain, so it
    // cannot stay muted with no control to raise it.
    EXPECT_EQ(TheAudioMixer().OwnerGain(AudioOwner::CdAudio), 32768);
}

}  // namespace
