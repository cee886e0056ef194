#pragma once
// Conversions between PNG or BMP pictures and GPS images, for building game data.
#include <functional>
#include <string>
#include <vector>

#include "display/DibImage.h"

// Reads a PNG (through libpng) or BMP file into a picture of 16, 24 or 32 bits; false with a
// reason in *pError when it cannot be read.
bool ReadPicture(const std::string& path, int nBits, CDibImage& out, std::string* pError);
// Writes any picture as an 8-bit RGB PNG.
bool WritePng(const CDibImage& image, const std::string& path, std::string* pError);
// The GPS coding chosen for the picture, or -1 (the reason in *pError).
int EncodeGps(const std::string& input, const std::string& output, int nBits, int nOriginX, int nOriginY,
              std::string* pError);
bool DecodeGps(const std::string& input, const std::string& output, std::string* pError);

// A GPS file of a w x h 24-bit picture whose pixels the painter gives, with its origin.
std::vector<BYTE> PaintedGps(int w, int h, const std::function<COLORREF(int x, int y)>& paint, int nOriginX = 0,
                             int nOriginY = 0);
