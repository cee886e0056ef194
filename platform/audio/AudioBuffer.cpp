/*
 * Implements the sound buffer interface on top of a voice in the shared software mixer, together
 * with the notification for a stop. State that lives in the voice is read and changed under the
 * mixer's mutex, while the format belongs to the buffer alone. Calls that depend on the play
 * position or state run UpdateAudioOutput first, before taking that mutex. A caller fills sound
 * data through Lock, which hands out pointers straight into the voice's memory, and must call
 * Unlock before it can lock again. A buffer without a voice answers with a neutral value or an
 * error, depending on the call.
 */
#include "platform/audio/DSound.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutputInternal.h"

CAudioBuffer::CAudioBuffer(AudioOwner owner, DWORD flags)
    : m_owner(owner), m_dwFlags(flags), m_bPrimary((flags & DSBCAPS_PRIMARYBUFFER) != 0),
      m_format(MakePcmFormat(kAudioOutputRate, 16, kAudioOutputChannels)), m_notify(*this) {}

CAudioBuffer::~CAudioBuffer() {
    if (!m_pVoice) return;
    {
        // The mixer must let go of the voice before its memory is freed, or it would keep a
        // pointer to a dead object.
        std::lock_guard lock(TheAudioMixer().Mutex());
        TheAudioMixer().Remove(m_pVoice.get());
    }
    // The voice's memory goes only now, with the mixer's lock given back.
    m_pVoice.reset();
}

// Asks whether the mixer is still attached to this buffer's owner. The callers here hold the
// mixer's mutex around the question.
bool CAudioBuffer::Lost() const { return !TheAudioMixer().IsAttachedLocked(m_owner); }

HRESULT CAudioBuffer::SetFormat(const WAVEFORMATEX* format) {
    if (!m_bPrimary) return DSERR_INVALIDCALL;
    if (!format) return DSERR_INVALIDPARAM;
    if (format->wFormatTag != WAVE_FORMAT_PCM) return DSERR_BADFORMAT;
    m_format = *format;
    // Plain PCM has no extra format bytes, so whatever the caller left in this field is dropped.
    m_format.cbSize = 0;
    return DS_OK;
}

HRESULT CAudioBuffer::GetFormat(WAVEFORMATEX* format) const {
    if (!format) return DSERR_INVALIDPARAM;
    *format = m_format;
    return DS_OK;
}

HRESULT CAudioBuffer::GetVolume(LONG* volume) {
    if (!volume) return DSERR_INVALIDPARAM;
    // Zero is full volume on the DirectSound scale, which counts attenuation downwards from there.
    if (!m_pVoice) {
        *volume = 0;
        return DS_OK;
    }
    std::lock_guard lock(TheAudioMixer().Mutex());
    *volume = m_pVoice->volume;
    return DS_OK;
}

HRESULT CAudioBuffer::SetVolume(LONG volume) {
    if (!m_pVoice) return DS_OK;
    UpdateAudioOutput();
    // Values out of range are pulled to the nearest limit instead of refused: 500 becomes 0. The
    // gain is worked out before the lock, so volume and gain then change together in one short
    // step.
    const LONG v = std::clamp(volume, DSBVOLUME_MIN, DSBVOLUME_MAX);
    const int gain = GainFromVolume(v);
    std::lock_guard lock(TheAudioMixer().Mutex());
    m_pVoice->volume = v;
    m_pVoice->gain = gain;
    return DS_OK;
}

HRESULT CAudioBuffer::GetPan(LONG* pan) const {
    if (!pan) return DSERR_INVALIDPARAM;
    *pan = 0;
    return DS_OK;
}

HRESULT CAudioBuffer::GetFrequency(DWORD* frequency) const {
    if (!frequency) return DSERR_INVALIDPARAM;
    *frequency = m_format.nSamplesPerSec;
    return DS_OK;
}

HRESULT CAudioBuffer::Lock(DWORD offset, DWORD bytes, void** p1, DWORD* n1, void** p2, DWORD* n2, DWORD flags) {
    if (!p1 || !n1) return DSERR_INVALIDPARAM;
    if (!m_pVoice) return DSERR_INVALIDCALL;
    if (TakeLostAudioLock()) return DSERR_BUFFERLOST;
    std::lock_guard lock(TheAudioMixer().Mutex());
    if (Lost()) return DSERR_BUFFERLOST;
    AudioVoice& v = *m_pVoice;
    const DWORD size = v.size;
    if (flags & DSBLOCK_ENTIREBUFFER) bytes = size;
    // The high 32 bits of the position count whole frames and the low 32 bits a fraction. At frame
    // 100 with 4 bytes per frame the offset is 400.
    if (flags & DSBLOCK_FROMWRITECURSOR) offset = static_cast<DWORD>((v.pos >> 32) * v.blockAlign);
    if (bytes == 0 || bytes > size || offset >= size) return DSERR_INVALIDPARAM;
    // A range past the end wraps to the start: with size 1000, offset 900 and 300 bytes, the first
    // part is 100 bytes and the second 200. As bytes never exceeds size, one wrap is enough.
    const DWORD first = std::min(bytes, size - offset);
    if (first < bytes && (!p2 || !n2)) return DSERR_INVALIDPARAM;
    // Refusing a second lock also protects the first: the resize below may move the memory that
    // its pointers refer to.
    if (v.locked) return DSERR_INVALIDCALL;
    // The bytes up to the end of the locked part are held from now on, silence until written.
    const size_t reach = first < bytes ? size : static_cast<size_t>(offset) + first;
    if (v.data.size() < reach) {
        try {
            // Silence is 0x80 for 8-bit samples, which are unsigned, and 0 for the others.
            v.data.resize(reach, v.bits == 8 ? BYTE{0x80} : BYTE{0});
        } catch (const std::bad_alloc&) {
            return DSERR_OUTOFMEMORY;
        }
    }
    // Set only after every check and the allocation have succeeded, so a failed call leaves the
    // buffer unlocked.
    v.locked = true;
    *p1 = v.data.data() + offset;
    *n1 = first;
    if (p2) *p2 = first < bytes ? v.data.data() : nullptr;
    if (n2) *n2 = bytes - first;
    return DS_OK;
}

