#pragma once
// The sample game's pictures and animations, painted in code: the engine's system images (also
// the fixture of every test that starts the engine) and the pictures of the scene tour.
#include <vector>

#include "archive/ArcWriter.h"

// "stext", "ssen", "sgsen", "smenu" and the click-wait icon's sheet, for archive "00".
std::vector<ArcWriteEntry> SystemImageEntries();
// "swait.asq", for archive "05".
std::vector<ArcWriteEntry> SystemAnimEntries();
// The scene tour's backgrounds, overlays, characters with their masks, window image, Move
// picture, portraits and animation sheets, for archive "00".
std::vector<ArcWriteEntry> SceneImageEntries();
// The save screens "ssv1" to "ssv3" and the load screens "sld1" to "sld3": a frame with four slot
// panels where the page writes the slots' titles and dates, and a panel for the completion rate.
std::vector<ArcWriteEntry> SaveScreenEntries();
// The scene tour's animations, for archive "05".
std::vector<ArcWriteEntry> SceneAnimEntries();
