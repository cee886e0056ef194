#pragma once
// The display's engine functions: building and releasing the display, and presenting.
#include "platform/core/Types.h"

class CVornithView;
struct CEngineRegistry;

void RegisterDisplay(CEngineRegistry& registry);

// Start-up: the shuffled order of the tile dissolve (once per run).
void BuildTileOrder(CVornithView& v);
// Start-up: releases what surfaces exist, then builds the display in the mode of g_bFullScreen
// with its system images.
void InitDisplay(CVornithView& v);
// Shutdown: the display and its surfaces.
void ReleaseDisplay(CVornithView& v);
// Composes the screen (the display scene, the message window, the choices) and puts the part
// the dirty mode asks for on the screen.
void PresentScreen(CVornithView& v);
// Puts a rectangle of the composed screen on the screen.
void PresentRect(CVornithView& v, const RECT& rc);
// Rebuilds the translucent background of the message window with the transparency setting.
void UpdateMessageWindowBack(CVornithView& v);
// Draws and presents the click-wait icon (only while waiting for a click).
void AnimateWaitIcon(CVornithView& v);
// Whether the primary surface reports itself lost (DDERR_SURFACELOST).
BOOL IsPrimarySurfaceLost(CVornithView& v);
// Switches to the other display mode, keeping the typed text (refused while a movie plays); the
// rebuild after lost surfaces sets g_bFullScreen to the other mode first.
void ToggleScreenMode(CVornithView& v);
