#pragma once
// SIGINT, SIGTERM and SIGHUP (Ctrl-C, a kill, a closed terminal or an ended session) ask the
// program to end in order (EndRequest.h) instead of killing it, in every backend, for as long as
// one of these lives: the end then removes what lives only while the program runs, as a close
// does. A second such signal before that end came ends the program at once, as the signal's
// default would, after removing the program's temporary files (TemporaryFiles.h). A signal
// ignored when it is made (nohup, a background job) stays ignored.
#include <thread>

#include "platform/core/EndingSignalActions.h"

class CEndingSignals {
public:
    CEndingSignals();
    // Gives the signals back their previous actions.
    ~CEndingSignals();
    CEndingSignals(const CEndingSignals&) = delete;
    CEndingSignals& operator=(const CEndingSignals&) = delete;

private:
    EndingSignalActions m_previous;
    int m_readFd = -1, m_writeFd = -1;
    // Turns the handler's byte into the request: a handler may only write to a pipe.
    std::thread m_watcher;
};
