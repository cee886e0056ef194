// BMP file images as GPS payloads and BMP files carry them: the first byte picks the coding
// the rest is decoded with.
#include <cstddef>
#include <cstdint>

#include "display/DibImage.h"
#include "display/GpsFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5 || size > (1u << 24)) return 0;
    const BYTE coding = data[0] & 3;
    const DWORD unpacked = static_cast<DWORD>(data[1] | data[2] << 8 | data[3] << 16);
    CDibImage img;
    img.CreateFromBmpImage(data + 4, static_cast<DWORD>(size - 4), unpacked, coding);
    if (!img.IsEmpty()) {
        CDibImage copy(img);
        copy.CrossFadeMMX(img, copy, 77);
        HRGN r = img.CreateRgnFromRuns(RGB(0, 0, 0));
        if (r) DeleteObject(r);
    }
    return 0;
}
