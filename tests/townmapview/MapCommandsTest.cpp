// The town-map commands on the started engine, and the slots of the map screens.
#include "tests/townmapview/TownMapFixture.h"

#include "host/EngineArchives.h"
#include "host/EngineGlobals.h"
#include "host/TimerTable.h"
#include "script/view/Queries.h"
#include "townmap/MapMessages.h"

namespace tessel::test {
namespace {

// Drives the town-map script commands on a started engine and checks what they leave in the map's
// state, the game state, the timer slots, the screen and the count of presents. A test starts the
// engine with a start script, and in some cases a town script and grid, then issues further
// commands through Exec or calls the map's input handlers directly. Script variables such as X and
// L serve as probes: they show whether the script went on, waited, or was sent to an event label.
// The later tests let the clock run to see how the animation slots step, end, wait or stop.
constexpr const char kStartOnS[] = "map_start \"town\" 3 3 0 0";

// The start value is written straight into the gauge, so a case does not depend on another command
// to reach it; value is expected both in the gauge and in what bar_get reports.
struct BarCase {
    int start;
    const char* line;
    int value;
};

class BarCommands : public TownMapTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarCommands, ClampTheGaugeAndReadTheirNumberAsPlainDecimals) {
    // X holds 50 so that the case "bar_set X" means something: its result of 0 shows that the
    // argument is read as digits and not looked up as a variable.
    Start("let \"X\" 50");
    Map().m_nBarValue = GetParam().start;
    Exec(GetParam().line);
    EXPECT_EQ(Map().m_nBarValue, GetParam().value);
    // bar_get leaves its answer in the script variable A.
    Exec("bar_get");
    EXPECT_EQ(Var("A"), GetParam().value);
}

// Both ends are clamped after the sum: 10 - 30 = -20 becomes 0, and 90 + 95 = 185 becomes 100.
// Reading a number stops at the first character that is not a digit, so "12abc" gives 12.
INSTANTIATE_TEST_SUITE_P(Values, BarCommands,
                         ::testing::Values(BarCase{0, "bar_set 150", 100}, BarCase{10, "bar_add -30", 0},
                                           BarCase{50, "bar_add 20", 70}, BarCase{90, "bar_add 95", 100},
                                           BarCase{0, "bar_set -5", 0}, BarCase{0, "bar_set 12abc", 12},
                                           BarCase{0, "bar_set X", 0}));

TEST_F(TownMapTest, TheGaugeShowsWithTheMapsRedrawAndPresentsOnlyWhileShown) {
    Start(kStartOnS);
    int presents = Presents();
    // A hidden gauge still takes the new value but presents nothing.
    Exec("bar_set 40");
    EXPECT_EQ(Presents(), presents);
    // Two presents are due: one for bar_on, and one for bar_set because the gauge is visible by
    // then.
    Exec("bar_on\nbar_set 80");
    EXPECT_TRUE(Map().m_bBarVisible);
    EXPECT_EQ(Presents(), presents + 2);
    // Drawn by the map's redraw: value 80 takes the lower half, 159 of 200 pixels wide.
    MapRedraw(*v, MHT_REDRAW);
    // The gauge begins at column 40, so 159 filled pixels cover columns 40 to 198; column 199 is
    // the first without the colour.
    EXPECT_EQ(Screen(40 + 158, 45), kGaugeLowerColor);
    EXPECT_NE(Screen(40 + 159, 45), kGaugeLowerColor);
    presents = Presents();
    // Only bar_off presents here. The order matters: bar_add finds the gauge already hidden.
    Exec("bar_off\nbar_add 5");
    EXPECT_FALSE(Map().m_bBarVisible);
    EXPECT_EQ(Presents(), presents + 1);
}

TEST_F(TownMapTest, ModeAdvShowsItsBoxAndGoesOn) {
    Start("mode_adv\nlet \"X\" 1");
    EXPECT_EQ(Boxes(), std::vector<CString>{kMsgModeAdv});
    EXPECT_EQ(Var("X"), 1);
}

TEST_F(TownMapTest, MapStartPlacesTheWalkerAndWaitsInTheWalk) {
    Start("map_start \"town\" 3 3 2 1\nlet \"X\" 1");
    EXPECT_EQ(g_nGameState, GS_MAP_WALK);
    // X is still 0 and the script still stands on its first line, so map_start holds the script
    // instead of letting it run on behind the walk.
    EXPECT_EQ(Var("X"), 0);
    EXPECT_EQ(v->m_script.m_nPC, 0);
    EXPECT_EQ(Map().m_strMapName, CString("town"));
    EXPECT_EQ(Map().m_nX, 3);
    EXPECT_EQ(Map().m_nY, 3);
    EXPECT_EQ(Map().GetFacing(), 2);
    EXPECT_EQ(Map().GetSpriteRow(), 1);
    EXPECT_TRUE(PadShown());
    EXPECT_EQ(Screen(320, 390), WalkerColor(0, 1));
    // Without a name the map stays and only the walker moves.
    Exec("map_start 1 1");
    EXPECT_EQ(Map().m_strMapName, CString("town"));
    EXPECT_EQ(Map().m_nX, 1);
    EXPECT_EQ(Map().m_nY, 1);
    // The short form gives no facing, so the 2 from the first map_start is kept.
    EXPECT_EQ(Map().GetFacing(), 2);
    EXPECT_TRUE(Boxes().empty());
}

// The command asks for place (1, 1) facing 1, but after the failed open the walker still has x 3
// and facing 0. Just the name changes, so m_strMapName can differ from the map whose grid is being
// walked.
TEST_F(TownMapTest, AMapThatDoesNotOpenKeepsTheWalkOnThePreviousMap) {
    Start(kStartOnS);
    Exec("map_start \"nomap\" 1 1 1");
    EXPECT_EQ(Boxes(), std::vector<CString>{CString(kMsgMmpOpenFailed) + "nomap"});
    EXPECT_EQ(g_nGameState, GS_MAP_WALK);
    EXPECT_EQ(Map().m_strMapName, CString("nomap"));  // taken before the file was opened
    EXPECT_EQ(Map().m_nX, 3);
    EXPECT_EQ(Map().GetFacing(), 0);
}

// A file without the magic starts the walk on the previous grid under the new name, whose script
// ("Town" is "town") gets the events.
TEST_F(TownMapTest, AFileWithoutTheMagicWalksOnThePreviousGridUnderItsName) {
    Start(kStartOnS, "label \"Town_EP00030002\"\nlet \"L\" 1\nmap_walk", kTownEventGrid);
    // A copy taken before the second map_start, to compare the whole grid afterwards.
    const std::vector<BYTE> cells = Map().m_pCells;
    dir.write("data/Town.mmp", std::string("no map file"));
    Exec("map_start \"Town\" 3 2 0 0");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Map().m_strMapName, CString("Town"));
    EXPECT_EQ(Map().m_pCells, cells);
    // The label is built from the map name as map_start gave it, then x and y in four digits each:
    // "Town" at (3, 2) gives Town_EP00030002. Reaching it also shows that the old grid's event
    // cell is still in force.
    EXPECT_EQ(Var("L"), 1);
    EXPECT_EQ(g_nGameState, GS_MAP_WALK);
}

