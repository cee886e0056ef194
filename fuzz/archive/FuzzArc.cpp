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
        int n = arc.ReadAlloc(e.strName, bytes);
        DWORD offset, entrySize;
        if (n < 0 || arc.Find(e.strName, offset, entrySize) != 1 || n != static_cast<int>(entrySize)) std::abort();
        arc.ReadAlloc(e.strName, bytes, 64);
    }
    return 0;
}
