#pragma once
// Where the parts of a trackbar, an edit box and its scroll bar lie inside the control's
// rectangle (dialog client pixels): what the painter draws and what the mouse hits.
#include "platform/ui/Dialog.h"

constexpr int kScrollBarWidth = 17;

struct TrackbarParts {
    RECT channel{};
    RECT thumb{};
    int tickTop = 0;  // ticks run from here 3 pixels down
    int left = 0;     // thumb centre at the range's minimum
    int right = 0;    // and at its maximum
};
TrackbarParts TrackbarPartsOf(const RECT& control, const CDialogControl& c);
// The thumb centre's x for a position, and the position nearest to an x.
int TrackbarX(const TrackbarParts& parts, const CDialogControl& c, int pos);
int TrackbarPosAt(const TrackbarParts& parts, const CDialogControl& c, int x);
// The step of PageUp, PageDown and a click beside the thumb.
int TrackbarPage(const CDialogControl& c);

struct EditParts {
    RECT text{};  // where the lines are drawn
    RECT bar{};   // the vertical scroll bar (empty without WS_VSCROLL)
};
EditParts EditPartsOf(const RECT& control, DWORD style);
int EditVisibleLines(const EditParts& parts, int lineHeight);
// The first line an edit box may show at most: its last page.
int EditLastFirstLine(const CDialogControl& c, int visibleLines);

struct ScrollBarParts {
    RECT up{}, down{}, track{};
    RECT thumb{};  // empty when everything is visible
};
ScrollBarParts ScrollBarPartsOf(const RECT& bar, int first, int total, int visible);
// The first line for a thumb whose top stands at y.
int ScrollFirstAt(const ScrollBarParts& parts, int y, int total, int visible);
