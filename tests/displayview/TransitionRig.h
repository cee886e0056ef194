#pragma once
// The rig of the transition tests: every present on the window recorded (its time, a hash of the
// frame, the pixel at a probe point, whether PresentScreen made it), actions run inside the next
// message an effect lets through, one script line run with its result and whether it passed the
// line, and the pictures a step-by-step wipe is expected to show.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "display/Surfaces.h"
#include "platform/gfx/DDraw.h"
#include "platform/msg/Window.h"
#include "tests/sceneview/ViewFixture.h"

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

// A window whose messages run the test's actions: an action posted from inside an effect runs in
// the next message the effect lets through.
class CActionWindow : public CWnd {
public:
    static constexpr UINT kRunAction = WM_USER + 77;
    CActionWindow() { CreateWnd(nullptr, "actions", RECT{0, 0, 1, 1}); }
    ~CActionWindow() override { DestroyWindow(); }
    void Post(std::function<void()> action) {
        m_actions.push_back(std::move(action));
        PostMessage(GetSafeHwnd(), kRunAction);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != kRunAction || m_actions.empty()) return CWnd::WindowProc(message, wParam, lParam);
        std::function<void()> action = std::move(m_actions.front());
        m_actions.pop_front();
        ++ran;
        action();
        return 0;
    }
    int ran = 0;

private:
    std::deque<std::function<void()>> m_actions;
};

struct LineResult {
    int result = 0;
    bool passed = false;  // the program counter moved on
};

class TransitionTest : public ViewTest {
protected:
    void TearDown() override {
        recorder.reset();
        actions.reset();
        g_bShutdown = FALSE;
        g_nGameState = GS_RUN;
        ViewTest::TearDown();
    }

    // The engine started on the background shown at once (the idle script waits meanwhile).
    void StartOn(const char* bg) {
        Start(std::string("bg \"") + bg + "\"\nshow 0");
        actions.emplace();
    }

    PresentRecorder& Record(POINT probe = POINT{100, 100}) {
        recorder.emplace(*platform, probe);
        return *recorder;
    }

    // Runs one line's handler; the running script's place is kept.
    LineResult Run(const std::string& text) {
        std::vector<CScriptLine> lines;
        AcdTextError error;
        EXPECT_TRUE(AssembleAcdText(text, lines, error)) << error.strMessage;
        EXPECT_EQ(lines.size(), 1u);
        LineResult out;
        if (lines.size() != 1) return out;
        const int pc = v->m_script.m_nPC;
        const ScriptCommand fn = EngineRegistry().commands.Get(lines[0].m_nOpcode);
        EXPECT_TRUE(fn) << text;
        if (!fn) return out;
        out.result = fn(*v, lines[0]);
        out.passed = v->m_script.m_nPC != pc;
        v->m_script.m_nPC = pc;
        return out;
    }

    SurfacePtr CopyOf(const SurfacePtr& s) {
        SurfacePtr copy;
        DuplicateSurface(&copy, s);
        return copy;
    }

    std::optional<PresentRecorder> recorder;
    std::optional<CActionWindow> actions;
};

// Whether the frames go through the pictures in order, each at least once (a picture may show
// several times running). Pictures that follow an equal one count as one.
inline ::testing::AssertionResult ShowsInOrder(const std::vector<PresentRecord>& frames,
                                               const std::vector<std::uint64_t>& pictures) {
    std::vector<std::uint64_t> distinct;
    for (std::uint64_t p : pictures)
        if (distinct.empty() || distinct.back() != p) distinct.push_back(p);
    size_t at = 0;
    bool seen = false;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].hash == distinct[at]) {
            seen = true;
            continue;
        }
        if (seen && at + 1 < distinct.size() && frames[i].hash == distinct[at + 1]) {
            ++at;
            continue;
        }
        return ::testing::AssertionFailure() << "frame " << i << " is not picture " << at << (seen ? " or the next" : "");
    }
    if (at + 1 != distinct.size() || !seen)
        return ::testing::AssertionFailure() << "ended at picture " << at << " of " << distinct.size();
    return ::testing::AssertionSuccess();
}

}  // namespace tessel::test
