#pragma once
// The stored format of a source, read and checked once for every decoder.
#include <cstdint>
#include <vector>

#include "platform/audio/WaveFormat.h"

struct WaveCodecFormat {
    WAVEFORMATEX wf;
    DWORD samplesPerBlock = 0;          // per channel (ADPCM, GSM)
    std::vector<std::int16_t> coefs;    // MS ADPCM: coefficient pairs, 2 per predictor
};

// False for what SuggestPcmFormat refuses.
bool ParseWaveCodecFormat(const BYTE* fmt, size_t fmtSize, WaveCodecFormat& out);

// Bytes a block needs for the given samples per channel.
DWORD MsAdpcmBlockBytes(DWORD channels, DWORD samplesPerBlock);
DWORD ImaAdpcmBlockBytes(DWORD channels, DWORD samplesPerBlock);
