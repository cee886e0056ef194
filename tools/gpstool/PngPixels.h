#pragma once
// A PNG's pixels for the tools, taken as the file holds them and as the engine's own reader takes
// them: palette and grey expanded, no gamma or colour-space conversion (gAMA, sRGB, iCCP and cHRM
// are passed over), 16 bits a channel reduced to their high byte.
#include <string>
#include <vector>

#include "display/DibImage.h"

// A 24-bit picture of the file. A pixel below the full alpha of the file's depth (255, or 65535 at
// 16 bits a channel; a tRNS colour has alpha 0) is mixed onto black on the file's values: each
// channel becomes value x alpha / full, rounded, before a 16-bit one is reduced. *pNotOpaque, when
// given, counts those pixels. False with libpng's reason in *pError when the file does not read.
bool ReadPngPixels(const std::vector<BYTE>& file, CDibImage& out, unsigned long long* pNotOpaque, std::string* pError);
