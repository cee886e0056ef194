#include "tools/gpstool/GpsTool.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "platform/core/Exceptions.h"

namespace {

bool EndsWithNoCase(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

bool ReadPng(const std::string& path, CDibImage& out, std::string* pError) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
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
    CDibImage picture;
    if (EndsWithNoCase(path, ".bmp")) {
        if (!picture.LoadBmp(path.c_str())) {
            *pError = "not a 16, 24 or 32-bit BMP file";
            return false;
        }
    } else if (!ReadPng(path, picture, pError)) {
        return false;
    }
    if (picture.GetBitCount() == nBits) {
        out = picture;
        return true;
    }
    if (!out.Create(picture.GetWidth(), picture.GetHeight(), nBits)) {
        *pError = "unsupported bit count";
        return false;
    }
    out.CopyPixels(picture);
    return true;
}

bool WritePng(const CDibImage& image, const std::string& path, std::string* pError) {
    CDibImage rgb;
    if (!rgb.Create(image.GetWidth(), image.GetHeight(), 24)) {
        *pError = "empty picture";
        return false;
    }
    rgb.CopyPixels(image);
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(rgb.GetWidth());
    png.height = static_cast<png_uint_32>(rgb.GetHeight());
    png.format = PNG_FORMAT_BGR;
    if (!png_image_write_to_file(&png, path.c_str(), 0, rgb.GetBits(), -rgb.GetStride(), nullptr)) {
        *pError = png.message;
        return false;
    }
    return true;
}

int EncodeGps(const std::string& input, const std::string& output, int nBits, int nOriginX, int nOriginY,
              std::string* pError) {
    CDibImage picture;
    if (!ReadPicture(input, nBits, picture, pError)) return -1;
    picture.m_nOriginX = nOriginX;
    picture.m_nOriginY = nOriginY;
    const int coding = picture.SaveGps(output.c_str());
    if (coding < 0) *pError = "cannot write " + output;
    return coding;
}

bool DecodeGps(const std::string& input, const std::string& output, std::string* pError) {
    CDibImage picture;
    try {
        picture.LoadGpsFile(input.c_str());
    } catch (const CFileException&) {
        *pError = "cannot read " + input;
        return false;
    }
    if (picture.IsEmpty()) {
        *pError = "not a GPS image";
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
