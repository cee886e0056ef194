/*
 * Makes sound devices and the buffers that play through the shared mixer. Create opens a memory
 * output if none is open and counts the device for its owner; the destructor gives that count
 * back, and the last one to go stops the owner's voices. CreateSoundBuffer checks the description,
 * fills an AudioVoice from it and registers the voice, from which point the mixer can reach it.
 */
#include "platform/audio/DSound.h"

#include <atomic>
#include <mutex>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutputInternal.h"
#include "platform/audio/AudioTestHooks.h"

namespace {

std::atomic<int> pendingFailures{0};

bool TakeFailedCreation() {
    int n = pendingFailures.load();
    // A failed exchange reloads n, so the loop retries with the current count and two concurrent
    // creations can't use up the same failure.
    while (n > 0)
        if (pendingFailures.compare_exchange_weak(n, n - 1)) return true;
    return false;
}

HRESULT CheckSecondaryFormat(const WAVEFORMATEX* f) {
    if (!f) return DSERR_INVALIDPARAM;
    if (f->wFormatTag != WAVE_FORMAT_PCM) return DSERR_BADFORMAT;
    if (f->nChannels != 1 && f->nChannels != 2) return DSERR_BADFORMAT;
    if (f->wBitsPerSample != 8 && f->wBitsPerSample != 16) return DSERR_BADFORMAT;
    if (f->nSamplesPerSec == 0) return DSERR_BADFORMAT;
    if (f->nBlockAlign != f->nChannels * f->wBitsPerSample / 8) return DSERR_BADFORMAT;
    return DS_OK;
}

}  // namespace

HRESULT CAudioDevice::Create(AudioOwner owner, std::unique_ptr<CAudioDevice>* device) {
    if (!device) return DSERR_INVALIDPARAM;
    device->reset();
    if (TakeFailedCreation()) return DSERR_NODRIVER;
    EnsureAudioOutput();
    if (!IsAudioOutputOpen()) return DSERR_NODRIVER;
    TheAudioMixer().Attach(owner);
    device->reset(new CAudioDevice(owner));
    return DS_OK;
}

void FailNextAudioDeviceCreations(int n) { pendingFailures = n > 0 ? n : 0; }

CAudioDevice::~CAudioDevice() { TheAudioMixer().Detach(m_owner); }

HRESULT CAudioDevice::SetCooperativeLevel(HWND, DWORD level) {
    return level >= DSSCL_NORMAL && level <= DSSCL_WRITEPRIMARY ? DS_OK : DSERR_INVALIDPARAM;
}

HRESULT CAudioDevice::CreateSoundBuffer(const DSBUFFERDESC* desc, std::unique_ptr<CAudioBuffer>* buffer) {
    if (!desc || !buffer) return DSERR_INVALIDPARAM;
    buffer->reset();
    std::unique_ptr<CAudioBuffer> b(new CAudioBuffer(m_owner, desc->dwFlags));
    if (b->IsPrimary()) {
        // A primary buffer takes neither size nor format, and it leaves here without a voice.
        if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
        *buffer = std::move(b);
        return DS_OK;
    }
    if (const HRESULT hr = CheckSecondaryFormat(desc->lpwfxFormat); hr != DS_OK) return hr;
    if (!IsSecondaryBufferSize(desc->dwBufferBytes)) return DSERR_INVALIDPARAM;

    const WAVEFORMATEX& f = *desc->lpwfxFormat;
    auto voice = std::make_unique<AudioVoice>();
    voice->owner = m_owner;
    voice->channels = f.nChannels;
    voice->bits = f.wBitsPerSample;
    voice->rate = f.nSamplesPerSec;
    voice->blockAlign = f.nBlockAlign;
    voice->size = desc->dwBufferBytes;
    voice->frames = desc->dwBufferBytes / f.nBlockAlign;
    // Widened to 64 bits before the shift so that the rate isn't shifted out: 44100 Hz gives 2 <<
    // 32, 11025 Hz gives 1 << 31.
    voice->step = (static_cast<std::uint64_t>(f.nSamplesPerSec) << 32) / kAudioOutputRate;
    b->m_format = f;
    b->m_format.cbSize = 0;
    b->m_pVoice = std::move(voice);
    {
        // Add doesn't lock by itself, and a mix on another thread may be walking the list.
        std::lock_guard lock(TheAudioMixer().Mutex());
        TheAudioMixer().Add(b->m_pVoice.get());
    }
    *buffer = std::move(b);
    return DS_OK;
}
