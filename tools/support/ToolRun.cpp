#include "tools/support/ToolRun.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "platform/core/FileSizeLimit.h"
#include "platform/core/TemporaryFiles.h"
#include "tools/support/ToolText.h"

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The default action is back (SA_RESETHAND): the signal raised here ends the tool as it would
// have, once the handler returns.
void RemoveOutputsAndEnd(int signal) {
    RemoveTemporaryFiles();
    std::raise(signal);
}

void RemoveOutputsOnEndingSignals() {
    struct sigaction action {};
    action.sa_handler = RemoveOutputsAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
    for (int signal : kEndingSignals) {
        struct sigaction previous {};
        // A signal that whoever started the tool ignores (nohup, a background job) stays ignored.
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
}

// The write that failed set errno; later output to a failed stream writes nothing, so it is still
// the cause unless the last flush failed anew.
int StandardOutputError() {
    const bool failedBefore = std::cout.fail() || std::ferror(stdout);
    if (std::fflush(stdout) != 0) return errno ? errno : EIO;
    return failedBefore ? (errno ? errno : EIO) : 0;
}

}  // namespace

int RunTool(const char* name, int argc, char** argv, const std::function<int()>& command) {
    RemoveOutputsOnEndingSignals();
    FailWritesPastFileSizeLimit();
    int status = 1;
    try {
        status = command();
    } catch (const std::bad_alloc&) {
        // What the command held is freed by now; the line needs little.
        std::string words;
        for (int i = 1; i < argc; ++i) words += (i > 1 ? " " : "") + std::string(argv[i]);
        std::fputs(ToolLine(name, words + ": out of memory").c_str(), stderr);
        status = 1;
    }
    std::cout.flush();
    if (const int error = StandardOutputError()) {
        std::fprintf(stderr, "%s: cannot write standard output: %s\n", name, std::strerror(error));
        if (status == 0) status = 1;
    }
    return status;
}
