#include "tools/gpstool/GpsTool.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "tools/support/ToolFiles.h"

namespace {

bool EndsWithNoCase(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

bool ReadPng(const std::vector<BYTE>& file, CDibImage& out, std::string* pError) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        *pError = image.message;
        return false;
    }
    image.format = PNG_FORMAT_BGR;
    if (!out.Create(static_cast<int>(image.width), static_cast<int>(image.height), 24)) {
        png_image_free(&image);
        *pError = "picture too large";
        return false;
    }
    // A negative stride tells libpng the buffer holds its rows bottom-up.
    if (!png_image_finish_read(&image, nullptr, out.GetBits(), -out.GetStride(), nullptr)) {
        *pError = image.message;
        out.Free();
        return false;
    }
    return true;
}

}  // namespace

bool ReadPicture(const std::string& path, int nBits, CDibImage& out, std::string* pError) {
    std::vector<BYTE> file;
    if (!ReadInputFile(path, file, pError)) return false;
    CDibImage picture;
    if (EndsWithNoCase(path, ".bmp")) {
        if (!picture.LoadBmpImage(file.data(), file.size())) {
            *pError = path + ": not a 16, 24 or 32-bit BMP file";
            return false;
        }
    } else if (!ReadPng(file, picture, pError)) {
        *pError = path + ": " + *pError;
        return false;
    }
    if (picture.GetBitCount() == nBits) {
        out = picture;
        return true;
    }
    if (!out.Create(picture.GetWidth(), picture.GetHeight(), nBits)) {
        *pError = path + ": unsupported bit count";
        return false;
    }
    out.CopyPixels(picture);
    return true;
}

bool WritePng(const CDibImage& image, const std::string& path, std::string* pError) {
    CDibImage rgb;
    if (!rgb.Create(image.GetWidth(), image.GetHeight(), 24)) {
        *pError = path + ": empty picture";
        return false;
    }
    rgb.CopyPixels(image);
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(rgb.GetWidth());
    png.height = static_cast<png_uint_32>(rgb.GetHeight());
    png.format = PNG_FORMAT_BGR;
    // Made in memory first: the file itself is written as every tool writes its output.
    png_alloc_size_t size = 0;
    std::vector<BYTE> file;
    if (png_image_write_to_memory(&png, nullptr, &size, 0, rgb.GetBits(), -rgb.GetStride(), nullptr)) {
        file.resize(size);
        if (!png_image_write_to_memory(&png, file.data(), &size, 0, rgb.GetBits(), -rgb.GetStride(), nullptr))
            file.clear();
    }
    if (file.empty()) {
        *pError = path + ": cannot encode the PNG: " + png.message;
        return false;
    }
    file.resize(size);
    return WriteOutputFile(path, file, pError);
}

int EncodeGps(const std::string& input, const std::string& output, int nBits, int nOriginX, int nOriginY,
              std::string* pError) {
    if (!OutputIsNotAnInput(output, {input}, pError)) return -1;
    CDibImage picture;
    if (!ReadPicture(input, nBits, picture, pError)) return -1;
    picture.m_nOriginX = nOriginX;
    picture.m_nOriginY = nOriginY;
    int coding = -1;
    const std::vector<BYTE> gps = picture.BuildGpsFile(&coding);
    if (gps.empty()) {
        *pError = input + ": the picture cannot be encoded";
        return -1;
    }
    return WriteOutputFile(output, gps, pError) ? coding : -1;
}

bool DecodeGps(const std::string& input, const std::string& output, std::string* pError) {
    if (!OutputIsNotAnInput(output, {input}, pError)) return false;
    std::vector<BYTE> file;
    if (!ReadInputFile(input, file, pError)) return false;
    CDibImage picture;
    if (file.size() <= static_cast<size_t>(INT32_MAX)) picture.LoadGps(file.data(), static_cast<int>(file.size()));
    if (picture.IsEmpty()) {
        *pError = input + ": not a GPS image";
        return false;
    }
    return WritePng(picture, output, pError);
}

std::vector<BYTE> PaintedGps(int w, int h, const std::function<COLORREF(int x, int y)>& paint, int nOriginX,
                             int nOriginY) {
    CDibImage img;
    img.Create(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.SetPixel(x, y, paint(x, y));
    img.m_nOriginX = nOriginX;
    img.m_nOriginY = nOriginY;
    int coding = 0;
    return img.BuildGpsImage(&coding, FILETIME{});
}
