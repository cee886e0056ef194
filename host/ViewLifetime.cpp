// Building the engine view, its start-up after the windows exist, and its shutdown: each step
// calls the entry point of the subsystem that owns it, in the engine's fixed order.
#include "display/GpsSurface.h"
#include "display/view/Display.h"
#include "host/EngineArchives.h"
#include "host/EngineConfig.h"
#include "host/EngineGlobals.h"
#include "host/EngineKeyboard.h"
#include "host/HostMessages.h"
#include "host/MenuCommands.h"
#include "host/MenuResources.h"
#include "host/StepTrace.h"
#include "host/TimerTable.h"
#include "host/VornithView.h"
#include "host/HostSteps.h"
#include "host/UserSettings.h"
#include "platform/core/Paths.h"
#include "platform/core/ProgramFolder.h"
#include "platform/msg/MessageBox.h"
#include "platform/msg/Window.h"
#include "save/view/Save.h"
#include "scene/view/SceneLifetime.h"
#include "script/view/ScriptCommands.h"
#include "sound/view/Movie.h"
#include "sound/view/Sound.h"
#include "text/view/Backlog.h"
#include "text/view/Text.h"

namespace {

// The view holds this timer period for its whole life.
constexpr UINT kTimerPeriodMs = 16;

// The process-wide archives of the data folder. A malformed archive is reported by the archive;
// a missing one, or one that cannot be read, stays closed without a word. The engine goes on
// without it.
void OpenDataArchives() {
    auto open = [](CArcFile& arc, const char* name) {
        try {
            arc.Open(g_strDataDir + name);
        } catch (const CException&) {
            arc.Close();
        }
    };
    open(g_arcImage, "00");
    open(g_arcClickMap, "04");
    open(g_arcAnim, "05");
    SetImageArchive(&g_arcImage);
}

// The waits that only the player's input ends: a message's click wait, a choice, a click map,
// the town map's walk with its sub-screens and pop-up, a line whose command has no handler (the
// run loop stands still on it until a load or the title moves it on), and a wait longer than the
// clock counts, which no run lives to see end.
bool WaitsForInputOnly(CVornithView& v) {
    if (g_bShutdown) return false;
    switch (g_nGameState) {
        case GS_WAIT_CLICK:
        case GS_CHOICE:
        case GS_REGION_SELECT:
        case GS_MAP_WALK:
        case GS_MAP_SCREEN_A:
        case GS_MAP_SCREEN_B:
        case GS_MAP_POPUP:
            return true;
        case GS_RUN:
            return v.m_script.m_bBadOpcode || WaitOutlastsTheClock(v);
        default:
            return false;
    }
}

}  // namespace

CVornithView::CVornithView() {
    TraceStep("ViewConstruct");
    m_host.m_menuMain.LoadMenu(FindMenuResource(IDR_MAINFRAME));
    m_host.m_menuPopup.LoadMenu(FindMenuResource(IDR_POPUP));
    m_display.m_bKeepDirectDraw = FALSE;
    // The variable store outlives a restart, and its hook with it.
    InstallBacklogFailureHook(*this);
    if (g_strExeDir.IsEmpty()) g_strExeDir = GetModuleFolder();
    TraceStep("ReadConfigFile");
    if (!ReadConfigFile()) return;
    m_host.m_bConfigured = TRUE;
    TraceStep("OpenArchives");
    OpenSoundArchives(*this);
    OpenDataArchives();
    timeGetDevCaps(&m_host.m_timeCaps, sizeof(m_host.m_timeCaps));
    TraceStep("timeBeginPeriod");
    if (timeBeginPeriod(kTimerPeriodMs) != TIMERR_NOERROR)
        AfxMessageBox(kMsgTimerPeriodAcquireFailed, MB_OK);
    else
        m_host.m_bTimerPeriodHeld = TRUE;
    FreeTimerTable();
}

void CVornithView::OnInitialUpdate() {
    CreateSoundDevice(*this);
    CreateKeyboard(*this);
    // The start values of every part, then the tile order.
    m_host.ResetStartValues();
    m_script.ResetStartValues();
    m_display.ResetStartValues();
    m_scene.ResetStartValues();
    m_text.ResetStartValues();
    m_sound.ResetStartValues();
    g_bShutdown = FALSE;
    BuildTileOrder(*this);
    TraceStep("SaveFolder");
    CreateDirectory(g_strSaveDir);
    InitSystemSave(*this);
    LoadCursors(*this);
    m_host.m_nCursorIndex = 0;
    m_scene.m_nTalkLayer = 0;
    SaveAndEnableFontSmoothing(*this);
    LoadSettings(*this);
    if (g_bCdAudio == 1) OpenCdAudio(*this);
    CreateFonts(*this);
    CreateScenes(*this);
    ReleaseSurfaces(*this);
    InitDisplay(*this);
    // The display set-up puts the game's title into the caption.
    if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowText(kAppTitle);
    m_host.m_bDisplayReady = TRUE;
    Invalidate();
    SetInputWaitQuery([this] { return WaitsForInputOnly(*this); });
    TraceStep("StartTimer40");
    StartTimer(*this, TMR_STARTUP, 1);
}

void CVornithView::OnDestroy() {
    CView::OnDestroy();
    TraceStep("OnDestroy");
    if (g_nGameState == GS_MOVIE) EndMovie(*this);
    RestoreFontSmoothing(*this);
    g_bShutdown = TRUE;
    KillScriptTimers(*this);
}

CVornithView::~CVornithView() {
    if (!m_host.m_bConfigured) return;
    TraceStep("ViewDestruct");
    SetInputWaitQuery({});
    StopAllTimers(*this);
    if (m_host.m_bTimerPeriodHeld && timeEndPeriod(kTimerPeriodMs) != TIMERR_NOERROR)
        AfxMessageBox(kMsgTimerPeriodReleaseFailed, MB_OK);
    ReleaseKeyboard(*this);
    // "05" stays open until the process ends.
    TraceStep("CloseArchives");
    g_arcImage.Close();
    g_arcClickMap.Close();
    m_host.m_menuMain.DestroyMenu();
    ReleaseDisplay(*this);
    ReleaseEngine(*this);
    RestoreCdVolume(*this);
    ReleaseMovieGraph();
    DestroyCursors(*this);
}

void ReleaseEngine(CVornithView& v) {
    TraceStep("ReleaseEngine");
    v.m_script.m_scripts.FreeScripts();
    DeleteSnapshot(v);
    ReleaseScenes(v);
    ReleaseSound(v);
    ReleaseText(v);
    DeleteBacklogFile(v);
    if (g_bCdAudio == 1) CloseCdAudio(v);
}
