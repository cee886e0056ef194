/*
 * Expands one block of Microsoft ADPCM into interleaved 16-bit samples. The header gives each
 * channel a coefficient pair, a step and two starting samples; each 4-bit code after it corrects a
 * prediction made from the channel's two previous outputs. MsAdpcmBlockUsable must accept a block
 * first, because decoding indexes the coefficient table with the header bytes unchecked.
 */
#include "platform/audio/AdpcmDecoders.h"

namespace {

constexpr int kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};

// A product or sum as a 32-bit integer computes it, wrapping on overflow.
inline std::int32_t Wrap32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

struct Channel {
    std::int32_t step;
    std::int32_t coef1;
    std::int32_t coef2;
};

inline std::int16_t Expand(int code, Channel& c, int sample1, int sample2) {
    const std::int32_t step = c.step;
    const std::int32_t next = Wrap32(std::int64_t{kAdaptation[code]} * step) >> 8;
    // The new step serves the next sample; the current one uses the old step. The floor keeps the
    // step from shrinking away: 230 * 16 >> 8 is 14, so 16 is stored.
    c.step = next < 16 ? 16 : next;
    const std::int32_t predicted = Wrap32(std::int64_t{sample1} * c.coef1 + std::int64_t{sample2} * c.coef2) >> 8;
    // Reads the code as a signed 4-bit number: 9 becomes 9 - 16 = -7.
    const int signedCode = code - ((code & 8) << 1);
    std::int32_t sample = Wrap32(std::int64_t{signedCode} * step + predicted);
    if (sample > 32767) sample = 32767;
    if (sample < -32768) sample = -32768;
    return static_cast<std::int16_t>(sample);
}

inline std::int16_t Read16(const BYTE* p) { return static_cast<std::int16_t>(p[0] | p[1] << 8); }

}  // namespace

bool MsAdpcmBlockUsable(const BYTE* block, DWORD channels, DWORD coefCount) {
    for (DWORD ch = 0; ch < channels; ++ch)
        if (block[ch] >= coefCount) return false;
    return true;
}

void DecodeMsAdpcmBlock(const BYTE* block, DWORD channels, DWORD samplesPerBlock, const std::int16_t* coefs,
                        std::int16_t* out) {
    // There is room for two channels, so channels must be 1 or 2.
    Channel state[2];
    const BYTE* p = block;
    for (DWORD ch = 0; ch < channels; ++ch, ++p) {
        state[ch].coef1 = coefs[2 * *p];
        state[ch].coef2 = coefs[2 * *p + 1];
    }
    for (DWORD ch = 0; ch < channels; ++ch, p += 2) state[ch].step = Read16(p);
    // The header holds the second sample of each channel first, then the first one.
    for (DWORD ch = 0; ch < channels; ++ch, p += 2) out[channels + ch] = Read16(p);
    for (DWORD ch = 0; ch < channels; ++ch, p += 2) out[ch] = Read16(p);

    const size_t total = static_cast<size_t>(samplesPerBlock) * channels;
    DWORD ch = 0;
    for (size_t i = 2 * channels; i < total; ++i) {
        const size_t k = i - 2 * channels;
        // The high half of a byte comes first; in stereo it belongs to channel 0 and the low half
        // to channel 1.
        const int code = (k & 1) ? (p[k / 2] & 0x0F) : (p[k / 2] >> 4);
        out[i] = Expand(code, state[ch], out[i - channels], out[i - 2 * channels]);
        if (++ch == channels) ch = 0;
    }
}
