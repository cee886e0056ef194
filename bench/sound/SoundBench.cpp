// Sound: playing a 0.3 s effect from its archive against reading the entry alone; decoding a
// 3-minute MS ADPCM music entry with our decoder against libavcodec's; mixing one second of output
// from the engine's four channels against a plain loop that sums four streams already at the
// output rate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "archive/ArcWriter.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/DSound.h"
#include "platform/audio/WaveDecoder.h"
#include "platform/core/ByteOrder.h"
#include "platform/msg/Clock.h"
#include "sound/SoundManager.h"
#include "sound/WaveSource.h"
#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<BYTE>;

// Builds a RIFF file in memory from a format block and sample data. The first 20 bytes are the
// 12-byte RIFF header and the 8-byte header of the fmt chunk.
Bytes Wave(const Bytes& fmt, const Bytes& data) {
    Bytes w(20);
    std::memcpy(&w[0], "RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 8 for each of the two chunk
    // headers, and both payloads.
    WriteLE32(&w[4], static_cast<DWORD>(4 + 8 + fmt.size() + 8 + data.size()));
    std::memcpy(&w[8], "WAVEfmt ", 8);
    WriteLE32(&w[16], static_cast<DWORD>(fmt.size()));
    w.insert(w.end(), fmt.begin(), fmt.end());
    // The data chunk starts wherever the format block ended, as that block is longer for ADPCM
    // than for PCM.
    const size_t at = w.size();
    w.resize(at + 8);
    std::memcpy(&w[at], "data", 4);
    WriteLE32(&w[at + 4], static_cast<DWORD>(data.size()));
    w.insert(w.end(), data.begin(), data.end());
    return w;
}

// Writes the full format structure, then cuts it to the PCM size, because a plain PCM fmt chunk
// needs no extra-size field at its end.
Bytes PcmFmt(DWORD rate, WORD bits, WORD channels) {
    Bytes f(kWaveFormatSize);
    WriteWaveFormat(MakePcmFormat(rate, bits, channels), f.data());
    f.resize(kWaveFormatPcmSize);
    return f;
}

// MS ADPCM at 22050 Hz: block align 1024 per two channels, 1012 samples a block, the standard table.
Bytes MsAdpcmFmt(WORD channels) {
    WAVEFORMATEX f;
    f.wFormatTag = WAVE_FORMAT_ADPCM;
    f.nChannels = channels;
    f.nSamplesPerSec = 22050;
    f.nBlockAlign = static_cast<WORD>(512 * channels);
    // One channel uses 512 bytes for 1012 samples, so 22050 * 512 / 1012 gives 11155 bytes a
    // second, rounded down.
    f.nAvgBytesPerSec = 11155 * channels;
    f.wBitsPerSample = 4;
    // The extra bytes are two 16-bit counts and 14 16-bit coefficients: 2 + 2 + 28 = 32.
    f.cbSize = 32;
    Bytes b(kWaveFormatSize + 32);
    WriteWaveFormat(f, b.data());
    const std::int16_t coefs[14] = {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232};
    // Samples per block: each channel has a 7-byte header, then two 4-bit codes per byte, and the
    // header itself carries two samples, so 505 * 2 + 2 = 1012.
    WriteLE16(&b[18], static_cast<WORD>((512 - 7) * 2 + 2));
    // The number of coefficient pairs, which is half the length of the table above.
    WriteLE16(&b[20], 7);
    for (int i = 0; i < 14; ++i) WriteLE16(&b[22 + 2 * i], static_cast<WORD>(coefs[i]));
    return b;
}

// Blocks of the given seconds with every predictor and random codes.
Bytes MsAdpcmData(WORD channels, double seconds) {
    const size_t blockAlign = 512u * channels;
    // Rounds up to whole blocks, so the result may run slightly long: 0.3 s is 6615 samples, or
    // 6.5 blocks, and becomes 7.
    const size_t blocks = static_cast<size_t>(std::ceil(seconds * 22050 / 1012));
    // The fixed seed gives the same bytes in every run, which keeps timings comparable.
    std::mt19937 rng(5);
    Bytes d(blocks * blockAlign);
    for (size_t b = 0; b < blocks; ++b) {
        BYTE* p = &d[b * blockAlign];
        // A block header is grouped by field, not by channel: first one predictor byte per
        // channel, kept within 0 to 6 because the table has seven pairs.
        for (WORD ch = 0; ch < channels; ++ch) p[ch] = static_cast<BYTE>(rng() % 7);
        // Next comes the starting step size of each channel, from 16 to 615.
        for (WORD ch = 0; ch < channels; ++ch) WriteLE16(p + channels + 2 * ch, static_cast<WORD>(16 + rng() % 600));
        // Then the two starting samples of each channel, 4 bytes per channel; the rest of the
        // block is codes.
        for (size_t i = 3u * channels; i < 7u * channels; ++i) p[i] = static_cast<BYTE>(rng());
        for (size_t i = 7u * channels; i < blockAlign; ++i) p[i] = static_cast<BYTE>(rng());
    }
    return d;
}

// Fills interleaved samples with a sine at 0.6 of full scale. The phase advances per sample, not
// per frame, so the two channels of a stereo tone differ slightly.
Bytes Tone(size_t frames, WORD channels, WORD bits) {
    Bytes d(frames * channels * bits / 8);
    for (size_t i = 0; i < frames * channels; ++i) {
        const double v = std::sin(static_cast<double>(i) * 0.05) * 0.6;
        // 8-bit PCM is unsigned with silence at 128, so these values stay between 52 and 204;
        // 16-bit PCM is signed around 0.
        if (bits == 8)
            d[i] = static_cast<BYTE>(128 + std::lround(v * 127));
        else
            WriteLE16(&d[2 * i], static_cast<WORD>(static_cast<std::int16_t>(std::lround(v * 32767))));
    }
    return d;
}

// ---- PlaySE ----

struct EffectArchive {
    tessel::test::TempDir dir;
    std::string path;
    EffectArchive() {
        path = dir.write("03", BuildArchive({{"s0001.wav", Wave(PcmFmt(22050, 16, 1), Tone(6615, 1, 16))},
                                             {"s0002.wav", Wave(MsAdpcmFmt(1), MsAdpcmData(1, 0.3))}}));
    }
};

// The time of each call, reported as its 99th percentile in microseconds: a sound effect must
// start in time every time, not only on average.
class LatencyRecorder {
public:
    // The clock is read right around the call, and the vector grows only after the second reading,
    // so its reallocation is not counted.
    template <class F>
    void Time(F&& call) {
        const auto start = std::chrono::steady_clock::now();
        call();
        m_us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    void Report(benchmark::State& state) {
        if (m_us.empty()) return;
        // Always a valid index for a non-empty list: 1000 calls give 990, a single call gives 0.
        const size_t at = m_us.size() * 99 / 100;
        // Puts just the wanted element in its sorted place, which is cheaper than a full sort but
        // leaves m_us out of call order.
        std::nth_element(m_us.begin(), m_us.begin() + static_cast<std::ptrdiff_t>(at), m_us.end());
        state.counters["p99_us"] = m_us[at];
    }

private:
    std::vector<double> m_us;
};

// Shared by the play and read benchmarks, so both work on the same file; the static keeps its
// temporary folder until exit.
const EffectArchive& Effects() {
    static const EffectArchive archive;
    return archive;
}

void BM_PlaySE(benchmark::State& state) {
    // The virtual clock and the in-memory output are chosen before the sound manager and its
    // device are set up.
    UseClock(ClockKind::Virtual);
    OpenAudioOutput(AudioOutputKind::Memory);
    CSoundManager sound;
    sound.m_arcSE.Open(Effects().path.c_str());
    sound.m_device.Create(0, 22050);
    const int number = static_cast<int>(state.range(0));
    LatencyRecorder latency;
    for (auto _ : state) latency.Time([&] { benchmark::DoNotOptimize(sound.PlaySE(number, 0, 0)); });
    latency.Report(state);
    state.SetLabel(number == 1 ? "0.3 s PCM" : "0.3 s MS ADPCM");
}
BENCHMARK(BM_PlaySE)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Reference: only reading the entry from the archive.
void BM_ReadEffectEntry(benchmark::State& state) {
    CArcFile arc;
    arc.Open(Effects().path.c_str());
    const CString name = state.range(0) == 1 ? "s0001.wav" : "s0002.wav";
    Bytes bytes;
    LatencyRecorder latency;
    for (auto _ : state) latency.Time([&] { benchmark::DoNotOptimize(arc.ReadAlloc(name, bytes, kMaxWaveEntrySize)); });
    latency.Report(state);
}
BENCHMARK(BM_ReadEffectEntry)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// ---- Decoding a 3-minute music entry ----

struct Music {
    Bytes fmt = MsAdpcmFmt(2);
    Bytes data = MsAdpcmData(2, 180);
};

// Generated on first use, before any timed loop, and then shared, so both decoders get identical
// input.
const Music& ThreeMinutes() {
    static const Music music;
    return music;
}

void Decode(benchmark::State& state, bool libavcodec) {
    const Music& m = ThreeMinutes();
    auto decoder = libavcodec ? OpenLibavcodecWaveDecoder(m.fmt.data(), m.fmt.size(), m.data.data(), m.data.size())
                              : OpenWaveDecoder(m.fmt.data(), m.fmt.size(), m.data.data(), m.data.size());
    if (!decoder) {
        state.SkipWithError("no decoder");
        return;
    }
    // Allocated once, from the decoder's own size estimate, so the loop does not pay for the
    // buffer.
    Bytes out(decoder->DecodedSize(static_cast<DWORD>(m.data.size())));
    for (auto _ : state) benchmark::DoNotOptimize(decoder->Decode(m.data.data(), m.data.size(), out.data(), out.size()));
    // Counts decoded output, not compressed input, so the reported rate is PCM bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}

void BM_DecodeMsAdpcmMusic(benchmark::State& state) { Decode(state, false); }
BENCHMARK(BM_DecodeMsAdpcmMusic)->Unit(benchmark::kMillisecond);
void BM_DecodeMsAdpcmMusicLibavcodec(benchmark::State& state) { Decode(state, true); }
BENCHMARK(BM_DecodeMsAdpcmMusicLibavcodec)->Unit(benchmark::kMillisecond);

// ---- Mixing ----

// One second of output from the four channels as the game fills them: music in stereo, an effect
// needing resampling, an 8-bit voice and a system sound, all at a volume below full.
void BM_MixOneSecondFourChannels(benchmark::State& state) {
    UseClock(ClockKind::Virtual);
    OpenAudioOutput(AudioOutputKind::Memory);
    std::unique_ptr<CAudioDevice> device;
    CAudioDevice::Create(AudioOwner::Engine, &device);
    struct Layout {
        DWORD rate;
        WORD bits, channels;
    };
    const Layout layouts[] = {{22050, 16, 2}, {44100, 16, 1}, {11025, 8, 1}, {22050, 16, 1}};
    std::vector<std::unique_ptr<CAudioBuffer>> buffers;
    for (const Layout& l : layouts) {
        const WAVEFORMATEX f = MakePcmFormat(l.rate, l.bits, l.channels);
        // Two seconds of sound at each buffer's own rate.
        const Bytes pcm = Tone(l.rate * 2, l.channels, l.bits);
        DSBUFFERDESC desc;
        desc.dwBufferBytes = static_cast<DWORD>(pcm.size());
        desc.lpwfxFormat = &f;
        std::unique_ptr<CAudioBuffer> b;
        device->CreateSoundBuffer(&desc, &b);
        void *p1, *p2;
        DWORD n1, n2;
        // The lock starts at 0 and covers the whole buffer, so it does not wrap and the first
        // region takes all the data.
        b->Lock(0, desc.dwBufferBytes, &p1, &n1, &p2, &n2, 0);
        std::memcpy(p1, pcm.data(), n1);
        b->Unlock(p1, n1, p2, n2);
        // DirectSound volumes are hundredths of a decibel: -860 is -8.6 dB, about 0.37 of full
        // amplitude.
        b->SetVolume(-860);
        // Looping keeps all four channels sounding however many iterations run; a buffer that
        // reached its end would make later passes cheaper.
        b->Play(0, 0, DSBPLAY_LOOPING);
        buffers.push_back(std::move(b));
    }
    // Interleaved stereo: two samples per frame, while Mix is given the count in frames.
    std::vector<std::int16_t> out(kAudioOutputRate * 2);
    for (auto _ : state) {
        TheAudioMixer().Mix(out.data(), kAudioOutputRate);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixOneSecondFourChannels)->Unit(benchmark::kMicrosecond);

// Reference: four streams already at the output rate, scaled, summed in 32 bits and clipped.
void BM_PlainSumOneSecondFourStreams(benchmark::State& state) {
    std::vector<std::vector<std::int16_t>> streams(4, std::vector<std::int16_t>(kAudioOutputRate * 2));
    for (size_t s = 0; s < streams.size(); ++s)
        for (size_t i = 0; i < streams[s].size(); ++i)
            streams[s][i] = static_cast<std::int16_t>(std::lround(std::sin(static_cast<double>(i + s) * 0.05) * 20000));
    std::vector<std::int32_t> acc(kAudioOutputRate * 2);
    std::vector<std::int16_t> out(kAudioOutputRate * 2);
    const int gain = GainFromVolume(-860);
    for (auto _ : state) {
        std::fill(acc.begin(), acc.end(), 0);
        // The gain is a fixed-point factor with 15 fraction bits. Sums are kept in 32 bits because
        // four samples of 20000 could reach 80000 before scaling, past the 16-bit range.
        for (const auto& s : streams)
            for (size_t i = 0; i < acc.size(); ++i) acc[i] += (s[i] * gain) >> 15;
        for (size_t i = 0; i < acc.size(); ++i) out[i] = static_cast<std::int16_t>(std::clamp(acc[i], -32768, 32767));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PlainSumOneSecondFourStreams)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
