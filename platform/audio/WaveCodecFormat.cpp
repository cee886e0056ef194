/*
 * Turns a stored format chunk into a WaveCodecFormat and rejects layouts the decoders cannot take.
 * ParseWaveCodecFormat checks the common fields and then goes by tag; the two ADPCM parsers settle
 * how many samples a block holds. Both test that count against the block-size formulas below, so a
 * decoder can size its buffers from an accepted format. When the result is false, out may be
 * partly filled.
 */
#include "platform/audio/WaveCodecFormat.h"

#include "platform/core/ByteOrder.h"

namespace {

constexpr DWORD kGsmBlockAlign = 65;
constexpr DWORD kGsmSamplesPerBlock = 320;

bool ParseMsAdpcm(const BYTE* extra, DWORD extraSize, WaveCodecFormat& out) {
    const WAVEFORMATEX& f = out.wf;
    if (f.wBitsPerSample != 4 || f.nBlockAlign <= 7u * f.nChannels) return false;
    if (extraSize < 4) return false;
    const DWORD samples = ReadLE16(extra);
    const DWORD count = ReadLE16(extra + 2);
    if (count == 0 || 4 + 4 * count > extraSize) return false;
    // The test for 2 comes first, as samples - 2 in MsAdpcmBlockBytes is unsigned and would wrap
    // for 0 or 1.
    if (samples < 2 || MsAdpcmBlockBytes(f.nChannels, samples) > f.nBlockAlign) return false;
    out.samplesPerBlock = samples;
    out.coefs.resize(2 * count);
    for (DWORD i = 0; i < 2 * count; ++i) out.coefs[i] = static_cast<std::int16_t>(ReadLE16(extra + 4 + 2 * i));
    return true;
}

bool ParseImaAdpcm(const BYTE* extra, DWORD extraSize, WaveCodecFormat& out) {
    const WAVEFORMATEX& f = out.wf;
    if (f.wBitsPerSample != 4 || f.nBlockAlign <= 4u * f.nChannels) return false;
    // Without the count the block holds as many samples as fit.
    DWORD samples = (f.nBlockAlign - 4u * f.nChannels) / (4u * f.nChannels) * 8 + 1;
    // A stored count replaces the computed one and may be smaller, but not more than the block
    // holds: 256 bytes of mono fit 252 / 4 * 8 + 1 = 505.
    if (extraSize >= 2) samples = ReadLE16(extra);
    if (samples < 1 || ImaAdpcmBlockBytes(f.nChannels, samples) > f.nBlockAlign) return false;
    out.samplesPerBlock = samples;
    return true;
}

}  // namespace

DWORD MsAdpcmBlockBytes(DWORD channels, DWORD samplesPerBlock) {
    // The header already holds two samples a channel; the rest take 4 bits each, rounded up to a
    // byte. Mono with 500 samples needs 7 + (498 * 4 + 7) / 8 = 7 + 249 = 256.
    return 7 * channels + ((samplesPerBlock - 2) * channels * 4 + 7) / 8;
}

DWORD ImaAdpcmBlockBytes(DWORD channels, DWORD samplesPerBlock) {
    // Each channel's samples after the first come in groups of eight, four bytes a group.
    return 4 * channels + (samplesPerBlock - 1 + 7) / 8 * 4 * channels;
}

bool ParseWaveCodecFormat(const BYTE* fmt, size_t fmtSize, WaveCodecFormat& out) {
    if (!fmt || fmtSize < kWaveFormatPcmSize) return false;
    // Clears a reused record, so that coefficients or a sample count of an earlier format do not
    // linger.
    out = WaveCodecFormat{};
    out.wf = ReadWaveFormat(fmt, fmtSize);
    const WAVEFORMATEX& f = out.wf;
    if (f.nChannels < 1 || f.nChannels > 2 || f.nSamplesPerSec == 0) return false;
    if (f.wFormatTag == WAVE_FORMAT_PCM) return true;

    // Compressed forms: the extra bytes must lie inside the chunk.
    const BYTE* extra = fmt + kWaveFormatSize;
    const DWORD extraSize = f.cbSize;
    // ReadWaveFormat gives a cbSize of 0 for 16 or 17 bytes, so the parsers then see no extra
    // bytes and do not read extra.
    if (fmtSize >= kWaveFormatSize && kWaveFormatSize + extraSize > fmtSize) return false;
    switch (f.wFormatTag) {
        case WAVE_FORMAT_ADPCM:
            return ParseMsAdpcm(extra, extraSize, out);
        case WAVE_FORMAT_DVI_ADPCM:
            return ParseImaAdpcm(extra, extraSize, out);
        case WAVE_FORMAT_ALAW:
        case WAVE_FORMAT_MULAW:
            return f.wBitsPerSample == 8 && f.nBlockAlign == f.nChannels;
        case WAVE_FORMAT_GSM610:
            if (f.nChannels != 1 || f.nBlockAlign != kGsmBlockAlign) return false;
            if (extraSize >= 2 && ReadLE16(extra) != kGsmSamplesPerBlock) return false;
            out.samplesPerBlock = kGsmSamplesPerBlock;
            return true;
        case WAVE_FORMAT_MPEGLAYER3:
            return f.nBlockAlign > 0;
        default:
            return false;
    }
}
