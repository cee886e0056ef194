// The built sample game's movie and CD-audio part (after its scene tour), run in-process on copies
// of its two game folders (headless, virtual clock): the movie made at build time plays and the
// missing one is passed; in the CD-audio folder the track files play, stop and play again.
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
    // Plays the game until the second movie has ended and ms more have passed (ten minutes at most).
    int Play(DWORD ms) {
        TesselRunOptions options;
        options.useSdl = false;
        options.clock = ClockKind::Virtual;
        options.onStarted = [this](CVornithApp&) {
            RestartAudioCapture();
            startedAt = GetTickCount();
            SetVirtualRunLimit(600000);
        };
        platform.onStep = [this, ms](const std::string& step) {
            if (step != "EndMovie") return;
            if (Count("EndMovie") == 1) onFirstMovieEnd();
            if (Count("EndMovie") == 2) {
                secondEndAt = GetTickCount();
                SetVirtualRunLimit(ms);
            }
        };
        std::string exe = "tessel";
        std::string folder = (dir.path() / "game").string();
        char* argv[] = {exe.data(), folder.data(), nullptr};
        return TesselMain(2, argv, options);
    }
    int Count(const char* step) const {
        return static_cast<int>(std::count(platform.steps.begin(), platform.steps.end(), step));
    }

    // The frame of the mix at t ms after the second movie's end (the mix keeps its newest part).
    size_t FrameAfterMovies(const std::vector<std::int16_t>& mix, double t) const {
        const std::uint64_t kept = mix.size() / 2;
        const double at = (secondEndAt - startedAt + t) * kAudioOutputRate / 1000.0;
        return static_cast<size_t>(at - static_cast<double>(AudioFramesPulled() - kept));
    }

    TempDir dir;
    PlatformForTest platform;
    std::function<void()> onFirstMovieEnd = [] {};
    DWORD startedAt = 0;
    DWORD secondEndAt = 0;
};

TEST_F(SampleMedia, TheMovieMadeAtBuildTimePlaysAndTheMissingOneIsPassed) {
    if (!CopyGame("game")) GTEST_SKIP() << "the sample game was built without its movie";
    bool picture = false;
    onFirstMovieEnd = [&] {
        // The movie's last picture is still on the screen as it ends: the test pattern.
        const auto& f = platform.headless->Frame();
        picture = std::count_if(f.begin(), f.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; }) > 200000;
    };
    EXPECT_EQ(Play(100), 0);
    EXPECT_EQ(Count("EndMovie"), 2);
    EXPECT_TRUE(picture);
    EXPECT_GT(platform.headless->PresentCount(), 50);
    EXPECT_TRUE(platform.headless->Boxes.empty());
}

TEST_F(SampleMedia, TheCdFolderPlaysTrackTwoStopsAndPlaysTrackThree) {
    if (!CopyGame("game-cd")) GTEST_SKIP() << "the sample game's CD-audio folder was not built";
    EXPECT_EQ(Play(5000), 0);
    EXPECT_EQ(Count("EndMovie"), 2);
    const auto mix = TakeAudioCapture();
    const size_t second = kAudioOutputRate;
    // Track 2 at once, stopped 2.88 s later, track 3 0.96 s after that.
    EXPECT_NEAR(Measure(mix, FrameAfterMovies(mix, 500), 2 * second).hz, 262, 4) << "track 2";
    EXPECT_LT(Measure(mix, FrameAfterMovies(mix, 3000), second * 7 / 10).rms, 1.0) << "stopped";
    EXPECT_NEAR(Measure(mix, FrameAfterMovies(mix, 4000), second * 8 / 10).hz, 392, 4) << "track 3";
    EXPECT_TRUE(platform.headless->Boxes.empty());
}

}  // namespace
}  // namespace tessel::test
