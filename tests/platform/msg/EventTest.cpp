/*
 * Exercises Win32-style events, first on one thread and then across two. The single-threaded test
 * polls with a zero timeout, and uses INFINITE only where the wait must return at once. The
 * threaded test shares a WaitJob with its worker: the handles are filled in before the start, and
 * the atomic counter tells the test when a wake-up has been handled.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/msg/Event.h"
#include "platform/msg/WorkerThread.h"

namespace tessel::test {
namespace {

TEST(Events, AWaitForAnyGivesTheLowestSignalledAndResetsOnlyAnAutoResetOne) {
    const HANDLE automatic = CreateEvent(FALSE, FALSE), manual = CreateEvent(TRUE, FALSE);
    ASSERT_NE(automatic, 0u);
    ASSERT_NE(manual, 0u);
    const HANDLE both[] = {automatic, manual};
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(SetEvent(manual));
    // The manual event was set first, so the results below show that array position decides, not
    // the order of signalling.
    EXPECT_TRUE(SetEvent(automatic));
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0);      // the lower index first
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);  // it was reset by the wait
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);  // a manual one stays set
    EXPECT_TRUE(ResetEvent(manual));
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_TIMEOUT);
    const HANDLE initially = CreateEvent(FALSE, TRUE);
    EXPECT_EQ(WaitForMultipleObjects(1, &initially, FALSE, INFINITE), WAIT_OBJECT_0);

    // What cannot be waited for fails at once.
    EXPECT_EQ(WaitForMultipleObjects(0, both, FALSE, INFINITE), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, INFINITE), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, both, FALSE, INFINITE), WAIT_FAILED);
    const HANDLE none[] = {automatic, 0};
    EXPECT_EQ(WaitForMultipleObjects(2, none, FALSE, INFINITE), WAIT_FAILED);
    for (HANDLE h : {automatic, manual, initially}) EXPECT_TRUE(CloseHandle(h));
    EXPECT_FALSE(CloseHandle(automatic));
    EXPECT_FALSE(SetEvent(automatic));
    EXPECT_FALSE(ResetEvent(manual));
    // Both handles are closed by now, so even an endless wait has to fail instead of blocking.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, INFINITE), WAIT_FAILED);
}

struct WaitJob {
    HANDLE events[2] = {};
    std::atomic<int> woken{0};
};

// Counts wake-ups of the first event until the second one ends it with code 7.
UINT WaitUntilSecond(void* param) {
    auto* job = static_cast<WaitJob*>(param);
    for (;;) {
        const DWORD r = WaitForMultipleObjects(2, job->events, FALSE, INFINITE);
        // Index 1 is the request to end and gives 7; 99 would reveal a failed wait in the exit
        // code.
        if (r != WAIT_OBJECT_0) return r == WAIT_OBJECT_0 + 1 ? 7 : 99;
        ++job->woken;
    }
}

TEST(Events, AWorkerThreadWokenFromAnotherThreadEndsWithItsCode) {
    WaitJob job;
    job.events[0] = CreateEvent(FALSE, FALSE);
    job.events[1] = CreateEvent(FALSE, FALSE);
    CWorkerThread thread;
    EXPECT_EQ(thread.GetExitCode(), STILL_ACTIVE);
    EXPECT_FALSE(thread.Join());
    ASSERT_TRUE(thread.Start(WaitUntilSecond, &job));
    EXPECT_FALSE(thread.Start(WaitUntilSecond, &job));  // one at a time
    SetEvent(job.events[0]);
    while (job.woken.load() == 0) std::this_thread::yield();
    // The spin above ensures the first wake-up has been counted, and the second event is still
    // unset, so the worker must be waiting again.
    EXPECT_FALSE(thread.HasEnded());
    SetEvent(job.events[1]);
    EXPECT_TRUE(thread.Join());
    EXPECT_TRUE(thread.HasEnded());
    EXPECT_EQ(thread.GetExitCode(), 7u);
    EXPECT_EQ(job.woken.load(), 1);
    // Closed only after Join, when the worker can no longer be waiting on them.
    for (HANDLE h : job.events) CloseHandle(h);
}

}  // namespace
}  // namespace tessel::test
