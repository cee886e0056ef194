#pragma once
// Where each field of the state stream lives in the engine view.
#include "save/SaveStateStream.h"

class CVornithView;

// The stream's fields as the view holds them now.
SaveState CaptureSaveState(CVornithView& v);
// What a stream read into this view is checked against: the configured VRAMs, the variable
// store and the loaded scripts.
SaveStateLimits SaveStateLimitsOf(CVornithView& v);
// Puts every field of a checked stream into place; the lists are emptied first. nScript is the
// loaded script the stream names (it runs from the stream's line), or -1 (the running script is
// kept and its line becomes 0).
void ApplySaveState(CVornithView& v, SaveState&& state, int nScript);
