// PresentScreen on a save screen (twelve slot files, a 3,000-name "0.sav" and a 3,000-line "pnl")
// against the same present on a screen without the page, on the real view (headless, virtual
// clock): as the engine runs it (the page drawn again only when its files changed), drawn afresh
// every time (its files read again), and only its texts drawn.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "display/view/Display.h"
#include "host/EngineConfig.h"
#include "host/EngineGlobals.h"
#include "host/VornithApp.h"
#include "host/VornithView.h"
#include "platform/msg/Clock.h"
#include "platform/msg/Window.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/WindowBackend.h"
#include "sample/generator/SampleData.h"
#include "save/SaveTitle.h"
#include "save/SlotFile.h"
#include "save/SystemSaveFile.h"
#include "save/view/Save.h"
#include "script/AcdArchive.h"
#include "tools/gpstool/GpsTool.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::vector<BYTE>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

CString PictureName(int i) { return CString::Formatted("picture%04d", i); }

// The engine on a game folder with the save screen and its files; the start-up load has run.
class Engine {
public:
    Engine() {
        m_dir = fs::temp_directory_path() / ("tessel-save-bench-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        EngineConfig cfg;
        cfg.strScriptDir = "script";
        cfg.strDataDir = "data";
        cfg.strSoundDir = "sound";
        cfg.strSaveDir = "save";
        cfg.nSceneCount = 1;
        WriteFile(m_dir / "aecfg", EncodeEngineConfig(cfg));
        WriteFile(m_dir / "script" / "01", BuildScriptArchive({AcdSource{"autorun.acd", "label \"i\"\nwait 1000\njmp \"i\"\n"}}));
        std::vector<ArcWriteEntry> images = SystemImageEntries();
        auto frame = [](int x, int y) { return (x / 16 + y / 16) % 2 ? RGB(220, 210, 190) : RGB(200, 190, 170); };
        images.push_back({"ssv1.gps", PaintedGps(640, 480, frame)});
        images.push_back({"plain.gps", PaintedGps(640, 480, frame)});
        WriteFile(m_dir / "data" / "00", BuildArchive(images));
        WriteFile(m_dir / "data" / "05", BuildArchive(SystemAnimEntries()));
        std::string pnl;
        std::vector<CString> seen;
        for (int i = 0; i < 3000; ++i) {
            pnl += PictureName(i).str() + "\r\n";
            if (i % 3 == 0) seen.push_back(PictureName(i));
            else seen.push_back(CString::Formatted("other%04d", i));
        }
        WriteFile(m_dir / "data" / "pnl", std::vector<BYTE>(pnl.begin(), pnl.end()));
        WriteFile(m_dir / "save" / "0.sav", *BuildSystemSave(seen, 0));
        for (int n = 1; n <= 12; ++n)
            WriteFile(m_dir / "save" / (std::to_string(n) + ".sav"),
                      *PackSlotFile(SlotHeader{MakeSaveTitle(n % 4, n % 7 + 1), "2003/8/10 (\x93\xfa)  9:05"},
                                    std::vector<BYTE>(200000, static_cast<BYTE>(n))));
        fs::create_directories(m_dir / "locks");
        UseClock(ClockKind::Virtual);
        ResetMessageQueue();
        SetWindowBackend(std::make_unique<CHeadlessBackend>());
        SetInstanceLockFolder((m_dir / "locks").string());
        g_strExeDir = CString((m_dir.string() + "/").c_str());
        g_nGameState = GS_RUN;
        g_bShutdown = FALSE;
        m_app = std::make_unique<CVornithApp>(false);
        m_app->m_strExeName = "bench_save";
        m_app->InitInstance();
        Pump(5);
    }
    ~Engine() {
        m_app->ExitInstance();
        m_app.reset();
        ReleaseInstanceLock();
        SetWindowBackend(nullptr);
        ResetMessageQueue();
        fs::remove_all(m_dir);
    }
    CVornithView& View() { return *m_app->GetEngineView(); }
    void Show(const char* background) {
        CScene& scene = *View().m_scene.m_pDisplayScene;
        scene.LoadBG(background, 1);
        scene.Compose(0, -1);
        scene.Present();
    }

private:
    static void Pump(DWORD ms) {
        SetVirtualRunLimit(ms);
        MSG msg;
        while (GetMessage(&msg)) DispatchMessage(&msg);
        SetVirtualRunLimit(0);
    }
    fs::path m_dir;
    std::unique_ptr<CVornithApp> m_app;
};

Engine& TheEngine() {
    static Engine engine;
    return engine;
}

void BM_PresentSaveScreen(benchmark::State& state) {
    Engine& engine = TheEngine();
    engine.Show("ssv1");
    for (auto _ : state) PresentScreen(engine.View());
    state.counters["rate"] = DrawSaveLoadPage(engine.View(), 0);
}
BENCHMARK(BM_PresentSaveScreen)->Unit(benchmark::kMicrosecond);

// Every present reads the four slot headers, "0.sav" and "pnl" again and draws the page.
void BM_PresentSaveScreenUncached(benchmark::State& state) {
    Engine& engine = TheEngine();
    engine.Show("ssv1");
    for (auto _ : state) {
        engine.View().m_save.m_pageCache = SavePageCache{};
        PresentScreen(engine.View());
    }
}
BENCHMARK(BM_PresentSaveScreenUncached)->Unit(benchmark::kMicrosecond);

// Reference: the same present where no page lies over the scene.
void BM_PresentPlainScreen(benchmark::State& state) {
    Engine& engine = TheEngine();
    engine.Show("plain");
    for (auto _ : state) PresentScreen(engine.View());
}
BENCHMARK(BM_PresentPlainScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
