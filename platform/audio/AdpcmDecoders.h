#pragma once
// The two ADPCM forms of WAVE files, decoded a block at a time exactly as the standard decoders
// do it (the arithmetic of 32-bit integers, overflow wrapping included).
#include <cstddef>
#include <cstdint>

#include "platform/core/Types.h"

// Microsoft ADPCM. A block: per channel a predictor index, then per channel the step, the second
// and the first sample (16-bit each), then 4-bit codes, high nibble first, channels alternating.
// coefs holds coefCount pairs.
bool MsAdpcmBlockUsable(const BYTE* block, DWORD channels, DWORD coefCount);
// Writes samplesPerBlock frames of interleaved samples; the header must be usable.
void DecodeMsAdpcmBlock(const BYTE* block, DWORD channels, DWORD samplesPerBlock, const std::int16_t* coefs,
                        std::int16_t* out);

// IMA ADPCM. A block: per channel the first sample (16-bit), a step index (0 to 88) and a spare
// byte, then per channel in turn four bytes of eight 4-bit codes, low nibble first.
bool ImaAdpcmBlockUsable(const BYTE* block, DWORD channels);
void DecodeImaAdpcmBlock(const BYTE* block, DWORD channels, DWORD samplesPerBlock, std::int16_t* out);
