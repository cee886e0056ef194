#pragma once
// View functions nothing in the game reaches.
#include "platform/gfx/DDraw.h"

class CVornithView;

// The sound manager's channel buffers and the movie graph's interfaces, released.
void ReleaseGraph(CVornithView& v);
// Does nothing with the surface.
void NoOpHook(CVornithView& v, CDDSurface* pSurface);
