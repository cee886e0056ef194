#pragma once
// Every present on the window of an engine started by PlatformForTest, recorded: its time, a hash
// of the frame, the pixel at a probe point and whether PresentScreen made it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/DDraw.h"
#include "platform/msg/Clock.h"
#include "tests/host/HostFixture.h"

namespace tessel::test {

struct PresentRecord {
    DWORD tick = 0;
    bool screen = false;  // made by PresentScreen (else shown directly)
    std::uint64_t hash = 0;
    COLORREF probe = 0;
};

// FNV-1a over the colour of each pixel (the fourth byte left out).
inline std::uint64_t PixelHash(const std::uint32_t* pixels, size_t pitchInPixels, int w, int h) {
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            hash ^= pixels[static_cast<size_t>(y) * pitchInPixels + static_cast<size_t>(x)] & 0xFFFFFFu;
            hash *= 1099511628211ull;
        }
    return hash;
}

// A 32-bit surface's picture as the window shows it.
inline std::uint64_t SurfaceHash(const SurfacePtr& s) {
    return PixelHash(reinterpret_cast<const std::uint32_t*>(s->Bits()), static_cast<size_t>(s->Pitch() / 4), s->Width(),
                     s->Height());
}

// Listens to every present on the window from its creation to its end.
class PresentRecorder {
public:
    PresentRecorder(PlatformForTest& platform, POINT probe) : m_platform(platform), m_probe(probe) {
        m_previous = SetPrimaryDisplay({});
        PrimaryDisplay mine;
        mine.clientOrigin = m_previous.clientOrigin;
        mine.show = [this](const CDDSurface& primary, const RECT& changed) {
            if (m_previous.show) m_previous.show(primary, changed);
            OnPresent();
        };
        SetPrimaryDisplay(std::move(mine));
        platform.onStep = [this](const std::string& step) {
            if (step == "PresentScreen") m_bScreenPresent = true;
        };
    }
    ~PresentRecorder() {
        m_platform.onStep = nullptr;
        SetPrimaryDisplay(std::move(m_previous));
    }
    PresentRecorder(const PresentRecorder&) = delete;
    PresentRecorder& operator=(const PresentRecorder&) = delete;

    // The presents made directly (the effects' steps).
    std::vector<PresentRecord> Direct() const {
        std::vector<PresentRecord> out;
        for (const PresentRecord& r : all)
            if (!r.screen) out.push_back(r);
        return out;
    }
    int ScreenPresents() const {
        int n = 0;
        for (const PresentRecord& r : all) n += r.screen ? 1 : 0;
        return n;
    }

    std::vector<PresentRecord> all;
    // Hashing costs a pass over the frame; tests of the fades do without it.
    bool hashFrames = true;
    // Called after each present with its number (0 the first).
    std::function<void(size_t)> onPresent;

private:
    void OnPresent() {
        const std::vector<std::uint32_t>& frame = m_platform.headless->Frame();
        PresentRecord r;
        r.tick = GetTickCount();
        r.screen = m_bScreenPresent;
        m_bScreenPresent = false;
        if (hashFrames) r.hash = PixelHash(frame.data(), 640, 640, 480);
        const std::uint32_t px = frame[static_cast<size_t>(m_probe.y) * 640 + static_cast<size_t>(m_probe.x)];
        r.probe = RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
        all.push_back(r);
        if (onPresent) onPresent(all.size() - 1);
    }

    PlatformForTest& m_platform;
    POINT m_probe;
    PrimaryDisplay m_previous;
    bool m_bScreenPresent = false;
};

}  // namespace tessel::test
