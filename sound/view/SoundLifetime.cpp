// The sound manager's start-up and release, and the view's volume update.
#include "host/EngineConfig.h"
#include "host/StepTrace.h"
#include "host/VornithView.h"
#include "platform/core/Exceptions.h"
#include "sound/Volumes.h"
#include "sound/view/Sound.h"

void OpenSoundArchives(CVornithView& v) {
    // A missing archive stays closed: its sounds are not found, and the game goes on without them.
    auto open = [](CArcFile& arc, const char* name) {
        // Each archive gets its own try, so a CException from opening "03" does not keep "02" from
        // being opened.
        try {
            arc.Open(g_strSoundDir + name);
        } catch (const CException&) {
            arc.Close();
        }
    };
    open(v.m_sound.m_arcSE, "03");
    open(v.m_sound.m_arcVoice, "02");
    // CD audio counts as on only when the setting is exactly 1; UpdateVolumes makes the same test,
    // and the two have to agree.
    v.m_sound.SetCdAudio(g_bCdAudio == 1);
}

void CreateSoundDevice(CVornithView& v) {
    TraceStep("CreateSoundDevice");
    v.m_sound.m_device.Create(v.GetSafeHwnd(), kSoundDeviceRate);
}

void ReleaseSoundDevice(CVornithView& v) {
    TraceStep("ReleaseSoundDevice");
    v.m_sound.m_device.Release();
}

void ReleaseSound(CVornithView& v) {
    // Playback stops before the buffers go, so that no sound is still playing from a buffer being
    // released.
    v.m_sound.StopAll();
    v.m_sound.ReleaseBuffers();
}

void UpdateVolumes(CVornithView& v) {
    TraceStep("UpdateVolumes");
    const CHostPart& h = v.m_host;
    const CSoundPart& s = v.m_sound;
    const VolumeSettings settings{static_cast<DWORD>(h.m_nVolSE), static_cast<DWORD>(h.m_nVolBGM),
                                  static_cast<DWORD>(h.m_nVolVoice)};
    // The settings come from the host part and the current levels from the sound part; both are
    // gathered as plain values first, so the computation itself needs no view.
    const VolumeLevels levels{s.m_dSELevel, s.m_dBGMLevel, s.m_nVoiceLevel, s.m_dBGMFade};
    SetChannelVolumes(v.m_sound, ComputeChannelVolumes(settings, levels, g_bCdAudio == 1));
}

BOOL IsMainSEPlaying(CVornithView& v) { return v.m_sound.IsSEPlaying(); }
BOOL IsVoicePlaying(CVornithView& v) { return v.m_sound.IsVoicePlaying(); }
