#pragma once
// A town map's pictures in solid colours, so that a drawn picture tells at every point which
// piece lies there: the image archive "00" with both image sets, the masks, the HUD pictures,
// a guide picture and the frame "枠", and the turn-frame archive "rot0.arc" in the data folder.
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/ArcFile.h"
#include "archive/ArcWriter.h"
#include "display/DibImage.h"
#include "display/GpsSurface.h"
#include "display/Surfaces.h"
#include "platform/gfx/SurfaceFormat.h"
#include "tests/display/TestPicture.h"
#include "tests/support/TempDir.h"
#include "tools/maptool/MapTool.h"
#include "townmap/MapMessages.h"
#include "townmap/MapPieces.h"
#include "townmap/MapWalk.h"

namespace tessel::test {

// Sizes: road and front-wall pieces of depth 1 to 4, the sides as high as the road, the
// panorama 960 x 200 (rows 200 to 239 stay magenta), the ground from row 240.
inline constexpr SIZE kRoadSize[4] = {{400, 60}, {300, 50}, {200, 40}, {100, 30}};
inline constexpr SIZE kNearFrameSize{600, 40};
constexpr int kPanoramaHeight = 200;
constexpr int kGroundHeight = 240;

// Distinct colours, 24 apart in every channel that differs, so that 16-bit formats keep them apart.
inline COLORREF PieceColor(int slot) { return RGB(40 + 24 * (slot % 8), 40 + 24 * (slot / 8 % 8), 96); }
inline COLORREF PanoramaBandColor(int band) { return RGB(200, 40 + 24 * band, 40); }
inline COLORREF GroundColor(int frame) { return RGB(100, 200, 40 + 24 * frame); }
inline COLORREF WalkerColor(int column, int row) { return RGB(40 + 24 * column, 40 + 96 * row, 200); }
inline COLORREF BalloonColor(int column, int row) { return RGB(40 + 24 * row, 40 + 96 * column, 224); }
inline COLORREF ArrowColor(int frame) { return RGB(40 + 24 * frame, 200, 40); }
inline COLORREF GuideColor(int entry) { return RGB(40 + 24 * entry, 40, 250); }
inline COLORREF RotColor(int index) { return RGB(250, 120, 40 + 24 * index); }
inline constexpr COLORREF kPadColor = RGB(250, 250, 40);
inline constexpr COLORREF kBarFrameColor = RGB(250, 40, 180);
inline constexpr COLORREF kGaugeUpperColor = RGB(250, 160, 40);
inline constexpr COLORREF kGaugeLowerColor = RGB(160, 250, 40);
inline constexpr COLORREF kFrameMarkColor = RGB(16, 16, 16);
inline constexpr COLORREF kKeyGreen = RGB(0, 255, 0);
// HUD sizes: pad 120 x 80, walker cells 20 x 40, balloon cells 40 x 20, arrow frames 16 x 16,
// gauge 200 x 20 in two halves, its frame 210 x 30, guide cells 120 x 90 (three entries).
inline constexpr SIZE kPadSize{120, 80};
inline constexpr SIZE kWalkerCell{20, 40};
inline constexpr SIZE kBalloonCell{40, 20};
constexpr int kArrowSide = 16;
inline constexpr SIZE kGaugeSize{200, 20};
inline constexpr SIZE kBarFrameSize{210, 30};

inline std::vector<BYTE> GpsOf(const CDibImage& img) {
    int coding = 0;
    return img.BuildGpsImage(&coding, FILETIME{});
}

// A picture of cols x rows cells of the given size, each in its own colour.
template <class ColorFn>
std::vector<BYTE> GridGps(int cols, int rows, SIZE cell, ColorFn color) {
    CDibImage img;
    img.Create(cols * cell.cx, rows * cell.cy, 24);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            img.FillRect(RECT{c * cell.cx, r * cell.cy, (c + 1) * cell.cx, (r + 1) * cell.cy}, color(c, r));
    return GpsOf(img);
}

inline std::vector<BYTE> SolidGps(SIZE size, COLORREF cr) {
    return GridGps(1, 1, size, [cr](int, int) { return cr; });
}

inline SIZE PieceSize(int slot) {
    if (slot == MPS_PANORAMA) return SIZE{960, kPanoramaHeight};
    if (slot < MPS_ROAD) return SIZE{640, kGroundHeight};
    if (slot >= MPS_NEAR_FRAME && slot < MPS_SPARE) return kNearFrameSize;
    const int depth = (slot - MPS_ROAD) % 4;
    const bool side = slot >= MPS_LEFT_OPEN && slot < MPS_FRONT_WALL;
    return side ? SIZE{320, kRoadSize[depth].cy} : kRoadSize[depth];
}

// The image archive. Without set 1's front walls when bWithoutSomeNames, so that those names are missing.
inline std::vector<ArcWriteEntry> MapImageEntries(bool bWithoutSomeNames = false) {
    std::vector<ArcWriteEntry> e;
    for (int set = 0; set < kMapImageSets; ++set)
        for (int slot = 0; slot < MPS_SPARE; ++slot) {
            if (bWithoutSomeNames && set == 1 && slot >= MPS_FRONT_WALL && slot < MPS_NEAR_FRAME) continue;
            const CString name = CString(kMapSetPrefixes[set]) + kMapPieceSuffixes[slot] + ".gps";
            if (slot == MPS_PANORAMA)
                e.push_back({name, GridGps(8, 1, SIZE{120, kPanoramaHeight}, [](int c, int) { return PanoramaBandColor(c); })});
            else if (slot < MPS_ROAD)
                e.push_back({name, SolidGps(PieceSize(slot), GroundColor(slot - MPS_GROUND))});
            else
                e.push_back({name, SolidGps(PieceSize(slot), PieceColor(slot))});
        }
    for (int d = 0; d < 4; ++d) e.push_back({kMapMaskNames[d] + CString(".gps"), SolidGps(kRoadSize[d], RGB(255, 0, 0))});
    e.push_back({kMapMaskNames[kMapNearFrameMask] + CString(".gps"), SolidGps(kNearFrameSize, RGB(255, 0, 0))});
    for (int d = 1; d <= 4; ++d)
        for (const char* g : kMapGuideArrowSuffixes)
            e.push_back({CString::Formatted("mpdc%d%s.gps", d, g), SolidGps(SIZE{8, 8}, RGB(1, 2, 3))});
    e.push_back({"sarrow.gps", SolidGps(kPadSize, kPadColor)});
    e.push_back({"MPMAN.gps", GridGps(7, 2, kWalkerCell, WalkerColor)});
    e.push_back({"smtfrm.gps", SolidGps(kBarFrameSize, kBarFrameColor)});
    e.push_back({"smtbar.gps", GridGps(1, 2, SIZE{kGaugeSize.cx, kGaugeSize.cy / 2}, [](int, int r) {
                     return r == 0 ? kGaugeUpperColor : kGaugeLowerColor;
                 })});
    e.push_back({"sguide.gps", GridGps(1, 4, SIZE{kArrowSide, kArrowSide}, [](int, int r) { return ArrowColor(r); })});
    e.push_back({"sballoon.gps", GridGps(2, 5, kBalloonCell, BalloonColor)});
    e.push_back({"s2adv.gps", SolidGps(SIZE{32, 32}, RGB(9, 9, 9))});
    e.push_back({"mapguide.gps", GridGps(1, 3, SIZE{120, 90}, [](int, int r) { return GuideColor(r); })});
    // The frame: key green but for a mark in its top-left corner.
    CDibImage frame;
    frame.Create(640, 480, 24);
    frame.FillRect(RECT{0, 0, 640, 480}, kKeyGreen);
    frame.FillRect(RECT{0, 0, 8, 8}, kFrameMarkColor);
    e.push_back({CString(kPanoramaFrameName) + ".gps", GpsOf(frame)});
    return e;
}

// Turn frames "右回転街パターン1" to "4", "左回転街パターン1" to "4" and the junction frames of shape (2, 1).
inline std::vector<CString> RotFrameNames() {
    std::vector<CString> names;
    for (const char* prefix : {kRotRightPrefix, kRotLeftPrefix})
        for (int i = 1; i <= 4; ++i) names.push_back(CString(prefix) + CString::Formatted("%d", i));
    for (const char* name : kRotJunctionLeft) names.push_back(name);
    return names;
}

inline std::vector<ArcWriteEntry> RotEntries() {
    std::vector<ArcWriteEntry> e;
    const std::vector<CString> names = RotFrameNames();
    for (size_t i = 0; i < names.size(); ++i)
        e.push_back({names[i] + ".gps", SolidGps(SIZE{16, 16}, RotColor(static_cast<int>(i)))});
    return e;
}

// The data folder with "rot0.arc", the open image archive and the green key of the display format.
class MapPictureWorld {
public:
    explicit MapPictureWorld(bool bWithRotArchive = true, bool bWithoutSomeNames = false) {
        // Encoding the pictures takes a while: once per run.
        static const std::vector<BYTE> full = BuildArchive(MapImageEntries(false));
        static const std::vector<BYTE> partial = BuildArchive(MapImageEntries(true));
        static const std::vector<BYTE> rot = BuildArchive(RotEntries());
        const std::string images = dir.write("00.arc", bWithoutSomeNames ? partial : full);
        if (bWithRotArchive) dir.write("data/rot0.arc", rot);
        imageArchive.Open(images.c_str());
        SetImageArchive(&imageArchive);
        g_ckGreen.dwColorSpaceLowValue = FormatOf(GetDisplayFormat()).FromColor(kKeyGreen);
        g_ckGreen.dwColorSpaceHighValue = 0;
    }
    ~MapPictureWorld() { SetImageArchive(nullptr); }
    MapPictureWorld(const MapPictureWorld&) = delete;
    MapPictureWorld& operator=(const MapPictureWorld&) = delete;

