/*
 * Keeps paths in a fixed table, so that removing the files needs neither a lock nor an allocation.
 * A slot goes from free to filling to held, and back to free when unlisted; removal passes over
 * slots not held.
 */
#include "platform/core/TemporaryFiles.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace {

// A slot is free, being filled or holds a path.
enum SlotState : int { slotFree, slotFilling, slotHeld };
struct TemporarySlot {
    std::atomic<int> state{slotFree};
    char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);
constexpr int kTemporarySlots = 16;
TemporarySlot g_temporaries[kTemporarySlots];
std::atomic<void (*)()> g_listingHook{nullptr};

}  // namespace

int ListTemporaryFile(const std::string& path) {
    if (const auto hook = g_listingHook.load()) hook();
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kTemporarySlots; ++i) {
        int expected = slotFree;
        // The exchange lets one thread alone claim a free slot, so no two write the same path
        // buffer.
        if (g_temporaries[i].state.compare_exchange_strong(expected, slotFilling, std::memory_order_acquire)) {
            std::memcpy(g_temporaries[i].path, path.c_str(), path.size() + 1);
            // Stored after the copy, with release order: whoever loads slotHeld with acquire order
            // sees the whole path.
            g_temporaries[i].state.store(slotHeld, std::memory_order_release);
            return i;
        }
    }
    return -1;
}

void UnlistTemporaryFile(int slot) {
    if (slot >= 0 && slot < kTemporarySlots) g_temporaries[slot].state.store(slotFree, std::memory_order_release);
}

void RemoveTemporaryFiles() {
    for (TemporarySlot& slot : g_temporaries)
        if (slot.state.load(std::memory_order_acquire) == slotHeld) ::unlink(slot.path);
}

void SetListingHookForTests(void (*hook)()) { g_listingHook = hook; }