HRESULT CAudioBuffer::Unlock(void* p1, DWORD, void*, DWORD) {
    if (!m_pVoice) return DSERR_INVALIDCALL;
    std::lock_guard lock(TheAudioMixer().Mutex());
    AudioVoice& v = *m_pVoice;
    const BYTE* p = static_cast<const BYTE*>(p1);
    // The first pointer must lie inside the voice's memory, which also turns away null. The sizes
    // and second pointer are not needed, since the caller wrote directly into that memory and
    // nothing is copied back.
    if (!v.locked || p < v.data.data() || p >= v.data.data() + v.data.size()) return DSERR_INVALIDPARAM;
    v.locked = false;
    return DS_OK;
}

HRESULT CAudioBuffer::Play(DWORD, DWORD, DWORD flags) {
    // A primary buffer has no sound of its own to start, so playing it succeeds without effect.
    if (!m_pVoice) return m_bPrimary ? DS_OK : DSERR_INVALIDCALL;
    UpdateAudioOutput();
    std::lock_guard lock(TheAudioMixer().Mutex());
    if (Lost()) return DSERR_BUFFERLOST;
    // The position is left alone here, so a start from the beginning needs SetCurrentPosition
    // first.
    m_pVoice->playing = true;
    m_pVoice->looping = (flags & DSBPLAY_LOOPING) != 0;
    return DS_OK;
}

HRESULT CAudioBuffer::Stop() {
    if (!m_pVoice) return DS_OK;
    UpdateAudioOutput();
    AudioEvent ended;
    {
        std::lock_guard lock(TheAudioMixer().Mutex());
        // Only a voice that was playing reports its stop, so a second Stop in a row signals
        // nothing. The event is copied here and called once the lock is released, so its handler
        // does not run under the mixer's mutex.
        if (m_pVoice->playing) ended = m_pVoice->onStop;
        m_pVoice->playing = false;
    }
    if (ended) ended();
    return DS_OK;
}

HRESULT CAudioBuffer::GetStatus(DWORD* status) {
    if (!status) return DSERR_INVALIDPARAM;
    *status = 0;
    if (!m_pVoice) return DS_OK;
    UpdateAudioOutput();
    std::lock_guard lock(TheAudioMixer().Mutex());
    // A lost buffer reports only the loss, even if its voice is still marked as playing.
    if (Lost()) {
        *status = DSBSTATUS_BUFFERLOST;
        return DS_OK;
    }
    if (m_pVoice->playing) *status = DSBSTATUS_PLAYING | (m_pVoice->looping ? DWORD{DSBSTATUS_LOOPING} : DWORD{0});
    return DS_OK;
}

HRESULT CAudioBuffer::SetCurrentPosition(DWORD offset) {
    if (!m_pVoice) return DSERR_INVALIDCALL;
    UpdateAudioOutput();
    std::lock_guard lock(TheAudioMixer().Mutex());
    AudioVoice& v = *m_pVoice;
    if (offset >= v.size) return DSERR_INVALIDPARAM;
    // The offset is rounded down to a whole frame and the fraction cleared: byte 10 with 4 bytes
    // per frame gives frame 2, which is byte 8.
    v.pos = static_cast<std::uint64_t>(offset / v.blockAlign) << 32;
    return DS_OK;
}

HRESULT CAudioBuffer::GetCurrentPosition(DWORD* play, DWORD* write) {
    if (!m_pVoice) return DSERR_INVALIDCALL;
    UpdateAudioOutput();
    std::lock_guard lock(TheAudioMixer().Mutex());
    // Both cursors report the same place, and a caller may pass null for the one it does not want.
    const DWORD at = static_cast<DWORD>((m_pVoice->pos >> 32) * m_pVoice->blockAlign);
    if (play) *play = at;
    if (write) *write = at;
    return DS_OK;
}

HRESULT CAudioBuffer::Restore() {
    std::lock_guard lock(TheAudioMixer().Mutex());
    // Nothing is rebuilt here; the answer only tells whether the owner is attached again.
    return Lost() ? DSERR_BUFFERLOST : DS_OK;
}

HRESULT CAudioNotify::SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) {
    if (!(m_buffer.m_dwFlags & DSBCAPS_CTRLPOSITIONNOTIFY) || !m_buffer.m_pVoice) return DSERR_CONTROLUNAVAIL;
    if (count > 0 && !positions) return DSERR_INVALIDPARAM;
    AudioEvent onStop;
    for (DWORD i = 0; i < count; ++i) {
        // Stop is the only position accepted. If several entries are given the last event wins,
        // and a count of 0 clears the event set before.
        if (positions[i].dwOffset != DSBPN_OFFSETSTOP) return DSERR_INVALIDPARAM;
        onStop = positions[i].hEventNotify;
    }
    std::lock_guard lock(TheAudioMixer().Mutex());
    // The event can be changed only while the voice is not playing, and a refused call keeps the
    // old one.
    if (m_buffer.m_pVoice->playing) return DSERR_INVALIDCALL;
    m_buffer.m_pVoice->onStop = std::move(onStop);
    return DS_OK;
}
