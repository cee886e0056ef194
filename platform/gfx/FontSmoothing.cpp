/*
 * Keeps the setting in an atomic, so threads can read and switch it without a lock.
 */
#include "platform/gfx/FontSmoothing.h"

#include <atomic>

namespace {

std::atomic<bool> g_smoothing{true};

}  // namespace

BOOL GetFontSmoothing() { return g_smoothing.load() ? TRUE : FALSE; }

void SetFontSmoothing(BOOL bOn) { g_smoothing.store(bOn != FALSE); }
