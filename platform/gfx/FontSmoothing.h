#pragma once
// The session's font-smoothing setting, as the desktop keeps it: text is drawn antialiased while
// it is on and with hard-edged glyphs while it is off. It starts on; a change lasts until the
// process ends and is written nowhere.
#include "platform/core/Types.h"

BOOL GetFontSmoothing();
void SetFontSmoothing(BOOL bOn);
