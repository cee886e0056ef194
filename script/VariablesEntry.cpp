/*
 * Holds the element storage of a variable or array: creation allocates zeroed values, at least
 * one, and each write is clamped before its index is checked.
 */
#include <algorithm>
#include <cstdint>

#include "script/Variables.h"

CValiable::CValiable() : m_pValues(std::make_unique<INT32[]>(1)) {}

CValiable::CValiable(const char* name, INT32 bits, INT32 count)
    : m_pValues(std::make_unique<INT32[]>(static_cast<size_t>(std::max(count, 1)))),
      m_nCount(std::max(count, 1)),
      m_nBits(bits) {
    // Stops at seven characters, so the zeroed eighth byte remains the terminator.
    for (int i = 0; name && name[i] && i < kMaxArrayNameLength; ++i) m_szName[i] = name[i];
}

INT32 CValiable::Clamp(INT32 value) const {
    // Width 4 gives 16, so 17 becomes 16 and 16 itself stays.
    const std::int64_t top = std::int64_t{1} << std::clamp(m_nBits, 0, 30);
    if (value < 0) return 0;
    return value > top ? static_cast<INT32>(top) : value;
}

int CValiable::Get(INT32& value, INT32 index) const {
    if (index == -1) index = 0;
    if (index < 0 || index >= m_nCount) return -1;
    value = m_pValues[static_cast<size_t>(index)];
    return 0;
}

int CValiable::Set(INT32 value, INT32 index) {
    value = Clamp(value);
    if (index == -1) index = 0;
    if (index < 0 || index >= m_nCount) return -1;
    m_pValues[static_cast<size_t>(index)] = value;
    return 0;
}
