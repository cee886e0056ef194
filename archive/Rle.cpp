#include "archive/Rle.h"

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

}  // namespace

bool Pixel3Equal(const BYTE* a, const BYTE* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

void Rle3Decode(ByteStream& in, ByteStream& out) { RleDecode(in, out, 3); }
unsigned Rle3Encode(ByteStream& in, ByteStream& out) { return RleEncode(in, out, 3); }
void Rle1Decode(ByteStream& in, ByteStream& out) { RleDecode(in, out, 1); }
unsigned Rle1Encode(ByteStream& in, ByteStream& out) { return RleEncode(in, out, 1); }
