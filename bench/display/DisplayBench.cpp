// Cross-fade of two 640x480 surfaces (the form the engine picks, and the plain one) against
// memcpy of the same bytes and SDL's alpha-modulated blit on the same pixels, each on its own and
// as the target ratios from one loop; GPS decoding of a
// 640x480 24-bit picture in each coding against libpng decoding the same picture.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "archive/ByteStream.h"
#include "archive/Lzss.h"
#include "archive/Rle.h"
#include "display/DibImage.h"
#include "display/GpsFormat.h"
#include "display/PixelEffects.h"
#include "display/PixelFormat.h"
#include "display/Surfaces.h"
#include "platform/gfx/SurfaceFormat.h"

namespace {

// Times the display code's two hot paths, fading and picture decoding, next to library routines
// doing comparable work. The fade benchmarks build a FadeSetup for 16 or 32 bits, which switches
// the global display format and makes two noise surfaces and a destination; RunFade then drives
// either fade function over them. The decoding benchmarks paint one synthetic picture and pack it
// before the loop, as GPS through Encode and GpsOf or as PNG in memory, so that only the decoding
// is timed.
constexpr int kW = 640, kH = 480;

struct FadeSetup {
    explicit FadeSetup(int bits) {
        const bool is16 = bits == 16;
        // CreateOffscreenSurface is given no format, so the display format and its channel masks
        // are set before the surfaces are made.
        SetDisplayFormat(is16 ? DF_RGB565 : DF_BGRX32);
        if (is16) SetDisplayPixelFormat(0xF800, 0x07E0, 0x001F);
        else SetDisplayPixelFormat(0xFF0000, 0xFF00, 0xFF);
        CreateOffscreenSurface(&a, kW, kH);
        CreateOffscreenSurface(&b, kW, kH);
        CreateOffscreenSurface(&d, kW, kH);
        std::mt19937 rng(1);
        // One generator runs on through both surfaces, so a and b hold different noise. The fill
        // covers the whole pitch, including padding if a row has it.
        for (auto* s : {&a, &b}) {
            BYTE* p = (*s)->Bits();
            for (int i = 0; i < (*s)->Pitch() * kH; ++i) p[i] = static_cast<BYTE>(rng());
        }
        // The size counts whole rows by pitch. Without padding that is 2560 * 480 = 1,228,800
        // bytes at 32 bits and 614,400 at 16.
        bytes = static_cast<size_t>(d->Pitch()) * kH;
    }
    SurfacePtr a, b, d;
    size_t bytes = 0;
};

using FadeFn = void (*)(const SurfacePtr&, const SurfacePtr&, const SurfacePtr&, int);

// Shared body of the two fade benchmarks, which differ only in the function passed in. The setup
// is finished before the loop starts, so making and filling the surfaces is not timed.
void RunFade(benchmark::State& state, FadeFn fade) {
    FadeSetup s(static_cast<int>(state.range(0)));
    int level = 1;
    for (auto _ : state) {
        fade(s.d, s.a, s.b, level);
        // Runs through 1 to 254 and wraps, as 254 % 254 + 1 = 1. The end levels 0 and 255, at
        // which a blend would be no more than one of its inputs, never come up.
        level = level % 254 + 1;
        // Makes the compiler treat the written pixels as observed, so the stores can't be dropped
        // as unused.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes));
}

void BM_CrossFade(benchmark::State& state) { RunFade(state, CrossFade); }
// The plain form, which the engine runs where the fast one is switched off.
void BM_CrossFadePlain(benchmark::State& state) { RunFade(state, CrossFadeSurfaces); }

void BM_Memcpy(benchmark::State& state) {
    FadeSetup s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::memcpy(s.d->Bits(), s.a->Bits(), s.bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes));
}

// SDL blends a over b in place with alpha modulation; b is restored from d outside the timing
// only once, since the blend of noise stays noise.
void BM_SdlAlphaBlit(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    FadeSetup s(bits);
    // SDL's RGB888 is a 32-bit format with an unused top byte, matching the 0xFF0000, 0xFF00, 0xFF
    // masks that FadeSetup sets.
    const Uint32 fmt = bits == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
    // SDL wraps the existing pixels without copying them, so s has to outlive src and dst, and
    // SDL_FreeSurface below leaves the pixel memory alone.
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(s.a->Bits(), kW, kH, bits, s.a->Pitch(), fmt);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(s.b->Bits(), kW, kH, bits, s.b->Pitch(), fmt);
    // The format has no alpha channel, so the alpha modulation set in the loop is the only source
    // of transparency, and it takes effect only in blend mode.
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    int level = 1;
    for (auto _ : state) {
        SDL_SetSurfaceAlphaMod(src, static_cast<Uint8>(level));
        SDL_BlitSurface(src, nullptr, dst, nullptr);
        level = level % 254 + 1;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes));
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

// The targets as ratios: the engine's form, memcpy of the frame and SDL's alpha blit timed in
// turns within one loop, so that a busy machine slows all three alike. x_memcpy is the fade's time
// over memcpy's, x_faster_than_sdl SDL's time over the fade's.
void BM_CrossFadeTargets(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int bits = static_cast<int>(state.range(0));
    FadeSetup s(bits);
    // SDL blends in place, so it gets its own copy of b. Blending into s.b itself would change the
    // fade's input from pass to pass.
    std::vector<BYTE> copy(s.bytes);
    const Uint32 fmt = bits == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(s.a->Bits(), kW, kH, bits, s.a->Pitch(), fmt);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), kW, kH, bits, s.b->Pitch(), fmt);
    std::memcpy(copy.data(), s.b->Bits(), s.bytes);
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    Clock::duration fade{}, memcpyTime{}, sdl{};
    int level = 1;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        CrossFade(s.d, s.a, s.b, level);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        // Uses the fade's own destination and its first source, so both intervals touch the same
        // memory.
        std::memcpy(s.d->Bits(), s.a->Bits(), s.bytes);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        SDL_SetSurfaceAlphaMod(src, static_cast<Uint8>(level));
        SDL_BlitSurface(src, nullptr, dst, nullptr);
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        fade += t1 - t0;
        memcpyTime += t2 - t1;
        sdl += t3 - t2;
        // The level moves on after the last clock reading, so the fade and SDL work at the same
        // level within a pass.
        level = level % 254 + 1;
    }
    const double f = static_cast<double>(fade.count());
    // Sums of 300 for the fade, 200 for memcpy and 1,500 for SDL would give x_memcpy 1.5 and
    // x_faster_than_sdl 5, meeting both targets.
    state.counters["x_memcpy"] = f / static_cast<double>(memcpyTime.count());
    state.counters["x_faster_than_sdl"] = static_cast<double>(sdl.count()) / f;
    state.SetLabel(bits == 32 ? "target: x_memcpy <= 2, x_faster_than_sdl >= 4"
                              : "target: x_memcpy <= 2.5, x_faster_than_sdl >= 4");
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

