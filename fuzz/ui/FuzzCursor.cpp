// The cursor reader (.cur, .ico, .ani) on arbitrary bytes: a shape it accepts is consistent.
#include <cstdint>
#include <cstdlib>

#include "platform/ui/CursorFile.h"

// Parses the input as a cursor and aborts if an accepted shape breaks the limits that code
// indexing its pixels and frames would rely on.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto shape = ParseCursorFile(data, size);
    if (!shape) return 0;
    if (shape->frames.empty() || shape->steps.empty()) std::abort();
    for (const CursorFrame& f : shape->frames) {
        if (f.width <= 0 || f.height <= 0 || f.width > 256 || f.height > 256) std::abort();
        if (f.argb.size() != static_cast<size_t>(f.width) * f.height) std::abort();
        // The hotspot must lie on a pixel: in a frame 32 wide, x runs from 0 to 31.
        if (f.hotspot.x < 0 || f.hotspot.y < 0 || f.hotspot.x >= f.width || f.hotspot.y >= f.height) std::abort();
    }
    for (const auto& s : shape->steps)
        if (s.frame < 0 || static_cast<size_t>(s.frame) >= shape->frames.size()) std::abort();
    return 0;
}