    CString DataDir() const { return CString(dir.file("data") + "/"); }

    TempDir dir;
    CArcFile imageArchive;
};

// A host that records what reaches the screen (every picture, or only the count) and runs a
// clock of its own, which each pumped message moves by pumpStep ms, or the platform's.
class RecordingMapHost : public CMapWalkHost {
public:
    void PresentPicture(const SurfacePtr& pPicture) override {
        ++presents;
        if (!shownOn) {
            SurfacePtr copy;
            DuplicateSurface(&copy, pPicture);
            frames.push_back(copy);
            return;
        }
        // Shown only, as the display's present blits a picture onto the screen.
        const RECT rc{0, 0, 640, 480};
        shownOn->Blt(&rc, pPicture, &rc, DDBLT_WAIT, nullptr);
    }
    void PumpMessage() override {
        now += pumpStep;
        ++pumps;
        if (onPump) onPump(pumps);
    }
    BOOL IsShuttingDown() const override { return shutdown; }
    CString GetDataDir() const override { return dataDir; }
    SIZE GetScreenSize() const override { return screen; }
    DWORD GetTime() override { return realClock ? CMapWalkHost::GetTime() : now; }
    void Wait(DWORD ms) override {
        if (realClock) CMapWalkHost::Wait(ms);
        now += ms;
        waits.push_back(ms);
    }

