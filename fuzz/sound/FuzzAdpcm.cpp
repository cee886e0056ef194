// The ADPCM decoders on arbitrary formats and blocks, checked or not. The input: a byte choosing the
// form and channels, block align, samples per block and a coefficient count, coefficients, data.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/audio/WaveDecoder.h"
#include "platform/core/ByteOrder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    WAVEFORMATEX f;
    f.wFormatTag = (data[0] & 1) ? WAVE_FORMAT_ADPCM : WAVE_FORMAT_DVI_ADPCM;
    f.nChannels = static_cast<WORD>(1 + ((data[0] >> 1) & 1));
    f.nSamplesPerSec = 22050;
    f.nBlockAlign = ReadLE16(data + 1);
    f.wBitsPerSample = 4;
    const WORD samples = ReadLE16(data + 3);
    const size_t coefs = f.wFormatTag == WAVE_FORMAT_ADPCM ? data[5] % 16 : 0;
    size_t at = 6;
    std::vector<BYTE> extra(2);
    WriteLE16(extra.data(), samples);
    if (f.wFormatTag == WAVE_FORMAT_ADPCM) {
        extra.resize(4 + 4 * coefs);
        WriteLE16(&extra[2], static_cast<WORD>(coefs));
        for (size_t i = 0; i < 4 * coefs && at < size; ++i) extra[4 + i] = data[at++];
    }
    f.cbSize = static_cast<WORD>(extra.size());
    std::vector<BYTE> fmt(kWaveFormatSize);
    WriteWaveFormat(f, fmt.data());
    fmt.insert(fmt.end(), extra.begin(), extra.end());
    const BYTE* body = data + at;
    const size_t bodySize = size - at;

    WAVEFORMATEX pcm;
    if (!SuggestPcmFormat(fmt.data(), fmt.size(), &pcm)) return 0;
    const bool usable = CheckWaveBlocks(fmt.data(), fmt.size(), body, bodySize);
    auto decoder = OpenWaveDecoder(fmt.data(), fmt.size(), body, bodySize);
    if (!decoder) std::abort();
    const DWORD out = decoder->DecodedSize(static_cast<DWORD>(bodySize));
    if (out > (1u << 24)) return 0;
    std::vector<BYTE> pcmBytes(out + 3);
    // Blocks that fail the check stop the decoder instead of being read out of bounds.
    const size_t written = decoder->Decode(body, bodySize, pcmBytes.data(), pcmBytes.size());
    if (written > pcmBytes.size() || (usable && written != out)) std::abort();
    decoder->Decode(body, bodySize, pcmBytes.data(), out / 3 + 1);
    return 0;
}
