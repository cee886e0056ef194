#pragma once
// The BMP file image inside GPS payloads and BMP files: a 14-byte file header, a 40-byte info
// header, three colour masks for BI_BITFIELDS images, then the rows bottom-up, each padded to a
// multiple of 4 bytes. All numbers little-endian.
#include <cstddef>
#include <cstring>

#include "platform/core/ByteOrder.h"
#include "platform/core/Types.h"
#include "platform/gfx/Gdi.h"

constexpr int kBmpFileHeaderSize = 14;
constexpr int kBITMAPINFOHEADERSize = 40;
constexpr int kBmpMaskBytes = 12;


// The info header at p (40 bytes readable).
BITMAPINFOHEADER ReadBITMAPINFOHEADER(const BYTE* p);
void WriteBITMAPINFOHEADER(BYTE* p, const BITMAPINFOHEADER& bih);
