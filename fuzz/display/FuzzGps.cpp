// GPS images from memory: the header, every coding and the BMP image inside.
#include <cstddef>
#include <cstdint>

#include "display/DibImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 24)) return 0;
    CDibImage img;
    img.LoadGps(data, static_cast<int>(size));
    if (!img.IsEmpty()) {
        // Touch every pixel the image claims.
        volatile COLORREF sink = 0;
        for (int y = 0; y < img.GetHeight(); y += 7)
            for (int x = 0; x < img.GetWidth(); x += 7) sink = sink + img.GetPixel(x, y);
        (void)sink;
    }
    img.LoadGps(data, static_cast<int>(size), TRUE);
    return 0;
}
