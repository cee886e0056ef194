// The framework menus and their commands on the headless backend: the menus loaded and never
// shown, commands posted to the view (a disabled one is dropped), the update handlers through a
// test command-UI object, and the restart, also while a movie plays or inside a running handler.
#include <cstring>
#include <filesystem>

#include "display/view/Display.h"
#include "host/HostCommands.h"
#include "host/HostSteps.h"
#include "host/MenuCommands.h"
#include "host/MenuResources.h"
#include "platform/video/Mci.h"
#include "platform/gfx/FontSmoothing.h"
#include "platform/msg/CmdUI.h"
#include "sound/AviPlayer.h"
#include "tests/script/runloop/RunLoopFixture.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/MovieFiles.h"

namespace tessel::test {
namespace {

// Counts its runs in N (the store outlives a restart) and idles.
constexpr const char kCountingTitle[] = "let \"N\" N+1\nlabel \"idle\"\nwait 1\njmp \"idle\"\n";

class MenuCommands : public ScriptRun {
protected:
    // Posts a command to the view and runs the loop until it has been handled.
    void Command(UINT id, DWORD ms = 1) {
        PostMessage(view->GetSafeHwnd(), WM_COMMAND, id);
        RunFor(ms);
    }
    int Steps(const char* step) const {
        int n = 0;
        for (const auto& s : platform->steps) n += s == step;
        return n;
    }
    // The update handler's answer for id: -1 when the view has none.
    int Enabled(UINT id) {
        CTestCmdUI ui(id);
        if (!view->OnUpdateCmdUI(&ui)) return -1;
        return ui.m_bEnabled ? 1 : 0;
    }
    // The first bytes of the window-mode text surface.
    std::vector<BYTE> TextBytes() {
        std::vector<BYTE> bytes(16);
        DDSURFACEDESC2 desc;
        if (view->m_display.m_pMsgSurface->Lock(nullptr, &desc, 0) != DD_OK) return {};
        std::memcpy(bytes.data(), desc.lpSurface, bytes.size());
        view->m_display.m_pMsgSurface->Unlock();
        return bytes;
    }
    void FillText(DWORD raw) {
        DDBLTFX fx;
        fx.dwFillColor = raw;
        view->m_display.m_pMsgSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    }
};

TEST_F(MenuCommands, BothMenusAreLoadedAtStartUpWithTheirItemsAndNeitherIsShown) {
    Run(kCountingTitle);
    struct Item {
        int popup, pos;
        UINT id;
        const char* text;
    };
    const Item items[] = {
        {0, 0, ID_RESTART, "再起動(&R)"},
        {0, 1, ID_APP_EXIT, "終了(&X)"},
        {1, 0, ID_SETTINGS, "設定(&C)"},
        {1, 1, 0, ""},  // the separator
        {1, 2, ID_BACKLOG, "読み戻し(&B)"},
        {1, 3, ID_BACK_TO_CHOICE, "直前の選択肢に戻る(&S)"},
        {1, 4, ID_AUTOPLAY_START, "オートプレイ開始(&A)"},
        {1, 5, ID_AUTOPLAY_STOP, "オートプレイ中止(&Q)"},
        {2, 0, ID_TOGGLE_SCREEN, "画面モード切替 ALT+Enter"},
        {3, 0, ID_APP_ABOUT, "Vornith のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
    };
    const char* popups[] = {"ｼｽﾃﾑ(&S)", "設定(&C)", "表示(&V)", "ﾍﾙﾌﾟ(&H)"};
    CMenu& bar = view->m_host.m_menuMain;
    ASSERT_EQ(bar.GetMenuItemCount(), 4);
    // 146 holds the same items inside one pop-up without a text.
    CMenu& popupMenu = view->m_host.m_menuPopup;
    ASSERT_EQ(popupMenu.GetMenuItemCount(), 1);
    EXPECT_EQ(popupMenu.GetMenuString(0, MF_BYPOSITION), "");
    CMenu* inner = popupMenu.GetSubMenu(0);
    ASSERT_NE(inner, nullptr);
    for (CMenu* menu : {&bar, inner}) {
        for (int p = 0; p < 4; ++p) EXPECT_EQ(menu->GetMenuString(p, MF_BYPOSITION), Sjis(popups[p])) << p;
        EXPECT_EQ(menu->GetSubMenu(0)->GetMenuItemCount(), 2);
        EXPECT_EQ(menu->GetSubMenu(1)->GetMenuItemCount(), 6);
        for (const Item& i : items) {
            CMenu* sub = menu->GetSubMenu(i.popup);
            EXPECT_EQ(sub->GetMenuItemID(i.pos), i.id) << i.text;
            EXPECT_EQ(sub->GetMenuString(i.pos, MF_BYPOSITION), Sjis(i.text)) << i.text;
        }
    }
    EXPECT_EQ(FindMenuResource(129), nullptr);
    EXPECT_TRUE(platform->headless->Dialogs.empty());
}

TEST_F(MenuCommands, TheUpdateHandlersFollowTheSnapshotAndTheCtrlKey) {
    Run(kCountingTitle);
    // No snapshot: back-to-choice stays disabled; commands without a handler are not offered.
    EXPECT_EQ(Enabled(ID_BACK_TO_CHOICE), 0);
    EXPECT_EQ(Enabled(ID_RESTART), -1);
    EXPECT_EQ(Enabled(ID_SETTINGS), -1);
    CHostPart& h = view->m_host;
    h.m_hSnapshotOld = SaveTextToBitmap(*view, &h.m_hSnapshot, h.m_bmpSnapshot);
    ASSERT_NE(h.m_hSnapshot, nullptr);
    ASSERT_TRUE(view->m_script.m_bRunning);
    EXPECT_EQ(Enabled(ID_BACK_TO_CHOICE), 1);
    view->m_script.m_bRunning = FALSE;
    EXPECT_EQ(Enabled(ID_BACK_TO_CHOICE), 0);
    view->m_script.m_bRunning = TRUE;

    // Auto-play: start while no Ctrl key is held, stop while one is; the poll sets skipping.
    h.m_bSkipping = TRUE;
    EXPECT_EQ(Enabled(ID_AUTOPLAY_START), 1);
    EXPECT_FALSE(h.m_bSkipping);
    EXPECT_EQ(Enabled(ID_AUTOPLAY_STOP), 0);
    platform->headless->InjectKey(VK_CONTROL, true);
    RunFor(1);
    EXPECT_EQ(Enabled(ID_AUTOPLAY_START), 0);
    EXPECT_EQ(Enabled(ID_AUTOPLAY_STOP), 1);
    EXPECT_TRUE(h.m_bSkipping);

    // The pass before a pop-up opens grays the items through the same handlers.
    CMenu& settings = *h.m_menuMain.GetSubMenu(1);
    UpdateMenuCmdUI(settings, *view);
    EXPECT_EQ(settings.GetMenuState(ID_AUTOPLAY_START, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(settings.GetMenuState(ID_AUTOPLAY_STOP, MF_BYCOMMAND), MF_ENABLED);
    EXPECT_EQ(settings.GetMenuState(ID_BACK_TO_CHOICE, MF_BYCOMMAND), MF_ENABLED);
    EXPECT_EQ(settings.GetMenuState(ID_SETTINGS, MF_BYCOMMAND), MF_ENABLED);
    platform->headless->InjectKey(VK_CONTROL, false);
    RunFor(1);
    UpdateMenuCmdUI(settings, *view);
    EXPECT_EQ(settings.GetMenuState(ID_AUTOPLAY_START, MF_BYCOMMAND), MF_ENABLED);
    EXPECT_EQ(settings.GetMenuState(ID_AUTOPLAY_STOP, MF_BYCOMMAND), MF_GRAYED);
}

TEST_F(MenuCommands, APostedCommandRunsOnlyWhileItsUpdateHandlerEnablesIt) {
    Run(kCountingTitle);
    // Auto-play start acts as a click: a waiting message goes on.
    StopTimer(*view, TMR_WAIT);
    g_nGameState = GS_WAIT_CLICK;
    platform->steps.clear();
    Command(ID_AUTOPLAY_START);
    EXPECT_EQ(Steps("ContinueMessage"), 1);
    // Back to the choice has no snapshot, so the posted command is dropped.
    Command(ID_BACK_TO_CHOICE);
    EXPECT_EQ(Steps("OnBackToChoice"), 0);
    // Stop while no Ctrl is held is disabled as well; its handler's poll has cleared skipping.
    view->m_host.m_bSkipping = TRUE;
    Command(ID_AUTOPLAY_STOP);
    EXPECT_FALSE(view->m_host.m_bSkipping);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MenuCommands, BackToTheChoiceFindsNoSlotFileAndPutsAHeldSnapshotBack) {
    Run(kCountingTitle);
    FillText(0x1234);
    const std::vector<BYTE> filled = TextBytes();
    CHostPart& h = view->m_host;
    h.m_hSnapshotOld = SaveTextToBitmap(*view, &h.m_hSnapshot, h.m_bmpSnapshot);
    FillText(0);
    ASSERT_NE(TextBytes(), filled);
    const int presents = platform->headless->PresentCount();
    // Held snapshot and a running script: the posted command runs.
    Command(ID_BACK_TO_CHOICE);
    EXPECT_EQ(TextBytes(), filled);
    EXPECT_EQ(h.m_hSnapshot, nullptr);
    EXPECT_FALSE(h.m_bmpSnapshot.GetSafeHandle());
    EXPECT_GT(platform->headless->PresentCount(), presents);
    EXPECT_FALSE(std::filesystem::exists(dir.file("save/ .sav")));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Var("N"), 1) << "nothing was loaded";
    // Without a snapshot the handler itself still loads nothing, presents and runs.
    OnBackToChoice(*view);
    EXPECT_EQ(Steps("OnBackToChoice"), 2);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MenuCommands, TheApplicationsCommandsGoOnToIt) {
    Run(kCountingTitle);
    platform->headless->DialogAnswers.push_back([](CDialogUser& u) { u.Dialog().EndDialog(IDOK); });
    Command(ID_APP_ABOUT);
    EXPECT_EQ(Steps("OnAppAbout"), 1);
    ASSERT_EQ(platform->headless->Dialogs.size(), 1u);
    Command(ID_TOGGLE_SCREEN, 5);
    EXPECT_EQ(g_bFullScreen, 1);
    Command(ID_TOGGLE_SCREEN, 5);
    EXPECT_EQ(g_bFullScreen, 0);
    Command(ID_APP_EXIT, 5);
    EXPECT_EQ(Steps("OnDestroy"), 1);
    EXPECT_FALSE(platform->headless->HasMainWindow());
}

TEST_F(MenuCommands, ARestartStartsTheTitleAnewOnTheSameDisplayObject) {
    Run(kCountingTitle);
    ASSERT_EQ(Var("N"), 1);
    CDirectDraw* const display = g_pDD.get();
    view->m_host.m_bSkipping = TRUE;
    view->m_host.m_nSysMenuItemState[3] = 1;
    view->m_script.m_callStack.push_back(CallFrame{CF_CALL, 0, 7, 0});
    view->m_sound.m_dBGMFade = 0.5;
    platform->steps.clear();
    // Checked before the title's first jump, which empties the stacks itself.
    Command(ID_RESTART, 5);
    EXPECT_TRUE(InOrder(platform->steps, {"OnRestart", "ReleaseEngine", "CreateSoundDevice", "InitDisplay",
                                          "StartTimer40", "StartupLoad"}))
        << ::testing::PrintToString(platform->steps);
    EXPECT_EQ(Var("N"), 2) << "autorun.acd ran anew on the kept store";
    EXPECT_EQ(g_pDD.get(), display);
    EXPECT_FALSE(view->m_display.m_bKeepDirectDraw);
    EXPECT_TRUE(view->m_display.m_pPrimary);
    // The start values are back; the call stack is left as it was.
    EXPECT_FALSE(view->m_host.m_bSkipping);
    EXPECT_EQ(view->m_host.m_nSysMenuItemState[3], 0);
    EXPECT_EQ(view->m_sound.m_dBGMFade, 1.0);
    EXPECT_EQ(view->m_script.m_callStack.size(), 1u);
    EXPECT_FALSE(g_bShutdown);
    EXPECT_TRUE(view->m_script.m_bRunning);
    EXPECT_TRUE(Boxes().empty());
    // The title goes on idling.
    RunFor(100);
    EXPECT_EQ(Var("N"), 2);
}

TEST_F(MenuCommands, ARestartReleasesTheSoundDeviceAndKeyboardBeforeMakingThemAgain) {
    Run(kCountingTitle);
    platform->steps.clear();
    Command(ID_RESTART, 5);
    EXPECT_TRUE(InOrder(platform->steps, {"ReleaseSoundDevice", "ReleaseKeyboard", "CreateSoundDevice", "CreateKeyboard"}))
        << ::testing::PrintToString(platform->steps);
    EXPECT_TRUE(view->m_sound.m_device.m_pDS);
}

TEST_F(MenuCommands, ARestartStopsTheCdLoopAndTownMapSlots) {
    Run(kCountingTitle);
    for (int slot : {TMR_CD_LOOP, TMR_MAP_SCREEN, TMR_MAP_ANIM}) StartTimer(*view, slot, 60000);
    Command(ID_RESTART, 5);
    for (int slot : {TMR_CD_LOOP, TMR_MAP_SCREEN, TMR_MAP_ANIM}) EXPECT_FALSE(IsTimerRunning(slot)) << slot;
}

TEST_F(MenuCommands, TheUsersFontSmoothingComesBackAtExitAfterARestart) {
    // The user runs without smoothing; the game switches it on while it runs.
    SetFontSmoothing(FALSE);
    Run(kCountingTitle);
    EXPECT_TRUE(GetFontSmoothing());
    Command(ID_RESTART, 5);
    EXPECT_TRUE(GetFontSmoothing());
    PostMessage(app->m_pMainWnd->GetSafeHwnd(), WM_CLOSE);
    RunFor(10);
    EXPECT_EQ(Steps("RestoreFontSmoothing"), 1);
    EXPECT_FALSE(GetFontSmoothing());
    SetFontSmoothing(TRUE);
}

TEST_F(MenuCommands, ARestartAskedForInsideARunningHandlerWaitsForIt) {
    bool asked = false, restartedInside = true;
    beforeLoad = [&] {
        platform->onStep = [&](const std::string& step) {
            if (step != "ResumeScript" || asked) return;
            asked = true;
            // Inside the wait's tick: the restart comes in through a nested pump.
            PostMessage(view->GetSafeHwnd(), WM_COMMAND, ID_RESTART);
            for (int i = 0; i < 5 && !g_bShutdown; ++i) PumpOneMessage();
            restartedInside = Steps("OnRestart") != 0;
            EXPECT_TRUE(view->IsRestartDeferred());
        };
    };
    Run(kCountingTitle, 60);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(restartedInside);
    EXPECT_TRUE(InOrder(platform->steps, {"RestartDeferred", "OnRestart", "StartupLoad"}));
    EXPECT_FALSE(view->IsRestartDeferred());
    EXPECT_FALSE(g_bShutdown);
    EXPECT_EQ(Var("N"), 2);
    EXPECT_TRUE(platform->headless->HasMainWindow());
}

TEST_F(MenuCommands, ACloseAskedForWithADeferredRestartWins) {
    bool asked = false;
    beforeLoad = [&] {
        platform->onStep = [&](const std::string& step) {
            if (step != "ResumeScript" || asked) return;
            asked = true;
            PostMessage(view->GetSafeHwnd(), WM_COMMAND, ID_RESTART);
            PostMessage(app->m_pMainWnd->GetSafeHwnd(), WM_CLOSE);
            for (int i = 0; i < 5; ++i) PumpOneMessage();
        };
    };
    Run(kCountingTitle, 60);
    EXPECT_TRUE(asked);
    EXPECT_EQ(Steps("OnRestart"), 0);
    EXPECT_EQ(Steps("OnDestroy"), 1);
}

class MenuCommandsOnMovie : public MenuCommands {
protected:
    void SetUp() override {
        if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
        std::filesystem::create_directories(dir.path() / "data");
        ASSERT_TRUE(MakeTestMovie(dir.file("data/opening.amd")));
    }
};

TEST_F(MenuCommandsOnMovie, ARestartPostedWhileAMoviePlaysEndsItAndStartsTheTitleAnew) {
    // Only the first run plays the movie.
    Run("let \"N\" N+1\nif N==1\n{\nmovie \"opening\"\n}\nlabel \"idle\"\nwait 1\njmp \"idle\"\n", 300);
    ASSERT_EQ(g_nGameState, GS_MOVIE);
    CDirectDraw* const display = g_pDD.get();
    platform->steps.clear();
    Command(ID_RESTART, 30);
    EXPECT_TRUE(InOrder(platform->steps, {"OnRestart", "EndMovie", "ReleaseEngine", "StartupLoad"}))
        << ::testing::PrintToString(platform->steps);
    EXPECT_FALSE(g_aviPlayer.m_bOpen);
    EXPECT_EQ(OpenMciDeviceCount(), 0);
    EXPECT_NE(g_nGameState, GS_MOVIE);
    EXPECT_EQ(Var("N"), 2);
    EXPECT_EQ(g_pDD.get(), display);
    EXPECT_TRUE(view->m_sound.m_device.m_pDS);
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace tessel::test
