// Passes per second of the 1000 ms (60-frame) cross-fade, mosaic and tile dissolve, on the real
// clock, against a plain loop that presents the same finished frame and lets one message through
// for 1000 ms. The backend is the one TESSEL_BACKEND names: headless, or the SDL window (run it
// under Xvfb where there is no screen; without any display it runs headless). Counters: passes_per_s, longest_pass_ms (a pass under 16 ms
// keeps 60 passes in the second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "archive/ArcWriter.h"
#include "host/EngineConfig.h"
#include "host/EngineGlobals.h"
#include "host/EngineRegistry.h"
#include "host/VornithApp.h"
#include "display/view/Display.h"
#include "platform/msg/Clock.h"
#include "platform/msg/Window.h"
#include "platform/ui/BackendFactory.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/WindowBackend.h"
#include "sample/generator/SampleData.h"
#include "script/AcdArchive.h"
#include "script/AcdText.h"
#include "script/view/RunLoop.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// The engine started once on a game folder of the sample's pictures, idling in its start script.
class EngineRig {
public:
    static EngineRig* Get() {
        static std::unique_ptr<EngineRig> rig = [] {
            auto r = std::make_unique<EngineRig>();
            return r->Start() ? std::move(r) : nullptr;
        }();
        return rig.get();
    }

    ~EngineRig() {
        SetPrimaryDisplay(std::move(m_previous));
        if (m_app) m_app->ExitInstance();
        m_app.reset();
        if (m_bOwnBackend) SetWindowBackend(nullptr);
    }

    bool Start() {
        setenv("XDG_CONFIG_HOME", (m_dir.path() / "config").c_str(), 1);
        SetInstanceLockFolder((m_dir.path() / "locks").string());
        std::filesystem::create_directories(m_dir.path() / "locks");
        EngineConfig cfg;
        cfg.strScriptDir = "script";
        cfg.strDataDir = "data";
        cfg.strSoundDir = "sound";
        cfg.strSaveDir = "save";
        cfg.nSceneCount = 2;
        const std::vector<BYTE> config = EncodeEngineConfig(cfg);
        m_dir.write("aecfg", std::vector<unsigned char>(config.begin(), config.end()));
        std::vector<ArcWriteEntry> images = SceneImageEntries(), anims = SceneAnimEntries();
        for (const ArcWriteEntry& e : SystemImageEntries()) images.push_back(e);
        for (const ArcWriteEntry& e : SystemAnimEntries()) anims.push_back(e);
        const std::vector<BYTE> a = BuildArchive(images), b = BuildArchive(anims);
        m_dir.write("data/00", std::vector<unsigned char>(a.begin(), a.end()));
        m_dir.write("data/05", std::vector<unsigned char>(b.begin(), b.end()));
        const auto scripts = BuildScriptArchive({AcdSource{"autorun.acd", "label \"idle\"\nwait 1000\njmp \"idle\"\n"}});
        m_dir.write("script/01", std::vector<unsigned char>(scripts.begin(), scripts.end()));

        UseClock(ClockKind::Real);
        g_strExeDir = CString((m_dir.path().string() + "/").c_str());
        g_nGameState = GS_RUN;
        g_bShutdown = FALSE;
        // Without a display the SDL window cannot open: the run is headless then.
        const bool sdl = BackendKindFromEnvironment() == BackendKind::Sdl && DisplayAvailable(BackendKind::Sdl);
        m_strBackend = sdl ? "sdl" : "headless";
        if (!sdl) {
            SetWindowBackend(CreateWindowBackend(BackendKind::Headless));
            m_bOwnBackend = true;
        }
        m_app = std::make_unique<CVornithApp>(sdl);
        m_app->m_strExeName = "bench_transitions";
        if (!m_app->InitInstance()) return false;
        m_view = m_app->GetEngineView();
        // The start-up load runs at the first tick of its timer.
        for (const auto until = Clock::now() + std::chrono::seconds(5);
             !CurrentScript(*m_view) && Clock::now() < until;)
            if (!PumpOneMessage()) Sleep(1);

        m_previous = SetPrimaryDisplay({});
        PrimaryDisplay counting{m_previous.clientOrigin, [this](const CDDSurface& primary, const RECT& changed) {
                                    if (m_previous.show) m_previous.show(primary, changed);
                                    const Clock::time_point now = Clock::now();
                                    if (m_nPresents++ > 0) m_longest = std::max(m_longest, now - m_last);
                                    m_last = now;
                                }};
        SetPrimaryDisplay(std::move(counting));
        Exec("bg \"room\"\nshow 0");
        return CurrentScript(*m_view) != nullptr;
    }

