/*
 * Expands one block of IMA ADPCM, 4-bit codes that each move a running sample value up or down by
 * a variable step, into interleaved 16-bit samples. Each channel starts from its own header and is
 * decoded on its own. The caller must have the header checked first, since the decoder uses its
 * step index unchecked.
 */
#include "platform/audio/AdpcmDecoders.h"

namespace {

constexpr int kMaxStepIndex = 88;

constexpr int kStepSizes[kMaxStepIndex + 1] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Magnitudes 0 to 3 shrink the next step slowly, while 4 to 7 enlarge it quickly to follow a
// sudden rise.
constexpr int kIndexChange[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

}  // namespace

bool ImaAdpcmBlockUsable(const BYTE* block, DWORD channels) {
    for (DWORD ch = 0; ch < channels; ++ch)
        if (block[4 * ch + 2] > kMaxStepIndex) return false;
    return true;
}

void DecodeImaAdpcmBlock(const BYTE* block, DWORD channels, DWORD samplesPerBlock, std::int16_t* out) {
    for (DWORD ch = 0; ch < channels; ++ch) {
        const BYTE* header = block + 4 * ch;
        int value = static_cast<std::int16_t>(header[0] | header[1] << 8);
        int index = header[2];
        std::int16_t* o = out + ch;
        *o = static_cast<std::int16_t>(value);
        // The header's value is itself the first sample, so samplesPerBlock - 1 codes follow it.
        for (DWORD i = 1; i < samplesPerBlock; ++i) {
            // Eight codes per four bytes of a channel; the channels' groups alternate.
            const DWORD k = i - 1;
            // In stereo, sample 10 of channel 1 has k = 9 and lies in byte 8 + 8 + 4 + 0 = 20; k
            // is odd, so its code is the high half.
            const BYTE b = block[4 * channels + (k / 8) * 4 * channels + 4 * ch + (k % 8) / 2];
            const int code = (k & 1) ? b >> 4 : b & 0x0F;
            int step = kStepSizes[index];
            const int magnitude = code & 7;
            index += kIndexChange[magnitude];
            if (index < 0) index = 0;
            if (index > kMaxStepIndex) index = kMaxStepIndex;
            // At index 8 the step is 16, and code 5 gives 16 + 4 + 2 = 22; code 13 subtracts the
            // same amount. The index moves on to 12, but that step of 23 applies only to the next
            // code.
            int diff = 0;
            if (magnitude & 4) diff += step;
            step >>= 1;
            if (magnitude & 2) diff += step;
            step >>= 1;
            if (magnitude & 1) diff += step;
            step >>= 1;
            diff += step;
            if (code & 8) {
                value -= diff;
                if (value < -32768) value = -32768;
            } else {
                value += diff;
                if (value > 32767) value = 32767;
            }
            o += channels;
            *o = static_cast<std::int16_t>(value);
        }
    }
}
