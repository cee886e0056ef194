// The town map's redraws against a plain present of a finished 640x480 picture (the blit that
// puts a picture on the screen), in the same run: a type-0 redraw (the view from its pieces, the
// frame picture read again, the HUD, the present), and the turn animation on the real clock,
// counting the frames its 333 ms fade reaches (the target is at least 10).
#include <benchmark/benchmark.h>

#include "display/Surfaces.h"
#include "tests/townmap/MapPictureSet.h"
#include "tools/maptool/MapTool.h"

using namespace tessel::test;

namespace {

// Presents onto a surface standing for the screen, as the display's present blits.
class ScreenHost : public CMapWalkHost {
public:
    ScreenHost() { CreateOffscreenSurface(&screen, 640, 480); }
    void PresentPicture(const SurfacePtr& pPicture) override {
        const RECT rc{0, 0, 640, 480};
        screen->Blt(&rc, pPicture, &rc, DDBLT_WAIT, nullptr);
        ++presents;
    }
    void PumpMessage() override {}
    BOOL IsShuttingDown() const override { return FALSE; }
    CString GetDataDir() const override { return dataDir; }

    SurfacePtr screen;
    CString dataDir;
    int presents = 0;
};

struct MapSetup {
    MapSetup() {
        SetDisplayFormat(DF_BGRX32);
        world = std::make_unique<MapPictureWorld>();
        host.dataDir = world->DataDir();
        map.m_pHost = &host;
        map.EnsureResources();
        map.PreloadImages();
        MapFileData data;
        maptool::ParseGrid("# # # # #\n# # # # #\n. . . . .\n# # . # #\n# # . # #\n# # . # #\n", &data, nullptr);
        map.m_nWidth = data.nWidth;
        map.m_nHeight = data.nHeight;
        map.m_pCells = data.cells;
        map.SetPlace(2, 5, 0);
        map.m_bBarVisible = TRUE;
        map.m_nBarValue = 60;
        map.SetArrowTarget(1);
    }
    std::unique_ptr<MapPictureWorld> world;
    ScreenHost host;
    CMapWalk map;
};

void BM_MapRedraw(benchmark::State& state) {
    MapSetup s;
    for (auto _ : state) {
        s.map.DrawHud(MHT_REDRAW, 1);
        benchmark::ClobberMemory();
    }
}

void BM_MapTurnFade(benchmark::State& state) {
    MapSetup s;
    long frames = 0, fades = 0, fewest = 1 << 30;
    for (auto _ : state) {
        const int before = s.host.presents;
        s.map.Turn(+1);
        s.map.DrawHud(MHT_TURN, 1);
        // Every present but the last is a frame of the fade.
        const long n = s.host.presents - before - 1;
        frames += n;
        fewest = std::min(fewest, n);
        ++fades;
    }
    state.counters["fade_frames"] = static_cast<double>(frames) / static_cast<double>(fades);
    state.counters["fewest_frames"] = static_cast<double>(fewest);
}

void BM_PlainPresent(benchmark::State& state) {
    ScreenHost host;
    SurfacePtr picture;
    CreateOffscreenSurface(&picture, 640, 480);
    FillSurface(picture, RGB(10, 20, 30));
    for (auto _ : state) {
        host.PresentPicture(picture);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_PlainPresent);
BENCHMARK(BM_MapRedraw);
BENCHMARK(BM_MapTurnFade)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_MAIN();
