#pragma once
// Mouse cursors from .cur files (one picture with its hot spot, as a DIB with an AND mask or as
// PNG) and .ani files (a RIFF "ACON" list of such pictures with a step order and step times).
// Malformed files are rejected, never read out of bounds.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Types.h"

struct CursorFrame {
    int width = 0;
    int height = 0;
    POINT hotspot{};
    std::vector<std::uint32_t> argb;  // width * height, top row first, straight alpha
};

struct CursorShape {
    std::vector<CursorFrame> frames;
    // The steps in display order: a frame index and its time on screen (0 for a still cursor).
    struct Step {
        int frame;
        DWORD ms;
    };
    std::vector<Step> steps;
};

// A .cur (or .ico) or .ani file in memory; nullopt when it is not one we can show.
std::optional<CursorShape> ParseCursorFile(const BYTE* data, size_t size);
