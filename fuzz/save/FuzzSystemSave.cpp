// System files from memory: the list and T as every reader takes them; a list that reads is
// written again and reads back the same, each name once. The same bytes as a picture list.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "save/CompletionRate.h"
#include "save/SystemSaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (64u << 10)) return 0;
    const std::vector<BYTE> file(data, data + size);
    (void)StoredSystemT(file.data(), file.size());
    const std::optional<std::vector<CString>> names = ReadSystemSaveList(file.data(), file.size());
    const std::vector<CString> seen = names ? *names : std::vector<CString>{"bg01", "BG02"};
    (void)CompletionRate(CountSeenPictures(file.data(), file.size(), seen));
    if (!names) return 0;
    const std::optional<std::vector<BYTE>> record = BuildSystemSave(*names, 7);
    if (!record) return 0;
    const std::optional<std::vector<CString>> back = ReadSystemSaveList(record->data(), record->size());
    if (!back || *back != DistinctNames(*names) || StoredSystemT(record->data(), record->size()) != 7) __builtin_trap();
    return 0;
}
