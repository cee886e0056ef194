// PresentScreen on a save screen (twelve slot files, a 3,000-name "0.sav" and a 3,000-line "pnl")
// against the same present on a screen without the page, on the real view (headless, virtual
// clock): as the engine runs it (the page drawn again only when its files changed), drawn afresh
// every time (its files read again), and only its texts drawn.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/BenchEngine.h"
#include "display/view/Display.h"
#include "sample/generator/SampleData.h"
#include "save/SaveTitle.h"
#include "save/SlotFile.h"
#include "save/SystemSaveFile.h"
#include "save/view/Save.h"
#include "script/AcdArchive.h"
#include "tools/gpstool/GpsTool.h"

namespace {

using tessel::bench::BenchConfig;
using tessel::bench::BenchEngine;
using tessel::bench::WriteFile;
namespace fs = tessel::bench::fs;

CString PictureName(int i) { return CString::Formatted("picture%04d", i); }

// The save screen's game: twelve slot files, a third of the 3,000 listed pictures seen.
void WriteGame(const fs::path& dir) {
    WriteFile(dir / "aecfg", BenchConfig(1));
    WriteFile(dir / "script" / "01", BuildScriptArchive({AcdSource{"autorun.acd", "label \"i\"\nwait 1000\njmp \"i\"\n"}}));
    std::vector<ArcWriteEntry> images = SystemImageEntries();
    auto frame = [](int x, int y) { return (x / 16 + y / 16) % 2 ? RGB(220, 210, 190) : RGB(200, 190, 170); };
    images.push_back({"ssv1.gps", PaintedGps(640, 480, frame)});
    images.push_back({"plain.gps", PaintedGps(640, 480, frame)});
    WriteFile(dir / "data" / "00", BuildArchive(images));
    WriteFile(dir / "data" / "05", BuildArchive(SystemAnimEntries()));
    std::string pnl;
    std::vector<CString> seen;
    for (int i = 0; i < 3000; ++i) {
        pnl += PictureName(i).str() + "\r\n";
        seen.push_back(i % 3 == 0 ? PictureName(i) : CString::Formatted("other%04d", i));
    }
    WriteFile(dir / "data" / "pnl", std::vector<BYTE>(pnl.begin(), pnl.end()));
    WriteFile(dir / "save" / "0.sav", *BuildSystemSave(seen, 0));
    for (int n = 1; n <= 12; ++n)
        WriteFile(dir / "save" / (std::to_string(n) + ".sav"),
                  *PackSlotFile(SlotSaveHeader{MakeSaveTitle(n % 4, n % 7 + 1), "2003/8/10 (\x93\xfa)  9:05"},
                                std::vector<BYTE>(200000, static_cast<BYTE>(n))));
}

class Engine : public BenchEngine {
public:
    Engine() : BenchEngine("bench_save", WriteGame) {}
    void Show(const char* background) {
        CScene& scene = *View().m_scene.m_pDisplayScene;
        scene.LoadBG(background, 1);
        scene.Compose(0, -1);
        scene.Present();
    }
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
