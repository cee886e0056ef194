// The channel volumes from settings, levels, the music fade and the CD mode, and the steps of the
// level and music fades that feed them.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "sound/SoundFades.h"
#include "sound/Volumes.h"

namespace {

struct Row {
    VolumeSettings settings;
    VolumeLevels levels;
    BOOL cd;
    ChannelVolumes expected;
};

void ExpectVolumes(const Row& r) {
    const ChannelVolumes v = ComputeChannelVolumes(r.settings, r.levels, r.cd);
    EXPECT_EQ(v.se, r.expected.se) << "settings " << r.settings.se << "/" << r.settings.bgm << "/" << r.settings.voice
                                   << " levels " << r.levels.se << "/" << r.levels.bgm << "/" << r.levels.voice
                                   << " fade " << r.levels.bgmFade << " cd " << r.cd;
    EXPECT_EQ(v.bgm, r.expected.bgm) << "music, fade " << r.levels.bgmFade << " level " << r.levels.bgm << " cd " << r.cd;
    EXPECT_EQ(v.voice, r.expected.voice) << "voice, level " << r.levels.voice;
}

TEST(Volumes, EachSettingAtTheDefaultLevels) {
    const int effects[] = {-9600, -3440, -2580, -1720, -860, 0};
    const int music[] = {-9600, -3612, -2924, -2236, -1548, -860};
    const int cdMusic[] = {-9600, -7680, -5760, -3840, -1920, 0};
    const int cdValue[] = {0, 20000, 40000, 60000, 80000, 100000};
    for (DWORD s = 0; s <= 5; ++s) {
        ExpectVolumes({{s, s, s}, {}, FALSE, {effects[s], music[s], effects[s]}});
        ExpectVolumes({{s, s, s}, {}, TRUE, {effects[s], cdMusic[s], effects[s]}});
        EXPECT_EQ(CdVolumeFromMusicVolume(cdMusic[s]), cdValue[s]) << "setting " << s;
    }
}

TEST(Volumes, LevelsFadesAndModes) {
    const Row rows[] = {
        // The view's start values 5/5/4.
        {{5, 5, 4}, {}, FALSE, {0, -860, -860}},
        {{5, 5, 4}, {}, TRUE, {0, 0, -860}},
        // A setting of 0 silences its channel whatever the levels.
        {{0, 0, 0}, {20.0, 20.0, 20, 1.0}, FALSE, {-9600, -9600, -9600}},
        // The music fade.
        {{5, 5, 5}, {10.0, 10.0, 10, 0.0}, FALSE, {0, -9600, 0}},
        {{5, 5, 5}, {10.0, 10.0, 10, 0.0}, TRUE, {0, -9600, 0}},
        {{5, 5, 5}, {10.0, 10.0, 10, 0.5}, FALSE, {0, -2580, 0}},
        {{5, 5, 5}, {10.0, 10.0, 10, 0.5}, TRUE, {0, -4800, 0}},
        // Script levels, also above 10 (not clamped) and below 0.
        {{5, 5, 5}, {4.0, 4.0, 10, 1.0}, FALSE, {-2580, -2924, 0}},
        {{3, 3, 3}, {7.0, 7.0, 7, 1.0}, FALSE, {-2494, -2855, -2494}},
        {{5, 5, 5}, {20.0, 20.0, 20, 1.0}, FALSE, {4300, 2580, 4300}},
        {{5, 5, 5}, {20.0, 20.0, 20, 1.0}, TRUE, {4300, 9600, 4300}},
        {{5, 5, 5}, {-2.0, -2.0, -2, 1.0}, FALSE, {-5160, -4988, -5160}},
    };
    for (const Row& r : rows) ExpectVolumes(r);
}

TEST(Volumes, HugeLevelsSaturateInsteadOfOverflowing) {
    const double huge = 1e12;
    const Row rows[] = {
        {{5, 5, 5}, {huge, huge, INT_MAX, 1.0}, FALSE, {INT_MAX, INT_MAX, INT_MAX}},
        {{5, 5, 5}, {huge, huge, INT_MAX, 1.0}, TRUE, {INT_MAX, INT_MAX, INT_MAX}},
        {{5, 5, 5}, {-huge, -huge, INT_MIN, 1.0}, FALSE, {INT_MIN, INT_MIN, INT_MIN}},
        {{5, 5, 5}, {-huge, -huge, INT_MIN, 1.0}, TRUE, {INT_MIN, INT_MIN, INT_MIN}},
        {{5, 5, 5}, {std::nan(""), 10.0, 10, std::nan("")}, FALSE, {-9600, -9600, 0}},
    };
    for (const Row& r : rows) ExpectVolumes(r);
    EXPECT_EQ(CdVolumeFromMusicVolume(INT_MAX), INT_MAX);
    EXPECT_EQ(CdVolumeFromMusicVolume(INT_MIN), INT_MIN);
}

TEST(Volumes, SettingsAboveFiveCountAsFive) {
    // Read as unsigned, a negative setting is above 5 too.
    ExpectVolumes({{6, 0xFFFFFFFF, 1000}, {}, FALSE, {0, -860, 0}});
}

// L after the given number of ticks of a level fade from start to target.
double LevelAfterTicks(int start, int target, int ticks) {
    double level = start;
    for (int i = 0; i < ticks; ++i) level = StepLevelFade(level, start, target).level;
    return level;
}

TEST(Volumes, TheSinglePrecisionFifthDecidesOnWholeProducts) {
    // Each case lands on a product that is whole in exact arithmetic; the double 0.2 gives one less.
    const double up = LevelAfterTicks(-5, 3, 21);
    EXPECT_EQ(ComputeChannelVolumes({5, 5, 5}, {up, 10.0, 10, 1.0}, FALSE).se, 86 * (3 - 50));
    EXPECT_EQ(std::trunc(5 * 0.2 * up * 5), 2.0);

    const double down = LevelAfterTicks(10, 0, 6);
    EXPECT_EQ(ComputeChannelVolumes({1, 5, 5}, {down, 10.0, 10, 1.0}, FALSE).se, 86 * (8 - 50));
    EXPECT_EQ(std::trunc(1 * 0.2 * down * 5), 7.0);

    double fade = 0.0;
    for (int i = 0; i < 80; ++i) fade = StepMusicFadeIn(fade).fade;
    EXPECT_EQ(ComputeChannelVolumes({5, 5, 5}, {10.0, 10.0, 10, fade}, FALSE).bgm,
              static_cast<int>(30 * 0.8 * 86 - 4300));
    EXPECT_EQ(ComputeChannelVolumes({5, 5, 5}, {10.0, 10.0, 10, fade}, TRUE).bgm, 192 * 30 - 9600);
    EXPECT_EQ(std::trunc(5 * 0.2 * (fade * 5) * 10.0), 29.0);
}

TEST(LevelFade, TenToFourTakesThirtyTicksAndEndsExactly) {
    double level = 10.0;
    int ticks = 0;
    bool ended = false;
    while (!ended && ticks < 100) {
        const LevelFadeStep s = StepLevelFade(level, 10, 4);
        level = s.level;
        ended = s.ended;
        ++ticks;
        if (ticks == 1) {
            EXPECT_NEAR(level, 9.8, 1e-12);
        }
    }
    EXPECT_EQ(ticks, 30);
    EXPECT_EQ(level, 4.0);
}

TEST(LevelFade, StepsAreAMultiplicationByAThirtieth) {
    // |target - start| * 0.03333333333333333 and / 30.0 part in the last bit for this span.
    const LevelFadeStep s = StepLevelFade(0.0, 0, 23);
    EXPECT_EQ(s.level, 23 * 0.03333333333333333);
    EXPECT_NE(s.level, 23 / 30.0);
}

TEST(LevelFade, AFadeToItsOwnStartEndsAtOnce) {
    EXPECT_TRUE(StepLevelFade(5.004, 5, 5).ended);
    EXPECT_EQ(StepLevelFade(5.004, 5, 5).level, 5.0) << "within 0.0075";
    EXPECT_EQ(StepLevelFade(5.5, 5, 5).level, 5.5) << "farther off it stays";
}

TEST(LevelFade, AFractionalStartEndsWhenItPassesTheTarget) {
    // Begun at 7.5, the fade runs from the truncated 7 and steps over 3 without coming near it.
    double level = 7.5;
    int ticks = 0;
    for (bool ended = false; !ended && ticks < 1000; ++ticks) {
        const LevelFadeStep s = StepLevelFade(level, 7, 3);
        level = s.level;
        ended = s.ended;
    }
    EXPECT_EQ(ticks, 34);
    EXPECT_EQ(level, 3.0);
}

TEST(MusicFade, OneHundredThirtyThreeTicksEachWay) {
    double fade = 1.0;
    int ticks = 0;
    for (bool ended = false; !ended; ++ticks) {
        const MusicFadeStep s = StepMusicFadeOut(fade);
        fade = s.fade;
        ended = s.ended;
    }
    EXPECT_EQ(ticks, 133);
    fade = 0.0;
    ticks = 0;
    for (bool ended = false; !ended; ++ticks) {
        const MusicFadeStep s = StepMusicFadeIn(fade);
        fade = s.fade;
        ended = s.ended;
    }
    EXPECT_EQ(ticks, 133);
    EXPECT_EQ(MusicFadePeriod(36), 5);
    EXPECT_EQ(MusicFadePeriod(100), 13);
    EXPECT_EQ(MusicFadePeriod(0), 0);
}

}  // namespace
