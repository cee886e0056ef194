// The walker on the grid: the places each GetCell type reads per facing, kinds and event
// directions, steps, turns, the event labels and the start values.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <new>

#include "townmap/MapEventLabel.h"
#include "townmap/MapWalk.h"

namespace {

// Replaces every cell, so a second call on the same map wipes what an earlier one set; the
// walker's place and facing stay as they were.
void SetGrid(CMapWalk& map, int w, int h, BYTE fill = 0) {
    map.m_nWidth = w;
    map.m_nHeight = h;
    map.m_pCells.assign(static_cast<size_t>(w * h), fill);
}

// Cells lie row by row: in a grid 4 wide, (3, 12) is index 12 * 4 + 3 = 51. Nothing checks the
// bounds, so callers must stay inside the grid, and the reference ends with the next SetGrid.
BYTE& Cell(CMapWalk& map, int x, int y) { return map.m_pCells[static_cast<size_t>(y * map.m_nWidth + x)]; }

}  // namespace

// Each row of places is one facing, north, east, south, west, and each column one type. The
// offsets turn with the walker: type 1 is the cell ahead, (4, 3) facing north and (5, 4) facing
// east. Type 13 reaches four cells ahead, from 4 to 0 or 8, so a 9 x 9 grid just holds every
// place.
TEST(MapCells, PlaceOfEveryTypeForEveryFacing) {
    // From (4, 4) of a 9 x 9 grid; types 0 to 13, then 14 and -1, which read here.
    const POINT places[4][16] = {
        {{4, 4}, {4, 3}, {4, 5}, {5, 4}, {3, 4}, {5, 3}, {3, 3}, {4, 2}, {5, 2}, {3, 2}, {4, 1}, {5, 1}, {3, 1}, {4, 0}, {4, 4}, {4, 4}},
        {{4, 4}, {5, 4}, {3, 4}, {4, 5}, {4, 3}, {5, 5}, {5, 3}, {6, 4}, {6, 5}, {6, 3}, {7, 4}, {7, 5}, {7, 3}, {8, 4}, {4, 4}, {4, 4}},
        {{4, 4}, {4, 5}, {4, 3}, {3, 4}, {5, 4}, {3, 5}, {5, 5}, {4, 6}, {3, 6}, {5, 6}, {4, 7}, {3, 7}, {5, 7}, {4, 8}, {4, 4}, {4, 4}},
        {{4, 4}, {3, 4}, {5, 4}, {4, 3}, {4, 5}, {3, 3}, {3, 5}, {2, 4}, {2, 3}, {2, 5}, {1, 4}, {1, 3}, {1, 5}, {0, 4}, {4, 4}, {4, 4}},
    };
    const int types[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1};
    CMapWalk map;
    for (int facing = 0; facing < 4; ++facing)
        for (int i = 0; i < 16; ++i) {
            // A fresh grid each pass leaves one marked cell, so a read from any other place gives
            // 0. The mark 0x0A also differs from 1, the kind reported outside the grid.
            SetGrid(map, 9, 9);
            map.SetPlace(4, 4, facing);
            Cell(map, places[facing][i].x, places[facing][i].y) = 0x0A;
            EXPECT_EQ(map.GetCell(types[i], 0), 0x0A) << "facing " << facing << " type " << types[i];
        }
}

// A second argument of 0 asks for the kind, the low nibble; 1 asks for the event direction, taken
// from the high nibble and the facing. 0x23 is kind 3 and gives 3, 2, 1, 4 as the walker turns
// from north to west, while high nibbles 0 and 7 give the same value for each facing.
TEST(MapCells, KindsAndEventDirections) {
    CMapWalk map;
    SetGrid(map, 3, 3);
    map.SetPlace(1, 1, 0);
    struct Case {
        BYTE cell;
        int kind;
        int event[4];  // facing north, east, south, west
    } cases[] = {
        {0x00, 0, {0, 0, 0, 0}}, {0x12, 2, {1, 4, 2, 2}}, {0x23, 3, {3, 2, 1, 4}},
        {0x32, 2, {2, 1, 4, 3}}, {0x4F, 15, {4, 3, 3, 1}}, {0x75, 5, {7, 7, 7, 7}},
    };
    for (const auto& c : cases)
        for (int facing = 0; facing < 4; ++facing) {
            Cell(map, 1, 1) = c.cell;
            map.SetFacing(facing);
            EXPECT_EQ(map.GetCell(0, 0), c.kind) << std::hex << int(c.cell);
            EXPECT_EQ(map.GetCell(0, 1), c.event[facing]) << std::hex << int(c.cell) << " facing " << facing;
        }
    // Outside the grid: kind 1, no event. Facing west at (0, 0), the cell ahead is (-1, 0).
    SetGrid(map, 3, 3, 0x22);
    // The grid is filled with 0x22, so a kind of 1 can't come from a cell. Type 0 still reads the
    // walker's own cell and finds its event, which shows that the 0 for type 1 comes from being
    // outside.
    map.SetPlace(0, 0, 3);
    EXPECT_EQ(map.GetCell(1, 0), 1);
    EXPECT_EQ(map.GetCell(1, 1), 0);
    EXPECT_EQ(map.GetCell(0, 1), 4);
    // No map at all.
    CMapWalk empty;
    // With a width and height of 0 even (0, 0) lies outside, so the same wall answer is expected.
    EXPECT_EQ(empty.GetCell(0, 0), 1);
    EXPECT_EQ(empty.GetCell(0, 1), 0);
}