// An existing file without the magic raises no box and enters the walk even with no grid to fall
// back on, unlike a file that cannot be opened, which reports an error.
TEST_F(TownMapTest, AFileWithoutTheMagicAndNoMapBeforeWalksOnNoGrid) {
    dir.write("data/other.mmp", std::string("no map file"));
    Start("map_start \"other\" 1 1\nlet \"X\" 1");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(g_nGameState, GS_MAP_WALK);
    EXPECT_EQ(Var("X"), 0);
    EXPECT_TRUE(Map().m_pCells.empty());
    EXPECT_EQ(Map().GetCell(1, 0), 1);  // everything is wall
}

// With no earlier map to return to, the failed open must not leave the script waiting in a walk; X
// becoming 1 shows that the next line ran.
TEST_F(TownMapTest, AMapThatDoesNotOpenWithNoMapBeforeLetsTheScriptGoOn) {
    Start("map_start \"nomap\" 1 1\nlet \"X\" 1");
    EXPECT_EQ(Boxes(), std::vector<CString>{CString(kMsgMmpOpenFailed) + "nomap"});
    EXPECT_EQ(Var("X"), 1);
    EXPECT_NE(g_nGameState, GS_MAP_WALK);
}

// Being placed on an event cell counts as arriving there, without a step. The event ends in
// map_walk, which is why the state is the walk again.
TEST_F(TownMapTest, MapStartOnAnEventCellJumpsToItsEvent) {
    Start("map_start \"town\" 3 2 0 0", "label \"town_EP00030002\"\nlet \"L\" 1\nmap_walk", kTownEventGrid);
    EXPECT_EQ(Var("L"), 1);
    EXPECT_EQ(g_nGameState, GS_MAP_WALK);
}

