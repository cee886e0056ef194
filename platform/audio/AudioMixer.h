#pragma once
// The mixer behind the output: the voices of every static buffer and the one routine that
// resamples and mixes them. Voices are edited only under the mixer's lock, which the output's
// callback holds while it mixes; a voice is removed under the lock and freed after it.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/core/Types.h"

class CAudioStreamQueue;

struct AudioVoice {
    // Fixed when the buffer is made.
    AudioOwner owner = AudioOwner::Engine;
    WORD channels = 1;
    WORD bits = 16;
    DWORD rate = kAudioOutputRate;
    DWORD blockAlign = 2;
    DWORD size = 0;            // the buffer's bytes
    // The buffer's first bytes, as far as a Lock reached: silence stands for the rest, so a
    // buffer costs only the memory written into it.
    std::vector<BYTE> data;
    std::uint64_t frames = 0;  // whole frames in the buffer
    std::uint64_t step = 0;    // source frames per output frame, 32.32 fixed point
    // A fed voice (AudioStream.h) takes its frames from here instead of data: stereo, 16 bits, at
    // the output rate.
    std::shared_ptr<CAudioStreamQueue> stream;

    // Under the mixer's lock.
    LONG volume = 0;   // hundredths of a decibel, -10000..0
    int gain = 32768;  // Q15
    bool playing = false;
    bool looping = false;
    bool locked = false;       // the owner writes into data: not mixed meanwhile
    std::uint64_t pos = 0;     // 32.32 fixed point, in source frames
    std::function<void()> onStop;
};

class CAudioMixer {
public:
    std::mutex& Mutex() { return m_mutex; }

    // Both under the lock.
    void Add(AudioVoice* voice);
    void Remove(AudioVoice* voice);

    // Owners: a voice is mixed only while a device of its owner exists (a count of devices).
    void Attach(AudioOwner owner);
    void Detach(AudioOwner owner);
    bool IsAttachedLocked(AudioOwner owner) const { return m_nAttached[static_cast<int>(owner)] > 0; }
    // A gain over every voice of the owner, Q15 (32768 is unity; the CD volume control sets
    // the CD audio's).
    void SetOwnerGain(AudioOwner owner, int gainQ15);
    int OwnerGain(AudioOwner owner);

    // Mixes frames of interleaved stereo into out: each playing voice resampled to the output rate
    // (linear, across the loop point for a looping voice), mono to both channels, scaled by its
    // gain and its owner's, summed in 32 bits and clipped to 16. A fed voice gives what its
    // producer has written (with waitForStreams it is waited for: the memory output) and ends once
    // its data has ended and been played. Stop events of voices that ended run after the lock is
    // given back.
    void Mix(std::int16_t* out, size_t frames, bool waitForStreams = false);
    // Whether any voice plays (a silent mix can skip the work).
    bool AnyPlaying();

private:
    void MixVoice(AudioVoice& v, size_t frames, bool waitForStreams, std::vector<std::function<void()>>& ended);
    bool MixStream(AudioVoice& v, size_t frames, bool wait, int gain);

    std::mutex m_mutex;
    std::vector<AudioVoice*> m_voices;
    int m_nAttached[kAudioOwnerCount] = {};
    int m_nOwnerGain[kAudioOwnerCount] = {32768, 32768, 32768};
    std::vector<std::int32_t> m_acc;
    std::vector<std::int16_t> m_streamScratch;
};

CAudioMixer& TheAudioMixer();

// The gain of a volume in hundredths of a decibel (clamped to -10000..0), 10^(v/2000), in Q15.
int GainFromVolume(long volume);
