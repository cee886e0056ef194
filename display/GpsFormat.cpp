/*
 * Converts between the 41 header bytes of a GPS entry and a GpsHeader, picks a coding by packed
 * length, and bounds how far a payload can unpack. The functions keep no state. Parsing and
 * writing use the same byte offsets, so a layout change must be made in both.
 */
#include "display/GpsFormat.h"

#include <cstring>

#include "display/BmpFormat.h"

bool ParseGpsHeader(const BYTE* p, size_t size, GpsHeader& h) {
    if (!p || size < static_cast<size_t>(kGpsHeaderSize)) return false;
    // Four bytes are compared, so the literal's closing NUL must match too.
    if (std::memcmp(p, "GPS", 4) != 0) return false;
    h.ftStamp.dwLowDateTime = ReadLE32(p + 8);
    h.ftStamp.dwHighDateTime = ReadLE32(p + 12);
    h.byCoding = p[16];
    h.dwUnpackedSize = ReadLE32(p + 17);
    h.dwStoredSize = ReadLE32(p + 21);
    h.nWidth = static_cast<LONG>(ReadLE32(p + 25));
    h.nHeight = static_cast<LONG>(ReadLE32(p + 29));
    h.nOriginX = static_cast<LONG>(ReadLE32(p + 33));
    h.nOriginY = static_cast<LONG>(ReadLE32(p + 37));
    return true;
}

void WriteGpsHeader(BYTE* p, const GpsHeader& h) {
    // Clearing first supplies the NUL after the three letters and the zeros in bytes 4 to 7.
    std::memset(p, 0, kGpsHeaderSize);
    std::memcpy(p, "GPS", 3);
    WriteLE32(p + 8, h.ftStamp.dwLowDateTime);
    WriteLE32(p + 12, h.ftStamp.dwHighDateTime);
    p[16] = h.byCoding;
    WriteLE32(p + 17, h.dwUnpackedSize);
    WriteLE32(p + 21, h.dwStoredSize);
    WriteLE32(p + 25, static_cast<DWORD>(h.nWidth));
    WriteLE32(p + 29, static_cast<DWORD>(h.nHeight));
    WriteLE32(p + 33, static_cast<DWORD>(h.nOriginX));
    WriteLE32(p + 37, static_cast<DWORD>(h.nOriginY));
}

GpsCompression ChooseGpsCoding(unsigned t, unsigned h, unsigned o, unsigned l) {
    if (t <= h && t <= o && t <= l) return GPS_RAW;
    if (h <= o && h <= l) return GPS_RLE3;
    if (o <= l) return GPS_LZSS;
    return GPS_RLE3_LZSS;
}

unsigned long long MaxGpsUnpackedSize(DWORD dwStoredSize, BYTE byCoding) {
    // 64 bits wide, since the products for a large DWORD would wrap at 32.
    const unsigned long long s = dwStoredSize;
    // RLE3: 4 bytes give at most 255 pixels of 3 bytes. LZSS: a flag byte and 8 two-byte pairs
    // give at most 8 * 18 bytes, under 9 times the input.
    const auto rle3 = [](unsigned long long n) { return (n / 4) * 255 * 3; };
    const auto lzss = [](unsigned long long n) { return n * 9; };
    switch (byCoding) {
        case GPS_RAW: return s;
        case GPS_RLE3: return rle3(s);
        case GPS_LZSS: return lzss(s);
        // LZSS was applied last, so its bound comes first: 100 stored bytes give 900, then 900 / 4
        // * 765 = 172125.
        case GPS_RLE3_LZSS: return rle3(lzss(s));
        default: return 0;
    }
}
