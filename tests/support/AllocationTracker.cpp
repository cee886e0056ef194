#include "tests/support/AllocationTracker.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_trackAllocations{false};
std::atomic<size_t> g_largestAllocation{0};
}  // namespace

// GCC sees malloc inside this operator new and free inside the delete below and takes them for
// a mismatch; they are the matching pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(size_t n) {
    if (g_trackAllocations.load(std::memory_order_relaxed)) {
        size_t seen = g_largestAllocation.load();
        while (n > seen && !g_largestAllocation.compare_exchange_weak(seen, n)) {}
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
// The forms that return null are replaced too: left to the sanitizer's runtime (std::stable_sort
// takes its buffer so), they would hand the delete above memory it did not allocate.
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace tessel::test {

AllocationWatch::AllocationWatch() {
    g_largestAllocation = 0;
    g_trackAllocations = true;
}

AllocationWatch::~AllocationWatch() { g_trackAllocations = false; }

size_t AllocationWatch::largest() const { return g_largestAllocation.load(); }

}  // namespace tessel::test
