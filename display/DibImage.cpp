/*
 * Moves pictures between pixel memory and the BMP and GPS byte forms. The BMP and GPS loaders end
 * in TakeBmpImage, which checks the headers and length before Allocate sets up the memory that the
 * rows are copied into; for GPS data, CreateFromBmpImage first undoes the coding. Saving runs the
 * other way: BuildBmpImage lays out the bytes, and BuildGpsImage codes them and puts a GPS header
 * in front. A non-null m_pBits marks a picture that has pixels.
 */
#include "display/DibImage.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "archive/ByteStream.h"
#include "archive/Lzss.h"
#include "archive/Rle.h"
#include "display/BitfieldPixels.h"
#include "display/GpsFormat.h"
#include "platform/core/File.h"
#include "platform/gfx/SurfaceFormat.h"

namespace {

// Pictures larger than this (or than kMaxPixelBytes) are refused: no game picture comes near
// it, and it keeps sizes from forged headers inside int arithmetic.
constexpr int kMaxDimension = 16384;

int BytesPerPixelOf(int bits) { return (bits + 7) / 8; }
// Rows are padded to a multiple of 4 bytes, as BMP requires: 5 pixels of 24 bits take 15 bytes,
// and (15 + 3) / 4 * 4 gives 16.
long long StrideOf(long long width, int bits) { return ((BytesPerPixelOf(bits) * width + 3) / 4) * 4; }

// Masks are in the order red, green, blue. 24-bit pixels have a fixed byte order and no masks,
// hence the zeros.
void DefaultMasks(int bits, DWORD* m) {
    if (bits == 16) {
        m[0] = 0x7C00; m[1] = 0x03E0; m[2] = 0x001F;
    } else if (bits == 32) {
        m[0] = 0xFF0000; m[1] = 0xFF00; m[2] = 0xFF;
    } else {
        m[0] = m[1] = m[2] = 0;
    }
}

bool SupportedDepth(int bits) { return bits == 16 || bits == 24 || bits == 32; }

// Takes the modification time of the running program's own file; if stat fails the stamp is zero.
FILETIME ExecutableStamp() {
    struct stat st {};
    if (::stat("/proc/self/exe", &st) != 0) return FILETIME{};
    return FileTimeFromTimespec(st.st_mtim);
}

}  // namespace

CDibImage::CDibImage(const CDibImage& other) {
    // Create gives a 16-bit copy the default 5-5-5 masks, so a source with other masks has its
    // pixels converted by Blt instead of copied as bytes.
    if (!other.IsEmpty() && Create(other.GetWidth(), other.GetHeight(), other.GetBitCount())) CopyPixels(other);
}

CDibImage& CDibImage::operator=(const CDibImage& other) {
    // Create starts by freeing this picture, so without this test a self-assignment would destroy
    // its own source.
    if (this == &other) return *this;
    if (!other.IsEmpty() && Create(other.GetWidth(), other.GetHeight(), other.GetBitCount())) {
        CopyPixels(other);
    } else {
        Free();
    }
    return *this;
}

BOOL CDibImage::Allocate(const BITMAPINFOHEADER& bih, const DWORD* pMasks) {
    // All refusals come before the first member is written, so a refused header changes nothing
    // here. The dimension limit also bounds the arithmetic below: 16384 pixels of 32 bits make a
    // stride of 65536, and 16384 such rows make 2^30 bytes.
    if (bih.biWidth <= 0 || bih.biHeight <= 0 || bih.biWidth > kMaxDimension || bih.biHeight > kMaxDimension ||
        !SupportedDepth(bih.biBitCount))
        return FALSE;
    const long long stride = StrideOf(bih.biWidth, bih.biBitCount);
    const unsigned long long bytes = static_cast<unsigned long long>(stride) * static_cast<unsigned>(bih.biHeight);
    if (bytes > kMaxPixelBytes) return FALSE;
    m_bih = bih;
    m_bih.biSizeImage = static_cast<DWORD>(bytes);
    std::copy(pMasks, pMasks + 3, m_adwMask);
    m_pixels.assign(static_cast<size_t>(bytes), 0);
    // The pointer is taken after assign, which may move the storage. Anything that resizes
    // m_pixels must refresh it.
    m_pBits = m_pixels.data();
    m_nStride = static_cast<int>(stride);
    m_nBytesPerPixel = BytesPerPixelOf(bih.biBitCount);
    return TRUE;
}

