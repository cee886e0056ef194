#include "sound/DSoundDevice.h"

BYTE CDSoundDevice::Create(HWND window, int sampleRate) {
    // The new device object comes before the old one goes, so that buffers made from the old one
    // carry on.
    std::unique_ptr<CAudioDevice> ds;
    if (CAudioDevice::Create(AudioOwner::Engine, &ds) != DS_OK) return FALSE;
    m_pDS = std::move(ds);
    if (m_pDS->SetCooperativeLevel(window, DSSCL_PRIORITY) != DS_OK) return FALSE;
    return m_primary.CreatePrimary(*this, sampleRate);
}

void CDSoundDevice::Release() {
    if (!m_pDS) return;
    m_primary.Release();
    m_pDS.reset();
}
