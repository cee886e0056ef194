// The message command on the engine view: escapes end to end (the pieces' waits, the typed
// position, the colour and the backlog file), skipping, the text speed, closing while typing,
// text blocks, the novel font and grid, and the variable store's failure.
#include <filesystem>

#include "host/EngineGlobals.h"
#include "platform/gfx/Gdi.h"
#include "host/TimerTable.h"
#include "scene/AsqPlayer.h"
#include "tests/textview/TextViewFixture.h"
#include "text/TextMessages.h"
#include "text/view/Message.h"
#include "tools/asqtool/AsqWriter.h"

namespace tessel::test {
namespace {

const std::string kCrLf = "\r\n";

// Twenty-four characters: one full line of the message window.
std::string FullLine() {
    std::string s;
    for (int i = 0; i < 24; ++i) s += "字";
    return s;
}

struct EscapeCase {
    const char* name;
    std::string text;       // the message as written in the script (UTF-8)
    int nClicks;            // click waits on the way
    std::vector<std::string> backlog;  // UTF-8
    int nLine, nColumn;     // where the typewriter stands after it
    COLORREF crText;
};

const EscapeCase kEscapes[] = {
    {"ClickWaitAndNewPage", "あ\\cい", 1, {"あ", kCrLf, "い"}, 0, 1, kNormalTextColor},
    // The trail byte of "ソ" and "表" is 0x5C: no escape starts there.
    {"TrailBytesAreNoBackslash", "ソ表\\n能", 0, {"ソ表", kCrLf, "能"}, 1, 1, kNormalTextColor},
    // Three half-width bytes make two slots, "ｱｲ" and "ｳ"; the wait then the fourth.
    {"OddByteRun", "ｱｲｳ\\sｴ", 1, {"ｱｲｳ", "ｴ"}, 0, 3, kNormalTextColor},
    {"Colours", "\\b<1>黄\\b<0>白\\b<2>", 0, {"黄", "白"}, 0, 2, kHighlightTextColor},
    {"TimedPause", "前\\w<3>後", 0, {"前", "後"}, 0, 2, kNormalTextColor},
    {"Variable", "\\$<3>個", 0, {"１２０個"}, 0, 4, kNormalTextColor},
    {"NoSaveTitle", "\\u題", 0, {"題"}, 0, 1, kNormalTextColor},
    {"Ruby", "'漢字'かんじ'です", 0, {"漢字です"}, 0, 4, kNormalTextColor},
    // Not escapes: typed as they stand, two bytes a slot.
    {"UnknownAndUnclosed", "a\\\\q\\w<5", 0, {"a\\q\\w<5"}, 0, 4, kNormalTextColor},
    {"PageBreak", "一\\e二", 0, {"一", kCrLf, "二"}, 0, 1, kNormalTextColor},
    // "。" as the 25th character hangs after the 24th; the next one starts the next line.
    {"HungFullStop", FullLine() + "。次", 0, {FullLine() + "。次"}, 1, 1, kNormalTextColor},
    // Two closers in a row do not hang: the line breaks before them.
    {"TwoClosersBreak", FullLine() + "。」", 0, {FullLine() + "。」"}, 1, 2, kNormalTextColor},
    // A line filled exactly and then "\n": no empty line.
    {"FullLineThenNewLine", FullLine() + "\\n次", 0, {FullLine(), kCrLf, "次"}, 1, 1, kNormalTextColor},
};

class EscapesEndToEnd : public TextViewTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapesEndToEnd, WaitTypeAndWriteTheBacklog) {
    const EscapeCase& c = GetParam();
    StartText("let \"$3\" 120\nmes \"" + c.text + "\"\nlabel \"done\"");
    int clicks = 0;
    for (int guard = 0; guard < 10 && (g_nGameState == GS_WAIT_CLICK || g_nGameState == GS_TEXT_PAUSE); ++guard) {
        if (g_nGameState == GS_WAIT_CLICK) {
            EXPECT_TRUE(IsTimerRunning(TMR_CLICK_WAIT_ICON));
            Click(5, 5);
            ++clicks;
        } else {
            RunFor(3 * 16 + 2);
        }
    }
    EXPECT_EQ(clicks, c.nClicks);
    std::vector<std::string> backlog;
    for (const std::string& s : BacklogStrings()) backlog.push_back(Utf8(s));
    EXPECT_EQ(backlog, c.backlog);
    EXPECT_EQ(v->m_text.m_nTextLine, c.nLine);
    EXPECT_EQ(v->m_text.m_nTextColumn, c.nColumn);
    EXPECT_EQ(v->m_text.m_crText, c.crText);
    EXPECT_EQ(v->m_text.m_backlog.m_nBacklogCount, static_cast<int>(c.backlog.size()));
    // The message ran out: its line is read, the script went on, and the window stays.
    EXPECT_EQ(CurrentScript(*v)->GetReadState(1), 1);
    EXPECT_GT(v->m_script.m_nPC, 1);
    EXPECT_FALSE(IsTimerRunning(TMR_CLICK_WAIT_ICON));
    EXPECT_TRUE(v->m_text.m_bMsgWindowShown);
    EXPECT_GT(LitPixels(v->m_display.m_pMsgSurface, RECT{0, 0, 584, 135}), 0);
}

INSTANTIATE_TEST_SUITE_P(Messages, EscapesEndToEnd, ::testing::ValuesIn(kEscapes),
                         [](const auto& info) { return std::string(info.param.name); });

// The first character of a piece stands at (58, 17) of the window text surface, with its shadow
// one pixel down and right; the window shows the surface on the screen.
TEST_F(TextViewTest, TypedTextReachesTheWindowAndTheScreen) {
    StartText("bg \"bg480\"\nmove_clear\nmes \"田\\s\"");
    ASSERT_EQ(g_nGameState, GS_WAIT_CLICK);
    const SurfacePtr& text = v->m_display.m_pMsgSurface;
    EXPECT_GT(LitPixels(text, RECT{58, 17, 77, 46}), 20);
    EXPECT_EQ(LitPixels(text, RECT{77, 17, 120, 46}), 0);
    bool white = false, shadow = false;
    for (int y = 17; y < 46; ++y)
        for (int x = 58; x < 78; ++x) {
            white |= PixelAt(text, x, y) == RGB(255, 255, 255);
            shadow |= PixelAt(text, x, y) == RGB(3, 3, 3);
        }
    EXPECT_TRUE(white);
    EXPECT_TRUE(shadow);
    // On the screen the window is centred at the bottom: its text's white shows there.
    bool onScreen = false;
    for (int y = 345 + 17; y < 345 + 46; ++y)
        for (int x = 28 + 58; x < 28 + 78; ++x) onScreen |= Screen(x, y) == RGB(255, 255, 255);
    EXPECT_TRUE(onScreen);
}

// Ctrl with skipping allowed passes click waits of read lines only; timed pauses end at once
// whenever Ctrl is held. (A script must not loop through its waits while Ctrl is held: with
// nothing to wait for it would never give the loop back.)
TEST_F(TextViewTest, CtrlSkipsReadClickWaitsAndEveryTimedPause) {
    StartText("label \"again\"\nmes \"一\\s二\"\nmes \"三\\w<500>四\"\nlet \"X\" X+1\nif B:\"X < 2\"\n{\n"
              "jmp \"again\"\n}\nmes \"終\\s\"");
    ASSERT_EQ(g_nGameState, GS_WAIT_CLICK);
    ASSERT_EQ(v->m_script.m_nPC, 1);
    const DWORD start = GetTickCount();
    // The key-down continues the text as a click would; the second round finds the line read.
    HoldCtrl(true);
    EXPECT_EQ(Var("X"), 2);
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
    EXPECT_EQ(v->m_script.m_nPC, 8);  // an unread line waits even with Ctrl held
    EXPECT_LT(GetTickCount() - start, 16u);
    HoldCtrl(false);
    Click(5, 5);
    EXPECT_NE(g_nGameState, GS_WAIT_CLICK);
    // With skipping off, Ctrl still ends timed pauses, but no click wait.
    v->m_script.m_bSkipAllowed = FALSE;
    HoldCtrl(true);
    Exec("mes \"前\\w<500>後\"");
    EXPECT_EQ(g_nGameState, GS_RUN);
    Exec("mes \"前\\s後\"");
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
    HoldCtrl(false);
}

// Speed 2 waits 30 ms after each character and shows it; speed 0 shows nothing per character.
TEST_F(TextViewTest, TheTextSpeedPacesAndShowsEachCharacter) {
    StartText("");
    v->m_host.m_nWaitNormal = 2;
    const int presents = Presents();
    DWORD start = GetTickCount();
    Exec("mes \"一二三\"");
    EXPECT_GE(GetTickCount() - start, 90u);
    EXPECT_GE(Presents() - presents, 3 + 1);
    v->m_host.m_nWaitNormal = 0;
    const int before = Presents();
    start = GetTickCount();
    Exec("mes \"四五六\"");
    EXPECT_LT(GetTickCount() - start, 5u);
    EXPECT_LE(Presents() - before, 2);  // the message's own presents only
    // A speed outside 0..3 (a damaged store) is the nearest one.
    v->m_host.m_nWaitNormal = 9;
    start = GetTickCount();
    Exec("mes \"七\"");
    EXPECT_GE(GetTickCount() - start, 50u);
}

// Closing the window while a message is typed stops the typing at its next character; the window
// closes once the tick that runs the message has returned.
TEST_F(TextViewTest, ACloseWhileTypingStopsTheMessage) {
    StartText("wait 5\nmes \"一二三四五六七八九十\"");
    v->m_host.m_nWaitNormal = 3;
    const HWND frame = app->m_pMainWnd->GetSafeHwnd();
    PostMessageAfter(frame, WM_CLOSE, 0, 0, 200);
    RunFor(1000);
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_TRUE(g_bShutdown);
    EXPECT_GT(v->m_text.m_nTextCharIndex, 0);
    EXPECT_LT(v->m_text.m_nTextCharIndex, 10);
    EXPECT_EQ(CurrentScript(*v)->GetReadState(1), 0);
}

// The typewriter's delay loop gives back a quit request it takes and ends at the shutdown flag.
TEST_F(TextViewTest, TheDelayLoopKeepsAQuitAndStopsAtShutdown) {
    StartText("");
    v->m_host.m_nWaitNormal = 3;
    PostQuitMessage(0);
    Exec("mes \"一二\"");
    EXPECT_TRUE(IsQuitPending());
    MSG msg;
    while (PeekMessage(&msg, PM_REMOVE)) {
    }
    g_bShutdown = TRUE;
    const DWORD start = GetTickCount();
    EXPECT_EQ(WaitPumping(*v, 1000), 0);
    EXPECT_LT(GetTickCount() - start, 5u);
}

// An icon without frames has nothing to animate: the click wait starts no timer.
TEST_F(TextViewTest, AClickWaitWithAnIconOfNoFramesStartsNoTimer) {
    AsqLayout empty;
    empty.strSheet = "swait";
    StartText("mes \"一\\s二\"", 5, {}, {}, {{"swait.asq", BuildAsq(empty)}});
    ASSERT_EQ(g_nGameState, GS_WAIT_CLICK);
    EXPECT_FALSE(IsTimerRunning(TMR_CLICK_WAIT_ICON));
    Click(5, 5);
    EXPECT_EQ(v->m_text.m_nTextColumn, 2);
}

// A text block darkens the scene to half in ten steps of 80 ms, types in novel mode and writes a
// line break at each end; its "}" brightens again, and the next message uses the window.
TEST_F(TextViewTest, ATextBlockTypesInNovelModeOverTheDarkenedScene) {
    StartText("bg \"bg480\"\nmove_clear\nmes \"前\"\ntext\n{\nmes \"本文\\s\"\n}\nmes \"後\\s\"", 1);
    RunFor(2000);
    ASSERT_EQ(g_nGameState, GS_WAIT_CLICK);
    EXPECT_TRUE(v->m_text.m_bNovelMode);
    EXPECT_FALSE(v->m_text.m_bMsgWindowShown);
    EXPECT_EQ(DrawScene().m_nPresentMode, PM_BLEND_BLACK);
    EXPECT_EQ(DrawScene().m_nPresentParam, 128);
    EXPECT_GT(LitPixels(v->m_display.m_pMsgSurfaceFull, RECT{40, 40, 40 + 2 * 14, 60}), 0);
    const DWORD start = GetTickCount();
    Click(5, 5);
    RunFor(2000);
    EXPECT_GE(GetTickCount() - start, 800u);
    ASSERT_EQ(g_nGameState, GS_WAIT_CLICK);
    EXPECT_FALSE(v->m_text.m_bNovelMode);
    EXPECT_TRUE(v->m_text.m_bMsgWindowShown);
    EXPECT_EQ(DrawScene().m_nPresentMode, PM_NORMAL);
    EXPECT_EQ(DrawScene().m_nPresentParam, 0);
    EXPECT_EQ(LitPixels(v->m_display.m_pMsgSurfaceFull, RECT{0, 0, 640, 480}), 0);
    std::vector<std::string> backlog;
    for (const std::string& s : BacklogStrings()) backlog.push_back(Utf8(s));
    EXPECT_EQ(backlog, (std::vector<std::string>{"前", kCrLf, "本文", kCrLf, "後"}));
}

// With Ctrl held (and auto_effect 0) the block darkens and brightens at once.
TEST_F(TextViewTest, CtrlMakesTheTextBlockDarkenAtOnce) {
    StartText("wait 5\ntext\n{\nmes \"本文\\s\"\n}\nmes \"後\\s\"");
    HoldCtrl(true);
    DWORD start = GetTickCount();
    RunFor(200);
    ASSERT_EQ(g_nGameState, GS_WAIT_CLICK);
    EXPECT_TRUE(v->m_text.m_bNovelMode);
    EXPECT_EQ(DrawScene().m_nPresentParam, 128);
    EXPECT_LT(GetTickCount() - start, 200u + 80u);
    start = GetTickCount();
    Click(5, 5);
    EXPECT_LT(GetTickCount() - start, 80u);
    EXPECT_EQ(g_nGameState, GS_WAIT_CLICK);
    EXPECT_FALSE(v->m_text.m_bNovelMode);
    EXPECT_EQ(DrawScene().m_nPresentMode, PM_NORMAL);
}

TEST_F(TextViewTest, ATextCommandWithoutItsBlockIsAFatalError) {
    StartText("text\nmes \"x\"");
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Utf8(Boxes().front().str()),
              "スタックエラー\ntextスタックブロックが作成できません\n\nスクリプト名 ： autorun\n\n"
              "復帰できないエラーのためプログラムは強制終了されます");
}

