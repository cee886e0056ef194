#include "sample/generator/TownMapData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "tools/gpstool/GpsTool.h"
#include "townmap/MapMessages.h"
#include "townmap/MapPieces.h"

namespace {

constexpr COLORREF kKey = RGB(0, 255, 0);

// The view: the sky above row 230, below it four bands of the street, nearest first, each as high
// as its road piece; the road narrows towards a vanishing point at row 200.
constexpr int kHorizon = 230;
constexpr int kBandHeight[4] = {100, 70, 45, 35};
constexpr int kBandBottom[4] = {480, 380, 310, 265};
int HalfRoad(int y) { return y - 200; }
int BandTop(int d) { return kBandBottom[d] - kBandHeight[d]; }
int RoadWidth(int d) { return 2 * HalfRoad(kBandBottom[d]); }
bool OnRoad(int x, int y) { return std::abs(x - 320) <= HalfRoad(y); }

// Colours the smoke test looks for: road, house walls beside it, side streets, the facade
// across a dead end or a crossing, and its windows.
constexpr COLORREF kRoad = RGB(128, 128, 136);
constexpr COLORREF kRoadJoint = RGB(100, 100, 108);
constexpr COLORREF kBrick = RGB(150, 75, 55);
constexpr COLORREF kMortar = RGB(110, 60, 45);
constexpr COLORREF kSand = RGB(205, 185, 140);
constexpr COLORREF kSandJoint = RGB(180, 160, 120);
constexpr COLORREF kFacade = RGB(80, 100, 150);
constexpr COLORREF kWindow = RGB(240, 220, 130);

using Paint = std::function<COLORREF(int x, int y)>;

ArcWriteEntry Picture(const std::string& name, int w, int h, const Paint& paint) {
    return ArcWriteEntry{CString(name.c_str()) + ".gps", PaintedGps(w, h, paint)};
}

COLORREF Mix(COLORREF a, COLORREF b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto ch = [t](int x, int y) { return static_cast<BYTE>(x + (y - x) * t); };
    return RGB(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)), ch(GetBValue(a), GetBValue(b)));
}

// The band a screen row lies in, 0 nearest.
int BandOf(int y) {
    for (int d = 0; d < 4; ++d)
        if (y >= BandTop(d)) return d;
    return 3;
}

// Surfaces at screen points. The joints move with the walk frame on the houses, so that a step
// shows on the ground.
COLORREF Road(int x, int y) {
    const int row = y - BandTop(BandOf(y));
    return row % 12 == 0 || (x + row / 12 * 9) % 26 == 0 ? kRoadJoint : kRoad;
}
COLORREF Houses(int x, int y, int frame) {
    const int course = 4 + (y - 200) / 12;
    return (y % course == 0 || (x + frame * 6 + (y / course) * 11) % 28 == 0) ? kMortar : kBrick;
}
COLORREF SideStreet(int x, int y) { return (y % 9 == 0 || (x + y) % 31 == 0) ? kSandJoint : kSand; }
COLORREF Facade(int x, int y) {
    const int d = BandOf(y);
    const int top = BandTop(d), h = kBandHeight[d];
    const int cell = std::max(6, h / 3);
    const bool window = (x % cell) > cell / 4 && (x % cell) < cell * 3 / 4 && (y - top) % cell > cell / 4 &&
                        (y - top) % cell < cell * 2 / 3;
    return window ? kWindow : kFacade;
}
// Under the pieces: houses, wherever no road, opening or facade is drawn over them.
COLORREF Ground(int x, int y, int frame) { return Houses(x, y, frame); }
// A crossing: the facade across the far part of the band, the street across its near part.
COLORREF Crossing(int x, int y) {
    const int d = BandOf(y);
    return (y - BandTop(d)) * 100 < kBandHeight[d] * 45 ? Facade(x, y) : SideStreet(x, y);
}
COLORREF Opening(int x, int y) { return OnRoad(x, y) ? Road(x, y) : SideStreet(x, y); }

