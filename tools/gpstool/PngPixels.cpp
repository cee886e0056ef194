// libpng's errors long-jump back into the small functions below that call it, as in the engine's
// reader: each sets its jump point first and holds nothing with a destructor.
#include "tools/gpstool/PngPixels.h"

#include <csetjmp>
#include <cstring>

#include "display/PngStruct.h"

namespace {

struct MemoryInput {
    const BYTE* data;
    size_t size;
    size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t n) {
    auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (n > in->size - in->at) png_error(png, "the file ends early");
    std::memcpy(out, in->data + in->at, n);
    in->at += n;
}

// The transformed rows: 8- or 16-bit RGB, or RGBA, big-endian.
struct RowShape {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int channels = 0;
    int bitDepth = 0;
    int passes = 0;
    png_size_t rowBytes = 0;
};

// The engine reader's expansions, without its 16-to-8 strip (the mix onto black takes the whole
// value) and keeping the alpha, a tRNS colour's included.
bool ReadHeader(png_structp png, png_infop info, MemoryInput* in, RowShape* shape) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, in, ReadFromMemory);
    // Every ancillary chunk but tRNS is passed over: no gamma or colour space reaches the pixels.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);
    const int type = png_get_color_type(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) < 8 || png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_expand(png);
    if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    shape->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    shape->width = png_get_image_width(png, info);
    shape->height = png_get_image_height(png, info);
    shape->channels = png_get_channels(png, info);
    shape->bitDepth = png_get_bit_depth(png, info);
    shape->rowBytes = png_get_rowbytes(png, info);
    return true;
}

bool ReadRow(png_structp png, png_bytep row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_row(png, row, nullptr);
    return true;
}

// One channel mixed onto black at the file's depth (full is 255 or 65535: no value x alpha / full
// lies halfway), then kept to its high byte as the engine's reader keeps it.
BYTE Channel(unsigned value, unsigned alpha, unsigned full, int bitDepth) {
    if (alpha != full) value = static_cast<unsigned>((static_cast<unsigned long long>(value) * alpha + full / 2) / full);
    return static_cast<BYTE>(bitDepth == 16 ? value >> 8 : value);
}

// A transformed row into a BGR row; the pixels below full alpha are counted.
unsigned long long ConvertRow(const BYTE* row, const RowShape& shape, BYTE* bgr) {
    const int bytes = shape.bitDepth / 8;
    const unsigned full = shape.bitDepth == 16 ? 65535 : 255;
    auto sample = [bytes](const BYTE* p) { return bytes == 2 ? static_cast<unsigned>(p[0]) << 8 | p[1] : p[0]; };
    unsigned long long notOpaque = 0;
    for (png_uint_32 x = 0; x < shape.width; ++x, row += shape.channels * bytes, bgr += 3) {
        const unsigned alpha = shape.channels == 4 ? sample(row + 3 * bytes) : full;
        notOpaque += alpha != full;
        for (int c = 0; c < 3; ++c) bgr[2 - c] = Channel(sample(row + c * bytes), alpha, full, shape.bitDepth);
    }
    return notOpaque;
}

}  // namespace

bool ReadPngPixels(const std::vector<BYTE>& file, CDibImage& out, unsigned long long* pNotOpaque, std::string* pError) {
    CPngReadStruct png;
    if (png.Create(PNG_LIBPNG_VER_STRING)) png.m_pInfo = png_create_info_struct(png.m_pPng);
    if (!png.m_pInfo) {
        *pError = "not enough memory";
        return false;
    }
    MemoryInput in{file.data(), file.size(), 0};
    RowShape shape;
    if (!ReadHeader(png.m_pPng, png.m_pInfo, &in, &shape)) {
        *pError = png.ErrorText();
        return false;
    }
    if ((shape.channels != 3 && shape.channels != 4) || (shape.bitDepth != 8 && shape.bitDepth != 16) ||
        shape.rowBytes != static_cast<png_size_t>(shape.width) * shape.channels * (shape.bitDepth / 8)) {
        *pError = "unsupported pixel layout";
        return false;
    }
    if (shape.width > static_cast<png_uint_32>(INT32_MAX) || shape.height > static_cast<png_uint_32>(INT32_MAX) ||
        !out.Create(static_cast<int>(shape.width), static_cast<int>(shape.height), 24)) {
        *pError = "picture too large";
        return false;
    }
    // An interlaced picture's rows fill in over its passes: they are all kept until the last.
    const size_t keptRows = shape.passes > 1 ? shape.height : 1;
    std::vector<BYTE> rows(keptRows * shape.rowBytes);
    unsigned long long notOpaque = 0;
    for (int pass = 0; pass < shape.passes; ++pass) {
        for (png_uint_32 y = 0; y < shape.height; ++y) {
            BYTE* row = &rows[(keptRows > 1 ? y : 0) * shape.rowBytes];
            if (!ReadRow(png.m_pPng, row)) {
                *pError = png.ErrorText();
                out.Free();
                return false;
            }
            if (pass == shape.passes - 1) notOpaque += ConvertRow(row, shape, out.RowFromTop(static_cast<int>(y)));
        }
    }
    // What follows the pixels is not read: a file cut short after them is taken whole.
    if (pNotOpaque) *pNotOpaque = notOpaque;
    return true;
}
