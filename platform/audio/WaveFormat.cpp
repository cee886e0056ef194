/*
 * Converts the wave format record between its stored little-endian bytes and WAVEFORMATEX, field
 * by field so that neither struct padding nor the machine's byte order matters, and builds PCM
 * records.
 */
#include "platform/audio/WaveFormat.h"

#include "platform/core/ByteOrder.h"

WAVEFORMATEX ReadWaveFormat(const BYTE* bytes, size_t size) {
    WAVEFORMATEX f;
    // Too little input gives a record of zeros rather than an error.
    if (!bytes || size < kWaveFormatPcmSize) return f;
    f.wFormatTag = ReadLE16(bytes);
    f.nChannels = ReadLE16(bytes + 2);
    f.nSamplesPerSec = ReadLE32(bytes + 4);
    f.nAvgBytesPerSec = ReadLE32(bytes + 8);
    f.nBlockAlign = ReadLE16(bytes + 12);
    f.wBitsPerSample = ReadLE16(bytes + 14);
    f.cbSize = size >= kWaveFormatSize ? ReadLE16(bytes + 16) : 0;
    return f;
}

void WriteWaveFormat(const WAVEFORMATEX& f, BYTE out[kWaveFormatSize]) {
    WriteLE16(out, f.wFormatTag);
    WriteLE16(out + 2, f.nChannels);
    WriteLE32(out + 4, f.nSamplesPerSec);
    WriteLE32(out + 8, f.nAvgBytesPerSec);
    WriteLE16(out + 12, f.nBlockAlign);
    WriteLE16(out + 14, f.wBitsPerSample);
    WriteLE16(out + 16, f.cbSize);
}

WAVEFORMATEX MakePcmFormat(DWORD rate, WORD bits, WORD channels) {
    WAVEFORMATEX f;
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.nBlockAlign = static_cast<WORD>(channels * (bits / 8));
    // Needs the block align set just above: 44100 Hz with 16 bits and 2 channels gives 4 bytes a
    // frame and 176400 a second.
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    f.wBitsPerSample = bits;
    return f;
}