BOOL CDibImage::Create(int nWidth, int nHeight, int nBitCount) {
    Free();
    BITMAPINFOHEADER bih;
    bih.biSize = kBITMAPINFOHEADERSize;
    bih.biWidth = nWidth;
    bih.biHeight = nHeight;
    bih.biPlanes = 1;
    bih.biBitCount = static_cast<WORD>(nBitCount);
    // 16 and 32 bits are marked BI_BITFIELDS so that BuildBmpImage writes the masks out with them;
    // 24 bits has none to write.
    bih.biCompression = nBitCount == 24 ? BI_RGB : BI_BITFIELDS;
    DWORD masks[3];
    DefaultMasks(nBitCount, masks);
    return Allocate(bih, masks);
}

void CDibImage::Free() {
    if (!m_pBits) return;
    // Swapping with an empty vector gives the memory back at once; clear() would keep the
    // capacity.
    std::vector<BYTE>().swap(m_pixels);
    m_pBits = nullptr;
    m_nOriginX = m_nOriginY = 0;
    m_ftStamp = FILETIME{};
}

BOOL CDibImage::CreateFromBmpImage(const BYTE* pData, DWORD dwStoredSize, DWORD dwUnpackedSize, BYTE byCoding) {
    Free();
    if (!pData || byCoding > GPS_RLE3_LZSS) return FALSE;

    std::vector<BYTE> decoded;
    const BYTE* image = pData;
    unsigned long long length = dwStoredSize;
    if (byCoding != GPS_RAW) {
        // The declared sizes are checked before any buffer is made from them. The unpacked limit
        // lies above kMaxPixelBytes because the unpacked data holds the BMP headers as well as the
        // pixels.
        if (dwStoredSize > static_cast<DWORD>(INT32_MAX) || dwUnpackedSize > kMaxPixelBytes + 1024 ||
            dwUnpackedSize > MaxGpsUnpackedSize(dwStoredSize, byCoding))
            return FALSE;
        decoded.assign(dwUnpackedSize, 0);
        ByteStream in(pData, static_cast<int>(dwStoredSize));
        ByteStream out(decoded.data(), static_cast<int>(dwUnpackedSize));
        if (byCoding == GPS_RLE3) {
            Rle3Decode(in, out);
        } else if (byCoding == GPS_LZSS) {
            LzssDecode(in, out);
        } else {
            // The LZSS step yields the RLE3 stream: at most one 4-byte record per 3 image bytes.
            std::vector<BYTE> rle((static_cast<size_t>(dwUnpackedSize) + 2) / 3 * 4);
            // For 100 unpacked bytes the buffer has (100 + 2) / 3 * 4 = 136 bytes.
            ByteStream mid(rle.data(), static_cast<int>(rle.size()));
            LzssDecode(in, mid);
            // The second step gets only the bytes that the first one produced, not the zeroed rest
            // of the buffer.
            ByteStream rleIn(rle.data(), mid.pos);
            Rle3Decode(rleIn, out);
        }
        image = decoded.data();
        // The length passed on is what the decoder wrote, not what the header declared, so a
        // stream that ends early fails the row check in TakeBmpImage instead of yielding blank
        // rows.
        length = static_cast<unsigned long long>(out.pos);
    }

    return TakeBmpImage(image, length, false);
}

