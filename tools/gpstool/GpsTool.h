#pragma once
// Conversions between PNG or BMP pictures and GPS images, for building game data.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "display/DibImage.h"

// A GPS picture's depth: 16 bits in 5-5-5 or 5-6-5, 24 or 32 bits.
struct GpsDepth {
    int nBits = 24;
    bool b565 = false;
};

// Reads a PNG (through libpng) or BMP file into a picture of 16 (5-5-5), 24 or 32 bits; false
// with a reason in *pError when it cannot be read.
bool ReadPicture(const std::string& path, int nBits, CDibImage& out, std::string* pError);
// Writes any picture as an 8-bit RGB PNG that keeps, before its pixels, the picture's origin (an
// oFFs chunk in pixels) and depth (a tEXt "GPS depth": "16", "16 5-6-5", "24" or "32").
bool WritePng(const CDibImage& image, const std::string& path, std::string* pError);

// What encode is told. What it is not told it takes from what a PNG keeps (see WritePng), else
// 24 bits and origin 0, 0.
struct GpsEncodeOptions {
    std::optional<GpsDepth> depth;
    std::optional<POINT> origin;
};
// The GPS coding chosen for the picture, or -1 (the reason in *pError). *pWarning gets what the
// picture written lost from the input (pixels that were not opaque), or is emptied.
int EncodeGps(const std::string& input, const std::string& output, const GpsEncodeOptions& options,
              std::string* pWarning, std::string* pError);
bool DecodeGps(const std::string& input, const std::string& output, std::string* pError);

// A GPS file of a w x h 24-bit picture whose pixels the painter gives, with its origin.
std::vector<BYTE> PaintedGps(int w, int h, const std::function<COLORREF(int x, int y)>& paint, int nOriginX = 0,
                             int nOriginY = 0);
