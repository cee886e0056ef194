#pragma once
// The wave format record of the multimedia API and the format tags the sound code knows. In a
// file the record is 18 bytes, little-endian (16 for the plain PCM form, which has no cbSize).
#include <cstddef>

#include "platform/core/Types.h"

enum : WORD {
    WAVE_FORMAT_PCM = 0x0001,
    WAVE_FORMAT_ADPCM = 0x0002,       // Microsoft ADPCM
    WAVE_FORMAT_ALAW = 0x0006,
    WAVE_FORMAT_MULAW = 0x0007,
    WAVE_FORMAT_DVI_ADPCM = 0x0011,   // IMA ADPCM
    WAVE_FORMAT_GSM610 = 0x0031,
    WAVE_FORMAT_MPEGLAYER3 = 0x0055,
};

struct WAVEFORMATEX {
    WORD wFormatTag = 0;
    WORD nChannels = 0;
    DWORD nSamplesPerSec = 0;
    DWORD nAvgBytesPerSec = 0;
    WORD nBlockAlign = 0;
    WORD wBitsPerSample = 0;
    WORD cbSize = 0;  // extra format bytes after the record
};

constexpr size_t kWaveFormatSize = 18;      // the record as stored
constexpr size_t kWaveFormatPcmSize = 16;   // the PCM form, without cbSize

// The record from stored bytes (at least 16); cbSize is 0 when fewer than 18 are given.
WAVEFORMATEX ReadWaveFormat(const BYTE* bytes, size_t size);
// The 18 stored bytes of the record.
void WriteWaveFormat(const WAVEFORMATEX& format, BYTE out[kWaveFormatSize]);
// The PCM record of the given layout (block align and byte rate derived).
WAVEFORMATEX MakePcmFormat(DWORD rate, WORD bits, WORD channels);
