#pragma once
// The town map's engine functions used by the host and the other subsystems.
#include "platform/core/Types.h"

class CVornithView;
struct CEngineRegistry;

// Registers the map commands and the slots of the map screens (47) and animation (48).
void RegisterTownMap(CEngineRegistry& registry);
