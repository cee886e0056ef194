// A virtual VRAM's record of the state stream, read and checked without applying it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "scene/Scene.h"

// Reads one scene record from the input and, when that succeeds, writes it to a second archive in
// memory.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    std::vector<BYTE> copy(data, data + size);
    CMemFile mem(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&mem, CArchive::load);
    // A CException from the read or the write just ends this input; other exceptions escape and
    // stop the fuzzer.
    try {
        SceneRecord record;
        if (CScene::ReadRecord(ar, &record)) {
            CMemFile out;
            CArchive store(&out, CArchive::store);
            CScene::WriteRecord(store, record);
            store.Close();
        }
    } catch (CException&) {
    }
    return 0;
}
