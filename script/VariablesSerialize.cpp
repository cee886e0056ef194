// The store's part of the slot-save stream. Names keep only their first 6 bytes there.
#include <algorithm>
#include <cstring>

#include "script/Variables.h"

namespace {

constexpr size_t kStreamNameBytes = 6;

[[noreturn]] void BadStream() { throw CArchiveException(CArchiveException::badSchema); }

bool IsKnownWidth(INT32 bits) { return bits == 1 || bits == 4 || bits == 16; }

}  // namespace

void CValiable::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.Write(m_szName, kStreamNameBytes);
        ar << m_nCount;
        for (INT32 i = 0; i < m_nCount; ++i) ar << m_pValues[static_cast<size_t>(i)];
        ar << m_nBits;
        return;
    }
    char name[sizeof m_szName] = {};
    if (ar.Read(name, kStreamNameBytes) != kStreamNameBytes) throw CArchiveException(CArchiveException::endOfFile);
    // Whatever follows a NUL inside the six bytes is not part of the name.
    const size_t length = strnlen(name, kStreamNameBytes);
    std::fill(name + length, name + sizeof name, '\0');
    INT32 count = 0;
    ar >> count;
    if (count < 1 || count > kMaxArrayCount) BadStream();
    auto values = std::make_unique<INT32[]>(static_cast<size_t>(count));
    for (INT32 i = 0; i < count; ++i) ar >> values[static_cast<size_t>(i)];
    INT32 bits = 0;
    ar >> bits;
    if (!IsKnownWidth(bits)) BadStream();
    std::memcpy(m_szName, name, sizeof m_szName);
    m_pValues = std::move(values);
    m_nCount = count;
    m_nBits = bits;
}

void CValiableList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        for (CValiable& v : m_aVal) v.Serialize(ar);
        ar << m_nArrays;
        for (INT32 i = 0; i < m_nArrays; ++i) m_apArray[static_cast<size_t>(i)]->Serialize(ar);
        return;
    }

    std::vector<INT32> values(m_aVal.size());
    CValiable entry;
    for (size_t i = 0; i < m_aVal.size(); ++i) {
        entry.Serialize(ar);
        const CValiable& fixed = m_aVal[i];
        if (entry.m_nCount != 1 || entry.m_nBits != fixed.m_nBits ||
            std::memcmp(entry.m_szName, fixed.m_szName, kStreamNameBytes) != 0)
            BadStream();
        values[i] = entry.m_pValues[0];
    }
    INT32 arrays = 0;
    ar >> arrays;
    if (arrays < 0 || arrays > kMaxArrays) BadStream();
    std::vector<std::unique_ptr<CValiable>> loaded;
    for (INT32 i = 0; i < arrays; ++i) {
        auto a = std::make_unique<CValiable>();
        a->Serialize(ar);
        if (a->m_szName[0] == '\0') BadStream();
        loaded.push_back(std::move(a));
    }

    for (size_t i = 0; i < m_aVal.size(); ++i) m_aVal[i].m_pValues[0] = values[i];
    for (size_t i = 0; i < loaded.size(); ++i) {
        std::unique_ptr<CValiable>& slot = m_apArray[i];
        // A seven-character name comes back cut to six; the array declared under it keeps it.
        if (slot && std::memcmp(slot->m_szName, loaded[i]->m_szName, kStreamNameBytes) == 0)
            std::memcpy(loaded[i]->m_szName, slot->m_szName, sizeof slot->m_szName);
        slot = std::move(loaded[i]);
    }
    m_nArrays = std::max(m_nArrays, arrays);
}
