// Choices on the engine view, per style: where the items stand, hidden items and their numbers,
// hover, confirming and leaving by mouse and by keys, V and N, what the screen shows; and the
// lists a script, a rebuild or a load can leave behind.
#include "host/EngineGlobals.h"
#include "script/Opcodes.h"
#include "tests/textview/TextViewFixture.h"
#include "text/view/Choices.h"
#include "text/view/Text.h"

namespace tessel::test {
namespace {

// The tops of the drawn items, with their levels and numbers.
struct Drawn {
    int top, level, item;
    bool operator==(const Drawn&) const = default;
};
std::vector<Drawn> DrawnItems(const CVornithView& v) {
    std::vector<Drawn> out;
    for (const ChoiceHitRect& r : v.m_text.m_choiceRects) out.push_back(Drawn{r.rc.top, r.nLevel, r.nItem});
    return out;
}

// Style 29: buttons over the darkened scene, 420 / (n + 1) apart; a sub-list 520 / (n + 1) apart.
const char kButtons[] =
    "bg \"bg480\"\nmove_clear\n"
    "select \"一つ目\" \"(0)二つ目\" \"三つ目\" \"四つ目\"\n"
    "select 3 \"上\" \"下\"\n"
    "select 4 \"単\"\n"
    "select 9 \"外\"\n"  // no item 9: passed over
    "adv_select\n"
    "mes \"後\\s\"";

const COLORREF kButtonEdge = RGB(170, 180, 220), kHoveredEdge = RGB(255, 230, 140);

TEST_F(TextViewTest, ButtonChoicesHoverAndConfirmByMouse) {
    StartText(kButtons);
    ASSERT_EQ(g_nGameState, GS_CHOICE);
    EXPECT_EQ(v->m_script.m_nPC, 6);  // on the end-of-choice line
    EXPECT_TRUE(v->m_text.m_bChoiceBoxActive);
    EXPECT_EQ(v->m_text.m_nChoiceButtonW, 320);
    EXPECT_EQ(DrawnItems(*v), (std::vector<Drawn>{{105, 0, 1}, {210, 0, 3}, {315, 0, 4}}));
    EXPECT_EQ(v->m_text.m_choiceRects[1].rc, (RECT{160, 210, 480, 250}));
    EXPECT_EQ(Screen(161, 212), kButtonEdge);
    platform->steps.clear();
    Move(200, 215);
    EXPECT_EQ(v->m_text.m_nChoiceHover, 3);
    EXPECT_EQ(Screen(161, 212), kHoveredEdge);
    Move(200, 110);
    EXPECT_EQ(Screen(161, 212), kButtonEdge);
    EXPECT_EQ(Screen(161, 107), kHoveredEdge);
    Move(600, 20);  // off every item: redrawn, and the cursor sound plays once more
    EXPECT_EQ(v->m_text.m_nChoiceHover, 0);
    EXPECT_EQ(CursorSounds(), 3);
    // The third item opens its sub-list: V is set, the choice goes on.
    Move(200, 215);
    Click(200, 215);
    EXPECT_EQ(g_nGameState, GS_CHOICE);
    EXPECT_EQ(Var("V"), 3);
    EXPECT_EQ(DrawnItems(*v), (std::vector<Drawn>{{173, 1, 1}, {346, 1, 2}}));
    // Hover changes redraw the sub-items alone: the top-level button under the second sub-item
    // (315 to 355) is not drawn over it.
    Move(200, 180);
    Move(600, 20);
    EXPECT_EQ(Screen(171, 347), kButtonEdge);
    Move(200, 350);
    Click(200, 350);
    EXPECT_EQ(Var("V"), 3);
    EXPECT_EQ(Var("N"), 2);
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
    EXPECT_EQ(v->m_script.m_nPC, 7);
    EXPECT_EQ(v->m_text.m_choices.GetCount(), 0);
}

TEST_F(TextViewTest, ButtonChoicesByKeys) {
    StartText(kButtons);
    Input().SetCursorPos(POINT{600, 470});  // out of the way
    RunFor(1);
    Press(VK_UP);  // from no selection to the last item
    EXPECT_EQ(v->m_text.m_nChoiceHover, 4);
    Press(VK_DOWN);
    EXPECT_EQ(v->m_text.m_nChoiceKeySel, 3);  // stays on the last
    Press(VK_RETURN);
    EXPECT_EQ(Var("V"), 4);
    EXPECT_EQ(DrawnItems(*v), (std::vector<Drawn>{{260, 1, 1}}));
    // The selection was made on the longer list: Up moves on from it, 3 to 2, where no sub-item
    // stands, and then to the one sub-item.
    Press(VK_UP);
    EXPECT_EQ(v->m_text.m_nChoiceKeySel, 2);
    EXPECT_EQ(v->m_text.m_nSubChoiceHover, 0);
    Press(VK_UP);
    EXPECT_EQ(v->m_text.m_nChoiceKeySel, 1);
    EXPECT_EQ(v->m_text.m_nSubChoiceHover, 1);
    // Left goes back with the opened item hovered and V cleared.
    Press(VK_LEFT);
    EXPECT_EQ(Var("V"), 0);
    EXPECT_EQ(v->m_text.m_nChoiceHover, 4);
    EXPECT_EQ(DrawnItems(*v).front().level, 0);
    Press(VK_RETURN);
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_EQ(Var("V"), 4);
    EXPECT_EQ(Var("N"), 1);
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
}

// Style 61: lines under the novel text, 440 / rows apart from the line after the typewriter's.
TEST_F(TextViewTest, TextLineChoicesContinueBelowTheNovelText) {
    StartText("text\n{\nmes \"一\\n\\n\\n\\n\\n二\"\nnovel_select \"甲\" \"(0)乙\" \"丙\"\nnovel_select 3 \"子\" \"丑\" \"寅\"\n"
              "adv_select\n}\nmes \"後\\s\"",
              2000);
    ASSERT_EQ(g_nGameState, GS_CHOICE);
    EXPECT_TRUE(v->m_text.m_bTextChoiceActive);
    EXPECT_EQ(v->m_text.m_nTextLine, 5);
    EXPECT_EQ(DrawnItems(*v), (std::vector<Drawn>{{152, 0, 1}, {174, 0, 3}}));
    for (const ChoiceHitRect& r : v->m_text.m_choiceRects) EXPECT_NEAR(r.rc.left + r.rc.right, 640, 1);
    const RECT first = v->m_text.m_choiceRects[0].rc;
    EXPECT_TRUE(ScreenHas(first, RGB(255, 255, 255)));
    Press(VK_DOWN);
    EXPECT_EQ(v->m_text.m_nChoiceHover, 1);
    EXPECT_TRUE(ScreenHas(first, RGB(0xFF, 0xF9, 0x9D)));
    Press(VK_DOWN);
    Press(VK_RETURN);  // item 3 opens its sub-list in place of the list
    EXPECT_EQ(DrawnItems(*v), (std::vector<Drawn>{{152, 1, 1}, {174, 1, 2}, {196, 1, 3}}));
    // The key selection carries on from the list before: 2 to 1.
    Press(VK_UP);
    EXPECT_EQ(v->m_text.m_nSubChoiceHover, 1);
    // The sub-list is drawn whole on its cleared surface at each change: the third item stays.
    Press(VK_DOWN);
    EXPECT_EQ(v->m_text.m_nSubChoiceHover, 2);
    EXPECT_TRUE(ScreenHas(v->m_text.m_choiceRects[1].rc, RGB(0xFF, 0xF9, 0x9D)));
    EXPECT_TRUE(ScreenHas(v->m_text.m_choiceRects[2].rc, RGB(255, 255, 255)));
    Press(VK_RETURN);
    EXPECT_EQ(Var("V"), 3);
    EXPECT_EQ(Var("N"), 2);
    RunFor(2000);
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
    EXPECT_FALSE(v->m_text.m_bNovelMode);
}

// Style 66: a column of "ssen" buttons at (10, 70), a sub-list in a second column from the
// opened item's row; a sub-list whose items are all hidden ends the choice with V alone.
const char kPanel[] =
    "cmd_select \"見る\" \"話す\" \"(0)隠し\" \"移動\"\n"
    "cmd_select 1 \"上\" \"下\"\n"
    "cmd_select 2 \"(0)a\" \"(0)b\"\n"
    "adv_select\n"
    "mes \"後\\s\"";

TEST_F(TextViewTest, CommandPanelChoicesAndTheirSubListColumn) {
    StartText(kPanel);
    ASSERT_EQ(g_nGameState, GS_CHOICE);
    std::vector<RECT> rects;
    for (const ChoiceHitRect& r : v->m_text.m_choiceRects) rects.push_back(r.rc);
    // Three cells of 24 pixels, rows of 28; the hidden item keeps its number.
    EXPECT_EQ(rects, (std::vector<RECT>{{10, 70, 82, 98}, {10, 98, 82, 126}, {10, 126, 82, 154}}));
    EXPECT_EQ(DrawnItems(*v).back().item, 4);
    Move(20, 80);
    EXPECT_EQ(Screen(75, 84), RGB(255, 235, 150));
    Click(20, 80);
    EXPECT_EQ(Var("V"), 1);
    rects.clear();
    for (const ChoiceHitRect& r : v->m_text.m_choiceRects) rects.push_back(r.rc);
    EXPECT_EQ(rects, (std::vector<RECT>{{82, 70, 154, 98}, {82, 98, 154, 126}}));
    Move(100, 110);
    Click(100, 110);
    EXPECT_EQ(Var("N"), 2);
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
}

// Opening a sub-list leaves the opened item lit. The keys take the list of the hovered item: once
// the pointer has left the sub-items, Up and Down move the top-level hover and Left does nothing;
// back on a sub-item, Left leaves the sub-list.
TEST_F(TextViewTest, TheOpenedItemStaysLitAndTheKeysFollowTheHoveredList) {
    const COLORREF kPanelHovered = RGB(255, 235, 150);
    StartText(kPanel);
    Input().SetCursorPos(POINT{600, 470});
    RunFor(1);
    Press(VK_DOWN);
    Press(VK_RETURN);
    ASSERT_EQ(Var("V"), 1);
    EXPECT_TRUE(v->m_text.m_bInSubChoice);
    EXPECT_EQ(Screen(75, 84), kPanelHovered);
    Move(300, 300);
    EXPECT_FALSE(v->m_text.m_bInSubChoice);
    Press(VK_LEFT);
    EXPECT_EQ(Var("V"), 1);
    EXPECT_EQ(DrawnItems(*v).front().level, 1);
    Press(VK_DOWN);
    EXPECT_EQ(v->m_text.m_nChoiceHover, 2);
    EXPECT_EQ(v->m_text.m_nSubChoiceHover, 0);
    Move(100, 80);
    EXPECT_TRUE(v->m_text.m_bInSubChoice);
    Press(VK_LEFT);
    EXPECT_EQ(Var("V"), 0);
    EXPECT_EQ(v->m_text.m_nChoiceHover, 1);
    EXPECT_EQ(DrawnItems(*v).front().level, 0);
}

TEST_F(TextViewTest, ACommandPanelSubListWithNothingShownEndsTheChoice) {
    StartText(kPanel);
    Move(20, 110);
    Click(20, 110);
    EXPECT_EQ(Var("V"), 2);
    EXPECT_EQ(Var("N"), 0);
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
    EXPECT_EQ(v->m_text.m_choices.GetCount(), 0);
    EXPECT_TRUE(v->m_text.m_choiceRects.empty());
}

// A choice whose items are all hidden stays with nothing to pick: keys and clicks do nothing.
TEST_F(TextViewTest, NothingToPickIgnoresKeysAndClicks) {
    StartText("select \"(0)甲\" \"(1-1)乙\"\nadv_select");
    ASSERT_EQ(g_nGameState, GS_CHOICE);
    EXPECT_TRUE(v->m_text.m_choiceRects.empty());
    Press(VK_DOWN);
    Press(VK_RETURN);
    Click(320, 200);
    EXPECT_EQ(g_nGameState, GS_CHOICE);
    EXPECT_EQ(v->m_text.m_nChoiceKeySel, -1);
}

// While the player has hidden the menu the keys act on it as when it is shown, Up and Down with
// the cursor sound, and leave it hidden; the mouse's hover plays no sound then, and a click only
// shows the menu again.
TEST_F(TextViewTest, AHiddenMenuTakesKeysAndTheClickOnlyShowsIt) {
    StartText("select \"甲\" \"乙\"\nadv_select\nmes \"後\\s\"");
    Input().SetCursorPos(POINT{600, 470});  // out of the way
    RunFor(1);
    v->m_host.m_bWindowHidden = TRUE;
    platform->steps.clear();
    Press(VK_UP);
    EXPECT_EQ(v->m_text.m_nChoiceKeySel, 2);
    EXPECT_EQ(v->m_text.m_nChoiceHover, 2);
    Press(VK_UP);
    EXPECT_EQ(v->m_text.m_nChoiceHover, 1);
    Press(VK_DOWN);
    EXPECT_EQ(v->m_text.m_nChoiceHover, 2);
    EXPECT_EQ(CursorSounds(), 3);
    EXPECT_TRUE(v->m_host.m_bWindowHidden);
    Move(320, 145);
    EXPECT_EQ(v->m_text.m_nChoiceHover, 1);
    EXPECT_EQ(CursorSounds(), 3);  // hovered, but no sound while hidden
    Click(320, 145);
    EXPECT_FALSE(v->m_host.m_bWindowHidden);
    EXPECT_EQ(g_nGameState, GS_CHOICE);
    EXPECT_EQ(Var("V"), 0);
    // Left acts only in a sub-list.
    Press(VK_LEFT);
    EXPECT_FALSE(v->m_host.m_bWindowHidden);
    EXPECT_EQ(g_nGameState, GS_CHOICE);
    // Hidden again, Enter confirms the hovered item.
    v->m_host.m_bWindowHidden = TRUE;
    Press(VK_RETURN);
    EXPECT_EQ(Var("V"), 1);
    EXPECT_EQ(v->m_text.m_nChoiceHover, 0);
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
}

TEST_F(TextViewTest, AChoiceWithoutItsEndLineIsAScriptError) {
    StartText("select \"甲\"\nselect 1 \"乙\"");
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Utf8(Boxes().front().str()),
              "スクリプトエラー\nselectに対するadv_selectがありません\n\nスクリプト名 ： autorun\n\n"
              "復帰できないエラーのためプログラムは強制終了されます");
    EXPECT_EQ(v->m_text.m_choices.GetCount(), 0);
}

// Once the engine shuts down the scan stops (an error box inside it may have let a close
// through).
TEST_F(TextViewTest, TheChoiceScanStopsAtShutdown) {
    StartText("wait 100\nselect \"甲\"\nselect 1 \"乙\"\nadv_select");
    const CScriptLine& line = CurrentScript(*v)->m_pLines[1];
    v->m_script.m_nPC = 1;
    g_bShutdown = TRUE;
    EXPECT_EQ(EngineRegistry().commands.Get(OP_SELECT)(*v, line), 0);
    EXPECT_EQ(g_nGameState, GS_CLOSING);
    EXPECT_EQ(v->m_text.m_choices.GetCount(), 0);
}

// A rebuild or a load draws after the list is gone (the hit rectangles are saved, the list is
// not): nothing is drawn from the missing list, and picking a saved rectangle ends the choice.
TEST_F(TextViewTest, DrawingAndConfirmingWithoutTheList) {
    StartText(kPanel);
    Move(20, 80);
    Click(20, 80);  // the sub-list of item 1 is open: V = 1
    const std::vector<ChoiceHitRect> saved = v->m_text.m_choiceRects;
    ClearChoices(*v);
    DrawChoices(*v);
    EXPECT_TRUE(v->m_text.m_choiceRects.empty());
    EXPECT_EQ(g_nGameState, GS_CHOICE);
    // A rebuild with V on the item whose sub-list shows nothing draws it and ends nothing.
    Exec("let \"V\" 2");
    v->m_text.m_choices = ChoiceList{};
    v->m_text.m_choices.aEntries.resize(2);
    v->m_text.m_choices.aEntries[1].pSub = std::make_unique<ChoiceList>();
    DrawChoices(*v);
    EXPECT_EQ(g_nGameState, GS_CHOICE);
    EXPECT_TRUE(v->m_text.m_choiceRects.empty());
    ClearChoices(*v);
    v->m_text.m_choiceRects = {ChoiceHitRect{RECT{10, 98, 82, 126}, 0, 2}};
    v->m_text.m_nChoiceHover = 2;
    ConfirmChoice(*v);
    EXPECT_EQ(Var("V"), 2);
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
    (void)saved;
}

}  // namespace
}  // namespace tessel::test
