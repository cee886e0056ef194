// Input routed by the game state, as one table of states and events; the system menu: its
// geometry, sounds and five items; painting and activation.
#include "host/EngineGlobals.h"
#include "host/HostCommands.h"
#include "host/HostMessages.h"
#include "host/SystemMenu.h"
#include "host/TimerTable.h"
#include "tests/textview/TextViewFixture.h"

namespace tessel::test {
namespace {

// What an event did: the routing targets it reached, in order, and whether it opened ("menu") or
// closed ("closed") the system menu.
const std::vector<std::string> kTargets = {"ContinueMessage", "ConfirmChoice", "ChooseRegion", "EndMovieAndResume",
                                           "MapLButtonDown",  "MapKeyDown",    "MapKeyUp",     "MapScreenAClick",
                                           "MapScreenAKeyDown"};

struct RoutingRow {
    const char* name;
    int state;
    const char* click;
    const char* rightClick;
    const char* enter;
    const char* ctrlDown;
    const char* ctrlUp;
};

const RoutingRow kRouting[] = {
    // name            state             left click             right     Enter                  Ctrl down      Ctrl up
    {"Run", GS_RUN, "", "", "", "", ""},
    {"WaitClick", GS_WAIT_CLICK, "ContinueMessage", "menu", "ContinueMessage", "ContinueMessage", ""},
    {"Choice", GS_CHOICE, "ConfirmChoice", "menu", "", "", ""},  // no item drawn: keys do nothing
    {"WaitTimer", GS_WAIT_TIMER, "", "", "", "", ""},
    {"RegionSelect", GS_REGION_SELECT, "ChooseRegion", "menu", "ChooseRegion", "", ""},
    {"Movie", GS_MOVIE, "EndMovieAndResume", "", "", "", ""},
    {"TextPause", GS_TEXT_PAUSE, "", "", "", "", ""},
    {"Closing", GS_CLOSING, "", "", "", "", ""},
    {"MapWalk", GS_MAP_WALK, "MapLButtonDown", "menu", "MapKeyDown", "MapKeyDown", "MapKeyUp"},
    {"Fatal", GS_FATAL, "", "", "", "", ""},
    {"MapScreenA", GS_MAP_SCREEN_A, "MapScreenAClick", "menu", "MapScreenAKeyDown", "", ""},
    {"MapScreenB", GS_MAP_SCREEN_B, "MapLButtonDown", "menu", "MapKeyDown", "MapKeyDown", "MapKeyUp"},
    {"MapAnim", GS_MAP_ANIM, "", "", "", "", ""},
    {"MapPopup", GS_MAP_POPUP, "MapLButtonDown", "menu", "MapKeyDown", "MapKeyDown", "MapKeyUp"},
    {"SystemMenu", GS_SYSTEM_MENU, "", "closed", "", "", ""},  // the click lies on no item
    {"Typing", GS_TYPING, "", "", "", "", ""},
};

class InputRouting : public TextViewTest, public ::testing::WithParamInterface<RoutingRow> {
protected:
    // Puts the row's state, sends the input, and tells what it reached.
    std::string Effect(const std::function<void()>& input) {
        const int state = GetParam().state;
        g_nGameState = state;
        v->m_host.m_nSavedGameState = GS_WAIT_CLICK;
        v->m_host.m_nSysMenuHover = -1;
        platform->steps.clear();
        input();
        std::string out;
        for (const std::string& s : platform->steps)
            if (std::find(kTargets.begin(), kTargets.end(), s) != kTargets.end()) out += (out.empty() ? "" : " ") + s;
        if (state != GS_SYSTEM_MENU && g_nGameState == GS_SYSTEM_MENU) out += "menu";
        if (state == GS_SYSTEM_MENU && g_nGameState != GS_SYSTEM_MENU) out += "closed";
        return out;
    }
    void Key(UINT vk, bool down) {
        Input().InjectKey(vk, down);
        RunFor(1);
    }
};

TEST_P(InputRouting, EachEventReachesWhatTheStateRoutesItTo) {
    const RoutingRow& row = GetParam();
    StartText("");
    EXPECT_EQ(Effect([&] { Click(600, 20); }), row.click) << "click";
    EXPECT_EQ(Effect([&] { RightClick(600, 20); }), row.rightClick) << "right click";
    EXPECT_EQ(Effect([&] { Key(VK_RETURN, true); }), row.enter) << "Enter";
    Effect([&] { Key(VK_RETURN, false); });
    EXPECT_EQ(Effect([&] { Key(VK_CONTROL, true); }), row.ctrlDown) << "Ctrl down";
    v->m_host.m_bSkipping = TRUE;
    EXPECT_EQ(Effect([&] { Key(VK_CONTROL, false); }), row.ctrlUp) << "Ctrl up";
    if (std::string(row.ctrlUp).empty()) {
        EXPECT_FALSE(v->m_host.m_bCtrlDown);
        EXPECT_FALSE(v->m_host.m_bSkipping);
    }
    // A double click counts as a press.
    EXPECT_EQ(Effect([&] {
                  Input().InjectMouse(WM_LBUTTONDBLCLK, 600, 20);
                  RunFor(1);
              }),
              row.click)
        << "double click";
    // A line the dispatcher could not execute keeps the player from passing it.
    v->m_script.m_bBadOpcode = TRUE;
    const bool mapKeys = row.state == GS_MAP_WALK || row.state == GS_MAP_SCREEN_B || row.state == GS_MAP_POPUP;
    EXPECT_EQ(Effect([&] { Key(VK_RETURN, true); }), mapKeys ? row.enter : "") << "Enter after a bad line";
    v->m_script.m_bBadOpcode = FALSE;
}

INSTANTIATE_TEST_SUITE_P(States, InputRouting, ::testing::ValuesIn(kRouting),
                         [](const auto& info) { return std::string(info.param.name); });

// Held Ctrl repeats its key-down, and each repeat continues the text.
TEST_F(TextViewTest, EachRepeatOfAHeldCtrlContinuesTheText) {
    StartText("mes \"一\\s二\\s三\\s四\"");
    HoldCtrl(true);
    HoldCtrl(true);  // a repeat
    EXPECT_EQ(v->m_text.m_nTextColumn, 3);
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
    HoldCtrl(false);
    EXPECT_FALSE(v->m_host.m_bSkipping);
}

// "smenu" w x h: the hit rectangle runs from 258 - h/2 to 222 + h/2, 25 rows an item; the items
// are drawn from the rows 19 + ((h - 38) x i) / 5, (h - 36) / 5 high.
struct MenuCase {
    int h;
    std::vector<int> itemTops;
    int itemHeight;
    int itemOnLastRow;  // the item under the hit rectangle's last row
};

class SystemMenuGeometryTest : public TextViewTest, public ::testing::WithParamInterface<MenuCase> {};

const COLORREF kNormalLook = RGB(20, 40, 160), kHighLook = RGB(200, 180, 20), kUnused = RGB(90, 90, 90);

TEST_P(SystemMenuGeometryTest, HitRowsAndDrawnRows) {
    const MenuCase& c = GetParam();
    auto looks = [](int x, int) { return x < 150 ? kNormalLook : x < 300 ? kHighLook : kUnused; };
    StartText("bg \"bg480\"\nmove_clear\nmes \"x\\s\"", 5, {{"smenu.gps", GpsOf(450, c.h, looks)}});
    const SystemMenuGeometry g = GetSystemMenuGeometry(*v);
    EXPECT_EQ(g.HitRect(), (RECT{245, 258 - c.h / 2, 395, 222 + c.h / 2}));
    std::vector<int> tops;
    for (int i = 0; i < kSystemMenuItems; ++i) tops.push_back(g.ItemTop(i));
    EXPECT_EQ(tops, c.itemTops);
    EXPECT_EQ(g.ItemHeight(), c.itemHeight);
    const RECT hit = g.HitRect();
    for (int i = 0; i < kSystemMenuItems; ++i) EXPECT_EQ(g.ItemAt(POINT{320, hit.top + 25 * i}), i);
    EXPECT_EQ(g.ItemAt(POINT{320, hit.bottom - 1}), c.itemOnLastRow);
    EXPECT_EQ(g.ItemAt(POINT{320, hit.bottom}), -1);
    EXPECT_EQ(g.ItemAt(POINT{244, hit.top}), -1);

    // Opened over item 2: that item's rows show the highlighted column, the others the normal one.
    RightClick(320, hit.top + 25 * 2 + 3);
    ASSERT_EQ(g_nGameState, GS_SYSTEM_MENU);
    EXPECT_EQ(v->m_host.m_nSysMenuHover, 2);
    const int top = 240 - c.h / 2;
    EXPECT_EQ(Screen(320, top + c.itemTops[2]), kHighLook);
    EXPECT_EQ(Screen(320, top + c.itemTops[2] + c.itemHeight - 1), kHighLook);
    EXPECT_EQ(Screen(320, top + c.itemTops[1]), kNormalLook);
    EXPECT_EQ(Screen(320, top + c.itemTops[2] + c.itemHeight), kNormalLook);
    EXPECT_EQ(Screen(320, top + 5), kNormalLook);
    EXPECT_EQ(Screen(400, top + c.itemTops[2]), kTop);  // right of the menu: the screen behind it
    // The last rows of a tall image hover nothing.
    Move(320, hit.bottom - 1);
    EXPECT_EQ(v->m_host.m_nSysMenuHover, c.itemOnLastRow);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(v->m_host.m_nSysMenuItemState[i], i == c.itemOnLastRow ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Heights, SystemMenuGeometryTest,
                         ::testing::Values(MenuCase{161, {19, 43, 68, 92, 117}, 25, 4},
                                           MenuCase{163, {19, 44, 69, 94, 119}, 25, -1},
                                           MenuCase{200, {19, 51, 83, 116, 148}, 32, -1}),
                         [](const auto& info) { return "H" + std::to_string(info.param.h); });

// The menu sound when it opens; the cursor sound once for each item entered, not on leaving.
TEST_F(TextViewTest, TheMenuSoundsOnOpeningAndOnEachItemEntered) {
    StartText("mes \"x\\s\"");
    platform->steps.clear();
    const RECT hit = GetSystemMenuGeometry(*v).HitRect();
    RightClick(600, 20);
    EXPECT_EQ(MenuSounds(), 1);
    EXPECT_EQ(CursorSounds(), 0);
    Move(320, hit.top + 3);
    Move(330, hit.top + 10);
    EXPECT_EQ(CursorSounds(), 1);
    Move(320, hit.top + 30);
    EXPECT_EQ(CursorSounds(), 2);
    Move(600, 20);
    EXPECT_EQ(v->m_host.m_nSysMenuHover, -1);
    EXPECT_EQ(CursorSounds(), 2);
    Move(320, hit.top + 30);
    EXPECT_EQ(CursorSounds(), 3);
    RightClick(600, 20);
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
}

// Item 0 hides the window (its text stays on the text surface); the next click only shows it.
TEST_F(TextViewTest, HidingTheTextUntilTheNextClick) {
    StartText("bg \"bg480\"\nmove_clear\nmes \"田\\s\"");
    const RECT hit = GetSystemMenuGeometry(*v).HitRect();
    EXPECT_NE(Screen(300, 420), kBottom);  // the window covers the scene there
    RightClick(320, hit.top + 3);
    Click(320, hit.top + 3);
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
    EXPECT_TRUE(v->m_host.m_bWindowHidden);
    EXPECT_EQ(Screen(300, 420), kBottom);
    EXPECT_GT(LitPixels(v->m_display.m_pMsgSurface, RECT{58, 17, 77, 46}), 0);
    // No menu while hidden; the right click still stops skipping.
    v->m_host.m_bSkipping = TRUE;
    RightClick(600, 20);
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
    EXPECT_FALSE(v->m_host.m_bSkipping);
    platform->steps.clear();
    Press(VK_RETURN);
    Click(600, 20);
    EXPECT_FALSE(v->m_host.m_bWindowHidden);
    EXPECT_EQ(Count("ContinueMessage"), 0);
    EXPECT_NE(Screen(300, 420), kBottom);
}

// With nothing shown, hiding closes the menu and redraws the screen.
TEST_F(TextViewTest, HidingWithNothingShownOnlyClosesTheMenu) {
    StartText("bg \"bg480\"\nmove_clear\nclick_select");
    ASSERT_EQ(g_nGameState, GS_REGION_SELECT);
    const RECT hit = GetSystemMenuGeometry(*v).HitRect();
    RightClick(320, hit.top + 3);
    ASSERT_EQ(g_nGameState, GS_SYSTEM_MENU);
    Click(320, hit.top + 3);
    EXPECT_EQ(g_nGameState, GS_REGION_SELECT);
    EXPECT_FALSE(v->m_host.m_bWindowHidden);
    EXPECT_EQ(Screen(320, hit.top + 10), kTop);
}

// Items 1 and 2 hand over to the backlog viewer and the settings dialog as menu commands.
TEST_F(TextViewTest, BacklogAndSettingsItemsPostTheirCommands) {
    StartText("mes \"x\\s\"");
    const RECT hit = GetSystemMenuGeometry(*v).HitRect();
    for (int item : {1, 2}) {
        const size_t dialogs = Input().Dialogs.size();
        RightClick(320, hit.top + 25 * item + 3);
        Click(320, hit.top + 25 * item + 3);
        EXPECT_EQ(g_nGameState, GS_WAIT_CLICK) << item;
        ASSERT_EQ(Input().Dialogs.size(), dialogs + 1) << item;
        EXPECT_EQ(Input().Dialogs.back().caption, item == 2 ? CString(kConfigCaption) : CString()) << item;
        EXPECT_FALSE(v->m_host.m_bModalBusy);
    }
}

// Return to the title: the start script runs from its top with the story's state gone; Cancel
// keeps the menu open.
TEST_F(TextViewTest, ReturnToTheTitle) {
    StartText("let \"X\" X+1\nwait 3\nmes \"本文\\s\"", 100);
    ASSERT_EQ(Var("X"), 1);
    ASSERT_EQ(g_nGameState, GS_WAIT_CLICK);
    const RECT hit = GetSystemMenuGeometry(*v).HitRect();
    const POINT item3{320, hit.top + 25 * 3 + 3};
    RightClick(item3.x, item3.y);
    Input().Replies.push_back(IDCANCEL);
    Click(item3.x, item3.y);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes().back(), CString(kMsgReturnToTitle));
    EXPECT_EQ(Input().Boxes.back().type, static_cast<UINT>(MB_OKCANCEL));
    EXPECT_EQ(g_nGameState, GS_SYSTEM_MENU);
    EXPECT_FALSE(v->m_host.m_bModalBusy);
    // What a story leaves behind, then OK.
    v->m_script.m_callStack.push_back(CallFrame{CF_CALL, 0, 1, 0});
    v->m_script.m_blockStack.push_back(ScriptBlock{BK_IF, 2, 0, 3, 0});
    v->m_text.m_choiceRects.push_back(ChoiceHitRect{RECT{0, 0, 10, 10}, 0, 1});
    v->m_text.m_bChoiceBoxActive = TRUE;
    v->m_text.m_nHoverRegion = 4;
    v->m_host.m_nCursorIndex = 3;
    StartTimer(*v, TMR_MAP_SCREEN, 100);
    StartTimer(*v, TMR_MAP_ANIM, 50);
    StartTimer(*v, TMR_CD_LOOP, 60000);
    v->m_text.m_textPieces.push_back(TextPiece{});
    Click(item3.x, item3.y);
    EXPECT_EQ(Var("X"), 2);
    EXPECT_EQ(v->m_script.m_nPC, 1);  // the start script waits on its second line
    EXPECT_TRUE(v->m_text.m_textPieces.empty());
    EXPECT_EQ(v->m_script.m_callStack.size(), 0u);
    EXPECT_EQ(v->m_script.m_blockStack.size(), 0u);
    EXPECT_TRUE(v->m_text.m_choiceRects.empty());
    EXPECT_FALSE(v->m_text.m_bChoiceBoxActive);
    EXPECT_EQ(v->m_text.m_nHoverRegion, -1);
    EXPECT_EQ(v->m_host.m_nCursorIndex, 0);
    EXPECT_FALSE(IsTimerRunning(TMR_MAP_SCREEN));
    EXPECT_FALSE(IsTimerRunning(TMR_MAP_ANIM));
    EXPECT_TRUE(IsTimerRunning(TMR_CD_LOOP));  // CD music is off: its slot is not the menu's to stop
    StopTimer(*v, TMR_CD_LOOP);
    // The text typed before the return is gone from the window.
    EXPECT_EQ(LitPixels(v->m_display.m_pMsgSurface, RECT{0, 0, 584, 135}), 0);
    RunFor(100);
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
    EXPECT_EQ(v->m_text.m_nTextColumn, 2);  // "本文" typed again from the left
}

TEST_F(TextViewTest, QuitAsksAndClosesTheMainWindow) {
    StartText("mes \"x\\s\"");
    const RECT hit = GetSystemMenuGeometry(*v).HitRect();
    const POINT item4{320, hit.top + 25 * 4 + 3};
    RightClick(item4.x, item4.y);
    Input().Replies.push_back(IDCANCEL);
    Click(item4.x, item4.y);
    EXPECT_EQ(Boxes().back(), CString(kMsgQuitGame));
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
    EXPECT_FALSE(v->m_host.m_bModalBusy);
    const HWND frame = app->m_pMainWnd->GetSafeHwnd();
    RightClick(item4.x, item4.y);
    Click(item4.x, item4.y, 5);
    EXPECT_FALSE(IsWindow(frame));
}

// Until the display exists the view paints black; the menu is painted over its copy of the screen.
TEST_F(TextViewTest, PaintingFollowsTheDisplayAndTheState) {
    StartText("bg \"bg480\"\nmove_clear");
    v->m_host.m_bDisplayReady = FALSE;
    v->Invalidate();
    RunFor(1);
    EXPECT_EQ(Screen(320, 100), RGB(0, 0, 0));
    v->m_host.m_bDisplayReady = TRUE;
    v->Invalidate();
    RunFor(1);
    EXPECT_EQ(Screen(320, 100), kTop);
}

// A primary surface lost while the window was away is rebuilt when it is painted or activated,
// in window mode.
TEST_F(TextViewTest, ALostDisplayIsRebuiltOnActivationAndOnPainting) {
    StartText("bg \"bg480\"\nmove_clear");
    for (int round = 0; round < 2; ++round) {
        v->m_display.m_pPrimary->MarkLost();
        platform->steps.clear();
        if (round == 0) {
            Input().InjectActivate(true);
        } else {
            v->Invalidate();
        }
        RunFor(1);
        EXPECT_EQ(v->m_display.m_pPrimary->IsLost(), DD_OK) << round;
        EXPECT_EQ(Count("InitDisplay"), 1) << round;
        EXPECT_FALSE(g_bFullScreen) << round;
        EXPECT_EQ(Screen(320, 100), kTop) << round;
    }
}

}  // namespace
}  // namespace tessel::test