BENCHMARK(BM_CrossFadeTargets)->Arg(32)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrossFade)->Arg(32)->Arg(16);
BENCHMARK(BM_CrossFadePlain)->Arg(32)->Arg(16);
BENCHMARK(BM_Memcpy)->Arg(32)->Arg(16);
BENCHMARK(BM_SdlAlphaBlit)->Arg(32)->Arg(16);

// A picture like game art: smooth gradients, flat areas and some noise.
CDibImage MakePicture() {
    CDibImage img;
    img.Create(kW, kH, 24);
    std::mt19937 rng(9);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            COLORREF c;
            // The top third is one flat colour. Below it the left half is a gradient in steps of 3
            // pixels, and the right half adds 0 to 7 of noise to red and green, so the coders meet
            // long runs, short runs and hardly any.
            if (y < 160) c = RGB(40, 90, 200);  // sky
            else if (x < 320) c = RGB(x / 3, y / 3, 60);
            else c = RGB(100 + rng() % 8, 80 + rng() % 8, 60);
            img.SetPixel(x, y, c);
        }
    }
    return img;
}

// Applies the chosen stages in a fixed order, RLE first and LZSS over its output; with both flags
// off the input comes back unchanged.
std::vector<BYTE> Encode(const std::vector<BYTE>& in, bool rle, bool lzss) {
    std::vector<BYTE> cur = in;
    if (rle) {
        // Rle3Encode leaves out a trailing partial pixel, so the data is padded with zeros to a
        // multiple of 3: 10 bytes become 12.
        cur.resize((cur.size() + 2) / 3 * 3);
        // Twice the input is enough for RLE3: the worst case is a 4-byte record for every 3-byte
        // pixel, so 300 bytes grow to at most 400.
        std::vector<BYTE> out(cur.size() * 2);
        ByteStream i(cur.data(), static_cast<int>(cur.size())), o(out.data(), static_cast<int>(out.size()));
        out.resize(Rle3Encode(i, o));
        cur = out;
    }
    if (lzss) {
        std::vector<BYTE> out(cur.size() * 2);
        ByteStream i(cur.data(), static_cast<int>(cur.size())), o(out.data(), static_cast<int>(out.size()));
        out.resize(LzssEncode(i, o));
        cur = out;
    }
    return cur;
}

