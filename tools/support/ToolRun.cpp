#include "tools/support/ToolRun.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "platform/core/EndingSignalActions.h"
#include "platform/core/FileSizeLimit.h"
#include "tools/support/ToolText.h"

namespace {

// The write that failed set errno; later output to a failed stream writes nothing, so it is still
// the cause unless the last flush failed anew.
int StandardOutputError() {
    const bool failedBefore = std::cout.fail() || std::ferror(stdout);
    if (std::fflush(stdout) != 0) return errno ? errno : EIO;
    return failedBefore ? (errno ? errno : EIO) : 0;
}

}  // namespace

int RunTool(const char* name, int argc, char** argv, const std::function<int()>& command) {
    // An ending signal while an output is written removes its temporary file, then ends the tool.
    CatchEndingSignals(RemoveTemporaryFilesAndEndBy, 0);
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