BOOL CDibImage::TakeBmpImage(const BYTE* image, unsigned long long length, bool bHonourRowOffset) {
    // Covers the reads of both fixed headers, including the row offset at byte 10.
    if (length < static_cast<unsigned long long>(kBmpFileHeaderSize + kBITMAPINFOHEADERSize)) return FALSE;
    BITMAPINFOHEADER bih = ReadBITMAPINFOHEADER(image + kBmpFileHeaderSize);
    if (bih.biSize != static_cast<DWORD>(kBITMAPINFOHEADERSize) || bih.biWidth <= 0 || bih.biHeight <= 0 ||
        !SupportedDepth(bih.biBitCount))
        return FALSE;
    const bool bitfields = bih.biCompression == BI_BITFIELDS;
    if (!(bih.biCompression == BI_RGB || (bitfields && bih.biBitCount != 24))) return FALSE;
    unsigned long long rows = kBmpFileHeaderSize + kBITMAPINFOHEADERSize;
    DWORD masks[3];
    DefaultMasks(bih.biBitCount, masks);
    // Masks the DIB sections do not take are read through, into the depth's own masks.
    bool convert = false;
    if (bitfields) {
        // The masks follow the info header directly, so they need a length check of their own
        // before they are read.
        if (length < rows + kBmpMaskBytes) return FALSE;
        for (int i = 0; i < 3; ++i) masks[i] = ReadLE32(image + rows + 4 * i);
        rows += kBmpMaskBytes;
        convert = !FormatFromMasks(bih.biBitCount, masks[0], masks[1], masks[2], nullptr);
        if (convert && !AreReadableMasks(bih.biBitCount, masks)) return FALSE;
    }
    if (bHonourRowOffset) {
        const DWORD offset = ReadLE32(image + 10);
        // An offset smaller than the headers would make the rows overlap them; a larger one just
        // leaves a gap that is skipped.
        if (offset < rows) return FALSE;
        rows = offset;
    }
    // This has to come before the product below: with both dimensions near 2^31 it could wrap
    // around 64 bits and pass the length test.
    if (bih.biWidth > kMaxDimension || bih.biHeight > kMaxDimension) return FALSE;
    const unsigned long long need =
        static_cast<unsigned long long>(StrideOf(bih.biWidth, bih.biBitCount)) * static_cast<unsigned>(bih.biHeight);
    // Bytes after the last row are accepted; only a shortage is refused.
    if (rows + need > length) return FALSE;
    if (!Allocate(bih, masks)) return FALSE;
    std::memcpy(m_pBits, image + rows, static_cast<size_t>(need));
    if (convert) {
        // 5-6-5 holds every 16-bit layout of 5- and 6-bit channels without loss.
        static constexpr DWORD k565[3] = {0xF800, 0x07E0, 0x001F};
        // From here masks describes the rows as read and m_adwMask the layout they are converted
        // to. Both are passed to the conversion, so m_adwMask must be replaced first.
        if (bih.biBitCount == 16) std::copy(k565, k565 + 3, m_adwMask);
        else DefaultMasks(bih.biBitCount, m_adwMask);
        ConvertBitfieldRows(m_pBits, m_nStride, bih.biWidth, bih.biHeight, bih.biBitCount, masks, m_adwMask);
    }
    return TRUE;
}

void CDibImage::LoadGps(const BYTE* pData, int nSize, BOOL bHeaderOnly) {
    Free();
    // Free keeps the last size, so the header is cleared here; data that does not parse then
    // leaves a size of 0 x 0.
    m_bih = BITMAPINFOHEADER{};
    GpsHeader h;
    if (nSize <= 0 || !ParseGpsHeader(pData, static_cast<size_t>(nSize), h)) return;
    m_ftStamp = h.ftStamp;
    m_nOriginX = h.nOriginX;
    m_nOriginY = h.nOriginY;
    // This size serves the header-only read. In a full read Allocate replaces it with the one in
    // the BMP header.
    m_bih.biWidth = h.nWidth;
    m_bih.biHeight = h.nHeight;
    if (bHeaderOnly) return;
    const size_t payload = static_cast<size_t>(nSize) - kGpsHeaderSize;
    if (h.dwStoredSize > payload ||
        !CreateFromBmpImage(pData + kGpsHeaderSize, h.dwStoredSize, h.dwUnpackedSize, h.byCoding)) {
        // The size, origin and stamp were already set above, so a failed payload has to take them
        // back.
        m_bih = BITMAPINFOHEADER{};
        m_nOriginX = m_nOriginY = 0;
        m_ftStamp = FILETIME{};
        return;
    }
    m_ftStamp = h.ftStamp;
    m_nOriginX = h.nOriginX;
    m_nOriginY = h.nOriginY;
}

