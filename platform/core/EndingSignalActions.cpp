#include "platform/core/EndingSignalActions.h"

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

void RemoveTemporaryFilesAndEndBy(int signal) {
    RemoveTemporaryFiles();
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    ::raise(signal);
}
