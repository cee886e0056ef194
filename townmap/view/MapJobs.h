#pragma once
// The town map's timer jobs (registered with its commands).
class CVornithView;

// Slot 47: sub-screen A steps and the screen is presented, else sub-screen B steps and the map
// is redrawn.
void MapScreenJob(CVornithView& v, int slot);
// Slot 48: the map animation steps and the map is redrawn; at its end the script goes on half a
// second later.
void MapAnimJob(CVornithView& v, int slot);
