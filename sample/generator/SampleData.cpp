#include "sample/generator/SampleData.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "display/DibDC.h"
#include "display/PixelEffects.h"
#include "platform/core/Encoding.h"
#include "tools/asqtool/AsqWriter.h"
#include "text/ClickMap.h"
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

// Where text written into a w x h picture covers it: each label (UTF-8) is drawn in "ＭＳ ゴシック"
// of the given height with its top-left corner at its point.
struct Label {
    const char* utf8;
    int x, y;
};
std::vector<bool> TextMask(int w, int h, int height, const std::vector<Label>& labels) {
    CDibImage image;
    std::vector<bool> mask(static_cast<size_t>(w) * h, false);
    if (!image.Create(w, h, 24)) return mask;
    {
        CDibDC dc(image);
        const HDC hdc = dc.GetSafeHdc();
        if (!hdc) return mask;
        LOGFONT lf{};
        lf.lfHeight = -height;
        lf.lfWeight = FW_BOLD;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        const std::string face = Utf8ToCp932("ＭＳ ゴシック");
        std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", face.c_str());
        CFont font;
        font.CreateFontIndirect(&lf);
        const HGDIOBJ old = SelectObject(hdc, font);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, RGB(255, 255, 255));
        for (const Label& l : labels) {
            const std::string text = Utf8ToCp932(l.utf8);
            TextOut(hdc, l.x, l.y, text.c_str(), static_cast<int>(text.size()));
        }
        SelectObject(hdc, old);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) mask[static_cast<size_t>(y) * w + x] = GetRValue(image.GetPixel(x, y)) > 110;
    return mask;
}

// The room of the first scene: wall, floor and a window with the sky in it.
COLORREF Room(int x, int y) {
    if (y >= 340) return Mix(RGB(150, 100, 60), RGB(90, 60, 35), (y - 340) / 140.0);
    if (x >= 380 && x < 560 && y >= 60 && y < 230)
        return x % 90 < 4 || y % 85 < 4 ? RGB(240, 240, 240) : Mix(RGB(120, 180, 250), RGB(220, 240, 255), (y - 60) / 170.0);
    return Mix(RGB(230, 215, 190), RGB(200, 180, 150), y / 340.0);
}
// A lamp placed by its origin on the wall, and a picture frame at the top left.
COLORREF Lamp(int x, int y) {
    if (InEllipse(x, y, 30, 30, 28, 28)) return RGB(255, 240, 170);
    return x >= 27 && x < 33 ? RGB(80, 70, 60) : kKey;
}
COLORREF Painting(int x, int y) {
    if (x < 100 || y < 40 || x >= 220 || y >= 130) return kKey;
    if (x < 106 || y < 46 || x >= 214 || y >= 124) return RGB(150, 110, 40);
    return Mix(RGB(60, 130, 60), RGB(200, 220, 120), (x - 106) / 108.0);
}
constexpr POINT kLampAt{300, 80};
// The room with its lamp and painting in it, as the click-map scene shows it.
COLORREF FurnishedRoom(int x, int y) {
    const COLORREF painting = Painting(x, y);
    if (painting != kKey) return painting;
    if (x >= kLampAt.x && x < kLampAt.x + 60 && y >= kLampAt.y && y < kLampAt.y + 90) {
        const COLORREF lamp = Lamp(x - kLampAt.x, y - kLampAt.y);
        if (lamp != kKey) return lamp;
    }
    return Room(x, y);
}

// The areas of the room one can point at: 1 the window, 2 the painting, 3 the lamp.
int RoomArea(int x, int y) {
    if (x >= 380 && x < 560 && y >= 60 && y < 230) return 1;
    if (x >= 100 && x < 220 && y >= 40 && y < 130) return 2;
    if (InEllipse(x, y, kLampAt.x + 30, kLampAt.y + 30, 28, 28)) return 3;
    return 0;
}

