#include "sound/DSoundBuffer.h"

#include <algorithm>

#include "sound/DSoundDevice.h"
#include "sound/WaveSource.h"

WAVEFORMATEX PrimaryBufferFormat(int sampleRate) {
    return MakePcmFormat(static_cast<DWORD>(sampleRate), 16, 2);
}

void CDSoundBuffer::ReadBack() {
    m_pBuffer->GetVolume(&m_nVolume);
    m_pBuffer->GetPan(&m_nPan);
    m_pBuffer->GetFrequency(&m_dwFrequency);
}

BYTE CDSoundBuffer::CreatePrimary(CDSoundDevice& device, int sampleRate) {
    if (!device.m_pDS) return FALSE;
    DSBUFFERDESC desc;
    desc.dwFlags = kPrimaryBufferFlags;
    if (device.m_pDS->CreateSoundBuffer(&desc, &m_pBuffer) != DS_OK) return FALSE;
    const WAVEFORMATEX format = PrimaryBufferFormat(sampleRate);
    if (m_pBuffer->SetFormat(&format) != DS_OK) return FALSE;
    ReadBack();
    return TRUE;
}

BYTE CDSoundBuffer::Create(CDSoundDevice& device, const WAVEFORMATEX* format, DWORD bytes) {
    if (!device.m_pDS) return FALSE;
    DSBUFFERDESC desc;
    desc.dwFlags = kSecondaryBufferFlags;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = format;
    if (device.m_pDS->CreateSoundBuffer(&desc, &m_pBuffer) != DS_OK) return FALSE;
    ReadBack();
    return TRUE;
}

HRESULT CDSoundBuffer::Restore() { return m_pBuffer ? m_pBuffer->Restore() : 0; }

BYTE CDSoundBuffer::LoadWave(CArcFile& archive, CDSoundDevice& device, const char* entryName) {
    CWaveSource source;
    if (!source.Open(archive, entryName)) {
        source.Close();
        return FALSE;
    }
    // A conversion that cannot be opened fails here, while the old buffer is still intact.
    if (!source.Prepare()) return FALSE;
    Release();
    if (!Create(device, source.GetDstFormat(), source.GetOutSize())) return FALSE;

    // The buffer plays as long as the data chunk says, but only the PCM of the data the entry
    // holds is written into it: the rest is silence that holds no memory, so a size the file
    // only states costs nothing.
    const DWORD held = std::min(source.GetOutSize(), source.GetPresentOutSize());
    if (held == 0) return TRUE;
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    HRESULT hr = m_pBuffer->Lock(0, held, &p1, &n1, &p2, &n2, 0);
    if (hr == DSERR_BUFFERLOST) {
        Restore();
        hr = m_pBuffer->Lock(0, held, &p1, &n1, &p2, &n2, 0);
    }
    if (hr != DS_OK) return FALSE;
    source.Read(p1, n1);
    if (p2) source.Read(p2, n2);
    m_pBuffer->Unlock(p1, n1, p2, n2);
    source.Close();
    return TRUE;
}
