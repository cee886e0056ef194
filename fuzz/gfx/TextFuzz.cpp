// Script text reaches the screen through TextOut and DrawText: any bytes, any layout flags and
// rectangles must draw inside the surface and never read past the text.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gfx/DDraw.h"
#include "platform/gfx/Gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // Header: 16-bit flags, a format, a font size and a rectangle; the rest is the text.
    if (size < 12) return 0;
    const UINT flags = static_cast<UINT>(data[0] | (data[1] << 8)) & ~static_cast<UINT>(DT_CALCRECT);
    const DisplayFormat format = static_cast<DisplayFormat>(data[2] % 4);
    const int height = -(static_cast<int>(data[3] % 48) + 1);
    RECT rc{static_cast<std::int8_t>(data[4]), static_cast<std::int8_t>(data[5]), static_cast<std::int8_t>(data[6]) + 64,
            static_cast<std::int8_t>(data[7]) + 32};
    const bool calc = data[8] & 1, opaque = data[8] & 2;
    // An exact-size copy, so reading past the text shows under the sanitizers.
    std::vector<char> text(data + 12, data + size);

    static SurfacePtr surfaces[4];
    SurfacePtr& s = surfaces[format];
    if (!s) {
        const SurfaceFormat f = FormatOf(format);
        DDSURFACEDESC2 d;
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        d.dwWidth = 64;
        d.dwHeight = 32;
        d.ddpfPixelFormat.dwRGBBitCount = static_cast<DWORD>(f.bitCount);
        d.ddpfPixelFormat.dwRBitMask = f.rMask;
        d.ddpfPixelFormat.dwGBitMask = f.gMask;
        d.ddpfPixelFormat.dwBBitMask = f.bMask;
        if (CreateSurface(&d, &s) != DD_OK) return 0;
    }
    HDC hdc = nullptr;
    if (s->GetDC(&hdc) != DD_OK) return 0;
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = (data[9] & 1) ? FW_HEAVY : FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    std::memcpy(lf.lfFaceName, "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", 14);
    CFont font;
    font.CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(hdc, font);
    SetBkMode(hdc, opaque ? OPAQUE : TRANSPARENT);
    const int n = static_cast<int>(text.size());
    DrawText(hdc, text.data(), n, &rc, flags | (calc ? static_cast<UINT>(DT_CALCRECT) : 0u));
    TextOut(hdc, static_cast<std::int8_t>(data[10]), static_cast<std::int8_t>(data[11]), text.data(), n);
    SIZE sz;
    GetTextExtentPoint32(hdc, text.data(), n, &sz);
    SelectObject(hdc, old);
    s->ReleaseDC(hdc);
    return 0;
}
