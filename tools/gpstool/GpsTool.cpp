/*
 * Converts pictures between PNG or BMP files and GPS images, with a CDibImage as the form in
 * between. Encoding reads the source, copies it to the wanted depth, sets the origin on that copy
 * and then builds the GPS bytes; decoding loads the GPS bytes and writes a PNG. The two directions
 * are tied by the chunks WritePng inserts and FindKept reads back, so a change to one side needs
 * the same change on the other. Failures come back as false or -1 with the reason in *pError, and
 * the output file is written as the last step that can fail.
 */
#include "tools/gpstool/GpsTool.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "display/BmpFormat.h"
#include "tools/gpstool/PngPixels.h"
#include "tools/support/ToolFiles.h"

namespace {

constexpr BYTE kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Written by WritePng and compared whole by FindKept. With another keyword here, PNGs written
// earlier would lose their depth and encode at 24 bits unless told otherwise.
constexpr char kDepthKeyword[] = "GPS depth";
// Red, green and blue masks, in the order ToDepth writes them into a BMP and DepthText compares
// them.
constexpr DWORD k565[3] = {0xF800, 0x07E0, 0x001F};

struct DepthName {
    GpsDepth depth;
    const char* text;
};
// These texts are stored inside PNGs: DepthText writes them and DepthFromText needs an exact
// match. EncodeGps spells out the same four in its error message, so a new entry belongs there
// too.
constexpr DepthName kDepthNames[] = {
    {{16, false}, "16"}, {{16, true}, "16 5-6-5"}, {{24, false}, "24"}, {{32, false}, "32"}};

// What a PNG keeps of the GPS picture it was decoded from.
struct PngKept {
    // Empty when the PNG has no usable oFFs; an origin of 0, 0 that was really stored is a value,
    // not empty.
    std::optional<POINT> origin;
    // The raw text, not yet checked: EncodeGps parses it, and does so only when no depth option
    // overrides it.
    std::optional<std::string> depth;
};

// Only s is folded to lower case, so the suffix must be given in lower case. The cast to unsigned
// char keeps bytes above 127 within the range tolower accepts.
bool EndsWithNoCase(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

// Each byte is widened before its shift: as a plain int, a first byte of 0x80 or more would be
// shifted into the sign bit.
DWORD ReadBE32(const BYTE* p) {
    return static_cast<DWORD>(p[0]) << 24 | static_cast<DWORD>(p[1]) << 16 | static_cast<DWORD>(p[2]) << 8 | p[3];
}

void AppendBE32(std::vector<BYTE>& out, DWORD v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<BYTE>(v >> shift));
}

// Over the chunk's type and data; PNG lengths stay below 2^31, inside zlib's uInt.
DWORD ChunkCrc(const BYTE* typeAndData, size_t n) {
    return static_cast<DWORD>(crc32(crc32(0L, Z_NULL, 0), typeAndData, static_cast<uInt>(n)));
}

// The length field counts the data alone, while the CRC covers type and data, so start is taken
// after the length is written. Nine bytes of data make a chunk of 4 + 4 + 9 + 4 = 21 bytes.
void AppendChunk(std::vector<BYTE>& out, const char* type, const std::vector<BYTE>& data) {
    AppendBE32(out, static_cast<DWORD>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    AppendBE32(out, ChunkCrc(&out[start], out.size() - start));
}

// Walks the chunks as far as they lie whole inside the file. One whose CRC fails is passed over,
// as libpng passes over a damaged ancillary chunk; an oFFs counts only before the pixels, as the
// PNG rules place it.
PngKept FindKept(const std::vector<BYTE>& file) {
    PngKept kept;
    if (file.size() < sizeof(kPngSignature) || !std::equal(kPngSignature, kPngSignature + 8, file.begin()))
        return kept;
    bool seenOffs = false, seenPixels = false;
    // Twelve bytes is the smallest chunk: length, type and CRC around no data. The length check
    // below keeps at from passing the file's end, so this unsigned subtraction cannot wrap.
    for (size_t at = sizeof(kPngSignature); file.size() - at >= 12;) {
        const DWORD length = ReadBE32(&file[at]);
        // The length is compared with what is left, not added to at, so a huge value cannot
        // overflow. With 30 bytes left a chunk may hold at most 18 bytes of data.
        if (length > 0x7FFFFFFFu || length > file.size() - at - 12) break;
        const BYTE* type = &file[at + 4];
        const BYTE* data = type + 4;
        const bool whole = ReadBE32(data + length) == ChunkCrc(type, length + 4);
        // Moved on before the CRC result is used, so that the continue goes to the next chunk and
        // does not meet the same one again. type and data still point into the current one.
        at += 12 + static_cast<size_t>(length);
        if (!whole) continue;
        if (std::memcmp(type, "IEND", 4) == 0) break;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            seenPixels = true;
        } else if (std::memcmp(type, "oFFs", 4) == 0 && length == 9 && !seenPixels && !seenOffs) {
            // Set whatever the unit is: after a first oFFs in micrometres, a second one in pixels
            // is still ignored.
            seenOffs = true;
            // Unit 1 is micrometres, a print position rather than an origin.
            if (data[8] == 0)
                kept.origin = POINT{static_cast<LONG>(ReadBE32(data)), static_cast<LONG>(ReadBE32(data + 4))};
        } else if (std::memcmp(type, "tEXt", 4) == 0 && !kept.depth) {
            const BYTE* end = data + length;
            // A tEXt chunk is keyword, zero byte, text. One without the zero byte or with another
            // keyword leaves depth empty, so the search goes on, past the pixels too; the first
            // match wins.
            const BYTE* nul = std::find(data, end, BYTE{0});
            if (nul != end && std::string(data, nul) == kDepthKeyword) kept.depth.emplace(nul + 1, end);
        }
    }
    return kept;
}

// Both 16-bit layouts have the same bit count, so the masks tell them apart.
const char* DepthText(const CDibImage& image) {
    const bool is565 = image.GetBitCount() == 16 && std::equal(k565, k565 + 3, image.GetMasks());
    for (const DepthName& name : kDepthNames)
        if (name.depth.nBits == image.GetBitCount() && name.depth.b565 == is565) return name.text;
    return "";
}

bool DepthFromText(const std::string& text, GpsDepth& depth) {
    for (const DepthName& name : kDepthNames) {
        if (text == name.text) {
            depth = name.depth;
            return true;
        }
    }
    return false;
}

// The picture at the depth its file gives (a PNG's is 24 bits), and what a PNG keeps.
bool ReadSource(const std::string& path, CDibImage& picture, PngKept* pKept, unsigned long long* pNotOpaque,
                std::string* pError) {
    std::vector<BYTE> file;
    if (!ReadInputFile(path, file, pError)) return false;
    // The name alone decides: anything not ending in ".bmp" is read as a PNG. A BMP leaves *pKept
    // and *pNotOpaque as they were, so a caller must set them beforehand, as EncodeGps does.
    if (EndsWithNoCase(path, ".bmp")) {
        if (picture.LoadBmpImage(file.data(), file.size())) return true;
        *pError = path + ": not a 16, 24 or 32-bit BMP file";
        return false;
    }
    if (!ReadPngPixels(file, picture, pNotOpaque, pError)) {
        *pError = path + ": " + *pError;
        return false;
    }
    if (pKept) *pKept = FindKept(file);
    return true;
}

bool ToDepth(const CDibImage& picture, const GpsDepth& depth, CDibImage& out) {
    if (depth.b565) {
        // Create makes 16-bit pictures 5-5-5 only; a BMP image declaring 5-6-5 is taken as it is.
        CDibImage blank;
        if (!blank.Create(picture.GetWidth(), picture.GetHeight(), 16)) return false;
        std::vector<BYTE> bmp = blank.BuildBmpImage();
        // The masks stand right behind the two headers as little-endian DWORDs: red at +0, green
        // at +4, blue at +8.
        for (int i = 0; i < 3; ++i) WriteLE32(&bmp[kBmpFileHeaderSize + kBITMAPINFOHEADERSize + 4 * i], k565[i]);
        if (!out.LoadBmpImage(bmp.data(), bmp.size())) return false;
    } else if (!out.Create(picture.GetWidth(), picture.GetHeight(), depth.nBits)) {
        return false;
    }
    // Both branches leave out as a new picture of the right size and depth; the pixels go in here,
    // in one place.
    out.CopyPixels(picture);
    return true;
}

}  // namespace

