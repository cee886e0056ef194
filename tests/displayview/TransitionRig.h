#pragma once
// The rig of the transition tests: every present recorded, actions run inside the next message
// an effect lets through, one script line run with its result and whether it passed the line,
// and whether recorded frames go through a row of pictures in order.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "display/Surfaces.h"
#include "platform/gfx/DDraw.h"
#include "platform/msg/Window.h"
#include "tests/host/PresentRecorder.h"
#include "tests/sceneview/ViewFixture.h"

namespace tessel::test {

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
