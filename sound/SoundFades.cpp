#include "sound/SoundFades.h"

#include <cmath>

#include "sound/Volumes.h"

LevelFadeStep StepLevelFade(double level, int start, int target) {
    const double goal = target;
    if (start == target) return {std::fabs(level - goal) < kLevelFadeNear ? goal : level, true};
    const double before = level;
    const double step = std::fabs(goal - static_cast<double>(start)) * kLevelFadeStepFactor;
    level += start < target ? step : -step;
    // A step across the target ends the fade too; a level already past it (the other level fade
    // took the shared start and target over) does not cross it and goes on.
    const bool crossed = (before - goal) * (level - goal) < 0;
    if (std::fabs(level - goal) < kLevelFadeNear || crossed) return {goal, true};
    return {level, false};
}

MusicFadeStep StepMusicFadeOut(double fade) {
    fade -= kMusicFadeStep;
    return {fade, fade < kMusicFadeStep};
}

MusicFadeStep StepMusicFadeIn(double fade) {
    fade += kMusicFadeStep;
    return {fade, fade > 0.9925};
}

int MusicFadePeriod(int n) { return TruncSaturate(n * kMusicFadePeriodFactor); }