bool ReadPicture(const std::string& path, int nBits, CDibImage& out, std::string* pError) {
    CDibImage picture;
    // With null for both extras, the origin and depth a PNG keeps have no effect here, and pixels
    // that are not opaque go unreported.
    if (!ReadSource(path, picture, nullptr, nullptr, pError)) return false;
    if (!ToDepth(picture, GpsDepth{nBits, false}, out)) {
        *pError = path + ": unsupported bit count";
        return false;
    }
    return true;
}

bool WritePng(const CDibImage& image, const std::string& path, std::string* pError) {
    CDibImage rgb;
    if (!rgb.Create(image.GetWidth(), image.GetHeight(), 24)) {
        *pError = path + ": empty picture";
        return false;
    }
    rgb.CopyPixels(image);
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(rgb.GetWidth());
    png.height = static_cast<png_uint_32>(rgb.GetHeight());
    png.format = PNG_FORMAT_BGR;
    // Made in memory first: the file itself is written as every tool writes its output.
    png_alloc_size_t size = 0;
    std::vector<BYTE> file;
    // The call without a buffer only measures: it sets size for the real call below. The negative
    // stride tells libpng that the rows lie bottom to top, as in a DIB.
    if (png_image_write_to_memory(&png, nullptr, &size, 0, rgb.GetBits(), -rgb.GetStride(), nullptr)) {
        file.resize(size);
        if (!png_image_write_to_memory(&png, file.data(), &size, 0, rgb.GetBits(), -rgb.GetStride(), nullptr))
            file.clear();
    }
    // libpng's simple writer takes no chunks of ours: they go right after IHDR, before the pixels.
    constexpr size_t kAfterHeader = sizeof(kPngSignature) + 12 + 13;
    // Either failed call leaves file empty, so this one test covers both. The offset is 8 bytes of
    // signature, 12 of chunk framing and 13 of IHDR data, 33 in all; the type of the first chunk
    // stands at byte 12.
    if (file.empty() || size < kAfterHeader || std::memcmp(&file[12], "IHDR", 4) != 0) {
        *pError = path + ": cannot encode the PNG: " + png.message;
        return false;
    }
    // Must come before the insertion, because size counts libpng's bytes without the two added
    // chunks.
    file.resize(size);
    std::vector<BYTE> offs;
    // Origin and depth come from image, not from the 24-bit copy. The cast keeps negative origins:
    // -5 is stored as 0xFFFFFFFB, and FindKept's cast to LONG gives -5 again.
    AppendBE32(offs, static_cast<DWORD>(image.m_nOriginX));
    AppendBE32(offs, static_cast<DWORD>(image.m_nOriginY));
    offs.push_back(0);  // in pixels
    // The zero is added as a char; as the string literal "\0" it would add nothing, and FindKept
    // would find no end to the keyword.
    const std::string depth = std::string(kDepthKeyword) + '\0' + DepthText(image);
    std::vector<BYTE> kept;
    AppendChunk(kept, "oFFs", offs);
    AppendChunk(kept, "tEXt", std::vector<BYTE>(depth.begin(), depth.end()));
    file.insert(file.begin() + kAfterHeader, kept.begin(), kept.end());
    return WriteOutputFile(path, file, pError);
}

