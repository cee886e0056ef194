/*
 * Shows the changed part of a primary surface through the backend, handing over its own pixels
 * where the layout fits and a converted copy otherwise.
 */
#include "platform/ui/PrimaryScreen.h"

#include <cstring>
#include <vector>

#include "platform/ui/FrameCopy.h"
#include "platform/ui/WindowBackend.h"

void ShowPrimaryOnBackend(IWindowBackend& backend, const CDDSurface& primary, const RECT& changed) {
    RECT r;
    const RECT surface{0, 0, primary.Width(), primary.Height()};
    // Clipping to both the surface and the client area keeps the row and frame offsets below in
    // range; an empty result presents nothing.
    if (!IntersectRect(&r, &changed, &surface) || !ClipToClient(r, &r)) return;
    const SurfaceFormat& fmt = primary.Format();
    // A narrower 32-bit surface takes the conversion path, since its rows may not span a full
    // client row.
    if (fmt == FormatOf(DF_BGRX32) && primary.Width() >= kClientWidth) {
        backend.Present(reinterpret_cast<const std::uint32_t*>(primary.Bits()), primary.Pitch(), r);
        return;
    }
    // Other formats go through a frame of their own; only the changed part is converted.
    static std::vector<std::uint32_t> frame(static_cast<size_t>(kClientWidth) * kClientHeight);
    const int bpp = fmt.BytesPerPixel();
    for (LONG y = r.top; y < r.bottom; ++y) {
        const BYTE* row = primary.Bits() + static_cast<size_t>(y) * primary.Pitch();
        std::uint32_t* out = frame.data() + static_cast<size_t>(y) * kClientWidth;
        for (LONG x = r.left; x < r.right; ++x) {
            const BYTE* p = row + static_cast<size_t>(x) * bpp;
            if (bpp == 3) {
                out[x] = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                         static_cast<std::uint32_t>(p[2]) << 16;
                continue;
            }
            // Zeroed first because a 16-bit pixel fills only two of the four bytes.
            DWORD raw = 0;
            std::memcpy(&raw, p, static_cast<size_t>(bpp));
            const COLORREF cr = fmt.ToColor(raw);
            // COLORREF keeps red in the low byte and the frame keeps blue there, so 0x0000FF
            // becomes 0xFF0000.
            out[x] = static_cast<std::uint32_t>(GetBValue(cr)) | static_cast<std::uint32_t>(GetGValue(cr)) << 8 |
                     static_cast<std::uint32_t>(GetRValue(cr)) << 16;
        }
    }
    backend.Present(frame.data(), kClientWidth * 4, r);
}
