#pragma once
// The screen transitions of the show and clear commands: their types, which runner draws each,
// their durations and step counts, and which tint and mosaic commands run "in" (backwards).
#include "platform/core/Types.h"

// The first expression of show and clear.
enum TransitionType {
    TR_NONE = 0,
    TR_BLACK = 1,
    TR_WHITE = 2,
    TR_MOSAIC = 3,
    TR_GRAY = 4,
    TR_VBLINDS = 5,
    TR_DOTS = 6,
    TR_SLIDE = 7,
    TR_PUSH_UP = 8,
    TR_HBLINDS = 9,
    TR_CENTER_OPEN = 10,
    TR_CROSSFADE = 11,
    TR_TILES = 12,
    TR_LINES = 13,
    TR_BAND_V = 14,
    TR_BAND_H = 15,
    TR_BAND_BOX = 16,
    TR_BAND_RECT = 17,
    TR_BAND_V4 = 18,
    TR_BAND_V4B = 19,
    TR_BAND_H4 = 20,
    TR_SHAKE = 21,
};

// Which loop draws a type: none (at once), the fade, the gradient bands, or the stepped wipe
// (which takes every other value, drawing nothing for the unknown ones).
enum class TransitionRunner { None, Fade, Band, Wipe };
TransitionRunner RunnerOfType(int nType);

// Frames without a duration expression.
inline constexpr int kDefaultTransitionFrames = 60;
// Steps of a band wipe.
inline constexpr int kBandSteps = 20;

// Frames of a sixtieth of a second as milliseconds, truncated toward zero (60 frames are 1000 ms).
long long FramesToMilliseconds(double dFrames);
// The wipe runner's steps: fixed for the stripe, slide, push, opening and tile types, else ten per
// 60 frames (truncated; none for a negative count).
int WipeStepCount(int nType, float fFrames);
// A tint level from a percentage: percent x 0.01f x 255, truncated (100 % gives 254, 50 % 127,
// 150 % 382), limited to the range of an int.
int PercentTintLevel(int nPercent);

// True for the opcodes that run an effect backwards: clear, the tint "in" commands, the mosaic
// into its mode (52) and the window image's erase (85).
BOOL IsFadeInOpcode(BYTE nOpcode);
