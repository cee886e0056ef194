#pragma once
// The pixel memory of a surface: zeroed, 64-byte aligned, and taken from the system as untouched
// zero pages where it is large, so a surface costs resident memory only for what is drawn on it.
// Every large block starts at the same offset within its page, so copies between two surfaces do
// not stall on addresses that alias within a page.
#include <cstddef>
#include <cstdlib>
#include <memory>

#include "platform/core/Types.h"

class CPixelMemory {
public:
    // FALSE when the memory cannot be had.
    bool Allocate(size_t nBytes);
    BYTE* Data() const { return m_pAligned; }
    bool Empty() const { return m_pAligned == nullptr; }
    void Swap(CPixelMemory& other) noexcept {
        m_pRaw.swap(other.m_pRaw);
        std::swap(m_pAligned, other.m_pAligned);
    }

private:
    struct Free {
        void operator()(void* p) const noexcept { std::free(p); }
    };
    std::unique_ptr<void, Free> m_pRaw;
    BYTE* m_pAligned = nullptr;
};