void CDibImage::LoadGpsFile(const char* pszFileName, BOOL bHeaderOnly) {
    Free();
    CFile file(pszFileName, CFile::modeRead | CFile::typeBinary);
    const long long length = file.GetLength();
    // Tested before the buffer is made, so an oversized file costs no memory.
    if (length > static_cast<long long>(kMaxPixelBytes) * 2) return;
    // A header-only read loads at most kGpsHeaderSize bytes, however long the file is.
    std::vector<BYTE> data(static_cast<size_t>(bHeaderOnly ? std::min<long long>(length, kGpsHeaderSize) : length));
    UINT got = data.empty() ? 0 : file.Read(data.data(), static_cast<UINT>(data.size()));
    file.Close();
    // Passes the count actually read, so a short read is judged by its real length. An empty file
    // gives 0, which LoadGps refuses before it touches the pointer.
    LoadGps(data.data(), static_cast<int>(got), bHeaderOnly);
}

BOOL CDibImage::LoadBmp(const char* pszFileName) {
    Free();
    std::vector<BYTE> data;
    // File errors become FALSE here, whereas LoadGpsFile lets them reach its caller.
    try {
        CFile file;
        if (!file.Open(pszFileName, CFile::modeRead | CFile::typeBinary)) return FALSE;
        const long long length = file.GetLength();
        if (length > static_cast<long long>(kMaxPixelBytes) * 2) return FALSE;
        data.resize(static_cast<size_t>(length));
        if (!data.empty()) data.resize(file.Read(data.data(), static_cast<UINT>(data.size())));
        file.Close();
    } catch (const CFileException&) {
        return FALSE;
    }
    return LoadBmpImage(data.data(), data.size());
}

BOOL CDibImage::LoadBmpImage(const BYTE* pData, size_t nSize) {
    Free();
    // The signature is tested only on this path; CreateFromBmpImage hands its payload to
    // TakeBmpImage without looking at it. The size test comes first because an empty buffer may
    // have a null pointer.
    if (nSize < 2 || pData[0] != 'B' || pData[1] != 'M') return FALSE;
    return TakeBmpImage(pData, nSize, true);
}

std::vector<BYTE> CDibImage::BuildBmpImage() const {
    if (IsEmpty()) return {};
    const bool bitfields = m_bih.biCompression == BI_BITFIELDS;
    // The rows start at 54, or at 66 when the three 4-byte masks stand between the headers and the
    // rows.
    const DWORD offset = kBmpFileHeaderSize + kBITMAPINFOHEADERSize + (bitfields ? kBmpMaskBytes : 0);
    const DWORD rows = static_cast<DWORD>(m_nStride) * static_cast<DWORD>(GetHeight());
    std::vector<BYTE> out(offset + rows);
    out[0] = 'B';
    out[1] = 'M';
    // The reserved bytes 6 to 9 are not written; they are zero because the vector starts zeroed.
    WriteLE32(&out[2], offset + rows);
    WriteLE32(&out[10], offset);
    WriteBITMAPINFOHEADER(&out[kBmpFileHeaderSize], m_bih);
    if (bitfields)
        for (int i = 0; i < 3; ++i) WriteLE32(&out[kBmpFileHeaderSize + kBITMAPINFOHEADERSize + 4 * i], m_adwMask[i]);
    // Memory already has the file's row order and padding, so a single copy does it.
    std::memcpy(&out[offset], m_pBits, rows);
    return out;
}

