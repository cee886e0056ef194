// The pack-file loader on arbitrary files.
#include <cstdint>

#include "archive/PackFile.h"
#include "fuzz/archive/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadPackFile(fuzz::WriteInputFile(data, size).c_str());
    return 0;
}
