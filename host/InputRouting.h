#pragma once
// Mouse and keyboard input routed by the game state: a click continues a message, confirms a
// choice, picks a region, ends a movie or acts on a map screen; moves update what is hovered;
// Enter, the arrows and Ctrl act by state; a right click opens and closes the system menu.
#include "platform/core/Types.h"

class CVornithView;

// The left button (a double click counts as a press) outside the menu and the map screens.
void OnClick(CVornithView& v, POINT pt);
// The left button released: no region is held any more, and the hover is updated.
void OnClickRelease(CVornithView& v, POINT pt);
// The pointer at pt (client coordinates).
void UpdateHover(CVornithView& v, POINT pt);
void HandleKeyDown(CVornithView& v, UINT vk);
void HandleKeyUp(CVornithView& v, UINT vk);
