#pragma once
// Sound buffers with the small part of the old DirectSound interface the engine uses. A device
// object stands for one owner of voices (AudioOutput.h); a primary buffer only holds the output
// format; a secondary buffer is a static buffer of any PCM layout (8 or 16 bits, 1 or 2
// channels, any rate) that plays once or loops over the whole buffer, with a volume in hundredths
// of a decibel (gain 10^(v/2000), clamped to -10000..0). Every secondary buffer is mixed into the
// process's one output. Buffers keep playing whatever window has the focus.
//
// Releasing the last device of an owner detaches that owner's voices: they stop and report
// themselves lost until a device of the owner exists again; the voices of other owners go on.
#include <functional>
#include <memory>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/WaveFormat.h"
#include "platform/msg/Window.h"

enum : HRESULT {
    DS_OK = 0,
    DSERR_GENERIC = static_cast<HRESULT>(0x80004005),
    DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E),
    DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057),
    DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001E),
    DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032),
    DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064),
    DSERR_NODRIVER = static_cast<HRESULT>(0x88780078),
    DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096),
};

enum : DWORD {
    DSSCL_NORMAL = 1,
    DSSCL_PRIORITY = 2,
    DSSCL_EXCLUSIVE = 3,
    DSSCL_WRITEPRIMARY = 4,
};

enum : DWORD {
    DSBCAPS_PRIMARYBUFFER = 0x00000001,
    DSBCAPS_STATIC = 0x00000002,
    DSBCAPS_CTRLFREQUENCY = 0x00000020,
    DSBCAPS_CTRLPAN = 0x00000040,
    DSBCAPS_CTRLVOLUME = 0x00000080,
    DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100,
    DSBCAPS_GLOBALFOCUS = 0x00008000,
    DSBCAPS_GETCURRENTPOSITION2 = 0x00010000,
    DSBCAPS_LOCDEFER = 0x00040000,
};

enum : DWORD { DSBPLAY_LOOPING = 0x00000001 };
enum : DWORD { DSBSTATUS_PLAYING = 0x00000001, DSBSTATUS_BUFFERLOST = 0x00000002, DSBSTATUS_LOOPING = 0x00000004 };
enum : DWORD { DSBLOCK_FROMWRITECURSOR = 0x00000001, DSBLOCK_ENTIREBUFFER = 0x00000002 };
constexpr DWORD DSBPN_OFFSETSTOP = 0xFFFFFFFF;
constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;
// Whether a secondary buffer of that many bytes can be made.
constexpr bool IsSecondaryBufferSize(DWORD bytes) { return bytes >= DSBSIZE_MIN && bytes <= DSBSIZE_MAX; }

struct DSBUFFERDESC {
    DWORD dwSize = 36;
    DWORD dwFlags = 0;
    DWORD dwBufferBytes = 0;
    DWORD dwReserved = 0;
    const WAVEFORMATEX* lpwfxFormat = nullptr;
};

// An event of a notification position: run on the thread that finds the position reached (the
// mixing thread, or the one that stops the buffer); like a timer callback it may only post messages.
using AudioEvent = std::function<void()>;

struct DSBPOSITIONNOTIFY {
    DWORD dwOffset = 0;
    AudioEvent hEventNotify;
};

struct AudioVoice;
class CAudioBuffer;

// The notification side of a buffer; it lives as long as its buffer.
class CAudioNotify {
public:
    // Only the stop position (DSBPN_OFFSETSTOP) is offered; the buffer needs
    // DSBCAPS_CTRLPOSITIONNOTIFY (else DSERR_CONTROLUNAVAIL) and must be stopped.
    HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions);

private:
    friend class CAudioBuffer;
    explicit CAudioNotify(CAudioBuffer& buffer) : m_buffer(buffer) {}
    CAudioBuffer& m_buffer;
};

class CAudioBuffer {
public:
    ~CAudioBuffer();
    CAudioBuffer(const CAudioBuffer&) = delete;
    CAudioBuffer& operator=(const CAudioBuffer&) = delete;

    bool IsPrimary() const { return m_bPrimary; }

    // The primary buffer's output format (it has no data); DSERR_INVALIDCALL on a secondary one.
    HRESULT SetFormat(const WAVEFORMATEX* format);
    HRESULT GetFormat(WAVEFORMATEX* format) const;

    HRESULT GetVolume(LONG* volume);
    HRESULT SetVolume(LONG volume);
    HRESULT GetPan(LONG* pan) const;
    HRESULT GetFrequency(DWORD* frequency) const;

    // Write access to bytes..offset+bytes (the part beyond the end wraps to the start as the
    // second region). While locked the buffer is not mixed. Memory is taken for the buffer's
    // bytes up to the end of the first lock that reaches them (DSERR_OUTOFMEMORY when there is
    // none): a part never locked plays as silence and costs nothing.
    HRESULT Lock(DWORD offset, DWORD bytes, void** p1, DWORD* n1, void** p2, DWORD* n2, DWORD flags);
    HRESULT Unlock(void* p1, DWORD n1, void* p2, DWORD n2);

    // Plays from the current position, once or (DSBPLAY_LOOPING) over and over.
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags);
    HRESULT Stop();
    // DSBSTATUS_ bits, from the position the mixer has consumed.
    HRESULT GetStatus(DWORD* status);
    HRESULT SetCurrentPosition(DWORD offset);
    HRESULT GetCurrentPosition(DWORD* play, DWORD* write);
    // DS_OK once a device of the buffer's owner exists again (the bytes are kept).
    HRESULT Restore();

    // The notification interface of the buffer.
    CAudioNotify* GetNotify() { return &m_notify; }

private:
    friend class CAudioDevice;
    friend class CAudioNotify;
    CAudioBuffer(AudioOwner owner, DWORD flags);
    bool Lost() const;

    AudioOwner m_owner;
    DWORD m_dwFlags;
    bool m_bPrimary;
    WAVEFORMATEX m_format;
    std::unique_ptr<AudioVoice> m_pVoice;  // secondary buffers only
    CAudioNotify m_notify;
};

class CAudioDevice {
public:
    // The device object of the owner (DirectSoundCreate): opens a memory output when no output
    // is open yet. DSERR_NODRIVER when none can be had.
    static HRESULT Create(AudioOwner owner, std::unique_ptr<CAudioDevice>* device);
    ~CAudioDevice();
    CAudioDevice(const CAudioDevice&) = delete;
    CAudioDevice& operator=(const CAudioDevice&) = delete;

    // Accepted; there is no other application to share the output with.
    HRESULT SetCooperativeLevel(HWND window, DWORD level);
    // A primary buffer (DSBCAPS_PRIMARYBUFFER, no size, no format) or a secondary one: PCM of
    // 8 or 16 bits, 1 or 2 channels, a rate above 0, block align = channels * bits / 8, and
    // DSBSIZE_MIN..DSBSIZE_MAX bytes, filled with silence. DSERR_INVALIDPARAM or DSERR_BADFORMAT
    // for what it cannot play.
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, std::unique_ptr<CAudioBuffer>* buffer);

private:
    explicit CAudioDevice(AudioOwner owner) : m_owner(owner) {}
    AudioOwner m_owner;
};
