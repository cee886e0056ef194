// The built sample game's movie and CD-audio parts, run in-process on copies of its two game folders
// (headless, virtual clock): the movie made at build time plays and the missing one is passed; in the
// CD-audio folder the track files play, stop and play again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "host/TesselMain.h"
#include "platform/audio/AudioTestHooks.h"
#include "tests/host/HostFixture.h"
#include "tests/platform/video/VideoTestSupport.h"

namespace tessel::test {
namespace {

class SampleMedia : public ::testing::Test {
protected:
    SampleMedia() : platform(dir) {}

    // Copies the built folder; false (the test skips) when it was not built.
    bool CopyGame(const char* name) {
        const char* binary = std::getenv("TESSEL_BINARY_DIR");
        if (!binary) return false;
        const std::filesystem::path from = std::filesystem::path(binary) / "sample" / name;
        if (!std::filesystem::exists(from / "data" / "opening.amd")) return false;
        std::filesystem::copy(from, dir.path() / "game", std::filesystem::copy_options::recursive);
        return true;
    }
    // Plays the game for ms of virtual time.
    int Play(DWORD ms) {
        TesselRunOptions options;
        options.useSdl = false;
        options.clock = ClockKind::Virtual;
        options.onStarted = [ms](CVornithApp&) {
            RestartAudioCapture();
            SetVirtualRunLimit(ms);
        };
        std::string exe = "tessel";
        std::string folder = (dir.path() / "game").string();
        char* argv[] = {exe.data(), folder.data(), nullptr};
        return TesselMain(2, argv, options);
    }
    int Count(const char* step) const {
        return static_cast<int>(std::count(platform.steps.begin(), platform.steps.end(), step));
    }

    TempDir dir;
    PlatformForTest platform;
};

TEST_F(SampleMedia, TheMovieMadeAtBuildTimePlaysAndTheMissingOneIsPassed) {
    if (!CopyGame("game")) GTEST_SKIP() << "the sample game was built without its movie";
    bool picture = false;
    platform.onStep = [&](const std::string& step) {
        // The first movie's last picture is still on the screen as it ends: the test pattern.
        if (step == "EndMovie" && Count("EndMovie") == 1) {
            const auto& f = platform.headless->Frame();
            picture = std::count_if(f.begin(), f.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; }) > 200000;
        }
    };
    EXPECT_EQ(Play(7000), 0);
    EXPECT_EQ(Count("EndMovie"), 2);
    EXPECT_TRUE(picture);
    EXPECT_GT(platform.headless->PresentCount(), 50);
    EXPECT_TRUE(platform.headless->Boxes.empty());
}

TEST_F(SampleMedia, TheCdFolderPlaysTrackTwoStopsAndPlaysTrackThree) {
    if (!CopyGame("game-cd")) GTEST_SKIP() << "the sample game's CD-audio folder was not built";
    EXPECT_EQ(Play(11000), 0);
    const auto mix = TakeAudioCapture();
    auto at = [](double seconds) { return static_cast<size_t>(seconds * kAudioOutputRate); };
    // Movie until about 5 s, the missing movie until about 6 s, then the CD part.
    EXPECT_NEAR(Measure(mix, at(6.5), at(1.5)).hz, 262, 4) << "track 2";
    EXPECT_LT(Measure(mix, at(9.0), at(0.7)).rms, 1.0) << "stopped";
    EXPECT_NEAR(Measure(mix, at(10.0), at(0.7)).hz, 392, 4) << "track 3";
    EXPECT_TRUE(platform.headless->Boxes.empty());
}

}  // namespace
}  // namespace tessel::test
