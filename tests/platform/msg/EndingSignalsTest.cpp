// The ending signals ask the program to end in order; a second one ends it at once.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/core/AtomicFile.h"
#include "platform/core/TemporaryFiles.h"
#include "platform/msg/EndRequest.h"
#include "platform/msg/EndingSignals.h"
#include "tests/support/SecondEndingSignal.h"
#include "tests/support/TempDir.h"

namespace tessel::test {
namespace {

bool EndRequestedWithin(std::chrono::milliseconds limit) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (!IsProgramEndRequested() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return IsProgramEndRequested();
}

class EndingSignalsTest : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { ResetProgramEndRequest(); }
};

// The first signal only asks: the program goes on. The second, with no end come yet, removes the
// temporary files and ends the program as the signal's default does.
TEST_P(EndingSignalsTest, TheFirstAsksToEndAndTheSecondEndsAtOnceWithoutTheTemporaryFiles) {
    TempDir dir;
    const std::string temporary = dir.write("rbtmp", "entries");
    const CEndingSignals signals;
    std::raise(GetParam());
    EXPECT_TRUE(EndRequestedWithin(std::chrono::seconds(5)));
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "under the thread sanitizer a fork of a process that runs threads gets no signals";
#endif
    // The second in a child, which has this process's handlers with the first signal counted.
    EXPECT_EXIT(
        {
            ListTemporaryFile(temporary);
            std::raise(GetParam());
            std::this_thread::sleep_for(std::chrono::seconds(5));
            std::_Exit(3);
        },
        ::testing::KilledBySignal(GetParam()), "");
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

// The second lands in another thread while the atomic writer has made its temporary file and
// not listed it yet: the end waits for the listing, and the file goes with it.
TEST_P(EndingSignalsTest, TheSecondInAnotherThreadWhileATemporaryFileIsMadeEndsWithoutIt) {
    TempDir dir;
    const std::string target = dir.write("0.sav", "old");
    ExpectASecondSignalInAnotherThreadWhileMaking(GetParam(), [&] {
        CAtomicFile file;
        file.OpenNative(target);
    });
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"0.sav"});
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalsTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// A signal that was ignored (nohup) stays ignored; the others get their actions back afterwards.
TEST(EndingSignals, AnIgnoredSignalStaysIgnoredAndThePreviousActionsComeBack) {
    auto handlerOf = [](int signal) {
        struct sigaction action {};
        sigaction(signal, nullptr, &action);
        return action.sa_handler;
    };
    const auto previousHup = std::signal(SIGHUP, SIG_IGN);
    const auto previousTerm = handlerOf(SIGTERM);
    {
        const CEndingSignals signals;
        EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
        EXPECT_NE(handlerOf(SIGTERM), previousTerm);
    }
    EXPECT_EQ(handlerOf(SIGTERM), previousTerm);
    std::signal(SIGHUP, previousHup);
}

}  // namespace
}  // namespace tessel::test
