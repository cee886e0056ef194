#pragma once
// The town map's share of the engine view.
struct CTownMapPart {};
