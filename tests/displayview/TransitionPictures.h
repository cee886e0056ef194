#pragma once
// Pictures for the transition tests and what their steps are expected to look like.
#include <utility>

#include "display/PixelEffects.h"
#include "display/Surfaces.h"
#include "display/WipeStep.h"
#include "tests/display/TransitionModels.h"
#include "tests/displayview/TransitionRig.h"

namespace tessel::test {

inline constexpr COLORREF kSolidOld = RGB(220, 40, 30);
inline constexpr COLORREF kSolidNew = RGB(20, 60, 230);

// Two solid backgrounds and a gradient one, for the engine's image archive.
inline std::vector<ArcWriteEntry> TransitionImages() {
    return {{"solidold.gps", SolidGps(640, 480, kSolidOld)}, {"solidnew.gps", SolidGps(640, 480, kSolidNew)}};
}

// The colour of "grad" at a point.
inline COLORREF GradColor(int x, int y) { return RGB(x % 256, y % 256, 64); }

inline std::uint32_t FramePixel(COLORREF cr) {
    return static_cast<std::uint32_t>(GetRValue(cr)) << 16 | static_cast<std::uint32_t>(GetGValue(cr)) << 8 | GetBValue(cr);
}

// The hash of a 640x480 picture painted point by point.
template <typename Paint>
std::uint64_t PaintedHash(Paint paint) {
    std::vector<std::uint32_t> frame(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) frame[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)] = FramePixel(paint(x, y));
    return PixelHash(frame.data(), 640, 640, 480);
}

// The cross-fade of two colours at a level, as the engine's fade makes it.
inline COLORREF FadeOf(COLORREF a, COLORREF b, int level) {
    SurfacePtr sa, sb, d;
    CreateOffscreenSurface(&sa, 1, 1);
    CreateOffscreenSurface(&sb, 1, 1);
    CreateOffscreenSurface(&d, 1, 1);
    FillSurface(sa, a);
    FillSurface(sb, b);
    CrossFade(d, sa, sb, level);
    return PixelAt(d, 0, 0);
}

// The grey of a colour: the truncated mean of its channels.
inline COLORREF GreyOf(COLORREF cr) {
    const BYTE g = static_cast<BYTE>((GetRValue(cr) + GetGValue(cr) + GetBValue(cr)) / 3);
    return RGB(g, g, g);
}

// The side of the mosaic's blocks at a level (1: no blocks).
inline int MosaicModelSize(int level) { return level >= 100 ? 1 : 20 - 2 * (level / 10); }

// The side of the blocks on the frame's row y: where the row first changes colour.
inline int BlockSideOnRow(const std::vector<std::uint32_t>& frame, int y) {
    const std::uint32_t* row = frame.data() + static_cast<size_t>(y) * 640;
    for (int x = 1; x < 640; ++x)
        if ((row[x] & 0xFFFFFF) != (row[0] & 0xFFFFFF)) return x;
    return 640;
}

// The pictures of the stepped wipe between two pictures, in the order the runner draws its steps,
// each step drawn over the ones before: steps 0 to n - 1. The centre band of clear runs backwards
// from the time left, n (none of the time gone) down to 0 (a pass just before the end), and then
// draws the one step the time left out, counting down from n - (n - 1).
inline std::vector<std::uint64_t> WipePictures(const SurfacePtr& before, const SurfacePtr& after, int type, int n,
                                               bool reverse) {
    SurfacePtr drawing, from = before, to = after;
    DuplicateSurface(&drawing, before);
    const bool closing = type == 10 && reverse;
    if (closing) std::swap(from, to);
    std::vector<int> steps;
    for (int i = 0; i < n; ++i) steps.push_back(i);
    if (closing) {
        steps.clear();
        for (int i = n; i >= 0; --i) steps.push_back(i);
        steps.push_back(1);
    }
    std::vector<std::uint64_t> out;
    for (int step : steps) {
        DrawWipeStep(drawing, from, to, type, step, reverse ? TRUE : FALSE);
        out.push_back(SurfaceHash(drawing));
    }
    return out;
}

// The band wipe's twenty pictures by the model, over a solid old and a solid new picture.
inline std::vector<std::uint64_t> BandPictures(int type, COLORREF oldColor, COLORREF newColor) {
    COLORREF colours[8];
    for (int k = 0; k < 8; ++k) colours[k] = k == 0 ? oldColor : k == 7 ? newColor : FadeOf(oldColor, newColor, 64 * (k - 1));
    Labels shown(480, std::vector<int>(640, 0));
    std::vector<std::uint64_t> out;
    for (int step = 0; step < 20; ++step) {
        const Labels drawn = BandModel(640, 480, type, step);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (drawn[y][x] != 0) shown[y][x] = drawn[y][x];
        out.push_back(PaintedHash([&](int x, int y) { return colours[shown[y][x]]; }));
    }
    return out;
}

// The shake's pictures of "grad" by the model: the picture moved down by each step's offset
// over black.
inline std::vector<std::uint64_t> ShakePictures(int n) {
    std::vector<std::uint64_t> out;
    for (int step = 0; step < n; ++step) {
        const int d = ShakeModel(step);
        out.push_back(PaintedHash([d](int x, int y) { return y + d >= 0 && y + d < 480 ? GradColor(x, y + d) : RGB(0, 0, 0); }));
    }
    return out;
}

}  // namespace tessel::test
