// The LZSS decoder on arbitrary input, into large and small outputs; and our encoder's round trip.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "archive/Lzss.h"
#include "tests/support/LzssReference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const int n = static_cast<int>(size);
    for (size_t capacity : {size_t{0}, size_t{7}, size_t{200}, size * 9 + 16}) {
        // A guard after the output catches writes past its end; the decoder must leave it alone.
        std::vector<BYTE> out(capacity + 32, 0xA5);
        ByteStream in(data, n);
        ByteStream o(out.data(), static_cast<int>(capacity));
        LzssDecode(in, o);
        if (in.pos != in.size || o.pos < 0 || o.pos > o.size) std::abort();
        for (size_t i = static_cast<size_t>(o.pos); i < out.size(); ++i)
            if (out[i] != 0xA5) std::abort();
        out.resize(static_cast<size_t>(o.pos));
        if (out != tessel::test::ReferenceLzssDecode(data, size, capacity)) std::abort();
    }

    std::vector<BYTE> packed(size + size / 8 + 16);
    ByteStream in(data, n);
    ByteStream o(packed.data(), static_cast<int>(packed.size()));
    unsigned packedSize = LzssEncode(in, o);
    if (size > 0 && packedSize == 0) std::abort();
    std::vector<BYTE> back(size);
    ByteStream pin(packed.data(), static_cast<int>(packedSize));
    ByteStream pout(back.data(), n);
    LzssDecode(pin, pout);
    if (pout.pos != n || (size && std::memcmp(back.data(), data, size) != 0)) std::abort();
    return 0;
}
