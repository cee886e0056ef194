/*
 * Connects a producer's queue to a mixer voice and controls when that voice plays. Write,
 * EndOfData and Abort only touch the queue, while Start and Stop switch the voice under the
 * mixer's lock. The end event passes through a gate with its own mutex, which lets Stop shut it
 * out even after the mixer has already collected it.
 */
#include "platform/audio/AudioStream.h"

#include <mutex>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutputInternal.h"
#include "platform/audio/AudioStreamQueue.h"

// Between the mixing thread's end event and Stop: once closed, the owner's event never runs,
// and Stop waits for one that is running.
struct AudioStreamGate {
    std::mutex mutex;
    bool open = false;
    std::function<void()> onEnd;
};

CAudioStream::CAudioStream(AudioOwner owner, size_t capacityFrames)
    : m_owner(owner), m_pQueue(std::make_shared<CAudioStreamQueue>(capacityFrames)),
      m_pVoice(std::make_unique<AudioVoice>()), m_pGate(std::make_shared<AudioStreamGate>()) {
    EnsureAudioOutput();
    m_pVoice->owner = owner;
    m_pVoice->channels = kAudioOutputChannels;
    m_pVoice->stream = m_pQueue;
    CAudioMixer& mixer = TheAudioMixer();
    // Attach takes the mixer's mutex itself, so it has to come before the lock below; the
    // destructor calls Detach outside its lock for the same reason.
    mixer.Attach(owner);
    std::lock_guard lock(mixer.Mutex());
    mixer.Add(m_pVoice.get());
}

CAudioStream::~CAudioStream() {
    Stop();
    CAudioMixer& mixer = TheAudioMixer();
    {
        std::lock_guard lock(mixer.Mutex());
        mixer.Remove(m_pVoice.get());
    }
    mixer.Detach(m_owner);
}

bool CAudioStream::Write(const std::int16_t* samples, size_t frames) { return m_pQueue->Write(samples, frames); }
void CAudioStream::EndOfData() { m_pQueue->EndOfData(); }
void CAudioStream::Abort() { m_pQueue->Abort(); }

void CAudioStream::Start(std::function<void()> onEnd) {
    // Mixes the time up to now without this voice; otherwise the next pull would take queued
    // frames for time before the start.
    UpdateAudioOutput();
    {
        std::lock_guard gate(m_pGate->mutex);
        m_pGate->open = true;
        m_pGate->onEnd = std::move(onEnd);
    }
    std::weak_ptr<AudioStreamGate> weak = m_pGate;
    std::lock_guard lock(TheAudioMixer().Mutex());
    m_pVoice->onStop = [weak] {
        auto gate = weak.lock();
        if (!gate) return;
        std::lock_guard hold(gate->mutex);
        if (!gate->open) return;
        // Closed before the call, so the event runs once for each Start. The gate stays locked
        // during the call, which is why onEnd must not call Stop.
        gate->open = false;
        if (gate->onEnd) gate->onEnd();
    };
    m_pVoice->playing = true;
}

void CAudioStream::Stop() {
    UpdateAudioOutput();
    {
        std::lock_guard lock(TheAudioMixer().Mutex());
        m_pVoice->playing = false;
    }
    // Clearing playing is not enough: Mix runs its collected events after releasing its lock, so
    // one may still be on its way. It either finishes before this lock is gained or finds the gate
    // closed.
    std::lock_guard gate(m_pGate->mutex);
    m_pGate->open = false;
    m_pGate->onEnd = nullptr;
}

std::uint64_t CAudioStream::PlayedFrames() {
    UpdateAudioOutput();
    return m_pQueue->Played();
}

double CAudioStream::PlayedMs() {
    UpdateAudioOutput();
    if (CurrentAudioOutputKind() == AudioOutputKind::Device) return m_pQueue->PlayedMsSmoothed();
    return static_cast<double>(m_pQueue->Played()) * 1000.0 / kAudioOutputRate;
}

bool CAudioStream::Ended() {
    UpdateAudioOutput();
    return m_pQueue->Drained();
}

bool CAudioStream::ReaderWaiting() { return m_pQueue->ReaderWaiting(); }
