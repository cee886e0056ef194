/*
 * Builds and reads the system record, which holds a packed list of names and one integer.
 * BuildSystemSave removes duplicates, serialises and packs the list, then places it at the end of
 * the record; ReadSystemSaveList finds it by counting back from the end. StoredSystemT reads the
 * integer without touching the list.
 */
#include "save/SystemSaveFile.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>

#include "platform/core/Archive.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "save/Packing.h"

std::vector<CString> DistinctNames(const std::vector<CString>& names) {
    std::vector<CString> out;
    // The set only answers whether a name was met before; the vector keeps the order.
    std::unordered_set<std::string> seen;
    for (const CString& n : names)
        if (seen.insert(n.str()).second) out.push_back(n);
    return out;
}

std::optional<std::vector<BYTE>> BuildSystemSave(const std::vector<CString>& seen, INT32 nT) {
    const std::vector<CString> names = DistinctNames(seen);
    CMemFile list(4096);
    CArchive ar(&list, CArchive::store, 4096);
    ar.WriteCount(static_cast<DWORD>(names.size()));
    for (const CString& n : names) ar << n;
    ar.Close();
    const size_t r = static_cast<size_t>(list.GetLength());
    const std::optional<std::vector<BYTE>> packed = PackBytes(list.Data(), r);
    if (!packed) return std::nullopt;

    // A list packed to 100 bytes gives 25000 bytes with the data at 24900; one packed to 30000
    // gives 30012 and no filler.
    std::vector<BYTE> record(std::max(kSystemSaveBytes, kSystemSaveHeadBytes + packed->size()), kSystemSaveFiller);
    std::copy(packed->begin(), packed->end(), record.end() - static_cast<std::ptrdiff_t>(packed->size()));
    WriteLE32(record.data(), static_cast<DWORD>(packed->size()));
    WriteLE32(record.data() + 4, static_cast<DWORD>(r));
    WriteLE32(record.data() + 8, static_cast<DWORD>(nT));
    return record;
}

std::optional<std::vector<CString>> ReadSystemSaveList(const BYTE* data, size_t size) {
    if (size < kSystemSaveHeadBytes) return std::nullopt;
    const DWORD p = ReadLE32(data), r = ReadLE32(data + 4);
    // Keeps the packed bytes from overlapping the head, and the start computed below inside the
    // data.
    if (p > size - kSystemSaveHeadBytes) return std::nullopt;
    std::vector<BYTE> list;
    if (UnpackBytes(data + size - p, p, r, list) != UnpackStatus::ok) return std::nullopt;
    std::vector<CString> names;
    try {
        CMemFile file(list.data(), static_cast<UINT>(list.size()));
        CArchive ar(&file, CArchive::load, 4096);
        const DWORD n = ar.ReadCount();
        // Nothing is reserved from n: a count larger than the list holds ends in an exception at
        // the list's end, and the names read so far are dropped.
        for (DWORD i = 0; i < n; ++i) {
            CString name;
            ar >> name;
            names.push_back(std::move(name));
        }
    } catch (const CException&) {
        return std::nullopt;
    }
    return names;
}

INT32 StoredSystemT(const BYTE* data, size_t size) {
    return size < kSystemSaveHeadBytes ? 0 : static_cast<INT32>(ReadLE32(data + 8));
}
