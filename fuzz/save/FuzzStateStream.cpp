// State streams from memory, checked as a load checks them. The first byte picks the number of
// scene records (1 to 3) and whether the fixed variables of a fresh store come first, so that the
// fuzzer reaches the fields after them.
//
// The store is a fresh one cut down to the first and last variable of each kind (flags, counters,
// numbers, registers). The stream holds the fixed variables one after another in table order and
// the load checks each against its table entry alike, so the cut table is read by the same code
// as the full one and every field after it is reached the same way; the full table's 10,496
// entries (188,928 bytes), read three times for every input, made the target too slow to fuzz.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/save/FuzzLimits.h"
#include "platform/core/File.h"

namespace {

const CValiableList& CutStore() {
    static CValiableList store;
    static const bool cut = [] {
        struct Kind {
            int first, count;
        };
        const Kind kinds[] = {{kFlagBase, kFlagCount}, {kCounterBase, kCounterCount}, {kNumberBase, kNumberCount},
                              {kRegisterBase, kRegisterCount}};
        std::vector<CValiable> kept;
        for (const Kind& k : kinds) {
            kept.push_back(std::move(store.m_aVal[static_cast<size_t>(k.first)]));
            kept.push_back(std::move(store.m_aVal[static_cast<size_t>(k.first + k.count - 1)]));
        }
        store.m_aVal = std::move(kept);
        return true;
    }();
    (void)cut;
    return store;
}

// The fixed variables of the cut store as the stream writes them.
const std::vector<BYTE>& FixedTable() {
    static const std::vector<BYTE> table = [] {
        const CValiableList& store = CutStore();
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
    const SaveStateLimits limits = FuzzLimits(nScenes, CutStore());
    const SaveStateParse parsed = ParseSaveState(stream.data(), stream.size(), limits);
    if (parsed.state) CheckRoundTrip(*parsed.state, limits);
    return 0;
}
