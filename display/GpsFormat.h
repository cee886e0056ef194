#pragma once
// GPS images: a 41-byte header, then a BMP file image stored as is or packed.
// Header (little-endian, unaligned): magic "GPS\0" + 4 bytes never examined, FILETIME stamp,
// coding byte, unpacked size, stored size S, width, height, origin x, origin y; then S bytes.
#include "platform/core/FileTime.h"
#include "platform/core/Types.h"

enum GpsCompression : BYTE { GPS_RAW = 0, GPS_RLE3 = 1, GPS_LZSS = 2, GPS_RLE3_LZSS = 3 };

constexpr int kGpsHeaderSize = 41;
// The most bytes of pixels a picture may hold; a larger one is refused (no game picture comes
// near it).
constexpr unsigned long long kMaxPixelBytes = 256ull << 20;
// The largest GPS entry a picture is read from: the header and the BMP image of the largest
// picture packed at worst (RLE3 makes 4 bytes of 3, LZSS 9 of 8), which stays under twice its size.
constexpr DWORD kMaxGpsEntrySize = kGpsHeaderSize + 2 * kMaxPixelBytes;

struct GpsHeader {
    FILETIME ftStamp;
    BYTE byCoding = GPS_RAW;
    DWORD dwUnpackedSize = 0;
    DWORD dwStoredSize = 0;
    LONG nWidth = 0;
    LONG nHeight = 0;
    LONG nOriginX = 0;
    LONG nOriginY = 0;
};

// False when the first four bytes are not "GPS" and a NUL (size >= kGpsHeaderSize required).
bool ParseGpsHeader(const BYTE* p, size_t size, GpsHeader& out);
void WriteGpsHeader(BYTE* p, const GpsHeader& h);

// The coding SaveGps stores, from the image length t and the lengths of its RLE3 form h, its
// LZSS form o and its RLE3-then-LZSS form l: the shortest, ties going to raw, then RLE3, then
// LZSS, then RLE3 followed by LZSS.
GpsCompression ChooseGpsCoding(unsigned t, unsigned h, unsigned o, unsigned l);

// The largest BMP image a payload of this size and coding can unpack to (each codec has a
// bounded expansion); 0 for an unknown coding. Keeps a forged unpacked size from allocating.
unsigned long long MaxGpsUnpackedSize(DWORD dwStoredSize, BYTE byCoding);
