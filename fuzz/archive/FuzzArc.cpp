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
        // Whatever an entry claims, a read holds no more than the file: what it delivered.
        const auto delivered = [&](int n, size_t limit) {
            const size_t got = static_cast<size_t>(n);
            return n >= 0 && got <= limit && got <= size && bytes.size() == got;
        };
        if (!delivered(arc.ReadAlloc(e.strName, bytes, CArcFile::kMaxEntrySize), entrySize)) std::abort();
        if (!delivered(arc.ReadAlloc(e.strName, bytes, CArcFile::kMaxEntrySize, 64), 64)) std::abort();
    }
    return 0;
}
