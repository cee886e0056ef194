#pragma once
// Buffers filled with known samples, mixed on the memory output of a fresh virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/audio/AudioTestHooks.h"
#include "platform/audio/DSound.h"
#include "platform/msg/Clock.h"

namespace tessel::test {

inline std::vector<BYTE> Pcm16(const std::vector<int>& samples) {
    std::vector<BYTE> b(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        b[2 * i] = static_cast<BYTE>(samples[i] & 0xFF);
        b[2 * i + 1] = static_cast<BYTE>((samples[i] >> 8) & 0xFF);
    }
    return b;
}

// n samples of amp * cos(2 pi i / period + phase), rounded.
inline std::vector<int> Cosine(size_t n, double period, double amp, double phase = 0) {
    std::vector<int> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<int>(std::lround(amp * std::cos(2 * std::numbers::pi * static_cast<double>(i) / period + phase)));
    return s;
}

// One channel (0 left, 1 right) of interleaved stereo.
inline std::vector<int> Channel(const std::vector<std::int16_t>& mix, int ch) {
    std::vector<int> out;
    for (size_t i = static_cast<size_t>(ch); i < mix.size(); i += 2) out.push_back(mix[i]);
    return out;
}

inline double Rms(const std::vector<int>& s) {
    double sum = 0;
    for (int v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// A buffer of the bytes, or of size bytes (at least as many) of which only the first are written.
inline std::unique_ptr<CAudioBuffer> MakeBuffer(CAudioDevice& device, DWORD rate, WORD bits, WORD channels,
                                                const std::vector<BYTE>& bytes, DWORD flags = 0, DWORD size = 0) {
    const WAVEFORMATEX format = MakePcmFormat(rate, bits, channels);
    DSBUFFERDESC desc;
    desc.dwFlags = flags;
    desc.dwBufferBytes = size ? size : static_cast<DWORD>(bytes.size());
    desc.lpwfxFormat = &format;
    std::unique_ptr<CAudioBuffer> buffer;
    if (device.CreateSoundBuffer(&desc, &buffer) != DS_OK) return nullptr;
    void *p1, *p2;
    DWORD n1, n2;
    if (buffer->Lock(0, static_cast<DWORD>(bytes.size()), &p1, &n1, &p2, &n2, 0) != DS_OK) return nullptr;
    std::memcpy(p1, bytes.data(), n1);
    buffer->Unlock(p1, n1, p2, n2);
    return buffer;
}

inline DWORD Status(CAudioBuffer& b) {
    DWORD s = 0;
    b.GetStatus(&s);
    return s;
}

// A fresh virtual clock, the memory output counting from its start, and an engine device.
class AudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseClock(ClockKind::Virtual);
        ASSERT_TRUE(OpenAudioOutput(AudioOutputKind::Memory));
        RestartAudioCapture();
        ASSERT_EQ(CAudioDevice::Create(AudioOwner::Engine, &device), DS_OK);
    }
    void TearDown() override { device.reset(); }

    // The mix of the next ms of the clock.
    static std::vector<std::int16_t> Run(DWORD ms) {
        AdvanceVirtualClock(ms);
        PullAudioToNow();
        return TakeAudioCapture();
    }

    std::unique_ptr<CAudioDevice> device;
};

}  // namespace tessel::test
