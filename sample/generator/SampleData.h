#pragma once
// The sample game's pictures and animations, painted in code: the engine's system images (also
// the fixture of every test that starts the engine), the pictures of the scene tour, the click map
// of the room and the cursors.
#include <string>
#include <utility>
#include <vector>

#include "archive/ArcWriter.h"

// "stext", "ssen", "sgsen", "smenu" and the click-wait icon's sheet, for archive "00".
std::vector<ArcWriteEntry> SystemImageEntries();
// "swait.asq", for archive "05".
std::vector<ArcWriteEntry> SystemAnimEntries();
// The scene tour's backgrounds, overlays, characters with their masks, window image, Move
// picture, portraits and animation sheets, and the transitions tour's emblem, for archive "00".
std::vector<ArcWriteEntry> SceneImageEntries();
// The save screens "ssv1" to "ssv3" and the load screens "sld1" to "sld3": a frame with four slot
// panels where the page writes the slots' titles and dates, and a panel for the completion rate.
std::vector<ArcWriteEntry> SaveScreenEntries();
// The scene tour's animations, for archive "05".
std::vector<ArcWriteEntry> SceneAnimEntries();
// The room's click map, for archive "04".
std::vector<ArcWriteEntry> ClickMapEntries();
// The cursor files of the data folder: the arrow (cursor 0) and one for each area of the room.
std::vector<std::pair<std::string, std::vector<BYTE>>> CursorFiles();
// The system sounds (the cursor's 800 and the menu's 820), for the effect archive "03".
std::vector<std::pair<std::string, std::vector<BYTE>>> SystemSoundFiles();
