#include "platform/core/EndingSignalActions.h"

#include <atomic>

#include "platform/core/TemporaryFiles.h"

sigset_t EndingSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kEndingSignals) sigaddset(&set, signal);
    return set;
}

EndingSignalActions CatchEndingSignals(void (*handler)(int), int flags) {
    EndingSignalActions actions;
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    action.sa_mask = EndingSignalSet();
    for (int i = 0; i < kEndingSignalCount; ++i) {
        if (::sigaction(kEndingSignals[i], nullptr, &actions.previous[i]) != 0 ||
            actions.previous[i].sa_handler == SIG_IGN)
            continue;
        actions.installed[i] = ::sigaction(kEndingSignals[i], &action, nullptr) == 0;
    }
    return actions;
}

void RestoreEndingSignals(const EndingSignalActions& actions) {
    for (int i = 0; i < kEndingSignalCount; ++i)
        if (actions.installed[i]) ::sigaction(kEndingSignals[i], &actions.previous[i], nullptr);
}

namespace {

// Lock-free, so that a handler may touch them: the temporary files being made in any thread, and
// the signal of an end put off until they are listed (0 for none).
std::atomic<int> g_making{0};
std::atomic<int> g_endPutOff{0};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

void RemoveTemporaryFilesAndEndBy(int signal) {
    // Noted before the makers are counted, and counted down before a maker looks at the note:
    // either the handler sees the maker or the maker sees the note.
    g_endPutOff.store(signal);
    if (g_making.load() > 0) return;
    RemoveTemporaryFiles();
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    ::raise(signal);
}

CMakingTemporaryFile::CMakingTemporaryFile() { g_making.fetch_add(1); }

CMakingTemporaryFile::~CMakingTemporaryFile() {
    if (g_making.fetch_sub(1) == 1)
        if (const int signal = g_endPutOff.load()) RemoveTemporaryFilesAndEndBy(signal);
}
