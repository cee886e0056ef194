// State streams from memory, checked as a load checks them. The first byte picks the number of
// scene records (1 to 3) and whether the fixed variables of a fresh store come first, so that the
// fuzzer reaches the fields after the store's 188,928 bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/save/FuzzLimits.h"
#include "platform/core/File.h"

namespace {

// The fixed variables of a fresh store as the stream writes them.
const std::vector<BYTE>& FixedTable() {
    static const std::vector<BYTE> table = [] {
        const CValiableList store;
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            VariableStoreRecord r = store.MakeRecord();
            store.WriteRecord(ar, r);
        }
        std::vector<BYTE> bytes = file.Detach();
        bytes.resize(bytes.size() - 4);  // without the array count
        return bytes;
    }();
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const int nScenes = 1 + (data[0] >> 1) % 3;
    std::vector<BYTE> stream;
    if (data[0] & 1) stream = FixedTable();
    stream.insert(stream.end(), data + 1, data + size);
    const SaveStateLimits limits = FuzzLimits(nScenes);
    const SaveStateParse parsed = ParseSaveState(stream.data(), stream.size(), limits);
    if (parsed.state) CheckRoundTrip(*parsed.state, limits);
    return 0;
}
