#pragma once
// The town map's engine functions used by the host and the other subsystems.
#include "platform/core/Types.h"
#include "platform/msg/Window.h"

class CVornithView;
struct CEngineRegistry;

// Registers the map commands and the slots of the map screens (47) and animation (48).
void RegisterTownMap(CEngineRegistry& registry);

// The playing flags of the two map sub-screen animations, kept across a display mode switch.
struct MapSubScreenAnimFlags {
    BOOL bSub1Playing = FALSE;
    BOOL bSub2Playing = FALSE;
};
MapSubScreenAnimFlags GetMapSubScreenAnimFlags(CVornithView& v);
void SetMapSubScreenAnimFlags(CVornithView& v, const MapSubScreenAnimFlags& flags);

// Input on the map screens (GS_MAP_WALK, GS_MAP_SCREEN_B, GS_MAP_POPUP).
void MapLButtonDown(CVornithView& v, UINT nFlags, POINT pt);
void MapKeyDown(CVornithView& v, UINT vk);
void MapKeyUp(CVornithView& v, UINT vk);
// Redraws the map view; type 0 is the plain redraw.
void MapRedraw(CVornithView& v, int nType);
// The first sub-screen (GS_MAP_SCREEN_A): whether a click at pt closes it (it is clickable and pt
// lies on its first frame), and the way back to the walk with the event check there.
BOOL IsMapSubScreenHit(CVornithView& v, POINT pt);
void ReturnToMapWalk(CVornithView& v);
void CheckMapEvent(CVornithView& v);
// Returning to the title: the players of the map screens and the map animation stop.
void StopMapPlayers(CVornithView& v);
