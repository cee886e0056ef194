#pragma once
// What the SDL smoke programs share: lines for the driving script, and timer ticks posted to a
// window so that the script can tell they kept coming while a modal window was up.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/msg/Clock.h"
#include "platform/msg/Window.h"

namespace tessel::smoke {

constexpr UINT WM_TICK = WM_USER + 10;

inline void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// A timeSetEvent callback; user is the window the tick goes to.
inline void PostTick(UINT id, UINT, std::uintptr_t user, std::uintptr_t, std::uintptr_t) {
    PostMessage(static_cast<HWND>(user), WM_TICK, id);
}

}  // namespace tessel::smoke
