#pragma once
// Process-wide state of the engine that every subsystem reads: the game state, the shutdown flag,
// the display mode and the outer size of the main frame.
#include "platform/core/Types.h"

// What the interpreter is doing or waiting for; saved with the game.
enum GameState : int {
    GS_RUN = 0,
    GS_WAIT_CLICK = 1,
    GS_CHOICE = 2,
    GS_WAIT_TIMER = 4,
    GS_REGION_SELECT = 6,
    GS_MOVIE = 8,
    GS_TEXT_PAUSE = 9,
    GS_CLOSING = 10,
    GS_MAP_WALK = 11,
    GS_FATAL = 12,
    GS_MAP_SCREEN_A = 13,
    GS_MAP_SCREEN_B = 14,
    GS_MAP_ANIM = 15,
    GS_MAP_POPUP = 16,
    GS_SYSTEM_MENU = 17,
    GS_TYPING = 18,
};

extern int g_nGameState;
// Set when the view begins to close: from then on no timer job, drawing or program-counter
// advance runs.
extern BOOL g_bShutdown;
// 1 in exclusive full-screen mode, 0 in a window.
extern BOOL g_bFullScreen;
// The user's font-smoothing setting before start-up, put back at exit.
extern BOOL g_bSavedFontSmoothing;
// The main frame's outer size; the view paints this area black until the display is ready.
extern int g_nFrameWidth;
extern int g_nFrameHeight;
