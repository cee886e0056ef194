/*
 * Turns picture sizes and state numbers into rectangles, frame numbers and fade levels, without
 * drawing or keeping state. For the pop-up, walker and gauge, the source and destination functions
 * take the same cell size, so a piece is copied unstretched; change both together.
 */
#include "townmap/MapGeometry.h"

namespace {

// The game's numbers (aecfg's screen size, guide entries, pop-ups, the walker's row) may be any
// INT32: positions are taken wide, and a rectangle pushed past the coordinate range is empty.
RECT Rect(long long x, long long y, long long w, long long h) {
    return RECT{ClampToLong(x), ClampToLong(y), ClampToLong(x + w), ClampToLong(y + h)};
}

}  // namespace

MapDepthRects ComputeDepthRects(const SIZE (&road)[kMapDepths], const int (&sideHeight)[kMapDepths]) {
    MapDepthRects r;
    int lift = 0;
    // Each depth stands on top of the nearer road pieces: with road heights 100 and 60, the
    // bottoms of the first three depths are 480, 380 and 320.
    for (int d = 0; d < kMapDepths; ++d) {
        const LONG bottom = kMapViewHeight - lift;
        const LONG half = road[d].cx / 2;
        r.rcCentre[d] = RECT{320 - half, bottom - road[d].cy, 320 + half, bottom};
        r.rcLeft[d] = RECT{0, bottom - sideHeight[d], 320, bottom};
        r.rcRight[d] = RECT{320, bottom - sideHeight[d], kMapViewWidth, bottom};
        lift += road[d].cy;
    }
    return r;
}

RECT BottomCentredRect(SIZE size) {
    return RECT{320 - size.cx / 2, kMapViewHeight - size.cy, 320 + size.cx / 2, kMapViewHeight};
}

PanoramaSpans ComputePanoramaSpans(int nHeading, int nHeight) {
    PanoramaSpans p;
    const LONG s = 120 * nHeading;
    // Heading 2 starts at 240 and ends at 880, still inside the 960-wide strip. Heading 3 starts
    // at 360: its first piece is 600 wide, and the remaining 40 pixels come from the strip's left
    // end.
    if (nHeading <= 2) {
        p.nCount = 1;
        p.rcSource[0] = RECT{s, 0, s + kMapViewWidth, nHeight};
        p.rcDest[0] = RECT{0, 0, kMapViewWidth, nHeight};
    } else {
        p.nCount = 2;
        p.rcSource[0] = RECT{s, 0, 960, nHeight};
        p.rcDest[0] = RECT{0, 0, 960 - s, nHeight};
        p.rcSource[1] = RECT{0, 0, s - 320, nHeight};
        p.rcDest[1] = RECT{960 - s, 0, kMapViewWidth, nHeight};
    }
    return p;
}

RECT ArrowPadRect(SIZE screen, SIZE pad) {
    const long long x = static_cast<long long>(screen.cx) - pad.cx - 28;
    const long long y = static_cast<long long>(screen.cy) - pad.cy - 30;
    return Rect(x, y, pad.cx, pad.cy);
}

RECT GuideSourceRect(int nEntry) { return Rect(0, 90LL * nEntry, 120, 90); }

RECT PopupSourceRect(SIZE balloon, int nPopup) {
    const LONG w = balloon.cx / 2, h = balloon.cy / 5;
    // Pop-ups are numbered down the columns: number 7 is column 1, row 2.
    return Rect(static_cast<long long>(nPopup / 5) * w, static_cast<long long>(nPopup % 5) * h, w, h);
}

RECT PopupDestRect(SIZE balloon) { return Rect(320, 230, balloon.cx / 2, balloon.cy / 5); }

RECT WalkerSourceRect(SIZE sheet, int nColumn, int nRow) {
    const LONG w = sheet.cx / 7, h = sheet.cy / 2;
    return Rect(static_cast<long long>(nColumn) * w, static_cast<long long>(nRow) * h, w, h);
}

RECT WalkerDestRect(SIZE screen, SIZE sheet) {
    const LONG w = sheet.cx / 7;
    // Subtracting half the cell height, a quarter of the sheet, centres the walker vertically on y
    // 380.
    return Rect((static_cast<long long>(screen.cx) - w) / 2, 380 - sheet.cy / 4, w, sheet.cy / 2);
}

int WalkerStepColumn(int nLevel, int nFoot) {
    // The step t is 0 up to level 97, 1 from 98 and 2 from 225, so foot 0 walks through columns 1
    // to 3 and foot 1 through 4 to 6.
    const int t = static_cast<int>((nLevel + 30) * 2 * 0.003921569);
    return 3 * nFoot + t + 1;
}

int BarGaugeWidth(int nValue, int nPictureWidth) {
    // The single-precision hundredth is slightly below 0.01, and the cast truncates: 100 of 200
    // pixels comes to just under 200 and gives 199.
    return static_cast<int>(nValue * static_cast<double>(0.01f) * nPictureWidth);
}

RECT BarSourceRect(SIZE gauge, int nValue) {
    const LONG hh = gauge.cy / 2;
    return Rect(0, nValue >= 80 ? hh : 0, BarGaugeWidth(nValue, gauge.cx), hh);
}

RECT BarDestRect(SIZE gauge, int nValue) { return Rect(40, 40, BarGaugeWidth(nValue, gauge.cx), gauge.cy / 2); }

int ArrowFrame(int nTarget, int nFacing) {
    if (nTarget < 0 || nTarget > 3) return -1;
    // The remainder can be negative in C++, so 4 is added: target 0 seen from facing 3 gives -3,
    // then 1, an arrow to the right.
    return ((nTarget - nFacing) % 4 + 4) % 4;
}

RECT ArrowSourceRect(SIZE arrow, int nFrame) {
    const LONG d = arrow.cy / 4;
    return RECT{0, nFrame * d, arrow.cx, nFrame * d + d};
}

RECT ArrowDestRect(SIZE arrow) {
    const LONG d = arrow.cy / 4;
    return Rect(311, 200, d, d);
}

int FadeLevel(DWORD dwElapsed, DWORD dwDuration) {
    if (dwDuration == 0) return 255;
    // Widened before multiplying so that long times cannot wrap; 166 of 333 ms gives 127.
    return static_cast<int>(static_cast<unsigned long long>(dwElapsed) * 255 / dwDuration);
}
