#pragma once
// The steps of the level fades and music fades that the sound commands' timer slots run, as pure
// functions: the view keeps the state (levels, fade factor, start and target) and calls these.
//
// A level fade moves the level from the start (the level truncated when the fade began) toward
// the target by |target - start| x 0.03333333333333333 a tick (a multiplication, not a division by
// 30), about 30 ticks; it ends within 0.0075 of the target. A music fade moves the factor by 0.0075
// a tick (133 ticks from 1 to 0 or back), each tick SkipScaled(trunc(n x 0.1388888888888889)) ms
// apart for the command's duration n.

constexpr double kLevelFadeStepFactor = 0.03333333333333333;
constexpr double kLevelFadeNear = 0.0075;
constexpr double kMusicFadeStep = 0.0075;
constexpr double kMusicFadePeriodFactor = 0.1388888888888889;

struct LevelFadeStep {
    double level;
    bool ended;  // the slot stops and the count of running fades drops
};

// One tick on level L. start = target: the fade ends, L becoming the target when within 0.0075 of
// it. Otherwise L moves one step; it becomes the target and the fade ends when it comes within
// 0.0075 of it, and also when the step crosses it (a fade begun on a fractional level never comes
// near its whole-number target otherwise, and would run on for ever).
LevelFadeStep StepLevelFade(double level, int start, int target);

struct MusicFadeStep {
    double fade;  // the factor after the step; once ended the caller sets 0.0 (out) or 1.0 (in)
    bool ended;   // after its own final steps (resuming a waiting script first)
};

// Fade out: the factor minus 0.0075, ended once below 0.0075.
MusicFadeStep StepMusicFadeOut(double fade);
// Fade in: the factor plus 0.0075, ended once above 0.9925.
MusicFadeStep StepMusicFadeIn(double fade);
// The slot period in ms for the command's duration n, before SkipScaled: trunc(n x 5/36).
int MusicFadePeriod(int n);
