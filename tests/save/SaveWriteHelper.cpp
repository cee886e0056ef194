// save_write_helper FILE SIZE SEED: writes one slot file the way a save writes it (the stream
// packed, a temporary file renamed over the old one) and exits. The crash-safety test kills it at
// every system call from the save's start (a getppid call marks it) and at random moments.
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdio>

#include "platform/core/Exceptions.h"
#include "save/SlotFile.h"
#include "tests/save/CrashSafetyStreams.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: save_write_helper FILE SIZE SEED\n");
        return 2;
    }
    // Marks where the save starts in a trace of the program's system calls.
    syscall(SYS_getppid);
    const std::vector<BYTE> stream = tessel::test::CrashTestStream(std::strtoul(argv[2], nullptr, 10), std::strtoul(argv[3], nullptr, 10));
    try {
        return WriteSlotFile(argv[1], tessel::test::kCrashTestHeader, stream) ? 0 : 1;
    } catch (const CException& e) {
        std::fprintf(stderr, "%s\n", e.Describe().c_str());
        return 3;
    }
}
