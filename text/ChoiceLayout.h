#pragma once
// Where the three choice styles put their items: text lines under the novel text (style 61),
// centred picture buttons (29) and the command panel at the left edge (66).
#include <vector>

#include "platform/core/Types.h"
#include "text/ChoiceList.h"

inline constexpr int kChoiceScreenWidth = 640;
// The choice box shows the command panel's surface corner at this screen point.
inline constexpr int kCommandPanelX = 10;
inline constexpr int kCommandPanelY = 70;
inline constexpr COLORREF kChoiceShadowColor = 0x030303;
inline constexpr COLORREF kChoiceLabelColor = 0x9DF9FF;  // style 29 labels, style 61 highlighted
inline constexpr COLORREF kChoiceTextColor = 0xFFFFFF;   // style 61 plain

// Style 61: visible item j's rectangle for a label of the given size, continuing below the novel
// text on line nTextLine of a grid of nNovelRows rows (440 / rows apart; rows as GridCount).
RECT TextChoiceRect(int j, int nTextLine, int nNovelRows, SIZE label);

// Style 29: visible item j of n; button = the size of "sgsen" (both halves). Sub-list buttons
// are spread over 520 pixels instead of 420.
RECT ButtonChoiceRect(int j, int n, SIZE button, BOOL bSubList);
// Where a style-29 label's shadow goes; the label itself is one pixel up and left of it.
POINT ButtonChoiceShadowPos(const RECT& rcButton, SIZE button, SIZE label);

// Style 66: the "ssen" button (normal and hovered source rectangles) for a label width, and its
// width in pixels.
struct ChoiceButtonRects {
    RECT rcNormal;
    RECT rcHover;
    int nWidth = 0;
};
ChoiceButtonRects GetChoiceButtonRects(SIZE ssen, int nLabelWidth);
// The row height of the command panel: "ssen" height / 14.
int CommandRowHeight(SIZE ssen);
// Style 66: one button of width nWidth in the column starting at nLeft, on row nRow.
struct CommandChoicePlace {
    RECT rcSurface;  // on the choice surface
    POINT ptLabel;   // the label's top-left on the surface
    RECT rcHit;      // on the screen
};
CommandChoicePlace CommandChoiceAt(int nLeft, int nWidth, int nRow, int nRowHeight);

// The first drawn item containing the point, or null.
const ChoiceHitRect* FindChoiceHit(const std::vector<ChoiceHitRect>& rects, POINT pt);
// The keyboard selection after Up or Down over nCount drawn items (positions from 1, -1 none):
// from none Down gives 1 and Up the last; it stops at either end. -1 when nothing is drawn.
int MoveChoiceKeySelection(int nSel, int nCount, BOOL bDown);
