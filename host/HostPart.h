#pragma once
// The host's share of the engine view: the settings, the input routing state, the cursors, the
// timer bookkeeping, the view's own lifetime flags, the framework menus and the dormant members.
#include "host/IntHolder.h"
#include "host/PairListWnd.h"
#include "host/TimerSlots.h"
#include "platform/gfx/Gdi.h"
#include "platform/msg/Clock.h"
#include "platform/msg/Event.h"
#include "platform/msg/Menu.h"
#include "platform/msg/Window.h"
#include "platform/ui/Cursor.h"

// The fields OnInitialUpdate sets to their start values (a fresh copy of this struct).
struct HostStartValues {
    // Settings; replaced by the per-user store at start-up.
    int m_nVolSE = 5;
    int m_nVolBGM = 5;
    int m_nVolVoice = 4;
    int m_nWaitNormal = 0;
    int m_nWaitNovel = 0;
    int m_nTransRate = 2;
    int m_nAutoSkip = 0;
    int m_nAutoEffect = 0;
    int m_nAutoStop = 0;
    // Input routing and the system menu.
    int m_nSavedGameState = 0;  // the state the system menu opened in
    int m_nSysMenuHover = -1;
    int m_nSysMenuItemState[16] = {};
    BOOL m_bSkipping = FALSE;
    BOOL m_bCtrlDown = FALSE;
    BOOL m_bModalBusy = FALSE;
    BOOL m_bWindowHidden = FALSE;
    BOOL m_bDisplayReady = FALSE;
};

struct CHostPart : HostStartValues {
    void ResetStartValues() { static_cast<HostStartValues&>(*this) = HostStartValues{}; }

    static constexpr int kCursorCount = 16;
    int m_nCursorIndex = 0;
    HCURSOR m_hCursor[kCursorCount] = {};

    // Timer table: the capabilities read by the constructor, and per slot the period it was last
    // started with, what is left of it when the period is longer than the clock takes (the slot
    // then runs on a shorter timer), and the retry of a timer the clock refused.
    TIMECAPS m_timeCaps{};
    UINT m_nSlotPeriod[kTimerSlotCount] = {};
    UINT m_nSlotRemaining[kTimerSlotCount] = {};
    UINT m_nSlotChunk[kTimerSlotCount] = {};
    UINT m_nStandInGeneration[kTimerSlotCount] = {};
    UINT m_nStandInDelay[kTimerSlotCount] = {};

    // While a dialog opened from the system menu is up, the ticks of the slots that would resume
    // the script (the text pause and the town-map animation) are held, and run once it has
    // closed and the game state is back (host/ResumeHold.h).
    int m_nResumeHoldDepth = 0;
    BOOL m_bResumeHeld[kTimerSlotCount] = {};

    BOOL m_bConfigured = FALSE;
    BOOL m_bTimerPeriodHeld = FALSE;
    int m_nHandlerDepth = 0;
    HWND m_hDeferredCloseTarget = 0;
    BOOL m_bRestartDeferred = FALSE;
    // The user's setting is kept by the first start-up only: a restart runs start-up again on a
    // session where smoothing is already switched on.
    BOOL m_bFontSmoothingSaved = FALSE;

    // Menu resources 128 and 146, loaded by the constructor and never shown.
    CMenu m_menuMain;
    CMenu m_menuPopup;
    // The screen snapshot the back-to-choice command restores: a memory context holding
    // m_bmpSnapshot, and the object the bitmap replaced there. Nothing takes a snapshot.
    HDC m_hSnapshot = nullptr;
    HGDIOBJ m_hSnapshotOld = nullptr;
    CBitmap m_bmpSnapshot;

    // Dormant: nothing fills, sets or signals them.
    CIntHolder m_intHolder;
    CPairListWnd m_pairListWnd;
    static constexpr int kEventCount = 3;
    HANDLE m_hEvents[kEventCount] = {};
};
