#pragma once
// The signals that end a program from outside (Ctrl-C, a kill, a closed terminal or an ended
// session) as every program here catches them: the engine to close in order, the tools to remove
// their temporary files before they end.
#include <csignal>

inline constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
inline constexpr int kEndingSignalCount = 3;

// The three as a set, for a signal mask.
sigset_t EndingSignalSet();

// The actions the ending signals had before CatchEndingSignals, to give them back.
struct EndingSignalActions {
    struct sigaction previous[kEndingSignalCount] = {};
    bool installed[kEndingSignalCount] = {};
};
// Sets the handler (with sigaction's flags) on each ending signal, all three held while it runs.
// A signal that whoever started the program ignores (nohup, a background job) stays ignored.
EndingSignalActions CatchEndingSignals(void (*handler)(int), int flags);
void RestoreEndingSignals(const EndingSignalActions& actions);

// For a handler that ends the program at once: removes the listed temporary files
// (TemporaryFiles.h) and raises the signal with its default action back, which ends the program
// as the signal would have once the handler returns. While a temporary file is being made (a
// CMakingTemporaryFile lives) in any thread, it only notes the signal and returns: the maker ends
// the program so once its file is listed. Async-signal-safe.
void RemoveTemporaryFilesAndEndBy(int signal);

// Lives from just before a temporary file is created until it is listed (or its creation has
// failed), so that an end by signal, whatever thread the signal reaches, never falls in between
// and leaves the file behind. The last one to go performs an end noted meanwhile.
class CMakingTemporaryFile {
public:
    CMakingTemporaryFile();
    ~CMakingTemporaryFile();
    CMakingTemporaryFile(const CMakingTemporaryFile&) = delete;
    CMakingTemporaryFile& operator=(const CMakingTemporaryFile&) = delete;
};
