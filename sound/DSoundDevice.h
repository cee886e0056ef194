#pragma once
// The engine's sound device: its device object (the engine's own voices in the process's output)
// and the primary buffer.
#include <memory>

#include "platform/audio/DSound.h"
#include "platform/msg/Window.h"
#include "sound/DSoundBuffer.h"

class CDSoundDevice {
public:
    CDSoundDevice() = default;
    ~CDSoundDevice() { Release(); }
    CDSoundDevice(const CDSoundDevice&) = delete;
    CDSoundDevice& operator=(const CDSoundDevice&) = delete;

    // Makes the device object on the window (priority level), then the primary buffer at the
    // rate. FALSE at the first failing step; what was made stays until Release.
    BYTE Create(HWND window, int sampleRate);
    // Releases the primary buffer and the device object. Buffers still made from it report
    // themselves lost until the device exists again.
    void Release();
    void RestorePrimary() { m_primary.Restore(); }

    std::unique_ptr<CAudioDevice> m_pDS;
    CDSoundBuffer m_primary;
};
