#pragma once
// One sound buffer of the engine: the primary buffer inside the device, or the secondary buffer of
// one playback channel. A channel's buffer is made again for every sound, at exactly the size of
// its PCM data: sounds are loaded whole, never streamed.
#include <memory>

#include "platform/audio/DSound.h"

class CArcFile;
class CDSoundDevice;

// Primary: DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME.
constexpr DWORD kPrimaryBufferFlags = 0xC1;
// Secondary: DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS |
// DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_LOCDEFER; global focus keeps the sounds audible while
// another program has the focus.
constexpr DWORD kSecondaryBufferFlags = 0x580E0;

// The primary buffer's format: PCM, 2 channels, the given rate, 16 bits, block align 4.
WAVEFORMATEX PrimaryBufferFormat(int sampleRate);

class CDSoundBuffer {
public:
    CDSoundBuffer() = default;
    ~CDSoundBuffer() = default;  // the buffer goes with m_pBuffer
    CDSoundBuffer(const CDSoundBuffer&) = delete;
    CDSoundBuffer& operator=(const CDSoundBuffer&) = delete;

    // The device's primary buffer at the rate; FALSE when it cannot be made or take the format.
    BYTE CreatePrimary(CDSoundDevice& device, int sampleRate);
    // A secondary buffer of bytes in the PCM format (never the primary one's); FALSE when the
    // device is missing or the buffer cannot be made (under 4 bytes, a layout it cannot play).
    BYTE Create(CDSoundDevice& device, const WAVEFORMATEX* format, DWORD bytes);
    void Release() { m_pBuffer.reset(); }
    // Restores a lost buffer; 0 when there is none.
    HRESULT Restore();
    // Replaces this buffer by a new one holding the whole sound of the WAVE entry. The old buffer
    // stays when the entry is missing, malformed or cannot be converted; once it is released a
    // failure to make the new one leaves the channel empty. Nothing is played here.
    BYTE LoadWave(CArcFile& archive, CDSoundDevice& device, const char* entryName);

    CAudioBuffer* Get() const { return m_pBuffer.get(); }

    std::unique_ptr<CAudioBuffer> m_pBuffer;
    // Read back from the buffer when it is made; nothing in the engine reads them.
    LONG m_nVolume = 0;
    LONG m_nPan = 0;
    DWORD m_dwFrequency = 0;

private:
    void ReadBack();
};
