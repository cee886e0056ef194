#include "sample/generator/SampleData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "tools/asqtool/AsqWriter.h"
#include "tools/gpstool/GpsTool.h"

namespace {

constexpr COLORREF kKey = RGB(0, 255, 0);  // the green that sprites, overlays and frames leave out

using Painter = std::function<COLORREF(int x, int y)>;

ArcWriteEntry Picture(const char* name, int w, int h, const Painter& paint, int ox = 0, int oy = 0) {
    return ArcWriteEntry{CString(name) + ".gps", PaintedGps(w, h, paint, ox, oy)};
}

COLORREF Mix(COLORREF a, COLORREF b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto ch = [t](int x, int y) { return static_cast<BYTE>(x + (y - x) * t); };
    return RGB(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)), ch(GetBValue(a), GetBValue(b)));
}

bool InEllipse(int x, int y, int cx, int cy, int rx, int ry) {
    const double dx = static_cast<double>(x - cx) / rx, dy = static_cast<double>(y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// A standing figure: head, hair, body and legs, in the figure's colours; kKey around it.
struct Figure {
    COLORREF hair, skin, dress;
    int w, h;
    // How opaque the figure is at (x, y): 0 outside, 1 inside, soft at the edge of the body.
    double Cover(int x, int y) const {
        const int cx = w / 2;
        if (InEllipse(x, y, cx, h / 6, w / 6, h / 9)) return 1.0;
        const int top = h / 4, bottom = h - h / 20;
        if (y < top || y > bottom) return 0.0;
        const double half = w / 6.0 + (w / 3.0 - w / 6.0) * (y - top) / (bottom - top);
        const double d = half - std::abs(x - cx);
        return std::clamp(d / 6.0, 0.0, 1.0);
    }
    COLORREF Paint(int x, int y) const {
        if (Cover(x, y) <= 0.0) return kKey;
        const int cx = w / 2;
        if (y < h / 4) {
            // Hair over the top of the head, eyes a third of the way down the face.
            if (y < h / 8 || std::abs(x - cx) > w / 8) return hair;
            if (y > h / 6 && y < h / 6 + 6 && (std::abs(x - cx + w / 16) < 4 || std::abs(x - cx - w / 16) < 4))
                return RGB(30, 30, 40);
            return skin;
        }
        return Mix(dress, RGB(20, 20, 30), static_cast<double>(y - h / 4) / h);
    }
    COLORREF Mask(int x, int y) const {
        const auto v = static_cast<BYTE>(Cover(x, y) * 255);
        return RGB(v, v, v);
    }
};

const Figure kAoi{RGB(40, 60, 140), RGB(250, 220, 200), RGB(60, 120, 220), 240, 440};
const Figure kRen{RGB(120, 60, 30), RGB(240, 210, 190), RGB(200, 70, 70), 240, 440};
const Figure kKai{RGB(20, 20, 20), RGB(230, 200, 170), RGB(60, 150, 90), 300, 470};

// Cells of an animation sheet side by side, each painted by cell(index, x, y).
Painter Cells(int cellW, const std::function<COLORREF(int, int, int)>& cell) {
    return [cellW, cell](int x, int y) { return cell(x / cellW, x % cellW, y); };
}

ArcWriteEntry Animation(const char* name, const char* sheet, std::vector<AsqWriteFrame> frames, int loop = 0) {
    AsqLayout l;
    l.strSheet = sheet;
    l.frames = std::move(frames);
    l.nLoopFrame = loop;
    return ArcWriteEntry{CString(name) + ".asq", BuildAsq(l)};
}

AsqWriteFrame Frame(int l, int t, int r, int b, int dx, int dy, int duration) {
    return AsqFrameOf(l, t, r, b, dx, dy, duration);
}

}  // namespace

std::vector<ArcWriteEntry> SystemImageEntries() {
    // The message window: the panel over the frame, each 584 x 135.
    auto stext = [](int x, int y) -> COLORREF {
        const int w = 584, h = 135, fy = y % h;
        const bool edge = x < 4 || x >= w - 4 || fy < 4 || fy >= h - 4;
        if (y < h) return edge ? RGB(90, 110, 190) : Mix(RGB(20, 30, 90), RGB(10, 15, 50), fy / 135.0);
        return edge ? RGB(220, 225, 250) : kKey;
    };
    auto button = [](COLORREF face) {
        return [face](int x, int y) -> COLORREF {
            if (x < 2 || y < 2 || x >= 298 || y % 30 >= 28) return RGB(240, 240, 255);
            return Mix(face, RGB(0, 0, 0), (y % 30) / 40.0);
        };
    };
    // The system menu: three looks of five items side by side, keyed green around them.
    auto smenu = [](int x, int y) -> COLORREF {
        const int look = x / 150, cx = x % 150;
        if (cx < 6 || cx >= 144 || y < 19 || y >= 144) return kKey;
        static const COLORREF faces[] = {RGB(40, 40, 90), RGB(90, 90, 170), RGB(160, 160, 230)};
        return (y - 19) % 25 < 2 ? RGB(200, 200, 240) : faces[look];
    };
    auto wait = Cells(20, [](int cell, int x, int y) -> COLORREF {
        const int r = cell == 0 ? 8 : 5;
        return std::abs(x - 10) + std::abs(y - 10) <= r ? RGB(255, 220, 60) : kKey;
    });
    return {Picture("stext", 584, 270, stext), Picture("ssen", 300, 60, button(RGB(60, 90, 200))),
            Picture("sgsen", 300, 60, button(RGB(110, 110, 110))), Picture("smenu", 450, 163, smenu),
            Picture("swait", 40, 20, wait)};
}

std::vector<ArcWriteEntry> SystemAnimEntries() {
    return {Animation("swait", "swait", {Frame(0, 0, 20, 20, 0, 0, 15), Frame(20, 0, 40, 20, 0, 0, 15)})};
}

std::vector<ArcWriteEntry> SceneImageEntries() {
    // A room: wall, floor and a window with the sky in it.
    auto room = [](int x, int y) -> COLORREF {
        if (y >= 340) return Mix(RGB(150, 100, 60), RGB(90, 60, 35), (y - 340) / 140.0);
        if (x >= 380 && x < 560 && y >= 60 && y < 230)
            return x % 90 < 4 || y % 85 < 4 ? RGB(240, 240, 240) : Mix(RGB(120, 180, 250), RGB(220, 240, 255), (y - 60) / 170.0);
        return Mix(RGB(230, 215, 190), RGB(200, 180, 150), y / 340.0);
    };
    // A street of two screens: by day on top, by night below (only the top one is shown).
    auto street = [](int x, int y) -> COLORREF {
        const bool night = y >= 480;
        const int sy = y % 480;
        if (sy >= 360) return night ? RGB(30, 30, 40) : RGB(120, 120, 130);
        const bool house = (x / 80) % 2 == 0 && sy >= 200 - (x / 80) * 8;
        if (house) return night ? ((x % 20 < 8 && sy % 40 < 16) ? RGB(250, 220, 120) : RGB(40, 40, 60)) : RGB(190, 140, 110);
        return night ? RGB(10, 10, 40) : Mix(RGB(90, 150, 240), RGB(200, 230, 255), sy / 360.0);
    };
    // A strip of sky stretched over the whole screen, with a sun.
    auto sky = [](int x, int y) -> COLORREF {
        if (InEllipse(x, y, 500, 60, 40, 20)) return RGB(255, 230, 120);
        return Mix(RGB(250, 140, 80), RGB(70, 40, 120), y / 240.0);
    };
    auto hall = [](int x, int y) -> COLORREF { return Mix(RGB(40, 30, 60), RGB(90, 60, 100), (x + y) / 1120.0); };
    auto panorama = [](int x, int y) -> COLORREF {
        if (y > 700 - 120 * std::sin(x / 160.0)) return Mix(RGB(40, 120, 50), RGB(20, 60, 30), (y - 580) / 380.0);
        return Mix(RGB(120, 190, 250), RGB(240, 250, 255), y / 700.0);
    };
    // A lamp placed by its origin on the wall, and a picture frame at the top left.
    auto lamp = [](int x, int y) -> COLORREF {
        if (InEllipse(x, y, 30, 30, 28, 28)) return RGB(255, 240, 170);
        return x >= 27 && x < 33 ? RGB(80, 70, 60) : kKey;
    };
    auto painting = [](int x, int y) -> COLORREF {
        if (x < 100 || y < 40 || x >= 220 || y >= 130) return kKey;
        if (x < 106 || y < 46 || x >= 214 || y >= 124) return RGB(150, 110, 40);
        return Mix(RGB(60, 130, 60), RGB(200, 220, 120), (x - 106) / 108.0);
    };
    auto frameImage = [](int x, int y) -> COLORREF {
        if (x < 6 || y < 6 || x >= 394 || y >= 194) return RGB(230, 200, 120);
        return Mix(RGB(50, 30, 20), RGB(90, 60, 40), y / 200.0);
    };
    // Portraits: two faces stacked (the board shows the top or the bottom one).
    auto portrait = [](COLORREF hair) {
        return [hair](int x, int y) -> COLORREF {
            const int fy = y % 80;
            if (InEllipse(x, fy, 40, 44, 26, 30)) return fy < 30 ? hair : (y >= 80 ? RGB(250, 200, 200) : RGB(250, 220, 200));
            return y >= 80 ? RGB(60, 40, 80) : RGB(40, 60, 90);
        };
    };
    // Open eyes (only the pupils drawn) and closed ones (lids over them), as the figure has them.
    auto eyes = Cells(40, [](int cell, int x, int y) -> COLORREF {
        const bool eye = (x >= 2 && x < 9) || (x >= 32 && x < 39);
        if (!eye || y < 1 || y >= 9) return kKey;
        if (cell == 0) return RGB(30, 30, 40);
        return y == 5 ? RGB(30, 30, 40) : kAoi.skin;
    });
    auto sparks = Cells(16, [](int cell, int x, int y) -> COLORREF {
        const int r = 3 + cell * 2;
        return std::abs(x - 8) + std::abs(y - 8) <= r ? RGB(255, 255, 200) : kKey;
    });
    auto clouds = Cells(120, [](int cell, int x, int y) -> COLORREF {
        return InEllipse(x, y, 60 + cell * 4, 20, 50, 14) ? RGB(250, 250, 255) : kKey;
    });
    std::vector<ArcWriteEntry> out = {
        Picture("room", 640, 480, room), Picture("street", 640, 960, street), Picture("sky", 640, 240, sky),
        Picture("hallMUGBG", 640, 480, hall), Picture("panorama", 1280, 960, panorama),
        Picture("lamp", 60, 90, lamp, 300, 80), Picture("painting", 240, 160, painting),
        Picture("frame", 400, 200, frameImage),
        Picture("bst0101", 80, 160, portrait(RGB(40, 60, 140))), Picture("bst0201", 80, 160, portrait(RGB(120, 60, 30))),
        Picture("bst0301", 80, 160, portrait(RGB(20, 20, 20))),
        Picture("eyecells", 80, 12, eyes), Picture("sparkcells", 48, 16, sparks), Picture("cloudcells", 240, 40, clouds),
    };
    for (const auto& [name, fig, masked] : {std::tuple{"aoia", &kAoi, true}, std::tuple{"aoib", &kAoi, true},
                                            std::tuple{"rena", &kRen, true}, std::tuple{"kaia", &kKai, false}}) {
        const Figure& f = *fig;
        out.push_back(Picture(name, f.w, f.h, [&f](int x, int y) { return f.Paint(x, y); }));
        if (masked) out.push_back(Picture((std::string(name) + "z").c_str(), f.w, f.h, [&f](int x, int y) { return f.Mask(x, y); }));
    }
    return out;
}

std::vector<ArcWriteEntry> SaveScreenEntries() {
    // Light panels under the page's black text: slot n's at (160, 98 + 70 (n - 1)), the rate's at
    // (468, 396); one marker per page number in the top-left corner.
    auto screen = [](COLORREF tone, int page) {
        return [tone, page](int x, int y) -> COLORREF {
            const bool slot = x >= 160 && x < 632 && y >= 98 && y < 378 && (y - 98) % 70 < 62;
            const bool rate = x >= 468 && x < 632 && y >= 396 && y < 456;
            if (slot || rate) {
                const bool edge = x < 162 || x >= 630 || (slot && ((y - 98) % 70 < 2 || (y - 98) % 70 >= 60)) ||
                                  (rate && (x < 470 || y < 398 || y >= 454));
                return edge ? Mix(tone, RGB(0, 0, 0), 0.4) : RGB(245, 242, 232);
            }
            if (y >= 24 && y < 48 && x >= 24 && x < 24 + 32 * page && (x - 24) % 32 < 24) return RGB(250, 250, 250);
            return Mix(tone, RGB(20, 20, 40), y / 600.0);
        };
    };
    std::vector<ArcWriteEntry> out;
    for (int page = 1; page <= 3; ++page) {
        out.push_back(Picture(CString::Formatted("ssv%d", page), 640, 480, screen(RGB(70, 110, 190), page)));
        out.push_back(Picture(CString::Formatted("sld%d", page), 640, 480, screen(RGB(60, 150, 100), page)));
    }
    return out;
}

std::vector<ArcWriteEntry> SceneAnimEntries() {
    // The pose pair "aoia"/"aoib" blinks through their shared "aoi.asq", over the eyes.
    const int eyeX = kAoi.w / 2 - 20, eyeY = kAoi.h / 6 - 1;
    return {
        Animation("aoi", "eyecells", {Frame(0, 0, 40, 12, eyeX, eyeY, 150), Frame(40, 0, 80, 12, eyeX, eyeY, 8)}),
        Animation("sky", "cloudcells", {Frame(0, 0, 120, 40, 60, 120, 20), Frame(120, 0, 240, 40, 80, 120, 20)}),
        Animation("sparkle", "sparkcells",
                  {Frame(0, 0, 16, 16, 420, 90, 10), Frame(16, 0, 32, 16, 470, 140, 10), Frame(32, 0, 48, 16, 520, 100, 10)}),
    };
}