COLORREF Sky(int x, int y) {
    const double hill = 185 + 22 * std::sin(x / 70.0) + 10 * std::sin(x / 23.0);
    if (y > hill) return Mix(RGB(80, 140, 80), RGB(50, 100, 60), (y - hill) / 45.0);
    // Roofs of the town further off, in a row along the hills.
    if (y > hill - 18 && (x / 40) % 3 != 0 && (x % 40) > 6) return RGB(120, 70, 60);
    return Mix(RGB(110, 170, 240), RGB(205, 228, 250), y / 200.0);
}

// The night set is bound and decoded with the day set, but the view always draws the day set.
COLORREF Night(COLORREF c) { return Mix(Mix(c, RGB(0, 0, 0), 0.55), RGB(20, 30, 90), 0.3); }

// The pieces of one set: the painter of a slot at the piece's own pixel.
struct PieceShape {
    int w, h;
    Paint paint;
};

PieceShape Piece(int slot) {
    if (slot == MPS_PANORAMA) return {960, kHorizon, Sky};
    if (slot < MPS_ROAD) {
        const int frame = slot - MPS_GROUND;
        return {640, 480 - kHorizon, [frame](int x, int y) { return Ground(x, y + kHorizon, frame); }};
    }
    if (slot >= MPS_NEAR_FRAME) {
        // A kerb along the near edge, broken where the cell beside the walker is open.
        const int open = slot - MPS_NEAR_FRAME;
        return {640, 20, [open](int x, int y) {
                    const bool gap = ((open & 1) && x < 200) || ((open & 2) && x >= 440);
                    return gap ? SideStreet(x, y + 460) : (y < 4 ? RGB(90, 90, 90) : RGB(60, 60, 64));
                }};
    }
    const int d = (slot - MPS_ROAD) % 4;
    const int top = BandTop(d), width = RoadWidth(d);
    const int left = 320 - width / 2;
    // Pieces drawn at their depth's road rectangle or at its left or right half of the screen.
    auto atRoad = [top, left](COLORREF (*f)(int, int)) { return [top, left, f](int x, int y) { return f(left + x, top + y); }; };
    auto atHalf = [top](int x0, COLORREF (*f)(int, int)) { return [top, x0, f](int x, int y) { return f(x0 + x, top + y); }; };
    switch ((slot - MPS_ROAD) / 4) {
        case 0: return {width, kBandHeight[d], atRoad(Road)};
        case 1: return {320, kBandHeight[d], atHalf(0, Opening)};
        case 2: return {320, kBandHeight[d], atHalf(320, Opening)};
        case 3: return {320, kBandHeight[d], atHalf(0, Crossing)};
        case 4: return {320, kBandHeight[d], atHalf(320, Crossing)};
        default: return {width, kBandHeight[d], atRoad(Facade)};
    }
}

// The road's outline at a depth (red inside), and the near edge's.
Paint RoadMask(int d) {
    const int top = BandTop(d), left = 320 - RoadWidth(d) / 2;
    return [top, left](int x, int y) { return OnRoad(left + x, top + y) ? RGB(255, 0, 0) : RGB(0, 0, 0); };
}

// A small arrow pointing up, right, down or left in a square, on the key.
COLORREF Arrow(int x, int y, int side, int dir, COLORREF face, COLORREF back) {
    int u = x, v = y;
    for (int i = 0; i < dir; ++i) {
        const int t = u;
        u = v;
        v = side - 1 - t;
    }
    // Pointing up in (u, v): a triangle over a stem.
    const int c = side / 2, tip = side / 6, base = side / 2;
    if (v >= tip && v < base && std::abs(u - c) <= (v - tip) * 2 / 3 + 1) return face;
    if (v >= base && v < side - side / 6 && std::abs(u - c) <= side / 10) return face;
    return back;
}

COLORREF Pad(int x, int y) {
    int dir = -1;
    if (x >= 40 && x < 80 && y < 40) dir = 0;
    if (x >= 80 && y >= 40) dir = 1;
    if (x >= 40 && x < 80 && y >= 40) dir = 2;
    if (x < 40 && y >= 40) dir = 3;
    if (dir < 0) return kKey;
    const int cx = x % 40, cy = y % 40;
    if (cx < 2 || cy < 2 || cx > 37 || cy > 37) return kKey;
    return Arrow(cx, cy, 40, dir, RGB(250, 240, 180), RGB(60, 60, 80));
}

