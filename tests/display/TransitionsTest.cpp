/*
 * Checks the plain calculations behind the transitions: which runner a type goes to, how frames
 * become milliseconds or steps, how a percentage becomes a tint level, and which opcodes fade in.
 * Each test passes values in and compares the result, with no surface, clock or shared state, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>

#include "display/Transitions.h"

namespace {

TEST(Transitions, EachTypeGoesToItsRunner) {
    EXPECT_EQ(RunnerOfType(TR_NONE), TransitionRunner::None);
    for (int type : {1, 2, 3, 4, 11}) EXPECT_EQ(RunnerOfType(type), TransitionRunner::Fade) << type;
    for (int type = 14; type <= 20; ++type) EXPECT_EQ(RunnerOfType(type), TransitionRunner::Band) << type;
    for (int type : {5, 6, 7, 8, 9, 10, 12, 13, 21, 22, -1, 1000}) EXPECT_EQ(RunnerOfType(type), TransitionRunner::Wipe) << type;
}

TEST(Transitions, FramesBecomeTruncatedMilliseconds) {
    // 7 frames are 116.67 ms and give 116. Out of range, -3 frames give -1 and not -50, and 1e12
    // frames stop at 2 to the 32nd.
    struct Case { double frames; long long ms; } cases[] = {
        {60, 1000}, {1, 16}, {7, 116}, {0, 0}, {-3, -1}, {1e12, 4294967296LL},
    };
    for (const Case& c : cases) EXPECT_EQ(FramesToMilliseconds(c.frames), c.ms) << c.frames;
}

TEST(Transitions, WipeStepsAreFixedOrTenPerSixtyFrames) {
    // By the frame rule 7 frames would give 1 step, so 10 and 20 show that the length is ignored
    // for these types.
    for (int type : {5, 6, 9, 13}) EXPECT_EQ(WipeStepCount(type, 7.0f), 10) << type;
    for (int type : {7, 8, 10, 12}) EXPECT_EQ(WipeStepCount(type, 7.0f), 20) << type;
    // 59 frames are 9.83 steps and give 9; a negative length gives 0 steps.
    struct Case { float frames; int steps; } cases[] = {{60, 10}, {30, 5}, {6, 1}, {5, 0}, {59, 9}, {600, 100}, {0, 0}, {-60, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(WipeStepCount(TR_SHAKE, c.frames), c.steps) << c.frames;
        EXPECT_EQ(WipeStepCount(22, c.frames), c.steps) << c.frames;
    }
}

TEST(Transitions, PercentLevelsUseTheSinglePrecisionHundredth) {
    // 0.01f lies slightly below a hundredth, so 100 x 0.01f x 255 is 254.99999 and truncates to
    // 254. Likewise -40 gives -101, cut toward zero.
    EXPECT_EQ(PercentTintLevel(100), 254);
    EXPECT_EQ(PercentTintLevel(50), 127);
    EXPECT_EQ(PercentTintLevel(60), 152);
    EXPECT_EQ(PercentTintLevel(1), 2);
    EXPECT_EQ(PercentTintLevel(0), 0);
    // Past the full level and below none, as the script gives them; the ends of an int stop them.
    EXPECT_EQ(PercentTintLevel(150), 382);
    EXPECT_EQ(PercentTintLevel(-40), -101);
    EXPECT_EQ(PercentTintLevel(INT_MAX), INT_MAX);
    EXPECT_EQ(PercentTintLevel(INT_MIN), INT_MIN);
}

TEST(Transitions, FadeInOpcodesAreExactlyTheTen) {
    const int in[] = {26, 28, 30, 52, 55, 65, 79, 85, 87, 107};
    for (int op = 0; op < 256; ++op) {
        const bool want = std::find(std::begin(in), std::end(in), op) != std::end(in);
        EXPECT_EQ(IsFadeInOpcode(static_cast<BYTE>(op)) != FALSE, want) << op;
    }
}

}  // namespace