// The font commands pick the face and size of the novel font, and the grid sets the cells the next
// character is typed in; a size, column or row count below 1 is stored as 1.
TEST_F(TextViewTest, FontAndGridCommandsSetTheNovelText) {
    StartText("");
    Exec("font 1");
    EXPECT_EQ(Utf8(v->m_text.m_strFontFace.str()), "ＭＳ 明朝");
    Exec("font 2");
    EXPECT_EQ(Utf8(v->m_text.m_strFontFace.str()), "ＭＳ ゴシック");
    Exec("font_size 24");
    EXPECT_EQ(v->m_text.m_nFontSize, 24);
    const HFONT font = v->m_display.m_fontMessage.GetSafeHandle();
    ASSERT_TRUE(font);
    Exec("novel_grid 20 10");
    EXPECT_EQ(v->m_display.m_fontMessage.GetSafeHandle(), font);  // the grid leaves the font alone
    v->m_text.m_bNovelMode = TRUE;
    v->m_text.m_bFullTextRedraw = FALSE;
    v->m_text.m_nTextLine = 1;
    v->m_text.m_nTextColumn = 2;
    Exec("mes \"字\"");
    EXPECT_EQ(v->m_display.m_rcDirty, (RECT{40 + 2 * 28, 40 + 40, 40 + 3 * 28, 40 + 2 * 40}));
    Exec("novel_grid 0 -3");
    EXPECT_EQ(v->m_text.m_nNovelCols, 1);
    EXPECT_EQ(v->m_text.m_nNovelRows, 1);
    v->m_text.m_nTextColumn = 0;
    v->m_text.m_nTextLine = 0;
    Exec("mes \"字\"");
    EXPECT_EQ(v->m_display.m_rcDirty, (RECT{40, 40, 40 + 560, 40 + 400}));
    Exec("font_size 0");
    EXPECT_EQ(v->m_text.m_nFontSize, 1);
    LOGFONT lf{};
    ASSERT_GT(GetObject(v->m_display.m_fontMessage.GetSafeHandle(), sizeof lf, &lf), 0);
    EXPECT_EQ(lf.lfHeight, -1);
}

// A failed variable access ends the process at once: the backlog file goes first.
TEST_F(TextViewTest, AFailedVariableAccessDeletesTheBacklogFile) {
    StartText("mes \"x\"");
    ASSERT_TRUE(std::filesystem::exists(dir.file("rbtmp")));
    struct Exited {};
    v->m_script.m_vars.SetExitFunction([](int) { throw Exited{}; });
    EXPECT_THROW(GetVar(*v, "no such"), Exited);
    EXPECT_FALSE(std::filesystem::exists(dir.file("rbtmp")));
}

}  // namespace
}  // namespace tessel::test
