// PNG files into and out of a DIB through libpng. Failures are exceptions inside the two
// functions and FALSE outside them. libpng's own errors long-jump back into the small functions
// below that call it: each sets its jump point first and holds nothing with a destructor, and no
// local it changes after that point is read after a jump.
#include <csetjmp>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "display/DibImage.h"
#include "display/PngStruct.h"

namespace {

constexpr int kSignatureBytes = 8;
constexpr int kZlibLevel = 9;


enum class Step { Done, Refused, LibpngError };

struct PngShape {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

// Header, transformations and the type check. The transformed rows are 8-bit RGB, or RGBA when
// the alpha is retained, exactly rowBytes long.
Step ReadHeader(png_structp png, png_infop info, std::FILE* fp, bool bRetainAlpha, PngShape* pShape) {
    if (setjmp(png_jmpbuf(png))) return Step::LibpngError;
    png_init_io(png, fp);
    // No ancillary chunk but tRNS changes the pixels read here. libpng would buffer each whole,
    // cleared first, so a file of a few bytes naming a 2 GB text chunk would take 2 GB; skipped
    // chunks are read past in small pieces.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_sig_bytes(png, kSignatureBytes);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, type = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &type, nullptr, nullptr, nullptr);

    if (bRetainAlpha) {
        if (!(type & PNG_COLOR_MASK_ALPHA)) return Step::Refused;
    } else if (type & PNG_COLOR_MASK_ALPHA) {
        png_set_strip_alpha(png);
    }
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_expand(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_expand(png);
    if (depth > 8) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY) png_set_gray_to_rgb(png);

    png_read_update_info(png, info);
    png_get_IHDR(png, info, &width, &height, &depth, &type, nullptr, nullptr, nullptr);
    const bool wanted = type == PNG_COLOR_TYPE_RGB || (bRetainAlpha && type == PNG_COLOR_TYPE_RGB_ALPHA);
    const png_size_t pixelBytes = bRetainAlpha ? 4 : 3;
    if (!wanted || depth != 8 || png_get_rowbytes(png, info) != pixelBytes * width) return Step::Refused;
    pShape->width = width;
    pShape->height = height;
    return Step::Done;
}

bool ReadRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_bgr(png);
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

bool WriteRows(png_structp png, png_infop info, std::FILE* fp, png_uint_32 width, png_uint_32 height,
               png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, fp);
    png_set_compression_level(png, kZlibLevel);
    // The second call is the one in force: every row is Sub-filtered.
    png_set_filter(png, 0, PNG_ALL_FILTERS);
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

// PNG row i is the DIB row i from the top.
template <typename Image>
std::vector<png_bytep> RowTable(Image& image) {
    std::vector<png_bytep> rows(static_cast<size_t>(image.GetHeight()));
    for (int y = 0; y < image.GetHeight(); ++y) rows[static_cast<size_t>(y)] = const_cast<png_bytep>(image.RowFromTop(y));
    return rows;
}

template <typename Struct>
void CreateStructs(Struct& png) {
    // The version text is the library's own: libpng refuses a text of another minor version.
    if (!png.Create(PNG_LIBPNG_VER_STRING)) throw std::runtime_error("not enough memory");
    png.m_pInfo = png_create_info_struct(png.m_pPng);
    if (!png.m_pInfo) {
        png.Destroy();
        throw std::runtime_error("not enough memory");
    }
}

}  // namespace

BOOL CDibImage::LoadPng(const char* pszFileName, int nSkip, BOOL bRetainAlpha) {
    try {
        CFilePtrHolder file(pszFileName ? std::fopen(pszFileName, "rb") : nullptr);
        if (!file.Get()) throw std::runtime_error("can't open");
        for (int i = 0; i < nSkip && std::fgetc(file.Get()) != EOF; ++i) {
        }
        CPngReadStruct png;
        CreateStructs(png);
        PngShape shape;
        switch (ReadHeader(png.m_pPng, png.m_pInfo, file.Get(), bRetainAlpha != FALSE, &shape)) {
            case Step::LibpngError: throw std::runtime_error(png.ErrorText());
            case Step::Refused: return FALSE;
            case Step::Done: break;
        }
        if (shape.width > static_cast<png_uint_32>(INT32_MAX) || shape.height > static_cast<png_uint_32>(INT32_MAX) ||
            !Create(static_cast<int>(shape.width), static_cast<int>(shape.height), bRetainAlpha ? 32 : 24))
            return FALSE;
        std::vector<png_bytep> rows = RowTable(*this);
        if (!ReadRows(png.m_pPng, png.m_pInfo, rows.data())) throw std::runtime_error(png.ErrorText());
        png.Destroy();
        file.Close();
        return TRUE;
    } catch (const std::exception&) {
        return FALSE;
    }
}

BOOL CDibImage::SavePng(const char* pszFileName) const {
    // Rows are written as 8-bit RGB triples.
    if (IsEmpty() || GetBitCount() != 24) return FALSE;
    try {
        CFilePtrHolder file(pszFileName ? std::fopen(pszFileName, "wb") : nullptr);
        if (!file.Get()) throw std::runtime_error("can't open");
        CPngWriteStruct png;
        CreateStructs(png);
        std::vector<png_bytep> rows = RowTable(*this);
        if (!WriteRows(png.m_pPng, png.m_pInfo, file.Get(), static_cast<png_uint_32>(GetWidth()),
                       static_cast<png_uint_32>(GetHeight()), rows.data()))
            throw std::runtime_error(png.ErrorText());
        png.Destroy();
        // A full disk shows only when the last buffer is written.
        if (file.Close() != 0) throw std::runtime_error("can't write");
        return TRUE;
    } catch (const std::exception&) {
        return FALSE;
    }
}
