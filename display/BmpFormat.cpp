/*
 * Moves the info header field by field between its struct and fixed little-endian offsets, so
 * struct padding and host byte order play no part. Reader and writer must keep the same offsets.
 */
#include "display/BmpFormat.h"

BITMAPINFOHEADER ReadBITMAPINFOHEADER(const BYTE* p) {
    BITMAPINFOHEADER h;
    h.biSize = ReadLE32(p);
    h.biWidth = static_cast<LONG>(ReadLE32(p + 4));
    // The cast restores the sign: 0xFFFFFE20 is read as -480.
    h.biHeight = static_cast<LONG>(ReadLE32(p + 8));
    h.biPlanes = ReadLE16(p + 12);
    h.biBitCount = ReadLE16(p + 14);
    h.biCompression = ReadLE32(p + 16);
    h.biSizeImage = ReadLE32(p + 20);
    h.biXPelsPerMeter = static_cast<LONG>(ReadLE32(p + 24));
    h.biYPelsPerMeter = static_cast<LONG>(ReadLE32(p + 28));
    h.biClrUsed = ReadLE32(p + 32);
    h.biClrImportant = ReadLE32(p + 36);
    return h;
}

// Needs 40 writable bytes at p; biSize is stored as given, whatever its value.
void WriteBITMAPINFOHEADER(BYTE* p, const BITMAPINFOHEADER& h) {
    WriteLE32(p, h.biSize);
    WriteLE32(p + 4, static_cast<DWORD>(h.biWidth));
    WriteLE32(p + 8, static_cast<DWORD>(h.biHeight));
    WriteLE16(p + 12, h.biPlanes);
    WriteLE16(p + 14, h.biBitCount);
    WriteLE32(p + 16, h.biCompression);
    WriteLE32(p + 20, h.biSizeImage);
    WriteLE32(p + 24, static_cast<DWORD>(h.biXPelsPerMeter));
    WriteLE32(p + 28, static_cast<DWORD>(h.biYPelsPerMeter));
    WriteLE32(p + 32, h.biClrUsed);
    WriteLE32(p + 36, h.biClrImportant);
}