// Only the low nibble decides: 0x11 blocks just as 0x01 does. A step taken moves y from 1 to 0,
// advances the walk frame from 3 round to 0 and clears the arrow target to -1. A refused step
// leaves those three alone, but the guide entry is cleared either way.
TEST(MapCells, StepsAreRefusedOnlyByKindOne) {
    struct Case {
        BYTE ahead;
        bool moves;
    } cases[] = {{0x00, true}, {0x01, false}, {0x02, true}, {0x05, true}, {0x11, false}, {0x09, true}};
    for (const auto& c : cases) {
        CMapWalk map;
        SetGrid(map, 1, 2);
        Cell(map, 0, 0) = c.ahead;
        map.SetPlace(0, 1, 0);
        map.m_nWalkFrame = 3;
        map.m_nArrowTarget = 2;
        map.m_nGuideEntry = 4;
        EXPECT_EQ(map.StepForward(), c.moves ? TRUE : FALSE) << int(c.ahead);
        EXPECT_EQ(map.m_nY, c.moves ? 0 : 1);
        EXPECT_EQ(map.m_nWalkFrame, c.moves ? 0 : 3);
        EXPECT_EQ(map.m_nArrowTarget, c.moves ? -1 : 2);
        EXPECT_EQ(map.m_nGuideEntry, -1);
    }
    CMapWalk edge;
    SetGrid(edge, 2, 2);
    edge.SetPlace(0, 0, 0);
    EXPECT_FALSE(edge.StepForward());
    EXPECT_EQ(edge.m_nY, 0);
    // A script may place the walker anywhere: a step past the largest number is a wall too.
    edge.SetPlace(INT_MAX, 0, 1);
    // The cell ahead would be INT_MAX + 1, which an int can't hold; the step must be refused
    // without wrapping round to a cell of the grid.
    EXPECT_FALSE(edge.StepForward());
    EXPECT_EQ(edge.m_nX, INT_MAX);
    edge.SetPlace(0, INT_MIN, 0);
    EXPECT_FALSE(edge.StepForward());
    // Type 13 looks four cells ahead, further below INT_MIN than the step does, and must still
    // read as a wall.
    EXPECT_EQ(edge.GetCell(13, 0), 1);
}

TEST(MapCells, TurnsAndHeading) {
    CMapWalk map;
    map.m_nWalkFrame = 1;
    for (int i = 0; i < 4; ++i) map.Turn(+1);
    EXPECT_EQ(map.GetFacing(), 0);
    EXPECT_EQ(map.m_nWalkFrame, 1);
    map.Turn(-1);
    EXPECT_EQ(map.GetFacing(), 3);
    // Turn(0) is not a no-op: from facing 3 it ends on 0.
    map.Turn(0);
    EXPECT_EQ(map.GetFacing(), 0);
    // The heading is kept apart from the facing and wraps the same way: FALSE goes back from 0 to
    // 3, TRUE forward from 3 to 0.
    map.TurnHeading(FALSE);
    EXPECT_EQ(map.m_nHeading, 3);
    map.TurnHeading(TRUE);
    EXPECT_EQ(map.m_nHeading, 0);
    for (int i = 0; i < 4; ++i) map.TurnHeading(TRUE);
    EXPECT_EQ(map.m_nHeading, 0);
    // A facing from a script outside 0..3 is taken modulo 4.
    map.SetPlace(2, 3, 6);
    int x = 0, y = 0, f = 0;
    map.GetPlace(&x, &y, &f);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(f, 2);
    // In C++ -3 % 4 is -3, so a plain remainder would leave the facing negative; the expected
    // result is 1, that is -3 + 4.
    map.SetFacing(-3);
    EXPECT_EQ(map.GetFacing(), 1);
}

