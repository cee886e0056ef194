#pragma once
// Pieces shared by the decoders of WaveDecoder.h.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/audio/WaveCodecFormat.h"
#include "platform/audio/WaveDecoder.h"

// A size as a DWORD, saturating.
inline DWORD SaturateDword(std::uint64_t v) { return static_cast<DWORD>(std::min<std::uint64_t>(v, 0xFFFFFFFFu)); }

// Writes samples as little-endian 16-bit PCM.
inline void StoreSamples(BYTE* dst, const std::int16_t* samples, size_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(dst, samples, count * 2);
    } else {
        for (size_t i = 0; i < count; ++i) {
            dst[2 * i] = static_cast<BYTE>(samples[i]);
            dst[2 * i + 1] = static_cast<BYTE>(static_cast<std::uint16_t>(samples[i]) >> 8);
        }
    }
}

// Sizes of a source made of equal blocks.
struct BlockSizes {
    DWORD blockAlign = 1;
    DWORD outPerBlock = 2;
    DWORD Decoded(DWORD src) const { return SaturateDword(std::uint64_t{src / blockAlign} * outPerBlock); }
    DWORD Source(DWORD dst) const {
        return SaturateDword((std::uint64_t{dst} + outPerBlock - 1) / outPerBlock * blockAlign);
    }
};

std::unique_ptr<CWaveDecoder> MakeLibavDecoder(const WaveCodecFormat& format, const BYTE* data, size_t size);
