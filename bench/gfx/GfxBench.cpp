// Surface blits against their references on the same 640x480 pictures: the plain copy against a
// row-wise memcpy, the keyed copy and the stretch against SDL's software blitter.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gfx/DDraw.h"
#include "platform/gfx/Gdi.h"

namespace {

// Runs the platform layer's copy, keyed copy, stretch and text drawing, each beside a reference of
// about the same size. MakeSurface and Paint supply the sources, and SdlCopyOf mirrors them into
// SDL surfaces with the same masks so that both blitters see the same pixels. The blit benchmarks
// take an index into kFormats as their argument, whereas the text pair uses one fixed format.
constexpr int kW = 640, kH = 480;

SurfacePtr MakeSurface(DisplayFormat f, int w, int h) {
    const SurfaceFormat fmt = FormatOf(f);
    DDSURFACEDESC2 d;
    // The flags declare which members of the description are filled in: the caps, both dimensions
    // and the pixel format.
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    d.dwWidth = static_cast<DWORD>(w);
    d.dwHeight = static_cast<DWORD>(h);
    d.ddpfPixelFormat.dwRGBBitCount = static_cast<DWORD>(fmt.bitCount);
    d.ddpfPixelFormat.dwRBitMask = fmt.rMask;
    d.ddpfPixelFormat.dwGBitMask = fmt.gMask;
    d.ddpfPixelFormat.dwBBitMask = fmt.bMask;
    SurfacePtr s;
    CreateSurface(&d, &s);
    return s;
}

// A sprite-like picture: a third of its pixels are the key colour (green).
void Paint(CDDSurface& s) {
    const SurfaceFormat& f = s.Format();
    // The key colour is converted to the surface's own format, as the keyed benchmarks do for
    // their key, so painted and keyed values are equal in every format.
    const DWORD green = f.FromColor(RGB(0, 255, 0));
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            // Works in 16x16 tiles whose column and row numbers are added. Pixel (40, 20) is in
            // tile 2 + 1 = 3, divisible by 3 and so green; pixel (20, 30) is in 1 + 1 = 2 and gets
            // the pattern.
            const DWORD v = ((x / 16 + y / 16) % 3 == 0) ? green : f.FromColor(RGB(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
            BYTE* p = s.Bits() + static_cast<size_t>(y) * s.Pitch() + static_cast<size_t>(x) * f.BytesPerPixel();
            // Copies just the low bytes that a pixel has. Storing a whole DWORD in a 24-bit
            // surface would spill into the next pixel, and past the end of the row at the last
            // one.
            std::memcpy(p, &v, static_cast<size_t>(f.BytesPerPixel()));
        }
}

SDL_Surface* SdlCopyOf(CDDSurface& s) {
    const SurfaceFormat& f = s.Format();
    // The alpha mask is 0, so SDL treats the surface as opaque. The caller owns the result and
    // releases it with SDL_FreeSurface.
    SDL_Surface* out = SDL_CreateRGBSurface(0, s.Width(), s.Height(), f.bitCount, f.rMask, f.gMask, f.bMask, 0);
    for (int y = 0; y < s.Height(); ++y)
        std::memcpy(static_cast<BYTE*>(out->pixels) + static_cast<size_t>(y) * out->pitch,
                    s.Bits() + static_cast<size_t>(y) * s.Pitch(), static_cast<size_t>(s.Width()) * f.BytesPerPixel());
    return out;
}

// The order is part of the benchmarks' names: argument 0 is RGB565 and 3 is BGRX32. DenseRange(0,
// 3) below has to change along with the length of this table.
const DisplayFormat kFormats[] = {DF_RGB565, DF_RGB555, DF_BGR24, DF_BGRX32};

void BM_BltFast_Ours(benchmark::State& st) {
    const auto f = kFormats[st.range(0)];
    auto src = MakeSurface(f, kW, kH), dst = MakeSurface(f, kW, kH);
    Paint(*src);
    for (auto _ : st) {
        // A null rectangle takes the whole source, and with no key flag the green tiles are copied
        // like the rest.
        dst->BltFast(0, 0, src, nullptr, DDBLTFAST_WAIT);
        benchmark::DoNotOptimize(dst->Bits());
    }
    st.SetBytesProcessed(st.iterations() * kW * kH * FormatOf(f).BytesPerPixel());
}

void BM_BltFast_MemcpyReference(benchmark::State& st) {
    const auto f = kFormats[st.range(0)];
    auto src = MakeSurface(f, kW, kH), dst = MakeSurface(f, kW, kH);
    // Only the visible bytes of a row, leaving out any padding, which matches the byte count
    // reported at the end.
    const size_t row = static_cast<size_t>(kW) * FormatOf(f).BytesPerPixel();
    for (auto _ : st) {
        for (int y = 0; y < kH; ++y)
            std::memcpy(dst->Bits() + static_cast<size_t>(y) * dst->Pitch(), src->Bits() + static_cast<size_t>(y) * src->Pitch(), row);
        benchmark::DoNotOptimize(dst->Bits());
    }
    st.SetBytesProcessed(st.iterations() * kW * kH * FormatOf(f).BytesPerPixel());
}

void BM_KeyedBlt_Ours(benchmark::State& st) {
    const auto f = kFormats[st.range(0)];
    auto src = MakeSurface(f, kW, kH), dst = MakeSurface(f, kW, kH);
    Paint(*src);
    // Only the low value matters: without DDCKEY_COLORSPACE the key is a single colour, not a
    // range.
    DDCOLORKEY key{src->Format().FromColor(RGB(0, 255, 0)), 0};
    src->SetColorKey(DDCKEY_SRCBLT, &key);
    for (auto _ : st) {
        dst->Blt(nullptr, src, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
        benchmark::DoNotOptimize(dst->Bits());
    }
    // Counts every destination pixel, including those the key leaves untouched, as the SDL
    // reference does.
    st.SetItemsProcessed(st.iterations() * kW * kH);
}

// SDL's blit of a painted source (keyed on green when asked) onto a full-size destination.
template <typename Blit>
void SdlReference(benchmark::State& st, int srcW, int srcH, bool keyed, Blit blit) {
    const auto f = kFormats[st.range(0)];
    // The destination is always full size, so the source size decides between a 1:1 blit and a
    // stretch.
    auto src = MakeSurface(f, srcW, srcH), dst = MakeSurface(f, kW, kH);
    Paint(*src);
    SDL_Surface* s = SdlCopyOf(*src);
    SDL_Surface* d = SdlCopyOf(*dst);
    if (keyed) SDL_SetColorKey(s, SDL_TRUE, src->Format().FromColor(RGB(0, 255, 0)));
    for (auto _ : st) {
        blit(s, d);
        benchmark::DoNotOptimize(d->pixels);
    }
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
    st.SetItemsProcessed(st.iterations() * kW * kH);
}

void BM_KeyedBlt_SdlReference(benchmark::State& st) {
    SdlReference(st, kW, kH, true, [](SDL_Surface* s, SDL_Surface* d) { SDL_BlitSurface(s, nullptr, d, nullptr); });
}

void BM_Stretch_Ours(benchmark::State& st) {
    const auto f = kFormats[st.range(0)];
    // A half-size source with null rectangles on both sides makes Blt enlarge it, each source
    // pixel covering 2x2 of the destination.
    auto src = MakeSurface(f, kW / 2, kH / 2), dst = MakeSurface(f, kW, kH);
    Paint(*src);
    for (auto _ : st) {
        dst->Blt(nullptr, src, nullptr, DDBLT_WAIT, nullptr);
        benchmark::DoNotOptimize(dst->Bits());
    }
    st.SetItemsProcessed(st.iterations() * kW * kH);
}

void BM_Stretch_SdlReference(benchmark::State& st) {
    SdlReference(st, kW / 2, kH / 2, false, [](SDL_Surface* s, SDL_Surface* d) { SDL_BlitScaled(s, nullptr, d, nullptr); });
}

// One 24-character message line at the game's 30-pixel size, glyphs cached, against filling
// the same cell area (the least any text drawing costs).
void BM_TextOut_Ours(benchmark::State& st) {
    auto s = MakeSurface(DF_BGRX32, kW, 60);
    HDC hdc = nullptr;
    s->GetDC(&hdc);
    CFont font;
    LOGFONT lf;
    // A negative height asks for a character height of 30 pixels rather than a cell height,
    // following the GDI convention.
    lf.lfHeight = -30;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(lf.lfFaceName, "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e");
    font.CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(255, 255, 255));
    std::string line;
    // Each character takes two bytes in Shift-JIS, so the line is 48 bytes long, and that byte
    // count is what TextOut receives.
    for (int i = 0; i < 24; ++i) line += "\x82\xa0";
    for (auto _ : st) TextOut(hdc, 0, 0, line.c_str(), static_cast<int>(line.size()));
    // The old font goes back before the DC is released and before font is destroyed at the end of
    // the function, so the DC never holds a dead font.
    SelectObject(hdc, old);
    s->ReleaseDC(hdc);
    st.SetItemsProcessed(st.iterations() * 24);
}

void BM_TextOut_FillReference(benchmark::State& st) {
    auto s = MakeSurface(DF_BGRX32, kW, 60);
    DDBLTFX fx;
    fx.dwFillColor = 0x00FFFFFF;
    RECT r{0, 0, 24 * 30, 30};
    // 24 cells of 30 pixels come to 720, wider than the surface, so the rectangle is cut to 640.
    r.right = kW;
    for (auto _ : st) s->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    st.SetItemsProcessed(st.iterations() * 24);
}

}  // namespace

BENCHMARK(BM_BltFast_Ours)->DenseRange(0, 3);
BENCHMARK(BM_BltFast_MemcpyReference)->DenseRange(0, 3);
BENCHMARK(BM_KeyedBlt_Ours)->DenseRange(0, 3);
BENCHMARK(BM_KeyedBlt_SdlReference)->DenseRange(0, 3);
BENCHMARK(BM_Stretch_Ours)->DenseRange(0, 3);
BENCHMARK(BM_Stretch_SdlReference)->DenseRange(0, 3);
BENCHMARK(BM_TextOut_Ours);
BENCHMARK(BM_TextOut_FillReference);

BENCHMARK_MAIN();