int EncodeGps(const std::string& input, const std::string& output, const GpsEncodeOptions& options,
              std::string* pWarning, std::string* pError) {
    pWarning->clear();
    if (!OutputIsNotAnInput(output, {input}, pError)) return -1;
    CDibImage source;
    PngKept kept;
    unsigned long long notOpaque = 0;
    if (!ReadSource(input, source, &kept, &notOpaque, pError)) return -1;
    GpsDepth depth;
    // A depth option wins before the kept text is looked at, so a PNG with an unknown depth text
    // can still be encoded by giving the depth.
    if (options.depth) {
        depth = *options.depth;
    } else if (kept.depth && !DepthFromText(*kept.depth, depth)) {
        *pError = input + ": its \"" + kDepthKeyword + "\" text \"" + *kept.depth +
                  "\" is none of \"16\", \"16 5-6-5\", \"24\", \"32\"";
        return -1;
    }
    CDibImage picture;
    if (!ToDepth(source, depth, picture)) {
        *pError = input + ": unsupported bit count";
        return -1;
    }
    // Chosen apart from the depth: an origin option can go with a kept depth, or the other way
    // round.
    const POINT origin = options.origin ? *options.origin : kept.origin.value_or(POINT{});
    picture.m_nOriginX = origin.x;
    picture.m_nOriginY = origin.y;
    int coding = -1;
    const std::vector<BYTE> gps = picture.BuildGpsFile(&coding);
    if (gps.empty()) {
        *pError = input + ": the picture cannot be encoded";
        return -1;
    }
    if (!WriteOutputFile(output, gps, pError)) return -1;
    // Set after the file is written, so a failed run leaves *pWarning empty.
    if (notOpaque > 0)
        *pWarning = input + ": " + std::to_string(notOpaque) +
                    (notOpaque == 1 ? " pixel is not opaque: it was mixed onto black"
                                    : " pixels are not opaque: they were mixed onto black");
    return coding;
}

bool DecodeGps(const std::string& input, const std::string& output, std::string* pError) {
    if (!OutputIsNotAnInput(output, {input}, pError)) return false;
    std::vector<BYTE> file;
    if (!ReadInputFile(input, file, pError)) return false;
    CDibImage picture;
    // LoadGps takes an int length, so a larger file is not passed to it; the picture then stays
    // empty and gets the same message as a file that does not load.
    if (file.size() <= static_cast<size_t>(INT32_MAX)) picture.LoadGps(file.data(), static_cast<int>(file.size()));
    if (picture.IsEmpty()) {
        *pError = input + ": not a GPS image";
        return false;
    }
    return WritePng(picture, output, pError);
}

// The painter is called once for each pixel, row by row from y = 0 and left to right, so one that
// keeps state can rely on that order.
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
