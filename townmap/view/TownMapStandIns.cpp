// What the town map does not build yet.
#include "host/StepTrace.h"
#include "townmap/view/TownMap.h"

// No map sub-screen animation exists yet: nothing plays, nothing to put back.
MapSubScreenAnimFlags GetMapSubScreenAnimFlags(CVornithView&) { return MapSubScreenAnimFlags{}; }
void SetMapSubScreenAnimFlags(CVornithView&, const MapSubScreenAnimFlags&) {}

// No map screen exists yet: input there and its redraw record their names and do nothing else.
void MapLButtonDown(CVornithView&, UINT, POINT) { TraceStep("MapLButtonDown"); }
void MapKeyDown(CVornithView&, UINT) { TraceStep("MapKeyDown"); }
void MapKeyUp(CVornithView&, UINT) { TraceStep("MapKeyUp"); }
void MapRedraw(CVornithView&, int) { TraceStep("MapRedraw"); }
BOOL IsMapSubScreenHit(CVornithView&, POINT) { return FALSE; }
void ReturnToMapWalk(CVornithView&) { TraceStep("ReturnToMapWalk"); }
void CheckMapEvent(CVornithView&) { TraceStep("CheckMapEvent"); }
void StopMapPlayers(CVornithView&) { TraceStep("StopMapPlayers"); }
