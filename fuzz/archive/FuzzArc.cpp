// The archive reader on arbitrary files: open, look up and read every entry.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "archive/ArcFile.h"
#include "fuzz/archive/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = fuzz::WriteInputFile(data, size);
    CArcFile arc;
    if (!arc.Open(path.c_str())) return 0;
    for (const auto& e : arc.GetEntries()) {
        std::vector<BYTE> bytes;
        DWORD offset, entrySize;
        if (arc.Find(e.strName, offset, entrySize) != 1) std::abort();
        // An entry larger than the whole input reads short anyway; its stated size is not allocated.
        if (entrySize <= size) {
            int n = arc.ReadAlloc(e.strName, bytes);
            if (n < 0 || n > static_cast<int>(entrySize) || bytes.size() != entrySize) std::abort();
        }
        int n = arc.ReadAlloc(e.strName, bytes, 64);
        if (n < 0 || n > 64 || bytes.size() != 64) std::abort();
    }
    return 0;
}
