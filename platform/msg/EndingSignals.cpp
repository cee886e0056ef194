/*
 * Turns an ending signal into a program-end request by way of a pipe. The handler writes one byte;
 * a watcher thread blocked in read wakes and calls RequestProgramEnd, which locks a mutex and so
 * must not run inside a signal handler. The same pipe carries the byte that stops the watcher.
 */
#include "platform/msg/EndingSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/msg/EndRequest.h"

namespace {

// What the handler reads; lock-free, so a handler may touch them.
std::atomic<int> g_wakeFd{-1};
std::atomic<int> g_received{0};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr char kSignalled = 's', kStop = 'x';

void OnEndingSignal(int signal) {
    const int savedErrno = errno;
    if (g_received.fetch_add(1) > 0) {
        // Asked again before the orderly end came (a run loop that never returns, say).
        RemoveTemporaryFilesAndEndBy(signal);
    } else if (const int fd = g_wakeFd.load(); fd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, &kSignalled, 1);
    }
    // The interrupted code may be about to read errno, which write can change.
    errno = savedErrno;
}

}  // namespace

CEndingSignals::CEndingSignals() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    m_readFd = fds[0];
    m_writeFd = fds[1];
    m_watcher = std::thread([fd = m_readFd] {
        for (;;) {
            char byte = 0;
            const ssize_t n = ::read(fd, &byte, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || byte == kStop) return;
            RequestProgramEnd();
        }
    });
    // Set before the handler is installed, so the first signal finds a count of 0 and an open
    // pipe.
    g_received = 0;
    g_wakeFd = m_writeFd;
    m_previous = CatchEndingSignals(OnEndingSignal, SA_RESTART);
}

CEndingSignals::~CEndingSignals() {
    RestoreEndingSignals(m_previous);
    g_wakeFd = -1;
    if (m_watcher.joinable()) {
        [[maybe_unused]] const ssize_t written = ::write(m_writeFd, &kStop, 1);
        m_watcher.join();
    }
    if (m_readFd >= 0) ::close(m_readFd);
    if (m_writeFd >= 0) ::close(m_writeFd);
}
