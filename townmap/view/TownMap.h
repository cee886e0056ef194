#pragma once
// The town map's engine functions used by the host and the other subsystems.
#include "platform/core/Types.h"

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
