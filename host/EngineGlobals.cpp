/*
 * Sets the starting state: running, windowed, frame size still 0.
 */
#include "host/EngineGlobals.h"

int g_nGameState = GS_RUN;
BOOL g_bShutdown = FALSE;
BOOL g_bFullScreen = FALSE;
BOOL g_bSavedFontSmoothing = TRUE;
int g_nFrameWidth = 0;
int g_nFrameHeight = 0;
