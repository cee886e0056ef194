/*
 * Plays sounds on four channels, each start going the same way: stop what the channel plays, load
 * the wave entry into its buffer, then set the volume and play from the beginning. The stored
 * volumes are shared state: a start uses the channel's own, and each setter stores one and pushes
 * them all out. The last music name loaded and the last looping effect number outlive a stop;
 * Serialize stores them and ResumeAfterLoad plays from them.
 */
#include "sound/SoundManager.h"

#include "platform/msg/MessageBox.h"
#include "sound/SoundMessages.h"
#include "sound/Volumes.h"

void StopSoundBuffer(CDSoundBuffer& buffer) {
    if (buffer.m_pBuffer) buffer.m_pBuffer->Stop();
}

BOOL IsSoundBufferPlaying(CDSoundBuffer& buffer) {
    if (!buffer.m_pBuffer) return FALSE;
    DWORD status = 0;
    buffer.m_pBuffer->GetStatus(&status);
    return (status & DSBSTATUS_PLAYING) ? TRUE : FALSE;
}

namespace {

void SetBufferVolume(CDSoundBuffer& buffer, int volume) {
    if (buffer.m_pBuffer) buffer.m_pBuffer->SetVolume(volume);
}

// Volume, then playback from the start.
void StartBuffer(CDSoundBuffer& buffer, int volume, bool loop) {
    // Callers check that the buffer exists. Each load makes a new buffer, so the channel's stored
    // volume has to be set again before Play.
    buffer.m_pBuffer->SetVolume(volume);
    buffer.m_pBuffer->SetCurrentPosition(0);
    buffer.m_pBuffer->Play(0, 0, loop ? DWORD{DSBPLAY_LOOPING} : DWORD{0});
}

}  // namespace

CSoundManager::~CSoundManager() {
    // The channel buffers were made by the device object, so they go before it.
    ReleaseBuffers();
    m_arcSE.Close();
    m_arcVoice.Close();
    m_device.Release();
}

// Four digits are a minimum: 7 gives s0007, 12345 gives s12345.
CString CSoundManager::SEFileName(int number) { return CString::Formatted("s%04d", number); }

void CSoundManager::PlayVoice(const CString& name) {
    if (IsSoundBufferPlaying(m_bufVoice)) StopSoundBuffer(m_bufVoice);
    // A load that fails early leaves the old buffer in place, already stopped, so returning here
    // keeps the previous voice from starting again.
    if (!m_bufVoice.LoadWave(m_arcVoice, m_device, name + ".wav") || !m_bufVoice.m_pBuffer) return;
    StartBuffer(m_bufVoice, m_nVolVoice, false);
}

int CSoundManager::PlaySE(int number, int channel, int loop) {
    CDSoundBuffer& buffer = channel == 1 ? m_bufSE2 : m_bufSE;
    if (IsSoundBufferPlaying(buffer)) StopSoundBuffer(buffer);
    if (!buffer.LoadWave(m_arcSE, m_device, SEFileName(number) + ".wav")) {
        AfxMessageBox(kMsgSELoadFailed, MB_OK);
        return -1;
    }
    if (!buffer.m_pBuffer) return -1;
    const bool looping = channel != 1 && loop == 1;
    StartBuffer(buffer, m_nVolSE, looping);
    // A one-shot effect leaves the number alone, so it names the last effect started as a loop,
    // even after StopSE.
    if (looping) m_nLoopSE = number;
    return 0;
}

void CSoundManager::PlayBGM(const CString& name) {
    if (IsSoundBufferPlaying(m_bufBGM)) StopSoundBuffer(m_bufBGM);
    if (!m_bufBGM.LoadWave(m_arcSE, m_device, name + ".wav")) {
        AfxMessageBox(name + kMsgBGMLoadFailed, MB_OK);
        return;
    }
    // Not reached when the load fails, so the earlier name stays and is what Serialize writes.
    // ResumeAfterLoad passes this very member as name.
    m_strBGMName = name;
    if (!m_bufBGM.m_pBuffer) return;
    StartBuffer(m_bufBGM, m_nVolBGM, true);
}

void CSoundManager::StopVoice() { StopSoundBuffer(m_bufVoice); }
void CSoundManager::StopSE() { StopSoundBuffer(m_bufSE); }
void CSoundManager::StopSE2() { StopSoundBuffer(m_bufSE2); }
void CSoundManager::StopBGM() { StopSoundBuffer(m_bufBGM); }

void CSoundManager::StopAll() {
    StopSE();
    StopSE2();
    StopBGM();
    StopVoice();
}

BOOL CSoundManager::IsVoicePlaying() { return IsSoundBufferPlaying(m_bufVoice); }
BOOL CSoundManager::IsSEPlaying() { return IsSoundBufferPlaying(m_bufSE); }
BOOL CSoundManager::IsSE2Playing() { return IsSoundBufferPlaying(m_bufSE2); }
BOOL CSoundManager::IsBGMPlaying() { return IsSoundBufferPlaying(m_bufBGM); }

void CSoundManager::SetVoiceVolume(int volume) {
    m_nVolVoice = volume;
    ApplyVolumes();
}

void CSoundManager::SetSEVolume(int volume) {
    m_nVolSE = volume;
    ApplyVolumes();
}

void CSoundManager::SetBGMVolume(int volume) {
    m_nVolBGM = volume;
    ApplyVolumes();
}

void CSoundManager::ApplyVolumes() {
    if (m_bCdAudio)
        SetCDVolume(CdVolumeFromMusicVolume(m_nVolBGM));
    else
        SetBufferVolume(m_bufBGM, m_nVolBGM);
    SetBufferVolume(m_bufSE, m_nVolSE);
    SetBufferVolume(m_bufSE2, m_nVolSE);
    SetBufferVolume(m_bufVoice, m_nVolVoice);
}

void CSoundManager::SetCDVolume(int v) {
    // Calling an empty std::function throws, so without a handler the value is dropped.
    if (m_onCDVolume) m_onCDVolume(v);
}

void CSoundManager::ReleaseBuffers() {
    m_bufVoice.Release();
    m_bufSE.Release();
    m_bufSE2.Release();
    m_bufBGM.Release();
}

void CSoundManager::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        WriteRecord(ar, MakeRecord());
        return;
    }
    // Read into a local first: if the archive ends early and throws, the manager keeps its old
    // name and number.
    SoundManagerRecord r;
    ReadRecord(ar, &r);
    ApplyRecord(r);
}

void CSoundManager::ReadRecord(CArchive& ar, SoundManagerRecord* pRecord) {
    SoundManagerRecord r;
    ar >> r.strBGMName >> r.nLoopSE;
    // A null pRecord still consumes the record, which moves the archive past it.
    if (pRecord) *pRecord = std::move(r);
}

void CSoundManager::ApplyRecord(const SoundManagerRecord& r) {
    m_strBGMName = r.strBGMName;
    m_nLoopSE = r.nLoopSE;
}

// The order and the 32-bit width must match ReadRecord.
void CSoundManager::WriteRecord(CArchive& ar, const SoundManagerRecord& r) { ar << r.strBGMName << r.nLoopSE; }

int CSoundManager::ResumeAfterLoad() {
    if (!m_strBGMName.IsEmpty()) PlayBGM(m_strBGMName);
    if (m_nLoopSE == -1) return -1;
    // Channel 0 with loop 1, since channel 1 never loops.
    return PlaySE(m_nLoopSE, 0, 1);
}
