#pragma once
// What the message queue and the audio layer need from the clock beyond the public calls.
#include <cstdint>

// The clock's time in ms without the 32-bit wrap (virtual time, or real time since start).
std::uint64_t VirtualNowMs();
// Makes sure the message queue outlives the timer thread that posts into it.
void TouchMessageQueue();
