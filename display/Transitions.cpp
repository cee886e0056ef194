#include "display/Transitions.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "script/Opcodes.h"

TransitionRunner RunnerOfType(int nType) {
    if (nType == TR_NONE) return TransitionRunner::None;
    if ((nType >= TR_BLACK && nType <= TR_GRAY) || nType == TR_CROSSFADE) return TransitionRunner::Fade;
    if (nType >= TR_BAND_V && nType <= TR_BAND_H4) return TransitionRunner::Band;
    return TransitionRunner::Wipe;
}

long long FramesToMilliseconds(double dFrames) {
    const double ms = std::trunc(dFrames * 16.667);
    if (std::isnan(ms)) return 0;
    // Beyond the duration's range either way the skip scaling clamps it anyway.
    if (ms < -1.0) return -1;
    if (ms > 4294967296.0) return 4294967296LL;
    return static_cast<long long>(ms);
}

int WipeStepCount(int nType, float fFrames) {
    switch (nType) {
        case TR_VBLINDS:
        case TR_DOTS:
        case TR_HBLINDS:
        case TR_LINES: return 10;
        case TR_SLIDE:
        case TR_PUSH_UP:
        case TR_CENTER_OPEN:
        case TR_TILES: return 20;
        default: break;
    }
    // Single precision throughout, so that 60 frames give exactly ten steps.
    const float steps = std::trunc(fFrames * 0.016666668f * 10.0f);
    if (!(steps > 0.0f)) return 0;
    return steps >= 2147483647.0f ? 2147483647 : static_cast<int>(steps);
}

int PercentTintLevel(int nPercent) {
    // Beyond about 842 million percent either way the level leaves the range of an int: it stops
    // at the range's end.
    const double level = std::trunc(static_cast<double>(nPercent) * static_cast<double>(0.01f) * 255.0);
    return static_cast<int>(std::clamp(level, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

BOOL IsFadeInOpcode(BYTE nOpcode) {
    switch (nOpcode) {
        case OP_BLACK_IN:
        case OP_PICTURE_IN:
        case OP_CLEAR:
        case OP_MOSAIC_OUT:
        case OP_GRAY_IN:
        case OP_RED_IN:
        case OP_SHADE_IN:
        case OP_WND_ERASE:
        case OP_WHITE_IN:
        case OP_COLOR_IN: return TRUE;
        default: return FALSE;
    }
}
