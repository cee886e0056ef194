// The first-person view drawn from solid-colour pieces: for each map shape the colour at points
// of the road and side rectangles of every depth tells which piece was drawn there.
#include <gtest/gtest.h>

#include "tests/display/TestPicture.h"
#include "tests/townmap/MapPictureSet.h"
#include "townmap/MapGeometry.h"

using namespace tessel::test;

namespace {

struct Sample {
    int x, y;
    COLORREF color;
};

// Sample rows: 5 pixels below the top of each depth's rectangles.
constexpr int kDepthY[4] = {425, 375, 335, 305};
// Left side, left and right end of the road, right side.
constexpr int kLeftX = 10, kRightX = 630;
constexpr int kRoadLeftX[4] = {125, 175, 225, 275};
constexpr int kRoadRightX[4] = {515, 465, 415, 365};

COLORREF P(int slot) { return PieceColor(slot); }
const COLORREF G = GroundColor(0);

// One depth: left side, road left end, road right end, right side.
std::vector<Sample> Depth(int d, COLORREF left, COLORREF roadLeft, COLORREF roadRight, COLORREF right) {
    return {{kLeftX, kDepthY[d], left}, {kRoadLeftX[d], kDepthY[d], roadLeft}, {kRoadRightX[d], kDepthY[d], roadRight},
            {kRightX, kDepthY[d], right}};
}

struct Shape {
    const char* title;
    const char* grid;
    int x, y;
    std::vector<std::vector<Sample>> samples;
};

const Shape kShapes[] = {
    {"straight corridor, wall behind: roads only, the closed near frame",
     "# . #\n# . #\n# . #\n# . #\n# . #\n# . #\n", 1, 5,
     {Depth(0, G, P(5), P(5), G), Depth(1, G, P(6), P(6), G), Depth(2, G, P(7), P(7), G), Depth(3, G, P(8), P(8), G),
      {{320, 470, P(29)}, {10, 470, G}}}},
    {"T-junction at depth 1: l2t and r2t, nothing deeper",
     "# # # # #\n# # # # #\n. . . . .\n# # . # #\n# # . # #\n", 2, 3,
     {Depth(0, G, P(5), P(5), G), Depth(1, P(18), P(18), P(22), P(22)), Depth(2, G, G, G, G), Depth(3, G, G, G, G),
      {{320, 470, P(5)}}}},
    {"dead end open on the right at depth 0: c1fn and r1t, nothing deeper",
     "# # #\n# # #\n# . .\n# . #\n", 1, 2,
     {Depth(0, G, P(25), P(21), P(21)), Depth(1, G, G, G, G), Depth(2, G, G, G, G)}},
    {"crossing at depth 0: l1x and r1x, then the road goes on",
     "# . #\n. . .\n# . #\n", 1, 1,
     {Depth(0, P(9), P(9), P(13), P(13)), Depth(1, G, P(6), P(6), G), Depth(2, G, G, G, G), Depth(3, G, G, G, G)}},
    {"closed dead end: no front wall, the road beyond the wall shows",
     "# . #\n# # #\n# . #\n# . #\n", 1, 2,
     {Depth(0, G, P(5), P(5), G), Depth(1, G, G, G, G), Depth(2, G, P(7), P(7), G), Depth(3, G, G, G, G)}},
    {"open on the right with a wall behind: the near frame r0bn",
     "# . #\n# . .\n# # #\n", 1, 1,
     {Depth(0, G, P(5), P(13), P(13)), Depth(1, G, P(6), P(6), G), {{320, 470, P(31)}, {10, 470, G}}}},
};

class MapView : public testing::TestWithParam<Fmt> {
protected:
    MapView() { rig.LoadPictures(); }
    void Place(const char* grid, int x, int y, int facing) { rig.Place(grid, x, y, facing); }

    DisplayFormatChoice format{GetParam()};
    MapWalkRig rig;
    CMapWalk& map = rig.map;
};

}  // namespace

TEST_P(MapView, PiecesPerMapShape) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.title);
        Place(shape.grid, shape.x, shape.y, 0);
        map.DrawView();
        for (const auto& row : shape.samples)
            for (const Sample& s : row)
                EXPECT_EQ(ColorAt(map.m_pWorkSurface, s.x, s.y), Stored(s.color)) << "at " << s.x << "," << s.y;
    }
}

