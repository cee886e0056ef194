#pragma once
// The compact-disc volume controls of the system's audio mixers (platform/audio/MixerControls.h),
// found once at start-up in CD-audio mode and driven by the music volume. Each stored control has
// a reference value: its value at start-up scaled by the vol_bgm setting / 5 (with the
// single-precision 0.2 of the sound arithmetic), the 100 % of the music volume.
#include "platform/audio/MixerControls.h"

constexpr int kMaxCdMixers = 64;

extern int g_nCdMixerCount;
extern UINT g_cdMixerId[kMaxCdMixers];
extern MIXERCONTROLDETAILS g_cdMixerDetails[kMaxCdMixers];
extern DWORD g_cdMixerValue[kMaxCdMixers];
// The value each control had at start-up, given back at exit.
extern DWORD g_cdMixerStartValue[kMaxCdMixers];

// Walks every mixer, destination and source line; the first volume control of each compact-disc
// source line is stored (64 at most) with its reference value trunc(setting x 0.2f x value), the
// setting read as unsigned and above 5 counting as 5. Every
// mixer opened is closed again. A second search starts the table afresh.
void FindCDVolumeControls(int setting);
// Sets every stored control to min(trunc(reference x v x 0.00001), reference), v clamped to 0 to
// 100000 first (a level below silence would otherwise wrap to full volume).
void ApplyCDVolume(int v);
// Gives every stored control its start-up value back, so that the scaling does not build up from
// one run to the next.
void RestoreCDVolume();