TEST_F(TownMapTest, MapStartOverStoryPicturesFadesBackToTheWalk) {
    Start("bg \"story\"\nmove_clear\n" + std::string(kStartOnS));
    EXPECT_TRUE(v->m_scene.m_pDrawScene->m_strBGName.IsEmpty());
    // A plain switch would need few presents; more than ten means that the fade showed
    // intermediate frames.
    EXPECT_GT(Presents(), 10);
    EXPECT_TRUE(PadShown());
    EXPECT_FALSE(StoryShown());
}

TEST_F(TownMapTest, TheRedrawIsRefusedWhileTheSystemMenuIsOpen) {
    Start(kStartOnS);
    g_nGameState = GS_SYSTEM_MENU;
    const int presents = Presents();
    // The refusal still returns true, so the result does not tell a caller whether anything was
    // drawn; the unchanged count of presents does.
    EXPECT_TRUE(MapRedraw(*v, MHT_REDRAW));
    EXPECT_TRUE(MapRedraw(*v, MHT_TURN, 1, 0, 1, 1));
    EXPECT_EQ(Presents(), presents);
}

TEST_F(TownMapTest, MapWalkShowsTheViewWithoutItsDisplay) {
    Start(kStartOnS);
    // The state is moved out of the walk by hand, so that the next check can only pass if map_walk
    // itself sets it.
    g_nGameState = GS_RUN;
    Exec("map_walk");
    EXPECT_EQ(g_nGameState, GS_MAP_WALK);
    EXPECT_FALSE(PadShown());
    EXPECT_EQ(Screen(200, 430), PieceColor(MPS_ROAD));
}

TEST_F(TownMapTest, TheGuideAndTheArrowShowWithTheRedraw) {
    Start(kStartOnS);
    Exec("map_guide \"mapguide\" 2\nmap_arrow 3");
    EXPECT_EQ(Map().m_nGuideEntry, 2);
    // The guide's colour is on the screen before MapRedraw is called below; the arrow is checked
    // after that call.
    EXPECT_EQ(Screen(550, 75), GuideColor(2));
    MapRedraw(*v, MHT_REDRAW);
    EXPECT_EQ(Screen(319, 208), ArrowColor(3));  // west while facing north: the left frame
}

TEST_F(TownMapTest, SubScreenALeftWithoutAnEventPutsTheWalkOnTheScreenAlsoWhileSkipping) {
    Start(kStartOnS);
    // Set by hand so that the check below proves map_screen_a hides the message window.
    v->m_text.m_bMsgWindowShown = TRUE;
    Exec("bg \"story\"\nmove_clear\nmap_screen_a");
    EXPECT_EQ(g_nGameState, GS_MAP_SCREEN_A);
    EXPECT_TRUE(IsTimerRunning(TMR_MAP_SCREEN));
    EXPECT_TRUE(Map().m_asqMapSub1.m_bPlaying);
    EXPECT_TRUE(Map().m_bSubScreenClickable);
    EXPECT_FALSE(v->m_text.m_bMsgWindowShown);
    ASSERT_TRUE(StoryShown());
    HoldSkipKey();
    // Up is ignored in sub-screen A, while Enter leaves it. Leaving has to stop the slot and the
    // player, drop the story picture and show the walk with its pad, even when the held skip key
    // leaves out the fade.
    MapScreenAKeyDown(*v, VK_UP);
    EXPECT_EQ(g_nGameState, GS_MAP_SCREEN_A);
    MapScreenAKeyDown(*v, VK_RETURN);
    EXPECT_EQ(g_nGameState, GS_MAP_WALK);
    EXPECT_FALSE(IsTimerRunning(TMR_MAP_SCREEN));
    EXPECT_FALSE(Map().m_asqMapSub1.m_bPlaying);
    EXPECT_TRUE(v->m_scene.m_pDrawScene->m_strBGName.IsEmpty());
    EXPECT_TRUE(PadShown());
}

