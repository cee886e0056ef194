#pragma once
// One picture in memory, bottom-up rows of 16, 24 or 32 bits per pixel, and the GPS and BMP
// readers and writers. Row y counted from the top lies at GetBits() + (height - 1 - y) * stride.
// 24 bits: B, G, R. 32 bits: B, G, R and a byte nothing reads, masks 0xFF0000/0xFF00/0xFF.
// 16 bits: 5-5-5 by default (masks 0x7C00/0x03E0/0x001F) or the masks a file declares.
#include <vector>

#include "display/BmpFormat.h"
#include "platform/core/FileTime.h"
#include "platform/core/Types.h"

class CDibImage {
public:
    CDibImage() = default;
    ~CDibImage() { Free(); }
    // A copy has the source's size, depth and pixels; its origin and stamp are zero.
    CDibImage(const CDibImage& other);
    CDibImage& operator=(const CDibImage& other);

    // An empty (black) picture of 16, 24 or 32 bits per pixel; FALSE for other depths or sizes.
    BOOL Create(int nWidth, int nHeight, int nBitCount);
    // Drops the pixels and zeroes the origin and stamp; the header keeps the last size.
    void Free();

    // Decodes a GPS payload and takes the BMP file image in it. FALSE, leaving the picture empty,
    // for an unknown coding or a BMP image that is malformed or shorter than its rows.
    BOOL CreateFromBmpImage(const BYTE* pData, DWORD dwStoredSize, DWORD dwUnpackedSize, BYTE byCoding);

    // Reads GPS data in memory. The picture stays empty when the data is not a well-formed GPS
    // image (an empty buffer included). A header-only read needs the first 41 bytes and sets
    // size and origin without pixels.
    void LoadGps(const BYTE* pData, int nSize, BOOL bHeaderOnly = FALSE);
    // Reads a GPS file; a file that cannot be opened or read throws CFileException.
    void LoadGpsFile(const char* pszFileName, BOOL bHeaderOnly = FALSE);

    BOOL LoadBmp(const char* pszFileName);
    // The same for a BMP file's bytes in memory.
    BOOL LoadBmpImage(const BYTE* pData, size_t nSize);
    BOOL SaveBmp(const char* pszFileName) const;
    // Reads a PNG file into a 24-bit picture (alpha dropped) or, with bRetainAlpha, a 32-bit one
    // with the alpha in each pixel's fourth byte. nSkip bytes (the 8-byte signature) are skipped
    // unexamined and libpng is told that 8 were read. Palette, grey and 16-bit images are
    // expanded to 8-bit RGB; grey with alpha, and any image with a tRNS chunk, are refused, as is
    // an image without alpha when alpha is asked for. FALSE on any failure; a failure after the
    // picture was made leaves it made and partly filled.
    BOOL LoadPng(const char* pszFileName, int nSkip, BOOL bRetainAlpha);
    // Writes a 24-bit picture as an 8-bit RGB PNG (every row Sub-filtered, zlib level 9). Other
    // depths are refused before the file is touched.
    BOOL SavePng(const char* pszFileName) const;
    // The coding stored (0..3), or -1 when nothing could be written.
    int SaveGps(const char* pszFileName) const;

    // The BMP file image as SaveBmp writes it.
    std::vector<BYTE> BuildBmpImage() const;
    // The complete GPS file as SaveGps writes it (empty on failure); *pCoding gets the coding.
    std::vector<BYTE> BuildGpsImage(int* pCoding, const FILETIME& ftStamp) const;
    // The same, stamped as SaveGps stamps it (with the program's time).
    std::vector<BYTE> BuildGpsFile(int* pCoding) const;

    // Copies the whole source to (0, 0); a rectangle copy; pixels of another depth are converted.
    // Both clip to the two pictures.
    void CopyPixels(const CDibImage& src);
    void Blt(const CDibImage& src, int x, int y, int nWidth, int nHeight, int xSrc, int ySrc);
    void FillRect(const RECT& rc, COLORREF cr);
    // Copies a rectangle of the image to (x, y) of a device context (through a CDibDC).
    BOOL BltToDC(HDC hdc, int x, int y, int nWidth, int nHeight, int xSrc, int ySrc) const;

    // One pixel as a colour, x and y from the top left; 0 outside the picture.
    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF cr);

    // Colour-keyed copy: this picture's pixels stay where the source pixel is the key colour.
    void ColorKeyBlt(const CDibImage& src, int x, int y, int nWidth, int nHeight, int xSrc, int ySrc,
                     COLORREF crKey);
    // this := source * level / 256 per channel (level 0..256).
    void ScaleColors(const CDibImage& src, int nLevel);
    // this := a + (b - a) * level / 256 per channel: truncated toward zero (CrossFade), or floored
    // with every byte of a 24/32-bit pixel mixed and fixed 5-5-5 channels at 16 bits (CrossFadeMMX).
    // Both blend every pixel of a row, the tail past the last whole 8-byte unit included, so an odd
    // width leaves no unfaded column.
    void CrossFade(const CDibImage& a, const CDibImage& b, int nLevel);
    void CrossFadeMMX(const CDibImage& a, const CDibImage& b, int nLevel);
    // The region of every pixel that is not the key colour, built from runs of such pixels or
    // as the whole picture less the runs of key pixels; the caller owns it.
    HRGN CreateRgnFromRuns(COLORREF crKey) const;
    HRGN CreateRgnByExclusion(COLORREF crKey) const;
    // Whether the pixel at (x, y) from the top is the key colour (16 bits: its 5-5-5 form).
    bool IsKeyPixel(int x, int y, COLORREF crKey) const;

    bool IsEmpty() const { return m_pBits == nullptr; }
    int GetWidth() const { return m_bih.biWidth; }
    int GetHeight() const { return m_bih.biHeight; }
    int GetBitCount() const { return m_bih.biBitCount; }
    int GetStride() const { return m_nStride; }
    int GetBytesPerPixel() const { return m_nBytesPerPixel; }
    BYTE* GetBits() { return m_pBits; }
    const BYTE* GetBits() const { return m_pBits; }
    // Row y counted from the top.
    BYTE* RowFromTop(int y) { return m_pBits + static_cast<std::ptrdiff_t>(GetHeight() - 1 - y) * m_nStride; }
    const BYTE* RowFromTop(int y) const {
        return m_pBits + static_cast<std::ptrdiff_t>(GetHeight() - 1 - y) * m_nStride;
    }
    const BITMAPINFOHEADER& GetInfoHeader() const { return m_bih; }
    const DWORD* GetMasks() const { return m_adwMask; }
    const FILETIME& GetStamp() const { return m_ftStamp; }

    LONG m_nOriginX = 0;
    LONG m_nOriginY = 0;

private:
    // Takes the header and masks and makes zeroed pixel memory for them.
    BOOL Allocate(const BITMAPINFOHEADER& bih, const DWORD* pMasks);
    // Takes a BMP file image of length bytes. GPS payloads place the rows right after the
    // headers; BMP files may place them at the file header's row offset.
    BOOL TakeBmpImage(const BYTE* image, unsigned long long length, bool bHonourRowOffset);
    bool InsideImage(int x, int y) const { return x >= 0 && y >= 0 && x < GetWidth() && y < GetHeight(); }

    FILETIME m_ftStamp;
    BITMAPINFOHEADER m_bih;
    DWORD m_adwMask[3] = {0, 0, 0};
    std::vector<BYTE> m_pixels;
    BYTE* m_pBits = nullptr;
    int m_nStride = 0;
    int m_nBytesPerPixel = 0;
};
