#pragma once
// The sample game's town map, painted in code: both image sets of its first-person view, the
// masks, the guide arrows, the heads-up display, the frame "枠", the guide picture and the story
// pictures of its events (archive "00"), and the turn frames of "rot0.arc".
#include <vector>

#include "archive/ArcWriter.h"

std::vector<ArcWriteEntry> TownMapImageEntries();
std::vector<ArcWriteEntry> TownMapRotEntries();