// The walker from behind, in two outfits; columns 1-3 and 4-6 step with one foot and the other.
COLORREF Walker(int x, int y) {
    const int col = x / 40, row = y / 64, cx = x % 40, cy = y % 64;
    const COLORREF coat = row == 0 ? RGB(60, 90, 170) : RGB(170, 70, 60);
    if (cy < 16) return (cx - 20) * (cx - 20) + (cy - 9) * (cy - 9) <= 49 ? RGB(50, 35, 30) : kKey;
    if (cy < 44) return std::abs(cx - 20) <= 9 + (cy - 16) / 7 ? coat : kKey;
    const int phase = col == 0 ? 0 : (col - 1) % 3 + 1, foot = col >= 4 ? 1 : 0;
    const int lift = phase == 2 ? 5 : 2;
    const bool left = cx >= 12 && cx < 19, right = cx >= 21 && cx < 28;
    const int leftEnd = 64 - (col != 0 && foot == 0 ? lift : 0), rightEnd = 64 - (col != 0 && foot == 1 ? lift : 0);
    if ((left && cy < leftEnd) || (right && cy < rightEnd)) return RGB(40, 40, 50);
    return kKey;
}

// A speech balloon per pop-up: a rounded box with a mark of dots, bars or both.
COLORREF Balloon(int x, int y) {
    const int col = x / 240, row = y / 60, cx = x % 240, cy = y % 60, n = col * 5 + row;
    const bool inside = cx > 4 && cx < 235 && cy > 4 && cy < 48;
    const bool tail = cy >= 48 && cy < 58 && cx > 20 && cx < 20 + (58 - cy);
    if (!inside && !tail) return kKey;
    if (cx < 7 || cx > 232 || cy < 7 || (cy > 45 && !tail)) return RGB(60, 60, 70);
    const int marks = n % 5 + 1;
    for (int i = 0; i < marks; ++i) {
        const int mx = 40 + i * 36;
        if (n < 5 ? (cx - mx) * (cx - mx) + (cy - 26) * (cy - 26) <= 36 : (cx >= mx - 10 && cx < mx + 10 && cy >= 22 && cy < 30))
            return RGB(60, 60, 70);
    }
    return RGB(250, 250, 245);
}

// The guide: a plan of the town, the walker's way to the square marked in entry 1.
constexpr const char* kPlan[5] = {"#.######", "#.....H#", "###E#5##", "###.####", "########"};
COLORREF Guide(int x, int y) {
    const int entry = y / 90, px = x - 12, py = y % 90 - 15;
    if (px < 0 || py < 0 || px >= 96 || py >= 60) return RGB(40, 40, 50);
    const char c = kPlan[py / 12][px / 12];
    if (entry == 1 && py / 12 == 1 && px / 12 >= 3 && px / 12 <= 6 && py % 12 >= 4 && py % 12 < 8) return RGB(250, 80, 60);
    switch (c) {
        case '#': return RGB(90, 80, 70);
        case 'E': case 'H': return RGB(250, 200, 60);
        case '5': return RGB(150, 120, 90);
        default: return RGB(220, 210, 180);
    }
}

// The story pictures: a shop's counter and shelves, and the square with its fountain.
COLORREF Shop(int x, int y) {
    if (y >= 330) return Mix(RGB(120, 80, 50), RGB(80, 50, 30), (y - 330) / 150.0);
    if (y >= 60 && y < 300 && x >= 60 && x < 580) return (y - 60) % 60 < 8 ? RGB(100, 70, 40) : (x / 30 + y / 60) % 3 == 0 ? RGB(200, 120, 60) : RGB(70, 120, 160);
    return RGB(230, 210, 170);
}
COLORREF Square(int x, int y) {
    if (y < 200) return Mix(RGB(120, 180, 245), RGB(210, 230, 250), y / 200.0);
    const double dx = (x - 320) / 150.0, dy = (y - 330) / 60.0;
    if (dx * dx + dy * dy <= 1.0) return dx * dx + dy * dy <= 0.5 ? RGB(120, 190, 230) : RGB(170, 170, 175);
    return (x / 40 + y / 20) % 2 ? RGB(205, 185, 140) : RGB(190, 170, 125);
}

}  // namespace