struct FadeCase {
    bool skipKey;
    int autoEffect;
    bool fades;
};

class ReturnFade : public TownMapTest, public ::testing::WithParamInterface<FadeCase> {};

// The fade is dropped only if both conditions hold: skip key down and auto effect 0. With auto
// effect 1 it plays even while skipping. Without the fade exactly one present remains, the walk's
// own display.
TEST_P(ReturnFade, IsLeftOutOnlyWhileThePlayerSkipsWithAutoEffectOff) {
    Start(kStartOnS);
    Exec("bg \"story\"\nmove_clear\nmap_screen_a");
    // The key goes down only after sub-screen A is open, so it affects nothing but the return.
    if (GetParam().skipKey) HoldSkipKey();
    v->m_host.m_nAutoEffect = GetParam().autoEffect;
    const int presents = Presents();
    MapScreenAKeyDown(*v, VK_RETURN);
    // The fade shows a frame a millisecond for 333 ms; the walk's display follows it.
    if (GetParam().fades) EXPECT_GT(Presents() - presents, 300);
    else EXPECT_EQ(Presents() - presents, 1);
    EXPECT_TRUE(PadShown());
}

INSTANTIATE_TEST_SUITE_P(Settings, ReturnFade,
                         ::testing::Values(FadeCase{false, 0, true}, FadeCase{true, 0, false}, FadeCase{true, 1, true}));

TEST_F(TownMapTest, AClickInsideSubScreenAsFirstFrameLeavesItForTheEventThere) {
    Start("map_start \"town\" 3 2 1 0", "label \"town_EP00030002\"\nlet \"L\" L+1\nmap_walk", kTownEventGrid);
    // The event adds 1 to L on each run. Being placed on its cell gives 1, and leaving the
    // sub-screen through its frame must bring 2.
    ASSERT_EQ(Var("L"), 1);
    ASSERT_TRUE(Map().m_asqMapSub1.Load("anim.asq", &g_arcAnim));
    Exec("map_screen_a");
    // The frame covers columns 100 to 119 and rows 50 to 89. Column 99 is just outside it, and
    // (119, 89) further down is its last pixel, still inside.
    MapScreenAClick(*v, POINT{99, 55});  // frame 0 is 20 x 40 at (100, 50)
    EXPECT_EQ(g_nGameState, GS_MAP_SCREEN_A);
    Exec("map_screen_off");
    // This point lies inside the frame, so it is map_screen_off that makes the click do nothing;
    // the sub-screen's state stays as it was.
    MapScreenAClick(*v, POINT{105, 55});
    EXPECT_EQ(g_nGameState, GS_MAP_SCREEN_A);
    Exec("map_screen_a");
    MapScreenAClick(*v, POINT{119, 89});
    EXPECT_EQ(Var("L"), 2);
    EXPECT_EQ(g_nGameState, GS_MAP_WALK);
}

TEST_F(TownMapTest, SubScreenBWalksOnAndItsFirstFrameExamines) {
    Start(kStartOnS, "label \"town_EP00030003E\"\nlet \"L\" 1\nmap_walk");
    HoldSkipKey();
    ASSERT_TRUE(Map().m_asqMapSub2.Load("anim.asq", &g_arcAnim));
    Exec("map_screen_b");
    EXPECT_EQ(g_nGameState, GS_MAP_SCREEN_B);
    EXPECT_TRUE(IsTimerRunning(TMR_MAP_SCREEN));
    EXPECT_TRUE(Map().m_bSubScreenClickable);
    EXPECT_EQ(Screen(110, 60), WalkerColor(0, 0));  // drawn by the display over the map
    // A click on the frame examines the walker's cell, and the examine label is the cell's label
    // with E appended: town_EP00030003E for (3, 3).
    MapLButtonDown(*v, POINT{110, 60});
    EXPECT_EQ(Var("L"), 1);
    EXPECT_FALSE(Map().m_asqMapSub2.m_bPlaying);
    EXPECT_FALSE(IsTimerRunning(TMR_MAP_SCREEN));
    // A walking key leaves it too; ending it goes back to the script.
    Exec("map_screen_b");
    MapKeyDown(*v, VK_UP);
    EXPECT_EQ(g_nGameState, GS_MAP_WALK);
    EXPECT_FALSE(Map().m_asqMapSub2.m_bPlaying);
    // Up both closes the sub-screen and walks: from (3, 3) the corridor leads two cells north, to
    // row 1.
    EXPECT_EQ(Map().m_nY, 1);
    Exec("map_screen_b\nmap_screen_b_end");
    EXPECT_EQ(g_nGameState, GS_RUN);
    EXPECT_FALSE(Map().m_bSubScreenClickable);
}

