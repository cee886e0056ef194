// The backlog file is read back from disk, where anything may have been left: any bytes and any
// count must give some text of at most the file's own bytes, never a crash or an over-read.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "text/BacklogFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes are the count and the number shown.
    const int count = static_cast<int8_t>(data[0]) * 8;
    const int last = data[1];
    std::vector<BYTE> bytes(data + 2, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    const CString text = ReadBacklogForViewer(file, count, last);
    if (static_cast<size_t>(text.GetLength()) > bytes.size()) std::abort();
    return 0;
}
