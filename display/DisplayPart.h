#pragma once
// The display's share of the engine view: what presenting needs to know between calls.
#include "platform/core/Types.h"

// The fields OnInitialUpdate sets to their start values (a fresh copy of this struct).
struct DisplayStartValues {
    // The part of the screen the next present in dirty mode 1 puts on the screen.
    RECT m_rcDirty{0, 0, 640, 480};
};

struct CDisplayPart : DisplayStartValues {
    void ResetStartValues() { static_cast<DisplayStartValues&>(*this) = DisplayStartValues{}; }

    // Set while a restart rebuilds the display on the existing display object.
    BOOL m_bKeepDirectDraw = FALSE;
};