    // Presents blit onto a screen surface made now (before the pictures shown on it) and keep
    // nothing but their count.
    void ShowOnScreen() { CreateOffscreenSurface(&shownOn, 640, 480); }

    std::vector<SurfacePtr> frames;
    // The platform's clock in place of the host's own.
    bool realClock = false;
    SurfacePtr shownOn;
    int presents = 0;
    std::vector<DWORD> waits;
    std::function<void(int)> onPump;
    CString dataDir;
    SIZE screen{640, 480};
    DWORD now = 1000;
    DWORD pumpStep = 40;
    int pumps = 0;
    BOOL shutdown = FALSE;
};

// Chooses the display format before the members that follow it are made.
struct DisplayFormatChoice {
    explicit DisplayFormatChoice(Fmt f) { UseDisplayFormat(f); }
};

// A walk over the picture world, reporting to a recording host, with image set 0 loaded and
// decoded. The display format is the caller's, chosen before.
struct MapWalkRig {
    explicit MapWalkRig(bool bWithRotArchive = true, bool bWithoutSomeNames = false)
        : world(bWithRotArchive, bWithoutSomeNames) {
        host.dataDir = world.DataDir();
        map.m_pHost = &host;
    }
    void LoadPictures() {
        map.EnsureResources();
        map.PreloadImages();
    }
    // The grid in the map tool's text form, and the walker's place on it.
    void Place(const char* grid, int x, int y, int facing) {
        MapFileData data;
        std::string why;
        if (!maptool::ParseGrid(grid, &data, &why)) throw std::invalid_argument(why);
        map.m_nWidth = data.nWidth;
        map.m_nHeight = data.nHeight;
        map.m_pCells = data.cells;
        map.SetPlace(x, y, facing);
    }

    MapPictureWorld world;
    RecordingMapHost host;
    CMapWalk map;
};

// The colour at (x, y) as the surface's format keeps it.
inline COLORREF ColorAt(const SurfacePtr& s, int x, int y) {
    DWORD raw = 0;
    const int bpp = s->Format().BytesPerPixel();
    std::memcpy(&raw, s->Bits() + static_cast<size_t>(y) * s->Pitch() + static_cast<size_t>(x) * bpp,
                static_cast<size_t>(bpp));
    return s->Format().ToColor(raw);
}

}  // namespace tessel::test