// A label is the map name, "_", "H" for kind 3 only, "EP", then x and y padded to four digits.
// Four is a minimum, not a limit: 12345 and 0 give "123450000".
TEST(MapEventLabels, Forms) {
    struct Case {
        const char* map;
        int kind;
        int x, y;
        BOOL examine;
        const char* label;
    } cases[] = {
        {"town", 2, 3, 12, FALSE, "town_EP00030012"},
        {"town", 3, 3, 12, FALSE, "town_HEP00030012"},
        {"town", 0, 0, 7, TRUE, "town_EP00000007E"},
        {"town", 3, 3, 12, TRUE, "town_HEP00030012E"},
        {"town", 7, 3, 12, FALSE, "town_EP00030012"},  // kind 7 fires as kind 3 does, without "H"
        {"Town", 2, 12345, 0, FALSE, "Town_EP123450000"},
        {"town", 2, 1, 1, 2, "town_EP00010001"},  // only examine 1 adds "E"
    };
    for (const auto& c : cases) EXPECT_EQ(BuildMapEventLabel(c.map, c.kind, c.x, c.y, c.examine), c.label);

    // The member form supplies the map name, the walker's position and the kind of the cell under
    // him; the low nibble 3 of that cell brings the "H".
    CMapWalk map;
    SetGrid(map, 4, 13);
    map.m_strMapName = "town";
    map.SetPosition(3, 12);
    Cell(map, 3, 12) = 0x03;
    EXPECT_EQ(map.BuildEventLabel(FALSE), "town_HEP00030012");
    EXPECT_EQ(map.BuildEventLabel(TRUE), "town_HEP00030012E");
}

TEST(MapWalkStart, EveryFieldHasItsStartValue) {
    // Built over memory full of another value, so a field the constructor leaves shows it.
    alignas(CMapWalk) unsigned char memory[sizeof(CMapWalk)];
    std::memset(memory, 0xAB, sizeof memory);
    // The missing parentheses matter: for a class without a constructor of its own, CMapWalk()
    // would zero the memory first and hide a field left unset.
    CMapWalk* map = new (memory) CMapWalk;
    EXPECT_EQ(map->m_nX, 0);
    EXPECT_EQ(map->m_nY, 0);
    EXPECT_EQ(map->m_nFacing, 0);
    EXPECT_EQ(map->m_nSpriteRow, 0);
    EXPECT_EQ(map->m_nArrowTarget, -1);
    EXPECT_EQ(map->m_nWalkFrame, 0);
    EXPECT_EQ(map->m_dwMapTag, 0u);
    EXPECT_EQ(map->m_nImageSet, -1);
    EXPECT_TRUE(map->m_strMapName.IsEmpty());
    EXPECT_EQ(map->m_nWidth, 0);
    EXPECT_EQ(map->m_nHeight, 0);
    EXPECT_TRUE(map->m_pCells.empty());
    EXPECT_TRUE(map->m_strGuideName.IsEmpty());
    // -1 stands for no guide entry, since 0 is a usable one.
    EXPECT_EQ(map->m_nGuideEntry, -1);
    EXPECT_FALSE(map->m_pWorkSurface);
    EXPECT_EQ(map->m_nHeading, 0);
    EXPECT_FALSE(map->m_apRotFrames);
    EXPECT_EQ(map->m_nRotFrames, 0);
    EXPECT_FALSE(map->m_pGuideSurface);
    EXPECT_FALSE(map->m_pAdvSurface);
    EXPECT_FALSE(map->m_pBalloonSurface);
    EXPECT_EQ(map->m_nPopup, -1);
    EXPECT_FALSE(map->m_pOldView);
    EXPECT_FALSE(map->m_pNewView);
    EXPECT_FALSE(map->m_pArrowPad);
    EXPECT_FALSE(map->m_pWalkerSheet);
    EXPECT_FALSE(map->m_pBarFrame);
    EXPECT_FALSE(map->m_pBarGauge);
    EXPECT_FALSE(map->m_pArrowImage);
    EXPECT_EQ(map->m_pHudAnimA, nullptr);
    EXPECT_EQ(map->m_pHudAnimB, nullptr);
    EXPECT_EQ(map->m_nAnimNesting, 0);
    EXPECT_EQ(map->m_nFoot, 0);
    EXPECT_EQ(map->m_bBusy, FALSE);
    EXPECT_EQ(map->m_bBarVisible, FALSE);
    EXPECT_EQ(map->m_nBarValue, 0);
    // The normal pace; 0 is the skipping pace, which shortens a turn from 333 ms to 100 ms.
    EXPECT_EQ(map->m_nSpeedMul, 1);
    EXPECT_EQ(map->m_pHost, nullptr);
    EXPECT_EQ(map->GetDrawSet(), 0);
    for (const auto& set : map->m_pieces)
        for (const auto& piece : set) {
            EXPECT_FALSE(piece.HasSurface());
            EXPECT_EQ(piece.GetSize().cx, 0);
        }
    // The array knows nothing of the object built in it, so the destructor has to be called by
    // hand. The checks above are EXPECT, not ASSERT, so a failed one still gets here.
    map->~CMapWalk();
}