struct PopupCase {
    const char* name;
    std::function<void(CVornithView&)> dismiss;
};

class Popup : public TownMapTest, public ::testing::WithParamInterface<PopupCase> {};

// Enter first examines the cell, whose event opens the popup and waits there. While it is up, a
// turning key is swallowed: facing stays 0 and X stays 0. After dismissal m_nPopup is -1, which
// stands for no popup.
TEST_P(Popup, WaitsForEnterOrAClickThenTheScriptGoesOn) {
    Start(std::string(kStartOnS), "label \"town_EP00030003E\"\nmap_popup 3\nlet \"X\" 1\nmap_walk");
    MapKeyDown(*v, VK_RETURN);
    EXPECT_EQ(g_nGameState, GS_MAP_POPUP);
    EXPECT_EQ(Screen(330, 240), BalloonColor(0, 3));
    MapKeyDown(*v, VK_LEFT);
    EXPECT_EQ(Map().GetFacing(), 0);
    EXPECT_EQ(Var("X"), 0);
    GetParam().dismiss(*v);
    EXPECT_EQ(Var("X"), 1);
    EXPECT_EQ(Map().m_nPopup, -1);
    EXPECT_EQ(g_nGameState, GS_MAP_WALK);
    EXPECT_NE(Screen(330, 240), BalloonColor(0, 3));
}

