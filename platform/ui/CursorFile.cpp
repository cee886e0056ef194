/*
 * Turns the bytes of a cursor, icon or animated cursor into frames of 32-bit pixels and a list of
 * timed steps. The entry point goes by the leading tags: an animated file has its chunks walked,
 * and its icon chunks go to the same directory parser that a still file reaches directly. That
 * parser picks one picture and decodes it as PNG or DIB. Nested blocks get a reader of their own,
 * so offsets in them start at zero and range checks stop at the block's end.
 */
#include "platform/ui/CursorFile.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "platform/core/ByteOrder.h"

namespace {

constexpr int kMaxSide = 256;
constexpr size_t kMaxFrames = 1024;

class Reader {
public:
    Reader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
    // Subtracts instead of adding, so a huge offset or count cannot wrap: with size 100, offset 90
    // and count 20 it tests 20 <= 10 and fails. The accessors below check nothing, so a range has
    // to pass here before it is read.
    bool Has(size_t offset, size_t count) const { return offset <= m_size && count <= m_size - offset; }
    DWORD U32(size_t at) const { return ReadLE32(m_data + at); }
    WORD U16(size_t at) const { return ReadLE16(m_data + at); }
    BYTE U8(size_t at) const { return m_data[at]; }
    const BYTE* At(size_t at) const { return m_data + at; }
    size_t Size() const { return m_size; }

private:
    const BYTE* m_data;
    size_t m_size;
};

std::optional<CursorFrame> DecodePng(const BYTE* data, size_t size) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return std::nullopt;
    // Only the PNG header has been read so far, so the size limit applies before pixel memory is
    // set aside. Leaving here skips the finishing read, hence the explicit free.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
    CursorFrame f;
    f.width = static_cast<int>(image.width);
    f.height = static_cast<int>(image.height);
    f.argb.resize(static_cast<size_t>(f.width) * f.height);
    // A row stride of 0 asks for tightly packed rows, which is how argb is laid out.
    if (!png_image_finish_read(&image, nullptr, f.argb.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return f;
}

// A DIB as icons store it: the header, a palette for 8 bits and fewer, the colour rows, then
// the 1-bit AND mask; both bottom-up, the header's height counting both.
std::optional<CursorFrame> DecodeDib(const Reader& r) {
    if (!r.Has(0, 40)) return std::nullopt;
    const DWORD headerSize = r.U32(0);
    const auto width = static_cast<std::int32_t>(r.U32(4));
    const auto doubled = static_cast<std::int32_t>(r.U32(8));
    const WORD bpp = r.U16(14);
    const DWORD compression = r.U32(16);
    const DWORD colorsUsed = r.U32(32);
    if (headerSize < 40 || headerSize > r.Size() || compression != 0) return std::nullopt;
    // The stored height covers colour rows and mask, so it must be even: a picture 32 high says
    // 64. The side limit also keeps the size arithmetic below small.
    if (width <= 0 || width > kMaxSide || doubled <= 0 || doubled % 2 || doubled / 2 > kMaxSide) return std::nullopt;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return std::nullopt;
    const int height = doubled / 2;
    size_t paletteCount = 0;
    if (bpp <= 8) {
        // A count of zero means the full palette, such as 16 entries at 4 bits.
        paletteCount = colorsUsed ? colorsUsed : (1u << bpp);
        if (paletteCount > (1u << bpp)) return std::nullopt;
    }
    const size_t palette = headerSize;
    const size_t colorRows = palette + paletteCount * 4;
    // Rows are padded to 32 bits: 10 pixels at 24 bits need 30 bytes and take (240 + 31) / 32 * 4
    // = 32.
    const size_t colorStride = (static_cast<size_t>(width) * bpp + 31) / 32 * 4;
    const size_t maskRows = colorRows + colorStride * height;
    const size_t maskStride = (static_cast<size_t>(width) + 31) / 32 * 4;
    // This covers the palette too, as it lies wholly before the colour rows.
    if (!r.Has(colorRows, colorStride * height)) return std::nullopt;
    const bool hasMask = r.Has(maskRows, maskStride * height);
    // Only a 32-bit picture can do without a mask, since it may carry alpha.
    if (!hasMask && bpp != 32) return std::nullopt;

    CursorFrame f;
    f.width = width;
    f.height = height;
    f.argb.resize(static_cast<size_t>(width) * height);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        const size_t row = colorRows + colorStride * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t px = 0;
            if (bpp == 32) {
                px = r.U32(row + x * 4);
                anyAlpha |= (px >> 24) != 0;
            } else if (bpp == 24) {
                const size_t p = row + x * 3;
                px = r.U8(p) | (r.U8(p + 1) << 8) | (r.U8(p + 2) << 16);
            } else {
                const size_t bit = static_cast<size_t>(x) * bpp;
                const BYTE b = r.U8(row + bit / 8);
                // The leftmost pixel sits in the high bits. At 4 bits, x = 1 gives bit = 4 and a
                // shift of 8 - 4 - 4 = 0, the low half of the byte. An index past a short palette
                // stays black.
                const size_t index = (b >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                if (index < paletteCount) px = r.U32(palette + index * 4) & 0xFFFFFF;
            }
            f.argb[static_cast<size_t>(y) * width + x] = px;
        }
    }
    // One non-zero alpha value anywhere makes a 32-bit picture keep its own alpha, and the mask is
    // ignored. If all are zero it is handled like the other depths, or it would be wholly
    // invisible.
    if (bpp != 32 || !anyAlpha) {
        // Without alpha the AND mask decides: a set bit is transparent.
        for (int y = 0; y < height; ++y) {
            const size_t row = maskRows + maskStride * static_cast<size_t>(height - 1 - y);
            for (int x = 0; x < width; ++x) {
                const bool clear = hasMask && ((r.U8(row + x / 8) >> (7 - x % 8)) & 1);
                auto& px = f.argb[static_cast<size_t>(y) * width + x];
                px = clear ? 0 : (px | 0xFF000000u);
            }
        }
    }
    return f;
}

// An icon directory (type 2 for cursors, 1 for icons): the entry nearest 32 pixels wide.
std::optional<CursorFrame> ParseIconDirectory(const Reader& r) {
    if (!r.Has(0, 6) || r.U16(0) != 0 || (r.U16(2) != 1 && r.U16(2) != 2)) return std::nullopt;
    const bool cursor = r.U16(2) == 2;
    const WORD count = r.U16(4);
    if (count == 0 || !r.Has(6, static_cast<size_t>(count) * 16)) return std::nullopt;
    int best = -1, bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        // The width is stored in one byte, where 0 stands for 256.
        const int w = r.U8(6 + i * 16) ? r.U8(6 + i * 16) : 256;
        const int distance = w > 32 ? w - 32 : 32 - w;
        // On a tie the earlier entry stays: widths 24 and 40 are both 8 away from 32.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    const size_t entry = 6 + static_cast<size_t>(best) * 16;
    const DWORD bytes = r.U32(entry + 8);
    const DWORD offset = r.U32(entry + 12);
    // Eight bytes are the least the signature comparison below reads.
    if (!r.Has(offset, bytes) || bytes < 8) return std::nullopt;
    static const BYTE kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::optional<CursorFrame> f = std::memcmp(r.At(offset), kPng, 8) == 0 ? DecodePng(r.At(offset), bytes)
                                                                           : DecodeDib(Reader(r.At(offset), bytes));
    if (!f) return std::nullopt;
    // These two words hold a hot spot only in a cursor entry; for an icon it stays at the top left
    // corner.
    if (cursor) f->hotspot = POINT{r.U16(entry + 4), r.U16(entry + 6)};
    // A hot spot outside the picture is pulled to its last column or row.
    f->hotspot.x = std::min<LONG>(f->hotspot.x, f->width - 1);
    f->hotspot.y = std::min<LONG>(f->hotspot.y, f->height - 1);
    return f;
}

bool Tag(const Reader& r, size_t at, const char* tag) { return r.Has(at, 4) && std::memcmp(r.At(at), tag, 4) == 0; }

std::optional<CursorShape> ParseAni(const Reader& r) {
    // The RIFF size leaves out its own first 8 bytes, hence the + 8; a file cut short ends at its
    // real size. The caller's tag checks have already proved 12 bytes readable.
    const size_t riffEnd = std::min<size_t>(r.Size(), static_cast<size_t>(r.U32(4)) + 8);
    DWORD frameCount = 0, stepCount = 0, defaultRate = 0, flags = 0;
    bool haveHeader = false;
    std::vector<DWORD> rates, sequence;
    CursorShape shape;
    auto readList = [&](size_t at, size_t size, std::vector<DWORD>& out) {
        out.clear();
        // One to three bytes left over at the end are dropped, and so are entries past kMaxFrames.
        for (size_t i = 0; i + 4 <= size && out.size() < kMaxFrames; i += 4) out.push_back(r.U32(at + i));
    };
    size_t pos = 12;
    while (pos + 8 <= riffEnd) {
        const DWORD size = r.U32(pos + 4);
        const size_t body = pos + 8;
        // The loop condition keeps body within riffEnd, so this subtraction cannot wrap.
        if (size > riffEnd - body) return std::nullopt;
        if (Tag(r, pos, "anih")) {
            // The last field read starts at byte 32 and is 4 long, which makes 36.
            if (size < 36) return std::nullopt;
            frameCount = r.U32(body + 4);
            stepCount = r.U32(body + 8);
            defaultRate = r.U32(body + 28);
            flags = r.U32(body + 32);
            haveHeader = true;
        } else if (Tag(r, pos, "rate")) {
            readList(body, size, rates);
        } else if (Tag(r, pos, "seq ")) {
            readList(body, size, sequence);
        } else if (Tag(r, pos, "LIST") && size >= 4 && Tag(r, body, "fram")) {
            size_t sub = body + 4;
            const size_t end = body + size;
            while (sub + 8 <= end) {
                const DWORD subSize = r.U32(sub + 4);
                if (subSize > end - sub - 8) return std::nullopt;
                if (Tag(r, sub, "icon")) {
                    if (shape.frames.size() >= kMaxFrames) return std::nullopt;
                    auto f = ParseIconDirectory(Reader(r.At(sub + 8), subSize));
                    if (!f) return std::nullopt;
                    shape.frames.push_back(std::move(*f));
                }
                sub += 8 + subSize + (subSize & 1);
            }
        }
        // Chunks are padded to an even length, so a body of 5 bytes takes up 6.
        pos = body + size + (size & 1);
    }
    // Only frames stored as icons are supported.
    if (!haveHeader || !(flags & 1) || shape.frames.empty()) return std::nullopt;
    // The header's count is believed only up to the number of frames really decoded.
    if (frameCount == 0 || frameCount > shape.frames.size()) frameCount = static_cast<DWORD>(shape.frames.size());
    const bool ordered = (flags & 2) && !sequence.empty();
    if (stepCount == 0 || stepCount > kMaxFrames) stepCount = ordered ? static_cast<DWORD>(sequence.size()) : frameCount;
    for (DWORD i = 0; i < stepCount; ++i) {
        // A step past the end of the sequence gets frameCount, which the next line refuses.
        // Without a sequence, 5 steps over 3 frames fail the same way at i = 3.
        const DWORD frame = ordered ? (i < sequence.size() ? sequence[i] : frameCount) : i;
        if (frame >= frameCount) return std::nullopt;
        // A step without a rate of its own takes the header's. 10 gives 10 * 1000 / 60 = 166 ms,
        // and the cap holds a step to one hour.
        const DWORD jiffies = i < rates.size() ? rates[i] : defaultRate;
        // Rates are in sixtieths of a second; a zero rate still advances.
        const DWORD ms = std::max<DWORD>(1, static_cast<DWORD>(std::min<std::uint64_t>(jiffies, 60u * 3600) * 1000 / 60));
        shape.steps.push_back({static_cast<int>(frame), ms});
    }
    return shape;
}

}  // namespace

std::optional<CursorShape> ParseCursorFile(const BYTE* data, size_t size) {
    if (!data) return std::nullopt;
    const Reader r(data, size);
    if (Tag(r, 0, "RIFF") && Tag(r, 8, "ACON")) return ParseAni(r);
    auto frame = ParseIconDirectory(r);
    if (!frame) return std::nullopt;
    CursorShape shape;
    shape.frames.push_back(std::move(*frame));
    // A single step with time 0 marks a still cursor.
    shape.steps.push_back({0, 0});
    return shape;
}
