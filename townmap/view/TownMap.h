#pragma once
// The town map's engine functions used by the host and the other subsystems: its commands and
// slots, the input of the map states, the redraw and what the system menu copies.
#include "platform/core/Types.h"
#include "platform/gfx/DDraw.h"

class CVornithView;
struct CEngineRegistry;
struct CTownMapPart;

// Registers the map commands (111 to 125, 129) and the slots of the map screens (47) and the
// map animation (48).
void RegisterTownMap(CEngineRegistry& registry);

// The view's map, with the view lent to it for presenting and pumping (made on first use).
CTownMapPart& TownMap(CVornithView& v);

// Input of the map states, for the view's routing:
// - GS_MAP_WALK, GS_MAP_SCREEN_B and GS_MAP_POPUP: key down, key up and left button down.
//   (GS_MAP_ANIM ignores keys; MapKeyDown also does nothing there.)
void MapKeyDown(CVornithView& v, UINT vk);
void MapKeyUp(CVornithView& v, UINT vk);
void MapLButtonDown(CVornithView& v, POINT pt);
// - GS_MAP_SCREEN_A: a click (inside sub-screen A's first frame while it is clickable) and
//   Enter go back to the walk, then to the event of the walker's cell.
void MapScreenAClick(CVornithView& v, POINT pt);
void MapScreenAKeyDown(CVornithView& v, UINT vk);

// The map's picture drawn and shown: type 0 the heads-up display over the view (what the
// view's paint shows in GS_MAP_WALK and GS_MAP_SCREEN_B), 1 a turn, 2 a step; nothing while the
// system menu is open. FALSE when an animation stopped because the view is closing.
BOOL MapRedraw(CVornithView& v, int nType, int nWithAnim = 1, int nBefore = 0, int nAfter = 0, int nFlag = 0);
// The map view the system menu is drawn over in GS_MAP_WALK and GS_MAP_SCREEN_B; null before
// the map has been drawn.
SurfacePtr MapViewPicture(CVornithView& v);
// Stops the map screens' slots (47, 48) and their players: for the return to the title and the
// restart, which leave those slots running. The slots also stop themselves on their first tick
// once the game state has left the map.
void LeaveTownMap(CVornithView& v);

// The playing flags of the two map sub-screen animations, kept across a display mode switch.
struct MapSubScreenAnimFlags {
    BOOL bSub1Playing = FALSE;
    BOOL bSub2Playing = FALSE;
};
MapSubScreenAnimFlags GetMapSubScreenAnimFlags(CVornithView& v);
void SetMapSubScreenAnimFlags(CVornithView& v, const MapSubScreenAnimFlags& flags);
