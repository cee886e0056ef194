#pragma once
// Small PNG files from libpng's own writer, with the exact samples a test gives and, when asked,
// the chunk that tells a colour space or gamma.
#include <png.h>

#include <vector>

#include "platform/core/Types.h"

namespace tessel::test {

enum class PngSpace { None, Srgb, Gamma1, Gamma045 };

// A picture `width` pixels wide and as many rows as the samples fill; the samples are each
// channel of each pixel in the file's order (grey, grey and alpha, RGB or RGBA), one a byte below
// 8 bits, big-endian at 16.
inline std::vector<BYTE> SamplesPng(int colorType, int depth, png_uint_32 width, const std::vector<png_uint_16>& samples,
                                    PngSpace space = PngSpace::None, bool interlaced = false) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<BYTE> file;
    png_set_write_fn(
        png, &file,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* out = static_cast<std::vector<BYTE>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + n);
        },
        nullptr);
    const int channels = colorType == PNG_COLOR_TYPE_GRAY        ? 1
                         : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                         : colorType == PNG_COLOR_TYPE_RGB        ? 3
                                                                  : 4;
    const size_t rowSamples = static_cast<size_t>(width) * channels;
    const auto height = static_cast<png_uint_32>(samples.size() / rowSamples);
    png_set_IHDR(png, info, width, height, depth, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (space == PngSpace::Srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (space == PngSpace::Gamma1) png_set_gAMA(png, info, 1.0);
    if (space == PngSpace::Gamma045) png_set_gAMA(png, info, 0.45455);
    png_write_info(png, info);
    if (depth < 8) png_set_packing(png);
    std::vector<BYTE> bytes;
    for (png_uint_16 s : samples) {
        if (depth == 16) bytes.push_back(static_cast<BYTE>(s >> 8));
        bytes.push_back(static_cast<BYTE>(s));
    }
    std::vector<png_bytep> rows;
    const size_t rowBytes = rowSamples * (depth == 16 ? 2 : 1);
    for (png_uint_32 y = 0; y < height; ++y) rows.push_back(&bytes[y * rowBytes]);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

}  // namespace tessel::test
