// A heavy virtual VRAM (a 960-row background, ten overlays, ten masked 300x480 characters and a
// window image) composed and presented, and each present mode alone, against a plain 640x480
// surface copy in the same format.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/ArcFile.h"
#include "archive/ArcWriter.h"
#include "display/PixelFormat.h"
#include "display/Surfaces.h"
#include "platform/gfx/SurfaceFormat.h"
#include "scene/Scene.h"
#include "tools/gpstool/GpsTool.h"

namespace {

// Measures how long a scene takes to compose and to present in 16-bit and 32-bit display formats,
// with a plain blit as the yardstick. One BenchHost paints the images, packs them into archives in
// a temporary folder and serves them to each scene for the whole run. A benchmark builds a
// HeavyScene, which switches the global display format through UseBits before it creates surfaces
// and loads images. Setup stays outside the timed loops, which hold just the compose, present or
// copy call and a guard against the optimizer.
class BenchHost : public CSceneHost {
public:
    BenchHost() {
        char dir[] = "/tmp/tessel-scene-bench-XXXXXX";
        // mkdtemp fills in the X characters in place, so the template has to be a writable array
        // and not a pointer to a string literal.
        m_dir = mkdtemp(dir);
        std::vector<ArcWriteEntry> images = {
            {"tall.gps", PaintedGps(640, 960, [](int x, int y) { return RGB(x % 251, y % 241, (x + y) % 239); })},
            {"chara.gps", PaintedGps(300, 480, [](int x, int y) { return x % 37 == 0 ? RGB(0, 255, 0) : RGB(x % 200, y % 200, 90); })},
            {"charaz.gps", PaintedGps(300, 480, [](int x, int) { return x < 100 ? RGB(255, 255, 255) : x < 200 ? RGB(128, 128, 128) : RGB(0, 0, 0); })},
            {"wnd.gps", PaintedGps(584, 135, [](int x, int y) { return RGB(x % 50, y % 60, 200); })},
        };
        // The last two arguments step along a grid four columns wide: for i = 9 they are (9 % 4) *
        // 150 = 150 and (9 / 4) * 140 = 280.
        for (int i = 0; i < 10; ++i)
            images.push_back({CString::Formatted("ov%d.gps", i),
                              PaintedGps(160, 120, [](int x, int y) { return (x + y) % 9 == 0 ? RGB(0, 255, 0) : RGB(200, 40, 40); },
                                  (i % 4) * 150, (i / 4) * 140)});
        Write("00.arc", BuildArchive(images));
        Write("05.arc", BuildArchive({{"dummy.asq", {}}}));
        m_images.Open((m_dir + "/00.arc").c_str());
        m_anims.Open((m_dir + "/05.arc").c_str());
    }
    ~BenchHost() override { std::filesystem::remove_all(m_dir); }
    CArcFile* ImageArchive() override { return &m_images; }
    CArcFile* AnimArchive() override { return &m_anims; }

private:
    void Write(const std::string& name, const std::vector<BYTE>& bytes) {
        std::ofstream(m_dir + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string m_dir;
    CArcFile m_images;
    CArcFile m_anims;
};

// Changes global display state, so it has to run before the surfaces of a benchmark are created.
// The colour keys are converted with the same masks, since green and white have different pixel
// values in each format.
void UseBits(int bits) {
    const SurfaceFormat fmt = FormatOf(bits == 16 ? DF_RGB565 : DF_BGRX32);
    SetDisplayFormat(bits == 16 ? DF_RGB565 : DF_BGRX32);
    SetDisplayPixelFormat(fmt.rMask, fmt.gMask, fmt.bMask);
    g_ckGreen = DDCOLORKEY{fmt.FromColor(RGB(0, 255, 0)), 0};
    g_ckWhite = DDCOLORKEY{fmt.FromColor(RGB(255, 255, 255)), 0};
}

// Built on first use and kept until exit, so the painting and archiving happen once and every
// scene reads the same files.
BenchHost& Host() {
    static BenchHost host;
    return host;
}

struct HeavyScene {
    explicit HeavyScene(int bits) {
        UseBits(bits);
        scene.CreateSurfaces();
        scene.LoadBG("tall", 1);
        for (int i = 0; i < 10; ++i) scene.AddBGSabun(CString::Formatted("ov%d", i));
        for (int i = 0; i < 10; ++i) scene.AddCharacter("chara", i % 3, 1);
        scene.LoadWindowImage("wnd");
        scene.m_strPictureName = "wnd";
        scene.m_clrTint = RGB(10, 20, 200);
        scene.m_nPresentParam = 100;
    }
    // Member initialisation comes before the constructor body, so this object exists before
    // UseBits runs; its surfaces follow later, from CreateSurfaces.
    CScene scene{&Host()};
};

void BM_PlainCopy(benchmark::State& state) {
    UseBits(static_cast<int>(state.range(0)));
    SurfacePtr a, spacer, b;
    CreateOffscreenSurface(&a, 640, 480);
    CreateOffscreenSurface(&spacer, 64, 64);  // keeps the two pixel blocks from sharing page offsets
    CreateOffscreenSurface(&b, 640, 480);
    FillSurface(a, RGB(1, 2, 3));
    FillSurface(b, RGB(4, 5, 6));
    for (auto _ : state) {
        b->BltFast(0, 0, a, nullptr, DDBLTFAST_WAIT);
        benchmark::DoNotOptimize(b->Bits());
    }
}
BENCHMARK(BM_PlainCopy)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_HeavyCompose(benchmark::State& state) {
    HeavyScene heavy(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        heavy.scene.Compose(SL_BACKGROUND, -1);
        benchmark::DoNotOptimize(heavy.scene.m_pPresentSurface->Bits());
    }
}
BENCHMARK(BM_HeavyCompose)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_Present(benchmark::State& state) {
    HeavyScene heavy(static_cast<int>(state.range(1)));
    // Composed once, untimed, so that the loop below measures presenting a finished picture.
    heavy.scene.Compose(SL_BACKGROUND, -1);
    heavy.scene.m_nPresentMode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        heavy.scene.Present();
        benchmark::DoNotOptimize(heavy.scene.m_pPresentSurface->Bits());
    }
}
BENCHMARK(BM_Present)->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {16, 32}})->ArgNames({"mode", "bits"})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