std::vector<ArcWriteEntry> TownMapImageEntries() {
    std::vector<ArcWriteEntry> out;
    for (int set = 0; set < kMapImageSets; ++set)
        for (int slot = 0; slot < MPS_SPARE; ++slot) {
            PieceShape piece = Piece(slot);
            Paint paint = set == 0 ? piece.paint : [p = piece.paint](int x, int y) { return Night(p(x, y)); };
            out.push_back(Picture(std::string(kMapSetPrefixes[set]) + kMapPieceSuffixes[slot], piece.w, piece.h, paint));
        }
    for (int d = 0; d < 4; ++d) out.push_back(Picture(kMapMaskNames[d], RoadWidth(d), kBandHeight[d], RoadMask(d)));
    out.push_back(Picture(kMapMaskNames[kMapNearFrameMask], 640, 20, [](int, int) { return RGB(255, 0, 0); }));
    for (int depth = 1; depth <= 4; ++depth)
        for (int k = 0; k < 4; ++k) {
            const int side = 40 - depth * 6;
            out.push_back(Picture("mpdc" + std::to_string(depth) + kMapGuideArrowSuffixes[k], side, side,
                                  [side, k](int x, int y) { return Arrow(x, y, side, k, RGB(250, 220, 80), kKey); }));
        }
    out.push_back(Picture("sarrow", 120, 80, Pad));
    out.push_back(Picture("MPMAN", 280, 128, Walker));
    out.push_back(Picture("smtfrm", 210, 20, [](int x, int y) {
        return x < 3 || y < 3 || x >= 207 || y >= 17 ? RGB(60, 50, 40) : RGB(30, 25, 20);
    }));
    out.push_back(Picture("smtbar", 200, 20, [](int x, int y) {
        const COLORREF c = y < 10 ? RGB(80, 200, 120) : RGB(250, 200, 60);
        return (y % 10) < 2 ? Mix(c, RGB(255, 255, 255), 0.5) : Mix(c, RGB(0, 0, 0), x / 800.0);
    }));
    out.push_back(Picture("sguide", 32, 128, [](int x, int y) { return Arrow(x, y % 32, 32, y / 32, RGB(255, 230, 60), kKey); }));
    out.push_back(Picture("s2adv", 64, 32, [](int x, int y) { return (x + y) % 8 < 4 ? RGB(200, 200, 220) : RGB(80, 80, 120); }));
    out.push_back(Picture("sballoon", 480, 300, Balloon));
    out.push_back(Picture("mapguide", 120, 180, Guide));
    // The frame over the sky: a dark border along its top and sides; the rest keyed.
    out.push_back(Picture(kPanoramaFrameName, 640, 480, [](int x, int y) {
        return y < 6 || x < 6 || x >= 634 ? RGB(50, 40, 30) : kKey;
    }));
    out.push_back(Picture("townshop", 640, 480, Shop));
    out.push_back(Picture("townsquare", 640, 480, Square));
    return out;
}

std::vector<ArcWriteEntry> TownMapRotEntries() {
    std::vector<std::string> names;
    for (const char* prefix : {kRotRightPrefix, kRotLeftPrefix})
        for (int i = 1; i <= 4; ++i) names.push_back(std::string(prefix) + std::to_string(i));
    for (const char* const* set : {kRotJunctionLeft, kRotJunctionRight})
        for (int k = 0; k < 5; ++k)
            if (std::find(names.begin(), names.end(), set[k]) == names.end()) names.emplace_back(set[k]);
    std::vector<ArcWriteEntry> out;
    for (size_t i = 0; i < names.size(); ++i)
        out.push_back(Picture(names[i], 64, 48, [i](int x, int y) { return Mix(Sky(x * 15, y * 4), kBrick, (x + 8 * i) % 64 / 64.0); }));
    return out;
}
