// PNG files, read in both modes. LoadPng reads a file by name, so each input is written to a file
// first. Inputs whose header claims a picture of more than 4M pixels are passed over: the picture
// is made before its rows are read, and making large ones only slows the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "display/DibImage.h"
#include "fuzz/InputFile.h"

namespace {

std::uint32_t BigEndian32(const uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    if (size >= 24 && static_cast<unsigned long long>(BigEndian32(data + 16)) * BigEndian32(data + 20) > (1u << 22))
        return 0;
    const std::string& path = fuzz::WriteInput(data, size, ".png");
    for (BOOL retain : {FALSE, TRUE}) {
        CDibImage img;
        if (img.LoadPng(path.c_str(), 8, retain) && !img.IsEmpty()) {
            volatile COLORREF sink = img.GetPixel(img.GetWidth() - 1, 0);
            (void)sink;
        }
    }
    return 0;
}
