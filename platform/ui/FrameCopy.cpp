/*
 * Clips a rectangle to the client area and copies that part row by row to the same place in a
 * packed frame; null buffers, too short a pitch or an empty clip copy nothing.
 */
#include "platform/ui/FrameCopy.h"

#include <cstring>

#include "platform/ui/WindowBackend.h"

bool ClipToClient(const RECT& rect, RECT* clipped) {
    const RECT client{0, 0, kClientWidth, kClientHeight};
    return IntersectRect(clipped, &rect, &client);
}

void CopyFrameRect(std::uint32_t* dst, const std::uint32_t* src, int pitch, const RECT& rect) {
    RECT r;
    if (!dst || !src || pitch < kClientWidth * 4 || !ClipToClient(rect, &r)) return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(src);
    const size_t width = static_cast<size_t>(r.right - r.left);
    for (LONG y = r.top; y < r.bottom; ++y) {
        // The destination offset counts pixels, the source offset bytes, because pitch is in
        // bytes.
        std::memcpy(dst + static_cast<size_t>(y) * kClientWidth + r.left,
                    bytes + static_cast<size_t>(y) * pitch + static_cast<size_t>(r.left) * 4, width * 4);
    }
}