TEST_P(MapView, PanoramaFrameMagentaAndGround) {
    Place("# . #\n# . #\n", 1, 1, 0);
    struct Case {
        int heading, x;
        int band;
    } cases[] = {
        {0, 0, 0}, {0, 639, 5}, {1, 0, 1}, {2, 639, 7},
        // Heading 3 wraps: source columns 360 to 960, then 0 to 40.
        {3, 0, 3}, {3, 599, 7}, {3, 600, 0}, {3, 639, 0},
    };
    for (const auto& c : cases) {
        map.m_nHeading = c.heading;
        map.m_nWalkFrame = c.heading;
        map.DrawView();
        EXPECT_EQ(ColorAt(map.m_pWorkSurface, c.x, 100), Stored(PanoramaBandColor(c.band))) << c.heading << " " << c.x;
        // The ground band of the walk frame.
        EXPECT_EQ(ColorAt(map.m_pWorkSurface, 10, 470), Stored(GroundColor(c.heading)));
    }
    // Rows 200 to 239 are covered by no piece; the frame's mark lies over the panorama, the rest
    // of it is keyed away.
    EXPECT_EQ(ColorAt(map.m_pWorkSurface, 320, 220), Stored(kMapMagenta));
    EXPECT_EQ(ColorAt(map.m_pWorkSurface, 2, 2), Stored(kFrameMarkColor));
    EXPECT_EQ(ColorAt(map.m_pWorkSurface, 20, 20), Stored(PanoramaBandColor(3)));
}

TEST_P(MapView, FrameIsReadAgainForEveryDraw) {
    Place("# . #\n# . #\n", 1, 1, 0);
    map.DrawView();
    EXPECT_EQ(ColorAt(map.m_pWorkSurface, 2, 2), Stored(kFrameMarkColor));
    // Without an image archive the frame is gone at the next draw; the pieces are decoded already.
    SetImageArchive(nullptr);
    map.DrawView();
    EXPECT_EQ(ColorAt(map.m_pWorkSurface, 2, 2), Stored(PanoramaBandColor(0)));
    EXPECT_EQ(ColorAt(map.m_pWorkSurface, 125, 425), Stored(P(5)));
}

INSTANTIATE_TEST_SUITE_P(Formats, MapView, testing::ValuesIn(kAllFormats),
                         [](const testing::TestParamInfo<Fmt>& i) { return std::string("bpp") + InfoOf(i.param).name; });

TEST(MapViewGeometry, DepthRectanglesAndCells) {
    const SIZE road[4] = {{400, 60}, {300, 50}, {200, 40}, {101, 30}};
    const int side[4] = {70, 50, 40, 30};
    const MapDepthRects r = ComputeDepthRects(road, side);
    EXPECT_EQ(r.rcCentre[0], (RECT{120, 420, 520, 480}));
    EXPECT_EQ(r.rcLeft[0], (RECT{0, 410, 320, 480}));
    EXPECT_EQ(r.rcRight[0], (RECT{320, 410, 640, 480}));
    EXPECT_EQ(r.rcCentre[1], (RECT{170, 370, 470, 420}));
    EXPECT_EQ(r.rcCentre[2], (RECT{220, 330, 420, 370}));
    EXPECT_EQ(r.rcCentre[3], (RECT{270, 300, 370, 330}));  // an odd width loses its last column
    EXPECT_EQ(r.rcLeft[3], (RECT{0, 300, 320, 330}));
    const MapDepthCells cells[4] = {{0, 4, 3, 1}, {1, 6, 5, 7}, {7, 9, 8, 10}, {10, 12, 11, 13}};
    for (int d = 0; d < 4; ++d) {
        const MapDepthCells c = CMapWalk::GetDepthCells(d);
        EXPECT_EQ(c.nCentre, cells[d].nCentre);
        EXPECT_EQ(c.nLeft, cells[d].nLeft);
        EXPECT_EQ(c.nRight, cells[d].nRight);
        EXPECT_EQ(c.nAhead, cells[d].nAhead);
    }
}
