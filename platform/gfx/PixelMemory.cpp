#include "platform/gfx/PixelMemory.h"

#include <cstdint>

namespace {

constexpr size_t kAlignment = 64;

}  // namespace

bool CPixelMemory::Allocate(size_t nBytes) {
    m_pRaw.reset();
    m_pAligned = nullptr;
    if (nBytes > SIZE_MAX - kAlignment) return false;
    // calloc hands large blocks over as fresh zero pages without writing them.
    void* raw = std::calloc(nBytes + kAlignment, 1);
    if (!raw) return false;
    m_pRaw.reset(raw);
    const auto address = reinterpret_cast<std::uintptr_t>(raw);
    m_pAligned = reinterpret_cast<BYTE*>((address + kAlignment - 1) & ~static_cast<std::uintptr_t>(kAlignment - 1));
    return true;
}
