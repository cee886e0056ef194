#pragma once
// Where the town map's pieces and heads-up display items go on the 640x480 picture, and the
// numbers its animations step through.
#include "platform/core/Types.h"

constexpr int kMapViewWidth = 640;
constexpr int kMapViewHeight = 480;
constexpr int kMapDepths = 4;
constexpr COLORREF kMapMagenta = RGB(255, 0, 255);

// The road (centre) and side rectangles of each depth, nearest first: the road piece of depth
// d + 1 centred on the bottom edge, the sides the two screen halves as high as the left opening
// of that depth, all moved up by the heights of the nearer road pieces.
struct MapDepthRects {
    RECT rcCentre[kMapDepths];
    RECT rcLeft[kMapDepths];
    RECT rcRight[kMapDepths];
};
MapDepthRects ComputeDepthRects(const SIZE (&road)[kMapDepths], const int (&sideHeight)[kMapDepths]);
// A piece of the given size centred on the bottom edge.
RECT BottomCentredRect(SIZE size);

// The source rectangles of the panorama strip (960 wide) for a heading 0..3 and their places:
// one piece, or two where the strip wraps (heading 3).
struct PanoramaSpans {
    int nCount = 0;
    RECT rcSource[2];
    RECT rcDest[2];
};
PanoramaSpans ComputePanoramaSpans(int nHeading, int nHeight);

// Heads-up display: the arrow pad 28 pixels in from the right and 30 up from the bottom.
RECT ArrowPadRect(SIZE screen, SIZE pad);
// The guide picture is a column of 120 x 90 cells; entry e is shown at (490, 30).
inline constexpr RECT kGuideDestRect{490, 30, 610, 120};
RECT GuideSourceRect(int nEntry);
// The balloon picture is 2 columns x 5 rows of pop-ups; pop-up n (column n / 5, row n mod 5)
// is shown at (320, 230).
RECT PopupSourceRect(SIZE balloon, int nPopup);
RECT PopupDestRect(SIZE balloon);
// The walker sheet is 7 columns x 2 rows: column 0 stands, 1-3 and 4-6 are the two feet.
RECT WalkerSourceRect(SIZE sheet, int nColumn, int nRow);
RECT WalkerDestRect(SIZE screen, SIZE sheet);
// The walking column for a fade level 0..255 and a foot 0 or 1.
int WalkerStepColumn(int nLevel, int nFoot);
// The gauge frame at (35, 35); the gauge picture's upper half below 80, its lower half from 80,
// as wide as the value's share of the picture (with the single-precision hundredth, so a full
// gauge of 200 pixels is 199 wide), at (40, 40).
inline constexpr POINT kBarFramePos{35, 35};
int BarGaugeWidth(int nValue, int nPictureWidth);
RECT BarSourceRect(SIZE gauge, int nValue);
RECT BarDestRect(SIZE gauge, int nValue);
// The frame of the direction arrow relative to the facing (0 ahead, 1 right, 2 behind, 3 left),
// -1 for no arrow (a target outside 0..3); the picture holds four square frames stacked
// vertically, drawn at (311, 200).
int ArrowFrame(int nTarget, int nFacing);
RECT ArrowSourceRect(SIZE arrow, int nFrame);
RECT ArrowDestRect(SIZE arrow);
// The cross-fade level after elapsed of duration ms, truncated.
int FadeLevel(DWORD dwElapsed, DWORD dwDuration);
