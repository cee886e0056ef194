// What the town map does not build yet.
#include "townmap/view/TownMap.h"

// No map sub-screen animation exists yet: nothing plays, nothing to put back.
MapSubScreenAnimFlags GetMapSubScreenAnimFlags(CVornithView&) { return MapSubScreenAnimFlags{}; }
void SetMapSubScreenAnimFlags(CVornithView&, const MapSubScreenAnimFlags&) {}