    void Exec(const std::string& text) {
        std::vector<CScriptLine> lines;
        AcdTextError error;
        if (!AssembleAcdText(text, lines, error)) return;
        for (const CScriptLine& line : lines) {
            const int pc = m_view->m_script.m_nPC;
            if (ScriptCommand fn = EngineRegistry().commands.Get(line.m_nOpcode)) fn(*m_view, line);
            m_view->m_script.m_nPC = pc;
        }
    }

    // Counting starts over.
    void Reset() {
        m_nPresents = 0;
        m_longest = Clock::duration::zero();
    }
    int Presents() const { return m_nPresents; }
    double LongestMs() const { return std::chrono::duration<double, std::milli>(m_longest).count(); }
    CVornithView& View() { return *m_view; }
    const std::string& Backend() const { return m_strBackend; }

private:
    tessel::test::TempDir m_dir;
    std::unique_ptr<CVornithApp> m_app;
    CVornithView* m_view = nullptr;
    bool m_bOwnBackend = false;
    std::string m_strBackend;
    PrimaryDisplay m_previous;
    int m_nPresents = 0;
    Clock::time_point m_last;
    Clock::duration m_longest{};
};

// Runs the effect each iteration (after the set-up lines, which are not counted).
void RunEffect(benchmark::State& state, const char* setup, const char* effect) {
    EngineRig* rig = EngineRig::Get();
    if (!rig) {
        state.SkipWithError("the engine did not start");
        return;
    }
    double passes = 0, seconds = 0, longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig->Exec(setup);
        rig->Reset();
        state.ResumeTiming();
        const Clock::time_point t0 = Clock::now();
        rig->Exec(effect);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        // The closing present is not a pass.
        passes += std::max(0, rig->Presents() - 1);
        longest = std::max(longest, rig->LongestMs());
    }
    state.counters["passes_per_s"] = passes / std::max(seconds, 1e-9);
    state.counters["longest_pass_ms"] = longest;
    state.SetLabel(rig->Backend());
}

void BM_CrossFade(benchmark::State& state) { RunEffect(state, "bg \"street\"", "show 11 60"); }
void BM_Mosaic(benchmark::State& state) { RunEffect(state, "mosaic_in 0", "mosaic_out 60"); }
void BM_TileDissolve(benchmark::State& state) { RunEffect(state, "bg \"sky\"", "show 12 60"); }

// The reference: the same finished frame presented and one message let through, for 1000 ms.
void BM_PlainPresent(benchmark::State& state) {
    EngineRig* rig = EngineRig::Get();
    if (!rig) {
        state.SkipWithError("the engine did not start");
        return;
    }
    CVornithView& v = rig->View();
    const SurfacePtr frame = v.m_display.m_pComposeSurface;
    double passes = 0, seconds = 0, longest = 0;
    for (auto _ : state) {
        rig->Reset();
        const Clock::time_point t0 = Clock::now();
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 1000) {
            PresentBackBuffer(v, frame, RECT{0, 0, 640, 480});
            PumpOneMessage();
        }
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        passes += rig->Presents();
        longest = std::max(longest, rig->LongestMs());
    }
    state.counters["passes_per_s"] = passes / std::max(seconds, 1e-9);
    state.counters["longest_pass_ms"] = longest;
    state.SetLabel(rig->Backend());
}

BENCHMARK(BM_PlainPresent)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CrossFade)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Mosaic)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TileDissolve)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
