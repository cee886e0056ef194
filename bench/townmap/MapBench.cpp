// The town map's redraws against a plain present of a finished 640x480 picture (the blit that
// puts a picture on the screen), in the same run: a type-0 redraw (the view from its pieces, the
// frame picture read again, the HUD, the present), and the turn animation on the real clock,
// counting the frames its 333 ms fade reaches (the target is at least 10).
#include <benchmark/benchmark.h>

#include "display/Surfaces.h"
#include "tests/townmap/MapPictureSet.h"

using namespace tessel::test;

namespace {

// A T-junction ahead with the gauge and the arrow shown; presents only blit onto a screen.
struct MapSetup {
    MapSetup() {
        rig.host.ShowOnScreen();
        rig.host.realClock = true;
        rig.LoadPictures();
        rig.Place("# # # # #\n# # # # #\n. . . . .\n# # . # #\n# # . # #\n# # . # #\n", 2, 5, 0);
        map.m_bBarVisible = TRUE;
        map.m_nBarValue = 60;
        map.SetArrowTarget(1);
    }
    DisplayFormatChoice format{Fmt::BGRX32};
    MapWalkRig rig;
    CMapWalk& map = rig.map;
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
        const int before = s.rig.host.presents;
        s.map.Turn(+1);
        s.map.DrawHud(MHT_TURN, 1);
        // Every present but the last is a frame of the fade.
        const long n = s.rig.host.presents - before - 1;
        frames += n;
        fewest = std::min(fewest, n);
        ++fades;
    }
    state.counters["fade_frames"] = static_cast<double>(frames) / static_cast<double>(fades);
    state.counters["fewest_frames"] = static_cast<double>(fewest);
}

void BM_PlainPresent(benchmark::State& state) {
    DisplayFormatChoice format{Fmt::BGRX32};
    RecordingMapHost host;
    host.ShowOnScreen();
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
