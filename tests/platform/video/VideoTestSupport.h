#pragma once
// The headless window backend, the virtual clock and the memory sound output, with a window that
// records the notifications it receives; movies and CD tracks made by ffmpeg.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioTestHooks.h"
#include "platform/msg/Clock.h"
#include "platform/msg/Window.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/WindowBackend.h"
#include "tests/support/MovieFiles.h"
#include "tests/support/TempDir.h"

namespace tessel::test {

// Two 0xRRGGBB colours within what a lossy codec changes.
inline bool NearColour(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 40) return false;
    return true;
}

class NotifyWindow : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == MM_MCINOTIFY) notes.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<WPARAM, LPARAM>> notes;
};

class VideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseClock(ClockKind::Virtual);
        ResetMessageQueue();
        auto backend = std::make_unique<CHeadlessBackend>();
        headless = backend.get();
        SetWindowBackend(std::move(backend));
        ASSERT_TRUE(OpenAudioOutput(AudioOutputKind::Memory));
        RestartAudioCapture();
        ASSERT_TRUE(window.CreateWnd(nullptr, "view", RECT{0, 0, 640, 480}));
    }
    void TearDown() override {
        window.DestroyWindow();
        SetWindowBackend(nullptr);
        ResetMessageQueue();
        SetVirtualRunLimit(0);
    }

    // Runs the message loop for ms of virtual time, the memory output taking its sound every
    // 10 ms as a sound device would (time moves on also while nothing is due).
    static void RunFor(DWORD ms) {
        const DWORD end = GetTickCount() + ms;
        for (DWORD now = GetTickCount(); now < end; now = GetTickCount()) {
            const DWORD step = std::min<DWORD>(10, end - now);
            SetVirtualRunLimit(step);
            MSG msg;
            while (GetMessage(&msg)) DispatchMessage(&msg);
            SetVirtualRunLimit(0);
            if (LastLoopEnd() == LoopEnd::Stalled) AdvanceVirtualClock(step);
            PullAudioToNow();
        }
    }

    // The presented pixel as 0xRRGGBB.
    std::uint32_t Pixel(int x, int y) const { return headless->Frame()[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)] & 0xFFFFFF; }
    bool IsRed(int x, int y) const { return NearColour(Pixel(x, y), 0xFF0000); }
    bool IsBlue(int x, int y) const { return NearColour(Pixel(x, y), 0x0000FF); }
    bool IsBlack(int x, int y) const { return Pixel(x, y) == 0; }

    // The movie at dir/name; skips the test without ffmpeg.
    std::string Movie(const char* name, const TestMovie& m = {}) {
        const std::string path = dir.file(name);
        if (!HaveFfmpeg()) return {};
        EXPECT_TRUE(MakeTestMovie(path, m)) << TestMovieCommand(path, m);
        return path;
    }

    TempDir dir;
    CHeadlessBackend* headless = nullptr;
    NotifyWindow window;
};

// Root mean square and the frequency (from zero crossings) of one channel of a stretch of a mix.
struct Tone {
    double rms = 0;
    double hz = 0;
};
inline Tone Measure(const std::vector<std::int16_t>& mix, size_t firstFrame, size_t frames) {
    Tone t;
    size_t crossings = 0;
    double sum = 0;
    const size_t end = std::min(mix.size() / 2, firstFrame + frames);
    for (size_t i = firstFrame; i < end; ++i) {
        const int s = mix[2 * i];
        sum += static_cast<double>(s) * s;
        if (i > firstFrame && (s >= 0) != (mix[2 * (i - 1)] >= 0)) ++crossings;
    }
    const size_t n = end > firstFrame ? end - firstFrame : 0;
    if (n == 0) return t;
    t.rms = std::sqrt(sum / static_cast<double>(n));
    t.hz = static_cast<double>(crossings) / 2.0 / (static_cast<double>(n) / kAudioOutputRate);
    return t;
}

}  // namespace tessel::test
