#pragma once
// Click maps for game data: a ".cmp" file from an area picture (PNG or BMP, each area painted in
// its colour: white area 0 ... black area 63) and a cursor table, and a readable dump of one.
#include <array>
#include <string>
#include <string_view>

#include "text/ClickMap.h"

// The cursor table's text form: one "area cursor" pair a line (area 0 to 63, cursor 0 to 15);
// blank lines and text after ";" are ignored; areas not named get cursor 0.
bool ParseCursorTable(std::string_view text, std::array<INT32, kClickMapAreas>& cursors, std::string* pError);
bool BuildCmp(const std::string& picturePath, const std::string& tablePath, const std::string& outputPath,
              std::string* pError);
// The image offset, the picture's size (or why the engine finds none: it takes the map all the
// same, with no area anywhere), each area's pixel count and cursor.
bool DumpCmp(const std::string& path, std::string& report, std::string* pError);
