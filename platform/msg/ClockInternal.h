#pragma once
// What the message queue needs from the clock beyond the public calls.
#include <cstdint>

// Virtual time in ms without the 32-bit wrap.
std::uint64_t VirtualNowMs();
// Makes sure the message queue outlives the timer thread that posts into it.
void TouchMessageQueue();
