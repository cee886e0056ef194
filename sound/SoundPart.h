#pragma once
// The sound subsystem's share of the engine view: the sound manager (the view's m_sound), the
// effect, music and voice levels, the fades and the CD-audio flags.
#include "platform/core/Types.h"
#include "sound/SoundManager.h"

// The fields OnInitialUpdate sets to their start values (a fresh copy of this struct).
struct SoundStartValues {
    double m_dSELevel = 10.0;
    double m_dBGMLevel = 10.0;
    int m_nVoiceLevel = 10;
    double m_dBGMFade = 1.0;
    // Set by the music fade-outs, cleared by the fade-ins; a fade-in runs only after a fade-out.
    BOOL m_bFadedOut = FALSE;
    // One start/target pair serves both level fades; the count covers level and music fades.
    int m_nLevelFadeStart = 0;
    int m_nLevelFadeTarget = 0;
    int m_nLevelFades = 0;
};

struct CSoundPart : SoundStartValues, CSoundManager {
    void ResetStartValues() { static_cast<SoundStartValues&>(*this) = SoundStartValues{}; }

    BOOL m_bCdPlaying = FALSE;
    BOOL m_bCdLoop = FALSE;
    BOOL m_bCdStopped = FALSE;
    int m_nCdTrack = 0;
};
