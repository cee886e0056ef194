/*
 * Two flags order the threads of the forked child: the maker sets g_atListing and waits in the
 * listing hook, while the first thread sees the flag and raises the signal. g_raised frees the
 * maker if the process survives.
 */
#include "tests/support/SecondEndingSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "platform/core/TemporaryFiles.h"
#include "platform/msg/EndRequest.h"
#include "platform/msg/EndingSignals.h"

namespace tessel::test {
namespace {

std::atomic<bool> g_atListing{false};
std::atomic<bool> g_raised{false};

// Waits, up to a bound, until cond holds.
template <class Condition>
void WaitUntil(Condition cond) {
    // Gives up after 5000 sleeps of 1 ms, at least five seconds, without telling the caller.
    for (int i = 0; i < 5000 && !cond(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void HoldAtListing() {
    g_atListing = true;
    WaitUntil([] { return g_raised.load(); });
}

}  // namespace

void ExpectASecondSignalInAnotherThreadWhileMaking(int signal, const std::function<void()>& make) {
    // Must exist before the raise, whose default action could end the test process.
    const CEndingSignals signals;
    std::raise(signal);
    WaitUntil([] { return IsProgramEndRequested(); });
    EXPECT_TRUE(IsProgramEndRequested());
    ResetProgramEndRequest();
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "under the thread sanitizer a fork of a process that runs threads gets no signals";
#endif
    // A child that survives the signal exits with 3, which fails the KilledBySignal check.
    EXPECT_EXIT(
        {
            SetListingHookForTests(HoldAtListing);
            std::thread maker(make);
            WaitUntil([] { return g_atListing.load(); });
            std::raise(signal);
            g_raised = true;
            maker.join();
            std::_Exit(3);
        },
        ::testing::KilledBySignal(signal), "");
}

}  // namespace tessel::test
