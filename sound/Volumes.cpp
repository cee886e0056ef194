/*
 * Turns settings, script levels and the music fade into one volume per channel, truncating each
 * product to an integer before mapping it to hundredths of a decibel.
 */
#include "sound/Volumes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "sound/SoundManager.h"

namespace {

// The single-precision 0.2 of the original arithmetic, widened.
constexpr double kFifth = 0.2f;
constexpr DWORD kMaxSetting = 5;

int Saturate(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

double Setting(DWORD v) { return static_cast<double>(std::min(v, kMaxSetting)); }

// 86 (p - 50), or silence for a product of 0.
int LevelVolume(int product) {
    // A product of 1 gives 86 x -49 = -4214, so 0 is a separate step down to silence. The 64-bit
    // product cannot overflow before it is saturated.
    return product != 0 ? Saturate(86 * (static_cast<std::int64_t>(product) - 50)) : kSilentVolume;
}

}  // namespace

int TruncSaturate(double v) {
    // Casting NaN or an out-of-range double to int is undefined, so these cases are settled first.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

ChannelVolumes ComputeChannelVolumes(const VolumeSettings& settings, const VolumeLevels& levels, BOOL cdAudio) {
    ChannelVolumes v;
    const int a = TruncSaturate(Setting(settings.se) * kFifth * levels.se * 5);
    v.se = LevelVolume(a);

    const int b = TruncSaturate(Setting(settings.bgm) * kFifth * (levels.bgmFade * 5) * levels.bgm);
    // With everything full b is 50: 9600 - 9600 = 0 for the CD, 3440 - 4300 = -860 for the buffer.
    if (b == 0)
        v.bgm = kSilentVolume;
    else if (cdAudio)
        v.bgm = Saturate(192 * static_cast<std::int64_t>(b) - 9600);
    else
        v.bgm = TruncSaturate(b * 0.8 * 86 - 4300);

    const int d = TruncSaturate(Setting(settings.voice) * kFifth * levels.voice * 5);
    v.voice = LevelVolume(d);
    return v;
}

void SetChannelVolumes(CSoundManager& sound, const ChannelVolumes& volumes) {
    sound.SetSEVolume(volumes.se);
    sound.SetBGMVolume(volumes.bgm);
    sound.SetVoiceVolume(volumes.voice);
}

int CdVolumeFromMusicVolume(int musicVolume) { return TruncSaturate((musicVolume + 9600.0) * 10.4167); }