INSTANTIATE_TEST_SUITE_P(Ways, Popup,
                         ::testing::Values(PopupCase{"Enter", [](CVornithView& view) { MapKeyDown(view, VK_RETURN); }},
                                           PopupCase{"Click", [](CVornithView& view) { MapLButtonDown(view, POINT{10, 10}); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TownMapTest, AMapAnimationWithoutFramesEndsAtOnceAndTheScriptGoesOnHalfASecondLater) {
    Start("map_anim\nlet \"X\" 1");
    const DWORD started = GetTickCount();
    EXPECT_EQ(g_nGameState, GS_MAP_ANIM);
    EXPECT_TRUE(IsTimerRunning(TMR_MAP_ANIM));
    MapKeyDown(*v, VK_UP);
    EXPECT_EQ(Map().m_nY, 0);
    RunFor(60);
    EXPECT_EQ(Var("X"), 1);
    // The clock must have moved at least 500 ms by now, although RunFor was given just 60.
    EXPECT_GE(GetTickCount() - started, 500u);
    EXPECT_FALSE(IsTimerRunning(TMR_MAP_ANIM));
    EXPECT_FALSE(Map().m_asqMapAnim.m_bPlaying);
}

TEST_F(TownMapTest, AMapAnimationPlaysItsFramesBeforeTheScriptGoesOn) {
    Start("let \"Y\" 1");
    ASSERT_TRUE(Map().m_asqMapAnim.Load("anim.asq", &g_arcAnim));
    Exec("map_anim");
    RunFor(60);
    // The first run steps from frame 0 to frame 1, and the second finds no further frame and ends
    // the animation, which hands control back to the script.
    EXPECT_EQ(Map().m_asqMapAnim.m_nFrame, 1);
    EXPECT_EQ(g_nGameState, GS_MAP_ANIM);
    RunFor(60);
    EXPECT_EQ(g_nGameState, GS_RUN);
    EXPECT_TRUE(v->m_script.m_bPaused);  // in the idle loop's wait again
    EXPECT_FALSE(IsTimerRunning(TMR_MAP_ANIM));
}

TEST_F(TownMapTest, SubScreenPlayersWithoutFramesAreNotStepped) {
    Start(kStartOnS);
    Exec("map_screen_a");
    int presents = Presents();
    RunFor(350);
    // The slot is running, but a player without frames has nothing to step, so no present may come
    // from it.
    EXPECT_EQ(Presents(), presents);
    // Loaded, sub-screen A steps and presents on every tick until its last frame has played.
    ASSERT_TRUE(Map().m_asqMapSub1.Load("anim.asq", &g_arcAnim));
    // Set by hand because map_screen_a ran before the frames were loaded.
    Map().m_asqMapSub1.m_bPlaying = TRUE;
    presents = Presents();
    RunFor(350);
    EXPECT_EQ(Presents(), presents + 2);
    EXPECT_FALSE(Map().m_asqMapSub1.m_bPlaying);
}

// The return to the title: the script's slots stop (the map's keep running), the start script
// runs from its first line and shows its picture.
void ReturnToTitle(CVornithView& v) {
    KillScriptTimers(v);
    v.m_script.m_nCurScript = v.m_script.m_scripts.m_nAutorunScript;
    v.m_script.m_nPC = 0;
    v.m_script.m_bPaused = FALSE;
    // This is the state the map's slots find at their next tick, and how they can tell that the
    // map has been left.
    g_nGameState = GS_RUN;
    RunScript(v);
}

struct LeaveCase {
    const char* name;
    const char* command;
    // A pointer to member lets one test body reach whichever player the case is about.
    CAsqPlayer CTownMapPart::*player;
    int slot;
};

class LeavingTheMap : public TownMapTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTheMap, StopsTheMapsSlotsBeforeTheyDrawOrResume) {
    // T counts the runs of the start script, so 2 later proves that it ran again. R is set only
    // past the wait: if a leftover map slot resumed the script, R would become 1.
    Start("let \"T\" T+1\nbg \"story\"\nmove_clear\ndisp_vram 0\nwait 100\nlet \"R\" 1");
    ASSERT_TRUE((Map().*GetParam().player).Load("anim.asq", &g_arcAnim));
    Exec(GetParam().command);
    ASSERT_TRUE(IsTimerRunning(GetParam().slot));
    ReturnToTitle(*v);
    ASSERT_EQ(Var("T"), 2);
    ASSERT_TRUE(StoryShown());
    RunFor(150);
    EXPECT_FALSE(IsTimerRunning(GetParam().slot));
    EXPECT_FALSE((Map().*GetParam().player).m_bPlaying);
    EXPECT_EQ(Var("R"), 0);
    EXPECT_TRUE(v->m_script.m_bPaused);
    EXPECT_TRUE(StoryShown());
}

INSTANTIATE_TEST_SUITE_P(Slots, LeavingTheMap,
                         ::testing::Values(LeaveCase{"Animation", "map_anim", &CTownMapPart::m_asqMapAnim, TMR_MAP_ANIM},
                                           LeaveCase{"SubScreenB", "map_screen_b", &CTownMapPart::m_asqMapSub2, TMR_MAP_SCREEN}),
                         [](const auto& info) { return std::string(info.param.name); });

// The menu is a pause and not a departure: the slot keeps running but steps no frame, and the
// animation goes on from frame 0 once the state is restored. In another state, such as GS_RUN in
// the test above, the slot is stopped instead.
TEST_F(TownMapTest, TheMapsSlotsWaitWhileTheSystemMenuIsOpen) {
    Start("let \"Y\" 1");
    ASSERT_TRUE(Map().m_asqMapAnim.Load("anim.asq", &g_arcAnim));
    Exec("map_anim");
    g_nGameState = GS_SYSTEM_MENU;
    RunFor(150);
    EXPECT_TRUE(IsTimerRunning(TMR_MAP_ANIM));
    EXPECT_EQ(Map().m_asqMapAnim.m_nFrame, 0);
    g_nGameState = GS_MAP_ANIM;
    RunFor(60);
    EXPECT_EQ(Map().m_asqMapAnim.m_nFrame, 1);
}

}  // namespace
}  // namespace tessel::test
