// Click maps from memory: the header, the cursor table and the picture, then area and cursor
// lookups over and around it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "text/ClickMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 24)) return 0;
    CClickMap map;
    if (!map.Load(data, size)) {
        if (map.IsLoaded() || map.AreaAt(0, 0) != 0) std::abort();
        return 0;
    }
    const int w = map.m_image.GetWidth(), h = map.m_image.GetHeight();
    for (int y = -1; y <= h; y += 5) {
        for (int x = -1; x <= w; x += 5) {
            const int area = map.AreaAt(x, y);
            const int cursor = map.CursorAt(x, y);
            if (area < 0 || area >= kClickMapAreas || cursor < 0 || cursor >= kClickMapCursors) std::abort();
        }
    }
    return 0;
}
