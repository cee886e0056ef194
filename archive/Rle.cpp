#include "archive/Rle.h"

#include <cstddef>
#include <cstring>

namespace {

// Writes `value` (width bytes) count times, dropping what does not fit.
void PutRun(ByteStream& out, const BYTE* value, int width, int count) {
    for (int n = 0; n < count; ++n) {
        if (out.Remaining() < width) {
            // The part of the last value that still fits.
            for (int k = 0; k < width && out.PutByte(value[k]); ++k) {}
            return;
        }
        std::memcpy(out.data + out.pos, value, static_cast<size_t>(width));
        out.pos += width;
    }
}

bool PutRecord(ByteStream& out, const BYTE* value, int width, int count) {
    if (out.Remaining() < width + 1) return false;
    std::memcpy(out.data + out.pos, value, static_cast<size_t>(width));
    out.data[out.pos + width] = static_cast<BYTE>(count);
    out.pos += width + 1;
    return true;
}

// Both run-length forms: records of `width` value bytes and one count byte.
void RleDecode(ByteStream& in, ByteStream& out, int width) {
    BYTE value[3];
    for (;;) {
        if (in.Remaining() < width + 1) {
            if (in.pos >= 0 && in.pos < in.size) in.pos = in.size;
            return;
        }
        std::memcpy(value, in.data + in.pos, static_cast<size_t>(width));
        int count = in.data[in.pos + width];
        in.pos += width + 1;
        // Once the output is full the rest would only be dropped.
        if (out.Remaining() == 0) continue;
        PutRun(out, value, width, count);
    }
}

unsigned RleEncode(ByteStream& in, ByteStream& out, int width) {
    const int start = out.pos;
    if (in.Remaining() < width) return 0;
    const BYTE* run = in.data + in.pos;
    in.pos += width;
    for (;;) {
        int count = 1;
        const BYTE* next = nullptr;
        while (in.Remaining() >= width) {
            const BYTE* p = in.data + in.pos;
            in.pos += width;
            if (count < 255 && std::memcmp(p, run, static_cast<size_t>(width)) == 0) {
                ++count;
            } else {
                next = p;
                break;
            }
        }
        if (!PutRecord(out, run, width, count)) return 0;
        if (!next) break;
        run = next;
    }
    return static_cast<unsigned>(out.pos - start);
}

// Writes `count` copies of the 3-byte value at p, which has room for them. Short runs are stored
// directly; longer ones from a pattern of the value repeated, by 16-byte stores placed 15 bytes
// apart so that each starts on a whole value. Nothing beyond the run is touched.
inline void PutPixels(BYTE* p, const BYTE* value, unsigned count) {
    if (count <= 4) {
        for (unsigned n = 0; n < count; ++n, p += 3) std::memcpy(p, value, 3);
        return;
    }
    BYTE pattern[18];
    std::memcpy(pattern, value, 3);
    std::memcpy(pattern + 3, pattern, 3);
    std::memcpy(pattern + 6, pattern, 6);
    std::memcpy(pattern + 12, pattern, 6);
    const size_t bytes = static_cast<size_t>(count) * 3;
    size_t off = 0;
    for (; off + 16 <= bytes; off += 15) std::memcpy(p + off, pattern, 16);
    // The last bytes, by a store that ends with the run: 16 bytes back is 2 bytes into a value.
    if (bytes >= 16) std::memcpy(p + bytes - 16, pattern + 2, 16);
    else std::memcpy(p + off, pattern, bytes - off);
}

}  // namespace

bool Pixel3Equal(const BYTE* a, const BYTE* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// The general decoder with the width fixed and the cursors kept in locals: every record is read
// whole from the input, and a run is written in one piece while it fits.
void Rle3Decode(ByteStream& in, ByteStream& out) {
    const int records = in.Remaining() / 4;
    if (records == 0) return RleDecode(in, out, 3);
    const BYTE* src = in.data + in.pos;
    const BYTE* const end = src + static_cast<std::ptrdiff_t>(records) * 4;
    in.pos = in.size;  // as the general decoder leaves it: all read, a cut record dropped
    const int room = out.Remaining();
    if (room == 0) return;
    BYTE* const start = out.data + out.pos;
    BYTE* dst = start;
    BYTE* const limit = start + room;
    for (; src != end; src += 4) {
        BYTE value[3];
        std::memcpy(value, src, 3);
        const unsigned count = src[3];
        const std::ptrdiff_t left = limit - dst;
        if (static_cast<std::ptrdiff_t>(count) * 3 <= left) {
            PutPixels(dst, value, count);
            dst += count * 3;
            continue;
        }
        // The run that fills the output: whole values, then what fits of the next.
        for (std::ptrdiff_t k = 0; k < left; ++k) dst[k] = value[k % 3];
        dst = limit;
        break;
    }
    out.pos += static_cast<int>(dst - start);
}

unsigned Rle3Encode(ByteStream& in, ByteStream& out) { return RleEncode(in, out, 3); }
void Rle1Decode(ByteStream& in, ByteStream& out) { RleDecode(in, out, 1); }
unsigned Rle1Encode(ByteStream& in, ByteStream& out) { return RleEncode(in, out, 1); }
