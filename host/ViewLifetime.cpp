// Building the engine view, its start-up after the windows exist, and its shutdown.
#include <algorithm>

#include "host/EngineArchives.h"
#include "host/EngineConfig.h"
#include "host/EngineKeyboard.h"
#include "platform/core/ProgramFolder.h"
#include "host/HostMessages.h"
#include "host/StepTrace.h"
#include "host/VornithView.h"
#include "platform/core/Paths.h"
#include "platform/ui/MessageBox.h"

namespace {

// The view holds this timer period for its whole life.
constexpr UINT kTimerPeriodMs = 16;

}  // namespace

CVornithView::CVornithView() {
    TraceStep("ViewConstruct");
    // Menus 128 and 146 are loaded here once the menu commands exist.
    m_bKeepDirectDraw = FALSE;
    if (g_strExeDir.IsEmpty()) g_strExeDir = GetModuleFolder();
    TraceStep("ReadConfigFile");
    if (!ReadConfigFile()) return;
    m_bConfigured = TRUE;
    // The sound manager opens the sound folder's "03" (effects and music) and "02" (voices).
    TraceStep("OpenArchives");
    OpenDataArchives();
    timeGetDevCaps(&m_timeCaps, sizeof(m_timeCaps));
    TraceStep("timeBeginPeriod");
    if (timeBeginPeriod(kTimerPeriodMs) != TIMERR_NOERROR)
        AfxMessageBox(kMsgTimerPeriodAcquireFailed, MB_OK);
    else
        m_bTimerPeriodHeld = TRUE;
    FreeTimerTable();
}

void CVornithView::OpenDataArchives() {
    // A file that cannot be read is reported by the archive; the engine goes on without it.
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
}

void CVornithView::CreateKeyboard() {
    g_pKeyboard = std::make_unique<CKeyboardDevice>();
    g_pKeyboard->Acquire();
    if (!g_pKeyboard->GetDeviceState(sizeof(g_keyState), g_keyState))
        AfxMessageBox(kMsgKeyboardInitFailed, MB_OK);
}

void CVornithView::LoadCursors() {
    // A cursor found neither as ".ani" nor as ".cur" stays empty: the pointer is hidden while it
    // is the current one.
    for (int n = 0; n < kCursorCount; ++n) {
        const CString base = g_strDataDir + CString::Formatted("cursor%02d", n);
        if (m_hCursor[n]) DestroyCursor(m_hCursor[n]);
        m_hCursor[n] = LoadCursorFromFile(base + ".ani");
        if (!m_hCursor[n]) m_hCursor[n] = LoadCursorFromFile(base + ".cur");
    }
}

void CVornithView::OnInitialUpdate() {
    TraceStep("CreateSoundDevice");  // the sound device on this window at 22050 Hz
    TraceStep("CreateKeyboard");
    CreateKeyboard();
    SetStartValues();
    TraceStep("BuildTileOrder");
    TraceStep("SaveFolder");
    CreateDirectory(g_strSaveDir);
    // "0.sav": StoreSystemSave when missing, else LoadSystemSave into the seen-image list.
    TraceStep("SystemSave");
    TraceStep("LoadCursors");
    LoadCursors();
    m_nCursorIndex = 0;
    m_nTalkLayer = 0;
    TraceStep("FontSmoothing");
    TraceStep("LoadSettings");  // the registry settings, then the volumes are applied
    if (g_bCdAudio == 1) TraceStep("OpenCdAudio");
    TraceStep("CreateFonts");
    std::fill(std::begin(m_nSysMenuItemState), std::end(m_nSysMenuItemState), 0);
    TraceStep("CreateScenes");  // g_nSceneCount virtual VRAMs; scene 0 drawn and displayed
    TraceStep("InitDisplay");   // ReleaseSurfaces, then InitDisplay in the mode of g_bFullScreen
    // The display set-up puts the game's title into the caption.
    if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowText(kAppTitle);
    m_bDisplayReady = TRUE;
    Invalidate();
    TraceStep("StartTimer40");
    StartTimer(TMR_STARTUP, 1);
}

void CVornithView::SetStartValues() {
    m_nVolSE = 5;
    m_nVolBGM = 5;
    m_nVolVoice = 4;
    m_nWaitNormal = 0;
    m_nTransRate = 2;
    m_nAutoSkip = 0;
    m_nAutoEffect = 0;
    m_nAutoStop = 0;
    m_dSELevel = 10.0;
    m_dBGMLevel = 10.0;
    m_nVoiceLevel = 10;
    m_dBGMFade = 1.0;
    m_nLevelFadeStart = 0;
    m_nLevelFadeTarget = 0;
    m_nLevelFades = 0;
    m_bChoiceFullRedraw = TRUE;
    m_bFullTextRedraw = TRUE;
    m_rcDirty = RECT{0, 0, 640, 480};
    m_nFontSize = 30;
    m_strFontFace = kMessageFontFace;
    m_nNovelCols = 40;
    m_nNovelRows = 20;
    m_bSkipAllowed = TRUE;
    m_bSkipping = FALSE;
    m_crText = 0xFFFFFF;
    m_nChoiceKeySel = -1;
    m_nSysMenuHover = -1;
    std::fill(std::begin(m_nSysMenuItemState), std::end(m_nSysMenuItemState), 0);
    m_bPaused = FALSE;
    m_bModalBusy = FALSE;
    m_bWindowHidden = FALSE;
    m_bTalkAnimating = FALSE;
    m_bCdPlaying = m_bCdLoop = m_bCdStopped = FALSE;
    m_bDisplayReady = FALSE;
    g_bShutdown = FALSE;
}

void CVornithView::OnDestroy() {
    CView::OnDestroy();
    TraceStep("OnDestroy");
    if (g_nGameState == GS_MOVIE) TraceStep("EndMovie");
    TraceStep("RestoreFontSmoothing");
    g_bShutdown = TRUE;
    KillScriptTimers();
}

CVornithView::~CVornithView() {
    if (!m_bConfigured) return;
    TraceStep("ViewDestruct");
    StopAllTimers();
    if (m_bTimerPeriodHeld && timeEndPeriod(kTimerPeriodMs) != TIMERR_NOERROR)
        AfxMessageBox(kMsgTimerPeriodReleaseFailed, MB_OK);
    TraceStep("ReleaseKeyboard");
    if (g_pKeyboard) {
        g_pKeyboard->Unacquire();
        g_pKeyboard.reset();
    }
    TraceStep("CloseArchives");
    g_arcImage.Close();
    g_arcClickMap.Close();
    g_arcAnim.Close();
    TraceStep("ReleaseDisplay");
    ReleaseEngine();
    TraceStep("RestoreCdVolume");
    for (HCURSOR& cursor : m_hCursor) {
        if (cursor) DestroyCursor(cursor);
        cursor = nullptr;
    }
}

void CVornithView::ReleaseEngine() {
    TraceStep("ReleaseEngine");
    m_scripts.FreeScripts();
    // The snapshot, choices, scenes, the click-map image, sound channels, the tile order and fonts
    // are freed here by their subsystems.
    DeleteFileQuiet(g_strExeDir + "rbtmp");
    if (g_bCdAudio == 1) TraceStep("CloseCdAudio");
}