// A 32 x 32 cursor file: an arrow from the top-left corner in the given colour, black-edged.
std::vector<BYTE> ArrowCursor(COLORREF fill) {
    constexpr int n = 32;
    std::vector<BYTE> b;
    auto put16 = [&b](unsigned v) { b.push_back(v & 0xFF); b.push_back((v >> 8) & 0xFF); };
    auto put32 = [&b](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF); };
    const std::uint32_t imageSize = 40 + n * n * 4 + n * 4;
    put16(0), put16(2), put16(1);                 // a cursor directory of one entry
    b.push_back(n), b.push_back(n), b.push_back(0), b.push_back(0);
    put16(0), put16(0), put32(imageSize), put32(22);  // hot spot at the tip
    put32(40), put32(n), put32(n * 2), put16(1), put16(32);
    for (int i = 0; i < 6; ++i) put32(0);
    auto inside = [](int x, int y) { return y < 20 && x <= y / 2 + y / 4 && x >= 0; };
    for (int row = n - 1; row >= 0; --row)
        for (int x = 0; x < n; ++x) {
            std::uint32_t argb = 0;
            if (inside(x, row)) {
                const bool edge = !inside(x - 1, row) || !inside(x + 1, row) || !inside(x, row - 1) || !inside(x, row + 1);
                const COLORREF c = edge ? RGB(0, 0, 0) : fill;
                argb = 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            }
            put32(argb);
        }
    for (int row = 0; row < n; ++row) put32(0);
    return b;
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
    // The choice buttons of style 29: one button, its upper half normal, its lower half hovered.
    auto sgsen = [](int x, int y) -> COLORREF {
        const int w = 320, h = 40, fy = y % h;
        const bool hovered = y >= h;
        if (x < 3 || x >= w - 3 || fy < 3 || fy >= h - 3) return hovered ? RGB(255, 230, 140) : RGB(170, 180, 220);
        return Mix(hovered ? RGB(150, 110, 40) : RGB(40, 50, 110), RGB(10, 10, 30), fy / 60.0);
    };
    // The command panel's buttons: a grid of 9 cells by 14 rows; row 2 (k - 3) holds the button k
    // cells wide and the row after it that button hovered, both from the left edge.
    auto ssen = [](int x, int y) -> COLORREF {
        const int cw = 24, rh = 28, row = y / rh, fy = y % rh, k = row / 2 + 3;
        const bool hovered = row % 2 == 1;
        if (x >= k * cw) return kKey;
        if (x < 2 || x >= k * cw - 2 || fy < 2 || fy >= rh - 2) return RGB(60, 70, 120);
        return hovered ? RGB(255, 235, 150) : Mix(RGB(215, 222, 245), RGB(170, 180, 215), fy / static_cast<double>(rh));
    };
    // The system menu: the five items, normal and highlighted side by side (a third column is
    // never shown), keyed green around them.
    static const char* const kMenuItems[] = {"テキストを隠す", "バックログ", "設定", "タイトルに戻る", "ゲームを終了"};
    std::vector<Label> labels;
    for (int look = 0; look < 3; ++look)
        for (int i = 0; i < 5; ++i) labels.push_back(Label{kMenuItems[i], look * 150 + 24, 19 + 25 * i + 5});
    const std::vector<bool> menuText = TextMask(450, 163, 14, labels);
    auto smenu = [menuText](int x, int y) -> COLORREF {
        const int look = x / 150, cx = x % 150;
        if (cx < 6 || cx >= 144 || y < 19 || y >= 144) return kKey;
        static const COLORREF faces[] = {RGB(40, 40, 90), RGB(90, 90, 170), RGB(160, 160, 230)};
        if ((y - 19) % 25 < 2) return RGB(200, 200, 240);
        if (menuText[static_cast<size_t>(y) * 450 + x]) return look == 1 ? RGB(255, 240, 160) : RGB(235, 235, 250);
        return faces[look];
    };
    auto wait = Cells(20, [](int cell, int x, int y) -> COLORREF {
        const int r = cell == 0 ? 8 : 5;
        return std::abs(x - 10) + std::abs(y - 10) <= r ? RGB(255, 220, 60) : kKey;
    });
    return {Picture("stext", 584, 270, stext), Picture("ssen", 216, 392, ssen), Picture("sgsen", 320, 80, sgsen),
            Picture("smenu", 450, 163, smenu), Picture("swait", 40, 20, wait)};
}

