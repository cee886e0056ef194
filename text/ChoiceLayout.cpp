/*
 * Computes rectangles for the three choice styles and finds the item under the mouse or the next
 * one by key. The functions hold no state: sizes come in as arguments and positions follow by
 * integer division, so leftover pixels are dropped.
 */
#include "text/ChoiceLayout.h"

#include <algorithm>

#include "text/TextLayout.h"

RECT TextChoiceRect(int j, int nTextLine, int nNovelRows, SIZE label) {
    const int left = (kChoiceScreenWidth - label.cx) / 2;
    const long long top = (1LL * j + nTextLine + 1) * (440 / GridCount(nNovelRows)) + 20;
    const LONG t = static_cast<LONG>(std::clamp<long long>(top, -(1LL << 30), 1LL << 30));
    return RECT{left, t, left + label.cx, t + label.cy};
}

RECT ButtonChoiceRect(int j, int n, SIZE button, BOOL bSubList) {
    // Three buttons in the main list give 420 / 4 = 105, so their tops are 105, 210 and 315.
    const int step = (bSubList ? 520 : 420) / (std::max(n, 0) + 1);
    const int left = (kChoiceScreenWidth - button.cx) / 2;
    const int top = step * (j + 1);
    return RECT{left, top, left + button.cx, top + button.cy / 2};
}

POINT ButtonChoiceShadowPos(const RECT& rcButton, SIZE button, SIZE label) {
    return POINT{(kChoiceScreenWidth - label.cx) / 2 + 1, rcButton.top + (button.cy / 2 - label.cy) / 2 + 1};
}

ChoiceButtonRects GetChoiceButtonRects(SIZE ssen, int nLabelWidth) {
    const int cw = ssen.cx / 9;
    const int rh = ssen.cy / 14;
    int k = 9;
    // Takes the narrowest width that exceeds the label, or 9 columns when none does. For a 270 x
    // 280 picture and a label of 100, k is 4: width 120, normal at y 40 to 60, hover at 60 to 80.
    for (int c = 3; c <= 8; ++c) {
        if (nLabelWidth < c * cw) {
            k = c;
            break;
        }
    }
    const int row = 2 * (k - 3);
    ChoiceButtonRects out;
    out.rcNormal = RECT{0, row * rh, k * cw, (row + 1) * rh};
    out.rcHover = RECT{0, (row + 1) * rh, k * cw, (row + 2) * rh};
    out.nWidth = k * cw;
    return out;
}

int CommandRowHeight(SIZE ssen) { return ssen.cy / 14; }

CommandChoicePlace CommandChoiceAt(int nLeft, int nWidth, int nRow, int nRowHeight) {
    CommandChoicePlace place;
    place.rcSurface = RECT{nLeft, nRow * nRowHeight, nLeft + nWidth, (nRow + 1) * nRowHeight};
    place.ptLabel = POINT{nLeft + 5, nRow * nRowHeight + 4};
    place.rcHit = place.rcSurface;
    OffsetRect(&place.rcHit, kCommandPanelX, kCommandPanelY);
    return place;
}

const ChoiceHitRect* FindChoiceHit(const std::vector<ChoiceHitRect>& rects, POINT pt) {
    for (const ChoiceHitRect& r : rects)
        if (PtInRect(&r.rc, pt)) return &r;
    return nullptr;
}

int MoveChoiceKeySelection(int nSel, int nCount, BOOL bDown) {
    if (nCount <= 0) return -1;
    if (nSel == -1) return bDown ? 1 : nCount;
    return bDown ? std::min(nSel + 1, nCount) : std::max(nSel - 1, 1);
}
