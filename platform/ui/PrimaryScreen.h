#pragma once
// Primary surfaces on the window: the changed part of a primary, in whichever of the four
// formats it is, becomes the backend's 32-bit frame.
#include "platform/gfx/DDraw.h"

class IWindowBackend;

void ShowPrimaryOnBackend(IWindowBackend& backend, const CDDSurface& primary, const RECT& changed);