std::vector<ArcWriteEntry> SystemAnimEntries() {
    return {Animation("swait", "swait", {Frame(0, 0, 20, 20, 0, 0, 15), Frame(20, 0, 40, 20, 0, 0, 15)})};
}

std::vector<ArcWriteEntry> SceneImageEntries() {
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
    auto frameImage = [](int x, int y) -> COLORREF {
        if (x < 6 || y < 6 || x >= 394 || y >= 194) return RGB(230, 200, 120);
        return Mix(RGB(50, 30, 20), RGB(90, 60, 40), y / 200.0);
    };
    // The emblem the picture tint lays over the scene: a gold ring round a blue disc.
    auto emblem = [](int x, int y) -> COLORREF {
        if (!InEllipse(x, y, 100, 100, 96, 96)) return kKey;
        return InEllipse(x, y, 100, 100, 80, 80) ? Mix(RGB(40, 70, 160), RGB(90, 140, 230), y / 200.0) : RGB(230, 190, 70);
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
        Picture("room", 640, 480, Room), Picture("street", 640, 960, street), Picture("sky", 640, 240, sky),
        Picture("hallMUGBG", 640, 480, hall), Picture("panorama", 1280, 960, panorama),
        Picture("lamp", 60, 90, Lamp, kLampAt.x, kLampAt.y), Picture("painting", 240, 160, Painting),
        // The click-map scene: the furnished room over its lit look (the hovered area shows that).
        Picture("roomlit", 640, 960,
                [](int x, int y) {
                    const COLORREF c = FurnishedRoom(x, y % 480);
                    return y < 480 ? c : Mix(c, RGB(255, 250, 200), 0.45);
                }),
        Picture("frame", 400, 200, frameImage), Picture("emblem", 200, 200, emblem),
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

std::vector<ArcWriteEntry> ClickMapEntries() {
    CDibImage areas;
    if (!areas.Create(640, 480, 24)) return {};
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) areas.SetPixel(x, y, AreaColor(RoomArea(x, y)));
    std::array<INT32, kClickMapAreas> cursors{};
    for (int area = 1; area <= 3; ++area) cursors[static_cast<size_t>(area)] = area;
    return {ArcWriteEntry{"roomareas.cmp", BuildClickMapFile(areas, cursors)}};
}

std::vector<std::pair<std::string, std::vector<BYTE>>> CursorFiles() {
    return {{"cursor00.cur", ArrowCursor(RGB(255, 255, 255))},
            {"cursor01.cur", ArrowCursor(RGB(120, 190, 255))},
            {"cursor02.cur", ArrowCursor(RGB(140, 220, 120))},
            {"cursor03.cur", ArrowCursor(RGB(255, 220, 90))}};
}

std::vector<std::pair<std::string, std::vector<BYTE>>> SystemSoundFiles() {
    // A short tone as 16-bit mono PCM at 22050 Hz, faded out: WAVE header and samples.
    auto tone = [](double hz, double seconds, double volume) {
        const int rate = 22050, n = static_cast<int>(rate * seconds);
        std::vector<BYTE> b;
        auto put16 = [&b](unsigned v) { b.push_back(v & 0xFF); b.push_back((v >> 8) & 0xFF); };
        auto put32 = [&b](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF); };
        auto tag = [&b](const char* t) {
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<BYTE>(t[i]));
        };
        tag("RIFF"), put32(36 + 2 * n), tag("WAVE"), tag("fmt "), put32(16);
        put16(1), put16(1), put32(rate), put32(2 * rate), put16(2), put16(16);
        tag("data"), put32(2 * n);
        for (int i = 0; i < n; ++i) {
            const double fade = 1.0 - static_cast<double>(i) / n;
            const double v = std::sin(2.0 * 3.14159265358979 * hz * i / rate) * fade * volume * 32767.0;
            put16(static_cast<unsigned>(static_cast<int>(v)) & 0xFFFF);
        }
        return b;
    };
    return {{"s0800.wav", tone(1760.0, 0.06, 0.35)}, {"s0820.wav", tone(880.0, 0.18, 0.4)}};
}