namespace {
BOOL WriteWholeFile(const char* pszFileName, const std::vector<BYTE>& bytes) {
    try {
        CFile file;
        if (!file.Open(pszFileName, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return FALSE;
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        // Closed inside the try block so that an error raised on closing also gives FALSE.
        file.Close();
    } catch (const CFileException&) {
        return FALSE;
    }
    return TRUE;
}
}  // namespace

BOOL CDibImage::SaveBmp(const char* pszFileName) const {
    std::vector<BYTE> bmp = BuildBmpImage();
    if (bmp.empty()) return FALSE;
    return WriteWholeFile(pszFileName, bmp);
}

std::vector<BYTE> CDibImage::BuildGpsImage(int* pCoding, const FILETIME& ftStamp) const {
    // The coding stays -1 until the whole file is built, so every early return reports failure.
    if (pCoding) *pCoding = -1;
    std::vector<BYTE> image = BuildBmpImage();
    if (image.empty()) return {};
    const unsigned t = static_cast<unsigned>(image.size());

    // RLE3 codes whole pixels only: the last partial one is padded so that no byte is lost.
    std::vector<BYTE> padded(image);
    // 70 bytes become (70 + 2) / 3 * 3 = 72. The header still records t, the unpadded size.
    padded.resize((padded.size() + 2) / 3 * 3, 0);
    std::vector<BYTE> rle(static_cast<size_t>(t) * 10);
    ByteStream rleIn(padded.data(), static_cast<int>(padded.size()));
    ByteStream rleOut(rle.data(), static_cast<int>(rle.size()));
    const unsigned h = Rle3Encode(rleIn, rleOut);

    std::vector<BYTE> rleLzss(static_cast<size_t>(h) * 2);
    ByteStream rlIn(rle.data(), static_cast<int>(h));
    ByteStream rlOut(rleLzss.data(), static_cast<int>(rleLzss.size()));
    const unsigned l = h ? LzssEncode(rlIn, rlOut) : 0;

    std::vector<BYTE> lzss(static_cast<size_t>(t) * 2);
    ByteStream lzIn(image.data(), static_cast<int>(t));
    ByteStream lzOut(lzss.data(), static_cast<int>(lzss.size()));
    const unsigned o = LzssEncode(lzIn, lzOut);
    // An encoder that returns 0 fails the whole build, even though the raw form would be at hand.
    if (h == 0 || l == 0 || o == 0) return {};

    // The sizes go in as raw, RLE3, LZSS, then RLE3 followed by LZSS; note that o comes before l.
    const GpsCompression coding = ChooseGpsCoding(t, h, o, l);
    const std::vector<BYTE>* chosen = &image;
    unsigned stored = t;
    if (coding == GPS_RLE3) { chosen = &rle; stored = h; }
    if (coding == GPS_LZSS) { chosen = &lzss; stored = o; }
    if (coding == GPS_RLE3_LZSS) { chosen = &rleLzss; stored = l; }

    GpsHeader hdr;
    hdr.ftStamp = ftStamp;
    hdr.byCoding = coding;
    hdr.dwUnpackedSize = t;
    hdr.dwStoredSize = stored;
    hdr.nWidth = GetWidth();
    hdr.nHeight = GetHeight();
    hdr.nOriginX = m_nOriginX;
    hdr.nOriginY = m_nOriginY;
    std::vector<BYTE> out(kGpsHeaderSize + static_cast<size_t>(stored));
    WriteGpsHeader(out.data(), hdr);
    // The work buffers are larger than their contents, so the copy uses the stored size and not
    // chosen->size().
    std::memcpy(out.data() + kGpsHeaderSize, chosen->data(), stored);
    if (pCoding) *pCoding = coding;
    return out;
}

std::vector<BYTE> CDibImage::BuildGpsFile(int* pCoding) const { return BuildGpsImage(pCoding, ExecutableStamp()); }

int CDibImage::SaveGps(const char* pszFileName) const {
    int coding = -1;
    std::vector<BYTE> gps = BuildGpsFile(&coding);
    // A failed write also gives -1, although a coding had been chosen by then.
    if (gps.empty() || !WriteWholeFile(pszFileName, gps)) return -1;
    return coding;
}