std::vector<BYTE> GpsOf(const CDibImage& img, GpsCompression coding) {
    const std::vector<BYTE> bmp = img.BuildBmpImage();
    const std::vector<BYTE> payload = Encode(bmp, coding == GPS_RLE3 || coding == GPS_RLE3_LZSS,
                                             coding == GPS_LZSS || coding == GPS_RLE3_LZSS);
    GpsHeader h;
    h.byCoding = coding;
    // Taken from the BMP before Encode pads it, so up to two padding bytes are not counted. The
    // stored size below covers the payload without the header.
    h.dwUnpackedSize = static_cast<DWORD>(bmp.size());
    h.dwStoredSize = static_cast<DWORD>(payload.size());
    h.nWidth = kW;
    h.nHeight = kH;
    std::vector<BYTE> out(kGpsHeaderSize + payload.size());
    WriteGpsHeader(out.data(), h);
    std::memcpy(out.data() + kGpsHeaderSize, payload.data(), payload.size());
    return out;
}

void BM_GpsDecode(benchmark::State& state) {
    const std::vector<BYTE> gps = GpsOf(MakePicture(), static_cast<GpsCompression>(state.range(0)));
    for (auto _ : state) {
        // A new image on each pass keeps its construction and destruction inside the measured
        // time.
        CDibImage img;
        img.LoadGps(gps.data(), static_cast<int>(gps.size()));
        benchmark::DoNotOptimize(img.GetBits());
    }
    state.counters["stored"] = static_cast<double>(gps.size());
}

void BM_LibpngDecode(benchmark::State& state) {
    CDibImage pic = MakePicture();
    png_image w;
    std::memset(&w, 0, sizeof(w));
    // libpng's simplified interface wants the structure zeroed and the version set before any
    // other call.
    w.version = PNG_IMAGE_VERSION;
    w.width = kW;
    w.height = kH;
    w.format = PNG_FORMAT_BGR;
    png_alloc_size_t size = 0;
    // With no buffer this call only reports the size needed; the second call writes the file. The
    // negative stride tells libpng that the rows are stored bottom-up, while the pointer remains
    // the lowest address of the buffer.
    png_image_write_to_memory(&w, nullptr, &size, 0, pic.GetBits(), -pic.GetStride(), nullptr);
    std::vector<BYTE> png(size);
    png_image_write_to_memory(&w, png.data(), &size, 0, pic.GetBits(), -pic.GetStride(), nullptr);
    std::vector<BYTE> out(static_cast<size_t>(pic.GetStride()) * kH);
    for (auto _ : state) {
        png_image r;
        std::memset(&r, 0, sizeof(r));
        r.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&r, png.data(), png.size());
        // Has to follow the begin call, which fills in the format found in the file; setting it
        // here asks for BGR output like the bitmap's. The finish call also releases what the begin
        // call allocated, so the loop doesn't leak.
        r.format = PNG_FORMAT_BGR;
        png_image_finish_read(&r, nullptr, out.data(), -pic.GetStride(), nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["stored"] = static_cast<double>(png.size());
}

BENCHMARK(BM_GpsDecode)->Arg(GPS_RAW)->Arg(GPS_RLE3)->Arg(GPS_LZSS)->Arg(GPS_RLE3_LZSS)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibpngDecode)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
