#pragma once
// The town map's share of the engine view: the walk, its map and its pictures.
#include "townmap/MapWalk.h"

struct CTownMapPart : CMapWalk {};
