// The store's part of the slot-save stream. Names keep only their first 6 bytes there.
#include <algorithm>
#include <cstring>

#include "script/Variables.h"

namespace {

constexpr size_t kStreamNameBytes = 6;

[[noreturn]] void BadStream() { throw CArchiveException(CArchiveException::badSchema); }

bool IsKnownWidth(INT32 bits) { return bits == 1 || bits == 4 || bits == 16; }

// One entry of the stream: the six name bytes (what follows a NUL inside them dropped), the
// count, the values and the width. False for a count or width no entry can have.
bool ReadEntry(CArchive& ar, VariableStoreRecord::Array& entry) {
    // A short name ends the load as missing data, while a bad count or width returns false, so
    // callers can tell the two apart.
    if (ar.Read(entry.szName, kStreamNameBytes) != kStreamNameBytes) throw CArchiveException(CArchiveException::endOfFile);
    const size_t length = strnlen(entry.szName, kStreamNameBytes);
    // Names are compared over all six bytes, so anything after the first NUL is cleared: "@5",
    // NUL, "x" then equals the table's "@5". This also zeroes the last two bytes, which the stream
    // never fills.
    std::fill(entry.szName + length, entry.szName + sizeof entry.szName, '\0');
    INT32 count = 0;
    ar >> count;
    if (count < 1 || count > kMaxArrayCount) return false;
    // Grown as the values arrive, so a count the data does not hold costs nothing.
    entry.values.clear();
    entry.values.reserve(static_cast<size_t>(std::min<INT32>(count, 4096)));
    for (INT32 i = 0; i < count; ++i) {
        INT32 v = 0;
        ar >> v;
        entry.values.push_back(v);
    }
    ar >> entry.nBits;
    return IsKnownWidth(entry.nBits);
}

}  // namespace

void CValiable::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.Write(m_szName, kStreamNameBytes);
        ar << m_nCount;
        for (INT32 i = 0; i < m_nCount; ++i) ar << m_pValues[static_cast<size_t>(i)];
        ar << m_nBits;
        return;
    }
    // Reads into a local entry, so a rejected one throws before any member changes.
    VariableStoreRecord::Array entry;
    if (!ReadEntry(ar, entry)) BadStream();
    std::memcpy(m_szName, entry.szName, sizeof m_szName);
    m_nCount = static_cast<INT32>(entry.values.size());
    m_pValues = std::make_unique<INT32[]>(entry.values.size());
    std::copy(entry.values.begin(), entry.values.end(), m_pValues.get());
    m_nBits = entry.nBits;
}

// Takes a snapshot by copy. Slots below m_nArrays are dereferenced without a check, so they must
// all be filled.
VariableStoreRecord CValiableList::MakeRecord() const {
    VariableStoreRecord r;
    r.fixedValues.reserve(m_aVal.size());
    for (const CValiable& v : m_aVal) r.fixedValues.push_back(v.m_pValues[0]);
    for (INT32 i = 0; i < m_nArrays; ++i) {
        const CValiable& a = *m_apArray[static_cast<size_t>(i)];
        VariableStoreRecord::Array out;
        // Copies six bytes and leaves the last two zero, so "counter" is held as "counte", just as
        // a load would give it.
        std::memcpy(out.szName, a.m_szName, kStreamNameBytes);
        out.nBits = a.m_nBits;
        out.values.assign(a.m_pValues.get(), a.m_pValues.get() + a.m_nCount);
        r.arrays.push_back(std::move(out));
    }
    return r;
}

void CValiableList::WriteRecord(CArchive& ar, const VariableStoreRecord& r) const {
    for (size_t i = 0; i < m_aVal.size(); ++i) {
        ar.Write(m_aVal[i].m_szName, kStreamNameBytes);
        // A fixed variable uses the array entry's layout with count 1, which lets ReadEntry read
        // both. A record with too few values writes 0 for the rest, which keeps the number of
        // entries right.
        ar << INT32{1} << (i < r.fixedValues.size() ? r.fixedValues[i] : 0) << m_aVal[i].m_nBits;
    }
    ar << static_cast<INT32>(r.arrays.size());
    for (const VariableStoreRecord::Array& a : r.arrays) {
        ar.Write(a.szName, kStreamNameBytes);
        ar << static_cast<INT32>(a.values.size());
        for (INT32 v : a.values) ar << v;
        ar << a.nBits;
    }
}

bool CValiableList::ReadRecord(CArchive& ar, VariableStoreRecord* pRecord) const {
    VariableStoreRecord r;
    r.fixedValues.reserve(m_aVal.size());
    VariableStoreRecord::Array entry;
    for (const CValiable& fixed : m_aVal) {
        if (!ReadEntry(ar, entry)) return false;
        // Entries are matched by position, so the table's order is part of the stream format:
        // adding, moving or renaming a fixed variable makes existing streams unreadable.
        if (entry.values.size() != 1 || entry.nBits != fixed.m_nBits ||
            std::memcmp(entry.szName, fixed.m_szName, kStreamNameBytes) != 0)
            return false;
        r.fixedValues.push_back(entry.values[0]);
    }
    INT32 arrays = 0;
    ar >> arrays;
    if (arrays < 0 || arrays > kMaxArrays) return false;
    for (INT32 i = 0; i < arrays; ++i) {
        VariableStoreRecord::Array a;
        if (!ReadEntry(ar, a) || a.szName[0] == '\0') return false;
        r.arrays.push_back(std::move(a));
    }
    // Assigned only after the last check, so a false result leaves the caller's record alone. A
    // null pRecord just checks the data and moves the archive on.
    if (pRecord) *pRecord = std::move(r);
    return true;
}

void CValiableList::ApplyRecord(VariableStoreRecord&& r) {
    for (size_t i = 0; i < m_aVal.size() && i < r.fixedValues.size(); ++i) m_aVal[i].m_pValues[0] = r.fixedValues[i];
    const size_t arrays = std::min(r.arrays.size(), m_apArray.size());
    for (size_t i = 0; i < arrays; ++i) {
        VariableStoreRecord::Array& a = r.arrays[i];
        // Each array is built in full before it replaces the one in its slot. That frees the old
        // object, so pointers to it do not survive a load.
        auto loaded = std::make_unique<CValiable>(a.szName, a.nBits, static_cast<INT32>(a.values.size()));
        std::copy(a.values.begin(), a.values.end(), loaded->m_pValues.get());
        std::unique_ptr<CValiable>& slot = m_apArray[i];
        // A seven-character name comes back cut to six; the array declared under it keeps it.
        if (slot && std::memcmp(slot->m_szName, loaded->m_szName, kStreamNameBytes) == 0)
            std::memcpy(loaded->m_szName, slot->m_szName, sizeof slot->m_szName);
        slot = std::move(loaded);
    }
    // With three arrays declared and two loaded, the first two are replaced and the count stays 3;
    // with one declared and four loaded it becomes 4.
    m_nArrays = std::max(m_nArrays, static_cast<INT32>(arrays));
}

void CValiableList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        WriteRecord(ar, MakeRecord());
        return;
    }
    VariableStoreRecord r;
    if (!ReadRecord(ar, &r)) BadStream();
    ApplyRecord(std::move(r));
}
