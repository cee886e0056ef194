// Both run-length decoders on arbitrary input, and the encoders' round trips.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "archive/Rle.h"

namespace {

// Decodes the raw input into outputs of several sizes, then encodes it and expects decoding to
// give the same bytes back. The width is the number of bytes in one unit.
void Check(void (*decode)(ByteStream&, ByteStream&), unsigned (*encode)(ByteStream&, ByteStream&), int width,
           const uint8_t* data, size_t size) {
    const int n = static_cast<int>(size);
    for (size_t capacity : {size_t{0}, size_t{5}, size * 64}) {
        // Sixteen guard bytes follow the output, and everything from the final position on must
        // still hold the fill value.
        std::vector<BYTE> out(capacity + 16, 0xA5);
        ByteStream in(data, n);
        ByteStream o(out.data(), static_cast<int>(capacity));
        decode(in, o);
        if (o.pos < 0 || o.pos > o.size) std::abort();
        for (size_t i = static_cast<size_t>(o.pos); i < out.size(); ++i)
            if (out[i] != 0xA5) std::abort();
    }
    // The round trip takes whole units only: 10 bytes at width 3 give 9, and the packed buffer
    // gets 3 * 4 + 1 = 13 bytes.
    const size_t whole = size / static_cast<size_t>(width) * static_cast<size_t>(width);
    std::vector<BYTE> packed(whole / static_cast<size_t>(width) * (static_cast<size_t>(width) + 1) + 1);
    ByteStream in(data, static_cast<int>(whole));
    ByteStream o(packed.data(), static_cast<int>(packed.size()));
    unsigned packedSize = encode(in, o);
    if (whole > 0 && packedSize == 0) std::abort();
    std::vector<BYTE> back(whole);
    ByteStream pin(packed.data(), static_cast<int>(packedSize));
    ByteStream pout(back.data(), static_cast<int>(whole));
    decode(pin, pout);
    if (pout.pos != static_cast<int>(whole) || (whole && std::memcmp(back.data(), data, whole) != 0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // At this limit the largest output, size * 64, is 4194304 bytes, which still fits an int.
    if (size > (1u << 16)) return 0;
    Check(Rle3Decode, Rle3Encode, 3, data, size);
    Check(Rle1Decode, Rle1Encode, 1, data, size);
    return 0;
}
