// ASQ animation files from memory, then every step a player takes over the frames.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/File.h"
#include "platform/msg/MessageBox.h"
#include "scene/AsqFile.h"
#include "scene/AsqPlayer.h"

// Parses the input as an ASQ file and, if that succeeds, adds up a time and a source edge for each
// frame.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; }), true);
    (void)quiet;
    if (size > (1u << 20)) return 0;
    std::vector<BYTE> copy(data, data + size);
    CMemFile mem(copy.data(), static_cast<UINT>(copy.size()));
    CAsqFile file;
    if (!file.Parse(mem)) return 0;
    // Volatile, so the compiler must carry out the additions and with them the reads of each
    // frame.
    volatile long long sink = 0;
    for (const AsqFrame& f : file.Frames()) sink = sink + AsqFrameTime(f.nDuration) + f.rcSource.right;
    (void)sink;
    return 0;
}
