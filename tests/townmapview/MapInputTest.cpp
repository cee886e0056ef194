// The walk's input: turns, steps, the corridor walk, walls, the arrow pad, events and their
// labels, and what happens while an animation runs.
#include "tests/townmapview/TownMapFixture.h"

#include "host/EngineConfig.h"
#include "host/EngineGlobals.h"
#include "script/view/Queries.h"
#include "townmap/view/MapEvents.h"

namespace tessel::test {
namespace {

// Each event sets L and waits in the walk again.
constexpr const char kEventScript[] =
    "label \"town_EP00030002\"\nlet \"L\" 1\nmap_walk\n"
    "label \"town_HEP00060001\"\nlet \"L\" 2\nmap_walk\n"
    "label \"town_EP00010001E\"\nlet \"L\" 3\nmap_walk\n";

struct Place {
    int x, y, facing;
};

class MapInput : public TownMapTest {
protected:
    void StartAt(Place p, const char* grid = kTownGrid, const std::string& town = kEventScript) {
        Start(CString::Formatted("map_start \"town\" %d %d %d 0", p.x, p.y, p.facing).str(), town, grid);
        HoldSkipKey();
    }
    void PlaceWalker(Place p) {
        Map().SetPlace(p.x, p.y, p.facing);
        g_nGameState = GS_MAP_WALK;
    }
    Place Now() { return Place{Map().m_nX, Map().m_nY, Map().GetFacing()}; }
};

bool operator==(const Place& a, const Place& b) { return a.x == b.x && a.y == b.y && a.facing == b.facing; }
std::ostream& operator<<(std::ostream& os, const Place& p) { return os << "(" << p.x << ", " << p.y << ") facing " << p.facing; }

TEST_F(MapInput, ArrowKeysTurnAndEachTurnMovesTheGroundTwoFrames) {
    StartAt({3, 3, 0});
    ASSERT_EQ(g_nGameState, GS_MAP_WALK);
    ASSERT_TRUE(PadShown());
    struct Turn {
        UINT vk;
        int facing;
        int walkFrame;
    };
    for (const Turn& t : {Turn{VK_RIGHT, 1, 2}, Turn{VK_LEFT, 0, 0}, Turn{VK_DOWN, 2, 0}, Turn{VK_LEFT, 1, 2}}) {
        MapKeyDown(*v, t.vk);
        EXPECT_EQ(Map().GetFacing(), t.facing) << t.vk;
        EXPECT_EQ(Map().m_nWalkFrame, t.walkFrame) << t.vk;
    }
    EXPECT_EQ(Now(), (Place{3, 3, 1}));
    EXPECT_FALSE(Map().m_bBusy);
    // The last frame is the new view with its display: facing east the cell ahead is a wall and
    // only the left is open, the cell behind is a wall too (the near frame open on the left).
    EXPECT_TRUE(PadShown());
    EXPECT_EQ(Screen(320, 470), PieceColor(MPS_NEAR_FRAME + 1));
    EXPECT_EQ(Screen(60, 430), PieceColor(MPS_LEFT_WALL));
    EXPECT_EQ(Screen(320, 390), WalkerColor(0, 0));
}

TEST_F(MapInput, UpWalksAStraightCorridorToItsJunction) {
    struct Case {
        Place from;
        Place to;
        int steps;
    };
    const Case cases[] = {
        {{3, 3, 0}, {3, 1, 0}, 2},  // two cells to the T-junction, which has a wall ahead
        {{3, 1, 3}, {1, 1, 3}, 2},  // the west arm to its dead end
        {{1, 1, 1}, {3, 1, 1}, 2},  // east to the junction, where the corridor south opens on the right
    };
    StartAt({3, 3, 0});
    for (const Case& c : cases) {
        PlaceWalker(c.from);
        const int frame = Map().m_nWalkFrame;
        MapKeyDown(*v, VK_UP);
        EXPECT_EQ(Now(), c.to) << c.from;
        EXPECT_EQ((Map().m_nWalkFrame - frame + 4) % 4, c.steps % 4) << c.from;
        EXPECT_EQ(g_nGameState, GS_MAP_WALK);
    }
}

TEST_F(MapInput, KeysRefuseEveryWallKindAheadWithoutLeavingTheSubScreen) {
    StartAt({3, 1, 0});
    for (Place p : {Place{3, 1, 0}, Place{5, 1, 2}, Place{1, 1, 3}}) {
        PlaceWalker(p);
        g_nGameState = GS_MAP_SCREEN_B;
        const int presents = Presents();
        MapKeyDown(*v, VK_UP);
        EXPECT_EQ(Now(), p);
        EXPECT_EQ(Presents(), presents) << p;
        EXPECT_EQ(g_nGameState, GS_MAP_SCREEN_B) << p;
    }
}

TEST_F(MapInput, PadZonesLieOverTheDrawnPadAndExcludeTheirFarEdges) {
    // The pad is drawn at (492, 370); its zones start there.
    struct Case {
        POINT pt;
        Place after;  // from (3, 3) facing north
    };
    const Case cases[] = {
        {{532, 370}, {3, 2, 0}},  // up: top-left corner of the zone, one step and no corridor walk
        {{571, 409}, {3, 2, 0}},  // up: its last pixel
        {{552, 390}, {3, 2, 0}},  // up: the middle of the drawn up arrow
        {{572, 409}, {3, 3, 0}},  // right of up, above right: no zone
        {{532, 410}, {3, 3, 2}},  // down: about face
        {{531, 410}, {3, 3, 3}},  // left
        {{492, 449}, {3, 3, 3}},  // left: its bottom-left pixel
        {{492, 450}, {3, 3, 0}},  // below it
        {{491, 410}, {3, 3, 0}},  // left of it
        {{611, 410}, {3, 3, 1}},  // right: its last column
        {{612, 410}, {3, 3, 0}},  // past it
        {{620, 460}, {3, 3, 0}},  // below and right of the drawn pad: no zone
    };
    StartAt({3, 3, 0});
    for (const Case& c : cases) {
        PlaceWalker({3, 3, 0});
        MapLButtonDown(*v, c.pt);
        EXPECT_EQ(Now(), c.after) << c.pt.x << ", " << c.pt.y;
    }
}

// A screen size in "aecfg" that pushes the pad past the coordinate range: no click reaches a zone.
TEST_F(MapInput, APadPushedPastTheCoordinateRangeTakesNoClick) {
    StartAt({3, 3, 0});
    const SIZE screens[] = {{INT32_MIN, 480}, {INT32_MIN + 1, 480}, {640, INT32_MIN}, {INT32_MAX, INT32_MAX}};
    for (const SIZE& screen : screens) {
        g_nScreenWidth = screen.cx;
        g_nScreenHeight = screen.cy;
        for (POINT pt : {POINT{552, 390}, POINT{0, 0}, POINT{639, 479}}) {
            PlaceWalker({3, 3, 0});
            MapLButtonDown(*v, pt);
            EXPECT_EQ(Now(), (Place{3, 3, 0})) << screen.cx << " x " << screen.cy << " at " << pt.x << ", " << pt.y;
        }
    }
    g_nScreenWidth = 640;
    g_nScreenHeight = 480;
}

TEST_F(MapInput, APadClickStepsOntoKindFiveWhichTheKeyRefuses) {
    StartAt({5, 1, 2});
    MapKeyDown(*v, VK_UP);
    EXPECT_EQ(Now(), (Place{5, 1, 2}));
    MapLButtonDown(*v, POINT{560, 400});
    EXPECT_EQ(Now(), (Place{5, 2, 2}));
    // Kind 1 itself refuses the click too.
    MapLButtonDown(*v, POINT{560, 400});
    EXPECT_EQ(Now(), (Place{5, 2, 2}));
    EXPECT_EQ(g_nGameState, GS_MAP_WALK);
}

TEST_F(MapInput, EventsJumpToTheLabelsOfTheirCells) {
    struct Case {
        const char* name;
        Place from;
        std::function<void(CVornithView&)> input;
        int label;  // L after the input, 0: no jump
    };
    const auto up = [](CVornithView& view) { MapKeyDown(view, VK_UP); };
    const Case cases[] = {
        {"a step onto kind 2 stops the corridor walk", {3, 3, 0}, up, 1},
        {"the corridor walk ends on kind 3 with H", {3, 1, 1}, up, 2},
        {"a turn on an event cell", {3, 2, 0}, [](CVornithView& view) { MapKeyDown(view, VK_LEFT); }, 1},
        {"a pad step onto it", {3, 3, 0}, [](CVornithView& view) { MapLButtonDown(view, POINT{560, 400}); }, 1},
        {"Enter examines", {1, 1, 0}, [](CVornithView& view) { MapKeyDown(view, VK_RETURN); }, 3},
        {"Enter where no examine label is", {3, 3, 0}, [](CVornithView& view) { MapKeyDown(view, VK_RETURN); }, 0},
    };
    StartAt({3, 3, 0}, kTownEventGrid);
    for (const Case& c : cases) {
        SetVar(*v, "L", 0);
        PlaceWalker(c.from);
        c.input(*v);
        EXPECT_EQ(Var("L"), c.label) << c.name;
        EXPECT_EQ(g_nGameState, GS_MAP_WALK) << c.name;
    }
}

TEST_F(MapInput, TheMapsScriptIsFoundInAnyCaseAndItsLabelsOnlyExactly) {
    WriteGrid("Town", kTownEventGrid);
    Start("map_start \"Town\" 3 3 0 0",
          "label \"town_EP00030002\"\nlet \"L\" 1\nmap_walk\nlabel \"Town_EP00030002\"\nlet \"L\" 2\nmap_walk");
    HoldSkipKey();
    MapKeyDown(*v, VK_UP);
    EXPECT_EQ(Var("L"), 2);
    // A map no script is named after: its events do nothing and the walk goes on.
    WriteGrid("elsewhere", kTownEventGrid);
    Exec("map_start \"elsewhere\" 3 3 0 0");
    SetVar(*v, "L", 0);
    MapKeyDown(*v, VK_UP);
    EXPECT_EQ(Now(), (Place{3, 2, 0}));
    EXPECT_EQ(Var("L"), 0);
    EXPECT_EQ(g_nGameState, GS_MAP_WALK);
}

TEST_F(MapInput, AKindSevenCellFiresItsEventWithoutH) {
    Start("map_start \"town\" 1 2 0 0", "label \"town_EP00010001\"\nlet \"L\" 1\nmap_walk\nlabel \"town_HEP00010001\"\nlet \"L\" 2\nmap_walk",
          "# # #\n# 7 #\n# . #\n# # #\n");
    HoldSkipKey();
    MapKeyDown(*v, VK_UP);
    EXPECT_EQ(Var("L"), 1);
}

TEST_F(MapInput, AnEventThatPutsTheWalkerBackOnItsCellRunsOnce) {
    // The event's script returns to the walk on the same cell before waiting for anything; it
    // would take the event again, and again, from inside itself (bounded here at five).
    StartAt({3, 3, 0}, kTownEventGrid, "label \"town_EP00030002\"\nlet \"C\" C+1\nif C<5\n{\nmap_start\n}\nmap_walk");
    MapKeyDown(*v, VK_UP);
    EXPECT_EQ(Var("C"), 1);
    EXPECT_EQ(g_nGameState, GS_MAP_WALK);
    EXPECT_TRUE(Map().m_runningEvents.empty());
    // Once its run has returned, the event comes again on the next arrival.
    PlaceWalker({3, 3, 0});
    MapKeyDown(*v, VK_UP);
    EXPECT_EQ(Var("C"), 2);
}

TEST_F(MapInput, InputDuringAnAnimationIsRefused) {
    StartAt({3, 3, 0});
    DuringAnimation([this] {
        MapKeyDown(*v, VK_LEFT);
        MapKeyDown(*v, VK_RETURN);
        MapLButtonDown(*v, POINT{620, 435});
    });
    MapLButtonDown(*v, POINT{560, 400});
    EXPECT_EQ(Now(), (Place{3, 2, 0}));
}

// The system menu opened by a right click that the animation let through.
struct MenuCase {
    const char* name;
    const char* grid;
    std::function<void(CVornithView&)> move;
};

class RightClickDuringAnimation : public MapInput, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(RightClickDuringAnimation, ShowsNoFrameOverTheMenuAndTheWalkGoesNoFurther) {
    StartAt({3, 3, 0}, GetParam().grid);
    int presentsAtMenu = -1;
    DuringAnimation([this, &presentsAtMenu] { presentsAtMenu = OpenSystemMenu(); });
    SetVar(*v, "L", 0);
    GetParam().move(*v);
    ASSERT_NE(presentsAtMenu, -1);
    EXPECT_EQ(Presents(), presentsAtMenu);
    // The step under way ends; the corridor walk and the event of the cell wait for the walk.
    EXPECT_EQ(Now(), (Place{3, 2, 0}));
    EXPECT_EQ(Var("L"), 0);
    EXPECT_EQ(g_nGameState, GS_SYSTEM_MENU);
    EXPECT_FALSE(Map().m_bBusy);
    // Closed again: the view's paint redraws the map in the state the menu kept.
    g_nGameState = v->m_host.m_nSavedGameState;
    MapRedraw(*v, MHT_REDRAW);
    EXPECT_TRUE(PadShown());
}

INSTANTIATE_TEST_SUITE_P(
    Moves, RightClickDuringAnimation,
    ::testing::Values(MenuCase{"CorridorWalk", kTownGrid, [](CVornithView& view) { MapKeyDown(view, VK_UP); }},
                      MenuCase{"PadStepOntoAnEvent", kTownEventGrid,
                               [](CVornithView& view) { MapLButtonDown(view, POINT{560, 400}); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapInput, TheFadeBackFromSubScreenAShowsNoFrameOverTheMenu) {
    StartAt({3, 3, 0});
    platform->headless->InjectKey(VK_CONTROL, false);
    Exec("bg \"story\"\nmove_clear\nmap_screen_a");
    int presentsAtMenu = -1;
    OnPump([] { return g_nGameState == GS_MAP_WALK; }, [this, &presentsAtMenu] { presentsAtMenu = OpenSystemMenu(); });
    MapScreenAKeyDown(*v, VK_RETURN);
    ASSERT_NE(presentsAtMenu, -1);
    EXPECT_EQ(Presents(), presentsAtMenu);
    EXPECT_TRUE(StoryShown());
}

TEST_F(MapInput, TheFadeBackStopsWhenTheViewBeginsToClose) {
    // On an event cell: the walk's event does not follow either.
    StartAt({3, 2, 0}, kTownEventGrid);
    platform->headless->InjectKey(VK_CONTROL, false);
    Exec("bg \"story\"\nmove_clear\nmap_screen_a");
    DWORD closedAt = 0;
    OnPump([] { return g_nGameState == GS_MAP_WALK; }, [&closedAt] {
        g_bShutdown = TRUE;
        closedAt = GetTickCount();
    });
    SetVar(*v, "L", 0);
    MapScreenAKeyDown(*v, VK_RETURN);
    ASSERT_NE(closedAt, 0u);
    EXPECT_LT(GetTickCount() - closedAt, 5u);
    EXPECT_EQ(g_nGameState, GS_CLOSING);
    EXPECT_EQ(Var("L"), 0);
}

TEST_F(MapInput, AnAnimationWhoseWalkTheGameLeftShowsNothingMore) {
    StartAt({3, 3, 0});
    int presentsAtTitle = -1;
    // The return to the title, chosen from a system menu opened during the turn.
    DuringAnimation([this, &presentsAtTitle] {
        g_nGameState = GS_RUN;
        presentsAtTitle = Presents();
    });
    MapKeyDown(*v, VK_RIGHT);
    EXPECT_EQ(Presents(), presentsAtTitle);
}

TEST_F(MapInput, OpenDepthCountsTheCellsAheadBeforeTheFirstWall) {
    StartAt({3, 3, 0});
    for (auto [p, depth] : {std::pair{Place{3, 3, 0}, 2}, std::pair{Place{3, 1, 0}, 0}, std::pair{Place{1, 1, 1}, 3},
                            std::pair{Place{5, 1, 2}, 0}}) {
        PlaceWalker(p);
        EXPECT_EQ(MapOpenDepth(*v), depth) << p;
    }
}

TEST_F(MapInput, CtrlSkipsUntilReleased) {
    StartAt({3, 3, 0});
    MapKeyDown(*v, VK_CONTROL);
    EXPECT_TRUE(v->m_host.m_bSkipping);
    EXPECT_TRUE(v->m_host.m_bCtrlDown);
    MapKeyUp(*v, VK_UP);
    EXPECT_TRUE(v->m_host.m_bCtrlDown);
    MapKeyUp(*v, VK_CONTROL);
    EXPECT_FALSE(v->m_host.m_bSkipping);
    EXPECT_FALSE(v->m_host.m_bCtrlDown);
}

}  // namespace
}  // namespace tessel::test
