#pragma once
// The pictures and animations of the scene tests.
#include "tests/scene/SceneFixture.h"

namespace tessel::test {

inline constexpr COLORREF kTop = RGB(200, 48, 40);      // upper half of the backgrounds
inline constexpr COLORREF kBottom = RGB(40, 200, 80);   // lower half
inline constexpr COLORREF kOverlay = RGB(0, 0, 248);
inline constexpr COLORREF kOverlay2 = RGB(248, 248, 0);
inline constexpr COLORREF kGirl = RGB(248, 128, 0);
inline constexpr COLORREF kBoy = RGB(0, 128, 248);
inline constexpr COLORREF kWindow = RGB(128, 128, 128);
inline constexpr COLORREF kPicture = RGB(248, 0, 248);

// Backgrounds split at half height, overlays with a keyed top-left pixel, a character with ten
// keyed columns on its left, one with a mask opaque on its left half, a window image and the
// cell sheet of the animations.
// The entries are encoded once per run.
inline const std::vector<ArcWriteEntry>& SceneTestImages() {
    static const auto images = [] {
    auto halves = [](int h) { return [h](int, int y) { return y < h / 2 ? kTop : kBottom; }; };
    auto keyedCorner = [](COLORREF cr) { return [cr](int x, int y) { return x == 0 && y == 0 ? kGreen : cr; }; };
    return std::vector<ArcWriteEntry>{
            {"bg480.gps", GpsOf(640, 480, halves(480))},
            {"bg960.gps", GpsOf(640, 960, halves(960))},
            {"bg240.gps", GpsOf(640, 240, halves(240))},
            {"bganim.gps", GpsOf(640, 480, halves(480))},
            {"grad.gps", GpsOf(640, 480, [](int x, int y) { return RGB(x % 256, y % 256, 64); })},
            {"ov1.gps", GpsOf(40, 30, keyedCorner(kOverlay), 100, 50)},
            {"ov2.gps", GpsOf(20, 20, keyedCorner(kOverlay2), 300, 200)},
            {"girla.gps", GpsOf(300, 480, [](int x, int) { return x < 10 ? kGreen : kGirl; })},
            {"boya.gps", SolidGps(300, 480, kBoy)},
            {"boyaz.gps", GpsOf(300, 480, [](int x, int) { return x < 150 ? RGB(255, 255, 255) : RGB(0, 0, 0); })},
            {"odd.gps", SolidGps(301, 200, kGirl)},
            {"wnd.gps", GpsOf(584, 135, keyedCorner(kWindow))},
            {"pict.gps", GpsOf(100, 50, keyedCorner(kPicture))},
            {"cells.gps", GpsOf(40, 10, [](int x, int) {
                 static const COLORREF cells[] = {RGB(255, 0, 0), RGB(0, 0, 255), kGreen, RGB(255, 255, 255)};
                 return cells[x / 10];
             })},
        };
    }();
    return images;
}

inline std::vector<ArcWriteEntry> SceneTestAnims() {
    return {
            {"bganim.asq", AsqOf("cells", {Frame(0, 0, 10, 10, 5, 5, 1), Frame(10, 0, 30, 10, 50, 60, 3)})},
            {"ov1.asq", AsqOf("cells", {Frame(0, 0, 10, 10, 0, 0, 1)})},
            {"girl.asq", AsqOf("cells", {Frame(0, 0, 10, 10, 0, 0, 1), Frame(30, 0, 40, 10, 20, 0, 2)})},
            {"layer.asq", AsqOf("cells", {Frame(0, 0, 10, 10, 0, 0, 1), Frame(0, 0, 10, 10, 0, 0, 2)})},
    };
}

inline void OpenSceneArchives(TestSceneHost& host) { host.Open(SceneTestImages(), SceneTestAnims()); }

}  // namespace tessel::test
