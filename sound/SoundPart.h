#pragma once
// The sound subsystem's share of the engine view: the sound manager (the view's m_sound), the
// effect, music and voice levels, the fades, and the CD device and its flags.
#include "platform/core/Types.h"
#include "platform/video/Mci.h"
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
    // One fade fewer; the count never goes below 0.
    void EndOneFade() {
        if (m_nLevelFades > 0) --m_nLevelFades;
    }

    // CD-audio mode: the open CD device and the last play request (its end position is never set).
    MCIDEVICEID m_cdDevice = 0;
    MCI_PLAY_PARMS m_cdPlay;
    BOOL m_bCdOpen = FALSE;
    // A track was started by the script, it is to loop, the script stopped the loop; the track of
    // the last start (the low 8 bits of the number given).
    BYTE m_bCdPlaying = FALSE;
    BYTE m_bCdLoop = FALSE;
    BYTE m_bCdStopped = FALSE;
    BYTE m_nCdTrack = 0;
};
