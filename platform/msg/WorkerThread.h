#pragma once
// A worker thread that runs one procedure and keeps its exit code. The object waits for its
// thread when it goes, so a thread never outlives what it was started with.
#include <atomic>
#include <thread>

#include "platform/core/Types.h"

// The exit code of a thread that still runs (or never ran).
constexpr DWORD STILL_ACTIVE = 259;

class CWorkerThread {
public:
    using Proc = UINT (*)(void* param);

    CWorkerThread() = default;
    ~CWorkerThread() { Join(); }
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // Runs proc(param) on a new thread; FALSE while an earlier one has not been joined.
    BOOL Start(Proc proc, void* param);
    // Waits until the thread has ended; FALSE when none was started.
    BOOL Join();
    BOOL HasEnded() const { return m_nExitCode.load() != STILL_ACTIVE; }
    // What the procedure returned, STILL_ACTIVE before it has.
    DWORD GetExitCode() const { return m_nExitCode.load(); }

private:
    std::thread m_thread;
    std::atomic<DWORD> m_nExitCode{STILL_ACTIVE};
};
