#pragma once
// Where the full-screen display's pictures go: the window backend installs this when it is
// installed (the 640x480 window shows them), so the display layer needs no window backend.
#include <cstdint>
#include <functional>

#include "platform/core/Types.h"

struct DisplayOutput {
    // Shows the part rect of a 640x480 frame of 32-bit B, G, R, X pixels (pitch in bytes).
    std::function<void(const std::uint32_t* pixels, int pitch, const RECT& rect)> present;
    // Whether the display offers an exclusive full-screen mode of this many bits per pixel.
    std::function<bool(int bpp)> supportsDepth;
};

// Installs the output; an empty one (no present) removes it.
void SetDisplayOutput(DisplayOutput output);
// The installed output, or null.
const DisplayOutput* GetDisplayOutput();
