#pragma once
// A voice fed while it plays, for sound too long to hold whole (CD audio, a movie's sound): one
// producer thread writes 16-bit stereo frames at the output rate (AudioOutput.h) and the mixer
// plays them as they come, at full gain scaled by its owner's gain (AudioMixer.h). A sound device
// that is not fed in time plays silence meanwhile; the memory output waits for the producer, so
// that its mix is the same every run. The stream attaches its owner for as long as it lives.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio/AudioOutput.h"

class CAudioStreamQueue;
struct AudioVoice;
struct AudioStreamGate;

class CAudioStream {
public:
    // Opens a memory output when no output is open yet. The queue holds capacityFrames frames.
    explicit CAudioStream(AudioOwner owner, size_t capacityFrames = kAudioOutputRate);
    // Stops it first.
    ~CAudioStream();
    CAudioStream(const CAudioStream&) = delete;
    CAudioStream& operator=(const CAudioStream&) = delete;

    // Producer side, one thread. Write blocks while the queue is full and is false once the
    // stream was aborted; after EndOfData the voice ends when what was written has played.
    bool Write(const std::int16_t* samples, size_t frames);
    void EndOfData();
    // Makes Write give up (the producer is to end); what was written still plays, and the voice
    // does not end by it (no onEnd).
    void Abort();

    // Mixed from now on. onEnd runs once, on the mixing thread, when the last frame has played
    // after EndOfData; it may only post messages (it must not stop or destroy the stream).
    void Start(std::function<void()> onEnd = {});
    // No longer mixed (a memory output first mixes it up to the clock's time); once it returns,
    // onEnd neither runs nor will run.
    void Stop();

    // Frames the mixer has taken, the memory output brought up to date first.
    std::uint64_t PlayedFrames();
    // The time played in ms: exact on the memory output; on a sound device, which takes a chunk
    // at a time, the chunk being played counts by the real time since it was taken.
    double PlayedMs();
    // Data ended and every frame played.
    bool Ended();
    // The memory output waits in its pull for frames not written yet.
    bool ReaderWaiting();

private:
    AudioOwner m_owner;
    std::shared_ptr<CAudioStreamQueue> m_pQueue;
    std::unique_ptr<AudioVoice> m_pVoice;
    std::shared_ptr<AudioStreamGate> m_pGate;
};
