#pragma once
// The channel volumes the view computes from the player's settings, the script's levels and the
// music fade, as a pure function, so that the view's volume update is one call.
//
// Each product is taken in double precision from the setting as an unsigned number, the
// single-precision constant 0.2 (0.20000000298..., a hair above a fifth, so a product that is a
// whole number in exact arithmetic truncates to that number), the level and 5, and truncated
// toward zero:
//   effects  a = trunc(se x 0.2f x seLevel x 5)          volume 86 (a - 50), or -9600 when a = 0
//   music    b = trunc(bgm x 0.2f x (fade x 5) x bgmLevel) -9600 when b = 0; CD-audio mode
//            192 b - 9600; else trunc(b x 0.8 x 86 - 4300)
//   voice    d = trunc(voice x 0.2f x voiceLevel x 5)    volume 86 (d - 50), or -9600 when d = 0
// Levels are not clamped (a level above 10 gives a volume above 0, which the buffers clamp), but
// every conversion to an integer and every product saturates instead of overflowing, and a
// setting above 5 counts as 5.
#include "platform/core/Types.h"

class CSoundManager;

// The player's settings vol_se, vol_bgm, vol_voice (0 to 5), as the view holds them.
struct VolumeSettings {
    DWORD se = 5;
    DWORD bgm = 5;
    DWORD voice = 4;
};

// The script's levels (10 is the setting's full volume) and the music fade factor (0 to 1).
struct VolumeLevels {
    double se = 10.0;
    double bgm = 10.0;
    int voice = 10;
    double bgmFade = 1.0;
};

struct ChannelVolumes {
    int se = 0;
    int bgm = 0;
    int voice = 0;
};

constexpr int kSilentVolume = -9600;

// A double truncated toward zero and saturated to the int range; NaN gives 0. The volume, level
// and fade arithmetic converts with it.
int TruncSaturate(double v);

ChannelVolumes ComputeChannelVolumes(const VolumeSettings& settings, const VolumeLevels& levels, BOOL cdAudio);
// Hands the volumes to the manager as the view does: effects, music, voice (each applies them all).
void SetChannelVolumes(CSoundManager& sound, const ChannelVolumes& volumes);
// The CD control value of a music volume: trunc((volume + 9600) x 10.4167); -9600 gives 0, 0 gives
// 100000.
int CdVolumeFromMusicVolume(int musicVolume);
