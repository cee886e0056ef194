#pragma once
// The five-item system menu a right click opens over the screen: hide the text, backlog,
// settings, return to the title, quit.
#include "platform/core/Types.h"

class CVornithView;

enum SystemMenuItem : int {
    SMI_HIDE_TEXT = 0,
    SMI_BACKLOG = 1,
    SMI_SETTINGS = 2,
    SMI_TITLE = 3,
    SMI_QUIT = 4,
};
inline constexpr int kSystemMenuItems = 5;

// Where the menu stands for an "smenu" image of w x h pixels (three columns of w/3: the normal
// look, the highlighted look, unused), centred on the screen.
struct SystemMenuGeometry {
    int w = 0;
    int h = 0;
    // The menu's top-left corner on the screen.
    POINT Origin() const { return POINT{320 - w / 6, 240 - h / 2}; }
    // The rectangle the pointer is hit-tested in (right and bottom excluded).
    RECT HitRect() const { return RECT{320 - w / 6, 258 - h / 2, 320 + w / 6, 222 + h / 2}; }
    // The item under a screen point: 0 to 4, or -1 outside the items (the last rows of a tall
    // image lie past the fifth item).
    int ItemAt(POINT pt) const;
    // Item i's rows, from the menu's top.
    int ItemTop(int i) const { return 19 + ((h - 38) * i) / 5; }
    int ItemHeight() const { return (h - 36) / 5; }
    // The cell of "smenu" that shows item i in look s (0 normal, 1 highlighted).
    RECT ItemCell(int i, int s) const;
};

// The geometry of the loaded "smenu" (0 x 0 without it).
SystemMenuGeometry GetSystemMenuGeometry(CVornithView& v);

// A right click outside the menu: opens it (in the states where the game waits for the player
// and the text is shown), over a copy of the screen.
void OpenSystemMenu(CVornithView& v, POINT pt);
// A right click in the menu: back to the state it opened in.
void CloseSystemMenu(CVornithView& v);
// The pointer moved over the open menu.
void UpdateSystemMenuHover(CVornithView& v, POINT pt);
// The left button in the open menu: the hovered item's action.
void OnSystemMenuItem(CVornithView& v);
// The menu over its copy of the screen, put on the screen directly.
void DrawSystemMenu(CVornithView& v);
