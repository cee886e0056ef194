// Slot files from memory: the header as the pages and captions read it, then the whole file as a
// load reads it, its stream checked when it unpacks.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/save/FuzzLimits.h"
#include "save/SlotFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Small files: what a file may claim to unpack to grows with it.
    if (size > (64u << 10)) return 0;
    const std::vector<BYTE> file(data, data + size);
    (void)ReadSlotHeader(file.data(), file.size(), false);
    const SlotUnpacked unpacked = UnpackSlotFile(file);
    if (unpacked.status != SlotUnpackStatus::ok) return 0;
    const SaveStateLimits limits = FuzzLimits(2);
    const SaveStateParse parsed = ParseSaveState(unpacked.stream.data(), unpacked.stream.size(), limits);
    if (parsed.state) CheckRoundTrip(*parsed.state, limits);
    return 0;
}
