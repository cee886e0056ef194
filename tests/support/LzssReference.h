#pragma once
// The plain ring decoder of LZSS, byte by byte, written from the format alone: the behaviour the
// engine's fast decoder must match (tests and the fuzz target compare with it).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessel::test {

// Decodes data[0, size) keeping at most capacity bytes of output.
inline std::vector<std::uint8_t> ReferenceLzssDecode(const std::uint8_t* data, size_t size, size_t capacity) {
    std::uint8_t ring[4096] = {};
    int r = 4078;
    unsigned flags = 0;
    size_t i = 0;
    std::vector<std::uint8_t> out;
    auto put = [&](std::uint8_t b) {
        if (out.size() < capacity) out.push_back(b);
        ring[r] = b;
        r = (r + 1) & 4095;
    };
    for (;;) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (i >= size) break;
            flags = data[i++] | 0xFF00u;
        }
        if (flags & 1) {
            if (i >= size) break;
            put(data[i++]);
        } else {
            if (i + 1 >= size) break;
            int b0 = data[i++], b1 = data[i++];
            int position = b0 | ((b1 & 0xF0) << 4);
            for (int k = 0; k <= (b1 & 0x0F) + 2; ++k) put(ring[(position + k) & 4095]);
        }
    }
    return out;
}

}  // namespace tessel::test
